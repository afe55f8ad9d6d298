/*
 * Reads the year's assets and their lookup names into memory, then writes them as a formatted
 * sheet, grouped by category, with subtotals and a total of the accumulated depreciation.
 * GenerarRelacionActivos drives it: the sorted query makes each category one run of rows, Hoja
 * turns 1-based row numbers into cells, and Libro owns the workbook underneath. The sheet is
 * filled from top to bottom, and a group's row gets its blank formatted cells before its values.
 * The book is built under a temporary name, closed, and only then renamed, while Borrador deletes
 * what an exception leaves half done.
 */
#include "RelacionActivos.h"

#include <xlsxwriter.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <QString>

#include "NombresTablas.h"
#include "activos/FilasActivos.h"
#include "clsCadenas.h"
#include "db/database.h"
#include "db/date.h"
#include "report/libro.h"

namespace vorlan::plugins::activos_excel {

namespace {

using db::Currency;
using db::Value;

constexpr int kColumnas = 18;     // A to R
constexpr int kFilaInicio = 7;    // the first group header (1-based)
constexpr std::uint32_t kGris = 0xC0C0C0;   // colour 15 of the spreadsheet's default palette

enum class Alin { Izq, Der, Centro };

struct Columna {
    const char* titulo;
    double ancho;
    Alin alin;
    const char* formato;
};

// A to R: title, width, alignment of the title and of a group's rows, number format in a group.
const Columna kCol[kColumnas] = {
    {"Cuenta", 8, Alin::Izq, "@"},          {"Codigo", 5, Alin::Izq, "@"},
    {"Categoria", 22, Alin::Izq, "@"},      {"Nombre del Activo", 22, Alin::Izq, "@"},
    {"Marca", 12, Alin::Izq, "@"},          {"Modelo", 12, Alin::Izq, "@"},
    {"Serie", 12, Alin::Izq, "@"},          {"Proveedor", 22, Alin::Izq, "@"},
    {"F.Compra", 10.8, Alin::Der, "@"},     {"U.Manejo", 10.8, Alin::Der, "@"},
    {"Cantidad", 10.8, Alin::Der, "####,##0.00"}, {"Moneda", 5, Alin::Izq, "@"},
    {"Precio", 10.8, Alin::Der, "####,##0.00"},   {"Ubicación", 22, Alin::Izq, "@"},
    {"Situación", 8, Alin::Izq, "@"},       {"F.Situación", 8, Alin::Izq, "@"},
    {"% Dep.", 10.8, Alin::Izq, "@"},       {"Dep.Acumulada", 10.8, Alin::Der, "####,##0.00"},
};
constexpr int R = 17;   // column R, 0-based

struct Activo {
    std::string codigo, tipo, numero, categoria, nombre, marca, modelo, serie, unidad, auxiliar, moneda;
    Value adquisicion, baja;
    double cantidad = 0;
    Currency precio;
    std::optional<std::int64_t> situacion;
    double porcentaje = 0;
};

std::string Texto(const db::Statement& st, int i) {
    const Value v = common::clsCadenas::LeerCampo(st.column(i));
    return v.isNull() ? std::string() : v.toText();
}

// The first row's name of each code of a lookup source.
std::map<std::string, std::string> Busqueda(db::Database& db, const std::string& sql, std::initializer_list<Value> p) {
    std::map<std::string, std::string> m;
    auto st = db.prepare(sql);
    st.bindAll(p);
    while (st.step()) m.emplace(Texto(st, 0), Texto(st, 1));
    return m;
}

// Gives no date both for a null and for the empty date of db::Date, so the caller leaves the cell
// blank instead of printing a placeholder.
std::optional<db::Date> Fecha(const Value& v) {
    if (v.isNull()) return std::nullopt;
    const db::Date d = v.toDate();
    if (d.isEmptyDate()) return std::nullopt;
    return d;
}

// The library reports failures as return codes; this turns one into an exception that starts with
// the step, such as "Celda: " and the error's text, so the generation stops at the first failed
// write.
void Comprobar(lxw_error e, const char* paso) {
    if (e != LXW_NO_ERROR) throw std::runtime_error(std::string(paso) + ": " + report::TextoErrorLibro(e));
}

// The workbook being written, its number cells holding exact decimals; closing it (or dropping it
// on a failure) frees it. Its rows are written in ascending order.
class Libro {
public:
    explicit Libro(const std::filesystem::path& archivo) : libro_(archivo, "Activo Fijo") {
        if (!libro_.ok()) throw std::runtime_error("No se pudo crear el archivo " + archivo.string() + ": " + libro_.Cerrar());
    }
    report::LibroExacto& libro() { return libro_; }
    // Must be called to finish the book: it is the step that reports a write error as an
    // exception, and the caller renames the file only after it has returned.
    void Cerrar() {
        const std::string e = libro_.Cerrar();
        if (!e.empty()) throw std::runtime_error("No se pudo escribir el libro: " + e);
    }

private:
    report::LibroExacto libro_;
};

uint8_t Alineacion(Alin a) {
    return a == Alin::Der ? LXW_ALIGN_RIGHT : a == Alin::Centro ? LXW_ALIGN_CENTER : LXW_ALIGN_LEFT;
}

// Draws the sheet. It keeps pointers into the workbook, and the formats belong to that workbook
// too, so the Libro must outlive it. The formats of the rows are made once in the constructor and
// shared by their cells.
class Hoja {
public:
    explicit Hoja(report::LibroExacto& libro) : libro_(libro), wb_(libro.libro()), ws_(libro.hoja()) {
        // Each column has two formats with one alignment, so a title lines up with the values
        // under it; the title's has no number format but is bold with a medium line below.
        for (int c = 0; c < kColumnas; ++c) {
            bloque_[c] = formato(8, kCol[c].alin, kCol[c].formato);
            titulo_[c] = formato(8, kCol[c].alin, nullptr, true);
            format_set_bottom(titulo_[c], LXW_BORDER_MEDIUM);
        }
        cabeceraGrupo_ = formato(8, Alin::Izq, nullptr);
        format_set_bg_color(cabeceraGrupo_, kGris);
        format_set_pattern(cabeceraGrupo_, LXW_PATTERN_SOLID);
        subtotal_ = formato(8, Alin::Der, "####,##0.00");
        format_set_top(subtotal_, LXW_BORDER_DOUBLE);
        total_ = formato(8, Alin::Izq, nullptr);
        format_set_bg_color(total_, kGris);
        format_set_pattern(total_, LXW_PATTERN_SOLID);
        totalImporte_ = formato(8, Alin::Der, "####,##0.00");
        format_set_bg_color(totalImporte_, kGris);
        format_set_pattern(totalImporte_, LXW_PATTERN_SOLID);
        fechaBaja_ = formato(8, kCol[15].alin, "dd/mm/yyyy");
    }

    // Page set-up, widths and the heading rows 2, 3 and 5.
    void Encabezados(const std::string& cia, const std::string& ano) {
        worksheet_set_portrait(ws_);
        worksheet_set_paper(ws_, 9);
        // Both ranges are 0-based and inclusive: rows 1 to 6 and columns A to H are repeated on
        // the printed pages, so the columns after H can still be read against their headings and
        // asset.
        Comprobar(worksheet_repeat_rows(ws_, 0, 5), "Filas de título");
        Comprobar(worksheet_repeat_columns(ws_, 0, 7), "Columnas de título");
        // "&" starts a field of the header: the company's own are doubled; the text is kept
        // within the header's limit.
        QString nombre = QString::fromStdString(cia).replace(QLatin1Char('&'), QStringLiteral("&&")).left(200);
        if (nombre.endsWith(QLatin1Char('&')) && !nombre.endsWith(QStringLiteral("&&"))) nombre.chop(1);
        Comprobar(worksheet_set_header(ws_, ("&L" + nombre.toStdString()).c_str()), "Encabezado de página");
        Comprobar(worksheet_set_footer(ws_, "&Rpágina &P"), "Pie de página");
        for (int c = 0; c < kColumnas; ++c)
            Comprobar(worksheet_set_column(ws_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), kCol[c].ancho, nullptr),
                      "Ancho de columna");
        Comprobar(worksheet_merge_range(ws_, 1, 0, 1, 7, ("Relación de Activos Fijos del " + ano).c_str(),
                                        formato(10, Alin::Centro, nullptr, true)),
                  "Título");
        Comprobar(worksheet_merge_range(ws_, 2, 0, 2, 7, ("Al " + db::Date::today().format("DD/MM/YYYY")).c_str(),
                                        formato(9, Alin::Centro, nullptr, true)),
                  "Fecha");
        for (int c = 0; c < kColumnas; ++c)
            Comprobar(worksheet_write_string(ws_, 4, static_cast<lxw_col_t>(c), kCol[c].titulo, titulo_[c]), "Títulos");
    }

    void CabeceraGrupo(int fila, const std::string& texto) {
        Comprobar(worksheet_merge_range(ws_, fila0(fila), 0, fila0(fila), 7, texto.c_str(), cabeceraGrupo_),
                  "Cabecera de grupo");
    }

    // The block style of a group's row: every cell of A to R takes its column's format (before the
    // row's values are written over it).
    void Bloque(int fila) {
        for (int c = 0; c < kColumnas; ++c)
            Comprobar(worksheet_write_blank(ws_, fila0(fila), static_cast<lxw_col_t>(c), bloque_[c]), "Bloque");
    }

    // Writes one asset over the blanks left by Bloque, so a cell that gets no value here keeps its
    // column's format. The names come already looked up, since only the caller holds the maps.
    void FilaActivo(int fila, const Activo& a, const std::string& categoria, const std::string& proveedor,
                    const std::string& unidad, const Currency& depreciacion) {
        const auto r = fila0(fila);
        texto(r, 1, a.codigo);
        texto(r, 2, categoria);
        texto(r, 3, a.nombre);
        texto(r, 4, a.marca);
        texto(r, 5, a.modelo);
        texto(r, 6, a.serie);
        texto(r, 7, proveedor);
        if (const auto d = Fecha(a.adquisicion)) texto(r, 8, d->format("DD/MM/YYYY"));
        texto(r, 9, unidad);
        numero(r, 10, a.cantidad, bloque_[10]);
        texto(r, 11, a.moneda);
        importe(r, 12, a.precio, bloque_[12]);
        // The state indexes a three-entry array: 0 gives "Vigente", 2 gives "De Baja"; a null or
        // another number, such as 5, leaves the cell blank rather than reading outside the array.
        if (a.situacion && *a.situacion >= 0 && *a.situacion <= 2) {
            static const char* kSituacion[] = {"Vigente", "Inactivo", "De Baja"};
            texto(r, 14, kSituacion[*a.situacion]);
        }
        if (const auto d = Fecha(a.baja)) {
            lxw_datetime dt{d->year(), d->month(), d->day(), 0, 0, 0};
            Comprobar(worksheet_write_datetime(ws_, r, 15, &dt, fechaBaja_), "Fecha de baja");
        }
        numero(r, 16, a.porcentaje, bloque_[16]);
        importe(r, R, depreciacion, bloque_[R]);
    }

    void Subtotal(int fila, const Currency& monto) { importe(fila0(fila), R, monto, subtotal_); }

    // The label is merged over A to G; H to Q are filled with grey blanks so that the band reaches
    // the amount in R without a gap.
    void Total(int fila, const Currency& monto) {
        Comprobar(worksheet_merge_range(ws_, fila0(fila), 0, fila0(fila), 6, "TOTAL", total_), "Total");
        for (int c = 7; c < R; ++c)
            Comprobar(worksheet_write_blank(ws_, fila0(fila), static_cast<lxw_col_t>(c), total_), "Total");
        importe(fila0(fila), R, monto, totalImporte_);
    }

private:
    // Rows are counted from 1 in this class and from 0 in the library: the first group header, row
    // 7, is written as 6.
    static lxw_row_t fila0(int fila) { return static_cast<lxw_row_t>(fila - 1); }

    lxw_format* formato(double puntos, Alin a, const char* numero, bool negrita = false) {
        lxw_format* f = workbook_add_format(wb_);
        if (!f) throw std::runtime_error("Sin memoria para los formatos del libro.");
        format_set_font_size(f, puntos);
        format_set_align(f, Alineacion(a));
        if (numero) format_set_num_format(f, numero);
        if (negrita) format_set_bold(f);
        return f;
    }
    void texto(lxw_row_t r, int c, const std::string& t) {
        Comprobar(worksheet_write_string(ws_, r, static_cast<lxw_col_t>(c), t.c_str(), bloque_[c]), "Celda");
    }
    // A number cell holds the value's own shortest decimal, an amount its exact decimal.
    void numero(lxw_row_t r, int c, double v, lxw_format* f) {
        Comprobar(libro_.Numero(r, static_cast<lxw_col_t>(c), report::DecimalesEnFilas::Decimal(v), v, f), "Celda");
    }
    void importe(lxw_row_t r, int c, const Currency& v, lxw_format* f) {
        Comprobar(libro_.Numero(r, static_cast<lxw_col_t>(c), v, f), "Celda");
    }

    report::LibroExacto& libro_;
    lxw_workbook* wb_;
    lxw_worksheet* ws_;
    lxw_format* bloque_[kColumnas]{};
    lxw_format* titulo_[kColumnas]{};
    lxw_format *cabeceraGrupo_ = nullptr, *subtotal_ = nullptr, *total_ = nullptr, *totalImporte_ = nullptr,
               *fechaBaja_ = nullptr;
};

// The order by Categoria is a precondition of the grouping, which takes neighbouring rows of equal
// category as one group; without it a category could get several headers and subtotals. The column
// numbers below follow the select list, so both must change together.
std::vector<Activo> LeerActivos(db::Database& db, const std::string& tabla) {
    auto st = db.prepare("SELECT Codigo, Tipo, Numero, Categoria, Nombre, Marca, Modelo, Serie, Unidad_de_Manejo, "
                         "Auxiliar, Fecha_de_Adquisicion, Cantidad, Moneda, Precio, Situacion, Fecha_de_Baja, "
                         "Porc_Depreciacion FROM " + db::quoteName(tabla) + " ORDER BY Categoria, Codigo, Tipo, Numero");
    std::vector<Activo> v;
    while (st.step()) {
        Activo a;
        a.codigo = Texto(st, 0);
        a.tipo = Texto(st, 1);
        a.numero = Texto(st, 2);
        a.categoria = Texto(st, 3);
        a.nombre = Texto(st, 4);
        a.marca = Texto(st, 5);
        a.modelo = Texto(st, 6);
        a.serie = Texto(st, 7);
        a.unidad = Texto(st, 8);
        a.auxiliar = Texto(st, 9);
        a.adquisicion = st.column(10);
        a.cantidad = st.isNull(11) ? 0.0 : st.columnDouble(11);
        a.moneda = Texto(st, 12);
        if (!st.isNull(13)) a.precio = st.columnCurrency(13);
        if (!st.isNull(14)) a.situacion = st.columnInt(14);
        a.baja = st.column(15);
        a.porcentaje = st.isNull(16) ? 0.0 : st.columnDouble(16);
        v.push_back(std::move(a));
    }
    return v;
}

// Removes the unfinished file on every way out but the finished one.
struct Borrador {
    std::filesystem::path archivo;
    bool listo = false;
    ~Borrador() {
        if (listo) return;
        // The error_code form does not throw for a file that is missing or cannot be deleted; a
        // throw from this destructor during unwinding would end the program.
        std::error_code ec;
        std::filesystem::remove(archivo, ec);
    }
};

} // namespace

std::filesystem::path NombreLibroNuevo(const std::filesystem::path& carpeta, const std::string& ano) {
    const std::string base = "Activos Fijos " + ano;
    std::filesystem::path p = carpeta / (base + ".xlsx");
    // For 2023, with "Activos Fijos 2023.xlsx" and "Activos Fijos 2023 (2).xlsx" already there,
    // the loop stops at n = 3 and gives "Activos Fijos 2023 (3).xlsx".
    for (int n = 2; std::filesystem::exists(p); ++n) p = carpeta / (base + " (" + std::to_string(n) + ").xlsx");
    return p;
}

std::filesystem::path GenerarRelacionActivos(const EntradaRelacion& e) {
    if (!e.empresa) throw std::invalid_argument("Base de datos de la empresa no disponible.");
    db::Database& db = *e.empresa;
    const auto ceder = [&] {
        if (e.ceder) e.ceder();
    };
    // Each source read once; the names looked up in memory.
    const auto activos = LeerActivos(db, common::NombreTablaAnual("Ac", e.ano));
    const auto auxiliares =
        Busqueda(db, "SELECT Auxiliar, Nombre FROM " + db::quoteName(common::NombreTablaAnual("Au", e.ano)), {});
    // Gr holds several lists told apart by Prefijo, so each query must name its own; the same code
    // could otherwise bring a name from another list.
    const auto categorias = Busqueda(db, "SELECT Codigo, Nombre FROM Gr WHERE Prefijo = ?1", {Value("CA")});
    const auto unidades = Busqueda(db, "SELECT Codigo, Abreviatura FROM Gr WHERE Prefijo = ?1", {Value("UN")});
    const auto depreciacion = common::activos::DepreciacionAcumulada({&db, e.ano, e.mesPro, e.longCta});

    const std::filesystem::path final = NombreLibroNuevo(e.carpeta, e.ano);
    // Declared before the Libro so that on an exception the book is released first and the file
    // deleted after it; Windows may refuse to remove a file that is still open.
    Borrador borrador{e.carpeta / ("~" + final.filename().string() + ".tmp")};
    {
        Libro libro(borrador.archivo);
        Hoja hoja(libro.libro());
        hoja.Encabezados(e.cia, e.ano);

        // Row trace: a first group of two assets has its header in 7, the assets in 8 and 9 and
        // the subtotal in 10; adding 2 leaves row 11 empty and puts the next header, or the TOTAL,
        // in 12. With no assets the TOTAL stands in row 7.
        int fila = kFilaInicio;
        Currency total;
        // The outer loop has no step of its own: i is moved by the inner loop up to n, the first
        // row of the next category. A group has at least one row, so i always advances.
        for (std::size_t i = 0; i < activos.size();) {
            ceder();
            const std::string& categoria = activos[i].categoria;
            const auto cat = categorias.find(categoria);
            // A code with no name in Gr still gets its group: an unknown 07 is headed "07 Sin
            // Categoria".
            hoja.CabeceraGrupo(fila, cat != categorias.end() ? categoria + " " + cat->second : categoria + " Sin Categoria");
            std::size_t n = i;
            while (n < activos.size() && activos[n].categoria == categoria) ++n;
            ++fila;
            Currency subtotal;
            for (; i < n; ++i, ++fila) {
                ceder();
                hoja.Bloque(fila);
                const Activo& a = activos[i];
                const auto aux = auxiliares.find(a.auxiliar);
                const auto uni = unidades.find(a.unidad);
                const auto dep = depreciacion.find({a.codigo, a.tipo, a.numero});
                // An asset with no entry in the depreciation map counts as zero, so it is listed
                // and leaves the subtotal unchanged.
                const Currency r = dep != depreciacion.end() ? dep->second : Currency();
                hoja.FilaActivo(fila, a, cat != categorias.end() ? cat->second : "Sin Categoria",
                                aux != auxiliares.end() ? aux->second : "SIN AUXILIAR",
                                uni != unidades.end() ? uni->second : "SIN U.DE MANEJO", r);
                subtotal += r;
            }
            hoja.Bloque(fila);
            hoja.Subtotal(fila, subtotal);
            total += subtotal;
            fila += 2;
        }
        hoja.Total(fila, total);
        libro.Cerrar();
    }
    // The book is closed by now, as Cerrar has returned without throwing. The rename stays in the
    // same folder, so it is a change of name and not a copy. If it throws, listo is still false
    // and the temporary file is deleted.
    std::filesystem::rename(borrador.archivo, final);
    borrador.listo = true;
    return final;
}

} // namespace vorlan::plugins::activos_excel
