/*
 * Two stacked fixtures: the lower one opens the company, empties the voucher type tables and keeps
 * a balance engine, and the upper one adds a main window with seven voucher types over the same
 * data. A test describes voucher lines as plain values; asiento stores each as a row and at once
 * posts it through the engine, so movements and balances grow together. filas and balances then
 * read the database back, while abrir, ir and claves drive the window and read its list. The upper
 * setup has to follow the lower one, whose deletes would otherwise remove the types it inserts.
 */
#pragma once
// The voucher suites' company: the test company's February with a chart of our own and vouchers
// posted line by line (AsientosFebrero), and the voucher window opened from the main window over
// it (VentanaAsientos).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ZQ0SACTB/UDSaldosCTB.h"
#include "fixtures/empresa_prueba.h"
#include "grid/TDBGrid.h"
#include "listgrid/clsTDBGridOLE6.h"
#include "host/Herramientas.h"
#include "mainwindow/Principal.h"
#include "ui/messages.h"
#include "ui_Transacciones.h"
#include "vouchers/AsientosDatos.h"
#include "vouchers/RegistroTransacciones.h"
#include "vouchers/Transacciones.h"

namespace vorlan::test {

// One side of a voucher entry. Fill either debe or haber: asiento takes debe whenever it is not
// zero and then ignores haber, and a line with both at zero is stored as a credit of zero. An
// amount of 100.00 is written 1000000.
struct LineaPrueba {
    std::string cuenta;
    long long debe = 0;    // ten-thousandths, in the line's currency
    long long haber = 0;
    std::string moneda = "N";
    double cambio = 3.5;
    std::string auxiliar;
    std::string tipoDocumento;
    std::string serie;
    std::string numeroDocumento;
};

// The test company in processing period "03" (February) without vouchers: no voucher types, a
// small chart of analysis accounts of 12, 40, 42, 60 and 70 (built once per test program), and
// vouchers whose lines carry the amounts of importesLinea and are posted into the balances.
class AsientosFebrero : public EmpresaPrueba {
protected:
    void SetUp() override {
        s.ClaveBase = "qzk";
        s.FechaTrabajo = "16-03-2024";
        s.DerechosUsuario[4].fill(1);
        abrirEmpresa("03", "asientos-febrero", [](shell::Sesion& t) {
            const auto& a = t.ArchivosEmpresa;
            // The delete and the inserts share one transaction, so the chart is replaced as a
            // whole or not at all.
            auto tx = t.BaseEmpresa.transaction();
            t.BaseEmpresa.execute("DELETE FROM " + a[shell::tabla::Pl]);
            for (const char* c : {"1041101", "4011101", "4211101", "6011101", "7011101", "1211101", "1021101"})
                t.BaseEmpresa.execute("INSERT INTO " + a[shell::tabla::Pl] + " (Cuenta, Nombre, Analisis) VALUES (?, ?, 1)",
                                      {db::Value(c), db::Value(std::string("Cuenta ") + c)});
            // The one account with Analisis 0, a heading above 1041101 and 1021101 in the
            // numbering, next to the seven accounts that have it at 1.
            t.BaseEmpresa.execute("INSERT INTO " + a[shell::tabla::Pl] + " (Cuenta, Nombre, Analisis) VALUES ('10', 'Caja', 0)");
            tx.commit();
        });
        // A fatal assertion inside a helper leaves only that helper, so the failure has to be
        // checked here before the company's tables are touched.
        if (HasFatalFailure()) return;
        // Opening a company seeds the shipped voucher types into an empty table: they go here.
        s.BaseEmpresa.execute("DELETE FROM " + s.ArchivosEmpresa[shell::tabla::Vo]);
        s.BaseEmpresa.execute("DELETE FROM " + s.ArchivosEmpresa[shell::tabla::MVo]);
        // Made last, once the company is open and its type tables are empty.
        saldos = vouchers::CrearSaldos(s);
    }
    void tipo(const std::string& codigo, const std::string& nombre, int subDiario = 0, const std::string& vinculo = "",
              int ff = 0) {
        s.BaseEmpresa.execute("INSERT INTO " + s.ArchivosEmpresa[shell::tabla::Vo] +
                                  " (Codigo, Nombre, SubDiario, Vinculo, FF) VALUES (?, ?, ?, ?, ?)",
                              {db::Value(codigo), db::Value(nombre), db::Value(subDiario), db::Value(vinculo), db::Value(ff)});
    }
    // Writes the voucher's lines (orders 1, 2, ...) and posts each into the balances; the
    // operation date is the 10th of the processing period's month (January for 01 and 14).
    void asiento(const std::string& tipo, const std::string& numero, const std::vector<LineaPrueba>& lineas,
                 plugins::UDSaldosCTB* motor = nullptr, std::vector<int> ordenes = {}) {
        // A test can post through an engine of its own, for instance to compare its results with
        // those of the fixture's; without one, saldos is used.
        plugins::UDSaldosCTB& m = motor ? *motor : *saldos;
        int orden = 0;
        // Periods run one ahead of the months: "03" gives 2, February, while "01" gives 0 and "14"
        // gives 13, both outside 1 to 12 and so turned into January.
        const int mes = std::stoi(s.MesProceso) - 1;
        const db::Date operacion = *db::Date::make(2024, mes < 1 || mes > 12 ? 1 : mes, 10);
        for (const auto& l : lineas) {
            const db::Currency importe = db::Currency::fromRaw(l.debe ? l.debe : l.haber);
            // The amount in the line's currency is turned into its national and foreign values
            // once, and the same pair fills DebeMN and DebeME or HaberMN and HaberME, with zero on
            // the opposite side.
            const auto im = plugins::importesLinea(importe, l.moneda, l.cambio);
            const bool debe = l.debe != 0;
            const db::Currency cero;
            // ordenes replaces the running numbers and then needs an entry for each line: {5, 9}
            // stores two lines as orders 5 and 9, where an empty vector gives 1 and 2.
            const int o = ordenes.empty() ? orden + 1 : ordenes[static_cast<std::size_t>(orden)];
            ++orden;
            s.BaseEmpresa.execute(
                "INSERT INTO " + s.ArchivoTrMes +
                    " (Tipo, Numero, TipoNumero, Mes, Cuenta, Auxiliar, Tipo_Documento, Serie_Documento, Numero_Documento,"
                    " Moneda, Tipo_de_Cambio, Debe, Haber, DebeMN, HaberMN, DebeME, HaberME, ORDEN, Fecha_Operacion)"
                    " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                {db::Value(tipo), db::Value(numero), db::Value(tipo + numero), db::Value(s.MesProceso), db::Value(l.cuenta),
                 db::Value(l.auxiliar), db::Value(l.tipoDocumento), db::Value(l.serie), db::Value(l.numeroDocumento),
                 db::Value(l.moneda), db::Value(l.cambio), db::Value(debe ? importe : cero),
                 db::Value(debe ? cero : importe), db::Value(debe ? im.nacional : cero),
                 db::Value(debe ? cero : im.nacional), db::Value(debe ? im.extranjera : cero),
                 db::Value(debe ? cero : im.extranjera), db::Value(o), db::Value(operacion)});
            // Read straight after the insert, because a later insert on this connection, such as
            // one made while posting, would change the id.
            const auto registro = static_cast<std::int32_t>(s.BaseEmpresa.lastInsertId());
            std::string serie = l.serie, numeroDoc = l.numeroDocumento;
            // The side goes in as 0 for debit and 1 for credit, with the amount itself unsigned by
            // side; registro ties the posting to the row just written.
            m.SaldosdeCuentas(l.cuenta, l.auxiliar, "", importe, debe ? 0 : 1, l.moneda, l.cambio, l.tipoDocumento, serie,
                              numeroDoc, "10/02/2024", "10/02/2024", tipo, numero, registro, "", "", "", "", db::Currency(),
                              0, "", "", "0", "", "", "");
        }
    }
    // The condition is pasted into the SQL as it stands, with its ? marks filled from p in order.
    // An empty table counts 0, so -1 can only mean that the query gave no row.
    std::int64_t filas(const std::string& tabla, const std::string& condicion = {}, std::vector<db::Value> p = {}) {
        auto st = s.BaseEmpresa.prepare("SELECT COUNT(*) FROM " + db::quoteName(tabla) +
                                        (condicion.empty() ? "" : " WHERE " + condicion));
        st.bindAll(p);
        return st.step() ? st.columnInt(0) : -1;
    }
    // Every balance row of the account and document tables that holds an amount, as text.
    std::vector<std::string> balances() {
        // Taken before and after an operation, two of these lists can be compared directly to show
        // whether the balances came back to the same state.
        std::vector<std::string> r;
        for (int t : {shell::tabla::Sa, shell::tabla::Ex, shell::tabla::SN, shell::tabla::SE}) {
            auto st = s.BaseEmpresa.prepare("SELECT * FROM " + db::quoteName(s.ArchivosEmpresa[static_cast<std::size_t>(t)]) +
                                            " ORDER BY 1, 2, 3");
            while (st.step()) {
                std::string f = std::to_string(t) + ":";
                bool importes = false;
                for (int i = 0; i < st.columnCount(); ++i) {
                    // The row id is left out, since a row deleted and written again may get
                    // another id with the same content.
                    if (st.columnName(i) == "IdReg") continue;
                    const db::Value v = st.column(i);
                    // Only currency columns decide whether a row counts; a nonzero number of
                    // another kind goes into the text but does not keep the row.
                    if (v.kind() == db::Value::Kind::Currency && v.toCurrency() != db::Currency()) importes = true;
                    f += v.toText() + "|";
                }
                // A row whose amounts all came back to zero is a row that holds nothing.
                if (importes) r.push_back(f);
            }
        }
        // Sorting the finished texts makes the result independent of the order in which tables and
        // rows were read.
        std::sort(r.begin(), r.end());
        return r;
    }

    ui::ScriptedMessages msgs;
    // Null until SetUp has run to its end, so asiento without a motor can't be called earlier.
    std::unique_ptr<plugins::UDSaldosCTB> saldos;
};

class VentanaAsientos : public AsientosFebrero {
protected:
    void SetUp() override {
        AsientosFebrero::SetUp();
        principal = std::make_unique<app::Principal>();
        // The window has to be registered with principal before abrir can ask for it by its tool
        // name.
        vouchers::RegistrarVentanaTransacciones(*principal, s);
        principal->show();
        // "011" alone gets SubDiario 1; the others get 0, and all keep the empty Vinculo and zero
        // FF of tipo's defaults.
        for (const auto& [c, n] : std::vector<std::pair<std::string, std::string>>{
                 {"001", "Apertura"}, {"011", "Caja Soles"}, {"300", "Cierre"}, {"601", "Compras Locales"},
                 {"602", "Compras Servicios"}, {"699", "Otras Compras"}, {"700", "Ventas"}})
            tipo(c, n, c == "011" ? 1 : 0);
        s.BaseEmpresa.execute("INSERT INTO " + s.ArchivosEmpresa[shell::tabla::Gr] +
                              " (Prefijo, Codigo, Nombre) VALUES ('SB', '000001', 'Caja'), ('SB', '000002', 'Bancos')");
    }
    void TearDown() override {
        principal->CerrarVentanas(false);
        // Qt's deleteLater only posts an event, and no event loop runs here, so the closed windows
        // are destroyed by hand while principal still exists. The second call does the same for
        // deletions posted during principal's own destruction.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        principal.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Goes through the toolbar handler, as a user's click would. The result is null if the window
    // found under that name is of another type, and it stays valid only until the window is
    // closed, at the latest in TearDown.
    vouchers::Transacciones* abrir() {
        principal->ActiveBar31_ToolClick("Transacciones");
        return dynamic_cast<vouchers::Transacciones*>(principal->ventanaAbierta("Transacciones"));
    }
    // The keys shown by the list, in order.
    static std::vector<std::string> claves(vouchers::Transacciones& w) {
        // Reads column 0 from the array behind the grid, so rows scrolled out of view are
        // included.
        std::vector<std::string> r;
        auto& a = *w.GridManager->DataArray;
        for (std::int32_t i = 0; i < w.GridManager->lRegistros; ++i) r.push_back(a.Value(i, 0).toText());
        return r;
    }
    static void ir(vouchers::Transacciones& w, const std::string& clave) {
        // A negative result means the key is not in the list. The assertion ends only ir, so a
        // test that depends on the move should check HasFatalFailure afterwards.
        const auto f = w.GridManager->LocalizarLinea(clave, 0);
        ASSERT_GE(f, 0) << clave;
        w.controles()->TDBGrid1->setBookmark(f);
        // Leaves the line current but with no selection marks, so what follows acts on the current
        // line alone.
        w.controles()->TDBGrid1->ClearSelBookmarks();
    }
    // Searches all descendants by object name and gives null when no button has it.
    static QAbstractButton* boton(QWidget& w, const QString& nombre) { return w.findChild<QAbstractButton*>(nombre); }
    // The control that holds the focus, by name, for a failure's message.
    static std::string NombreFoco() {
        const QWidget* f = QApplication::focusWidget();
        return f ? f->objectName().toStdString() + " (" + f->metaObject()->className() + ")" : std::string("none");
    }
    std::string texto(const std::string& sql, std::initializer_list<db::Value> p = {}) {
        auto v = s.BaseEmpresa.scalar(sql, p);
        return v ? v->toText() : std::string("<none>");
    }

    std::unique_ptr<app::Principal> principal;
};

} // namespace vorlan::test
