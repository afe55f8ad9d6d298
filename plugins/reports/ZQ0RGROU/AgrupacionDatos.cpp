/*
 * Gathers the journal lines of cost accounts for a group filter and writes them, with totals by
 * account, into work tables. GenerarTablasAgrupacion builds its column lists and filter once,
 * recreates the tables, then goes through the periods from 1 to the given month, copying lines and
 * adding up amounts in the same pass. The mode decides what follows: the detail stops at the
 * lines, the summary adds one amount per account, and the monthly mode adds a table with a column
 * for each calendar month. The work-table changes share one transaction.
 */
#include "AgrupacionDatos.h"

#include <array>
#include <map>
#include <vector>

#include "NombresTablas.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "clsCadenas.h"
#include "db/currency.h"
#include "db/error.h"
#include "db/text.h"

namespace vorlan::plugins::agrupacion {

const char* const kMeses[12] = {"ENERO", "FEBRERO", "MARZO",     "ABRIL",   "MAYO",      "JUNIO",
                                "JULIO", "AGOSTO",  "SETIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};

namespace {

// The columns copied from the journal line, in this order; the line's account kind and its
// period text follow.
const std::array<const char*, 15> kColumnas = {"Cuenta",   "Auxiliar", "Grupo",           "Tipo",
                                              "Numero",   "Abreviatura", "Serie_Documento", "Numero_Documento",
                                              "Fecha_Documento", "Detalle", "DebeMN", "HaberMN",
                                              "Moneda",   "DebeME",   "HaberME"};
// Index into kColumnas of the one column that can be left out; it moves if the list is reordered.
constexpr int kSerie = 6;
// Positions in the full column list. Without the series they are one too high, because all four
// come after it.
constexpr int kDebeMN = 10, kHaberMN = 11, kDebeME = 13, kHaberME = 14;

// One account's totals: the kind (Ingreso_Egreso) and per period debit and credit.
struct Totales {
    std::string ingresoEgreso;
    std::array<db::Currency, 15> importe{};   // by period 1..14, 0 the whole
};

// Replaces a table of this name if there is one. The index names get the table's name in front, so
// tables built from the same structure do not end up with equal index names.
void crear(db::Database& w, db::TableDef def, const std::string& nombre) {
    def.name = nombre;
    for (auto& i : def.indexes) i.name = nombre + "_" + i.name;
    if (w.hasTable(nombre)) w.dropTable(nombre);
    w.createTable(def);
}

} // namespace

// Up to three characters select by prefix, more by equality: "10" matches 10 and 1005, while
// "1005" matches that group alone. Blank text gives an empty prefix, which lets through any group
// that is not null. The caller must bind valor at the position given in parametro.
FiltroGrupo FiltroAgrupacion(const std::string& texto, const std::string& columna, int parametro) {
    const std::string p = "?" + std::to_string(parametro);
    const std::string recortado = db::text::trim(texto);
    if (recortado.size() <= 3) {
        // The first n characters of the box's text, n its trimmed length.
        const std::string prefijo = texto.substr(0, recortado.size());
        return {columna + " IS NOT NULL AND substr(" + columna + ", 1, length(" + p + ")) = " + p, prefijo};
    }
    return {columna + " = " + p, texto};
}

std::int64_t GenerarTablasAgrupacion(const EntradaAgrupacion& e) {
    db::Database& emp = *e.empresa;
    db::Database& w = *e.trabajo;
    Archivodb gestor;
    const bool conSerie = e.modo != Modo::Resumen;
    // The monthly mode takes whole periods, so desde and hasta are not used there.
    const bool porFecha = e.modo != Modo::PorMes;

    db::TableDef defLineas = gestor.EstructuraCTB(*e.sistema, "xCtbTra", e.tablaLineas, e.longitudCuenta);
    // The field is added only when the template lacks it, since the insert below names it in every
    // mode.
    if (!defLineas.field("Ingreso_Egreso")) {
        db::FieldDef f;
        f.name = "Ingreso_Egreso";
        f.type = db::FieldType::Text;
        f.size = 1;
        f.defaultValue = "''";
        defLineas.fields.push_back(f);
    }
    const db::TableDef defResumen = gestor.EstructuraCTB(*e.sistema, "xCtbGeneral", e.tablaResumen, e.longitudCuenta);

    std::string lista, marcas;
    int n = 0;
    for (int i = 0; i < static_cast<int>(kColumnas.size()); ++i) {
        // This skip and the one in the SELECT list below must stay alike: column i of the query is
        // bound to parameter i + 1. With the series n is 15, so the kind is ?16 and the period
        // ?17; without it they are ?15 and ?16.
        if (i == kSerie && !conSerie) continue;
        lista += std::string(n ? ", " : "") + kColumnas[static_cast<std::size_t>(i)];
        marcas += (n ? ", ?" : "?") + std::to_string(n + 1);
        ++n;
    }
    const std::string insertar = "INSERT INTO " + db::quoteName(e.tablaLineas) + " (" + lista +
                                 ", Ingreso_Egreso, Mes) VALUES (" + marcas + ", ?" + std::to_string(n + 1) + ", ?" +
                                 std::to_string(n + 2) + ")";
    std::string leer;
    for (int i = 0; i < static_cast<int>(kColumnas.size()); ++i) {
        if (i == kSerie && !conSerie) continue;
        leer += std::string(leer.empty() ? "" : ", ") + "t." + kColumnas[static_cast<std::size_t>(i)];
    }
    const FiltroGrupo filtro = FiltroAgrupacion(e.grupo, "t.Grupo", 1);
    std::string condicion = " WHERE (p.Costo_Ingreso = 1 OR p.Costo_Egreso = 1) AND t.NGrupo = 0 AND " + filtro.condicion;
    // The values are in parameter order: the group is ?1 and the dates, when used, are ?2 and ?3.
    std::vector<db::Value> valores = {db::Value(filtro.valor)};
    if (porFecha) {
        condicion += " AND date(t.Fecha_Documento) BETWEEN date(?2) AND date(?3)";
        valores.emplace_back(e.desde);
        valores.emplace_back(e.hasta);
    }
    const std::string plan = db::quoteName(common::NombreTablaAnual("Pl", e.anio));

    // Dropping, creating and filling the tables all happen before the single commit at the end.
    auto tx = w.transaction();
    crear(w, defLineas, e.tablaLineas);
    crear(w, defResumen, e.tablaResumen);
    // Copies just the code and the name of a yearly master table; an empty table name means that
    // the copy is not wanted.
    const auto copiar = [&](const std::string& tabla, const char* modelo, const char* origen, const char* clave) {
        if (tabla.empty()) return;
        crear(w, gestor.EstructuraCTB(*e.sistema, modelo, tabla, e.longitudCuenta), tabla);
        auto escribir = w.prepare("INSERT INTO " + db::quoteName(tabla) + " (" + clave + ", Nombre) VALUES (?1, ?2)");
        auto origenSt = emp.prepare(std::string("SELECT ") + clave + ", Nombre FROM " +
                                db::quoteName(common::NombreTablaAnual(origen, e.anio)));
        while (origenSt.step()) {
            escribir.reset();
            escribir.bind(1, origenSt.column(0)).bind(2, origenSt.column(1));
            escribir.run();
        }
    };
    copiar(e.tablaPlan, "xCtbPla", "Pl", "Cuenta");
    copiar(e.tablaAuxiliares, "xCtbAux", "Au", "Auxiliar");
    auto ins = w.prepare(insertar);
    // Per kind and account, ordered as the report lists them.
    std::map<std::pair<std::string, std::string>, Totales> cuentas;
    const int ultimo = std::stoi(e.mes);
    // Each period has its own journal table, named with two digits: period 3 reads the table of
    // "03".
    for (int p = 1; p <= ultimo; ++p) {
        const std::string periodo = common::clsCadenas::PadLeft(std::to_string(p), 2, "0");
        auto st = emp.prepare("SELECT " + leer + ", p.Ingreso_Egreso FROM " +
                              db::quoteName(common::NombreTablaMes("Tr", periodo, e.anio)) + " t INNER JOIN " + plan +
                              " p ON p.Cuenta = t.Cuenta" + condicion);
        st.bindAll(valores);
        while (st.step()) {
            ins.reset();
            for (int i = 0; i < n; ++i) ins.bind(i + 1, st.column(i));
            const db::Value tipo = st.column(n);
            // A null kind is stored as empty text, and the totals below use the same key for it.
            ins.bind(n + 1, tipo.isNull() ? db::Value(std::string()) : tipo);
            ins.bind(n + 2, db::Value(periodo));
            ins.run();
            // The amount columns' positions once the series is left out.
            const int d = conSerie ? 0 : 1;
            // Without the series d is 1, so the local debit is read at 9 instead of 10. The
            // currency chosen affects the totals; the copied line keeps both currencies.
            const db::Currency debe = e.nacional ? st.columnCurrency(kDebeMN - d) : st.columnCurrency(kDebeME - d);
            const db::Currency haber = e.nacional ? st.columnCurrency(kHaberMN - d) : st.columnCurrency(kHaberME - d);
            // The account is the first column and comes before the optional series, so index 0
            // holds in every mode.
            Totales& t = cuentas[{tipo.isNull() ? std::string() : tipo.toText(), st.columnText(0)}];
            t.ingresoEgreso = tipo.isNull() ? std::string() : tipo.toText();
            // Credit less debit: a debit of 300 and a credit of 1000 add 700. The amount goes into
            // slot 0 for the whole and into the period's own slot.
            t.importe[0] += haber - debe;
            t.importe[static_cast<std::size_t>(p)] += haber - debe;
        }
    }

    std::int64_t filas = 0;
    // In detail mode the summary table has been created but stays empty.
    if (e.modo != Modo::Detalle) {
        std::string columnas = "Cuenta, Grupo, SubGrupo", valoresRes = "?1, 1, ?2";
        const int periodos = e.modo == Modo::PorMes ? 14 : 1;
        for (int k = 1; k <= periodos; ++k) {
            columnas += ", Saldo" + std::to_string(k);
            valoresRes += ", ?" + std::to_string(k + 2);
        }
        auto res = w.prepare("INSERT INTO " + db::quoteName(e.tablaResumen) + " (" + columnas + ") VALUES (" + valoresRes + ")");
        // The map runs by kind and then account, so the rows are inserted in that order.
        for (const auto& [clave, t] : cuentas) {
            res.reset();
            res.bind(1, db::Value(clave.second));
            // Kind "A" becomes subgroup 1 and the rest, the empty kind included, subgroup 2.
            res.bind(2, db::Value(std::int64_t{t.ingresoEgreso == "A" ? 1 : 2}));
            if (e.modo == Modo::PorMes)
                for (int k = 1; k <= 14; ++k) res.bind(k + 2, db::Value(t.importe[static_cast<std::size_t>(k)]));
            else
                res.bind(3, db::Value(t.importe[0]));
            res.run();
        }
    }
    if (e.modo == Modo::PorMes) {
        // The result table: the account, January to December and its group, from the summary.
        db::TableDef def;
        def.name = e.tablaResultado;
        std::string sel = "Cuenta";
        def.fields.push_back(*defResumen.field("Cuenta"));
        for (int m = 0; m < 12; ++m) {
            // January comes from Saldo2 and December from Saldo13, so periods 1 and 14 stay in the
            // summary table and are not carried over. Copying the field definition keeps the
            // column's type.
            db::FieldDef f = *defResumen.field("Saldo" + std::to_string(m + 2));
            f.name = kMeses[m];
            def.fields.push_back(f);
            sel += ", Saldo" + std::to_string(m + 2);
        }
        def.fields.push_back(*defResumen.field("Grupo"));
        def.fields.push_back(*defResumen.field("SubGrupo"));
        sel += ", Grupo, SubGrupo";
        if (w.hasTable(e.tablaResultado)) w.dropTable(e.tablaResultado);
        w.createTable(def);
        std::string destino = "Cuenta";
        for (const char* m : kMeses) destino += std::string(", ") + m;
        // Both column lists are built in the same order, account, months, groups, and have to stay
        // so. Sorting by IdReg is meant to keep the summary's order.
        w.execute("INSERT INTO " + db::quoteName(e.tablaResultado) + " (" + destino + ", Grupo, SubGrupo) SELECT " + sel +
                  " FROM " + db::quoteName(e.tablaResumen) + " ORDER BY IdReg");
        // The monthly mode returns the number of account rows; the other two return the number of
        // journal lines.
        filas = w.scalar("SELECT COUNT(*) FROM " + db::quoteName(e.tablaResultado))->toInt();
    } else {
        filas = w.scalar("SELECT COUNT(*) FROM " + db::quoteName(e.tablaLineas))->toInt();
    }
    tx.commit();
    return filas;
}

} // namespace vorlan::plugins::agrupacion
