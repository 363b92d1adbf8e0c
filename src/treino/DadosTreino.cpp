/*
 * Rewrites the training company and its CT-e parameters, then inserts fixed clients, drivers,
 * vehicles and two CT-es, all in one transaction committed at the end. Each record is a map from
 * column name to value, and insere turns the map into a parameterised INSERT. The company row and
 * the PARAMETROS_CTE row are only updated, never inserted, so they must already exist for the
 * kEmpresaTreino values to take effect.
 */
#include "treino/DadosTreino.h"

#include "db/Conexao.h"
#include "db/Consulta.h"
#include "db/Transacao.h"
#include "engine/comum/DocumentoFiscal.h"

#include <QDateTime>
#include <QStringList>

namespace tarvo::treino {

namespace {

// Municipality codes stored in CODIGO_IBGE, INI_IBGE and FIM_IBGE, and as text in
// CODIGO_MUNICIPIO.
constexpr int kSaoPaulo = 3550308;
constexpr int kRioDeJaneiro = 3304557;

void insere(db::Transacao& t, const QString& tabela, const QVariantMap& colunas)
{
    QStringList marcas;
    // QVariantMap keeps its keys sorted, so the column list and the :name markers come out in the
    // same order, and each marker is bound by name from the same map.
    for (const QString& coluna : colunas.keys())
        marcas << QLatin1Char(':') + coluna;
    db::Consulta c(t);
    // Table and column names are written into the statement text; only the values are bound. For
    // example, {A:1, B:2} on table T gives INSERT INTO T (A,B) VALUES (:A,:B).
    c.prepara(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(tabela, colunas.keys().join(QLatin1Char(',')), marcas.join(QLatin1Char(','))));
    c.defineParametros(colunas);
    c.executa();
}

void executa(db::Transacao& t, const QString& sql, const QVariantMap& parametros = {})
{
    db::Consulta c(t);
    c.prepara(sql);
    c.defineParametros(parametros);
    c.executa();
}

// Inserts a legal-person client in São Paulo where only the code, name, CNPJ and street vary; the
// CNPJ is stored as FormataCnpjCpf formats it.
void cliente(db::Transacao& t, int codigo, const QString& nome, const QString& cnpj, const QString& endereco)
{
    insere(t, QStringLiteral("CLIENTE"),
           {{QStringLiteral("COD_CLI"), codigo},
            {QStringLiteral("FJ_CLI"), QStringLiteral("J")},
            {QStringLiteral("NOME_CLI"), nome},
            {QStringLiteral("CNPJ_CLI"), documento::FormataCnpjCpf(cnpj)},
            {QStringLiteral("DOC_CLI"), QStringLiteral("222222222222")},
            {QStringLiteral("ENDRES_CLI"), endereco},
            {QStringLiteral("NUMRES_CLI"), QStringLiteral("1000")},
            {QStringLiteral("BAIRES_CLI"), QStringLiteral("CENTRO")},
            {QStringLiteral("CODIGO_IBGE"), kSaoPaulo},
            {QStringLiteral("CIDRES_CLI"), QStringLiteral("SAO PAULO")},
            {QStringLiteral("ESTRES_CLI"), QStringLiteral("SP")},
            {QStringLiteral("CEPRES_CLI"), QStringLiteral("01310-100")},
            {QStringLiteral("TELRES_CLI"), QStringLiteral("(11)3222-1111")}});
}

// Inserts a driver into FUNCIONARIO, with the CPF formatted by FormataCnpjCpf.
void motorista(db::Transacao& t, int codigo, const QString& nome, const QString& cpf)
{
    insere(t, QStringLiteral("FUNCIONARIO"),
           {{QStringLiteral("COD_FUN"), codigo},
            {QStringLiteral("NOME_FUN"), nome},
            {QStringLiteral("CPF_FUN"), documento::FormataCnpjCpf(cpf)},
            {QStringLiteral("CID_FUN"), QStringLiteral("SAO PAULO")},
            {QStringLiteral("EST_FUN"), QStringLiteral("SP")}});
}

// Inserts a vehicle of the training company where only the code, plate, RENAVAM and vehicle type
// vary.
void veiculo(db::Transacao& t, int codigo, const QString& placa, const QString& renavam, int tipo)
{
    insere(t, QStringLiteral("VEICULOS"),
           {{QStringLiteral("COD"), codigo},
            {QStringLiteral("COD_EMP"), kEmpresaTreino},
            {QStringLiteral("PLACA"), placa},
            {QStringLiteral("RENAVAM"), renavam},
            {QStringLiteral("UF_LICENCIADO"), QStringLiteral("SP")},
            {QStringLiteral("TARA_KG"), 8000.0},
            {QStringLiteral("CAPACIDADE_KG"), 23000.0},
            {QStringLiteral("CAPACIDADE_M3"), 90.0},
            {QStringLiteral("TIPO_VEICULO"), tipo},
            {QStringLiteral("TIPO_CARROCERIA"), 2},
            {QStringLiteral("TIPO_RODADO"), 3},
            {QStringLiteral("PROPRIEDADE_VEIC"), QStringLiteral("P")}});
}

// Builds the NF-e key from the current year and month, the sender's CNPJ and the number padded to
// nine digits, then appends the check digit from DigitoChaveAcesso. With a 14-digit CNPJ the base
// has 43 digits; the number 1001, for example, is written as 000001001.
QString chaveNFe(const QString& cnpjEmitente, int numero)
{
    const QString base = QStringLiteral("35") + QDate::currentDate().toString(QStringLiteral("yyMM")) + cnpjEmitente +
                         QStringLiteral("55001") + QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0')) +
                         QStringLiteral("112345678");
    return base + QString::number(documento::DigitoChaveAcesso(base));
}

// Adds the CT-e code, the training company and ORDEM 1 to a child row, overwriting those keys if
// the caller supplied them.
void dependente(db::Transacao& t, const QString& tabela, int cte, QVariantMap colunas)
{
    colunas.insert(QStringLiteral("COD_CTE"), cte);
    colunas.insert(QStringLiteral("COD_EMP"), kEmpresaTreino);
    colunas.insert(QStringLiteral("ORDEM"), 1);
    insere(t, tabela, colunas);
}

// A road CT-e from São Paulo to Rio de Janeiro, unnumbered: the trainee sends it.
void cte(db::Transacao& t, int cod, int remetente, int destinatario, const QString& cnpjRemetente, double valor)
{
    // ICMS at 12%, rounded to cents: 1500.5 × 12 = 18006, which gives 180.06.
    const double icms = qRound(valor * 12) / 100.0;
    // The cargo value is thirty times the freight. The IBS and CBS values are valor × rate / 100
    // rounded to cents, so 1500.5 gives 1.50 and 13.50.
    insere(t, QStringLiteral("CTE"),
           {{QStringLiteral("COD"), cod},
            {QStringLiteral("COD_EMP"), kEmpresaTreino},
            {QStringLiteral("COD_USU"), 1},
            {QStringLiteral("DH_EMI"), QDateTime::currentDateTime()},
            {QStringLiteral("MODO"), 0},
            {QStringLiteral("TIPO_SERVICO"), 0},
            {QStringLiteral("MODELO"), 0},
            {QStringLiteral("CFOP"), 6353},
            {QStringLiteral("FORMA_PAG"), 0},
            {QStringLiteral("INI_IBGE"), kSaoPaulo},
            {QStringLiteral("FIM_IBGE"), kRioDeJaneiro},
            {QStringLiteral("RETIRA"), QStringLiteral("N")},
            {QStringLiteral("PREVISAO_ENTREGA"), 0},
            {QStringLiteral("PREV_HORA_ENTREGA"), 0},
            {QStringLiteral("REMETENTE"), 0},
            {QStringLiteral("COD_REMETENTE"), remetente},
            {QStringLiteral("COM_DESTINATARIO"), QStringLiteral("S")},
            {QStringLiteral("COD_DESTINATARIO"), destinatario},
            {QStringLiteral("COM_EXPEDIDOR"), QStringLiteral("0")},
            {QStringLiteral("COM_RECEBEDOR"), QStringLiteral("0")},
            {QStringLiteral("COM_TOMADOR"), 0},
            {QStringLiteral("LOCAL_ENTREGA_DIFERENTE"), QStringLiteral("0")},
            {QStringLiteral("INF_EMITENTE"), QStringLiteral("TREINAMENTO")},
            {QStringLiteral("CARGA_VALOR"), valor * 30},
            {QStringLiteral("CARGA_PRODUTO_PRED"), QStringLiteral("ELETRONICOS")},
            {QStringLiteral("VALOR_PRESTACAO"), valor},
            {QStringLiteral("VALOR_RECEBER"), valor},
            {QStringLiteral("VALOR_SEGURO"), 0.0},
            {QStringLiteral("CST"), QStringLiteral("00")},
            {QStringLiteral("BC"), valor},
            {QStringLiteral("P_ICMS"), 12.0},
            {QStringLiteral("V_ICMS"), icms},
            {QStringLiteral("CSTRF"), QStringLiteral("000")},
            {QStringLiteral("CLASSTRIB"), QStringLiteral("000001")},
            {QStringLiteral("VBASECBSIBS"), valor},
            {QStringLiteral("IBSALIQUOTAEST"), 0.1},
            {QStringLiteral("IBSVALOREST"), qRound(valor * 0.1) / 100.0},
            {QStringLiteral("IBSALIQUOTAMUN"), 0.0},
            {QStringLiteral("IBSVALORMUN"), 0.0},
            {QStringLiteral("CBSALIQUOTA"), 0.9},
            {QStringLiteral("CBSVALOR"), qRound(valor * 0.9) / 100.0},
            {QStringLiteral("RNTRC"), 12345678.0},
            {QStringLiteral("LOTACAO"), 0}});
    // The note key uses 1000 + cod as its number, so the two CT-es carry different keys, numbered
    // 1001 and 1002, each under its sender's CNPJ.
    dependente(t, QStringLiteral("CTE_NOTAS"), cod,
               {{QStringLiteral("NF_TIPO"), 1}, {QStringLiteral("NFE_CHAVE"), chaveNFe(cnpjRemetente, 1000 + cod)}});
    dependente(t, QStringLiteral("CTE_CARGA"), cod,
               {{QStringLiteral("QUANTIDADE"), 1250.5},
                {QStringLiteral("DESCRICAO"), QStringLiteral("KG")},
                {QStringLiteral("UNIDADE"), QStringLiteral("KG")}});
    // The single service line carries the whole freight value.
    dependente(t, QStringLiteral("CTE_SERVICOS"), cod,
               {{QStringLiteral("DESCRICAO"), QStringLiteral("FRETE PESO")}, {QStringLiteral("VALOR"), valor}});
}

}  // namespace

QString RazaoSocialTreino()
{
    return QStringLiteral("TRANSPORTADORA TREINAMENTO LTDA");
}

// Unformatted, exactly as written to CNPJ_EMP.
QString CnpjTreino()
{
    return QStringLiteral("12345678000195");
}

void GravaDadosTreino(db::Conexao& conexao, const QString& numeroSerieCertificado, const QString& senhaCifrada)
{
    // Every update and insert below runs in this transaction, and commit is reached only when all
    // of them succeed, because an exception from any statement leaves the function first.
    db::Transacao t(conexao);
    t.inicia();
    // Updates the training company's row in place with fixed address data; the municipality is
    // bound as text.
    executa(t,
            QStringLiteral("UPDATE EMPRESA SET RAZAO_EMP = :razao, FANTASIA_EMP = 'TREINAMENTO', CNPJ_EMP = :cnpj, "
                           "INSC_EMP = '111111111111', END_EMP = 'RUA DO TREINAMENTO', NUMERO_EMP = '100', "
                           "BAI_EMP = 'CENTRO', CID_EMP = 'SAO PAULO', CEP_EMP = '01310-100', EST_EMP = 'SP', "
                           "CODIGO_MUNICIPIO = :municipio, TEL_EMP = '(11)3333-4444', TIPO_EMP = 1 "
                           "WHERE COD_EMP = :empresa"),
            {{QStringLiteral("razao"), RazaoSocialTreino()},
             {QStringLiteral("cnpj"), CnpjTreino()},
             {QStringLiteral("municipio"), QString::number(kSaoPaulo)},
             {QStringLiteral("empresa"), kEmpresaTreino}});
    // Homologation for every family, numbering from 1.
    executa(t,
            QStringLiteral("UPDATE PARAMETROS_CTE SET CERTIFICADO_SERIE = :serie, SENHA = :senha, RNTRC = '12345678', "
                           "SERIE = 1, NUMERO_INICIAL = 1, AMBIENTE = 1, MDFE_HAMBIENTE = 1, MDFE_SERIE = 1, "
                           "MDFE_NUMERO = 1, CTEOS_SERIE = 1, CTEOS_NUMERO = 1 WHERE COD_EMP = :empresa"),
            {{QStringLiteral("serie"), numeroSerieCertificado},
             {QStringLiteral("senha"), senhaCifrada},
             {QStringLiteral("empresa"), kEmpresaTreino}});

    // The CT-es below use these codes: CT-e 1 goes from client 1 to client 2 and CT-e 2 from
    // client 3 to client 2, and each passes its sender's CNPJ for the note key.
    cliente(t, 1, QStringLiteral("INDUSTRIA DEMONSTRACAO SA"), QStringLiteral("99888777000100"),
            QStringLiteral("AVENIDA PAULISTA"));
    cliente(t, 2, QStringLiteral("COMERCIO DEMONSTRACAO LTDA"), QStringLiteral("11444777000161"),
            QStringLiteral("RUA AUGUSTA"));
    cliente(t, 3, QStringLiteral("DISTRIBUIDORA DEMONSTRACAO LTDA"), QStringLiteral("33444555000181"),
            QStringLiteral("RUA DA CONSOLACAO"));
    motorista(t, 1, QStringLiteral("JOAO DA SILVA TREINAMENTO"), QStringLiteral("12345678909"));
    motorista(t, 2, QStringLiteral("MARIA SOUZA TREINAMENTO"), QStringLiteral("98765432100"));
    veiculo(t, 1, QStringLiteral("TRE1A23"), QStringLiteral("12345678901"), 0);
    veiculo(t, 2, QStringLiteral("TRE2B34"), QStringLiteral("10987654321"), 1);
    cte(t, 1, 1, 2, QStringLiteral("99888777000100"), 1500.5);
    cte(t, 2, 3, 2, QStringLiteral("33444555000181"), 980.0);
    t.commit();
}

}  // namespace tarvo::treino
