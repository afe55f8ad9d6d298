#pragma once
// The open items of the current accounts: the documents of the document balances (SN national,
// SE foreign currency) that still have a balance, written into the voucher window's selected-
// documents work table for the pending-documents pickers, and the marked rows read back.
//
// A search writes its rows in one transaction of the work database: when a row cannot be read
// or its balance cannot be computed, the search stops, nothing of it stays in the work table and
// the error (ErrorPendientes) names the document; a list is never shown half built.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/currency.h"
#include "db/date.h"

namespace vorlan::shell { struct Sesion; }

namespace vorlan::vouchers::pendientes {

class ErrorPendientes : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The tables a search reads, in the company-year database (BaseEmpresa of the session), and the
// work table it writes, in the work database (BaseTrabajo). By default the session's names.
struct TablasPendientes {
    std::string saldosMN;   // "SN" + year
    std::string saldosME;   // "SE" + year
    std::string plan;       // "Pl" + year
    std::string documentos; // "Do" + year
    std::string auxiliares; // "Au" + year
    static TablasPendientes DeSesion(const shell::Sesion& s);
};

// The documents of one account and one auxiliary (porAuxiliar 0) or of one auxiliary in every
// account (porAuxiliar not 0, where settled documents are kept with amount 0). `auxiliar` comes
// back filled out with blanks to 11 characters. True when at least one document-balance row of
// the key exists, even when every one of them is settled. Throws ErrorPendientes.
bool BuscarDocumentosPendientes(shell::Sesion& s, const std::string& resultado, const std::string& cuenta,
                                std::string& auxiliar, int porAuxiliar);
bool BuscarDocumentosPendientes(shell::Sesion& s, const TablasPendientes& t, const std::string& resultado,
                                const std::string& cuenta, std::string& auxiliar, int porAuxiliar);

// The documents of every auxiliary of one account, numbered 1, 2, 3 ... in Columna5.
bool BuscarDocumentosPendientesVarios(shell::Sesion& s, const std::string& resultado, const std::string& cuenta);
bool BuscarDocumentosPendientesVarios(shell::Sesion& s, const TablasPendientes& t, const std::string& resultado,
                                      const std::string& cuenta);

// One row of the work table as the pickers show and edit it.
struct FilaPendiente {
    std::int64_t IdReg = 0;           // the row's identity in the work table
    std::string Auxiliar;
    std::string Nombre;
    std::string Tipo_Documento;
    std::string Serie;
    std::string Numero_Documento;
    db::Date Fecha_Documento;
    db::Date Vencimiento;
    std::string Moneda;               // "N" national, anything else foreign
    db::Currency Columna1;            // the open balance (Deuda)
    db::Currency Columna2;            // the amount to pay (Pago)
    bool Columna3 = false;            // settled mark (Cancelado)
    std::string Signo;                // side of the settling entry, "D" or "H"
    std::int64_t Columna5 = 0;        // row number of the several-auxiliaries search
};

// The rows of the work table in the order of its Columna5 index (then as written).
std::vector<FilaPendiente> LeerPendientes(shell::Sesion& s, const std::string& tabla);
// The rows marked as settled (Columna3 = 1), in the same order: what a voucher posts on "V".
std::vector<FilaPendiente> DocumentosMarcados(shell::Sesion& s, const std::string& tabla);
// Writes a row's Pago and Cancelado back. Throws vorlan::db::DbError.
void GrabarPago(shell::Sesion& s, const std::string& tabla, const FilaPendiente& f);
// Empties the work table.
void VaciarPendientes(shell::Sesion& s, const std::string& tabla);

} // namespace vorlan::vouchers::pendientes
