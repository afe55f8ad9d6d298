/*
 * Holds the database side of the asset register: duplicate checks, guarded deletion, proposed
 * numbers, the queries behind the four catalogue lists, and the insertion of an asset from a
 * line's data. Table names come in from the caller and are quoted into the SQL, while values are
 * bound as parameters. Deletion first asks whether journal lines or balances refer to each asset
 * and removes the ones that are free. The catalogue functions share one code layout, in which each
 * level extends the digits of the level above, so their widths must change together.
 */
#include "Activos.h"

#include "common/Codigos.h"
#include "common/ControlErrores.h"
#include "common/Mensajes.h"
#include "common/NombresTablas.h"
#include "common/clsCadenas.h"
#include "Maestros.h"
#include "db/database.h"

namespace vorlan::assets {

using masters::Primeros;
using masters::RellenarIzquierda;

// The key is code, type and number together. Excluding idPropio keeps a row being edited from
// counting as a duplicate of itself.
bool ActivoDuplicado(db::Database& base, const std::string& tabla, const std::string& codigo, const std::string& tipo,
                     const std::string& numero, std::int64_t idPropio) {
    const auto v = base.scalar("SELECT IdReg FROM " + db::quoteName(tabla) +
                                   " WHERE Codigo = ?1 AND Tipo = ?2 AND Numero = ?3 AND IdReg <> ?4",
                               {db::Value(codigo), db::Value(tipo), db::Value(numero), db::Value(static_cast<long long>(idPropio))});
    return v.has_value();
}

// Journal lines are searched first, then balances, stopping at the first match. The two kinds of
// table name the type and number columns differently.
bool ActivoConMovimientos(db::Database& base, const ReferenciasActivo& r, const std::string& codigo,
                          const std::string& tipo, const std::string& numero) {
    const auto hay = [&](const std::string& sql) {
        return base.scalar(sql, {db::Value(codigo), db::Value(tipo), db::Value(numero)}).has_value();
    };
    // When the year is not accepted here, the journal tables are skipped but the balance tables
    // are still searched.
    if (common::EsAnoProceso(r.ano))
        for (int m = 1; m <= 14; ++m) {
            // The month is padded to two places, so 3 is passed as "03"; the loop runs to 14,
            // beyond the calendar months. A table that does not exist is passed over, since
            // querying it would fail.
            const std::string tr = common::NombreTablaMes("Tr", RellenarIzquierda(std::to_string(m), 2), r.ano);
            if (base.hasTable(tr) &&
                hay("SELECT 1 FROM " + db::quoteName(tr) + " WHERE Activo = ?1 AND Tipo_Activo = ?2 AND Numero_Activo = ?3 LIMIT 1"))
                return true;
        }
    std::string importes;
    // Builds one condition over 28 balance columns joined by OR, so a row whose amounts are all
    // zero does not block deletion. The parentheses around it in the query are needed because AND
    // binds tighter than OR.
    for (int i = 0; i < 28; ++i)
        importes += (i ? " OR " : "") + db::quoteName(common::clsCadenas::ColumnaSaldo(i)) + " <> 0";
    for (const auto& t : r.tablasSaldo)
        if (!t.empty() && base.hasTable(t) &&
            hay("SELECT 1 FROM " + db::quoteName(t) + " WHERE Activo = ?1 AND Tipo = ?2 AND Numero = ?3 AND (" + importes +
                ") LIMIT 1"))
            return true;
    return false;
}

// Splits the keys into referenced and free assets, deletes the free ones and returns the
// referenced ones as "code type number". The two results are independent: with three keys and one
// referenced, two go to the delete and one is returned.
std::vector<std::string> EliminarActivos(db::Database& base, const std::string& tabla, const ReferenciasActivo& r,
                                         const std::vector<std::int64_t>& claves, bool& eliminados) {
    std::vector<db::Value> libres;
    std::vector<std::string> conMovimientos;
    eliminados = false;
    const bool ok = masters::Protegido([&] {
        // Both lists are emptied at the start of the body, so a repeated run could not add the
        // same asset twice.
        libres.clear();
        conMovimientos.clear();
        for (const auto id : claves) {
            const db::Value clave(static_cast<long long>(id));
            auto st = base.prepare("SELECT Codigo, Tipo, Numero FROM " + db::quoteName(tabla) + " WHERE IdReg = ?1");
            st.bind(1, clave);
            // A row already gone is left to the delete, which reports it.
            if (st.step() && ActivoConMovimientos(base, r, st.columnText(0), st.columnText(1), st.columnText(2)))
                conMovimientos.push_back(st.columnText(0) + " " + st.columnText(1) + " " + st.columnText(2));
            else
                libres.push_back(clave);
        }
    });
    // If the check fails nothing is deleted. The empty list returned then looks like "none
    // referenced", so the caller must also read eliminados.
    if (!ok) return {};
    eliminados = !libres.empty() && masters::EliminarRegistros(base, tabla, {}, "IdReg", libres);
    if (!conMovimientos.empty()) {
        std::string lista;
        // The message names at most ten assets: with 12 it shows ten and then "...". The returned
        // list keeps all 12.
        for (std::size_t i = 0; i < conMovimientos.size() && i < 10; ++i) lista += "\n" + conMovimientos[i];
        if (conMovimientos.size() > 10) lista += "\n...";
        app::MsgError(std::string(kActivoConMovimientos) + lista);
    }
    return conMovimientos;
}

// Only reads the table and reserves nothing; AgregarActivoDeLinea obtains its own code when it
// inserts.
std::string CodigoPropuesto(db::Database& base, const std::string& tabla) {
    return common::BuscaNumero(base, "SELECT MAX(Codigo) FROM " + db::quoteName(tabla), kAnchoCodigo);
}

std::string CorrelativoPropuesto(db::Database& base, const std::string& tabla) {
    return common::BuscaNumero(base, "SELECT MAX(Correlativo) FROM " + db::quoteName(tabla), kAnchoCorrelativo);
}

// The type must exist under prefix TT and sort before kTipoLimite; the limit itself is not
// accepted.
bool TipoListado(db::Database& base, const std::string& tablaGr, const std::string& tipo) {
    return base
        .scalar("SELECT Codigo FROM " + db::quoteName(tablaGr) + " WHERE Prefijo = 'TT' AND Codigo = ?1 AND Codigo < ?2",
                {db::Value(tipo), db::Value(kTipoLimite)})
        .has_value();
}

const char* PrefijoNivel(Nivel n) {
    switch (n) {
    case Nivel::Categoria: return "01";
    case Nivel::Familia: return "GR";
    case Nivel::Clase: return "CL";
    case Nivel::Commodity: return "CM";
    }
    return "";
}

// For a level below category, superior is compared with the leading digits of the row's code.
// Family codes are right-aligned in six places, so their category sits in positions 3 and 4:
// "001234" is found with superior "12". Class "123456" is found with "1234".
ConsultaNivel FilasNivel(const std::string& tablaGr, Nivel n, const std::string& superior) {
    ConsultaNivel c;
    c.sql = "SELECT Nombre, Codigo FROM " + db::quoteName(tablaGr) + " WHERE Prefijo = ?1";
    c.parametros.emplace_back(PrefijoNivel(n));
    switch (n) {
    case Nivel::Categoria: break;
    case Nivel::Familia: c.sql += " AND substr(Codigo, 3, 2) = ?2"; break;
    case Nivel::Clase: c.sql += " AND substr(Codigo, 1, 4) = ?2"; break;
    case Nivel::Commodity: c.sql += " AND substr(Codigo, 1, 6) = ?2"; break;
    }
    // The category query has no ?2, so a second value is added only for the other levels.
    if (n != Nivel::Categoria) c.parametros.emplace_back(superior);
    c.sql += " ORDER BY Nombre";
    return c;
}

namespace {
std::string Ultimos(const std::string& t, std::size_t n) { return t.size() > n ? t.substr(t.size() - n) : t; }
} // namespace

// Drops the left padding of the two upper levels: category "000012" gives "12" and family "001234"
// gives "1234". Class and commodity codes are returned whole.
std::string DigitosNivel(Nivel n, const std::string& codigoFila) {
    switch (n) {
    case Nivel::Categoria: return Ultimos(codigoFila, 2);
    case Nivel::Familia: return Ultimos(codigoFila, 4);
    default: return codigoFila;
    }
}

// Goes the opposite way to DigitosNivel, from a full catalogue code to the row code of a level.
// For "12345678", category takes "12" and family "1234", both padded to six places; class takes
// "123456" and commodity the whole code.
std::string ClaveNivel(Nivel n, const std::string& catalogo) {
    switch (n) {
    case Nivel::Categoria: return RellenarIzquierda(Primeros(catalogo, 2), 6);
    case Nivel::Familia: return RellenarIzquierda(Primeros(catalogo, 4), 6);
    case Nivel::Clase: return Primeros(catalogo, 6);
    case Nivel::Commodity: return catalogo;
    }
    return {};
}

// Gives the value FilasNivel expects as superior: for "12345678", family gets "12", class "1234"
// and commodity "123456". A category has nothing above it and gets an empty string.
std::string SuperiorNivel(Nivel n, const std::string& catalogo) {
    switch (n) {
    case Nivel::Familia: return Primeros(catalogo, 2);
    case Nivel::Clase: return Primeros(catalogo, 4);
    case Nivel::Commodity: return Primeros(catalogo, 6);
    default: return {};
    }
}

std::string AgregarActivoDeLinea(db::Database& base, const std::string& tabla, const ActivoDeLinea& a) {
    app::ReintentoPorBloqueo reintento;
    return reintento.ejecutar([&] {
        // The transaction and the new code belong to the retried body, so each attempt reads the
        // next code afresh and inserts it in the same transaction.
        db::Transaction tx(base);
        const std::string codigo = common::SiguienteCodigo(base, tabla, "Codigo", kAnchoCodigo);
        masters::Campos c{{"Codigo", db::Value(codigo)},
                          {"Tipo", db::Value(a.Tipo)},
                          {"Numero", db::Value(a.Numero)},
                          {"Categoria", db::Value(a.Categoria)},
                          {"Nombre", db::Value(masters::Recortar(a.Nombre))},
                          {"Marca", db::Value(a.Marca)},
                          {"Modelo", db::Value(a.Modelo)},
                          {"Serie", db::Value(a.Serie)},
                          {"Implementos", db::Value(a.Implementos)},
                          {"Unidad_de_Manejo", db::Value(a.Unidad)},
                          {"Situacion", db::Value(0)},
                          {"Tipo_de_Voucher", db::Value(a.TipoVoucher)},
                          {"Nro_Voucher", db::Value(a.NroVoucher)},
                          {"Mes_Voucher", db::Value(a.MesVoucher)},
                          {"Ano_Voucher", db::Value(a.AnoVoucher)},
                          {"Auxiliar", db::Value(a.Auxiliar)},
                          {"Cantidad", db::Value(a.Cantidad)},
                          {"Porc_Depreciacion", db::Value(a.Depreciacion)},
                          {"Porc_Revaluacion", db::Value(a.Revaluacion)},
                          {"Fecha", db::Value(db::Date::today())},
                          {"Contrato_Leasing", db::Value(a.Contrato)},
                          {"Cuotas_Leasing", db::Value(a.Cuotas)},
                          {"Usuario", db::Value(a.Usuario)}};
        // An absent date leaves its column out of the INSERT, so the table's own default applies.
        if (a.Inicio) c.emplace_back("FDepreciacion_Inicial", db::Value(*a.Inicio));
        if (a.FechaLeasing) c.emplace_back("Fecha_Leasing", db::Value(*a.FechaLeasing));
        std::string cols, marcas;
        std::vector<db::Value> valores;
        for (const auto& [col, v] : c) {
            cols += (cols.empty() ? "" : ", ") + db::quoteName(col);
            // The marker number is taken before the value is added, so the first column gets ?1
            // and the second ?2; moving push_back above this line would shift every marker by one.
            marcas += (marcas.empty() ? "?" : ", ?") + std::to_string(valores.size() + 1);
            valores.push_back(v);
        }
        base.execute("INSERT INTO " + db::quoteName(tabla) + " (" + cols + ") VALUES (" + marcas + ")", valores);
        tx.commit();
        return codigo;
    });
}

} // namespace vorlan::assets
