#pragma once
// The code tables the importers check their lines against (chart, document types, voucher types,
// groupings, assets, cash-flow codes, groups, auxiliaries, rates), each read by a bound query and
// kept for the run. Shared by the spreadsheet and the text importer.
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "ZQ0IMHEC/Importacion.h"
#include "db/database.h"
#include "db/date.h"
#include "db/value.h"

namespace vorlan::plugins::imhec {

class Maestros {
public:
    Maestros(db::Database& db, Tablas t) : db_(db), t_(std::move(t)) {}

    struct Cuenta {
        bool existe = false, analisis = false;
        bool auxiliar = false, costo = false, activo = false, flujo = false;
        bool agrupacion = false;   // a budget item (Ingreso_Egreso not blank)
    };
    const Cuenta& cuenta(const std::string& codigo);

    struct Documento {
        bool existe = false, vencimiento = false, referencia = false;
        std::string abreviatura;
    };
    const Documento& documento(const std::string& codigo);

    // The name of a voucher type; nothing when there is none.
    const std::optional<std::string>& voucher(const std::string& codigo);

    bool agrupacion(const std::string& v);
    bool activo(const std::string& v);
    bool flujo(const std::string& v);
    // A code of the groups table under the prefix ("DI" auxiliary types, "MP" payment methods).
    bool grupo(const std::string& prefijo, const std::string& v);
    // An auxiliary by its RUC or by its code; one marked to be added counts as there.
    bool auxiliarRuc(const std::string& v);
    bool auxiliarCodigo(const std::string& v);
    // Marks an auxiliary as about to be added, so that it is listed (and added) once.
    bool agregar(const std::string& codigo);

    // The selling rate of a date; 0 when the rate table has no row for it.
    double venta(const db::Date& f);

    // True when a line of the type's numbering sequence already carries the number this month.
    bool voucherEnMes(const std::string& tipo, const std::string& numero);

    const Tablas& tablas() const { return t_; }
    db::Database& db() { return db_; }

private:
    bool existe(const std::string& clave, const std::string& sql, const std::vector<db::Value>& p);

    db::Database& db_;
    Tablas t_;
    std::unordered_map<std::string, Cuenta> cuentas_;
    std::unordered_map<std::string, Documento> documentos_;
    std::unordered_map<std::string, std::optional<std::string>> vouchers_;
    std::unordered_map<std::string, bool> existe_;
    std::unordered_map<std::string, double> tasas_;
    std::unordered_map<std::string, bool> enMes_;
    std::set<std::string> agregados_;
};

} // namespace vorlan::plugins::imhec
