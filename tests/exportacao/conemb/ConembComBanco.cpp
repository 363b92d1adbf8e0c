/*
 * Seeds the database for the CONEMB tests and provides helpers for them. SetUp fills company 1,
 * three clients, two vehicles, CT-es 42 and 44 with their notes, cargo and vehicles, and four
 * CT-es that the sender's March filter must exclude. The row helpers merge the given columns over
 * defaults and insert with named parameters. Other helpers build an export whose clock is fixed,
 * locate the month folder and the expected files, and run the external Python checker.
 */
#include "ConembComBanco.h"

#include "shell/Contexto.h"
#include "support/Ambiente.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace tarvo::teste {

// Fixed clock that exportacao() injects, so any time written by the export is the same on every
// run.
const QDateTime ConembComBanco::kAgora(QDate(2025, 3, 16), QTime(14, 5, 30));
// Filter for sender 10 over the whole of March, the period holding CT-es 42 and 44.
const conemb::FiltroConemb ConembComBanco::kMarco{10, QDate(2025, 3, 1), QDate(2025, 3, 31)};

void ConembComBanco::SetUp()
{
    // The base setup runs first so the database exists. The context company is then set to 1, the
    // COD_EMP that every row below uses.
    ShellComBanco::SetUp();
    contexto().vCodEmpresa = 1;
    executa(
        QStringLiteral("UPDATE EMPRESA SET CNPJ_EMP = '11222333000181', RAZAO_EMP = 'TRANSPORTES ÁGUIA LTDA', "
                       "EST_EMP = 'SP' WHERE COD_EMP = 1"));
    cliente(10, QStringLiteral("INDÚSTRIA REMETENTE SA"), QStringLiteral("44.555.666/0001-72"), QStringLiteral("SP"));
    cliente(20, QStringLiteral("COMÉRCIO DESTINO LTDA"), QStringLiteral("77.888.999/0001-55"), QStringLiteral("MG"));
    // This client's CNPJ contains letters, so the export must handle a CNPJ that is not all
    // digits.
    cliente(30, QStringLiteral("DISTRIBUIDORA NORTE"), QStringLiteral("12.ABC.345/01DE-35"), QStringLiteral("RJ"));
    executa(
        QStringLiteral("INSERT INTO VEICULOS (COD, COD_EMP, PLACA, TIPO_CARROCERIA) VALUES "
                       "(1, 1, 'ABC1D23', 2)"));
    executa(
        QStringLiteral("INSERT INTO VEICULOS (COD, COD_EMP, PLACA, TIPO_CARROCERIA) VALUES "
                       "(2, 1, 'XYZ9876', 3)"));

    // CT-e 42: two vehicles (the first counts), two cargo rows, two NF-e and a paper invoice.
    cte({{QStringLiteral("COD"), 42},
         {QStringLiteral("NUMERO"), 42},
         {QStringLiteral("DH_EMI"), QDateTime(QDate(2025, 3, 15), QTime(10, 20))},
         {QStringLiteral("CFOP"), 6353},
         {QStringLiteral("COD_DESTINATARIO"), 20},
         {QStringLiteral("ENVIO_CHAVE"), QStringLiteral("35250311222333000181570010000000421123456780")},
         {QStringLiteral("PROTOCOLO"), QStringLiteral("135250000012345")},
         {QStringLiteral("VALOR_PRESTACAO"), 1500.0},
         {QStringLiteral("VALOR_SEGURO"), 12.34},
         {QStringLiteral("BC"), 1500.0},
         {QStringLiteral("P_ICMS"), 12.0},
         {QStringLiteral("V_ICMS"), 180.0},
         {QStringLiteral("CST"), QStringLiteral("00")}});
    // Vehicle 1 is given order 1, which makes it the one that counts.
    veiculo(42, 1, 1);
    veiculo(42, 2, 2);
    carga(42, 1, 820.5);
    carga(42, 2, 100);
    nota(42, 1,
         {{QStringLiteral("NFE_CHAVE"), QStringLiteral("35250344555666000172550010000012341000012345")},
          {QStringLiteral("NF_SERIE"), QStringLiteral("001")},
          {QStringLiteral("NF_NUM_DOC"), QStringLiteral("1234")},
          {QStringLiteral("NF_DATA_EMISSAO"), QDate(2025, 3, 14)},
          {QStringLiteral("NF_VALOR"), 25000.50},
          {QStringLiteral("NF_PESO"), 820.5}});
    // NF_TIPO 0 overrides nota()'s default of 1. This row carries no NFE_CHAVE, unlike the NF-e
    // rows.
    nota(42, 2,
         {{QStringLiteral("NF_TIPO"), 0},
          {QStringLiteral("NF_SERIE"), QStringLiteral("1")},
          {QStringLiteral("NF_NUM_DOC"), QStringLiteral("777")}});
    nota(42, 3,
         {{QStringLiteral("NFE_CHAVE"), QStringLiteral("35250399888777000166550020000056781000056789")},
          {QStringLiteral("NF_SERIE"), QStringLiteral("2")},
          {QStringLiteral("NF_NUM_DOC"), QStringLiteral("5678")},
          {QStringLiteral("NF_VALOR"), 1000.0},
          {QStringLiteral("NF_PESO"), 100.0}});

    // CT-e 44: paid by the recipient, tax substitution, no vehicle and no cargo rows.
    cte({{QStringLiteral("COD"), 44},
         {QStringLiteral("NUMERO"), 44},
         {QStringLiteral("DH_EMI"), QDateTime(QDate(2025, 3, 20), QTime(8, 0))},
         {QStringLiteral("CFOP"), 5353},
         {QStringLiteral("COD_DESTINATARIO"), 30},
         {QStringLiteral("COM_TOMADOR"), 3},
         {QStringLiteral("ENVIO_CHAVE"), QStringLiteral("35250311222333000181570010000000441876543210")},
         {QStringLiteral("PROTOCOLO"), QStringLiteral("135250000054321")},
         {QStringLiteral("VALOR_PRESTACAO"), 2345.67},
         {QStringLiteral("CST"), QStringLiteral("60")}});
    nota(44, 1,
         {{QStringLiteral("NFE_CHAVE"), QStringLiteral("35250344555666000172550010000099991000099990")},
          {QStringLiteral("NF_SERIE"), QStringLiteral("A1")},
          {QStringLiteral("NF_NUM_DOC"), QStringLiteral("9999")},
          {QStringLiteral("NF_DATA_EMISSAO"), QDate(2025, 3, 19)},
          {QStringLiteral("NF_VALOR"), 5000.0},
          {QStringLiteral("NF_PESO"), 1234.567}});

    // Left out of March's selection: cancelled, of April, without a key, of another sender.
    const auto chave = [](int numero) {
        return QStringLiteral("3525031122233300018157001") + QString::number(numero).rightJustified(9, u'0') +
               QStringLiteral("1000000000");
    };
    cte({{QStringLiteral("COD"), 45},
         {QStringLiteral("NUMERO"), 45},
         {QStringLiteral("ENVIO_CHAVE"), chave(45)},
         {QStringLiteral("ENVIO_STATUS_CANCELADO"), QStringLiteral("S")}});
    cte({{QStringLiteral("COD"), 46},
         {QStringLiteral("NUMERO"), 46},
         {QStringLiteral("ENVIO_CHAVE"), QStringLiteral("35250411222333000181570010000000461000000006")},
         {QStringLiteral("DH_EMI"), QDateTime(QDate(2025, 4, 1), QTime(0, 0))}});
    // An empty QVariant binds SQL NULL, giving a CT-e without a key.
    cte({{QStringLiteral("COD"), 47}, {QStringLiteral("NUMERO"), 47}, {QStringLiteral("ENVIO_CHAVE"), QVariant()}});
    cte({{QStringLiteral("COD"), 48},
         {QStringLiteral("NUMERO"), 48},
         {QStringLiteral("ENVIO_CHAVE"), chave(48)},
         {QStringLiteral("COD_REMETENTE"), 20}});
    // Each excluded CT-e gets a note, so its exclusion must come from its own columns and not from
    // missing notes.
    for (int cod : {45, 46, 47, 48})
        nota(cod, 1,
             {{QStringLiteral("NFE_CHAVE"), QStringLiteral("35250344555666000172550010000012341000012345")},
              {QStringLiteral("NF_NUM_DOC"), QStringLiteral("1")}});
}

void ConembComBanco::cliente(int cod, const QString& nome, const QString& cnpj, const QString& uf,
                             const QString& geraConemb)
{
    // An empty CNPJ is stored as NULL rather than as an empty string.
    executa(QStringLiteral("INSERT INTO CLIENTE (COD_CLI, NOME_CLI, CNPJ_CLI, ESTRES_CLI, GERACONEMB) "
                           "VALUES (:c, :n, :d, :u, :g)"),
            {{QStringLiteral("c"), cod},
             {QStringLiteral("n"), nome},
             {QStringLiteral("d"), cnpj.isEmpty() ? QVariant() : QVariant(cnpj)},
             {QStringLiteral("u"), uf},
             {QStringLiteral("g"), geraConemb}});
}

void ConembComBanco::cte(const QVariantMap& colunas)
{
    // Defaults describe a transmitted, uncancelled CT-e of sender 10 issued in March. Any column
    // given by the caller replaces its default.
    QVariantMap valores{{QStringLiteral("COD_EMP"), 1},
                        {QStringLiteral("MODELO"), 57},
                        {QStringLiteral("SERIE"), 1},
                        {QStringLiteral("DH_EMI"), QDateTime(QDate(2025, 3, 10), QTime(9, 0))},
                        {QStringLiteral("CFOP"), 5353},
                        {QStringLiteral("COD_REMETENTE"), 10},
                        {QStringLiteral("COD_DESTINATARIO"), 20},
                        {QStringLiteral("COM_TOMADOR"), 0},
                        {QStringLiteral("ENVIO_STATUS_TRANSMITIDA"), QStringLiteral("S")},
                        {QStringLiteral("PROTOCOLO"), QStringLiteral("135250000000001")},
                        {QStringLiteral("VALOR_PRESTACAO"), 100.0},
                        {QStringLiteral("CST"), QStringLiteral("00")}};
    // insert() overwrites an existing key, so a caller's column always wins over the default.
    for (auto it = colunas.begin(); it != colunas.end(); ++it)
        valores.insert(it.key(), it.value());
    // Both the column list and the parameter list come from the same keys() call, in the map's
    // sorted order, so they line up. Keys A and B give "INSERT INTO CTE (A, B) VALUES (:A, :B)".
    executa(QStringLiteral("INSERT INTO CTE (%1) VALUES (:%2)")
                .arg(valores.keys().join(QStringLiteral(", ")), valores.keys().join(QStringLiteral(", :"))),
            valores);
}

void ConembComBanco::nota(int codCte, int ordem, const QVariantMap& colunas)
{
    // Defaults tie the note to its CT-e and company and make it an NF-e (NF_TIPO 1) unless the
    // caller says otherwise.
    QVariantMap valores{{QStringLiteral("COD_CTE"), codCte},
                        {QStringLiteral("COD_EMP"), 1},
                        {QStringLiteral("ORDEM"), ordem},
                        {QStringLiteral("NF_TIPO"), 1}};
    for (auto it = colunas.begin(); it != colunas.end(); ++it)
        valores.insert(it.key(), it.value());
    executa(QStringLiteral("INSERT INTO CTE_NOTAS (%1) VALUES (:%2)")
                .arg(valores.keys().join(QStringLiteral(", ")), valores.keys().join(QStringLiteral(", :"))),
            valores);
}

void ConembComBanco::carga(int codCte, int ordem, double quantidade)
{
    executa(QStringLiteral("INSERT INTO CTE_CARGA (COD_CTE, COD_EMP, ORDEM, QUANTIDADE) VALUES (:c, 1, :o, :q)"),
            {{QStringLiteral("c"), codCte}, {QStringLiteral("o"), ordem}, {QStringLiteral("q"), quantidade}});
}

void ConembComBanco::veiculo(int codCte, int ordem, int codVeiculo)
{
    executa(QStringLiteral("INSERT INTO CTE_VEICULOS (COD_CTE, COD_EMP, ORDEM, COD_VEICULO) VALUES (:c, 1, :o, :v)"),
            {{QStringLiteral("c"), codCte}, {QStringLiteral("o"), ordem}, {QStringLiteral("v"), codVeiculo}});
}

conemb::ExportacaoConemb ConembComBanco::exportacao()
{
    conemb::ExportacaoConemb exportacao(*dm, operador, 1);
    // The clock is replaced by a lambda returning kAgora, so the export does not depend on the
    // real time.
    exportacao.agora = [] { return kAgora; };
    return exportacao;
}

QString ConembComBanco::pastaMarco() const
{
    // Month subfolder under EDI in the test home, where the export writes its March files.
    return QDir(home.pasta()).filePath(QStringLiteral("EDI/202503"));
}

QByteArray ConembComBanco::esperado(const QString& nome)
{
    // Expected files live in the source tree, so they are read from there and not from the build
    // folder.
    return le(QDir(pastaFontes()).filePath(QStringLiteral("tests/exportacao/conemb/esperados/") + nome));
}

QByteArray ConembComBanco::le(const QString& caminho)
{
    QFile arquivo(caminho);
    // An unreadable file yields an empty array, so the comparison fails instead of throwing.
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

QString ConembComBanco::verifica(const QStringList& arquivos)
{
    QProcess processo;
    // Standard error is merged into standard output, so the checker's complaints are captured with
    // the rest of its output.
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(
        QStringLiteral("/usr/bin/python3"),
        QStringList{QDir(pastaFontes()).filePath(QStringLiteral("tests/exportacao/conemb/verifica_conemb.py"))} +
            arquivos);
    // After 60 seconds the wait gives up and a fixed message is returned as the failure.
    if (!processo.waitForFinished(60000))
        return QStringLiteral("o verificador não terminou");
    const QString saida = QString::fromUtf8(processo.readAll());
    // A crash or a nonzero exit counts as failure. The checker's output is returned, or a generic
    // message when it printed nothing. An empty result means the files passed.
    if (processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0)
        return saida.isEmpty() ? QStringLiteral("o verificador falhou") : saida;
    return {};
}

}  // namespace tarvo::teste
