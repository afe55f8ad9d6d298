#pragma once
// What the statement dialogs of the results and the trial balance share: the print panel of
// their .ui forms, the period names and the class-69 option stored in the
// setting "Cta69" of section "ApVorlanII".
#include <string>

class QWidget;

namespace vorlan::plugins::estados {

// Puts the print panel (printer, copies, orientation, page range, file and continuous-paper
// options, "&Preliminar", "&Aceptar", "&Cancelar") into `lugar`, a placeholder of the dialog's form.
void PonerPanelImpresion(QWidget& lugar);

// Selects the orientation for the viewer: "&Vertical" when continuous paper
// ("Imprimir en hoja&s continuas") is checked, "&Horizontal" otherwise.
void OrientacionPorPapel(QWidget& dialogo);

// The setting "Cta69": true when checked ("1"); absent reads "0".
bool LeerCta69();
void GrabarCta69(bool marcado);

// 0 "Apertura", 1 "Enero" ... 12 "Diciembre", 13 "Cierre"; any other index the empty text.
std::string NombrePeriodo(int indice);

} // namespace vorlan::plugins::estados
