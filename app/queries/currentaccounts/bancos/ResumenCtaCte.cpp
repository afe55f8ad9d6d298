/*
 * Builds the eight work tables of the current-account summary: four of documents, two of bank
 * cheques and balances, two for the result chart. PrepararTablasResumen obtains the names and
 * creates the model table at index 6; ConstruirResumen then refills the tables in one transaction,
 * passing names from that array to the three Generar functions. These read the company's tables
 * through the alias of an attached database, so they need that attachment to be open. The working
 * date and currency in OpcionesResumen decide which months are summed and which amounts count.
 */
#include "bancos/ResumenCtaCte.h"

#include <stdexcept>
#include <vector>

#include "NombresTablas.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "bancos/TablasBancos.h"
#include "clsCadenas.h"
#include "common/SumaPeriodos.h"
#include "database/TablasEmpresa.h"
#include "db/adjunta.h"
#include "db/database.h"
#include "session/Sesion.h"

namespace vorlan::queries {

namespace {

using app::LadoSaldo;
using app::SumaPeriodos;
using db::FieldType;
using db::Value;

// A balance within 0.009 of zero, in ten-thousandths.
constexpr const char* kCero = "BETWEEN -90 AND 90";

// The balance to the working month (the opening and months 1 to m) of a balance row.
std::string saldo(const std::string& alias, const OpcionesResumen& o) {
    // Position 1 is the opening, so a working date in March asks for positions 1 to 4. The
    // parentheses let a caller put a minus sign before the whole sum.
    return "(" + SumaPeriodos(alias).Saldo(1, o.trabajo.month() + 1) + ")";
}

// Days from the due date (from the document date when the due date is empty) to the working date.
std::string dias(const std::string& fecha, const std::string& vencimiento, const std::string& trabajo) {
    // A due date 21 days before the working date gives 21, one five days after it gives -5. substr
    // cuts off a time part so that whole days are compared. `trabajo` is SQL text, here a
    // placeholder such as ?2, not the date itself.
    return "CAST(julianday(" + trabajo + ") - julianday(substr(CASE WHEN " + vencimiento + " = '1980-01-01' THEN " +
           fecha + " ELSE " + vencimiento + " END, 1, 10)) AS INTEGER)";
}

// One layout for the four document tables. The INSERT in GenerarDocumentosCtaCte names its
// columns, so a column added here gets no value until it is added there too.
const std::vector<Campo>& columnasDocumentos() {
    static const std::vector<Campo> c{
        {"Cuenta", FieldType::Text, 20},   {"NomPla", FieldType::Text, 100},  {"Auxiliar", FieldType::Text, 11},
        {"Tipo", FieldType::Text, 2},      {"Numero", FieldType::Text, 20},   {"Fecha", FieldType::Date},
        {"Vencimiento", FieldType::Date},  {"Detalle", FieldType::Text, 100}, {"Original", FieldType::Text, 1},
        {"Nombre", FieldType::Text, 100},  {"SaldoMN", FieldType::Currency},  {"SaldoME", FieldType::Currency},
        {"Condicion", FieldType::Text, 2}, {"Dias", FieldType::Long},         {"MesPro", FieldType::Text, 2}};
    return c;
}

// The table may be absent: on a first build its name has been obtained but nothing created under
// it.
void soltar(db::Database& w, const std::string& t) {
    if (w.hasTable(t)) w.dropTable(t);
}

} // namespace

// Throws instead of falling back to another date, because this one sets both the months summed and
// the days counted.
db::Date FechaDeTrabajo(const shell::Sesion& s) {
    const auto f = db::Date::parse(s.FechaTrabajo);
    if (!f) throw std::invalid_argument("Fecha de trabajo no válida: " + s.FechaTrabajo);
    return *f;
}

// Only the table at index 6 is created here, from the model xCtbGeneral with the company's account
// code length; the Generar functions create the others when they run.
TablasResumen PrepararTablasResumen(shell::Sesion& s) {
    const auto n = NombresLibres(s, 8);
    TablasResumen t;
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = n[i];
    if (!s.GestorBases->CopyStructCTB(s.BaseSistemaLocal, s.BaseTrabajo, "xCtbGeneral", t[6], false,
                                      s.NivelesCuenta.LongitudCuenta))
        throw std::runtime_error("No se pudo crear la tabla de trabajo del gráfico de resultados.");
    return t;
}

// One call fills one table, dropping any earlier one. A document due on the working date itself
// counts as not overdue. A balance whose account is not in the chart is left out, while a missing
// foreign balance or auxiliary keeps the row.
void GenerarDocumentosCtaCte(shell::Sesion& s, const std::string& categoria, bool vencido, const std::string& tabla,
                             const OpcionesResumen& o) {
    db::Database& w = s.BaseTrabajo;
    const bool cobrar = categoria == kCategoriaCobrar;
    const std::string mn = saldo("CtbMN", o), me = saldo("CtbME", o);
    // For payables a sum of -500 is stored as 500, which stays in the chosen currency's column in
    // the split below; a sum of 500 becomes -500 and moves to the other column.
    const std::string signo = cobrar ? "" : "-";
    soltar(w, tabla);
    CrearTabla(w, tabla, columnasDocumentos());
    const std::string t = db::quoteName(tabla);
    // Every national balance with its foreign twin; a document posted at rate 0 has none and
    // counts a foreign balance of 0.
    w.execute("INSERT INTO " + t + " (Cuenta, NomPla, Auxiliar, Tipo, Numero, Fecha, Vencimiento, Detalle, Original, "
              "Nombre, SaldoMN, SaldoME, Condicion, Dias, MesPro) SELECT CtbMN.Cuenta, Pl.Nombre, CtbMN.Auxiliar, "
              "CtbMN.Tipo, CtbMN.Numero, CtbMN.Fecha, CtbMN.Vencimiento, CtbMN.Detalle, CtbMN.Original, Au.Nombre, " +
                  signo + mn + ", " + signo + me + ", CtbMN.Condicion, " +
                  dias("CtbMN.Fecha", "CtbMN.Vencimiento", "?2") + ", CtbMN.MesPro FROM " +
                  TablaEmpresa(s, shell::tabla::SN) + " CtbMN LEFT JOIN " + TablaEmpresa(s, shell::tabla::SE) +
                  " CtbME ON CtbMN.BusquedaDoc = CtbME.BusquedaDoc INNER JOIN " + TablaEmpresa(s, shell::tabla::Pl) +
                  " Pl ON CtbMN.Cuenta = Pl.Cuenta LEFT JOIN " + TablaEmpresa(s, shell::tabla::Au) +
                  " Au ON CtbMN.Auxiliar = Au.Auxiliar WHERE Pl.CtaCte = 1 AND Pl.Categoria = ?1 AND CtbMN.Vencimiento " +
                  (vencido ? "<" : ">=") + " ?2",
              {Value(categoria), Value(o.trabajo)});
    // Documents settled in their own currency.
    w.execute("DELETE FROM " + t + " WHERE (SaldoME " + kCero + " AND Original = 'E') OR (SaldoMN " + kCero +
              " AND Original = 'N')");
    // The chosen currency: debit balances in SaldoMN, credit balances (as positive amounts) in SaldoME.
    const std::string a = o.extranjera ? "SaldoME" : "SaldoMN", b = o.extranjera ? "SaldoMN" : "SaldoME";
    // The order of these three updates matters: the other column is emptied of its own currency,
    // then takes the negative amounts, and only then are those set to 0 in the first. In national
    // currency, SaldoMN -120 ends as SaldoMN 0 and SaldoME 120.
    w.execute("UPDATE " + t + " SET " + b + " = 0");
    w.execute("UPDATE " + t + " SET " + b + " = -" + a + " WHERE " + a + " < 0");
    w.execute("UPDATE " + t + " SET " + a + " = 0 WHERE " + a + " < 0");
    // Removes documents that are nil in the chosen currency, even if the other one had a balance:
    // 0.005 is held as 50 and goes, 0.01 is held as 100 and stays.
    w.execute("DELETE FROM " + t + " WHERE SaldoMN " + kCero + " AND SaldoME " + kCero);
}

// Table `r` receives the uncashed cheques and then one balance row per account; table `b` holds
// the balances alone. `b` must be filled and rid of its nil accounts first, since the balance rows
// of `r` are copied from it.
void GenerarSaldosBancos(shell::Sesion& s, const std::string& r, const std::string& b, const OpcionesResumen& o) {
    db::Database& w = s.BaseTrabajo;
    soltar(w, r);
    soltar(w, b);
    CrearTabla(w, r, {{"Cuenta", FieldType::Text, 20},     {"NomPla", FieldType::Text, 100},
                      {"Auxiliar", FieldType::Text, 11},   {"Nombre", FieldType::Text, 100},
                      {"Tipo", FieldType::Text, 2},        {"Numero", FieldType::Text, 20},
                      {"Fecha", FieldType::Date},          {"Vencimiento", FieldType::Date},
                      {"Original", FieldType::Text, 1},    {"Detalle", FieldType::Text, 100},
                      {"SaldoMN", FieldType::Currency},    {"SaldoME", FieldType::Currency},
                      {"Condicion", FieldType::Text, 2},   {"Voucher", FieldType::Text, 20},
                      {"NroVoucher", FieldType::Text, 20}, {"Dias", FieldType::Long}});
    CrearTabla(w, b, {{"Cuenta", FieldType::Text, 20}, {"NomPla", FieldType::Text, 100},
                      {"SaldoMN", FieldType::Currency}, {"SaldoME", FieldType::Currency}});
    const std::string tr_ = db::quoteName(r), tb = db::quoteName(b);
    const std::string pl = TablaEmpresa(s, shell::tabla::Pl), ba = TablaEmpresa(s, shell::tabla::Ba),
                      au = TablaEmpresa(s, shell::tabla::Au);
    // The cheques of the bank accounts not yet cashed, month by month.
    const int periodos = std::stoi(s.MesProceso);
    // Reads one table per period, so MesProceso "04" goes through "01" to "04".
    for (int k = 1; k <= periodos; ++k) {
        const std::string tabla = common::NombreTablaMes("Tr", common::clsCadenas::PadLeft(std::to_string(k), 2, "0"),
                                                         s.AnoProceso);
        // A period without a month table adds no cheques and is not an error.
        if (!w.hasTable(tabla, kAliasEmpresa)) continue;
        // The amount is credit minus debit, so a cheque credited for 300 is stored as 300. Tipo
        // and Numero receive the document's type and number, Voucher and NroVoucher those of the
        // journal entry. The left join keeps a cheque whose auxiliary is not found, with an empty
        // name.
        w.execute("INSERT INTO " + tr_ + " (Cuenta, Auxiliar, Nombre, NomPla, Detalle, Fecha, Vencimiento, Original, "
                  "Tipo, Numero, SaldoMN, SaldoME, Condicion, Voucher, NroVoucher, Dias) SELECT Tr.Cuenta, Tr.Auxiliar, "
                  "Au.Nombre, Pl.Nombre, Tr.Detalle, Tr.Fecha_Documento, CASE WHEN Tr.Vencimiento = '1980-01-01' THEN "
                  "Tr.Fecha_Documento ELSE Tr.Vencimiento END, Tr.Moneda, Tr.Tipo_Documento, Tr.Numero_Documento, "
                  "Tr.HaberMN - Tr.DebeMN, Tr.HaberME - Tr.DebeME, Tr.Mes, Tr.Tipo, Tr.Numero, " +
                      dias("Tr.Fecha_Documento", "Tr.Vencimiento", "?1") + " FROM " + std::string(kAliasEmpresa) + "." +
                      db::quoteName(tabla) + " Tr INNER JOIN " + pl + " Pl ON Tr.Cuenta = Pl.Cuenta INNER JOIN " + ba +
                      " Ba ON Tr.Cuenta = Ba.Cuenta LEFT JOIN " + au +
                      " Au ON Tr.Auxiliar = Au.Auxiliar WHERE Tr.Tipo_Documento = '81' AND Tr.Cobrado = 0 "
                      "ORDER BY Tr.Registro",
                  {Value(o.trabajo)});
    }
    // The balance of every cash and bank account; an account without foreign balance row counts 0.
    w.execute("INSERT INTO " + tb + " (Cuenta, NomPla, SaldoMN, SaldoME) SELECT CtbMN.Cuenta, Pl.Nombre, " +
              saldo("CtbMN", o) + ", " + saldo("CtbME", o) + " FROM " + TablaEmpresa(s, shell::tabla::Sa) +
              " CtbMN LEFT JOIN " + TablaEmpresa(s, shell::tabla::Ex) +
              " CtbME ON CtbMN.Cuenta = CtbME.Cuenta AND CtbME.Tipo = '01' INNER JOIN " + pl +
              " Pl ON CtbMN.Cuenta = Pl.Cuenta WHERE CtbMN.Tipo = '01' AND Pl.Analisis <> 0 AND CtbMN.Cuenta LIKE '10%' "
              "ORDER BY CtbMN.Cuenta");
    // An account leaves only when both of its balances are nil.
    w.execute("DELETE FROM " + tb + " WHERE SaldoME " + kCero + " AND SaldoMN " + kCero);
    // Nombre carries the bank account number here. MIN picks one when several rows share the code;
    // a join would repeat the balance for each of them. Both dates are the working date.
    w.execute("INSERT INTO " + tr_ + " (Cuenta, NomPla, Nombre, Detalle, Fecha, Vencimiento, SaldoMN, SaldoME) "
              "SELECT CtbMN.Cuenta, CtbMN.NomPla, (SELECT MIN(Ba.Numero_de_Cuenta) FROM " + ba +
              " Ba WHERE Ba.Cuenta = CtbMN.Cuenta), 'SALDO A LA FECHA', ?1, ?1, CtbMN.SaldoMN, CtbMN.SaldoME FROM " + tb +
              " CtbMN ORDER BY CtbMN.Cuenta",
              {Value(o.trabajo)});
}

// `t7` keeps its structure between builds and is only emptied, being copied from the model again
// if it has gone; `t8` is dropped and created anew. `t7` holds a row per account, `t8` adds those
// rows up by heading.
void GenerarGraficoResultados(shell::Sesion& s, const std::string& t7, const std::string& t8, const OpcionesResumen& o) {
    db::Database& w = s.BaseTrabajo;
    if (!w.hasTable(t7) && !s.GestorBases->CopyStructCTB(s.BaseSistemaLocal, w, "xCtbGeneral", t7, false,
                                                         s.NivelesCuenta.LongitudCuenta))
        throw std::runtime_error("No se pudo crear la tabla de trabajo del gráfico de resultados.");
    soltar(w, t8);
    const std::string f7 = db::quoteName(t7);
    w.execute("DELETE FROM " + f7);
    // The months stand at the positions 2 to 13 of the model's columns.
    const db::TableDef def = w.tableDef(t7);
    // Positions count from 0, so reaching position 13 takes at least 14 fields; without this check
    // the indexing below could run past the end.
    if (def.fields.size() < 14) throw std::runtime_error("La tabla de trabajo del gráfico no tiene los doce meses.");
    const int m = o.trabajo.month();
    std::string columnas, valores;
    const SumaPeriodos sa("Sa");
    for (int i = 1; i <= m; ++i) {
        // Month i stands at position i + 1 both here and in the balance row, where position 1 is
        // the opening: March is 4 in both. Months after the working month are not named in the
        // INSERT.
        columnas += ", " + db::quoteName(def.fields[static_cast<std::size_t>(i + 1)].name);
        // Credit minus debit: 900 credited and 100 debited give 800. IFNULL is needed on each side
        // because one NULL would make the whole difference NULL.
        valores += ", IFNULL(" + sa.Columna(i + 1, LadoSaldo::Haber) + ", 0) - IFNULL(" +
                   sa.Columna(i + 1, LadoSaldo::Debe) + ", 0)";
    }
    const std::string saldos = TablaEmpresa(s, o.extranjera ? shell::tabla::Ex : shell::tabla::Sa);
    const std::string pl = TablaEmpresa(s, shell::tabla::Pl);
    const std::string balance = std::string(kAliasEmpresa) + ".xCtbBalance";
    // Incomes below "79", expenses below "69" (or "70" with the setting), then heading 8.
    struct Grupo {
        // Must equal both the account's Tipo and the Id of the heading in xCtbBalance.
        int id;
        // Exclusive upper limit on the account code, or nullptr for none.
        const char* tope;
        int grupo;
    };
    // The limit is compared as text: account "69" is not below "69" and stays out by default, but
    // is below "70" and comes in when opcionCta69 is not 0.
    const Grupo grupos[] = {{7, "79", 1}, {6, o.opcionCta69 == 0 ? "69" : "70", 1}, {8, nullptr, 2}};
    // Sa.Longitud = 2 takes the two-character accounts alone, so their subaccounts are not counted
    // again. In SQLite, CROSS JOIN fixes the order of the tables as written. ?2 appears in the
    // text only when there is a limit, and the list of bound values must follow suit.
    for (const Grupo& g : grupos) {
        // The balance rows drive, each finding its chart row by the chart's index: driven from the
        // chart, the engine's own index over the balance rows misses the blank-filled codes.
        w.execute("INSERT INTO " + f7 + " (Cuenta, Nombre, Grupo, SubGrupo" + columnas + ") SELECT Sa.Cuenta, Pl.Nombre, " +
                      std::to_string(g.grupo) + ", xCtb.Id" + valores + " FROM " + saldos + " Sa CROSS JOIN " + pl +
                      " Pl CROSS JOIN " + balance + " xCtb WHERE Pl.Cuenta = Sa.Cuenta AND xCtb.Id = Pl.Tipo AND "
                      "xCtb.Id = ?1 AND Sa.Tipo = '01' AND Sa.Longitud = 2" + (g.tope ? " AND Sa.Cuenta < ?2" : "") +
                      " ORDER BY Pl.Cuenta",
                  g.tope ? std::vector<Value>{Value(g.id), Value(g.tope)} : std::vector<Value>{Value(g.id)});
    }
    const char* const meses[] = {"ENERO", "FEBRERO", "MARZO",     "ABRIL",   "MAYO",      "JUNIO",
                                 "JULIO", "AGOSTO",  "SETIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};
    std::vector<Campo> c8{{"SUBNOMBRE", FieldType::Text, 60}};
    std::string lista, sumas;
    // The new table's columns, the INSERT list and the sums grow in the same pass, so each month
    // name lines up with its sum; i = 0 is ENERO, read from position 2.
    for (int i = 0; i < 12; ++i) {
        c8.push_back({meses[i], FieldType::Currency});
        lista += std::string(", ") + meses[i];
        sumas += ", SUM(xCtb." + db::quoteName(def.fields[static_cast<std::size_t>(i + 2)].name) + ")";
    }
    CrearTabla(w, t8, c8);
    // Grouping is by name, so headings with the same name share one row, and a heading without
    // accounts in `t7` gets none.
    w.execute("INSERT INTO " + db::quoteName(t8) + " (SUBNOMBRE" + lista + ") SELECT xCtbBalance.Nombre" + sumas +
              " FROM " + f7 + " xCtb INNER JOIN " + balance +
              " xCtbBalance ON xCtb.SubGrupo = xCtbBalance.Id GROUP BY xCtbBalance.Nombre ORDER BY xCtbBalance.Nombre");
}

void ConstruirResumen(shell::Sesion& s, const TablasResumen& t, const OpcionesResumen& o,
                      const std::function<void(int, int)>& avance) {
    db::Database& w = s.BaseTrabajo;
    db::Adjunta empresa(w, s.BaseEmpresa.path(), kAliasEmpresa, s.ClaveBase);
    // Declared after the attachment, so it is destroyed first and the transaction object is gone
    // before the database it reads through.
    auto tx = w.transaction();
    // Must match the number of hecho() calls below, or the progress would not end at the total.
    constexpr int kPasos = 6;
    int paso = 0;
    const auto hecho = [&] {
        if (avance) avance(++paso, kPasos);
    };
    GenerarDocumentosCtaCte(s, kCategoriaCobrar, true, t[0], o);
    hecho();
    GenerarDocumentosCtaCte(s, kCategoriaCobrar, false, t[1], o);
    hecho();
    GenerarDocumentosCtaCte(s, kCategoriaPagar, true, t[2], o);
    hecho();
    GenerarDocumentosCtaCte(s, kCategoriaPagar, false, t[3], o);
    hecho();
    GenerarSaldosBancos(s, t[4], t[5], o);
    hecho();
    GenerarGraficoResultados(s, t[6], t[7], o);
    // An exception in any step above, including one thrown by `avance`, leaves before this commit.
    // The last step is reported after it, so 6 of 6 means the tables are stored.
    tx.commit();
    hecho();
}

} // namespace vorlan::queries
