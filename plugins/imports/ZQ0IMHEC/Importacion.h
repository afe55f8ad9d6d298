#pragma once
// The spreadsheet voucher importer without a window: the field checks of the mapped boxes, the
// one record builder of a journal line from a sheet row and an account row (CamposFila), the
// consistency check of every data row, and the import that writes the lines, their destination
// lines, the missing auxiliaries and the balances in one transaction through the shared writer of
// vouchers (common/asientos) and the posting engine.
//
// The window hands over what it shows, as plain values (EstadoImportacion): the preview's cell
// texts as displayed, the mapping, the box texts and the account rows. Nothing here reads a
// widget or shows a box, except the lock-retry question of the shared rule while writing.
//
// Texts of the sheet are hostile input: they reach the database only as bound parameters and are
// stored as they stand; every amount, rate and date is read by the platform's readers and a text
// that is not one refuses its row (never read as 0 or as 01/01/1980).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/ParametrosdeSesion.h"
#include "db/currency.h"
#include "db/database.h"

namespace vorlan::plugins::imhec {

// ------------------------------------------------------------------ field index

// The 27 mappable fields of a journal line, by the index of their box (ColumnasAsignadas,
// EstadoImportacion::cajas).
enum Campo : int {
    kDetalle = 0,          // txtDetalle
    kCC = 1,               // txtCC
    kGrupo = 2,            // txtGrupo
    kActivo = 3,           // txtActivo
    kAuxiliar = 4,         // txtAuxiliar
    kNombre = 5,           // txtNombre
    kNumero = 6,           // txtNumero
    kDocumento = 7,        // txtDocumento
    kNDocumento = 8,       // txtNDocumento
    kFecha = 9,            // txtFecha (date box)
    kVencimiento = 10,     // txtVencimiento (date box)
    kReferencia = 11,      // txtReferencia
    kMoneda = 12,          // txtMoneda
    kNroReferencia = 13,   // txtNroReferencia
    kFReferencia = 14,     // txtFReferencia (date box)
    kCambio = 15,          // txtCambio (number box)
    kFlujo = 16,           // txtFlujo
    kOperacion = 17,       // txtOperacion (date box)
    kTipo = 18,            // txtTipo
    kNDetraccion = 19,     // txtNDetraccion
    kFDetraccion = 20,     // txtFDetraccion (date box)
    kMedio = 21,           // txtMedio
    kSerie = 22,           // txtSerie
    kSerieReferencia = 23, // txtSerieReferencia
    kTipoAuxiliar = 24,    // txtTipoAuxiliar
    kNroAl = 25,           // txtNroAl
    kColumna = 26,         // txtColumna
};
inline constexpr int kCampos = 27;
// The word of each field ("Detalle", "Costo", "Grupo", "Activo_Fijo", ...), as the duplicate
// message and the layout file name it.
extern const std::array<const char*, kCampos> kPalabrasCampo;
// The empty text of a date box.
inline constexpr const char* kFechaVacia = "__/__/____";
// The empty value of each box: "" for a text box, kFechaVacia for a date box, "N" for txtMoneda,
// " " for txtColumna, "0" for txtCambio.
std::string CajaVacia(int indice);

// ------------------------------------------------------------------ inputs

// One row of the account grid (the work table from xCtbImptr).
struct FilaCuenta {
    std::int32_t Item = 0;
    std::string CtaDebe;    // an account code, or the letters of the sheet column holding it
    std::string ColDebe;    // letters of the sheet column holding the debit amount
    std::string CtaHaber;
    std::string ColHaber;
    std::string Nombre;
    db::Currency Debe, Haber;   // the first data row's sample amounts (not read here)
    std::string Documento = "D";  // "D" the row's own document, "R" its reference
};

// What the window shows, as the check and the import read it.
struct EstadoImportacion {
    // The preview's cell texts as displayed: celdas[i][c] is sheet row i (row 0 the heading row)
    // and sheet column c (1..n; element 0 of every row, the row header, is not read). Rows may
    // have different lengths; a cell beyond a row's end is empty.
    std::vector<std::vector<std::string>> celdas;
    int txtLinea = 1;   // title lines: data rows are txtLinea + 1 .. celdas.size() - 1
    // By field index 0..26 (27 unused): the sheet column number as decimal text, "" when free.
    std::array<std::string, 28> ColumnasAsignadas{};
    // By field index 0..26: the box's text as displayed (date boxes "__/__/____" when empty,
    // txtMoneda "N", txtColumna " ", txtCambio "0" when empty; see CajaVacia).
    std::array<std::string, kCampos> cajas{};
    std::vector<FilaCuenta> cuentas;   // the account grid's rows in Item order
    bool chkComoAsiento = false;   // "Ingreso por Asiento": vouchers balance as a whole, not row by row
    bool chkNRuc = true;           // "OK?": auxiliaries of 8 and 11 characters are DNI and RUC numbers
    bool chkAuxiliares = true;     // "&+": a missing auxiliary is added by the import

    EstadoImportacion();   // every box at its empty value
    // The text of cell (fila, columna); empty outside the preview.
    const std::string& Celda(int fila, int columna) const;
    // True when field `indice` has a column (for voucher type and number: ColumnasAsignadas too).
    bool Mapeado(int indice) const;
    // The mapped column of field `indice`; 0 when free or not a number.
    int ColumnaDe(int indice) const;
};

// The session values of the check and the write.
struct Contexto {
    db::Database* empresa = nullptr;   // the company-year database
    db::Database* trabajo = nullptr;   // the work database (the window's work table); not written here
    std::string ano;                   // "YYYY"
    std::string mes;                   // processing period "01".."14"
    int longCta = 0;                   // account code length
    std::string niveles;               // account levels ("21112")
    std::string nivelesIngresos, nivelesEgresos;   // the session's budget levels
    int longIngresos = 0, longEgresos = 0;
    std::string usuario;               // the session's user, recorded on lines and auxiliaries
    int mesBloqueado = 0;              // the session's lock flag of the period (1 locked)
};
// The session's values as the importers take them.
Contexto ContextoDe(const common::ParametrosdeSesion& p);

// The company tables the importer reads and writes, named from the year and period.
struct Tablas {
    std::string Pl, MPl, Au, Do, Vo, Ag, Ac, Gr, Ca, EstFin, Sa, Ex, SN, SE, AN, AE, Pr, El, Tr;
};
Tablas TablasDe(const Contexto& c);

// ------------------------------------------------------------------ field checks

// The result of one field check.
struct ResultadoCampo {
    bool aceptado = true;
    std::string mensaje;   // the one message to show in the "Error" box; empty when none
    // The text the box (or, on a drop onto txtNumero, the sample cell) holds after the check: the
    // type padded to 3 with "0", the number padded to 6; otherwise the text as given.
    std::string valor;
    std::string nombreTipo;   // txtTipo: the voucher type's name, for cmbTipo
};

// Checks the value of field `indice` (0..26). `caja` is the box's own text; `muestra`, on a
// column drop, the dropped column's cell in the first data row (nullptr when the box is
// validated or the consistency check runs); `tipo` the text of txtTipo (for the number's
// uniqueness). The duplicate-column test of a drop is the window's. A field without a rule is
// accepted. The 40-character notice of txtDetalle and txtNombre, and "Primero ingrese el Tipo de
// Voucher." of txtNumero, come back as the message of an accepted check.
ResultadoCampo VerificarCampo(const Contexto& c, int indice, const std::string& caja, const std::string* muestra = nullptr,
                              const std::string& tipo = {});

// ------------------------------------------------------------------ the record of one line

inline constexpr int kPosiciones = 31;
// The values of one journal line for one sheet row and one account row, by position 0..30:
// 0 voucher type, 1 voucher number, 2 account, 3 auxiliary, 4-7 document (type, series, number,
// date), 8 debit, 9 credit, 10 currency, 11 detail, 12 grouping, 13-16 reference (type, series,
// number, date), 17 auxiliary name, 18 cost centre, 19 special rate, 20 fixed asset, 21 cash
// flow, 22 operation date, 23 due date, 24-25 detraction number and date, 26 payment method,
// 27 identity-document type of the auxiliary, 28 "Al" number, 29 register column, 30 unused.
using CamposFila = std::array<std::string, kPosiciones>;

// The one record builder of the check and the import: each position takes the cell of its field
// in sheet row `fila` when the field is mapped, else its box's text; the account and amounts come
// from `cuenta` (an account or amount of column letters is read from the row); the account row's
// Documento "R" swaps the document and the reference. Pure: reads no database.
CamposFila ArmarCampos(const EstadoImportacion& e, int fila, const FilaCuenta& cuenta);

// The values of a line read from its record without the database: amounts, rate and dates read
// by the platform's readers; `fallas` holds the refusals (each a message ending in ", ").
struct LineaLeida {
    std::string tipo, numero, cuenta;   // type padded to 3, number padded to 6, account trimmed
    db::Currency debe, haber;
    double tasaEspecial = 0;
    std::optional<db::Date> fecha;   // the document date; nothing when the cell is no date
    std::string fechaDocumento;      // the same as "DD/MM/YYYY"; empty when not a date
    std::string fallas;
    bool vacia = false;   // both amounts 0: the account row gives no line for this row
};
LineaLeida LeerCampos(const CamposFila& f, int longCta);

// ------------------------------------------------------------------ consistency check

// An auxiliary that the import will add (the check only lists it).
struct AuxiliarFaltante {
    int fila = 0;
    std::string codigo, nombre, tipoDocumento;
};

struct ResultadoVerificacion {
    int campoFallido = -1;        // kTipo or kNumero when a header box failed (then nothing else ran)
    std::string mensajeCampo;     // its message, shown in the "Error" box
    ResultadoCampo tipo, numero;  // the header checks (their padded values for the boxes)
    // The error-list entries, each beginning with the sheet row number after one blank:
    // " 5 Por la Cuenta:[104101] Mal Moneda: X", " 5 Existe Diferencia entre columnas del Debe y Haber.", ...
    std::vector<std::string> errores;
    std::vector<AuxiliarFaltante> faltantes;   // missing auxiliaries the import adds ("&+" ticked)
    int filas = 0;      // data rows read (the scan ends at the first fully blank row)
    int lineas = 0;     // journal lines the rows give (destination lines aside)
    int vouchers = 0;   // distinct voucher keys
    int omitidas = 0;   // account rows of data rows that give no line (both amounts 0)
    bool hayErrores() const { return campoFallido >= 0 || !errores.empty(); }
};
// The text of a listed missing auxiliary for the error list: " 7 Auxiliar a agregar: [code] name".
std::string TextoFaltante(const AuxiliarFaltante& a);

// Checks the header boxes (txtTipo, then txtNumero), then every data row with every account row,
// the balance of each row (of each voucher with chkComoAsiento), the voucher keys already in the
// month, and lists at most about 200 entries. Reads only; writes nothing.
ResultadoVerificacion VerificarlosDatos(const Contexto& c, const EstadoImportacion& e);

// ------------------------------------------------------------------ import

struct ResultadoImportacion {
    bool completo = false;   // committed
    std::string error;       // the failure to show when not complete (the month lock, a cycle, a database error);
                             // empty when the re-check refused the import
    ResultadoVerificacion verificacion;   // the re-check; its entries (or mensajeCampo) when it refused the import
    int filas = 0;           // sheet rows read
    int lineas = 0;          // imported journal lines written
    int destinos = 0;        // destination lines written
    int vouchers = 0;        // vouchers written
    int auxiliares = 0;      // auxiliaries added
    int omitidas = 0;        // account rows of the rows read that gave no line (both amounts 0)
};
// The closing message of a complete import: lines and vouchers written, destination lines,
// auxiliaries added and account rows that gave no line.
std::string MensajeImportacion(const ResultadoImportacion& r);

// Progress of an import: the fraction of the rows done (0 to 1).
using Avance = std::function<void(double)>;

// Re-checks the state (VerificarlosDatos: any entry refuses the import, nothing written), refuses
// a locked month, then writes in one transaction on the company-year database: the missing
// auxiliaries, each line with its destination lines (ExpansorDestinos) and their postings in both
// currencies. Lock conflicts are retried around the whole write under the shared rule. A failure
// anywhere rolls everything back and comes back in `error`; nothing is thrown.
ResultadoImportacion Importar(const Contexto& c, const EstadoImportacion& e, const Avance& avance = {});

// Test hook: called before each imported line is written with its 1-based number in the import;
// a throw there fails the import as a database error would.
extern std::function<void(int)> antesDeLinea;

} // namespace vorlan::plugins::imhec
