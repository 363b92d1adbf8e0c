/*
 * Checks a login against the USUARIO table on the DM's main transaction and shows each failure
 * through the DM's interaction. On success it stores the user in the context and remembers the
 * name in cnfquiral.ini.
 */
#include "shell/ServicoLogin.h"

#include "db/Consulta.h"
#include "db/ErroBanco.h"
#include "db/Transacao.h"
#include "shell/Contexto.h"
#include "shell/DM.h"
#include "shell/InicioAplicacao.h"
#include "shell/Interacao.h"

namespace tarvo {

namespace {
const QString kArquivo = QStringLiteral("cnfquiral.ini");
const QString kSecao = QStringLiteral("ConfiguracaoLocal");
const QString kChave = QStringLiteral("Usuario");
}  // namespace

QString ServicoLogin::usuarioSalvo() const
{
    return m_dm.LeIni(kArquivo, kSecao, kChave).trimmed();
}

ServicoLogin::Resultado ServicoLogin::Entrar(const QString& usuario, const QString& senha)
{
    db::Transacao& transacao = m_dm.TRPrinc();
    try {
        transacao.reinicia();
        db::Consulta consulta(transacao);
        // The inner join means a user whose group row is missing counts as not registered.
        consulta.prepara(
            QStringLiteral("SELECT U.*, GU.NOME_GRUPO FROM USUARIO U INNER JOIN GRUPO_USUARIO GU "
                           "ON (GU.COD_GRUPO = U.COD_GRUPO) WHERE U.NOME_USU = CAST(:USUARIO AS VARCHAR(100))"));
        consulta.defineParametro(QStringLiteral("USUARIO"), usuario);
        consulta.executa();
        if (!consulta.proximo()) {
            consulta.fecha();
            transacao.commit();
            m_dm.interacao().ExibeMensagem(QStringLiteral("Usuário não Cadastrado"), tituloAplicacao(),
                                           QStringLiteral("INFO"));
            return Resultado::UsuarioNaoCadastrado;
        }
        // Only the stored side is trimmed: stored "abc  " matches typed "abc", but typed "abc "
        // does not.
        if (consulta.valor(QStringLiteral("SENHA_USU")).toString().trimmed() != senha) {
            consulta.fecha();
            transacao.rollback();
            m_dm.interacao().ExibeMensagem(QStringLiteral("Senha Inválida"), tituloAplicacao(), QStringLiteral("INFO"));
            return Resultado::SenhaInvalida;
        }
        // The fields are read before fecha closes the query.
        const int codigo = consulta.valor(QStringLiteral("COD_USU")).toInt();
        const QString nome = consulta.valor(QStringLiteral("NOME_USU")).toString();
        const QString grupo = consulta.valor(QStringLiteral("NOME_GRUPO")).toString();
        consulta.fecha();
        // The name is saved before the commit, and the context is set only once the commit has
        // gone through.
        m_dm.GravaIni(kArquivo, kSecao, usuario.trimmed(), kChave);
        transacao.commit();
        Contexto& ctx = contexto();
        ctx.vCodUsuario = codigo;
        ctx.vNomeUsuario = nome;
        ctx.vNomeGrupo = grupo;
        return Resultado::Entrou;
    } catch (const std::exception& e) {
        // Any failure in the block rolls back the main transaction, including one thrown by a
        // message or the INI write. A rollback that itself fails on a lost connection is ignored,
        // so the error message still shows.
        try {
            transacao.rollback();
        } catch (const db::ErroBanco&) {
            // The connection is gone: nothing is left to undo.
        }
        m_dm.interacao().ExibeMensagem(QStringLiteral("Erro ao Selecionar o Usuário"),
                                       QStringLiteral("Erro: Emissor CT-e Veltrano"), QStringLiteral("ERRO"),
                                       QString::fromUtf8(e.what()));
        return Resultado::Erro;
    }
}

void ServicoLogin::Cancelar()
{
    // The pending transaction is committed before the connection is closed.
    m_dm.TRPrinc().commit();
    m_dm.Conec().desconecta();
}

}  // namespace tarvo
