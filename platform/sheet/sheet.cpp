#include "sheet/sheet.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <set>

#include "files/windows1252.h"
#include "zip/zip.h"

namespace vorlan::sheet {

namespace fs = std::filesystem;

namespace {

bool igualSinCaso(std::string_view a, std::string_view b) {
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

// "1.1805E3" → "1180.5"; plain decimal text is kept as written. nullopt when not a number.
std::optional<std::string> textoDecimal(std::string_view t) {
    std::string s(t);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    std::size_t i = 0;
    std::string signo;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        if (s[i] == '-') signo = "-";
        ++i;
    }
    std::string enteros, decimales;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) enteros += s[i++];
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) decimales += s[i++];
    }
    if (enteros.empty() && decimales.empty()) return std::nullopt;
    if (i == s.size()) return s;
    if (s[i] != 'E' && s[i] != 'e') return std::nullopt;
    ++i;
    int signoExp = 1;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) signoExp = s[i++] == '-' ? -1 : 1;
    if (i == s.size()) return std::nullopt;
    int exp = 0;
    for (; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i])) || exp > 400) return std::nullopt;
        exp = exp * 10 + (s[i] - '0');
    }
    exp *= signoExp;
    std::string digitos = enteros + decimales;
    long punto = static_cast<long>(enteros.size()) + exp;
    if (punto <= 0) {
        digitos.insert(0, static_cast<std::size_t>(-punto), '0');
        punto = 0;
    } else if (punto > static_cast<long>(digitos.size())) {
        digitos.append(static_cast<std::size_t>(punto) - digitos.size(), '0');
    }
    std::string ent = digitos.substr(0, static_cast<std::size_t>(punto));
    std::string dec = digitos.substr(static_cast<std::size_t>(punto));
    ent.erase(0, std::min(ent.find_first_not_of('0'), ent.size()));
    while (!dec.empty() && dec.back() == '0') dec.pop_back();
    if (ent.empty()) ent = "0";
    std::string r = signo + ent;
    if (!dec.empty()) r += "." + dec;
    return r;
}

// Built-in number formats that show a date or a time.
bool formatoFechaIncorporado(int id) {
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// A custom number format shows a date when, outside quoted text, escapes and bracketed colour
// or locale codes, it holds a day, month, year, hour or second code.
bool formatoFechaPropio(std::string_view f) {
    const auto seccion = f.substr(0, f.find(';'));
    for (std::size_t i = 0; i < seccion.size(); ++i) {
        const char c = seccion[i];
        if (c == '"') {
            const auto j = seccion.find('"', i + 1);
            if (j == std::string_view::npos) return false;
            i = j;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;
        } else if (c == '[') {
            const auto j = seccion.find(']', i + 1);
            if (j == std::string_view::npos) return false;
            const auto dentro = seccion.substr(i + 1, j - i - 1);
            if (!dentro.empty() && std::string_view("hHmMsS").find(dentro[0]) != std::string_view::npos &&
                dentro.find_first_not_of(dentro[0]) == std::string_view::npos)
                return true;   // elapsed time
            i = j;
        } else if (std::string_view("dDmMyYhHsS").find(c) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// "B12" for row 12, column 2.
std::string NombreCelda(int fila, int col) {
    std::string letras;
    for (int c = col; c > 0; c = (c - 1) / 26) letras.insert(letras.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letras + std::to_string(fila);
}

} // namespace

// What a reader adds to a sheet, cell by cell, in the order it meets them; cells given out of
// order (or twice at one place) are put in order when the sheet is closed, the later one of a
// place winning.
class ConstructorHoja {
public:
    explicit ConstructorHoja(Filas& f) : f_(f) {}
    ConstructorHoja(const ConstructorHoja&) = delete;
    ConstructorHoja& operator=(const ConstructorHoja&) = delete;

    void reservar(std::size_t filas, std::size_t celdas, std::size_t bytes) {
        f_.filas_.reserve(filas);
        f_.celdas_.reserve(celdas);
        f_.texto_.reserve(bytes);
    }
    // A cell of text, number or boolean at row and column (from 0).
    void texto(std::uint32_t fila, std::uint32_t columna, Celda::Tipo tipo, std::string_view t) {
        agregar(fila, columna, tipo == Celda::Tipo::Numero ? kNumero : tipo == Celda::Tipo::Booleano ? kBooleano : kTexto);
        f_.texto_.append(t);
        cerrarCelda();
    }
    // A cell citing the shared text `texto` (an empty one: nullptr).
    void compartido(std::uint32_t fila, std::uint32_t columna, const std::shared_ptr<const std::string>& texto) {
        agregar(fila, columna, kCompartido);
        const auto [p, nuevo] = indices_.try_emplace(texto.get(), static_cast<std::uint32_t>(f_.compartidos_.size()));
        if (nuevo) f_.compartidos_.push_back(texto);
        anexar(p->second);
        cerrarCelda();
    }
    void fecha(std::uint32_t fila, std::uint32_t columna, const db::Date& d) {
        agregar(fila, columna, kFecha);
        anexar(static_cast<std::uint32_t>(d.year()));
        anexar(static_cast<std::uint32_t>(d.month() * 32 + d.day()));
        anexar(static_cast<std::uint32_t>(d.secondsOfDay()));
        cerrarCelda();
    }
    // Puts the cells in order and gives back what the building left spare.
    void cerrar() {
        if (desordenado_) ordenar();
        f_.filas_.shrink_to_fit();
        f_.celdas_.shrink_to_fit();
        f_.texto_.shrink_to_fit();
        f_.compartidos_.shrink_to_fit();
        indices_.clear();
    }

    enum : std::uint32_t { kTexto = 1, kNumero, kFecha, kBooleano, kCompartido };

private:
    void agregar(std::uint32_t fila, std::uint32_t columna, std::uint32_t tipo) {
        if (columna >= (1u << Filas::kBitsColumna)) throw std::length_error("columna");
        if (f_.filas_.empty() || f_.filas_.back().numero != fila) {
            if (!f_.filas_.empty() && fila < f_.filas_.back().numero) desordenado_ = true;
            f_.filas_.push_back({fila, static_cast<std::uint32_t>(f_.celdas_.size())});
        } else if (columna <= ultimaColumna_) {
            desordenado_ = true;
        }
        ultimaColumna_ = columna;
        f_.celdas_.push_back({columna | (tipo << Filas::kBitsColumna), 0});
        f_.tam_ = std::max<std::size_t>(f_.tam_, std::size_t{fila} + 1);
    }
    void anexar(std::uint32_t v) {
        char b[sizeof v];
        std::memcpy(b, &v, sizeof v);
        f_.texto_.append(b, sizeof v);
    }
    void cerrarCelda() {
        // Offsets are 32 bits: a sheet whose texts pass 4 GB is more than can be held.
        if (f_.texto_.size() > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
        f_.celdas_.back().fin = static_cast<std::uint32_t>(f_.texto_.size());
    }
    void ordenar() {
        struct Ref {
            std::uint32_t fila, columna, k;
        };
        std::vector<Ref> refs;
        refs.reserve(f_.celdas_.size());
        for (std::size_t r = 0; r < f_.filas_.size(); ++r) {
            const auto hasta = r + 1 < f_.filas_.size() ? f_.filas_[r + 1].desde : static_cast<std::uint32_t>(f_.celdas_.size());
            for (auto k = f_.filas_[r].desde; k < hasta; ++k) refs.push_back({f_.filas_[r].numero, f_.columna(k), k});
        }
        std::stable_sort(refs.begin(), refs.end(), [](const Ref& a, const Ref& b) {
            return a.fila != b.fila ? a.fila < b.fila : a.columna < b.columna;
        });
        std::string texto;
        std::vector<Filas::CeldaGuardada> celdas;
        std::vector<Filas::FilaGuardada> filas;
        for (std::size_t i = 0; i < refs.size(); ++i) {
            // of the cells of one place, the last one given
            if (i + 1 < refs.size() && refs[i + 1].fila == refs[i].fila && refs[i + 1].columna == refs[i].columna) continue;
            const auto k = refs[i].k;
            if (filas.empty() || filas.back().numero != refs[i].fila)
                filas.push_back({refs[i].fila, static_cast<std::uint32_t>(celdas.size())});
            texto.append(f_.texto_, f_.inicio(k), f_.celdas_[k].fin - f_.inicio(k));
            celdas.push_back({f_.celdas_[k].columnaTipo, static_cast<std::uint32_t>(texto.size())});
        }
        f_.texto_ = std::move(texto);
        f_.celdas_ = std::move(celdas);
        f_.filas_ = std::move(filas);
        desordenado_ = false;
    }

    Filas& f_;
    std::uint32_t ultimaColumna_ = 0;
    bool desordenado_ = false;
    std::map<const std::string*, std::uint32_t> indices_;   // a shared text's place in the sheet's list
};

namespace {

// A member of the archive as a device the XML reader pulls from: the part is inflated as the
// reader goes, never held whole.
class DispositivoParte : public QIODevice {
public:
    DispositivoParte(std::unique_ptr<zip::Lectura::Flujo> flujo, std::string libro)
        : flujo_(std::move(flujo)), libro_(std::move(libro)) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    // Throws the member's failure, when it had one.
    void comprobar() const {
        if (!flujo_->error().empty()) throw ErrorHoja("El libro " + libro_ + " no se puede leer: " + flujo_->error() + ".");
    }

protected:
    qint64 readData(char* datos, qint64 n) override {
        return flujo_->Leer(datos, static_cast<std::size_t>(std::max<qint64>(n, 0)));
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::unique_ptr<zip::Lectura::Flujo> flujo_;
    std::string libro_;
};

// Reads the XML of one part; refuses a document type declaration (no entities of any kind).
class Xml {
public:
    Xml(const std::string& datos, std::string parte) : x_(QByteArray::fromStdString(datos)), parte_(std::move(parte)) {}
    // The part read as a stream from `dispositivo`; its failures (a damaged member, past its
    // bound) are named before what the XML reader makes of the missing rest.
    Xml(DispositivoParte& dispositivo, std::string parte) : x_(&dispositivo), parte_(std::move(parte)), dispositivo_(&dispositivo) {}
    bool siguiente() {
        if (x_.atEnd()) {
            if (dispositivo_) dispositivo_->comprobar();
            return false;
        }
        const auto t = x_.readNext();
        if (t == QXmlStreamReader::DTD) fallar("declara un tipo de documento");
        if (x_.hasError()) {
            if (dispositivo_) dispositivo_->comprobar();
            fallar(errorXml());
        }
        return t != QXmlStreamReader::EndDocument && t != QXmlStreamReader::Invalid;
    }
    bool inicio(const char* nombre) const { return x_.isStartElement() && x_.name() == QLatin1String(nombre); }
    bool fin(const char* nombre) const { return x_.isEndElement() && x_.name() == QLatin1String(nombre); }
    std::string atributo(const char* nombre) const {
        return x_.attributes().value(QLatin1String(nombre)).toString().toStdString();
    }
    // A whole-number attribute (an index or id): digits only, at most nine; `siFalta` when it is
    // absent. Anything else is an error naming the attribute.
    int entero(const char* nombre, int siFalta) const {
        const std::string t = atributo(nombre);
        if (t.empty()) return siFalta;
        if (t.size() > 9 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
            fallar(std::string("tiene un atributo ") + nombre + " no válido \"" + t.substr(0, 20) + "\"");
        return std::stoi(t);
    }
    // The id of a relationship attribute (r:id, whatever its prefix).
    std::string atributoId() const {
        for (const auto& a : x_.attributes())
            if (a.name() == QLatin1String("id")) return a.value().toString().toStdString();
        return {};
    }
    // The text of the current element, its children's texts included, bounded.
    std::string texto(std::size_t maximo) {
        QString t;
        int nivel = 1;
        while (nivel > 0) {
            if (!siguiente()) fallar("termina dentro de un elemento");
            if (x_.isStartElement()) ++nivel;
            else if (x_.isEndElement()) --nivel;
            else if (x_.isCharacters()) t += x_.text();
            if (static_cast<std::size_t>(t.size()) > maximo) fallar("tiene un texto de más de " + std::to_string(maximo) + " caracteres");
        }
        return t.toStdString();
    }
    [[noreturn]] void fallar(const std::string& que) const {
        throw ErrorHoja("La parte " + parte_ + " del libro " + que + " (línea " + std::to_string(x_.lineNumber()) + ").");
    }
    const std::string& parte() const { return parte_; }

private:
    // What the XML reader found wrong, in Spanish (its own text is English).
    std::string errorXml() const {
        switch (x_.error()) {
        case QXmlStreamReader::NotWellFormedError: return "no es un XML bien formado";
        case QXmlStreamReader::PrematureEndOfDocumentError: return "termina antes de tiempo";
        case QXmlStreamReader::UnexpectedElementError: return "tiene un elemento inesperado";
        default: return "no se puede leer como XML";
        }
    }
    QXmlStreamReader x_;
    std::string parte_;
    const DispositivoParte* dispositivo_ = nullptr;
};

class LectorLibro {
public:
    LectorLibro(const fs::path& archivo, const Limites& lim) : zip_(archivo), lim_(lim), archivo_(archivo) {
        if (!zip_.ok()) throw ErrorHoja("El archivo " + archivo.string() + " no es un libro .xlsx: " + zip_.error());
    }

    Libro leer() {
        try {
            return leerPartes();
        } catch (const ErrorHoja&) {
            throw;
        } catch (const std::bad_alloc&) {
            throw ErrorHoja(dondeFalla() + ": no hay memoria suficiente.");
        } catch (const std::exception&) {
            // Whatever else fails is still this reader's error, naming where it stopped; the
            // library's own text is English and is not shown.
            throw ErrorHoja(dondeFalla() + ": error inesperado al leer el libro.");
        }
    }

private:
    std::string dondeFalla() const {
        return "La parte " + parte_ + " del libro " + archivo_.string() + " no se puede leer" +
               (celda_.empty() ? std::string() : " en la celda " + celda_);
    }

    Libro leerPartes() {
        struct Ref {
            std::string nombre, id;
        };
        std::vector<Ref> refs;
        {
            Xml x(parte("xl/workbook.xml"), "xl/workbook.xml");
            while (x.siguiente()) {
                if (x.inicio("workbookPr")) {
                    const std::string v = x.atributo("date1904");
                    sistema1904_ = v == "1" || v == "true";
                } else if (x.inicio("sheet")) {
                    refs.push_back({x.atributo("name"), x.atributoId()});
                }
            }
        }
        std::map<std::string, std::string> destinos;
        if (zip_.Existe("xl/_rels/workbook.xml.rels")) {
            Xml x(parte("xl/_rels/workbook.xml.rels"), "xl/_rels/workbook.xml.rels");
            while (x.siguiente())
                if (x.inicio("Relationship")) {
                    std::string t = x.atributo("Target");
                    if (!t.empty() && t.front() == '/') t.erase(0, 1);
                    else t = "xl/" + t;
                    destinos[x.atributo("Id")] = t;
                }
        }
        if (zip_.Existe("xl/sharedStrings.xml")) leerCompartidos();
        if (zip_.Existe("xl/styles.xml")) leerEstilos();
        Libro libro;
        for (std::size_t i = 0; i < refs.size(); ++i) {
            auto d = destinos.find(refs[i].id);
            std::string p = d != destinos.end() ? d->second : "xl/worksheets/sheet" + std::to_string(i + 1) + ".xml";
            Hoja h;
            h.nombre = refs[i].nombre;
            leerHoja(p, h);
            libro.hojas.push_back(std::move(h));
        }
        return libro;
    }

    std::string parte(const std::string& nombre) {
        parte_ = nombre;
        std::string datos;
        if (!zip_.Leer(nombre, lim_.bytesParte, datos))
            throw ErrorHoja("El libro " + archivo_.string() + " no se puede leer: " + zip_.error() + ".");
        return datos;
    }

    void leerCompartidos() {
        Xml x(parte("xl/sharedStrings.xml"), "xl/sharedStrings.xml");
        while (x.siguiente()) {
            if (!x.inicio("si")) continue;
            std::string s;
            // Plain <t>, or rich runs <r><t>; phonetic runs <rPh> are not part of the text.
            while (x.siguiente() && !x.fin("si")) {
                if (x.inicio("rPh")) {
                    x.texto(lim_.caracteres);
                } else if (x.inicio("t")) {
                    s += x.texto(lim_.caracteres);
                    if (QString::fromStdString(s).size() > static_cast<qsizetype>(lim_.caracteres))
                        x.fallar("tiene un texto de más de " + std::to_string(lim_.caracteres) + " caracteres");
                }
            }
            // An empty string shares nothing: the cells that cite it stay without a text.
            compartidos_.push_back(s.empty() ? nullptr : std::make_shared<const std::string>(std::move(s)));
        }
    }

    void leerEstilos() {
        Xml x(parte("xl/styles.xml"), "xl/styles.xml");
        std::map<int, std::string> propios;
        bool enXfs = false;
        while (x.siguiente()) {
            if (x.inicio("numFmt")) {
                propios[x.entero("numFmtId", 0)] = x.atributo("formatCode");
            } else if (x.inicio("cellXfs")) {
                enXfs = true;
            } else if (x.fin("cellXfs")) {
                enXfs = false;
            } else if (enXfs && x.inicio("xf")) {
                const int id = x.entero("numFmtId", 0);
                auto p = propios.find(id);
                estiloFecha_.push_back(p != propios.end() ? formatoFechaPropio(p->second) : formatoFechaIncorporado(id));
            }
        }
    }

    // "B12" → column 2, row 12; false when it is no reference.
    static bool referencia(std::string_view r, int& col, int& fila) {
        std::size_t i = 0;
        while (i < r.size() && std::isalpha(static_cast<unsigned char>(r[i]))) ++i;
        col = NumeroColumna(r.substr(0, i));
        if (col == 0 || i == r.size() || i > 3) return false;
        long f = 0;
        for (; i < r.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(r[i])) || f > 100'000'000) return false;
            f = f * 10 + (r[i] - '0');
        }
        fila = static_cast<int>(f);
        return fila > 0;
    }

    // A sheet is read as a stream: what it keeps is its cells, whatever the size of its XML.
    void leerHoja(const std::string& p, Hoja& h) {
        parte_ = p;
        std::unique_ptr<zip::Lectura::Flujo> flujo = zip_.Abrir(p, lim_.bytesHoja);
        if (!flujo) throw ErrorHoja("El libro " + archivo_.string() + " no se puede leer: " + zip_.error() + ".");
        DispositivoParte dispositivo(std::move(flujo), archivo_.string());
        Xml x(dispositivo, p);
        ConstructorHoja hoja(h.filas);
        int fila = 0, col = 0;
        while (x.siguiente()) {
            if (x.inicio("row")) {
                fila = x.entero("r", fila + 1);
                col = 0;
                if (fila <= 0) x.fallar("tiene una fila no válida \"" + x.atributo("r") + "\"");
                if (fila > lim_.filas) x.fallar("pasa de " + std::to_string(lim_.filas) + " filas");
            } else if (x.inicio("c")) {
                const std::string r = x.atributo("r");
                if (r.empty()) {
                    ++col;
                    if (fila == 0) fila = 1;
                } else if (int f = 0; !referencia(r, col, f)) {
                    x.fallar("tiene una referencia de celda no válida \"" + r + "\"");
                } else {
                    fila = f;
                }
                if (fila > lim_.filas) x.fallar("pasa de " + std::to_string(lim_.filas) + " filas");
                if (col > lim_.columnas) x.fallar("pasa de " + std::to_string(lim_.columnas) + " columnas");
                celda_ = r.empty() ? NombreCelda(fila, col) : r;
                const Celda c = leerCelda(x, celda_);
                if (c.vacia()) continue;
                // Only the cells held are kept, wherever they stand.
                const auto f = static_cast<std::uint32_t>(fila - 1), k = static_cast<std::uint32_t>(col - 1);
                if (compartido_) hoja.compartido(f, k, *compartido_);
                else if (c.tipo == Celda::Tipo::Fecha) hoja.fecha(f, k, c.fecha);
                else hoja.texto(f, k, c.tipo, c.texto.str());
            }
        }
        celda_.clear();
        hoja.cerrar();
    }

    Celda leerCelda(Xml& x, const std::string& ref) {
        const std::string t = x.atributo("t");
        const auto estilo = static_cast<std::size_t>(x.entero("s", 0));
        std::optional<std::string> valor;
        std::string enLinea;
        bool hayEnLinea = false;
        while (x.siguiente() && !x.fin("c")) {
            if (x.inicio("v")) {
                valor = x.texto(lim_.caracteres);
            } else if (x.inicio("is")) {
                hayEnLinea = true;
                while (x.siguiente() && !x.fin("is")) {
                    if (x.inicio("rPh")) x.texto(lim_.caracteres);
                    else if (x.inicio("t")) enLinea += x.texto(lim_.caracteres);
                }
            } else if (x.inicio("f")) {
                x.texto(lim_.caracteres);   // the formula itself; its cached value is <v>
            }
        }
        Celda c;
        compartido_ = nullptr;
        auto conTexto = [&](std::string v) {
            if (QString::fromStdString(v).size() > static_cast<qsizetype>(lim_.caracteres))
                x.fallar("tiene en la celda " + ref + " un texto de más de " + std::to_string(lim_.caracteres) + " caracteres");
            c.tipo = Celda::Tipo::Texto;
            c.texto = std::move(v);
        };
        if (t == "inlineStr" || (hayEnLinea && !valor)) {
            conTexto(enLinea);
        } else if (!valor) {
            return c;
        } else if (t == "s") {
            char* fin = nullptr;
            const unsigned long i = std::strtoul(valor->c_str(), &fin, 10);
            if (valor->empty() || *fin || i >= compartidos_.size()) x.fallar("cita en la celda " + ref + " un texto compartido inexistente");
            c.tipo = Celda::Tipo::Texto;
            c.texto = Texto::Compartido(compartidos_[i]);
            compartido_ = &compartidos_[i];
        } else if (t == "str" || t == "e") {
            conTexto(*valor);
        } else if (t == "b") {
            c.tipo = Celda::Tipo::Booleano;
            c.texto = *valor == "1" || *valor == "true" ? "1" : "0";
        } else if (t == "d") {
            auto d = db::Date::parse(*valor);
            if (!d) x.fallar("tiene en la celda " + ref + " una fecha no válida");
            c.tipo = Celda::Tipo::Fecha;
            c.fecha = *d;
            c.texto = d->iso();
        } else {
            auto dec = textoDecimal(*valor);
            if (!dec) x.fallar("tiene en la celda " + ref + " un número no válido \"" + valor->substr(0, 40) + "\"");
            if (estilo < estiloFecha_.size() && estiloFecha_[estilo]) {
                c.tipo = Celda::Tipo::Fecha;
                // strtod, unlike stod, never throws: a serial too large for a double is out of range.
                c.fecha = fechaDeSerie(std::strtod(dec->c_str(), nullptr), x, ref);
                c.texto = c.fecha.iso();
            } else {
                c.tipo = Celda::Tipo::Numero;
                c.texto = *dec;
            }
        }
        return c;
    }

    db::Date fechaDeSerie(double serie, Xml& x, const std::string& ref) const {
        if (!(serie >= 0 && serie < 2'958'466)) x.fallar("tiene en la celda " + ref + " una fecha fuera de rango");
        long dias = static_cast<long>(serie);
        int segundos = static_cast<int>((serie - static_cast<double>(dias)) * 86400.0 + 0.5);
        if (segundos >= 86400) {
            ++dias;
            segundos = 0;
        }
        if (sistema1904_) dias += 1462;          // day 0 is 1904-01-01
        else if (dias < 61) dias += 1;           // before the 1900 system's false 29 February
        return db::Date::fromSerial(dias, segundos);
    }

    zip::Lectura zip_;
    Limites lim_;
    fs::path archivo_;
    bool sistema1904_ = false;
    std::string parte_, celda_;   // where the read stands
    std::vector<std::shared_ptr<const std::string>> compartidos_;
    const std::shared_ptr<const std::string>* compartido_ = nullptr;   // the one the last cell read cites
    std::vector<bool> estiloFecha_;
};

} // namespace

std::optional<db::Currency> Celda::importe() const {
    if (tipo != Tipo::Numero && tipo != Tipo::Texto) return std::nullopt;
    if (tipo == Tipo::Texto) return db::Currency::parse(texto);
    auto d = textoDecimal(texto);
    return d ? db::Currency::parse(*d) : std::nullopt;
}

Celda Hoja::celda(int fila, int columna) const {
    if (fila < 1 || columna < 1 || static_cast<std::size_t>(fila) > filas.size()) return {};
    return filas[static_cast<std::size_t>(fila - 1)][static_cast<std::size_t>(columna - 1)];
}

Celda Filas::celda(std::uint32_t k) const {
    Celda c;
    const std::uint32_t desde = inicio(k);
    const std::string_view t(texto_.data() + desde, celdas_[k].fin - desde);
    const auto leer = [&](std::size_t i) {
        std::uint32_t v;
        std::memcpy(&v, t.data() + i * sizeof v, sizeof v);
        return v;
    };
    switch (celdas_[k].columnaTipo >> kBitsColumna) {
    case ConstructorHoja::kNumero: c.tipo = Celda::Tipo::Numero; c.texto = std::string(t); break;
    case ConstructorHoja::kBooleano: c.tipo = Celda::Tipo::Booleano; c.texto = std::string(t); break;
    case ConstructorHoja::kCompartido:
        c.tipo = Celda::Tipo::Texto;
        c.texto = Texto::Compartido(compartidos_[leer(0)]);
        break;
    case ConstructorHoja::kFecha: {
        const auto mesDia = leer(1);
        c.tipo = Celda::Tipo::Fecha;
        c.fecha = db::Date::make(static_cast<int>(leer(0)), static_cast<int>(mesDia / 32), static_cast<int>(mesDia % 32),
                                 static_cast<int>(leer(2)))
                      .value_or(db::Date{});
        c.texto = c.fecha.iso();
        break;
    }
    default: c.tipo = Celda::Tipo::Texto; c.texto = std::string(t); break;
    }
    return c;
}

Fila Filas::operator[](std::size_t i) const {
    const auto p = std::lower_bound(filas_.begin(), filas_.end(), i, [](const FilaGuardada& a, std::size_t b) { return a.numero < b; });
    return p != filas_.end() && p->numero == i ? fila(static_cast<std::size_t>(p - filas_.begin())) : Fila();
}

std::uint64_t Filas::bytes() const {
    return (texto_.capacity() > std::string().capacity() ? texto_.capacity() + 1 : 0) +
           celdas_.capacity() * sizeof(CeldaGuardada) + filas_.capacity() * sizeof(FilaGuardada) +
           compartidos_.capacity() * sizeof(compartidos_[0]);
}

std::size_t Fila::size() const { return hasta_ > desde_ ? std::size_t{f_->columna(hasta_ - 1)} + 1 : 0; }

Celda Fila::operator[](std::size_t i) const {
    std::uint32_t a = desde_, b = hasta_;
    while (a < b) {   // the first cell held at column i or after it
        const std::uint32_t m = a + (b - a) / 2;
        if (f_->columna(m) < i) a = m + 1;
        else b = m;
    }
    return a < hasta_ && f_->columna(a) == i ? f_->celda(a) : Celda{};
}

namespace {
// The heap bytes of a string's text; a short one lives inside the string.
std::size_t bytesMonticulo(const std::string& s) {
    return s.capacity() > std::string().capacity() ? s.capacity() + 1 : 0;
}
} // namespace

std::size_t Texto::bytesPropios() const { return bytesMonticulo(propio_); }

std::uint64_t Memoria(const Libro& libro) {
    std::uint64_t r = libro.hojas.capacity() * sizeof(Hoja);
    std::set<const std::string*> compartidos;
    for (const auto& h : libro.hojas) {
        r += bytesMonticulo(h.nombre) + h.filas.bytes();
        // A shared text once: the string, its control block and its heap.
        for (const auto& t : h.filas.compartidos())
            if (t && compartidos.insert(t.get()).second) r += sizeof(std::string) + 2 * sizeof(void*) + bytesMonticulo(*t);
    }
    return r;
}

const Hoja* Libro::hoja(std::string_view nombre) const {
    for (const auto& h : hojas)
        if (igualSinCaso(h.nombre, nombre)) return &h;
    return nullptr;
}

int NumeroColumna(std::string_view nombre) {
    if (nombre.empty() || nombre.size() > 3) return 0;
    int n = 0;
    for (char c : nombre) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return 0;
        n = n * 26 + (std::toupper(static_cast<unsigned char>(c)) - 'A' + 1);
    }
    return n;
}

Libro LeerXlsx(const fs::path& archivo, const Limites& limites) { return LectorLibro(archivo, limites).leer(); }

namespace {

// Walks delimited UTF-8 text: quoted fields with doubled quotes, lines ending in CR LF or LF (a
// last line without its end kept); calls `campo(fila, columna, texto)` for every field with
// text, rows and columns from 0. Row r is the text's line r (a field across lines counts from its
// first). The delimiter and the quote are ASCII, so the walk goes over the bytes; a field's
// length is counted in UTF-16 units, as a cell's text is bounded. `origen` names the text in the
// messages.
template <class Campo>
void RecorrerDelimitado(std::string_view t, char sep, const std::string& origen, const Limites& lim, Campo&& campo) {
    std::string citado;   // a quoted field with doubled quotes, undoubled
    bool enComillas = false, hayCampo = false, usaCitado = false;
    std::size_t desde = 0, largo = 0, unidades = 0;   // the field's bytes in t, when unquoted
    int fila = 0, columna = 0, linea = 1;
    const int maxColumnas = std::min(lim.columnas, 1 << 28);
    auto fallar = [&](const std::string& que) {
        throw ErrorHoja(origen + " " + que + " (línea " + std::to_string(linea) + ").");
    };
    auto contar = [&](unsigned char c) {
        if ((c & 0xC0) != 0x80) ++unidades;
        if (c >= 0xF0) ++unidades;   // beyond the BMP: two units
        if (unidades > lim.caracteres) fallar("tiene un campo de más de " + std::to_string(lim.caracteres) + " caracteres");
    };
    auto cerrarCampo = [&]() {
        if (columna >= maxColumnas) fallar("pasa de " + std::to_string(lim.columnas) + " columnas");
        const std::string_view texto = usaCitado ? std::string_view(citado) : t.substr(desde, largo);
        if (!texto.empty()) {
            if (fila >= lim.filas) fallar("pasa de " + std::to_string(lim.filas) + " filas");
            campo(static_cast<std::uint32_t>(fila), static_cast<std::uint32_t>(columna), texto);
        }
        ++columna;
        citado.clear();
        usaCitado = hayCampo = false;
        largo = unidades = 0;
    };
    auto cerrarFila = [&]() {
        cerrarCampo();
        columna = 0;
        ++fila;
        ++linea;
    };
    // Text after the quote closes joins the field; the field is then built apart.
    auto anadir = [&](std::size_t i) {
        contar(static_cast<unsigned char>(t[i]));
        if (usaCitado) citado += t[i];
        else if (largo++ == 0) desde = i;
    };
    const std::size_t n = t.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = t[i];
        if (enComillas) {
            if (c == '"') {
                if (i + 1 < n && t[i + 1] == '"') {
                    ++unidades;
                    citado += '"';
                    ++i;
                } else {
                    enComillas = false;
                }
            } else {
                if (c == '\n') ++linea;
                anadir(i);
            }
        } else if (c == '"' && largo == 0 && !usaCitado && !hayCampo) {
            enComillas = usaCitado = hayCampo = true;
        } else if (c == sep) {
            cerrarCampo();
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < n && t[i + 1] == '\n') ++i;
            cerrarFila();
        } else {
            anadir(i);
            hayCampo = true;
        }
    }
    if (enComillas) fallar("termina dentro de un campo entre comillas");
    if (hayCampo || largo > 0 || !citado.empty()) cerrarCampo();
}

// Delimited UTF-8 text as one sheet (see RecorrerDelimitado); an empty line or field holds
// nothing, so a row keeps only its fields with text. The text is walked twice: first to count
// what the sheet will hold, so that it is held in buffers of just that size.
Hoja LeerDelimitado(std::string_view t, char sep, std::string nombre, const std::string& origen, const Limites& lim) {
    Hoja h;
    h.nombre = std::move(nombre);
    std::size_t filas = 0, celdas = 0, bytes = 0;
    std::uint32_t ultima = std::numeric_limits<std::uint32_t>::max();
    RecorrerDelimitado(t, sep, origen, lim, [&](std::uint32_t fila, std::uint32_t, std::string_view texto) {
        if (fila != ultima) ++filas;
        ultima = fila;
        ++celdas;
        bytes += texto.size();
    });
    ConstructorHoja hoja(h.filas);
    hoja.reservar(filas, celdas, bytes);
    RecorrerDelimitado(t, sep, origen, lim, [&](std::uint32_t fila, std::uint32_t columna, std::string_view texto) {
        hoja.texto(fila, columna, Celda::Tipo::Texto, texto);
    });
    hoja.cerrar();
    return h;
}

} // namespace

Hoja LeerCsv(const fs::path& archivo, const Limites& lim) {
    std::error_code ec;
    const auto tam = fs::file_size(archivo, ec);
    if (ec) throw ErrorHoja("No se puede leer el archivo " + archivo.string() + ": " + zip::TextoErrorSistema(ec.value()) + ".");
    if (tam > lim.bytesTexto)
        throw ErrorHoja("El archivo " + archivo.string() + " excede el tamaño permitido de " + std::to_string(lim.bytesTexto) +
                        " bytes.");
    std::string bytes(tam, '\0');
    {
        std::ifstream f(archivo, std::ios::binary);
        if (!f.read(bytes.data(), static_cast<std::streamsize>(tam)))
            throw ErrorHoja("No se puede leer el archivo " + archivo.string() + ".");
    }
    // UTF-8 with its mark, or well-formed UTF-8, else Windows-1252: the one reading of a text
    // file that names no character set.
    const std::string texto = files::DecodificarTexto(bytes);
    std::string().swap(bytes);   // the file's bytes are read
    const std::string_view t = texto;

    // The delimiter the first line uses most, outside quotes.
    char sep = ',';
    {
        int comas = 0, puntoYComa = 0, tabs = 0;
        bool comillas = false;
        for (char c : t) {
            if (c == '"') comillas = !comillas;
            else if (!comillas && (c == '\n' || c == '\r')) break;
            else if (!comillas && c == ',') ++comas;
            else if (!comillas && c == ';') ++puntoYComa;
            else if (!comillas && c == '\t') ++tabs;
        }
        if (puntoYComa > comas && puntoYComa >= tabs) sep = ';';
        else if (tabs > comas && tabs > puntoYComa) sep = '\t';
    }

    return LeerDelimitado(t, sep, archivo.stem().string(), "El archivo " + archivo.string(), lim);
}

Hoja LeerTexto(std::string_view texto, std::string nombre, const Limites& lim, char separador) {
    if (texto.size() > lim.bytesTexto)
        throw ErrorHoja("El texto pegado excede el tamaño permitido de " + std::to_string(lim.bytesTexto) + " bytes.");
    return LeerDelimitado(files::DecodificarTexto(texto), separador, std::move(nombre), "El texto pegado", lim);
}

Libro Leer(const fs::path& archivo, const Limites& limites) {
    std::string ext = archivo.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".xlsx" || ext == ".xlsm") return LeerXlsx(archivo, limites);
    if (ext == ".csv" || ext == ".txt") {
        Libro l;
        l.hojas.push_back(LeerCsv(archivo, limites));
        return l;
    }
    throw ErrorHoja("El archivo " + archivo.string() + " no es un libro .xlsx ni un archivo .csv.");
}

} // namespace vorlan::sheet
