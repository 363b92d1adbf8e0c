/*
 * Checks that the CT-e engine signs with a company certificate held on a SoftHSM2 token reached
 * through PKCS#11. The fixture builds the token before the database shell, then points the
 * company's CT-e parameters at the module and at the test certificate's serial, leaving no stored
 * PIN. The test signs twice, answers the PIN prompt first wrongly and then correctly, and checks
 * that exactly one error was shown and that no second prompt came.
 */
#include "TokenTeste.h"

#include "cte/motor/ComponentesCTe.h"
#include "engine/cte/FiscCTe.h"
#include "engine/seguranca/DispositivoPkcs11.h"
#include "shell/ShellComBanco.h"

using namespace tarvo;

namespace {

class CertificadoDaEmpresaNoToken : public teste::ShellComBanco {
protected:
    void SetUp() override
    {
        // token_ is a member, so it is built before SetUp runs. Stopping here keeps a broken token
        // from surfacing later as a signing failure.
        ASSERT_TRUE(token_.erro().isEmpty()) << token_.erro().toStdString();
        ShellComBanco::SetUp();
        Contexto& ctx = contexto();
        ctx.vCodEmpresa = 1;
        ctx.vCnpjEmpresa = QStringLiteral("11222333000181");
        ctx.vCnpjEmp = ctx.vCnpjEmpresa;
        // The module path goes into the INI file. The parameters table gets 'pkcs11:' as the path,
        // a NULL password and the serial of the "empresa" certificate.
        dm->GravaIni(QStringLiteral("cnfquiral.ini"), QStringLiteral("CERTIFICADO"), teste::TokenTeste::Modulo(),
                     QStringLiteral("ModuloPKCS11"));
        home.executa(QStringLiteral("UPDATE PARAMETROS_CTE SET CERTIFICADO_CAMINHO = 'pkcs11:', SENHA = NULL, "
                                    "CERTIFICADO_SERIE = '") +
                     teste::SeriePki(QStringLiteral("empresa")) + QStringLiteral("' WHERE COD_EMP = 1"));
    }

    TDFeSSL& ssl() const { return cte::ComponentesCTe::de(*dm).fisc().SSL; }

    // Signs a fixed text with SHA-256, then verifies it with the same certificate; true only when
    // both steps succeed.
    bool Assina() const
    {
        const QByteArray assinatura =
            ssl().CalcHash(QByteArrayLiteral("CT-e"), TSSLDgst::dgstSHA256, TSSLHashOutput::outBinary, true);
        return ssl().ValidarHash(QByteArrayLiteral("CT-e"), TSSLDgst::dgstSHA256, assinatura, true);
    }

    teste::TokenTeste token_;
};

TEST_F(CertificadoDaEmpresaNoToken, PinPedidoAoOperadorUmaVezEErradoAvisado)
{
    cte::ComponentesCTe::de(*dm).CarregaParametros(false);
    // Answers to PIN prompts, used in order: the first is wrong and the second is kPin.
    operador.senhas << QStringLiteral("0000") << QString::fromLatin1(teste::TokenTeste::kPin);

    EXPECT_TRUE(Assina());
    // Each send applies the parameters again: the device stays open, the PIN is not asked again.
    cte::ComponentesCTe::de(*dm).AplicaParametros(false);
    EXPECT_TRUE(Assina());

    // Both answers used up plus a single ERRO message means the wrong PIN was reported once, the
    // right one was asked for next, and the second signing asked for nothing.
    EXPECT_EQ(ssl().GetCertTipo(), TSSLTipoCertificado::tpcA3);
    EXPECT_TRUE(operador.senhas.isEmpty()) << "o PIN errado e o certo";
    ASSERT_EQ(operador.mensagens.size(), 1);
    EXPECT_EQ(operador.mensagens[0].mensagem, seguranca::mensagens_dispositivo::kPinErrado);
    EXPECT_EQ(operador.mensagens[0].tipo, QStringLiteral("ERRO"));
}

}  // namespace
