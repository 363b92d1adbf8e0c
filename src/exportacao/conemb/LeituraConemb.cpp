/*
 * Reads from the database what a CONEMB file needs: the issuing company and the CT-es chosen by a
 * condition. leEmpresaConemb reads one EMPRESA row. leCtesConemb opens a read-only transaction and
 * runs one statement for the CT-es, with their parties, first vehicle and summed cargo weight. A
 * second statement, using the same condition, reads the electronic invoices and attaches each one
 * to its CT-e through a hash from code to list position. The condition text is spliced into both
 * statements, so it may refer only to the alias C, and the company code is always bound after the
 * caller's parameters.
 */
#include "exportacao/conemb/LeituraConemb.h"

#include "db/Consulta.h"
#include "db/Transacao.h"
#include "engine/comum/DocumentoFiscal.h"

#include <QHash>

namespace tarvo::conemb {

namespace {

QString textoDe(const db::Consulta& consulta, const char* coluna)
{
    // Text columns are trimmed, so padded CHAR values compare and print without trailing blanks.
    return consulta.valor(QString::fromLatin1(coluna)).toString().trimmed();
}

double numeroDe(const db::Consulta& consulta, const char* coluna)
{
    return consulta.valor(QString::fromLatin1(coluna)).toDouble();
}

ParteConemb parteDe(const db::Consulta& consulta, const QString& papel, const char* codigo, const char* cnpj)
{
    ParteConemb parte;
    parte.papel = papel;
    // Presence is decided by the client's code column, not its CNPJ, so a joined client with an
    // empty CNPJ still counts as present.
    parte.existe = consulta.valor(QString::fromLatin1(codigo)).isValid();
    parte.cnpj = textoDe(consulta, cnpj);
    return parte;
}

void abre(db::Consulta& consulta, const QString& sql, int codEmpresa, const QVariantMap& parametros)
{
    // The caller's map is bound first and cod_emp last, so the company code replaces any
    // same-named entry in `parametros`.
    consulta.prepara(sql);
    consulta.defineParametros(parametros);
    consulta.defineParametro(QStringLiteral("cod_emp"), codEmpresa);
    consulta.executa();
}

}  // namespace

EmpresaConemb leEmpresaConemb(db::Conexao& conexao, int codEmpresa)
{
    const QVariantMap linha =
        db::linhaUnica(conexao, QStringLiteral("SELECT CNPJ_EMP, RAZAO_EMP, EST_EMP FROM EMPRESA WHERE COD_EMP = :emp"),
                       {{QStringLiteral("emp"), codEmpresa}});
    EmpresaConemb empresa;
    // The CNPJ is cleaned here once, so the layout code receives it without punctuation.
    empresa.cnpj = documento::LimpaDocumento(linha.value(QStringLiteral("CNPJ_EMP")).toString());
    empresa.razao = linha.value(QStringLiteral("RAZAO_EMP")).toString().trimmed();
    empresa.uf = linha.value(QStringLiteral("EST_EMP")).toString().trimmed();
    return empresa;
}

QList<CteConemb> leCtesConemb(db::Conexao& conexao, int codEmpresa, const QString& condicao,
                              const QVariantMap& parametros)
{
    // Both statements run inside this one read-only transaction, so the invoices are read in the
    // same transaction as the CT-es they attach to.
    db::Transacao transacao(conexao, db::Transacao::Modo::SomenteLeitura);
    transacao.inicia();

    QList<CteConemb> ctes;
    // Maps a CT-e code to its index in `ctes`, so each invoice row finds its CT-e without a
    // statement per CT-e.
    QHash<int, qsizetype> posicao;
    {
        db::Consulta consulta(transacao);
        // PESO is the sum of the CTE_CARGA quantities; the vehicle is the CTE_VEICULOS row with
        // the lowest ORDEM; rows come ordered by number, then code, which is the order the callers
        // get.
        abre(consulta,
             QStringLiteral(
                 "SELECT C.COD, C.SERIE, C.NUMERO, C.DH_EMI, C.CFOP, C.ENVIO_CHAVE, C.PROTOCOLO, C.COM_TOMADOR, "
                 "C.VALOR_PRESTACAO, C.VALOR_SEGURO, C.BC, C.P_ICMS, C.V_ICMS, C.CST, "
                 "R.NOME_CLI NOME_REMETENTE, R.COD_CLI REM_COD, R.CNPJ_CLI REM_CNPJ, "
                 "D.NOME_CLI NOME_DESTINATARIO, D.COD_CLI DEST_COD, D.CNPJ_CLI DEST_CNPJ, D.ESTRES_CLI DEST_UF, "
                 "(SELECT SUM(G.QUANTIDADE) FROM CTE_CARGA G WHERE G.COD_EMP = C.COD_EMP AND G.COD_CTE = C.COD) PESO, "
                 "V.PLACA, COALESCE(V.TIPO_CARROCERIA, 0) CARROCERIA, CV.COD_VEICULO "
                 "FROM CTE C LEFT JOIN CLIENTE R ON R.COD_CLI = C.COD_REMETENTE "
                 "LEFT JOIN CTE_VEICULOS CV ON CV.COD_EMP = C.COD_EMP AND CV.COD_CTE = C.COD AND CV.ORDEM = "
                 "(SELECT MIN(P.ORDEM) FROM CTE_VEICULOS P WHERE P.COD_EMP = C.COD_EMP AND P.COD_CTE = C.COD) "
                 "LEFT JOIN VEICULOS V ON V.COD = CV.COD_VEICULO AND V.COD_EMP = CV.COD_EMP "
                 "LEFT JOIN CLIENTE D ON D.COD_CLI = C.COD_DESTINATARIO "
                 "WHERE C.COD_EMP = :cod_emp AND (%1) ORDER BY C.NUMERO, C.COD")
                 .arg(condicao),
             codEmpresa, parametros);
        while (consulta.proximo()) {
            CteConemb cte;
            cte.cod = consulta.valor(QStringLiteral("COD")).toInt();
            cte.serie = consulta.valor(QStringLiteral("SERIE")).toInt();
            cte.numero = consulta.valor(QStringLiteral("NUMERO")).toInt();
            cte.dhEmi = consulta.valor(QStringLiteral("DH_EMI")).toDateTime();
            cte.cfop = consulta.valor(QStringLiteral("CFOP")).toInt();
            cte.chave = textoDe(consulta, "ENVIO_CHAVE");
            cte.protocolo = textoDe(consulta, "PROTOCOLO");
            cte.comTomador = consulta.valor(QStringLiteral("COM_TOMADOR")).toInt();
            cte.valorPrestacao = numeroDe(consulta, "VALOR_PRESTACAO");
            cte.valorSeguro = numeroDe(consulta, "VALOR_SEGURO");
            cte.bc = numeroDe(consulta, "BC");
            cte.pIcms = numeroDe(consulta, "P_ICMS");
            cte.vIcms = numeroDe(consulta, "V_ICMS");
            cte.cst = textoDe(consulta, "CST");
            cte.nomeRemetente = textoDe(consulta, "NOME_REMETENTE");
            cte.nomeDestinatario = textoDe(consulta, "NOME_DESTINATARIO");
            cte.remetente = parteDe(consulta, QStringLiteral("Remetente"), "REM_COD", "REM_CNPJ");
            cte.destinatario = parteDe(consulta, QStringLiteral("Destinatário"), "DEST_COD", "DEST_CNPJ");
            cte.destinatario.uf = textoDe(consulta, "DEST_UF");
            cte.peso = numeroDe(consulta, "PESO");
            cte.placa = textoDe(consulta, "PLACA");
            // -1 means no vehicle row was joined. With a vehicle row, COALESCE turns a missing
            // VEICULOS row or a null type into 0. For example, a CT-e without CTE_VEICULOS gives
            // -1, while a linked vehicle with no body type gives 0.
            cte.tipoCarroceria = consulta.valor(QStringLiteral("COD_VEICULO")).isValid()
                                     ? consulta.valor(QStringLiteral("CARROCERIA")).toInt()
                                     : -1;
            posicao.insert(cte.cod, ctes.size());
            ctes.append(cte);
        }
    }
    // Without any CT-e the invoice statement is not run at all.
    if (ctes.isEmpty())
        return ctes;

    db::Consulta notas(transacao);
    // Only NF_TIPO = 1 rows are read; the join to CTE C lets the same condition text apply here,
    // and ORDER BY N.ORDEM keeps each CT-e's invoices in their stored order.
    abre(notas,
         QStringLiteral("SELECT N.COD_CTE, N.NFE_CHAVE, N.NF_SERIE, N.NF_NUM_DOC, N.NF_DATA_EMISSAO, N.NF_VALOR, "
                        "N.NF_PESO FROM CTE_NOTAS N JOIN CTE C ON C.COD = N.COD_CTE AND C.COD_EMP = N.COD_EMP "
                        "WHERE C.COD_EMP = :cod_emp AND N.NF_TIPO = 1 AND (%1) ORDER BY N.COD_CTE, N.ORDEM")
             .arg(condicao),
         codEmpresa, parametros);
    while (notas.proximo()) {
        const auto onde = posicao.constFind(notas.valor(QStringLiteral("COD_CTE")).toInt());
        // An invoice whose CT-e is not in the list is dropped rather than attached elsewhere.
        if (onde == posicao.constEnd())
            continue;
        NotaConemb nota;
        nota.chave = textoDe(notas, "NFE_CHAVE");
        nota.serie = textoDe(notas, "NF_SERIE");
        nota.numero = textoDe(notas, "NF_NUM_DOC");
        nota.emissao = notas.valor(QStringLiteral("NF_DATA_EMISSAO")).toDate();
        nota.valor = numeroDe(notas, "NF_VALOR");
        nota.peso = numeroDe(notas, "NF_PESO");
        ctes[*onde].notas.append(nota);
    }
    return ctes;
}

}  // namespace tarvo::conemb
