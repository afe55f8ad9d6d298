#pragma once
// What the journal line editor knows of the voucher window that shows it. The editor never
// includes the window: the window's owner (posting) implements this interface over the
// window, and the editor's tests implement it over a small test host.
#include <cstdint>
#include <optional>
#include <string>

#include "DatosNoDomiciliados.h"
#include "db/currency.h"

namespace vorlan::shell { struct Sesion; }

namespace vorlan::vouchers {

// Modes of the editor: the index of the voucher window's line button that was pressed.
inline constexpr int ModoLineaNueva = 0;
inline constexpr int ModoLineaModificar = 1;   // with two or more selected lines: the global edit
inline constexpr int ModoLineaEliminar = 2;

// The voucher window's line buffer: the values of the line as the editor loaded it, which the
// posting of the line reads.
struct BufferLinea {
    std::string mCuenta, mClase, mCC, mAuxiliar, mGrupo, mFlujo;
    std::string mActivo, mTipo_Activo, mNumero_Activo, mMedio, mClasificacion;
    std::string mTipo, mSerie, mNumero;       // document of the line as loaded ("" for a new line)
    std::string mFDocumento, mVencimiento;    // "DD-MM-YYYY"
    db::Currency mDebe, mHaber;               // amounts as stored (0 for a new line)
    std::string mMoneda;
    double mCambio = 0;
    std::int32_t mOrden = 0;
    double mCantidad = 0;
    db::Currency mValor;
    std::string vTipo, vNumero;               // voucher type and number of the line
    std::string sVendedor, sCaja, sCorrelativoCaja, sConcepto, sTipoPago;
};

// The voucher-type record of the voucher being edited.
struct TipoVoucherLinea {
    std::string Codigo;          // three characters
    std::string Moneda;          // "000001" national, any other value foreign
    std::int32_t FF = 0;         // 1: petty-cash fund vouchers
    std::int32_t PDB = 0;        // 1: the type feeds the declaration files
    std::int32_t SubDiario = 0;  // 1: the type uses sub-journals
};

// What an accepted line leaves to be written together with it.
struct AceptacionLinea {
    std::string Contrato;               // txtContrato as typed; "" writes nothing
    std::string CodigoActivo;           // a fixed asset entered for the line through its detail form
    std::string TipoActivo;             // (empty code: none pending)
    std::string NumeroActivo;
};

class AnfitrionEditor {
public:
    virtual ~AnfitrionEditor() = default;

    // The session the window works on: the company-year database, table names, period, user.
    virtual shell::Sesion& Sesion() = 0;

    // trLastUserAction: ModoLineaNueva, ModoLineaModificar or ModoLineaEliminar.
    virtual int trLastUserAction() const = 0;

    // Header of the voucher: txtTipo (three characters; "6" purchases, "7" sales, "8" system),
    // txtNumero (six digits), txtFecha ("DD/MM/YYYY"), the chosen sub-journal.
    virtual std::string txtTipo() const = 0;
    virtual std::string txtNumero() const = 0;
    virtual std::string txtFecha() const = 0;
    virtual std::string SubDiario() const = 0;
    // rs2: the record of the voucher's type.
    virtual TipoVoucherLinea TipoVoucher() const = 0;

    // The lines grid: Registro of its current row (0 when there is none), the number of
    // selected rows (two or more: the global edit), and the focus back to it when it is
    // enabled and visible.
    virtual std::int32_t RegistroActual() const = 0;
    virtual int FilasSeleccionadas() const = 0;
    virtual void EnfocarLineas() = 0;

    // SumasdelVoucher, row 2: debits minus credits of the stored lines; column 0 national,
    // column 1 foreign currency.
    virtual db::Currency DiferenciaVoucher(int columna) const = 0;

    // Members of the window the editor writes.
    virtual BufferLinea& Buffer() = 0;
    virtual std::int32_t& lSalto() = 0;
    virtual bool& swShowForm() = 0;
    virtual int& CurrentFocus() = 0;
    // Tag: where the editor puts the focus when it is active again ("TC", "NTC", "AUX", "NAUX").
    virtual std::string& Tag() = 0;
    // cfFile10: the work table of the pending-document lists.
    virtual std::string cfFile10() const = 0;
    // Hands on the non-domiciled data of the voucher shown now, as the editor's dialog loaded or
    // took them (nothing: none to store); the line command stores them in the voucher's header row.
    virtual void FijarNoDomiciliados(const std::optional<DatosNoDomiciliados>& datos) = 0;
    // The voucher key whose header row holds the shown voucher's non-domiciled data; "" when the
    // voucher has none stored yet (a row under a number only proposed is another voucher's).
    virtual std::string ClaveNoDomiciliados() const { return txtTipo() + txtNumero(); }

    // Called by accept once every field has passed, before the editor closes with "Ok": writes
    // the accepted line (new, changed or deleted) together with the contract and the pending
    // fixed-asset record in one transaction. Throws on failure, having written nothing; the
    // editor then shows the error and stays open with the reply unchanged.
    virtual void GrabarLineaAceptada(const AceptacionLinea& pendiente) = 0;
};

} // namespace vorlan::vouchers
