#include "Recuperacion.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <tuple>

#include "ZQ0ARCDB/Archivodb.h"
#include "asientos/Destinos.h"
#include "asientos/Numeracion.h"
#include "asientos/SaldosVacios.h"
#include "asientos/Transaccion.h"
#include "common/CentrosCosto.h"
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

// The condition of a document table's rows whose period is blank or missing (a file of before):
// every row when the table has no such column. A blank period, as the text collation compares
// (nothing, or blanks alone), sorts before "!" byte by byte, which the engine tells without the
// collation; the few other texts that do (a blank or a control character first) are periods no
// posting writes, and their rows are only described again for nothing.
std::string condicionSinPeriodo(Database& db, const std::string& tabla) {
    if (db.tableDef(tabla).field("MesUltimo") == nullptr) return "1";
    return "(MesUltimo IS NULL OR MesUltimo < '!' COLLATE BINARY)";
}

// A document row to describe again, into `filas` (currency `m`): BusquedaDoc, Cuenta, Auxiliar
// and Numero from column `i` of `st`.
void notarDocumento(plugins::FilasRetiradas& filas, int m, const db::Statement& st, int i) {
    std::string codigo = textoDe(st, i);
    std::string clave = text::upper(codigo);
    filas.documentos[m].emplace(std::move(clave), std::move(codigo));
    filas.lineasDocumentos.emplace(text::trim(textoDe(st, i + 1)), text::trim(textoDe(st, i + 2)), text::trim(textoDe(st, i + 3)));
}

// The rowids of the national and of the foreign account rows that hold something, while a run of
// one period deletes the empty ones. The work tables of a run are emptied, never dropped: a table
// cannot be dropped while another statement of the connection is reading.
constexpr const char* kCuentasLlenas[2] = {"temp.vorlan_cuentas_llenas_mn", "temp.vorlan_cuentas_llenas_me"};

void vaciarCuentasLlenas(Database& db) {
    for (const char* t : kCuentasLlenas) db.execute(std::string("DELETE FROM ") + t);
}

} // namespace

// ------------------------------------------------------------------------------------ the run

struct RecuperacionSaldos::Plan {
    ContextoPreparacion contexto;   // the current-account flags and rates of the run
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
    plan_->contexto = asientos::LeerContextoPreparacion(s_.BaseEmpresa, tabla(tabla::Pl), tabla(tabla::Ca),
                                                        s_.NivelesCuenta.LongitudCuenta, s_.MesProceso);
}

ContextoPreparacion RecuperacionSaldos::contextoPreparacion() {
    if (!plan_) cargarPlan();
    ContextoPreparacion c = plan_->contexto;
    c.longCta = s_.NivelesCuenta.LongitudCuenta;
    c.mesProceso = s_.MesProceso;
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
    // Only the rows that hold something in the period are written: the others stay as they are.
    const std::string asignacion = " SET " + columna(p, 0) + " = 0, " + columna(p, 1) + " = 0 WHERE " + columna(p, 0) +
                                   " IS NOT 0 OR " + columna(p, 1) + " IS NOT 0";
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
    // The rows that hold nothing once the period is cleared: the ones no line of the year reaches
    // go, the others stay whatever their amounts (a full recovery builds them). The period's own
    // lines are posted again next and build again every row they reach, so a row is looked for
    // among the lines of the other periods alone: a row that only the period reaches goes now and
    // comes back with its lines.
    const std::string propia = s_.ArchivoTrMes;
    const int tablas[2][3] = {{tabla::Sa, tabla::SN, tabla::AN}, {tabla::Ex, tabla::SE, tabla::AE}};
    // Empty account rows three times as many as the other periods' lines, or more: every line of
    // those periods is handed to the engine once (a line costs about three rows looked for and
    // deleted one by one), and the rows none of them reaches go together. The lines are counted up
    // to a third of the account rows and one more (no more of those can be empty); below that, the
    // empty rows.
    constexpr std::int64_t kFilasPorLinea = 3;
    // The rows of each account table (national, foreign), counted once.
    std::int64_t filasTabla[2] = {0, 0};
    for (int m = 0; m < 2; ++m)
        if (const auto n = db.scalar("SELECT COUNT(*) FROM " + q(tabla(tablas[m][0])))) filasTabla[m] = n->toInt();
    const std::int64_t filasCuentas = filasTabla[0] + filasTabla[1];
    const std::int64_t lineasTope = filasCuentas / kFilasPorLinea + 1;
    std::int64_t otrasLineas = 0;
    for (int k = 1; k <= 14 && otrasLineas < lineasTope; ++k) {
        const std::string tr = common::NombreTablaMes("Tr", dosDigitos(k), s_.AnoProceso);
        if (tr == propia || !db::isValidName(tr) || !db.hasTable(tr)) continue;
        const auto cuantas =
            db.scalar("SELECT COUNT(*) FROM (SELECT 1 FROM " + q(tr) + " LIMIT ?1)", {Value(lineasTope - otrasLineas)});
        if (cuantas) otrasLineas += cuantas->toInt();
    }
    if (otrasLineas == 0) {
        // No other period has a line: no such row stays.
        for (const auto& t : tablas)
            for (int i : t) db.execute("DELETE FROM " + q(tabla(i)) + " WHERE " + asientos::CondicionSinSaldo(db, tabla(i)));
        tx.commit();
        return;
    }
    const std::int64_t vaciasTope = otrasLineas * kFilasPorLinea;
    // The rows are looked for a batch at a time, each table in its order, so that what is held
    // does not grow with the rows; a batch's rows that no line reaches are deleted by it. A batch
    // takes the rows of every table, so that the other periods' lines are read once for them all.
    constexpr int kPorTanda = 100000;
    plugins::FilasRetiradas filas;
    int enTanda = 0;
    const auto rehacer = [&] {
        asientos::RehacerFilasRetiradas(db, motor_, filas, propia);
        filas.clear();
        enTanda = 0;
    };
    // An empty account row to look for (rowid, then Busqueda, Cuenta, Auxiliar and
    // Centro_de_Costo from column `i`).
    const auto tomarCuenta = [&](int m, const db::Statement& st, int i) {
        plugins::FilaCuentaRetirada f{textoDe(st, i), textoDe(st, i + 1), textoDe(st, i + 2), textoDe(st, i + 3), st.columnInt(0)};
        std::string clave = text::upper(f.busqueda);
        filas.cuentas[m].emplace(std::move(clave), std::move(f));
        ++enTanda;
    };
    // The switch: the rows that hold something counted until they leave fewer empty rows than
    // that (a row that holds something is told at its first amount, an empty one only at its
    // last). The same read keeps the rowids of the rows that hold something, for the switch, and,
    // up to a batch, the empty rows in their order, for the search when the switch does not hold
    // (which goes on after the last row kept): each account table is read once on either side.
    const std::int64_t llenasTope = filasCuentas - vaciasTope;
    bool cuentasDeUnaVez = otrasLineas < lineasTope && llenasTope >= 0;
    std::int64_t llenas = 0;
    std::vector<std::int64_t> filasLlenas[2];
    constexpr std::int64_t kDesdeElPrincipio = std::numeric_limits<std::int64_t>::min();
    std::int64_t sigueCuentas[2] = {kDesdeElPrincipio, kDesdeElPrincipio};
    bool guardando = true;
    // Each account table's condition, made once for the switch's read and the search.
    std::string sinSaldoCuentas[2];
    for (int m = 0; m < 2 && cuentasDeUnaVez; ++m) {
        const std::string t = tabla(tablas[m][0]);
        sinSaldoCuentas[m] = asientos::CondicionSinSaldo(db, t);
        auto st = db.prepare("SELECT rowid, CASE WHEN (" + sinSaldoCuentas[m] +
                             ") THEN 0 ELSE 1 END, Busqueda, Cuenta, Auxiliar, Centro_de_Costo FROM " + q(t) + " ORDER BY rowid");
        while (st.step()) {
            const bool llena = st.columnInt(1) != 0;
            if (llena) {
                filasLlenas[m].push_back(st.columnInt(0));
                if (++llenas > llenasTope) break;
            } else if (guardando && enTanda < kPorTanda) {
                tomarCuenta(m, st, 2);
            } else {
                guardando = false;
            }
            if (guardando) sigueCuentas[m] = st.columnInt(0);
        }
        cuentasDeUnaVez = llenas <= llenasTope;
    }
    if (cuentasDeUnaVez) {
        filas.clear();
        enTanda = 0;
        for (const char* t : kCuentasLlenas)
            db.execute(std::string("CREATE TABLE IF NOT EXISTS ") + t + " (fila INTEGER PRIMARY KEY)");
        vaciarCuentasLlenas(db);
        for (int m = 0; m < 2; ++m) {
            auto& poner = db.cached(std::string("INSERT INTO ") + kCuentasLlenas[m] + " (fila) VALUES (?1)");
            for (const std::int64_t fila : filasLlenas[m]) {
                poner.bindAll({Value(fila)});
                poner.run();
                poner.reset();
            }
        }
        borrarCuentasSinLineas(propia, filasTabla);
        vaciarCuentasLlenas(db);
    }
    // A document row written before the latest movement kept its period (a file of before: the
    // column is missing or empty) would give way to any line of this month that ties with it. The
    // read of the document tables also finds those that hold something (its last column 1, 0 for
    // the empty rows), described again from every period's lines once the month is posted
    // (reordenadas_), as a full recovery describes them; an empty one the search either deletes or
    // describes from the other periods' lines, period included.
    for (int m = 0; m < 2; ++m) {
        for (int i = cuentasDeUnaVez ? 1 : 0; i < 3; ++i) {
            const std::string nombre = tabla(tablas[m][i]);
            const char* columnas[3] = {"Busqueda, Cuenta, Auxiliar, Centro_de_Costo", "BusquedaDoc, Cuenta, Auxiliar, Numero",
                                       "Busqueda, Cuenta, Activo"};
            const std::string sinSaldo =
                i == 0 && !sinSaldoCuentas[m].empty() ? sinSaldoCuentas[m] : asientos::CondicionSinSaldo(db, nombre);
            std::string seleccion = "SELECT rowid, " + std::string(columnas[i]);
            std::string condicion = sinSaldo;
            if (i == 1) {
                const std::string periodo = condicionSinPeriodo(db, nombre);
                seleccion += ", CASE WHEN " + periodo + " THEN (" + sinSaldo + ") IS NOT 1 ELSE 0 END";
                condicion = "(" + sinSaldo + ") OR " + periodo;
            }
            auto lote = db.prepare(seleccion + " FROM " + q(nombre) + " WHERE rowid > ?1 AND (" + condicion +
                                   ") ORDER BY rowid LIMIT ?2");
            std::int64_t desde = i == 0 ? sigueCuentas[m] : kDesdeElPrincipio;
            for (;;) {
                const int pedidas = kPorTanda - enTanda;
                lote.reset();
                lote.bindAll({Value(desde), Value(pedidas)});
                int leidas = 0;
                while (lote.step()) {
                    ++leidas;
                    desde = lote.columnInt(0);
                    if (i == 0) {
                        tomarCuenta(m, lote, 1);
                    } else if (i == 1) {
                        if (lote.columnInt(5) != 0) {
                            notarDocumento(reordenadas_, m, lote, 1);
                            continue;
                        }
                        notarDocumento(filas, m, lote, 1);
                        ++enTanda;
                    } else {
                        std::string codigo = textoDe(lote, 1);
                        std::string clave = text::upper(codigo);
                        filas.activos[m].emplace(std::move(clave), std::move(codigo));
                        filas.lineasActivos.emplace(text::trim(textoDe(lote, 2)), text::trim(textoDe(lote, 3)));
                        ++enTanda;
                    }
                }
                lote.reset();
                if (enTanda >= kPorTanda) rehacer();
                if (leidas < pedidas) break;
            }
        }
    }
    rehacer();
    tx.commit();
}

void RecuperacionSaldos::borrarCuentasSinLineas(const std::string& propia, const std::int64_t (&filas)[2]) {
    Database& db = s_.BaseEmpresa;
    auto tx = db.transaction();
    // The keys of the account rows that the lines of the other periods reach, by currency.
    const auto alcanzadas = asientos::CuentasAlcanzadas(db, motor_, propia);
    // The rows of each table that a line reaches, found by their keys on the table's key (compared
    // as the text collation compares them), join the rows that hold something (kCuentasLlenas).
    // When the rows that go are as many as those that stay or more, the table is emptied at once
    // (its pages given back whole, no row nor key entry visited) and the rows that stay written
    // back, in their order and with their rowids: what a row costs is then that of the rows that
    // stay. Fewer are deleted by one statement against the rows that stay.
    for (int m = 0; m < 2; ++m) {
        const std::string t = tabla(m == 0 ? tabla::Sa : tabla::Ex);
        const std::string llenas = kCuentasLlenas[m];
        {
            auto& agregar =
                db.cached("INSERT OR IGNORE INTO " + llenas + " SELECT rowid FROM main." + q(t) + " WHERE Busqueda = ?1");
            for (const std::string& k : alcanzadas[static_cast<std::size_t>(m)]) {
                agregar.bindAll({Value(k)});
                agregar.run();
                agregar.reset();
            }
        }
        const std::int64_t siguen = db.scalar("SELECT COUNT(*) FROM " + llenas)->toInt();
        const std::int64_t van = filas[m] - siguen;
        if (van >= siguen && van > 0) {
            // A row's rowid is written back unless a counter of the table stands for it.
            const db::TableDef def = db.tableDef(t);
            std::string columnas;
            bool contador = false;
            for (const auto& f : def.fields) {
                columnas += ", " + q(f.name);
                contador = contador || f.counter;
            }
            // The rows that stay, kept aside in a work table of the table's columns (named after
            // the table and their number, made the first time).
            const std::string quedan = "temp." + q("vorlan_quedan_" + t + "_" + std::to_string(def.fields.size()));
            const std::string lista = columnas.substr(2);
            db.execute("CREATE TABLE IF NOT EXISTS " + quedan + " AS SELECT rowid AS vorlan_fila, " + lista + " FROM main." + q(t) +
                       " WHERE 0");
            db.execute("DELETE FROM " + quedan);
            db.execute("INSERT INTO " + quedan + " (vorlan_fila" + columnas + ") SELECT rowid" + columnas + " FROM main." + q(t) +
                       " WHERE rowid IN (SELECT fila FROM " + llenas + ")");
            db.execute("DELETE FROM main." + q(t));
            db.execute("INSERT INTO main." + q(t) + " (" + (contador ? lista : "rowid" + columnas) + ") SELECT " +
                       (contador ? lista : "vorlan_fila" + columnas) + " FROM " + quedan + " ORDER BY vorlan_fila");
            db.execute("DELETE FROM " + quedan);
        } else if (van > 0) {
            db.execute("DELETE FROM main." + q(t) + " WHERE rowid NOT IN (SELECT fila FROM " + llenas + ")");
        }
    }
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

// ------------------------------------------------------------------------- recomputation

std::int64_t RecuperacionSaldos::recorrerMes(const std::function<void(LineaMes&, const asientos::CabezasMes&)>& cada,
                                             const asientos::ContextoPreparacion* preparacion) {
    return asientos::RecorrerMes(s_.BaseEmpresa, s_.ArchivoTrMes, cada, preparacion);
}

void RecuperacionSaldos::QuitarCantidadesPeriodo() {
    auto tx = s_.BaseEmpresa.transaction();
    motor_.tcMespro(s_.MesProceso);
    plugins::UDSaldosCTB::Acumulador quitar(motor_);
    plugins::LineaSaldos p;
    recorrerMes([&](LineaMes& l, const asientos::CabezasMes& cabezas) {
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
    asientos::CambiosMes cambios;
    plugins::LineaSaldos p;
    std::string voucher;
    std::int64_t orden = 0;
    int hechas = 0;
    asientos::DescuadresMes descuadres(s_.MesProceso);
    recorrerMes([&](LineaMes& l, const asientos::CabezasMes& cabezas) {
        if (!bloqueado) {
            cambios.Antes(l);
            if (hechas == 0 || l.TipoNumero != voucher) {
                voucher = l.TipoNumero;
                orden = 0;
            }
            asientos::PrepararLinea(l, ++orden, CuentaCompanera(l, cabezas.cuentas), c);
            cambios.Despues(l);
        }
        descuadres.Linea(l);
        asientos::PostingsDe(l, cabezas.companera(l), 1, p, [&](plugins::LineaSaldos& q) { saldos.Agregar(q); });
        // A month of many documents is written in parts: the memory stays that of one batch.
        if (saldos.PeriodoLleno()) {
            if (cuentasAno_) saldos.EscribirPeriodo();
            else saldos.Escribir();
        }
        avanzar(++hechas, n);
    }, bloqueado ? nullptr : &c);
    for (auto& v : descuadres.Terminar()) descuadrados_.push_back(std::move(v));
    cambios.Escribir(db, tr);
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
    // Only the generated lines go, the ones the walk below makes again: a line posted by a user
    // or by a run (the depreciation voucher's lines on its expense and depreciation accounts)
    // stays, whatever its account, and its own destination lines come back from it.
    const std::string destinos = "COALESCE(Chain, 0) <> 0 AND substr(COALESCE(Tipo, ''), 1, 1) <> '9'";
    // A run of one period keeps the document rows other periods reach, each naming its first and
    // latest line by voucher and order: the rows the regeneration reaches with lines it removes,
    // renumbers or adds are described again once the month is posted (reordenadas_). A voucher's
    // destination lines are counted before and after, so one regenerated as it stood is left out.
    std::map<std::string, int> destinosAntes, destinosDespues;
    std::set<std::string> reordenados;
    if (notarReordenadas_) {
        motor_.tcMespro(s_.MesProceso);
        asientos::NotarDocumentosLineas(asientos::LeerLineas(db, tr, " WHERE " + destinos), motor_, reordenadas_);
        auto st = db.prepare("SELECT TipoNumero, COUNT(*) FROM " + q(tr) + " WHERE " + destinos + " GROUP BY TipoNumero");
        while (st.step()) destinosAntes[textoDe(st, 0)] = static_cast<int>(st.columnInt(1));
    }
    db.execute("DELETE FROM " + q(tr) + " WHERE " + destinos);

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
                if (notarReordenadas_ && l.ORDEN != numero) reordenados.insert(l.TipoNumero);
            }
            const int agregadas = expansor.Expandir(l, [&] { return ++numero; }, {});
            contadorOrden_ += agregadas;
            if (notarReordenadas_ && agregadas > 0) destinosDespues[l.TipoNumero] += agregadas;
        }
    }
    if (notarReordenadas_) {
        for (const auto& [voucher, n] : destinosAntes)
            if (destinosDespues.count(voucher) == 0) reordenados.insert(voucher);
        for (const auto& [voucher, n] : destinosDespues)
            if (const auto it = destinosAntes.find(voucher); it == destinosAntes.end() || it->second != n)
                reordenados.insert(voucher);
        asientos::NotarDocumentosVouchers(db, tr, {reordenados.begin(), reordenados.end()}, motor_, reordenadas_);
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

    // A period a writer that does not post left for a recovery is recovered with every period:
    // a run of one period rebuilds its rows' year columns from its own lines alone.
    bool todo = o.hastaEsteMes;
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
        // The stamp, read once: it decides the run and is written back at its end.
        auto leida = db.scalar("SELECT Nombre FROM " + q(tabla(tabla::Gr)) + " WHERE PrefijoCodigo = ?1", {Value(Marca)});
        std::string marca = leida && !leida->isNull() ? text::trim(leida->toText()) : std::string();
        const bool marcaLeida = marca.size() == 14;
        if (!marcaLeida) marca = MarcaVacia;
        if (!todo) {
            if (marcaLeida && marca[static_cast<std::size_t>(ultimo - 1)] == asientos::kPorRecuperar) {
                todo = true;
                r.todoEnLugarDe = common::clsCadenas::NombreMes(ultimo - 1);
            }
        }
        configurarMotor();
        cargarPlan();
        contadorOrden_ = 0;
        descuadrados_.clear();
        int primero = ultimo;
        // The last period rebuilt. A full run drops the balances of every period, so it rebuilds
        // the later periods that hold lines too: their balances and their stamp stay true. Only the
        // periods up to the processing one have their destination lines regenerated.
        int hasta = ultimo;
        // A full run fills the balance tables it made again: their plain indexes are built at its end.
        std::optional<plugins::IndicesDiferidos> diferidos;
        if (todo) {
            for (int k = 14; k > ultimo; --k) {
                const std::string tr = common::NombreTablaMes("Tr", dosDigitos(k), ano);
                if (!db::isValidName(tr) || !db.hasTable(tr)) continue;
                const auto alguna = db.scalar("SELECT EXISTS (SELECT 1 FROM " + q(tr) + ")");
                if (alguna && alguna->toInt() != 0) {
                    hasta = k;
                    break;
                }
            }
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
            for (int k = 1; k <= hasta; ++k) BorrarPresupuestoPeriodo(dosDigitos(k));
            std::vector<std::string> vacias;
            for (const auto& [t, modelo] : tablas) vacias.push_back(tabla(t));
            diferidos.emplace(db, vacias);
        }

        if (todo) {
            cuentasAno_ = std::make_unique<plugins::UDSaldosCTB::Acumulador>(motor_);
            // The run alone writes the emptied document tables: their keys are built at its end.
            cuentasAno_->DocumentosDesdeVacias();
        }
        for (int k = primero; k <= hasta; ++k) {
            const std::string mes = dosDigitos(k);
            avance_.Caption("Recuperación de Saldos " + common::clsCadenas::NombreMes(k - 1) + " " + ano);
            s_.MesProceso = mes;
            motor_.tcMespro(mes);
            motor_.tcAnoPro(ano);
            const bool bloqueado = asientos::LeerBloqueo(db, ano, mes) == 1;
            s_.ArchivoTrMes = common::NombreTablaMes("Tr", mes, ano);
            if (!todo) {
                if (db.hasTable(s_.ArchivoTrMes)) QuitarCantidadesPeriodo();
                BorrarSaldosPeriodo(mes);
                EliminarCeros();
            }
            if (db.hasTable(s_.ArchivoTrMes)) {
                if (bloqueado) {
                    r.periodosBloqueados.push_back(common::clsCadenas::NombreMes(k - 1));
                } else {
                    notarReordenadas_ = !todo;
                    // Asked for one period, only that period has its destination lines regenerated.
                    if (o.amarres && (o.hastaEsteMes ? k <= ultimo : k == ultimo)) RegenerarAsientosDestino();
                    notarReordenadas_ = false;
                    ReconstruirIndices();
                }
                CalcularSaldosMes(bloqueado);
                // The month's kept cost-centre sums, as its lines give them, whatever wrote the file.
                if (todo) common::RehacerParCentroCosto(db, s_.ArchivoTrMes);
            }
            // The document rows noted on the way, described from the lines as the month leaves them.
            if (!reordenadas_.empty()) {
                asientos::RehacerFilasRetiradas(db, motor_, reordenadas_);
                reordenadas_.clear();
            }
            marca[static_cast<std::size_t>(k - 1)] = '1';
        }
        if (cuentasAno_) {
            cuentasAno_->Escribir();
            cuentasAno_.reset();
        }
        if (diferidos) diferidos->Construir();
        db.execute("UPDATE " + q(tabla(tabla::Gr)) + " SET Nombre = ?1 WHERE PrefijoCodigo = ?2",
                   {Value(marca), Value(Marca)});
        CalcularSaldosPresupuesto();
        tx->commit();
    } catch (const std::exception& e) {
        cuentasAno_.reset();
        r.todoEnLugarDe.clear();
        notarReordenadas_ = false;
        reordenadas_.clear();
        tx.reset();   // rolls the whole run back
        r.error = e.what();
        avance_.Estado("Listo...");
        return r;
    }
    r.completo = true;
    r.descuadrados = std::move(descuadrados_);
    descuadrados_.clear();
    if (todo) {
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

// ------------------------------------------------------------------------ the run's report

std::string MensajeFinal(const ResultadoRecuperacion& r) {
    return app::TextoMensajeEstandar(14) + asientos::ListaDescuadrados(r.descuadrados);
}

std::string MensajeTodoElEjercicio(const ResultadoRecuperacion& r) {
    if (r.todoEnLugarDe.empty()) return {};
    return "Los saldos de " + r.todoEnLugarDe +
           " esperaban la recuperación de todos los periodos (una copia de vouchers o un reindexado escribió sus "
           "líneas sin actualizar los saldos): se recuperaron los saldos de todos los periodos.";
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
