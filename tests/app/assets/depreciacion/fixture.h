#pragma once
// The posted year prepared for the depreciation run, shared by the run's and the window's suites.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "common/ControlErrores.h"
#include "database/TablasEmpresa.h"
#include "db/text.h"
#include "depreciacion/Depreciacion.h"
#include "empresa_contable.h"

namespace vorlan::test {

inline db::Currency cur(const char* t) { return *db::Currency::parse(t); }

// The posted year with the helpers of the depreciation suites: the company's tables by index, a
// statement, a rate of 2024 and the switch to another period; lock conflicts retried at once.
class EmpresaDeActivos : public EmpresaContable {
protected:
    void SetUp() override {
        app::ReintentoPorBloqueo::ceder = [] {};
        EmpresaContable::SetUp();
    }
    void TearDown() override { app::ReintentoPorBloqueo::ceder = [] {}; }

    std::string t(int i) const { return db::quoteName(s.ArchivosEmpresa[static_cast<std::size_t>(i)]); }
    void sql(const std::string& q, const std::vector<db::Value>& p = {}) { s.BaseEmpresa.execute(q, p); }
    void tasa(int dia, int mes, double venta) {
        const db::Date f = *db::Date::make(2024, mes, dia);
        sql("DELETE FROM " + t(shell::tabla::Ca) + " WHERE Fecha = ?1", {db::Value(f)});
        sql("INSERT INTO " + t(shell::tabla::Ca) + " (Fecha, Compra, Venta) VALUES (?1, ?2, ?2)", {db::Value(f), db::Value(venta)});
    }
    // Switches the session to another period (its journal table made when missing).
    void periodo(const std::string& m) {
        s.MesProceso = m;
        shell::InitTableNames(s);
        contable::TablaLineas(s.BaseEmpresa, m, "2024");
    }
};

// The posted year opened in period 08 (July), with the depreciation data the run reads: the two assets of
// the year (00001 on 33411 with 31,000.00 posted, 00002 on 33611 with 2,500.00) depreciated at 12 %
// and 24 % a year from January and April; their expense account 68111 (whose destination chain
// runs 68111 -> 951 and 791, 951 -> 971 and 792) and depreciation accounts 39341 and 39361 (fixed-asset
// accounts of the shipped chart, so the credit reaches the asset balances); the rate of 31/07/2024.
class DepreciacionBase : public EmpresaDeActivos {
protected:
    std::string mes() const override { return "08"; }

    void SetUp() override {
        EmpresaDeActivos::SetUp();
        if (HasFatalFailure()) return;
        sql("DELETE FROM " + t(shell::tabla::MPl) + " WHERE Cuenta_Generadora IN ('33411', '33611', '68111', '39341', '39361')");
        sql("INSERT INTO " + t(shell::tabla::MPl) + " (Cuenta_Generadora, Cuenta, Debe, Haber) VALUES "
            "('33411', '68111', 100, 0), ('33411', '39341', 0, 100), ('33611', '68111', 100, 0), "
            "('33611', '39361', 0, 100), ('68111', '951', 100, 0), ('68111', '791', 0, 100)");
        sql("UPDATE " + t(shell::tabla::Ac) + " SET Porc_Depreciacion = 12 WHERE Codigo = '00001'");
        sql("UPDATE " + t(shell::tabla::Ac) + " SET Porc_Depreciacion = 24 WHERE Codigo = '00002'");
        tasa(31, 7, 3.8);
        msgs.clear();
    }

    struct Fila {
        std::string cuenta;
        db::Currency debe, haber;
        int orden = 0;
        std::string activo;
        bool automatica = false;
        bool operator==(const Fila&) const = default;
        friend void PrintTo(const Fila& f, std::ostream* os) {
            *os << f.cuenta << " D " << f.debe.toDouble() << " H " << f.haber.toDouble() << " ORDEN " << f.orden << " "
                << f.activo << (f.automatica ? " (automática)" : "");
        }
    };
    // The lines of a voucher in the order written; the asset code of the lines of the run itself
    // (a destination line carries it by its account's flag in the chart).
    std::vector<Fila> lineas(const std::string& tipoNumero) {
        auto st = s.BaseEmpresa.prepare("SELECT Cuenta, DebeMN, HaberMN, ORDEN, Activo, Chain FROM " +
                                        db::quoteName(s.ArchivoTrMes) + " WHERE TipoNumero = ?1 ORDER BY Registro");
        st.bind(1, db::Value(tipoNumero));
        std::vector<Fila> v;
        while (st.step())
            v.push_back({db::text::trim(st.columnText(0)), st.columnCurrency(1), st.columnCurrency(2),
                         static_cast<int>(st.columnInt(3)), st.columnInt(5) != 0 ? "" : st.columnText(4),
                         st.columnInt(5) != 0});
        return v;
    }
    long long cuenta(const std::string& donde = "") {
        return s.BaseEmpresa.scalar("SELECT COUNT(*) FROM " + db::quoteName(s.ArchivoTrMes) + donde)->toInt();
    }
    // Balance tables as a set of rows (without their ids and stamps): by default every one.
    std::set<std::string> saldos(std::vector<int> tablas = {shell::tabla::Sa, shell::tabla::Ex, shell::tabla::SN,
                                                            shell::tabla::SE, shell::tabla::AN, shell::tabla::AE,
                                                            shell::tabla::Pr, shell::tabla::El}) {
        std::set<std::string> filas;
        for (int i : tablas) {
            const std::string nombre = s.ArchivosEmpresa[static_cast<std::size_t>(i)];
            std::string columnas;
            auto info = s.BaseEmpresa.prepare("SELECT name FROM pragma_table_info(?1)");
            info.bind(1, db::Value(nombre));
            while (info.step()) {
                const std::string c = info.columnText(0);
                if (c == "IdReg" || c == "Usuario" || c == "Usuario_mod" || c == "Actualizacion") continue;
                columnas += (columnas.empty() ? "" : ", ") + db::quoteName(c);
            }
            auto st = s.BaseEmpresa.prepare("SELECT " + columnas + " FROM " + db::quoteName(nombre));
            while (st.step()) {
                std::string fila = nombre;
                for (int c = 0; c < st.columnCount(); ++c) fila += "|" + st.column(c).toText();
                filas.insert(fila);
            }
        }
        return filas;
    }
    assets::ResultadoDepreciacion correr(const char* fecha, const char* tipo = "300") {
        return assets::GenerarAsientoDepreciacion(s, tipo, fecha);
    }
};

} // namespace vorlan::test
