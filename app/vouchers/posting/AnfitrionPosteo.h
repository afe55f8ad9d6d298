#pragma once
// The line editor's host on the posting side: what the editor reads and writes of the voucher
// window, and the write of an accepted line (new, changed, group change or delete) as one line
// command. The window keeps its header, grid and buffer here while the editor is open; the
// reading of the editor's controls into one line record lives here too.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AnfitrionEditor.h"
#include "Comandos.h"
#include "Posteo.h"

namespace vorlan::vouchers {

class Transacciones1;

// The editor's values of the line it holds.
EntradaLinea EntradaDesdeEditor(Transacciones1& editor);
// Writes back the codes the writer padded or blanked (auxiliary, grouping, cash flow).
void DevolverCodigos(Transacciones1& editor, const EntradaLinea& e);
// The values entered in the group editor.
ValoresGrupales ValoresDesdeEditor(Transacciones1& editor);

class AnfitrionPosteo : public AnfitrionEditor {
public:
    explicit AnfitrionPosteo(Posteo& posteo);

    // ---- The window's state, kept in step by the window's line command.
    int modo = ModoLineaNueva;                  // trLastUserAction
    TipoVoucherLinea tipo;                      // rs2 of the voucher's type
    std::string fechaTexto;                     // txtFecha "DD/MM/YYYY"
    std::vector<std::int32_t> seleccion;        // Registro of the selected rows
    std::int32_t registroActual = 0;            // Registro of the grid's current row
    std::function<void()> enfocar;              // focus back to the lines grid
    std::string tablaPendientes;                // cfFile10
    Transacciones1* editor = nullptr;
    // Asked before a group modification is written; false leaves everything as it was.
    std::function<bool()> confirmarGrupo;

    // ---- AnfitrionEditor.
    shell::Sesion& Sesion() override { return p_.sesion(); }
    int trLastUserAction() const override { return modo; }
    std::string txtTipo() const override { return p_.cabecera.Tipo; }
    std::string txtNumero() const override { return p_.cabecera.Numero; }
    std::string txtFecha() const override { return fechaTexto; }
    std::string SubDiario() const override { return p_.cabecera.SubDiario; }
    TipoVoucherLinea TipoVoucher() const override { return tipo; }
    std::int32_t RegistroActual() const override { return registroActual; }
    int FilasSeleccionadas() const override { return static_cast<int>(seleccion.size()); }
    void EnfocarLineas() override {
        if (enfocar) enfocar();
    }
    db::Currency DiferenciaVoucher(int columna) const override {
        return p_.SumasdelVoucher[2][columna == 0 ? 0 : 1];
    }
    BufferLinea& Buffer() override { return buffer_; }
    std::int32_t& lSalto() override { return p_.lSalto; }
    bool& swShowForm() override { return swShowForm_; }
    int& CurrentFocus() override { return currentFocus_; }
    std::string& Tag() override { return tag_; }
    std::string cfFile10() const override { return tablaPendientes; }
    // Writes the accepted line as one command; throws what failed, having written nothing.
    void GrabarLineaAceptada(const AceptacionLinea& pendiente) override;

    Posteo& posteo() { return p_; }

    // The non-domiciled data entered for the voucher shown now; they belong to that voucher only.
    void FijarNoDomiciliados(const std::optional<DatosNoDomiciliados>& datos) override;
    // The shown voucher's data, or nothing (data entered for another voucher never carry over).
    std::optional<DatosNoDomiciliados> NoDomiciliados() const;
    // A new voucher's number is only proposed until its first line: it has no header row yet.
    std::string ClaveNoDomiciliados() const override;

private:
    void grabarLineaAceptada(const AceptacionLinea& pendiente);
    std::optional<DatosNoDomiciliados> noDomiciliados_;
    std::string claveNoDomiciliados_;
    Posteo& p_;
    BufferLinea buffer_;
    bool swShowForm_ = false;
    int currentFocus_ = 0;
    std::string tag_;
};

} // namespace vorlan::vouchers
