/*
 * Checks whether a voucher type may be linked to, reads template lines for display and deletes
 * types one at a time. The functions keep no state: each works on the database passed in and
 * reports through its result or its output parameters.
 */
#include "vouchertypes/Vinculos.h"

#include "common/Codigos.h"
#include "db/text.h"

namespace vorlan::vouchertypes {

ChequeoVinculo IngresarTabla(db::Database& empresa, const std::string& tablaVo, const std::string& codigo) {
    ChequeoVinculo r;
    // A table name cannot be a bound parameter, so it is joined into the text; the code is bound.
    // The same statement serves both look-ups.
    const std::string sql = "SELECT Vinculo FROM " + tablaVo + " WHERE Codigo = ?";
    auto objetivo = empresa.scalar(sql, {db::Value(db::text::trim(codigo))});
    if (!objetivo) return r;   // no such type
    const std::string vinculo = db::text::trim(objetivo->toText());
    if (vinculo.empty()) {
        r.estado = ChequeoVinculo::Aceptado;
        return r;
    }
    // A target that is itself linked would start a chain: refused, naming the type it links to
    // when that type exists.
    if (empresa.scalar(sql, {db::Value(vinculo)})) {
        // If 005 links to 009 and 009 exists, asking for 005 ends here with codigo 009. If 009 is
        // gone, r keeps its initial Ausente.
        r.estado = ChequeoVinculo::Circular;
        r.codigo = vinculo;
    }
    return r;
}

std::string MensajeCircular(const std::string& codigo) {
    return "Código a vincular provoca una referencia circular con el voucher " + codigo + "\nEsto crearía un lazo redundante.";
}

std::string ConsultaCandidatos(const shell::NombresTablas& t) {
    return "SELECT Nombre, Codigo FROM " + t.archivos[shell::tabla::Vo] + " WHERE Codigo <> ? AND Cuentas = 1 ORDER BY Nombre";
}

std::vector<LineaVista> LeerLineasVista(db::Database& empresa, const shell::NombresTablas& t, const std::string& codigo,
                                        bool nombresDelPlan) {
    const std::string& pl = t.archivos[shell::tabla::Pl];
    std::vector<LineaVista> r;
    for (auto& l : LeerLineasTipo(empresa, t, codigo)) r.push_back({true, std::move(l)});
    // The stored lines again, for the stored title and the account as written.
    auto st = empresa.prepare("SELECT Titulo, Cuenta FROM " + t.archivos[shell::tabla::MVo] +
                              " WHERE Codigo = ? ORDER BY Fila, IdReg");
    st.bind(1, db::Value(codigo));
    // Rows are paired with r by position, so this query must give the lines in the same order as
    // LeerLineasTipo. The size test stops the loop if it finds more rows than that call returned.
    for (std::size_t i = 0; st.step() && i < r.size(); ++i) {
        auto& v = r[i];
        const bool sinCuenta = st.column(1).isNull() || db::text::trim(st.column(1).toText()).empty();
        if (!sinCuenta) {
            auto a = empresa.scalar("SELECT Cuenta FROM " + pl + " WHERE Analisis <> 0 AND Cuenta = ?",
                                    {db::Value(st.column(1).toText())});
            v.cuentaCorrecta = a.has_value();
        }
        if (nombresDelPlan) {
            auto n = sinCuenta ? std::nullopt
                               : empresa.scalar("SELECT Nombre FROM " + pl + " WHERE Cuenta = ?", {db::Value(st.column(1).toText())});
            // An account outside the chart, or one whose name is null, gives an empty title; the
            // stored title is not used as a substitute.
            v.linea.Titulo = n && !n->isNull() ? n->toText() : std::string();
        } else {
            v.linea.Titulo = st.column(0).toText();
        }
    }
    return r;
}

int EliminarTiposVoucher(db::Database& empresa, const shell::NombresTablas& t, const std::string& ano,
                         const std::vector<std::string>& codigos, std::string& conMovimientos,
                         std::vector<std::string>& errores) {
    int eliminados = 0;
    for (const auto& codigo : codigos) {
        try {
            if (common::TipoVoucherConMovimientos(empresa, ano, codigo, 14)) {
                conMovimientos = codigo;
                return eliminados;
            }
        } catch (const std::exception& e) {
            errores.push_back(codigo + ": " + e.what());
            return eliminados;
        }
        // EliminarTipos reports failure by adding to errores, so a grown list is what stops the
        // loop. Types deleted before that stay deleted and counted.
        const std::size_t antes = errores.size();
        eliminados += EliminarTipos(empresa, t, {codigo}, errores);
        if (errores.size() != antes) return eliminados;
    }
    return eliminados;
}

} // namespace vorlan::vouchertypes
