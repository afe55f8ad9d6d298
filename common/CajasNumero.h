#pragma once
// Typed numbers read from the boxes of a window through the one checked reader (db/numero.h):
// a text that is not a number of the column is refused with a Spanish message naming the field,
// and the focus stays in (goes back to) the box with its text selected, so that nothing is saved.
#include <optional>
#include <string>

#include "db/currency.h"
#include "db/numero.h"

class QLineEdit;
class QWidget;

namespace vorlan::app {

// The name of a field for a message: the caption given, or the caption of the label that
// names the box (its buddy), without the "&" of the accelerator and a closing ":"; the
// box's own name when neither.
std::string NombreCampo(const QWidget* caja, const std::string& caption = {});

// The value of a box, nothing after the message (a text that is no number, or a number the
// column cannot hold, is refused alike). An empty box is 0.
std::optional<db::Currency> ImporteCaja(QLineEdit* caja, const std::string& campo = {}, int decimales = 2);
std::optional<double> TasaCaja(QLineEdit* caja, const std::string& campo = {}, int decimales = 6);
std::optional<double> CantidadCaja(QLineEdit* caja, const std::string& campo, int decimales);
// The check alone: true when the box holds a number of `decimales` decimals (or nothing) that a
// column of the kind can hold.
bool NumeroCajaValido(QLineEdit* caja, const std::string& campo, int decimales,
                      db::ClaseNumero clase = db::ClaseNumero::Cantidad);

// The refusal of a typed text (a grid cell, a text read elsewhere): the message, nothing more.
void RechazarNumero(const std::string& campo, const std::string& texto, int decimales);

} // namespace vorlan::app
