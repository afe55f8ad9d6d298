// The cash-flow codes on the posted company, processing period 03, with cash and bank lines
// added in 02 and 03: the code dialog, the lists of lines and their assignment (one batch, one
// transaction), the deletion of a code over the year's months, the period sums and their
// summary, and the print of the statement read back from its spreadsheet export.
#include "empresa_contable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMouseEvent>
#include <QTreeWidget>

#include "Plugins.h"
#include "RFormato52/RFormato52.h"
#include "db/text.h"
#include "flujo/AgregarFinancieros.h"
#include "flujo/ConfiguraFlujo.h"
#include "flujo/FlujoDatos.h"
#include "grid/DisenoGrilla.h"
#include "report/salida.h"
#include "report/visor.h"
#include "hoja_leida.h"
#include "ui/messages.h"
#include "ui_ConfiguraFlujo.h"

namespace vorlan::db {
inline void PrintTo(const Currency& c, std::ostream* os) { *os << c.format("0.0000"); }
} // namespace vorlan::db

namespace vorlan::test {
namespace {

using db::Currency;
using flujo::ConfiguraFlujo;

Currency monto(const char* t) { return *Currency::parse(t); }

class Flujo : public EmpresaContable {
protected:
    std::string mes() const override { return "03"; }

    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        s.DerechosUsuario[ConfiguraFlujo::kFilaDerechos].fill(1);
        // The cash and bank lines of 02 and 03, and lines that are never listed as free.
        caja02 = linea("02", "011", "000101", "101", 500, 0);
        banco02 = linea("02", "011", "000102", "1041", 0, 120);
        banco03 = linea("03", "011", "000101", "1041", 0, 200);
        caja03 = linea("03", "011", "000102", "101", 75, 0);
        me03 = linea("03", "012", "000101", "1042", 50, 0);
        s.BaseEmpresa.execute("UPDATE Tr032024 SET DebeME = ?1 WHERE Registro = ?2",
                              {db::Value(monto("13.00")), db::Value(static_cast<long long>(me03))});
        cuenta10 = linea("03", "011", "000103", "10", 7, 0);
        ajeno = linea("03", "011", "000103", "4212", 0, 7);
        tipo800 = linea("03", "800", "000101", "1041", 9, 0);
        tipo850 = linea("03", "850", "000101", "1041", 0, 9);
        vacio = linea("03", "011", "000104", "1041", 3, 0);
        s.BaseEmpresa.execute("UPDATE Tr032024 SET Flujo = '' WHERE Registro = ?1",
                              {db::Value(static_cast<long long>(vacio))});
        auto& r = common::RegistroPlugins::Instancia();
        if (!r.Registrado("RFormato52")) plugins::registrarRFormato52(r);
    }

    std::int64_t linea(const std::string& m, const std::string& tipo, const std::string& numero, const std::string& cuenta,
                       long long debe, long long haber) {
        contable::AgregarLinea(s.BaseEmpresa, {m, tipo, numero, cuenta, "", "", "", "", debe, haber});
        return s.BaseEmpresa.lastInsertId();
    }
    std::string flujoDe(const std::string& m, std::int64_t registro) {
        auto v = s.BaseEmpresa.scalar("SELECT Flujo FROM Tr" + m + "2024 WHERE Registro = ?1",
                                      {db::Value(static_cast<long long>(registro))});
        return v ? v->toText() : "<no existe>";   // Null and empty both read "" 
    }
    std::optional<std::vector<db::Value>> fila(const std::string& prefijo, const std::string& codigo,
                                               const std::string& columnas) {
        auto st = s.BaseEmpresa.prepare("SELECT " + columnas + " FROM xCtbMEstFin WHERE Prefijo = ?1 AND Codigo = ?2");
        st.bindAll({db::Value(prefijo), db::Value(codigo)});
        if (!st.step()) return std::nullopt;
        std::vector<db::Value> r;
        for (int i = 0; i < st.columnCount(); ++i) r.push_back(st.column(i));
        return r;
    }
    static std::vector<std::int64_t> registros(const grid::XArrayDB& a) {
        std::vector<std::int64_t> r;
        const int c = a.ColumnaDeCampo("Registro");
        for (int i = 0; i < a.Count(1); ++i) r.push_back(a.Value(i, c).toInt());
        return r;
    }
    static int filaDe(const grid::XArrayDB& a, std::int64_t registro) {
        const auto r = registros(a);
        const auto it = std::find(r.begin(), r.end(), registro);
        return it == r.end() ? -1 : static_cast<int>(it - r.begin());
    }
    // Fails the statement that writes `tabla` when it touches the line `registro`.
    void fallarEn(const std::string& tabla, std::int64_t registro) {
        s.BaseEmpresa.execute("CREATE TRIGGER falla BEFORE UPDATE ON " + tabla + " WHEN NEW.Registro = " +
                              std::to_string(registro) + " BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    }

    std::int64_t caja02 = 0, banco02 = 0, banco03 = 0, caja03 = 0, me03 = 0, cuenta10 = 0, ajeno = 0, tipo800 = 0,
                 tipo850 = 0, vacio = 0;
};

// ---- the code dialog ----

// What "&Aceptar" writes for a new code, by its first letter and the sign chosen; a code with a
// digit first gets no group.
TEST_F(Flujo, DialogoAgregaCodigos) {
    s.BaseEmpresa.execute("DELETE FROM xCtbMEstFin WHERE Prefijo = 'FD' AND Codigo = 'D0001'");
    struct Caso {
        const char* tecleado;
        int signo;
        const char* codigo;
        const char* signoGrabado;
        int subgrupo, grupo, main;
    } casos[] = {{"A0101", 0, "A0101", "+", 1, 1, 1},
                 {"d0001", 2, "D0001", " ", 0, 4, 2},
                 {"B9", 1, "000B9", "-", 2, 0, 0},
                 {"12", 1, "00012", "-", 2, 0, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        flujo::AgregarFinancieros d(s);
        d.CurrentOption = 0;
        d.txtCodigo->setText(QString::fromLatin1(c.tecleado));
        d.txtNombre->setText(QStringLiteral("Cobro de prueba "));
        d.cmbSigno->setCurrentIndex(c.signo);
        d.Aceptar();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(s.ResultadoDialogo, c.codigo);
        const auto f = fila("FD", c.codigo, "Signo, SubGrupo, Grupo, MainGroup, Nombre");
        ASSERT_TRUE(f);
        EXPECT_EQ((*f)[0].toText(), c.signoGrabado);
        EXPECT_EQ((*f)[1].toInt(), c.subgrupo);
        EXPECT_EQ((*f)[2].toInt(), c.grupo);
        EXPECT_EQ((*f)[3].toInt(), c.main);
        EXPECT_EQ((*f)[4].toText(), "Cobro de prueba ");
    }
    EXPECT_TRUE(msgs.texts().empty());
}

// "&Aceptar" checks the code and the name: an empty one, or a code that a cash-flow code has,
// is refused with its message and writes nothing; the same code under another statement is
// accepted.
TEST_F(Flujo, DialogoRevisaCodigoYNombre) {
    s.BaseEmpresa.execute("INSERT INTO xCtbMEstFin (Prefijo, Codigo, Nombre) VALUES ('BG', 'A0777', 'Otra línea')");
    struct Caso {
        const char* codigo;
        const char* nombre;
        const char* mensaje;   // nullptr: accepted
    } casos[] = {{"  ", "Nombre", "Es indispensable completar información"},
                 {"A0001", "Nombre", "Campo ya ingresado."},
                 {"A0778", "  ", "Es indispensable completar información"},
                 {"A0777", "Nombre", nullptr}};
    const auto antes = s.BaseEmpresa.scalar("SELECT COUNT(*) FROM xCtbMEstFin")->toInt();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        msgs.clear();
        flujo::AgregarFinancieros d(s);
        d.txtCodigo->setText(QString::fromLatin1(c.codigo));
        d.txtNombre->setText(QString::fromLatin1(c.nombre));
        d.Aceptar();
        if (c.mensaje) {
            EXPECT_EQ(msgs.texts(), std::vector<std::string>{c.mensaje});
            EXPECT_NE(d.result(), QDialog::Accepted);
            EXPECT_TRUE(s.ResultadoDialogo.empty());
        } else {
            EXPECT_TRUE(msgs.texts().empty());
            EXPECT_EQ(s.ResultadoDialogo, c.codigo);
        }
    }
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM xCtbMEstFin")->toInt(), antes + 1);
    EXPECT_TRUE(fila("FD", "A0777", "Codigo"));
    EXPECT_TRUE(fila("BG", "A0777", "Codigo"));
}

// A modify changes the sign and keeps the name and the code: the result is the new sign and the
// name. A write that fails is shown, writes nothing and keeps the dialog open with its input;
// cancelling answers "".
TEST_F(Flujo, DialogoModificaFallaYCancela) {
    {
        flujo::AgregarFinancieros d(s);
        d.CurrentOption = 1;
        d.sPreCode = "A0001";
        d.show();
        EXPECT_EQ(d.txtCodigo->text(), QStringLiteral("A0001"));
        EXPECT_FALSE(d.txtCodigo->isEnabled());
        EXPECT_EQ(d.cmbSigno->currentIndex(), 0);
        d.cmbSigno->setCurrentIndex(1);
        d.Aceptar();
        EXPECT_EQ(s.ResultadoDialogo, "-Cobranza de venta de bienes y servicios");
        const auto f = fila("FD", "A0001", "Signo, SubGrupo, Grupo, MainGroup");
        EXPECT_EQ((*f)[0].toText(), "-");
        EXPECT_EQ((*f)[1].toInt(), 2);
        EXPECT_EQ((*f)[2].toInt(), 1);
        EXPECT_EQ((*f)[3].toInt(), 1);
    }
    s.BaseEmpresa.execute("CREATE TRIGGER falla BEFORE INSERT ON xCtbMEstFin BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    const auto antes = s.BaseEmpresa.scalar("SELECT COUNT(*) FROM xCtbMEstFin")->toInt();
    flujo::AgregarFinancieros d(s);
    d.txtCodigo->setText(QStringLiteral("A0900"));
    d.txtNombre->setText(QStringLiteral("Nuevo"));
    d.Aceptar();
    ASSERT_EQ(msgs.boxes().size(), 1u);
    EXPECT_EQ(msgs.boxes()[0].title, "Error");
    EXPECT_NE(msgs.texts()[0].find("disco lleno"), std::string::npos) << msgs.texts()[0];
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.txtCodigo->text(), QStringLiteral("A0900"));
    EXPECT_EQ(d.txtNombre->text(), QStringLiteral("Nuevo"));
    EXPECT_TRUE(s.ResultadoDialogo.empty());
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM xCtbMEstFin")->toInt(), antes);
    d.Cancelar();
    EXPECT_TRUE(s.ResultadoDialogo.empty());
}

// ---- the lines ----

// Free lines: class-10 accounts longer than two characters, Null or empty code, vouchers other
// than 800 and 850; a code's lines: whatever account or voucher carries it.
TEST_F(Flujo, ListasDeLineas) {
    const auto libres = flujo::LineasLibres(s.BaseEmpresa, "Tr032024", s.NivelesCuenta.LongitudCuenta);
    std::vector<std::int64_t> vistos;
    for (const auto& f : libres) vistos.push_back(f[8].toInt());
    for (auto r : {banco03, caja03, me03, vacio})
        EXPECT_NE(std::find(vistos.begin(), vistos.end(), r), vistos.end()) << r;
    for (auto r : {cuenta10, ajeno, tipo800, tipo850})
        EXPECT_EQ(std::find(vistos.begin(), vistos.end(), r), vistos.end()) << r;
    flujo::AsignarLineas(s.BaseEmpresa, "Tr032024", {ajeno, tipo800}, "A0001");
    const auto asignadas = flujo::LineasAsignadas(s.BaseEmpresa, "Tr032024", "A0001");
    ASSERT_EQ(asignadas.size(), 2u);
    EXPECT_EQ(db::text::trim(asignadas[0][0].toText()), "1041");   // by account
    // A code is a value: a quote in it matches nothing and breaks nothing.
    EXPECT_TRUE(flujo::LineasAsignadas(s.BaseEmpresa, "Tr032024", "' OR '1'='1").empty());
}

// The window moves lines by its buttons: the selected lines of the free list get the selected
// code in selection order and become the code's list; taking the code off frees the current line.
TEST_F(Flujo, VentanaAsignaYQuitaLineas) {
    ConfiguraFlujo v(s, nullptr, nullptr);
    auto* nodo = v.Nodo("A0001");
    ASSERT_TRUE(nodo);
    EXPECT_EQ(ConfiguraFlujo::ImagenNodo(nodo), "Input");
    EXPECT_EQ(ConfiguraFlujo::ImagenNodo(v.Nodo("A0004")), "Output");
    EXPECT_EQ(ConfiguraFlujo::ImagenNodo(v.Nodo(" 1")), "All");
    EXPECT_EQ(ConfiguraFlujo::ClaveNodo(nodo->parent()), " 1");
    v.SeleccionarNodo(nodo);
    EXPECT_EQ(v.ui->spCodigos_0->text(), QStringLiteral("Cobranza de venta de bienes y servicios"));
    EXPECT_EQ(v.rsAsignadas().Count(1), 0);
    const int libres = v.rsLibres().Count(1);
    v.ui->TDBGrid2->AddSelBookmark(filaDe(v.rsLibres(), me03));
    v.ui->TDBGrid2->AddSelBookmark(filaDe(v.rsLibres(), banco03));
    v.cmdCursor_Click(0);
    EXPECT_TRUE(msgs.texts().empty());
    EXPECT_EQ(flujoDe("03", me03), "A0001");
    EXPECT_EQ(flujoDe("03", banco03), "A0001");
    EXPECT_EQ(v.rsLibres().Count(1), libres - 2);
    EXPECT_EQ(registros(v.rsAsignadas()), (std::vector<std::int64_t>{banco03, me03}));
    EXPECT_EQ(v.ui->TDBGrid1->Bookmark(), filaDe(v.rsAsignadas(), me03));   // the first one assigned

    v.EliminardeGrupo();
    EXPECT_EQ(flujoDe("03", me03), "");
    EXPECT_EQ(registros(v.rsAsignadas()), std::vector<std::int64_t>{banco03});
    EXPECT_EQ(v.ui->TDBGrid2->Bookmark(), filaDe(v.rsLibres(), me03));      // the freed line is current
    // A line deleted meanwhile by another workstation is told.
    s.BaseEmpresa.execute("DELETE FROM Tr032024 WHERE Registro = ?1", {db::Value(static_cast<long long>(banco03))});
    v.EliminardeGrupo();
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{"1 línea ya no existe en el periodo: no se quitó."});
    EXPECT_EQ(v.rsAsignadas().Count(1), 0);
}

// A batch is one transaction: the third line failing assigns none, the error is shown and both
// lists stay as they were.
TEST_F(Flujo, LoteQueFallaNoAsignaNinguna) {
    ConfiguraFlujo v(s, nullptr, nullptr);
    v.SeleccionarNodo(v.Nodo("A0001"));
    fallarEn("Tr032024", caja03);
    const auto antes = registros(v.rsLibres());
    for (auto r : {banco03, me03, caja03}) v.ui->TDBGrid2->AddSelBookmark(filaDe(v.rsLibres(), r));
    v.cmdCursor_Click(0);
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_NE(msgs.texts()[0].find("disco lleno"), std::string::npos);
    for (auto r : {banco03, me03, caja03}) EXPECT_EQ(flujoDe("03", r), "") << r;
    EXPECT_EQ(registros(v.rsLibres()), antes);
    EXPECT_EQ(v.rsAsignadas().Count(1), 0);
}

// Drops: lines of the free list on a group node change nothing; on a "Check" node they get its
// code; a line of the code's list dropped on another code moves there and leaves the list.
TEST_F(Flujo, SoltarEnElArbol) {
    s.BaseEmpresa.execute("UPDATE xCtbMEstFin SET Signo = ' ' WHERE Prefijo = 'FD' AND Codigo = 'A0003'");
    ConfiguraFlujo v(s, nullptr, nullptr);
    ASSERT_EQ(ConfiguraFlujo::ImagenNodo(v.Nodo("A0003")), "Check");
    EXPECT_TRUE(v.Nodo("A0003")->font(0).bold());
    v.ui->TDBGrid2->setBookmark(filaDe(v.rsLibres(), banco03));
    v.SoltarEnArbol(v.Nodo(" 1"), ConfiguraFlujo::Origen::Libres);
    EXPECT_EQ(flujoDe("03", banco03), "");
    v.ui->TDBGrid2->setBookmark(filaDe(v.rsLibres(), banco03));
    v.SoltarEnArbol(v.Nodo("A0003"), ConfiguraFlujo::Origen::Libres);
    EXPECT_EQ(flujoDe("03", banco03), "A0003");

    v.SeleccionarNodo(v.Nodo("A0001"));
    v.ui->TDBGrid2->setBookmark(filaDe(v.rsLibres(), caja03));
    v.SoltarEnAsignadas(ConfiguraFlujo::Origen::Libres);
    ASSERT_EQ(registros(v.rsAsignadas()), std::vector<std::int64_t>{caja03});
    v.SoltarEnAsignadas(ConfiguraFlujo::Origen::Asignadas);   // on the grid it started in: nothing
    EXPECT_EQ(flujoDe("03", caja03), "A0001");
    v.SoltarEnArbol(v.Nodo("A0004"), ConfiguraFlujo::Origen::Asignadas);
    EXPECT_EQ(flujoDe("03", caja03), "A0004");
    EXPECT_EQ(v.CodigoMostrado(), "A0001");
    EXPECT_EQ(v.rsAsignadas().Count(1), 0);
    EXPECT_TRUE(msgs.texts().empty());
}

// A line drag shows the dragged grid's current row in blue on white while it lasts; a move over
// a line grid with no button held (a drag dropped elsewhere) and the end of the drag give both
// grids their standard colours back.
TEST_F(Flujo, ArrastreResaltaYDevuelveLosColores) {
    ConfiguraFlujo v(s, nullptr, nullptr);
    grid::TDBGrid* libres = v.ui->TDBGrid2;
    grid::TDBGrid* asignadas = v.ui->TDBGrid1;
    const auto texto = [](grid::TDBGrid* g) { return g->palette().color(QPalette::Active, QPalette::HighlightedText); };
    const QColor estandar = texto(libres);
    ASSERT_NE(estandar, QColor(0, 0, 255));
    struct Visto { QColor durante, trasMover; ConfiguraFlujo::Origen origen; } visto{};
    v.ejecutarArrastre = [&](QDrag&) {
        visto.durante = texto(libres);
        visto.origen = v.Arrastre();
        QMouseEvent mover(QEvent::MouseMove, QPointF(5, 5), asignadas->viewport()->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(asignadas->viewport(), &mover);
        visto.trasMover = texto(libres);
    };
    const int fila = filaDe(v.rsLibres(), banco03);
    emit libres->DragCell(fila, 0);
    EXPECT_EQ(visto.durante, QColor(0, 0, 255));
    EXPECT_EQ(visto.origen, ConfiguraFlujo::Origen::Libres);
    EXPECT_EQ(visto.trasMover, estandar);
    EXPECT_EQ(libres->Bookmark(), fila);
    EXPECT_EQ(v.Arrastre(), ConfiguraFlujo::Origen::Ninguno);
    // Ended by the drag itself: the colours come back too. Over the tree, the node under the
    // pointer is the drop highlight until the drag ends.
    v.show();
    QApplication::processEvents();
    QTreeWidget* arbol = v.ui->TreeElementos;
    QTreeWidgetItem* nodo = v.Nodo("A0001");
    ASSERT_NE(nodo, nullptr);
    std::string resaltado;
    QBrush fondo;
    v.ejecutarArrastre = [&](QDrag& d) {
        visto.durante = texto(libres);
        arbol->scrollToItem(nodo);
        QDragEnterEvent entrar(arbol->visualItemRect(nodo).center(), Qt::MoveAction, d.mimeData(), Qt::LeftButton,
                               Qt::NoModifier);
        QApplication::sendEvent(arbol->viewport(), &entrar);
        resaltado = v.NodoResaltado();
        fondo = nodo->background(0);
    };
    emit libres->DragCell(fila, 0);
    EXPECT_EQ(visto.durante, QColor(0, 0, 255));
    EXPECT_EQ(texto(libres), estandar);
    EXPECT_EQ(texto(asignadas), estandar);
    EXPECT_EQ(resaltado, "A0001");
    EXPECT_EQ(fondo.color(), arbol->palette().color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(v.NodoResaltado(), "");
    EXPECT_EQ(nodo->background(0).style(), Qt::NoBrush);
}

// ---- codes ----

// Deleting a code, once confirmed, removes the row and its node and frees its lines in every
// month of the year; other codes and other statements keep theirs. Answered No, nothing changes.
TEST_F(Flujo, EliminarCodigoLiberaLasLineasDelAno) {
    s.BaseEmpresa.execute("INSERT INTO xCtbMEstFin (Prefijo, Codigo, Nombre) VALUES ('BG', 'A0002', 'Otra línea')");
    flujo::AsignarLineas(s.BaseEmpresa, "Tr022024", {caja02}, "A0002");
    flujo::AsignarLineas(s.BaseEmpresa, "Tr022024", {banco02}, "A0004");
    flujo::AsignarLineas(s.BaseEmpresa, "Tr032024", {banco03, caja03}, "A0002");
    ConfiguraFlujo v(s, nullptr, nullptr);
    v.SeleccionarNodo(v.Nodo("A0002"));
    ASSERT_EQ(v.rsAsignadas().Count(1), 2);
    v.cmdEditButtons_Click(2);   // the question's default is No
    ASSERT_EQ(msgs.boxes().size(), 1u);
    EXPECT_EQ(msgs.boxes()[0].title, "Borrar Actividad");
    EXPECT_EQ(msgs.texts()[0],
              "¿Está seguro de querer eliminar el Codigo Financiero\r\ny todas las transacciones asignadas a este grupo?");
    EXPECT_TRUE(fila("FD", "A0002", "Codigo"));
    msgs.answer(ui::Answer::Yes);
    v.cmdEditButtons_Click(2);
    EXPECT_FALSE(fila("FD", "A0002", "Codigo"));
    EXPECT_TRUE(fila("BG", "A0002", "Codigo"));
    EXPECT_EQ(v.Nodo("A0002"), nullptr);
    for (auto [m, r] : {std::pair{"02", caja02}, {"03", banco03}, {"03", caja03}}) EXPECT_EQ(flujoDe(m, r), "");
    EXPECT_EQ(flujoDe("02", banco02), "A0004");
    EXPECT_NE(filaDe(v.rsLibres(), banco03), -1);
}

// Deleting a reconciliation code, once confirmed, removes its row alone and makes the next code
// current; another statement's row of the same code and the journal lines stay.
TEST_F(Flujo, EliminarConciliacionDejaLasLineas) {
    ConfiguraFlujo v(s, nullptr, nullptr);
    ASSERT_GE(v.rsConciliacion().size(), 2u);
    const std::string primero = v.rsConciliacion()[0].Codigo, segundo = v.rsConciliacion()[1].Codigo;
    s.BaseEmpresa.execute("INSERT INTO xCtbMEstFin (Prefijo, Codigo, Nombre) VALUES ('BG', ?1, 'Otra línea')",
                          {db::Value(primero)});
    flujo::AsignarLineas(s.BaseEmpresa, "Tr032024", {caja03}, "A0001");
    v.ui->vsIndTbMain->setCurrentIndex(1);
    v.ui->TDBGrid3->setBookmark(0);
    msgs.answer(ui::Answer::Yes);
    v.cmdEditButtons_Click(2);
    ASSERT_EQ(msgs.boxes().size(), 1u);
    EXPECT_EQ(msgs.boxes()[0].title, "Borrar Actividad");
    EXPECT_FALSE(fila("FD", primero, "Codigo"));
    EXPECT_TRUE(fila("BG", primero, "Codigo"));
    ASSERT_FALSE(v.rsConciliacion().empty());
    EXPECT_EQ(v.rsConciliacion()[0].Codigo, segundo);
    EXPECT_EQ(v.ui->TDBGrid3->Bookmark(), 0);
    EXPECT_EQ(flujoDe("03", caja03), "A0001");
}

// Adding through the window rebuilds the tree with the new code; modifying changes its node in
// place; a user without the add right adds nothing.
TEST_F(Flujo, VentanaAgregaYModifica) {
    ConfiguraFlujo v(s, nullptr, nullptr);
    v.SeleccionarNodo(v.Nodo(" 2"));
    v.prepararDialogo = [](flujo::AgregarFinancieros& d) {
        d.txtCodigo->setText(QStringLiteral("B0010"));
        d.txtNombre->setText(QStringLiteral("Venta de terrenos"));
        d.Aceptar();
    };
    v.cmdEditButtons_Click(0);
    auto* nuevo = v.Nodo("B0010");
    ASSERT_TRUE(nuevo);
    EXPECT_EQ(ConfiguraFlujo::ClaveNodo(nuevo->parent()), " 2");
    EXPECT_EQ(nuevo->text(0), QStringLiteral("B0010\tVenta de terrenos"));
    v.SeleccionarNodo(nuevo);
    v.prepararDialogo = [](flujo::AgregarFinancieros& d) {
        d.show();
        d.cmbSigno->setCurrentIndex(1);
        d.Aceptar();
    };
    v.cmdEditButtons_Click(1);
    EXPECT_EQ(v.Nodo("B0010"), nuevo);
    EXPECT_EQ(ConfiguraFlujo::ImagenNodo(nuevo), "Output");
    s.DerechosUsuario[ConfiguraFlujo::kFilaDerechos][1] = 0;
    v.prepararDialogo = [](flujo::AgregarFinancieros&) { ADD_FAILURE() << "no dialog without the right"; };
    v.cmdEditButtons_Click(0);
    EXPECT_TRUE(msgs.texts().empty());
}

// ---- the summary ----

class Resumen : public Flujo {
protected:
    void SetUp() override {
        Flujo::SetUp();
        if (HasFatalFailure()) return;
        // 500 debit in 02 and 200 credit in 03 under a "+" code and under a "-" code.
        flujo::AsignarLineas(s.BaseEmpresa, "Tr022024", {caja02}, "A0001");
        flujo::AsignarLineas(s.BaseEmpresa, "Tr032024", {banco03}, "A0001");
        const auto c2 = linea("02", "011", "000201", "101", 500, 0);
        const auto b3 = linea("03", "011", "000201", "1041", 0, 200);
        flujo::AsignarLineas(s.BaseEmpresa, "Tr022024", {c2}, "A0004");
        flujo::AsignarLineas(s.BaseEmpresa, "Tr032024", {b3}, "A0004");
        flujo::AsignarLineas(s.BaseEmpresa, "Tr032024", {me03}, "D0002");
        s.BaseEmpresa.execute("UPDATE Tr022024 SET DebeME = ?1 WHERE Registro = ?2",
                              {db::Value(monto("130.00")), db::Value(static_cast<long long>(caja02))});
        // A statement line of another statement with the same code keeps its own amounts.
        s.BaseEmpresa.execute("INSERT INTO xCtbMEstFin (Prefijo, Codigo, Nombre, Enero, Febrero) VALUES "
                              "('BG', 'A0001', 'Otra línea', ?1, ?1)", {db::Value(monto("999.00"))});
        // Amounts left from an earlier run are replaced.
        s.BaseEmpresa.execute("UPDATE xCtbMEstFin SET Diciembre = ?1 WHERE Prefijo = 'FD'", {db::Value(monto("5.00"))});
    }
};

TEST_F(Resumen, SumasPorPeriodoSoloDelFlujo) {
    flujo::CargaResumen(s.BaseEmpresa, "2024", "03");
    const auto a1 = fila("FD", "A0001", "Enero, Febrero, EneroME, Diciembre");
    EXPECT_EQ((*a1)[0].toCurrency(), monto("500.00"));
    EXPECT_EQ((*a1)[1].toCurrency(), monto("-200.00"));
    EXPECT_EQ((*a1)[2].toCurrency(), monto("130.00"));
    EXPECT_EQ((*a1)[3].toCurrency(), Currency());
    const auto bg = fila("BG", "A0001", "Enero, Febrero");
    EXPECT_EQ((*bg)[0].toCurrency(), monto("999.00"));
    EXPECT_EQ((*bg)[1].toCurrency(), monto("999.00"));

    const auto filas = flujo::LlenarResumen(s.BaseEmpresa, "03");
    auto buscar = [&](const std::string& c) {
        return *std::find_if(filas.begin(), filas.end(), [&](const auto& f) { return f.Codigo == c; });
    };
    EXPECT_EQ(buscar("A0001").MontoMN, monto("300.00"));
    EXPECT_EQ(buscar("A0001").MontoME, monto("130.00"));
    EXPECT_EQ(buscar("A0001").SubGrupo, "Más");
    EXPECT_EQ(buscar("A0001").Grupo, " 1.- Actividades de Operación");
    EXPECT_EQ(buscar("A0004").MontoMN, monto("-300.00"));
    EXPECT_EQ(buscar("A0004").SubGrupo, "Menos");
    EXPECT_EQ(buscar("A0002").MontoMN, Currency());
    // Each group's reconciliation codes follow its activity codes: group 4 holds only those.
    EXPECT_EQ(filas.back().Codigo.substr(0, 1), "D");
    EXPECT_EQ(buscar("D0002").MontoMN, monto("50.00"));
    EXPECT_EQ(buscar("D0002").MontoME, monto("13.00"));

    // Subtotals: each sub-group and group sums its rows, the total all of them.
    const auto conTotales = flujo::SortAndShow(filas);
    Currency total, grupo1;
    for (const auto& f : filas) {
        total += f.MontoMN;
        if (f.Grupo == buscar("A0001").Grupo) grupo1 += f.MontoMN;
    }
    ASSERT_TRUE(conTotales.back().Nivel);
    EXPECT_EQ(*conTotales.back().Nivel, 0);
    EXPECT_EQ(conTotales.back().Grupo, " Total");
    EXPECT_EQ(conTotales.back().MontoMN, total);
    const auto g1 = std::find_if(conTotales.begin(), conTotales.end(), [&](const auto& f) {
        return f.Nivel == 1 && f.Grupo == buscar("A0001").Grupo;
    });
    ASSERT_NE(g1, conTotales.end());
    EXPECT_EQ(g1->MontoMN, grupo1);
    const auto masUno = std::find_if(conTotales.begin(), conTotales.end(), [&](const auto& f) {
        return f.Nivel == 2 && f.Grupo == buscar("A0001").Grupo && f.SubGrupo == "Más";
    });
    ASSERT_NE(masUno, conTotales.end());
    EXPECT_EQ(masUno->MontoMN, monto("300.00"));
    EXPECT_EQ(masUno->Nombre, "Total Más");
    EXPECT_EQ(g1->Nombre, "Total 1.- Actividades de Operación");
    EXPECT_EQ(flujo::SortAndShow(conTotales).size(), conTotales.size());   // shown again: not doubled
}

// Opening the summary tab recomputes and fills the grid; the print reaches the report component,
// whose spreadsheet export reads back the codes, their amounts and the total.
TEST_F(Resumen, PestanaEImpresion) {
    std::filesystem::create_directories(s.CarpetaInstalacion);
    std::filesystem::create_directory_symlink(std::filesystem::path(VORLAN_SOURCE_DIR) / "resources" / "reports" / "Report Files",
                                              s.CarpetaInstalacion / "Report Files");
    ConfiguraFlujo v(s, nullptr, nullptr);
    v.ui->vsIndTbMain->setCurrentIndex(2);
    QTableWidget* fa = v.ui->fa;
    int a1 = -1;
    for (int r = 0; r < fa->rowCount(); ++r)
        if (fa->item(r, 3)->text() == QStringLiteral("A0001")) a1 = r;
    ASSERT_GE(a1, 0);
    EXPECT_EQ(fa->item(a1, 5)->text(), QStringLiteral("300.00"));
    EXPECT_EQ(fa->item(a1, 6)->text(), QStringLiteral("130.00"));
    EXPECT_EQ(fa->item(fa->rowCount() - 1, 1)->text(), QStringLiteral(" Total"));
    QString total = fa->item(fa->rowCount() - 1, 5)->text();

    std::shared_ptr<const report::Documento> doc;
    auto anterior = ui::modalDialogs();
    ui::modalDialogs() = [&](QDialog& d) {
        if (auto* visor = d.findChild<report::VisorReporte*>(QStringLiteral("CRViewer1"))) doc = visor->ReportSource();
    };
    v.cmdImprimir();
    ui::modalDialogs() = anterior;
    ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    ASSERT_TRUE(doc);
    EXPECT_FALSE(s.BaseTrabajo.hasTable(plugins::kTablaFlujo));
    const auto archivo = tmp.path() / "flujo.xlsx";
    report::ExportarXlsx(*doc, archivo);
    const auto [textos, importes] = LeerHoja(archivo);
    ASSERT_FALSE(textos.empty());
    auto hay = [&](const std::string& t) { return std::find(textos.begin(), textos.end(), t) != textos.end(); };
    EXPECT_TRUE(hay("A0001"));
    EXPECT_TRUE(hay("Pago a proveedores de bienes y servicios"));
    EXPECT_TRUE(hay("Estado de Flujo de Efectivo"));
    for (const char* m : {"300.00", "-300.00", "130.00"})
        EXPECT_NE(std::find(importes.begin(), importes.end(), monto(m)), importes.end()) << m;
    EXPECT_NE(std::find(importes.begin(), importes.end(), *Currency::parse(total.remove(QLatin1Char(',')).toStdString())),
              importes.end());
}

// Without codes to print the component says so; its work table is never left behind.
TEST_F(Flujo, ImpresionSinCodigos) {
    s.BaseEmpresa.execute("DELETE FROM xCtbMEstFin WHERE Prefijo = 'FD'");
    ConfiguraFlujo v(s, nullptr, nullptr);
    EXPECT_FALSE(v.HayCodigos);
    EXPECT_EQ(v.ui->TreeElementos->topLevelItemCount(), 0);
    v.cmdImprimir();
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{"No hay códigos del Flujo de Efectivo que imprimir."});
    EXPECT_FALSE(s.BaseTrabajo.hasTable(plugins::kTablaFlujo));
}

// The shipped layouts of the three grids show the columns of their lists, in list order.
TEST(FlujoDisenos, LosDisenosNombranLasColumnasDeSusListas) {
    const auto carpeta = std::filesystem::path(VORLAN_SOURCE_DIR) / "resources" / "layouts";
    const std::vector<std::string> conciliacion{"Codigo", "Nombre", "Signo", "Monto"};
    for (const auto& [archivo, campos] : {std::pair{"Flujo.grx", flujo::ColumnasLineas()},
                                          {"Flujo1.grx", flujo::ColumnasLineas()}, {"Flujo2.grx", conciliacion}})
        for (const char* nombre : {"Default", "Usuario"}) {
            std::vector<std::string> vistos;
            for (const auto& c : grid::CargarDiseno(carpeta / archivo, nombre).Columnas) vistos.push_back(c.DataField);
            EXPECT_EQ(vistos, campos) << archivo << " " << nombre;
        }
}

} // namespace
} // namespace vorlan::test
