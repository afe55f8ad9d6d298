/*
 * Seeds a small company database for each test, builds one line editor on a recording host and
 * gives the tests helpers to drive it by mode, focus and text. Setup opens the company and
 * replaces its data first; the editor is built at the first request, so rows its lists must show
 * have to be in place by then. The editor talks to the host through plain public fields, which a
 * test sets beforehand and reads afterwards. Messages are collected apart and read back as texts.
 */
#pragma once
// A line editor over the test company (EmpresaPrueba: a real company-year database of 2024, the
// shipped model tables) in processing period "05", April, shown offscreen by a small test host
// that stands for the voucher window.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <stdexcept>

#include "fixtures/empresa_prueba.h"
#include "AnfitrionEditor.h"
#include "Aceptacion.h"
#include "Transacciones1.h"
#include "db/database.h"
#include "session/Sesion.h"
#include "ui/messages.h"

namespace vorlan::test {

// Answers come straight from the public fields below, and the references handed out (buffer,
// salto, showForm, focus, tag) let the editor write into those same fields, so a test sees its
// changes at once.
struct AnfitrionPrueba : vouchers::AnfitrionEditor {
    explicit AnfitrionPrueba(shell::Sesion& s) : s_(s) {}
    shell::Sesion& Sesion() override { return s_; }
    int trLastUserAction() const override { return modo; }
    std::string txtTipo() const override { return tipo.Codigo; }
    std::string txtNumero() const override { return numero; }
    std::string txtFecha() const override { return fecha; }
    std::string SubDiario() const override { return {}; }
    vouchers::TipoVoucherLinea TipoVoucher() const override { return tipo; }
    std::int32_t RegistroActual() const override { return registro; }
    int FilasSeleccionadas() const override { return seleccionadas; }
    void EnfocarLineas() override { ++enfoques; }
    // The index is not range checked: c must be 0 or 1, the two slots of diferencia.
    db::Currency DiferenciaVoucher(int c) const override { return diferencia[static_cast<std::size_t>(c)]; }
    vouchers::BufferLinea& Buffer() override { return buffer; }
    std::int32_t& lSalto() override { return salto; }
    bool& swShowForm() override { return showForm; }
    int& CurrentFocus() override { return focus; }
    std::string& Tag() override { return tag; }
    std::string cfFile10() const override { return "Z10"; }
    void FijarNoDomiciliados(const std::optional<vouchers::DatosNoDomiciliados>& d) override { noDomiciliados = d; }
    void GrabarLineaAceptada(const vouchers::AceptacionLinea& p) override {
        // Counted and kept before the simulated failure, so with falla set a test still finds
        // grabaciones at 1 and the line in pendiente, although nothing reached the database.
        ++grabaciones;
        pendiente = p;
        if (!falla.empty()) throw std::runtime_error(falla);
        auto t = s_.BaseEmpresa.transaction();
        // The voucher key is code plus number, "011" + "000001" = "011000001", the same TipoNumero
        // that linea() writes.
        vouchers::ActualizarContrato(s_.BaseEmpresa, s_.ArchivoTrMes, tipo.Codigo + numero, p.Contrato);
        t.commit();
    }

    shell::Sesion& s_;
    int modo = vouchers::ModoLineaNueva;
    // linea() writes voucher 011-000001 as literals, so changing tipo or numero here does not move
    // the lines it adds.
    vouchers::TipoVoucherLinea tipo{"011", "000001", 0, 0, 0};
    std::string numero = "000001";
    // The day of the one exchange rate that sembrar() leaves in Ca; with another date the editor
    // finds no seeded rate.
    std::string fecha = "15/04/2024";
    std::int32_t registro = 0;
    int seleccionadas = 0;
    int enfoques = 0;
    std::array<db::Currency, 2> diferencia{};
    vouchers::BufferLinea buffer;
    std::int32_t salto = 0;
    bool showForm = false;
    int focus = 0;
    std::string tag;
    int grabaciones = 0;
    vouchers::AceptacionLinea pendiente;
    // Empty means the save succeeds; any text is thrown as the error of the save.
    std::string falla;
    std::optional<vouchers::DatosNoDomiciliados> noDomiciliados;
};

class EditorPrueba : public EmpresaPrueba {
protected:
    void SetUp() override {
        s.ClaveBase = "qzk";
        abrirEmpresa("05");
        // A fatal assertion inside abrirEmpresa only returns from that function, so it has to be
        // checked here before seeding a company that did not open.
        if (HasFatalFailure()) return;
        s.MesBloqueado = 0;
        sembrar();
    }

    // The company's data the cases need; the seeded chart and documents are replaced.
    void sembrar() {
        auto& d = s.BaseEmpresa;
        auto t = d.transaction();
        // Table names are joined into the text because SQL parameters can stand only for values.
        for (const char* tabla : {"Pl2024", "Do2024", "Ca", "Au2024", "Ba2024", "Ac2024", "xCtbMEstFin"})
            d.execute(std::string("DELETE FROM ") + tabla);
        // Rows of other prefixes stay. Of these five only MP and CB are filled again below, so TT,
        // DV and TA remain empty.
        d.execute("DELETE FROM Gr WHERE Prefijo IN ('MP', 'CB', 'TT', 'DV', 'TA')");
        // The flags are positional integers, so a swapped pair still compiles. The last one,
        // grupo, goes to Costo_Ingreso: 7011 with 1, 1, 0, 0, 0, 0, 1 gets Analisis, Auxiliar and
        // Costo_Ingreso.
        const auto cuenta = [&](const char* c, const char* n, int analisis, int aux, int costo, int ctacte, int activo,
                                int flujo, int grupo) {
            d.execute("INSERT INTO Pl2024 (Cuenta, Nombre, Analisis, Tipo, Auxiliar, Costo, CtaCte, Activo_Fijo, "
                      "Flujo_de_Efectivo, Costo_Ingreso) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?)",
                      {db::Value(c), db::Value(n), db::Value(analisis), db::Value(aux), db::Value(costo), db::Value(ctacte),
                       db::Value(activo), db::Value(flujo), db::Value(grupo)});
        };
        // The accounts differ in what they ask for: 101 cash flow, 6311 a cost centre, 3311 a
        // fixed asset, 6011 nothing extra. 10 and 9 have Analisis 0. Tests use 5555 as an unknown
        // account, so it must stay out of this chart.
        cuenta("10", "Caja y bancos", 0, 0, 0, 0, 0, 0, 0);
        cuenta("101", "Caja", 1, 0, 0, 0, 0, 1, 0);
        cuenta("104", "Bancos", 1, 0, 0, 0, 0, 0, 0);
        cuenta("1041101", "Banco en dólares", 1, 0, 0, 0, 0, 0, 0);
        cuenta("4212", "Facturas por pagar", 1, 1, 0, 1, 0, 0, 0);
        cuenta("3311", "Edificaciones", 1, 0, 0, 0, 1, 0, 0);
        cuenta("6011", "Mercaderías", 1, 0, 0, 0, 0, 0, 0);
        cuenta("6311", "Transporte", 1, 0, 1, 0, 0, 0, 0);
        cuenta("9", "Centros", 0, 0, 0, 0, 0, 0, 0);
        cuenta("9101", "Administración", 1, 0, 0, 0, 0, 0, 0);
        cuenta("7011", "Ventas", 1, 1, 0, 0, 0, 0, 1);
        const auto doc = [&](const char* c, const char* n, int vence, int ref) {
            d.execute("INSERT INTO Do2024 (Codigo, Nombre, Abreviatura, Vencimiento, Referencia) VALUES (?, ?, ?, ?, ?)",
                      {db::Value(c), db::Value(n), db::Value(c), db::Value(vence), db::Value(ref)});
        };
        // Every document gets Vencimiento 1, but only 07 gets Referencia 1.
        for (const char* c : {"00", "01", "02", "03", "05", "07", "10", "11", "12", "13", "22", "50", "51", "54", "56", "81",
                              "91", "99"})
            doc(c, (std::string("Documento ") + c).c_str(), 1, std::string(c) == "07" ? 1 : 0);
        d.execute("INSERT INTO Ca (Fecha, Compra, Venta) VALUES ('2024-04-15', 3.71, 3.725)");
        d.execute("INSERT INTO Au2024 (Auxiliar, Nombre) VALUES ('20100066603', 'Proveedor SAC')");
        d.execute("INSERT INTO Ba2024 (Cuenta, Moneda) VALUES ('1041101', '000002')");
        // PrefijoCodigo repeats the other two columns joined, 'MP' + '000009' = 'MP000009', and
        // must be kept in step with them.
        d.execute("INSERT INTO Gr (Prefijo, Codigo, PrefijoCodigo, Nombre) VALUES "
                  "('MP', '000009', 'MP000009', 'Efectivo'), ('MP', '000007', 'MP000007', 'Cheque'), "
                  "('CB', '000001', 'CB000001', 'Mercadería'), ('CB', '000002', 'CB000002', 'Activo fijo')");
        t.commit();
    }

    // The editor over the seeded data (its lists are read when it is made).
    vouchers::Transacciones1& editor() {
        if (!ed) {
            ed = std::make_unique<vouchers::Transacciones1>(host);
            // Stands in for the window that adds an exchange rate. With tcGuarda false it answers
            // "NTC" and adds nothing; with both flags true it answers "TC" and inserts 3.5 and 3.6
            // for the date; with only tcGuarda true it answers "TC" without a row.
            ed->AbrirAgregarTC = [this](const std::string& f) {
                fechasTC.push_back(f);
                host.tag = tcGuarda ? "TC" : "NTC";
                if (tcGuarda && tcValores)
                    s.BaseEmpresa.execute("INSERT INTO Ca (Fecha, Compra, Venta) VALUES (?, 3.5, 3.6)",
                                          {db::Value(*db::Date::parse(f))});
            };
        }
        return *ed;
    }
    // Prepares the editor for a mode and shows it (not modally).
    vouchers::Transacciones1& abrir(int modo) {
        // Set before the editor is made or prepared, so trLastUserAction() already agrees with the
        // mode passed to PrepararForm.
        host.modo = modo;
        auto& e = editor();
        e.PrepararForm(modo);
        e.show();
        QApplication::processEvents();
        return e;
    }
    // Adds a journal line of the voucher (011-000001) to the month table; its Registro.
    std::int32_t linea(const std::string& cuenta, db::Currency debe, db::Currency haber, const std::string& extra = {},
                       std::vector<db::Value> valores = {}) {
        // Each amount is bound twice, for Debe and Haber and then for DebeMN and HaberMN, so both
        // pairs are equal.
        std::vector<db::Value> p{db::Value(cuenta), db::Value(debe), db::Value(haber), db::Value(debe), db::Value(haber)};
        for (auto& v : valores) p.push_back(v);
        std::string marcas;
        // One placeholder per extra value. extra must start with a comma and name as many columns
        // as valores holds: ", A, B" with two values gives ", ?, ?" after the five fixed ones.
        for (std::size_t i = 0; i < valores.size(); ++i) marcas += ", ?";
        s.BaseEmpresa.execute("INSERT INTO Tr052024 (Tipo, Numero, TipoNumero, Cuenta, Debe, Haber, DebeMN, HaberMN" + extra +
                                  ") VALUES ('011', '000001', '011000001', ?, ?, ?, ?, ?" + marcas + ")",
                              p);
        return static_cast<std::int32_t>(s.BaseEmpresa.lastInsertId());
    }
    // The editor shown, active, with the focus on a field; false when the offscreen platform
    // gives no focus.
    bool enfocado(vouchers::Transacciones1& e, QWidget* campo) {
        // Qt gives a widget the keyboard focus only in an active window, so activation comes
        // before setFocus, and the events are processed before the result is read.
        QApplication::setActiveWindow(&e);
        e.activateWindow();
        campo->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        return QApplication::focusWidget() == campo;
    }
    // The text must be a valid amount, as the parse result is dereferenced unchecked.
    static db::Currency M(const char* t) { return *db::Currency::parse(t); }
    std::vector<std::string> textos() { return msgs.texts(); }

    ui::ScriptedMessages msgs;
    AnfitrionPrueba host{s};
    // Declared after host and msgs, so it is destroyed before them.
    std::unique_ptr<vouchers::Transacciones1> ed;
    std::vector<std::string> fechasTC;
    bool tcGuarda = false;
    bool tcValores = true;
};

} // namespace vorlan::test
