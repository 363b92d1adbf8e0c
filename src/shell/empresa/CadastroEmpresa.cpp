/*
 * Drives the company registration wizard over one EMPRESA row. The constructor loads the
 * municipality list and opens the row in edit or insert state. It also fills Parametros from
 * PARAMETROS_CTE, keeping the defaults when no row exists. While the row is edited, a change of
 * CODIGO_MUNICIPIO fills city and state from the list, and ValidaPasso1 checks step 1. Concluir
 * runs four saves in order, each through executaProtegido, so a thrown std::exception becomes that
 * step's message and stops the rest. The company code set by the first save keys the later saves,
 * and the certificate password passes through the workstation's secret vault in both directions.
 */
#include "shell/empresa/CadastroEmpresa.h"

#include "comum/Caminhos.h"
#include "db/Conexao.h"
#include "db/Consulta.h"
#include "db/Transacao.h"
#include "engine/comum/DocumentoFiscal.h"
#include "engine/seguranca/DispositivoPkcs11.h"
#include "shell/CofreSegredos.h"
#include "shell/DM.h"
#include "shell/Interacao.h"
#include "shell/empresa/SenhaCertificado.h"

#include <stdexcept>

namespace tarvo::empresa {

namespace {

const QString kCodEmp = QStringLiteral("COD_EMP");

// A missing or NULL column reads as an empty string.
QString texto(const QVariantMap& linha, const char* coluna)
{
    return linha.value(QLatin1String(coluna)).toString();
}

// NULL keeps the value the box already has.
void carregaInteiro(const QVariantMap& linha, const char* coluna, int& destino)
{
    const QVariant valor = linha.value(QLatin1String(coluna));
    if (valor.isValid())
        destino = valor.toInt();
}

}  // namespace

CadastroEmpresa::CadastroEmpresa(TDM& dm, int CodigoEmpresa)
    : m_dm(dm), m_codigoEmpresa(CodigoEmpresa), m_empresa(dm.Conec())
{
    // The municipality list is read once, inside its own transaction, and kept sorted by
    // description and then UF. preencheMunicipio searches this list instead of querying again.
    db::Transacao transacao(dm.Conec());
    transacao.inicia();
    db::Consulta municipios(transacao);
    municipios.prepara(QStringLiteral("SELECT CODIGO_MUNICIPIO, DESCRICAO, UF FROM MUNICIPIOS ORDER BY DESCRICAO, UF"));
    municipios.executa();
    while (municipios.proximo())
        m_municipios.append(
            {municipios.valor(0).toString(), municipios.valor(1).toString(), municipios.valor(2).toString()});
    municipios.fecha();
    transacao.commit();

    // Writes go to EMPRESA keyed by COD_EMP, so the row must carry its code before it is saved;
    // gravaEmpresa supplies the code for a new company.
    m_empresa.defineSql(QStringLiteral("SELECT * FROM EMPRESA"));
    m_empresa.defineTabelaAtualizacao(QStringLiteral("EMPRESA"), {kCodEmp});
    // These are the starting values every new company row gets.
    m_empresa.aoNovoRegistro = [](db::DataSet& empresa) {
        empresa.defineValor(QStringLiteral("TIPO_EMP"), 0);
        empresa.defineValor(QStringLiteral("PERFIL_EFD"), QStringLiteral("C"));
        empresa.defineValor(QStringLiteral("TIPO_ATIVIDADE_EFD"), 1);
    };
    // The handler reacts only to CODIGO_MUNICIPIO. The columns preencheMunicipio writes are
    // different columns, so the handler does not trigger itself again.
    QObject::connect(&m_empresa, &db::DataSet::valorMudou, &m_empresa, [this](const QString& campo) {
        if (campo == QLatin1String("CODIGO_MUNICIPIO"))
            preencheMunicipio();
    });
    m_empresa.abre();

    // Defaults are set before anything is loaded. An existing company with no PARAMETROS_CTE row,
    // or with NULL columns, therefore keeps them, including the XMLs base folder.
    resetaParametros();
    if (m_codigoEmpresa != 0) {
        // An unknown code throws out of the constructor, so no registration object is ever built
        // for it.
        if (!m_empresa.localiza(kCodEmp, m_codigoEmpresa))
            throw std::runtime_error(QStringLiteral("Empresa %1 não encontrada").arg(m_codigoEmpresa).toStdString());
        // The row stays in edit state for the whole wizard. A new company instead starts as an
        // inserted row carrying the defaults above.
        m_empresa.edita();
        carregaParametros();
    } else {
        m_empresa.insere();
    }
}

CadastroEmpresa::~CadastroEmpresa()
{
    m_empresa.cancela();
}

QString CadastroEmpresa::PastaBasePadrao() const
{
    return combinaCaminho(m_dm.pastaAplicacao(), QStringLiteral("XMLs"));
}

void CadastroEmpresa::resetaParametros()
{
    Parametros = ParametrosCadastro{};
    Parametros.LocalBase = PastaBasePadrao();
}

void CadastroEmpresa::carregaParametros()
{
    // There is zero or one row per company; an empty map means nothing is stored and the defaults
    // stay.
    const QVariantMap p =
        db::linhaUnica(m_dm.Conec(), QStringLiteral("SELECT * FROM PARAMETROS_CTE WHERE COD_EMP=:COD_EMP"),
                       {{kCodEmp, m_codigoEmpresa}});
    if (p.isEmpty())
        return;
    ParametrosCadastro& c = Parametros;
    c.Certificado = texto(p, "CERTIFICADO_SERIE");
    // This is true only when the stored path equals the device marker. Any other path, NULL
    // included, means the personal store.
    c.CertificadoNoDispositivo = texto(p, "CERTIFICADO_CAMINHO") == seguranca::kLocalDispositivo;
    const QString senha = texto(p, "SENHA");
    // When the workstation cannot decrypt the password, the error is shown and Senha stays empty.
    // The stored text is kept so that senhaGravada can write it back untouched.
    try {
        c.Senha = DecifraSenhaCertificado(CofreSegredos::daEstacao(m_dm.pastaAplicacao()), senha);
    } catch (const ErroSegredo& e) {
        m_dm.interacao().ExibeMensagem(e.mensagem(), QStringLiteral("Cadastro de Empresa"), QStringLiteral("ERRO"));
        m_senhaIlegivel = senha;
    }
    c.RNTRC = texto(p, "RNTRC");
    c.CIOT = texto(p, "CIOT");
    carregaInteiro(p, "SERIE", c.SerieCte);
    carregaInteiro(p, "NUMERO_INICIAL", c.NumeroCte);
    carregaInteiro(p, "MDFE_SERIE", c.SerieMdfe);
    carregaInteiro(p, "MDFE_NUMERO", c.NumeroMdfe);
    carregaInteiro(p, "CTEOS_NUMERO", c.NumeroCteOs);
    carregaInteiro(p, "CTEOS_SERIE", c.SerieCteOs);
    // Only 0 or 1 are accepted; NULL or any other number keeps homologation (1).
    const QVariant ambiente = p.value(QStringLiteral("AMBIENTE"));
    if (ambiente.isValid() && (ambiente.toInt() == 0 || ambiente.toInt() == 1))
        c.Ambiente = ambiente.toInt();
    // An empty PASTA_BASE keeps the application's XMLs folder proposed by resetaParametros.
    if (!texto(p, "PASTA_BASE").isEmpty())
        c.LocalBase = texto(p, "PASTA_BASE");
    c.RegEstadual = texto(p, "CTEOS_REG_EST");
    c.TAF = texto(p, "CTEOS_TAF");
    c.Observacao = texto(p, "OBSERVACAO");
    // Only an exact "S" turns insurance on; "s", "N" or NULL leave it off.
    c.UtilizaSeguro = texto(p, "UTILIZA_SEGURO") == QLatin1String("S");
}

// Codes are compared as text, and a code not in the list leaves city and state as they were. The
// description is cut to its first 30 characters before it goes into CID_EMP.
void CadastroEmpresa::preencheMunicipio()
{
    const QString codigo = m_empresa.valor(QStringLiteral("CODIGO_MUNICIPIO")).toString();
    for (const Municipio& m : m_municipios)
        if (m.codigo == codigo) {
            m_empresa.defineValor(QStringLiteral("CID_EMP"), m.descricao.left(30));
            m_empresa.defineValor(QStringLiteral("EST_EMP"), m.uf);
            return;
        }
}

CampoEmpresa CadastroEmpresa::ValidaPasso1()
{
    // Shows the message and yields the box to focus, so each check below is a single return.
    const auto falta = [this](const QString& mensagem, CampoEmpresa campo) {
        m_dm.interacao().ExibeMensagem(mensagem, QStringLiteral("Faltam Dados"), QStringLiteral("INFO"));
        return campo;
    };
    const auto vazio = [this](const char* campo) {
        return m_empresa.valor(QLatin1String(campo)).toString().trimmed().isEmpty();
    };

    // For example, a cleaned 13-character CNPJ "1234567000195" is checked as "01234567000195". If
    // it is valid and differs from the stored text, that 14-character form replaces it. Lengths of
    // 15 and above are refused, because rightJustified never shortens the text.
    const QString cnpj = documento::LimpaDocumento(m_empresa.valor(QStringLiteral("CNPJ_EMP")).toString());
    if (!cnpj.isEmpty()) {
        // Up to 11 characters is no CNPJ; 12 or 13 are taken with the zeros on the left.
        const QString completo = cnpj.rightJustified(14, QLatin1Char('0'));
        if (cnpj.size() <= 11 || cnpj.size() > 14 || !documento::CnpjValido(completo))
            return falta(QStringLiteral("CNPJ Inválido"), CampoEmpresa::Cnpj);
        if (completo != m_empresa.valor(QStringLiteral("CNPJ_EMP")).toString())
            m_empresa.defineValor(QStringLiteral("CNPJ_EMP"), completo);
    }
    // An empty CNPJ skips the block above and is refused here. Then the remaining boxes are
    // checked in the order below, and only the first missing one is reported.
    if (cnpj.isEmpty())
        return falta(QStringLiteral("Preencha o CNPJ"), CampoEmpresa::Cnpj);
    if (vazio("RAZAO_EMP"))
        return falta(QStringLiteral("Preencha a Razão Social"), CampoEmpresa::Razao);
    if (vazio("END_EMP"))
        return falta(QStringLiteral("Preencha o Endereço"), CampoEmpresa::Endereco);
    if (vazio("NUMERO_EMP"))
        return falta(QStringLiteral("Preencha o Número"), CampoEmpresa::Numero);
    if (vazio("BAI_EMP"))
        return falta(QStringLiteral("Preencha o Bairro"), CampoEmpresa::Bairro);
    if (vazio("CODIGO_MUNICIPIO"))
        return falta(QStringLiteral("Preencha o Município"), CampoEmpresa::Cidade);
    return CampoEmpresa::Nenhum;
}

// Only std::exception is caught: its what() text becomes the detail under the step's message, and
// false is returned. Exceptions of other types propagate out of Concluir.
bool CadastroEmpresa::executaProtegido(const QString& mensagem, const std::function<void()>& passo)
{
    try {
        passo();
        return true;
    } catch (const std::exception& e) {
        m_dm.interacao().ExibeMensagem(mensagem, QStringLiteral("Cadastro de Empresa"), QStringLiteral("ERRO"),
                                       QString::fromUtf8(e.what()));
        return false;
    }
}

// && stops at the first false, so a failed save skips the later ones. gravaEmpresa must run first
// because, for a new company, it sets m_codigoEmpresa, which the other three saves use as their
// key.
bool CadastroEmpresa::Concluir()
{
    return executaProtegido(QStringLiteral("Erro ao Gravar Empresa"), [this] { gravaEmpresa(); }) &&
           executaProtegido(QStringLiteral("Erro ao Gravar Parametros"), [this] { gravaParametros(); }) &&
           executaProtegido(QStringLiteral("Erro ao Gravar Parametros CTe"), [this] { gravaParametrosCte(); }) &&
           executaProtegido(QStringLiteral("Erro ao Gravar Usuários"), [this] { concedeEmpresasAosUsuarios(); });
}

void CadastroEmpresa::gravaEmpresa()
{
    // After an earlier Concluir the row may no longer be in edit state. It is put back into edit
    // so the values below can be written.
    if (!m_empresa.editando())
        m_empresa.edita();
    // Only a row still being inserted gets a code. A code of zero or less throws before grava, so
    // nothing from this step is written.
    if (m_empresa.estado() == db::DataSet::Estado::Inserindo) {
        const int codigo = m_dm.BuscaUltimoCodigo(QStringLiteral("EMPRESA"), kCodEmp);
        if (codigo <= 0)
            throw std::runtime_error("Não foi possível obter o próximo código de empresa");
        m_empresa.defineValor(kCodEmp, codigo);
        m_codigoEmpresa = codigo;
    }
    // These four columns are overwritten with fixed values on every save, whatever the row held
    // before.
    m_empresa.defineValor(QStringLiteral("TIPO_CARGA_BALANCA"), 0);
    m_empresa.defineValor(QStringLiteral("CADASTRAR_CLIENTE_SEM_CPF"), QStringLiteral("S"));
    m_empresa.defineValor(QStringLiteral("MOSTRAR_SITCLI_PREVENDA"), QStringLiteral("S"));
    m_empresa.defineValor(QStringLiteral("VERSAO_EFD"), 0);
    m_empresa.grava();
}

// The sales system's own row; of its columns this program only reads the logo and the mail
// settings, which a new row leaves empty.
void CadastroEmpresa::gravaParametros()
{
    // An existing row is left untouched; only a missing row is created, holding COD_EMP alone.
    const QVariantMap chave{{kCodEmp, m_codigoEmpresa}};
    if (!db::linhaUnica(m_dm.Conec(), QStringLiteral("SELECT * FROM PARAMETROS WHERE COD_EMP=:COD_EMP"), chave)
             .isEmpty())
        return;
    m_dm.Conec().executa(
        QStringLiteral("UPDATE OR INSERT INTO PARAMETROS (COD_EMP) VALUES (:COD_EMP) matching ( COD_EMP )"), chave);
}

// Keeps one row per company, replaced on each save through matching COD_EMP. Besides the wizard's
// values it writes fixed ones: IMPRESSAO 'R', TIPO_EMISSAO 0, SALVAR_LOGS 'S', MDFE_IMP 'R',
// MDFE_HAMBIENTE equal to AMBIENTE, and NULL in every SMTP_ column, since the mail settings are
// read from PARAMETROS instead. Each folder column is LocalBase joined with its own subpath, such
// as CTe/Transmitidas or MDFe.
void CadastroEmpresa::gravaParametrosCte()
{
    const ParametrosCadastro& c = Parametros;
    const QString base = c.LocalBase;
    m_dm.Conec().executa(
        QStringLiteral(
            "UPDATE OR INSERT INTO PARAMETROS_CTE (COD_EMP, SERIE, NUMERO_INICIAL, IMPRESSAO, TIPO_EMISSAO, AMBIENTE, "
            "ARQUIVO_FAT, PASTA_PDF, PASTA_CANCELAMENTOS, PASTA_CTE, PASTA_EVENTOS, PASTA_INUTILIZADAS, PASTA_LOGS, "
            "SALVAR_LOGS, CERTIFICADO_CAMINHO, CERTIFICADO_SERIE, SENHA, RNTRC, SMTP_SERVIDOR, SMTP_PORTA, "
            "SMTP_USUARIO, SMTP_SENHA, SMTP_EMAIL, SMTP_SEGURO, SMTP_ASSUNTO, CIOT, MDFE_SERIE, MDFE_NUMERO, "
            "MDFE_PASTA, MDFE_HAMBIENTE, MDFE_IMP, PASTA_BASE, CTEOS_NUMERO, CTEOS_SERIE, CTEOS_REG_EST, CTEOS_TAF, "
            "OBSERVACAO, UTILIZA_SEGURO)\n"
            "VALUES (:COD_EMP, :SERIE_CTE, :NUMERO_CTE, 'R', 0, :HAMBIENTE, "
            ":ARQUIVO_FAT, :PASTA_PDF, :PASTA_CANCELAMENTOS, :PASTA_CTE, :PASTA_EVENTOS, :PASTA_INUTILIZADAS, "
            ":PASTA_LOGS, 'S', :CERT_CAMINHO, :CERT_SERIE, :CERT_SENHA, :RNTRC, NULL, NULL, NULL, NULL, NULL, NULL, "
            "NULL, :CIOT, :SERIE_MDFE, :NUMERO_MDFE, :MDFE_PASTA, :HAMBIENTE, 'R', :PASTA_BASE, :CTEOS_NUMERO, "
            ":CTEOS_SERIE, :CTEOS_REG_EST, :CTEOS_TAF, :OBSERVACAO, :UTILIZA_SEGURO)\n"
            "matching ( COD_EMP )"),
        {{kCodEmp, m_codigoEmpresa},
         {QStringLiteral("SERIE_CTE"), c.SerieCte},
         {QStringLiteral("NUMERO_CTE"), c.NumeroCte},
         {QStringLiteral("HAMBIENTE"), c.Ambiente},
         {QStringLiteral("ARQUIVO_FAT"), combinaCaminho(m_dm.pastaAplicacao(), QStringLiteral("Report/DACTE.fr3"))},
         {QStringLiteral("PASTA_PDF"), combinaCaminho(base, QStringLiteral("CTe/PDFs"))},
         {QStringLiteral("PASTA_CANCELAMENTOS"), combinaCaminho(base, QStringLiteral("CTe/Canceladas"))},
         {QStringLiteral("PASTA_CTE"), combinaCaminho(base, QStringLiteral("CTe/Transmitidas"))},
         {QStringLiteral("PASTA_EVENTOS"), combinaCaminho(base, QStringLiteral("CTe/Eventos"))},
         {QStringLiteral("PASTA_INUTILIZADAS"), combinaCaminho(base, QStringLiteral("CTe/Inutilizadas"))},
         {QStringLiteral("PASTA_LOGS"), combinaCaminho(base, QStringLiteral("CTe/Logs"))},
         {QStringLiteral("CERT_CAMINHO"),
          c.CertificadoNoDispositivo ? QVariant(seguranca::kLocalDispositivo) : QVariant()},
         {QStringLiteral("CERT_SERIE"), c.Certificado},
         {QStringLiteral("CERT_SENHA"), senhaGravada()},
         {QStringLiteral("RNTRC"), c.RNTRC},
         {QStringLiteral("CIOT"), c.CIOT},
         {QStringLiteral("SERIE_MDFE"), c.SerieMdfe},
         {QStringLiteral("NUMERO_MDFE"), c.NumeroMdfe},
         {QStringLiteral("MDFE_PASTA"), combinaCaminho(base, QStringLiteral("MDFe"))},
         {QStringLiteral("PASTA_BASE"), base},
         {QStringLiteral("CTEOS_NUMERO"), c.NumeroCteOs},
         {QStringLiteral("CTEOS_SERIE"), c.SerieCteOs},
         {QStringLiteral("CTEOS_REG_EST"), c.RegEstadual},
         {QStringLiteral("CTEOS_TAF"), c.TAF},
         {QStringLiteral("OBSERVACAO"), c.Observacao},
         {QStringLiteral("UTILIZA_SEGURO"), c.UtilizaSeguro ? QStringLiteral("S") : QStringLiteral("N")}});
}

// A stored password this workstation cannot read stays as it is until a new one is typed.
QString CadastroEmpresa::senhaGravada() const
{
    if (m_senhaIlegivel && Parametros.Senha.isEmpty())
        return *m_senhaIlegivel;
    // Otherwise the typed password, even an empty one, is encrypted with this workstation's vault.
    return CifraSenhaCertificado(CofreSegredos::daEstacao(m_dm.pastaAplicacao()), Parametros.Senha);
}

// Links every user to every company, not only the company just saved, one pair at a time. Matching
// on both codes leaves existing links as they are and never duplicates one. The work grows with
// the number of users times the number of companies.
void CadastroEmpresa::concedeEmpresasAosUsuarios()
{
    m_dm.Conec().executa(
        QStringLiteral("EXECUTE BLOCK AS\n"
                       "DECLARE COD_USUARIO INTEGER;\n"
                       "DECLARE COD_EMPRESA INTEGER;\n"
                       "BEGIN\n"
                       "  FOR SELECT COD_USU FROM USUARIO INTO :COD_USUARIO DO\n"
                       "  BEGIN\n"
                       "    FOR SELECT COD_EMP FROM EMPRESA INTO :COD_EMPRESA DO\n"
                       "    BEGIN\n"
                       "      UPDATE OR INSERT INTO EMPRESA_USUARIO (COD_USU, COD_EMP)\n"
                       "      VALUES (:COD_USUARIO, :COD_EMPRESA) matching ( COD_USU, COD_EMP );\n"
                       "    END\n"
                       "  END\n"
                       "END"));
}

}  // namespace tarvo::empresa
