/*
 * Writes, rewrites and deletes the journal lines of the processing month and keeps balances,
 * generated lines and voucher sums in step with them. A new line enters through
 * AgregarLineaAsiento: GrabarLinea stores it, the stored row is read back and posted, and its
 * destination lines are generated and posted after it. A delete posts with sign -1 and notes the
 * balance rows it touched, which RehacerRetiradas makes again at the end of the command. Changes
 * to the grid wait in cambios_ until AplicarCambiosGrilla runs them or DescartarCambiosGrilla
 * drops them. No transaction is opened here, so the caller has to hold one around the whole
 * command.
 */
#include "Posteo.h"

#include <algorithm>

#include "common/Codigos.h"
#include "db/error.h"
#include "database/TablasEmpresa.h"
#include "db/text.h"
#include "asientos/Numeracion.h"
#include "asientos/Transaccion.h"
#include "startup/Menus.h"

#include "asientos/LineaDiario.h"

namespace vorlan::vouchers {

using asientos::ActualizarLinea;
using asientos::BorrarLinea;
using asientos::InsertarLinea;
using asientos::kAnchoAuxiliar;
using asientos::kAnchoFlujo;
using asientos::kAnchoGrupo;
using asientos::kTipoActivoNinguno;
using asientos::LeerLinea;
using asientos::LeerLineas;
using asientos::LineaDiario;

namespace {

using db::Currency;
using db::Date;
using db::Value;
namespace text = db::text;

constexpr std::int32_t kTablaLineas = 5;
constexpr const char* kLineaNoEncontrada =
    "La Base de Datos esta siendo actualizada por otro(s) usuario(s).\nEl registro seleccionado ya no se encuentra.";   // refresh-flag kind of the journal lines

// A text shorter than the prefix gives false, because substr stops at the end of the text.
bool conPrefijo(std::string_view s, std::string_view prefijo) { return s.substr(0, prefijo.size()) == prefijo; }

// Codes an account does not take are stored as blanks of the full code width, not as an empty
// text.
std::string blancos(std::size_t n) { return std::string(n, ' '); }

// Option 0 gives "C", 1 gives "V" and any other value "E"; EntradaDesde maps the letters back to
// 0, 1 and 2, so the two must change together.
std::string letraCambio(int opcion) { return opcion == 0 ? "C" : opcion == 1 ? "V" : "E"; }

} // namespace

std::string MensajeFechaFueraDelPeriodo(const std::string& fecha, const std::string& mes, const std::string& ano) {
    return "La fecha de operación " + fecha + " no pertenece al periodo " + mes + " del año " + ano + ".";
}

// Turns a stored line back into editor input, undoing the encodings GrabarLinea applies, so that a
// copied line can be written again through the same path. Voucher key, order, chain and user are
// not carried over, because GrabarLinea sets or keeps them itself.
EntradaLinea EntradaDesde(const LineaDiario& l) {
    EntradaLinea e;
    e.Cuenta = l.Cuenta;
    e.Auxiliar = l.Auxiliar;
    e.CentroCosto = l.Centro_de_Costo;
    e.Grupo = l.Grupo;
    e.Flujo = l.Flujo;
    e.TipoDocumento = l.Tipo_Documento;
    e.Serie = l.Serie_Documento;
    e.NumeroDocumento = l.Numero_Documento;
    // GrabarLinea stores an empty Nro_Al when the range ends at the document's own number, so an
    // empty one is read back as that number.
    e.NroAl = l.Nro_Al.empty() ? l.Numero_Documento : l.Nro_Al;
    e.FechaDocumento = l.Fecha_Documento;
    e.Vencimiento = l.Vencimiento;
    e.Debe = l.Debe;
    e.Haber = l.Haber;
    e.Moneda = l.Moneda;
    e.Cambio = l.Tipo_de_Cambio;
    e.OpcionCambio = l.Cambio == "C" ? 0 : l.Cambio == "V" ? 1 : 2;
    e.Detalle = l.Detalle;
    e.CodigoReferencia = l.Codigo_Referencia;
    e.SerieReferencia = l.Serie_Referencia;
    e.NumeroReferencia = l.Numero_Referencia;
    e.FechaReferencia = l.Fecha_Referencia;
    e.Denominacion = l.Denominacion;
    e.TipoAccion = l.Tipo_Accion;
    e.Valor = l.Valor;
    e.Cantidad = l.Cantidad;
    e.NGrupo = l.NGrupo;
    e.NPresupuesto = l.NPresupuesto;
    e.SujetoDetraccion = l.Sujeto_Detraccion;
    e.SujetoRetencion = l.Sujeto_Retencion;
    e.Medio = l.Medio_de_Pago;
    e.Activo = l.Activo;
    // The "no asset type" marker exists in the table only; the editor side works with an empty
    // text.
    e.TipoActivo = l.Tipo_Activo == kTipoActivoNinguno ? std::string() : l.Tipo_Activo;
    e.NumeroActivo = l.Numero_Activo;
    e.Tasa = l.Tasa;
    e.NDetraccion = l.NDetraccion;
    e.FDetraccion = l.FDetraccion;
    e.Destino = l.Destino;
    e.NDestino = l.NDestino;
    e.Base = l.Base;
    e.IGV = l.IGV;
    e.Contrato = l.Contrato;
    e.Clasificacion = l.Clasificacion;
    e.FF = l.FF;
    // The letter becomes an index: "A" sets Posicion[0] and "C" sets Posicion[2]. An empty or
    // other letter leaves all positions unset.
    if (!l.Columna.empty() && l.Columna[0] >= 'A' && l.Columna[0] <= 'D')
        e.Posicion[static_cast<std::size_t>(l.Columna[0] - 'A')] = true;
    return e;
}

Posteo::Posteo(shell::Sesion& s, plugins::UDSaldosCTB& saldos) : s_(s), saldos_(saldos) {}

// Takes the line count from the grid, or 0 without one. It has to run before lines are added at
// the end, since siguienteOrden derives their order from this count.
void Posteo::IniciarCuenta() { lineas_ = grilla ? grilla->lRegistros() : 0; }

// Dropping the queue is enough to leave the grid as it was, because the writers queue their grid
// changes and never make them directly. The count lineas_ is not restored here; IniciarCuenta
// takes it from the grid again.
void Posteo::DescartarCambiosGrilla() { cambios_.clear(); }

// The queue is moved out first, so a change that queues another one does not alter the vector
// being walked; the new one waits for the next call. If a change throws, those after it are lost.
void Posteo::AplicarCambiosGrilla() {
    auto cambios = std::move(cambios_);
    cambios_.clear();
    for (auto& c : cambios) c();
}

Posteo::Plan Posteo::plan(const std::string& cuenta) {
    return asientos::LeerCuentaPlan(base(), s_.ArchivosEmpresa[0], cuenta);
}

std::string Posteo::auxiliarDelMaestro(const std::string& auxiliar) {
    // The look-up is blind to case and trailing blanks, as the editor's: the line takes the code
    // as the master spells it.
    const std::string& maestro = s_.ArchivosEmpresa[shell::tabla::Au];
    // A blank code, or a company without the master table, has nothing to look up and goes back as
    // given.
    if (text::trim(auxiliar).empty() || !base().hasTable(maestro)) return auxiliar;
    auto v = base().scalar("SELECT Auxiliar FROM " + db::quoteName(maestro) +
                               " WHERE Auxiliar = ?1",
                           {Value(auxiliar)});
    // A code the master does not know is kept as typed; this look-up rejects nothing.
    if (!v || v->isNull()) return auxiliar;
    return text::padRight(text::rtrim(v->toText()), kAnchoAuxiliar);
}

// A blank document type is shown as "Ning", while a code missing from the table gives an empty
// abbreviation.
std::string Posteo::abreviatura(const std::string& tipoDocumento) {
    if (text::trim(tipoDocumento).empty()) return "Ning";
    auto v = base().scalar("SELECT Abreviatura FROM " + db::quoteName(s_.ArchivosEmpresa[4]) + " WHERE Codigo = ?",
                           {Value(tipoDocumento)});
    return v && !v->isNull() ? v->toText() : std::string();
}

// Tells whether lines of the header's voucher type carry a sub-journal. A missing row, a null or
// any value but 1 means no, and GrabarLinea then stores SubDiario empty.
bool Posteo::subDiario() {
    auto v = base().scalar("SELECT SubDiario FROM " + db::quoteName(s_.ArchivosEmpresa[10]) + " WHERE Codigo = ?",
                           {Value(cabecera.Tipo)});
    return v && !v->isNull() && v->toInt() == 1;
}

bool Posteo::tieneDestinos(const std::string& cuenta) {
    return base()
        .scalar("SELECT 1 FROM " + db::quoteName(s_.ArchivosEmpresa[1]) + " WHERE Cuenta_Generadora = ?",
                {Value(cuenta)})
        .has_value();
}

// With lSalto at 0 the line goes at the end and the count is only read: with lineas_ at 4 the
// answer is 5, and 5 again until the caller raises lineas_. Otherwise OrdenInsercion is handed out
// and advanced at once, so a second call gives the next order.
std::int32_t Posteo::siguienteOrden() {
    if (lSalto == 0) return lineas_ + 1;
    return OrdenInsercion++;
}

// The fields every writer of a line fills alike (voucher key, account and codes, document,
// description, currency and rate, references, period, the amounts in both currencies).
static void camposTransaccion(LineaDiario& l, const EntradaLinea& e, const std::string& tipo, const std::string& numero,
                              const std::string& cuenta, const std::string& auxiliar, const std::string& centro,
                              const std::string& abreviatura, Currency debe, Currency haber, const std::string& grupo,
                              const std::string& mes) {
    asientos::DatosTransaccion d;
    d.Tipo = tipo;
    d.Numero = numero;
    d.Cuenta = cuenta;
    d.Auxiliar = auxiliar;
    d.Centro_de_Costo = centro;
    d.Tipo_Documento = e.TipoDocumento;
    d.Abreviatura = abreviatura;
    d.Serie_Documento = e.Serie;
    d.Numero_Documento = e.NumeroDocumento;
    d.Fecha_Documento = e.FechaDocumento.display();
    d.Vencimiento = e.Vencimiento.display();
    d.Debe = debe;
    d.Haber = haber;
    d.Tipo_de_Cambio = e.Cambio;
    d.Moneda = e.Moneda;
    // The description is cut to 40 characters, the same length as the key kept in xComplete.
    d.Detalle = text::left(e.Detalle, 40);
    d.Cambio = letraCambio(e.OpcionCambio);
    d.Grupo = grupo;
    d.Codigo_Referencia = e.CodigoReferencia;
    d.Serie_Referencia = e.SerieReferencia;
    d.Numero_Referencia = e.NumeroReferencia;
    d.Fecha_Referencia = e.FechaReferencia.display();
    asientos::GrabarTransaccion(l, d, mes);
}

// Builds the grid row by position, so the order of the values is a contract with the grid.
// AgregarLineaAsiento also replaces values by index, so a column added or moved here shifts the
// ones it means. Cost centre and asset come from the input, most other values from the stored
// line.
FilaGrilla Posteo::fila(const LineaDiario& l, std::int32_t linea, const EntradaLinea& e) const {
    return {Value(linea),        Value(l.TipoNumero),        Value(l.Cuenta),         Value(e.CentroCosto),
            Value(l.Auxiliar),   Value(l.Tipo_Documento),    Value(l.Serie_Documento), Value(l.Numero_Documento),
            Value(l.Fecha_Documento), Value(l.Debe),         Value(l.Haber),          Value(l.Moneda),
            Value(l.Tipo_de_Cambio),  Value(l.Grupo),        Value(l.Flujo),          Value(l.Vencimiento),
            Value(l.Chain),      Value(l.Registro),          Value(e.Activo),         Value(s_.UsuarioActual),
            Value(Date::today())};
}

// Writes one line: modo 0 adds, 2 deletes and any other value rewrites the line `registro`. It
// returns the Registro of the line, which for an add is known only after the insert. Balances are
// not touched here; the caller posts. The input `e` is changed on the way, as its codes are
// padded, blanked or respelled to suit the account.
std::int32_t Posteo::GrabarLinea(int modo, EntradaLinea& e, std::int32_t registro, bool redibujar,
                                 const std::string& vTipo, const std::string& vNumero) {
    const std::string& tabla = tablaMes();
    // A delete leaves before the account and date checks, so a line can still be removed when its
    // account is no longer in the plan.
    if (modo == 2) {
        BorrarLinea(base(), tabla, registro);
        --lineas_;
        cambios_.push_back([this, registro, redibujar] {
            if (grilla) grilla->EliminarFila(registro, redibujar);
        });
        cambios_.push_back([this] { shell::MarcarTablaModificada(s_, kTablaLineas, -1); });
        return registro;
    }

    // The editor's codes as the account takes them.
    const Plan p = plan(e.Cuenta);
    if (!p.existe)
        throw db::DbError(db::jet::ItemNotFound, "La cuenta " + e.Cuenta + " no se encuentra en el Plan de Cuentas.");
    // Padding comes before the look-up, so a code the master lacks still has the full width in the
    // table and in document keys.
    e.Auxiliar = text::padRight(e.Auxiliar, kAnchoAuxiliar);
    if (!p.auxiliar) e.Auxiliar = blancos(kAnchoAuxiliar);
    else e.Auxiliar = auxiliarDelMaestro(e.Auxiliar);
    if (!p.grupo) e.Grupo = blancos(kAnchoGrupo);
    if (!p.flujo) e.Flujo = blancos(kAnchoFlujo);

    // Remembered description.
    const std::string detalle = text::trim(e.Detalle);
    if (!detalle.empty() && s_.OpcionAutocompletar) {
        // The key is the description in upper case, cut to 40: "Pago de alquiler" is remembered as
        // "PAGO DE ALQUILER". Differences of case alone therefore do not add a second row.
        const std::string clave = text::left(text::upper(detalle), 40);
        const std::string tablaDetalles = "xComplete";
        if (!base().scalar("SELECT 1 FROM " + tablaDetalles + " WHERE Nombre = ?", {Value(clave)})) {
            base().execute("INSERT INTO " + tablaDetalles + " (Nombre) VALUES (?)", {Value(clave)});
            // The row is written at once, but RecordarDetalle waits in the queue, so a discarded
            // command does not announce a description whose row was rolled back.
            cambios_.push_back([this, clave] {
                if (RecordarDetalle) RecordarDetalle(clave);
            });
        }
    }

    const std::string centro =
        p.costo ? e.CentroCosto : blancos(static_cast<std::size_t>(s_.NivelesCuenta.LongitudCuenta));
    const bool agregar = modo == 0;
    LineaDiario l;
    // A rewrite starts from the stored line, so fields not assigned below, such as Chain, Cobrado
    // or ORDEN, keep their values. If the line has gone in the meantime the command stops here.
    if (!agregar) {
        auto guardada = LeerLinea(base(), tabla, registro);
        if (!guardada) throw db::DbError(db::jet::ItemNotFound, kLineaNoEncontrada);
        l = *guardada;
    }
    // A new line takes the header's key, or vTipo with vNumero when vTipo is given. A rewritten
    // line keeps its stored key, so a changed header does not move it to another voucher.
    const std::string tipo = agregar ? (vTipo.empty() ? cabecera.Tipo : vTipo) : l.Tipo;
    const std::string numero = agregar ? (vTipo.empty() ? cabecera.Numero : vNumero) : l.Numero;
    // The voucher's operation date lies in the period the line is written into.
    if (const auto limites = asientos::LimitesPeriodo(s_.MesProceso, s_.AnoProceso);
        limites && !cabecera.Fecha.isEmptyDate() && (cabecera.Fecha < limites->first || cabecera.Fecha > limites->second))
        throw db::DbError(db::jet::General,
                          MensajeFechaFueraDelPeriodo(cabecera.Fecha.display(), s_.MesProceso, s_.AnoProceso));
    camposTransaccion(l, e, tipo, numero, e.Cuenta, e.Auxiliar, centro, abreviatura(e.TipoDocumento), e.Debe, e.Haber,
                      e.Grupo, s_.MesProceso);
    // Only voucher types starting with 6 or 7 set the column, and the first marked position wins:
    // Posicion[1] and Posicion[3] together store "B". For other types a rewritten line keeps the
    // letter it had.
    if (conPrefijo(cabecera.Tipo, "6") || conPrefijo(cabecera.Tipo, "7")) {
        l.Columna.clear();
        for (std::size_t i = 0; i < e.Posicion.size(); ++i)
            if (e.Posicion[i]) {
                l.Columna = std::string(1, static_cast<char>('A' + i));
                break;
            }
    }
    if (agregar) {
        l.Cobrado = 0;
        l.Fecha = Date::today();
        // Both order fields start out equal, and RehacerRetiradas renumbers a line as soon as
        // either differs from its place.
        l.ORDEN = l.ORDENId = siguienteOrden();
        l.Usuario = s_.UsuarioActual;
        // Lines added here carry no seller or cash data of another line.
        l.Vendedor.clear();
        l.Caja.clear();
        l.Correlativo_Caja.clear();
        l.Concepto.clear();
        l.Tipo_Pago.clear();
    } else {
        l.Actualizacion = Date::today();
        l.Usuario_mod = s_.UsuarioActual;
    }
    l.Denominacion = e.Denominacion;
    l.Valor = e.Valor;
    l.Cantidad = e.Cantidad;
    l.Intangible.clear();
    l.Tipo_Accion = e.TipoAccion;
    l.NGrupo = e.NGrupo;
    l.NPresupuesto = e.NPresupuesto;
    l.Medio_de_Pago = e.Medio;
    l.Flujo = e.Flujo;
    l.Activo = e.Activo;
    l.Tipo_Activo = e.TipoActivo.empty() ? std::string(kTipoActivoNinguno) : e.TipoActivo;
    l.Numero_Activo = e.NumeroActivo;
    l.SubDiario = subDiario() ? cabecera.SubDiario : std::string();
    l.Sujeto_Detraccion = e.SujetoDetraccion;
    l.Sujeto_Retencion = e.SujetoRetencion;
    l.Tasa = e.Tasa;
    l.NDetraccion = e.NDetraccion;
    l.FDetraccion = e.FDetraccion;
    l.Destino = e.Destino;
    l.NDestino = e.NDestino;
    l.Base = e.Base;
    l.IGV = e.IGV;
    // A range that ends at the document's own number is no range and is stored empty; EntradaDesde
    // fills the number in again.
    l.Nro_Al = text::trim(e.NroAl) == text::trim(e.NumeroDocumento) ? std::string() : text::trim(e.NroAl);
    l.Contrato = text::trim(e.Contrato);
    // The header date rules. A new line without one takes its document date.
    l.Fecha_Operacion = agregar && cabecera.Fecha.isEmptyDate() ? e.FechaDocumento : cabecera.Fecha;
    l.Clasificacion = text::trim(e.Clasificacion);
    // FF is written only for accounts starting with 102 that have a credit above zero; otherwise
    // the line keeps the value it already had. The editor's "(Ninguno)" is stored as empty.
    if (conPrefijo(l.Cuenta, "102") && l.Haber > Currency())
        l.FF = e.FF == "(Ninguno)" ? std::string() : e.FF;

    // A rewritten line keeps its order.
    std::int32_t linea = l.ORDEN;
    if (agregar) {
        // The insert assigns the Registro, which the queued grid row and the returned value both
        // need, so it must come before them.
        l.Registro = InsertarLinea(base(), tabla, l);
        linea = lSalto != 0 ? OrdenInsercion : lineas_ + 1;
        ++lineas_;
    } else {
        ActualizarLinea(base(), tabla, l);
    }
    if (!text::trim(l.NDetraccion).empty()) ActualizarDetraccion(l);

    // The row is built now and captured by value, since `l` and `e` may be gone or changed when
    // the queue runs.
    const FilaGrilla valores = fila(l, linea, e);
    const std::int32_t id = l.Registro;
    cambios_.push_back([this, agregar, id, valores] {
        if (!grilla) return;
        if (agregar) grilla->AgregarFila(valores);
        else grilla->ModificarFila(id, valores);
    });
    cambios_.push_back([this] { shell::MarcarTablaModificada(s_, kTablaLineas, -1); });
    return l.Registro;
}

// Turns a line into its balance postings and posts them, with signo 1 to add and -1 to take back.
// `companera` names the head of the line's chain and is empty for a line outside one. Taking back
// also notes the touched rows in retiradas_, because what they say about the line may have to come
// from the lines that remain.
void Posteo::postear(const LineaDiario& l, int signo, const std::string& companera) {
    // The engine posts into the month of the session, the month whose table holds the line.
    saldos_.tcMespro(s_.MesProceso);
    std::vector<plugins::LineaSaldos> postings;
    asientos::PostingsDe(l, companera, signo, postings);
    asientos::Postear(saldos_, postings);
    if (signo < 0) saldos_.NotarFilas(postings, retiradas_);
}

// Closes a command that deleted lines: it numbers the remaining lines of each affected voucher
// from 1 without gaps, then has the noted balance rows made again. The numbering has to come
// first, since those rows name their line by its number. With orders 1, 3 and 4 left after a
// delete, the first stays and the others become 2 and 3.
void Posteo::RehacerRetiradas() {
    saldos_.tcMespro(s_.MesProceso);
    const std::string tabla = tablaMes();
    std::vector<plugins::LineaSaldos> postings;
    bool numerada = false;
    for (const std::string& voucher : conBajas_) {
        std::int32_t n = 0;
        for (const LineaDiario& l :
             LeerLineas(base(), tabla, " WHERE TipoNumero = ? ORDER BY ORDEN, Registro", {Value(voucher)})) {
            ++n;
            if (l.ORDEN == n && l.ORDENId == n) continue;
            // The rows the line reaches name it by its number: they are made again with the new one.
            postings.clear();
            // These postings are only noted, not posted: the amounts stay the same and just the
            // rows that quote the number need remaking.
            asientos::PostingsDe(l, {}, 1, postings);
            saldos_.NotarFilas(postings, retiradas_);
            base().execute("UPDATE " + db::quoteName(tabla) + " SET ORDEN = ?1, ORDENId = ?1 WHERE Registro = ?2",
                           {Value(n), Value(l.Registro)});
            numerada = true;
        }
    }
    // One reload serves all renumbered vouchers, as the row changes queued earlier do not carry
    // the new numbers.
    if (numerada) RecargarGrilla();
    conBajas_.clear();
    asientos::RehacerFilasRetiradas(base(), saldos_, retiradas_);
    retiradas_.clear();
}

// Both sets go together after a command that failed; anything left would make the next
// RehacerRetiradas work on vouchers and rows that command never touched.
void Posteo::DescartarRetiradas() {
    retiradas_.clear();
    conBajas_.clear();
}

// A generated line is posted with the companion built from its head line, which is read from the
// table. The head must therefore still be stored when this runs; without it the companion is
// empty.
void Posteo::PostearLinea(const LineaDiario& l, int signo) {
    if (l.Chain == 0) return postear(l, signo, {});
    const auto cabeza = LeerLinea(base(), tablaMes(), l.Chain);
    postear(l, signo, cabeza ? asientos::CompaneraCadena(l.Chain, cabeza->Cuenta, cabeza->Centro_de_Costo) : std::string());
}

void Posteo::RecargarGrilla() {
    cambios_.push_back([this] {
        if (grilla) grilla->Recargar();
    });
}

// Adds a line with all that follows from it and returns the Registro of the line itself, not of a
// generated one. The vTipo and vNumero pair is used only with usarVoucherOriginal. A failure at
// any step throws, and the caller's transaction has to undo the steps already written.
std::int32_t Posteo::AgregarLineaAsiento(EntradaLinea& e, bool usarVoucherOriginal, const std::string& vTipo,
                                         const std::string& vNumero) {
    if (MostrarTexto) MostrarTexto("Agregando Voucher...");
    const std::int32_t registro = usarVoucherOriginal ? GrabarLinea(0, e, 0, false, vTipo, vNumero) : GrabarLinea(0, e);
    Encuadre(cabecera.tipoNumero());
    // Posting uses the row as stored, including the amounts worked out in both currencies, and not
    // the editor's input.
    const auto l = LeerLinea(base(), tablaMes(), registro);
    if (!l) throw db::DbError(db::jet::ItemNotFound, kLineaNoEncontrada);
    postear(*l, 1, {});
    // Vouchers of type "900", and lines for which the expander generates nothing, are finished
    // here.
    if (cabecera.Tipo == "900" || !asientos::ExpansorDestinos::Genera(*l)) return registro;
    RegistroGenerador = registro;
    // Generated lines are posted with this companion, and EliminarLineaAsiento builds the same one
    // to take them back.
    const std::string companera = asientos::CompaneraCadena(registro, l->Cuenta, l->Centro_de_Costo);
    asientos::ExpansorDestinos expansor({&base(), tablaMes(), s_.ArchivosEmpresa[0], s_.ArchivosEmpresa[1],
                                         s_.NivelesCuenta.LongitudCuenta, s_.UsuarioActual, s_.MesProceso});
    expansor.Expandir(*l, [this] { return siguienteOrden(); }, [&](const LineaDiario& g) {
        const std::int32_t linea = lSalto != 0 ? OrdenInsercion : lineas_ + 1;
        ++lineas_;
        FilaGrilla valores = fila(g, linea, e);
        // fila takes the cost centre from the editor's input, but a generated line has its own.
        valores[3] = Value(g.Centro_de_Costo);
        valores[14] = Value(blancos(kAnchoGrupo));
        cambios_.push_back([this, valores] {
            if (grilla) grilla->AgregarFila(valores);
        });
        postear(g, 1, companera);
        Encuadre(cabecera.tipoNumero());
    });
    if (MostrarTexto) MostrarTexto("Cuenta " + l->Cuenta + " agregada ...");
    return registro;
}

// Deletes a line together with the lines generated from it. The balances are taken back from the
// line as read before the delete, and the voucher is noted in conBajas_ for renumbering. The
// command has to finish with RehacerRetiradas, which closes the gaps in the order.
void Posteo::EliminarLineaAsiento(std::int32_t registro, bool redibujar) {
    const auto l = LeerLinea(base(), tablaMes(), registro);
    if (l) {
        PostearLinea(*l, -1);
        conBajas_.insert(l->TipoNumero);
    }
    EntradaLinea vacia;
    GrabarLinea(2, vacia, registro, redibujar);
    if (l) {
        // The head is already deleted at this point, so PostearLinea would find none and post with
        // an empty companion. The companion is built from the copy in `l` instead, to match the
        // one used when the lines were added.
        for (const auto& c : LeerLineas(base(), tablaMes(), " WHERE Chain = ? ORDER BY Registro", {Value(registro)})) {
            postear(c, -1, asientos::CompaneraCadena(c.Chain, l->Cuenta, l->Centro_de_Costo));
            GrabarLinea(2, vacia, c.Registro, redibujar);
        }
    }
    Encuadre(cabecera.tipoNumero());
}

Currency Posteo::AgregarLineasDocumentos(EntradaLinea& e, db::Database& trabajo, const std::string& tabla) {
    // The table name becomes part of the SQL text and cannot be bound as a parameter, so it is
    // checked first.
    if (!db::isValidName(tabla)) throw db::DbError(db::jet::TableNotFound, "Nombre de tabla no válido: " + tabla);
    auto st = trabajo.prepare("SELECT Columna3, Auxiliar, Tipo_Documento, Serie, Numero_Documento, Vencimiento, Moneda, "
                              "Signo, Columna2 FROM " + db::quoteName(tabla) + " ORDER BY rowid");
    struct Documento {
        std::string auxiliar, tipo, serie, numero, moneda, signo;
        Date vencimiento;
        Currency monto;
    };
    std::vector<Documento> marcados;
    while (st.step()) {
        // Only rows with 1 in Columna3 are chosen; a null counts as not chosen.
        if (st.isNull(0) || st.columnInt(0) != 1) continue;
        auto txt = [&](int i) { return st.isNull(i) ? std::string() : st.columnText(i); };
        Documento d{txt(1), txt(2), txt(3), txt(4), txt(6), txt(7), st.column(5).toDate(), st.columnCurrency(8)};
        marcados.push_back(std::move(d));
    }
    Currency total;
    // The marked rows are all read before the first line is written. The same `e` serves each
    // document, so account, description, rate and document date stay as the editor gave them.
    for (const auto& d : marcados) {
        e.Auxiliar = d.auxiliar;
        e.TipoDocumento = d.tipo;
        e.Serie = d.serie;
        e.NumeroDocumento = d.numero;
        e.Vencimiento = d.vencimiento;
        e.Moneda = d.moneda;
        // Both sides are cleared for each document; otherwise a credit would keep the debit of the
        // document before it.
        e.Debe = e.Haber = Currency();
        if (d.signo == "H") e.Haber = d.monto;
        else e.Debe = d.monto.abs();
        // The total is debit minus credit: a "D" of 100.00 and an "H" of 30.00 return 70.00.
        if (d.signo == "D") total += d.monto;
        else total -= d.monto;
        AgregarLineaAsiento(e);
    }
    return total;
}

// Recomputes the voucher's sums from the table. The first index is debit, credit or difference,
// the second national or foreign currency. Debits of 100 and 50 against a credit of 120 leave 30
// in [2][0]. The result refers to the member, so the next call overwrites what an earlier caller
// still holds.
const SumasVoucher& Posteo::Encuadre(const std::string& tipoNumero) {
    const std::string t = db::quoteName(tablaMes());
    // The field name is joined into the SQL, which is fine for the fixed names passed below.
    // Amounts of zero or less do not count.
    auto suma = [&](const char* campo) {
        auto st = base().prepare(std::string("SELECT SUM(") + campo + ") FROM " + t + " WHERE TipoNumero = ? AND " +
                                 campo + " > 0");
        st.bind(1, Value(tipoNumero));
        return st.step() ? st.columnCurrency(0) : Currency();
    };
    SumasdelVoucher[0][0] = suma("DebeMN");
    SumasdelVoucher[1][0] = suma("HaberMN");
    SumasdelVoucher[2][0] = SumasdelVoucher[0][0] - SumasdelVoucher[1][0];
    SumasdelVoucher[0][1] = suma("DebeME");
    SumasdelVoucher[1][1] = suma("HaberME");
    SumasdelVoucher[2][1] = SumasdelVoucher[0][1] - SumasdelVoucher[1][1];
    return SumasdelVoucher;
}

std::int32_t Posteo::PosicionRegistros(std::int32_t registro) {
    const auto l = LeerLinea(base(), tablaMes(), registro);
    if (!l) return 0;
    if (l->Chain > 0 && LeerLinea(base(), tablaMes(), l->Chain)) return l->Chain;
    if (base().scalar("SELECT 1 FROM " + db::quoteName(tablaMes()) + " WHERE Chain = ?", {Value(registro)}))
        return registro;
    return 0;
}

// Copies the detraction number and date to the lines of the same document in the month where it
// was first recorded, according to the balance table. It applies only to accounts starting with
// 42, 43, 44 or 46 and voucher types 10 to 40; any other line returns untouched.
void Posteo::ActualizarDetraccion(const LineaDiario& l) {
    const bool cuenta = conPrefijo(l.Cuenta, "42") || conPrefijo(l.Cuenta, "43") || conPrefijo(l.Cuenta, "44") ||
                        conPrefijo(l.Cuenta, "46");
    const auto tipo = common::ValorEntero(l.Tipo);
    if (!cuenta || tipo < 10 || tipo > 40) return;
    const plugins::ClaveSaldos clave(s_.NivelesCuenta.LongitudCuenta);
    const std::string busqueda =
        clave.busquedaDoc(l.Cuenta, l.Auxiliar, l.Tipo_Documento, l.Serie_Documento, l.Numero_Documento);
    auto mes = base().scalar("SELECT MesPro FROM " + db::quoteName(s_.ArchivosEmpresa[18]) + " WHERE BusquedaDoc = ?",
                             {Value(busqueda)});
    if (!mes) return;
    std::string periodo = mes->isNull() ? std::string() : text::trim(mes->toText());
    // A balance row without a month is taken to belong to the processing month.
    if (periodo.empty()) periodo = s_.MesProceso;
    const auto n = common::ValorEntero(periodo);
    if (periodo.size() != 2 || n < 1 || n > 14) return;   // not a period: no table to update
    // Period "03" of year "2024" gives "Tr032024". The name is built from stored data, so the
    // period is checked above and the table has to exist.
    const std::string tabla = "Tr" + periodo + s_.AnoProceso;
    if (!base().hasTable(tabla)) return;
    base().execute("UPDATE " + db::quoteName(tabla) +
                       " SET NDetraccion = ?, FDetraccion = ? WHERE Cuenta = ? AND Auxiliar = ? AND Tipo_Documento = ? "
                       "AND Serie_Documento = ? AND Numero_Documento = ?",
                   {Value(l.NDetraccion), Value(l.FDetraccion), Value(l.Cuenta), Value(l.Auxiliar),
                    Value(l.Tipo_Documento), Value(l.Serie_Documento), Value(l.Numero_Documento)});
}

// Writes the purchase data of the line into the asset's row and returns false, changing nothing,
// when no such asset exists.
bool Posteo::UpdateActivos(const EntradaLinea& e, const std::string& codigo, const std::string& tipo,
                          const std::string& numero) {
    const std::string tabla = db::quoteName(s_.ArchivosEmpresa[shell::tabla::Ac]);
    // The asset the detail form gave back; the first row of the code when it gave no type.
    std::optional<db::Value> id;
    if (!text::trim(tipo).empty())
        id = base().scalar("SELECT IdReg FROM " + tabla + " WHERE Codigo = ? AND Tipo = ? AND Numero = ? ORDER BY IdReg",
                           {Value(codigo), Value(tipo), Value(numero)});
    else
        id = base().scalar("SELECT IdReg FROM " + tabla + " WHERE Codigo = ? ORDER BY IdReg", {Value(codigo)});
    if (!id || id->isNull()) return false;
    // The supplier is looked for among all lines of the voucher, since the asset's own line may
    // have no auxiliary code. Among several codes the highest is taken; with none, the input's
    // code is used.
    auto proveedor = base().scalar("SELECT MAX(Auxiliar) FROM " + db::quoteName(tablaMes()) +
                                       " WHERE TipoNumero = ? AND TRIM(Auxiliar) <> ''",
                                   {Value(cabecera.tipoNumero())});
    const std::string auxiliar = proveedor && !proveedor->isNull() ? proveedor->toText() : e.Auxiliar;
    const bool nacional = e.Moneda.empty() || e.Moneda[0] != 'E';
    // A foreign amount is converted at the line's rate and rounded to two decimals: 10.01 at 3.75
    // is 37.5375 and becomes 37.54. An empty currency counts as national.
    const db::Currency precio =
        nacional ? e.Debe : e.Debe.times(db::Rate::fromDouble(e.Cambio), 2, db::Rounding::HalfAwayFromZero);
    base().execute("UPDATE " + tabla +
                       " SET Auxiliar = ?, Precio = ?, Moneda = ?, Tipo_Documento = ?, Serie_Documento = ?, "
                       "Numero_Documento = ?, Fecha_de_Adquisicion = ? WHERE IdReg = ?",
                   {Value(auxiliar), Value(precio), Value(std::string(nacional ? "N" : "E")), Value(e.TipoDocumento),
                    Value(e.Serie), Value(e.NumeroDocumento), Value(e.FechaDocumento), *id});
    return true;
}

// Looks up a document's date in the balance table under the same kind of key that
// ActualizarDetraccion uses. An unknown document, a null date and a code too long for the key all
// give nullopt, so the caller cannot tell them apart.
std::optional<db::Date> Posteo::FechaDocumentoSaldos(const std::string& cuenta, const std::string& auxiliar,
                                                     const std::string& tipo, const std::string& serie,
                                                     const std::string& numero) {
    std::string busqueda;
    try {
        busqueda = plugins::ClaveSaldos(s_.NivelesCuenta.LongitudCuenta).busquedaDoc(cuenta, auxiliar, tipo, serie, numero);
    } catch (const db::DbError&) {
        return std::nullopt;   // a code too long for a document key names no document
    }
    auto v = base().scalar("SELECT Fecha FROM " + db::quoteName(s_.ArchivosEmpresa[shell::tabla::SN]) +
                               " WHERE BusquedaDoc = ?",
                           {Value(busqueda)});
    if (!v || v->isNull()) return std::nullopt;
    return v->toDate();
}

// Marks the processing month as not verified. A period outside 1 to 14 is passed over without an
// error.
void Posteo::EstampaPeriodos() {
    const auto p = common::ValorEntero(s_.MesProceso);
    if (p < 1 || p > 14) return;
    asientos::MarcarPeriodoSinVerificar(base(), s_.ArchivosEmpresa[13], static_cast<int>(p));
}

// Makes sure the voucher has its one header row and, when data is given, fills it. With nullopt an
// existing row keeps its data, which is how PegarVouchers gets a bare header; repeated calls add
// no second row.
void Posteo::ActualizacionNoDomiciliados(const std::string& tipoNumero, const std::optional<DatosNoDomiciliados>& d) {
    const std::string t = db::quoteName(s_.ArchivoMTrMes);
    const bool existe = base().scalar("SELECT 1 FROM " + t + " WHERE TipoNumero = ?", {Value(tipoNumero)}).has_value();
    if (!existe) base().execute("INSERT INTO " + t + " (TipoNumero) VALUES (?)", {Value(tipoNumero)});
    if (!d) return;
    base().execute("UPDATE " + t +
                       " SET NroFiscalBeneficiario = ?, VinculoContribuyente = ?, RentaBruta = ?, Deduccion = ?, "
                       "RentaNeta = ?, Tasa = ?, ImpuestoRetenido = ?, Convenio = ?, TablaExoneracion = ?, TipoRenta = ?, "
                       "ModalidaddeServicio = ?, AplicacionParrafo = ? WHERE TipoNumero = ?",
                   {Value(d->NroFiscalBeneficiario), Value(d->VinculoContribuyente), Value(d->RentaBruta),
                    Value(d->Deduccion), Value(d->RentaNeta), Value(d->Tasa), Value(d->ImpuestoRetenido),
                    Value(d->Convenio), Value(d->TablaExoneracion), Value(d->TipoRenta), Value(d->ModalidaddeServicio),
                    Value(d->AplicacionParrafo), Value(tipoNumero)});
}

// Clears header rows across the whole month, not for one voucher. A header written before its
// first line would be removed too, so the lines have to be stored first.
void Posteo::EliminarNoDomiciliados() {
    base().execute("DELETE FROM " + db::quoteName(s_.ArchivoMTrMes) + " WHERE TipoNumero NOT IN (SELECT TipoNumero FROM " +
                   db::quoteName(tablaMes()) + ")");
}

// Makes room at a voucher's number by moving it and the numbers that follow up by one, and returns
// the key before it. With vouchers 5, 6 and 20 and room wanted at 5, 6 becomes 7, 5 becomes 6, 20
// stays, and the key of number 4 comes back. A key too short to hold a number is returned
// unchanged.
std::string Posteo::InsertRow(const std::string& tipoNumero) {
    if (tipoNumero.size() < 4) return tipoNumero;
    const std::string tipo = tipoNumero.substr(0, 3);
    const std::string numero = tipoNumero.substr(3);
    const auto desde = common::ValorEntero(numero);
    const std::string t = db::quoteName(tablaMes());
    // Numero is compared as text, which matches numeric order because the numbers are padded with
    // zeros to one width.
    auto st = base().prepare("SELECT DISTINCT Numero, Tipo FROM " + t + " WHERE " + asientos::CondicionSecuencia(tipo) +
                             " AND Numero >= ? ORDER BY Numero, Tipo");
    int i = 1;
    // For purchase types the sequence condition takes no parameter, so the number moves to the
    // first place.
    if (!asientos::TipoCompra(tipo)) st.bind(i++, Value(tipo));
    st.bind(i, Value(numero));
    std::vector<std::pair<std::string, std::int64_t>> claves;   // tipo, numero
    std::int64_t esperado = desde + 1;
    while (st.step()) {
        const std::int64_t n = common::ValorEntero(st.columnText(0));
        if (n > esperado) break;
        claves.emplace_back(st.columnText(1), n);
        ++esperado;
    }
    // Header rows of keys without lines would stand in the way of a shifted voucher.
    EliminarNoDomiciliados();
    auto seis = [](std::int64_t n) { return text::padLeft(std::to_string(n), 6, '0'); };
    // The highest number moves first. Turning 5 into 6 while the old 6 is still there would put
    // both vouchers under one key, and the next update would move them together.
    for (auto it = claves.rbegin(); it != claves.rend(); ++it) {
        const std::string viejo = it->first + seis(it->second);
        const std::string nuevo = it->first + seis(it->second + 1);
        base().execute("UPDATE " + t + " SET Numero = ?, TipoNumero = ? WHERE TipoNumero = ?",
                       {Value(seis(it->second + 1)), Value(nuevo), Value(viejo)});
        // The header row follows its lines to the new key; left behind, it would attach to
        // whichever voucher takes the old number.
        base().execute("UPDATE " + db::quoteName(s_.ArchivoMTrMes) + " SET TipoNumero = ? WHERE TipoNumero = ?",
                       {Value(nuevo), Value(viejo)});
    }
    // The result never goes below number 1, so inserting at "000001" returns that same key.
    return tipo + seis(std::max<std::int64_t>(1, desde - 1));
}

} // namespace vorlan::vouchers
