#pragma once
// The open documents of the pickers on the test company: balances posted through the posting
// engine, the selected-documents work table made the way the voucher window makes it.
#include <memory>
#include <string>

#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0SACTB/UDSaldosCTB.h"
#include "fixtures/empresa_prueba.h"
#include "grid/TDBGrid.h"
#include "grid/XArrayDB.h"
#include "pendientes/VentanaPendientes.h"
#include "ui/messages.h"
#include "vouchers/AsientosDatos.h"

namespace vorlan::test {

struct Documento {
    std::string cuenta, auxiliar, tipo, serie, numero;
    double importe = 0;      // in the line's currency
    int partida = 0;         // 0 debit, 1 credit
    std::string moneda = "N";
    double cambio = 3.5;
    std::string fecha = "10/04/2024";
    std::string mes;         // empty: the session's period
};

// Processing period "05", the selected-documents work table, current accounts of the three
// kinds, auxiliaries and the invoice document type.
class EmpresaPendientes : public EmpresaPrueba {
protected:
    void SetUp() override {
        s.GestorBases = std::make_unique<plugins::Archivodb>();
        abrirEmpresa("05");
        if (HasFatalFailure()) return;
        // The work table of the selected documents, as the voucher window makes it.
        tabla = vouchers::CrearTablaPendientes(s);

        const std::string pl = s.ArchivosEmpresa[shell::tabla::Pl];
        for (auto [c, tipo] : {std::pair{"1212101", 1}, std::pair{"4212101", 3}, std::pair{"4699101", 4}}) {
            s.BaseEmpresa.execute("DELETE FROM " + pl + " WHERE Cuenta = ?", {db::Value(c)});
            s.BaseEmpresa.execute("INSERT INTO " + pl + " (Cuenta, Nombre, Analisis, Auxiliar, CtaCte, Tipo) "
                                  "VALUES (?, ?, 1, 1, 1, ?)",
                                  {db::Value(c), db::Value(std::string("Cuenta ") + c), db::Value(tipo)});
        }
        const std::string au = s.ArchivosEmpresa[shell::tabla::Au];
        for (auto [a, n] : {std::pair{"2010", "Comercial Lima"}, std::pair{"20100070970", "Distribuidora Sur"}})
            s.BaseEmpresa.execute("INSERT INTO " + au + " (Auxiliar, Nombre) VALUES (?, ?)",
                                  {db::Value(a), db::Value(n)});
        const std::string doc = s.ArchivosEmpresa[shell::tabla::Do];
        if (!s.BaseEmpresa.scalar("SELECT COUNT(*) FROM " + doc + " WHERE Codigo = '01'")->toInt())
            s.BaseEmpresa.execute("INSERT INTO " + doc + " (Codigo, Nombre, Abreviatura) VALUES ('01', 'Factura', 'FAC')");
        s.BaseEmpresa.execute("UPDATE " + doc + " SET Abreviatura = 'FAC' WHERE Codigo = '01'");
        s.BaseEmpresa.execute("DELETE FROM " + doc + " WHERE Codigo = '99'");
    }

    // The shipped report definitions beside the program, and the company's print headings.
    void prepararImpresion() {
        namespace fs = std::filesystem;
        fs::copy(fs::path(VORLAN_SOURCE_DIR) / "resources" / "reports" / "Report Files",
                 s.CarpetaInstalacion / "Report Files", fs::copy_options::recursive);
        s.NombreEmpresa = "Empresa de Prueba";
        s.RucEmpresa = std::string("RUC: ") + kEmpresa;
        s.FechaTrabajo = "16-05-2024";
    }

    // A bank on account 1041101 and the voucher types 021 to 024 of the print formats 0 to 3.
    void tiposDeImpresion() {
        const auto& a = s.ArchivosEmpresa;
        s.BaseEmpresa.execute("INSERT INTO " + a[shell::tabla::Ba] +
                              " (Codigo, Cuenta, Nombre, Numero_de_Cuenta) VALUES ('01', '1041101', 'Banco Andino', '193-222')");
        s.BaseEmpresa.execute("DELETE FROM " + a[shell::tabla::Vo] + " WHERE Codigo IN ('021', '022', '023', '024')");
        for (auto [codigo, impreso] : {std::pair{"021", 0}, std::pair{"022", 1}, std::pair{"023", 2}, std::pair{"024", 3}})
            s.BaseEmpresa.execute("INSERT INTO " + a[shell::tabla::Vo] + " (Codigo, Nombre, Impreso) VALUES (?, ?, ?)",
                                  {db::Value(codigo), db::Value(std::string("Egresos ") + codigo), db::Value(impreso)});
    }

    // Customer invoices (debit balances) of two auxiliaries, one of them in foreign currency.
    void facturasDeClientes() {
        postear({"1212101", "2010", "01", "F001", "1", 300.00, 0});
        postear({"1212101", "2010", "01", "F001", "2", 120.50, 0, "E", 3.5});
        postear({"1212101", "20100070970", "01", "F100", "77", 80.00, 0});
    }
    // The picker's grid row (bookmark) that shows a document number; -1 when none does.
    static int fila(vouchers::pendientes::VentanaPendientes& v, const std::string& numero) {
        auto* g = v.TDBGrid1();
        const int c = g->ColumnIndex("Numero_Documento");
        for (int r = 0; r < g->Array()->Count(1); ++r)
            if (g->Array()->Value(r, c).toText() == numero) return r;
        return -1;
    }

    // Posts one journal line's balances through the engine, in the line's period.
    void postear(const Documento& d) {
        auto motor = vouchers::CrearSaldos(s);
        motor->tcMespro(d.mes.empty() ? s.MesProceso : d.mes);
        plugins::LineaSaldos l;
        l.Cuenta = d.cuenta;
        l.Auxiliar = d.auxiliar;
        l.Importe = db::Currency::fromDouble(d.importe);
        l.Partida = d.partida;
        l.Moneda = d.moneda;
        l.TipodeCambio = d.cambio;
        l.TipDoc = d.tipo;
        l.SerieDoc = d.serie;
        l.NumDoc = d.numero;
        l.FechDoc = d.fecha;
        l.FechVen = d.fecha;
        l.TipoVoucher = "021";
        l.NumeroVoucher = "000001";
        motor->SaldosdeCuentas(l);
    }

    ui::ScriptedMessages guion;
    std::string tabla;
};

} // namespace vorlan::test
