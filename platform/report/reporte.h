#pragma once
// The report engine: an open report definition whose tables are pointed at database tables,
// with parameter values, a record selection formula and sort fields. Ejecutar() reads the
// data and lays it out once (Iniciar() page by page, on demand); the pages that preview,
// printer and PDF paint, the rows of the spreadsheet and the records of the text file all
// come from that one pass.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "report/definicion.h"

class QFont;

namespace vorlan::report {

// One thing drawn on a page, in millimetres from the page's top left corner.
struct Trazo {
    enum class Tipo { Texto, Linea, Barra } tipo = Tipo::Texto;
    double x = 0, y = 0, ancho = 0, alto = 0;
    std::string texto;
    Alineacion alinear = Alineacion::Izquierda;
    bool negrita = false;
    double puntos = 8;
    bool totalPaginas = false;   // "Página n de " + the page count, known once laid out
    unsigned color = 0;          // of a text, 0xRRGGBB
};

struct Pagina {
    std::vector<Trazo> trazos;
};

// One printed band instance as a row of the spreadsheet and of the plain text output.
struct CeldaHoja {
    double x = 0, y = 0, ancho = 0;   // y within the band
    Alineacion alinear = Alineacion::Izquierda;
    std::string texto;      // as printed
    db::Value valor;
    std::string formato;
};
using FilaHoja = std::vector<CeldaHoja>;

struct Documento {
    double anchoPagina = 210, altoPagina = 297;   // of the laid-out orientation
    std::string fuente = "DejaVu Sans";
    std::string titulo;
    std::vector<Pagina> paginas;
    std::vector<FilaHoja> filas;
    // Text records, each a line without its end; written in the definition's charset with CR LF.
    std::vector<std::string> registros;
    std::string juegoTexto = "Windows-1252";
};

// A report being laid out: its rows are read, selected and sorted, and its pages are laid out
// as they are asked for, so that the first pages can be shown before the last are known. When
// the database gives a one-table report's rows in the report's order, or a report over joined
// tables is ordered first by fields of its first table (whose rows are then read alone and
// sorted, and the joined rows of each read in turn), the rows for the first pages asked for are
// read as they are laid out, and each later request reads a batch ahead of the layout; the
// database file is held open for reading until the last row is read.
// Pages before PaginasListas() are final; only the page total ("Página n de " + the count)
// waits for the end, and painting a partial document would print a wrong one.
class Maquetacion {
public:
    struct Estado;
    explicit Maquetacion(std::unique_ptr<Estado> estado);
    ~Maquetacion();
    Maquetacion(const Maquetacion&) = delete;
    Maquetacion& operator=(const Maquetacion&) = delete;

    // Lays out until `paginas` pages are final or the report ends. ErrorReporte on a formula
    // fault met on the way.
    void Preparar(int paginas);
    int PaginasListas() const;
    bool Terminada() const;
    // The pages laid out so far (the last one unfinished until Terminada()).
    const Documento& Parcial() const;
    // Lays out the rest and hands over the whole document; the layout is spent.
    Documento Terminar();

private:
    std::unique_ptr<Estado> e_;
};

class Reporte {
public:
    // Opens a definition; ErrorReporte for a missing or unreadable file.
    static std::unique_ptr<Reporte> Abrir(const std::filesystem::path& archivo);

    const Definicion& definicion() const { return def_; }

    // The report's tables, in the definition's order.
    int CantidadTablas() const { return static_cast<int>(tablas_.size()); }
    const std::string& NombreTabla(int i) const;         // the alias, 0-based
    const std::string& UbicacionTabla(int i) const;      // the table it reads now
    void FijarUbicacion(int i, const std::filesystem::path& baseDatos, const std::string& tabla);
    int IndiceTabla(std::string_view alias) const;       // exact comparison; -1 when absent

    // Parameter fields by position from 1; a number beyond the last is an ErrorReporte.
    int CantidadParametros() const { return static_cast<int>(def_.parametros.size()); }
    const ParametroDef& Parametro(int n) const;
    void AgregarValorParametro(int n, const db::Value& v);

    // Record selection: parsed here, never handed to the database as SQL. Empty selects all.
    void FormulaSeleccion(const std::string& formula);
    const std::string& FormulaSeleccion() const { return seleccionTexto_; }

    // Record sort fields.
    int CantidadOrden() const { return static_cast<int>(orden_.size()); }
    void BorrarOrden(int n);                             // 1-based
    void AgregarOrden(int tabla, const std::string& campo, bool descendente = false);   // tabla 0-based
    const std::vector<OrdenDef>& Orden() const { return orden_; }

    // Paper orientation: 1 portrait, 2 landscape.
    void Orientacion(int codigo);
    bool Horizontal() const { return horizontal_; }

    // Reads every table (checked against the database), selects, sorts, groups and lays out.
    // ErrorReporte on a table, field or formula fault.
    Documento Ejecutar() const;
    // The same, with the pages laid out on demand: reads, selects and sorts the rows (or starts
    // reading them in order, see Maquetacion) and lays out the first page's headings.
    // ErrorReporte as Ejecutar (for rows read later, from Preparar and Terminar).
    std::unique_ptr<Maquetacion> Iniciar() const;

private:
    explicit Reporte(Definicion d);
    // Iniciar for a layout asked for page by page (`aPedido`) or laid out whole at once: a
    // report over joined tables is read by its first table's rows only for the former.
    std::unique_ptr<Maquetacion> Empezar(bool aPedido) const;
    struct TablaVinculada {
        std::filesystem::path base;
        std::string tabla;
    };
    Definicion def_;
    std::vector<TablaVinculada> tablas_;
    std::vector<std::optional<db::Value>> valoresParametro_;
    std::string seleccionTexto_;
    std::shared_ptr<Formula> seleccion_;
    std::vector<OrdenDef> orden_;
    bool horizontal_ = false;
};

// One band of a definition (one of `d`'s own) laid out alone at the top of its page, as a
// report lays it out, with the value `valor` gives each field, sum and count in place of the
// one its formula, rows or sums would give, every item printed whatever its condition: each
// thing drawn with the item that drew it (a wrapped item's lines one after another). For a look
// at a definition against values no company need hold.
struct TrazoDeElemento {
    const ElementoDef* elemento;
    Trazo trazo;
};
std::vector<TrazoDeElemento> MaquetarBanda(const Definicion& d, const BandaDef& b,
                                           const std::function<db::Value(const ElementoDef&)>& valor);

// The font a report's text is measured in: `familia` at `puntos` points, its pixels tenths of a
// point (a graphical session must be running).
QFont FuenteMedida(const std::string& familia, double puntos, bool negrita);

// The lines of a text wrapped to `ancho` millimetres at `puntos` points, measured in `fuente`
// (made by FuenteMedida; nullptr without a graphical session: an average width a character).
// Broken where the text may break (at blanks, after a hyphen...), a word wider than the box
// between whole characters (grapheme clusters), never inside one; the blanks stay where they
// are, the leading ones indenting the first line. Laid out once, in time linear in the text's
// length: `medidas`, when given, adds the widths the layout was asked for.
std::vector<std::string> LineasAjustadas(const std::string& texto, double ancho, double puntos, const QFont* fuente,
                                         std::size_t* medidas = nullptr);

// Pages printed for a print-out: each page index (0-based) in print order, for the copies,
// collation and range asked (desde/hasta 1-based and inclusive; 0 means from the first or to
// the last page).
std::vector<int> SecuenciaImpresion(int paginas, int copias, bool intercalar, int desde, int hasta);

} // namespace vorlan::report
