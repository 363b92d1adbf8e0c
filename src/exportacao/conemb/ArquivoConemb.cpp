/*
 * Builds a CONEMB file in memory as bytes. Each line is a Registro that appends fixed-width fields
 * from left to right and is then padded to 350 columns and ended with CR LF. geraArquivoConemb
 * writes records 000, 520 and 521 from the first CT-e and the company, then, for each CT-e, a 522,
 * a 523 and one 524 per invoice. It closes with a 529 that holds the count and the freight total
 * accumulated by registro523. Field helpers throw ErroConemb when a value does not fit or is
 * missing, so the caller receives either the whole file or nothing.
 */
#include "exportacao/conemb/ArquivoConemb.h"

#include "comum/Windows1252.h"
#include "engine/comum/DocumentoFiscal.h"
#include "engine/comum/UnidadesFederacao.h"

#include <cmath>

namespace tarvo::conemb {

namespace {

// Width of every record before the CR LF; fecha pads to it.
constexpr int kLargura = 350;

QString identificacao(const CteConemb& cte)
{
    return QStringLiteral("CT-e série %1 número %2").arg(cte.serie).arg(cte.numero);
}

// Control characters become blanks so no value can break a line. Pure ASCII goes out through
// toLatin1; anything else goes through paraWindows1252, giving one byte per character in either
// case.
QByteArray bytesDe(const QString& texto)
{
    QString limpo = texto;
    for (QChar& c : limpo)
        if (c.unicode() < 0x20)
            c = u' ';
    bool ascii = true;
    for (QChar c : limpo)
        ascii = ascii && c.unicode() < 0x80;
    return ascii ? limpo.toLatin1() : paraWindows1252(limpo);
}

// One line of the file, filled field after field from column 1; what is left is the filler.
class Registro {
public:
    // Only the record type is written at construction; m_tipo and m_cte serve only for error
    // messages, and the referenced CteConemb must outlive the Registro.
    Registro(const char* tipo, const CteConemb& cte) : m_tipo(QString::fromLatin1(tipo)), m_cte(cte)
    {
        m_linha.reserve(kLargura + 2);
        m_linha.append(tipo);
    }

    // Text that must fit: an identifier is never cut.
    void alfa(const QString& campo, int tamanho, const QString& valor)
    {
        const QByteArray bytes = bytesDe(valor);
        // estouro throws, so an oversize value is never appended; only shorter values are padded
        // with blanks on the right.
        if (bytes.size() > tamanho)
            estouro(campo, tamanho, valor);
        m_linha.append(bytes.leftJustified(tamanho, ' '));
    }

    // Free text (names): cut to the field as the layout allows.
    void texto(int tamanho, const QString& valor) { m_linha.append(bytesDe(valor).leftJustified(tamanho, ' ', true)); }

    // Right-aligned and zero-filled; negative values are rejected because a '-' cannot be written
    // in a digit field.
    void numero(const QString& campo, int tamanho, qint64 valor)
    {
        const QByteArray digitos = QByteArray::number(valor);
        if (valor < 0 || digitos.size() > tamanho)
            estouro(campo, tamanho, QString::number(valor));
        m_linha.append(digitos.rightJustified(tamanho, '0'));
    }

    // Digits of a numeric text (an invoice number), zero-filled.
    void digitos(const QString& campo, int tamanho, const QString& valor)
    {
        // Example: " 00123 " with tamanho 9 is trimmed to "00123", its leading zeros are dropped
        // to "123", and it is written as "000000123". The size > 1 guard keeps "000" as "0"
        // instead of emptying it.
        QString limpo = valor.trimmed();
        for (QChar c : limpo)
            if (c < u'0' || c > u'9')
                throw ErroConemb(QStringLiteral("%1: o campo \"%2\" do registro %3 só aceita algarismos: \"%4\". O "
                                                "arquivo CONEMB não foi gerado.")
                                     .arg(identificacao(m_cte), campo, m_tipo, valor));
        while (limpo.size() > 1 && limpo.startsWith(u'0'))
            limpo.remove(0, 1);
        if (limpo.size() > tamanho)
            estouro(campo, tamanho, valor);
        m_linha.append(limpo.toLatin1().rightJustified(tamanho, '0'));
    }

    // A value with `decimais` implied decimals in `inteiros + decimais` positions.
    void decimal(const QString& campo, int inteiros, int decimais, double valor)
    {
        // Implied decimals: peso 1234.5678 with 6 integers and 3 decimals scales to
        // llround(1234567.8) = 1234568, which is 7 digits in 9 positions, written "001234568". A
        // value of 1 in (6, 2) becomes "00000100".
        const qint64 escalado = std::llround(valor * std::pow(10.0, decimais));
        const QByteArray digitos = QByteArray::number(escalado);
        const int tamanho = inteiros + decimais;
        if (escalado < 0 || digitos.size() > tamanho)
            estouro(campo, tamanho, QString::number(valor, 'f', decimais));
        m_linha.append(digitos.rightJustified(tamanho, '0'));
    }

    void data(const QString& campo, const QDate& valor, const QString& formato)
    {
        if (!valor.isValid())
            throw ErroConemb(QStringLiteral("%1: o campo \"%2\" do registro %3 não tem data. O arquivo CONEMB não foi "
                                            "gerado.")
                                 .arg(identificacao(m_cte), campo, m_tipo));
        // The width follows the format: "ddMMyyyy" writes 8 characters and "ddMMyy" writes 6.
        m_linha.append(valor.toString(formato).toLatin1());
    }

    // A CNPJ keeps its 14 characters, letters included; a CPF is zero-filled to 14.
    void cnpj(const QString& campo, const QString& valor)
    {
        const QString limpo = documento::LimpaDocumento(valor);
        // An 11-character CPF gets three leading zeros; any length other than 11 or 14 after
        // cleaning stops the file.
        if (limpo.size() == 11)
            m_linha.append(limpo.toLatin1().rightJustified(14, '0'));
        else if (limpo.size() == 14)
            m_linha.append(limpo.toLatin1());
        else
            throw ErroConemb(QStringLiteral("%1: o campo \"%2\" do registro %3 não tem um CNPJ válido: \"%4\". O "
                                            "arquivo CONEMB não foi gerado.")
                                 .arg(identificacao(m_cte), campo, m_tipo, valor));
    }

    void brancos(int tamanho) { m_linha.append(QByteArray(tamanho, ' ')); }
    void zeros(int tamanho) { m_linha.append(QByteArray(tamanho, '0')); }

    // Example: record 522 fills 340 columns, so 10 blanks are added; header 000 fills 95, so it
    // gets 255.
    QByteArray fecha()
    {
        m_linha.append(QByteArray(kLargura - m_linha.size(), ' '));
        m_linha.append("\r\n");
        return m_linha;
    }

private:
    [[noreturn]] void estouro(const QString& campo, int tamanho, const QString& valor) const
    {
        throw ErroConemb(QStringLiteral("%1: o valor \"%2\" não cabe nas %3 posições do campo \"%4\" do registro %5. "
                                        "O arquivo CONEMB não foi gerado.")
                             .arg(identificacao(m_cte), valor)
                             .arg(tamanho)
                             .arg(campo, m_tipo));
    }

    QString m_tipo;
    const CteConemb& m_cte;
    QByteArray m_linha;
};

// Means of transport by the vehicle's body type.
QString meioTransporte(int tipoCarroceria)
{
    // Cases -1 (no vehicle, per CteConemb) and 0 share a code; 1 and any value not listed fall to
    // the default.
    switch (tipoCarroceria) {
        case -1:
        case 0:
            return QStringLiteral("BR06");
        case 2:
            return QStringLiteral("BR08");
        case 3:
            return QStringLiteral("BR01");
        case 4:
            return QStringLiteral("BR51");
        default:
            return QStringLiteral("BR04");
    }
}

// Freight paid by the sender is CIF; by anyone else, FOB.
QString condicaoFrete(int comTomador)
{
    return comTomador == 0 ? QStringLiteral("C") : QStringLiteral("F");
}

// The CNPJ of a party; a missing one stops the file naming the party.
QString cnpjDaParte(const CteConemb& cte, const ParteConemb& parte)
{
    // Both a missing client row and a blank CNPJ stop the file; the message names the party by its
    // `papel`.
    if (!parte.existe || documento::LimpaDocumento(parte.cnpj).isEmpty())
        throw ErroConemb(QStringLiteral("%1: o %2 não tem CNPJ no cadastro de clientes. O arquivo CONEMB não foi "
                                        "gerado.")
                             .arg(identificacao(cte), parte.papel));
    return parte.cnpj;
}

// The issuer's CNPJ from an NF-e key (positions 7 to 20).
QString emissorDaNota(const CteConemb& cte, const NotaConemb& nota)
{
    const QString chave = documento::LimpaDocumento(nota.chave);
    if (chave.size() != 44)
        throw ErroConemb(QStringLiteral("%1: a nota fiscal %2 não tem chave de acesso válida (\"%3\"). O arquivo "
                                        "CONEMB não foi gerado.")
                             .arg(identificacao(cte), nota.numero, nota.chave));
    // Zero-based mid(6, 14) takes the 7th to 20th characters of the cleaned 44-character key.
    return chave.mid(6, 14);
}

// The invoice's issue date; without one, the first day of the month in its key.
QDate emissaoDaNota(const NotaConemb& nota)
{
    if (nota.emissao.isValid())
        return nota.emissao;
    const QString chave = documento::LimpaDocumento(nota.chave);
    // Example: if the cleaned key's 3rd to 6th characters are "2403", the date is 2024-03-01. A
    // key without those digits gives an invalid QDate, which Registro::data then rejects.
    return QDate(2000 + chave.mid(2, 2).toInt(), chave.mid(4, 2).toInt(), 1);
}

// "001" is series 1; a series that is not a number stays as stored.
QString serieDaNota(const QString& serie)
{
    bool numero = false;
    const qint64 valor = serie.trimmed().toLongLong(&numero);
    return numero ? QString::number(valor) : serie.trimmed();
}

// Checked before any field is written: a CT-e with no invoices, or whose key is not exactly 44
// characters left unchanged by LimpaDocumento, ends the whole export.
QByteArray registro522(const EmpresaConemb& empresa, const CteConemb& cte)
{
    if (cte.notas.isEmpty())
        throw ErroConemb(QStringLiteral("Conhecimentos Embarcados, Notas Fiscal(is) não Informada(s)...\r"
                                        "Esta Informação é Obrigatória !!\n%1.")
                             .arg(identificacao(cte)));
    if (cte.chave.size() != 44 || documento::LimpaDocumento(cte.chave) != cte.chave)
        throw ErroConemb(QStringLiteral("%1 não tem chave de acesso: só um CT-e autorizado vai para o arquivo CONEMB.")
                             .arg(identificacao(cte)));
    Registro r("522", cte);
    r.texto(10, empresa.razao);
    r.alfa(QStringLiteral("Série do conhecimento"), 5, QString::number(cte.serie));
    r.alfa(QStringLiteral("Número do conhecimento"), 12, QString::number(cte.numero));
    r.data(QStringLiteral("Data de emissão do conhecimento"), cte.dhEmi.date(), QStringLiteral("ddMMyyyy"));
    r.alfa(QStringLiteral("Condição de frete"), 1, condicaoFrete(cte.comTomador));
    r.cnpj(QStringLiteral("CNPJ do emissor do conhecimento"), empresa.cnpj);
    // The issuer's CNPJ is taken from the first invoice only; each 524 record repeats this for its
    // own invoice.
    r.cnpj(QStringLiteral("CNPJ do emissor da nota fiscal"), emissorDaNota(cte, cte.notas.first()));
    r.zeros(14);
    r.cnpj(QStringLiteral("CNPJ do destinatário"), cnpjDaParte(cte, cte.destinatario));
    r.cnpj(QStringLiteral("CNPJ do consignatário"), cnpjDaParte(cte, cte.remetente));
    // A CFOP of 0 is written as five blanks.
    r.alfa(QStringLiteral("CFOP"), 5, cte.cfop ? QString::number(cte.cfop) : QString());
    r.alfa(QStringLiteral("Placa do veículo"), 9, cte.placa);
    r.brancos(20 + 20 + 20 + 20 + 15);
    // The 44-character key in a 45-position field leaves one trailing blank.
    r.alfa(QStringLiteral("Chave de consulta"), 45, cte.chave);
    r.alfa(QStringLiteral("Protocolo"), 15, cte.protocolo);
    // The 8 key characters from zero-based position 35 pass through digitos, so they must be
    // numeric and are zero-filled to 9.
    r.digitos(QStringLiteral("Código numérico da chave"), 9, cte.chave.mid(35, 8));
    r.brancos(10 + 5 + 12);
    r.alfa(QStringLiteral("Tipo do meio de transporte"), 5, meioTransporte(cte.tipoCarroceria));
    r.alfa(QStringLiteral("Tipo do conhecimento"), 1, QStringLiteral("S"));
    r.numero(QStringLiteral("Tipo de frete"), 1, 1);
    r.alfa(QStringLiteral("Ação do documento"), 1, QStringLiteral("I"));
    r.alfa(QStringLiteral("Cálculo de frete diferenciado"), 1, QStringLiteral("N"));
    r.brancos(10);
    r.alfa(QStringLiteral("Plano de carga rápida"), 1, QStringLiteral("N"));
    r.alfa(QStringLiteral("UF do embarcador"), 2, empresa.uf);
    r.alfa(QStringLiteral("UF da unidade emissora"), 2, empresa.uf);
    r.alfa(QStringLiteral("UF do destinatário"), 2, cte.destinatario.uf);
    return r.fecha();
}

// The 523 record; adds the freight total, in cents as written, to `centavosFrete`.
QByteArray registro523(const CteConemb& cte, qint64& centavosFrete)
{
    // CST "60" switches three fields together: tax substitution 1 with "Z23"/"ICM3"; any other CST
    // gives 2 with "IC0"/"ICM1".
    const bool comSt = cte.cst == QLatin1String("60");
    Registro r("523", cte);
    r.decimal(QStringLiteral("Quantidade total de volumes"), 6, 2, 1);
    r.decimal(QStringLiteral("Peso total transportado"), 6, 3, cte.peso);
    r.zeros(10 + 10);
    r.decimal(QStringLiteral("Valor total do frete"), 13, 2, cte.valorPrestacao);
    r.zeros(15);
    r.decimal(QStringLiteral("Frete valor"), 13, 2, cte.valorPrestacao);
    r.zeros(15);
    r.decimal(QStringLiteral("Valor SEC-CAT"), 13, 2, cte.valorSeguro);
    r.zeros(15 * 6);
    r.alfa(QStringLiteral("Indicador de desconto ou acréscimo"), 1, QStringLiteral("N"));
    r.decimal(QStringLiteral("Base de cálculo do ICMS"), 13, 2, cte.bc);
    r.decimal(QStringLiteral("Taxa do ICMS"), 3, 2, cte.pIcms);
    r.decimal(QStringLiteral("Valor do ICMS"), 13, 2, cte.vIcms);
    r.numero(QStringLiteral("Substituição tributária"), 1, comSt ? 1 : 2);
    r.zeros(15 + 5 + 15 + 15 + 5 + 15 + 15);
    r.alfa(QStringLiteral("Direito fiscal"), 3, comSt ? QStringLiteral("Z23") : QStringLiteral("IC0"));
    r.alfa(QStringLiteral("Tipo de imposto"), 4, comSt ? QStringLiteral("ICM3") : QStringLiteral("ICM1"));
    // Rounded the same way as the "Valor total do frete" field, so the 529 total equals the sum of
    // the written values; 150.5 adds 15050.
    centavosFrete += std::llround(cte.valorPrestacao * 100);
    return r.fecha();
}

QByteArray registro524(const CteConemb& cte, const NotaConemb& nota)
{
    Registro r("524", cte);
    r.cnpj(QStringLiteral("CNPJ do emissor da nota fiscal"), emissorDaNota(cte, nota));
    r.digitos(QStringLiteral("Número da nota fiscal"), 9, nota.numero);
    r.alfa(QStringLiteral("Série da nota fiscal"), 3, serieDaNota(nota.serie));
    r.data(QStringLiteral("Data de emissão da nota fiscal"), emissaoDaNota(nota), QStringLiteral("ddMMyyyy"));
    r.decimal(QStringLiteral("Valor da nota fiscal"), 13, 2, nota.valor);
    r.decimal(QStringLiteral("Quantidade de volumes da nota"), 6, 2, 1);
    r.decimal(QStringLiteral("Peso bruto da nota"), 6, 3, nota.peso);
    r.zeros(10 + 10);
    r.brancos(20 * 5);
    r.alfa(QStringLiteral("Nota fiscal de devolução"), 1, QStringLiteral("N"));
    r.numero(QStringLiteral("Tipo da nota fiscal"), 1, 1);
    r.alfa(QStringLiteral("Indicação de bonificação"), 1, QStringLiteral("N"));
    r.zeros(4);
    // The first two characters of the CT-e key, as a number, select the state code through
    // SiglaUF.
    r.alfa(QStringLiteral("UF do fato gerador"), 2, uf::SiglaUF(cte.chave.left(2).toInt()));
    return r.fecha();
}

}  // namespace

// Everything is built in memory before returning, so an ErroConemb thrown by any record leaves the
// caller with no partial content.
QByteArray geraArquivoConemb(const EmpresaConemb& empresa, const QList<CteConemb>& ctes, const QDateTime& agora)
{
    if (ctes.isEmpty())
        throw ErroConemb(
            QStringLiteral("Registro de identificação do Conhecimento não informado...\r"
                           "Esta Informação é Obrigatória !!"));
    const CteConemb& primeiro = ctes.first();
    // The CT-e count must fit record 529's 4-digit field, so more than 9999 is refused up front.
    if (ctes.size() > 9999)
        throw ErroConemb(QStringLiteral("%1 CT-e não cabem nas 4 posições da quantidade do registro 529. O arquivo "
                                        "CONEMB não foi gerado.")
                             .arg(ctes.size()));
    // The ddMM of the generation moment, shared by the interchange id (12 positions) and the
    // document id (14).
    const QString ddmm = agora.date().toString(QStringLiteral("ddMM"));
    // The interchange id is text with a suggested pattern: its sequence is the last three digits
    // of the first CT-e's number, so a carrier past CT-e 999 still gets its files.
    const QString sequencia = QString::number(primeiro.numero % 1000).rightJustified(3, u'0');

    QByteArray arquivo;
    // Estimate of four lines per CT-e plus the fixed records; more invoices only make the array
    // grow.
    arquivo.reserve(qsizetype(kLargura + 2) * (4 + ctes.size() * 4));

    Registro cabecalho("000", primeiro);
    cabecalho.texto(35, primeiro.nomeRemetente);
    cabecalho.texto(35, primeiro.nomeDestinatario);
    cabecalho.data(QStringLiteral("Data"), agora.date(), QStringLiteral("ddMMyy"));
    cabecalho.alfa(QStringLiteral("Hora"), 4, agora.time().toString(QStringLiteral("HHmm")));
    cabecalho.alfa(QStringLiteral("Identificação do intercâmbio"), 12, QStringLiteral("CON50") + ddmm + sequencia);
    arquivo += cabecalho.fecha();

    Registro documento520("520", primeiro);
    documento520.alfa(QStringLiteral("Identificação do documento"), 14, QStringLiteral("CONHE50") + ddmm + sequencia);
    arquivo += documento520.fecha();

    Registro transportadora("521", primeiro);
    transportadora.cnpj(QStringLiteral("CNPJ da transportadora"), empresa.cnpj);
    transportadora.texto(50, empresa.razao);
    arquivo += transportadora.fecha();

    qint64 centavos = 0;
    // The order matters: registro523 adds each CT-e's freight to `centavos` before the 529 total
    // is written.
    for (const CteConemb& cte : ctes) {
        arquivo += registro522(empresa, cte);
        arquivo += registro523(cte, centavos);
        for (const NotaConemb& nota : cte.notas)
            arquivo += registro524(cte, nota);
    }

    const CteConemb& ultimo = ctes.last();
    // The last CT-e is used only to name the document in error messages.
    Registro totais("529", ultimo);
    totais.numero(QStringLiteral("Quantidade total de conhecimentos"), 4, ctes.size());
    // The accumulated cents fill 15 digits; a larger total throws through estouro.
    totais.numero(QStringLiteral("Valor total dos conhecimentos"), 15, centavos);
    arquivo += totais.fecha();
    return arquivo;
}

}  // namespace tarvo::conemb
