#include "CentrosCosto.h"

#include <algorithm>
#include <map>
#include <vector>

#include "ZQ0SACTB/UDSaldosCTB.h"
#include "clsCadenas.h"

#include "db/sums.h"
#include "db/text.h"

namespace vorlan::common {

namespace {

// The column list of the table with the expressions that replace some of them.
std::string Seleccion(const db::TableDef& def, const std::vector<std::pair<std::string, std::string>>& cambios,
                      std::string& columnas) {
    std::string sel;
    columnas.clear();
    for (const auto& f : def.fields) {
        const std::string nombre = db::quoteName(f.name);
        columnas += (columnas.empty() ? "" : ", ") + nombre;
        std::string expr = nombre;
        for (const auto& [campo, valor] : cambios)
            if (db::text::equalsNoCase(campo, f.name)) expr = valor;
        sel += (sel.empty() ? "" : ", ") + expr;
    }
    return sel;
}

// The sides as the posting engine takes them: a debit above 0, a credit above 0 or no debit.
constexpr const char* kLadoDebe = "COALESCE({r}.Debe, 0) > 0";
constexpr const char* kLadoHaber = "(COALESCE({r}.Haber, 0) > 0 OR NOT COALESCE({r}.Debe, 0) > 0)";

std::string Lado(const char* lado, const char* columna) {
    return std::string("CASE WHEN ") + lado + " THEN COALESCE({r}." + columna + ", 0) ELSE 0 END";
}

// A line with a cost centre: one whose code is not blank (the collation is blind to trailing
// blanks). No function is called, so the triggers cost a line written almost nothing; the key is
// the code as the line holds it, trimmed when read.
const db::KeptSums& SumasCentroCosto() {
    static const db::KeptSums def{
        "SumasCentroCosto",
        "{r}.Centro_de_Costo COLLATE JET <> ''",
        "{r}.Centro_de_Costo COLLATE JET",
        {{"DebeMN", Lado(kLadoDebe, "DebeMN")},
         {"HaberMN", Lado(kLadoHaber, "HaberMN")},
         {"DebeME", Lado(kLadoDebe, "DebeME")},
         {"HaberME", Lado(kLadoHaber, "HaberME")}},
        {"Centro_de_Costo", "Debe", "Haber", "DebeMN", "HaberMN", "DebeME", "HaberME"}};
    return def;
}

std::string TablaDiario(const std::string& ano, int periodo) {
    return "Tr" + clsCadenas::PadLeft(std::to_string(periodo), 2, "0") + ano;
}

} // namespace

bool ParCentroCostoMantenido(db::Database& empresa, const std::string& tablaDiario) {
    return db::SumsKept(empresa, tablaDiario, SumasCentroCosto());
}

void RehacerParCentroCosto(db::Database& empresa, const std::string& tablaDiario) {
    db::RebuildSums(empresa, tablaDiario, SumasCentroCosto());
}

void MantenerParCentroCosto(db::Database& empresa, const std::string& ano) {
    // Looked at first without the write lock: an opening whose months keep them all takes none.
    std::vector<std::string> faltan;
    for (int p = 1; p <= 14; ++p) {
        const std::string tr = TablaDiario(ano, p);
        if (empresa.hasTable(tr) && !ParCentroCostoMantenido(empresa, tr)) faltan.push_back(tr);
    }
    if (faltan.empty()) return;
    auto tx = empresa.transaction();
    for (const std::string& tr : faltan) db::KeepSums(empresa, tr, SumasCentroCosto());
    tx.commit();
}

std::string CuentaTransferencia(int longCta) {
    // The counterpart the posting engine gives every cost-centre posting.
    const std::string cuenta(plugins::CuentaContrapartida);
    return cuenta.substr(0, static_cast<std::size_t>(std::clamp(longCta, 0, static_cast<int>(cuenta.size()))));
}

std::int64_t AgregarLineasCentroCosto(db::Database& base, const std::string& tabla, int longCta, bool contrapartida,
                                      std::string_view esquema) {
    const db::TableDef def = base.tableDef(tabla, esquema);
    const std::string t = (esquema == "main" ? std::string() : db::quoteName(esquema) + ".") + db::quoteName(tabla);
    const std::string blancos = "'" + std::string(static_cast<std::size_t>(std::max(longCta, 0)), ' ') + "'";
    // The rows read are marked by their rowid bound, so the lines added are never read again.
    const std::int64_t ultima = base.scalar("SELECT COALESCE(MAX(rowid), 0) FROM " + t)->toInt();
    const std::string condicion = " FROM " + t + " WHERE rowid <= ?1 AND TRIM(COALESCE(Centro_de_Costo, '')) <> ''";

    std::string columnas;
    const std::string copia = Seleccion(def, {{"Cuenta", "Centro_de_Costo"}, {"Centro_de_Costo", blancos}, {"Orden", "4"}}, columnas);
    const std::string orden = " ORDER BY rowid";
    const std::int64_t n = base.execute("INSERT INTO " + t + " (" + columnas + ") SELECT " + copia + condicion + orden,
                                        {db::Value(ultima)});
    if (!contrapartida || n == 0) return n;

    // The counter line, read from the same posted rows: the side decides account, amounts and order.
    const std::string debe = "(COALESCE(Debe, 0) > 0)";
    const std::string haber = "(NOT " + debe + " AND COALESCE(Haber, 0) > 0)";
    const auto lado = [&](const std::string& siDebe, const std::string& siHaber, const std::string& resto) {
        return "CASE WHEN " + debe + " THEN " + siDebe + " WHEN " + haber + " THEN " + siHaber + " ELSE " + resto + " END";
    };
    const std::string transferencia = "?2";
    const std::string contra = Seleccion(
        def,
        {{"Cuenta", lado(transferencia, transferencia, "Centro_de_Costo")},
         {"Centro_de_Costo", blancos},
         {"Debe", lado("0", "Haber", "Debe")},
         {"DebeMN", lado("0", "HaberMN", "DebeMN")},
         {"DebeME", lado("0", "HaberME", "DebeME")},
         {"Haber", lado("Debe", "0", "Haber")},
         {"HaberMN", lado("DebeMN", "0", "HaberMN")},
         {"HaberME", lado("DebeME", "0", "HaberME")},
         {"MesPro", lado("MesPro", "'XX'", "MesPro")},
         {"Orden", lado("4", "3", "4")}},
        columnas);
    base.execute("INSERT INTO " + t + " (" + columnas + ") SELECT " + contra + condicion + orden,
                 {db::Value(ultima), db::Value(CuentaTransferencia(longCta))});
    return n;
}

std::vector<ParPeriodo> ParCentroCosto(db::Database& empresa, const std::string& ano, bool extranjera, int longCta,
                                       const std::string& niveles, int hasta, ParConservado conservado) {
    const bool centros = conservado != ParConservado::Ninguno;
    const bool conTransferencia = conservado == ParConservado::CentrosYTransferencia;
    std::vector<ParPeriodo> pares(static_cast<std::size_t>(std::clamp(hasta, 0, 14)));
    std::vector<std::size_t> largos;
    std::size_t suma = 0;
    for (char c : niveles) {
        if (c < '1' || c > '9') break;
        suma += static_cast<std::size_t>(c - '0');
        largos.push_back(suma);
    }
    // Without levels the pair lands on no account row: the journal tables need not be read.
    if (largos.empty()) return pares;
    const std::string debe = extranjera ? "DebeME" : "DebeMN";
    const std::string haber = extranjera ? "HaberME" : "HaberMN";
    const std::string transferencia = db::text::trim(CuentaTransferencia(longCta));
    // One read transaction: the tables' sums and the lines read are those of one state of the file.
    db::ReadTransaction lectura(empresa);
    for (std::size_t i = 0; i < pares.size(); ++i) {
        const std::string tr = TablaDiario(ano, static_cast<int>(i) + 1);
        if (!empresa.hasTable(tr)) continue;
        auto st = db::ReadSums(empresa, tr, SumasCentroCosto(), {debe, haber});
        ParPeriodo& quitar = pares[i];   // account row -> debit, credit
        db::Currency debeTotal, haberTotal;
        while (st.step()) {
            const std::string centro = db::text::trim(st.columnText(0));
            const db::Currency d = st.columnCurrency(1), h = st.columnCurrency(2);
            if (centro.empty() || (d.isZero() && h.isZero())) continue;   // zeros: a cost centre whose lines are gone
            debeTotal += d;
            haberTotal += h;
            for (std::size_t n : largos) {
                if (centro.size() < n || (centros && centro.size() == n)) break;
                auto& q = quitar[centro.substr(0, n)];
                q.first += d;
                q.second += h;
            }
        }
        for (std::size_t n : largos) {
            if (transferencia.size() < n || (conTransferencia && transferencia.size() == n)) break;
            auto& q = quitar[transferencia.substr(0, n)];
            q.first += haberTotal;
            q.second += debeTotal;
        }
    }
    return pares;
}

void QuitarParCentroCosto(db::Database& empresa, const std::string& ano, bool extranjera, int longCta,
                          const std::string& niveles, db::Database& destino, const std::string& tabla, int hasta,
                          ParConservado conservado, std::string_view esquema) {
    const std::vector<ParPeriodo> pares = ParCentroCosto(empresa, ano, extranjera, longCta, niveles, hasta, conservado);
    const std::string t = db::quoteName(esquema) + "." + db::quoteName(tabla);
    for (std::size_t i = 0; i < pares.size(); ++i) {
        if (pares[i].empty()) continue;
        const int p = static_cast<int>(i) + 1;
        const std::string dc = db::quoteName(clsCadenas::ColumnaSaldo(2 * (p - 1)));
        const std::string hc = db::quoteName(clsCadenas::ColumnaSaldo(2 * (p - 1) + 1));
        auto up = destino.prepare("UPDATE " + t + " SET " + dc + " = COALESCE(" + dc + ", 0) - ?1, " + hc + " = COALESCE(" + hc +
                                  ", 0) - ?2 WHERE TRIM(Cuenta) = ?3 AND Tipo = '01'");
        for (const auto& [cuenta, q] : pares[i]) {
            if (q.first.isZero() && q.second.isZero()) continue;
            up.reset();
            up.bindAll({db::Value(q.first), db::Value(q.second), db::Value(cuenta)});
            up.run();
        }
    }
}

} // namespace vorlan::common
