/*
 * Parses NF-e XML into a TNotaFiscal. LerArquivoNFe reads a file and passes its bytes to LerNFe.
 * LerNFe loads the document, finds infNFe and copies into plain fields the identification, issue
 * time, issuer and address, total, transport volumes and items. Two helpers read a child's trimmed
 * text and the number in that text; text that is not a number converts to zero.
 */
#include "engine/nfe/LeitorNFe.h"

#include "engine/comum/DocumentoFiscal.h"
#include "engine/comum/ErroFiscal.h"
#include "engine/xml/DocumentoXml.h"

#include <QFile>

namespace tarvo::nfe {

namespace {

constexpr char kNamespaceNFe[] = "http://www.portalfiscal.inf.br/nfe";

// Only the exact namespace URI is accepted. A null node or an element with no namespace fails the
// check, and LerNFe uses that to reject XML that is not an NF-e.
bool doNamespaceNFe(xmlNodePtr no)
{
    return no && no->ns && xmlStrcmp(no->ns->href, reinterpret_cast<const xmlChar*>(kNamespaceNFe)) == 0;
}

QString texto(xmlNodePtr pai, const char* nome)
{
    return xml::Texto(xml::Filho(pai, nome)).trimmed();
}
double numero(xmlNodePtr pai, const char* nome)
{
    return texto(pai, nome).toDouble();
}

}  // namespace

TNotaFiscal LerNFe(const QByteArray& conteudo)
{
    xml::DocumentoXml doc;
    QString erro;
    if (!doc.Carregar(conteudo, erro))
        throw EFiscException(erro);
    xmlNodePtr inf = xml::Procura(doc.raiz(), "infNFe");
    if (!doNamespaceNFe(inf))
        throw EFiscException(QStringLiteral("Arquivo não é uma NF-e: grupo infNFe não encontrado"));

    TNotaFiscal n;
    n.Id = xml::Atributo(inf, "Id").trimmed();
    // The prefix is three characters long. An Id of "NFe" followed by 44 digits leaves those 44
    // digits as the key, and an Id without the prefix is used whole.
    n.chave = n.Id.startsWith(QStringLiteral("NFe")) ? n.Id.mid(3) : n.Id;
    xmlNodePtr ide = xml::Filho(inf, "ide");
    n.serie = texto(ide, "serie").toInt();
    n.nNF = texto(ide, "nNF").toInt();
    // dEmi is read only when dhEmi is empty.
    const QString emissao = texto(ide, "dhEmi").isEmpty() ? texto(ide, "dEmi") : texto(ide, "dhEmi");
    // Text of 19 or more characters is read up to the seconds, and any offset written after them
    // is dropped. Shorter text is read as a date and set to the start of that day.
    n.dhEmi = emissao.size() >= 19 ? QDateTime::fromString(emissao.left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
                                   : QDate::fromString(emissao.left(10), Qt::ISODate).startOfDay();

    xmlNodePtr emit = xml::Filho(inf, "emit");
    TEmitenteNFe& e = n.emit;
    // CNPJ is preferred, and CPF is used only when CNPJ is empty.
    e.CNPJCPF = documento::LimpaDocumento(texto(emit, "CNPJ").isEmpty() ? texto(emit, "CPF") : texto(emit, "CNPJ"));
    e.xNome = texto(emit, "xNome");
    e.xFant = texto(emit, "xFant");
    e.IE = texto(emit, "IE");
    xmlNodePtr ender = xml::Filho(emit, "enderEmit");
    e.xLgr = texto(ender, "xLgr");
    e.nro = texto(ender, "nro");
    e.xCpl = texto(ender, "xCpl");
    e.xBairro = texto(ender, "xBairro");
    e.cMun = texto(ender, "cMun").toInt();
    e.xMun = texto(ender, "xMun");
    e.UF = texto(ender, "UF");
    e.CEP = texto(ender, "CEP");
    e.fone = texto(ender, "fone");
    // cPais keeps its default of 1058 when its text is empty.
    if (!texto(ender, "cPais").isEmpty())
        e.cPais = texto(ender, "cPais").toInt();
    e.xPais = texto(ender, "xPais");

    n.vNF = numero(xml::Filho(xml::Filho(inf, "total"), "ICMSTot"), "vNF");
    // Every vol is added in, so several volumes give the total weight and count; a value that is
    // not a number adds zero.
    for (xmlNodePtr vol : xml::Filhos(xml::Filho(inf, "transp"), "vol")) {
        n.pesoBruto += numero(vol, "pesoB");
        n.qVol += numero(vol, "qVol");
    }
    for (xmlNodePtr det : xml::Filhos(inf, "det")) {
        xmlNodePtr prod = xml::Filho(det, "prod");
        n.itens.append({texto(prod, "xProd"), numero(prod, "qTrib"), texto(prod, "uTrib")});
    }
    return n;
}

TNotaFiscal LerArquivoNFe(const QString& caminho)
{
    QFile arquivo(caminho);
    // Any failure to open the file is reported as not found.
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EFiscException(QStringLiteral("Arquivo: ") + caminho + QStringLiteral(" não encontrado"));
    return LerNFe(arquivo.readAll());
}

}  // namespace tarvo::nfe
