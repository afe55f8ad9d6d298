#include "Numeracion.h"

#include "common/Codigos.h"
#include "common/clsCadenas.h"

namespace vorlan::vouchers {

using common::clsCadenas;
using db::Value;

std::string SiguienteNumero(db::Database& base, const std::string& archivoTrMes, const std::string& tipo) {
    const std::string tabla = db::quoteName(archivoTrMes);
    if (!tipo.empty() && tipo[0] == '6')
        return common::BuscaNumero(base, "SELECT MAX(Numero) FROM " + tabla + " WHERE Tipo LIKE '6%'", 6);
    return common::BuscaNumero(base, "SELECT MAX(Numero) FROM " + tabla + " WHERE Tipo = ?", {Value(tipo)}, 6);
}

std::string ConfirmarNumero(db::Database& base, const std::string& archivoTrMes, const std::string& tipo,
                            const std::string& propuesto) {
    const auto usado = base.scalar("SELECT COUNT(*) FROM " + db::quoteName(archivoTrMes) + " WHERE TipoNumero = ?",
                                   {Value(ClaveVoucher(tipo, propuesto))});
    if (usado && usado->toInt() > 0) return SiguienteNumero(base, archivoTrMes, tipo);
    return propuesto;
}

std::string PasoNumero(const std::string& numero, int paso) {
    std::int64_t v = common::ValorEntero(numero) + paso;
    if (v < 1) v = 1;
    return clsCadenas::PadLeft(std::to_string(v), 6, "0");
}

} // namespace vorlan::vouchers
