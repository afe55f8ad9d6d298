#pragma once
// What the declaration-file plug-ins share apart from their windows: the session values they
// read, the taxpayer check, the names of their files, the line formats, the work tables of the
// work database and the selection of the month's purchase or sales documents into the
// document-summary table. Every failure throws; the window shows it and writes no file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ParametrosdeSesion.h"
#include "db/currency.h"
#include "db/database.h"
#include "db/date.h"
#include "ple/RevisionPLE.h"
#include "ple/TextoPLE.h"

namespace vorlan::plugins::pdb {

namespace fs = std::filesystem;

// The taxpayer check's message (title "Vorlan 2").
inline constexpr const char* kMensajeSinRUC = "Empresa no cuenta con RUC, inscrir en Nueva empresa, Menú Archivo.";
inline constexpr const char* kTituloSinRUC = "Vorlan 2";
inline constexpr const char* kTituloResumen = "Auditor Vorlan II";

// The session values a declaration plug-in reads, checked: a company and a work database, a
// four-digit year, a period "01" to "14". Throws std::invalid_argument naming the value.
struct SesionPDB {
    db::Database* sistema = nullptr;
    db::Database* empresa = nullptr;
    db::Database* trabajo = nullptr;
    int longitudCuenta = 0;
    std::string ruc;       // the company's RUC as the plug-in received it
    std::string ano;       // "YYYY"
    std::string periodo;   // "01".."14"
    fs::path carpetaDatos;

    static SesionPDB De(const common::ParametrosdeSesion& p, bool conTrabajo = true);
    // "Tr" + period + year, "Vo" + year ...: a company table of the year, checked to exist.
    std::string Tabla(std::string_view prefijo, bool conPeriodo = false) const;
    // The journal-line tables of the periods whose documents the month's files hold, in period
    // order: the session's own (checked to exist) and the companion period of January or
    // December when the year has its table.
    std::vector<std::string> TablasDelMes() const;
};

// False for a company without a RUC: the value "RUC:" that an empty RUC leaves, an empty value,
// or one that is not a valid RUC of eleven digits (it names the files).
bool TieneRUC(std::string_view ruc);

// The two-digit calendar month of the files of a period: the month of its monthly book (the
// opening period January's, the closing December's).
std::string MesArchivo(std::string_view periodo);
// folder / letter + RUC + year + month + ".TXT".
fs::path ArchivoTXT(const fs::path& carpeta, char letra, const SesionPDB& s);
// Deletes the earlier files of the same letter, RUC, year and month ("*.TXT") in the folder,
// all but `nuevo`. Called once the new file is complete. Answers the names it could not delete.
std::vector<std::string> BorrarAnteriores(const fs::path& nuevo, char letra, const SesionPDB& s);

// The summary box's text: a blank, the lines written, `sufijo` (" Registros Importados."), a line
// feed, "Archivo Generado: " and the path; then the characters written as "?" and the notes.
std::string TextoResumen(std::int64_t lineas, std::string_view sufijo, const fs::path& archivo,
                         std::int64_t sinEquivalente = 0, const std::vector<std::string>& avisos = {});

// Line formats.
std::string Importe(db::Currency c);            // "########0.00"
std::string Serie0000(std::string_view serie);  // a number with at least four digits, any other text as it is
std::string FechaDMY(const db::Value& v);       // "DD/MM/YYYY"; empty for null, blank or 01/01/1980
long long ValorNumerico(std::string_view texto);  // the leading whole number of a text (0 when none)
bool Blanco(std::string_view t);
std::string Ultimos(std::string_view t, std::size_t n);
// The origin code: "02" for the document types 50, 52, 53, 54, 91, 97 and 98, else "01".
std::string CodigoOrigen(std::string_view tipoDocumento);
// The series and number written for a document type (purchases and payment methods).
std::pair<std::string, std::string> SerieNumero(std::string_view tipo, std::string_view serie, std::string_view numero);
// The person code of an auxiliary's identity-document type, else of the first digit of `ruc`.
std::string CodigoPersona(std::string_view tipoDocumentoAuxiliar, std::string_view ruc);
// A name split at its blanks into four parts; parts 1 to 3 keep their trailing blank. With
// `copiarCuarta` an empty part 3 takes part 4.
struct PartesNombre {
    std::string p1, p2, p3, p4;
};
PartesNombre DividirNombre(std::string_view nombre, bool copiarCuarta);

// The auxiliaries of the year by their code as the database compares it (case and trailing
// blanks ignored).
struct Auxiliar {
    std::string nombre, ruc, tipoDocumento;
};
class Auxiliares {
public:
    Auxiliares(db::Database& empresa, const std::string& tabla);
    const Auxiliar* Buscar(std::string_view codigo) const;

private:
    std::unordered_map<std::string, Auxiliar> a_;
};

// The work tables of one Accept: free names taken in the work database, each created from its
// model of the system database (account fields sized to the account length) and dropped when
// the object goes, also after a failure.
class TablasTrabajo {
public:
    TablasTrabajo(const SesionPDB& s, const std::vector<std::string>& modelos);
    ~TablasTrabajo();
    TablasTrabajo(const TablasTrabajo&) = delete;
    TablasTrabajo& operator=(const TablasTrabajo&) = delete;
    const std::string& operator[](std::size_t i) const { return nombres_.at(i); }

private:
    db::Database& trabajo_;
    std::vector<std::string> nombres_;
};

// The document-summary table: the model's columns and the ones the declaration files add.
inline constexpr const char* kModeloResumen = "xCtbCompras";
inline constexpr const char* kModeloLineas = "xCtbTra";
void CompletarResumen(db::Database& trabajo, const std::string& tabla);

enum class Declaracion { Compras, Ventas };

struct ResultadoSeleccion {
    std::int64_t documentos = 0;
    // The documents whose auxiliary is not among the auxiliaries: kept, and listed to the user.
    std::vector<std::string> sinAuxiliar;
};

// The documents of the month's periods (TablasDelMes) of the register code ("06" purchases, "10"
// sales) into the document-summary table `resumen`, one row a run of lines of one period,
// voucher, series and number, through `lineas` (the lines of one document type at a time). One transaction: a failure
// leaves the summary as it was and throws.
ResultadoSeleccion SeleccionarDocumentos(const SesionPDB& s, const std::string& resumen, const std::string& lineas,
                                         Declaracion tipo);

// The check of a record of the declaration file of `letra` ("C" purchases, "V" sales, "F" payment
// methods) before the file is written, laid out as an array row (column 0 unused): the document
// type (and a note's referenced type) one of annex 3 table 10, the party's RUC present (in "V"
// when the party carries an identity mark, not "-"), a purchase's RUC (type 6 or eleven digits)
// with its check digit, every amount a number of at most 12 integer digits and 2 decimals. The fields that fail, in field order; empty when the record is valid.
std::vector<common::ple::FallaCampo> RevisarDeclaracion(char letra, const std::vector<std::string>& fila);
// How the error list names a record: its document type, series and number (and date).
std::string DocumentoDeclaracion(char letra, const std::vector<std::string>& fila);

// The records of one declaration file as its writer hands them: each checked, the valid ones
// kept for the file, the failures of the others collected.
class RegistrosDeclaracion {
public:
    RegistrosDeclaracion(char letra, int campos) : letra_(letra), escritor_(campos) {}
    // `origen`, when given, names where the record comes from in the journal (a payment's voucher
    // and bank line) beside the document in the error list.
    void Registro(const std::vector<std::string>& fila, const std::string& origen = {});
    const std::vector<common::ple::FallaRegistro>& Fallas() const { return fallas_; }
    const common::ple::EscritorPLE& Escritor() const { return escritor_; }
    common::ple::EscritorPLE& Escritor() { return escritor_; }

private:
    char letra_;
    common::ple::EscritorPLE escritor_;
    std::vector<common::ple::FallaRegistro> fallas_;
};

// A declaration file not written because some of its records break the rules of the check: every
// document, field and reason, for the error list.
class ArchivoNoValido : public std::runtime_error {
public:
    ArchivoNoValido(const fs::path& archivo, std::vector<common::ple::FallaRegistro> fallas);
    const std::vector<common::ple::FallaRegistro>& Fallas() const { return fallas_; }
    // One entry per failure: document, field, value and reason.
    std::vector<std::string> Entradas() const;

private:
    std::vector<common::ple::FallaRegistro> fallas_;
};

// One declaration ".TXT" file: the folder checked, the work tables of `modelos` made, `preparar`
// run on them, every record handed by `escribir` checked (RevisarDeclaracion) and written whole
// under the file's name, then the earlier files of the letter and month deleted and the work
// tables dropped. The month's file holds every period of its month (January the opening period's
// and January's, December December's and the closing period's), whichever of them the session
// is in. A record that fails the check leaves no file (ArchivoNoValido lists them all) and an
// older file as it was; so does any other failure, which throws.
struct ResultadoArchivo {
    fs::path archivo;
    std::int64_t lineas = 0;
    std::int64_t sinEquivalente = 0;
    std::vector<std::string> avisos;
};
using PasoPreparar = std::function<void(const TablasTrabajo& tablas, std::vector<std::string>& avisos)>;
using PasoEscribir =
    std::function<void(const TablasTrabajo& tablas, RegistrosDeclaracion& registros, std::vector<std::string>& avisos)>;
ResultadoArchivo ArchivoDeclaracion(const SesionPDB& s, const fs::path& carpeta, char letra, int campos,
                                    const std::vector<std::string>& modelos, const PasoPreparar& preparar,
                                    const PasoEscribir& escribir);
// A folder chosen in a window: it must exist.
void VerificarCarpeta(const fs::path& carpeta);

// A checked, quoted name of a table of `base` (schema "main" or an attached alias).
std::string TablaExistente(db::Database& base, const std::string& nombre, std::string_view schema = "main");

} // namespace vorlan::plugins::pdb
