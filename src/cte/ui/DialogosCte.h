/*
 * Declares one factory for each CT-e list dialog. Each returns a fresh TfrmDialogoLista::Definicao
 * by value, which the emission window hands to a new TfrmDialogoLista every time a list panel
 * opens its dialog.
 */
#pragma once

#include "cte/ui/TfrmDialogoLista.h"

namespace tarvo::ui {

// The dialogs of the CT-e lists.
namespace dialogos {
TfrmDialogoLista::Definicao quantCarga();
TfrmDialogoLista::Definicao notaFiscal();
TfrmDialogoLista::Definicao nfe();
TfrmDialogoLista::Definicao outrosDocumentos();
TfrmDialogoLista::Definicao seguro();
TfrmDialogoLista::Definicao produtoPerigoso();
TfrmDialogoLista::Definicao veiculosNovos();
TfrmDialogoLista::Definicao servicos();
TfrmDialogoLista::Definicao obsFisco();
TfrmDialogoLista::Definicao obsContribuinte();
TfrmDialogoLista::Definicao valePedagio();
TfrmDialogoLista::Definicao balsas();
TfrmDialogoLista::Definicao docAnteriorEletronico();
TfrmDialogoLista::Definicao docAnteriorPapel();
}  // namespace dialogos

}  // namespace tarvo::ui
