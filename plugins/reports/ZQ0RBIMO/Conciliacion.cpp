// The bank reconciliation print (the lines the bank window left to reconcile, with the bank
// table beside them) and the expense analysis by cost centre.
#include <stdexcept>
#include <string>

#include "Constructores.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "clsCalculoSaldos.h"
#include "db/database.h"
#include "db/error.h"
#include "db/text.h"
#include "report/formula.h"

namespace vorlan::plugins::libros {

namespace {

// The names end up as part of the SQL text, where parameters cannot stand for a table, so each one
// is checked before any table is dropped or read.
void NombreValido(const std::string& tabla) {
    if (!db::isValidName(tabla)) throw db::DbError(db::jet::General, "Nombre de tabla no válido: " + tabla);
}

// Drops the work table and makes it again, empty, from the model of the system database with
// the account fields sized to the company's length.
void RehacerTabla(const ContextoLibro& c, const char* modelo, const std::string& tabla) {
    // Both callers run this inside a transaction on the work database, so the drop, the new table
    // and its rows are committed together.
    db::Database& w = *c.sesion.tdbWork;
    db::TableDef def = c.gestor.EstructuraCTB(*c.sesion.tdb, modelo, tabla, c.sesion.tiLongCta);
    for (auto& i : def.indexes) i.name = tabla + "_" + i.name;
    if (w.hasTable(tabla)) w.dropTable(tabla);
    w.createTable(def);
}

std::int32_t ContarFilas(db::Database& base, const std::string& tabla) {
    // COUNT(*) gives one row even for an empty table, so the result can be dereferenced without a
    // test.
    return static_cast<std::int32_t>(base.scalar("SELECT COUNT(*) FROM " + db::quoteName(tabla))->toInt());
}

std::string MesAnoTitulo(const ContextoLibro& c, const char* titulo) {
    return titulo + MesAnoCabecera(c.sesion);
}

} // namespace

// Checks the names and the bank account first, then copies the banks into the first work table,
// and last describes the print. The reconciliation lines must already be in the work database:
// here they are only counted and passed on to the report.
Preparacion PrepararConciliacionBancaria(const ContextoLibro& c) {
    const auto& s = c.sesion;
    db::Database& emp = *s.tdbEmpresa;
    db::Database& w = *s.tdbWork;
    const std::string& tabla = c.trabajo[0];
    const std::string cuenta = db::text::trim(c.cuenta);
    NombreValido(tabla);
    NombreValido(c.tablas.Ba);
    if (!db::isValidName(c.conciliacion) || !w.hasTable(c.conciliacion))
        throw std::runtime_error("No existe la tabla de conciliación \"" + c.conciliacion + "\" en la base de trabajo.");

    // The account must be one of the company's banks.
    std::string nombre, numero;
    {
        auto st = emp.prepare("SELECT Nombre, Numero_de_Cuenta FROM " + db::quoteName(c.tablas.Ba) + " WHERE Cuenta = ?1");
        st.bind(1, db::Value(cuenta));
        // The empty account is tested first, so the query does not run for it and it ends in the
        // same message as an account without a bank.
        if (cuenta.empty() || !st.step())
            throw std::runtime_error("La cuenta " + cuenta + " no tiene banco en el archivo de Bancos.");
        nombre = st.columnText(0);
        numero = st.columnText(1);
    }

    // Every bank of the company, beside the lines: the report joins them by account.
    {
        // Dropping, creating and filling the table share one transaction, which is committed only
        // after the copy has finished.
        auto tx = w.transaction();
        RehacerTabla(c, "xCtbBan", tabla);
        CopiarFilas(emp, c.tablas.Ba, w, tabla);
        tx.commit();
    }

    Preparacion p;
    p.archivo = "ConciliacionBancaria.rpt";
    // Prints the lines not yet collected and those collected after the month being processed; type
    // 800 is left out in both cases. For month 05, a line with Cobrado = 1 and MesPro 06 is
    // printed, while one with MesPro 05 is not.
    p.seleccion = "({Tr.Cobrado} = 0 Or ({Tr.Cobrado} = 1 And {Tr.MesPro} > " +
                  report::CitarEnFormula(db::Value(s.tcMesPro)) + ")) And {Tr.Tipo} <> '800'";
    p.parametros = {
        {"CIA", db::Value(s.tcCia), 4},
        {"MESANO", db::Value(MesAnoTitulo(c, "CONCILIACION BANCARIA A ")), 4},
        ParametroMesPro(s),
        {"FECSYS", db::Value(s.tcFechSys), 4},
        {"USER", db::Value(s.tpsUserName), 4},
        {"MONEDA", db::Value(std::string(c.Moneda())), 4},
        {"SALDO", db::Value(c.saldo), 1},
        {"RUC", db::Value(s.tcRUC), 4},
        {"CUENTA", db::Value(cuenta), 4},
        {"NOMBRE", db::Value(numero + " " + nombre), 4},
    };
    // The report's aliases are tied to the real tables: Ba to the copy just made, Tr to the table
    // the caller named.
    p.tablas = {{"Ba", tabla}, {"Tr", c.conciliacion}};
    p.orientacion = 0;
    // Counts the whole reconciliation table; the selection formula is not applied here, so fewer
    // lines may be printed.
    p.registros = ContarFilas(w, c.conciliacion);
    return p;
}

// Fills the first work table with one row per account and cost centre, each with its computed
// balance, and describes the print that reads it. No selection formula is set, because the query
// has already chosen the rows.
Preparacion PrepararAnalisisdeGasto(const ContextoLibro& c) {
    const auto& s = c.sesion;
    db::Database& emp = *s.tdbEmpresa;
    db::Database& w = *s.tdbWork;
    const std::string& tabla = c.trabajo[0];
    const std::string& saldos = c.B();
    NombreValido(tabla);
    NombreValido(saldos);
    NombreValido(c.tablas.Pl);
    // A level of 0 or less means the accounts of full length. With tiLongCta 8, level 0 reads
    // accounts of 8 characters and level 3 those of 3.
    const int longitud = c.nivel > 0 ? c.nivel : s.tiLongCta;

    common::clsCalculoSaldos calculo(emp, s.tiLongCta);
    // The month has to be set before Periodo() is asked for, since the result is the last period
    // passed to SaldoCuenta for every row.
    calculo.tcMesPro(s.tcMesPro);
    const int ultimo = calculo.Periodo();

    {
        auto tx = w.transaction();
        RehacerTabla(c, "xCtbGeneral", tabla);
        // The cost-centre rows (kind "03") of the accounts of the chosen length whose account and
        // cost centre are both in the chart, by cost centre.
        auto filas = emp.prepare("SELECT Sa.Cuenta, Sa.Centro_de_Costo, Cc.Nombre FROM " + db::quoteName(saldos) +
                                 " Sa INNER JOIN " + db::quoteName(c.tablas.Pl) +
                                 " Cc ON Sa.Centro_de_Costo = Cc.Cuenta WHERE Sa.Tipo = '03' AND length(trim(Sa.Cuenta)) = ?1"
                                 " AND EXISTS (SELECT 1 FROM " + db::quoteName(c.tablas.Pl) +
                                 " Pa WHERE Pa.Cuenta = Sa.Cuenta) ORDER BY Sa.Centro_de_Costo");
        // The length is compared with the trimmed account, so trailing blanks in the balance table
        // do not hide a row.
        filas.bind(1, db::Value(static_cast<std::int64_t>(longitud)));
        auto escribir = w.prepare("INSERT INTO " + db::quoteName(tabla) +
                                  " (Cuenta, CC, Nombre, Grupo, SubGrupo, Saldo1) VALUES (?1, ?2, ?3, 1, 1, ?4)");
        while (filas.step()) {
            const std::string cuenta = filas.columnText(0), centro = filas.columnText(1);
            // The same INSERT serves every row, so it is reset before new values are bound.
            escribir.reset();
            // The cost centre goes into the column Cuenta and the account into CC, the reverse of
            // the order in which the SELECT returns them. Nombre is therefore the name of the cost
            // centre, which matches Cuenta.
            escribir.bind(1, db::Value(centro))
                .bind(2, db::Value(cuenta))
                .bind(3, db::Value(filas.columnText(2)))
                .bind(4, db::Value(calculo.SaldoCuenta(cuenta, std::string(11, ' '), centro, saldos, 1, ultimo)));
            escribir.run();
        }
        tx.commit();
    }

    Preparacion p;
    p.archivo = "AnalisisdeGasto.rpt";
    p.parametros = {
        {"CIA", db::Value(s.tcCia), 4},
        {"MESANO", db::Value(MesAnoTitulo(c, "ANALISIS DE GASTO A ")), 4},
        {"FECSYS", db::Value(s.tcFechSys), 4},
        {"USER", db::Value(s.tpsUserName), 4},
        {"MONEDA", db::Value(std::string(c.Moneda())), 4},
        {"RUC", db::Value(s.tcRUC), 4},
    };
    p.tablas = {{"xCtb", tabla}};
    p.orientacion = 1;
    // Taken after the commit: the number of rows just written, 0 when no account has cost-centre
    // balances.
    p.registros = ContarFilas(w, tabla);
    return p;
}

} // namespace vorlan::plugins::libros
