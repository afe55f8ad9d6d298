#pragma once
// The data side of the electronic-book windows, without a window: the books they prepare (the
// purchase registers 8.1, 8.2, 8.3, the sales registers 14.1, 14.2 and the journal 5.1), each
// one's generator and work tables, the book's lines as the file will hold them (`aLibro`), the
// register rows with their totals (the view), the file written under the tax authority's name
// and a book file loaded back.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/XArrayDB.h"

namespace vorlan::shell { struct Sesion; }
namespace vorlan::db { class Database; }
namespace vorlan::common {
class FormatoAvance;
class RegistroPlugins;
} // namespace vorlan::common
namespace vorlan::common::ple { struct LibroPLE; }

namespace vorlan::ebooks {

enum class ClaseLibro { Compras81, Compras82, Compras83, Ventas141, Ventas142, Diario51 };

// What sets one book's window apart from the others.
struct MiembroPLE {
    ClaseLibro clase;
    const char* ventana;              // the window's object name
    const char* titulo;               // its caption
    const char* comando;              // the command that opens it
    const char* codigoLibro;          // six digits, as in the file name
    const char* codigoConfiguracion;  // the register configuration's code; "" none (journal)
    const char* tipoConfiguracion;    // the configurator's title
    const char* disenoVista;          // the register grid's layout in "RegistrosPLE.grx"
    const char* tituloArreglo;        // the caption of the book lines' grid
    const char* documentoImpresion;   // the print job's name; "" when the window does not print
    std::vector<int> derecha;         // book-line columns aligned right
    int columnaVerde;                 // register-grid column shown pale green
    std::vector<int> totales;         // register-grid columns totalled
    int limiteColumna;                // the upper bound of the column box
    int columnaEspejo;                // register-grid column refreshed from an edited line; -1 none
    bool anterior;                    // "A&nterior" (earlier-period documents) instead of "I&mprimir"
    bool controlPeriodo;              // the voucher jump refuses rows of another month
};

const std::vector<MiembroPLE>& MiembrosPLE();
const MiembroPLE& Miembro(ClaseLibro clase);
// The member of a window's object name; nullptr when none.
const MiembroPLE* MiembroDeVentana(const std::string& ventana);

// The layout file of the register grids.
inline constexpr const char* kArchivoDisenoPLE = "RegistrosPLE.grx";

// The generator a window holds: the registers' or the journal's, behind one face.
class GeneradorLibro {
public:
    virtual ~GeneradorLibro() = default;
    // Prepares the register of the session's period into `tabla` (`resumen` the line table);
    // answers the rows. Throws on failure.
    virtual std::int64_t Preparar(const std::string& tabla, const std::string& resumen) = 0;
    // The book's lines into `a`, dimensioned by the caller; answers the characters without equivalent.
    virtual std::int64_t Llenar(grid::XArrayDB& a, const std::string& tabla, bool rer) = 0;
    struct Escrito {
        std::int64_t lineas = 0;
        std::int64_t sinEquivalente = 0;
    };
    virtual Escrito Imprimir(const std::filesystem::path& archivo, const grid::XArrayDB& a, int solo9) = 0;
    virtual std::int64_t Cargar(const std::filesystem::path& archivo, grid::XArrayDB& a) = 0;
};

// The generator of a book, created by name in the plug-in registry; throws std::runtime_error
// (a message for the user) when the program has none.
std::unique_ptr<GeneradorLibro> CrearGenerador(ClaseLibro clase, shell::Sesion& s, common::RegistroPlugins& registro,
                                               common::FormatoAvance* formato = nullptr);

// The file name of a book of the session's company and period with `lineas` lines (content
// indicator "0" when none).
std::string NombreArchivoLibro(const shell::Sesion& s, const MiembroPLE& m, std::int64_t lineas);
// The RUC of the session's company: the last 11 characters of its caption.
std::string RucDeSesion(const shell::Sesion& s);

// The lines a write would put in the file: every row, or with `solo9` 1 those whose state field
// holds "9"; any other value none.
std::int64_t LineasAEscribir(const grid::XArrayDB& a, const common::ple::LibroPLE& libro, int solo9);

// The register grid's query over the work table of the period `periodo` ("01".."14"): the row's
// number, the period, the voucher, the correlative and the book's columns.
std::string ConsultaVista(const MiembroPLE& m, const shell::Sesion& s, const std::string& tabla, bool rer,
                          const std::string& periodo);
// Reads a view query into rows: column 0 a number, the others text.
std::vector<grid::XArrayDB::Fila> LeerVista(db::Database& base, const std::string& sql);

// One window's book: work tables, generator, lines and view.
class LibroElectronico {
public:
    // Makes the work tables in the work database (from the models, the journal only reserves the
    // name), creates the generator and reads the company's RER flag. Throws on failure.
    // `formato`: the window that shows the journal generator's progress (may be null).
    LibroElectronico(shell::Sesion& s, ClaseLibro clase, common::RegistroPlugins& registro,
                     common::FormatoAvance* formato = nullptr);
    ~LibroElectronico();

    const MiembroPLE& miembro() const { return m_; }
    const common::ple::LibroPLE& libro() const { return *libro_; }
    const std::string& cfFile() const { return cfFile_; }
    const std::string& cfFileResumen() const { return cfFileResumen_; }
    bool swEnRER() const { return rer_; }
    GeneradorLibro& generador() { return *generador_; }

    // The book's lines (column 0 the row's number, then the fields) and the register rows (column
    // 0 the same number, then the register's columns; the total row last when there are rows).
    std::shared_ptr<grid::XArrayDB> aLibro = std::make_shared<grid::XArrayDB>();
    std::shared_ptr<grid::XArrayDB> vista = std::make_shared<grid::XArrayDB>();
    std::int64_t Filas() const { return filas_; }

    // Builds the book: the generator prepares the work table (`anterior`: the table as it stands,
    // counted), the lines and the view are made anew. A build without rows leaves both empty. On
    // failure (thrown) the lines and the view stay as they were. Answers the rows.
    std::int64_t PrepararReporte(bool anterior);
    // The total row of the view (after the rows), its columns summed.
    void SortAndShow();

    struct Archivo {
        std::filesystem::path ruta;
        std::int64_t lineas = 0;
        std::int64_t sinEquivalente = 0;
    };
    // Writes the lines into `carpeta` under the book's name. Throws (nothing written).
    Archivo Generar(const std::filesystem::path& carpeta, int solo9);
    // Loads a book file in place of the lines; throws (the lines stay as they were). Answers the lines.
    std::int64_t Cargar(const std::filesystem::path& archivo);

private:
    shell::Sesion& s_;
    const MiembroPLE& m_;
    const common::ple::LibroPLE* libro_;
    std::unique_ptr<GeneradorLibro> generador_;
    std::string cfFile_, cfFileResumen_;
    bool rer_ = false;
    std::int64_t filas_ = 0;
};

} // namespace vorlan::ebooks
