/*
 * Tests MonitorStatusServico, which reports the authorizer's service status for the company's UF
 * through RegistroModulos::mostraStatusServico. PainelGravado records each text and tip pair it
 * receives, so the test reads the panel's history in order. Without a certificate, the monitor
 * writes one line naming what is missing. After a certificate is set, a restart shows
 * "consultando..." and then a result.
 */
#include "AmbienteCte.h"
#include "ApoioWebServices.h"
#include "Pki.h"
#include "cte/motor/ComponentesCTe.h"
#include "cte/transmissao/ui/MonitorStatusServico.h"
#include "engine/cte/FiscCTe.h"
#include "shell/principal/menu/RegistroModulos.h"
#include "support/Ambiente.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::teste;

namespace {

// The main window as the monitor sees it: only the status panel matters.
class PainelGravado : public ui::RegistroModulos {
public:
    explicit PainelGravado(TDM& dm) : m_dm(dm) {}
    TDM& dm() override { return m_dm; }
    // Any call throws, so the monitor must get by without the worker list.
    TListaMultiThread& trabalhadores() override { throw std::logic_error("sem trabalhadores"); }
    QWidget* janela() override { return nullptr; }
    void liga(const QString&, std::function<void()>) override {}
    void habilitaPor(const QString&, bool ModulosHabilitados::*) override {}
    void aoCarregarEmpresa(std::function<void()>) override {}
    void defineBackupAoSair(std::function<bool()>) override {}
    // Each call appends "texto|dica"; an empty tip still leaves the bar, as in "SEFAZ SP:
    // consultando...|".
    void mostraStatusServico(const QString& texto, const QString& dica) override { textos << texto + u'|' + dica; }
    void mostraFaixa(const QString&) override {}

    QStringList textos;

protected:
    void abreFilha(const std::type_info&, const std::function<QWidget*()>&) override {}

private:
    TDM& m_dm;
};

TEST(MonitorStatusServicoTest, SemCertificadoDizOQueFaltaESemConsultar)
{
    AmbienteCte ambiente;
    cte::TFiscCTe& fisc = cte::ComponentesCTe::de(*ambiente.dm).fisc();
    fisc.Configuracoes.WebServices.setUF(QStringLiteral("SP"));
    // Both the PFX file and the serial number are cleared, so no certificate source is left.
    fisc.Configuracoes.Certificados.setArquivoPFX({});
    fisc.Configuracoes.Certificados.setNumeroSerie({});
    PainelGravado painel(*ambiente.dm);
    ui::MonitorStatusServico monitor(*ambiente.dm, painel, nullptr);

    monitor.reinicia();
    // After 300 ms exactly one text is expected: the missing-certificate line and nothing else.
    QTest::qWait(300);
    ASSERT_EQ(painel.textos.size(), 1);
    EXPECT_EQ(painel.textos.first(),
              QStringLiteral("SEFAZ SP: certificado digital não configurado|Nenhum certificado digital foi escolhido "
                             "para esta empresa. Escolha-o em Config › Configurações da empresa › Certificado."));

    // Once a certificate is chosen, the next round asks the authorizer. (The simulator is shared
    // with tests running beside this one, so its request count proves nothing here: the panel
    // says "consultando..." only before a query.)
    fisc.Configuracoes.Certificados.setArquivoPFX(ArquivoPki(QStringLiteral("empresa.pfx")));
    fisc.Configuracoes.Certificados.setSenha(senhaPfx());
    monitor.reinicia();
    // Waits up to 20 seconds for the query line and the answer; the third text must not mention
    // the certificate.
    ASSERT_TRUE(QTest::qWaitFor([&] { return painel.textos.size() >= 3; }, 20000));
    EXPECT_EQ(painel.textos.at(1), QStringLiteral("SEFAZ SP: consultando...|"));
    EXPECT_FALSE(painel.textos.at(2).contains(QStringLiteral("certificado"))) << painel.textos.at(2).toStdString();
}

}  // namespace
