/*
 * Implements a CT-e document's life cycle and the component that owns it. Conhecimento builds its
 * XML with GerarXmlCTe and signs it through the component's Assinador hook. It then reads the
 * signed text back into CTe while keeping the protocol, and puts the QR code outside the signed
 * block. It validates against the schemas and business rules and saves through TFiscCTe::Gravar.
 * TFiscCTe's constructor wires its hooks and certificate settings to its SSL object, so each
 * document's signing, signature check, CNPJ check and QR-code hash all go through that one object.
 */
#include "engine/cte/FiscCTe.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/config/Armazenamento.h"
#include "engine/cte/ChaveCTe.h"
#include "engine/cte/EscritorCTe.h"
#include "engine/cte/LeitorCTe.h"
#include "engine/cte/QRCodeCTe.h"
#include "engine/cte/ValidacaoCTe.h"

#include <QDir>
#include <QFileInfo>

namespace tarvo::cte {

// Seeds the model from the component's configuration. The model number and layout version are
// parsed from the text of the configured enums, so non-numeric text gives 0. The environment and
// emission form are copied as they are.
Conhecimento::Conhecimento(TFiscCTe& fisc) : fisc_(fisc)
{
    const TConfiguracoesCTe& conf = fisc.Configuracoes;
    CTe.ide.tpCTe = TpcteTipoCTe::tcNormal;
    CTe.ide.indGlobalizado = TIndicador::tiNao;
    CTe.infCTeNorm.infCteSub.indAlteraToma = TIndicador::tiNao;
    CTe.ide.mod = EnumToStr(conf.Geral.ModeloDF()).toInt();
    CTe.infCTe.versao = EnumToStr(conf.Geral.VersaoDF).toDouble();
    CTe.ide.tpAmb = conf.WebServices.Ambiente;
    CTe.ide.tpEmis = conf.Geral.FormaEmissao;
    CTe.ide.verProc = QStringLiteral("Tarvo");
}

// Signs lazily: only when Assinado() is false does it run the whole Assinar path, so a first read
// may generate, sign and, depending on the file settings, save the document.
const QString& Conhecimento::XMLAssinado()
{
    if (!Assinado())
        Assinar();
    return XmlAssinadoGuardado();
}

// Cancellation is judged only from the protocol status: 101, 151 or 155. Any other value,
// including the default 0 of a document never sent, counts as not cancelled.
bool Conhecimento::Cancelado() const
{
    const int c = CTe.procCTe.cStat;
    return c == 101 || c == 151 || c == 155;
}

// Trims spaces and drops one leading "CTe" prefix. An Id without the prefix comes back trimmed as
// it is, and an empty Id gives an empty string, which CalcularNomeArquivo rejects.
QString Conhecimento::NumID() const
{
    QString id = CTe.infCTe.Id.trimmed();
    if (id.startsWith(QStringLiteral("CTe")))
        id = id.mid(3);
    return id.trimmed();
}

// Built afresh on each call from the current configuration; GerarTagAssinatura keeps the default
// from OpcoesEscritaCTe.
OpcoesEscritaCTe Conhecimento::OpcoesEscrita() const
{
    const TConfiguracoesCTe& conf = fisc_.Configuracoes;
    OpcoesEscritaCTe opcoes;
    opcoes.Gerador = docfiscal::OpcoesDoGerador(conf.Geral, conf.WebServices);
    opcoes.Fuso = conf.WebServices.TimeZoneConf;
    opcoes.RespTec = conf.RespTec;
    return opcoes;
}

// The Id is kept beforehand because GerarXmlCTe may store a new key in infCTe.Id. When a file name
// is already set and the Id came out the same, the name is rebuilt in its folder from
// CalcularNomeArquivo; when the Id changed, NomeArq is left as it was. The new alerts replace the
// previous ones, one per line.
QString Conhecimento::GerarXML()
{
    const QString idAnterior = CTe.infCTe.Id;
    QStringList alertas;
    setXMLOriginal(GerarXmlCTe(CTe, OpcoesEscrita(), alertas));
    if (!NomeArq.isEmpty() && idAnterior == CTe.infCTe.Id)
        NomeArq = QFileInfo(NomeArq).absoluteDir().filePath(CalcularNomeArquivo());
    Alertas = alertas.join(u'\n');
    return XMLOriginal();
}

// Order matters. AntesDeAssinar runs before any XML is generated, so raising there stops signing
// with nothing changed. The signed text is parsed back so CTe matches what was signed, but that
// read resets the whole model, so procCTe is copied out and put back around LerXmlCTe.
void Conhecimento::Assinar()
{
    if (!fisc_.Assinador)
        throw EFiscCTeException(QStringLiteral("Nenhum assinador configurado para o CT-e"));
    if (fisc_.AntesDeAssinar)
        fisc_.AntesDeAssinar(CTe);
    GerarXML();
    const QString assinado = fisc_.Assinador(XMLOriginal(), ElementoDocumento(CTe), QStringLiteral("infCte"));
    setXMLOriginal(assinado);
    MarcaAssinado();
    const TProcCTe protocolo = CTe.procCTe;
    LerXmlCTe(assinado.toUtf8(), CTe);
    CTe.procCTe = protocolo;
    // infCTeSupl lies outside the signed infCte: adding it to the signed text keeps the
    // signature valid.
    const QString qrCode = fisc_.GeradorQRCode ? fisc_.GeradorQRCode(CTe) : QString();
    // An empty QR code, from no generator or one returning empty, leaves the signed text
    // untouched. When ComInfCTeSupl cannot splice infCTeSupl into the text it returns empty, and
    // the whole XML is generated again from the model instead.
    if (!qrCode.isEmpty()) {
        CTe.infCTeSupl.qrCodCTe = qrCode;
        const QString comQrCode = ComInfCTeSupl(assinado, CTe, OpcoesEscrita());
        if (comQrCode.isEmpty()) {
            GerarXML();
        } else {
            setXMLOriginal(comQrCode);
            MarcaAssinado();
        }
    }
    // Saves here only when saving is on and not limited to processed documents.
    const TArquivosConfCTe& arquivos = fisc_.Configuracoes.Arquivos;
    if (arquivos.Salvar && !arquivos.SalvarApenasCTeProcessados)
        GravarXML();
}

// Generates only when there is no current XML, so an already signed text is validated as it
// stands.
QString Conhecimento::XmlParaValidar()
{
    if (XmlAtual().isEmpty())
        GerarXML();
    return XmlAtual();
}

// There are three outcomes. A valid text clears both error fields and marks the document
// validated. A missing schema stores the bare message in both fields and raises it. Any other
// failure builds a prefix chosen by falhaNoModal, then nCT and the last generation alerts; for
// example nCT 12 failing in the modal gives "Falha na validação do Modal do Conhecimento: 12"
// followed by the alerts. The short or full text is raised depending on ExibirErroSchema.
void Conhecimento::Validar()
{
    const TConfiguracoesCTe& conf = fisc_.Configuracoes;
    const ResultadoValidacaoCTe r =
        ValidarXmlCTe(XmlParaValidar().toUtf8(), conf.Arquivos.PathSchemas, ElementoDocumento(CTe));
    if (r.valido) {
        ErroValidacao.clear();
        ErroValidacaoCompleto.clear();
        MarcaValidado();
        return;
    }
    if (r.semSchema) {
        ErroValidacao = ErroValidacaoCompleto = r.mensagem;
        throw EFiscCTeException(r.mensagem);
    }
    const QString prefixo = r.falhaNoModal ? QStringLiteral("Falha na validação do Modal do Conhecimento: ")
                                           : QStringLiteral("Falha na validação dos dados do Conhecimento: ");
    ErroValidacao = prefixo + QString::number(CTe.ide.nCT) + QStringLiteral("\r\n") + Alertas;
    ErroValidacaoCompleto = ErroValidacao + QStringLiteral("\r\n") + r.mensagem;
    throw EFiscCTeException(conf.Geral.ExibirErroSchema ? ErroValidacaoCompleto : ErroValidacao);
}

// Does not raise. It returns true with an empty error when RegrasDeNegocio reports nothing;
// otherwise it stores a header with nCT and the failures one per line, and returns false.
bool Conhecimento::ValidarRegrasdeNegocios()
{
    const QStringList falhas =
        RegrasDeNegocio(CTe, fisc_.Configuracoes.WebServices.Ambiente, fisc_.Configuracoes.WebServices.UFCodigo());
    if (falhas.isEmpty()) {
        ErroRegrasdeNegocios.clear();
        return true;
    }
    ErroRegrasdeNegocios = QStringLiteral("Erro(s) nas Regras de negócios do Conhecimento: ") +
                           QString::number(CTe.ide.nCT) + QStringLiteral("\r\n") + falhas.join(QStringLiteral("\r\n"));
    return false;
}

// Uses the signed text when there is one, otherwise the generated one. A missing verifier and a
// failed check both return false; when no reason came back, the stored message says no verifier is
// configured.
bool Conhecimento::VerificarAssinatura(QString& erro)
{
    erro.clear();
    const QString xml = Assinado() ? XMLAssinado() : XMLOriginal();
    QString motivo;
    if (fisc_.VerificadorAssinatura && fisc_.VerificadorAssinatura(xml, ElementoDocumento(CTe), motivo))
        return true;
    erro = ErroValidacao = motivo.isEmpty() ? QStringLiteral("Nenhum verificador de assinatura configurado") : motivo;
    return false;
}

// Raises rather than build a name from an empty key.
QString Conhecimento::CalcularNomeArquivo() const
{
    const QString id = NumID();
    if (id.isEmpty())
        throw EFiscCTeException(QStringLiteral("ID Inválido. Impossível Salvar XML"));
    return NomeArquivoCTe(id);
}

// A name holding a slash or backslash is used as the path as given. A bare name goes into pasta
// or, when pasta is empty, into the configured CT-e folder built from the issuer's CNPJ and IE and
// the model's literal; the emission date-time is added only when EmissaoPathCTe is set. NomeArq is
// updated before writing, so it changes even when the save fails.
bool Conhecimento::GravarXML(const QString& nomeArquivo, const QString& pasta)
{
    if (XMLOriginal().isEmpty())
        GerarXML();
    QString nome = nomeArquivo.isEmpty() ? CalcularNomeArquivo() : nomeArquivo;
    if (!nome.contains(u'/') && !nome.contains(u'\\')) {
        QString destino = pasta;
        if (destino.isEmpty()) {
            const TConfiguracoesCTe& conf = fisc_.Configuracoes;
            const QDateTime data = conf.Arquivos.EmissaoPathCTe ? CTe.ide.dhEmi : QDateTime();
            bool ok = false;
            const TModeloCTe modelo = StrToEnum<TModeloCTe>(ok, QString::number(CTe.ide.mod));
            destino = conf.Arquivos.GetPathCTe(CTe.emit.CNPJ, CTe.emit.IE, data, LiteralModelo(modelo));
        }
        nome = QDir(destino).filePath(nome);
    }
    NomeArq = nome;
    return fisc_.Gravar(nome, XmlAtual());
}

// Parses first, so a text that is not a CT-e raises before XMLOriginal is replaced.
void Conhecimento::LerXML(const QString& xml)
{
    LerXmlCTe(xml.toUtf8(), CTe);
    setXMLOriginal(xml);
}

// Hands the collection its empty-collection message and SeparaDocumentos for cutting
// multi-document input.
TConhecimentos::TConhecimentos(TFiscCTe& dono)
    : ColecaoDocumentos(dono, QStringLiteral("Nenhum CTe carregado"), SeparaDocumentos)
{
}

// Every hook captures this, which is why the component cannot be copied. The certificate callback
// copies each certificate setting into SSL when AoAlterar is invoked.
TFiscCTe::TFiscCTe(const QString& pastaBase) : Configuracoes(pastaBase), Conhecimentos(*this)
{
    TCertificadosConf& certificados = Configuracoes.Certificados;
    certificados.AoAlterar = [this] {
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
    VerificadorAssinatura = [this](const QString& xml, const QString& documento, QString& mensagem) {
        return SSL.VerificarAssinatura(xml, mensagem, documento, QStringLiteral("infCte"));
    };
    AntesDeAssinar = [this](const TCTe& cte) { SSL.ValidarCNPJCertificado(cte.emit.CNPJ); };
    // Returns empty until UrlQRCode is set. The key is Id without its first three characters, and
    // the contingency signature comes from SSL.CalcHash as SHA-1 with Base64 output.
    GeradorQRCode = [this](const TCTe& cte) -> QString {
        if (!UrlQRCode)
            return {};
        const QString chave = cte.infCTe.Id.mid(3);
        return MontaQRCode(UrlQRCode(cte.ide.cUF, cte.ide.tpAmb), chave, cte.ide.tpAmb, cte.ide.tpEmis,
                           [this](const QString& texto) {
                               return QString::fromLatin1(
                                   SSL.CalcHash(texto.toUtf8(), TSSLDgst::dgstSHA1, TSSLHashOutput::outBase64, true));
                           });
    };
}

// Delegates with the configured save folder and the component's log handler.
bool TFiscCTe::Gravar(const QString& nomeArquivo, const QString& conteudo, const QString& pasta) const
{
    return docfiscal::GravaComLog(nomeArquivo, conteudo, pasta, Configuracoes.Arquivos.PathSalvar, OnGerarLog);
}

}  // namespace tarvo::cte
