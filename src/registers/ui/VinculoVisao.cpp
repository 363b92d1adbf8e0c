/*
 * Keeps a combo and one data set field in step through a look-up view: mostra selects the view row
 * whose key matches the field, and activating the combo writes the chosen row's key back. Every
 * connection uses the combo as context, so they end with it; the data set is captured by reference
 * and must outlive the combo.
 */
#include "registers/ui/VinculoVisao.h"

#include "db/DataSet.h"
#include "shell/ui/ComboFiltravel.h"
#include "shell/ui/TextoErro.h"

#include <QComboBox>

namespace tarvo::ui {

namespace {
bool mesmaChave(const QVariant& a, const QVariant& b)
{
    // Null on either side never matches; keys are compared as trimmed text, so a stored "12 "
    // matches the view key 12.
    return !a.isNull() && !b.isNull() && a.toString().trimmed() == b.toString().trimmed();
}
}  // namespace

void ligaComboVisao(QComboBox* combo, TFrameViews& views, TFrameViews::Visao visao, int colunaTexto,
                    const QString& chaveVisao, db::DataSet& dados, const QString& campo, Interacao& interacao)
{
    views.abre(visao);
    views.ligaCombo(combo, visao, colunaTexto);
    db::DataSet* linhas = views.dados(visao);
    const auto mostra = [combo, linhas, chaveVisao, &dados, campo] {
        int indice = -1;
        // Index -1 leaves the combo blank when the data set is closed, lacks the field or no view
        // row matches; the first match wins.
        if (dados.aberto() && dados.temCampo(campo)) {
            const QVariant valor = dados.valor(campo);
            for (int i = 0; i < linhas->quantidade() && indice < 0; ++i)
                if (mesmaChave(linhas->valorNaLinha(i, chaveVisao), valor))
                    indice = i;
        }
        combo->setCurrentIndex(indice);
    };
    QObject::connect(&dados, &db::DataSet::registroMudou, combo, mostra);
    QObject::connect(&dados, &db::DataSet::estadoMudou, combo, mostra);
    QObject::connect(&dados, &db::DataSet::valorMudou, combo, [mostra, campo](const QString& mudou) {
        if (mudou == campo.toUpper())
            mostra();
    });
    QObject::connect(combo, &QComboBox::activated, combo,
                     [linhas, chaveVisao, &dados, campo, &interacao, mostra](int i) {
                         // With no row to edit, the choice is undone by redisplaying the stored
                         // value.
                         if (!dados.editando() && (!dados.aberto() || dados.vazio())) {
                             mostra();
                             return;
                         }
                         executaProtegido(interacao, QStringLiteral("Quorvia - Erros"),
                                          [&] { dados.defineValor(campo, linhas->valorNaLinha(i, chaveVisao)); });
                         // mostra runs after the write either way, so a refused value snaps back
                         // to the field's stored one.
                         mostra();
                     });
    mostra();
    // A client's code is typed in the code box beside its name, never in the list of names.
    ComboFiltravel::CodigoDaLinha codigo;
    if (visao != TFrameViews::Visao::Clientes)
        codigo = [linhas, chaveVisao](int linha) { return linhas->valorNaLinha(linha, chaveVisao).toString(); };
    ComboFiltravel::instala(combo, std::move(codigo));
}

}  // namespace tarvo::ui
