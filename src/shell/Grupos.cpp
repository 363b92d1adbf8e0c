/*
 * The group register works over one DataSet on GRUPO_USUARIO. novo, altera and exclui first check
 * the operator's right, "I", "A" or "E", through Acesso. salva fills the fields and writes them,
 * taking the codes of new rows from CodigoNovo.
 */
#include "shell/Grupos.h"

#include "shell/Acesso.h"
#include "shell/DM.h"
#include "shell/InicioAplicacao.h"
#include "shell/Interacao.h"

namespace tarvo {

int CodigoNovo(TDM& dm, const QString& tabela, const QString& coluna, const QString& detalhe)
{
    const int codigo = dm.BuscaUltimoCodigo(tabela, coluna);
    // Any valid next code is at least 1, so 0 can only mean BuscaUltimoCodigo failed.
    if (codigo == 0)
        dm.interacao().ExibeMensagem(QStringLiteral("Erro ao Buscar ultimo código"), QStringLiteral("Quorvia - Erros"),
                                     QStringLiteral("ERRO"), detalhe);
    return codigo;
}

QString CadastroGrupos::selectGrupos()
{
    return QStringLiteral("SELECT * FROM GRUPO_USUARIO");
}

CadastroGrupos::CadastroGrupos(TDM& dm) : m_dm(dm), m_grupos(dm.Conec())
{
    m_grupos.defineSql(selectGrupos() + QStringLiteral(" WHERE COD_GRUPO = :COD_GRUPO"));
    // Writes go back to GRUPO_USUARIO, with rows identified by COD_GRUPO.
    m_grupos.defineTabelaAtualizacao(QStringLiteral("GRUPO_USUARIO"), {QStringLiteral("COD_GRUPO")});
    // A null COD_GRUPO matches no row in SQL, so the register opens empty until a group is
    // inserted.
    m_grupos.defineParametro(QStringLiteral("COD_GRUPO"), QVariant());
    m_grupos.abre();
}

bool CadastroGrupos::temDireito(const QString& tipo)
{
    if (Acesso(m_dm, QString(), tipo))
        return true;
    m_dm.interacao().ExibeMensagem(MensagemSemPermissao, QStringLiteral("Quorvia - Permissões"),
                                   QStringLiteral("INFO"));
    return false;
}

bool CadastroGrupos::novo()
{
    if (!temDireito(QStringLiteral("I")))
        return false;
    m_grupos.insere();
    return true;
}

bool CadastroGrupos::altera()
{
    // An empty set refuses silently, before the right is checked.
    if (m_grupos.vazio() || !temDireito(QStringLiteral("A")))
        return false;
    m_grupos.edita();
    return true;
}

bool CadastroGrupos::salva(const QString& nome, bool superGrupo)
{
    // Only a row being inserted or edited can be saved; otherwise nothing is shown.
    if (!m_grupos.editando())
        return false;
    if (nome.trimmed().isEmpty()) {
        m_dm.interacao().ExibeMensagem(QStringLiteral("Digite o Grupo"), tituloAplicacao(), QStringLiteral("INFO"));
        return false;
    }
    // The code is taken only for new rows, at saving time, as the largest existing COD_GRUPO plus
    // one.
    if (m_grupos.estado() == db::DataSet::Estado::Inserindo) {
        const int codigo = CodigoNovo(m_dm, QStringLiteral("GRUPO_USUARIO"), QStringLiteral("COD_GRUPO"),
                                      QStringLiteral("Erro interno ao buscar ultimo código"));
        if (codigo == 0)
            return false;
        m_grupos.defineValor(QStringLiteral("COD_GRUPO"), codigo);
    }
    m_grupos.defineValor(QStringLiteral("NOME_GRUPO"), nome);
    // The flag is stored as "S" or "N".
    m_grupos.defineValor(QStringLiteral("SUPER_GRUPO"), superGrupo ? QStringLiteral("S") : QStringLiteral("N"));
    m_grupos.grava();
    return true;
}

void CadastroGrupos::cancela()
{
    m_grupos.cancela();
}

bool CadastroGrupos::exclui()
{
    if (m_grupos.vazio() || !temDireito(QStringLiteral("E")))
        return false;
    // A negative answer leaves the row in place and returns false.
    if (!m_dm.interacao().ExibeMensagem(QStringLiteral("Tem certeza que deseja excluir este registro?"),
                                        QStringLiteral("Veltrano"), QStringLiteral("PERGUNTA")))
        return false;
    m_grupos.exclui();
    return true;
}

}  // namespace tarvo
