#pragma once
// The field checks and the saves of each master table, apart from the windows: the forms call
// them from their ValidateField and ActualizacionDatos, the tests call them directly.
//
// A check answers a Falla: accepted, a standard message number of the catalogue, or a text for
// an error box of its own.
#include <optional>
#include <string>
#include <vector>

#include "Identidad.h"
#include "Maestros.h"

namespace vorlan::masters {

struct Falla {
    int mensaje = 0;       // standard message number; 0 when texto is the message or when accepted
    std::string texto;     // error-box text of the form's own
    bool ok() const { return mensaje == 0 && texto.empty(); }
    static Falla estandar(int n) { return {n, {}}; }
    static Falla error(std::string t) { return {0, std::move(t)}; }
    friend bool operator==(const Falla&, const Falla&) = default;
};
// Shows the failure's box (standard message or error box); nothing when accepted.
void Mostrar(const Falla& f);

// --- exchange rates (Ca) -------------------------------------------------------------------------
// The date of a "DD/MM/YYYY" text; nullopt when it is no valid date.
std::optional<db::Date> FechaDeTexto(const std::string& texto);
// txtFecha: message 8 for a text that is no date; on add message 9 when the date has a row.
Falla ValidarFechaCambio(db::Database& base, const std::string& tabla, Opcion opcion, const std::string& texto);
// txtCompra, txtVenta: a rate of 0 (or below) gives message 1.
Falla ValidarTasaCambio(double valor);
bool GuardarCambio(db::Database& base, const std::string& tabla, Opcion opcion, const db::Date& fecha, double compra,
                   double venta, const std::string& usuario);

// --- document types (Do) -------------------------------------------------------------------------
struct Documento {
    std::string Codigo, Nombre, Abreviatura;
    int Vencimiento = 0, Referencia = 0;
    std::string Medio_de_Pago;
};
// txtCodigo of the document types (width 2) and bank accounts (width 5): blank gives message 1;
// the code is padded with "0" to the width (written back); on add an existing code gives message 9.
Falla ValidarCodigoRelleno(db::Database& base, const std::string& tabla, Opcion opcion, std::string& codigo, int ancho);
bool GuardarDocumento(db::Database& base, const std::string& tabla, Opcion opcion, const Documento& d,
                      const std::string& usuario);

// --- groupings (Ag) ------------------------------------------------------------------------------
inline constexpr const char* kEstructuraAgrupacion =
    "La estructura del código debe ser X-XX-XXX, campo Alfanumérico.\nCorriga y vuelva a ingresar.";
// txtCodigo: blank gives message 1; a trimmed length other than 1, 3 or 6 the structure error;
// the code is padded to 6 with blanks (written back); on add an existing code gives message 9.
Falla ValidarCodigoAgrupacion(db::Database& base, const std::string& tabla, Opcion opcion, std::string& codigo);
bool GuardarAgrupacion(db::Database& base, const std::string& tabla, Opcion opcion, const std::string& codigo,
                       const std::string& nombre, const std::string& usuario);

// --- code tables (Gr) ----------------------------------------------------------------------------
bool EsTasa(const std::string& prefijo);       // "TC", "TV"
bool EsCuenta(const std::string& prefijo);     // "BG", "GP"
int AnchoCodigo(const std::string& prefijo);   // 5 for the rate kinds, 6 otherwise
inline constexpr const char* kFechasInvertidas = "Fecha Inicial mayor que la Fecha final.";
inline constexpr const char* kTipoLleno = "No hay más códigos libres en este grupo.";
// txtCodigo: blank gives message 1; padded with "0" to the kind's width (written back); on add a
// code of the shown kind gives message 9, and a full kind (every code taken) its own message.
Falla ValidarCodigoGrupo(db::Database& base, const std::string& tabla, Opcion opcion, const std::string& prefijo,
                         std::string& codigo);
// txtFInicial / txtFFinal of the rate kinds: empty dates give message 1; a first day later than
// the last one the error above.
Falla ValidarVigencia(const std::string& inicial, const std::string& final_);
// txtAbreviatura of a country ("PA"): the declaration files take the country's code of four
// digits, so any other code gives the error below; other kinds take any text.
inline constexpr const char* kCodigoPais = "Ingrese el código de cuatro dígitos del país.";
Falla ValidarAbreviaturaGrupo(const std::string& prefijo, const std::string& abreviatura);
struct CodigoGrupo {
    std::string Codigo, Nombre, Abreviatura;   // Abreviatura holds the account for "BG" and "GP"
    std::string FInicial, FFinal;              // "DD/MM/YYYY", rate kinds
    double Tasa = 0;
};
bool GuardarCodigoGrupo(db::Database& base, const std::string& tabla, Opcion opcion, const std::string& prefijo,
                        const CodigoGrupo& c, const std::string& usuario);
// The quick add: the lowest free code of the kind, `ancho` digits (six in the program); empty
// (after its message) when the kind is full or the row could not be written.
inline constexpr int kAnchoCodigoGrupo = 6;
std::string AgregarCodigo(db::Database& base, const std::string& tabla, const std::string& prefijo,
                          const std::string& nombre, const std::string& abreviatura, const std::string& usuario,
                          int ancho = kAnchoCodigoGrupo);

// --- auxiliaries (Au) ----------------------------------------------------------------------------
inline constexpr const char* kAuxiliarConSaldos =
    "No se pueden borrar Auxiliares que tienen transacciones.\nEmita un reporte de Estado de Cuenta Historico con "
    "este Auxiliar para ubicar estos movimientos. Luego de eliminarlos, haga un proceso de Recuperacion de Saldos y "
    "podrá borrar el Auxiliar.";
inline constexpr const char* kTipoRUC = "000006";
inline constexpr const char* kTipoDNI = "000001";
inline constexpr const char* kSinDocumento = "000000";
bool EsCodigoReservado(const std::string& codigo);   // "99998", "99999"
// The identity document that a code stands for when the number box is empty: an 11-character
// valid RUC gives {code, "000006"}, an 8-character code {code, "000001"}; nullopt otherwise.
struct DocumentoIdentidad {
    std::string numero, tipo;
};
std::optional<DocumentoIdentidad> DocumentoDesdeCodigo(const std::string& codigo, const std::string& numeroActual);
// txtCodigo: blank gives message 1; on add a code that exists gives "Código ya ingresado en otro
// Auxiliar..." with the code and the existing name. The reserved codes pass while they do not
// exist yet, and are refused like any other once they do.
Falla ValidarCodigoAuxiliar(db::Database& base, const std::string& tabla, Opcion opcion, const std::string& codigo);
// txtRUC: blank with a document type other than "000000" gives message 1; an invalid RUC for the
// RUC type "Código RUC errado...".
Falla ValidarNumeroDocumento(const std::string& tipo, const std::string& numero);
// txtUbigeo: non-blank must be a "DS" code of the model code table xCtbGroup ("Ubigeo errado...").
Falla ValidarUbigeo(db::Database& sistemaLocal, const std::string& ubigeo);
// True when the account-balance table has rows of the auxiliary (codes compared blind to
// trailing blanks).
bool AuxiliarConSaldos(db::Database& base, const std::string& tablaSaldos, const std::string& codigo);
// Deletes the auxiliaries of the codes that have no balances, in one transaction; the codes
// that have balances are kept and returned. After a refusal the box above is shown.
std::vector<std::string> EliminarAuxiliares(db::Database& base, const std::string& tabla, const std::string& tablaSaldos,
                                            const std::vector<std::string>& codigos, bool& eliminados);

// The address columns of auxiliaries and bank accounts.
struct DireccionPostal {
    std::string TVia, NVia, Nro, Interior, DZona, Distrito, Provincia, Departamento;
};
struct Auxiliar {
    std::string Auxiliar, Nombre, Comercial;
    DireccionPostal Direccion;
    std::string Pais, Telefono, Correo_Electronico, Encargado, Cargo, Estado, Tipo_Documento, RUC;
};
// Writes the row: a new code right-filled with blanks to 11 characters, a blank state "000001".
bool GuardarAuxiliar(db::Database& base, const std::string& tabla, Opcion opcion, const Auxiliar& a,
                     const std::string& usuario);
using common::IsValidRUC;
using common::RUCdesdeDNI;

// --- bank accounts (Ba) --------------------------------------------------------------------------
// cmbPlan: blank gives message 1; an account that is not a class-10 analysis account of the chart
// `tablaPlan` (whatever was typed) message 3; an account that another bank record (other than
// `codigo`) already uses gives message 9, on add and on modify.
Falla ValidarCuentaBanco(db::Database& base, const std::string& tabla, const std::string& tablaPlan,
                         const std::string& cuenta, const std::string& codigo, Opcion opcion);
// txtNumero: optional when the third character of the account is "1", "2" or "3".
Falla ValidarNumeroCuenta(const std::string& cuenta, const std::string& numero);

struct Banco {
    std::string Codigo, Cuenta, Nombre, Numero_de_Cuenta, Apoderado;
    DireccionPostal Direccion;
    std::string Telefono, Observaciones, Moneda, Codigo_Sunat;
};
// Writes the row: Nombre cut to 40 characters, the typed texts trimmed as the table says, the
// audit dates with the time.
bool GuardarBanco(db::Database& base, const std::string& tabla, Opcion opcion, const Banco& b, const std::string& usuario);

} // namespace vorlan::masters
