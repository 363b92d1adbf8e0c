#pragma once

namespace tarvo::ui {

class RegistroModulos;

// The report menu's status lists by period ("itemStatusCte", "itemStatusMdfe",
// "itemStatusCteOs") and trip report ("itemRelViagem"). Each dialog is made on first use and
// kept for the later ones. The shipped templates missing from the home's "Report" folder are
// put there first.
void registraModuloRelatorios(RegistroModulos& registro);

}  // namespace tarvo::ui
