/*
 * Drives one progress bar, found by its object name in the main window and created when absent. A
 * run goes from MostrarProgreso through repeated ProgresoPorcentaje calls to OcultarProgreso.
 */
#include "common/Progreso.h"

#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <cmath>
#include <stdexcept>

namespace vorlan::app {

namespace {
// Shared by all windows; ProgresoPorcentaje writes it and OcultarProgreso zeroes it.
std::int16_t porcentaje = 0;
}

QProgressBar* BarraProgreso(QMainWindow* principal) {
    if (!principal) throw std::invalid_argument("Sin ventana principal para el progreso");
    auto* barra = principal->findChild<QProgressBar*>(QStringLiteral("vsProgress"));
    if (!barra) {
        barra = new QProgressBar(principal->statusBar());
        barra->setObjectName(QStringLiteral("vsProgress"));
        barra->setRange(0, 100);
        barra->setMaximumWidth(200);
        barra->setTextVisible(true);
        barra->setFormat(QString());
        // The status bar becomes the parent, so Qt deletes the bar with it.
        barra->setVisible(false);
        principal->statusBar()->addPermanentWidget(barra);
        barra->setVisible(false);
    }
    return barra;
}

std::int16_t PorcentajeProgreso() { return porcentaje; }

void MostrarProgreso(QMainWindow* principal) {
    QProgressBar* b = BarraProgreso(principal);
    b->setValue(0);
    b->setFormat(QStringLiteral("0%"));
    b->setVisible(true);
}

void ProgresoPorcentaje(QMainWindow* principal, std::int32_t hecho, std::int32_t total) {
    if (hecho == 0 && total == 0) return;
    if (total == 0) throw std::domain_error("División por cero");
    QProgressBar* b = BarraProgreso(principal);
    // Rounded down: 1 of 3 shows 33, and 100 appears only when `hecho` reaches `total`.
    const auto p = static_cast<std::int16_t>(std::floor(static_cast<double>(hecho) / total * 100.0));
    if (p != porcentaje) porcentaje = p;
    // Only the bar is capped: 3 of 2 fills it to 100 while the caption reads "150%".
    b->setValue(std::min<int>(porcentaje, b->maximum()));
    b->setFormat(QString::number(porcentaje) + QStringLiteral("%"));
}

void OcultarProgreso(QMainWindow* principal) {
    porcentaje = 0;
    QProgressBar* b = BarraProgreso(principal);
    b->setValue(0);
    b->setFormat(QString());
    b->setVisible(false);
}

} // namespace vorlan::app
