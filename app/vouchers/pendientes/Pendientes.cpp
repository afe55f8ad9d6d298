/*
 * Reads document rows from the company database, computes each one's balance and inserts the open
 * ones into a table of the work database. The public searches differ only in the Modo they hand to
 * buscarPendientes, and protegido turns their failures into ErrorPendientes. Searches only add
 * rows, so VaciarPendientes must be called between them if earlier results are not to remain. The
 * rows are read back through leer, edited by the caller and saved with GrabarPago, whose mark
 * DocumentosMarcados then filters on.
 */
#include "Pendientes.h"

#include <optional>

#include "ZQ0SACTB/UDSaldosCTB.h"
#include "clsCadenas.h"
#include "clsCalculoSaldos.h"
#include "database/TablasEmpresa.h"
#include "db/database.h"
#include "session/Sesion.h"

namespace vorlan::vouchers::pendientes {

using db::Currency;
using db::Value;

TablasPendientes TablasPendientes::DeSesion(const shell::Sesion& s) {
    namespace t = shell::tabla;
    const auto& a = s.ArchivosEmpresa;
    // Filled by position: the order must follow the members of TablasPendientes, since all are
    // strings and a swap would still compile.
    return {a[t::SN], a[t::SE], a[t::Pl], a[t::Do], a[t::Au]};
}

namespace {

// Returns its argument so that it can be used inside an expression. It throws ErrorPendientes,
// which protegido passes on unchanged.
const std::string& nombreValido(const std::string& tabla) {
    if (!db::isValidName(tabla)) throw ErrorPendientes("Nombre de tabla no válido: " + tabla);
    return tabla;
}
std::string q(const std::string& tabla) { return db::quoteName(nombreValido(tabla)); }

// The mode decides the key, the columns written and whether settled documents are kept. PorCuenta
// and Varios drop a balance of 0.004, which rounds to 0.00, but keep 0.005, which rounds to 0.01;
// PorAuxiliar keeps both.
enum class Modo { PorCuenta, PorAuxiliar, Varios };

// The first value of a one-row look-up; nullopt when there is no row.
std::optional<Value> buscar(db::Database& base, const std::string& sql, const Value& clave) {
    auto& st = base.cached(sql);
    // The statement is cached and shared between calls, so it must be reset on every way out,
    // including an exception from step(). The returned value is built before this guard's
    // destructor runs.
    struct Liberar {
        db::Statement& st;
        ~Liberar() { st.reset(); }
    } liberar{st};
    st.bind(1, clave);
    if (!st.step()) return std::nullopt;
    return st.column(0);
}

bool tieneCampo(db::Database& base, const std::string& tabla, const char* campo) {
    return base.tableDef(tabla).field(campo) != nullptr;
}

std::string texto(const db::Statement& f, const char* campo) {
    return common::clsCadenas::LeerCampo(f, campo).toText();
}

bool buscarPendientes(shell::Sesion& s, const TablasPendientes& t, const std::string& resultado, Modo modo,
                      const std::string& cuenta, const std::string& auxiliar) {
    db::Database& empresa = s.BaseEmpresa;
    db::Database& trabajo = s.BaseTrabajo;
    const plugins::ClaveSaldos clave(s.NivelesCuenta.LongitudCuenta);
    common::clsCalculoSaldos calculo(empresa, s.NivelesCuenta.LongitudCuenta);
    calculo.Periodo(s.MesProceso);

    const std::string sqlTipo = "SELECT Tipo FROM " + q(t.plan) + " WHERE Cuenta = ?1";
    const std::string sqlDoc = "SELECT Abreviatura FROM " + q(t.documentos) + " WHERE Codigo = ?1";
    const std::string sqlAux = "SELECT Nombre FROM " + q(t.auxiliares) + " WHERE Auxiliar = ?1";
    auto tipoCuenta = [&](const std::string& c) {
        const auto v = buscar(empresa, sqlTipo, Value(c));
        // An account that is not in the plan counts as kind 0 and does not stop the search.
        return v ? static_cast<int>(common::clsCadenas::LeerCampo(*v).toInt()) : 0;
    };
    // PorAuxiliar runs across accounts, so its kind is looked up again for each row; the other
    // modes have one account and look it up once.
    const int tipoBuscada = modo == Modo::PorAuxiliar ? 0 : tipoCuenta(cuenta);

    // The rows of the key, in the order of the balance table's index.
    std::string sql = "SELECT Cuenta, Auxiliar, Tipo, Serie, Numero, Fecha, Vencimiento, Original FROM " +
                      q(t.saldosMN);
    std::vector<Value> parametros;
    switch (modo) {
    case Modo::PorCuenta:
        // The lower bound on BusquedaDoc gives the index a starting point; the equalities on
        // Cuenta and Auxiliar do the actual selection. The key is the account part followed by the
        // auxiliary part, as clave builds them.
        sql += " WHERE BusquedaDoc >= ?1 AND Cuenta = ?2 AND Auxiliar = ?3 ORDER BY BusquedaDoc";
        parametros = {Value(clave.cuenta(cuenta) + clave.auxiliar(auxiliar)), Value(cuenta), Value(auxiliar)};
        break;
    case Modo::PorAuxiliar:
        // No lower bound is possible here, because the key begins with the account and this search
        // covers all of them.
        sql += " WHERE Auxiliar = ?1 ORDER BY Auxiliar, Cuenta, BusquedaDoc";
        parametros = {Value(auxiliar)};
        break;
    case Modo::Varios:
        sql += " WHERE BusquedaDoc >= ?1 AND Cuenta = ?2 ORDER BY BusquedaDoc";
        parametros = {Value(clave.cuenta(cuenta)), Value(cuenta)};
        break;
    }

    // NDestino is optional in the work table and is asked for only in Varios. So ?12 never appears
    // without ?11, and the parameter numbers stay continuous.
    const bool conDestino = modo == Modo::Varios && tieneCampo(trabajo, nombreValido(resultado), "NDestino");
    std::string insert = "INSERT INTO " + q(resultado) +
                         " (Auxiliar, Nombre, Fecha_Documento, Tipo_Documento, Serie, Numero_Documento, Vencimiento,"
                         " Columna1, Moneda, Signo" +
                         std::string(modo == Modo::Varios ? ", Columna5" : "") + (conDestino ? ", NDestino" : "") +
                         ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10" +
                         (modo == Modo::Varios ? ", ?11" : "") + (conDestino ? ", ?12" : "") + ")";
    auto escribir = trabajo.prepare(insert);

    bool encontrado = false;
    std::int64_t numero = 0;
    // Opened before the first row is read and committed after the last, so an exception in the
    // loop leaves by way of the uncommitted transaction.
    auto tx = trabajo.transaction();
    auto filas = empresa.prepare(sql);
    filas.bindAll(parametros);
    while (filas.step()) {
        // Set before the settled test below, so a key whose documents are all settled still
        // answers true with no rows written.
        encontrado = true;
        const std::string rCuenta = texto(filas, "Cuenta");
        const std::string rAuxiliar = texto(filas, "Auxiliar");
        const std::string tipo = texto(filas, "Tipo");
        const std::string serie = texto(filas, "Serie");
        const std::string nro = texto(filas, "Numero");
        const Value original = filas.column("Original");
        const std::string moneda = original.toText();
        const std::string documento = tipo + " " + serie + "-" + nro;
        Currency saldo;
        try {
            // The list of documents always comes from saldosMN, but the balance is computed from
            // the table of the document's own currency: "N" stays there, anything else uses
            // saldosME.
            const std::string& tabla = moneda == "N" ? t.saldosMN : t.saldosME;
            if (modo == Modo::PorCuenta)
                saldo = calculo.SaldoDocumento(tipo, serie, nro, cuenta, auxiliar, tabla);
            else if (modo == Modo::PorAuxiliar)
                saldo = calculo.SaldoDocumento(tipo, serie, nro, rCuenta, rAuxiliar, tabla, 1, calculo.Periodo());
            else
                saldo = calculo.SaldoDocumento(tipo, serie, nro, rCuenta, rAuxiliar, tabla);
        } catch (const std::exception& e) {
            throw ErrorPendientes("No se pudo calcular el saldo del documento " + documento + " de la cuenta " +
                                  rCuenta + ": " + e.what());
        }
        // A balance that rounds to zero at two decimals is settled.
        if (modo != Modo::PorAuxiliar && saldo.rounded(2, db::Rounding::HalfAwayFromZero).isZero()) continue;
        const int tipoCta = modo == Modo::PorAuxiliar ? tipoCuenta(rCuenta) : tipoBuscada;
        // Accounts of kinds 1 and 2 show a nonnegative balance as a credit, the others as a debit.
        const bool haberSiPositivo = tipoCta == 1 || tipoCta == 2;
        const std::string signo(haberSiPositivo ? (saldo >= Currency() ? "H" : "D") : (saldo <= Currency() ? "D" : "H"));
        const auto abrev = buscar(empresa, sqlDoc, Value(tipo));
        const std::string abreviatura = abrev ? common::clsCadenas::LeerCampo(*abrev).toText() : std::string();
        // Nombre holds the document type's abbreviation, except in Varios, where it holds the
        // auxiliary's name and the abbreviation goes to NDestino if that column exists.
        std::string nombre = abreviatura;
        if (modo == Modo::Varios) {
            const auto n = buscar(empresa, sqlAux, Value(rAuxiliar));
            nombre = n ? common::clsCadenas::LeerCampo(*n).toText() : std::string("No encontrado...");
        }
        // One prepared insert serves all rows, and a statement that has been run must be reset
        // before it takes new values. The list follows the column order of the INSERT; the amount
        // is stored without sign, since Signo carries the side.
        escribir.reset();
        escribir.bindAll({Value(rAuxiliar), Value(nombre), common::clsCadenas::LeerCampo(filas, "Fecha"), Value(tipo),
                          Value(serie), Value(nro), common::clsCadenas::LeerCampo(filas, "Vencimiento"),
                          Value(saldo.abs()), original, Value(signo)});
        // Counts only the rows written: with three documents of which the second is settled, the
        // numbers are 1 and 2. Each search starts again at 1.
        if (modo == Modo::Varios) escribir.bind(11, Value(Currency::fromUnits(++numero)));
        if (conDestino) escribir.bind(12, Value(abreviatura));
        escribir.run();
    }
    tx.commit();
    return encontrado;
}

// ErrorPendientes is caught first because it is also a std::exception; otherwise the message
// naming the document would be wrapped in the general one.
template <class F>
bool protegido(F&& f) {
    try {
        return f();
    } catch (const ErrorPendientes&) {
        throw;
    } catch (const std::exception& e) {
        throw ErrorPendientes(std::string("No se pudo leer los documentos pendientes: ") + e.what());
    }
}

} // namespace

bool BuscarDocumentosPendientes(shell::Sesion& s, const std::string& resultado, const std::string& cuenta,
                                std::string& auxiliar, int porAuxiliar) {
    return BuscarDocumentosPendientes(s, TablasPendientes::DeSesion(s), resultado, cuenta, auxiliar, porAuxiliar);
}

bool BuscarDocumentosPendientes(shell::Sesion& s, const TablasPendientes& t, const std::string& resultado,
                                const std::string& cuenta, std::string& auxiliar, int porAuxiliar) {
    return protegido([&] {
        // The caller's string is replaced by its filled-out form before the search, because the
        // query compares Auxiliar for equality. The change remains even if the search then throws.
        auxiliar = plugins::ClaveSaldos(s.NivelesCuenta.LongitudCuenta).auxiliar(auxiliar);
        return buscarPendientes(s, t, resultado, porAuxiliar ? Modo::PorAuxiliar : Modo::PorCuenta, cuenta, auxiliar);
    });
}

bool BuscarDocumentosPendientesVarios(shell::Sesion& s, const std::string& resultado, const std::string& cuenta) {
    return BuscarDocumentosPendientesVarios(s, TablasPendientes::DeSesion(s), resultado, cuenta);
}

bool BuscarDocumentosPendientesVarios(shell::Sesion& s, const TablasPendientes& t, const std::string& resultado,
                                      const std::string& cuenta) {
    // The empty auxiliary is not read in this mode.
    return protegido([&] { return buscarPendientes(s, t, resultado, Modo::Varios, cuenta, {}); });
}

namespace {

// Columns are read by position, so the indexes below must follow the SELECT list. Only Varios
// writes Columna5; after the other searches IdReg decides the order.
std::vector<FilaPendiente> leer(shell::Sesion& s, const std::string& tabla, bool soloMarcados) {
    auto st = s.BaseTrabajo.prepare(
        "SELECT IdReg, Auxiliar, Nombre, Tipo_Documento, Serie, Numero_Documento, Fecha_Documento, Vencimiento, Moneda,"
        " Columna1, Columna2, Columna3, Signo, Columna5 FROM " +
        q(tabla) + (soloMarcados ? " WHERE Columna3 = ?1" : "") + " ORDER BY Columna5, IdReg");
    if (soloMarcados) st.bind(1, Value(1));
    std::vector<FilaPendiente> r;
    while (st.step()) {
        FilaPendiente f;
        f.IdReg = st.columnInt(0);
        f.Auxiliar = st.columnText(1);
        f.Nombre = st.columnText(2);
        f.Tipo_Documento = st.columnText(3);
        f.Serie = st.columnText(4);
        f.Numero_Documento = st.columnText(5);
        f.Fecha_Documento = common::clsCadenas::LeerCampo(st, 6).toDate();
        f.Vencimiento = common::clsCadenas::LeerCampo(st, 7).toDate();
        f.Moneda = st.columnText(8);
        f.Columna1 = st.columnCurrency(9);
        f.Columna2 = st.columnCurrency(10);
        // The searches do not write Columna3, so a null is read as not marked.
        f.Columna3 = !st.isNull(11) && st.columnInt(11) != 0;
        f.Signo = st.columnText(12);
        // Rounding comes before the integer division, which would otherwise cut the fraction off:
        // 2.99 gives 3, not 2.
        f.Columna5 = st.columnCurrency(13).rounded(0).raw() / Currency::Scale;
        r.push_back(std::move(f));
    }
    return r;
}

} // namespace

std::vector<FilaPendiente> LeerPendientes(shell::Sesion& s, const std::string& tabla) { return leer(s, tabla, false); }

std::vector<FilaPendiente> DocumentosMarcados(shell::Sesion& s, const std::string& tabla) {
    return leer(s, tabla, true);
}

// Saves only the payment and the mark; changes to other members of f are not written. The mark is
// stored as 1 or 0 because DocumentosMarcados selects on exactly 1. IdReg must come from this same
// table, and if no row has it nothing is changed.
void GrabarPago(shell::Sesion& s, const std::string& tabla, const FilaPendiente& f) {
    s.BaseTrabajo.execute("UPDATE " + q(tabla) + " SET Columna2 = ?1, Columna3 = ?2 WHERE IdReg = ?3",
                          {Value(f.Columna2), Value(f.Columna3 ? 1 : 0), Value(f.IdReg)});
}

// Removes every row, marked or not, and leaves the table itself in place.
void VaciarPendientes(shell::Sesion& s, const std::string& tabla) { s.BaseTrabajo.execute("DELETE FROM " + q(tabla)); }

} // namespace vorlan::vouchers::pendientes
