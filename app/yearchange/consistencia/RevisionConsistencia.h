#pragma once
// The consistency check of a period, without a window: one ordered pass over the period's journal
// lines with the line, document-group and voucher checks, the master-data checks of the
// electronic books, the balance-recovery test and the check's options (the switches of the
// company record "xCtbEmp").
//
// The run reads every table and writes nothing but the verification mark that the balance test
// of the database file manager keeps.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "db/date.h"
#include "db/database.h"

namespace vorlan::shell {
struct Sesion;
}

namespace vorlan::consistencia {

// One row of the fault list.
struct FilaError {
    std::string Tipo;          // voucher type, master table ("AUXILIARES"...), "X" or empty
    std::string Numero;        // voucher number, record code or empty
    std::int32_t Linea = 0;    // the line's ORDEN, the document group's first ORDEN, or 0
    std::string Descripcion;
    // The key the jump opens when it differs from Numero: an asset's IdReg (assets may share a
    // code); empty otherwise.
    std::string Clave;
    friend bool operator==(const FilaError&, const FilaError&) = default;
};

inline constexpr const char* kSinErrores = "No existen errores en el periodo...";
inline constexpr const char* kIncompleto = "Proceso Incompleto.";

// The switches, in the order of the options window's check boxes: chkErrores 0-7, chkCuadre 0-2,
// chkDestino 0-8, chkDependencia 0-4, chkCambio.
inline constexpr std::array<const char*, 26> kCamposOpciones = {
    "swDocumentos", "swVouchers", "swAuxiliares", "swCC", "swGrupos", "swPresupuesto", "swPlan", "swActivos",
    "swMN", "swME", "swDIF",
    "sw60", "sw62", "sw63", "sw64", "sw65", "sw66", "sw67", "sw68", "swXDocumento",
    "swIDocumento", "swIAuxiliar", "swIGrupo", "swICC", "swIActivo",
    "swDifdeCambio"};

struct OpcionesConsistencia {
    std::array<int, kCamposOpciones.size()> valores{};   // 1 ticked; a missing value reads 0
    // True when the switch `campo` (a name of kCamposOpciones) holds 1.
    bool activo(std::string_view campo) const;
    void poner(std::string_view campo, int valor);
};

// The switches of the first company record of `tabla`. Throws db::DbError when it cannot be read
// and std::runtime_error when the table holds no record.
OpcionesConsistencia LeerOpciones(db::Database& base, const std::string& tabla = "xCtbEmp");
// Writes every switch into the first company record in one update. Throws on failure (nothing
// is then changed).
void GrabarOpciones(db::Database& base, const OpcionesConsistencia& o, const std::string& tabla = "xCtbEmp");

// The valid lengths of an account code: the running sums of the level digits, each followed by
// ", " ("21112" -> "2, 3, 4, 5, 7, "). A character that is not a digit adds 0.
std::string LongitudesCuenta(std::string_view niveles);

// The last date of the processing period ("01" the opening, dated 1 January; "02".."13" the
// months; "14" the closing, dated 31 December). Throws std::invalid_argument.
db::Date FechaFinPeriodo(std::string_view ano, std::string_view mes);

class RevisionConsistencia {
public:
    explicit RevisionConsistencia(shell::Sesion& s);
    ~RevisionConsistencia();
    RevisionConsistencia(const RevisionConsistencia&) = delete;
    RevisionConsistencia& operator=(const RevisionConsistencia&) = delete;

    // Progress of the current pass, 0 to 100 (after every line, or every master record).
    std::function<void(int)> MostrarAvance;
    // Read once per voucher, after its checks: true stops the run ("Proceso Incompleto.").
    std::function<bool()> Escape;
    // Shows the interruption's information box.
    std::function<void(const std::string&)> Informacion;
    // The balance test: the first period (1 the opening) whose balances need a recovery, or 0.
    // By default the database file manager's IsOkVerificandoSaldosAnual on the session's database.
    std::function<std::int16_t(int periodo)> VerificarSaldos;

    // Runs the check over the session's period. Returns false when a table could not be read:
    // error() says why, and the rows found until then are kept (no end rows are added).
    bool BringReport(bool revisarAnexos);
    // The master-data checks alone; true when a row was added. Throws db::DbError on a read error.
    bool RevisarAnexos();

    const std::vector<FilaError>& filas() const { return filas_; }
    const std::string& error() const { return error_; }
    bool interrumpido() const { return interrumpido_; }

private:
    struct Datos;
    void AgregarError(std::string codigo, std::string numero, std::int32_t linea, std::string descripcion,
                      std::string clave = {});
    void Recorrer();
    void PruebaRecuperacionSaldos();

    shell::Sesion& s_;
    std::vector<FilaError> filas_;
    std::string error_;
    bool interrumpido_ = false;
    bool hayErrores_ = false;
};

} // namespace vorlan::consistencia
