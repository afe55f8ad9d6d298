#include "Recuperacion.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <tuple>

#include "ZQ0ARCDB/Archivodb.h"
#include "asientos/Destinos.h"
#include "asientos/Numeracion.h"
#include "asientos/SaldosVacios.h"
#include "asientos/Transaccion.h"
#include "common/Mensajes.h"
#include "common/NombresTablas.h"
#include "common/clsCadenas.h"
#include "database/TablasEmpresa.h"
#include "db/date.h"
#include "db/error.h"
#include "db/text.h"

namespace vorlan::recovery {

using db::Currency;
using db::Database;
using db::Date;
using db::DbError;
using db::Value;
namespace jet = db::jet;
namespace text = db::text;
namespace tabla = shell::tabla;

namespace {

constexpr const char* Marca = "VR999999";
constexpr const char* MarcaVacia = "00000000000000";

std::string q(const std::string& n) { return db::quoteName(n); }

// Period p's (1..14) debit (lado 0) or credit column, quoted; "E" in front for the foreign name
// of the budget tables.
std::string columna(int p, int lado, const char* prefijo = "") {
    return q(std::string(prefijo) + plugins::columnaPeriodo(p, lado));
}

int numeroPeriodo(const std::string& mes) {
    if (!common::EsMesProceso(mes)) throw DbError(jet::General, "Periodo no válido: '" + mes + "'.");
    return std::stoi(mes);
}

std::string dosDigitos(int k) { return (k < 10 ? "0" : "") + std::to_string(k); }

bool empiezaCon(const std::string& s, char c) { return !s.empty() && s.front() == c; }

std::string textoDe(const db::Statement& st, int i) { return st.isNull(i) ? std::string() : st.columnText(i); }

// The last stored date text a date column held and its display: the lines of a voucher share
// their dates.
struct UltimaFecha {
    std::string crudo, vista;
};

// A date column as "DD/MM/YYYY".
std::string fechaDe(const db::Statement& st, int i, UltimaFecha& ultima) {
    if (st.isNull(i)) return {};
    const std::string_view crudo = st.columnView(i);
    if (!ultima.crudo.empty() && crudo == ultima.crudo) return ultima.vista;
    const bool iso = crudo.size() >= 10 && crudo[4] == '-' && crudo[7] == '-';
    std::string texto(crudo);   // the view ends when the column is read again
    std::string vista = st.column(i).toDate().display();
    if (iso) ultima = {std::move(texto), vista};
    return vista;
}

// The ISO date of a "DD/MM/YYYY" text; empty when it is not a date. The last one is kept.
std::string isoDe(const std::string& fecha) {
    thread_local std::pair<std::string, std::string> ultima{"", ""};   // {text, ISO date}
    if (!fecha.empty() && fecha == ultima.first) return ultima.second;
    auto d = Date::parse(text::trim(fecha));
    std::string iso = d ? Date::make(d->year(), d->month(), d->day())->iso() : std::string();
    ultima = {fecha, iso};
    return iso;
}

// The columns a month is read with, in the order leerMes takes them.
constexpr const char* ColumnasMes =
    "Registro, Tipo, Numero, TipoNumero, Cuenta, Auxiliar, Centro_de_Costo, Tipo_Documento, Serie_Documento,"
    " Numero_Documento, Moneda, Cambio, Codigo_Referencia, Serie_Referencia, Numero_Referencia, Denominacion,"
    " Intangible, Tipo_Accion, Activo, Tipo_Activo, Numero_Activo, Detalle, Nro_Al, Mes, Grupo, Abreviatura,"
    " Fecha_Documento, Vencimiento, Tipo_de_Cambio, Cantidad, Debe, Haber, DebeMN, DebeME, HaberMN, HaberME, Valor,"
    " NPresupuesto, Chain, ORDEN, ORDENId";

// The columns the preparation writes, as a tuple to tell a changed line.
auto escritos(const LineaMes& l) {
    return std::tie(l.Cuenta, l.Auxiliar, l.Cambio, l.Tipo_de_Cambio, l.Numero_Documento, l.Serie_Documento,
                    l.Numero_Referencia, l.Serie_Referencia, l.DebeMN, l.DebeME, l.HaberMN, l.HaberME, l.TipoNumero,
                    l.Mes, l.ORDEN, l.Nro_Al);
}

// Those of them that the journal's indexes hold: a line whose change leaves them as they were is
// rewritten without touching its index entries.
auto indexados(const LineaMes& l) {
    return std::tie(l.Cuenta, l.Auxiliar, l.Numero_Documento, l.Serie_Documento, l.TipoNumero, l.ORDEN);
}

// Copies the written columns of `desde` into `a` (whose strings keep their room).
void copiarEscritos(const LineaMes& desde, LineaMes& a) {
    std::tie(a.Cuenta, a.Auxiliar, a.Cambio, a.Tipo_de_Cambio, a.Numero_Documento, a.Serie_Documento,
             a.Numero_Referencia, a.Serie_Referencia, a.DebeMN, a.DebeME, a.HaberMN, a.HaberME, a.TipoNumero, a.Mes,
             a.ORDEN, a.Nro_Al) = escritos(desde);
}

} // namespace

// ------------------------------------------------------------------------------- preparation

std::string ContextoPreparacion::clave(const std::string& cuenta) { return text::upper(text::trim(cuenta)); }

std::string CuentaCompanera(const LineaMes& l, const std::unordered_map<std::int64_t, std::string>& cuentas) {
    if (!text::trim(l.Centro_de_Costo).empty()) return {};
    if (!empiezaCon(l.Cuenta, '6') && !empiezaCon(l.Cuenta, '9')) return {};
    if (l.Chain != 0 && l.Nro_Al.empty()) {
        auto it = cuentas.find(l.Chain);
        if (it != cuentas.end() && (empiezaCon(it->second, '6') || empiezaCon(it->second, '9'))) return it->second;
    }
    if (!text::trim(l.Nro_Al).empty()) return l.Nro_Al;
    return {};
}

void NormalizarLinea(LineaMes& l, const std::string& companera, const ContextoPreparacion& c) {
    if (empiezaCon(l.Tipo, '8')) return;
    auto tasa = c.tasas.find(isoDe(l.Fecha_Documento));
    if (tasa == c.tasas.end()) return;
    const bool tipo991 = text::trim(l.Tipo) == "991";
    double r = 0;
    if (l.Cambio == "C") {
        r = tasa->second.Compra;
    } else if (l.Cambio == "V") {
        r = tasa->second.Venta;
    } else if (l.Cambio == "E" || l.Cambio.empty()) {
        // A special rate is the line's own; a special line without rate takes the selling rate,
        // but for a foreign one, which the journal holds as an adjustment of its national amounts
        // (asientos::AjusteNacional): that is what it posted, and stays.
        if (tipo991 || l.Tipo_de_Cambio != 0) return;
        if (asientos::AjusteNacional(l.Tipo, l.Moneda, l.Cambio, l.Tipo_de_Cambio)) return;
        l.Cambio = "V";
        r = tasa->second.Venta;
    } else {
        // Another kind keeps a rate of its own; without one it takes the selling rate.
        if (tipo991 || l.Tipo_de_Cambio != 0) return;
        r = tasa->second.Venta;
    }

    l.Cuenta = text::padRight(text::trim(l.Cuenta), static_cast<std::size_t>(c.longCta));
    // An automatic line at the rate it was written with keeps its share of the split line in both
    // currencies (the rule applied to the share alone would miss it by a cent).
    const bool mismaTasa = l.Chain != 0 && db::Rate::fromDouble(l.Tipo_de_Cambio) == db::Rate::fromDouble(r);
    l.Tipo_de_Cambio = r;
    if (text::trim(l.Numero_Documento).empty()) {
        auto cta = c.cuentaCorriente.find(ContextoPreparacion::clave(l.Cuenta));
        if (cta != c.cuentaCorriente.end() && cta->second) l.Numero_Documento = "999999999999";
    }
    if (mismaTasa) {
    } else if (l.Moneda == "N") {
        l.DebeMN = l.Debe;
        l.HaberMN = l.Haber;
        l.DebeME = plugins::importesLinea(l.Debe, "N", r).extranjera;
        l.HaberME = plugins::importesLinea(l.Haber, "N", r).extranjera;
    } else if (l.Moneda == "E") {
        l.DebeME = l.Debe;
        l.HaberME = l.Haber;
        l.DebeMN = plugins::importesLinea(l.Debe, "E", r).nacional;
        l.HaberMN = plugins::importesLinea(l.Haber, "E", r).nacional;
    }
    if (empiezaCon(l.Cuenta, '6') && empiezaCon(l.Centro_de_Costo, '9')) l.Nro_Al = l.Cuenta;
    else if (text::trim(l.Nro_Al).empty() && empiezaCon(text::trim(companera), '9')) l.Nro_Al = companera;
}

namespace {

// Prepares line `l`, the `orden`-th of its voucher, as PrepararLineas says.
void prepararLinea(LineaMes& l, std::int64_t orden, const std::string& companera, const ContextoPreparacion& c) {
    if (text::trim(l.Auxiliar).empty()) l.Auxiliar.assign(11, ' ');
    l.TipoNumero = l.Tipo + l.Numero;
    l.Numero_Documento = text::trim(l.Numero_Documento);
    l.Serie_Documento = text::trim(l.Serie_Documento);
    l.Numero_Referencia = text::trim(l.Numero_Referencia);
    l.Serie_Referencia = text::trim(l.Serie_Referencia);
    l.ORDENId = orden;
    l.ORDEN = orden;
    l.Mes = c.mesProceso;
    NormalizarLinea(l, companera, c);
}

} // namespace

std::vector<std::string> PrepararLineas(std::vector<LineaMes>& lineas, const ContextoPreparacion& c, bool reescribir) {
    std::unordered_map<std::int64_t, std::string> cuentas;
    cuentas.reserve(lineas.size());
    for (const auto& l : lineas) cuentas.emplace(l.Registro, l.Cuenta);
    std::vector<std::string> companeras;
    companeras.reserve(lineas.size());
    for (const auto& l : lineas) companeras.push_back(CuentaCompanera(l, cuentas));
    if (!reescribir) return companeras;

    std::size_t i = 0;
    while (i < lineas.size()) {
        const std::string voucher = lineas[i].TipoNumero;
        std::int64_t n = 0;
        for (; i < lineas.size() && lineas[i].TipoNumero == voucher; ++i) prepararLinea(lineas[i], ++n, companeras[i], c);
    }
    return companeras;
}

// ------------------------------------------------------------------------------------ the run

struct RecuperacionSaldos::Plan {
    std::unordered_map<std::string, bool> ctaCte;   // current-account flag, by ContextoPreparacion::clave
};

RecuperacionSaldos::RecuperacionSaldos(shell::Sesion& s, Avance& avance) : s_(s), avance_(avance) {}

RecuperacionSaldos::~RecuperacionSaldos() = default;

std::string RecuperacionSaldos::tabla(int indice) const {
    const std::string& n = s_.ArchivosEmpresa[static_cast<std::size_t>(indice)];
    if (!db::isValidName(n)) throw DbError(jet::General, "Nombre de tabla no válido: '" + n + "'.");
    return n;
}

bool RecuperacionSaldos::TablasEnUso() {
    try {
        auto tx = s_.BaseEmpresa.transaction();
        tx.rollback();
        return false;
    } catch (const DbError& e) {
        if (jet::isLockConflict(e.code())) app::ShowStandardMessage(20);
        else app::MsgError(e.what());
        return true;
    } catch (const std::exception& e) {
        app::MsgError(e.what());
        return true;
    }
}

void RecuperacionSaldos::configurarMotor() {
    const auto& n = s_.NivelesCuenta;
    asientos::ConfigurarMotor(motor_, {&s_.BaseEmpresa, n.Niveles, n.INiveles, n.ENiveles, n.LongitudCuenta,
                                       n.LongitudIngresos, n.LongitudEgresos, s_.MesProceso, s_.AnoProceso,
                                       tabla(tabla::Pl), tabla(tabla::Sa), tabla(tabla::Ex), tabla(tabla::SN),
                                       tabla(tabla::SE), tabla(tabla::AN), tabla(tabla::AE), tabla(tabla::El),
                                       tabla(tabla::Pr)});
}

void RecuperacionSaldos::cargarPlan() {
    plan_ = std::make_unique<Plan>();
    auto st = s_.BaseEmpresa.prepare("SELECT Cuenta, CtaCte FROM " + q(tabla(tabla::Pl)));
    while (st.step())
        plan_->ctaCte.try_emplace(ContextoPreparacion::clave(textoDe(st, 0)), !st.isNull(1) && st.column(1).toInt() == 1);
}

ContextoPreparacion RecuperacionSaldos::contextoPreparacion() {
    if (!plan_) cargarPlan();
    ContextoPreparacion c;
    c.longCta = s_.NivelesCuenta.LongitudCuenta;
    c.mesProceso = s_.MesProceso;
    c.cuentaCorriente = plan_->ctaCte;
    const std::string ca = tabla(tabla::Ca);
    if (s_.BaseEmpresa.hasTable(ca)) {
        auto st = s_.BaseEmpresa.prepare("SELECT Fecha, Compra, Venta FROM " + q(ca));
        while (st.step()) {
            if (st.isNull(0)) continue;
            const Date d = st.column(0).toDate();
            c.tasas.try_emplace(Date::make(d.year(), d.month(), d.day())->iso(),
                                ContextoPreparacion::Tasa{st.isNull(1) ? 0.0 : st.columnDouble(1),
                                                          st.isNull(2) ? 0.0 : st.columnDouble(2)});
        }
    }
    return c;
}

void RecuperacionSaldos::avanzar(int hecho, int total, bool forzar) {
    const auto ahora = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    if (!forzar && ahora - ultimoAvance_ < 100) return;
    ultimoAvance_ = ahora;
    const int maximo = total + 1;
    avance_.Barra(1, maximo, std::min(hecho, maximo));
    avance_.Detalle(std::to_string(static_cast<long long>(hecho) * 100 / maximo) + "% Completado");
    avance_.Refrescar();
}

// ----------------------------------------------------------------------- clearing and pruning

void RecuperacionSaldos::BorrarSaldosPeriodo(const std::string& mes) {
    const int p = numeroPeriodo(mes);
    avance_.Estado("Borrando Saldos...");
    avance_.Titulo("Borrando Saldos...");
    avance_.Detalle("");
    avance_.Refrescar();
    Database& db = s_.BaseEmpresa;
    auto tx = db.transaction();
    const std::string asignacion = " SET " + columna(p, 0) + " = 0, " + columna(p, 1) + " = 0";
    for (int t : {tabla::Sa, tabla::SN, tabla::AN, tabla::Ex, tabla::SE, tabla::AE})
        db.execute("UPDATE " + q(tabla(t)) + asignacion);
    BorrarPresupuestoPeriodo(mes);
    tx.commit();
    avance_.Barra(0, 100, 2);
    avance_.Detalle("2% Completado");
}

void RecuperacionSaldos::BorrarPresupuestoPeriodo(const std::string& mes) {
    const int p = numeroPeriodo(mes);
    Database& db = s_.BaseEmpresa;
    auto tx = db.transaction();
    for (auto [t, largo] : {std::pair{tabla::Pr, s_.NivelesCuenta.LongitudEgresos},
                            std::pair{tabla::El, s_.NivelesCuenta.LongitudIngresos}}) {
        const std::string nombre = q(tabla(t));
        const std::string resumen = " WHERE Longitud <> " + std::to_string(largo);
        db.execute("UPDATE " + nombre + " SET " + columna(p, 1) + " = 0, " + columna(p, 1, "E") + " = 0");
        db.execute("UPDATE " + nombre + " SET " + columna(p, 0) + " = 0, " + columna(p, 0, "E") + " = 0" + resumen);
    }
    tx.commit();
}

void RecuperacionSaldos::EliminarCeros() {
    avance_.Estado("Eliminando Ceros...");
    Database& db = s_.BaseEmpresa;
    auto tx = db.transaction();
    for (int t : {tabla::Sa, tabla::Ex, tabla::SN, tabla::SE, tabla::AN, tabla::AE})
        db.execute("DELETE FROM " + q(tabla(t)) + " WHERE " + asientos::CondicionSinSaldo(db, tabla(t)));
    tx.commit();
}

// ------------------------------------------------------------------------------ journal table

void RecuperacionSaldos::ReconstruirIndices() {
    avance_.Estado("Verificando files");
    Database& db = s_.BaseEmpresa;
    const std::string tr = s_.ArchivoTrMes;
    if (!db::isValidName(tr)) throw DbError(jet::General, "Nombre de tabla no válido: '" + tr + "'.");
    // Indexes that stand as the journal's model has them are kept: the engine keeps every index
    // in step with its rows, so only a missing or different one is (re)built.
    plugins::RecrearIndices(s_.BaseSistemaLocal, "xCtbTra", db, tr);
}

namespace {

// Reads the current row of a statement over ColumnasMes into `l` (whose strings keep their room).
void leerFila(const db::Statement& st, const std::string& tr, LineaMes& l) {
    auto entero = [&](int i) { return st.isNull(i) ? std::int64_t{0} : st.columnInt(i); };
    auto real = [&](int i) { return st.isNull(i) ? 0.0 : st.columnDouble(i); };
    int i = 0;
    l.Registro = entero(i++);
    for (std::string* t : {&l.Tipo, &l.Numero, &l.TipoNumero, &l.Cuenta, &l.Auxiliar, &l.Centro_de_Costo,
                           &l.Tipo_Documento, &l.Serie_Documento, &l.Numero_Documento, &l.Moneda, &l.Cambio,
                           &l.Codigo_Referencia, &l.Serie_Referencia, &l.Numero_Referencia, &l.Denominacion,
                           &l.Intangible, &l.Tipo_Accion, &l.Activo, &l.Tipo_Activo, &l.Numero_Activo, &l.Detalle,
                           &l.Nro_Al, &l.Mes, &l.Grupo, &l.Abreviatura}) {
        t->assign(st.columnView(i));   // NULL reads as empty; the string keeps its room
        ++i;
    }
    thread_local UltimaFecha documento, vencimiento;
    l.Fecha_Documento = fechaDe(st, i++, documento);
    l.Vencimiento = fechaDe(st, i++, vencimiento);
    try {
        l.Tipo_de_Cambio = st.isNull(i) ? 0.0 : st.column(i).toDouble();
    } catch (const std::invalid_argument&) {
        throw DbError(jet::General, "La línea " + std::to_string(l.Registro) + " de " + tr + " (voucher " + l.Tipo +
                                        l.Numero + ", cuenta " + text::trim(l.Cuenta) +
                                        ") tiene un tipo de cambio que no es un número: '" + st.column(i).toText() +
                                        "'.");
    }
    ++i;
    l.Cantidad = real(i++);
    for (Currency* c : {&l.Debe, &l.Haber, &l.DebeMN, &l.DebeME, &l.HaberMN, &l.HaberME, &l.Valor})
        *c = st.columnCurrency(i++);
    l.NPresupuesto = entero(i++);
    l.Chain = entero(i++);
    l.ORDEN = entero(i++);
    l.ORDENId = entero(i++);
}

} // namespace

std::vector<LineaMes> LeerLineasMes(Database& db, const std::string& tr, const std::optional<std::string>& tipoNumero) {
    std::vector<LineaMes> lineas;
    if (!db::isValidName(tr)) throw DbError(jet::General, "Nombre de tabla no válido: '" + tr + "'.");
    auto st = db.prepare(std::string("SELECT ") + ColumnasMes + " FROM " + q(tr) +
                         (tipoNumero ? " WHERE TipoNumero = ?1 ORDER BY Registro" : " ORDER BY TipoNumero, ORDEN, Registro"));
    if (tipoNumero) st.bind(1, Value(*tipoNumero));
    while (st.step()) leerFila(st, tr, lineas.emplace_back());
    return lineas;
}

// A line the preparation changed: the columns it writes, and whether one that the journal's
// indexes hold is among the changed ones.
struct RecuperacionSaldos::LineaCambiada {
    std::int64_t Registro = 0;
    std::string Cuenta, Auxiliar, Cambio, Numero_Documento, Serie_Documento, Numero_Referencia, Serie_Referencia,
        TipoNumero, Mes, Nro_Al;
    double Tipo_de_Cambio = 0;
    Currency DebeMN, DebeME, HaberMN, HaberME;
    std::int64_t ORDEN = 0;
    bool indices = false;
    LineaCambiada(const LineaMes& l, bool cambianIndices)
        : Registro(l.Registro), Cuenta(l.Cuenta), Auxiliar(l.Auxiliar), Cambio(l.Cambio),
          Numero_Documento(l.Numero_Documento), Serie_Documento(l.Serie_Documento),
          Numero_Referencia(l.Numero_Referencia), Serie_Referencia(l.Serie_Referencia), TipoNumero(l.TipoNumero),
          Mes(l.Mes), Nro_Al(l.Nro_Al), Tipo_de_Cambio(l.Tipo_de_Cambio), DebeMN(l.DebeMN), DebeME(l.DebeME),
          HaberMN(l.HaberMN), HaberME(l.HaberME), ORDEN(l.ORDEN), indices(cambianIndices) {}
};

void RecuperacionSaldos::escribirCambios(const std::vector<LineaCambiada>& cambios) {
    auto& todo = s_.BaseEmpresa.cached(
        "UPDATE " + q(s_.ArchivoTrMes) +
        " SET Cuenta = ?1, Auxiliar = ?2, Cambio = ?3, Tipo_de_Cambio = ?4, Numero_Documento = ?5,"
        " Serie_Documento = ?6, Numero_Referencia = ?7, Serie_Referencia = ?8, DebeMN = ?9, DebeME = ?10,"
        " HaberMN = ?11, HaberME = ?12, TipoNumero = ?13, Mes = ?14, ORDEN = ?15, ORDENId = ?15, Nro_Al = ?16"
        " WHERE Registro = ?17");
    // The same without the indexed columns, for a line whose indexed columns stay as they are.
    auto& resto = s_.BaseEmpresa.cached(
        "UPDATE " + q(s_.ArchivoTrMes) +
        " SET Cambio = ?3, Tipo_de_Cambio = ?4, Numero_Referencia = ?7, Serie_Referencia = ?8, DebeMN = ?9,"
        " DebeME = ?10, HaberMN = ?11, HaberME = ?12, Mes = ?14, ORDENId = ?15, Nro_Al = ?16 WHERE Registro = ?17");
    for (const LineaCambiada& l : cambios) {
        auto& st = l.indices ? todo : resto;
        if (l.indices) {
            st.bindText(1, l.Cuenta);
            st.bindText(2, l.Auxiliar);
            st.bindText(5, l.Numero_Documento);
            st.bindText(6, l.Serie_Documento);
            st.bindText(13, l.TipoNumero);
        }
        st.bindText(3, l.Cambio);
        st.bind(4, Value(l.Tipo_de_Cambio));
        st.bindText(7, l.Numero_Referencia);
        st.bindText(8, l.Serie_Referencia);
        st.bind(9, Value(l.DebeMN));
        st.bind(10, Value(l.DebeME));
        st.bind(11, Value(l.HaberMN));
        st.bind(12, Value(l.HaberME));
        st.bindText(14, l.Mes);
        st.bind(15, Value(static_cast<long long>(l.ORDEN)));
        st.bindText(16, l.Nro_Al);
        st.bind(17, Value(static_cast<long long>(l.Registro)));
        st.run();
    }
}

// ------------------------------------------------------------------------- recomputation

// The lines of the month that head a chain: their account and cost centre, by Registro.
struct RecuperacionSaldos::Cabezas {
    std::unordered_map<std::int64_t, std::string> cuentas;
    std::unordered_map<std::int64_t, std::string> centros;
    // The companion of a line's class 6 / class 9 pair: the one rule of posting.
    std::string companera(const LineaMes& l) const {
        if (l.Chain == 0) return {};
        const auto cuenta = cuentas.find(l.Chain);
        if (cuenta == cuentas.end()) return {};
        return asientos::CompaneraCadena(l.Chain, cuenta->second, centros.at(l.Chain));
    }
};

std::int64_t RecuperacionSaldos::recorrerMes(const std::function<void(LineaMes&, const Cabezas&)>& cada) {
    return recorrerMes(s_.ArchivoTrMes, cada);
}

std::int64_t RecuperacionSaldos::recorrerMes(const std::string& tr,
                                             const std::function<void(LineaMes&, const Cabezas&)>& cada) {
    Database& db = s_.BaseEmpresa;
    if (!db::isValidName(tr)) throw DbError(jet::General, "Nombre de tabla no válido: '" + tr + "'.");
    Cabezas cabezas;
    {
        auto st = db.prepare("SELECT Registro, Cuenta, Centro_de_Costo FROM " + q(tr) + " WHERE Registro IN"
                             " (SELECT Chain FROM " + q(tr) + " WHERE Chain <> 0)");
        while (st.step()) {
            cabezas.cuentas.emplace(st.columnInt(0), textoDe(st, 1));
            cabezas.centros.emplace(st.columnInt(0), textoDe(st, 2));
        }
    }
    auto st = db.prepare(std::string("SELECT ") + ColumnasMes + " FROM " + q(tr) + " ORDER BY TipoNumero, ORDEN, Registro");
    LineaMes l;
    std::int64_t n = 0;
    while (st.step()) {
        leerFila(st, tr, l);
        cada(l, cabezas);
        ++n;
    }
    return n;
}

void RecuperacionSaldos::QuitarCantidadesPeriodo() {
    auto tx = s_.BaseEmpresa.transaction();
    motor_.tcMespro(s_.MesProceso);
    plugins::UDSaldosCTB::Acumulador quitar(motor_);
    plugins::LineaSaldos p;
    recorrerMes([&](LineaMes& l, const Cabezas& cabezas) {
        asientos::PostingsDe(l, cabezas.companera(l), 1, p, [&](plugins::LineaSaldos& q) {
            if (q.Especial || (q.Cantidad == 0 && q.Valor.isZero())) return;
            // An amount of 0 on the same side leaves every amount as it is; the quantity and value,
            // negated (and turned once more where the amount was negative), take the line's own out.
            const bool negativo = q.Importe < Currency();
            q.Cantidad = negativo ? q.Cantidad : -q.Cantidad;
            q.Valor = negativo ? q.Valor : -q.Valor;
            q.Importe = Currency();
            q.ImporteMN.reset();
            q.ImporteME.reset();
            quitar.Agregar(q);
        });
    });
    quitar.Escribir();
    tx.commit();
}

void RecuperacionSaldos::DocumentosDePeriodosPosteriores() {
    const int desde = numeroPeriodo(s_.MesProceso);
    Database& db = s_.BaseEmpresa;
    auto tx = db.transaction();
    plugins::LineaSaldos p;
    for (int k = desde + 1; k <= 14; ++k) {
        const std::string tr = common::NombreTablaMes("Tr", dosDigitos(k), s_.AnoProceso);
        if (!db.hasTable(tr)) continue;
        // Each line again, with nothing to add: its document row takes the line's descriptive
        // columns as when the periods are posted in their order.
        motor_.tcMespro(dosDigitos(k));
        plugins::UDSaldosCTB::Acumulador documentos(motor_, true);
        recorrerMes(tr, [&](LineaMes& l, const Cabezas&) {
            asientos::PostingsDe(l, {}, 1, p, [&](plugins::LineaSaldos& q) {
                q.Importe = Currency();
                q.ImporteMN.reset();
                q.ImporteME.reset();
                q.Cantidad = 0;
                q.Valor = Currency();
                documentos.Agregar(q);
            });
        });
        documentos.Escribir();
    }
    motor_.tcMespro(s_.MesProceso);
    tx.commit();
}

void RecuperacionSaldos::CalcularSaldosMes(bool bloqueado) {
    Database& db = s_.BaseEmpresa;
    const std::string tr = s_.ArchivoTrMes;
    if (!db::isValidName(tr)) throw DbError(jet::General, "Nombre de tabla no válido: '" + tr + "'.");
    const auto cuenta = db.scalar("SELECT COUNT(*) FROM " + q(tr));
    const int n = cuenta ? static_cast<int>(cuenta->toInt()) : 0;
    if (n == 0) return;
    const ContextoPreparacion c = contextoPreparacion();
    avance_.Barra(1, n + 1, 1);
    avance_.Titulo("Transacciones a Procesar : " + std::to_string(n));
    avance_.Detalle("0% Completado");
    avance_.Estado("Calculando Saldos...");
    avance_.Refrescar();

    auto tx = db.transaction();
    motor_.tcMespro(s_.MesProceso);
    motor_.tcAnoPro(s_.AnoProceso);
    // One read of the month: each line is prepared, kept when the preparation changed it, and
    // posted into memory; then the changed lines and every balance row are written once.
    std::optional<plugins::UDSaldosCTB::Acumulador> delMes;
    if (cuentasAno_) cuentasAno_->TomarPeriodo();
    else delMes.emplace(motor_);
    plugins::UDSaldosCTB::Acumulador& saldos = cuentasAno_ ? *cuentasAno_ : *delMes;
    std::vector<LineaCambiada> cambios;
    LineaMes antes;
    plugins::LineaSaldos p;
    std::string voucher;
    std::int64_t orden = 0;
    int hechas = 0;
    recorrerMes([&](LineaMes& l, const Cabezas& cabezas) {
        if (!bloqueado) {
            copiarEscritos(l, antes);
            if (hechas == 0 || l.TipoNumero != voucher) {
                voucher = l.TipoNumero;
                orden = 0;
            }
            prepararLinea(l, ++orden, CuentaCompanera(l, cabezas.cuentas), c);
            if (escritos(l) != escritos(antes)) cambios.emplace_back(l, indexados(l) != indexados(antes));
        }
        asientos::PostingsDe(l, cabezas.companera(l), 1, p, [&](plugins::LineaSaldos& q) { saldos.Agregar(q); });
        avanzar(++hechas, n);
    });
    escribirCambios(cambios);
    if (cuentasAno_) saldos.EscribirPeriodo();
    else saldos.Escribir();
    avanzar(n, n, true);
    tx.commit();
}

// ------------------------------------------------------------------------------------ budget

void RecuperacionSaldos::CalcularSaldosPresupuesto() {
    avance_.Estado("Cálculo de Saldos...");
    Database& db = s_.BaseEmpresa;
    auto tx = db.transaction();
    // Every summary row's budgeted columns are rebuilt from its leaves: zeroed first, so that
    // the roll-up never adds onto an earlier one.
    std::string ceros;
    for (const char* prefijo : {"", "E"})
        for (int p = 1; p <= 13; ++p) ceros += (ceros.empty() ? "" : ", ") + columna(p, 0, prefijo) + " = 0";
    struct Arbol {
        int t;
        int largo;
        const char* titulo;
        bool ingreso;
    };
    for (const Arbol& a : {Arbol{tabla::El, s_.NivelesCuenta.LongitudIngresos, "Presupuesto Ingresos...", true},
                           Arbol{tabla::Pr, s_.NivelesCuenta.LongitudEgresos, "Presupuesto Egresos...", false}}) {
        avance_.Titulo(a.titulo);
        const std::string nombre = tabla(a.t);
        db.execute("UPDATE " + q(nombre) + " SET " + ceros + " WHERE Longitud <> ?1", {Value(a.largo)});
        std::vector<std::string> hojas;
        {
            auto st = db.prepare("SELECT Presupuesto FROM " + q(nombre) + " WHERE Longitud = ?1");
            st.bind(1, Value(a.largo));
            while (st.step()) hojas.push_back(textoDe(st, 0));
        }
        const int total = static_cast<int>(hojas.size());
        for (int i = 0; i < total; ++i) {
            if (a.ingreso) motor_.UpDateSaldoElementoIngreso(0, hojas[static_cast<std::size_t>(i)], nombre, nombre);
            else motor_.UpDateSaldoElementoEgreso(0, hojas[static_cast<std::size_t>(i)], nombre, nombre);
            avanzar(i + 1, total + 1, i + 1 == total);
        }
    }
    tx.commit();
}

// ------------------------------------------------------------------------ destination lines

void RecuperacionSaldos::RegenerarAsientosDestino() {
    Database& db = s_.BaseEmpresa;
    const std::string tr = s_.ArchivoTrMes;
    if (!db::isValidName(tr)) throw DbError(jet::General, "Nombre de tabla no válido: '" + tr + "'.");
    auto tx = db.transaction();
    const std::string mpl = tabla(tabla::MPl);
    const std::string noAjuste = " AND substr(COALESCE(Tipo, ''), 1, 1) <> '9'";
    if (db.hasTable(mpl))
        db.execute("DELETE FROM " + q(tr) + " WHERE Cuenta IN (SELECT Cuenta FROM " + q(mpl) + ")" + noAjuste);
    db.execute("DELETE FROM " + q(tr) + " WHERE COALESCE(Chain, 0) <> 0" + noAjuste);

    // The lines are written as the voucher window writes them: each typed line followed by its
    // destination lines, the voucher's lines numbered in that order.
    const std::vector<asientos::LineaDiario> lineas = asientos::LeerLineas(db, tr, " ORDER BY TipoNumero, ORDEN, Registro");
    if (!lineas.empty() && db.hasTable(mpl)) {
        const int n = static_cast<int>(lineas.size());
        avance_.Titulo("Transacciones a Procesar : " + std::to_string(n));
        avance_.Detalle("0% Completado");
        avance_.Estado("Verificando Transferencias...");
        asientos::ExpansorDestinos expansor({&db, tr, tabla(tabla::Pl), mpl, s_.NivelesCuenta.LongitudCuenta,
                                             s_.UsuarioActual, s_.MesProceso});
        auto& orden = db.cached("UPDATE " + q(tr) + " SET ORDEN = ?1, ORDENId = ?1 WHERE Registro = ?2");
        std::string voucher;
        std::int32_t numero = 0;
        int hecho = 0;
        for (const auto& l : lineas) {
            if (empiezaCon(l.Tipo, '9')) continue;
            avanzar(++hecho, n);
            if (l.TipoNumero != voucher) {
                voucher = l.TipoNumero;
                numero = 0;
            }
            if (l.ORDEN != ++numero || l.ORDENId != numero) {
                orden.bindAll({Value(numero), Value(l.Registro)});
                orden.run();
                orden.reset();
            }
            contadorOrden_ += expansor.Expandir(l, [&] { return ++numero; }, {});
        }
    }
    tx.commit();
}

// ------------------------------------------------------------------------------------- driver

ResultadoRecuperacion RecuperacionSaldos::Ejecutar(const OpcionesRecuperacion& o) {
    ResultadoRecuperacion r;
    Database& db = s_.BaseEmpresa;
    // The session's period and journal table come back on every exit.
    struct Restaurar {
        shell::Sesion& s;
        std::string mes, tr;
        ~Restaurar() {
            s.MesProceso = mes;
            s.ArchivoTrMes = tr;
        }
    } restaurar{s_, s_.MesProceso, s_.ArchivoTrMes};
    const int ultimo = numeroPeriodo(s_.MesProceso);
    const std::string ano = s_.AnoProceso;

    std::optional<db::Transaction> tx;
    try {
        tx.emplace(db.transaction());
    } catch (const DbError& e) {
        if (!jet::isLockConflict(e.code())) throw;
        app::ShowStandardMessage(20);
        r.error = app::TextoMensajeEstandar(20);
        return r;
    }
    try {
        configurarMotor();
        cargarPlan();
        contadorOrden_ = 0;
        int primero = ultimo;
        if (o.hastaEsteMes) {
            primero = 1;
            avance_.Estado("Borrando Saldos Anteriores");
            if (!s_.GestorBases) throw DbError(jet::General, "No está disponible el gestor de bases de datos.");
            const std::pair<int, const char*> tablas[] = {{tabla::Sa, "xCtbSal"},  {tabla::Ex, "xCtbSal"},
                                                          {tabla::SN, "xCtbNum"},  {tabla::SE, "xCtbNum"},
                                                          {tabla::AN, "xCtbSAct"}, {tabla::AE, "xCtbSAct"}};
            // Dropped and made again from their models, inside the run's transaction.
            for (const auto& [t, modelo] : tablas)
                if (db.hasTable(tabla(t))) db.dropTable(tabla(t));
            for (const auto& [t, modelo] : tablas)
                if (s_.GestorBases->CopyStructCTB(s_.BaseSistemaLocal, db, modelo, tabla(t), true,
                                                  s_.NivelesCuenta.LongitudCuenta) == 0)
                    throw DbError(jet::General, std::string("Problemas en ") +
                                                    (t == tabla::SN || t == tabla::SE ? "Saldos de Documentos" : "Saldos"));
            for (int k = 1; k <= ultimo; ++k) BorrarPresupuestoPeriodo(dosDigitos(k));
        }

        auto leida = db.scalar("SELECT Nombre FROM " + q(tabla(tabla::Gr)) + " WHERE PrefijoCodigo = ?1", {Value(Marca)});
        std::string marca = leida && !leida->isNull() ? leida->toText() : MarcaVacia;
        if (text::trim(marca).size() != 14) marca = MarcaVacia;
        marca = text::trim(marca);

        if (o.hastaEsteMes) cuentasAno_ = std::make_unique<plugins::UDSaldosCTB::Acumulador>(motor_);
        for (int k = primero; k <= ultimo; ++k) {
            const std::string mes = dosDigitos(k);
            avance_.Caption("Recuperación de Saldos " + common::clsCadenas::NombreMes(k - 1) + " " + ano);
            s_.MesProceso = mes;
            motor_.tcMespro(mes);
            motor_.tcAnoPro(ano);
            const bool bloqueado = asientos::LeerBloqueo(db, ano, mes) == 1;
            s_.ArchivoTrMes = common::NombreTablaMes("Tr", mes, ano);
            if (!o.hastaEsteMes) {
                if (db.hasTable(s_.ArchivoTrMes)) QuitarCantidadesPeriodo();
                BorrarSaldosPeriodo(mes);
                EliminarCeros();
            }
            if (db.hasTable(s_.ArchivoTrMes)) {
                if (bloqueado) {
                    r.periodosBloqueados.push_back(common::clsCadenas::NombreMes(k - 1));
                } else {
                    if (o.amarres) RegenerarAsientosDestino();
                    ReconstruirIndices();
                }
                CalcularSaldosMes(bloqueado);
            }
            if (!o.hastaEsteMes) DocumentosDePeriodosPosteriores();
            marca[static_cast<std::size_t>(k - 1)] = '1';
        }
        if (cuentasAno_) {
            cuentasAno_->Escribir();
            cuentasAno_.reset();
        }
        db.execute("UPDATE " + q(tabla(tabla::Gr)) + " SET Nombre = ?1 WHERE PrefijoCodigo = ?2",
                   {Value(marca), Value(Marca)});
        CalcularSaldosPresupuesto();
        tx->commit();
    } catch (const std::exception& e) {
        cuentasAno_.reset();
        tx.reset();   // rolls the whole run back
        r.error = e.what();
        avance_.Estado("Listo...");
        return r;
    }
    r.completo = true;
    if (o.hastaEsteMes) {
        // The file is compacted after the commit when the run left free pages worth giving back
        // (the re-created tables take the dropped tables' pages first); a file that another
        // station keeps open is compacted another time, the balances stay rebuilt.
        try {
            const auto libres = db.scalar("PRAGMA freelist_count");
            const auto paginas = db.scalar("PRAGMA page_count");
            if (libres && paginas && libres->toInt() * 10 >= paginas->toInt()) {
                avance_.Estado("Compactando...");
                avance_.Titulo("Compactado de Base de Datos");
                avance_.Detalle("Precaución. No cerrar la aplicación por ningún motivo...");
                avance_.Refrescar();
                db.executeScript("VACUUM;");
            }
        } catch (const DbError&) {
            r.compactada = false;
        }
    }
    for (auto& fila : s_.TablasModificadas) fila.fill(-1);
    avance_.Estado("Listo...");
    return r;
}

// ------------------------------------------------------------------------------- year change

bool AbrirTablasCambioAno(shell::Sesion& s) {
    try {
        Database& db = s.BaseEmpresa;
        for (const std::string& t : {s.ArchivosEmpresa[tabla::Pl], s.ArchivoTrMes, s.ArchivosEmpresa[tabla::Sa],
                                     s.ArchivosEmpresa[tabla::Ex], s.ArchivosEmpresa[tabla::SN],
                                     s.ArchivosEmpresa[tabla::SE], s.ArchivosEmpresa[tabla::Pr],
                                     s.ArchivosEmpresa[tabla::El]})
            if (!db::isValidName(t) || !db.hasTable(t)) {
                app::MsgError("No se encuentra la tabla " + t + " de la base de datos de la empresa.");
                return false;
            }
        auto tx = db.transaction();
        tx.rollback();
        return true;
    } catch (const DbError& e) {
        if (jet::isLockConflict(e.code())) app::ShowStandardMessage(20);
        else app::MsgError(e.what());
        return false;
    } catch (const std::exception& e) {
        app::MsgError(e.what());
        return false;
    }
}

} // namespace vorlan::recovery
