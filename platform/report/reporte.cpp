#include "report/reporte.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "db/currency.h"
#include "db/database.h"
#include "db/error.h"
#include "db/text.h"
#include "files/windows1252.h"

namespace vorlan::report {

using db::Currency;
using db::Value;

namespace {

[[noreturn]] void fallaTabla(const std::string& t) { throw ErrorReporte(errores::Tabla, t); }

std::string clave(std::string_view alias, std::string_view campo) {
    return db::text::lower(alias) + "." + db::text::lower(campo);
}

constexpr double kMmPorPunto = 25.4 / 72.0;

// The height of one more line of a wrapped item, in millimetres.
double AltoRenglon(double puntos) { return puntos * kMmPorPunto * 1.25; }
// Items of a band this far below another are on a line below it.
constexpr double kRenglonMinimo = 1.5;

// The part of its box a text may take: a little room is left for the rounding of the font to
// the device's pixels.
constexpr double kHolguraCaja = 0.95;

// A value printed as a text (a text field, a joined text): wrapped, where a band wraps its texts.
bool EsTexto(const Value& v) {
    const auto k = v.kind();
    return k == Value::Kind::Text || k == Value::Kind::Empty || k == Value::Kind::Null || k == Value::Kind::Missing;
}

// The report's font at a size, with its measure, where a graphical session is running.
struct MedidaFuente {
    QFont fuente;
    QFontMetricsF metrica;
};
std::optional<MedidaFuente> MetricaFuente(const std::string& familia, double puntos, bool negrita) {
    if (!qGuiApp) return std::nullopt;
    const QFont f = FuenteMedida(familia, puntos, negrita);
    return MedidaFuente{f, QFontMetricsF(f)};
}
// A report's font at one size and weight: its measure, and the advance of each Latin-1 character
// (filled when first asked).
struct FuenteTamano {
    std::optional<MedidaFuente> medida;
    std::vector<double> avances;
};

// Whether position `i` of `s` falls between the two halves of a character beyond the first
// plane (which the boundary finder of some Qt versions takes for a cluster's end).
bool DentroDePar(const QString& s, qsizetype i) {
    return i > 0 && i < s.size() && s.at(i - 1).isHighSurrogate() && s.at(i).isLowSurrogate();
}

// The lines without a font: an average width a character (a grapheme cluster), broken where the
// text may break (QTextBoundaryFinder), else between clusters. Each cluster is looked at once.
std::vector<QString> LineasSinFuente(const QString& todo, double limite, double puntos, std::size_t* medidas) {
    const double porCaracter = puntos * 0.6 * kMmPorPunto;
    std::vector<qsizetype> grafemas{0};   // where each cluster starts, and the text's end
    for (QTextBoundaryFinder g(QTextBoundaryFinder::Grapheme, todo); g.toNextBoundary() > 0;)
        if (!DentroDePar(todo, g.position())) grafemas.push_back(g.position());
    QTextBoundaryFinder corte(QTextBoundaryFinder::Line, todo);
    std::vector<QString> lineas;
    std::size_t inicio = 0;       // the cluster a line starts at
    std::size_t ultimoCorte = 0;  // the last cluster after which the line may break (0: none)
    for (std::size_t i = 1; i < grafemas.size(); ++i) {
        if (medidas) ++*medidas;
        const bool blanco = todo.at(grafemas[i - 1]).isSpace();
        if (!blanco && static_cast<double>(i - inicio) * porCaracter > limite && i - 1 > inicio) {
            const std::size_t fin = ultimoCorte > inicio ? ultimoCorte : i - 1;
            lineas.push_back(todo.mid(grafemas[inicio], grafemas[fin] - grafemas[inicio]));
            inicio = fin;
        }
        corte.setPosition(grafemas[i]);
        if (corte.isAtBoundary() && (corte.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity)) ultimoCorte = i;
    }
    lineas.push_back(todo.mid(grafemas[inicio]));
    return lineas;
}

// Whether a text holds a tab, a line end or another control character.
bool TieneControl(const std::string& texto) {
    return std::any_of(texto.begin(), texto.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

} // namespace

QFont FuenteMedida(const std::string& familia, double puntos, bool negrita) {
    QFont f(QString::fromStdString(familia));
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(puntos * 10))));   // tenths of a point
    f.setBold(negrita);
    return f;
}

std::vector<std::string> LineasAjustadas(const std::string& texto, double ancho, double puntos, const QFont* fuente,
                                         std::size_t* medidas) {
    // Line ends, tabs and other control characters print as blanks; the blanks stay where they
    // are (the leading ones indent the first line), those at the end of a line go.
    QString todo = QString::fromStdString(texto);
    for (QChar& c : todo)
        if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
    while (!todo.isEmpty() && todo.back().isSpace()) todo.chop(1);
    if (todo.trimmed().isEmpty()) return {std::string()};
    // A little room is left for the rounding of the font to the device's pixels.
    const double limite = ancho * 0.95;
    std::vector<QString> lineas;
    if (!fuente) {
        lineas = LineasSinFuente(todo, limite, puntos, medidas);
    } else {
        // Laid out by Qt, which breaks where the text may break and else between whole
        // characters, in every script. Qt looks for a word's end before it breaks the word
        // anywhere, which over a long word without blanks grows with the square of its length:
        // a text holding such a word is laid out in windows of a few hundred characters, one
        // after another, each giving its lines but the last two (the last may be cut by the
        // window's end, the one before keeps a line's room from it); a window that gives none is
        // grown. A line that ends that far before its window's end is the line of the whole text.
        QTextBoundaryFinder grafema(QTextBoundaryFinder::Grapheme, todo);
        // The first cluster boundary at or after `p` (never between the halves of a pair).
        const auto frontera = [&](qsizetype p) {
            if (p >= todo.size()) return todo.size();
            grafema.setPosition(p);
            if (!grafema.isAtBoundary()) p = grafema.toNextBoundary();
            if (p < 0) p = todo.size();
            if (DentroDePar(todo, p)) ++p;
            return p;
        };
        QTextOption opcion;
        opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        const double pixeles = limite / kMmPorPunto * 10.0;   // the font's pixels are tenths of a point
        // Without a long run between two places where the text may break, one window is the
        // whole text and all its lines are taken from it.
        constexpr qsizetype kCorridaLarga = 768;
        bool corridaLarga = false;
        {
            QTextBoundaryFinder corte(QTextBoundaryFinder::Line, todo);
            qsizetype anterior = 0;
            for (qsizetype p = corte.toNextBoundary(); p > 0 && !corridaLarga; p = corte.toNextBoundary()) {
                corridaLarga = p - anterior > kCorridaLarga;
                anterior = p;
            }
        }
        if (!corridaLarga) {
            QTextLayout layout(todo, *fuente);
            layout.setTextOption(opcion);
            layout.beginLayout();
            qsizetype desde = 0;
            for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
                if (medidas) ++*medidas;
                l.setLineWidth(pixeles);
                // The layout may end a line inside a cluster (a prepended mark before what it
                // marks): the line keeps the whole cluster.
                const qsizetype fin = frontera(std::max<qsizetype>(l.textStart() + l.textLength(), desde));
                if (fin > desde) lineas.push_back(todo.mid(desde, fin - desde));
                desde = fin;
            }
            layout.endLayout();
            if (desde < todo.size()) lineas.push_back(todo.mid(desde));
        }
        constexpr qsizetype kVentana = 512;
        qsizetype desde = corridaLarga ? 0 : todo.size(), ventana = kVentana;
        while (desde < todo.size()) {
            const qsizetype hasta = frontera(desde + ventana);
            QTextLayout layout(todo.mid(desde, hasta - desde), *fuente);
            layout.setTextOption(opcion);
            layout.beginLayout();
            // Every line of the window but one that reaches its end (which the window may have cut).
            std::vector<qsizetype> fines;
            for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
                if (medidas) ++*medidas;
                l.setLineWidth(pixeles);
                const qsizetype fin = desde + l.textStart() + l.textLength();
                if (fin >= hasta && hasta < todo.size()) break;
                fines.push_back(std::max(frontera(std::max(fin, desde + 1)), desde + 1));
            }
            layout.endLayout();
            // The line before the cut one keeps a line's room from the window's end as well.
            if (hasta < todo.size() && !fines.empty()) fines.pop_back();
            if (fines.empty()) {
                ventana *= 2;
                continue;
            }
            const qsizetype primero = desde;
            for (const qsizetype fin : fines) {
                if (fin <= desde) continue;
                lineas.push_back(todo.mid(desde, fin - desde));
                desde = fin;
            }
            // The next window the same size again, never smaller than a few lines like these:
            // a window of many lines costs Qt more a character than one of a few.
            ventana = std::max<qsizetype>(kVentana, 4 * (desde - primero) / static_cast<qsizetype>(fines.size()));
        }
        if (lineas.empty()) lineas.push_back(QString());
    }
    std::vector<std::string> r;
    r.reserve(lineas.size());
    for (QString& l : lineas) {
        while (!l.isEmpty() && l.back().isSpace()) l.chop(1);
        r.push_back(l.toStdString());
    }
    return r;
}

namespace {

// The rows of the report's tables, joined by the definition's links: row after row, `ancho`
// values each, in blocks that never move once filled. A row is the address of its first value.
struct Datos {
    std::unordered_map<std::string, int> columnas;   // "alias.campo" in lower case
    std::vector<std::vector<Value>> bloques;
    std::size_t ancho = 0;
    static constexpr std::size_t kFilasPorBloque = 4096;

    // Room for one more row at the end.
    std::vector<Value>& bloqueNuevaFila() {
        if (bloques.empty() || bloques.back().size() + ancho > bloques.back().capacity()) {
            bloques.emplace_back();
            bloques.back().reserve(ancho * kFilasPorBloque);
        }
        return bloques.back();
    }
};

// The statement that gives the rows of a report read in its display order, read as the layout
// asks for them. The connection lives as long as the reading.
struct LecturaEnOrden {
    db::Database base;
    db::Statement st;
    std::optional<db::RowReader> lector;
    // A report over joined tables read by the rows of its first table: their row ids in the
    // report's order of the keys the first table holds, whether a run of equal keys starts at
    // each, the statement's parameter that takes the row id, and the later sort keys (column,
    // descending) that order the rows of a run among themselves.
    struct PorFilas {
        std::vector<std::int64_t> ids;
        std::vector<bool> empieza;
        std::size_t siguiente = 0;
        int marca = 0;
        std::vector<std::pair<std::size_t, bool>> resto;
    };
    std::optional<PorFilas> porFilas;
};

// A sum or count of an item, or the bars of a chart.
struct Acumulador {
    Currency exacto;
    double aproximado = 0;
    bool usaDoble = false;
    long long cuenta = 0;
    std::vector<std::pair<std::string, Value>> barras;   // chart: label and running sum

    void reiniciar() { *this = Acumulador{}; }
    void sumar(const Value& v) {
        using K = Value::Kind;
        if (v.kind() == K::Currency) exacto += v.toCurrency();
        else if (v.kind() == K::Integer) exacto += Currency::fromUnits(v.toInt());
        else if (v.kind() == K::Double) { usaDoble = true; aproximado += v.toDouble(); }
        else if (!v.isNull() && !v.isEmpty() && v.isNumeric()) { usaDoble = true; aproximado += v.toDouble(); }
    }
    Value suma() const {
        if (usaDoble) return Value(exacto.toDouble() + aproximado);
        return Value(exacto);
    }
};

double valorBarra(const Value& v) { return v.isNumeric() ? v.toDouble() : 0.0; }

} // namespace

Reporte::Reporte(Definicion d) : def_(std::move(d)) {
    for (const auto& t : def_.tablas) tablas_.push_back({{}, t.tabla});
    valoresParametro_.resize(def_.parametros.size());
    orden_ = def_.orden;
    horizontal_ = def_.horizontal;
    seleccion_ = def_.seleccion;
    if (seleccion_) seleccionTexto_ = seleccion_->texto();
}

std::unique_ptr<Reporte> Reporte::Abrir(const std::filesystem::path& archivo) {
    return std::unique_ptr<Reporte>(new Reporte(CargarDefinicion(archivo)));
}

const std::string& Reporte::NombreTabla(int i) const { return def_.tablas.at(static_cast<std::size_t>(i)).alias; }
const std::string& Reporte::UbicacionTabla(int i) const { return tablas_.at(static_cast<std::size_t>(i)).tabla; }

void Reporte::FijarUbicacion(int i, const std::filesystem::path& baseDatos, const std::string& tabla) {
    if (i < 0 || i >= CantidadTablas()) fallaTabla("El reporte no tiene la tabla número " + std::to_string(i + 1));
    if (!db::isValidName(tabla)) fallaTabla("Nombre de tabla no válido: \"" + tabla + "\"");
    tablas_[static_cast<std::size_t>(i)] = {baseDatos, tabla};
}

int Reporte::IndiceTabla(std::string_view alias) const {
    for (std::size_t i = 0; i < def_.tablas.size(); ++i)
        if (def_.tablas[i].alias == alias) return static_cast<int>(i);
    return -1;
}

const ParametroDef& Reporte::Parametro(int n) const {
    if (n < 1 || n > CantidadParametros())
        throw ErrorReporte(errores::Parametro, "El reporte " + def_.archivo.filename().string() + " no tiene el parámetro número " + std::to_string(n));
    return def_.parametros[static_cast<std::size_t>(n - 1)];
}

void Reporte::AgregarValorParametro(int n, const Value& v) {
    Parametro(n);
    valoresParametro_[static_cast<std::size_t>(n - 1)] = v;
}

void Reporte::FormulaSeleccion(const std::string& formula) {
    if (db::text::trim(formula).empty()) {
        seleccion_.reset();
        seleccionTexto_.clear();
        return;
    }
    seleccion_ = std::make_shared<Formula>(formula);
    for (const auto& nombrado : seleccion_->campos()) {
        const auto& alias = nombrado.first;
        if (!std::any_of(def_.tablas.begin(), def_.tablas.end(), [&](const TablaDef& t) { return db::text::equalsNoCase(t.alias, alias); }))
            throw ErrorReporte(errores::Formula, "La selección nombra la tabla " + alias + ", que el reporte no tiene");
    }
    seleccionTexto_ = formula;
}

void Reporte::BorrarOrden(int n) {
    if (n < 1 || n > CantidadOrden()) throw ErrorReporte(errores::Orden, "El reporte no tiene el campo de orden " + std::to_string(n));
    orden_.erase(orden_.begin() + (n - 1));
}

void Reporte::AgregarOrden(int tabla, const std::string& campo, bool descendente) {
    if (tabla < 0 || tabla >= CantidadTablas())
        throw ErrorReporte(errores::Orden, "El reporte no tiene la tabla número " + std::to_string(tabla + 1));
    if (campo.empty() || !db::isValidName(campo))
        throw ErrorReporte(errores::Orden, "Campo de orden no válido: \"" + campo + "\"");
    orden_.push_back({def_.tablas[static_cast<std::size_t>(tabla)].alias, campo, descendente});
}

void Reporte::Orientacion(int codigo) { horizontal_ = codigo == 2; }

namespace {

class Ejecucion {
public:
    Ejecucion(const Definicion& d, const std::vector<std::optional<Value>>& params, bool horizontal)
        : d_(d), params_(params) {
        doc_.anchoPagina = horizontal ? d.altoPagina : d.anchoPagina;
        doc_.altoPagina = horizontal ? d.anchoPagina : d.altoPagina;
        doc_.fuente = d.fuente;
        doc_.titulo = d.titulo;
        doc_.juegoTexto = d.juegoTexto;
        for (const auto& f : d.formulas) {
            formulas_[db::text::lower(f.first)] = f.second.get();
            // A formula field that may read a sum ({#Name}, or a "#" in a text) is worked out
            // again whenever a sum changes.
            formulasLeenSumas_ = formulasLeenSumas_ || f.second->texto().find('#') != std::string::npos;
        }
        for (std::size_t i = 0; i < d.parametros.size(); ++i) indiceParam_[db::text::lower(d.parametros[i].nombre)] = i;
        // The text record of a row reads what the row holds, and no sum, the same as its detail
        // does: it is written as the row is laid out, while the row's formula values are at hand.
        registroAlDisponer_ = !formulasLeenSumas_ && std::none_of(d.texto.begin(), d.texto.end(), [](const auto& c) {
            return c.valor && c.valor->texto().find('#') != std::string::npos;
        });
        armarContexto();
    }
    Ejecucion(const Ejecucion&) = delete;
    Ejecucion& operator=(const Ejecucion&) = delete;

    Datos datos;

    // The names in a formula are looked up once: later evaluations find the column, parameter,
    // formula or sum by the address of the name in the parsed formula, which stays put while
    // the report runs.
    template <class T, class Busca>
    static const T& resuelto(std::unordered_map<const char*, T>& cache, std::string_view nombre, Busca busca) {
        auto it = cache.find(nombre.data());
        if (it == cache.end()) it = cache.emplace(nombre.data(), busca()).first;
        return it->second;
    }

    void armarContexto() {
        contexto_.campo = [this](std::string_view a, std::string_view f) -> Value {
            const int columna = resuelto(columnaDe_, f, [&] {
                auto it = datos.columnas.find(clave(a, f));
                if (it == datos.columnas.end()) fallaTabla("El campo {" + std::string(a) + "." + std::string(f) + "} no existe en la base de datos");
                return it->second;
            });
            if (!fila_) return Value::null();
            return fila_[columna];
        };
        contexto_.columna = [this](std::string_view a, std::string_view f) {
            auto it = datos.columnas.find(clave(a, f));
            return it == datos.columnas.end() ? -1 : it->second;
        };
        contexto_.fila = &fila_;
        contexto_.parametro = [this](std::string_view n) -> Value {
            const std::size_t i = resuelto(parametroDe_, n, [&] {
                auto it = indiceParam_.find(db::text::lower(n));
                if (it == indiceParam_.end()) throw ErrorReporte(errores::Parametro, "El parámetro {?" + std::string(n) + "} no existe");
                return it->second;
            });
            const auto& v = params_[i];
            return v ? *v : Value::null();
        };
        contexto_.formula = [this](std::string_view n) -> Value {
            Fijada& f = *resuelto(formulaDe_, n, [&] {
                auto it = formulas_.find(db::text::lower(n));
                if (it == formulas_.end()) throw ErrorReporte(errores::Formula, "La fórmula {@" + std::string(n) + "} no existe");
                return &fijada(it->second);
            });
            // A formula field is worked out once per row while no sum changes: formulas that
            // build on each other are not evaluated again for every reference.
            if (fila_ != filaValores_) {
                olvidarValores();
                filaValores_ = fila_;
            }
            if (f.vez == vez_) return f.valor;
            if (++profundidad_ > 32) {
                profundidad_ = 0;
                throw ErrorReporte(errores::Formula, "La fórmula {@" + std::string(n) + "} se refiere a sí misma");
            }
            const Value* fila = fila_;
            Value v = f.formula->evaluar(contexto_);
            --profundidad_;
            if (fila == filaValores_ && f.vez != vez_) {
                f.valor = v;
                f.vez = vez_;
            }
            return v;
        };
        contexto_.suma = [this](std::string_view n) -> Value {
            const ElementoDef* e = resuelto(sumaDe_, n, [&] {
                auto it = sumasPorNombre_.find(db::text::lower(n));
                if (it == sumasPorNombre_.end()) throw ErrorReporte(errores::Formula, "La suma {#" + std::string(n) + "} no existe");
                return it->second;
            });
            return acum_[e].suma();
        };
    }

    Value evalua(const Formula* f, const Value* fila) {
        if (!f) return Value{};
        struct Restituye {
            const Value*& actual;
            const Value* antes;
            ~Restituye() { actual = antes; }
        } restituye{fila_, fila_};
        fila_ = fila;
        return fijada(f).formula->evaluar(contexto_);
    }
    // A formula with this run's parameter values worked into it, made at its first use, and
    // its value for the row filaValores_ while `vez` is vez_.
    struct Fijada {
        std::unique_ptr<Formula> formula;
        std::uint64_t vez = 0;
        Value valor;
    };
    Fijada& fijada(const Formula* f) {
        auto it = fijadas_.find(f);
        if (it == fijadas_.end()) it = fijadas_.emplace(f, Fijada{std::make_unique<Formula>(f->fijada(contexto_))}).first;
        return it->second;
    }
    // The fields a formula reads once this run's parameter values are worked into it.
    std::vector<std::pair<std::string, std::string>> camposFijados(const Formula& f) {
        ContextoFormula c;
        c.parametro = contexto_.parametro;
        return f.fijada(c).campos();
    }
    // The formula values kept for the row are stale: the row or a sum changed.
    void olvidarValores() { ++vez_; }
    bool cumple(const std::shared_ptr<Formula>& f, const Value* fila) {
        return !f || valoresDados_ || EsVerdadero(evalua(f.get(), fila));
    }

    // One band laid out alone at the top of a page with the values `valor` gives its items (see
    // MaquetarBanda): each trazo with the item that drew it.
    std::vector<TrazoDeElemento> muestra(const BandaDef& b, const std::function<Value(const ElementoDef&)>& valor) {
        valoresDados_ = &valor;
        std::vector<const ElementoDef*> origenes;
        origenes_ = &origenes;
        limite_ = limiteDelCuerpo();
        doc_.paginas.emplace_back();
        y_ = d_.margenSuperior;
        emitir(b, nullptr, false, &b == &d_.encabezadoPagina || &b == &d_.piePagina);
        std::vector<TrazoDeElemento> r;
        for (std::size_t i = 0; i < origenes.size(); ++i) r.push_back({origenes[i], std::move(pagina().trazos[i])});
        return r;
    }

    // Starts the layout of the rows `filas` (selected and sorted): the first page and the
    // report's header. The rows are then laid out by avanzar().
    void empezar(std::vector<const Value*> filas) {
        filas_ = std::move(filas);
        empezarMaquetacion();
    }
    // The same, with the rows read from `lectura` (in display order) as the layout needs them,
    // each kept when it meets `seleccion`.
    void empezar(std::unique_ptr<LecturaEnOrden> lectura, std::shared_ptr<Formula> seleccion) {
        lectura_ = std::move(lectura);
        seleccionLectura_ = std::move(seleccion);
        empezarMaquetacion();
    }

    void empezarMaquetacion() {
        // Every item that sums, counts or charts, with the group that resets it (-1: never).
        auto registra = [&](const BandaDef& b) {
            for (const auto& e : b.elementos)
                if (e.tipo == TipoElemento::Suma || e.tipo == TipoElemento::Cuenta || e.tipo == TipoElemento::Grafico) {
                    int g = -1;
                    for (std::size_t i = 0; i < d_.grupos.size(); ++i)
                        if (db::text::equalsNoCase(d_.grupos[i].nombre, e.ambito)) g = static_cast<int>(i);
                    acumulados_.push_back({&e, g});
                    acum_[&e];
                    if (!e.nombre.empty()) sumasPorNombre_[db::text::lower(e.nombre)] = &e;
                }
        };
        registra(d_.encabezadoReporte);
        registra(d_.encabezadoPagina);
        registra(d_.detalle);
        registra(d_.piePagina);
        registra(d_.pieReporte);
        for (const auto& g : d_.grupos) { registra(g.encabezado); registra(g.pie); }

        limite_ = limiteDelCuerpo();
        const Value* primera = hayFila(0) ? filas_.front() : nullptr;
        nuevaPagina(primera);
        emitir(d_.encabezadoReporte, primera, true);
    }

    // Lays out rows until more than `paginas` pages are started (the first `paginas` are then
    // final: a page gets its footer when the next one starts) or the report ends.
    void avanzar(std::size_t paginas) {
        // Past the first pages each request reads a batch of rows ahead of the layout, so that
        // the database is let go well before the rest is laid out.
        if (lectura_ && entregadas_)
            for (const std::size_t hasta = filas_.size() + kFilasPorLectura; filas_.size() < hasta && hayFila(filas_.size());) {}
        entregadas_ = true;
        while (!terminada_ && doc_.paginas.size() <= paginas) {
            if (hayFila(siguiente_)) disponer(filas_[siguiente_++]);
            else cerrar();
        }
    }
    bool terminada() const { return terminada_; }
    // The pages that no later row changes (but for the page total that painting adds).
    std::size_t paginasListas() const { return terminada_ ? doc_.paginas.size() : doc_.paginas.size() - 1; }
    const Documento& documento() const { return doc_; }
    // The whole document: the rest laid out. The layout is spent.
    Documento entregar() {
        avanzar(std::numeric_limits<std::size_t>::max());
        return std::move(doc_);
    }

private:
    // Whether there is a row number `i` (0-based) to lay out: rows are read up to it when they
    // come from a statement; the connection is let go after the last one.
    bool hayFila(std::size_t i) {
        while (filas_.size() <= i && lectura_) {
            if (lectura_->porFilas) {
                if (!leerTramo()) lectura_.reset();
                continue;
            }
            bool hay = false;
            try {
                hay = lectura_->st.step();
                if (hay) lectura_->lector->appendTo(datos.bloqueNuevaFila());
            } catch (const db::DbError& e) {
                lectura_.reset();
                fallaTabla(std::string("No se pueden leer las tablas del reporte: ") + e.what());
            }
            if (!hay) {
                lectura_.reset();
                break;
            }
            soltarOAgregar();
        }
        return i < filas_.size();
    }

    // The row just read joins the rows to lay out when the selection keeps it; else it is let
    // go, and the next row read takes its place.
    void soltarOAgregar() {
        auto& bloque = datos.bloques.back();
        const Value* fila = &bloque[bloque.size() - datos.ancho];
        if (cumple(seleccionLectura_, fila)) {
            filas_.push_back(fila);
            return;
        }
        bloque.resize(bloque.size() - datos.ancho);
        olvidarValores();
    }

    // The rows of the next run of first-table rows of equal keys, those the selection keeps
    // sorted by the later keys as the sort in memory sorts them; false when none is left.
    bool leerTramo() {
        auto& p = *lectura_->porFilas;
        if (p.siguiente >= p.ids.size()) return false;
        const std::size_t desde = filas_.size();
        try {
            do {
                auto& st = lectura_->st;
                st.reset();
                st.bind(p.marca, Value(static_cast<long long>(p.ids[p.siguiente++])));
                // One reader for every run: inside the read transaction the schema stays, and
                // so do the columns' declared types.
                if (!lectura_->lector) lectura_->lector.emplace(st);
                while (st.step()) {
                    lectura_->lector->appendTo(datos.bloqueNuevaFila());
                    soltarOAgregar();
                }
            } while (p.siguiente < p.ids.size() && !p.empieza[p.siguiente]);
        } catch (const db::DbError& e) {
            lectura_.reset();
            fallaTabla(std::string("No se pueden leer las tablas del reporte: ") + e.what());
        }
        if (!p.resto.empty())
            std::stable_sort(filas_.begin() + static_cast<std::ptrdiff_t>(desde), filas_.end(), [&](const Value* a, const Value* b) {
                for (const auto& [columna, descendente] : p.resto)
                    if (int c = CompararValores(a[columna], b[columna])) return descendente ? c > 0 : c < 0;
                return false;
            });
        return true;
    }

    // One row: the group footers and headers it closes and opens, then its detail band.
    void disponer(const Value* fila) {
        std::vector<Value> claves;
        for (const auto& g : d_.grupos) claves.push_back(evalua(g.por.get(), fila));
        std::size_t nivel = d_.grupos.size();
        if (!previa_) nivel = 0;
        else
            for (std::size_t g = 0; g < claves.size(); ++g)
                if (CompararValores(claves[g], anteriores_[g]) != 0) { nivel = g; break; }
        if (previa_)
            for (std::size_t g = d_.grupos.size(); g-- > nivel;) emitir(d_.grupos[g].pie, previa_, true);
        // A group that starts on a new page: the page header then shows the new row.
        bool salto = false;
        for (std::size_t g = nivel; previa_ && g < d_.grupos.size(); ++g) salto = salto || d_.grupos[g].saltoPagina;
        if (salto) {
            cerrarPagina(previa_);
            nuevaPagina(fila);
        }
        for (std::size_t g = nivel; g < d_.grupos.size(); ++g) {
            for (const auto& [e, grupo] : acumulados_)
                if (grupo == static_cast<int>(g)) {
                    acum_[e].reiniciar();
                    if (formulasLeenSumas_) olvidarValores();
                }
            emitir(d_.grupos[g].encabezado, fila, true);
        }
        for (const auto& [e, grupo] : acumulados_) acumular(*e, fila);
        emitir(d_.detalle, fila, true);
        if (registroAlDisponer_ && !d_.texto.empty()) doc_.registros.push_back(registro(fila));
        anteriores_ = std::move(claves);
        previa_ = fila;
    }

    // After the last row: the open groups' footers, the report's footer and the last page's.
    void cerrar() {
        if (previa_)
            for (std::size_t g = d_.grupos.size(); g-- > 0;) emitir(d_.grupos[g].pie, previa_, true);
        emitir(d_.pieReporte, previa_, true);
        cerrarPagina(previa_);

        if (!registroAlDisponer_ && !d_.texto.empty())
            for (const auto* fila : filas_) doc_.registros.push_back(registro(fila));
        terminada_ = true;
    }

    void acumular(const ElementoDef& e, const Value* fila) {
        if (!cumple(e.condicion, fila)) return;
        // A sum changes: a formula that reads it ({#Name}) must be worked out again.
        struct Olvidar {
            Ejecucion& x;
            ~Olvidar() {
                if (x.formulasLeenSumas_) x.olvidarValores();
            }
        } olvidar{*this};
        Acumulador& a = acum_[&e];
        if (e.tipo == TipoElemento::Cuenta) {
            if (!e.valor) ++a.cuenta;
            else {
                Value v = evalua(e.valor.get(), fila);
                if (!v.isNull() && !v.isEmpty()) ++a.cuenta;
            }
        } else if (e.tipo == TipoElemento::Suma) {
            a.sumar(evalua(e.valor.get(), fila));
        } else {
            std::string etiqueta = evalua(e.categoria.get(), fila).toText();
            Value v = evalua(e.valor.get(), fila);
            auto it = std::find_if(a.barras.begin(), a.barras.end(), [&](const auto& b) { return b.first == etiqueta; });
            if (it == a.barras.end()) a.barras.emplace_back(etiqueta, Value(0));
            it = std::find_if(a.barras.begin(), a.barras.end(), [&](const auto& b) { return b.first == etiqueta; });
            Acumulador t;
            t.sumar(it->second);
            t.sumar(v);
            it->second = t.suma();
        }
    }

    // Where a page's bands end: above its bottom margin and its footer.
    double limiteDelCuerpo() const {
        return doc_.altoPagina - d_.margenInferior - (d_.piePagina.presente ? d_.piePagina.alto : 0);
    }

    void nuevaPagina(const Value* fila) {
        // A page draws about as much as the page before it: room for that much at once, so that
        // a long report's pages hold no room they never use.
        const std::size_t previa = doc_.paginas.empty() ? 0 : doc_.paginas.back().trazos.size();
        doc_.paginas.emplace_back();
        doc_.paginas.back().trazos.reserve(previa);
        y_ = d_.margenSuperior;
        emitir(d_.encabezadoPagina, fila, doc_.paginas.size() == 1, true);
    }

    void cerrarPagina(const Value* fila) {
        if (!d_.piePagina.presente) return;
        y_ = doc_.altoPagina - d_.margenInferior - d_.piePagina.alto;
        emitir(d_.piePagina, fila, false, true);
    }

    // Draws a band at the current position, starting a new page when it does not fit.
    void emitir(const BandaDef& b, const Value* fila, bool enHoja, bool fija = false) {
        if (!b.presente || !cumple(b.condicion, fila)) return;
        // Wrapped items are laid out first: the band grows to hold their lines. In a band that
        // grows, a text wider than its box is wrapped as well, so that it never runs past its box
        // into the next item; the page's header and footer keep their height and wrap only the
        // items marked so.
        std::vector<std::pair<const ElementoDef*, const std::vector<std::string>*>> ajustados;
        // A band drawn while another is (a page's header at a page break) takes the next list.
        if (evaluadosPorNivel_.size() <= nivelBanda_) evaluadosPorNivel_.emplace_back();
        auto& evaluados = evaluadosPorNivel_[nivelBanda_];
        evaluados.clear();
        ++nivelBanda_;
        const struct Salida {
            std::size_t& nivel;
            ~Salida() { --nivel; }
        } salida{nivelBanda_};
        double alto = b.alto;
        for (const auto& e : b.elementos) {
            const bool texto = e.tipo == TipoElemento::Texto || (e.tipo == TipoElemento::Campo && e.formato.empty());
            if (!(e.ajustar || (!fija && texto)) || !cumple(e.condicion, fila)) continue;
            Value v = e.tipo == TipoElemento::Texto ? Value(e.texto) : valorDe(e, fila);
            const double puntos = e.puntos > 0 ? e.puntos : d_.puntos;
            std::string t = FormatearValor(v, e.formato);
            // An amount or a date is never broken onto lines: it is printed smaller in its box.
            const bool esValor = !e.ajustar && !EsTexto(v);
            auto& evaluado = evaluados.emplace_back(Evaluado{&e, e.tipo == TipoElemento::Campo ? std::move(v) : Value(), {}});
            if (esValor) continue;
            // A text that fits its box is printed as it stands: measured by the table of the
            // font's characters, or, for what the table does not hold, laid out.
            if (!e.ajustar && (anchoMaximo(e, t, puntos) <= e.ancho || ancho(e, t, puntos) <= e.ancho)) {
                evaluado.texto = std::move(t);
                continue;
            }
            // A text of one line is printed as it stands, unless it holds a character (a tab) that
            // prints as a blank on a wrapped line.
            const bool control = TieneControl(t);
            const auto& lineas = ajustar(e, std::move(t), puntos);
            if (!e.ajustar && lineas.size() < 2 && !control) continue;
            ajustados.emplace_back(&e, &lineas);
        }
        // In a band that grows, the items below a wrapped item's first line move down by the
        // lines it adds, so that its lines never run into them; the band grows to hold them all.
        const auto extra = [&](const ElementoDef& a, const std::vector<std::string>& l) {
            return static_cast<double>(l.size() - 1) * AltoRenglon(a.puntos > 0 ? a.puntos : d_.puntos);
        };
        const auto bajada = [&](const ElementoDef& e) {
            double d = 0;
            if (!fija)
                for (const auto& [a, l] : ajustados)
                    if (a->y + kRenglonMinimo <= e.y) d = std::max(d, extra(*a, *l));
            return d;
        };
        if (!fija) {
            for (const auto& e : b.elementos) alto = std::max(alto, b.alto + bajada(e));
            for (const auto& [a, l] : ajustados) alto = std::max(alto, a->y + bajada(*a) + a->alto + extra(*a, *l));
        }
        if (!fija && y_ + alto > limite_ + 1e-9 && y_ > d_.margenSuperior + encabezado() + 1e-9) {
            cerrarPagina(fila);
            nuevaPagina(fila);
        }
        FilaHoja hoja;
        if (enHoja) hoja.reserve(b.elementos.size());
        for (const auto& e : b.elementos) {
            // Each trazo the item draws, told to a sample.
            const struct Anota {
                Ejecucion& x;
                const ElementoDef& e;
                ~Anota() {
                    if (x.origenes_) x.origenes_->resize(x.pagina().trazos.size(), &e);
                }
            } anota{*this, e};
            if (!cumple(e.condicion, fila)) continue;
            Trazo t;
            t.x = d_.margenIzquierdo + e.x;
            t.y = y_ + e.y + (ajustados.empty() ? 0 : bajada(e));
            t.ancho = e.ancho;
            t.alto = e.alto;
            t.alinear = e.alinear;
            t.negrita = e.negrita;
            t.puntos = e.puntos > 0 ? e.puntos : d_.puntos;
            Value v;
            const auto ya = std::find_if(evaluados.begin(), evaluados.end(), [&](const Evaluado& x) { return x.elemento == &e; });
            switch (e.tipo) {
            case TipoElemento::Texto: v = Value(e.texto); break;
            case TipoElemento::Campo: v = ya != evaluados.end() ? std::move(ya->valor) : valorDe(e, fila); break;
            case TipoElemento::Suma:
            case TipoElemento::Cuenta: v = valorDe(e, fila); break;
            case TipoElemento::Pagina:
                t.texto = "Página " + std::to_string(doc_.paginas.size()) + " de ";
                t.totalPaginas = true;
                pagina().trazos.push_back(t);
                continue;
            case TipoElemento::Linea:
                t.tipo = Trazo::Tipo::Linea;
                t.alto = 0;
                pagina().trazos.push_back(t);
                if (e.doble) {
                    t.y += 0.6;
                    pagina().trazos.push_back(t);
                }
                continue;
            case TipoElemento::Grafico:
                grafico(e, t);
                continue;
            }
            t.texto = ya != evaluados.end() && ya->texto ? std::move(*ya->texto) : FormatearValor(v, e.formato);
            if (auto a = std::find_if(ajustados.begin(), ajustados.end(), [&](const auto& x) { return x.first == &e; });
                a != ajustados.end()) {
                // A wrapped item: one line of text after another; the sheet keeps it whole.
                const double renglon = AltoRenglon(t.puntos);
                Trazo linea = t;
                for (std::size_t i = 0; i < a->second->size(); ++i) {
                    linea.texto = (*a->second)[i];
                    linea.y = t.y + static_cast<double>(i) * renglon;
                    if (fija && linea.y + linea.alto > t.y + b.alto - e.y + 1e-9) break;
                    pagina().trazos.push_back(linea);
                }
                if (enHoja) hoja.push_back({e.x, e.y, e.ancho, e.alinear, std::move(t.texto), std::move(v), e.formato});
            } else {
                if (e.tipo != TipoElemento::Texto && !EsTexto(v)) t.puntos = puntosEnCaja(e, t.texto, t.puntos);
                if (enHoja) hoja.push_back({e.x, e.y, e.ancho, e.alinear, t.texto, std::move(v), e.formato});
                pagina().trazos.push_back(std::move(t));
            }
        }
        // Items on different lines of the band are different rows of the sheet and the text.
        const auto antes = [](const CeldaHoja& a, const CeldaHoja& c) { return a.y + 0.5 < c.y; };
        const auto izquierda = [](const CeldaHoja& a, const CeldaHoja& c) { return a.x < c.x; };
        if (!hoja.empty()) {
            // A band of one line (no item comes before another) is that row as it stands.
            const auto [menor, mayor] = std::minmax_element(hoja.begin(), hoja.end(), [](const CeldaHoja& a, const CeldaHoja& c) { return a.y < c.y; });
            if (!antes(*menor, *mayor) && std::all_of(hoja.begin(), hoja.end(), [&](const CeldaHoja& c) { return c.y < hoja.front().y + 0.5; })) {
                if (!std::is_sorted(hoja.begin(), hoja.end(), izquierda)) std::stable_sort(hoja.begin(), hoja.end(), izquierda);
                doc_.filas.push_back(std::move(hoja));
                y_ += alto;
                return;
            }
        }
        std::stable_sort(hoja.begin(), hoja.end(), antes);
        for (std::size_t i = 0; i < hoja.size();) {
            std::size_t j = i + 1;
            while (j < hoja.size() && hoja[j].y < hoja[i].y + 0.5) ++j;
            FilaHoja renglon(hoja.begin() + static_cast<std::ptrdiff_t>(i), hoja.begin() + static_cast<std::ptrdiff_t>(j));
            std::stable_sort(renglon.begin(), renglon.end(), [](const CeldaHoja& a, const CeldaHoja& c) { return a.x < c.x; });
            doc_.filas.push_back(std::move(renglon));
            i = j;
        }
        y_ += alto;
    }

    // The value an item prints for a row: its formula's, its sum or count, or the one a sample gives it.
    Value valorDe(const ElementoDef& e, const Value* fila) {
        if (valoresDados_) return (*valoresDados_)(e);
        if (e.tipo == TipoElemento::Suma) return acum_[&e].suma();
        if (e.tipo == TipoElemento::Cuenta) return Value(static_cast<long long>(acum_[&e].cuenta));
        return evalua(e.valor.get(), fila);
    }

    // The lines of a wrapped item. An item that shows the same text as the last time (a heading
    // on every page) is not measured again; the font is set up once per size and weight.
    const std::vector<std::string>& ajustar(const ElementoDef& e, std::string texto, double puntos) {
        auto& ultimo = ultimosAjustes_[&e];
        if (ultimo.first && *ultimo.first == texto) return ultimo.second;
        const auto& m = metrica(e, puntos);
        ultimo.second = LineasAjustadas(texto, e.ancho, puntos, m ? &m->fuente : nullptr);
        ultimo.first = std::move(texto);
        return ultimo.second;
    }
    // The size at which a value (an amount, a date, a count) is printed in its box: its own when
    // the box holds it, else the largest, in tenths of a point, at which it fits, so that a value
    // is never cut nor runs into the item beside it.
    double puntosEnCaja(const ElementoDef& e, const std::string& texto, double puntos) {
        const double limite = e.ancho * kHolguraCaja;
        if (anchoMaximo(e, texto, puntos) <= limite) return puntos;
        const double mide = ancho(e, texto, puntos);
        if (mide <= limite || mide <= 0) return puntos;
        double p = std::max(0.1, std::floor(puntos * limite / mide * 10) / 10);
        while (p > 0.15 && ancho(e, texto, p) > limite) p = std::round(p * 10 - 1) / 10;
        return p;
    }
    // The width of a text on one line in the item's font, in millimetres.
    double ancho(const ElementoDef& e, const std::string& texto, double puntos) {
        const auto& m = metrica(e, puntos);
        const QString t = QString::fromStdString(texto);
        // A tab or another control character prints as the painter lays it out, which a width
        // on one line does not tell.
        if (TieneControl(texto)) return std::numeric_limits<double>::infinity();
        return m ? m->metrica.horizontalAdvance(t) / 10.0 * kMmPorPunto
                 : static_cast<double>(t.size()) * puntos * 0.6 * kMmPorPunto;
    }
    // At least the width of a text on one line, in millimetres, from the advance of each of its
    // characters (kerning only narrows a text; the margin covers the rest) read from a table of the
    // font's Latin-1 characters, without laying the text out: infinite for a character outside
    // Latin-1 or without a font at hand.
    double anchoMaximo(const ElementoDef& e, const std::string& texto, double puntos) {
        constexpr double kSinCota = std::numeric_limits<double>::infinity();
        auto& f = fuente(e, puntos);
        const auto& m = f.medida;
        if (!m) return kSinCota;
        auto& tabla = f.avances;
        if (tabla.empty()) {
            tabla.resize(256);
            // A control character is not in the table: its width depends on where it stands.
            for (int c = 0; c < 256; ++c)
                tabla[static_cast<std::size_t>(c)] = QChar(c).category() == QChar::Other_Control
                                                         ? kSinCota
                                                         : m->metrica.horizontalAdvance(QChar(c));
        }
        double suma = 0;
        for (std::size_t i = 0; i < texto.size(); ++i) {
            const auto c = static_cast<unsigned char>(texto[i]);
            unsigned punto = c;
            if (c >= 0x80) {
                if ((c & 0xE0) != 0xC0 || i + 1 >= texto.size()) return kSinCota;
                punto = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(texto[++i]) & 0x3Fu);
                if (punto > 0xFF) return kSinCota;
            }
            suma += tabla[punto];
        }
        return suma * 1.05 / 10.0 * kMmPorPunto;
    }
    const std::optional<MedidaFuente>& metrica(const ElementoDef& e, double puntos) { return fuente(e, puntos).medida; }
    // The item's font at a size, made when first asked; the one asked last is kept at hand, as an
    // item's rows ask for the same one over and over.
    FuenteTamano& fuente(const ElementoDef& e, double puntos) {
        const std::pair clave{puntos, e.negrita};
        if (ultimaFuente_ && ultimaFuente_->first == clave) return ultimaFuente_->second;
        auto m = metricas_.find(clave);
        if (m == metricas_.end()) m = metricas_.emplace(clave, FuenteTamano{MetricaFuente(d_.fuente, puntos, e.negrita), {}}).first;
        ultimaFuente_ = &*m;
        return m->second;
    }

    void grafico(const ElementoDef& e, const Trazo& marco) {
        const auto& barras = acum_[&e].barras;
        if (barras.empty()) return;
        double maximo = 0;
        for (const auto& b : barras) maximo = std::max(maximo, std::abs(valorBarra(b.second)));
        if (maximo <= 0) maximo = 1;
        const double etiqueta = 4;
        const double alto = std::max(1.0, marco.alto - etiqueta);
        const double paso = marco.ancho / static_cast<double>(barras.size());
        for (std::size_t i = 0; i < barras.size(); ++i) {
            double h = alto * std::abs(valorBarra(barras[i].second)) / maximo;
            Trazo barra = marco;
            barra.tipo = Trazo::Tipo::Barra;
            barra.x = marco.x + paso * static_cast<double>(i) + paso * 0.15;
            barra.ancho = paso * 0.7;
            barra.y = marco.y + alto - h;
            barra.alto = h;
            pagina().trazos.push_back(barra);
            Trazo texto = marco;
            texto.x = marco.x + paso * static_cast<double>(i);
            texto.ancho = paso;
            texto.y = marco.y + alto;
            texto.alto = etiqueta;
            texto.alinear = Alineacion::Centro;
            texto.texto = barras[i].first;
            pagina().trazos.push_back(texto);
        }
    }

    std::string registro(const Value* fila) {
        std::string r;
        for (const auto& c : d_.texto) {
            r += files::TextoDeCampo(FormatearValor(evalua(c.valor.get(), fila), c.formato));
            r += '|';
        }
        return r;
    }

    double encabezado() const { return d_.encabezadoPagina.presente ? d_.encabezadoPagina.alto : 0; }
    Pagina& pagina() { return doc_.paginas.back(); }

    const Definicion& d_;
    const std::vector<std::optional<Value>>& params_;
    std::unordered_map<std::string, const Formula*> formulas_;
    std::unordered_map<std::string, std::size_t> indiceParam_;
    std::vector<std::pair<const ElementoDef*, int>> acumulados_;
    std::map<const ElementoDef*, Acumulador> acum_;
    std::unordered_map<std::string, const ElementoDef*> sumasPorNombre_;
    Documento doc_;
    double y_ = 0, limite_ = 0;
    int profundidad_ = 0;
    // The row whose formula values are kept (see Fijada), until the row or a sum changes.
    const Value* filaValores_ = nullptr;
    std::uint64_t vez_ = 1;
    bool formulasLeenSumas_ = false;
    bool registroAlDisponer_ = false;
    std::unordered_map<const Formula*, Fijada> fijadas_;
    // The items a band measured before drawing, their values and, for a text printed as it
    // stands, its text: what the drawing takes instead of evaluating and formatting them again.
    struct Evaluado {
        const ElementoDef* elemento;
        Value valor;
        std::optional<std::string> texto;
    };
    std::deque<std::vector<Evaluado>> evaluadosPorNivel_;   // one list for each band being drawn
    std::size_t nivelBanda_ = 0;
    std::map<std::pair<double, bool>, FuenteTamano> metricas_;
    std::pair<const std::pair<double, bool>, FuenteTamano>* ultimaFuente_ = nullptr;
    std::unordered_map<const ElementoDef*, std::pair<std::optional<std::string>, std::vector<std::string>>> ultimosAjustes_;
    // The rows to lay out (those read so far when they come from a statement), the next one,
    // the one before it and its group keys.
    std::unique_ptr<LecturaEnOrden> lectura_;
    std::shared_ptr<Formula> seleccionLectura_;
    bool entregadas_ = false;   // the first pages have been asked for
    static constexpr std::size_t kFilasPorLectura = 4096;
    std::vector<const Value*> filas_;
    std::size_t siguiente_ = 0;
    const Value* previa_ = nullptr;
    std::vector<Value> anteriores_;
    bool terminada_ = false;
    // The row that formulas read now, and what they read it through.
    const Value* fila_ = nullptr;
    ContextoFormula contexto_;
    std::unordered_map<const char*, int> columnaDe_;
    std::unordered_map<const char*, std::size_t> parametroDe_;
    std::unordered_map<const char*, Fijada*> formulaDe_;
    std::unordered_map<const char*, const ElementoDef*> sumaDe_;
    // A sample's values for its items, and the item of each trazo it drew.
    const std::function<Value(const ElementoDef&)>* valoresDados_ = nullptr;
    std::vector<const ElementoDef*>* origenes_ = nullptr;
};

} // namespace

// The layout keeps its own copy of the definition and the parameter values: it may outlive the
// report it was started from.
struct Maquetacion::Estado {
    Estado(const Definicion& d, const std::vector<std::optional<Value>>& p, bool horizontal)
        : def(d), params(p), ej(def, params, horizontal) {}
    Definicion def;
    std::vector<std::optional<Value>> params;
    Ejecucion ej;
};

Maquetacion::Maquetacion(std::unique_ptr<Estado> e) : e_(std::move(e)) {}
Maquetacion::~Maquetacion() = default;
void Maquetacion::Preparar(int paginas) { e_->ej.avanzar(static_cast<std::size_t>(std::max(0, paginas))); }
int Maquetacion::PaginasListas() const { return static_cast<int>(e_->ej.paginasListas()); }
bool Maquetacion::Terminada() const { return e_->ej.terminada(); }
const Documento& Maquetacion::Parcial() const { return e_->ej.documento(); }
Documento Maquetacion::Terminar() { return e_->ej.entregar(); }

namespace {

// The place of each row's value of one sort key among the key's distinct values, in the order
// CompararValores gives them (equal values share a place), when every value is a text or empty
// (which compares as the empty text) and there are few distinct values: the sort then compares
// integers, with the same outcome. Empty when the key is compared value by value.
template <class ValorDe>
std::vector<std::uint32_t> LugaresDeTextos(std::size_t filas, ValorDe valorDe) {
    std::unordered_map<std::string_view, std::uint32_t> indice;
    std::vector<std::string_view> distintos;
    std::vector<std::uint32_t> r(filas);
    for (std::size_t f = 0; f < filas; ++f) {
        const Value& v = valorDe(f);
        std::string_view t;
        if (v.kind() == Value::Kind::Text) t = v.textRef();
        else if (!v.isNull() && !v.isEmpty() && !v.isMissing()) return {};
        const auto [it, nuevo] = indice.try_emplace(t, static_cast<std::uint32_t>(distintos.size()));
        if (nuevo) {
            distintos.push_back(t);
            if (distintos.size() * 4 > filas) return {};
        }
        r[f] = it->second;
    }
    std::vector<std::uint32_t> orden(distintos.size());
    for (std::size_t i = 0; i < orden.size(); ++i) orden[i] = static_cast<std::uint32_t>(i);
    std::sort(orden.begin(), orden.end(), [&](std::uint32_t a, std::uint32_t b) { return db::text::compareJet(distintos[a], distintos[b]) < 0; });
    std::vector<std::uint32_t> lugar(distintos.size());
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < orden.size(); ++i) {
        if (i && db::text::compareJet(distintos[orden[i - 1]], distintos[orden[i]]) != 0) ++n;
        lugar[orden[i]] = n;
    }
    for (auto& x : r) x = lugar[x];
    return r;
}

// The field that a formula is alone ({Alias.Field} and nothing else), if it is one.
std::optional<std::pair<std::string, std::string>> CampoSolo(const Formula& f) {
    const auto campos = f.campos();
    if (campos.size() != 1) return std::nullopt;
    const std::string solo = "{" + campos[0].first + "." + campos[0].second + "}";
    if (!db::text::equalsNoCase(db::text::trim(f.texto()), solo)) return std::nullopt;
    return campos[0];
}

std::vector<std::string> PlanDeConsulta(db::Database& base, const std::string& consulta, const std::vector<Value>& valores) {
    auto plan = base.prepare("EXPLAIN QUERY PLAN " + consulta);
    plan.bindAll(valores);
    std::vector<std::string> r;
    while (plan.step()) r.push_back(plan.columnText(3));
    return r;
}

// The statement that reads the rows of a one-table report in the order the layout sorts them
// into (groups, then sort fields), when the database can give them in that order without
// sorting them first (through an index or the row order): then the first pages need not wait
// for the last rows. The order must be the one the sort in memory gives, equal rows included:
// every key is a field that is never NULL, a text (compared as the formulas compare text) or
// an integer; equal keys keep the order of the plain read, which must then be the table's row
// order, so the statement ends with the row id. The selection is worked out as the rows come,
// so it must read no sum nor formula field. None otherwise: the rows are read whole and sorted.
std::optional<std::string> ConsultaEnOrden(db::Database& base, const std::string& consulta, const std::vector<Value>& valores,
                                           const std::vector<db::TableDef>& defs, const Definicion& def,
                                           const std::vector<OrdenDef>& orden, const std::shared_ptr<Formula>& seleccion) {
    if (defs.size() != 1) return std::nullopt;
    if (seleccion && seleccion->texto().find_first_of("#@") != std::string::npos) return std::nullopt;
    std::vector<std::pair<std::string, bool>> claves;   // field, descending
    for (const auto& g : def.grupos) {
        const auto campo = g.por ? CampoSolo(*g.por) : std::nullopt;
        if (!campo || !db::text::equalsNoCase(campo->first, def.tablas.front().alias)) return std::nullopt;
        claves.emplace_back(campo->second, false);
    }
    for (const auto& o : orden) {
        if (!db::text::equalsNoCase(o.alias, def.tablas.front().alias)) return std::nullopt;
        claves.emplace_back(o.campo, o.descendente);
    }
    if (claves.empty()) return std::nullopt;
    std::string ordenSql;
    for (const auto& [nombre, descendente] : claves) {
        const auto* f = defs.front().field(nombre);
        if (!f || !db::isValidName(f->name) || !(f->required || f->counter)) return std::nullopt;
        using T = db::FieldType;
        const bool texto = f->type == T::Text || f->type == T::Memo;
        if (!texto && f->type != T::Byte && f->type != T::Integer && f->type != T::Long) return std::nullopt;
        ordenSql += (ordenSql.empty() ? " ORDER BY " : ", ") + std::string("t0.") + db::quoteName(f->name) +
                    (texto ? " COLLATE JET" : "") + (descendente ? " DESC" : "");
    }
    ordenSql += ", t0.rowid";
    const auto plano = PlanDeConsulta(base, consulta, valores);
    if (plano.size() != 1 || plano.front() != "SCAN t0") return std::nullopt;
    for (const auto& paso : PlanDeConsulta(base, consulta + ordenSql, valores))
        if (paso.find("TEMP B-TREE") != std::string::npos) return std::nullopt;
    return consulta + ordenSql;
}

// The plan of a statement without its Bloom filters, which skip rows without changing their order.
std::vector<std::string> PasosDelPlan(db::Database& base, const std::string& consulta, const std::vector<Value>& valores) {
    auto pasos = PlanDeConsulta(base, consulta, valores);
    std::erase_if(pasos, [](const std::string& p) { return p.starts_with("BLOOM FILTER"); });
    return pasos;
}

// The reading of a report over joined tables by the rows of its first table, and the statement
// that reads the joined rows of one of them (its last parameter takes the row id).
struct PorPrimeraTabla {
    LecturaEnOrden::PorFilas filas;
    std::string consulta;
};

// A report over joined tables whose order starts with keys of its first table (every group a
// field of it alone, then the sort fields of it that come before any other table's): the first
// table's rows are read alone and sorted in memory by those keys, and the joined rows of each
// are read as the layout comes to them, each run of equal keys sorted by the later sort fields.
// The rows come out as the sort of the plain read in memory puts them, equal rows included,
// when the plain read goes through the first table in its row order and joins the other tables
// as the read of one of its rows alone joins them (the same plan, no index made for the
// statement): the plain read's order of rows of equal keys is then the first table's row order,
// and the join's within one of its rows. The selection is worked out as the rows come, so it
// must read no sum nor formula field. None otherwise: the rows are read whole and sorted.
std::optional<PorPrimeraTabla> ConsultaPorPrimeraTabla(db::Database& base, const std::string& consulta,
                                                       const std::vector<Value>& valores, bool conDonde,
                                                       const std::string& primera, const std::vector<Value>& valoresPrimera,
                                                       const std::vector<db::TableDef>& defs, const Definicion& def,
                                                       const std::vector<OrdenDef>& orden, const std::vector<int>& columnaOrden,
                                                       const std::shared_ptr<Formula>& seleccion) {
    if (defs.size() < 2) return std::nullopt;
    if (seleccion && seleccion->texto().find_first_of("#@") != std::string::npos) return std::nullopt;
    const std::string& alias = def.tablas.front().alias;
    std::vector<std::pair<std::string, bool>> claves;   // field of the first table, descending
    for (const auto& g : def.grupos) {
        const auto campo = g.por ? CampoSolo(*g.por) : std::nullopt;
        if (!campo || !db::text::equalsNoCase(campo->first, alias)) return std::nullopt;
        claves.emplace_back(campo->second, false);
    }
    PorPrimeraTabla r;
    for (std::size_t i = 0; i < orden.size(); ++i) {
        if (r.filas.resto.empty() && db::text::equalsNoCase(orden[i].alias, alias)) claves.emplace_back(orden[i].campo, orden[i].descendente);
        else r.filas.resto.emplace_back(static_cast<std::size_t>(columnaOrden[i]), orden[i].descendente);
    }
    if (claves.empty()) return std::nullopt;
    std::string columnas = "t0.rowid";
    for (const auto& [nombre, descendente] : claves) {
        const auto* f = defs.front().field(nombre);
        if (!f || !db::isValidName(f->name)) return std::nullopt;
        columnas += ", t0." + db::quoteName(f->name);
    }

    const auto plano = PasosDelPlan(base, consulta, valores);
    if (plano.empty() || plano.front() != "SCAN t0") return std::nullopt;
    r.filas.marca = static_cast<int>(valores.size()) + 1;
    r.consulta = consulta + (conDonde ? " AND " : " WHERE ") + "t0.rowid = ?" + std::to_string(r.filas.marca);
    std::vector<Value> conId = valores;
    conId.emplace_back(0);
    const auto unaFila = PasosDelPlan(base, r.consulta, conId);
    if (unaFila.size() != plano.size() || !unaFila.front().starts_with("SEARCH t0 USING INTEGER PRIMARY KEY")) return std::nullopt;
    for (std::size_t i = 1; i < plano.size(); ++i)
        if (unaFila[i] != plano[i] || plano[i].find("AUTOMATIC") != std::string::npos) return std::nullopt;

    // One read transaction for the whole reading: the rows of every run come from the same
    // state of the file, which no one changes until the last run is read (the connection's
    // closing ends it).
    base.executeScript("BEGIN");
    // The first table's rows in row order, sorted by their keys, equal keys keeping that order.
    const std::size_t n = claves.size();
    std::vector<std::int64_t> ids;
    std::vector<Value> valoresClave;
    auto st = base.prepare("SELECT " + columnas + " FROM " + primera + " ORDER BY t0.rowid");
    st.bindAll(valoresPrimera);
    while (st.step()) {
        ids.push_back(st.columnInt(0));
        for (std::size_t k = 0; k < n; ++k) valoresClave.push_back(st.column(static_cast<int>(k + 1)));
    }
    const auto compara = [&](std::size_t a, std::size_t b) {
        for (std::size_t k = 0; k < n; ++k)
            if (int c = CompararValores(valoresClave[a * n + k], valoresClave[b * n + k])) return claves[k].second ? -c : c;
        return 0;
    };
    std::vector<std::size_t> posicion(ids.size());
    for (std::size_t i = 0; i < posicion.size(); ++i) posicion[i] = i;
    std::stable_sort(posicion.begin(), posicion.end(), [&](std::size_t a, std::size_t b) { return compara(a, b) < 0; });
    r.filas.ids.reserve(ids.size());
    r.filas.empieza.reserve(ids.size());
    for (std::size_t i = 0; i < posicion.size(); ++i) {
        r.filas.ids.push_back(ids[posicion[i]]);
        r.filas.empieza.push_back(i == 0 || compara(posicion[i - 1], posicion[i]) != 0);
    }
    return r;
}

} // namespace

// Laid out whole, a report over joined tables is read whole and sorted: reading it by its first
// table's rows pays off only when the first pages are wanted before the rest.
Documento Reporte::Ejecutar() const { return Empezar(false)->Terminar(); }

std::unique_ptr<Maquetacion> Reporte::Iniciar() const { return Empezar(true); }

std::vector<TrazoDeElemento> MaquetarBanda(const Definicion& d, const BandaDef& b,
                                           const std::function<Value(const ElementoDef&)>& valor) {
    const std::vector<std::optional<Value>> sinParametros(d.parametros.size());
    Ejecucion ej(d, sinParametros, d.horizontal);
    return ej.muestra(b, valor);
}

std::unique_ptr<Maquetacion> Reporte::Empezar(bool aPedido) const {
    auto estado = std::make_unique<Maquetacion::Estado>(def_, valoresParametro_, horizontal_);
    Ejecucion& ej = estado->ej;
    Datos& datos = ej.datos;

    // One connection, read-only, with every other file attached.
    if (tablas_.front().base.empty()) fallaTabla("La tabla " + def_.tablas.front().alias + " no apunta a una base de datos");
    auto lectura = std::make_unique<LecturaEnOrden>();
    db::Database& base = lectura->base;
    std::map<std::filesystem::path, std::string> esquemas;
    try {
        db::Database::Options o;
        o.readOnly = true;
        base = db::Database::open(tablas_.front().base, o);
        esquemas[tablas_.front().base] = "main";
        for (const auto& t : tablas_) {
            if (t.base.empty()) fallaTabla("Una tabla del reporte no apunta a una base de datos");
            if (!esquemas.count(t.base)) {
                std::string nombre = "b" + std::to_string(esquemas.size());
                base.attach(t.base, nombre);
                esquemas[t.base] = nombre;
            }
        }
    } catch (const db::DbError& e) {
        fallaTabla(std::string("No se puede leer la base de datos del reporte: ") + e.what());
    }

    std::string columnas, desde, primera;   // primera: the first table alone
    std::vector<db::TableDef> defs;
    std::unordered_set<std::string> existentes;   // every field of the tables, "alias.campo"
    for (std::size_t i = 0; i < tablas_.size(); ++i) {
        const auto& t = tablas_[i];
        const std::string& esquema = esquemas[t.base];
        if (!base.hasTable(t.tabla, esquema))
            fallaTabla("La tabla " + t.tabla + " (" + def_.tablas[i].alias + ") no existe en " + t.base.filename().string());
        defs.push_back(base.tableDef(t.tabla, esquema));
        const std::string a = "t" + std::to_string(i);
        for (const auto& f : defs.back().fields)
            if (db::isValidName(f.name)) existentes.insert(clave(def_.tablas[i].alias, f.name));
        std::string origen = (esquema == "main" ? std::string() : esquema + ".") + db::quoteName(defs.back().name) + " AS " + a;
        if (i == 0) {
            desde = primera = origen;
            continue;
        }
        const TablaDef& td = def_.tablas[i];
        int otra = -1;
        for (std::size_t j = 0; j < i; ++j)
            if (db::text::equalsNoCase(def_.tablas[j].alias, td.enlazaCon)) otra = static_cast<int>(j);
        desde += (td.tipoEnlace == TipoEnlace::Izquierdo ? " LEFT JOIN " : " INNER JOIN ") + origen + " ON ";
        for (std::size_t k = 0; k < td.campos.size(); ++k) {
            const auto* propio = defs.back().field(td.campos[k].first);
            const auto* ajeno = defs[static_cast<std::size_t>(otra)].field(td.campos[k].second);
            if (!propio || !ajeno)
                fallaTabla("El enlace de " + td.alias + " con " + td.enlazaCon + " nombra un campo que no existe: " +
                           (propio ? td.campos[k].second : td.campos[k].first));
            if (k) desde += " AND ";
            desde += a + "." + db::quoteName(propio->name) + " = t" + std::to_string(otra) + "." + db::quoteName(ajeno->name);
        }
    }

    // Every field that a formula or a sort names must exist; only those fields are read.
    std::unordered_set<std::string> usados;
    // A field that only a part the run's parameter values leave out reads (a month after the
    // one asked for) is checked, but not read.
    auto verifica = [&](const std::shared_ptr<Formula>& f) {
        if (!f) return;
        for (const auto& [a, c] : f->campos())
            if (!existentes.count(clave(a, c))) fallaTabla("El campo {" + a + "." + c + "} no existe en la base de datos");
        for (const auto& [a, c] : ej.camposFijados(*f)) usados.insert(clave(a, c));
    };
    verifica(seleccion_);
    for (const auto& f : def_.formulas) verifica(f.second);
    for (const auto& g : def_.grupos) {
        verifica(g.por);
        for (const auto* b : {&g.encabezado, &g.pie}) {
            verifica(b->condicion);
            for (const auto& e : b->elementos) { verifica(e.valor); verifica(e.categoria); verifica(e.condicion); }
        }
    }
    for (const auto* b : {&def_.encabezadoReporte, &def_.encabezadoPagina, &def_.detalle, &def_.piePagina, &def_.pieReporte}) {
        verifica(b->condicion);
        for (const auto& e : b->elementos) { verifica(e.valor); verifica(e.categoria); verifica(e.condicion); }
    }
    for (const auto& c : def_.texto) verifica(c.valor);
    for (const auto& o : orden_) {
        std::string k = clave(o.alias, o.campo);
        if (!existentes.count(k)) throw ErrorReporte(errores::Orden, "El campo de orden " + o.alias + "." + o.campo + " no existe");
        usados.insert(std::move(k));
    }
    for (std::size_t i = 0; i < tablas_.size(); ++i)
        for (const auto& f : defs[i].fields) {
            if (!db::isValidName(f.name)) continue;
            std::string k = clave(def_.tablas[i].alias, f.name);
            if (!usados.count(k) || datos.columnas.count(k)) continue;
            if (!columnas.empty()) columnas += ", ";
            columnas += "t" + std::to_string(i) + "." + db::quoteName(f.name);
            datos.columnas.emplace(std::move(k), static_cast<int>(datos.columnas.size()));
        }
    if (columnas.empty()) columnas = "1";   // no field is printed: the rows still count
    std::vector<int> columnaOrden;
    for (const auto& o : orden_) columnaOrden.push_back(datos.columnas.at(clave(o.alias, o.campo)));

    // The selection's comparisons of a text field with a text are asked of the database too, so
    // that the rows they leave out are never read; text compares there as in the formula
    // (without regard to case or trailing blanks; a missing value as the empty text). The whole
    // selection still decides below. A bound (>=, <=, >, <) is asked only of the first table,
    // whose rows are never missing.
    std::string donde, dondePrimera;
    std::vector<Value> valoresDonde, valoresPrimera;
    if (seleccion_)
        for (const auto& ig : seleccion_->igualdadesDeTexto())
            for (std::size_t i = 0; i < tablas_.size(); ++i) {
                if (!db::text::equalsNoCase(def_.tablas[i].alias, ig.alias)) continue;
                const auto* f = defs[i].field(ig.campo);
                if (!f || f->type != db::FieldType::Text || !db::isValidName(f->name)) break;
                const bool igual = ig.comparacion == "=";
                if (!igual && i != 0) break;
                valoresDonde.push_back(Value(ig.texto));
                const std::string columna = ("t" + std::to_string(i)) + "." + db::quoteName(f->name);
                const std::string comparada = (igual ? columna : "COALESCE(" + columna + ", '')") + " " + ig.comparacion;
                donde += (donde.empty() ? " WHERE " : " AND ") + comparada + " ?" + std::to_string(valoresDonde.size()) + " COLLATE JET";
                if (i == 0) {
                    valoresPrimera.push_back(Value(ig.texto));
                    dondePrimera += (dondePrimera.empty() ? " WHERE " : " AND ") + comparada + " ?" +
                                    std::to_string(valoresPrimera.size()) + " COLLATE JET";
                }
                break;
            }

    const std::string consulta = "SELECT " + columnas + " FROM " + desde + donde;
    try {
        if (const auto enOrden = ConsultaEnOrden(base, consulta, valoresDonde, defs, def_, orden_, seleccion_)) {
            // Read in display order: the rows are read as the pages are laid out.
            lectura->st = base.prepare(*enOrden);
            lectura->st.bindAll(valoresDonde);
            datos.ancho = static_cast<std::size_t>(lectura->st.columnCount());
            lectura->lector.emplace(lectura->st);
            ej.empezar(std::move(lectura), seleccion_);
            return std::make_unique<Maquetacion>(std::move(estado));
        }
        if (auto porFilas = aPedido ? ConsultaPorPrimeraTabla(base, consulta, valoresDonde, !donde.empty(), primera + dondePrimera,
                                                              valoresPrimera, defs, def_, orden_, columnaOrden, seleccion_)
                                    : std::nullopt) {
            // Read by the first table's rows in the report's order: the joined rows as the
            // pages are laid out.
            lectura->st = base.prepare(porFilas->consulta);
            lectura->st.bindAll(valoresDonde);
            datos.ancho = static_cast<std::size_t>(lectura->st.columnCount());
            lectura->porFilas = std::move(porFilas->filas);
            ej.empezar(std::move(lectura), seleccion_);
            return std::make_unique<Maquetacion>(std::move(estado));
        }
        auto st = base.prepare(consulta);
        st.bindAll(valoresDonde);
        const int n = st.columnCount();
        datos.ancho = static_cast<std::size_t>(n);
        db::RowReader lector(st);
        // A row the selection leaves out is let go as soon as it is read: only the rows kept
        // are held while the report is laid out.
        while (st.step()) {
            auto& bloque = datos.bloqueNuevaFila();
            lector.appendTo(bloque);
            if (!ej.cumple(seleccion_, &bloque[bloque.size() - datos.ancho])) {
                bloque.resize(bloque.size() - datos.ancho);
                // The next row takes its place: nothing worked out for this one may stand for it.
                ej.olvidarValores();
            }
        }
    } catch (const db::DbError& e) {
        fallaTabla(std::string("No se pueden leer las tablas del reporte: ") + e.what());
    }

    std::vector<const Value*> elegidas;
    for (const auto& bloque : datos.bloques)
        for (std::size_t i = 0; i + datos.ancho <= bloque.size(); i += datos.ancho) elegidas.push_back(&bloque[i]);

    // Groups first, outermost first, then the record sort fields. The group keys are worked
    // out once per row, side by side with the rows, and the rows sorted by their positions.
    const std::size_t nGrupos = def_.grupos.size();
    std::vector<Value> claves;
    claves.reserve(elegidas.size() * nGrupos);
    for (const auto* f : elegidas)
        for (const auto& g : def_.grupos) claves.push_back(ej.evalua(g.por.get(), f));
    // A text key of few distinct values compares by the place of its value among them.
    std::vector<std::vector<std::uint32_t>> lugares(nGrupos + columnaOrden.size());
    for (std::size_t k = 0; k < lugares.size(); ++k)
        lugares[k] = LugaresDeTextos(elegidas.size(), [&](std::size_t fila) -> const Value& {
            return k < nGrupos ? claves[fila * nGrupos + k] : elegidas[fila][static_cast<std::size_t>(columnaOrden[k - nGrupos])];
        });
    std::vector<std::size_t> posicion(elegidas.size());
    for (std::size_t i = 0; i < posicion.size(); ++i) posicion[i] = i;
    if (nGrupos || !columnaOrden.empty())
        std::stable_sort(posicion.begin(), posicion.end(), [&](std::size_t a, std::size_t b) {
            for (std::size_t i = 0; i < nGrupos; ++i) {
                const auto& l = lugares[i];
                if (!l.empty()) {
                    if (l[a] != l[b]) return l[a] < l[b];
                } else if (int c = CompararValores(claves[a * nGrupos + i], claves[b * nGrupos + i])) {
                    return c < 0;
                }
            }
            for (std::size_t i = 0; i < columnaOrden.size(); ++i) {
                const auto& l = lugares[nGrupos + i];
                int c = 0;
                if (!l.empty()) c = l[a] < l[b] ? -1 : (l[b] < l[a] ? 1 : 0);
                else {
                    auto col = static_cast<std::size_t>(columnaOrden[i]);
                    c = CompararValores(elegidas[a][col], elegidas[b][col]);
                }
                if (c) return orden_[i].descendente ? c > 0 : c < 0;
            }
            return false;
        });
    std::vector<const Value*> filas;
    filas.reserve(elegidas.size());
    for (std::size_t i : posicion) filas.push_back(elegidas[i]);
    ej.empezar(std::move(filas));
    return std::make_unique<Maquetacion>(std::move(estado));
}

std::vector<int> SecuenciaImpresion(int paginas, int copias, bool intercalar, int desde, int hasta) {
    std::vector<int> r;
    if (paginas <= 0) return r;
    int a = desde <= 0 ? 1 : desde;
    int b = hasta <= 0 ? paginas : std::min(hasta, paginas);
    if (a > b) return r;
    copias = std::max(1, copias);
    if (intercalar) {
        for (int c = 0; c < copias; ++c)
            for (int p = a; p <= b; ++p) r.push_back(p - 1);
    } else {
        for (int p = a; p <= b; ++p)
            for (int c = 0; c < copias; ++c) r.push_back(p - 1);
    }
    return r;
}

} // namespace vorlan::report
