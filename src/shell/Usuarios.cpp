/*
 * Backs the users window with two data sets on the DM's connection. m_usuarios edits USUARIO, and
 * m_vinculos lists the companies linked to the current user; m_vinculos is reread whenever the
 * current user row changes. The checks on group codes, company links and the e-mail password show
 * their messages through the DM's interaction and report failure by returning false. Each save of
 * a user gets its code and cashier flag from the antesGravar hook.
 */
#include "shell/Usuarios.h"

#include "engine/email/TFiscMail.h"
#include "shell/AbortoSilencioso.h"
#include "shell/Criptografia.h"
#include "shell/DM.h"
#include "shell/Grupos.h"
#include "shell/InicioAplicacao.h"
#include "shell/Interacao.h"
#include "shell/UsuariosEmail.h"

namespace tarvo {

namespace {
const QString kSenha = QStringLiteral("SENHA");
}  // namespace

QString CadastroUsuarios::selectUsuarios()
{
    // DESC_GRUPO is a computed column: the subquery refers to the outer USUARIO row through the
    // alias AA.
    return QStringLiteral("SELECT AA.*, ") + expressaoNomeGrupo() + QStringLiteral(" DESC_GRUPO FROM USUARIO AA");
}

QString CadastroUsuarios::expressaoNomeGrupo()
{
    return QStringLiteral("(SELECT NOME_GRUPO FROM GRUPO_USUARIO XX WHERE XX.COD_GRUPO = AA.COD_GRUPO)");
}

QString CadastroUsuarios::selectEmpresas()
{
    return QStringLiteral("SELECT * FROM EMPRESA");
}

CadastroUsuarios::CadastroUsuarios(TDM& dm) : m_dm(dm), m_usuarios(dm.Conec()), m_vinculos(dm.Conec())
{
    m_usuarios.defineSql(selectUsuarios());
    m_usuarios.defineTabelaAtualizacao(QStringLiteral("USUARIO"), {QStringLiteral("COD_USU")});
    m_usuarios.antesGravar = [this](db::DataSet& dados) { antesGravarUsuario(dados); };
    // With m_vinculos as the context, the connection ends when that data set is destroyed.
    QObject::connect(&m_usuarios, &db::DataSet::registroMudou, &m_vinculos, [this] { releVinculos(); });

    // :COD_USU is filled by releVinculos from the current user.
    m_vinculos.defineSql(
        QStringLiteral("SELECT BB.COD_USU, BB.COD_EMP, AA.RAZAO_EMP FROM EMPRESA AA, EMPRESA_USUARIO BB "
                       "WHERE AA.COD_EMP = BB.COD_EMP AND BB.COD_USU = :COD_USU ORDER BY BB.COD_EMP"));
    m_vinculos.defineTabelaAtualizacao(QStringLiteral("EMPRESA_USUARIO"),
                                       {QStringLiteral("COD_USU"), QStringLiteral("COD_EMP")});
}

void CadastroUsuarios::antesGravarUsuario(db::DataSet& dados)
{
    if (dados.estado() == db::DataSet::Estado::Inserindo) {
        const int codigo = CodigoNovo(m_dm, QStringLiteral("USUARIO"), QStringLiteral("COD_USU"),
                                      QStringLiteral("Erro interno ao buscar ultimo código do Usuário"));
        // A code of 0 is taken as a failed lookup, and throwing AbortoSilencioso stops the save.
        if (codigo == 0)
            throw AbortoSilencioso();
        dados.defineValor(QStringLiteral("COD_USU"), codigo);
    }
    // Every save, whether insert or edit, marks the user as a cashier operator.
    dados.defineValor(QStringLiteral("OPERADOR_CAIXA"), QStringLiteral("S"));
}

bool CadastroUsuarios::defineGrupo(const QString& codigo)
{
    const QString texto = codigo.trimmed();
    // An empty code or "0" clears the group without a lookup and counts as valid.
    if (texto.isEmpty() || texto == QLatin1String("0")) {
        m_usuarios.defineValor(QStringLiteral("COD_GRUPO"), QVariant());
        m_usuarios.defineValor(QStringLiteral("DESC_GRUPO"), QVariant());
        return true;
    }
    const QString nome = m_dm.RetornaStringTabela(QStringLiteral("NOME_GRUPO"), QStringLiteral("GRUPO_USUARIO"),
                                                  QStringLiteral("COD_GRUPO"), texto);
    // An unknown code clears both fields before the message, so no stale group name stays on the
    // row.
    if (nome.isEmpty()) {
        m_usuarios.defineValor(QStringLiteral("COD_GRUPO"), QVariant());
        m_usuarios.defineValor(QStringLiteral("DESC_GRUPO"), QVariant());
        m_dm.interacao().ExibeMensagem(QStringLiteral("Grupo não cadastrado!"), QStringLiteral("Atenção"),
                                       QStringLiteral("INFO"), QStringLiteral("Grupo"));
        return false;
    }
    // For example, " 7 " with group 7 present stores 7 and that group's name.
    m_usuarios.defineValor(QStringLiteral("COD_GRUPO"), texto.toInt());
    m_usuarios.defineValor(QStringLiteral("DESC_GRUPO"), nome);
    return true;
}

void CadastroUsuarios::releVinculos()
{
    m_vinculos.defineParametro(QStringLiteral("COD_USU"),
                               m_usuarios.aberto() ? m_usuarios.valor(QStringLiteral("COD_USU")) : QVariant());
    m_vinculos.abre();
}

bool CadastroUsuarios::podeEditarVinculos() const
{
    // Links are edited only for a stored user: the set is not being edited and the row has a code.
    return m_usuarios.aberto() && !m_usuarios.editando() && !m_usuarios.valor(QStringLiteral("COD_USU")).isNull();
}

bool CadastroUsuarios::iniciaVinculo(int codEmpresa)
{
    if (!podeEditarVinculos())
        return false;
    const QString empresa = QString::number(codEmpresa);
    const QString usuario = m_usuarios.valor(QStringLiteral("COD_USU")).toString();
    // Codes below 1 skip the lookup and lead to the not-registered message.
    const QString razao = codEmpresa < 1
                              ? QString()
                              : m_dm.RetornaStringTabela(QStringLiteral("RAZAO_EMP"), QStringLiteral("EMPRESA"),
                                                         QStringLiteral("COD_EMP"), empresa);
    if (razao.isEmpty()) {
        m_dm.interacao().ExibeMensagem(QStringLiteral("Empresa não cadastrada!"), QStringLiteral("Atenção"),
                                       QStringLiteral("INFO"), QStringLiteral("Empresa"));
        return false;
    }
    // A non-empty answer from the lookup by company and user codes is taken as an existing link.
    if (!m_dm.RetornaStringTabela(QStringLiteral("COD_USU"), QStringLiteral("EMPRESA_USUARIO"),
                                  QStringLiteral("COD_EMP"), empresa, QStringLiteral("COD_USU"), usuario)
             .isEmpty()) {
        m_dm.interacao().ExibeMensagem(QStringLiteral("Usuário já está vinculado a esta empresa."),
                                       QStringLiteral("Atenção"), QStringLiteral("INFO"));
        return false;
    }
    // Only a new row is started here; salvaVinculo or cancelaVinculo must follow.
    m_vinculos.insere();
    m_vinculos.defineValor(QStringLiteral("COD_USU"), usuario.toInt());
    m_vinculos.defineValor(QStringLiteral("COD_EMP"), codEmpresa);
    m_vinculos.defineValor(QStringLiteral("RAZAO_EMP"), razao);
    return true;
}

bool CadastroUsuarios::salvaVinculo()
{
    if (!m_vinculos.editando())
        return false;
    try {
        m_vinculos.grava();
        return true;
    } catch (const std::exception& e) {
        // A failed save cancels the pending row before the error is shown.
        m_vinculos.cancela();
        m_dm.interacao().ExibeMensagem(QStringLiteral("Erro ao Gravar Empresa"), QStringLiteral("Inclusão de Empresa"),
                                       QStringLiteral("ERRO"), QString::fromUtf8(e.what()));
        return false;
    }
}

bool CadastroUsuarios::excluiVinculo()
{
    // Nothing is deleted while a user or link is being edited or while the list is empty, and the
    // operator must also confirm.
    if (!podeEditarVinculos() || m_vinculos.editando() || m_vinculos.vazio())
        return false;
    if (!m_dm.interacao().ExibeMensagem(QStringLiteral("Tem certeza que deseja excluir este registro?"),
                                        QStringLiteral("Exclusão"), QStringLiteral("PERGUNTA")))
        return false;
    m_vinculos.exclui();
    return true;
}

void CadastroUsuarios::cancelaVinculo()
{
    m_vinculos.cancela();
}

bool CadastroUsuarios::defineSenhaEmail(const QString& digitada)
{
    // A password with characters Criptografar cannot take is refused, and the stored value is left
    // as it was.
    if (!PodeCriptografar(digitada)) {
        m_dm.interacao().ExibeMensagem(
            QStringLiteral("A senha do email tem caracteres que não podem ser gravados (use letras, números, "
                           "espaço e ~ ! @ # $ % ^ & * ( ) \\)."),
            QStringLiteral("Configuração de Email"), QStringLiteral("INFO"));
        return false;
    }
    m_usuarios.defineValor(kSenha, Criptografar(digitada));
    return true;
}

bool CadastroUsuarios::senhaEmailAlterada() const
{
    if (!m_usuarios.editando())
        return false;
    // On insert there is no loaded row, so any non-null typed value counts as a change.
    const QVariant carregada = m_usuarios.estado() == db::DataSet::Estado::Inserindo
                                   ? QVariant()
                                   : m_usuarios.valorNaLinha(m_usuarios.linhaAtual(), kSenha);
    const QVariant atual = m_usuarios.valor(kSenha);
    // The second test counts a change between null and a non-null value even if the two compare
    // equal.
    return atual != carregada || atual.isNull() != carregada.isNull();
}

void CadastroUsuarios::remetenteDefinido(const QString& endereco)
{
    // Defaults are offered only when the address is not blank and the password has been changed in
    // this edit.
    if (endereco.trimmed().isEmpty() || !senhaEmailAlterada())
        return;
    if (!m_dm.interacao().ExibeMensagem(QStringLiteral("Carregar configuração padrão?"),
                                        QStringLiteral("Configuração de Email"), QStringLiteral("PERGUNTA")))
        return;
    const ConfiguracaoPadraoEmail padrao = configuracaoPadraoEmail(endereco);
    m_usuarios.defineValor(QStringLiteral("PORTA"), padrao.porta);
    m_usuarios.defineValor(QStringLiteral("PROTOCOLOSSL"), padrao.protocolo);
    m_usuarios.defineValor(QStringLiteral("AUTENTICACAO"), padrao.autenticacao);
    // An empty default server leaves the SMTP field as it was, while port, protocol and
    // authentication are always replaced.
    if (!padrao.smtp.isEmpty())
        m_usuarios.defineValor(QStringLiteral("SMTP"), padrao.smtp);
}

bool CadastroUsuarios::testaConexao(TFiscMail& mail)
{
    const auto texto = [this](const char* campo) { return m_usuarios.valor(QLatin1String(campo)).toString(); };
    const QString retorno = texto("EMAIL_RETORNO");
    // The return address gets only a rough check: it must contain an @.
    if (!retorno.contains(QLatin1Char('@'))) {
        m_dm.interacao().ExibeMensagem(QStringLiteral("Email de retorno inválido"), tituloAplicacao(),
                                       QStringLiteral("INFO"));
        return false;
    }
    const QString remetente = texto("EMAIL");
    mail.Limpar();
    // Every field is read from the current user row, so unsaved edits are tested too.
    mail.Servidor.Host = texto("SMTP");
    mail.Servidor.Usuario = remetente;
    mail.Servidor.Senha = Criptografar(texto("SENHA"));
    mail.Servidor.Porta = texto("PORTA");
    mail.Servidor.DefineTipoSeguranca(m_usuarios.valor(QStringLiteral("PROTOCOLOSSL")).toInt());
    mail.Mensagem.Assunto = QStringLiteral("Teste de Conexao");
    mail.Mensagem.Remetente = remetente;
    mail.Mensagem.NomeRemetente = QStringLiteral("Remetente");
    mail.AdicionarDestinatario(retorno);
    mail.Mensagem.CorpoTexto = QStringLiteral("Mensagem de teste de conexao recebida com sucesso!");
    mail.Enviar();
    return true;
}

void CadastroUsuarios::cancelaPendencias()
{
    // Pending link edits are dropped along with the user's.
    m_vinculos.cancela();
    m_usuarios.cancela();
}

}  // namespace tarvo
