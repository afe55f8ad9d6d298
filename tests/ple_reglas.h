#pragma once
// The record check of the electronic books against the tax authority's published rules, read
// from VORLAN_SHARED_DATA/ple-structures.json (each field's length, format, required flag and the
// checkable part of its remarks, `rules`) and the annex 3 code tables of VORLAN_SHARED_DATA/tablas.
// It is written apart from the program's own check, table-driven from the published data, so
// that a book test sees what the authority's validator would refuse. Every book test uses it:
//
//     VORLAN_SIN_REGLAS_PLE();                      // ends the test when the published data is absent
//     EXPECT_EQ(test::ple::RevisarArchivo("080100", archivo, 2024, 1), std::vector<std::string>{});
//
// A test whose other checks need no published data runs them all the same: its rule checks stand
// under `if (test::ple::HayReglas())`, which records the data's absence, so the test is reported
// skipped once it ends; where the data is required (VORLAN_CI, datos_publicados.h) it fails.
//
// Not checked: the rules that need other records or other books (sums over a book, the
// coupling of issue date and state in 8.1 field 4, whose remark reads field 1 as the period
// informed), and code tables the published data does not carry.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "datos_publicados.h"
#include "files/windows1252.h"

#define VORLAN_SIN_REGLAS_PLE()                                                                        \
    do {                                                                                               \
        if (!::vorlan::test::ple::Estructuras())                                                       \
            VORLAN_SIN_DATOS_PUBLICADOS("no published structures at " VORLAN_SHARED_DATA               \
                                        "/ple-structures.json");                                       \
    } while (0)

namespace vorlan::test::ple {

// The published structures, keyed by book code; nullptr when the file is absent.
inline const QJsonObject* Estructuras() {
    static const auto cargado = []() -> std::unique_ptr<QJsonObject> {
        QFile f(QStringLiteral(VORLAN_SHARED_DATA "/ple-structures.json"));
        if (!f.open(QIODevice::ReadOnly)) return nullptr;
        const QJsonDocument d = QJsonDocument::fromJson(f.readAll());
        return d.isObject() ? std::make_unique<QJsonObject>(d.object()) : nullptr;
    }();
    return cargado.get();
}

// Whether the published structures are there for the rule checks of a test whose other checks
// run without them. Their absence is recorded: the test ends reported skipped, or failed where
// they are required (VORLAN_CI).
inline bool HayReglas() {
    if (Estructuras()) return true;
    DatosPublicadosAusentes("no published structures at " VORLAN_SHARED_DATA "/ple-structures.json");
    return false;
}

// Whether annex 3 table n is among those the published data carries: all that a rule names but
// table 34, which the published source leaves out (ple-general-rules.md).
inline bool TablaPublicada(int n) { return n != 34; }

// The codes of annex 3 table n (the first column of its CSV); nullptr when it is not published,
// or when its file is missing.
inline const std::set<std::string>* Tabla(int n) {
    static std::map<int, std::unique_ptr<std::set<std::string>>> tablas;
    auto it = tablas.find(n);
    if (it == tablas.end()) {
        std::ifstream f(std::string(VORLAN_SHARED_DATA "/tablas/3_tabla_") + std::to_string(n) + ".csv");
        std::unique_ptr<std::set<std::string>> codigos;
        if (f) {
            codigos = std::make_unique<std::set<std::string>>();
            std::string linea;
            std::getline(f, linea);   // the column names
            while (std::getline(f, linea)) {
                if (!linea.empty() && linea.back() == '\r') linea.pop_back();
                const std::string codigo = linea.substr(0, linea.find(','));
                if (!codigo.empty()) codigos->insert(codigo);
            }
        }
        it = tablas.emplace(n, std::move(codigos)).first;
    }
    return it->second.get();
}

// The annex 3 table that field n of a book's published structure names in its rules; 0 when it
// names none (or the structures are absent).
inline int TablaDelCampo(const std::string& libro, int n) {
    const QJsonObject* todo = Estructuras();
    if (!todo) return 0;
    for (const auto& c : (*todo)[QString::fromStdString(libro)].toObject()["fields"].toArray())
        if (c.toObject()["n"].toInt() == n) return c.toObject()["rules"].toObject()["table"].toInt();
    return 0;
}

namespace detalle {

// Records, once per test and table, that a field's table check was left out because the
// published table is missing.
inline void TablaAusente(int n) {
    static std::set<std::pair<std::string, int>> avisadas;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string prueba = info ? std::string(info->test_suite_name()) + "." + info->name() : std::string();
    if (!avisadas.emplace(prueba, n).second) return;
    DatosPublicadosAusentes("no published table " + std::to_string(n) + " at " VORLAN_SHARED_DATA "/tablas/3_tabla_" +
                            std::to_string(n) + ".csv");
}

inline bool digitos(const std::string& t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

inline std::size_t largo(const std::string& t) {
    return static_cast<std::size_t>(
        std::count_if(t.begin(), t.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A date DD/MM/AAAA as AAAAMMDD; -1 when it is none.
inline long fecha(const std::string& t) {
    if (t.size() != 10 || t[2] != '/' || t[5] != '/') return -1;
    const std::string d = t.substr(0, 2), m = t.substr(3, 2), a = t.substr(6, 4);
    if (!digitos(d) || !digitos(m) || !digitos(a)) return -1;
    const int dia = std::stoi(d), mes = std::stoi(m), ano = std::stoi(a);
    static const int dias[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mes < 1 || mes > 12 || dia < 1 || dia > dias[mes - 1] || ano < 1) return -1;
    if (mes == 2 && dia == 29 && !(ano % 4 == 0 && (ano % 100 != 0 || ano % 400 == 0))) return -1;
    return ano * 10000L + mes * 100L + dia;
}

// The last day (AAAAMMDD) of the month `meses` after a period AAAAMM.
inline long finDeMes(int ano, int mes, int meses = 0) {
    mes += meses;
    while (mes > 12) {
        mes -= 12;
        ++ano;
    }
    return ano * 10000L + mes * 100L + 31;   // a day past the last of any month is no date
}

// A number as a double; NAN when it is none.
inline double numero(const std::string& t) {
    if (t.empty()) return NAN;
    std::size_t usado = 0;
    try {
        const double v = std::stod(t, &usado);
        return usado == t.size() ? v : NAN;
    } catch (...) {
        return NAN;
    }
}

inline bool enLista(const QJsonValue& lista, const std::string& v) {
    for (const auto& x : lista.toArray())
        if (x.toString().toStdString() == v) return true;
    return false;
}

// One condition of a required_if / required_unless / only_if rule on the record's fields.
inline bool cumple(const QJsonObject& c, const std::vector<std::string>& f) {
    const int n = c["field"].toInt();
    const std::string v = n >= 1 && static_cast<std::size_t>(n) <= f.size() ? f[static_cast<std::size_t>(n - 1)] : "";
    if (c.contains("in") && !enLista(c["in"], v)) return false;
    if (c.contains("not_in") && enLista(c["not_in"], v)) return false;
    if (c.contains("nonempty") && c["nonempty"].toBool() == v.empty()) return false;
    if (c.contains("nonzero") && (v.empty() || numero(v) == 0)) return false;
    if (c.contains("gt") && !(numero(v) > c["gt"].toDouble())) return false;
    if (c.contains("lt") && !(numero(v) < c["lt"].toDouble())) return false;
    return true;
}

inline bool todas(const QJsonArray& condiciones, const std::vector<std::string>& f) {
    return std::all_of(condiciones.begin(), condiciones.end(), [&](const QJsonValue& c) { return cumple(c.toObject(), f); });
}

// The identity number against its type (published identity-document rule).
inline std::string identidad(const std::string& tipo, const std::string& n) {
    const bool alfa = std::all_of(n.begin(), n.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    if (tipo == "1" && !(n.size() == 8 && digitos(n))) return "DNI de 8 dígitos";
    if (tipo == "4" && !(n.size() <= 12 && alfa)) return "carné de extranjería de hasta 12";
    if (tipo == "7" && !(n.size() <= 12 && alfa)) return "pasaporte de hasta 12";
    if (tipo == "A" && !(n.size() == 15 && digitos(n))) return "cédula diplomática de 15 dígitos";
    if (tipo == "0" && !(n.size() <= 15 && alfa)) return "otro documento de hasta 15";
    if (tipo == "6") {
        if (!(n.size() == 11 && digitos(n))) return "RUC de 11 dígitos";
        static const int pesos[] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
        int suma = 0;
        for (int i = 0; i < 10; ++i) suma += (n[static_cast<std::size_t>(i)] - '0') * pesos[i];
        const int dv = (11 - suma % 11) % 10;
        if (n[10] - '0' != dv) return "dígito verificador del RUC";
    }
    return {};
}

} // namespace detalle

// The faults of one record of book `libro` (a line without its CR LF, fields ended by "|", UTF-8)
// against the published rules, for the period informed (year and calendar month 1 to 12). Each
// fault reads "campo N (valor): regla".
inline std::vector<std::string> RevisarLinea(const std::string& libro, const std::string& linea, int ano, int mes) {
    using namespace detalle;
    std::vector<std::string> r;
    const QJsonObject* todo = Estructuras();
    if (!todo || !todo->contains(QString::fromStdString(libro))) return {"libro sin estructura publicada: " + libro};
    const QJsonObject estructura = (*todo)[QString::fromStdString(libro)].toObject();
    const QJsonArray campos = estructura["fields"].toArray();

    if (linea.empty() || linea.back() != '|') r.push_back("el registro no termina en \"|\"");
    std::vector<std::string> f;
    std::string actual;
    for (char c : linea) {
        if (c == '|') {
            f.push_back(actual);
            actual.clear();
        } else {
            actual += c;
        }
    }
    if (!actual.empty()) f.push_back(actual);
    const auto n = static_cast<std::size_t>(campos.size());
    const QJsonArray libre = estructura["free"].toArray();
    const std::size_t maximo = libre.size() == 2 ? static_cast<std::size_t>(libre[1].toInt()) : n;
    if (f.size() < n || f.size() > maximo)
        r.push_back("tiene " + std::to_string(f.size()) + " campos; el libro tiene " + std::to_string(n));
    f.resize(std::max(f.size(), n));

    const long informado = ano * 100L + mes;
    const long periodo1 = f[0].size() == 8 && digitos(f[0]) ? std::stol(f[0].substr(0, 6)) : -1;
    for (const auto& cv : campos) {
        const QJsonObject c = cv.toObject();
        const int num = c["n"].toInt();
        const std::string& v = f[static_cast<std::size_t>(num - 1)];
        const QJsonObject reglas = c["rules"].toObject();
        // A length given only in words ("raw") is restated among the rules.
        const QJsonObject len = reglas.contains("len") ? reglas["len"].toObject() : c["len"].toObject();
        const std::string formato = c["format"].toString().toStdString();
        const auto falla = [&](const std::string& regla) {
            r.push_back("campo " + std::to_string(num) + " (" + v + "): " + regla);
        };

        // Required: always, when its conditions hold, or unless one group of them holds.
        bool requerido = c["required"].toBool();
        if (reglas.contains("required_if") && todas(reglas["required_if"].toArray(), f)) requerido = true;
        if (reglas.contains("required_unless")) {
            bool exento = false;
            for (const auto& grupo : reglas["required_unless"].toArray()) exento = exento || todas(grupo.toArray(), f);
            requerido = !exento;
        }
        if (v.empty()) {
            if (requerido) falla("obligatorio");
            continue;
        }
        // The published value for "none": the field's default, or "-" where its remark asks
        // for it when the document does not exist.
        if ((reglas.contains("default") && v == reglas["default"].toString().toStdString()) ||
            (v == "-" && c["obs"].toString().contains(QStringLiteral("registrar '-'"))))
            continue;
        if (reglas.contains("only_if") && !todas(reglas["only_if"].toArray(), f)) falla("solo cuando se cumple su condición");

        // Length and format.
        const std::size_t l = largo(v);
        // An identity number's length follows its type (general rule on identity documents), the
        // type being the field before it: a fixed length published for it is its maximum.
        const QString descripcion = c["desc"].toString().toLower();
        const bool numeroIdentidad = num > 1 && len.contains("fixed") && !reglas.contains("id_number_for_type_field") &&
                                     descripcion.contains(QStringLiteral("documento de identidad")) &&
                                     (descripcion.startsWith(QStringLiteral("numero")) ||
                                      descripcion.startsWith(QStringLiteral("número")));
        if (numeroIdentidad) {
            if (l > static_cast<std::size_t>(len["fixed"].toInt())) falla("largo máximo");
            if (const std::string m = identidad(f[static_cast<std::size_t>(num - 2)], v); !m.empty())
                falla("número de identidad: " + m);
        } else if (len.contains("fixed") && l != static_cast<std::size_t>(len["fixed"].toInt())) {
            falla("largo fijo");
        }
        if (len.contains("max") && l > static_cast<std::size_t>(len["max"].toInt())) falla("largo máximo");
        if (len.contains("min") && l < static_cast<std::size_t>(len["min"].toInt())) falla("largo mínimo");
        if (len.contains("int")) {
            std::string t = v.front() == '-' ? v.substr(1) : v;
            const auto punto = t.find('.');
            const std::string e = t.substr(0, punto), d = punto == std::string::npos ? "" : t.substr(punto + 1);
            if (!digitos(e) || (punto != std::string::npos && !digitos(d))) falla("número");
            else if (e.size() > static_cast<std::size_t>(len["int"].toInt())) falla("dígitos enteros");
            else if (len["exactdec"].toBool() ? d.size() != static_cast<std::size_t>(len["dec"].toInt())
                                              : d.size() > static_cast<std::size_t>(len["dec"].toInt()))
                falla("decimales");
        } else if (formato == "Numérico" && !digitos(v)) {
            falla("numérico");
        }
        long dia = -1;
        if (formato == "DD/MM/AAAA") {
            dia = fecha(v);
            if (dia < 0) falla("fecha DD/MM/AAAA");
        }

        // The checkable remarks.
        if (reglas["digits_only"].toBool() && !digitos(v)) falla("solo dígitos");
        if (reglas.contains("allowed_chars") &&
            !std::all_of(v.begin(), v.end(), [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || std::string_view("(),.-").find(ch) != std::string_view::npos; }))
            falla("caracteres alfanuméricos");
        for (const auto& x : reglas["chars_not_allowed"].toArray())
            if (v.find(x.toString().toStdString()) != std::string::npos) falla("carácter no admitido " + x.toString().toStdString());
        if (reglas.contains("first_char_in") && !(reglas.contains("rer_value") && v == reglas["rer_value"].toString().toStdString()) &&
            !enLista(reglas["first_char_in"], v.substr(0, 1)))
            falla("primera letra A, M o C");
        if (reglas.contains("values_in") && !enLista(reglas["values_in"], v)) falla("valor fuera de los publicados");
        if (reglas.contains("values_not_in") && enLista(reglas["values_not_in"], v)) falla("valor no admitido");
        if (reglas.contains("table")) {
            if (const auto* t = Tabla(reglas["table"].toInt()); !t) {
                // A published table that is not there is a missing datum like the structures:
                // the check of this field is left out, and the test is reported skipped (or fails
                // where the data is required).
                if (TablaPublicada(reglas["table"].toInt()))
                    TablaAusente(reglas["table"].toInt());
            } else if (!t->count(v)) {
                // A table published without the leading zeros of a fixed-length field (table 22's
                // "1" for the field's "01") holds the code all the same.
                const std::size_t ceros = len.contains("fixed") ? v.find_first_not_of('0') : std::string::npos;
                if (ceros == 0 || ceros == std::string::npos || !t->count(v.substr(ceros)))
                    falla("no está en la tabla " + std::to_string(reglas["table"].toInt()));
            }
        }
        if (reglas.contains("period_format")) {
            const bool mensual = reglas["period_format"].toString() == "AAAAMM00";
            if (v.size() != 8 || !digitos(v) || (mensual && v.substr(6) != "00")) falla("formato de periodo");
        }
        if (reglas.contains("month_range") && v.size() == 8 && digitos(v)) {
            const int m = std::stoi(v.substr(4, 2));
            const QJsonArray rango = reglas["month_range"].toArray();
            if (m < rango[0].toInt() || m > rango[1].toInt()) falla("mes entre 01 y 12");
        }
        if (num == 1 && periodo1 >= 0) {
            if (reglas["lte_informed_period"].toBool() && periodo1 > informado) falla("posterior al periodo informado");
            const QJsonObject igual = reglas["state_when_equal"].toObject(), antes = reglas["state_when_earlier"].toObject();
            const QJsonObject& regla = periodo1 == informado ? igual : antes;
            if (!regla.isEmpty()) {
                // The state field: the one named when it is a state (a list of values); some
                // published rules name the field before it, and then it is the book's state field.
                int campoEstado = regla["field"].toInt();
                const auto esEstado = [&](int k) {
                    const QJsonObject x = campos[k - 1].toObject();
                    return x["rules"].toObject().contains("values_in") &&
                           x["desc"].toString().contains(QStringLiteral("stado"));
                };
                if (!esEstado(campoEstado))
                    for (int k = static_cast<int>(n); k >= 1; --k)
                        if (esEstado(k)) {
                            campoEstado = k;
                            break;
                        }
                const std::string estado = f[static_cast<std::size_t>(campoEstado - 1)];
                if ((regla.contains("in") && !enLista(regla["in"], estado)) ||
                    (regla.contains("not_in") && enLista(regla["not_in"], estado)))
                    falla(std::string("estado ") + estado + (periodo1 == informado ? " con el periodo informado" : " con un periodo anterior"));
            }
        }
        if (dia >= 0) {
            if (reglas["lte_informed_period"].toBool() && dia > finDeMes(ano, mes)) falla("fecha posterior al periodo informado");
            if (reglas["lte_month_after_informed_period"].toBool() && dia > finDeMes(ano, mes, 1))
                falla("fecha posterior al mes siguiente al periodo informado");
            if (periodo1 >= 0) {
                const int a1 = static_cast<int>(periodo1 / 100), m1 = static_cast<int>(periodo1 % 100);
                if (reglas["lte_field1_period"].toBool() && dia > finDeMes(a1, m1)) falla("fecha posterior al periodo del campo 1");
                if (reglas["lte_month_after_field1_period"].toBool() && dia > finDeMes(a1, m1, 1))
                    falla("fecha posterior al mes siguiente al periodo del campo 1");
            }
        }
        if (reglas.contains("id_number_for_type_field")) {
            const std::string tipo = f[static_cast<std::size_t>(reglas["id_number_for_type_field"].toInt() - 1)];
            if (const std::string m = identidad(tipo, v); !m.empty()) falla("número de identidad: " + m);
        }
        if (reglas.contains("sign")) {
            const std::string s = reglas["sign"].toString().toStdString();
            const double x = numero(v);
            if (s == ">0" && !(x > 0)) falla("positivo");
            if (s == ">=0" && !(x >= 0)) falla("positivo o cero");
            if (s == "<=0" && !(x <= 0)) falla("negativo o cero");
            if (s == "positive_if_numeric" && digitos(v) && !(x > 0)) falla("positivo");
        }
        if (reglas.contains("sign_follows")) {
            const double base = numero(f[static_cast<std::size_t>(reglas["sign_follows"].toInt() - 1)]);
            const double x = numero(v);
            if ((base < 0 && x > 0) || (base > 0 && x < 0)) falla("signo del campo " + std::to_string(reglas["sign_follows"].toInt()));
        }
        if (reglas.contains("sum_of")) {
            // In cents; an optional amount left empty holds nothing, a part that is no amount
            // (or none the cents can hold) is a fault of the sum.
            const auto centimos = [](double x) -> std::optional<long long> {
                if (!std::isfinite(x) || std::fabs(x) >= 1e15) return std::nullopt;
                return std::llround(x * 100);
            };
            long long suma = 0;
            std::string sinNumero;
            for (const auto& k : reglas["sum_of"].toArray())
                if (const std::string& x = f[static_cast<std::size_t>(k.toInt() - 1)]; !x.empty()) {
                    if (const auto parte = centimos(numero(x))) suma += *parte;
                    else if (sinNumero.empty()) sinNumero = std::to_string(k.toInt());
                }
            const auto total = centimos(numero(v));
            if (!sinNumero.empty()) falla("suma de sus campos: el campo " + sinNumero + " no es un importe");
            else if (!total || suma != *total) falla("suma de sus campos");
        }
        if (reglas.contains("range")) {
            const QJsonArray rango = reglas["range"].toArray();
            const double x = numero(v);
            if (!(x >= rango[0].toDouble() && x <= rango[1].toDouble()))
                falla("entre " + std::to_string(rango[0].toInt()) + " y " + std::to_string(rango[1].toInt()));
        }
        if (reglas.contains("exclusive_with")) {
            for (const auto& k : reglas["exclusive_with"].toArray()) {
                const double otro = numero(f[static_cast<std::size_t>(k.toInt() - 1)]);
                if (numero(v) != 0 && otro != 0) falla("excluyente con el campo " + std::to_string(k.toInt()));
            }
        }
        if (reglas.contains("year_range_if")) {
            const QJsonObject y = reglas["year_range_if"].toObject();
            if (todas(y["when"].toArray(), f) && digitos(v)) {
                const int a = std::stoi(v);
                if (a <= y["gt"].toInt() || a > ano) falla("año de la declaración");
            }
        }
    }
    return r;
}

// The faults of every record of a book file (Windows-1252, CR LF), each prefixed by its line.
inline std::vector<std::string> RevisarArchivo(const std::string& libro, const std::filesystem::path& archivo, int ano,
                                               int mes) {
    std::ifstream in(archivo, std::ios::binary);
    if (!in) return {"no se puede leer " + archivo.string()};
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::string> r;
    std::size_t inicio = 0;
    int numero = 0;
    while (inicio < bytes.size()) {
        const std::size_t fin = bytes.find("\r\n", inicio);
        ++numero;
        if (fin == std::string::npos) {
            r.push_back("línea " + std::to_string(numero) + ": sin CR LF al final");
            break;
        }
        const std::string linea = files::DecodificarWindows1252(bytes.substr(inicio, fin - inicio));
        if (linea.find_first_of("\r\n") != std::string::npos)
            r.push_back("línea " + std::to_string(numero) + ": un CR o LF suelto parte el registro");
        for (const auto& falla : RevisarLinea(libro, linea, ano, mes)) r.push_back("línea " + std::to_string(numero) + ": " + falla);
        inicio = fin + 2;
    }
    return r;
}

} // namespace vorlan::test::ple
