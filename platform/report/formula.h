#pragma once
// The formula language of report definitions: record selection, formula fields, group keys,
// conditions of bands and items, and the values that items print.
//
//   {Alias.Field}   a field of a report table        {?NAME}   a parameter field
//   {@Name}         a formula field                  'text' or "text" (a doubled quote is one)
//   {#Name}         the running value of the sum item named Name
//   12, 3.5         numbers                          True, False
//   CDATE('dd/mm/yyyy')                              IIf(condition, then, else)
//   = <> < > <= >=   And Or Not   x IN a TO b   + - * /   & (joins as text)   ( )
//
// Keywords and names compare without regard to case. Text compares case-insensitively and
// blind to trailing blanks, as the databases do.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "db/value.h"

namespace vorlan::report {

// Every failure of the report layer: a number and a description, shown as "n description".
class ErrorReporte : public std::runtime_error {
public:
    ErrorReporte(int numero, const std::string& descripcion) : std::runtime_error(descripcion), numero_(numero) {}
    int numero() const { return numero_; }
    // "numero descripcion", the text of the error box.
    std::string texto() const { return std::to_string(numero_) + " " + what(); }

private:
    int numero_;
};

// Error numbers of the report layer.
namespace errores {
inline constexpr int Formula = 20501;        // a formula that does not parse or evaluate
inline constexpr int Definicion = 20502;     // a missing or unreadable definition
inline constexpr int Tabla = 20503;          // a table or field that the database does not have
inline constexpr int Parametro = 20504;      // a parameter field that does not exist
inline constexpr int Impresora = 20505;      // no printer, or a printer that cannot print
inline constexpr int Archivo = 20506;        // an output file that cannot be written
inline constexpr int Orden = 20507;          // a sort field that the report does not have
} // namespace errores

// What a formula reads while it is evaluated.
struct ContextoFormula {
    std::function<db::Value(std::string_view alias, std::string_view campo)> campo;
    std::function<db::Value(std::string_view nombre)> parametro;
    std::function<db::Value(std::string_view nombre)> formula;
    std::function<db::Value(std::string_view nombre)> suma;
    // For a formula fixed for a run (Formula::fijada), when both are given: the place of a field
    // in the rows the report reads (-1 when it has none) and the row read now (null: none), so
    // that the fixed formula reads its fields straight from the row, as `campo` reads them.
    std::function<int(std::string_view alias, std::string_view campo)> columna;
    const db::Value* const* fila = nullptr;
};

class Formula {
public:
    struct Nodo;
    Formula() = default;
    // Parses a formula; throws ErrorReporte(errores::Formula) with the position of the fault.
    explicit Formula(std::string_view texto);
    ~Formula();
    Formula(Formula&&) noexcept;
    Formula& operator=(Formula&&) noexcept;
    Formula(const Formula&) = delete;
    Formula& operator=(const Formula&) = delete;

    bool vacia() const { return !raiz_; }
    const std::string& texto() const { return texto_; }
    // An empty formula gives an empty value.
    db::Value evaluar(const ContextoFormula& c) const;
    // The {Alias.Field} references, in order of appearance (alias, field).
    std::vector<std::pair<std::string, std::string>> campos() const;
    // The comparisons of a field with a text that the whole formula requires (the terms joined by
    // And at its top: {Alias.Field} = 'text', and the bounds >=, <=, >, < and IN 'a' TO 'b'), as
    // alias, field, text and comparison ("=", ">=", "<=", ">", "<"; the field on its left): a
    // reader may leave out beforehand the rows that fail them.
    struct Igualdad {
        std::string alias, campo, texto;
        std::string comparacion = "=";
    };
    std::vector<Igualdad> igualdadesDeTexto() const;
    // A copy for one run of a report, whose parameter values stay: every part that reads no
    // field, formula field nor sum is worked out once through `c` (its parameters) and kept as its
    // value, and an IIf whose condition is such a part is the branch that condition takes. The
    // copy gives the values the formula gives. A part that cannot be worked out is kept as it is,
    // to fail where it is evaluated; a field the context places is read from the row. The text
    // stays the formula's.
    Formula fijada(const ContextoFormula& c) const;

private:
    Formula(std::string texto, std::unique_ptr<Nodo> raiz);
    std::string texto_;
    std::unique_ptr<Nodo> raiz_;
};

// A caller's value written as a formula literal: text between single quotes with every quote
// doubled, numbers and currency as plain numbers, dates as CDATE('dd/mm/yyyy'), booleans as
// True or False. Values from outside reach a selection formula only through this.
std::string CitarEnFormula(const db::Value& v);

// Orders two values as formulas and sorts do: numbers by value, dates by date, text
// case-insensitively and blind to trailing blanks. -1, 0 or 1.
int CompararValores(const db::Value& a, const db::Value& b);

// True when the value counts as true in a condition (a Boolean true, a non-zero number).
bool EsVerdadero(const db::Value& v);

} // namespace vorlan::report
