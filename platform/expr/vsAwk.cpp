/*
 * Evaluates arithmetic and comparison texts, and splits texts into fields. setExpression runs a
 * parser that computes while it reads and asks the callback for the value of each name, account or
 * outermost function call. A call reaches the callback as its whole text; the handler can take it
 * apart with PartirLlamada, or let ResolverIF evaluate its arguments on the same evaluator.
 * Evaluations therefore nest, and for that reason setExpression stores its results last and
 * ResolverIF puts back the state it found. Errors of an expression end as a status, not as an
 * exception.
 */
#include "expr/vsAwk.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace vorlan::expr {

namespace {

std::string recortar(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// A letter of a name: ASCII letters and every byte of a UTF-8 sequence, so "AÑO" is one name.
bool esLetra(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || std::isalpha(u) != 0;
}
bool esDigito(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Carries a status out of the recursion to setExpression, the one place that catches it.
struct Fallo {
    int estado;
};

} // namespace

std::string MensajeEstado(int estado) {
    switch (estado) {
    case kEstadoSintaxis: return "Sintaxis errada";
    case kEstadoVariable: return "Error en la Variable";
    case kEstadoParentesis: return "Falta un parentesis";
    case kEstadoDivisionCero: return "Division entre cero";
    default: return {};
    }
}

// One evaluation: recursive descent over the text; a failure throws its status.
class Analizador {
public:
    Analizador(const std::string& t, const vsAwk::Callback& cb) : t_(t), cb_(cb) {}

    double todo() {
        double v = comparacion();
        espacios();
        // Comparisons do not chain: in "1<2<3" the second "<" is left over and is a syntax error.
        // A leftover ")" counts as a parenthesis error.
        if (p_ < t_.size()) throw Fallo{t_[p_] == ')' ? kEstadoParentesis : kEstadoSintaxis};
        return v;
    }

private:
    void espacios() {
        while (p_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[p_]))) ++p_;
    }
    // Moves past s only when it comes next, but skips the blanks before it either way; callers
    // that then look at p_ rely on that.
    bool toma(const char* s) {
        espacios();
        std::size_t n = std::char_traits<char>::length(s);
        if (t_.compare(p_, n, s) != 0) return false;
        p_ += n;
        return true;
    }
    double comparacion() {
        double a = suma();
        // The two-character operators are tried first: if "<" went before "<=", the "=" would be
        // left where an operand must begin.
        if (toma("<>")) return a != suma() ? 1 : 0;
        if (toma("<=")) return a <= suma() ? 1 : 0;
        if (toma(">=")) return a >= suma() ? 1 : 0;
        if (toma("=")) return a == suma() ? 1 : 0;
        if (toma("<")) return a < suma() ? 1 : 0;
        if (toma(">")) return a > suma() ? 1 : 0;
        return a;
    }
    // Works from left to right: 10-3-2 is 5.
    double suma() {
        double a = producto();
        for (;;) {
            if (toma("+")) a += producto();
            else if (toma("-")) a -= producto();
            else return a;
        }
    }
    double producto() {
        double a = unario();
        for (;;) {
            if (toma("*")) a *= unario();
            else if (toma("/")) {
                const double b = unario();
                if (b == 0) {
                    // Inside the arguments of a call names count as 0, so a zero divisor there, as
                    // in "F(1/A)", says nothing about the real one.
                    if (mudo_ == 0) throw Fallo{kEstadoDivisionCero};
                    a = 0;
                } else {
                    a /= b;
                }
            } else {
                return a;
            }
        }
    }
    // The sign is applied after the power: -2^2 is -4.
    double unario() {
        if (toma("-")) return -unario();
        if (toma("+")) return unario();
        return potencia();
    }
    // Powers group from the left: 2^3^2 is 64, not 512.
    double potencia() {
        double a = operando();
        while (toma("^")) a = std::pow(a, conSigno());
        return a;
    }
    // Lets an exponent carry its own sign, as in 2^-1. It takes a single operand and leaves any
    // further "^" to the loop in potencia, so 2^-3^2 is (2^-3)^2.
    double conSigno() {
        if (toma("-")) return -conSigno();
        if (toma("+")) return conSigno();
        return operando();
    }
    double operando() {
        espacios();
        if (p_ >= t_.size()) throw Fallo{kEstadoSintaxis};
        char c = t_[p_];
        if (c == '(') {
            ++p_;
            double v = comparacion();
            // toma has already skipped the blanks, so being at the end means that the ")" is
            // absent, while "(2 3)" is a syntax error.
            if (!toma(")")) throw Fallo{p_ >= t_.size() ? kEstadoParentesis : kEstadoSintaxis};
            return v;
        }
        if (esDigito(c) || c == '.') return numero();
        if (esLetra(c)) return nombre();
        if (c == '[') return cuenta();
        throw Fallo{c == ')' ? kEstadoParentesis : kEstadoSintaxis};
    }
    double numero() {
        std::size_t inicio = p_;
        bool punto = false, digitos = false;
        while (p_ < t_.size() && (esDigito(t_[p_]) || (t_[p_] == '.' && !punto))) {
            if (t_[p_] == '.') punto = true;
            else digitos = true;
            ++p_;
        }
        if (!digitos) throw Fallo{kEstadoSintaxis};
        // Catches "12A" and "1.2.3", and also "1e5": exponents are not accepted.
        if (p_ < t_.size() && (esLetra(t_[p_]) || t_[p_] == '.')) throw Fallo{kEstadoSintaxis};
        return std::strtod(t_.substr(inicio, p_ - inicio).c_str(), nullptr);
    }
    // An account operand: "[" and everything up to the next operator, blanks at its end left out.
    double cuenta() {
        const std::size_t inicio = p_;
        while (p_ < t_.size() && std::string_view("()/*-+^<>=,").find(t_[p_]) == std::string_view::npos) ++p_;
        std::size_t fin = p_;
        while (fin > inicio && std::isspace(static_cast<unsigned char>(t_[fin - 1]))) --fin;
        // The text has been passed over by now, so a muted parse goes on after it without asking
        // the callback.
        if (mudo_ > 0) return 0;
        return resolver(t_.substr(inicio, fin - inicio));
    }
    // A handler that changes neither valor nor aceptar makes the operand 0; with no callback,
    // every operand that needs one fails.
    double resolver(std::string n) {
        double valor = 0;
        bool aceptar = true;
        if (cb_) cb_(n, valor, aceptar);
        else aceptar = false;
        if (!aceptar) throw Fallo{kEstadoVariable};
        return valor;
    }
    double nombre() {
        std::size_t inicio = p_;
        while (p_ < t_.size() && (esLetra(t_[p_]) || esDigito(t_[p_]) || t_[p_] == '_')) ++p_;
        std::size_t fin = p_;
        espacios();
        if (p_ < t_.size() && t_[p_] == '(') {
            ++p_;
            // The arguments are read here only to check their syntax and find the closing
            // parenthesis. A counter, not a flag, because calls nest.
            ++mudo_;
            if (!toma(")")) {
                comparacion();
                while (toma(",")) comparacion();
                if (!toma(")")) throw Fallo{p_ >= t_.size() ? kEstadoParentesis : kEstadoSintaxis};
            }
            --mudo_;
            // The text handed over then runs from the name to its ")", as in "IF(A>1,2,3)".
            fin = p_;
        } else {
            p_ = fin;
        }
        // A call within another call's arguments is not resolved here; it is when the handler
        // evaluates that argument.
        if (mudo_ > 0) return 0;
        return resolver(t_.substr(inicio, fin - inicio));
    }

    // A copy: the callback may give the evaluator a new expression while this one runs.
    const std::string t_;
    // Only a reference, so the callback must outlive the parser; setExpression passes its local
    // copy.
    const vsAwk::Callback& cb_;
    std::size_t p_ = 0;
    int mudo_ = 0;
};

void vsAwk::setExpression(const std::string& texto) {
    Callback cb = callback_; // the handler may replace the callback while it runs
    double valor = 0;
    int estado = kEstadoCorrecto;
    // A blank text is no error: its value is 0 and its status correct.
    if (!recortar(texto).empty()) {
        try {
            valor = Analizador(texto, cb).todo();
            // An overflow, or a power without a real result such as (-8)^0.5, is reported with the
            // status of a division by zero.
            if (!std::isfinite(valor)) {
                valor = 0;
                estado = kEstadoDivisionCero;
            }
        } catch (const Fallo& f) {
            estado = f.estado;
        }
    }
    // Stored after the evaluation, so whatever a handler evaluated on this object meanwhile is
    // overwritten. An exception thrown by the handler skips these lines.
    expresion_ = texto;
    valor_ = estado == kEstadoCorrecto ? valor : 0;
    estado_ = estado;
}

void vsAwk::F(int indice, const std::string& texto) {
    if (indice != 0) throw std::out_of_range("Solo el campo 0 recibe un texto.");
    texto_ = texto;
    campos_.clear();
    // An empty text has no fields, rather than one empty field.
    if (texto.empty()) return;
    std::string actual;
    for (char c : texto) {
        // Each character of fs_ separates by itself and neighbours are not merged: with ";" as
        // separator, "a;;b;" gives "a", "", "b" and "".
        if (fs_.find(c) != std::string::npos) {
            campos_.push_back(actual);
            actual.clear();
        } else {
            actual += c;
        }
    }
    campos_.push_back(actual);
}

// Field 0 is the whole text and the others count from 1. The reference holds until the next text
// is split.
const std::string& vsAwk::F(int indice) const {
    if (indice == 0) return texto_;
    if (indice < 0 || indice > NF()) throw std::out_of_range("Campo " + std::to_string(indice) + " fuera de la división.");
    return campos_[static_cast<std::size_t>(indice - 1)];
}

Llamada PartirLlamada(const std::string& texto) {
    Llamada r;
    std::size_t abre = texto.find('(');
    if (abre == std::string::npos) {
        r.nombre = recortar(texto);
        return r;
    }
    r.nombre = recortar(texto.substr(0, abre));
    std::string resto = texto.substr(abre + 1);
    std::string sinFin = recortar(resto);
    if (!sinFin.empty() && sinFin.back() == ')') sinFin.pop_back();
    int nivel = 0;
    std::string actual;
    for (char c : sinFin) {
        if (c == '(') ++nivel;
        else if (c == ')') --nivel;
        // Only commas outside inner parentheses separate: "IF(A>1,F(2,3),0)" gives "A>1", "F(2,3)"
        // and "0".
        if (c == ',' && nivel == 0) {
            r.argumentos.push_back(recortar(actual));
            actual.clear();
        } else {
            actual += c;
        }
    }
    // Added even when empty, so "F()" has one empty argument, while a text without "(" has none.
    r.argumentos.push_back(recortar(actual));
    return r;
}

// Does not look at the name of the call, so the caller must have recognised it. All three
// arguments are evaluated before one is chosen, so a failure in the other branch also gives false;
// valor is then left untouched. Arguments after the third are ignored.
bool ResolverIF(vsAwk& evaluador, const std::string& llamada, double& valor) {
    const std::string expresion = evaluador.expresion_;
    const double valorPrevio = evaluador.valor_;
    const int estadoPrevio = evaluador.estado_;
    Llamada l = PartirLlamada(llamada);
    bool bien = l.argumentos.size() >= 3;
    double v[3] = {0, 0, 0};
    for (std::size_t i = 0; bien && i < 3; ++i) {
        evaluador.setExpression(l.argumentos[i]);
        // A blank argument evaluates to 0 without an error, so it has to be turned down
        // separately.
        bien = evaluador.Status() == kEstadoCorrecto && !recortar(l.argumentos[i]).empty();
        v[i] = evaluador.Value();
    }
    evaluador.expresion_ = expresion;
    evaluador.valor_ = valorPrevio;
    evaluador.estado_ = estadoPrevio;
    if (bien) valor = v[0] != 0 ? v[1] : v[2];
    return bien;
}

} // namespace vorlan::expr
