/*
 * Computes a balance sheet from the company's account balances and lays it out as rows with an
 * outline level. GenerarHojaBalance empties both work tables, writes signed account lines while
 * adding up the result, reads those lines back, groups them into classes and writes the finished
 * rows. Insertion order carries the order of the sheet from one step to the next. ViewSaldo stands
 * apart: it looks up a single balance and uses neither work table.
 */
#include "HojaBalance.h"

#include <QString>
#include <stdexcept>
#include <vector>

#include "clsCadenas.h"
#include "clsCalculoSaldos.h"
#include "common/SumaPeriodos.h"
#include "db/database.h"
#include "db/text.h"
#include "session/Sesion.h"
#include "shell/database/TablasEmpresa.h"

namespace vorlan::queries {

namespace {

using common::clsCadenas;
using db::Currency;

// Subgroup under which the 89 accounts and the result row are filed. A class with Id 5 shares it,
// so its accounts and these rows form one class on the sheet.
constexpr int kSubgrupoResultado = 5;
constexpr const char* kAuxiliarCuenta = "           ";   // an account's own row: no auxiliary (11 blanks)

struct Linea {
    std::string cuenta, nombre;
    int subgrupo = 0;
    Currency saldo1, saldo2;
};

// tipo is the outline level: 1 for sections, 2 for class headings and class totals, and for an
// account the length of its code plus 1, so "10" is at level 3 and "104" at level 4. Rows marked
// borrada stay in the vector but are not written.
struct FilaHoja {
    int tipo = 0;
    std::string nombre, cuenta;
    Currency saldo1, saldo2;
    bool borrada = false;
};

// A class of the sheet: its heading, its accounts and its total.
struct Clase {
    int id = 0;
    std::string nombre;
    std::vector<Linea> lineas;
    Currency total1, total2;
};

// Consecutive lines of one Subgrupo form a class; only two-digit accounts add to its total.
std::vector<Clase> Clases(const std::vector<Linea>& lineas, int desde, int hasta) {
    std::vector<Clase> r;
    for (const Linea& l : lineas) {
        if (l.subgrupo < desde || l.subgrupo > hasta) continue;
        // Only the last class is looked at, so the lines must come grouped by subgroup; a subgroup
        // that came back later would open a second class. The name stays empty here and the caller
        // fills it in.
        if (r.empty() || r.back().id != l.subgrupo) r.push_back({l.subgrupo, {}, {}, {}, {}});
        r.back().lineas.push_back(l);
        if (db::text::trim(l.cuenta).size() == 2) {
            r.back().total1 += l.saldo1;
            r.back().total2 += l.saldo2;
        }
    }
    return r;
}

void AgregarClase(std::vector<FilaHoja>& hoja, const Clase& c, bool conEncabezado) {
    if (conEncabezado) hoja.push_back({2, c.nombre, "", c.total1, c.total2});
    for (const Linea& l : c.lineas)
        hoja.push_back({static_cast<int>(db::text::trim(l.cuenta).size()) + 1, l.nombre, l.cuenta, l.saldo1, l.saldo2});
    hoja.push_back({2, "Total " + c.nombre, "", c.total1, c.total2});
}

} // namespace

Currency HojaBalance::ViewSaldo(const std::string& cuenta, const std::string& auxiliar, const std::string& centroCosto,
                                long moneda, std::optional<int> desde, std::optional<int> hasta) const {
    const common::clsSaldosCuenta saldos(s_.BaseEmpresa, s_.NivelesCuenta.LongitudCuenta);
    const std::string& tabla = s_.ArchivosEmpresa[moneda == 0 ? shell::tabla::Sa : shell::tabla::Ex];
    // value_or evaluates its argument even when hasta is given, so MesProceso has to be a number
    // in either case.
    return saldos.SaldoCuenta(cuenta, auxiliar, centroCosto, tabla, desde.value_or(1),
                              hasta.value_or(std::stoi(s_.MesProceso)));
}

std::int64_t HojaBalance::GenerarHojaBalance() {
    if (!db::isValidName(TablaLineas) || !db::isValidName(TablaHoja))
        throw std::invalid_argument("Tablas de trabajo no válidas.");
    const int L = s_.NivelesCuenta.LongitudCuenta;
    const std::string centroCuenta(static_cast<std::size_t>(L), ' ');
    db::Database& empresa = s_.BaseEmpresa;
    db::Database& trabajo = s_.BaseTrabajo;
    const std::string lineas = db::quoteName(TablaLineas);
    const std::string hojaT = db::quoteName(TablaHoja);
    {
        // Cleared and committed before anything is read, so a failure further on leaves no rows of
        // an earlier sheet behind.
        auto t = trabajo.transaction();
        trabajo.execute("DELETE FROM " + lineas);
        trabajo.execute("DELETE FROM " + hojaT);
        t.commit();
    }
    const auto nombreClase = [&](int id) {
        const auto v = empresa.scalar("SELECT Nombre FROM xCtbBalance WHERE Id = ?1", {db::Value(id)});
        return v && !v->isNull() ? v->toText() : std::string();
    };
    // The Id of this class is the upper limit for the classes read below; when it is not found the
    // limit is 0.
    const auto patrimonio = empresa.scalar("SELECT Id FROM xCtbBalance WHERE Nombre = ?1", {db::Value("Patrimonio")});
    const std::int64_t idPatrimonio = patrimonio && !patrimonio->isNull() ? patrimonio->toInt() : 0;

    // The accounts of a range: their own rows only (no auxiliary, no cost centre), so each
    // account comes once, with its balance in both currencies up to the processing period.
    const int ultimo = std::stoi(s_.MesProceso);
    // The inner join drops a balance whose account has no row in Pl. The left join keeps an
    // account without a foreign-currency row; its sum is then null and is read as zero below.
    const std::string consulta =
        "SELECT Sa.Cuenta, Sa.Longitud, Pl.Nombre, Pl.Analisis, " + app::SumaPeriodos("Sa").Saldo(1, ultimo) + ", " +
        app::SumaPeriodos("Ex").Saldo(1, ultimo) + " FROM " + db::quoteName(s_.ArchivosEmpresa[shell::tabla::Sa]) +
        " Sa INNER JOIN " + db::quoteName(s_.ArchivosEmpresa[shell::tabla::Pl]) + " Pl ON Sa.Cuenta = Pl.Cuenta LEFT JOIN " +
        db::quoteName(s_.ArchivosEmpresa[shell::tabla::Ex]) +
        " Ex ON Ex.Busqueda = Sa.Busqueda WHERE Sa.Cuenta BETWEEN ?1 AND ?2 AND Sa.Tipo = '01' AND Sa.Auxiliar = ?3"
        " AND Sa.Centro_de_Costo = ?4 ORDER BY Sa.Cuenta";
    const std::string insertar = "INSERT INTO " + lineas +
                                 " (Cuenta, Nombre, Grupo, SubGrupo, Analisis, Saldo1, Saldo2) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";
    Currency r1, r2;
    // Writes the accounts of one range and adds their balances, before any change of sign, to r1
    // and r2. With assets of 1000, liabilities of -600 and equity of -300 the result is 100, and
    // the sheet shows 1000 against 600 + 300 + 100.
    const auto rango = [&](const std::string& inicio, const std::string& fin, int grupo, int subgrupo, bool activo,
                           bool resultado) {
        // Both bounds span the whole account length: a code of any length inside the range is read.
        auto q = empresa.prepare(consulta);
        // With an account length of 6, the range "10" to "14" runs from "10" followed by four
        // blanks to "149999", so "104" and "1411" fall inside it.
        q.bindAll({db::Value(clsCadenas::PadRight(db::text::trim(inicio), L, " ")),
                   db::Value(clsCadenas::PadRight(db::text::trim(fin), L, "9")), db::Value(kAuxiliarCuenta),
                   db::Value(centroCuenta)});
        while (q.step()) {
            const std::string cuenta = q.columnText(0);
            const Currency m = q.isNull(4) ? Currency() : q.columnCurrency(4);
            const Currency f = q.isNull(5) ? Currency() : q.columnCurrency(5);
            // Only the two-digit accounts add to the result: the longer ones are already in them.
            if (q.columnInt(1) == 2) {
                r1 += m;
                r2 += f;
            }
            const bool signo = activo && !resultado;
            // The name is cut to 40 characters as a QString; cutting the UTF-8 bytes instead could
            // split an accented letter.
            trabajo.execute(insertar, {db::Value(cuenta), db::Value(QString::fromStdString(q.columnText(2)).left(40).toStdString()),
                                       db::Value(grupo), db::Value(subgrupo),
                                       db::Value(std::string(q[ "Analisis"].toBool() ? "1" : "0")),
                                       db::Value(signo ? m : -m), db::Value(signo ? f : -f)});
        }
    };
    {
        auto t = trabajo.transaction();
        auto clases = empresa.prepare("SELECT Id, Nombre, Inicio_Comercial, Final_Comercial FROM xCtbBalance WHERE Id <= ?1 "
                                      "ORDER BY Id");
        clases.bindAll({db::Value(idPatrimonio)});
        while (clases.step()) {
            const bool activo = clases.columnText(1).find("Activo") != std::string::npos;
            rango(clases.columnText(2), clases.columnText(3), activo ? 1 : 2, static_cast<int>(clases.columnInt(0)), activo,
                  false);
        }
        // Has to run before the result row is written, because it still adds to r1 and r2. The
        // balance of 89 cancels out of the section total: at -50 it is shown as 50, while the
        // result row comes out 50 lower.
        rango("89", "89", 2, kSubgrupoResultado, false, true);
        trabajo.execute(insertar, {db::Value("89"), db::Value("RESULTADO DEL EJERCICIO"), db::Value(2),
                                   db::Value(kSubgrupoResultado), db::Value("1"), db::Value(r1), db::Value(r2)});
        t.commit();
    }

    std::vector<Linea> leidas;
    {
        auto q = trabajo.prepare("SELECT Cuenta, Nombre, SubGrupo, Saldo1, Saldo2 FROM " + lineas + " ORDER BY rowid");
        while (q.step())
            leidas.push_back({q.columnText(0), q.columnText(1), static_cast<int>(q.columnInt(2)), q.columnCurrency(3),
                              q.columnCurrency(4)});
    }
    std::vector<FilaHoja> hoja;
    // Assets: one "ACTIVO" heading with the section's totals.
    std::vector<Clase> activos = Clases(leidas, 1, 2);
    Currency g1, g2;
    for (Clase& c : activos) {
        c.nombre = nombreClase(c.id);
        g1 += c.total1;
        g2 += c.total2;
    }
    // With no asset class the heading is left out, but the total row below is still written, with
    // zeros.
    if (!activos.empty()) hoja.push_back({1, "ACTIVO", "", g1, g2});
    for (const Clase& c : activos) AgregarClase(hoja, c, true);
    hoja.push_back({1, "Total Activo", "", g1, g2});

    // Liabilities and equity: one "PASIVO" heading with every liability class's totals, then
    // "PATRIMONIO" heading the equity class with the result rows.
    std::vector<Clase> pasivos = Clases(leidas, 3, kSubgrupoResultado);
    // h1 and h2 add up every class for the closing total; p1 and p2 leave out the result subgroup,
    // which gets its own heading.
    Currency h1, h2, p1, p2;
    for (Clase& c : pasivos) {
        c.nombre = nombreClase(c.id);
        h1 += c.total1;
        h2 += c.total2;
        if (c.id != kSubgrupoResultado) {
            p1 += c.total1;
            p2 += c.total2;
        }
    }
    bool pasivo = false;
    for (const Clase& c : pasivos) {
        if (c.id == kSubgrupoResultado) {
            hoja.push_back({1, "PATRIMONIO", "", c.total1, c.total2});
            // A class named as its section heading is not headed twice.
            AgregarClase(hoja, c, !db::text::equalsNoCase(c.nombre, "PATRIMONIO"));
            continue;
        }
        if (!pasivo) hoja.push_back({1, "PASIVO", "", p1, p2});
        pasivo = true;
        AgregarClase(hoja, c, true);
    }
    hoja.push_back({1, "Total Pasivo y Patrimonio", "", h1, h2});

    // A sub-account with the same name and balance as an account above it in its code is left out.
    for (std::size_t i = 0; i < hoja.size(); ++i) {
        const FilaHoja& a = hoja[i];
        const std::string c = db::text::trim(a.cuenta);
        if (a.borrada || c.empty()) continue;
        for (FilaHoja& b : hoja) {
            const std::string d = db::text::trim(b.cuenta);
            // Only saldo1 is compared, and names match without regard to case: "10" CAJA with 500
            // removes "101" Caja with 500. The totals were added up earlier, so they do not
            // change. Asking for a longer code keeps a row from removing itself.
            if (!b.borrada && d.size() > c.size() && d.compare(0, c.size(), c) == 0 && b.saldo1 == a.saldo1 &&
                db::text::equalsNoCase(b.nombre, a.nombre))
                b.borrada = true;
        }
    }
    {
        auto t = trabajo.transaction();
        // One prepared statement serves all the rows, so it is reset after each run before the
        // next values are bound.
        auto q = trabajo.prepare("INSERT INTO " + hojaT + " (Tipo, Nombre1, Cuenta1, Saldo1, Saldo2) VALUES (?1, ?2, ?3, ?4, ?5)");
        for (const FilaHoja& f : hoja) {
            if (f.borrada) continue;
            q.bindAll({db::Value(f.tipo), db::Value(f.nombre), db::Value(f.cuenta), db::Value(f.saldo1), db::Value(f.saldo2)});
            q.run();
            q.reset();
        }
        t.commit();
    }
    return trabajo.scalar("SELECT COUNT(*) FROM " + hojaT).value_or(db::Value(0)).toInt();
}

} // namespace vorlan::queries
