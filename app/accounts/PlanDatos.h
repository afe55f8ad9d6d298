#pragma once
// The chart of accounts as data: accounts with their properties and levels, automatic parent
// accounts, destination lines with their percentages, deletion guarded by movements, the bulk
// edit of attributes, the group generation of destination lines and the template for new
// companies. Nothing here shows a window; every multi-row write is one transaction and every
// typed value is a bound parameter.
#include <filesystem>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "db/value.h"

namespace vorlan::shell {
struct Sesion;
}

namespace vorlan::accounts {

// What the chart works on: the company-year database and the names and lengths of the session.
struct ContextoPlan {
    vorlan::db::Database* empresa = nullptr;
    std::string Pl, MPl, Sa, Ex, Gr, El, Pr;   // physical table names
    std::string ano;                            // processing year, for the journal tables
    std::string niveles;                        // account level string ("21112")
    int longitud = 0;                           // account length
    int longitudIngresos = 0;                   // income budget code length
    int longitudEgresos = 0;                    // expense budget code length
    std::string usuario;                        // logged-in user's code

    static ContextoPlan desde(vorlan::shell::Sesion& s);
    vorlan::db::Database& db() const { return *empresa; }
    std::string padded(const std::string& codigo) const;   // trimmed and padded to `longitud`
};

// One destination line.
struct LineaDestino {
    std::string cuenta;
    std::string nombre;
    double debe = 0;
    double haber = 0;
};

// Message codes of a line check (the grid posts them; the form shows the catalogue message).
enum class ErrorLinea {
    Ninguno = 0,
    Incompleta = 1,     // blank account or both percentages 0 -> catalogue 1
    Porcentaje = 4,     // a percentage outside 0..100 -> catalogue 17
    SiMisma = 5,        // the generating account itself -> catalogue 25
    NoAnalitica = 6,    // not an analysis account -> catalogue 12
    NoExiste = 7,       // not in the chart -> question
    Numero = 8,         // a percentage that is not a number -> the typed-number message
};
// Catalogue message of a line error (0 for none and for NoExiste, which is a question).
int MensajeDeError(ErrorLinea e);

// The values of the property grid `flex`, rows 0 to 10, as their display texts.
using Propiedades = std::array<std::string, 11>;
Propiedades PropiedadesPorDefecto();

// A chart row as the chart window writes it.
struct FilaCuenta {
    std::string Cuenta;      // trimmed
    std::string Nombre;
    bool Analisis = false;
    int Auxiliar = 0, CtaCte = 0, Diferencia_de_Cambio = 0, DiferenciaMovimiento = 0;
    int Costo_Ingreso = 0, Costo_Egreso = 0;
    std::string Ingreso_Egreso;
    int Tipo = 0;
    std::string Tipo1;
    int Longitud = 0;
    std::string Ingreso_Presupuesto, Egreso_Presupuesto;
    int Activo_Fijo = 0, Flujo_de_Efectivo = 0, Costo = 0;
    std::string Categoria;
};

// The row fields from the code, name, kind and property texts. destino69y7: the destination
// lines hold an account of class 6 or 9 and one of class 7 (cost centre then 0).
FilaCuenta CamposDesdePropiedades(const ContextoPlan& c, const std::string& codigo, const std::string& nombre,
                                  bool analisis, const Propiedades& p, bool destino69y7);
// The property texts of a stored row (the record display).
Propiedades PropiedadesDesdeFila(const ContextoPlan& c, const FilaCuenta& f);

// Reading.
std::optional<FilaCuenta> LeerCuenta(const ContextoPlan& c, const std::string& codigo);
bool ExisteCuenta(const ContextoPlan& c, const std::string& codigo);
std::vector<LineaDestino> LeerDestinos(const ContextoPlan& c, const std::string& generadora);
// Number of accounts whose code begins with the trimmed code (the account included).
std::int64_t ContarConPrefijo(const ContextoPlan& c, const std::string& codigo);
// The first analysis account (by code) below a code; nullopt when none.
std::optional<std::string> PrimeraAnaliticaBajo(const ContextoPlan& c, const std::string& codigo);
// A LIKE pattern matching every text that begins with `prefijo` (escape character '\').
std::string PatronPrefijo(const std::string& prefijo);

// Class of a code: the xCtbBalance row whose range holds the code's first two digits.
struct Clase {
    int Id = 0;
    std::string Nombre;
};
std::optional<Clase> ClaseDeCodigo(const ContextoPlan& c, const std::string& codigo);
// " 6 - Gastos": the class as the property grid shows it.
std::string TextoClase(int id, const std::string& nombre);
// True when a new account of this class should carry a cost centre: class Id 6 and a two-digit
// account class other than 60, 61, 67 and 69.
bool CentroCostoPorDefecto(int idClase, const std::string& codigo);

// Levels. The width of the first missing parent of the given level (1-based): 0 when the parent
// exists or the code is not longer than that level.
int DivisionariaFaltante(const ContextoPlan& c, const std::string& codigo, int nivel);
// True when a parent of the code (levels before the last) is an analysis account.
bool PadreEsAnalitico(const ContextoPlan& c, const std::string& codigo);
// Creates every missing account of the levels above the code's level, and the code's own
// account too when incluirPropio (Analisis True on that one only). Existing rows are never
// changed. Returns the codes created, in level order. Runs in the caller's transaction.
std::vector<std::string> AgregarDivisionarias(const ContextoPlan& c, const std::string& codigo,
                                              const std::string& nombre, int tipo, bool incluirPropio);

// Checks one destination line of the generating account `generadora` (empty: no self check).
// permitirNueva: an account not in the chart is accepted (it will be created).
ErrorLinea ValidarLinea(const ContextoPlan& c, const LineaDestino& l, const std::string& generadora,
                        bool permitirNueva);

// The result of a save: ok, or the catalogue message (or text) that refused it.
struct Resultado {
    bool ok = true;
    int mensaje = 0;           // catalogue message number, 0 when `texto` is used
    std::string texto;         // an error text (database errors)
    int fila = -1;             // the line that failed, when a line did
    explicit operator bool() const { return ok; }
    static Resultado error(int mensaje, int fila = -1) { return {false, mensaje, {}, fila}; }
};

// Saves an account (opcion 0 new, 1 modify) with its destination lines in one transaction:
// the lines are checked (rule of 100, self links, analysis targets), the old lines replaced,
// missing destination accounts created when crearDestinos, the row written, and the missing
// parents created when agregarDivisionarias. Nothing is written when anything fails.
Resultado GuardarCuenta(const ContextoPlan& c, int opcion, const std::string& codigo, const std::string& nombre,
                        bool analisis, const Propiedades& p, const std::vector<LineaDestino>& lineas,
                        bool agregarDivisionarias, bool crearDestinos, std::vector<std::string>* creadas = nullptr);

// Movements: any non-zero amount of the account in the national or foreign balance table, or
// a journal line of the year on it.
bool TieneMovimientos(const ContextoPlan& c, const std::string& codigo);

// Creates the accounts (code, name) the chart lacks, each an analysis account with its missing
// parents, of the class of its code, as the save creates a destination account. Runs in the
// caller's transaction. Throws std::runtime_error for a code that fits no level.
void CrearCuentasFaltantes(const ContextoPlan& c, const std::vector<std::pair<std::string, std::string>>& cuentas);

// The accounts among the codes that have movements in the chart `tablaPlan` ("Pl" + year) of the
// database `base`, with the balance and journal tables of that year: the delete checks of another
// company's or year's chart (the source of a cut).
std::vector<std::string> CuentasConMovimientosEn(const ContextoPlan& c, vorlan::db::Database& base,
                                                 const std::string& tablaPlan, const std::vector<std::string>& codigos);

// Deletes accounts and their destination lines in one transaction, skipping every account
// with movements. Returns the codes refused.
std::vector<std::string> EliminarCuentas(const ContextoPlan& c, const std::vector<std::string>& codigos);
// Deletes the whole chart and its destination lines in one transaction, keeping the accounts
// with movements (and their lines). Returns the codes kept.
std::vector<std::string> EliminarTodo(const ContextoPlan& c);

// Replaces the chart and its destination lines by those of another company's database of the
// same year (`origen`, opened with `clave`), in one transaction. An account with movements or
// balances (TieneMovimientos) is never deleted: it stays as it is, with its destination lines,
// and the source's row of the same code is not taken. Returns the codes kept, in order.
std::vector<std::string> CopiarPlanDeOtraEmpresa(const ContextoPlan& c, const std::filesystem::path& origen,
                                                 const std::string& clave);

// Bulk edit of attributes. marca[i] is the apply mark chkUData(i), opcion[i] the option
// Check1(i); categoria is the chosen category's code and name (empty when none).
struct OpcionesGrupales {
    std::array<bool, 11> marca{};
    std::array<bool, 9> opcion{};
    std::string categoriaCodigo;
    std::string categoriaNombre;
};
// The list columns that a bulk edit rewrote for one account (column number -> value).
struct CambioLista {
    std::string cuenta;
    std::vector<std::pair<int, vorlan::db::Value>> columnas;
};
// Applies the marked attributes to every analysis account among the codes, in one transaction.
std::vector<CambioLista> ModificarGrupal(const ContextoPlan& c, const std::vector<std::string>& codigos,
                                         const OpcionesGrupales& o);

// Group generation: every analysis account among the codes gets exactly these lines and Costo 0.
// Refused (nothing written) when there is no line, a line fails its check, the lines do not
// sum 100 on both sides, or a line points at one of the generating accounts (message 25).
// `procesadas` receives the accounts changed.
Resultado GenerarAmarres(const ContextoPlan& c, const std::vector<std::string>& codigos,
                         const std::vector<LineaDestino>& lineas, std::vector<std::string>* procesadas = nullptr);

// Saves the chart and its destination lines as the template of new companies in the system
// database: built under temporary names and swapped in with one transaction.
void GuardarPlantilla(const ContextoPlan& c, vorlan::db::Database& sistemaLocal);

// The list query of the chart window: the 17 list columns of every account ("p" is the chart).
std::string ConsultaLista(const ContextoPlan& c);
// The 17 list values of one account; empty when it does not exist.
std::vector<vorlan::db::Value> FilaLista(const ContextoPlan& c, const std::string& codigo);

} // namespace vorlan::accounts
