/*
 * Fills the period and level lists with numbers as item data, and turns a choice or a period back
 * into a number or a title.
 */
#include "ListasReporte.h"

#include "clsCadenas.h"
#include "db/text.h"

namespace vorlan::common {

void LlenarPeriodos(QComboBox& lista, int desde, int hasta) {
    // NombreMes is asked for one less than the period: period 2 asks for 1.
    for (int p = desde; p <= hasta; ++p) lista.addItem(QString::fromStdString(clsCadenas::NombreMes(p - 1)), p);
}

void LlenarNiveles(QComboBox& lista, const std::string& todos, std::string_view niveles) {
    lista.addItem(QString::fromStdString(todos), 0);
    int suma = 0;
    for (char c : niveles) {
        if (c < '0' || c > '9') continue;
        // Levels are increments: "212" gives items of 2, 3 and 5 digits.
        suma += c - '0';
        lista.addItem(QString::fromStdString(clsCadenas::PadLeft(std::to_string(suma), 2, " ") + " Dígitos"), suma);
    }
}

int DatoElegido(const QComboBox& lista) {
    return lista.currentIndex() < 0 ? 0 : lista.currentData().toInt();
}

std::string NombrePeriodoReporte(int periodo) {
    if (periodo == 1) return "1 DE ENERO";
    if (periodo == 14) return "31 DE DICIEMBRE";
    return db::text::upper(clsCadenas::NombreMes(periodo - 1));
}

} // namespace vorlan::common
