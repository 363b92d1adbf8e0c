/*
 * Builds NF-e fixtures for the CT-e database tests: an access key with its check digit, and a
 * small NF-e 4.00 processed XML written into the temporary folder. The XML's infNFe Id is that
 * same key, so a key a test computes for the same issuer and number matches the file.
 */
#include "CteComBanco.h"

#include "engine/comum/DocumentoFiscal.h"

#include <QFile>

namespace tarvo::teste {

QString CteComBanco::chaveNFe(const QString& cnpjEmitente, int numero) const
{
    // For a 14-character document this makes 43 characters: 6 fixed, the cleaned CNPJ, 5 fixed,
    // the number zero-padded to 9 (12 becomes 000000012) and 9 fixed. The check digit brings it to
    // 44, and letters in the CNPJ pass through unchanged.
    const QString base = QStringLiteral("352106") + documento::LimpaDocumento(cnpjEmitente) + QStringLiteral("55001") +
                         QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0')) + QStringLiteral("112345678");
    return base + QString::number(documento::DigitoChaveAcesso(base));
}

QString CteComBanco::nfe(const QString& cnpjEmitente, int numero, double valor, double pesoBruto, QList<Item> itens,
                         int volumes)
{
    // An empty item list becomes one item named after the number, with quantity 1, so every file
    // carries a det.
    if (itens.isEmpty())
        itens = {{QStringLiteral("PRODUTO %1").arg(numero), 1}};
    QString det;
    int n = 1;
    for (const Item& item : itens)
        det +=
            QStringLiteral("<det nItem=\"%1\"><prod><xProd>%2</xProd><uTrib>UN</uTrib><qTrib>%3</qTrib></prod></det>")
                .arg(n++)
                .arg(item.produto)
                .arg(item.quantidade);
    // The two-argument arg puts the cleaned CNPJ in both %3 slots, so xNome reads EMITENTE
    // followed by the CNPJ, and the det block in %4. The value takes 2 decimals and the gross
    // weight 3.
    const QString xml =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
            "versao=\"4.00\"><NFe><infNFe Id=\"NFe%1\" versao=\"4.00\"><ide><cUF>35</cUF><serie>1</serie><nNF>%2</nNF>"
            "<dhEmi>2021-06-15T10:00:00-03:00</dhEmi></ide><emit><CNPJ>%3</CNPJ><xNome>EMITENTE %3</xNome>"
            "<xFant>FANTASIA</xFant><enderEmit><xLgr>RUA A</xLgr><nro>10</nro><xBairro>CENTRO</xBairro>"
            "<cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01001000</CEP><cPais>1058</cPais></enderEmit>"
            "<IE>123456789</IE></emit>%4<total><ICMSTot><vNF>%5</vNF></ICMSTot></total><transp><vol><qVol>%6</qVol>"
            "<pesoB>%7</pesoB></vol></transp></infNFe></NFe></nfeProc>")
            .arg(chaveNFe(cnpjEmitente, numero))
            .arg(numero)
            .arg(documento::LimpaDocumento(cnpjEmitente), det)
            .arg(valor, 0, 'f', 2)
            .arg(volumes)
            .arg(pesoBruto, 0, 'f', 3);
    // The file is named by issuer and number, so repeating the same pair overwrites it.
    const QString caminho =
        pastaXml.filePath(QStringLiteral("nfe-%1-%2.xml").arg(documento::LimpaDocumento(cnpjEmitente)).arg(numero));
    QFile arquivo(caminho);
    arquivo.open(QIODevice::WriteOnly);
    arquivo.write(xml.toUtf8());
    return caminho;
}

}  // namespace tarvo::teste
