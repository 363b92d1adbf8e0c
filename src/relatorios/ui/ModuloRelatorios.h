#pragma once

namespace tarvo::ui {

class RegistroModulos;

// The report menu's status lists by period ("itemStatusCte", "itemStatusMdfe",
// "itemStatusCteOs") and trip report ("itemRelViagem"). Each dialog is made on first use and
// kept for the later ones.
void registraModuloRelatorios(RegistroModulos& registro);

}  // namespace tarvo::ui
