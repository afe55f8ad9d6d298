#pragma once
// How the register builders read a journal line's values: empty text for a null, amounts that
// are zero when null, and the dates that count (not null, not blank, not the empty date).
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "db/currency.h"
#include "db/value.h"

namespace vorlan::common::registros {

std::string texto(const db::Value& v);
std::string recortado(const db::Value& v);
db::Currency importe(const db::Value& v);
// importe of the values of one field over a walk's lines, a value converted once while it
// repeats: for a field most lines share whose conversion is costly (the exchange rate, a double).
class ImporteRepetido {
public:
    db::Currency operator()(const db::Value& v) {
        if (v != ultimo_) {
            importe_ = importe(v);
            ultimo_ = v;
        }
        return importe_;
    }

private:
    db::Value ultimo_ = db::Value::null();   // importe of null: zero
    db::Currency importe_;
};
bool blanco(std::string_view t);
// A date that counts: not null, not blank, not the empty date 01/01/1980.
std::optional<db::Date> fecha(const db::Value& v);
// The generic auxiliary "99999" (various) carries its taxpayer number in the last eleven
// characters of the line's text, when they read as a number above zero: the name before them and
// the number; otherwise the whole text and no number.
std::pair<std::string, std::string> NombreVarios(const std::string& detalle);
// Zero once shown with two decimals.
bool ceroADosDecimales(db::Currency c);

} // namespace vorlan::common::registros
