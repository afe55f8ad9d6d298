// The fixed-asset search and keys of a line, and the petty-cash fund list, over
// a company whose data folder has a bracket and a quote in its path.
#include <QKeyEvent>
#include <filesystem>

#include "FondoFijo.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "database/BaseTrabajo.h"
#include "editor_fixture.h"
#include "listgrid/Aperturas.h"
#include "datos_publicados.h"

using namespace vorlan;
using namespace vorlan::test;
using vouchers::ModoLineaNueva;
using vouchers::Transacciones1;

namespace {

class ActivosFondos : public EditorPrueba {
protected:
    void SetUp() override {
        EditorPrueba::SetUp();
        // A fatal assertion in the base SetUp leaves that function but not this one, so without
        // this return the code below would work on a session that was never set up.
        if (HasFatalFailure()) return;
        namespace fs = std::filesystem;
        // The company's file moves to a folder whose name would break a path spliced into SQL.
        const fs::path origen = s.BaseEmpresa.path();
        // The bracket would end a bracketed SQL identifier and the quote would end a string
        // literal, so either kind of splicing fails here.
        const fs::path carpeta = tmp.path() / "da]t'os";
        fs::create_directories(carpeta);
        // Closed before the copy so that the file is complete on disk and not in use; origen
        // already holds the path, so it outlives the handle.
        s.BaseEmpresa.close();
        fs::copy_file(origen, carpeta / origen.filename());
        // The copy is opened with the same key and put back into the session, so all that goes
        // through s.BaseEmpresa now reads the moved file.
        s.BaseEmpresa = db::Database::open(carpeta / origen.filename(), s.ClaveBase);
        s.GestorBases = std::make_unique<plugins::Archivodb>();
        shell::AbrirBaseTemporal(s);
        auto& d = s.BaseEmpresa;
        // PrefijoCodigo is the prefix and the code joined, 'TT' and '000001' giving 'TT000001'. No
        // row exists for 000009, which the third asset below relies on.
        d.execute("INSERT INTO Gr (Prefijo, Codigo, PrefijoCodigo, Nombre) VALUES ('TT', '000001', 'TT000001', 'Edificios'), "
                  "('TT', '000002', 'TT000002', 'Maquinaria')");
        // The first two assets share code 00001 and number 001 and differ in type, so a choice can
        // be told apart by its row id but not by its code.
        Activo("00001", "000001", "001", "Local");
        Activo("00001", "000002", "001", "Torno");
        Activo("00002", "000009", "001", "Sin tipo");
    }
    // The opener is shared by the whole process and Buscador's lambda holds this fixture's
    // pointer, so it must be gone before the fixture is.
    void TearDown() override { app::AbridorBusqueda() = {}; }
    // Stores the asset under account 3311, the one LineaDeActivo types, and returns the new row's
    // id.
    std::int64_t Activo(const char* codigo, const char* tipo, const char* numero, const char* nombre) {
        s.BaseEmpresa.execute("INSERT INTO Ac2024 (Codigo, Tipo, Numero, Nombre, Cuenta) VALUES (?, ?, ?, ?, '3311')",
                              {db::Value(codigo), db::Value(tipo), db::Value(numero), db::Value(nombre)});
        return s.BaseEmpresa.lastInsertId();
    }
    // The search dialog stands answered: it keeps what it was asked and the rows its query shows.
    void Buscador(std::string elegido) {
        // The choice is captured by copy, so a temporary string may be passed; an empty one stands
        // for leaving the search without choosing.
        app::AbridorBusqueda() = [this, elegido](const app::ParametrosBusqueda& p, QWidget*) {
            pedidos.push_back(p);
            std::vector<std::string> filas;
            // Running the received SQL on the received connection proves that the two fit
            // together, not merely that the text looks right.
            if (p.adoCnTmp) {
                auto st = p.adoCnTmp->prepare(p.sSqlString + " ORDER BY " + p.sOrderBy);
                while (st.step())
                    filas.push_back(st.columnText(2) + "|" + st.columnText(3) + "|" + st.columnText(4) + "|" +
                                    st.columnText(5));
            }
            // Pushed even when no query ran, so vistas[i] belongs to pedidos[i].
            vistas.push_back(filas);
            return app::ResultadoBusqueda{elegido, ""};
        };
    }
    // Uses EXPECT because a fatal assertion cannot be used in a function that returns a value.
    Transacciones1& LineaDeActivo() {
        auto& e = abrir(ModoLineaNueva);
        e.ui.cmbPlan->setEditText(QStringLiteral("3311"));
        EXPECT_TRUE(e.ValidateField(e.ui.cmbPlan));
        return e;
    }
    // Finds the row by name, so names must stay unique among the seeded assets.
    std::int64_t IdDe(const char* nombre) {
        return s.BaseEmpresa.scalar("SELECT IdReg FROM Ac2024 WHERE Nombre = ?", {db::Value(nombre)})->toInt();
    }
    // sendEvent delivers at once and needs no keyboard focus; the event stays owned by this
    // function. The text is given apart from the key because a line edit inserts the text.
    static void Tecla(QWidget* w, Qt::Key k, const QString& texto = {}) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, texto);
        QApplication::sendEvent(w, &e);
    }

    std::vector<app::ParametrosBusqueda> pedidos;
    std::vector<std::vector<std::string>> vistas;
};

} // namespace

TEST_F(ActivosFondos, BusquedaDeActivosLlenaLasTresClaves) {
    // Makes sure the moved file is really the one in use; otherwise the test would pass without
    // trying the difficult path.
    ASSERT_NE(s.BaseEmpresa.path().string().find("]t'"), std::string::npos);
    auto& e = LineaDeActivo();
    Buscador(std::to_string(IdDe("Torno")));
    e.ui.cmdSearch2->click();
    ASSERT_EQ(pedidos.size(), 1u);
    // This reference points into pedidos, so it must not be used after the second search below,
    // whose push_back may move the elements.
    const auto& p = pedidos[0];
    EXPECT_EQ(p.caption, "Buscar en archivo de Activo");
    EXPECT_EQ(p.sFileLayout, "Busquedas.grx");
    EXPECT_EQ(p.sLayout, "Grupo");
    EXPECT_EQ(p.sKey, "IdReg");
    EXPECT_EQ(p.sOrderBy, "Codigo, Tipo, Numero");
    // Compares addresses: the search has to run on the working connection itself, not on another
    // one to the same data.
    EXPECT_EQ(p.adoCnTmp, &s.ConexionesADO[shell::kConexionTrabajo]->database());
    // The type shows its name; a type without a row in the code table shows none.
    EXPECT_EQ(vistas[0], (std::vector<std::string>{"00001|Edificios|001|Local", "00001|Maquinaria|001|Torno",
                                                   "00002||001|Sin tipo"}));
    EXPECT_EQ(e.ui.txtActivo->text().toStdString(), "00001");
    EXPECT_FALSE(e.Label2[2]->text().isEmpty());
    EXPECT_EQ(e.ui.cmbTipo->currentText().toStdString(), "Maquinaria");
    EXPECT_EQ(e.ui.cmbNumero->currentText().toStdString(), "001");
    EXPECT_EQ(host.focus, 8);
    EXPECT_TRUE(msgs.boxes().empty());

    // The next search sees an asset added meanwhile; leaving it without a choice clears the name.
    Activo("00003", "000001", "001", "Oficina");
    Buscador("");
    e.ui.cmdSearch2->click();
    ASSERT_EQ(vistas.size(), 2u);
    // Three seeded assets plus Oficina; its code 00003 sorts highest, which puts it last.
    EXPECT_EQ(vistas[1].size(), 4u);
    EXPECT_EQ(vistas[1].back(), "00003|Edificios|001|Oficina");
    EXPECT_TRUE(e.Label2[2]->text().isEmpty());
    EXPECT_TRUE(msgs.boxes().empty());
}

TEST_F(ActivosFondos, TeclasDelCodigoDeActivo) {
    auto& e = LineaDeActivo();
    Buscador("");
    // Counts the openings of the detail form through a replaced callback, so no window is shown.
    int detalles = 0;
    e.AbrirActivoFijo = [&](Transacciones1&) { ++detalles; };
    // "+" is never typed; it searches only while the search button is enabled.
    e.ui.cmdSearch2->setEnabled(false);
    Tecla(e.ui.txtActivo, Qt::Key_Plus, QStringLiteral("+"));
    EXPECT_TRUE(pedidos.empty());
    EXPECT_TRUE(e.ui.txtActivo->text().isEmpty());
    e.ui.cmdSearch2->setEnabled(true);
    Tecla(e.ui.txtActivo, Qt::Key_Plus, QStringLiteral("+"));
    EXPECT_EQ(pedidos.size(), 1u);
    EXPECT_TRUE(e.ui.txtActivo->text().isEmpty());
    // Insert opens the asset detail form, but not while the hourglass shows.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Tecla(e.ui.txtActivo, Qt::Key_Insert);
    // Override cursors are stacked for the whole application, so this must match the call above or
    // the next Insert would be ignored too.
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(detalles, 0);
    Tecla(e.ui.txtActivo, Qt::Key_Insert);
    EXPECT_EQ(detalles, 1);
    // Leaving a typed code checks it (an unknown one is said); the answer keeps no focus.
    e.ui.txtActivo->setText(QStringLiteral("99"));
    // A hand-made focus event runs the leaving code even where the platform gives no real focus.
    QFocusEvent fuera(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(e.ui.txtActivo, &fuera);
    // The code is padded with zeros to five characters, 99 becoming 00099, which matches none of
    // the seeded assets and so brings the single message.
    EXPECT_EQ(e.ui.txtActivo->text().toStdString(), "00099");
    EXPECT_EQ(msgs.boxes().size(), 1u);
}

// Unlike the test above, this one needs real focus, because what it checks is where the focus ends
// up.
TEST_F(ActivosFondos, CodigoVacioAlSalirVaALaBusqueda) {
    auto& e = LineaDeActivo();
    e.ui.txtActivo->setFocus();
    QApplication::processEvents();
    // Without focus on the code box, moving away would raise no leaving event and the checks below
    // would mean nothing.
    if (QApplication::focusWidget() != e.ui.txtActivo) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
    e.ui.txtDetalle->setFocus();
    // Lets queued focus changes run before looking; the redirect to the search button replaces the
    // move to the detail box.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), e.ui.cmdSearch2);
    EXPECT_TRUE(msgs.boxes().empty());
}

// --- petty-cash funds ------------------------------------------------------------------------

namespace {

// Inherits the moved database. A fund is a debit line on the account, and its expenses are credit
// lines whose FF holds the fund's period and voucher, for example 03 and 601000001 giving
// 03601000001.
class Fondos : public ActivosFondos {
protected:
    // A journal line of the account 1021 in a period's table.
    void Linea(const char* periodo, const char* voucher, const char* debe, const char* haber, const char* moneda,
               const char* haberME = "0", const char* ff = "", const char* cuenta = "1021") {
        // The voucher is split after its third character, 601000001 giving type 601 and number
        // 000001; a text shorter than three characters would make substr throw.
        const std::string tipoNumero = voucher;
        // A table name cannot be a bound parameter, so the period is joined into the text. HaberMN
        // takes the same amount as Haber, and the date is fixed at 5 March whatever the period.
        s.BaseEmpresa.execute(std::string("INSERT INTO Tr") + periodo +
                                  "2024 (Tipo, Numero, TipoNumero, Mes, Cuenta, Debe, Haber, HaberMN, HaberME, Moneda, "
                                  "Fecha, Detalle, FF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                              {db::Value(tipoNumero.substr(0, 3)), db::Value(tipoNumero.substr(3)), db::Value(tipoNumero),
                               db::Value(periodo), db::Value(cuenta), db::Value(M(debe)), db::Value(M(haber)),
                               db::Value(M(haber)), db::Value(M(haberME)), db::Value(moneda),
                               db::Value(*db::Date::parse(std::string("2024-") + "03-05")), db::Value("Fondo caja"),
                               db::Value(ff)});
    }
    // Empty cells keep their separators, so the closing entry "(Ninguno)||||||" shows seven cells
    // with the last six empty.
    std::vector<std::string> Filas(const vouchers::FilasLista& filas) {
        std::vector<std::string> r;
        for (const auto& f : filas) {
            QStringList l;
            for (const auto& c : f) l << c;
            r.push_back(l.join(QLatin1Char('|')).toStdString());
        }
        return r;
    }
};

} // namespace

TEST_F(Fondos, UnaFilaPorFondoConTodosSusGastosDelAno) {
    Linea("03", "601000001", "500.00", "0", "N");
    Linea("03", "601000002", "0", "120.00", "N", "0", "03601000001");
    // An expense from another period's table counts against the same fund: 500.00 - 120.00 - 30.00
    // leaves 350.00.
    Linea("04", "601000007", "0", "30.00", "N", "0", "03601000001");
    // A fund in foreign currency spends its HaberME.
    Linea("04", "602000001", "200.00", "0", "E");
    // The balance is 200.00 - 50.00 = 150.00; taking Haber instead would give 15.00, so the two
    // amounts cannot be confused.
    Linea("05", "602000003", "0", "185.00", "E", "50.00", "04602000001");
    // Other accounts are not read.
    Linea("04", "601000009", "900.00", "0", "N", "0", "", "1011");
    auto& e = abrir(ModoLineaNueva);
    e.ui.cmbPlan->setEditText(QStringLiteral("1021"));
    // Typed before the list is filled, to check further down that filling it keeps the text
    // already in the box.
    e.ui.cmbFF->setEditText(QStringLiteral("03601000001"));
    QFocusEvent dentro(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(e.ui.cmbFF, &dentro);
    EXPECT_EQ(Filas(e.cmbFFArray),
              (std::vector<std::string>{"03601000001|350.00|N|05/03/2024|Fondo caja|03|601000001",
                                        "04602000001|150.00|E|05/03/2024|Fondo caja|04|602000001", "(Ninguno)||||||"}));
    ASSERT_EQ(e.ui.cmbFF->count(), 3);
    EXPECT_EQ(e.ui.cmbFF->itemText(2).toStdString(), "(Ninguno)");
    EXPECT_EQ(e.ui.cmbFF->currentText().toStdString(), "03601000001");
    EXPECT_TRUE(msgs.boxes().empty());
    // Built once per activation: a new credit shows only after the editor is shown again.
    Linea("05", "601000011", "0", "50.00", "N", "0", "03601000001");
    e.LoadFondoFijo();
    EXPECT_EQ(e.cmbFFArray[0][1].toStdString(), "350.00");
    e.hide();
    // The result is dropped and e goes on being used, so this relies on abrir showing the same
    // editor again.
    abrir(ModoLineaNueva);
    e.ui.cmbPlan->setEditText(QStringLiteral("1021"));
    e.LoadFondoFijo();
    // The credit of 50.00 now counts: 350.00 - 50.00.
    EXPECT_EQ(e.cmbFFArray[0][1].toStdString(), "300.00");
}

TEST_F(Fondos, SinCuentaOSinFondosLaListaQuedaComoEstaba) {
    Linea("03", "601000001", "500.00", "0", "N");
    auto& e = abrir(ModoLineaNueva);
    e.ui.cmbPlan->setEditText(QString());
    e.LoadFondoFijo();
    EXPECT_TRUE(e.cmbFFArray.empty());
    e.ui.cmbPlan->setEditText(QStringLiteral("1021"));
    e.LoadFondoFijo();
    // One fund and the closing "(Ninguno)".
    ASSERT_EQ(e.ui.cmbFF->count(), 2);
    // An account without funds empties the array but leaves the list and builds again next time.
    e.hide();
    abrir(ModoLineaNueva);
    e.ui.cmbPlan->setEditText(QStringLiteral("1011"));
    e.LoadFondoFijo();
    EXPECT_TRUE(e.cmbFFArray.empty());
    // The two entries are still those of account 1021, although the array is now empty.
    EXPECT_EQ(e.ui.cmbFF->count(), 2);
    Linea("05", "601000004", "80.00", "0", "N", "0", "", "1011");
    // Called without hiding the editor: an empty result does not count as built, so the fund just
    // added is found.
    e.LoadFondoFijo();
    EXPECT_EQ(e.cmbFFArray.size(), 2u);
    EXPECT_TRUE(msgs.boxes().empty());
}

TEST_F(Fondos, UnPasoQueFallaSeInforma) {
    Linea("03", "601000001", "500.00", "0", "N");
    // Removes one period's table so that the build fails partway, after a fund exists in the
    // period before it.
    s.BaseEmpresa.execute("DROP TABLE Tr042024");
    auto& e = abrir(ModoLineaNueva);
    e.ui.cmbPlan->setEditText(QStringLiteral("1021"));
    e.LoadFondoFijo();
    // The March fund is not kept either: a failed build leaves no partial list.
    EXPECT_TRUE(e.cmbFFArray.empty());
    ASSERT_EQ(msgs.boxes().size(), 1u);
    // The database's own error names the missing table, and the message must pass that on.
    EXPECT_NE(msgs.boxes()[0].text.find("Tr042024"), std::string::npos) << msgs.boxes()[0].text;
}
