#pragma once

#include "exportacao/conemb/ExportacaoConemb.h"
#include "shell/ShellComBanco.h"

#include <QByteArray>
#include <QDateTime>
#include <QVariantMap>

namespace tarvo::teste {

// Company 1 as a carrier of São Paulo, a sender with two recipients and the CT-es of March 2025
// whose files are computed by hand in esperados/ (CT-e 42 with two NF-e, CT-e 44 to a recipient with
// an alphanumeric CNPJ), plus those the selection must leave out. The clock stands at 16/03/2025 14:05.
class ConembComBanco : public ShellComBanco {
protected:
    void SetUp() override;

    void cliente(int cod, const QString& nome, const QString& cnpj, const QString& uf,
                 const QString& geraConemb = QStringLiteral("N"));
    // A CT-e of company 1: the columns given over those of an authorized CT-e.
    void cte(const QVariantMap& colunas);
    void nota(int codCte, int ordem, const QVariantMap& colunas);
    void carga(int codCte, int ordem, double quantidade);
    void veiculo(int codCte, int ordem, int codVeiculo);
    void executa(const QString& sql, const QVariantMap& parametros = {}) { home.executa(sql, parametros); }

    conemb::ExportacaoConemb exportacao();
    QString pastaMarco() const;
    static QByteArray esperado(const QString& nome);
    static QByteArray le(const QString& caminho);
    // The independent layout checker on the files; its complaints, empty when sound.
    static QString verifica(const QStringList& arquivos);

    static const QDateTime kAgora;
    static const conemb::FiltroConemb kMarco;
};

}  // namespace tarvo::teste
