#include "engine/mdfe/FiscMDFe.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/config/Armazenamento.h"
#include "engine/mdfe/EscritorMDFe.h"
#include "engine/mdfe/LeitorMDFe.h"
#include "engine/mdfe/ValidacaoMDFe.h"
#include "engine/xml/DocumentoXml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarvo::mdfe {

namespace {

const QString kDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
const QString kCRLF = QStringLiteral("\r\n");
// An offline manifest must be authorized within this many hours of its emission.
constexpr qint64 kHorasContingencia = 168;

QString comDeclaracao(const QString& xml)
{
    return xml.trimmed().startsWith(QStringLiteral("<?xml")) ? xml : kDeclaracao + xml;
}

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
    if (!texto.contains(u'?'))
        texto += u'?';
    texto += QStringLiteral("chMDFe=") + chave + QStringLiteral("&tpAmb=") + EnumToStr(ambiente);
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

void TManifesto::setXMLOriginal(const QString& xml)
{
    xmlOriginal_ = comDeclaracao(xml);
    if (xmlOriginal_.contains(QStringLiteral("<signature"), Qt::CaseInsensitive))
        xmlAssinado_ = xmlOriginal_;
    else
        xmlAssinado_.clear();
}

const QString& TManifesto::XMLAssinado()
{
    if (xmlAssinado_.isEmpty())
        Assinar();
    return xmlAssinado_;
}

QString TManifesto::NumID() const
{
    QString id = MDFe.infMDFe.Id.trimmed();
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
    if (temLetras(MDFe.emit.CNPJCPF) && !SchemasAceitamCnpjAlfanumerico(conf.Arquivos.PathSchemas))
        throw EFiscMDFeException(
            QStringLiteral("O pacote de schemas do MDF-e instalado não aceita CNPJ alfanumérico na chave do "
                           "manifesto (Id e QR Code). Instale em SchemasMDFe um pacote que aceite para emitir "
                           "com o CNPJ ") +
            documento::LimpaDocumento(MDFe.emit.CNPJCPF) + u'.');
    OpcoesEscritaMDFe opcoes;
    opcoes.Gerador.FormatoAlerta = conf.Geral.FormatoAlerta();
    opcoes.Gerador.RetirarAcentos = conf.Geral.RetirarAcentos;
    opcoes.Gerador.RetirarEspacos = conf.Geral.RetirarEspacos;
    opcoes.Gerador.IdentarXML = conf.Geral.IdentarXML;
    opcoes.Gerador.QuebraLinha = conf.WebServices.QuebradeLinha;
    opcoes.Fuso = conf.WebServices.TimeZoneConf;
    opcoes.RespTec = conf.RespTec;
    const QString idAnterior = MDFe.infMDFe.Id;
    QStringList alertas;
    setXMLOriginal(GerarXmlMDFe(MDFe, opcoes, alertas));
    if (!NomeArq.isEmpty() && idAnterior == MDFe.infMDFe.Id)
        NomeArq = QFileInfo(NomeArq).absoluteDir().filePath(CalcularNomeArquivo());
    Alertas = alertas.join(u'\n');
    return xmlOriginal_;
}

void TManifesto::Assinar()
{
    if (!fisc_.Assinador)
        throw EFiscMDFeException(QStringLiteral("Nenhum assinador configurado para o MDF-e"));
    if (fisc_.AntesDeAssinar)
        fisc_.AntesDeAssinar(MDFe);
    GerarXML();
    const QString assinado = fisc_.Assinador(xmlOriginal_, QStringLiteral("MDFe"), QStringLiteral("infMDFe"));
    setXMLOriginal(assinado);
    xmlAssinado_ = xmlOriginal_;
    const TprocMDFe protocolo = MDFe.procMDFe;
    LerXmlMDFe(assinado.toUtf8(), MDFe);
    MDFe.procMDFe = protocolo;
    // infMDFeSupl lies outside the signed infMDFe: adding it keeps the signature valid.
    const QString qrCode = fisc_.GeradorQRCode ? fisc_.GeradorQRCode(MDFe) : QString();
    if (!qrCode.isEmpty()) {
        MDFe.infMDFeSupl.qrCodMDFe = qrCode;
        GerarXML();
    }
    const TArquivosConfMDFe& arquivos = fisc_.Configuracoes.Arquivos;
    if (arquivos.Salvar && !arquivos.SalvarApenasMDFeProcessados)
        GravarXML();
}

QString TManifesto::XmlParaValidar()
{
    if (xmlAssinado_.isEmpty() && xmlOriginal_.isEmpty())
        GerarXML();
    return xmlAssinado_.isEmpty() ? xmlOriginal_ : xmlAssinado_;
}

void TManifesto::Validar()
{
    const TConfiguracoesMDFe& conf = fisc_.Configuracoes;
    const ResultadoValidacaoMDFe r = ValidarXmlMDFe(XmlParaValidar().toUtf8(), conf.Arquivos.PathSchemas);
    if (r.valido) {
        ErroValidacao.clear();
        ErroValidacaoCompleto.clear();
        return;
    }
    if (r.semSchema) {
        ErroValidacao = ErroValidacaoCompleto = r.mensagem;
        throw EFiscMDFeException(r.mensagem);
    }
    const QString prefixo = r.falhaNoModal ? QStringLiteral("Falha na validação do Modal do Manifesto: ")
                                           : QStringLiteral("Falha na validação dos dados do Manifesto: ");
    ErroValidacao = prefixo + QString::number(MDFe.ide.nMDF) + kCRLF + Alertas;
    ErroValidacaoCompleto = ErroValidacao + kCRLF + r.mensagem;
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
    return MDFe.ide.tpEmis == TFiscTipoEmissao::teContingencia && MDFe.ide.dhEmi.isValid() &&
           MDFe.ide.dhEmi.secsTo(agora) > kHorasContingencia * 3600;
}

bool TManifesto::GravarXML(const QString& nomeArquivo, const QString& pasta)
{
    if (xmlOriginal_.isEmpty())
        GerarXML();
    QString nome = nomeArquivo.isEmpty() ? CalcularNomeArquivo() : nomeArquivo;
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
    return fisc_.Gravar(nome, xmlAssinado_.isEmpty() ? xmlOriginal_ : xmlAssinado_);
}

void TManifesto::LerXML(const QString& xml)
{
    LerXmlMDFe(xml.toUtf8(), MDFe);
    setXMLOriginal(xml);
}

TManifestos::TManifestos(TFiscMDFe* owner) : fisc_(owner)
{
    if (!owner)
        throw EFiscMDFeException(QStringLiteral("AOwner deve ser do tipo TFiscMDFe"));
}

TManifesto& TManifestos::Add()
{
    itens_.push_back(std::make_unique<TManifesto>(*fisc_));
    return *itens_.back();
}

void TManifestos::GerarMDFe()
{
    for (auto& m : itens_)
        m->GerarXML();
}

void TManifestos::Assinar()
{
    for (auto& m : itens_)
        m->Assinar();
}

void TManifestos::Validar()
{
    for (auto& m : itens_)
        m->Validar();
}

bool TManifestos::VerificarAssinatura(QString& erros)
{
    erros.clear();
    if (itens_.empty()) {
        erros = QStringLiteral("Nenhum MDFe carregado");
        return false;
    }
    bool ok = true;
    for (auto& m : itens_) {
        QString erro;
        if (!m->VerificarAssinatura(erro)) {
            erros += erro + kCRLF;
            ok = false;
        }
    }
    return ok;
}

bool TManifestos::ValidarRegrasdeNegocios(QString& erros)
{
    erros.clear();
    bool ok = true;
    for (auto& m : itens_)
        if (!m->ValidarRegrasdeNegocios()) {
            erros += m->ErroRegrasdeNegocios + kCRLF;
            ok = false;
        }
    return ok;
}

bool TManifestos::LoadFromFile(const QString& caminho, bool gerarMDFe)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EFiscMDFeException(QStringLiteral("Arquivo: ") + caminho + QStringLiteral(" não encontrado"));
    QByteArray dados = arquivo.readAll();
    if (dados.startsWith("\xEF\xBB\xBF"))
        dados.remove(0, 3);
    const int antes = Count();
    const bool ok = LoadFromString(QString::fromUtf8(dados), gerarMDFe);
    for (int i = antes; i < Count(); ++i)
        Items(i).NomeArq = caminho;
    return ok;
}

bool TManifestos::LoadFromString(const QString& xml, bool gerarMDFe)
{
    const QStringList partes = SeparaManifestos(xml);
    if (partes.isEmpty() && !xml.trimmed().isEmpty()) {
        xml::DocumentoXml doc;
        QString erro;
        if (!doc.Carregar(xml.toUtf8(), erro))
            throw EFiscMDFeException(erro);
    }
    for (const QString& parte : partes) {
        TManifesto& m = Add();
        try {
            m.LerXML(parte);
            if (gerarMDFe)
                m.GerarXML();
        } catch (...) {
            itens_.pop_back();
            throw;
        }
    }
    return Count() > 0;
}

bool TManifestos::GravarXML(const QString& caminhoArquivo)
{
    const QFileInfo info(caminhoArquivo);
    const QString nome = caminhoArquivo.isEmpty() ? QString() : info.fileName();
    const QString pasta = caminhoArquivo.isEmpty() || !caminhoArquivo.contains(u'/') ? QString() : info.path();
    for (auto& m : itens_)
        if (!m->GravarXML(nome, pasta))
            return false;
    return true;
}

TFiscMDFe::TFiscMDFe(const QString& pastaBase) : Configuracoes(pastaBase), Manifestos(this)
{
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
        return MontaQRCodeMDFe(UrlQRCode(m.ide.cUF, m.ide.tpAmb), m.infMDFe.Id.mid(4), m.ide.tpAmb, m.ide.tpEmis,
                               AssinaTexto);
    };
}

bool TFiscMDFe::Gravar(const QString& nomeArquivo, const QString& conteudo, const QString& pasta) const
{
    try {
        return tarvo::Gravar(nomeArquivo, conteudo, pasta, Configuracoes.Arquivos.PathSalvar);
    } catch (const EFiscException& e) {
        bool tratado = false;
        if (OnGerarLog)
            OnGerarLog(QStringLiteral("ERRO: ") + e.mensagem(), tratado);
        if (tratado)
            return false;
        throw;
    }
}

}  // namespace tarvo::mdfe
