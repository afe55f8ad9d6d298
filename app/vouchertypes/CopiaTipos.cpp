/*
 * Moves voucher types and their template lines between databases by attaching a second file as
 * "origen" and running INSERT ... SELECT across the two. One path adds to the open company what it
 * lacks and then repairs the links of the new types; the other empties the system templates and
 * refills them from a company. In both, the attachment is made before the transaction and, being
 * declared first, outlives it.
 */
#include "vouchertypes/CopiaTipos.h"
#include "db/adjunta.h"
#include "db/text.h"

#include <set>

namespace vorlan::vouchertypes {

namespace {

// The same list names the target and the source columns of the INSERT, so the two stay aligned; a
// column left out takes the target's default.
const char* const kColumnasTipo =
    "Codigo, Nombre, Cuentas, Moneda, Abreviatura, Impreso, Interfase, SubDiario, Vinculo, Fila, Usuario, Fecha, "
    "Usuario_mod, Actualizacion";
// IdReg is left out, so a copied line does not carry the row number it had in the source.
const char* const kColumnasLineas =
    "Codigo, Fila, CodCuenta, Cuenta, Partida, Moneda, Formula, Titulo, CodAuxiliar, Auxiliar, CodFlujo, Flujo, "
    "CodGrupo, Grupo, CodActivo, Activo, Tipo_Activo, Numero_Activo, CodMedio, Medio, CodDocumento, Documento, "
    "Referencia, Columna, Repetir, MostrarFormulario, Debe, Haber";

} // namespace

bool VinculoRechazado(db::Database& empresa, const std::string& tablaVo, const std::string& codigo,
                      const std::string& vinculo) {
    // With "010" linked to "020" and "020" back to "010", the set starts with "010", takes "020",
    // and refuses "010" when it comes round again.
    std::set<std::string> visitados = {db::text::trim(codigo)};
    std::string actual = db::text::trim(vinculo);
    // Each step visits a new type, so the walk ends within the table's row count.
    while (!actual.empty()) {
        if (!visitados.insert(actual).second) return true;
        auto v = empresa.scalar("SELECT Vinculo FROM " + tablaVo + " WHERE Codigo = ?", {db::Value(actual)});
        if (!v) return true;
        actual = db::text::trim(v->toText());
    }
    return false;
}

ResultadoCopia CopiarTiposVoucher(db::Database& empresa, const shell::NombresTablas& t,
                                  const std::filesystem::path& origen, const std::string& clave) {
    const std::string& vo = t.archivos[shell::tabla::Vo];
    const std::string& mvo = t.archivos[shell::tabla::MVo];
    db::Adjunta adjunta(empresa, origen, "origen", clave);
    ResultadoCopia r;
    auto tx = empresa.transaction();
    std::vector<std::string> nuevos;
    {
        // The new codes are collected before the insert, since afterwards the same NOT IN would
        // find none. The inner block ends the statement before the writes begin.
        auto st = empresa.prepare("SELECT Codigo FROM origen." + vo + " WHERE Codigo NOT IN (SELECT Codigo FROM main." +
                                  vo + ") ORDER BY Codigo");
        while (st.step()) nuevos.push_back(st.column(0).toText());
    }
    r.tipos = empresa.execute("INSERT INTO main." + vo + " (" + kColumnasTipo + ") SELECT " + kColumnasTipo +
                              " FROM origen." + vo + " a WHERE a.Codigo NOT IN (SELECT Codigo FROM main." + vo + ")");
    r.lineas = empresa.execute("INSERT INTO main." + mvo + " (" + kColumnasLineas + ") SELECT " + kColumnasLineas +
                               " FROM origen." + mvo + " a WHERE a.Codigo NOT IN (SELECT Codigo FROM main." + mvo +
                               ") ORDER BY a.Codigo, a.Fila, a.IdReg");
    // Links are tested once every new type is in place, so types copied together may be linked
    // among themselves. Repairs take effect in code order: if "010" and "020" form a loop, "010"
    // is cleared first and "020" then keeps its link to "010".
    for (const auto& codigo : nuevos) {
        auto v = empresa.scalar("SELECT Vinculo FROM main." + vo + " WHERE Codigo = ?", {db::Value(codigo)});
        std::string vinculo = v ? db::text::trim(v->toText()) : std::string();
        if (!vinculo.empty() && VinculoRechazado(empresa, "main." + vo, codigo, vinculo)) {
            empresa.execute("UPDATE main." + vo + " SET Vinculo = '', Fila = '' WHERE Codigo = ?", {db::Value(codigo)});
            r.vinculosLimpios.push_back(codigo + " -> " + vinculo);
        }
        empresa.execute("UPDATE main." + vo + " SET Cuentas = CASE WHEN EXISTS (SELECT 1 FROM main." + mvo +
                            " m WHERE m.Codigo = ?1) THEN 1 ELSE 0 END WHERE Codigo = ?1",
                        {db::Value(codigo)});
    }
    tx.commit();
    return r;
}

} // namespace vorlan::vouchertypes

namespace vorlan::vouchertypes {

void ArchivoPlantilla(db::Database& sistema, const std::filesystem::path& baseEmpresa, const std::string& clave,
                      const shell::NombresTablas& t) {
    db::Adjunta adjunta(sistema, baseEmpresa, "origen", clave);
    // Counter columns are skipped so that the template numbers its own rows; the ORDER BY IdReg
    // below hands them over in the company's order. Columns missing on the company side are left
    // to their defaults.
    auto columnasComunes = [&](const std::string& destino, const std::string& origen) {
        auto d = sistema.tableDef(destino, "main");
        auto o = sistema.tableDef(origen, "origen");
        std::string r;
        for (const auto& f : d.fields)
            if (!f.counter && o.field(f.name)) r += (r.empty() ? "" : ", ") + db::quoteName(f.name);
        return r;
    };
    const std::pair<const char*, std::string> pares[] = {{"VouchersEmpresarial", t.archivos[shell::tabla::Vo]},
                                                         {"MVouchersEmpresarial", t.archivos[shell::tabla::MVo]}};
    auto tx = sistema.transaction();
    for (const auto& [plantilla, tabla] : pares) {
        const std::string columnas = columnasComunes(plantilla, tabla);
        sistema.execute("DELETE FROM main." + db::quoteName(plantilla));
        sistema.execute("INSERT INTO main." + db::quoteName(plantilla) + " (" + columnas + ") SELECT " + columnas +
                        " FROM origen." + db::quoteName(tabla) + " ORDER BY IdReg");
    }
    tx.commit();
}

} // namespace vorlan::vouchertypes
