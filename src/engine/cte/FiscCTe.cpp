#include "engine/cte/FiscCTe.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/config/Armazenamento.h"
#include "engine/cte/ChaveCTe.h"
#include "engine/cte/EscritorCTe.h"
#include "engine/cte/LeitorCTe.h"
#include "engine/cte/QRCodeCTe.h"
#include "engine/cte/ValidacaoCTe.h"
#include "engine/xml/DocumentoXml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarvo::cte {

namespace {

const QString kDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

QString comDeclaracao(const QString& xml)
{
    return xml.trimmed().startsWith(QStringLiteral("<?xml")) ? xml : kDeclaracao + xml;
}

}  // namespace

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

void Conhecimento::setXMLOriginal(const QString& xml)
{
    xmlOriginal_ = comDeclaracao(xml);
    validadoAssinado_ = false;
    if (xmlOriginal_.contains(QStringLiteral("<signature"), Qt::CaseInsensitive))
        xmlAssinado_ = xmlOriginal_;
    else
        xmlAssinado_.clear();
}

const QString& Conhecimento::XMLAssinado()
{
    if (xmlAssinado_.isEmpty())
        Assinar();
    return xmlAssinado_;
}

bool Conhecimento::Cancelado() const
{
    const int c = CTe.procCTe.cStat;
    return c == 101 || c == 151 || c == 155;
}

QString Conhecimento::NumID() const
{
    QString id = CTe.infCTe.Id.trimmed();
    if (id.startsWith(QStringLiteral("CTe")))
        id = id.mid(3);
    return id.trimmed();
}

QString Conhecimento::GerarXML()
{
    const TConfiguracoesCTe& conf = fisc_.Configuracoes;
    OpcoesEscritaCTe opcoes;
    opcoes.Gerador.FormatoAlerta = conf.Geral.FormatoAlerta();
    opcoes.Gerador.RetirarAcentos = conf.Geral.RetirarAcentos;
    opcoes.Gerador.RetirarEspacos = conf.Geral.RetirarEspacos;
    opcoes.Gerador.IdentarXML = conf.Geral.IdentarXML;
    opcoes.Gerador.QuebraLinha = conf.WebServices.QuebradeLinha;
    opcoes.Fuso = conf.WebServices.TimeZoneConf;
    opcoes.RespTec = conf.RespTec;
    const QString idAnterior = CTe.infCTe.Id;
    QStringList alertas;
    setXMLOriginal(GerarXmlCTe(CTe, opcoes, alertas));
    if (!NomeArq.isEmpty() && idAnterior == CTe.infCTe.Id)
        NomeArq = QFileInfo(NomeArq).absoluteDir().filePath(CalcularNomeArquivo());
    Alertas = alertas.join(u'\n');
    return xmlOriginal_;
}

void Conhecimento::Assinar()
{
    if (!fisc_.Assinador)
        throw EFiscCTeException(QStringLiteral("Nenhum assinador configurado para o CT-e"));
    if (fisc_.AntesDeAssinar)
        fisc_.AntesDeAssinar(CTe);
    GerarXML();
    const QString assinado = fisc_.Assinador(xmlOriginal_, ElementoDocumento(CTe), QStringLiteral("infCte"));
    setXMLOriginal(assinado);
    xmlAssinado_ = xmlOriginal_;
    const TProcCTe protocolo = CTe.procCTe;
    LerXmlCTe(assinado.toUtf8(), CTe);
    CTe.procCTe = protocolo;
    // infCTeSupl lies outside the signed infCte: adding it keeps the signature valid.
    const QString qrCode = fisc_.GeradorQRCode ? fisc_.GeradorQRCode(CTe) : QString();
    if (!qrCode.isEmpty()) {
        CTe.infCTeSupl.qrCodCTe = qrCode;
        GerarXML();
    }
    const TArquivosConfCTe& arquivos = fisc_.Configuracoes.Arquivos;
    if (arquivos.Salvar && !arquivos.SalvarApenasCTeProcessados)
        GravarXML();
}

QString Conhecimento::XmlParaValidar()
{
    if (xmlAssinado_.isEmpty() && xmlOriginal_.isEmpty())
        GerarXML();
    return xmlAssinado_.isEmpty() ? xmlOriginal_ : xmlAssinado_;
}

void Conhecimento::Validar()
{
    const TConfiguracoesCTe& conf = fisc_.Configuracoes;
    const ResultadoValidacaoCTe r =
        ValidarXmlCTe(XmlParaValidar().toUtf8(), conf.Arquivos.PathSchemas, ElementoDocumento(CTe));
    if (r.valido) {
        ErroValidacao.clear();
        ErroValidacaoCompleto.clear();
        validadoAssinado_ = Assinado();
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

QString Conhecimento::CalcularNomeArquivo() const
{
    const QString id = NumID();
    if (id.isEmpty())
        throw EFiscCTeException(QStringLiteral("ID Inválido. Impossível Salvar XML"));
    return NomeArquivoCTe(id);
}

bool Conhecimento::GravarXML(const QString& nomeArquivo, const QString& pasta)
{
    if (xmlOriginal_.isEmpty())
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
    return fisc_.Gravar(nome, xmlAssinado_.isEmpty() ? xmlOriginal_ : xmlAssinado_);
}

void Conhecimento::LerXML(const QString& xml)
{
    LerXmlCTe(xml.toUtf8(), CTe);
    setXMLOriginal(xml);
}

TConhecimentos::TConhecimentos(TFiscCTe* owner) : fisc_(owner)
{
    if (!owner)
        throw EFiscCTeException(QStringLiteral("AOwner deve ser do tipo TFiscCTe"));
}

Conhecimento& TConhecimentos::Add()
{
    itens_.push_back(std::make_unique<Conhecimento>(*fisc_));
    return *itens_.back();
}

Conhecimento& TConhecimentos::Insert(int indice)
{
    auto it = itens_.insert(itens_.begin() + qBound(0, indice, Count()), std::make_unique<Conhecimento>(*fisc_));
    return **it;
}

void TConhecimentos::GerarCTe()
{
    for (auto& c : itens_)
        c->GerarXML();
}

void TConhecimentos::Assinar()
{
    for (auto& c : itens_)
        c->Assinar();
}

void TConhecimentos::Validar()
{
    for (auto& c : itens_)
        c->Validar();
}

bool TConhecimentos::VerificarAssinatura(QString& erros)
{
    erros.clear();
    if (itens_.empty()) {
        erros = QStringLiteral("Nenhum CTe carregado");
        return false;
    }
    bool ok = true;
    for (auto& c : itens_) {
        QString motivo;
        const QString xml = c->Assinado() ? c->XMLAssinado() : c->XMLOriginal();
        if (fisc_->VerificadorAssinatura && fisc_->VerificadorAssinatura(xml, ElementoDocumento(c->CTe), motivo))
            continue;
        c->ErroValidacao = motivo.isEmpty() ? QStringLiteral("Nenhum verificador de assinatura configurado") : motivo;
        erros += c->ErroValidacao + QStringLiteral("\r\n");
        ok = false;
    }
    return ok;
}

bool TConhecimentos::ValidarRegrasdeNegocios(QString& erros)
{
    erros.clear();
    bool ok = true;
    for (auto& c : itens_)
        if (!c->ValidarRegrasdeNegocios()) {
            erros += c->ErroRegrasdeNegocios + QStringLiteral("\r\n");
            ok = false;
        }
    return ok;
}

bool TConhecimentos::LoadFromFile(const QString& caminho, bool gerarCTe)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EFiscCTeException(QStringLiteral("Arquivo: ") + caminho + QStringLiteral(" não encontrado"));
    QByteArray dados = arquivo.readAll();
    if (dados.startsWith("\xEF\xBB\xBF"))
        dados.remove(0, 3);
    const int antes = Count();
    const bool ok = LoadFromString(QString::fromUtf8(dados), gerarCTe);
    for (int i = antes; i < Count(); ++i)
        Items(i).NomeArq = caminho;
    return ok;
}

bool TConhecimentos::LoadFromString(const QString& xml, bool gerarCTe)
{
    const QStringList partes = SeparaDocumentos(xml);
    if (partes.isEmpty() && !xml.trimmed().isEmpty()) {
        // No document in it: say so when the text is not even XML.
        xml::DocumentoXml doc;
        QString erro;
        if (!doc.Carregar(xml.toUtf8(), erro))
            throw EFiscCTeException(erro);
    }
    for (const QString& parte : partes) {
        Conhecimento& c = Add();
        try {
            c.LerXML(parte);
            if (gerarCTe)
                c.GerarXML();
        } catch (...) {
            itens_.pop_back();
            throw;
        }
    }
    return Count() > 0;
}

bool TConhecimentos::GravarXML(const QString& caminhoArquivo)
{
    const QFileInfo info(caminhoArquivo);
    const QString nome = caminhoArquivo.isEmpty() ? QString() : info.fileName();
    const QString pasta = caminhoArquivo.isEmpty() || !caminhoArquivo.contains(u'/') ? QString() : info.path();
    for (auto& c : itens_)
        if (!c->GravarXML(nome, pasta))
            return false;
    return true;
}

TFiscCTe::TFiscCTe(const QString& pastaBase) : Configuracoes(pastaBase), Conhecimentos(this)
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

bool TFiscCTe::Gravar(const QString& nomeArquivo, const QString& conteudo, const QString& pasta) const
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

}  // namespace tarvo::cte
