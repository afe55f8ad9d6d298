/*
 * Parses the text of a formula into a tree and works out its value against a context whose
 * callbacks supply fields, parameters, other formulas and sums. Lector cuts the text into tokens,
 * Analizador builds the tree with one method per level of precedence, and Evaluador walks it. A
 * formula can also be copied for one context: constant parts are worked out beforehand, fields
 * become places in a row, and long runs of + and - become a single node. Such a copy must give the
 * same values as the original, so the rules in aritmetica, eval and serie have to change together.
 * The tree is also searched for its fields and for comparisons with texts.
 */
#include "report/formula.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "db/currency.h"
#include "db/date.h"
#include "db/text.h"

#include <QString>

namespace vorlan::report {

using db::Currency;
using db::Date;
using db::Value;
using K = Value::Kind;

// One struct serves all kinds of node, and `tipo` decides which members count. The evaluator
// indexes `hijos` without checking, so whoever builds a node must supply the right number: one for
// Unario and Trim, two for Binario and Right, three for Rango and IIf.
struct Formula::Nodo {
    enum class Tipo { Literal, Campo, Parametro, FormulaRef, SumaRef, Unario, Binario, Rango, IIf, Trim, Right, Columna, Serie };
    Tipo tipo = Tipo::Literal;
    int columna = -1;               // for Columna: a field's place in the row
    std::string op;                 // operator, or the field/parameter/formula name
    enum class Operador : unsigned char { Ninguno, Y, O, Une, Mas, Menos, Por, Entre, Igual, Distinto, Menor, Mayor, MenorIgual, MayorIgual };
    Operador operador = Operador::Ninguno;   // the operator of a Binario, known once parsed
    // For Serie (made in a fixed copy): a + b - c ... worked out from left to right as the
    // Binario nodes it stands for; the operator (Mas or Menos) before each term but the first.
    std::vector<Operador> signos;
    std::string alias;              // for Campo
    Value valor;                    // for Literal
    std::vector<std::unique_ptr<Nodo>> hijos;
};

namespace {

// Faults from here carry errores::Formula. The loader of definitions tells them by that number
// from names missing in a definition.
[[noreturn]] void falla(const std::string& texto) { throw ErrorReporte(errores::Formula, texto); }

enum class Tok { Fin, Numero, Cadena, Ref, Nombre, Op, AbreP, CierraP, Coma };

// `pos` counts from 0; the messages add 1.
struct Token {
    Tok tipo = Tok::Fin;
    std::string texto;
    std::size_t pos = 0;
};

// Holds one token ahead: the constructor reads the first, and tomar() hands it over and reads the
// next. The text is held as a view, so it must outlive the reader.
class Lector {
public:
    explicit Lector(std::string_view s) : s_(s) { avanzar(); }
    const Token& actual() const { return t_; }
    // Copied before moving on, because avanzar() overwrites the current token.
    Token tomar() {
        Token t = t_;
        avanzar();
        return t;
    }
    // Keywords match in any case, but only as bare names: 'And' in quotes is a text and never an
    // operator.
    bool esPalabra(std::string_view p) const { return t_.tipo == Tok::Nombre && db::text::equalsNoCase(t_.texto, p); }
    bool esOp(std::string_view o) const { return t_.tipo == Tok::Op && t_.texto == o; }
    // The position is that of the current token. Once a token has been taken, the message points
    // to the one after it; code that wants the earlier place must keep its `pos`.
    [[noreturn]] void error(const std::string& que) const {
        falla("Error en la fórmula, posición " + std::to_string(t_.pos + 1) + ": " + que);
    }

private:
    // At the end of the text the token is Fin, placed just after the last character. Further calls
    // leave it so, which lets the parser look at the end as often as it likes.
    void avanzar() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
        t_ = Token{};
        t_.pos = i_;
        if (i_ >= s_.size()) return;
        char c = s_[i_];
        if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && i_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_ + 1])))) {
            // Digits and dots are taken together without counting the dots. "1.2.3" becomes one
            // token, and it is Currency::parse that refuses it later.
            std::size_t j = i_;
            while (j < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[j])) || s_[j] == '.')) ++j;
            t_ = {Tok::Numero, std::string(s_.substr(i_, j - i_)), i_};
            i_ = j;
        } else if (c == '\'' || c == '"') {
            // A quote is written inside a text by doubling it: 'D''Or' gives D'Or. The other kind
            // of quote needs no doubling.
            std::string v;
            std::size_t j = i_ + 1;
            for (;;) {
                if (j >= s_.size()) falla("Error en la fórmula, posición " + std::to_string(i_ + 1) + ": texto sin cerrar");
                if (s_[j] == c) {
                    if (j + 1 < s_.size() && s_[j + 1] == c) { v += c; j += 2; continue; }
                    break;
                }
                v += s_[j++];
            }
            t_ = {Tok::Cadena, v, i_};
            i_ = j + 1;
        } else if (c == '{') {
            // Everything up to the first } belongs to the reference, blanks and accents included,
            // so a field name need not be a valid bare name. What is inside gets sorted out in
            // primario.
            std::size_t j = s_.find('}', i_);
            if (j == std::string_view::npos) falla("Error en la fórmula, posición " + std::to_string(i_ + 1) + ": falta }");
            t_ = {Tok::Ref, std::string(s_.substr(i_ + 1, j - i_ - 1)), i_};
            i_ = j + 1;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t j = i_;
            while (j < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[j])) || s_[j] == '_')) ++j;
            t_ = {Tok::Nombre, std::string(s_.substr(i_, j - i_)), i_};
            i_ = j;
        } else if (c == '(') { t_ = {Tok::AbreP, "(", i_}; ++i_; }
        else if (c == ')') { t_ = {Tok::CierraP, ")", i_}; ++i_; }
        else if (c == ',') { t_ = {Tok::Coma, ",", i_}; ++i_; }
        else {
            // Operators of two characters are tried first; otherwise "<=" would be read as "<"
            // followed by "=". At the last character substr() gives just one, which matches none
            // of them.
            std::string_view dos = s_.substr(i_, 2);
            if (dos == "<>" || dos == "<=" || dos == ">=") { t_ = {Tok::Op, std::string(dos), i_}; i_ += 2; }
            else if (std::string_view("=<>+-*/&").find(c) != std::string_view::npos) { t_ = {Tok::Op, std::string(1, c), i_}; ++i_; }
            else falla("Error en la fórmula, posición " + std::to_string(i_ + 1) + ": carácter no válido '" + std::string(1, c) + "'");
        }
    }

    std::string_view s_;
    std::size_t i_ = 0;
    Token t_;
};

using NodoP = std::unique_ptr<Formula::Nodo>;

NodoP nodo(Formula::Nodo::Tipo t, std::string op = {}) {
    auto n = std::make_unique<Formula::Nodo>();
    n->tipo = t;
    n->op = std::move(op);
    return n;
}

Formula::Nodo::Operador operadorDe(std::string_view op) {
    using O = Formula::Nodo::Operador;
    // "and" and "or" are in lower case because the parser passes them so, whatever the case in the
    // formula.
    static constexpr std::pair<std::string_view, O> kOperadores[]{
        {"and", O::Y},   {"or", O::O},    {"&", O::Une},     {"+", O::Mas},       {"-", O::Menos},
        {"*", O::Por},   {"/", O::Entre}, {"=", O::Igual},   {"<>", O::Distinto}, {"<", O::Menor},
        {">", O::Mayor}, {"<=", O::MenorIgual}, {">=", O::MayorIgual}};
    for (const auto& [texto, o] : kOperadores)
        if (texto == op) return o;
    // Reached only by a text outside the table, and the parser passes none. A new operator has to
    // be added to the table, or it would be taken as >=.
    return O::MayorIgual;
}

NodoP binario(std::string op, NodoP a, NodoP b) {
    auto n = nodo(Formula::Nodo::Tipo::Binario, std::move(op));
    n->operador = operadorDe(n->op);
    n->hijos.push_back(std::move(a));
    n->hijos.push_back(std::move(b));
    return n;
}

// Recursive descent, from the loosest binding to the tightest: Or, And, Not, comparison and In, &,
// + and -, * and /, sign, and single parts. Each method reads its operands through the next level,
// so 1 + 2 * 3 gives 1 + (2 * 3).
class Analizador {
public:
    explicit Analizador(std::string_view s) : l_(s) {}
    NodoP todo() {
        // A blank text has no tree. Formula keeps the null root and evaluates it to an empty
        // Value.
        if (l_.actual().tipo == Tok::Fin) return nullptr;
        auto n = oExpr();
        // What is left after a whole expression is a fault: in "1 2" the 2 is reported.
        if (l_.actual().tipo != Tok::Fin) l_.error("sobra '" + l_.actual().texto + "'");
        return n;
    }

private:
    NodoP oExpr() {
        auto a = yExpr();
        while (l_.esPalabra("Or")) { l_.tomar(); a = binario("or", std::move(a), yExpr()); }
        return a;
    }
    NodoP yExpr() {
        auto a = noExpr();
        while (l_.esPalabra("And")) { l_.tomar(); a = binario("and", std::move(a), noExpr()); }
        return a;
    }
    // Not binds more loosely than a comparison: Not {a.x} = 1 means Not ({a.x} = 1).
    NodoP noExpr() {
        if (l_.esPalabra("Not")) {
            l_.tomar();
            auto n = nodo(Formula::Nodo::Tipo::Unario, "not");
            n->hijos.push_back(noExpr());
            return n;
        }
        return comparacion();
    }
    NodoP comparacion() {
        auto a = union_();
        const Token& t = l_.actual();
        if (t.tipo == Tok::Op && (t.texto == "=" || t.texto == "<>" || t.texto == "<" || t.texto == ">" || t.texto == "<=" || t.texto == ">=")) {
            // `t` refers to the reader's live token and changes as soon as tomar() runs. The
            // operator is therefore copied before the right side is read.
            std::string op = l_.tomar().texto;
            return binario(op, std::move(a), union_());
        }
        if (l_.esPalabra("In")) {
            l_.tomar();
            // The bounds are read at the level of &, below And, so in {a.x} In 1 To 5 And {a.y} =
            // 2 the And joins two whole conditions.
            auto desde = union_();
            if (!l_.esPalabra("To")) l_.error("se esperaba To");
            l_.tomar();
            auto n = nodo(Formula::Nodo::Tipo::Rango);
            n->hijos.push_back(std::move(a));
            n->hijos.push_back(std::move(desde));
            n->hijos.push_back(union_());
            return n;
        }
        return a;
    }
    NodoP union_() {
        auto a = suma();
        while (l_.esOp("&")) { l_.tomar(); a = binario("&", std::move(a), suma()); }
        return a;
    }
    NodoP suma() {
        auto a = producto();
        // The loop groups from the left: 10 - 3 - 2 is (10 - 3) - 2, which gives 5. Terminos
        // relies on this shape when it unrolls a run.
        while (l_.esOp("+") || l_.esOp("-")) {
            std::string op = l_.tomar().texto;
            a = binario(op, std::move(a), producto());
        }
        return a;
    }
    NodoP producto() {
        auto a = unario();
        while (l_.esOp("*") || l_.esOp("/")) {
            std::string op = l_.tomar().texto;
            a = binario(op, std::move(a), unario());
        }
        return a;
    }
    // The sign binds tighter than * and /. It calls itself, so a repeated sign is accepted.
    NodoP unario() {
        if (l_.esOp("-")) {
            l_.tomar();
            auto n = nodo(Formula::Nodo::Tipo::Unario, "-");
            n->hijos.push_back(unario());
            return n;
        }
        return primario();
    }
    void espera(Tok t, const char* que) {
        if (l_.actual().tipo != t) l_.error(std::string("se esperaba ") + que);
        l_.tomar();
    }
    NodoP primario() {
        // Copied, because its text is still needed after tomar() has replaced the current token.
        Token t = l_.actual();
        switch (t.tipo) {
        case Tok::Numero: {
            l_.tomar();
            auto n = nodo(Formula::Nodo::Tipo::Literal);
            // A number without a dot is a whole number; one with a dot is a Currency, not a
            // double. Hence 0.1 + 0.2 = 0.3 is true, which doubles would not give.
            if (t.texto.find('.') == std::string::npos) {
                n->valor = Value(static_cast<long long>(std::stoll(t.texto)));
            } else {
                auto c = Currency::parse(t.texto);
                if (!c) l_.error("número no válido");
                n->valor = Value(*c);
            }
            return n;
        }
        case Tok::Cadena: {
            l_.tomar();
            auto n = nodo(Formula::Nodo::Tipo::Literal);
            n->valor = Value(t.texto);
            return n;
        }
        case Tok::Ref: {
            l_.tomar();
            // The first character tells the kind of reference: ? a parameter, @ a formula, # a
            // sum, and anything else a field. Blanks around the name are dropped, also after the
            // mark.
            std::string r = db::text::trim(t.texto);
            if (!r.empty() && r[0] == '?') return nodo(Formula::Nodo::Tipo::Parametro, db::text::trim(r.substr(1)));
            if (!r.empty() && r[0] == '@') return nodo(Formula::Nodo::Tipo::FormulaRef, db::text::trim(r.substr(1)));
            if (!r.empty() && r[0] == '#') return nodo(Formula::Nodo::Tipo::SumaRef, db::text::trim(r.substr(1)));
            // The last dot parts alias and field, so the alias may contain dots. Both sides must
            // have something: {.x}, {x.} and {x} are refused.
            auto p = r.rfind('.');
            if (p == std::string::npos || p == 0 || p + 1 == r.size()) l_.error("referencia no válida {" + r + "}");
            auto n = nodo(Formula::Nodo::Tipo::Campo, db::text::trim(r.substr(p + 1)));
            n->alias = db::text::trim(r.substr(0, p));
            return n;
        }
        // Brackets leave no node of their own; the shape of the tree keeps the grouping.
        case Tok::AbreP: {
            l_.tomar();
            auto n = oExpr();
            espera(Tok::CierraP, ")");
            return n;
        }
        case Tok::Nombre: {
            if (l_.esPalabra("True") || l_.esPalabra("False")) {
                l_.tomar();
                auto n = nodo(Formula::Nodo::Tipo::Literal);
                n->valor = Value(db::text::equalsNoCase(t.texto, "True"));
                return n;
            }
            // CDate takes a quoted literal and nothing else. The date is worked out once, while
            // parsing, and stored as a literal, so a wrong date is reported when the formula is
            // built.
            if (l_.esPalabra("CDate")) {
                l_.tomar();
                espera(Tok::AbreP, "(");
                Token c = l_.actual();
                if (c.tipo != Tok::Cadena) l_.error("CDATE espera una fecha 'dd/mm/yyyy'");
                l_.tomar();
                espera(Tok::CierraP, ")");
                int d = 0, m = 0, y = 0;
                char sobra = 0;
                std::optional<Date> f;
                // The final %c catches anything after the year. With '1/2/2020x' sscanf fills four
                // values instead of three and the date is refused.
                if (std::sscanf(c.texto.c_str(), "%d/%d/%d%c", &d, &m, &y, &sobra) == 3) f = Date::make(y, m, d);
                // The text token has already been taken, so the message uses its saved position
                // and not Lector::error.
                if (!f) falla("Error en la fórmula, posición " + std::to_string(c.pos + 1) + ": fecha no válida '" + c.texto + "'");
                auto n = nodo(Formula::Nodo::Tipo::Literal);
                n->valor = Value(*f);
                return n;
            }
            if (l_.esPalabra("IIf")) {
                l_.tomar();
                espera(Tok::AbreP, "(");
                // The children are the condition, the value when true and the value when false;
                // eval and CopiaFijada pick them by index.
                auto n = nodo(Formula::Nodo::Tipo::IIf);
                n->hijos.push_back(oExpr());
                espera(Tok::Coma, ",");
                n->hijos.push_back(oExpr());
                espera(Tok::Coma, ",");
                n->hijos.push_back(oExpr());
                espera(Tok::CierraP, ")");
                return n;
            }
            // Trim(text): without leading and trailing blanks; Right(text, n): its last n characters.
            if (l_.esPalabra("Trim") || l_.esPalabra("Right")) {
                // Must be asked before tomar(), which moves on to the bracket.
                const bool derecha = l_.esPalabra("Right");
                l_.tomar();
                espera(Tok::AbreP, "(");
                auto n = nodo(derecha ? Formula::Nodo::Tipo::Right : Formula::Nodo::Tipo::Trim);
                n->hijos.push_back(oExpr());
                if (derecha) {
                    espera(Tok::Coma, ",");
                    n->hijos.push_back(oExpr());
                }
                espera(Tok::CierraP, ")");
                return n;
            }
            l_.error("nombre desconocido '" + t.texto + "'");
        }
        default:
            l_.error(t.tipo == Tok::Fin ? "la fórmula termina antes de tiempo" : "no se esperaba '" + t.texto + "'");
        }
    }

    Lector l_;
};

// Null, empty and missing values are treated alike in arithmetic and comparisons.
bool esNulo(const Value& v) { return v.isNull() || v.isEmpty() || v.isMissing(); }
// Booleans go with the whole numbers, so they can take part in sums without turning the result
// into a double.
bool esEntero(const Value& v) { return v.kind() == K::Integer || v.kind() == K::Boolean; }
bool esExacto(const Value& v) { return v.kind() == K::Currency || esEntero(v); }

// Integers and currency as exact ten-thousandths.
Currency comoMoneda(const Value& v) {
    if (v.kind() == K::Currency) return v.toCurrency();
    // As ten-thousandths, the whole number 5 is held as 50000.
    return Currency::fromUnits(v.toInt());
}

// Values that lack content and booleans pass, while a text is refused even when it spells a
// number.
void exigeNumero(const Value& v, const char* op) {
    if (!esNulo(v) && !v.isNumeric() && v.kind() != K::Boolean) falla(std::string("La operación ") + op + " requiere números: '" + v.toText() + "'");
}

using Operador = Formula::Nodo::Operador;

const char* textoOperador(Operador op) {
    switch (op) {
    case Operador::Mas: return "+";
    case Operador::Menos: return "-";
    case Operador::Por: return "*";
    default: return "/";
    }
}

// `op` one of + - * /.
Value aritmetica(Operador op, const Value& a, const Value& b) {
    // The order of the branches matters. Dates are dealt with before exigeNumero, which is there
    // for plain numbers, and the exact kinds come before doubles, so that amounts are not dragged
    // through floating point.
    const bool suma = op == Operador::Mas, resta = op == Operador::Menos;
    // Amounts added or taken one from another, the common case, as the exact rule below gives them.
    if ((suma || resta) && a.kind() == K::Currency && b.kind() == K::Currency)
        return Value(suma ? a.toCurrency() + b.toCurrency() : a.toCurrency() - b.toCurrency());
    // A date plus or minus a number of days; the days between two dates.
    if (a.kind() == K::Date && (suma || resta) && b.isNumeric()) {
        // The date has to stand on the left: a number plus a date does not come this way.
        long n = static_cast<long>(b.toInt());
        return Value(a.toDate().addDays(suma ? n : -n));
    }
    if (a.kind() == K::Date && b.kind() == K::Date && resta)
        return Value(static_cast<long long>(a.toDate().serial() - b.toDate().serial()));
    exigeNumero(a, textoOperador(op));
    exigeNumero(b, textoOperador(op));
    if (suma || resta) {
        // Two whole numbers give a whole number. As soon as one side is an amount the result is an
        // amount: 2 + 1.50 is 20000 + 15000 ten-thousandths, or 3.50.
        if (esEntero(a) && esEntero(b)) return Value(static_cast<long long>(suma ? a.toInt() + b.toInt() : a.toInt() - b.toInt()));
        if (esExacto(a) && esExacto(b)) return Value(suma ? comoMoneda(a) + comoMoneda(b) : comoMoneda(a) - comoMoneda(b));
        // A value without content counts as zero, and the result keeps the kind of the other side.
        // To take b from nothing, the operation runs again with a whole 0, which leads to the
        // exact branches above.
        if (esNulo(a) && esExacto(b)) return suma ? b : aritmetica(op, Value(0), b);
        if (esNulo(b) && esExacto(a)) return a;
        // What gets here is a pair with a double in it, or two values without content.
        return Value(suma ? a.toDouble() + b.toDouble() : a.toDouble() - b.toDouble());
    }
    if (op == Operador::Por) {
        if (esEntero(a) && esEntero(b)) return Value(static_cast<long long>(a.toInt() * b.toInt()));
        // Multiplying the ten-thousandths by a whole number needs no rounding: 12.3456 by 3 is
        // 123456 * 3 = 370368, which is 37.0368.
        if (a.kind() == K::Currency && esEntero(b)) return Value(Currency::fromRaw(a.toCurrency().raw() * b.toInt()));
        if (b.kind() == K::Currency && esEntero(a)) return Value(Currency::fromRaw(b.toCurrency().raw() * a.toInt()));
        // An amount times an amount or a double stays an amount, but the factor passes through a
        // double. A factor without content drops to the plain product of doubles below.
        if (a.kind() == K::Currency && !esNulo(b)) return Value(a.toCurrency().times(b.toDouble()));
        if (b.kind() == K::Currency && !esNulo(a)) return Value(b.toCurrency().times(a.toDouble()));
        return Value(a.toDouble() * b.toDouble());
    }
    // "/"
    if (b.toDouble() == 0.0) falla("División por cero");
    if (a.kind() == K::Currency) return Value(a.toCurrency().dividedBy(b.toDouble()));
    // Two whole numbers divide as doubles: 7 / 2 is 3.5 and not 3.
    return Value(a.toDouble() / b.toDouble());
}

// Gives -1, 0 or 1. The kinds are tried as numbers, then dates, then texts, and the first that
// fits decides.
int compara(const Value& a, const Value& b) {
    // Against a number, a value without content is compared as a number. Two such values are kept
    // out of this branch and end up compared as texts.
    if ((a.isNumeric() || a.kind() == K::Boolean || esNulo(a)) && (b.isNumeric() || b.kind() == K::Boolean || esNulo(b)) &&
        !(esNulo(a) && esNulo(b))) {
        // Whole numbers and amounts are compared as ten-thousandths, free of the small errors of
        // doubles.
        if (esExacto(a) && esExacto(b)) {
            Currency x = comoMoneda(a), y = comoMoneda(b);
            return x < y ? -1 : (y < x ? 1 : 0);
        }
        double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // One date is enough: the other side is then converted with toDate().
    if (a.kind() == K::Date || b.kind() == K::Date) {
        Date x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // Texts are compared where they are held: sorting compares many.
    std::string copiaA, copiaB;
    // The copies are declared outside the expression because the references may point to them and
    // are used until the end. A value that is already a text is not copied.
    const std::string& x = a.kind() == K::Text ? a.textRef() : (copiaA = a.toText());
    const std::string& y = b.kind() == K::Text ? b.textRef() : (copiaB = b.toText());
    int c = db::text::compareJet(x, y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The value of a field read without a row.
const Value& nulo() {
    static const Value v = Value::null();
    return v;
}

struct Evaluador {
    const ContextoFormula& c;
    int profundidad = 0;

    // The value of a literal or of a field read from the row, where it is held; null for any
    // other part, which is worked out.
    const Value* enSitio(const Formula::Nodo& n) const {
        using T = Formula::Nodo::Tipo;
        if (n.tipo == T::Literal) return &n.valor;
        if (n.tipo == T::Columna) {
            // `fila` points to the pointer to the current row, and it is followed on every read.
            // The same tree can thus go through row after row without being bound again. With no
            // current row the field reads as null.
            const Value* fila = *c.fila;
            return fila ? &fila[n.columna] : &nulo();
        }
        return nullptr;
    }
    // The value of `n`, read in place when it can be, else worked out into `guarda`.
    const Value& valorDe(const Formula::Nodo& n, Value& guarda) {
        if (const Value* v = enSitio(n)) return *v;
        guarda = eval(n);
        return guarda;
    }

    Value eval(const Formula::Nodo& n) {
        using T = Formula::Nodo::Tipo;
        switch (n.tipo) {
        case T::Literal: return n.valor;
        case T::Columna: {
            const Value* fila = *c.fila;
            return fila ? fila[n.columna] : Value::null();
        }
        case T::Campo:
            // A context needs just the callbacks that its formulas use. An unset one becomes a
            // fault naming the field, and the same goes for the three kinds of reference below.
            if (!c.campo) falla("Campo {" + n.alias + "." + n.op + "} fuera de un reporte");
            return c.campo(n.alias, n.op);
        case T::Parametro:
            if (!c.parametro) falla("Parámetro {?" + n.op + "} fuera de un reporte");
            return c.parametro(n.op);
        case T::FormulaRef:
            if (!c.formula) falla("Fórmula {@" + n.op + "} fuera de un reporte");
            return c.formula(n.op);
        case T::SumaRef:
            if (!c.suma) falla("Suma {#" + n.op + "} fuera de un reporte");
            return c.suma(n.op);
        case T::Unario: {
            Value guarda;
            const Value& v = valorDe(*n.hijos[0], guarda);
            if (n.op == "not") return Value(!EsVerdadero(v));
            // The sign is worked out as 0 minus the value, so the kinds follow the rules of
            // subtraction: an amount stays an amount, and a value without content gives 0.
            return aritmetica(Operador::Menos, Value(0), v);
        }
        case T::IIf: {
            Value guarda;
            // Only the chosen side is evaluated. IIf({a.n} = 0, 0, {a.t} / {a.n}) therefore does
            // not divide when {a.n} is 0.
            return EsVerdadero(valorDe(*n.hijos[0], guarda)) ? eval(*n.hijos[1]) : eval(*n.hijos[2]);
        }
        case T::Trim: {
            const Value v = eval(*n.hijos[0]);
            return Value(v.isNull() ? std::string() : db::text::trim(v.toText()));
        }
        case T::Right: {
            const Value v = eval(*n.hijos[0]);
            // The text goes through QString so that letters are counted and not UTF-8 bytes: the
            // last two of 'Año' are "ño", although that ñ takes two bytes.
            const QString s = QString::fromStdString(v.isNull() ? std::string() : v.toText());
            // A negative count must become 0, because QString::right() gives back the whole text
            // for a negative one. A count beyond the length also gives the whole text.
            const auto k = eval(*n.hijos[1]).toInt();
            return Value(s.right(static_cast<qsizetype>(k < 0 ? 0 : k)).toStdString());
        }
        case T::Rango: {
            Value guarda, guardaDesde, guardaHasta;
            const Value& v = valorDe(*n.hijos[0], guarda);
            // Both bounds belong to the range. The upper one is not evaluated when the value
            // already lies below the lower one.
            return Value(compara(v, valorDe(*n.hijos[1], guardaDesde)) >= 0 && compara(v, valorDe(*n.hijos[2], guardaHasta)) <= 0);
        }
        case T::Serie: return serie(n);
        case T::Binario: {
            using O = Formula::Nodo::Operador;
            const O op = n.operador;
            // And and Or are settled before the operands are read in common below, so that the
            // right side is skipped when the left decides. {a.n} <> 0 And {a.t} / {a.n} > 2
            // depends on that order.
            if (op == O::Y) return Value(EsVerdadero(eval(*n.hijos[0])) && EsVerdadero(eval(*n.hijos[1])));
            if (op == O::O) return Value(EsVerdadero(eval(*n.hijos[0])) || EsVerdadero(eval(*n.hijos[1])));
            Value guardaA, guardaB;
            const Value& a = valorDe(*n.hijos[0], guardaA);
            const Value& b = valorDe(*n.hijos[1], guardaB);
            switch (op) {
            // & joins values of any kind as texts. + joins only two texts; a text with a number
            // goes to aritmetica, which refuses it.
            case O::Une: return Value(a.toText() + b.toText());
            case O::Mas:
                if (a.isText() && b.isText()) return Value(a.toText() + b.toText());
                return aritmetica(op, a, b);
            case O::Menos:
            case O::Por:
            case O::Entre: return aritmetica(op, a, b);
            default: break;
            }
            // The operators left are the six comparisons, and one call to compara serves them all.
            int r = compara(a, b);
            switch (op) {
            case O::Igual: return Value(r == 0);
            case O::Distinto: return Value(r != 0);
            case O::Menor: return Value(r < 0);
            case O::Mayor: return Value(r > 0);
            case O::MenorIgual: return Value(r <= 0);
            default: return Value(r >= 0);
            }
        }
        }
        return {};
    }

    // A run of additions and subtractions, term after term: while the running value and the
    // next term are amounts (or an amount and a whole number), they are added as amounts, as
    // the operator of two such values adds them; any other pair goes through that operator.
    Value serie(const Formula::Nodo& n) {
        using O = Formula::Nodo::Operador;
        Value guarda;
        const Value& primero = valorDe(*n.hijos[0], guarda);
        // The running value lives in `m` while `moneda` is true and in `v` otherwise; the other
        // one is stale and must not be read. Staying in `m` saves building a Value for every term.
        bool moneda = primero.kind() == K::Currency;
        Currency m;
        Value v;
        if (moneda) m = primero.toCurrency();
        else v = primero;
        for (std::size_t i = 1; i < n.hijos.size(); ++i) {
            Value guardaTermino;
            const Value& t = valorDe(*n.hijos[i], guardaTermino);
            // signos[i] is the operator in front of hijos[i]; entry 0 is a filler, so the loop
            // starts at 1.
            const bool mas = n.signos[i] == O::Mas;
            if (moneda) {
                // Booleans, doubles and values without content are left to aritmetica. Adding a
                // kind here is right only if it gives the same result there.
                if (t.kind() == K::Currency || t.kind() == K::Integer) {
                    const Currency x = t.kind() == K::Currency ? t.toCurrency() : Currency::fromUnits(t.toInt());
                    if (mas) m += x;
                    else m -= x;
                    continue;
                }
                v = Value(m);
                moneda = false;
            }
            // Repeats the choice that eval makes for +: two texts are joined and everything else
            // is arithmetic.
            v = mas && v.isText() && t.isText() ? Value(v.toText() + t.toText()) : aritmetica(n.signos[i], v, t);
            // Returns to the short way as soon as the total is an amount again. In 10.00 + 5 +
            // {a.x}, with {a.x} null, `m` reaches 15.00, aritmetica hands that amount back, and
            // the next term is added to `m` again.
            if (v.kind() == K::Currency) {
                m = v.toCurrency();
                moneda = true;
            }
        }
        return moneda ? Value(m) : v;
    }
};

// Walks every child, so the fields of both sides of an IIf are listed, and a field used twice
// appears twice. Columna nodes keep their alias and name, which lets a fixed copy answer as well.
void juntaCampos(const Formula::Nodo& n, std::vector<std::pair<std::string, std::string>>& out) {
    if (n.tipo == Formula::Nodo::Tipo::Campo || n.tipo == Formula::Nodo::Tipo::Columna) out.emplace_back(n.alias, n.op);
    for (const auto& h : n.hijos) juntaCampos(*h, out);
}

// Gathers conditions that must hold for the whole formula to be true. It goes down through "and"
// alone: under "or" or Not a part may be false while the whole is true. From {c.Zona} = 'N' And
// ({c.Tipo} = 'A' Or {c.Tipo} = 'B') just the first is taken.
void juntaIgualdades(const Formula::Nodo& n, std::vector<Formula::Igualdad>& out) {
    using T = Formula::Nodo::Tipo;
    const auto esTexto = [](const Formula::Nodo& x) { return x.tipo == T::Literal && x.valor.kind() == K::Text; };
    // {field} IN 'a' TO 'b': the two bounds.
    if (n.tipo == T::Rango) {
        // The value must be a field and both bounds literal texts; otherwise the range adds
        // nothing.
        if (n.hijos[0]->tipo == T::Campo && esTexto(*n.hijos[1]) && esTexto(*n.hijos[2])) {
            out.push_back({n.hijos[0]->alias, n.hijos[0]->op, n.hijos[1]->valor.toText(), ">="});
            out.push_back({n.hijos[0]->alias, n.hijos[0]->op, n.hijos[2]->valor.toText(), "<="});
        }
        return;
    }
    if (n.tipo != T::Binario) return;
    if (n.op == "and") {
        for (const auto& h : n.hijos) juntaIgualdades(*h, out);
        return;
    }
    // Each operator with the one that says the same when its sides are swapped: 'M' <= {c.Zona} is
    // kept as {c.Zona} >= 'M'. <> is not in the table, so it is passed over.
    static const std::map<std::string, std::string> kInversa{{"=", "="}, {">=", "<="}, {"<=", ">="}, {">", "<"}, {"<", ">"}};
    const auto op = kInversa.find(n.op);
    if (op == kInversa.end() || n.hijos.size() != 2) return;
    const Formula::Nodo* campo = n.hijos[0].get();
    const Formula::Nodo* literal = n.hijos[1].get();
    std::string comparacion = n.op;
    if (campo->tipo != T::Campo) {
        std::swap(campo, literal);
        comparacion = op->second;
    }
    // After the swap the left side may still not be a field, as when two literals are compared, so
    // it is tested again. Columna is not accepted, so fields already bound to a row add nothing.
    if (campo->tipo == T::Campo && esTexto(*literal))
        out.push_back({campo->alias, campo->op, literal->valor.toText(), comparacion});
}

} // namespace

// The whole text is parsed here, so a badly written formula fails when it is built and not when it
// is first evaluated. The parser works on the caller's view and is gone before the constructor
// ends.
Formula::Formula(std::string_view texto) : texto_(texto) { raiz_ = Analizador(texto).todo(); }
Formula::Formula(std::string texto, std::unique_ptr<Nodo> raiz) : texto_(std::move(texto)), raiz_(std::move(raiz)) {}
// The destructor and the moves are defined here because unique_ptr needs the full Nodo to destroy
// it.
Formula::~Formula() = default;
Formula::Formula(Formula&&) noexcept = default;
Formula& Formula::operator=(Formula&&) noexcept = default;

// Each call has its own Evaluador, and the tree is not changed. An invalid_argument raised
// underneath is turned into a report fault that quotes the formula; the loader counts on faults
// from the callbacks keeping their own number.
Value Formula::evaluar(const ContextoFormula& c) const {
    if (!raiz_) return {};
    try {
        Evaluador e{c};
        return e.eval(*raiz_);
    } catch (const std::invalid_argument& e) {
        falla(std::string("Error en la fórmula ") + texto_ + ": " + e.what());
    }
}

namespace {

// Whether a part of a formula reads no field, formula field nor sum.
bool Constante(const Formula::Nodo& n) {
    using T = Formula::Nodo::Tipo;
    // Parameters are not in this list, so they count as constant. A fixed copy therefore carries
    // the parameter values of its context and must be made again when they change.
    if (n.tipo == T::Campo || n.tipo == T::Columna || n.tipo == T::FormulaRef || n.tipo == T::SumaRef) return false;
    return std::all_of(n.hijos.begin(), n.hijos.end(), [](const auto& h) { return Constante(*h); });
}

std::unique_ptr<Formula::Nodo> CopiaFijada(const Formula::Nodo& n, const ContextoFormula& c) {
    using T = Formula::Nodo::Tipo;
    // A part that fails gives nothing and is then copied as it stands. The fault appears when that
    // part is evaluated, if it ever is: 1 / 0 in the side of an IIf that is not taken does no
    // harm.
    const auto valor = [&](const Formula::Nodo& x) -> std::optional<Value> {
        try {
            Evaluador e{c};
            return e.eval(x);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    // Tested from the top down, so a constant part is replaced whole: 2 * 3 + 1 becomes the
    // literal 7 in one step.
    if (n.tipo != T::Literal && Constante(n))
        if (auto v = valor(n)) {
            // A new node is a Literal from the start, so setting its value is enough.
            auto r = std::make_unique<Formula::Nodo>();
            r->valor = std::move(*v);
            return r;
        }
    // With the condition settled, just the chosen side is copied. Fields that appear only in the
    // other side are then no longer listed by campos() of the copy.
    if (n.tipo == T::IIf && Constante(*n.hijos[0]))
        if (auto v = valor(*n.hijos[0])) return CopiaFijada(*n.hijos[EsVerdadero(*v) ? 1 : 2], c);
    auto r = std::make_unique<Formula::Nodo>();
    r->tipo = n.tipo;
    // Binding needs both the lookup of columns and a row to read. A negative place leaves the node
    // a Campo, which goes on asking the callback.
    if (n.tipo == T::Campo && c.columna && c.fila) {
        r->columna = c.columna(n.alias, n.op);
        if (r->columna >= 0) r->tipo = T::Columna;
    } else if (n.tipo == T::Columna) {
        // Fixing a copy again keeps the places it has, so the rows must keep the same order of
        // columns.
        r->columna = n.columna;
    }
    r->op = n.op;
    r->operador = n.operador;
    r->signos = n.signos;
    r->alias = n.alias;
    r->valor = n.valor;
    // Children are copied one for one and in order, which keeps the count that eval expects and
    // keeps `signos` in step with `hijos`.
    for (const auto& h : n.hijos) r->hijos.push_back(CopiaFijada(*h, c));
    return r;
}

// The terms of a run of + and - from its left end, each with the operator before it.
void Terminos(std::unique_ptr<Formula::Nodo> n, std::vector<std::unique_ptr<Formula::Nodo>>& terminos,
              std::vector<Formula::Nodo::Operador>& signos, Formula::Nodo::Operador signo) {
    using O = Formula::Nodo::Operador;
    // Follows the left side alone. a - b + c gives the terms a, b, c with the signs `signo`,
    // Menos, Mas; in a - (b + c) the bracket stays one term, since unrolling it would add c
    // instead of taking it away.
    if (n->tipo == Formula::Nodo::Tipo::Binario && (n->operador == O::Mas || n->operador == O::Menos)) {
        // Taken out before the left side is unrolled and stored after it, so the terms end up in
        // written order.
        auto derecho = std::move(n->hijos[1]);
        const O op = n->operador;
        Terminos(std::move(n->hijos[0]), terminos, signos, signo);
        terminos.push_back(std::move(derecho));
        signos.push_back(op);
        return;
    }
    terminos.push_back(std::move(n));
    signos.push_back(signo);
}

// A fixed copy with every run of three or more terms added and taken away made one Serie node.
void Encadenar(std::unique_ptr<Formula::Nodo>& n) {
    using O = Formula::Nodo::Operador;
    if (n->tipo == Formula::Nodo::Tipo::Binario && (n->operador == O::Mas || n->operador == O::Menos)) {
        const auto& izquierdo = *n->hijos[0];
        // A + or - whose left side is also one means at least three terms. A single sum stays a
        // Binario.
        if (izquierdo.tipo == Formula::Nodo::Tipo::Binario && (izquierdo.operador == O::Mas || izquierdo.operador == O::Menos)) {
            auto serie = std::make_unique<Formula::Nodo>();
            serie->tipo = Formula::Nodo::Tipo::Serie;
            // Ninguno fills the place of the first term, so that signs and terms share their
            // indexes.
            Terminos(std::move(n), serie->hijos, serie->signos, O::Ninguno);
            n = std::move(serie);
        }
    }
    // Also goes into the terms of a new Serie, because a bracket or the argument of a function may
    // hold a run of its own.
    for (auto& h : n->hijos) Encadenar(h);
}

} // namespace

// Fixing comes first, so that the runs are made from the reduced tree. This formula is left as it
// was. If a field was bound, the copy must be evaluated with a context whose `fila` is set and
// whose rows have the same order of columns.
Formula Formula::fijada(const ContextoFormula& c) const {
    auto raiz = raiz_ ? CopiaFijada(*raiz_, c) : nullptr;
    if (raiz) Encadenar(raiz);
    return Formula(texto_, std::move(raiz));
}

std::vector<std::pair<std::string, std::string>> Formula::campos() const {
    std::vector<std::pair<std::string, std::string>> out;
    if (raiz_) juntaCampos(*raiz_, out);
    return out;
}

// Works on the tree as it was parsed. An empty result means that no such condition was found, not
// that the formula accepts everything.
std::vector<Formula::Igualdad> Formula::igualdadesDeTexto() const {
    std::vector<Igualdad> out;
    if (raiz_) juntaIgualdades(*raiz_, out);
    return out;
}

// Gives other code the same order that the operators of a formula use.
int CompararValores(const Value& a, const Value& b) { return compara(a, b); }

bool EsVerdadero(const Value& v) {
    switch (v.kind()) {
    case K::Boolean: return v.toBool();
    case K::Integer: case K::Currency: case K::Double: return v.toDouble() != 0.0;
    // Of the texts, "True" in any case is the one that counts as true; '1' is false, though the
    // number 1 is true. Dates and values without content are false.
    case K::Text: return db::text::equalsNoCase(v.toText(), "True");
    default: return false;
    }
}

// Writes a value so that the parser above can read it back. Any change to how literals are written
// has to be made on both sides.
std::string CitarEnFormula(const Value& v) {
    switch (v.kind()) {
    case K::Boolean: return v.toBool() ? "True" : "False";
    case K::Integer: return std::to_string(v.toInt());
    case K::Currency: {
        std::string s = v.toText();
        // A negative amount goes in brackets, so that it stays one operand wherever the text is
        // inserted.
        return s[0] == '-' ? "(" + s + ")" : s;
    }
    case K::Double: {
        char buf[64];
        // %g turns to an exponent for very large or very small numbers, such as 1e+20, and the
        // parser has no exponents. The check below refuses those, and also infinity and
        // not-a-number. What is written comes back as a whole number or an amount, not as a
        // double.
        std::snprintf(buf, sizeof buf, "%.15g", v.toDouble());
        std::string s = buf;
        if (s.find_first_not_of("0123456789.-") != std::string::npos) falla("Número no representable en una fórmula: " + s);
        return s[0] == '-' ? "(" + s + ")" : s;
    }
    // Day first, as CDate reads it.
    case K::Date: return "CDATE('" + v.toDate().format("dd/mm/yyyy") + "')";
    default: {
        std::string s = "'";
        for (char ch : v.toText()) {
            // Doubles the quote as Lector expects: D'Or is written 'D''Or'. Double quotes need
            // nothing, since the text stands in single ones.
            if (ch == '\'') s += '\'';
            s += ch;
        }
        return s + "'";
    }
    }
}

} // namespace vorlan::report
