/*
 * Runs each change to a voucher's lines as one unit that is either written whole or undone in the
 * database, the window and the in-memory state. The Cuerpo functions hold the steps of a change
 * and must run inside EjecutarTransaccion, which checks rights and the month lock, opens the
 * transaction and retries on lock conflicts. EjecutarComando wraps it for callers that want
 * messages and a bool instead of exceptions. Because a body may run several times, it must rely on
 * the Posteo state restored before each attempt, not on leftovers of the last one.
 */
#include "Comandos.h"

#include "vouchers/Numeracion.h"
#include "common/ControlErrores.h"
#include "common/Mensajes.h"
#include "db/error.h"
#include "db/text.h"

#include "asientos/Destinos.h"
#include "asientos/LineaDiario.h"
#include "asientos/Numeracion.h"

namespace vorlan::vouchers {

using asientos::CicloDestino;
using asientos::ConfirmarNumero;
using asientos::LeerLinea;
using asientos::LineaDiario;

namespace {

using db::Currency;
using db::Value;
namespace text = db::text;

// A text shorter than the prefix simply does not match: "6" does not begin with "60".
bool empieza(std::string_view s, std::string_view prefijo) { return s.substr(0, prefijo.size()) == prefijo; }

// The members of Posteo that a body may change in memory. Rolling back the database does not touch
// them, so they are copied here first.
struct Estado {
    Cabecera cabecera;
    std::int32_t lSalto;
    std::int32_t OrdenInsercion;
    std::int32_t RegistroGenerador;
    bool NumeroPorConfirmar;
    SumasVoucher sumas;
};

Estado guardar(const Posteo& p) {
    // The values follow the field order of Estado. Three of them are neighbouring integers, so an
    // exchange of two would still compile.
    return {p.cabecera, p.lSalto, p.OrdenInsercion, p.RegistroGenerador, p.NumeroPorConfirmar, p.SumasdelVoucher};
}

void restaurar(Posteo& p, const Estado& e) {
    p.cabecera = e.cabecera;
    p.lSalto = e.lSalto;
    p.OrdenInsercion = e.OrdenInsercion;
    p.RegistroGenerador = e.RegistroGenerador;
    p.NumeroPorConfirmar = e.NumeroPorConfirmar;
    p.SumasdelVoucher = e.sumas;
}

bool tieneCadena(Posteo& p, std::int32_t registro) {
    // A line heads a group when another row carries its Registro in Chain.
    return p.base()
        .scalar("SELECT 1 FROM " + db::quoteName(p.tablaMes()) + " WHERE Chain = ?", {Value(registro)})
        .has_value();
}

// Re-posts a line that heads a group at its own place: its chain is taken back and deleted, and
// the line is added again under its own voucher key with its automatic lines.
void repostearGrupo(Posteo& p, const LineaDiario& vieja, EntradaLinea& e) {
    // Place and order come from the copy read earlier, because the row itself is deleted two steps
    // below. lSalto stays set on return; the group change clears it after its loop.
    p.lSalto = vieja.Registro;
    p.OrdenInsercion = vieja.ORDEN;
    p.EliminarLineaAsiento(vieja.Registro, false);
    p.AgregarLineaAsiento(e, true, vieja.Tipo, vieja.Numero);
    p.RecargarGrilla();
}

// Rewrites a plain line and moves its balances from the stored values to the new ones.
void reescribir(Posteo& p, const LineaDiario& vieja, EntradaLinea& e) {
    // The new values are stored first, the old ones are taken out of the balances, and the row is
    // read back so that what is posted is what was stored. A debit changed from 100 to 150 posts
    // -100 and then +150, a net of 50.
    p.GrabarLinea(1, e, vieja.Registro);
    p.PostearLinea(vieja, -1);
    const auto nueva = LeerLinea(p.base(), p.tablaMes(), vieja.Registro);
    if (nueva) p.PostearLinea(*nueva, 1);
}

LineaDiario leer(Posteo& p, std::int32_t registro) {
    auto l = LeerLinea(p.base(), p.tablaMes(), registro);
    // For a single change a vanished line is an error; the group change uses LeerLinea directly
    // and skips it.
    if (!l)
        throw db::DbError(db::jet::ItemNotFound, app::TextoMensajeEstandar(19));
    return *l;
}

// Nothing of the command stays: the window shows the voucher as it was.
void deshacer(Posteo& p, const Estado& inicial) {
    p.DescartarCambiosGrilla();
    // The header must be restored before Encuadre, which is called with the header's key.
    restaurar(p, inicial);
    // An exception leaving this function would replace the failure that the caller is about to
    // rethrow.
    try {
        p.Encuadre(p.cabecera.tipoNumero());
    } catch (const std::exception&) {
        // The sums stay as they were before the command.
    }
    if (p.MostrarTexto) p.MostrarTexto("Listo...");
}

} // namespace

void EjecutarTransaccion(Posteo& p, int derecho, const std::function<void()>& cuerpo) {
    auto& s = p.sesion();
    // Both refusals come before anything is saved or changed, so they need no undoing.
    if (s.MesBloqueado == 1) throw ComandoRechazado(app::TextoMensajeEstandar(7));
    // A negative right skips the check.
    if (derecho >= 0 && s.DerechosUsuario[kFilaDerechos][static_cast<std::size_t>(derecho)] != 1)
        throw ComandoRechazado("Usuario no autorizado para esta opción.");
    const Estado inicial = guardar(p);
    // Declared outside the loop so that one object judges all conflicts of this command.
    app::ReintentoPorBloqueo regla;
    for (;;) {
        // Every attempt starts from the saved state. A failed first attempt may have replaced the
        // number and cleared NumeroPorConfirmar; without this step, the retry could skip the
        // confirmation.
        restaurar(p, inicial);
        p.DescartarCambiosGrilla();
        p.IniciarCuenta();
        p.DescartarRetiradas();
        try {
            // The transaction object lives inside the try block, so it is already destroyed when a
            // handler below runs and deshacer works outside it.
            db::Transaction t(p.base());
            // The lock as it stands now: a supervisor may have locked the month at another
            // workstation since the period was opened.
            try {
                asientos::ExigirMesAbierto(p.base(), s.AnoProceso, s.MesProceso);
            } catch (const asientos::MesBloqueado& e) {
                throw ComandoRechazado(e.what());
            }
            cuerpo();
            p.RehacerRetiradas();
            p.EstampaPeriodos();
            t.commit();
            // The grid changes wait for the commit, so the grid does not show lines that were
            // never stored.
            p.AplicarCambiosGrilla();
            if (p.MostrarTexto) p.MostrarTexto("Listo...");
            return;
        } catch (const db::DbError& e) {
            // The retry rule is consulted only for lock conflicts; other database errors go
            // straight to the undo.
            if (db::jet::isLockConflict(e.code()) &&
                regla(e.code(), e.what()) == app::ReintentoPorBloqueo::Decision::Reintentar)
                continue;
            deshacer(p, inicial);
            if (db::jet::isLockConflict(e.code())) throw ComandoRechazado(e.what(), true);   // already asked
            throw;
        } catch (...) {
            // Covers refusals and errors thrown by the body; the same exception continues to the
            // caller.
            deshacer(p, inicial);
            throw;
        }
    }
}

bool EjecutarComando(Posteo& p, int derecho, const std::function<void()>& cuerpo) {
    try {
        EjecutarTransaccion(p, derecho, cuerpo);
        return true;
    } catch (const ComandoRechazado& e) {
        // The user has already seen this refusal, so only the false result is left to report.
        if (e.mostrado()) return false;
        // The refusal carries only its text, so the locked-month case is recognised by comparing
        // that text with standard message 7.
        if (e.what() == app::TextoMensajeEstandar(7)) app::ShowStandardMessage(7);
        else app::MsgError(e.what());
    } catch (const CicloDestino& e) {
        app::MsgError(e.what());
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
    return false;
}

bool NumeroPropuesto(const Posteo& p) {
    // The grid's count is used when there is a grid, otherwise the stored lines are counted. An
    // empty voucher is always "proposed"; one with 3 lines is so only while NumeroPorConfirmar is
    // set.
    const std::int32_t lineas = p.grilla ? p.grilla->lRegistros() : p.lineas();
    return lineas == 0 || p.NumeroPorConfirmar;
}

namespace {

// A new voucher's number is confirmed under the write lock by the command of its first line.
void confirmarNumero(Posteo& p) {
    if (!NumeroPropuesto(p)) return;
    // The returned number replaces the proposed one, so this must run before a line is added or
    // the voucher's key is used.
    p.cabecera.Numero = ConfirmarNumero(p.base(), p.tablaMes(), p.cabecera.Tipo, p.cabecera.Numero);
    p.NumeroPorConfirmar = false;
}

} // namespace

void CuerpoNuevaLinea(Posteo& p, EntradaLinea& e, const std::optional<DatosNoDomiciliados>& datos) {
    confirmarNumero(p);
    p.AgregarLineaAsiento(e);
    // The key is built after the confirmation; taken earlier it could name the proposed number.
    p.ActualizacionNoDomiciliados(p.cabecera.tipoNumero(), datos);
}

void CuerpoModificarLinea(Posteo& p, std::int32_t registro, EntradaLinea& e,
                          const std::optional<DatosNoDomiciliados>& datos) {
    const LineaDiario vieja = leer(p, registro);
    // The second test covers a line that has no chain yet but whose new account needs one. A line
    // whose old account had a chain is re-posted too, so that its old automatic lines go away.
    const bool grupo = tieneCadena(p, registro) || (empieza(text::trim(e.Cuenta), "6") && p.tieneDestinos(e.Cuenta));
    if (grupo) repostearGrupo(p, vieja, e);
    else reescribir(p, vieja, e);
    p.Encuadre(p.cabecera.tipoNumero());
    p.ActualizacionNoDomiciliados(p.cabecera.tipoNumero(), datos);
}

void CuerpoEliminarLinea(Posteo& p, std::int32_t registro) {
    const std::int32_t cabeza = p.PosicionRegistros(registro);
    p.EliminarLineaAsiento(cabeza != 0 ? cabeza : registro, true);
    p.EliminarNoDomiciliados();
}

void CuerpoModificacionGrupal(Posteo& p, const std::vector<std::int32_t>& registros, const ValoresGrupales& v,
                              const std::optional<DatosNoDomiciliados>& datos) {
    for (std::int32_t r : registros) {
        // A selected automatic line may have gone with the group of a line changed before it.
        const auto vieja = LeerLinea(p.base(), p.tablaMes(), r);
        if (!vieja) continue;
        // The entry starts from the stored line, so fields the user left blank keep that line's
        // values.
        EntradaLinea e = EntradaDesde(*vieja);
        AplicarValoresGrupales(p, e, v);
        // The existing chain is enough to decide here, because a group change never alters the
        // account.
        if (tieneCadena(p, r)) repostearGrupo(p, *vieja, e);
        else reescribir(p, *vieja, e);
    }
    // Re-posting leaves lSalto on the last group handled. It is cleared, and the sums are then
    // worked out once for all the lines.
    p.lSalto = 0;
    p.Encuadre(p.cabecera.tipoNumero());
    p.ActualizacionNoDomiciliados(p.cabecera.tipoNumero(), datos);
}

bool ComandoNuevaLinea(Posteo& p, EntradaLinea& e, const std::optional<DatosNoDomiciliados>& datos) {
    return EjecutarComando(p, kDerechoAgregar, [&] { CuerpoNuevaLinea(p, e, datos); });
}

bool ComandoLineasDocumentos(Posteo& p, EntradaLinea& e, db::Database& trabajo, const std::string& tabla,
                             Currency* total, const std::optional<DatosNoDomiciliados>& datos) {
    // Each attempt assigns this total afresh, so a retry does not count documents twice. The
    // caller's variable is written only on success.
    Currency suma;
    const bool ok = EjecutarComando(p, kDerechoAgregar, [&] {
        confirmarNumero(p);
        suma = p.AgregarLineasDocumentos(e, trabajo, tabla);
        p.ActualizacionNoDomiciliados(p.cabecera.tipoNumero(), datos);
    });
    if (ok && total) *total = suma;
    return ok;
}

bool ComandoModificarLinea(Posteo& p, std::int32_t registro, EntradaLinea& e,
                           const std::optional<DatosNoDomiciliados>& datos) {
    return EjecutarComando(p, kDerechoModificar, [&] { CuerpoModificarLinea(p, registro, e, datos); });
}

bool ComandoEliminarLinea(Posteo& p, std::int32_t registro) {
    return EjecutarComando(p, kDerechoEliminar, [&] { CuerpoEliminarLinea(p, registro); });
}

bool ComandoEliminarSeleccion(Posteo& p, const std::vector<std::int32_t>& registros) {
    return EjecutarComando(p, kDerechoEliminar, [&] {
        // Deleting one selected line can take others of its group with it, so each is looked up
        // again just before its turn.
        for (std::int32_t r : registros)
            if (LeerLinea(p.base(), p.tablaMes(), r)) p.EliminarLineaAsiento(r, true);
        p.Encuadre(p.cabecera.tipoNumero());
        p.EliminarNoDomiciliados();
    });
}

std::string NombresLineas(Posteo& p, const std::vector<std::int32_t>& registros) {
    std::string nombres;
    for (std::int32_t r : registros) {
        const auto l = LeerLinea(p.base(), p.tablaMes(), r);
        if (!l) continue;
        // A line with both amounts at zero is named as a debit: Debe 0 and Haber 250 give "haber
        // 250.00", two zeros give "debe 0.00".
        const bool debe = !l->Debe.isZero() || l->Haber.isZero();
        nombres += (nombres.empty() ? "" : "; ") + std::string("línea ") + std::to_string(l->ORDEN) + ", cuenta " +
                   text::trim(l->Cuenta) + (debe ? ", debe " : ", haber ") +
                   (debe ? l->Debe : l->Haber).format("###,###,##0.00");
    }
    return nombres;
}

void AplicarValoresGrupales(Posteo& p, EntradaLinea& e, const ValoresGrupales& v) {
    // The plan's flags for the line's account decide which codes it accepts, so one group change
    // can affect the selected lines differently.
    const auto f = p.plan(e.Cuenta);
    const std::string cuenta = text::trim(e.Cuenta);
    auto lleno = [](const std::string& s) { return !text::trim(s).empty(); };
    // The payment medium is taken only by accounts that begin with "10".
    if (lleno(v.Medio) && empieza(cuenta, "10")) e.Medio = v.Medio;
    if (lleno(v.CentroCosto) && f.costo) e.CentroCosto = v.CentroCosto;
    if (lleno(v.Auxiliar) && f.soloAuxiliar) e.Auxiliar = v.Auxiliar;
    if (lleno(v.Grupo) && f.grupo) e.Grupo = v.Grupo;
    if (lleno(v.Flujo) && f.flujo) e.Flujo = v.Flujo;
    if (lleno(v.Activo) && f.activo) {
        // The three asset fields change together, so a line never mixes the code of one asset with
        // the type or number of another.
        e.Activo = v.Activo;
        e.TipoActivo = v.TipoActivo;
        e.NumeroActivo = v.NumeroActivo;
    }
    if (lleno(v.TipoDocumento)) e.TipoDocumento = v.TipoDocumento;
    static const char* const clases[] = {"60", "62", "63", "64", "65", "90", "91", "92",
                                         "93", "94", "95", "96", "97", "98", "99"};
    // The classification must pass three tests in turn, the query last: filled in, an account of a
    // listed class, and a code present under prefix CB. Otherwise the line keeps its own without a
    // message.
    if (lleno(v.Clasificacion) &&
        std::any_of(std::begin(clases), std::end(clases), [&](const char* c) { return empieza(cuenta, c); }) &&
        p.base().scalar("SELECT 1 FROM " + db::quoteName(p.sesion().ArchivosEmpresa[13]) +
                            " WHERE Prefijo = 'CB' AND Codigo = ?",
                        {Value(v.Clasificacion)}))
        e.Clasificacion = v.Clasificacion;
    if (!v.Serie.empty()) e.Serie = v.Serie;
    if (!v.NumeroDocumento.empty()) {
        if (text::trim(e.NroAl) == text::trim(e.NumeroDocumento)) e.NroAl = v.NumeroDocumento;
        e.NumeroDocumento = v.NumeroDocumento;
    }
    if (v.FechaDocumento) e.FechaDocumento = *v.FechaDocumento;
    if (v.Vencimiento) e.Vencimiento = *v.Vencimiento;
    if (v.FechaReferencia) e.FechaReferencia = *v.FechaReferencia;
    if (!v.CodigoReferencia.empty()) e.CodigoReferencia = v.CodigoReferencia;
    if (!v.SerieReferencia.empty()) e.SerieReferencia = v.SerieReferencia;
    if (!v.NumeroReferencia.empty()) e.NumeroReferencia = v.NumeroReferencia;
    // An amount replaces only a side that is already positive, so a debit line stays a debit line.
    // With Debe 80 and Haber 50 entered, a line of Debe 100 and Haber 0 becomes 80 and 0.
    if (!v.Debe.isZero() && e.Debe > Currency()) e.Debe = v.Debe;
    if (!v.Haber.isZero() && e.Haber > Currency()) e.Haber = v.Haber;
    if (!v.Detalle.empty()) e.Detalle = text::left(v.Detalle, 40);
    if (v.Cambio != 0 && e.Cambio > 0) e.Cambio = v.Cambio;
    if (!v.Moneda.empty()) e.Moneda = v.Moneda;
    // The first checked option wins; with none checked the line keeps its own.
    for (int i = 0; i < 3; ++i)
        if (v.OpcionCambio[static_cast<std::size_t>(i)]) {
            e.OpcionCambio = i;
            break;
        }
}

bool ComandoModificacionGrupal(Posteo& p, const std::vector<std::int32_t>& registros, const ValoresGrupales& v,
                               const std::optional<DatosNoDomiciliados>& datos) {
    return EjecutarComando(p, kDerechoModificar, [&] { CuerpoModificacionGrupal(p, registros, v, datos); });
}

bool ComandoInsertarVoucher(Posteo& p, const std::string& tipoNumero, std::string* seleccion) {
    std::string clave;
    const bool ok = EjecutarComando(p, kDerechoAgregar, [&] { clave = p.InsertRow(tipoNumero); });
    // The key chosen for selection is handed over only after the commit; on failure the caller's
    // text is untouched.
    if (ok && seleccion) *seleccion = clave;
    return ok;
}

} // namespace vorlan::vouchers
