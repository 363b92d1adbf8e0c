#pragma once

#include "relatorios/DadosRelatorio.h"
#include "relatorios/ModeloRelatorio.h"
#include "shell/ShellComBanco.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QVariantMap>

namespace tarvo::teste {

// Company 1 of a new home with its name and CNPJ and the report templates in "Report"; rows
// written by the test; the PDFs read back with poppler's tools.
class RelatoriosComBanco : public ShellComBanco {
protected:
    void SetUp() override
    {
        ShellComBanco::SetUp();
        home.executa(
            QStringLiteral("UPDATE EMPRESA SET RAZAO_EMP = 'TRANSPORTES EXEMPLO LTDA', CNPJ_EMP = '11222333000181' "
                           "WHERE COD_EMP = 1"));
        relatorios::InstalaModelos(pastaReport());
        contexto().vCodEmpresa = 1;
    }

    QString pastaReport() const { return QDir(home.pasta()).filePath(QStringLiteral("Report")); }

    void cliente(int cod, const QString& nome, const QString& cidade = QStringLiteral("CAMPINAS"),
                 const QString& uf = QStringLiteral("SP"))
    {
        home.insere(QStringLiteral("CLIENTE"), {{QStringLiteral("COD_CLI"), cod},
                                           {QStringLiteral("NOME_CLI"), nome},
                                           {QStringLiteral("CIDRES_CLI"), cidade},
                                           {QStringLiteral("ESTRES_CLI"), uf}});
    }

    // A CT-e of company 1 emitted on `dia` at 10:00; `extras` add or override columns. The
    // status columns are left NULL unless given.
    void cte(int cod, const QDate& dia, const QVariantMap& extras = {}, int empresa = 1)
    {
        QVariantMap colunas{{QStringLiteral("COD"), cod},
                            {QStringLiteral("COD_EMP"), empresa},
                            {QStringLiteral("MODELO"), 57},
                            {QStringLiteral("SERIE"), 1},
                            {QStringLiteral("NUMERO"), 1000 + cod},
                            {QStringLiteral("DH_EMI"), QDateTime(dia, QTime(10, 0))},
                            {QStringLiteral("CARGA_PRODUTO_PRED"), QStringLiteral("SOJA")}};
        for (auto it = extras.begin(); it != extras.end(); ++it)
            colunas.insert(it.key(), it.value());
        home.insere(QStringLiteral("CTE"), colunas);
    }

    void servico(int codCte, int ordem, double valor)
    {
        home.insere(QStringLiteral("CTE_SERVICOS"), {{QStringLiteral("COD_CTE"), codCte},
                                                {QStringLiteral("COD_EMP"), 1},
                                                {QStringLiteral("ORDEM"), ordem},
                                                {QStringLiteral("DESCRICAO"), QStringLiteral("FRETE")},
                                                {QStringLiteral("VALOR"), valor}});
    }

    // The value of `campo` in every row of a table, in order.
    static QStringList coluna(const relatorios::TabelaRelatorio& tabela, const QString& campo)
    {
        QStringList valores;
        for (int i = 0; i < tabela.linhas.size(); ++i)
            valores << tabela.valor(i, campo).toString();
        return valores;
    }

    // The text of each page of a PDF, in its layout.
    static QStringList paginasPdf(const QString& arquivo)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        p.waitForFinished(120000);
        QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
        if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
            paginas.removeLast();
        return paginas;
    }

    // The images of a PDF as pdfimages lists them, one line each.
    static QStringList imagensPdf(const QString& arquivo)
    {
        QProcess p;
        p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), arquivo});
        p.waitForFinished(120000);
        QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return linhas.mid(2);  // the two heading lines
    }
};

}  // namespace tarvo::teste
