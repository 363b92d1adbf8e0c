#include "registers/ui/TFrmConsCli.h"

#include "db/DataSet.h"
#include "registers/ConsultaClientes.h"
#include "shell/ui/GradeConsulta.h"

#include <QKeyEvent>

namespace tarvo::ui {

TFrmConsCli::TFrmConsCli(TDM& dm, QWidget* parent) : TfrmConsSimples(dm, parent)
{
    setObjectName(QStringLiteral("FrmConsCli"));
    setWindowTitle(QStringLiteral("Consulta de Cliente"));
    defineColunas({{QStringLiteral("COD_CLI"), QStringLiteral("CÓDIGO")},
                   {QStringLiteral("NOME_CLI"), QStringLiteral("NOME")},
                   {QStringLiteral("CNPJ_CLI"), QStringLiteral("CPF/CNPJ")},
                   {QStringLiteral("CIDRES_CLI"), QStringLiteral("CIDADE")},
                   {QStringLiteral("TELRES_CLI"), QStringLiteral("TELEFONE")},
                   {QStringLiteral("NASCIMENTO_CLI"), QStringLiteral("NASCIMENTO")}});
    defineOpcoes({{QStringLiteral("CÓDIGO"), QStringLiteral("Código"), QStringLiteral("9")},
                  {QStringLiteral("NOME"), QStringLiteral("Nome"), {}},
                  {QStringLiteral("CNPJ/CPF"), QStringLiteral("CNPJ/CPF"), {}}},
                 ConsultaClientes::modoLembrado(dm));
    grade()->installEventFilter(this);
    connect(this, &TfrmConsSimples::escolhido, this, [this](int alvo, const QVariantMap& linha) {
        emit clienteEscolhido(alvo, linha.value(QStringLiteral("COD_CLI")).toInt(),
                              linha.value(QStringLiteral("NOME_CLI")).toString());
    });
}

PesquisaSql TFrmConsCli::pesquisa(int modo, const QString& texto) const
{
    return ConsultaClientes::pesquisa(static_cast<ConsultaClientes::Modo>(modo), texto);
}

void TFrmConsCli::done(int resultado)
{
    ConsultaClientes::lembraModo(dmConsulta(), opcaoAtual());
    TfrmConsSimples::done(resultado);
}

bool TFrmConsCli::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == grade() && evento->type() == QEvent::KeyPress && dados().aberto()) {
        const QString texto = static_cast<QKeyEvent*>(evento)->text();
        if (texto.size() == 1 && texto[0].isLetter()) {
            for (int i = 0; i < dados().quantidade(); ++i) {
                if (dados()
                        .valorNaLinha(i, QStringLiteral("NOME_CLI"))
                        .toString()
                        .startsWith(texto, Qt::CaseInsensitive)) {
                    dados().irPara(i);
                    break;
                }
            }
            return true;
        }
    }
    return TfrmConsSimples::eventFilter(objeto, evento);
}

}  // namespace tarvo::ui
