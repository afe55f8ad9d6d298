#include "CentrosCosto.h"

#include <algorithm>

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

} // namespace

std::string CuentaTransferencia(int longCta) {
    const std::string cuenta = "7911101     ";
    return cuenta.substr(0, static_cast<std::size_t>(std::clamp(longCta, 0, static_cast<int>(cuenta.size()))));
}

std::int64_t AgregarLineasCentroCosto(db::Database& base, const std::string& tabla, int longCta, bool contrapartida) {
    const db::TableDef def = base.tableDef(tabla);
    const std::string t = db::quoteName(tabla);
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

} // namespace vorlan::common
