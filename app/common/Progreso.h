#pragma once
// The progress bar of the main window's status bar (tool "ctlProgress", bar "vsProgress"): long
// loops show how far they are, 0 to 100 with the percentage written on it.
#include <cstdint>

class QMainWindow;
class QProgressBar;

namespace vorlan::app {

// The bar of the window's status bar, made there (hidden) on first use.
QProgressBar* BarraProgreso(QMainWindow* principal);
// The percentage last shown (PorcentajeProgreso); 0 at start.
std::int16_t PorcentajeProgreso();

// Shows the bar at 0% ("0%").
void MostrarProgreso(QMainWindow* principal);
// The whole percentage of `hecho` over `total`; (0, 0) changes nothing. A zero total with a
// done count throws std::domain_error and leaves the bar as it was.
void ProgresoPorcentaje(QMainWindow* principal, std::int32_t hecho, std::int32_t total);
// Hides the bar, at 0 and without caption.
void OcultarProgreso(QMainWindow* principal);

} // namespace vorlan::app
