#pragma once

#include "EmpresaSpedTeste.h"
#include "shell/ShellComBanco.h"

#include <QDateTime>
#include <QProcess>
#include <QVariantMap>

namespace tarvo::teste {

// Company 1 of a new home with the data the file needs, and rows of clients, CT-e and CT-e OS
// written by the test.
class SpedComBanco : public ShellComBanco {
protected:
    void SetUp() override
    {
        ShellComBanco::SetUp();
        completaEmpresa();
    }

    // Company 1 with its identification and the accountant's data.
    void completaEmpresa() { completaEmpresaSped(home); }

    // Inserts a row with the given columns.
    void insere(const QString& tabela, const QVariantMap& colunas)
    {
        home.insere(tabela, colunas);
    }

    // An authorized CT-e of company 1, series 1, with ICMS; `extras` override or add columns.
    void cteAutorizado(int cod, int numero, const QDateTime& emissao, const QString& chave, QVariantMap extras = {})
    {
        QVariantMap colunas{{QStringLiteral("COD"), cod},
                            {QStringLiteral("COD_EMP"), 1},
                            {QStringLiteral("MODELO"), 0},
                            {QStringLiteral("SERIE"), 1},
                            {QStringLiteral("NUMERO"), numero},
                            {QStringLiteral("DH_EMI"), emissao},
                            {QStringLiteral("MODO"), 0},
                            {QStringLiteral("CFOP"), 6353},
                            {QStringLiteral("INI_IBGE"), 3550308},
                            {QStringLiteral("FIM_IBGE"), 3304557},
                            {QStringLiteral("COM_TOMADOR"), 3},
                            {QStringLiteral("COD_DESTINATARIO"), 42},
                            {QStringLiteral("COD_REMETENTE"), 44},
                            {QStringLiteral("VALOR_PRESTACAO"), 1500.0},
                            {QStringLiteral("CST"), QStringLiteral("00")},
                            {QStringLiteral("BC"), 1500.0},
                            {QStringLiteral("P_ICMS"), 12.0},
                            {QStringLiteral("V_ICMS"), 180.0},
                            {QStringLiteral("ENVIO_CHAVE"), chave},
                            {QStringLiteral("ENVIO_STATUS_TRANSMITIDA"), QStringLiteral("S")},
                            {QStringLiteral("ENVIO_STATUS_RECEBIDO"), QStringLiteral("S")},
                            {QStringLiteral("PROTOCOLO"), QStringLiteral("135260000000%1").arg(cod)}};
        for (auto it = extras.begin(); it != extras.end(); ++it)
            colunas.insert(it.key(), it.value());
        insere(QStringLiteral("CTE"), colunas);
    }

    // Every message with its detail, for a failure's report.
    std::string relato() const
    {
        QStringList textos;
        for (const auto& m : operador.mensagens)
            textos << m.mensagem + QLatin1Char(' ') + m.detalhe;
        return textos.join(QLatin1Char('\n')).toStdString();
    }

    // The independent checker's verdict on a file: empty when sound, else its complaints.
    static QString verificacao(const QString& arquivo)
    {
        QProcess python;
        python.setProcessChannelMode(QProcess::MergedChannels);
        python.start(QStringLiteral(TARVO_PYTHON), {QStringLiteral(TARVO_SPED_TESTES "/verifica_efd.py"), arquivo});
        if (!python.waitForFinished(120000) || python.exitCode() != 0)
            return QStringLiteral("verificador: ") + QString::fromUtf8(python.readAll());
        return {};
    }
};

}  // namespace tarvo::teste
