#include "asientos/Numeracion.h"
#include "TraspasoAnio.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <sqlite3.h>
#include <unordered_map>

#include "ZQ0ARCDB/Archivodb.h"
#include "asientos/LineaDiario.h"
#include "asientos/Transaccion.h"
#include "ZQ0SACTB/UDSaldosCTB.h"
#include "common/FormatoAvance.h"
#include "common/clsCalculoSaldos.h"
#include "conversion/Conversion.h"
#include "database/TablasEmpresa.h"
#include "db/adjunta.h"
#include "db/error.h"
#include "db/text.h"
#include "session/Sesion.h"

namespace vorlan::yearchange {

using db::Currency;
using db::Database;
using db::DbError;
using db::Value;
namespace jet = db::jet;
namespace text = db::text;
namespace tabla = shell::tabla;

namespace {

constexpr const char* kAnterior = "anio_cerrado";   // the closed year, attached read-only
constexpr const char* kSistema = "sistema_local";   // the models and templates, attached read-only
constexpr const char* kTipoApertura = "001";
constexpr const char* kNumeroApertura = "000001";

std::string q(const std::string& nombre) { return db::quoteName(nombre); }
std::string ant(const std::string& nombre) { return q(kAnterior) + "." + q(nombre); }

bool ceroADosDecimales(Currency c) { return c.rounded(2, db::Rounding::HalfAwayFromZero).isZero(); }

std::string clave(const std::string& s) { return text::upper(text::trim(s)); }

// One copy of the configuration: source table of the closed year, target of the next year,
// whether its rows come along, and whether the target is made without indexes.
struct Copia {
    std::string origen, destino;
    bool filas;
    bool sinIndices = false;
};

// A table of a master group: built from `modelo` (of the system database, or of the closed
// year for the statements' group) and filled from `origen` (empty: no rows).
struct TablaGrupo {
    std::string destino, modelo, origen;
};

// An open document of the closed year, as its balance row and its type give it.
struct Documento {
    std::string tipo, serie, numero, cuenta, auxiliar, original, detalle, denominacion, intangible, accion, abrev;
    db::Date fecha, vence;
    Currency valor;
    double cantidad;
};

// A pending bank item of the closed year, as the work table of one bank account holds it.
struct Pendiente {
    std::string Cuenta, Auxiliar, Tipo_Documento, Fecha_Documento, Abreviatura, Serie_Documento, Numero_Documento,
        Mes, MesPro, Tipo, Numero, Detalle, Moneda;
    Currency DebeMN, HaberMN, DebeME, HaberME;
    std::int64_t Cobrado = 0, Orden = 0;
    double Tipo_de_Cambio = 0;
};

// The closed year read in one read transaction (a shared lock, never a write lock): one consistent
// state of it, and no lock taken and released for each balance read. Ended without a commit:
// nothing is written there. Inside a caller's transaction the caller's one serves.
class LecturaUnica {
public:
    explicit LecturaUnica(Database& db) : db_(db), propia_(!db.inTransaction()) {
        if (propia_) db_.executeScript("BEGIN DEFERRED");
    }
    ~LecturaUnica() {
        if (!propia_) return;
        try {
            db_.executeScript("ROLLBACK");
        } catch (...) {
            // A read transaction that ended by itself leaves nothing to end.
        }
    }
    LecturaUnica(const LecturaUnica&) = delete;
    LecturaUnica& operator=(const LecturaUnica&) = delete;

private:
    Database& db_;
    bool propia_;
};

class Traspaso {
public:
    Traspaso(shell::Sesion& s, Database& nueva, const PedidoTraspaso& p, const AvanceTraspaso& avance,
             ResultadoTraspaso& r)
        : s_(s), nueva_(nueva), p_(p), avance_(avance), r_(r), ano_(s.AnoProceso), sig_(p.anioSiguiente),
          longCta_(s.NivelesCuenta.LongitudCuenta), viejo_(shell::nombresTablas(s.AnoProceso, "01")),
          nuevo_(shell::nombresTablas(p.anioSiguiente, "01")), saldos_(s.BaseEmpresa, longCta_) {
        saldos_.Periodo(s.MesProceso);
        apertura_ = "Tr01" + sig_;
        cierre_ = *db::Date::make(std::stoi(ano_), 12, 31);
        detalle_ = "Saldos de Apertura - Cierre " + ano_;
    }

    // What can be refused before anything is written: the year-end rate, the asset keys.
    bool Previo() {
        if (p_.grupos[8]) {
            tasa_ = TasaFinDeAnio();
            if (tasa_ <= 0) {
                r_.error = "No Existe Tipo de Cambio de fin de año. Saldos no pasaran al Periodo de Apertura.\n"
                           "Ingreselo en Tipos de Cambio y vuelva a intentar.";
                return false;
            }
            if (!ResultadoCerrado()) return false;
        }
        if (p_.grupos[6] || p_.grupos[8]) {
            // The next year knows an asset by code, type "000000" and number: two assets of the
            // closed year that differ only in their type would become one.
            auto st = s_.BaseEmpresa.prepare("SELECT Codigo, Numero, COUNT(DISTINCT Tipo) FROM " +
                                             q(viejo_.archivos[tabla::Ac]) +
                                             " GROUP BY Codigo, Numero HAVING COUNT(DISTINCT Tipo) > 1 ORDER BY Codigo, Numero");
            std::vector<std::string> choques;
            while (st.step())
                choques.push_back("Activo " + text::trim(st.columnText(0)) + " número " + text::trim(st.columnText(1)) +
                                  ": " + std::to_string(st.columnInt(2)) + " tipos pasarían a ser uno solo (000000).");
            if (!choques.empty()) {
                r_.avisos.insert(r_.avisos.end(), choques.begin(), choques.end());
                r_.error = "Hay activos que en el año siguiente tendrían la misma clave; no se pasó ningún archivo.";
                return false;
            }
        }
        return true;
    }

    void Ejecutar() {
        DeunAnoaOtro();
        PasarArchivos();
    }

private:
    void avance(const std::string& texto, int valor, int maximo) {
        if (avance_) avance_(texto, std::min(valor, maximo), maximo);
    }

    // The progress of a step of many short items (the documents of an account): its first and
    // last item and, between them, at the pace of RitmoAvance instead of once per item.
    void avanceFrecuente(const std::string& texto, int valor, int maximo) {
        if (avance_ && ritmoAvance_.Toca(valor <= 1 || valor >= maximo)) avance(texto, valor, maximo);
    }

    double TasaFinDeAnio() {
        const auto v = s_.BaseEmpresa.scalar("SELECT Venta FROM " + q(viejo_.archivos[tabla::Ca]) + " WHERE Fecha = ?1",
                                             {Value(cierre_)});
        if (!v || v->isNull()) return 0;
        return v->isNumeric() ? v->toDouble() : 0;
    }

    // The opening voucher carries the classes up to equity only: the income, expense and result
    // classes after it start the new year at zero. A result of the year still standing in those
    // classes at the processing period would leave the opening out of balance by it, so it must
    // be moved into equity first; nothing is written until it is. The analytic accounts (class 9)
    // and their counterpart 79 cancel each other and are no part of the result: a cost centre's
    // counter line on 79 has its other side on the cost centre, outside the chart.
    bool ResultadoCerrado() {
        const auto& v = viejo_.archivos;
        const auto id = s_.BaseEmpresa.scalar("SELECT Id FROM xCtbBalance WHERE Nombre = ?1", {Value("Patrimonio")});
        if (!id || id->isNull()) return true;   // reported by the carry-over itself
        const int resto = std::max(longCta_ - 2, 0);
        const std::string cc(static_cast<std::size_t>(longCta_), ' ');
        auto clases = s_.BaseEmpresa.prepare("SELECT Inicio_Comercial, Final_Comercial FROM xCtbBalance WHERE Id > ?1 "
                                             "ORDER BY rowid");
        clases.bind(1, Value(id->toInt()));
        std::vector<std::pair<std::string, std::string>> rangos;
        while (clases.step()) rangos.emplace_back(text::trim(clases.columnText(0)), text::trim(clases.columnText(1)));
        if (rangos.empty()) return true;
        auto cuentas = s_.BaseEmpresa.prepare("SELECT DISTINCT Sa.Cuenta FROM " + q(v[tabla::Sa]) + " AS Sa JOIN " +
                                              q(v[tabla::Pl]) + " AS Pl ON Pl.Cuenta = Sa.Cuenta WHERE Pl.Analisis <> 0 "
                                              "AND Sa.Cuenta BETWEEN ?1 AND ?2 ORDER BY Sa.Cuenta");
        Currency resultado;
        std::string desde = rangos.front().first, hasta = rangos.front().second;
        for (const auto& [inicio, fin] : rangos) {
            desde = std::min(desde, inicio);
            hasta = std::max(hasta, fin);
            cuentas.reset();
            cuentas.bindAll({Value(inicio + std::string(static_cast<std::size_t>(resto), '0')),
                             Value(fin + std::string(static_cast<std::size_t>(resto), '9'))});
            std::vector<std::string> lista;
            while (cuentas.step()) lista.push_back(cuentas.columnText(0));
            cuentas.reset();
            for (const auto& c : lista) {
                const std::string t = text::trim(c);
                if (t.rfind("79", 0) == 0 || t.rfind('9', 0) == 0) continue;
                resultado += saldos_.SaldoCuenta(c, "", cc, v[tabla::Sa]);
            }
        }
        if (ceroADosDecimales(resultado)) return true;
        // Debit positive: a credit balance of the income and expense classes is a profit.
        const Currency r = -resultado;
        r_.error = "El resultado del ejercicio " + ano_ + " no está cerrado: las cuentas " + desde + " a " + hasta +
                   " (sin las analíticas 9 y la 79) tienen un saldo de " + r.abs().rounded(2, db::Rounding::HalfAwayFromZero).toPlain() +
                   (r > Currency() ? " (utilidad)" : " (pérdida)") + " al periodo " + s_.MesProceso +
                   ".\nEl asiento de apertura solo lleva las cuentas de balance y quedaría descuadrado en esa suma.\n"
                   "Traslade el resultado a Resultados Acumulados (cuenta 59) con un asiento hasta el periodo " +
                   s_.MesProceso + " y vuelva a intentar el cambio de año.";
        return false;
    }

    // ---------------------------------------------------------------- tables

    bool existeAnterior(const std::string& t) { return nueva_.hasTable(t, kAnterior); }

    // The table made from its model; without its indexes when told, which it returns to be built later.
    std::vector<db::IndexDef> crear(const std::string& destino, Database& desde, const std::string& modelo,
                                    bool indices = true) {
        db::TableDef def = gestor_.EstructuraCTB(desde, modelo, destino, longCta_);
        std::vector<db::IndexDef> aparte;
        if (!indices) aparte.swap(def.indexes);
        nueva_.createTable(def);
        return aparte;
    }

    // The rows of the closed year's `origen` into `destino`: the columns both have, the counters
    // left to the target.
    void copiarFilas(const std::string& origen, const std::string& destino, const char* esquema = kAnterior) {
        const db::TableDef de = nueva_.tableDef(origen, esquema);
        const db::TableDef a = nueva_.tableDef(destino);
        std::string cols;
        for (const auto& f : a.fields) {
            if (f.counter || text::equalsNoCase(f.name, "IdReg") || text::equalsNoCase(f.name, "Registro")) continue;
            if (!de.field(f.name) || !db::isValidName(f.name)) continue;
            cols += (cols.empty() ? "" : ", ") + q(f.name);
        }
        if (cols.empty()) throw DbError(jet::General, "Las tablas " + origen + " y " + destino + " no tienen campos en común.");
        nueva_.execute("INSERT INTO main." + q(destino) + " (" + cols + ") SELECT " + cols + " FROM " + q(esquema) + "." +
                       q(origen));
    }

    bool vacia(const std::string& t) { return !nueva_.scalar("SELECT 1 FROM main." + q(t) + " LIMIT 1").has_value(); }

    // The configuration tables and the structure of the yearly tables: a missing table is made
    // with the closed year's structure, an empty one of those that carry rows is filled.
    void DeunAnoaOtro() {
        const auto& v = viejo_.archivos;
        const auto& n = nuevo_.archivos;
        const std::vector<Copia> copias{
            {v[tabla::Ca], n[tabla::Ca], true},   {v[tabla::Ag], n[tabla::Ag], false},
            {v[tabla::Pr], n[tabla::Pr], false},  {v[tabla::El], n[tabla::El], false},
            {v[tabla::Di], n[tabla::Di], true},   {"ForIngyEgr", "ForIngyEgr", true},
            {"xCtbRatios", "xCtbRatios", true},   {"xCtbVariables", "xCtbVariables", true},
            {"xCtbCtas_Variable", "xCtbCtas_Variable", true}, {"xCtbMEstFin", "xCtbMEstFin", true},
            {"xCtbFlujo", "xCtbFlujo", true},     {v[tabla::Vo], n[tabla::Vo], true},
            {v[tabla::MVo], n[tabla::MVo], true}, {v[tabla::Sa], n[tabla::Sa], false},
            {v[tabla::Ex], n[tabla::Ex], false},  {v[tabla::Do], n[tabla::Do], true},
            {v[tabla::Au], n[tabla::Au], false},  {v[tabla::M2Au], n[tabla::M2Au], false},
            {v[tabla::Ba], n[tabla::Ba], false},  {v[tabla::SN], n[tabla::SN], false},
            {v[tabla::SE], n[tabla::SE], false},  {v[tabla::AN], n[tabla::AN], false},
            {v[tabla::AE], n[tabla::AE], false},  {"xCtbGrupos", "xCtbGrupos", true},
            {v[tabla::Gr], n[tabla::Gr], true},   {"", apertura_, false},
            {v[tabla::Ac], n[tabla::Ac], false},  {v[tabla::Pl], n[tabla::Pl], true},
            {v[tabla::MPl], n[tabla::MPl], true, true}, {"xCtbBalance", "xCtbBalance", true},
            {"xCtbCtasCierre", "xCtbCtasCierre", true}, {"CueReporte", "CueReporte", true},
            {"OrdReporte", "OrdReporte", true},   {"TitReporte", "TitReporte", true},
            {"Formatos", "Formatos", true},       {"xCtbCierres", "xCtbCierres", true}};
        avance("Verificando files", 0, 1);
        for (const auto& c : copias) {
            if (c.origen.empty()) {   // the opening period's journal, from the model
                if (!nueva_.hasTable(c.destino)) crear(c.destino, s_.BaseSistemaLocal, "xCtbTra");
                continue;
            }
            if (!existeAnterior(c.origen)) continue;   // nothing of it to pass
            if (!nueva_.hasTable(c.destino)) crear(c.destino, s_.BaseEmpresa, c.origen, !c.sinIndices);
            if (c.filas && vacia(c.destino)) copiarFilas(c.origen, c.destino);
        }
    }

    // ---------------------------------------------------------------- master groups

    std::vector<TablaGrupo> tablasGrupo(int g) {
        const auto& v = viejo_.archivos;
        const auto& n = nuevo_.archivos;
        switch (g) {
        case 0: return {{n[tabla::Au], "xCtbAux", v[tabla::Au]}};
        case 1: return {{n[tabla::Do], "xCtbDoc", v[tabla::Do]}};
        case 2: return {{n[tabla::Vo], "xCtbVou", v[tabla::Vo]}, {n[tabla::MVo], "xCtbMVou", v[tabla::MVo]}};
        case 3: return {{n[tabla::Ba], "xCtbBan", v[tabla::Ba]}};
        case 4: return {{n[tabla::Pl], "xCtbPla", v[tabla::Pl]}, {n[tabla::MPl], "xCtbMPla", v[tabla::MPl]}};
        case 5: return {{n[tabla::El], "xCtbPre", v[tabla::El]}, {n[tabla::Pr], "xCtbPre", v[tabla::Pr]}};
        case 6: return {{n[tabla::Ac], "xCtbAct", v[tabla::Ac]}};
        case 7: return {{n[tabla::Ag], "xCtbAgrupacion", v[tabla::Ag]}};
        case 8: return {{apertura_, "xCtbTra", ""}};
        default:
            return {{"xCtbVariables_EstFin", "xCtbVariables_EstFin", "xCtbVariables_EstFin"},
                    {"xCtbMEstFin", "xCtbMEstFin", "xCtbMEstFin"},
                    {"xCtbCtas_Estados", "xCtbCtas_Estados", "xCtbCtas_Estados"},
                    {"xCtbCapital", "xCtbCapital", "xCtbCapital"}};
        }
    }

    // The budget elements carry their typed budget; what was executed against them is a balance
    // of the closed year's lines: the executed columns (the credit ones, in both currencies) of
    // every period start at zero, as a recovery of the new year builds them.
    void EmpezarEjecucionPresupuesto() {
        std::string ceros;
        for (int p = 1; p <= 14; ++p)
            for (const char* prefijo : {"", "E"})
                ceros += (ceros.empty() ? "" : ", ") + q(std::string(prefijo) + plugins::columnaPeriodo(p, 1)) + " = 0";
        for (int t : {tabla::El, tabla::Pr})
            if (nueva_.hasTable(nuevo_.archivos[t])) nueva_.execute("UPDATE main." + q(nuevo_.archivos[t]) + " SET " + ceros);
    }

    void PasarArchivos() {
        const int marcados = static_cast<int>(std::count(p_.grupos.begin(), p_.grupos.end(), true));
        int hecho = 0;
        std::vector<db::IndexDef> indicesDiario;   // of the opening journal, built once it is written
        for (int g = 0; g < 10; ++g) {
            if (!p_.grupos[static_cast<std::size_t>(g)]) continue;
            avance("Pasando Archivos al año " + sig_, ++hecho, std::max(marcados, 1));
            for (const auto& t : tablasGrupo(g)) {
                const bool estados = g == 9;
                if (estados && !existeAnterior(t.origen)) continue;   // the closed year has none
                if (g == 8) QuitarApertura();
                if (nueva_.hasTable(t.destino)) nueva_.dropTable(t.destino);
                if (estados) crear(t.destino, s_.BaseEmpresa, t.modelo);
                else indicesDiario = crear(t.destino, s_.BaseSistemaLocal, t.modelo, g != 8);
                if (!t.origen.empty() && existeAnterior(t.origen)) copiarFilas(t.origen, t.destino);
            }
            if (g == 5) EmpezarEjecucionPresupuesto();
            if (g == 6) nueva_.execute("UPDATE " + q(nuevo_.archivos[tabla::Ac]) + " SET TIPO = '000000'");
            if (g == 8) {
                PasarSaldosApertura();
                lineas_.reset();
                // The opening journal is written without its indexes and indexed once, complete:
                // building an index from the finished table costs far less than keeping it up
                // to date line by line.
                for (const auto& ix : indicesDiario) nueva_.createIndex(apertura_, ix);
            }
        }
        if (p_.planDeCuentas2020) {
            // The marker of an earlier update goes: the chart just copied is the closed year's.
            if (p_.grupos[4] && nueva_.hasTable("PLANACTUALIZADO")) nueva_.dropTable("PLANACTUALIZADO");
            if (!nueva_.hasTable("PLANACTUALIZADO")) {
                shell::conversion::ActualizarPlan2020(nueva_, s_.BaseSistemaLocal, kSistema, longCta_,
                                                      [&](const std::string& t) { avance(t, marcados, std::max(marcados, 1)); });
            } else if (p_.grupos[8]) {
                // The chart was brought up before: only the opening lines just written follow it.
                const std::string t = q(apertura_);
                nueva_.execute("UPDATE " + t + " SET CUENTA = m.CUENTAACM FROM " + q(kSistema) +
                               ".PLANACTUALIZADO AS m WHERE " + t + ".CUENTA = m.CUENTA");
            }
        }
        if (p_.grupos[8]) {
            AsegurarTipoApertura();
            if (saldosApertura_) {
                saldosApertura_->Escribir();
                if (indicesDiferidos_) indicesDiferidos_->Construir();
            } else {
                PostearApertura(*Motor(), 1);
            }
        }
    }

    // ---------------------------------------------------------------- balances of the new year

    // The balance engine on the new year's tables, in its opening period.
    std::unique_ptr<plugins::UDSaldosCTB> Motor() {
        auto m = std::make_unique<plugins::UDSaldosCTB>();
        const auto& n = s_.NivelesCuenta;
        const auto& a = nuevo_.archivos;
        asientos::ConfigurarMotor(*m, {&nueva_, n.Niveles, n.INiveles, n.ENiveles, n.LongitudCuenta, n.LongitudIngresos,
                                       n.LongitudEgresos, "01", sig_, a[tabla::Pl], a[tabla::Sa], a[tabla::Ex],
                                       a[tabla::SN], a[tabla::SE], a[tabla::AN], a[tabla::AE], a[tabla::El],
                                       a[tabla::Pr]});
        return m;
    }

    bool conSaldos() {
        const auto& sa = nuevo_.archivos[tabla::Sa];
        return nueva_.hasTable(sa) && !vacia(sa);
    }

    // The new year's balance tables that are still empty take the gathered opening balances
    // without their plain indexes, which are built once the balances are written.
    void DiferirIndicesSaldos() {
        const auto& a = nuevo_.archivos;
        std::vector<std::string> tablas;
        for (int i : {tabla::Sa, tabla::Ex, tabla::SN, tabla::SE, tabla::AN, tabla::AE})
            tablas.push_back(a[static_cast<std::size_t>(i)]);
        indicesDiferidos_.emplace(nueva_, tablas);
    }

    // The opening period's vouchers about to be replaced leave the new year's balances first: the
    // balances keep only what the journal holds. Each line goes as it was posted, in Registro
    // order with its chain's class 6 / class 9 pair; then, as after any take-back, the rows the
    // lines reached are made again from the lines of the other periods that remain (their
    // descriptive columns), and a row none of them reaches goes.
    void QuitarApertura() {
        if (!nueva_.hasTable(apertura_) || vacia(apertura_) || !conSaldos()) return;
        auto postings = asientos::PostingsDeLineas(asientos::LeerLineas(nueva_, apertura_, " ORDER BY Registro"), -1);
        auto motor = Motor();
        plugins::UDSaldosCTB::Acumulador saldos(*motor);
        for (auto& p : postings) saldos.Agregar(p);
        saldos.Escribir();
        plugins::FilasRetiradas filas;
        motor->NotarFilas(postings, filas);
        asientos::RehacerFilasRetiradas(nueva_, *motor, filas, apertura_);
    }

    // The opening voucher posted into the new year's balances (signo 1) or taken out of them
    // (-1), its lines in Registro order as the voucher window posts them, gathered in memory so
    // that each balance row is written once: the new year opens with its balances.
    void PostearApertura(plugins::UDSaldosCTB& motor, int signo) {
        const auto lineas = asientos::LeerLineas(nueva_, apertura_, " WHERE TipoNumero = ?1 ORDER BY Registro",
                                                 {Value(std::string(kTipoApertura) + kNumeroApertura)});
        plugins::UDSaldosCTB::Acumulador saldos(motor);
        for (const auto& l : lineas) Agregar(saldos, l, signo);
        saldos.Escribir();
    }

    // Rows gathered before they are written out, to keep the memory bounded.
    static constexpr std::size_t kFilasPorEscritura = 50000;

    // One stored line of the opening voucher into the gathered balances, times `signo`.
    static void Agregar(plugins::UDSaldosCTB::Acumulador& saldos, const asientos::LineaDiario& l, int signo) {
        plugins::LineaSaldos p;
        asientos::PostingsDe(l, {}, signo, p, [&](plugins::LineaSaldos& q) {
            // Each line posts the amounts it stores: a foreign line that keeps a national balance
            // (a document, the last line of a bank) is not converted again.
            if (!q.Especial) {
                const bool debe = q.Partida == 0;
                const Currency mn = debe ? l.DebeMN : l.HaberMN, me = debe ? l.DebeME : l.HaberME;
                q.ImporteMN = signo < 0 ? -mn : mn;
                q.ImporteME = signo < 0 ? -me : me;
            }
            saldos.Agregar(q);
        });
        if (saldos.Filas() >= kFilasPorEscritura) saldos.Escribir();
    }

    // A line of the opening voucher saved, numbered after the lines saved before it as the voucher
    // window numbers a voucher's lines (the document rows take the number); gathered for the new
    // year's balances as it is saved when nothing rewrites the lines afterwards.
    void escribir(asientos::LineaDiario& l) {
        l.ORDEN = l.ORDENId = ++ordenApertura_;
        lineas_->Insertar(l);
        if (saldosApertura_) Agregar(*saldosApertura_, l, 1);
    }

    // The opening voucher's type among the new year's voucher types, so that it is listed with them.
    void AsegurarTipoApertura() {
        const auto& vo = nuevo_.archivos[tabla::Vo];
        if (!nueva_.hasTable(vo)) return;
        if (nueva_.scalar("SELECT 1 FROM main." + q(vo) + " WHERE Codigo = ?1", {Value(kTipoApertura)})) return;
        nueva_.execute("INSERT INTO main." + q(vo) + " (Codigo, Nombre, Abreviatura, Moneda) VALUES (?1, ?2, ?3, ?4)",
                       {Value(kTipoApertura), Value("Saldos de Apertura"), Value("SAPE"), Value("000001")});
    }

    // ---------------------------------------------------------------- opening voucher

    asientos::DatosTransaccion comun(const std::string& cuenta, Currency importe, const std::string& moneda,
                                     double tasa) {
        asientos::DatosTransaccion d;
        d.Tipo = kTipoApertura;
        d.Numero = kNumeroApertura;
        d.Cuenta = cuenta;
        d.Auxiliar = std::string(asientos::kAnchoAuxiliar, ' ');
        d.Centro_de_Costo = std::string(static_cast<std::size_t>(longCta_), ' ');
        d.Tipo_Documento = "00";
        d.Abreviatura = "Ning";
        d.Fecha_Documento = cierre_.iso();
        d.Vencimiento = cierre_.iso();
        if (importe > Currency()) d.Debe = importe;
        else d.Haber = -importe;
        d.Tipo_de_Cambio = tasa;
        d.Moneda = moneda;
        d.Detalle = detalle_;
        d.Cambio = "E";
        d.Mes = "01";
        return d;
    }

    void grabar(asientos::DatosTransaccion& d, asientos::LineaDiario& l) {
        asientos::GrabarTransaccion(l, d, "01");
        l.Fecha_Operacion = cierre_;
        escribir(l);
    }
    void grabar(asientos::DatosTransaccion& d) {
        asientos::LineaDiario l;
        grabar(d, l);
    }

    void aviso(const std::string& t) { r_.avisos.push_back(t); }

    void PasarSaldosApertura() {
        const auto& v = viejo_.archivos;
        // The lines are posted into the new year's balances as they are saved, in the order of
        // saving (their Registro order), unless the chart update rewrites their accounts
        // afterwards: those are posted as stored, once rewritten.
        if (!p_.planDeCuentas2020) {
            motorApertura_ = Motor();
            saldosApertura_.emplace(*motorApertura_);
            DiferirIndicesSaldos();
        }
        lineas_.emplace(nueva_, apertura_);
        ordenApertura_ = 0;
        const auto id = s_.BaseEmpresa.scalar("SELECT Id FROM xCtbBalance WHERE Nombre = ?1", {Value("Patrimonio")});
        if (!id || id->isNull()) throw DbError(jet::General, "No existe la clase Patrimonio en xCtbBalance.");
        const std::int64_t patrimonio = id->toInt();

        // Accounts carried otherwise: banks by their pending items, fixed assets asset by asset.
        std::set<std::string> bancos, activos;
        {
            auto st = nueva_.prepare("SELECT Cuenta FROM " + ant(v[tabla::Ba]));
            while (st.step()) bancos.insert(clave(st.columnText(0)));
            auto sa = nueva_.prepare("SELECT Cuenta FROM " + ant(v[tabla::Pl]) + " WHERE Activo_Fijo = 1");
            while (sa.step()) activos.insert(clave(sa.columnText(0)));
        }

        std::vector<std::tuple<std::string, std::string, std::string>> clases;
        {
            auto st = nueva_.prepare("SELECT Nombre, Inicio_Comercial, Final_Comercial FROM " + ant("xCtbBalance") +
                                     " WHERE Id <= ?1 ORDER BY rowid");
            st.bind(1, Value(static_cast<long long>(patrimonio)));
            while (st.step()) clases.emplace_back(st.columnText(0), st.columnText(1), st.columnText(2));
        }
        const int resto = std::max(longCta_ - 2, 0);
        auto cuentas = nueva_.prepare(
            "SELECT DISTINCT Sa.Cuenta, trim(Sa.Auxiliar), Pl.CtaCte, Pl.Diferencia_de_Cambio FROM " + ant(v[tabla::Sa]) +
            " AS Sa JOIN " + ant(v[tabla::Pl]) + " AS Pl ON Pl.Cuenta = Sa.Cuenta WHERE Pl.Analisis <> 0 AND "
            "Sa.Cuenta BETWEEN ?1 AND ?2 ORDER BY Sa.Cuenta, trim(Sa.Auxiliar)");
        int n = 0;
        for (const auto& [nombre, inicio, fin] : clases) {
            avance("Proceso de Saldos año " + sig_ + ": " + nombre, ++n, static_cast<int>(clases.size()));
            cuentas.reset();
            cuentas.bindAll({Value(text::trim(inicio) + std::string(static_cast<std::size_t>(resto), '0')),
                             Value(text::trim(fin) + std::string(static_cast<std::size_t>(resto), '9'))});
            struct Fila {
                std::string cuenta, auxiliar;
                std::int64_t ctaCte, difCambio;
            };
            std::vector<Fila> filas;
            while (cuentas.step())
                filas.push_back({cuentas.columnText(0), cuentas.columnText(1), cuentas.columnInt(2), cuentas.columnInt(3)});
            cuentas.reset();
            for (const auto& f : filas) {
                if (f.auxiliar.empty()) {
                    if (f.ctaCte == 1) continue;   // carried through its documents
                    if (bancos.count(clave(f.cuenta)) || activos.count(clave(f.cuenta))) continue;
                    avance("Cuenta: " + f.cuenta, n, static_cast<int>(clases.size()));
                    LineaCuenta(f.cuenta, f.difCambio);
                } else if (f.ctaCte != 0) {
                    Documentos(f.cuenta, f.auxiliar);
                }
            }
        }
        Activos();
        ActivosSinClave(activos);
        Bancos();
    }

    // A fixed-asset account is carried asset by asset: what of its balance no asset holds is listed.
    void ActivosSinClave(const std::set<std::string>& activos) {
        const std::string cc(static_cast<std::size_t>(longCta_), ' ');
        auto pl = nueva_.prepare("SELECT Cuenta FROM " + ant(viejo_.archivos[tabla::Pl]) +
                                 " WHERE Activo_Fijo = 1 AND Analisis <> 0 AND Cuenta < '59' ORDER BY Cuenta");
        while (pl.step()) {
            const std::string c = pl.columnText(0);
            if (!activos.count(clave(c))) continue;
            const Currency saldo = saldos_.SaldoCuenta(c, "", cc, viejo_.archivos[tabla::Sa]);
            const auto it = pasadoActivos_.find(text::claveJet(c));
            const Currency pasado = it == pasadoActivos_.end() ? Currency() : it->second;
            if (!ceroADosDecimales(saldo - pasado))
                aviso("Cuenta " + text::trim(c) + ": saldo MN " + saldo.toPlain() + ", de activos fijos " + pasado.toPlain() +
                      "; la diferencia no se pasa.");
        }
    }

    void LineaCuenta(const std::string& cuenta, std::int64_t difCambio) {
        const auto& v = viejo_.archivos;
        const std::string cc(static_cast<std::size_t>(longCta_), ' ');
        const Currency mn = saldos_.SaldoCuenta(cuenta, "", cc, v[tabla::Sa]);
        const Currency me = saldos_.SaldoCuenta(cuenta, "", cc, v[tabla::Ex]);
        const bool nacional = difCambio == 0 || difCambio == 1;
        const Currency importe = nacional ? mn : me;
        if (ceroADosDecimales(importe)) {
            // A national account's foreign amount is only its national one restated; a foreign
            // account's national balance left without a foreign one would vanish.
            if (!nacional && !ceroADosDecimales(mn))
                aviso("Cuenta " + text::trim(cuenta) + ": saldo MN " + mn.toPlain() + " sin saldo ME; no se pasa.");
            return;
        }
        auto d = comun(cuenta, importe, nacional ? "N" : "E", tasa_);
        d.Serie_Documento = "0000";
        grabar(d);
    }

    // Every document of the current accounts with a row in either currency's table, read in one
    // pass and kept by account and auxiliary.
    void LeerDocumentos() {
        const auto& v = viejo_.archivos;
        const std::string campos = "t.Tipo, t.Serie, t.Numero, t.Cuenta, t.Auxiliar, t.Original, t.Fecha, t.Vencimiento, "
                                   "t.Detalle, t.Denominacion, t.Valor, t.Cantidad, t.Intangible, t.Tipo_Accion, "
                                   "Do.Abreviatura";
        const std::string corrientes = "t.Cuenta IN (SELECT Cuenta FROM " + ant(v[tabla::Pl]) + " WHERE CtaCte <> 0)";
        auto st = nueva_.prepare("SELECT " + campos + " FROM " + ant(v[tabla::SE]) + " AS t JOIN " + ant(v[tabla::Do]) +
                                 " AS Do ON Do.Codigo = t.Tipo WHERE " + corrientes + " UNION ALL SELECT " + campos +
                                 " FROM " + ant(v[tabla::SN]) + " AS t JOIN " + ant(v[tabla::Do]) +
                                 " AS Do ON Do.Codigo = t.Tipo WHERE " + corrientes + " AND NOT EXISTS (SELECT 1 FROM " +
                                 ant(v[tabla::SE]) + " AS e WHERE e.BusquedaDoc = t.BusquedaDoc)");
        while (st.step()) {
            Documento d{st.columnText(0), st.columnText(1), st.columnText(2), st.columnText(3), st.columnText(4),
                        st.columnText(5), st.columnText(8), st.columnText(9), st.columnText(12), st.columnText(13),
                        st.columnText(14), st.column(6).toDate(), st.column(7).toDate(), st.column(10).toCurrency(),
                        st.column(11).toDouble()};
            documentos_[clave(d.cuenta) + '\n' + clave(d.auxiliar)].push_back(std::move(d));
        }
        // Their balances: one pass over each table in place of a look-up per document.
        saldosSN_.emplace(saldos_, s_.BaseEmpresa, v[tabla::SN]);
        saldosSE_.emplace(saldos_, s_.BaseEmpresa, v[tabla::SE]);
        documentosLeidos_ = true;
    }

    void Documentos(const std::string& cuenta, const std::string& auxiliar) {
        if (!documentosLeidos_) LeerDocumentos();
        const auto it = documentos_.find(clave(cuenta) + '\n' + clave(auxiliar));
        if (it == documentos_.end()) return;
        const auto& docs = it->second;
        const std::string titulo = "Recuperando saldos Cuenta: " + text::trim(cuenta) + " Auxiliar: " + text::trim(auxiliar);
        int n = 0;
        for (const auto& doc : docs) {
            avanceFrecuente(titulo, ++n, static_cast<int>(docs.size()));
            const Currency mn = saldosSN_->SaldoDeDocumento(doc.tipo, doc.serie, doc.numero, doc.cuenta, doc.auxiliar);
            const Currency me = saldosSE_->SaldoDeDocumento(doc.tipo, doc.serie, doc.numero, doc.cuenta, doc.auxiliar);
            const bool nacional = text::trim(doc.original) == "N";
            const std::string nombre = text::trim(doc.tipo) + " " + text::trim(doc.serie) + "-" + text::trim(doc.numero);
            if (ceroADosDecimales(nacional ? mn : me)) {
                if (!nacional && !ceroADosDecimales(mn))
                    aviso("Documento " + nombre + " de la cuenta " + text::trim(cuenta) + ": saldo MN " + mn.toPlain() +
                          " sin saldo ME; no se pasa.");
                continue;
            }
            double tasa = tasa_;
            if (!me.isZero()) tasa = std::fabs(mn.toDouble() / me.toDouble());
            asientos::DatosTransaccion d;
            if (nacional) {
                d = comun(cuenta, mn, "N", tasa_);
            } else {
                if (tasa <= 0.01) {
                    aviso("Documento " + nombre + " de la cuenta " + text::trim(cuenta) + ": saldo ME " + me.toPlain() +
                          " con saldo MN " + mn.toPlain() + " (tipo de cambio no mayor que 0.01); no se pasa.");
                    continue;
                }
                // The line's side is the foreign balance's; the document keeps its national balance
                // with its own sign, a negative amount on that side where the two signs differ (a
                // foreign invoice paid by more national currency than it booked), as a closing
                // line carries it: neither balance changes sign across the year.
                d = comun(cuenta, me, "E", tasa);
                d.ImporteOtro = me > Currency() ? mn : -mn;
            }
            d.Auxiliar = doc.auxiliar;
            d.Tipo_Documento = doc.tipo;
            d.Abreviatura = doc.abrev;
            d.Serie_Documento = doc.serie;
            d.Numero_Documento = doc.numero;
            d.Fecha_Documento = doc.fecha.iso();
            d.Vencimiento = doc.vence.iso();
            d.Detalle = doc.detalle;
            asientos::LineaDiario l;
            l.Denominacion = doc.denominacion;
            l.Valor = doc.valor;
            l.Cantidad = doc.cantidad;
            l.Intangible = doc.intangible;
            l.Tipo_Accion = doc.accion;
            grabar(d, l);
        }
    }

    void Activos() {
        const auto& v = viejo_.archivos;
        struct Activo {
            std::string codigo, tipo, numero;
            std::int64_t situacion;
        };
        std::vector<Activo> lista;
        {
            // One asset per key: a key the master holds twice carries its balance once.
            auto st = nueva_.prepare("SELECT Codigo, Tipo, Numero, MIN(Situacion) FROM " + ant(v[tabla::Ac]) +
                                     " GROUP BY Codigo, Tipo, Numero ORDER BY Codigo, Tipo, Numero");
            while (st.step())
                lista.push_back({st.columnText(0), st.columnText(1), st.columnText(2), st.columnInt(3)});
        }
        auto filas = nueva_.prepare("SELECT a.Cuenta, a.Tipo, a.Numero, Pl.Diferencia_de_Cambio FROM " + ant(v[tabla::AN]) +
                                    " AS a JOIN " + ant(v[tabla::Pl]) +
                                    " AS Pl ON Pl.Cuenta = a.Cuenta WHERE Pl.Analisis <> 0 AND Pl.Activo_Fijo = 1 AND "
                                    "a.Activo = ?1 AND a.Tipo = ?2 AND a.Numero = ?3 ORDER BY a.Cuenta, a.Activo, a.Tipo, a.Numero");
        int n = 0;
        for (const auto& a : lista) {
            avance("Activo: " + text::trim(a.codigo), ++n, static_cast<int>(lista.size()));
            filas.reset();
            filas.bindAll({Value(a.codigo), Value(a.tipo), Value(a.numero)});
            struct Fila {
                std::string cuenta, tipo, numero;
                std::int64_t dif;
            };
            std::vector<Fila> rows;
            while (filas.step()) rows.push_back({filas.columnText(0), filas.columnText(1), filas.columnText(2), filas.columnInt(3)});
            filas.reset();
            for (const auto& f : rows) {
                const Currency mn = saldos_.SaldoActivo(f.cuenta, a.codigo, f.tipo, f.numero, v[tabla::AN]);
                const Currency me = saldos_.SaldoActivo(f.cuenta, a.codigo, f.tipo, f.numero, v[tabla::AE]);
                const bool nacional = f.dif == 0;
                const Currency importe = nacional ? mn : me;
                const std::string nombre = "Activo " + text::trim(a.codigo) + " cuenta " + text::trim(f.cuenta);
                if (a.situacion >= 2) {
                    if (!ceroADosDecimales(mn) || !ceroADosDecimales(me))
                        aviso(nombre + " (situación " + std::to_string(a.situacion) + "): saldo MN " + mn.toPlain() +
                              " no se pasa.");
                    continue;
                }
                if (text::trim(f.cuenta).substr(0, 2) >= "59") {
                    if (!ceroADosDecimales(mn) || !ceroADosDecimales(me))
                        aviso(nombre + ": saldo MN " + mn.toPlain() + " no se pasa.");
                    continue;
                }
                if (ceroADosDecimales(importe)) continue;
                auto d = comun(f.cuenta, importe, nacional ? "N" : "E", tasa_);
                d.Auxiliar = "     ";
                asientos::LineaDiario l;
                l.Activo = a.codigo;
                l.Tipo_Activo = asientos::kTipoActivoNinguno;
                l.Numero_Activo = a.numero;
                grabar(d, l);
                if (!text::trim(l.Activo).empty()) pasadoActivos_[text::claveJet(l.Cuenta)] += l.DebeMN - l.HaberMN;
            }
        }
    }

    // The pending items of every bank account of the closed year up to the processing period,
    // one pass per month table, by account.
    std::map<std::string, std::vector<Pendiente>> TablaPendientes() {
        std::map<std::string, std::vector<Pendiente>> r;
        const int hasta = std::stoi(s_.MesProceso);
        for (int p = 1; p <= hasta; ++p) {
            const std::string mes = (p < 10 ? "0" : "") + std::to_string(p);
            const std::string tr = "Tr" + mes + ano_;
            if (!existeAnterior(tr)) continue;
            // A line cleared in a period after the processing period was still pending then.
            auto st = nueva_.prepare(
                "SELECT Cuenta, Auxiliar, Tipo_Documento, Fecha_Documento, Abreviatura, Serie_Documento, Numero_Documento, "
                "Mes, DebeMN, HaberMN, DebeME, HaberME, Cobrado, MesPro, Orden, Tipo, Numero, Detalle, Tipo_de_Cambio, "
                "Moneda FROM " + ant(tr) + " WHERE Cuenta IN (SELECT Cuenta FROM " + ant(viejo_.archivos[tabla::Ba]) +
                ") AND (Cobrado = 0 OR (Cobrado <> 0 AND CAST(MesPro AS INTEGER) > ?1)) AND substr(Tipo, 1, 1) <> '8' "
                "ORDER BY Registro");
            st.bind(1, Value(hasta));
            while (st.step()) {
                Pendiente x;
                x.Cuenta = st.columnText(0);
                x.Auxiliar = st.columnText(1);
                x.Tipo_Documento = st.columnText(2);
                x.Fecha_Documento = st.column(3).toDate().iso();
                x.Abreviatura = st.columnText(4);
                x.Serie_Documento = st.columnText(5);
                x.Numero_Documento = st.columnText(6);
                x.Mes = st.columnText(7);
                x.DebeMN = st.column(8).toCurrency();
                x.HaberMN = st.column(9).toCurrency();
                x.DebeME = st.column(10).toCurrency();
                x.HaberME = st.column(11).toCurrency();
                x.Cobrado = st.columnInt(12);
                x.MesPro = st.columnText(13);
                x.Orden = st.columnInt(14);
                x.Tipo = st.columnText(15);
                x.Numero = st.columnText(16);
                x.Detalle = st.columnText(17);
                x.Tipo_de_Cambio = st.column(18).toDouble();
                x.Moneda = st.columnText(19);
                r[clave(x.Cuenta)].push_back(std::move(x));
            }
        }
        return r;
    }

    void Bancos() {
        const auto& v = viejo_.archivos;
        std::vector<std::pair<std::string, std::string>> bancos;   // account, currency of the bank
        {
            auto st = nueva_.prepare("SELECT Sa.Cuenta, MIN(trim(Ba.Moneda)) FROM " + ant(v[tabla::Sa]) + " AS Sa JOIN " +
                                     ant(v[tabla::Ba]) + " AS Ba ON Ba.Cuenta = Sa.Cuenta GROUP BY Sa.Cuenta ORDER BY Sa.Cuenta");
            while (st.step()) bancos.emplace_back(st.columnText(0), st.columnText(1) == "000001" ? "N" : "E");
        }
        if (bancos.empty()) return;
        const auto pendientes = TablaPendientes();
        const std::string cc(static_cast<std::size_t>(longCta_), ' ');
        const std::string hoy = db::Date::today().iso();
        int n = 0;
        for (const auto& [cuenta, moneda] : bancos) {
            avance("Banco: " + text::trim(cuenta), ++n, static_cast<int>(bancos.size()));
            const bool nacional = moneda == "N";
            const Currency m = saldos_.SaldoCuenta(cuenta, "", cc, v[tabla::Sa]);
            const Currency sal = nacional ? m : saldos_.SaldoCuenta(cuenta, "", cc, v[tabla::Ex]);
            double tasa = tasa_;
            if (!nacional && !sal.isZero()) tasa = std::fabs(m.toDouble() / sal.toDouble());
            // The bank's lines are filled first and written together: a foreign bank's lines,
            // each converted on its own, are brought to the exact national balance on the last.
            std::vector<std::pair<asientos::DatosTransaccion, asientos::LineaDiario>> filas;
            Currency td, th;
            if (auto it = pendientes.find(clave(cuenta)); it != pendientes.end()) {
                for (const auto& x : it->second) {
                    Currency debe = nacional ? x.DebeMN : x.DebeME;
                    Currency haber = nacional ? x.HaberMN : x.HaberME;
                    td += debe;
                    th += haber;
                    // Each side its own line; a negative amount belongs to the other side.
                    for (Currency importe : {debe, -haber}) {
                        if (ceroADosDecimales(importe)) continue;
                        auto d = comun(cuenta, importe, moneda, tasa);
                        d.Auxiliar = x.Auxiliar;
                        d.Tipo_Documento = x.Tipo_Documento;
                        d.Abreviatura = x.Abreviatura;
                        d.Serie_Documento = x.Serie_Documento;
                        d.Numero_Documento = x.Numero_Documento;
                        d.Fecha_Documento = x.Fecha_Documento;
                        d.Vencimiento = hoy;
                        filas.emplace_back(std::move(d), asientos::LineaDiario{});
                    }
                }
            }
            const Currency diferencia = sal - (td - th);
            if (!ceroADosDecimales(diferencia)) {
                auto d = comun(cuenta, diferencia, moneda, tasa);
                const auto aux = nueva_.scalar("SELECT Auxiliar FROM " + ant(v[tabla::Pl]) + " WHERE Cuenta = ?1", {Value(cuenta)});
                if (aux && !aux->isNull() && aux->toInt() == 1) d.Auxiliar = "99998" + std::string(6, ' ');
                d.Fecha_Referencia = hoy;
                filas.emplace_back(std::move(d), asientos::LineaDiario{});
            }
            if (filas.empty()) {
                if (!ceroADosDecimales(m))
                    aviso("Banco " + text::trim(cuenta) + ": saldo MN " + m.toPlain() + " sin saldo " +
                          (nacional ? std::string("en su moneda") : std::string("ME")) + "; no se pasa.");
                continue;
            }
            Currency nacionalEscrito;
            for (auto& [d, l] : filas) {
                asientos::GrabarTransaccion(l, d, "01");
                nacionalEscrito += l.DebeMN - l.HaberMN;
            }
            if (!nacional) {
                auto& [d, l] = filas.back();
                const Currency propio = l.DebeMN - l.HaberMN;
                const Currency debido = propio + (m.rounded(2, db::Rounding::HalfAwayFromZero) - nacionalEscrito);
                // Only cents of rounding are moved, and never across the line's side.
                if (debido != propio && !debido.isZero() && (debido > Currency()) == (propio > Currency())) {
                    d.ImporteOtro = debido.abs();
                    l = asientos::LineaDiario{};
                    asientos::GrabarTransaccion(l, d, "01");
                }
            }
            for (auto& [d, l] : filas) {
                l.Fecha_Operacion = cierre_;
                escribir(l);
            }
        }
    }

    shell::Sesion& s_;
    Database& nueva_;
    const PedidoTraspaso& p_;
    const AvanceTraspaso& avance_;
    ResultadoTraspaso& r_;
    std::string ano_, sig_;
    int longCta_;
    shell::NombresTablas viejo_, nuevo_;
    common::clsCalculoSaldos saldos_;
    plugins::Archivodb gestor_;
    std::string apertura_, detalle_;
    db::Date cierre_;
    double tasa_ = 0;
    std::map<std::string, std::vector<Documento>> documentos_;
    // The document balances, read once each; after saldos_, which reads what they cannot sum.
    std::optional<common::SaldosDeTabla> saldosSN_, saldosSE_;
    std::unique_ptr<plugins::UDSaldosCTB> motorApertura_;
    std::optional<plugins::UDSaldosCTB::Acumulador> saldosApertura_;   // after its engine: it goes first
    bool documentosLeidos_ = false;
    std::optional<asientos::EscrituraLineas> lineas_;   // the opening journal's writer
    std::int32_t ordenApertura_ = 0;                    // lines of the opening voucher saved so far
    std::optional<plugins::IndicesDiferidos> indicesDiferidos_;
    common::RitmoAvance ritmoAvance_;
    // What the asset lines of each account (by its key) carry in MN, as written.
    std::unordered_map<std::string, Currency> pasadoActivos_;
};

} // namespace

ResultadoTraspaso TraspasarAnio(shell::Sesion& s, Database& nueva, const PedidoTraspaso& pedido,
                                const AvanceTraspaso& avance) {
    ResultadoTraspaso r;
    try {
        const auto anio = text::trim(s.AnoProceso);
        if (anio.size() != 4 || pedido.anioSiguiente != std::to_string(std::stoi(anio) + 1))
            throw std::invalid_argument("El año siguiente " + pedido.anioSiguiente + " no sigue al año " + s.AnoProceso + ".");
        if (nueva.path() == s.BaseEmpresa.path())
            throw std::invalid_argument("La base del año siguiente es la del año en proceso.");
        LecturaUnica lectura(s.BaseEmpresa);
        Traspaso t(s, nueva, pedido, avance, r);
        if (!t.Previo()) return r;
        db::Adjunta anterior(nueva, s.BaseEmpresa.path(), kAnterior, s.ClaveBase, true);
        db::Adjunta sistema(nueva, s.BaseSistemaLocal.path(), kSistema, s.ClaveBase, true);
        // The whole next year is written in one transaction. Pages the cache cannot keep are written
        // to the file before the commit (a page the file held before is journaled first; a new
        // page, most of a new year, needs no journal), so the cache holds what the writing keeps
        // coming back to, the upper pages of each table and index and the pages being filled,
        // and not the whole year.
        nueva.setCacheSizeMB(64);
        auto tx = nueva.transaction();
        // The opening is a month's journal like any other: a supervisor's lock of the next year's
        // opening period, read under this write lock, keeps it as it stands.
        if (pedido.grupos[8] && nueva.hasTable("xCtbCierres"))
            asientos::ExigirMesAbierto(nueva, pedido.anioSiguiente, "01");
        t.Ejecutar();
        tx.commit();
        r.completo = true;
    } catch (const std::exception& e) {
        r.completo = false;
        r.error = e.what();
        r.discoLleno = EsDiscoLleno(e);
    }
    return r;
}

bool EsDiscoLleno(const std::exception& e) {
    const auto* d = dynamic_cast<const db::DbError*>(&e);
    return d && (d->engineCode() & 0xFF) == SQLITE_FULL;
}

} // namespace vorlan::yearchange
