// The report component on a real company-year database: the simplified journal from the main
// window's command, the vouchers of a type from the voucher list (on the viewer's text export),
// and the failures it reports.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "RFormato52/DiarioSimplificado.h"
#include "RFormato52/RFormato52.h"
#include "empresa.h"
#include "host/Despachador.h"
#include "pendientes/Impresion.h"
#include "report/salida.h"
#include "report/visor.h"
#include "shell/startup/ComandosPlugin.h"

using namespace vorlan;
namespace f52 = vorlan::plugins::formato52;

namespace {

// One journal line to insert. The fixtures fill it by position, so the order of the fields matters
// and a new one belongs at the end. A date left at 1980-01-01 plays the part of an empty date,
// which is how the tests describe a line that carries none.
struct Linea {
    std::string tipo, numero, cuenta;
    double debe = 0, haber = 0;
    std::string detalle;
    std::string fechaOperacion = "1980-01-01";
    std::string fechaDocumento = "1980-01-01";
    std::string auxiliar, tipoDoc, numeroDoc;
};

// Fixture that runs the report command without a visible window: the dialog hook set in SetUp
// takes the laid-out report into doc, and the helpers below read rows, page texts or the text
// export from it. A test inserts its lines first, then runs the command, then looks at doc.
class Componente : public test::EmpresaPendientes {
protected:
    // The base fixture must be set up first, because the rest uses its session, its database and
    // its print settings. The component is registered in this fixture's own registry, which each
    // test passes on when it runs a command.
    void SetUp() override {
        EmpresaPendientes::SetUp();
        prepararImpresion();
        plugins::registrarRFormato52(registro);
        // Stands in for running the dialog modally, so the command returns by itself instead of
        // waiting for a user. It is called while the window still exists, and all that a test
        // needs later has to be taken here.
        ui::modalDialogs() = [this](QDialog& d) {
            titulos.push_back(d.windowTitle().toStdString());
            auto* v = d.findChild<report::VisorReporte*>(QStringLiteral("CRViewer1"));
            ASSERT_TRUE(v);
            // The window opens on its first page; the report is taken once laid out to its end,
            // as printing or exporting from the window takes it.
            abiertaMaquetando = v->Maquetando();
            // Both opening values are read before the layout is completed; afterwards they could
            // no longer show that the window opened with only part of its pages.
            paginasAlAbrir = v->CantidadPaginas();
            v->CompletarMaquetacion();
            // The shared pointer keeps the report alive after the window that showed it is gone.
            doc = v->ReportSource();
            // Optional pictures for a person to look at: with the variable set to a path, the
            // window is saved there and the first page beside it with ".pagina.png" added. Without
            // it, nothing is shown or written.
            if (const char* captura = std::getenv("VORLAN_CAPTURA")) {
                // The window as the user sees it once it is on screen.
                d.show();
                // Pending events are handled before the grab, so that the picture holds the window
                // after its first layout and painting.
                QCoreApplication::processEvents();
                d.grab().save(captura);
                d.hide();
                report::ImagenPagina(*doc, 0, 110).save(QString::fromUtf8(captura) + QStringLiteral(".pagina.png"));
            }
        };
        const auto& a = s.ArchivosEmpresa;
        // The three two-digit accounts give the elements their names in the headings. Any rows
        // already there are deleted first, so that each account ends up once and with the name the
        // tests expect.
        s.BaseEmpresa.execute("DELETE FROM " + a[shell::tabla::Pl] + " WHERE Cuenta IN ('10', '40', '70')");
        for (auto [c, n] : {std::pair{"10", "EFECTIVO Y EQUIVALENTES DE EFECTIVO"}, std::pair{"40", "TRIBUTOS, CONTRAPRESTACIONES Y APORTES AL SISTEMA DE PENSIONES"},
                            std::pair{"70", "VENTAS"}})
            s.BaseEmpresa.execute("INSERT INTO " + a[shell::tabla::Pl] + " (Cuenta, Nombre) VALUES (?, ?)",
                                  {db::Value(c), db::Value(n)});
    }
    // The hook is global and its lambda holds this fixture's pointer, so it must be put back to
    // plain execution before the fixture is destroyed.
    void TearDown() override { ui::modalDialogs() = [](QDialog& d) { d.exec(); }; }

    // Writes the lines into the month's journal under period 05, which the report prints as April.
    // The same amount goes into the plain and the MN columns. ORDEN restarts at 1 on each call, so
    // all lines of one voucher should go in a single call to keep their order. Both dates must be
    // valid text, since the parsed results are dereferenced unchecked.
    void insertar(const std::vector<Linea>& lineas) {
        int orden = 0;
        for (const auto& l : lineas)
            s.BaseEmpresa.execute(
                "INSERT INTO " + s.ArchivoTrMes +
                    " (Tipo, Numero, TipoNumero, Mes, Cuenta, Auxiliar, Tipo_Documento, Numero_Documento, Fecha_Documento,"
                    " Fecha_Operacion, Detalle, Debe, Haber, DebeMN, HaberMN, Moneda, ORDEN) VALUES"
                    " (?, ?, ?, '05', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', ?)",
                {db::Value(l.tipo), db::Value(l.numero), db::Value(l.tipo + l.numero), db::Value(l.cuenta),
                 db::Value(l.auxiliar), db::Value(l.tipoDoc), db::Value(l.numeroDoc),
                 db::Value(*db::Date::parse(l.fechaDocumento)), db::Value(*db::Date::parse(l.fechaOperacion)),
                 db::Value(l.detalle), db::Value(db::Currency::fromDouble(l.debe)),
                 db::Value(db::Currency::fromDouble(l.haber)), db::Value(db::Currency::fromDouble(l.debe)),
                 db::Value(db::Currency::fromDouble(l.haber)), db::Value(++orden)});
    }

    // The printed rows of the report, each as its cells' texts; an amount cell of the element
    // columns is written "D<n>=" or "H<n>=" before its text.
    std::vector<std::vector<std::string>> filas() const {
        std::vector<std::vector<std::string>> r;
        if (!doc) return r;
        for (const auto& fila : doc->filas) {
            std::vector<std::string> t;
            for (const auto& c : fila) {
                std::string texto = c.texto;
                // Element columns start at x = 84 and are 38.5 wide, with the debit at the
                // column's start and the credit 19.5 further on. A cell at x = 142 gives desde =
                // 58, n = floor(1.5) + 1 = 2 and dentro = 58 - 38.5 = 19.5, so it is tagged "H2=".
                // These numbers must follow the report's layout if it changes.
                const double desde = c.x - 84;
                const int n = static_cast<int>(std::floor(desde / 38.5)) + 1;
                const double dentro = desde - (n - 1) * 38.5;
                // The cast is needed because a UTF-8 byte of an accented letter can be negative as
                // a char, which isdigit does not accept. Texts that do not begin with a digit keep
                // their form even when they stand in a column.
                const bool cifra = !c.texto.empty() && std::isdigit(static_cast<unsigned char>(c.texto[0]));
                // Positions are compared with a small tolerance because they are computed in
                // floating point. Cells left of the first element column give a negative desde and
                // stay untagged.
                if (desde >= 0 && cifra && (std::abs(dentro) < 0.01 || std::abs(dentro - 19.5) < 0.01))
                    texto = (dentro < 1 ? "D" : "H") + std::to_string(n) + "=" + texto;
                t.push_back(texto);
            }
            r.push_back(std::move(t));
        }
        return r;
    }
    // The first printed row whose first cell is `inicio`; empty when none.
    std::vector<std::string> fila(const std::string& inicio) const {
        // The first cell must match in full, so asking for "TOTALES" cannot return the row of the
        // period's total.
        for (const auto& f : filas())
            if (!f.empty() && f.front() == inicio) return f;
        return {};
    }
    // Compares whole texts, not parts: "60" matches a heading but not an amount such as "60.00".
    // The report must have been taken already, and a page index out of range throws.
    bool paginaTiene(std::size_t pagina, const std::string& texto) const {
        for (const auto& t : doc->paginas.at(pagina).trazos)
            if (t.texto == texto) return true;
        return false;
    }
    // Exports the report as the viewer would and returns the file's content. Reading in binary
    // keeps the bytes as they were written, without newline translation.
    std::string textoExportado() const {
        const auto archivo = tmp / "exportado.txt";
        report::ExportarTexto(*doc, archivo);
        std::ifstream in(archivo, std::ios::binary);
        std::stringstream t;
        t << in.rdbuf();
        return t.str();
    }
    static bool contiene(const std::string& t, const std::string& parte) { return t.find(parte) != std::string::npos; }

    common::RegistroPlugins registro;
    std::vector<std::string> titulos;
    // Null until a report window opens, which is how the tests tell that none was shown. A test
    // that runs several commands has to reset it in between.
    std::shared_ptr<const report::Documento> doc;
    bool abiertaMaquetando = false;
    int paginasAlAbrir = 0;
};

// Two vouchers over three elements: a cash sale and a credit note whose first line has no
// description and whose voucher date is empty.
const std::vector<Linea> kDosVouchers = {
    {"005", "000001", "1041101", 1234567.89, 0, "Venta al contado", "2024-04-03"},
    {"005", "000001", "4011101", 0, 234567.89, "IGV de la venta", "2024-04-03"},
    {"005", "000001", "7011101", 0, 1000000, "Venta", "2024-04-03"},
    {"006", "000002", "7011101", 100, 0, "", "1980-01-01", "2024-04-20"},
    {"006", "000002", "4011101", 18, 0, "Nota de crédito 001", "1980-01-01", "2024-04-22"},
    {"006", "000002", "4011102", 0.01, 0, "Redondeo", "1980-01-01", "2024-04-22"},
    {"006", "000002", "1041101", 0, 118.01, "Devolución", "1980-01-01", "2024-04-22"},
};

} // namespace

TEST_F(Componente, ElDiarioSimplificadoDelMenuLlevaCadaVoucherPorElementoConSusTotales) {
    insertar(kDosVouchers);
    s.ClaveBase = "clave-secreta";
    const app::Comando* c = app::BuscarComando("Formato_5_2");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->destino, "RFormato52");
    // The component reads the open databases: it opens no file of its own.
    const auto p = shell::ParametrosPlugin(s, *c, nullptr);
    EXPECT_FALSE(p.AbrirBaseDatos);
    EXPECT_EQ(p.tiReporte, 5052);

    // The dialog hook runs inside this call, so titulos and doc are already filled when it
    // returns.
    EXPECT_EQ(shell::EjecutarComandoPlugin(s, *c, nullptr, {}, registro), common::ResultadoPlugin::Ejecutado);
    EXPECT_TRUE(guion.boxes().empty());
    ASSERT_TRUE(doc);
    ASSERT_EQ(titulos, std::vector<std::string>{plugins::kTituloDiarioSimplificado});
    // Three elements fit on one sheet, so both vouchers and all the totals share a page.
    ASSERT_EQ(doc->paginas.size(), 1u);
    // The name of element 40 is looked for as two texts because the heading splits it: "TRIBUTOS,
    // CONTRAPRESTACIONES Y APORTES" is exactly 38 characters, and the rest goes on the second
    // line.
    for (const char* t : {"FORMATO 5.2: LIBRO DIARIO DE FORMATO SIMPLIFICADO", "PERIODO: ABRIL DEL 2024",
                          "RUC: 20100000001", "10", "40", "70", "EFECTIVO Y EQUIVALENTES DE EFECTIVO", "VENTAS",
                          "TRIBUTOS, CONTRAPRESTACIONES Y APORTES", "AL SISTEMA DE PENSIONES",
                          "APELLIDOS Y NOMBRES, DENOMINACIÓN O RAZÓN SOCIAL: Empresa de Prueba"})
        EXPECT_TRUE(paginaTiene(0, t)) << t;
    // One row per voucher; the lines of one element add up (40: 18.00 + 0.01).
    EXPECT_EQ(fila("005-000001"), (std::vector<std::string>{"005-000001", "03/04/2024", "Venta al contado",
                                                            "D1=1,234,567.89", "H2=234,567.89", "H3=1,000,000.00"}));
    // This voucher has no operation date, so its earliest document date, 20/04, is printed rather
    // than 22/04. Its first line has no description, so the text comes from the second. The
    // columns follow the elements 10, 40 and 70, whatever the order of the lines.
    EXPECT_EQ(fila("006-000002"), (std::vector<std::string>{"006-000002", "20/04/2024", "Nota de crédito 001",
                                                            "H1=118.01", "D2=18.01", "D3=100.00"}));
    // The totals keep debit and credit apart in each element instead of netting them: element 10
    // shows 1,234,567.89 and 118.01.
    EXPECT_EQ(fila("TOTALES"), (std::vector<std::string>{"TOTALES", "D1=1,234,567.89", "H1=118.01", "D2=18.01",
                                                         "H2=234,567.89", "D3=100.00", "H3=1,000,000.00"}));
    // Debit is 1,234,567.89 + 100.00 + 18.00 + 0.01 and credit is 234,567.89 + 1,000,000.00 +
    // 118.01; both come to 1,234,685.90.
    EXPECT_EQ(fila("TOTAL DEL PERIODO (todas las cuentas)"),
              (std::vector<std::string>{"TOTAL DEL PERIODO (todas las cuentas)", "DEBE", "1,234,685.90", "HABER",
                                        "1,234,685.90"}));
    // Counts vouchers, not the seven journal lines.
    EXPECT_EQ(fila("Operaciones del periodo:"), (std::vector<std::string>{"Operaciones del periodo:", "2"}));
    EXPECT_FALSE(s.BaseTrabajo.hasTable(plugins::kTablaDiarioSimplificado));   // dropped once shown
}

// Checks the split into sheets twice, first in the work table and then in the printed pages. A
// sheet holds five elements, so seven take two sheets: 10, 12, 20, 40 and 42 on the first, 60 and
// 70 on the second.
TEST_F(Componente, MasDeCincoElementosPasanAOtraHojaConSusTotales) {
    std::vector<Linea> lineas;
    const char* cuentas[] = {"1041101", "1212101", "2011101", "4011101", "4212101", "6011101", "7011101"};
    // Even positions are debits of 10, 30, 50 and 70, odd ones credits of 20, 40 and 60. The
    // amounts all differ, so a value in the wrong column is noticed. The voucher does not balance,
    // and the book is expected to take it as it is.
    for (int i = 0; i < 7; ++i)
        lineas.push_back({"005", "000001", cuentas[i], i % 2 ? 0.0 : 10.0 * (i + 1), i % 2 ? 10.0 * (i + 1) : 0.0,
                          "Asiento de siete elementos", "2024-04-30"});
    insertar(lineas);
    const auto libro = f52::LeerDiarioSimplificado(s.BaseEmpresa, s.ArchivoTrMes, s.ArchivosEmpresa[shell::tabla::Vo],
                                                   s.ArchivosEmpresa[shell::tabla::Pl]);
    EXPECT_EQ(libro.elementos, (std::vector<std::string>{"10", "12", "20", "40", "42", "60", "70"}));
    f52::GrabarDiarioSimplificado(s.BaseTrabajo, "xCtbPrueba52", libro);
    // The table has one row per voucher and sheet; NroFila gives the printing order, so the
    // voucher's first sheet is read first.
    auto st = s.BaseTrabajo.prepare("SELECT Hoja, Ultima, E1, E2, E3, D1, H2, TDebe, THaber FROM xCtbPrueba52 ORDER BY NroFila");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnInt(0), 1);
    // Ultima is 1 only on the row of the last sheet, here the second.
    EXPECT_EQ(st.columnInt(1), 0);
    EXPECT_EQ(st.columnText(2), "10");
    EXPECT_EQ(st.columnCurrency(5), db::Currency::fromUnits(10));
    EXPECT_EQ(st.columnCurrency(6), db::Currency::fromUnits(20));
    EXPECT_EQ(st.columnCurrency(7), db::Currency());   // the period's total goes on the last sheet only
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnInt(0), 2);
    EXPECT_EQ(st.columnInt(1), 1);
    // The positions start again at E1 on every sheet: element 60, sixth in the book, is the first
    // of sheet 2.
    EXPECT_EQ(st.columnText(2), "60");
    EXPECT_EQ(st.columnText(3), "70");
    // Positions beyond the sheet's last element hold an empty text.
    EXPECT_EQ(st.columnText(4), "");
    // The total on the last sheet covers the whole voucher, 160 debit and 120 credit, not just the
    // elements 60 and 70 shown on it.
    EXPECT_EQ(st.columnCurrency(7), db::Currency::fromUnits(10 + 30 + 50 + 70));
    EXPECT_EQ(st.columnCurrency(8), db::Currency::fromUnits(20 + 40 + 60));
    EXPECT_FALSE(st.step());

    // In the report each sheet starts a page headed by its own elements.
    EXPECT_EQ(shell::EjecutarComandoPlugin(s, *app::BuscarComando("Formato_5_2"), nullptr, {}, registro),
              common::ResultadoPlugin::Ejecutado);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->paginas.size(), 2u);
    // The window was shown with its first page before the second was laid out.
    EXPECT_TRUE(abiertaMaquetando);
    // Only the first page existed when the window opened; the second appeared once the hook
    // completed the layout.
    EXPECT_EQ(paginasAlAbrir, 1);
    EXPECT_TRUE(paginaTiene(0, "42"));
    EXPECT_FALSE(paginaTiene(0, "60"));
    EXPECT_TRUE(paginaTiene(1, "60"));
    EXPECT_TRUE(paginaTiene(1, "70"));
    EXPECT_TRUE(paginaTiene(1, "Hoja de cuentas 2"));
}

// The book read in one pass over the lines equals the grouping statements' book: descriptions
// found by line order (a NULL order first, blank ones passed over), dates before 1980 left out,
// accounts with blanks at their ends and a non-ASCII first character, elements whose amounts
// add up to nothing dropped, NULL amounts, a type without a name; and lines of one voucher
// whose keys differ only in case, which the statements group.
TEST_F(Componente, LaLecturaEnUnaPasadaEsLaDeLasConsultasDeAgrupacion) {
    // Two readers of the same book are compared on awkward data, and the one-pass result is also
    // checked against fixed values, so that an error shared by both would still show.
    const auto& a = s.ArchivosEmpresa;
    // The blanks around the name are deliberate: it serves as a description further down and is
    // expected trimmed. Type 099 is left for the case without a name.
    s.BaseEmpresa.execute("INSERT INTO " + a[shell::tabla::Vo] + " (Codigo, Nombre) VALUES ('066', '  Notas de crédito ')");
    // Unlike Linea, this can hold a NULL order or amount, and TipoNumero is given apart instead of
    // being joined from its two parts.
    struct L {
        const char *tipo, *numero, *tipoNumero, *cuenta, *detalle;
        std::optional<long long> orden;
        const char *fechaOperacion, *fechaDocumento;
        std::optional<double> debe, haber;
    };
    // Voucher 005: element 40 has debits 5 - 5 = 0 but a credit of 5, so it stays, while its line
    // on 70 has no amount and adds nothing. Voucher 066: no line has a description, and the line
    // without an account brings no element. Voucher 099: 3 - 3 = 0 removes element 12 from the
    // voucher and from the book's list, yet the voucher itself remains.
    const std::vector<L> comunes = {
        {"005", "000010", "005000010", " 1041101 ", "   ", 3, "1979-12-31", "2024-04-01", 10, 0},
        {"005", "000010", "005000010", "4011101", "Segunda", 2, "2024-04-05", "2024-04-01", 5, 5},
        {"005", "000010", "005000010", "4011102", " Sin orden ", std::nullopt, "2024-04-02", "1980-01-01", -5, 0},
        {"005", "000010", "005000010", "ñ1", "Otra", 1, "1980-01-01", "2024-04-03", 0, 7.5},
        {"005", "000010", "005000010", "7011101", "", 0, "1980-01-01", "1980-01-01", 0, std::nullopt},
        {"066", "000011", "066000011", "7011101", "", 1, "1980-01-01", "2024-04-22", 100, 0},
        {"066", "000011", "066000011", "", "", 2, "1980-01-01", "2024-04-20", 1, 0},
        {"066", "000011", "066000011", "1041101", " ", 3, "1980-01-01", "1979-05-01", std::nullopt, 100},
        {"099", "000001", "099000001", "1212101", "", 1, "2024-04-09", "2024-04-09", 3, 0},
        {"099", "000001", "099000001", "1212101", "", 2, "2024-04-09", "2024-04-09", -3, 0},
    };
    // Replaces the month's lines rather than adding to them, so each set is read on its own.
    // Missing orders and amounts are written as NULL, not as zero, because the two readers must
    // agree on NULL as well.
    auto escribir = [&](const std::vector<L>& lineas) {
        s.BaseEmpresa.execute("DELETE FROM " + s.ArchivoTrMes);
        for (const auto& l : lineas) {
            auto monto = [](std::optional<double> m) { return m ? db::Value(db::Currency::fromDouble(*m)) : db::Value::null(); };
            s.BaseEmpresa.execute("INSERT INTO " + s.ArchivoTrMes +
                                      " (Tipo, Numero, TipoNumero, Mes, Cuenta, Detalle, ORDEN, Fecha_Operacion, Fecha_Documento, DebeMN,"
                                      " HaberMN) VALUES (?, ?, ?, '05', ?, ?, ?, ?, ?, ?, ?)",
                                  {db::Value(l.tipo), db::Value(l.numero), db::Value(l.tipoNumero), db::Value(l.cuenta),
                                   db::Value(l.detalle), l.orden ? db::Value(*l.orden) : db::Value::null(),
                                   db::Value(l.fechaOperacion), db::Value(l.fechaDocumento), monto(l.debe), monto(l.haber)});
        }
    };
    // Flattens a book into text, so that one comparison covers elements, names, vouchers and
    // amounts and a failure shows where they part. The lookup with at throws when a listed element
    // has no entry among the names, so a reader must supply one even for an element the chart does
    // not name.
    auto texto = [](const f52::DiarioSimplificado& d) {
        std::ostringstream o;
        for (const auto& e : d.elementos) o << e << "=" << d.nombres.at(e) << ";";
        for (const auto& op : d.operaciones) {
            o << "\n" << op.tipoNumero << "|" << op.correlativo << "|" << op.fecha.iso() << "|" << op.glosa;
            for (const auto& [e, m] : op.importes) o << "|" << e << ":" << m.first.toPlain(4) << "/" << m.second.toPlain(4);
        }
        return o.str();
    };
    // Reads the same lines in both ways, requires equal books and returns the one-pass book for
    // closer checks.
    auto mismoLibro = [&] {
        const auto una = f52::LeerDiarioSimplificado(s.BaseEmpresa, s.ArchivoTrMes, a[shell::tabla::Vo], a[shell::tabla::Pl]);
        const auto consultas = f52::LeerDiarioSimplificadoPorConsultas(s.BaseEmpresa, s.ArchivoTrMes, a[shell::tabla::Vo], a[shell::tabla::Pl]);
        EXPECT_EQ(texto(una), texto(consultas));
        return una;
    };
    escribir(comunes);
    const auto libro = mismoLibro();
    ASSERT_EQ(libro.operaciones.size(), 3u);
    // The line with a NULL order comes before orders 0 and 1, and its text is trimmed.
    EXPECT_EQ(libro.operaciones[0].glosa, "Sin orden");
    // The later of the voucher's two usable operation dates, 2 and 5 April; the 1979 one does not
    // count.
    EXPECT_EQ(libro.operaciones[0].fecha.iso(), "2024-04-05");
    // With every description blank, the name of the voucher's type is used, trimmed.
    EXPECT_EQ(libro.operaciones[1].glosa, "Notas de crédito");
    // No operation date here, so the earliest usable document date is taken: 20 April, from the
    // second line, and not the 1979 date of the third.
    EXPECT_EQ(libro.operaciones[1].fecha.iso(), "2024-04-20");
    EXPECT_EQ(libro.operaciones[2].glosa, "");
    EXPECT_EQ(libro.operaciones[2].importes.size(), 0u);
    // The account "ñ1" gives a whole two-character element although it takes three bytes; cutting
    // by bytes would split off the 1.
    EXPECT_EQ(libro.elementos, (std::vector<std::string>{"10", "40", "70", "ñ1"}));

    // Only the agreement of both readers is checked for the two keys that differ in case, not a
    // fixed result.
    auto otras = comunes;
    otras.push_back({"007", "00001a", "00700001a", "1041101", "Minúscula", 1, "2024-04-10", "2024-04-10", 1, 0});
    otras.push_back({"007", "00001A", "00700001A", "4011101", "Mayúscula", 2, "2024-04-11", "2024-04-11", 0, 1});
    escribir(otras);
    mismoLibro();
}

// In both situations the command still returns Ejecutado, so that result does not mean a report
// was shown; the message box and the null doc tell them apart.
TEST_F(Componente, UnPeriodoSinVouchersOUnaDefinicionFaltanteSeInforman) {
    const app::Comando& c = *app::BuscarComando("Formato_5_2");
    EXPECT_EQ(shell::EjecutarComandoPlugin(s, c, nullptr, {}, registro), common::ResultadoPlugin::Ejecutado);
    EXPECT_FALSE(doc);
    ASSERT_EQ(guion.boxes().size(), 1u);
    EXPECT_EQ(guion.boxes()[0].title, "Información");
    // Boxes accumulate, so the first message is cleared before the second run is expected to leave
    // exactly one.
    guion.clear();

    insertar(kDosVouchers);
    // The journal now has vouchers, so the missing report definition is the one thing left to
    // fail.
    std::filesystem::remove(s.CarpetaInstalacion / "Report Files" / "LibroDiarioSimplificado.rpt");
    EXPECT_EQ(shell::EjecutarComandoPlugin(s, c, nullptr, {}, registro), common::ResultadoPlugin::Ejecutado);
    EXPECT_FALSE(doc);
    ASSERT_EQ(guion.boxes().size(), 1u);
    EXPECT_EQ(guion.boxes()[0].title.rfind("Error", 0), 0u) << guion.boxes()[0].title;
    // The work table must not stay behind when the report fails after the data was prepared.
    EXPECT_FALSE(s.BaseTrabajo.hasTable(plugins::kTablaDiarioSimplificado));
}

namespace {

// What one voucher type should print: texts that must and must not appear in the export, the
// number of pages and the number of warning boxes.
struct CasoLista {
    const char* tipo;
    std::vector<std::string> presentes, ausentes;
    std::size_t paginas;
    std::size_t avisos;   // warning boxes: vouchers without bank line
};

} // namespace

TEST_F(Componente, LaListaImprimeLosVouchersDelTipoEnSuFormato) {
    tiposDeImpresion();
    // The same payment is entered under each type, so the differences in the output come from the
    // type's format. Type 024 gets only this voucher, enough to show that an empty report is not
    // due to missing data.
    for (const char* tipo : {"021", "022", "023", "024"})
        insertar({{tipo, "000001", "4212101", 380, 0, "Pago factura 555", "2024-04-12", "2024-04-12", "2010", "01", "555"},
                  {tipo, "000001", "1041101", 0, 380, "Cheque a Comercial Lima", "2024-04-12", "2024-04-12", "2010", "81", "00045"}});
    // A second voucher of each type: paid by a transfer (type 87), so without a bank line.
    for (const char* tipo : {"021", "022", "023"})
        insertar({{tipo, "000002", "4212101", 75, 0, "Pago factura 777", "2024-04-15", "2024-04-15", "2010", "01", "777"},
                  {tipo, "000002", "1041101", 0, 75, "Transferencia", "2024-04-15", "2024-04-15", "2010", "87", "9"}});

    // The second voucher's texts show whether it was printed: 021 lists both, while 022 and 023
    // leave it out with one warning. "75.00" is its amount, so its absence means that no cheque
    // was made for it.
    const std::vector<CasoLista> casos = {
        // The voucher report: both vouchers, each on its own page numbered within its voucher.
        {"021", {"Pago factura 555", "Pago factura 777", "Egresos 021", "ABRIL DEL 2024"}, {}, 2, 0},
        // The bank-payment voucher and the cheque: only the voucher with a bank line.
        {"022", {"VOUCHER DE EGRESO", "Banco Andino", "193-222", "Comercial Lima", "12-04-2024"}, {"Pago factura 777"}, 1, 1},
        {"023", {"380.00", "12      04      2024", "Comercial Lima"}, {"75.00"}, 1, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        // Without clearing both, the report or the warnings of the previous type could satisfy the
        // checks of this one.
        doc.reset();
        guion.clear();
        EXPECT_EQ(vouchers::pendientes::ImprimirListaVouchers(s, c.tipo, registro, nullptr),
                  common::ResultadoPlugin::Ejecutado);
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->paginas.size(), c.paginas);
        const std::string texto = textoExportado();
        for (const auto& t : c.presentes) EXPECT_TRUE(contiene(texto, t)) << t << "\n" << texto;
        for (const auto& t : c.ausentes) EXPECT_FALSE(contiene(texto, t)) << t << "\n" << texto;
        // Stops the test on a mismatch, because the first box is read right after.
        ASSERT_EQ(guion.boxes().size(), c.avisos);
        if (c.avisos) {
            // The warning has to name the voucher left out, for example 022-000002.
            EXPECT_TRUE(contiene(guion.boxes()[0].text, std::string(c.tipo) + "-000002")) << guion.boxes()[0].text;
        }
        // Every voucher keeps its own page count.
        for (std::size_t i = 0; i < doc->paginas.size() && std::string(c.tipo) == "021"; ++i)
            EXPECT_TRUE(paginaTiene(i, "Página 1 de 1")) << i;
    }
    // A type whose format prints nothing: no report, and the user is told.
    doc.reset();
    guion.clear();
    EXPECT_EQ(vouchers::pendientes::ImprimirListaVouchers(s, "024", registro, nullptr), common::ResultadoPlugin::Ejecutado);
    EXPECT_FALSE(doc);
    ASSERT_EQ(guion.boxes().size(), 1u);
    EXPECT_TRUE(contiene(guion.boxes()[0].text, "024")) << guion.boxes()[0].text;
}

// A heading line holds 38 characters. The long name is cut at the last blank that fits, after 35
// characters, and that blank is dropped. A word of 41 characters has no blank to use, so it is cut
// at 38 and leaves "XYZ". The accented case is 38 characters but 39 bytes, so counting bytes would
// split it wrongly.
TEST(NombreDeElemento, SeParteEnDosLineasDeEncabezadoPorUnBlanco) {
    struct Caso {
        std::string nombre, linea1, linea2;
    } casos[] = {
        {"VENTAS", "VENTAS", ""},
        {"EFECTIVO Y EQUIVALENTES DE EFECTIVO", "EFECTIVO Y EQUIVALENTES DE EFECTIVO", ""},
        {"GANANCIA POR MEDICIÓN DE ACTIVOS NO FINANCIEROS AL VALOR RAZONABLE",
         "GANANCIA POR MEDICIÓN DE ACTIVOS NO", "FINANCIEROS AL VALOR RAZONABLE"},
        // A line's characters exactly, the accent counting as one.
        {"ÁBCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJ ABCDE", "ÁBCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJ ABCDE", ""},
        {"ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHXYZ", "ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGH", "XYZ"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(f52::DosLineas(c.nombre), std::make_pair(c.linea1, c.linea2)) << c.nombre;
}
