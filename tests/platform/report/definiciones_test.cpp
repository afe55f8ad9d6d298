// The shipped report definitions against the widest values a company holds: every text, amount,
// date, count and code of every definition, in both folders and in each one's own font, fits its
// box (an amount or a date the page has no room for is printed smaller in it), and no item runs
// into another.
#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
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

#include "../../app/mainwindow/qapp.h"
#include "db/schemafile.h"
#include "db/text.h"
#include "fixture_reporte.h"
#include "report/definicion.h"
#include "report/reporte.h"

using namespace vorlan;

// Every shipped report's page header shows a long company name whole (60 capitals, as a company
// registered with its legal form writes it), in the report's font at the field's size, and the
// field leaves the next item of its row alone.
TEST(DefinicionesEnviadas, LaCabeceraMuestraElNombreEnteroDeLaEmpresa) {
    qapp();
    const QString nombre = QStringLiteral("CORPORACION INDUSTRIAL Y COMERCIAL DE LOS ANDES DEL PERU S.A.").left(60);
    std::vector<std::string> cortados;
    int vistos = 0;
    for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(VORLAN_SOURCE_DIR) / "resources" / "reports" /
                                                            "Report Files")) {
        if (f.path().extension() != ".rpt") continue;
        QFile archivo(QString::fromStdString(f.path().string()));
        ASSERT_TRUE(archivo.open(QIODevice::ReadOnly)) << f.path();
        const QJsonObject d = QJsonDocument::fromJson(archivo.readAll()).object();
        const QString familia = d.value("fuente").toObject().value("familia").toString(QStringLiteral("DejaVu Sans"));
        const double puntosReporte = d.value("fuente").toObject().value("puntos").toDouble(8);
        const QJsonArray elementos = d.value("bandas").toObject().value("encabezadoPagina").toObject().value("elementos").toArray();
        for (const auto& v : elementos) {
            const QJsonObject e = v.toObject();
            if (e.value("tipo").toString() != QLatin1String("campo") || !e.value("valor").toString().contains(QLatin1String("{?CIA}")))
                continue;
            ++vistos;
            const double x = e.value("x").toDouble(), y = e.value("y").toDouble(), ancho = e.value("ancho").toDouble();
            // Measured as the report measures its texts: the font at tenths of a point.
            QFont fuente(familia);
            fuente.setPixelSize(static_cast<int>(std::lround(e.value("puntos").toDouble(puntosReporte) * 10)));
            fuente.setBold(e.value("negrita").toBool());
            const double mm = QFontMetricsF(fuente).horizontalAdvance(nombre) / 10.0 * 25.4 / 72.0;
            if (mm > ancho * 0.95)
                cortados.push_back(f.path().filename().string() + ": " + std::to_string(ancho) + " mm for " + std::to_string(mm));
            for (const auto& w : elementos) {
                const QJsonObject o = w.toObject();
                if (o == e || o.value("tipo").toString() == QLatin1String("linea")) continue;
                const double ox = o.value("x").toDouble(), oy = o.value("y").toDouble();
                if (std::abs(oy - y) < 3 && ox > x && ox < x + ancho - 1e-6)
                    cortados.push_back(f.path().filename().string() + ": over " + o.value("tipo").toString().toStdString());
                // The page number beside it still shows a long report's "Página 999 de 999".
                if (std::abs(oy - y) < 3 && o.value("tipo").toString() == QLatin1String("pagina")) {
                    QFont p(familia);
                    p.setPixelSize(static_cast<int>(std::lround(o.value("puntos").toDouble(puntosReporte) * 10)));
                    p.setBold(o.value("negrita").toBool());
                    const double mmPagina = QFontMetricsF(p).horizontalAdvance(QStringLiteral("Página 999 de 999")) / 10.0 * 25.4 / 72.0;
                    if (mmPagina > o.value("ancho").toDouble() * 0.95)
                        cortados.push_back(f.path().filename().string() + ": page number in " +
                                           std::to_string(o.value("ancho").toDouble()) + " mm");
                }
            }
        }
    }
    EXPECT_GT(vistos, 0);
    EXPECT_EQ(cortados, std::vector<std::string>{});
}

namespace {

// The longest text an item of a shipped definition can print, worked out from its formula: the
// literals as they stand, the company's name at its 60 characters, the RUC's 11 digits, the
// user's 20 characters, a table's text field at the width its table keeps, the longer branch of
// an IIf. A value that is no text (an amount, a date, a count) is none; the items with a format
// are amounts or dates.
class TextoMasLargo {
public:
    TextoMasLargo() {
        const std::filesystem::path esquemas = std::filesystem::path(VORLAN_SOURCE_DIR) / "resources" / "schema";
        for (const auto& f : std::filesystem::directory_iterator(esquemas))
            if (f.path().extension() == ".schema")
                for (const db::TableDef& t : db::readSchemaFile(f.path())) tablas_.emplace(db::text::lower(t.name), t);
    }

    // The amounts of a company: the widest it posts, and those of an ordinary large company.
    enum class Escala { Mayor, Grande };

    // The definition's tables by alias and its formulas, for the items that follow.
    void Definicion(const report::Definicion& d) {
        alias_.clear();
        formulas_.clear();
        parametros_.clear();
        for (const report::ParametroDef& p : d.parametros)
            parametros_[db::text::upper(p.nombre)] = p.tipo == report::TipoParametro::Numero  ? "numero"
                                                     : p.tipo == report::TipoParametro::Fecha ? "fecha"
                                                                                             : "texto";
        for (const report::TablaDef& t : d.tablas) alias_[db::text::lower(t.alias)] = t.tabla;
        for (const auto& [nombre, formula] : d.formulas) formulas_[db::text::lower(nombre)] = formula->texto();
    }

    // The longest text an item prints: a caption's own, a field's that gives a text; none for
    // an item that prints a value.
    std::optional<std::string> TextoDe(const report::ElementoDef& e) const {
        if (e.tipo == report::TipoElemento::Texto) return e.texto;
        if (e.tipo == report::TipoElemento::Campo && e.formato.empty() && e.valor) return De(e.valor->texto());
        return std::nullopt;
    }

    // What a sample gives an item to print: its longest text, or its widest value with the sign
    // asked (a date and a count have none).
    db::Value ValorDe(const report::ElementoDef& e, Escala escala, bool negativo) const {
        if (const auto t = TextoDe(e)) return db::Value(*t);
        const std::optional<std::string> v = ValorMasAncho(e, escala);
        // A field of a table no schema describes (a work table's): the width of an amount.
        if (!v) return db::Value(std::string("-9,999,999.99"));
        if (v->find('/') != std::string::npos) return db::Value(*db::Date::make(2024, 12, 30));
        std::string cifras;
        for (const char c : *v)
            if (c != ',') cifras += c;
        if (e.tipo == report::TipoElemento::Cuenta) return db::Value(std::stoll(cifras));
        if (negativo) cifras = "-" + cifras;
        const auto punto = cifras.find('.');
        // Currency keeps four places; a rate of more is a double.
        if (punto != std::string::npos && cifras.size() - punto - 1 > 4) return db::Value(std::stod(cifras));
        return db::Value(*db::Currency::parse(cifras));
    }

    std::optional<std::string> De(const std::string& formula, int profundidad = 0) const {
        std::string f = db::text::trim(formula);
        if (profundidad > 20 || f.empty()) return std::nullopt;
        while (f.size() >= 2 && f.front() == '(' && Cierre(f, 0) == f.size() - 1) f = db::text::trim(f.substr(1, f.size() - 2));
        // Joined texts.
        if (const auto partes = Partes(f, '&'); partes.size() > 1) {
            std::string r;
            bool texto = false;
            for (const auto& p : partes)
                if (const auto t = De(p, profundidad + 1)) {
                    r += *t;
                    texto = true;
                } else if (const Clase c = ClaseDe(p, profundidad + 1); c == Clase::Fecha) {
                    r += "30/12/2024";
                } else if (c != Clase::Ninguna) {
                    r += c == Clase::Entero ? "99999" : "999999999.99";
                }
            return texto ? std::optional(r) : std::nullopt;
        }
        if (f.front() == '\'' || f.front() == '"') {
            std::string r;
            for (std::size_t i = 1; i < f.size(); ++i) {
                if (f[i] == f.front()) {
                    if (i + 1 < f.size() && f[i + 1] == f.front()) ++i;
                    else break;
                }
                r += f[i];
            }
            return r;
        }
        const std::string minusculas = db::text::lower(f);
        if (minusculas.starts_with("iif(") && f.back() == ')') {
            const auto a = Partes(f.substr(4, f.size() - 5), ',');
            if (a.size() != 3) return std::nullopt;
            const auto si = De(a[1], profundidad + 1), no = De(a[2], profundidad + 1);
            if (!si) return no;
            if (!no) return si;
            return Ancho(*si) >= Ancho(*no) ? si : no;
        }
        if (minusculas.starts_with("trim(") && f.back() == ')') return De(f.substr(5, f.size() - 6), profundidad + 1);
        if (minusculas.starts_with("right(") && f.back() == ')') {
            const auto a = Partes(f.substr(6, f.size() - 7), ',');
            if (a.size() != 2) return std::nullopt;
            const auto t = De(a[0], profundidad + 1);
            const std::size_t n = static_cast<std::size_t>(std::max(0, std::atoi(db::text::trim(a[1]).c_str())));
            return t ? std::optional(t->substr(t->size() > n ? t->size() - n : 0)) : std::nullopt;
        }
        if (f.front() != '{' || f.back() != '}' || f.find('}') != f.size() - 1) return std::nullopt;
        const std::string nombre = f.substr(1, f.size() - 2);
        if (nombre.starts_with("?")) {
            const std::string p = db::text::upper(nombre.substr(1));
            if (p == "CIA") return Relleno(60);
            if (p == "RUC") return std::string("20131312955");
            if (p == "USER") return Relleno(20);
            return std::nullopt;
        }
        if (nombre.starts_with("@")) {
            const auto i = formulas_.find(db::text::lower(nombre.substr(1)));
            return i == formulas_.end() ? std::nullopt : De(i->second, profundidad + 1);
        }
        const auto punto = nombre.find('.');
        if (punto == std::string::npos || nombre.starts_with("#")) return std::nullopt;
        const db::FieldDef* campo = Campo(nombre.substr(0, punto), nombre.substr(punto + 1));
        if (!campo || (campo->type != db::FieldType::Text && campo->type != db::FieldType::Memo)) return std::nullopt;
        return Relleno(campo->type == db::FieldType::Memo ? 255 : (campo->size > 0 ? campo->size : 255));
    }

    // The width of a text in millimetres, in the family at the size and weight given, measured as
    // the report measures its texts: the font at tenths of a point.
    static double Mm(const std::string& t, const QString& familia, double puntos, bool negrita) {
        QFont fuente(familia);
        fuente.setPixelSize(static_cast<int>(std::lround(puntos * 10)));
        fuente.setBold(negrita);
        return QFontMetricsF(fuente).horizontalAdvance(QString::fromStdString(t)) / 10.0 * 25.4 / 72.0;
    }
    static double Ancho(const std::string& t) { return Mm(t, QStringLiteral("DejaVu Sans"), 10, false); }

    // The kind of value a formula gives that is no text, by what it reads: an amount (a total when
    // it reads an item's sum), a date, a whole number; the widest kind of an IIf's branches and of
    // the terms of a sum or a product.
    enum class Clase { Ninguna, Entero, Fecha, Importe, Total };
    Clase ClaseDe(const std::string& formula, int profundidad = 0) const {
        std::string f = db::text::trim(formula);
        if (profundidad > 20 || f.empty()) return Clase::Ninguna;
        while (f.size() >= 2 && f.front() == '(' && Cierre(f, 0) == f.size() - 1) f = db::text::trim(f.substr(1, f.size() - 2));
        for (const char operador : {'+', '-', '*', '/'})
            if (const auto terminos = Partes(f, operador); terminos.size() > 1) {
                Clase c = Clase::Ninguna;
                for (const auto& t : terminos) c = std::max(c, ClaseDe(t, profundidad + 1));
                return c;
            }
        const std::string minusculas = db::text::lower(f);
        if (minusculas.starts_with("iif(") && f.back() == ')') {
            const auto a = Partes(f.substr(4, f.size() - 5), ',');
            return a.size() == 3 ? std::max(ClaseDe(a[1], profundidad + 1), ClaseDe(a[2], profundidad + 1)) : Clase::Ninguna;
        }
        if (minusculas.starts_with("cdate(")) return Clase::Fecha;
        if (f.front() != '{' || f.back() != '}' || f.find('}') != f.size() - 1) return Clase::Ninguna;
        const std::string nombre = f.substr(1, f.size() - 2);
        if (nombre.starts_with("#")) return Clase::Total;
        if (nombre.starts_with("?")) {
            const auto p = parametros_.find(db::text::upper(nombre.substr(1)));
            if (p == parametros_.end()) return Clase::Ninguna;
            return p->second == "numero" ? Clase::Importe : p->second == "fecha" ? Clase::Fecha : Clase::Ninguna;
        }
        if (nombre.starts_with("@")) {
            const auto i = formulas_.find(db::text::lower(nombre.substr(1)));
            return i == formulas_.end() ? Clase::Ninguna : ClaseDe(i->second, profundidad + 1);
        }
        const auto punto = nombre.find('.');
        if (punto == std::string::npos) return Clase::Ninguna;
        const db::FieldDef* campo = Campo(nombre.substr(0, punto), nombre.substr(punto + 1));
        if (!campo) return Clase::Ninguna;
        switch (campo->type) {
        case db::FieldType::Date: return Clase::Fecha;
        case db::FieldType::Byte:
        case db::FieldType::Integer:
        case db::FieldType::Long: return Clase::Entero;
        case db::FieldType::Currency:
        case db::FieldType::Single:
        case db::FieldType::Double:
        case db::FieldType::Numeric: return Clase::Importe;
        default: return Clase::Ninguna;
        }
    }

    // The widest text an item that prints a value prints, by its format or else by the kind of
    // value its formula reads: an amount a company posts, 99,999,999.99 in a detail column and
    // 999,999,999.99 in a total (an ordinary large company's: 9,999,999.99 and 99,999,999.99);
    // a date of dd/mm/yyyy; a count of 99,999 rows; a rate or a quantity at every place of its
    // format. None for an item that prints a text.
    std::optional<std::string> ValorMasAncho(const report::ElementoDef& e, Escala escala) const {
        const std::string& formato = e.formato;
        if (e.tipo == report::TipoElemento::Cuenta) return formato.find(',') != std::string::npos ? "99,999" : "99999";
        if (e.tipo != report::TipoElemento::Suma && e.tipo != report::TipoElemento::Campo) return std::nullopt;
        const Clase c = e.tipo == report::TipoElemento::Suma ? Clase::Total : e.valor ? ClaseDe(e.valor->texto()) : Clase::Ninguna;
        if (e.tipo != report::TipoElemento::Suma && formato.empty() && c == Clase::Ninguna) return std::nullopt;
        if (formato.find('/') != std::string::npos) return db::text::upper(formato).find("DD") != std::string::npos ? "30/12/2024" : "12/2024";
        if (formato.empty() && c == Clase::Fecha) return "30/12/2024";
        if (formato.empty() && c == Clase::Entero) return "99999";
        if (formato.empty() || (formato.find(',') != std::string::npos && formato.ends_with(".00")))
            return escala == Escala::Grande ? (c == Clase::Total ? "99,999,999.99" : "9,999,999.99")
                                            : (c == Clase::Total ? "999,999,999.99" : "99,999,999.99");
        std::string r = formato;
        for (char& ch : r)
            if (ch == '#' || ch == '0') ch = '9';
        return r;
    }

private:
    // A text of n characters as a long name writes it: capitals and blanks.
    static std::string Relleno(std::size_t n) {
        static const std::string kNombre = "CORPORACION INDUSTRIAL Y COMERCIAL DE LOS ANDES DEL PERU S.A. ";
        std::string r;
        while (r.size() < n) r += kNombre;
        return db::text::rtrim(r.substr(0, n));
    }
    // Walks a formula from `desde`, telling `paso` each position, the depth of brackets after its
    // character and whether that character is loose (outside quotes, no quote nor bracket); ends
    // at the first position for which `paso` is true, npos when none.
    template <class Paso>
    static std::size_t Recorrer(const std::string& f, std::size_t desde, Paso paso) {
        int nivel = 0;
        char comilla = 0;
        for (std::size_t k = desde; k < f.size(); ++k) {
            const char c = f[k];
            bool suelto = false;
            if (comilla) {
                if (c == comilla) comilla = 0;
            } else if (c == '\'' || c == '"') {
                comilla = c;
            } else if (c == '(' || c == '{') {
                ++nivel;
            } else if (c == ')' || c == '}') {
                --nivel;
            } else {
                suelto = true;
            }
            if (paso(k, nivel, suelto)) return k;
        }
        return std::string::npos;
    }
    // The position of the bracket that closes the one at `i`.
    static std::size_t Cierre(const std::string& f, std::size_t i) {
        return Recorrer(f, i, [](std::size_t, int nivel, bool) { return nivel == 0; });
    }
    // The formula split at `sep` outside brackets and quotes.
    static std::vector<std::string> Partes(const std::string& f, char sep) {
        std::vector<std::string> r(1);
        Recorrer(f, 0, [&](std::size_t k, int nivel, bool suelto) {
            if (suelto && nivel == 0 && f[k] == sep) r.emplace_back();
            else r.back() += f[k];
            return false;
        });
        return r;
    }
    // A field of an alias: the table it reads (a company table by its model), else the first of
    // the journal, the chart and the auxiliaries that has a field of that name.
    const db::FieldDef* Campo(const std::string& alias, const std::string& nombre) const {
        static const std::map<std::string, std::string> kModelos = {
            {"pl", "xctbpla"}, {"mpl", "xctbmpla"}, {"au", "xctbaux"}, {"tr", "xctbtra"}, {"vo", "xctbvou"},
            {"mvo", "xctbmvou"}, {"sa", "xctbsal"}, {"ex", "xctbsal"}, {"sn", "xctbnum"}, {"se", "xctbnum"},
            {"ba", "xctbban"}, {"ca", "xctbcam"}, {"gr", "xctbgroup"}, {"ac", "xctbact"}, {"ag", "xctbagrupacion"},
            {"pr", "xctbpre"}, {"el", "xctbpre"}};
        std::vector<std::string> candidatas;
        if (const auto a = alias_.find(db::text::lower(alias)); a != alias_.end()) {
            const std::string t = db::text::lower(a->second);
            candidatas.push_back(kModelos.contains(t) ? kModelos.at(t) : t);
        }
        for (const char* t : {"xctbtra", "xctbpla", "xctbaux"}) candidatas.push_back(t);
        for (const std::string& t : candidatas)
            if (const auto i = tablas_.find(t); i != tablas_.end())
                if (const db::FieldDef* c = i->second.field(nombre)) return c;
        return nullptr;
    }

    std::map<std::string, db::TableDef> tablas_;
    std::map<std::string, std::string> alias_, formulas_, parametros_;
};

} // namespace

// Every band of every shipped definition, in both folders, laid out by the report with the longest
// texts and the widest values of either sign: every text, in each one's own font, fits its box or
// is wrapped within it, with the longest value the company can hold (a name of 60
// characters, an account or auxiliary name at the width the chart and the auxiliaries keep):
// in the page header and footer, which keep their height, a text fits or its wrapped lines fit
// the band; elsewhere a text wider than its box is wrapped and what is below it moves down. No
// text runs into another item's text on its line, nor a header's wrapped lines into the items
// below them.
TEST(DefinicionesEnviadas, CadaTextoCabeEnSuCajaOSeAjustaDentroDeElla) {
    // The smallest size a value is printed at in its box: the widest total in a register's
    // narrowest column on portrait paper.
    constexpr double kPuntosLegibles = 2.5;
    // The smallest size an ordinary large company's amounts (a line of 9,999,999.99, totals of
    // 99,999,999.99, either sign) are printed at, and the definitions whose page has no room for
    // them yet with the smallest size each reaches.
    constexpr double kPuntosGrandes = 5;
    static const std::map<std::string, double> kSinLugar = {
        {"Report Files/FORMATO7_1.rpt", 4.1},
        {"Text Files/FORMATO7_1.rpt", 4.1},
    };
    qapp();
    TextoMasLargo largo;
    std::set<std::string> fallas;
    std::map<std::string, double> menores;
    int medidos = 0;   // the items measured, each counted at the first of its four layouts
    for (const char* carpeta : {"Report Files", "Text Files"})
        for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(VORLAN_SOURCE_DIR) / "resources" /
                                                                "reports" / carpeta)) {
            if (f.path().extension() != ".rpt") continue;
            const report::Definicion d = report::CargarDefinicion(f.path());
            largo.Definicion(d);
            const std::string definicion = f.path().parent_path().filename().string() + "/" + f.path().filename().string();
            const QString familia = QString::fromStdString(d.fuente);
            std::vector<std::pair<std::string, const report::BandaDef*>> bandas = {
                {"encabezadoReporte", &d.encabezadoReporte}, {"encabezadoPagina", &d.encabezadoPagina}, {"detalle", &d.detalle},
                {"piePagina", &d.piePagina}, {"pieReporte", &d.pieReporte}};
            for (const report::GrupoDef& g : d.grupos) {
                bandas.emplace_back(g.nombre + ".encabezado", &g.encabezado);
                bandas.emplace_back(g.nombre + ".pie", &g.pie);
            }
            for (const auto& [banda, b] : bandas) {
                if (!b->presente) continue;
                // Laid out by the report with the longest texts and the widest values, either sign.
                for (const auto escala : {TextoMasLargo::Escala::Mayor, TextoMasLargo::Escala::Grande})
                    for (const bool negativo : {false, true}) {
                        const std::vector<report::TrazoDeElemento> trazos = report::MaquetarBanda(
                            d, *b, [&](const report::ElementoDef& e) { return largo.ValorDe(e, escala, negativo); });
                        // Each text drawn: its item, its line of the item, and the part of the page its ink takes.
                        struct Tinta {
                            const report::ElementoDef* e;
                            std::size_t linea;
                            double x, y, derecha, renglon;
                            std::string que;
                        };
                        std::vector<Tinta> tintas;
                        for (std::size_t i = 0; i < trazos.size();) {
                            const report::ElementoDef& e = *trazos[i].elemento;
                            std::size_t j = i;
                            std::vector<const report::Trazo*> lineas;
                            for (; j < trazos.size() && trazos[j].elemento == &e; ++j)
                                if (trazos[j].trazo.tipo == report::Trazo::Tipo::Texto) lineas.push_back(&trazos[j].trazo);
                            i = j;
                            if (lineas.empty() || e.tipo == report::TipoElemento::Grafico) continue;
                            const double puntos = e.puntos > 0 ? e.puntos : d.puntos;
                            const std::string que = definicion + " " + banda + " x=" + std::to_string(e.x) + " y=" + std::to_string(e.y);
                            const std::optional<std::string> texto = largo.TextoDe(e);
                            if (e.tipo == report::TipoElemento::Pagina) {
                                // "Página n de " and the count, known once laid out: a long report's 999.
                                const report::Trazo& t = *lineas.front();
                                const double mm = TextoMasLargo::Mm("Página 999 de 999", familia, t.puntos, t.negrita);
                                if (mm > t.ancho * 0.95) fallas.insert(que + ": the page number " + std::to_string(mm) + " mm in " + std::to_string(t.ancho));
                                const double desde = t.alinear == report::Alineacion::Derecha  ? t.x + t.ancho - std::min(mm, t.ancho)
                                                     : t.alinear == report::Alineacion::Centro ? t.x + (t.ancho - std::min(mm, t.ancho)) / 2
                                                                                               : t.x;
                                tintas.push_back({&e, 0, desde, t.y, desde + std::min(mm, t.ancho), 0, que});
                                continue;
                            }
                            // A field of a table no schema describes (a work table's) takes its room on its line only.
                            if (!texto && !largo.ValorMasAncho(e, escala)) {
                            } else if (medidos += escala == TextoMasLargo::Escala::Mayor && !negativo ? 1 : 0; !texto) {
                                // An amount, a date or a count: whole on one line in its box, a date at
                                // its size, a value the box has no room for smaller, never below what reads.
                                const report::Trazo& t = *lineas.front();
                                const double mm = TextoMasLargo::Mm(t.texto, familia, t.puntos, t.negrita);
                                if (lineas.size() > 1) fallas.insert(que + ": " + t.texto + " broken onto " + std::to_string(lineas.size()) + " lines");
                                if (mm > t.ancho)
                                    fallas.insert(que + ": " + t.texto + " " + std::to_string(mm) + " mm at " + std::to_string(t.puntos) +
                                                  " points in " + std::to_string(t.ancho));
                                if (t.texto.find('/') != std::string::npos && t.puntos < puntos)
                                    fallas.insert(que + ": the date " + t.texto + " at " + std::to_string(t.puntos) + " points");
                                if (escala == TextoMasLargo::Escala::Mayor && t.puntos < kPuntosLegibles)
                                    fallas.insert(que + ": " + t.texto + " in its box at " + std::to_string(t.puntos) + " points");
                                if (escala == TextoMasLargo::Escala::Grande) {
                                    auto [m, nueva] = menores.try_emplace(definicion, t.puntos);
                                    if (!nueva) m->second = std::min(m->second, t.puntos);
                                }
                            } else {
                                // A text: its lines give it whole, each within its box; a caption's words
                                // are broken only where a word may break, never inside one.
                                const QString todo = QString::fromStdString(*texto);
                                qsizetype p = 0;
                                bool entero = true;
                                for (std::size_t k = 0; k < lineas.size() && entero; ++k) {
                                    const QString l = QString::fromStdString(lineas[k]->texto).trimmed();
                                    while (p < todo.size() && todo[p].isSpace()) ++p;
                                    entero = todo.mid(p, l.size()) == l;
                                    p += l.size();
                                    if (entero && k + 1 < lineas.size() && e.tipo == report::TipoElemento::Texto && p < todo.size() &&
                                        todo[p].isLetterOrNumber() && todo[p - 1].isLetterOrNumber())
                                        fallas.insert(que + ": a word broken at \"" + l.toStdString() + "\"");
                                }
                                while (p < todo.size() && todo[p].isSpace()) ++p;
                                if (!entero || p < todo.size())
                                    fallas.insert(que + ": " + std::to_string(lineas.size()) + " lines" +
                                                  (b == &d.encabezadoPagina || b == &d.piePagina ? " in the band of " + std::to_string(b->alto) + " mm" : "") +
                                                  " do not give " + *texto);
                                for (const report::Trazo* t : lineas) {
                                    if (QString::fromStdString(t->texto).trimmed().isEmpty()) continue;
                                    const double mm = TextoMasLargo::Mm(t->texto, familia, t->puntos, t->negrita);
                                    if (mm > t->ancho)
                                        fallas.insert(que + ": " + std::to_string(mm) + " mm in " + std::to_string(t->ancho) + ": " + t->texto);
                                }
                            }
                            // The part of its box each line's ink takes, by its alignment.
                            for (std::size_t k = 0; k < lineas.size(); ++k) {
                                const report::Trazo& t = *lineas[k];
                                const double ocupa = std::min(t.ancho, TextoMasLargo::Mm(t.texto, familia, t.puntos, t.negrita));
                                const double desde = t.alinear == report::Alineacion::Derecha  ? t.x + t.ancho - ocupa
                                                     : t.alinear == report::Alineacion::Centro ? t.x + (t.ancho - ocupa) / 2
                                                                                               : t.x;
                                tintas.push_back({&e, k, desde, t.y, desde + ocupa, t.puntos * 25.4 / 72.0 * 1.25, que});
                            }
                        }
                        // No ink runs into another item's on its line, nor a wrapped item's later lines into
                        // the items about them. Items of different conditions may be alternatives of one place.
                        const auto condicion = [](const report::ElementoDef* e) { return e->condicion ? e->condicion->texto() : std::string(); };
                        const auto bajo = [](const Tinta& l, const Tinta& o) {
                            return l.linea > 0 && o.y > l.y - l.renglon && o.y < l.y + l.renglon - 0.2;
                        };
                        for (std::size_t i = 0; i < tintas.size(); ++i)
                            for (std::size_t j = i + 1; j < tintas.size(); ++j) {
                                const Tinta &a = tintas[i], &c = tintas[j];
                                if (a.e == c.e) continue;
                                const bool juntas = std::abs(c.y - a.y) < 1.5 || bajo(a, c) || bajo(c, a);
                                const bool alternativas = a.e->condicion && c.e->condicion && condicion(a.e) != condicion(c.e);
                                if (juntas && !alternativas && c.x < a.derecha - 0.2 && c.derecha > a.x + 0.2)
                                    fallas.insert(a.x <= c.x ? a.que + ": over " + c.que + " from " + std::to_string(c.x)
                                                             : c.que + ": over " + a.que + " from " + std::to_string(a.x));
                            }
                    }
            }
        }
    EXPECT_GT(medidos, 1000);
    for (const auto& x : fallas) ADD_FAILURE() << x;
    // An ordinary large company's amounts print at 5 points or more, but in the definitions whose
    // page has no room yet for them, each no smaller than the size it reached.
    std::vector<std::string> pequenas;
    for (const auto& [definicion, menor] : menores) {
        const auto sinLugar = kSinLugar.find(definicion);
        const double minimo = sinLugar == kSinLugar.end() ? kPuntosGrandes : sinLugar->second;
        if (menor < minimo - 1e-9)
            pequenas.push_back(definicion + " at " + std::to_string(menor) + " points, below " + std::to_string(minimo));
        else if (sinLugar != kSinLugar.end() && menor >= kPuntosGrandes)
            pequenas.push_back(definicion + " has room now: " + std::to_string(menor) + " points");
    }
    EXPECT_EQ(pequenas, std::vector<std::string>{});
}

// An amount, a date or a total wider than its box is printed whole at a smaller size that fits the
// box, at the box's place, never cut, broken onto lines nor run into the column before it; a value
// the box holds keeps the item's size.
TEST(ValorEnSuCaja, UnValorQueNoCabeSeImprimeEnteroYMasPequenoEnSuCaja) {
    qapp();
    test::ProgramaReportes prog;
    prog.crearDiario({{"601", "01", "0001", "2018-03-01", "Compra", "N", 1234567.89, 0},
                      {"421", "01", "0002", "2018-03-02", "Pago", "N", 1, 0}});
    const auto archivo = prog.archivo("Estrecho.rpt");
    std::ofstream(archivo) << R"({
      "fuente": {"familia": "DejaVu Sans", "puntos": 7},
      "tablas": [{"alias": "xCtb", "tabla": "xCtbDiario"}],
      "orden": ["xCtb.Numero"],
      "bandas": {"detalle": {"alto": 4, "elementos": [
                   {"tipo": "campo", "x": 0, "y": 0, "ancho": 9.4, "valor": "{xCtb.Fecha}"},
                   {"tipo": "campo", "x": 10, "y": 0, "ancho": 9.4, "valor": "{xCtb.DebeMN}", "formato": "###,###,##0.00", "alinear": "derecha"},
                   {"tipo": "campo", "x": 20, "y": 0, "ancho": 9.4, "valor": "{xCtb.DebeMN}", "alinear": "derecha"}]},
                 "pieReporte": {"alto": 4, "elementos": [
                   {"tipo": "suma", "x": 10, "y": 0, "ancho": 9.4, "valor": "{xCtb.DebeMN}", "formato": "###,###,##0.00", "alinear": "derecha"}]}}
    })";
    auto r = report::Reporte::Abrir(archivo);
    r->FijarUbicacion(0, prog.trabajo(), "xCtbDiario");
    const report::Documento doc = r->Ejecutar();
    ASSERT_EQ(doc.paginas.size(), 1u);
    const auto& trazos = doc.paginas[0].trazos;
    struct Caso {
        const char* texto;
        double x;
        int veces;
        bool menor;
    };
    const Caso casos[] = {{"01/03/2018", 10, 1, true},    {"02/03/2018", 10, 1, true}, {"1,234,567.89", 20, 1, true},
                          {"1,234,567.89", 30, 1, true}, {"1.00", 20, 1, false},      {"1.00", 30, 1, false},
                          {"1,234,568.89", 20, 1, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " at " + std::to_string(c.x));
        int veces = 0;
        for (const auto& t : trazos) {
            if (t.texto != c.texto || t.x != c.x) continue;
            ++veces;
            EXPECT_DOUBLE_EQ(t.ancho, 9.4);
            if (c.menor) EXPECT_LT(t.puntos, 7);
            else EXPECT_DOUBLE_EQ(t.puntos, 7);
            EXPECT_GT(t.puntos, 3);
            EXPECT_LE(TextoMasLargo::Mm(t.texto, QString::fromStdString(doc.fuente), t.puntos, t.negrita), t.ancho * 0.95);
        }
        EXPECT_EQ(veces, c.veces);
    }
    // Nothing else is printed: no piece of a value broken off onto a line of its own.
    EXPECT_EQ(trazos.size(), 7u);
}
