/*
 * Opens the client look-up on the remembered search option. Each choice is turned into a code and
 * a name for the opener, and the option is saved when the window closes.
 */
#include "registers/ui/TFrmConsCli.h"

#include "registers/ConsultaClientes.h"
#include "registers/ui/ConsultasCadastros.h"

namespace tarvo::ui {

namespace {
DefinicaoConsulta noModoLembrado(const TDM& dm)
{
    DefinicaoConsulta d = consultas::clientes();
    d.opcaoInicial = ConsultaClientes::modoLembrado(dm);
    return d;
}
}  // namespace

TFrmConsCli::TFrmConsCli(TDM& dm, QWidget* parent) : TfrmConsSimples(dm, noModoLembrado(dm), parent), m_dm(dm)
{
    connect(this, &TfrmConsSimples::escolhido, this, [this](int alvo, const QVariantMap& linha) {
        // A missing column gives code 0 or an empty name.
        emit clienteEscolhido(alvo, linha.value(QStringLiteral("COD_CLI")).toInt(),
                              linha.value(QStringLiteral("NOME_CLI")).toString());
    });
}

void TFrmConsCli::done(int resultado)
{
    // The option is saved before the base class closes, whatever the result, so a cancelled
    // look-up also remembers it.
    ConsultaClientes::lembraModo(m_dm, opcaoAtual());
    TfrmConsSimples::done(resultado);
}

}  // namespace tarvo::ui
