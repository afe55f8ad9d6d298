#pragma once
// What the cash and bank suites share: the posted company with its banks in the currency codes of
// the banks master, the current accounts with their categories, a deferred cheque, a document
// posted at rate 0 and an expense on 69 (see Bancos::SetUp); the rows of a work table read back.
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "db/currency.h"
#include "db/text.h"
#include "empresa_contable.h"

namespace vorlan::db {
inline void PrintTo(const Currency& c, std::ostream* os) { *os << c.format("0.0000"); }
} // namespace vorlan::db

namespace vorlan::test {

inline db::Currency M(const char* t) { return *db::Currency::parse(t); }

class Bancos : public EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        auto& b = s.BaseEmpresa;
        const auto t = [&](int i) { return db::quoteName(s.ArchivosEmpresa[static_cast<std::size_t>(i)]); };
        b.execute("UPDATE " + t(shell::tabla::Ba) + " SET Moneda = CASE Cuenta WHEN '1041' THEN '000001' ELSE '000002' END");
        b.execute("UPDATE " + t(shell::tabla::Pl) + " SET Categoria = '000001' WHERE Cuenta = '1212'");
        b.execute("UPDATE " + t(shell::tabla::Pl) + " SET Categoria = '000002' WHERE Cuenta = '4212'");
        using V = std::vector<vouchers::EntradaLinea>;
        contable::Asentador a(s);
        a.periodo("03");
        a.dia(12);
        // An expense on 69 (February): the result chart takes it in only with the setting "Cta69".
        ASSERT_TRUE(a.voucher("600", "000009", V{a.linea("69111", "300.00", "0"), a.linea("70121", "0", "300.00")}));
        a.periodo("04");
        a.dia(20);
        // A cheque due in May, after the working date; a receivable posted at rate 0 (no foreign
        // balance row), due 31/03.
        auto diferido = a.documento("1041", "0", "700.00", contable::kProveedor, "81", "", "00012399");
        diferido.Vencimiento = *db::Date::make(2024, 5, 15);
        ASSERT_TRUE(a.voucher("011", "000009", V{a.documento("4212", "700.00", "0", contable::kProveedor, "01", "F001", "00000150"),
                                                  diferido}));
        auto cero = [&](const char* cuenta, const char* debe, const char* haber) {
            auto e = a.documento(cuenta, debe, haber, contable::kCliente, "01", "F009", "00000001");
            e.Cambio = 0;
            e.OpcionCambio = 2;
            e.Vencimiento = *db::Date::make(2024, 3, 31);
            return e;
        };
        ASSERT_TRUE(a.voucher("700", "000009", V{cero("1212", "500.00", "0"), cero("70121", "0", "500.00")}));
        a.periodo("05");
        // The report definitions of the source tree stand in the program folder.
        std::filesystem::create_directories(s.CarpetaInstalacion);
        std::filesystem::create_directory_symlink(
            std::filesystem::path(VORLAN_SOURCE_DIR) / "resources" / "reports" / "Report Files",
            s.CarpetaInstalacion / "Report Files");
    }

    // The rows of a work table, each column by name as text (amounts as "0.00").
    std::vector<std::map<std::string, std::string>> filas(const std::string& tabla, const std::string& orden = "rowid") {
        auto st = s.BaseTrabajo.prepare("SELECT * FROM " + db::quoteName(tabla) + " ORDER BY " + orden);
        std::vector<std::map<std::string, std::string>> r;
        while (st.step()) {
            std::map<std::string, std::string> f;
            for (int c = 0; c < st.columnCount(); ++c) {
                const db::Value v = st.column(c);
                std::string t;
                if (v.isNull()) t = "<null>";
                else if (v.kind() == db::Value::Kind::Currency) t = v.toCurrency().format("0.00");
                else if (v.kind() == db::Value::Kind::Date) t = v.toDate().display();
                else t = db::text::trim(v.toText());
                f[st.columnName(c)] = t;
            }
            r.push_back(std::move(f));
        }
        return r;
    }
};

} // namespace vorlan::test
