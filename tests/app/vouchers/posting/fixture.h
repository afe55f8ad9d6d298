/*
 * Prepares a company database in which a posting command can run from entry to balances, and
 * supplies the readers that check the result. A test builds an entry with linea, hands it to a
 * command together with p, and then compares what reached the journal, the balance tables and the
 * grid. The session, the engine and the posting object all work on the same database, so the
 * engine is set up before p is made. As a check on the balances, repostear rebuilds them from the
 * journal alone, which must give what the commands left behind.
 */
#pragma once
// The test company (EmpresaPrueba: a real company-year database of 2024 from the shipped system
// database's models, verified as the program opens a company) in period "03", with a small chart
// of our own and its destination rows, the balance engine set up as the voucher window sets it,
// and a posting object over an in-memory lines grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "saldos_filas.h"
#include "fixtures/empresa_prueba.h"
#include "ZQ0SACTB/UDSaldosCTB.h"
#include "common/ControlErrores.h"
#include "common/Mensajes.h"
#include "db/text.h"
#include "ui/messages.h"
#include "vouchers/posting/Comandos.h"
#include "vouchers/posting/Posteo.h"
#include "espera_corta.h"

namespace vorlan::test {

// The lines grid as a plain list of rows.
struct GrillaPrueba : vouchers::GrillaLineas {
    // Cells are read by position: column 17 holds the line's Registro, column 0 its order in the
    // voucher.
    std::vector<vouchers::FilaGrilla> filas;
    int recargas = 0;
    std::int32_t lRegistros() const override { return static_cast<std::int32_t>(filas.size()); }
    void AgregarFila(const vouchers::FilaGrilla& f) override { filas.push_back(f); }
    // Rows are found by their Registro and not by position; one that is not in the list changes
    // nothing.
    void ModificarFila(std::int32_t registro, const vouchers::FilaGrilla& f) override {
        for (auto& r : filas)
            if (r[17].toInt() == registro) r = f;
    }
    void EliminarFila(std::int32_t registro, bool) override {
        std::erase_if(filas, [&](const vouchers::FilaGrilla& r) { return r[17].toInt() == registro; });
    }
    // Only counts the request; filas stays as it was, so rows written without AgregarFila do not
    // appear here.
    void Recargar() override { ++recargas; }
};

// Filled by position in cuentas(), so the order of the fields matters: {"6211", 0, 0, 1} sets
// costo, and fields left out stay 0.
struct CuentaPrueba {
    const char* cuenta;
    int auxiliar = 0;
    int ctaCte = 0;
    int costo = 0;
    int grupo = 0;
    int flujo = 0;
    int activo = 0;
};

class Posting : public EmpresaPrueba {
protected:
    void SetUp() override {
        app::ReintentoPorBloqueo::ceder = [] {};
        s.ClaveBase = "qzk";
        s.DerechosUsuario[4].fill(1);
        abrirEmpresa("03");
        // A fatal assertion inside a called function ends only that function, so the set-up has to
        // stop here itself.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
        // Short lock waits: the lock tests hold a lock from a second connection.
        ReabrirConEsperaCorta(s.BaseEmpresa, s.ClaveBase, 50);

        auto& b = s.BaseEmpresa;
        // The shipped chart and destination rows go first, so that the automatic lines come only
        // from the rows below.
        b.execute("DELETE FROM Pl2024");
        b.execute("DELETE FROM MPl2024");
        b.execute("INSERT INTO Do2024 (Codigo, Nombre, Abreviatura) VALUES ('01', 'Factura', 'FAC')");
        for (const auto& c : cuentas()) cuenta(c);
        destino("6011", "9111", 100, 0);
        destino("6011", "7911", 0, 100);
        destino("6311", "9411", 50, 0);
        destino("6311", "9412", 50, 0);
        // These shares add up to 60 percent only: the rest of a 6511 line goes to no account.
        destino("6511", "9511", 30, 0);
        destino("6511", "9512", 30, 0);
        destino("6611", "9611", 33.33, 0);
        destino("6611", "9612", 33.33, 0);
        destino("6611", "9613", 33.34, 0);
        // A chain of two levels: 1211 generates 1311, which in turn generates a credit of 40
        // percent on 1411.
        destino("1211", "1311", 100, 0);
        destino("1311", "1411", 0, 40);
        // 1511 and 1611 generate each other, an endless chain that the posting has to detect.
        destino("1511", "1611", 100, 0);
        destino("1611", "1511", 100, 0);

        motor.tiLongcta(7);
        // The digits add up to the account length above: 2+1+1+1+2 = 7.
        motor.tcNiveles("21112");
        motor.tcNivelesEgresos("2222");
        motor.tcNivelesIngresos("2222");
        motor.tiLongIngresos(8);
        motor.tiLongEgresos(8);
        motor.tdbEmpresa(b);
        motor.tcMespro(s.MesProceso);
        motor.tcAnoPro(s.AnoProceso);
        motor.trsPlan("Pl2024");
        motor.trsControlMN("Sa2024");
        motor.trsControlME("Ex2024");
        motor.trsControlDocMN("SN2024");
        motor.trsControlDocME("SE2024");
        motor.trsControlActMN("AN2024");
        motor.trsControlActME("AE2024");
        motor.trsControlPre("Pr2024");
        motor.trsControlIng("El2024");

        p = std::make_unique<vouchers::Posteo>(s, motor);
        p->grilla = &grilla;
        // Gives the key 011000001. The date must lie in February, the month of period "03", or new
        // lines are refused.
        p->cabecera = {"011", "000001", *db::Date::make(2024, 2, 10), {}};
    }
    // The hook is static and outlives the fixture, so anything a test put there is replaced before
    // the fixture's members go.
    void TearDown() override { app::ReintentoPorBloqueo::ceder = [] {}; }

    static std::vector<CuentaPrueba> cuentas() {
        return {{"1041"}, {"4212", 1, 1}, {"6011"}, {"7011"}, {"9111"}, {"7911"}, {"6311"}, {"9411"}, {"9412"},
                {"6511"}, {"9511"}, {"9512"}, {"6611"}, {"9611"}, {"9612"}, {"9613"}, {"1211"}, {"1311"}, {"1411"},
                {"1511"}, {"1611"}, {"6211", 0, 0, 1}, {"1021"}, {"4011", 0, 0, 0, 1, 1}};
    }
    void cuenta(const CuentaPrueba& c) {
        s.BaseEmpresa.execute("INSERT INTO Pl2024 (Cuenta, Nombre, Analisis, Auxiliar, CtaCte, Costo, Costo_Ingreso, "
                              "Flujo_de_Efectivo, Activo_Fijo) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?)",
                              {db::Value(c.cuenta), db::Value(std::string("Cuenta ") + c.cuenta), db::Value(c.auxiliar),
                               db::Value(c.ctaCte), db::Value(c.costo), db::Value(c.grupo), db::Value(c.flujo),
                               db::Value(c.activo)});
    }
    // debe and haber are percentages of the generating line's amount, not amounts.
    void destino(const char* generadora, const char* cuenta, double debe, double haber) {
        s.BaseEmpresa.execute("INSERT INTO MPl2024 (Cuenta_Generadora, Cuenta, Debe, Haber) VALUES (?, ?, ?, ?)",
                              {db::Value(generadora), db::Value(cuenta), db::Value(debe), db::Value(haber)});
    }

    // The text must be a valid amount, since the parse result is used without a check.
    static db::Currency pesos(const char* t) { return *db::Currency::parse(t); }
    // A line of the editor: account, debit, credit, in national currency at 3.5.
    static vouchers::EntradaLinea linea(const std::string& cuenta, const char* debe, const char* haber,
                                        const std::string& moneda = "N", double cambio = 3.5) {
        vouchers::EntradaLinea e;
        e.Cuenta = cuenta;
        e.Debe = pesos(debe);
        e.Haber = pesos(haber);
        e.Moneda = moneda;
        e.Cambio = cambio;
        e.TipoDocumento = "01";
        e.Serie = "F001";
        e.NumeroDocumento = "123";
        e.FechaDocumento = *db::Date::make(2024, 2, 10);
        e.Detalle = "Compra de prueba";
        return e;
    }
    // donde is appended to the query and so starts with a space; it may hold a WHERE with ? marks
    // filled from parametros. By default the line written last comes last.
    std::vector<asientos::LineaDiario> lineas(const std::string& donde = " ORDER BY Registro",
                                              const std::vector<db::Value>& parametros = {}) {
        return asientos::LeerLineas(s.BaseEmpresa, "Tr032024", donde, parametros);
    }
    // Every balance table's rows, as text, for comparing two states.
    std::map<std::string, std::vector<std::string>> saldos() {
        // The budget table Pr2024 is not among these, so a test on budget amounts reads it itself.
        return FilasDeSaldos(s.BaseEmpresa, {"Sa2024", "Ex2024", "SN2024", "SE2024", "AN2024", "AE2024"});
    }
    // The balances that the journal gives when every line is posted again from nothing.
    std::map<std::string, std::vector<std::string>> repostear() {
        // Replaces the stored balances, so the rest of the test goes on with the rebuilt ones.
        for (const char* t : {"Sa2024", "Ex2024", "SN2024", "SE2024", "AN2024", "AE2024"})
            s.BaseEmpresa.execute(std::string("DELETE FROM ") + t);
        for (const auto& l : lineas()) p->PostearLinea(l, 1);
        return saldos();
    }
    std::string estampa() {
        auto v = s.BaseEmpresa.scalar("SELECT Nombre FROM Gr WHERE PrefijoCodigo = 'VR999999'");
        return v ? v->toText() : std::string("<none>");
    }

    // An answer has to be queued before the command that asks the question.
    ui::ScriptedMessages msgs;
    plugins::UDSaldosCTB motor;
    GrillaPrueba grilla;
    // Declared last and so destroyed first, while the grid it points to and the engine still
    // exist.
    std::unique_ptr<vouchers::Posteo> p;
};

} // namespace vorlan::test
