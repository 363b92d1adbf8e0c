/*
 * Implements the shared settings groups. The SSL choice is stored as three component libraries,
 * and the named library is derived from them through a fixed table. The alert template, the UF and
 * the certificate fields go through setters that validate, normalise or announce each change.
 * TArquivosConf builds storage folders by appending one level per enabled criterion to a base
 * folder and creating them as it goes. The download variant adds a per-name level on top of
 * GetPath, and the month and day flags are coupled so that a day level never appears without a
 * month level.
 */
#include "engine/config/Configuracoes.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/comum/UnidadesFederacao.h"

#include <QDir>

namespace tarvo {

namespace {

// One row per named library, holding the crypt, HTTP and XML signing libraries it stands for;
// libCustom has no row.
struct TrioSSL {
    TSSLLib lib;
    TSSLCryptLib cry;
    TSSLHttpLib http;
    TSSLXmlSignLib xs;
};

constexpr TrioSSL kTrios[] = {
    {TSSLLib::libNone, TSSLCryptLib::cryNone, TSSLHttpLib::httpNone, TSSLXmlSignLib::xsNone},
    {TSSLLib::libOpenSSL, TSSLCryptLib::cryOpenSSL, TSSLHttpLib::httpOpenSSL, TSSLXmlSignLib::xsXmlSec},
    {TSSLLib::libCapicom, TSSLCryptLib::cryCapicom, TSSLHttpLib::httpWinINet, TSSLXmlSignLib::xsMsXmlCapicom},
    {TSSLLib::libCapicomDelphiSoap, TSSLCryptLib::cryCapicom, TSSLHttpLib::httpIndy, TSSLXmlSignLib::xsMsXmlCapicom},
    {TSSLLib::libWinCrypt, TSSLCryptLib::cryWinCrypt, TSSLHttpLib::httpWinHttp, TSSLXmlSignLib::xsLibXml2},
};

// An empty text stays empty, so an empty base makes paths such as "Docs" relative; a trailing '/'
// is accepted even where the native separator is '\'.
QString comBarra(const QString& pasta)
{
    if (pasta.isEmpty() || pasta.endsWith(u'/') || pasta.endsWith(QDir::separator()))
        return pasta;
    return pasta + QDir::separator();
}

}  // namespace

// Reverse lookup that returns the first row whose three parts all match; any other mix reads as
// libCustom. libCapicom and libCapicomDelphiSoap differ only in the HTTP part, so that part
// decides between them.
TSSLLib TGeralConf::SSLLib() const
{
    for (const TrioSSL& t : kTrios)
        if (t.cry == SSLCryptLib && t.http == SSLHttpLib && t.xs == SSLXmlSignLib)
            return t.lib;
    return TSSLLib::libCustom;
}

// libCustom matches no row, so setting it leaves the three parts as they are.
void TGeralConf::setSSLLib(TSSLLib lib)
{
    for (const TrioSSL& t : kTrios)
        if (t.lib == lib) {
            SSLCryptLib = t.cry;
            SSLHttpLib = t.http;
            SSLXmlSignLib = t.xs;
        }
}

void TGeralConf::setFormatoAlerta(const QString& formato)
{
    // One placeholder is enough to keep the template; a text with none falls back to the default.
    static const char* const marcas[] = {"%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%", "%DESCRICAO%"};
    for (const char* marca : marcas)
        if (formato.contains(QLatin1String(marca))) {
            formatoAlerta_ = formato;
            return;
        }
    formatoAlerta_ = kFormatoAlertaPadrao;
}

void TWebServicesConf::setUF(const QString& uf)
{
    const int codigo = uf::CodigoUF(uf);
    // Code 0 means an unknown abbreviation; the previous UF and code are kept.
    if (codigo == 0)
        return;
    uf_ = uf.trimmed().toUpper();
    ufCodigo_ = codigo;
}

void TCertificadosConf::alterado()
{
    // The callback is optional; every setter below calls it even when the new value equals the old
    // one.
    if (AoAlterar)
        AoAlterar();
}
void TCertificadosConf::setNumeroSerie(const QString& v)
{
    numeroSerie_ = v.trimmed(), alterado();
}
void TCertificadosConf::setSenha(const QString& v)
{
    senha_ = v, alterado();
}
void TCertificadosConf::setArquivoPFX(const QString& v)
{
    arquivoPFX_ = v, alterado();
}
void TCertificadosConf::setDadosPFX(const QByteArray& v)
{
    dadosPFX_ = v, alterado();
}
void TCertificadosConf::setURLPFX(const QString& v)
{
    urlPFX_ = v, alterado();
}

TArquivosConf::TArquivosConf(const QString& pastaBase, const QString& resourceName)
    : PathSalvar(comBarra(pastaBase) + QStringLiteral("Docs")),
      PathSchemas(comBarra(pastaBase) + QStringLiteral("Schemas")),
      IniServicos(comBarra(pastaBase) + resourceName + QStringLiteral(".ini"))
{
}

void TArquivosConf::setSepararPorMes(bool v)
{
    separarPorMes_ = v;
    // Turning months off also turns days off, because a day folder is only written alongside a
    // month one.
    if (!v)
        separarPorDia_ = false;
}

void TArquivosConf::setSepararPorDia(bool v)
{
    separarPorDia_ = v;
    // Days imply months, so GetPath never writes a bare "dd" level.
    if (v)
        separarPorMes_ = true;
}

QString TArquivosConf::GetPath(const QString& base, const QString& literal, const QString& cnpj, const QString& ie,
                               const QDateTime& data, const QString& modelo) const
{
    // A blank base falls back to PathSalvar.
    QString pasta = comBarra(base.trimmed().isEmpty() ? PathSalvar : base.trimmed());
    QList<TTagOrdenacaoPath> ordem = OrdenacaoPath;
    // A non-empty OrdenacaoPath decides both which levels appear and their order, and the
    // SepararPor* switches then no longer select levels (opData still reads the year, month and
    // day flags). When it is empty, the order is CNPJ, IE, model, date, literal.
    if (ordem.isEmpty()) {
        if (SepararPorCNPJ)
            ordem << TTagOrdenacaoPath::opCNPJ;
        if (SepararPorIE)
            ordem << TTagOrdenacaoPath::opIE;
        if (SepararPorModelo)
            ordem << TTagOrdenacaoPath::opModelo;
        if (SepararPorAno || separarPorMes_ || separarPorDia_)
            ordem << TTagOrdenacaoPath::opData;
        if (AdicionarLiteral)
            ordem << TTagOrdenacaoPath::opLiteral;
    }
    // An invalid date means the folder of the current moment.
    const QDateTime quando = data.isValid() ? data : QDateTime::currentDateTime();
    auto acrescenta = [&pasta](const QString& parte) {
        // Empty parts add no level, so a missing CNPJ or IE simply skips that folder.
        if (!parte.isEmpty())
            pasta += parte + QDir::separator();
    };
    for (TTagOrdenacaoPath item : ordem) {
        switch (item) {
            case TTagOrdenacaoPath::opCNPJ:
                // With no CNPJ given, the loaded certificate's CNPJ is used when that callback is
                // set.
                acrescenta(documento::LimpaDocumento(cnpj.isEmpty() && CnpjCertificado ? CnpjCertificado() : cnpj));
                break;
            case TTagOrdenacaoPath::opIE:
                acrescenta(documento::LimpaDocumento(ie));
                break;
            case TTagOrdenacaoPath::opModelo:
                acrescenta(modelo.isEmpty() ? NomeModelo : modelo);
                break;
            case TTagOrdenacaoPath::opData:
                if (SepararPorAno)
                    acrescenta(quando.toString(QStringLiteral("yyyy")));
                if (separarPorMes_)
                    acrescenta(quando.toString(SepararPorAno ? QStringLiteral("MM") : QStringLiteral("yyyyMM")));
                if (separarPorDia_)
                    acrescenta(quando.toString(QStringLiteral("dd")));
                break;
            case TTagOrdenacaoPath::opLiteral:
                // Skipped when the folder text already ends with the literal in any letter case,
                // so a base of ".../Evento" is not followed by another "Evento".
                if (!literal.isEmpty() && !QDir::cleanPath(pasta).endsWith(literal, Qt::CaseInsensitive))
                    acrescenta(literal);
                break;
        }
    }
    QDir().mkpath(pasta);
    return pasta;
}

QString TArquivosConf::GetPathDownload(const QString& nome, const QString& cnpj, const QString& ie,
                                       const QDateTime& data) const
{
    // An empty PathDownload falls back to PathSalvar inside GetPath.
    QString pasta = GetPath(DownloadDFe.PathDownload, QStringLiteral("Down"), cnpj, ie, data);
    if (DownloadDFe.SepararPorNome && !nome.trimmed().isEmpty()) {
        QString limpo = nome.trimmed();
        // the name becomes one folder: no separators or parent references from it
        limpo.replace(u'/', u'_').replace(u'\\', u'_');
        if (limpo == u"." || limpo == u"..")
            limpo = QStringLiteral("_");
        pasta += limpo + QDir::separator();
        QDir().mkpath(pasta);
    }
    return pasta;
}

}  // namespace tarvo
