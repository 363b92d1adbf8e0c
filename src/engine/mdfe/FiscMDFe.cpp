/*
 * Builds, signs, validates and saves MDF-e manifests, and wires the shared TFiscMDFe to its SSL
 * component. TManifesto generates its XML from MDFe and stores it as the original text. Assinar
 * regenerates that text, signs it through fisc_.Assinador, reads the signed text back, and then
 * adds the QR code outside the signed part. Validation, the signature check and file writing all
 * work on whichever text is current. TFiscMDFe's constructor installs the lambdas (signer,
 * verifier, hash, QR generator) that these methods call, so each of them uses the SSL settings
 * that the certificate settings push into it.
 */
#include "engine/mdfe/FiscMDFe.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/mdfe/EscritorMDFe.h"
#include "engine/mdfe/LeitorMDFe.h"
#include "engine/mdfe/ValidacaoMDFe.h"

#include <QDir>
#include <QFileInfo>

namespace tarvo::mdfe {

namespace {

const QString kCRLF = QStringLiteral("\r\n");
// An offline manifest must be authorized within this many hours of its emission.
constexpr qint64 kHorasContingencia = 168;

// Reports whether the cleaned document has any letter, which marks an alphanumeric CNPJ.
bool temLetras(const QString& documento)
{
    for (const QChar c : documento::LimpaDocumento(documento))
        if (c.isLetter())
            return true;
    return false;
}

}  // namespace

QString MontaQRCodeMDFe(const QString& url, const QString& chave, TFiscTipoAmbiente ambiente, TFiscTipoEmissao tpEmis,
                        const std::function<QString(const QString&)>& assinaChave)
{
    QString texto = url.trimmed();
    // A "?" is added only when the URL has none. Either way, the parameters follow directly after
    // it without an "&", so a URL that already has a query would get its parameters glued on.
    if (!texto.contains(u'?'))
        texto += u'?';
    texto += QStringLiteral("chMDFe=") + chave + QStringLiteral("&tpAmb=") + EnumToStr(ambiente);
    // The signature of the key is appended only in contingency emission; in normal emission
    // assinaChave is never called.
    if (tpEmis == TFiscTipoEmissao::teContingencia)
        texto += QStringLiteral("&sign=") + assinaChave(chave);
    return texto;
}

TManifesto::TManifesto(TFiscMDFe& fisc) : fisc_(fisc)
{
    const TConfiguracoesMDFe& conf = fisc.Configuracoes;
    MDFe.ide.mod = 58;
    MDFe.infMDFe.versao = EnumToStr(conf.Geral.VersaoDF).toDouble();
    MDFe.ide.tpAmb = conf.WebServices.Ambiente;
    MDFe.ide.tpEmis = FormaEmissaoMDFe(conf.Geral.FormaEmissao);
    MDFe.ide.verProc = QStringLiteral("Tarvo");
}

const QString& TManifesto::XMLAssinado()
{
    if (!Assinado())
        Assinar();
    return XmlAssinadoGuardado();
}

QString TManifesto::NumID() const
{
    QString id = MDFe.infMDFe.Id.trimmed();
    // Strips the "MDFe" prefix of the Id, so "MDFe" followed by the 44-digit key gives just the
    // key.
    if (id.startsWith(QStringLiteral("MDFe")))
        id = id.mid(4);
    return id.trimmed();
}

QString TManifesto::GerarXML()
{
    const TConfiguracoesMDFe& conf = fisc_.Configuracoes;
    const QStringList problemas = ProblemasDoManifesto(MDFe);
    if (!problemas.isEmpty())
        throw EFiscMDFeException(QStringLiteral("Manifesto ") + QString::number(MDFe.ide.nMDF) +
                                 QStringLiteral(" não pode ser gerado:") + kCRLF + problemas.join(kCRLF));
    // Schema validation runs before generation, so a manifest that cannot be emitted throws
    // without touching the stored XML.
    if (temLetras(MDFe.emit.CNPJCPF) && !SchemasAceitamCnpjAlfanumerico(conf.Arquivos.PathSchemas))
        throw EFiscMDFeException(
            QStringLiteral("O pacote de schemas do MDF-e instalado não aceita CNPJ alfanumérico na chave do "
                           "manifesto (Id e QR Code). Instale em SchemasMDFe um pacote que aceite para emitir "
                           "com o CNPJ ") +
            documento::LimpaDocumento(MDFe.emit.CNPJCPF) + u'.');
    OpcoesEscritaMDFe opcoes;
    opcoes.Gerador = docfiscal::OpcoesDoGerador(conf.Geral, conf.WebServices);
    opcoes.Fuso = conf.WebServices.TimeZoneConf;
    opcoes.RespTec = conf.RespTec;
    const QString idAnterior = MDFe.infMDFe.Id;
    QStringList alertas;
    setXMLOriginal(GerarXmlMDFe(MDFe, opcoes, alertas));
    // The file name is rebuilt in its old folder only when a name was already set and the Id did
    // not change.
    if (!NomeArq.isEmpty() && idAnterior == MDFe.infMDFe.Id)
        NomeArq = QFileInfo(NomeArq).absoluteDir().filePath(CalcularNomeArquivo());
    Alertas = alertas.join(u'\n');
    return XMLOriginal();
}

void TManifesto::Assinar()
{
    if (!fisc_.Assinador)
        throw EFiscMDFeException(QStringLiteral("Nenhum assinador configurado para o MDF-e"));
    if (fisc_.AntesDeAssinar)
        fisc_.AntesDeAssinar(MDFe);
    GerarXML();
    const QString assinado = fisc_.Assinador(XMLOriginal(), QStringLiteral("MDFe"), QStringLiteral("infMDFe"));
    setXMLOriginal(assinado);
    MarcaAssinado();
    const TprocMDFe protocolo = MDFe.procMDFe;
    // The signed text is read back into MDFe, so the fields match what was signed. The protocol is
    // saved beforehand and restored afterwards, so the reread does not replace it.
    LerXmlMDFe(assinado.toUtf8(), MDFe);
    MDFe.procMDFe = protocolo;
    // infMDFeSupl lies outside the signed infMDFe: adding it keeps the signature valid.
    const QString qrCode = fisc_.GeradorQRCode ? fisc_.GeradorQRCode(MDFe) : QString();
    if (!qrCode.isEmpty()) {
        MDFe.infMDFeSupl.qrCodMDFe = qrCode;
        // The XML is generated a second time only when a QR code was produced, so that infMDFeSupl
        // appears in the stored text.
        GerarXML();
    }
    const TArquivosConfMDFe& arquivos = fisc_.Configuracoes.Arquivos;
    if (arquivos.Salvar && !arquivos.SalvarApenasMDFeProcessados)
        GravarXML();
}

QString TManifesto::XmlParaValidar()
{
    if (XmlAtual().isEmpty())
        GerarXML();
    return XmlAtual();
}

void TManifesto::Validar()
{
    const TConfiguracoesMDFe& conf = fisc_.Configuracoes;
    const ResultadoValidacaoMDFe r = ValidarXmlMDFe(XmlParaValidar().toUtf8(), conf.Arquivos.PathSchemas);
    if (r.valido) {
        ErroValidacao.clear();
        ErroValidacaoCompleto.clear();
        MarcaValidado();
        return;
    }
    // A missing schema stores the same message in both error fields and throws it as it is,
    // without the manifest number or alerts.
    if (r.semSchema) {
        ErroValidacao = ErroValidacaoCompleto = r.mensagem;
        throw EFiscMDFeException(r.mensagem);
    }
    const QString prefixo = r.falhaNoModal ? QStringLiteral("Falha na validação do Modal do Manifesto: ")
                                           : QStringLiteral("Falha na validação dos dados do Manifesto: ");
    ErroValidacao = prefixo + QString::number(MDFe.ide.nMDF) + kCRLF + Alertas;
    ErroValidacaoCompleto = ErroValidacao + kCRLF + r.mensagem;
    // The exception carries the schema details only when ExibirErroSchema is set;
    // ErroValidacaoCompleto always holds them.
    throw EFiscMDFeException(conf.Geral.ExibirErroSchema ? ErroValidacaoCompleto : ErroValidacao);
}

bool TManifesto::ValidarRegrasdeNegocios()
{
    const QStringList falhas =
        RegrasDeNegocioMDFe(MDFe, fisc_.Configuracoes.WebServices.Ambiente, fisc_.Configuracoes.WebServices.UFCodigo());
    if (falhas.isEmpty()) {
        ErroRegrasdeNegocios.clear();
        return true;
    }
    ErroRegrasdeNegocios = QStringLiteral("Erro(s) nas Regras de negócios do Manifesto: ") +
                           QString::number(MDFe.ide.nMDF) + kCRLF + falhas.join(kCRLF);
    return false;
}

bool TManifesto::VerificarAssinatura(QString& erro)
{
    erro.clear();
    const QString xml = Assinado() ? XMLAssinado() : XMLOriginal();
    QString motivo;
    // With no verifier installed, the check fails and the error says that none is configured.
    if (fisc_.VerificadorAssinatura && fisc_.VerificadorAssinatura(xml, motivo))
        return true;
    erro = QStringLiteral("Falha na validação da assinatura do Manifesto: ") + QString::number(MDFe.ide.nMDF) + kCRLF +
           (motivo.isEmpty() ? QStringLiteral("Nenhum verificador de assinatura configurado") : motivo);
    ErroValidacao = erro;
    return false;
}

QString TManifesto::CalcularNomeArquivo() const
{
    const QString id = NumID();
    if (id.isEmpty())
        throw EFiscMDFeException(QStringLiteral("ID Inválido. Impossível Salvar XML"));
    return id + QStringLiteral("-mdfe.xml");
}

bool TManifesto::ForaDoPrazoContingencia(const QDateTime& agora) const
{
    // The check is true only for contingency emission with a valid dhEmi more than 604800 seconds
    // before now; exactly 168 hours is still within the limit.
    return MDFe.ide.tpEmis == TFiscTipoEmissao::teContingencia && MDFe.ide.dhEmi.isValid() &&
           MDFe.ide.dhEmi.secsTo(agora) > kHorasContingencia * 3600;
}

bool TManifesto::GravarXML(const QString& nomeArquivo, const QString& pasta)
{
    if (XMLOriginal().isEmpty())
        GerarXML();
    QString nome = nomeArquivo.isEmpty() ? CalcularNomeArquivo() : nomeArquivo;
    // A name with no path separator goes into pasta or, when that is empty, into the configured
    // MDF-e folder, dated by dhEmi only when EmissaoPathMDFe is set. A name with a separator is
    // used as it is.
    if (!nome.contains(u'/') && !nome.contains(u'\\')) {
        QString destino = pasta;
        if (destino.isEmpty()) {
            const TArquivosConfMDFe& arquivos = fisc_.Configuracoes.Arquivos;
            const QDateTime data = arquivos.EmissaoPathMDFe ? MDFe.ide.dhEmi : QDateTime();
            destino = arquivos.GetPathMDFe(MDFe.emit.CNPJCPF, MDFe.emit.IE, data);
        }
        nome = QDir(destino).filePath(nome);
    }
    NomeArq = nome;
    return fisc_.Gravar(nome, XmlAtual());
}

void TManifesto::LerXML(const QString& xml)
{
    LerXmlMDFe(xml.toUtf8(), MDFe);
    setXMLOriginal(xml);
}

TManifestos::TManifestos(TFiscMDFe& dono)
    : ColecaoDocumentos(dono, QStringLiteral("Nenhum MDFe carregado"), SeparaManifestos)
{
}

TFiscMDFe::TFiscMDFe(const QString& pastaBase) : Configuracoes(pastaBase), Manifestos(*this)
{
    // Each change to the certificate settings is copied into SSL, so signing and hashing use the
    // current certificate.
    Configuracoes.Certificados.AoAlterar = [this] {
        const TCertificadosConf& c = Configuracoes.Certificados;
        SSL.setNumeroSerie(c.NumeroSerie());
        SSL.setArquivoPFX(c.ArquivoPFX());
        SSL.setDadosPFX(c.DadosPFX());
        SSL.setURLPFX(c.URLPFX());
        SSL.setSenha(c.Senha());
    };
    Configuracoes.Arquivos.CnpjCertificado = [this] { return SSL.GetCertCNPJ(); };
    Assinador = [this](const QString& xml, const QString& documento, const QString& assinado) {
        return SSL.Assinar(xml, documento, assinado);
    };
    VerificadorAssinatura = [this](const QString& xml, QString& mensagem) {
        return SSL.VerificarAssinatura(xml, mensagem, QStringLiteral("MDFe"), QStringLiteral("infMDFe"));
    };
    AntesDeAssinar = [this](const TMDFe& m) { SSL.ValidarCNPJCertificado(m.emit.CNPJCPF); };
    AssinaTexto = [this](const QString& texto) {
        return QString::fromLatin1(SSL.CalcHash(texto.toUtf8(), TSSLDgst::dgstSHA1, TSSLHashOutput::outBase64, true));
    };
    GeradorQRCode = [this](const TMDFe& m) -> QString {
        if (!UrlQRCode)
            return {};
        // mid(4) drops the "MDFe" prefix so that the QR code carries the bare key. Without a
        // UrlQRCode function, no QR code is made and Assinar leaves infMDFeSupl unchanged.
        return MontaQRCodeMDFe(UrlQRCode(m.ide.cUF, m.ide.tpAmb), m.infMDFe.Id.mid(4), m.ide.tpAmb, m.ide.tpEmis,
                               AssinaTexto);
    };
}

bool TFiscMDFe::Gravar(const QString& nomeArquivo, const QString& conteudo, const QString& pasta) const
{
    return docfiscal::GravaComLog(nomeArquivo, conteudo, pasta, Configuracoes.Arquivos.PathSalvar, OnGerarLog);
}

}  // namespace tarvo::mdfe
