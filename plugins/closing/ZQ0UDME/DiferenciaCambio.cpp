/*
 * Revalues foreign balances at the period's rates and writes the differences as journal vouchers.
 * Ejecutar checks the rates and accounts, then opens one transaction in which revisar repeats the
 * opening checks and Corrida does the work. Corrida removes the earlier vouchers, rebuilds the
 * month's balances, writes one voucher by document and one by account balance, and rebuilds again.
 * Both voucher steps read the balance tables, so they depend on the first rebuild. Nothing counts
 * as done until the commit, and failures come back as text in Resultado.error.
 */
#include "DiferenciaCambio.h"

#include <map>
#include <optional>
#include <stdexcept>

#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0SACTB/UDSaldosCTB.h"
#include "asientos/Destinos.h"
#include "asientos/LineaDiario.h"
#include "asientos/MesDiario.h"
#include "asientos/Numeracion.h"
#include "asientos/Transaccion.h"
#include "common/ControlErrores.h"
#include "common/NombresTablas.h"
#include "common/clsCadenas.h"
#include "common/clsCalculoSaldos.h"
#include "db/error.h"
#include "db/text.h"
#include "db/value.h"
#include "ple/ArchivoPLE.h"

namespace vorlan::plugins::udme {

using db::Currency;
using db::Database;
using db::Date;
using db::DbError;
using db::Rate;
using db::Rounding;
using db::Value;
namespace jet = db::jet;
namespace text = db::text;

namespace {

std::string q(const std::string& n) { return db::quoteName(n); }

std::string textoDe(const db::Statement& st, int i) { return st.isNull(i) ? std::string() : st.columnText(i); }

Currency importeDe(const db::Statement& st, int i) { return st.isNull(i) ? Currency() : st.columnCurrency(i); }

// Zero at two decimals, halves away from zero.
bool esCero(Currency c) { return c.rounded(2, Rounding::HalfAwayFromZero).isZero(); }

// The name of period k (1..14) as the rate columns of "Di" carry it: "Apertura" .. "Cierre".
std::string nombrePeriodo(int k) {
    // Dropping the five characters of "_Debe" leaves "Marzo", to which the callers add "_Compra"
    // or "_Venta". This relies on the debit column's name ending in exactly that suffix.
    const std::string debe = columnaPeriodo(k, 0);   // "Marzo_Debe"
    return debe.substr(0, debe.size() - std::string("_Debe").size());
}

// The debit minus credit of the balance columns of periods desde..hasta, columns from `primera`.
Currency saldoColumnas(const db::Statement& st, int primera, int periodos) {
    Currency s;
    // Columns come in debit, credit pairs: with primera = 5 and two periods the result is c5 - c6
    // + c7 - c8. A NULL column counts as zero.
    for (int k = 0; k < periodos; ++k) s = s + importeDe(st, primera + 2 * k) - importeDe(st, primera + 2 * k + 1);
    return s;
}

// The column list for saldoColumnas: debit then credit for each period from 1 up to hasta. Both
// functions must keep the same pair order, or the balances change sign.
std::string columnasHasta(const std::string& alias, int hasta) {
    std::string out;
    for (int k = 1; k <= hasta; ++k) {
        if (k > 1) out += ", ";
        out += alias + "." + q(columnaPeriodo(k, 0)) + ", " + alias + "." + q(columnaPeriodo(k, 1));
    }
    return out;
}

// A rate of the process as the decimal it was typed with.
Rate tasa(double valor) { return Rate::fromDouble(valor); }

// The comparison is made on Rate values, so a rate equal to the empty mark kTasaVacia, or below
// it, is refused.
bool tasaValida(double valor) { return tasa(valor) > tasa(kTasaVacia); }

} // namespace

// The check comes before the conversion, so std::stoi sees just text that EsMesProceso accepted.
// The result is 1-based; the rate arrays are indexed with it minus one.
int NumeroPeriodo(const std::string& mes) {
    if (!common::EsMesProceso(mes)) throw std::invalid_argument("Periodo no válido: '" + mes + "'.");
    return std::stoi(mes);
}

Date FechaDelPeriodo(const std::string& ano, const std::string& mes) {
    const auto f = common::ple::FechasDelPeriodo(ano, mes);
    // Period 1, the opening, is dated on its initial date; the other periods take their final
    // date.
    return NumeroPeriodo(mes) == 1 ? f.inicial : f.final;
}

Contexto ContextoDe(const common::ParametrosdeSesion& p) {
    auto c = common::ContextoDelPeriodo<Contexto>(p);
    c.modelos = p.tdb;
    c.ruc = p.tcRUC;
    return c;
}

Tablas TablasDe(const Contexto& c) {
    auto anual = [&](const char* prefijo) { return common::NombreTablaAnual(prefijo, c.ano); };
    Tablas t;
    t.Pl = anual("Pl");
    t.MPl = anual("MPl");
    t.Sa = anual("Sa");
    t.Ex = anual("Ex");
    t.SN = anual("SN");
    t.SE = anual("SE");
    t.AN = anual("AN");
    t.AE = anual("AE");
    t.Pr = anual("Pr");
    t.El = anual("El");
    t.Do = anual("Do");
    // "Ca" and "Di" carry no year in their names, which is why "Di" is filtered by its Ano column.
    // The journal t.Tr is the one name built from both month and year.
    t.Ca = "Ca";
    t.Di = "Di";
    t.Tr = common::NombreTablaMes("Tr", c.mes, c.ano);
    return t;
}

// ------------------------------------------------------------------ accounts and rates

DatosDiferencia CargarDatosDiferencia(const Contexto& c) {
    Database& db = *c.empresa;
    const Tablas t = TablasDe(c);
    DatosDiferencia d;
    // Without a "Di" table, or without a row for the year, d keeps its default values and the
    // rates can still come from "Ca".
    if (db.hasTable(t.Di)) {
        std::string columnas = "Cuenta, Cuenta_Generadora, Usuario";
        for (int k = 1; k <= 14; ++k)
            columnas += ", " + q(nombrePeriodo(k) + "_Compra") + ", " + q(nombrePeriodo(k) + "_Venta");
        // If the year has several rows, the one with the lowest IdReg is used.
        auto st = db.prepare("SELECT " + columnas + " FROM " + q(t.Di) + " WHERE Ano = ?1 ORDER BY IdReg LIMIT 1");
        st.bind(1, Value(c.ano));
        if (st.step()) {
            d.cuentaPerdida = textoDe(st, 0);
            d.cuentaGanancia = textoDe(st, 1);
            d.centroCosto = textoDe(st, 2);
            for (std::size_t k = 0; k < 14; ++k) {
                // The first three columns are the accounts, then each period has a buying and a
                // selling rate: for the fourth period k = 3, so they stand at 9 and 10.
                const int i = 3 + 2 * static_cast<int>(k);
                if (!st.isNull(i)) d.compra[k] = st.columnDouble(i);
                if (!st.isNull(i + 1)) d.venta[k] = st.columnDouble(i + 1);
            }
        }
    }
    if (!db.hasTable(t.Ca)) return d;
    // A rate stored in "Di" by an earlier run comes first; "Ca" only fills empty fields.
    auto desdeCambios = [&](const Date& fecha, std::size_t k) {
        auto st = db.prepare("SELECT Compra, Venta FROM " + q(t.Ca) + " WHERE Fecha = ?1 LIMIT 1");
        st.bind(1, Value(fecha));
        if (!st.step()) return;
        // Buying and selling are filled separately, so a stored buying rate is kept even when the
        // selling rate still has to come from "Ca".
        if (tasa(d.compra[k]) == tasa(kTasaVacia) && !st.isNull(0)) d.compra[k] = st.columnDouble(0);
        if (tasa(d.venta[k]) == tasa(kTasaVacia) && !st.isNull(1)) d.venta[k] = st.columnDouble(1);
    };
    const int p = NumeroPeriodo(c.mes);
    desdeCambios(FechaDelPeriodo(c.ano, c.mes), static_cast<std::size_t>(p - 1));
    // In period 2 the opening's empty rates are filled as well, from 31 December of the year
    // before: for 2024, the rates of 2023-12-31 go to index 0.
    if (p == 2) desdeCambios(*Date::make(std::stoi(c.ano) - 1, 12, 31), 0);
    return d;
}

void GrabarDatosDiferencia(Database& db, const std::string& tablaDi, const std::string& ano, const DatosDiferencia& d) {
    // The table name becomes part of the SQL text, since a parameter can stand for a value but not
    // for an identifier; hence the check first.
    if (!db::isValidName(tablaDi)) throw DbError(jet::General, "Nombre de tabla no válido: '" + tablaDi + "'.");
    // Corrida calls this with the run's own transaction already open, so here the transaction is
    // an inner one.
    auto tx = db.transaction();
    const auto hay = db.scalar("SELECT COUNT(*) FROM " + q(tablaDi) + " WHERE Ano = ?1", {Value(ano)});
    // Ensures that the UPDATE below finds a row for the year.
    if (!hay || hay->toInt() == 0) db.execute("INSERT INTO " + q(tablaDi) + " (Ano) VALUES (?1)", {Value(ano)});
    std::string sql = "UPDATE " + q(tablaDi) + " SET Cuenta = ?1, Cuenta_Generadora = ?2, Usuario = ?3";
    std::vector<Value> v{Value(d.cuentaPerdida), Value(d.cuentaGanancia), Value(d.centroCosto)};
    // All 14 periods are written, not just the one being processed, so d must hold the rates
    // already loaded for the others or they are overwritten.
    for (std::size_t k = 0; k < 14; ++k) {
        const std::string n = nombrePeriodo(static_cast<int>(k) + 1);
        // Each placeholder takes the number of the value about to be added. After the three
        // accounts the rates run from ?4 to ?31, and the year in the WHERE becomes ?32.
        sql += ", " + q(n + "_Compra") + " = ?" + std::to_string(v.size() + 1);
        v.emplace_back(d.compra[k]);
        sql += ", " + q(n + "_Venta") + " = ?" + std::to_string(v.size() + 1);
        v.emplace_back(d.venta[k]);
    }
    sql += " WHERE Ano = ?" + std::to_string(v.size() + 1);
    v.emplace_back(ano);
    db.execute(sql, v);
    tx.commit();
}

std::vector<std::pair<std::string, std::string>> CuentasDeTipo(Database& db, const std::string& plan, int tipo) {
    if (!db::isValidName(plan)) throw DbError(jet::General, "Nombre de tabla no válido: '" + plan + "'.");
    std::vector<std::pair<std::string, std::string>> out;
    // Accounts whose Analisis is 0 or NULL are left out of the list.
    auto st = db.prepare("SELECT Cuenta, Nombre FROM " + q(plan) + " WHERE Analisis <> 0 AND Tipo = ?1 ORDER BY Cuenta");
    st.bind(1, Value(tipo));
    while (st.step()) out.emplace_back(textoDe(st, 0), textoDe(st, 1));
    return out;
}

bool CuentaExiste(Database& db, const std::string& plan, const std::string& cuenta) {
    if (!db::isValidName(plan)) throw DbError(jet::General, "Nombre de tabla no válido: '" + plan + "'.");
    const auto n = db.scalar("SELECT COUNT(*) FROM " + q(plan) + " WHERE Cuenta = ?1", {Value(cuenta)});
    return n && n->toInt() > 0;
}

// ------------------------------------------------------------------------- checks

namespace {

std::string mensajeRecuperacion(int periodo) {
    return "El sistema requiere se haga una Recuperación de Saldos, previo al Reporte. Periodo " +
           common::clsCadenas::NombreMes(periodo - 1) + ".\nOpción Recuperación de Saldos del Menú de Utilitarios.";
}

// The checks of the opening, run again inside the run's transaction.
std::string revisar(const Contexto& c, int tiCerrado) {
    // Returns the first reason for refusing, or empty text when the run may go on. The cheap
    // checks come before the verification of the balances.
    Database& db = *c.empresa;
    const Tablas t = TablasDe(c);
    // The inner LIMIT 1 makes the count 0 or 1, enough to tell an empty table without counting all
    // its rows.
    const auto filas = db.scalar("SELECT COUNT(*) FROM (SELECT 1 FROM " + q(t.Sa) + " LIMIT 1)");
    if (!filas || filas->toInt() == 0) return kSaldosVacios;
    // Either the caller's flag or the lock stored in the database is enough to refuse. When the
    // flag is 1 the database is not asked.
    if (tiCerrado == 1 || asientos::LeerBloqueo(db, c.ano, c.mes) == 1) return kMesBloqueado;
    Archivodb gestor([](int) {});
    const int r = gestor.IsOkVerificandoSaldosAnual(db, NumeroPeriodo(c.mes), c.ano);
    // A positive result is the number of the period whose balances need recovering, and it goes
    // into the message.
    if (r > 0) return mensajeRecuperacion(r);
    return {};
}

} // namespace

std::string RevisarApertura(const Contexto& c, int tiCerrado) { return revisar(c, tiCerrado); }

// ------------------------------------------------------------------------------ the run

namespace {

// One line of a difference voucher as the steps hand it to the writer.
struct LineaGenerada {
    std::string numero, cuenta, centro, auxiliar, tipoDoc, serie, numeroDoc, abreviatura, detalle;
    Date vencimiento;
    Currency debe, haber;
};

// One attempt at the run, created inside the transaction and discarded with it. The steps share
// the totals in r_, the voucher counter and the balance engine motor_, so a new attempt needs a
// new object.
class Corrida {
public:
    Corrida(const Contexto& c, const DatosDiferencia& d, Resultado& r, const Avance& avance)
        : c_(c), d_(d), t_(TablasDe(c)), db_(*c.empresa), r_(r), avance_(avance), p_(NumeroPeriodo(c.mes)),
          fecha_(FechaDelPeriodo(c.ano, c.mes)),
          expansor_({c.empresa, t_.Tr, t_.Pl, t_.MPl, c.longCta, c.usuario, c.mes}) {
        asientos::ConfigurarMotor(motor_, {c.empresa, c.niveles, c.nivelesIngresos, c.nivelesEgresos, c.longCta,
                                           c.longIngresos, c.longEgresos, c.mes, c.ano, t_.Pl, t_.Sa, t_.Ex, t_.SN,
                                           t_.SE, t_.AN, t_.AE, t_.El, t_.Pr});
    }

    // The order matters. Earlier vouchers go first, so that the rebuild does not count them again.
    // The document voucher is posted before GenerarDiferenciaSaldos reads the account balances, so
    // the second voucher starts from balances the first has already moved.
    void Ejecutar() {
        EliminarAsientosDiferencia();
        GrabarDatosDiferencia(db_, t_.Di, c_.ano, d_);
        LimpiarSaldosMes();
        IndexadoTransacciones();
        ReconstruirSaldosMes(false);
        GenerarDiferenciaDocumentos();
        GenerarDiferenciaSaldos();
        LimpiarSaldosMes();
        // The last rebuild names the vouchers that stand unbalanced as the run ends.
        ReconstruirSaldosMes(true);
    }

private:
    void avanzar(const std::string& paso, double f) {
        if (avance_) avance_(paso, f);
    }
    std::string blancos(std::size_t n) const { return std::string(n, ' '); }
    std::string centroVacio() const { return blancos(static_cast<std::size_t>(c_.longCta)); }

    // The month's earlier difference vouchers: taken out of the balances and deleted. The fixed
    // assets their lines name stay: the asset register is not the process's to change.
    void EliminarAsientosDiferencia() {
        avanzar("Eliminando asientos anteriores", 0);
        const char* numeros[] = {"000001", "000002", "000003"};
        for (std::size_t i = 0; i < 3; ++i) {
            // The voucher is taken out of the balances while its lines are still in the journal;
            // once they are deleted there would be no amounts left to reverse.
            asientos::ActualizarSaldosVoucher(db_, t_.Tr, std::string(kTipoDiferencia) + numeros[i], motor_);
            db_.execute("DELETE FROM " + q(t_.Tr) + " WHERE Tipo = ?1 AND Numero = ?2",
                        {Value(kTipoDiferencia), Value(numeros[i])});
            avanzar("Eliminando asientos anteriores", static_cast<double>(i + 1) / 3.0);
        }
    }

    // The period's debit and credit columns of the account and document balances to 0.
    void LimpiarSaldosMes() {
        const std::string asignacion =
            " SET " + q(columnaPeriodo(p_, 0)) + " = 0, " + q(columnaPeriodo(p_, 1)) + " = 0";
        // There is no WHERE, so each row of the four tables is cleared, but just in this period's
        // two columns. The other periods stay, as the difference steps add up every period up to
        // this one.
        for (const std::string* tabla : {&t_.Sa, &t_.SN, &t_.Ex, &t_.SE}) db_.execute("UPDATE " + q(*tabla) + asignacion);
    }

    // The journal's indexes as its model has them (the row key stays the key); the lines'
    // numbering and derived columns are brought into line by the rebuild's preparation.
    void IndexadoTransacciones() {
        // The exception leaves Ejecutar before the commit, so the deletions and the saved rates do
        // not take effect either.
        if (!c_.modelos) throw DbError(jet::General, "No está disponible la base de datos de modelos.");
        RecrearIndices(*c_.modelos, "xCtbTra", db_, t_.Tr);
    }

    void ReconstruirSaldosMes(bool nombrarDescuadrados) {
        avanzar("Reconstruyendo saldos del mes", 0);
        // Read at the first rebuild and used again by the second.
        if (!contexto_)
            contexto_ = asientos::LeerContextoPreparacion(db_, t_.Pl, t_.Ca, c_.longCta, c_.mes);
        // The first rebuild passes a null list, so unbalanced vouchers are collected just once,
        // with the new vouchers already in place.
        asientos::ReconstruirSaldosMes(db_, t_.Tr, *contexto_, motor_, nombrarDescuadrados ? &r_.descuadrados : nullptr);
        avanzar("Reconstruyendo saldos del mes", 1);
    }

    // Writes one line of a difference voucher, posts it, then writes and posts its destination
    // lines, each carrying the line's order.
    int Contabilizar(const LineaGenerada& g, std::int32_t orden) {
        // Returns the number of journal lines written, the line itself plus its destination lines:
        // one with two destinations counts 3.
        asientos::DatosTransaccion d;
        d.Tipo = kTipoDiferencia;
        d.Numero = g.numero;
        d.Cuenta = g.cuenta;
        d.Auxiliar = g.auxiliar;
        d.Centro_de_Costo = g.centro;
        d.Tipo_Documento = g.tipoDoc;
        d.Abreviatura = g.abreviatura;
        d.Serie_Documento = g.serie;
        d.Numero_Documento = g.numeroDoc;
        d.Fecha_Documento = fecha_.display();
        d.Vencimiento = g.vencimiento.display();
        d.Debe = g.debe;
        d.Haber = g.haber;
        d.Tipo_de_Cambio = 0;
        d.Moneda = "N";
        d.Detalle = g.detalle;
        d.Cambio = "C";
        asientos::LineaDiario l;
        asientos::GrabarTransaccion(l, d, c_.mes);
        l.Fecha_Operacion = fecha_;
        l.Fecha = Date::today();
        l.Usuario = c_.usuario;
        l.ORDEN = l.ORDENId = orden;
        // The row must be inserted before posting, because the key it returns is part of the text
        // that links the destination lines to it.
        l.Registro = asientos::InsertarLinea(db_, t_.Tr, l);
        postear(l, {});
        const std::string companera = asientos::CompaneraCadena(l.Registro, l.Cuenta, l.Centro_de_Costo);
        // The order callback gives back the same number each time, so destination lines share the
        // order of the line they come from instead of advancing the sequence.
        const int automaticas = expansor_.Expandir(
            l, asientos::ExpansorDestinos::Orden([orden] { return orden; }),
            [&](const asientos::LineaDiario& a) { postear(a, companera); });
        return 1 + automaticas;
    }

    void postear(const asientos::LineaDiario& l, const std::string& companera) {
        // The buffer is reused between lines; without clearing it, the previous line's postings
        // would be applied again.
        postings_.clear();
        asientos::PostingsDe(l, companera, 1, postings_);
        asientos::Postear(motor_, postings_);
    }

    // The abbreviation of a document type; "Ajst" for a type the table does not hold.
    std::string abreviatura(const std::string& tipo) {
        const auto v = db_.scalar("SELECT Abreviatura FROM " + q(t_.Do) + " WHERE Codigo = ?1", {Value(tipo)});
        // No row for the type gives "Ajst", whereas a row with a NULL abbreviation gives empty
        // text.
        if (!v) return "Ajst";
        return v->isNull() ? std::string() : v->toText();
    }

    // Voucher 000002: every open foreign document of an account revalued by document.
    void GenerarDiferenciaDocumentos() {
        Currency totalDebe, totalHaber;
        std::int32_t orden = 0;
        common::clsSaldos saldos(db_, c_.longCta);
        saldos.MesProceso(c_.mes);
        const std::size_t e = static_cast<std::size_t>(p_ - 1);
        struct Pasada {
            int desde, hasta;
            double tasa;
        };
        // Accounts of types 1 and 2 are revalued at the buying rate, types 3 and 4 at the selling
        // rate. Totals and order run on through both passes, so they form a single voucher.
        for (const Pasada pasada : {Pasada{1, 2, d_.compra[e]}, Pasada{3, 4, d_.venta[e]}}) {
            struct Documento {
                std::string cuenta, auxiliar, tipo, serie, numero;
                Currency nacional;
            };
            // The documents are read completely before any line is written, because Contabilizar
            // posts to the balances while the loop goes on.
            std::vector<Documento> docs;
            {
                auto st = db_.prepare("SELECT Nu.Cuenta, Nu.Auxiliar, Nu.Tipo, Nu.Serie, Nu.Numero, " +
                                      columnasHasta("Nu", p_) + " FROM " + q(t_.SN) + " Nu INNER JOIN " + q(t_.Pl) +
                                      " Pl ON Nu.Cuenta = Pl.Cuenta WHERE Pl.DiferenciaMovimiento = 1 AND Pl.Tipo >= ?1"
                                      " AND Pl.Tipo <= ?2 AND Nu.Original = 'E' ORDER BY Nu.BusquedaDoc");
                st.bindAll({Value(pasada.desde), Value(pasada.hasta)});
                while (st.step())
                    docs.push_back({textoDe(st, 0), textoDe(st, 1), textoDe(st, 2), textoDe(st, 3), textoDe(st, 4),
                                    saldoColumnas(st, 5, p_)});
            }
            if (!docs.empty()) avanzar("Diferencia de cambio de documentos", 0);
            std::size_t hechos = 0;
            for (const Documento& doc : docs) {
                // The national balance, debit minus credit, accumulated from the opening up to
                // this period. A document where it is zero gets no line.
                const Currency B = doc.nacional.rounded(2);
                if (!esCero(B)) {
                    const Currency F = saldos.SaldoDeDocumento(doc.tipo, doc.serie, doc.numero, doc.cuenta, doc.auxiliar,
                                                               t_.SE);
                    // R is what the foreign balance is worth at the period's rate, with halves
                    // going to the even cent: 0.10 at 3.65 is 0.365 and becomes 0.36.
                    const Currency R = F.times(tasa(pasada.tasa), 2, Rounding::HalfEven);
                    // With B = 3800.00, F = 1000.00 and a rate of 3.75, R is 3750.00 and D is
                    // 50.00. The credit of 50.00 written below brings the national balance down to
                    // 3750.00.
                    const Currency D = B - R;
                    if (!esCero(D)) {
                        LineaGenerada g;
                        g.numero = Numero(numeroDocumentos_);
                        g.cuenta = doc.cuenta;
                        g.centro = centroVacio();
                        g.auxiliar = doc.auxiliar;
                        g.vencimiento = fecha_;
                        g.tipoDoc = doc.tipo;
                        g.serie = doc.serie;
                        g.numeroDoc = doc.numero;
                        g.abreviatura = abreviatura(doc.tipo);
                        g.detalle = kDetalleDocumentos;
                        if (D > Currency()) {
                            g.haber = D;
                            totalHaber = totalHaber + D;
                        } else {
                            // D is negative here, so its sign is turned and the line carries a
                            // positive debit; the total grows by the same amount.
                            g.debe = -D;
                            totalDebe = totalDebe - D;
                        }
                        r_.lineasDocumentos += Contabilizar(g, ++orden);
                    }
                }
                avanzar("Diferencia de cambio de documentos",
                        static_cast<double>(++hechos) / static_cast<double>(docs.size()));
            }
        }
        // The balancing line takes the opposite side of the net total. A single credit of 50.00
        // gives N = -50.00, and the loss account is debited with 50.00.
        const Currency N = totalDebe - totalHaber;
        // Covers both a voucher without lines and one whose debits and credits already match.
        if (N.isZero()) return;
        LineaGenerada g;
        g.numero = Numero(numeroDocumentos_);
        g.auxiliar = blancos(asientos::kAnchoAuxiliar);
        g.vencimiento = Date();
        g.tipoDoc = "00";
        g.serie = "0000";
        g.numeroDoc = blancos(12);
        g.abreviatura = "Ning";
        g.detalle = kDetalleDocumentos;
        if (N > Currency()) {
            g.cuenta = d_.cuentaGanancia;
            g.centro = centroVacio();
            g.haber = N;
        } else {
            // The loss line carries the configured cost centre, while the gain line has a blank
            // one of the account's length.
            g.cuenta = d_.cuentaPerdida;
            g.centro = d_.centroCosto;
            g.debe = -N;
        }
        r_.lineasDocumentos += Contabilizar(g, ++orden);
    }

    // Voucher 000003: every foreign account balance of an account revalued by balance.
    void GenerarDiferenciaSaldos() {
        Currency totalDebe, totalHaber;
        std::int32_t orden = 0;
        const std::size_t e = static_cast<std::size_t>(p_ - 1);
        // Keys are trimmed and in upper case, so that codes from the two balance tables meet
        // despite padding or letter case. For a repeated account try_emplace keeps the first row
        // in Busqueda order.
        std::map<std::string, Currency> nacionales;   // by account as stored, the first row of each
        {
            auto st = db_.prepare("SELECT Sa.Cuenta, " + columnasHasta("Sa", p_) + " FROM " + q(t_.Sa) +
                                  " Sa WHERE Sa.Tipo = '01' ORDER BY Sa.Busqueda");
            while (st.step()) nacionales.try_emplace(text::upper(text::trim(textoDe(st, 0))), saldoColumnas(st, 1, p_));
        }
        struct Cuenta {
            std::string cuenta;
            Currency extranjera;
        };
        std::vector<Cuenta> cuentas;
        {
            // Foreign balances of the accounts marked Diferencia_de_Cambio in the chart; the
            // national side above is read for every account and looked up by code.
            auto st = db_.prepare("SELECT Sa.Cuenta, " + columnasHasta("Sa", p_) + " FROM " + q(t_.Ex) + " Sa INNER JOIN " +
                                  q(t_.Pl) + " Pl ON Sa.Cuenta = Pl.Cuenta WHERE Pl.Diferencia_de_Cambio = 1"
                                  " AND Sa.Tipo = '01' ORDER BY Sa.Busqueda");
            while (st.step()) cuentas.push_back({textoDe(st, 0), saldoColumnas(st, 1, p_)});
        }
        if (!cuentas.empty()) avanzar("Diferencia de cambio de saldos", 0);
        std::size_t hechas = 0;
        for (const Cuenta& k : cuentas) {
            const auto nacional = nacionales.find(text::upper(text::trim(k.cuenta)));
            const Currency F = k.extranjera;
            // An account without a national row is skipped, and so is one whose two balances are
            // both zero at two decimals.
            if (nacional != nacionales.end() && !(esCero(F) && esCero(nacional->second))) {
                const Currency M = nacional->second;
                // With no foreign balance left, the whole national balance is the difference.
                Currency D = M;
                // The sign of the balance chooses the rate: buying for a debit balance, selling
                // for a credit one. With F = -1000.00, M = -3700.00 and a selling rate of 3.80, D
                // is -3700.00 + 3800.00 = 100.00, and the credit leaves the account at -3800.00.
                if (F > Currency()) D = M - F.times(tasa(d_.compra[e]), 4, Rounding::HalfEven);
                else if (F < Currency()) D = M - F.times(tasa(d_.venta[e]), 4, Rounding::HalfEven);
                if (!esCero(D)) {
                    D = D.rounded(2);
                    LineaGenerada g;
                    g.numero = Numero(numeroSaldos_);
                    g.cuenta = k.cuenta;
                    g.centro = centroVacio();
                    // These lines belong to no document, so the auxiliary is the company's own
                    // c_.ruc and the document fields hold fillers.
                    g.auxiliar = c_.ruc;
                    g.vencimiento = Date();
                    g.tipoDoc = "00";
                    g.serie = "0000";
                    g.numeroDoc = blancos(12);
                    g.abreviatura = "Ning";
                    g.detalle = kDetalleSaldos;
                    if (D > Currency()) {
                        g.haber = D;
                        totalHaber = totalHaber + D;
                    } else {
                        g.debe = -D;
                        totalDebe = totalDebe - D;
                    }
                    r_.lineasSaldos += Contabilizar(g, ++orden);
                }
            }
            avanzar("Diferencia de cambio de saldos", static_cast<double>(++hechas) / static_cast<double>(cuentas.size()));
        }
        // Here N is credits minus debits, the reverse of the document voucher, so the branches are
        // swapped too: a positive N debits the loss account and a negative one credits the gain
        // account.
        const Currency N = totalHaber - totalDebe;
        if (N.isZero()) return;
        LineaGenerada g;
        g.numero = Numero(numeroSaldos_);
        g.auxiliar = c_.ruc;
        g.vencimiento = Date();
        g.tipoDoc = "00";
        g.serie = "0000";
        g.numeroDoc = blancos(12);
        g.abreviatura = "Ning";
        g.detalle = kDetalleSaldos;
        if (N > Currency()) {
            g.cuenta = d_.cuentaPerdida;
            g.centro = d_.centroCosto;
            g.debe = N;
        } else {
            g.cuenta = d_.cuentaGanancia;
            g.centro = centroVacio();
            g.haber = -N;
        }
        r_.lineasSaldos += Contabilizar(g, ++orden);
    }

    // The number of a difference voucher, taken when its first line is written: the vouchers the
    // run writes are numbered one after another from "000001" (the month's earlier ones are gone),
    // and one that gets no line takes no number.
    const std::string& Numero(std::string& numero) {
        // The counter moves on at a voucher's first line; later lines get the stored number back.
        // If no document needs a line, the balance voucher becomes "000001".
        if (numero.empty()) numero = common::clsCadenas::PadLeft(std::to_string(++vouchers_), 6, "0");
        return numero;
    }

    // The context, the data, the result and the progress callback are held by reference and must
    // outlive the object; all of them belong to the enclosing Ejecutar or its caller.
    const Contexto& c_;
    const DatosDiferencia& d_;
    std::string numeroDocumentos_, numeroSaldos_;
    int vouchers_ = 0;
    // Members are initialised in the order they are declared, so t_ has to stay ahead of
    // expansor_, which is built from its table names.
    Tablas t_;
    Database& db_;
    Resultado& r_;
    const Avance& avance_;
    int p_;
    Date fecha_;
    UDSaldosCTB motor_;
    asientos::ExpansorDestinos expansor_;
    std::optional<asientos::ContextoPreparacion> contexto_;
    std::vector<LineaSaldos> postings_;
};

} // namespace

Resultado Ejecutar(const Contexto& c, const DatosDiferencia& d, const Avance& avance) {
    Resultado r;
    try {
        if (!c.empresa) throw DbError(jet::General, "No hay una base de datos de la empresa abierta.");
        const int p = NumeroPeriodo(c.mes);
        const std::size_t e = static_cast<std::size_t>(p - 1);
        // Both rates of the period are required, whichever of them the balances turn out to need.
        if (!tasaValida(d.compra[e]) || !tasaValida(d.venta[e])) {
            r.error = kSinTasas;
            return r;
        }
        const Tablas t = TablasDe(c);
        // The cost centre is checked against the chart like the two accounts, so it must exist
        // there as a code.
        for (const std::string* cuenta : {&d.cuentaPerdida, &d.cuentaGanancia, &d.centroCosto}) {
            if (text::trim(*cuenta).empty()) {
                r.error = "Es indispensable completar información";
                return r;
            }
            if (!CuentaExiste(*c.empresa, t.Pl, *cuenta)) {
                r.error = "Cuenta no encontrada.";
                return r;
            }
        }
    } catch (const std::exception& ex) {
        r.error = ex.what();
        return r;
    }
    // Another station's transaction is waited out as every writer waits (the lock-retry rule);
    // each attempt starts the run again from nothing.
    try {
        app::ReintentoPorBloqueo reintento;
        reintento.ejecutar([&] {
            // Clears the line counts and messages that an attempt cut short may have left.
            r = Resultado{};
            auto tx = c.empresa->transaction();
            // Checked again because the database may have changed since the window opened. The
            // flag passed is 0, so the lock stored in the database decides.
            const std::string rechazo = revisar(c, 0);
            if (!rechazo.empty()) {
                // A refusal returns normally: no exception asks for another attempt, and the
                // transaction ends without a commit.
                r.error = rechazo;
                return;
            }
            Corrida corrida(c, d, r, avance);
            corrida.Ejecutar();
            tx.commit();
            // Set after the commit, so a commit that throws leaves the result incomplete.
            r.completo = true;
        });
    } catch (const DbError& ex) {
        r = Resultado{};
        // A lock conflict that still stands after the retries is reported with the text kEnUso;
        // other database errors keep their own message.
        r.error = jet::isLockConflict(ex.code()) ? std::string(kEnUso) : std::string(ex.what());
    } catch (const std::exception& ex) {
        r = Resultado{};
        r.error = ex.what();
    }
    return r;
}

// The fixed completion text followed by what ListaDescuadrados makes of the vouchers collected in
// the last rebuild.
std::string MensajeFinal(const Resultado& r) { return kProcesoCompleto + asientos::ListaDescuadrados(r.descuadrados); }

} // namespace vorlan::plugins::udme
