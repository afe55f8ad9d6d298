#pragma once
// The line commands of the voucher window over the posting procedures. Each command is one
// transaction: the lines, their automatic lines, the balances, the voucher's header row and the
// period stamp are written whole or not at all. A lock held by another workstation is waited out
// under the lock-retry rule; any failure rolls back, is shown, and the command answers false so
// the editor keeps its input. The month lock and the user's rights (row 4) refuse every write.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Posteo.h"

namespace vorlan::vouchers {

// Rights row of the voucher window and its columns.
inline constexpr int kFilaDerechos = 4;
inline constexpr int kDerechoAgregar = 1;
inline constexpr int kDerechoModificar = 2;
inline constexpr int kDerechoEliminar = 3;

// The values entered in the group editor, taken once before the selected lines change.
struct ValoresGrupales {
    std::string CentroCosto;
    std::string Auxiliar;
    std::string Clasificacion;
    std::string Activo;
    std::string TipoActivo;
    std::string NumeroActivo;
    std::string Grupo;
    std::string Flujo;
    std::string Medio;
    std::string TipoDocumento;
    std::string Serie;
    std::string NumeroDocumento;
    std::optional<db::Date> FechaDocumento;   // nothing: left empty in the editor
    std::optional<db::Date> Vencimiento;
    db::Currency Debe;
    db::Currency Haber;
    std::string Detalle;
    double Cambio = 0;
    std::string Moneda;
    std::array<bool, 3> OpcionCambio{};       // buying, selling, special
    std::optional<db::Date> FechaReferencia;
    std::string CodigoReferencia;
    std::string SerieReferencia;
    std::string NumeroReferencia;
};

// A command refused before or after it ran (month lock, missing right, a lock conflict the user
// chose not to wait for). mostrado: the user has already seen why (the retry question).
class ComandoRechazado : public std::runtime_error {
public:
    explicit ComandoRechazado(const std::string& texto, bool mostrado = false)
        : std::runtime_error(texto), mostrado_(mostrado) {}
    bool mostrado() const { return mostrado_; }

private:
    bool mostrado_;
};

// Runs `cuerpo` as one command (see above); `derecho` is the rights column, -1 for none. Throws
// what failed (ComandoRechazado, CicloDestino, DbError, ...) after undoing everything.
void EjecutarTransaccion(Posteo& p, int derecho, const std::function<void()>& cuerpo);
// The same, showing the failure; false when the command did not go through.
bool EjecutarComando(Posteo& p, int derecho, const std::function<void()>& cuerpo);

// Whether the header's number is only proposed: the voucher has no line yet (the grid shows
// none) or the number was marked to be confirmed. Its first line command confirms it.
bool NumeroPropuesto(const Posteo& p);

// A new line and its automatic lines. A voucher that has no line yet takes its number under the
// write lock: when another workstation took the proposed number meanwhile, the next free number
// is used and left in p.cabecera.
bool ComandoNuevaLinea(Posteo& p, EntradaLinea& e, const std::optional<DatosNoDomiciliados>& datos = {});
// One line per marked pending document of the work table; the signed sum in `total`.
bool ComandoLineasDocumentos(Posteo& p, EntradaLinea& e, db::Database& trabajo, const std::string& tabla,
                             db::Currency* total = nullptr, const std::optional<DatosNoDomiciliados>& datos = {});
// Rewrites the line `registro` from the editor. A line that heads automatic lines (or whose new
// account of class 6 has destination rows) is taken back with its chain and posted anew at its
// place; a plain line is rewritten and its balances moved from the stored values to the new.
bool ComandoModificarLinea(Posteo& p, std::int32_t registro, EntradaLinea& e,
                           const std::optional<DatosNoDomiciliados>& datos = {});
// Removes the line (or the line that heads its group) with its automatic lines.
bool ComandoEliminarLinea(Posteo& p, std::int32_t registro);
// Removes the selected lines, each with the automatic lines it generated.
bool ComandoEliminarSeleccion(Posteo& p, const std::vector<std::int32_t>& registros);
// The lines a delete removes, as its question names them ("línea 2, cuenta 6011, debe 100.00"),
// separated by "; "; a line no longer stored is left out.
std::string NombresLineas(Posteo& p, const std::vector<std::int32_t>& registros);
// Applies the group values to every selected line that takes them.
bool ComandoModificacionGrupal(Posteo& p, const std::vector<std::int32_t>& registros, const ValoresGrupales& v,
                               const std::optional<DatosNoDomiciliados>& datos = {});
// Makes room for a voucher at `tipoNumero`; the key to select afterwards in `seleccion`.
bool ComandoInsertarVoucher(Posteo& p, const std::string& tipoNumero, std::string* seleccion = nullptr);

// The bodies of the commands, for a caller that runs them in its own command transaction
// (EjecutarTransaccion) with further writes of its own.
void CuerpoNuevaLinea(Posteo& p, EntradaLinea& e, const std::optional<DatosNoDomiciliados>& datos);
void CuerpoModificarLinea(Posteo& p, std::int32_t registro, EntradaLinea& e,
                          const std::optional<DatosNoDomiciliados>& datos);
void CuerpoEliminarLinea(Posteo& p, std::int32_t registro);
void CuerpoModificacionGrupal(Posteo& p, const std::vector<std::int32_t>& registros, const ValoresGrupales& v,
                              const std::optional<DatosNoDomiciliados>& datos);

// Applies the group values to one line's editor values (`cuenta` is the line's account).
void AplicarValoresGrupales(Posteo& p, EntradaLinea& e, const ValoresGrupales& v);

} // namespace vorlan::vouchers
