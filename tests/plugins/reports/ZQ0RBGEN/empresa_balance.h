#pragma once
// A small company-year of 2024 posted through the voucher window's line commands, for exact
// statement figures: the opening Dr 101 1,000.00 / Cr 5011 1,000.00; January a sale Dr 1212
// 500.00 / Cr 70121 500.00; February an expense on 63111 of 100.00 with its cost centre (its
// class 9 / 79 pair made by the posting) and a foreign purchase on 6011 of 50.00. The shipped
// statement groups; the session in the period the test asks for, its report files in place.
#include <QApplication>
#include <filesystem>

#include "fixtures/empresa_contable.h"
#include "host/Despachador.h"
#include "shell/startup/ComandosPlugin.h"

namespace vorlan::test {

class EmpresaBalance : public EmpresaPrueba {
protected:
    void abrirBalance(const std::string& mes) {
        s.ClaveBase = "qzk";
        s.FechaTrabajo = "31-03-2024";
        s.DerechosUsuario[vouchers::kFilaDerechos].fill(1);
        abrirEmpresa("05", "empresa-balance", [](shell::Sesion& t) {
            t.DerechosUsuario[vouchers::kFilaDerechos].fill(1);
            ui::ScriptedMessages mensajes;
            {
                auto tx = t.BaseEmpresa.transaction();
                contable::Maestros(t);
                tx.commit();
            }
            contable::Asentador a(t);
            using V = std::vector<vouchers::EntradaLinea>;
            a.periodo("01");
            a.dia(1);
            ASSERT_TRUE(a.voucher("900", "000001", V{a.linea("101", "1000.00", "0"), a.linea("5011", "0", "1000.00")}));
            a.periodo("02");
            a.dia(10);
            ASSERT_TRUE(a.voucher("700", "000001",
                                  V{a.documento("1212", "500.00", "0", contable::kCliente, "01", "F001", "00000500"),
                                    a.documento("70121", "0", "500.00", contable::kCliente, "01", "F001", "00000500")}));
            a.periodo("03");
            a.dia(14);
            {
                auto costo = a.documento("63111", "100.00", "0", contable::kProveedor, "01", "F001", "00000033");
                costo.CentroCosto = "0101";
                ASSERT_TRUE(a.voucher("600", "000001",
                                      V{costo, a.documento("4212", "0", "100.00", contable::kProveedor, "01", "F001", "00000033")}))
                    << (mensajes.texts().empty() ? "" : mensajes.texts().back());
            }
            a.dia(15);
            ASSERT_TRUE(a.voucher("601", "000001",
                                  V{a.documento("6011", "50.00", "0", contable::kProveedor, "01", "F001", "00000102", "E"),
                                    a.documento("4212", "0", "50.00", contable::kProveedor, "01", "F001", "00000102", "E")}));
            EXPECT_TRUE(mensajes.texts().empty()) << mensajes.texts().front();
        });
        if (HasFatalFailure()) return;
        // Built where every month of the postings has its tables; opened in the test's period.
        if (mes != "05") abrir(s, tmp.path(), mes);
        if (HasFatalFailure()) return;
        namespace fs = std::filesystem;
        for (const char* carpeta : {"Report Files", "Text Files"})
            fs::copy(fs::path(VORLAN_SOURCE_DIR) / "resources" / "reports" / carpeta, s.CarpetaInstalacion / carpeta,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        s.NombreEmpresa = "Empresa de Prueba";
        s.RucEmpresa = std::string("RUC: ") + kEmpresa;
    }

    // The session values the dispatcher hands the command's plug-in.
    common::ParametrosdeSesion parametros(const char* comando) {
        const app::Comando* c = app::BuscarComando(comando);
        EXPECT_TRUE(c);
        auto p = shell::ParametrosPlugin(s, *c, nullptr);
        p.setSelector(shell::SelectorDePlugin(s, *c));
        return p;
    }

    // The tables of the work database whose name starts with "Z" (the dialogs' work tables).
    std::vector<std::string> tablasZ() {
        std::vector<std::string> r;
        for (const auto& t : s.BaseTrabajo.tableNames())
            if (!t.empty() && (t[0] == 'Z' || t[0] == 'z')) r.push_back(t);
        return r;
    }

    ui::ScriptedMessages guion;
};

} // namespace vorlan::test
