#pragma once
// What the pending-documents suites share: document balance rows written straight into the
// posted company's tables, the work table read back, and the report definitions beside the
// program.
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "clsCadenas.h"
#include "database/TablasEmpresa.h"
#include "db/currency.h"
#include "db/database.h"
#include "db/text.h"
#include "session/Sesion.h"

namespace vorlan::db {
inline void PrintTo(const Currency& c, std::ostream* os) { *os << c.format("0.0000"); }
} // namespace vorlan::db

namespace vorlan::test::pendientes {

inline db::Currency C(const char* t) { return *db::Currency::parse(t); }

// A document balance row: its period columns by period number (1 the opening .. 14 the closing),
// debit positive and credit negative.
struct Documento {
    std::string cuenta, auxiliar, tipo = "01", serie = "F900", numero;
    std::string original = "N";
    std::string vencimiento = "2024-03-31";
    std::map<int, db::Currency> mn;                  // national row
    std::optional<std::map<int, db::Currency>> me;   // foreign row; none: posted at rate 0
};

inline std::string clave(const Documento& d) { return d.cuenta + d.auxiliar + d.tipo + d.serie + d.numero; }

inline void escribir(shell::Sesion& s, const Documento& d) {
    const auto fila = [&](int indice, const std::map<int, db::Currency>& montos) {
        std::string columnas = "BusquedaDoc, Cuenta, Auxiliar, Tipo, Serie, Numero, Original, Fecha, Vencimiento, Detalle";
        std::string marcas = "?1, ?2, ?3, ?4, ?5, ?6, ?7, '2024-02-01', ?8, 'Documento de prueba'";
        std::vector<db::Value> v{db::Value(clave(d)), db::Value(d.cuenta), db::Value(d.auxiliar), db::Value(d.tipo),
                                 db::Value(d.serie), db::Value(d.numero), db::Value(d.original),
                                 db::Value(*db::Date::parse(d.vencimiento))};
        for (const auto& [periodo, monto] : montos) {
            const int lado = monto.raw() < 0 ? 1 : 0;
            columnas += ", " + common::clsCadenas::ColumnaSaldo(2 * (periodo - 1) + lado);
            v.emplace_back(lado ? -monto : monto);
            marcas += ", ?" + std::to_string(v.size());
        }
        s.BaseEmpresa.execute("INSERT INTO " + db::quoteName(s.ArchivosEmpresa[static_cast<std::size_t>(indice)]) + " (" +
                                  columnas + ") VALUES (" + marcas + ")",
                              v);
    };
    fila(shell::tabla::SN, d.mn);
    if (d.me) fila(shell::tabla::SE, *d.me);
}

// A row of the work table: the auxiliary, the number and the balances (SaldoME when the table has it).
struct Fila {
    std::string auxiliar, numero;
    db::Currency mn;
    std::optional<db::Currency> me;
};

inline std::vector<Fila> leer(shell::Sesion& s, const std::string& tabla) {
    std::vector<Fila> filas;
    auto st = s.BaseTrabajo.prepare("SELECT * FROM " + db::quoteName(tabla) + " ORDER BY Cuenta, Auxiliar, Numero");
    const int me = st.columnIndex("SaldoME");
    while (st.step()) {
        Fila f{db::text::trim(st["Auxiliar"].toText()), db::text::trim(st["Numero"].toText()), st["SaldoMN"].toCurrency(), {}};
        if (me >= 0) f.me = st.column(me).toCurrency();
        filas.push_back(f);
    }
    return filas;
}

inline const Fila* buscar(const std::vector<Fila>& filas, const std::string& numero) {
    for (const auto& f : filas)
        if (f.numero == numero) return &f;
    return nullptr;
}

// The shipped report definitions in the program's "Report Files".
inline void copiarReportes(const shell::Sesion& s) {
    namespace fs = std::filesystem;
    fs::copy(fs::path(VORLAN_SOURCE_DIR) / "resources" / "reports" / "Report Files", s.CarpetaInstalacion / "Report Files",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

} // namespace vorlan::test::pendientes
