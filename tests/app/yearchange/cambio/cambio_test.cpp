// The year change on the posted year 2024: the window's load (which only reads), its boxes and
// marks, the recovery demand, the held tables and files, and the driver that makes 2025 all or
// nothing around the passing handed to it.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <fstream>
#include <sys/mount.h>

#include "app/walk/recorrido.h"
#include "datos_publicados.h"
#include "disco_pequeno.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0INDEX/Reindexado.h"
#include "database/TablasEmpresa.h"
#include "yearchange/cambio/CambiodeAno.h"
#include "empresa_contable.h"
#include "host/Herramientas.h"
#include "principal_prueba.h"
#include "shell/startup/Entorno.h"
#include "shell/startup/Inicio.h"
#include "session/ParametrosSesion.h"
#include "ui_CambiodeAno.h"

namespace vorlan::test {
namespace {

namespace fs = std::filesystem;
using yearchange::CambiarAnio;
using yearchange::CambiodeAno;
using yearchange::FuncionTraspaso;
using yearchange::PedidoTraspaso;
using yearchange::ResultadoTraspaso;

const char* const kProcesoCompleto = "Proceso completo.";
const char* const kEnUso = "La Base de Datos a ser actualizada está siendo usada.";

std::string bytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

bool contiene(const std::vector<std::string>& textos, const std::string& parte) {
    for (const auto& t : textos)
        if (t.find(parte) != std::string::npos) return true;
    return false;
}

class CambioAnio : public EmpresaContable {
protected:
    fs::path destino() const { return s.CarpetaDatos / ("D" + std::string(kCodigo) + "25.db"); }
    // Whether a working file (or its journal) of a run is left in the data folder.
    bool quedanTemporales() const {
        for (const auto& f : fs::directory_iterator(s.CarpetaDatos))
            if (f.path().filename().string().find(".nuevo") != std::string::npos) return true;
        return false;
    }

    // The passing as it would write: one opening line into the working file.
    FuncionTraspaso escribe() {
        return [this](shell::Sesion&, db::Database& nueva, const PedidoTraspaso& p, const yearchange::AvanceTraspaso& a) {
            pedidos.push_back(p);
            archivos.push_back(nueva.path());
            if (a) a("Saldos de Apertura", 1, 1);
            nueva.execute("INSERT INTO Tr012025 (Tipo, Numero, Cuenta) VALUES ('001', '000001', '1041')");
            return ResultadoTraspaso{true, {}, {}};
        };
    }
    // A passing that fails after writing (its bank step), by answer or by exception.
    FuncionTraspaso falla(bool lanza) {
        return [this, lanza](shell::Sesion&, db::Database& nueva, const PedidoTraspaso& p,
                             const yearchange::AvanceTraspaso&) -> ResultadoTraspaso {
            pedidos.push_back(p);
            nueva.execute("INSERT INTO Tr012025 (Tipo, Numero, Cuenta) VALUES ('001', '000001', '1041')");
            if (lanza) throw std::runtime_error("Fallo en Bancos");
            return ResultadoTraspaso{false, "Fallo en Bancos", {}};
        };
    }
    std::unique_ptr<CambiodeAno> ventana(FuncionTraspaso f) {
        auto v = std::make_unique<CambiodeAno>(s, std::move(f));
        return v;
    }
    // Shows the window and lets its activation run; answers whether it closed itself.
    bool mostrarYActivar(CambiodeAno& v) {
        v.show();
        EsperarHasta([&] { return !v.isVisible(); }, [] { QApplication::processEvents(); },
                     std::chrono::milliseconds(300));
        return !v.isVisible();
    }
    std::int64_t filas(db::Database& d, const std::string& tabla) {
        return d.scalar("SELECT COUNT(*) FROM " + db::quoteName(tabla))->toInt();
    }
    QCheckBox* caja(CambiodeAno& v, int i) { return v.findChild<QCheckBox*>(QStringLiteral("chkIndexados_%1").arg(i)); }
    bool marca(CambiodeAno& v, int i) {
        return !v.findChild<QLabel*>(QStringLiteral("Image1_%1").arg(i))->pixmap().isNull();
    }
    // Makes 2025 once through the driver, with the auxiliaries passed too.
    void anoSiguienteExistente() {
        PedidoTraspaso p;
        p.anioSiguiente = "2025";
        auto r = CambiarAnio(s, p, [](shell::Sesion& ss, db::Database& nueva, const PedidoTraspaso&,
                                      const yearchange::AvanceTraspaso&) {
            ss.GestorBases->CopyStructCTB(ss.BaseEmpresa, nueva, "Au2024", "Au2025", true, 7);
            nueva.execute("INSERT INTO Au2025 (Auxiliar, Nombre) VALUES ('20100000009', 'Proveedor')");
            nueva.execute("INSERT INTO Tr012025 (Tipo, Numero, Cuenta) VALUES ('001', '000001', '1041')");
            return ResultadoTraspaso{true, {}, {}};
        });
        ASSERT_TRUE(r.completo) << r.error << " enUso " << r.enUso;
    }

    std::vector<PedidoTraspaso> pedidos;
    std::vector<fs::path> archivos;
};

TEST_F(CambioAnio, LoadOnlyReadsAndCancelMakesNoFile) {
    s.BaseEmpresa.execute("DELETE FROM Ag2024");
    std::vector<fs::path> antes;
    for (const auto& f : fs::directory_iterator(s.CarpetaDatos)) antes.push_back(f.path());

    auto v = ventana(escribe());
    EXPECT_FALSE(v->CerrarAlActivar());
    EXPECT_EQ(v->windowTitle().toStdString(), "Copiado de Archivos al siguiente Ejercicio Apertura 2025");
    EXPECT_EQ(v->ui->Label5_1->text().toStdString(), "En 2025");
    EXPECT_EQ(v->ui->Label1->text().toStdString(), "Transacciones a Procesar :0");
    EXPECT_EQ(v->ui->Label2->text().toStdString(), "0% Completado");
    EXPECT_EQ(v->ui->PgrsBarAll->maximum(), 8);
    // Groups with rows in 2024 are offered and ticked; an empty one is not; box 9 is offered
    // unticked; no next year yet, so no mark. The 2020 chart box belongs to 2019 only.
    for (int i : {0, 2, 4, 8}) {
        EXPECT_TRUE(caja(*v, i)->isEnabled()) << i;
        EXPECT_TRUE(caja(*v, i)->isChecked()) << i;
    }
    EXPECT_FALSE(caja(*v, 7)->isEnabled());
    EXPECT_FALSE(caja(*v, 7)->isChecked());
    EXPECT_TRUE(caja(*v, 9)->isEnabled());
    EXPECT_FALSE(caja(*v, 9)->isChecked());
    for (int i = 0; i <= 8; ++i) EXPECT_FALSE(marca(*v, i)) << i;
    EXPECT_TRUE(v->ui->chkPlandeCuentas->isHidden());

    EXPECT_FALSE(mostrarYActivar(*v));   // balances up to date: it stays open
    v->ui->cmdStandard_1->click();
    EXPECT_EQ(v->result(), QDialog::Rejected);
    EXPECT_TRUE(pedidos.empty());
    std::vector<fs::path> despues;
    for (const auto& f : fs::directory_iterator(s.CarpetaDatos)) despues.push_back(f.path());
    EXPECT_EQ(despues.size(), antes.size());
    EXPECT_FALSE(fs::exists(destino()));
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
}

// Each access letter names one box, with and without grouping codes (the groupings' box enabled
// or not): Alt+U is the auxiliaries'.
TEST_F(CambioAnio, CadaLetraEsDeUnaSolaCaja) {
    std::vector<std::string> compartidas;
    for (bool agrupaciones : {false, true}) {
        s.BaseEmpresa.execute("DELETE FROM Ag2024");
        if (agrupaciones) s.BaseEmpresa.execute("INSERT INTO Ag2024 (Codigo, Nombre, Longitud) VALUES ('V', 'Ventas', 1)");
        auto v = ventana(escribe());
        ASSERT_FALSE(v->CerrarAlActivar());
        v->show();
        QApplication::processEvents();
        EXPECT_EQ(caja(*v, 7)->isEnabled(), agrupaciones);
        for (const std::string& l : LetrasCompartidas(v.get()))
            compartidas.push_back(std::string(agrupaciones ? "con" : "sin") + " agrupaciones: " + l);
        v->ui->cmdStandard_1->click();
    }
    EXPECT_EQ(compartidas, std::vector<std::string>{});
}

TEST_F(CambioAnio, ExistingNextYearMarksItsGroups) {
    ASSERT_NO_FATAL_FAILURE(anoSiguienteExistente());
    auto v = ventana(escribe());
    ASSERT_FALSE(v->CerrarAlActivar());
    // Auxiliaries and the opening journal hold rows in 2025: marked, offered, unticked.
    for (int i : {0, 8}) {
        EXPECT_TRUE(marca(*v, i)) << i;
        EXPECT_TRUE(caja(*v, i)->isEnabled()) << i;
        EXPECT_FALSE(caja(*v, i)->isChecked()) << i;
    }
    EXPECT_FALSE(marca(*v, 2));
    EXPECT_TRUE(caja(*v, 2)->isChecked());
}

TEST_F(CambioAnio, Year2019OffersTheChartUpdate) {
    s.AnoProceso = "2019";
    auto v = ventana(escribe());
    ASSERT_FALSE(v->CerrarAlActivar());
    EXPECT_EQ(v->AnoSiguiente(), "2020");
    EXPECT_FALSE(v->ui->chkPlandeCuentas->isHidden());
    EXPECT_TRUE(v->ui->chkPlandeCuentas->isChecked());
    v->ui->cmdStandard_0->click();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_TRUE(pedidos[0].planDeCuentas2020);
}

TEST_F(CambioAnio, StaleBalancesDemandARecoveryUnlessThePlanTypeIsNot0) {
    ASSERT_EQ(s.BaseEmpresa.execute("UPDATE Gr SET Nombre = '11011111111111' WHERE PrefijoCodigo = 'VR999999'"), 1);
    s.BaseEmpresa.execute("UPDATE Sa2024 SET Febrero_Debe = Febrero_Debe + 1000000 WHERE Cuenta = '1212' AND Tipo = '01'");
    {
        auto v = ventana(escribe());
        EXPECT_TRUE(mostrarYActivar(*v));
        ASSERT_EQ(msgs.boxes().size(), 1u);
        EXPECT_EQ(msgs.boxes()[0].text, "El sistema requiere se haga una Recuperación de Saldos, previo al Reporte. "
                                        "Periodo Febrero.\nOpción Recuperación de Saldos del Menú de Utilitarios.");
        EXPECT_EQ(msgs.boxes()[0].title, "Error");
    }
    msgs.clear();
    s.TipoPlan = 1;
    auto v = ventana(escribe());
    EXPECT_FALSE(mostrarYActivar(*v));
    EXPECT_TRUE(msgs.texts().empty());
}

// April's national line posted at 3.70 (100.00 in foreign currency), the rate table then 3.71:
// the re-indexer's journal pass re-rates it to 99.73 without posting, and the year change asks for
// the recovery of April and closes, whatever the month's sums.
TEST_F(CambioAnio, AMonthTheReindexerReRatedDemandsARecovery) {
    auto& b = s.BaseEmpresa;
    const auto fecha = *db::Date::make(2024, 4, 22);
    const auto tasa = [&](double t) {
        b.execute("DELETE FROM Ca WHERE Fecha = ?1", {db::Value(fecha)});
        b.execute("INSERT INTO Ca (Fecha, Compra, Venta) VALUES (?1, ?2, ?2)", {db::Value(fecha), db::Value(t)});
    };
    tasa(3.70);
    contable::Asentador a(s);
    a.periodo("05");
    a.dia(22);
    ASSERT_TRUE(a.voucher("006", "000088", {a.linea("1041", "370.00", "0"), a.linea("4699", "0", "370.00")}));
    s.MesProceso = "05";
    shell::InitTableNames(s);
    ASSERT_EQ(plugins::Archivodb().IsOkVerificandoSaldosAnual(b, 5, "2024"), 0);
    tasa(3.71);
    const auto r = plugins::indexado::Reordenar(b, s.BaseSistemaLocal, 12, "Tr052024",
                                                plugins::indexado::ContextoDe(shell::ParametrosSesion(s, nullptr)));
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(b.scalar("SELECT DebeME FROM Tr052024 WHERE TipoNumero = '006000088' AND trim(Cuenta) = '1041'")->toCurrency(),
              *db::Currency::parse("99.73"));
    msgs.clear();
    auto v = ventana(escribe());
    EXPECT_TRUE(mostrarYActivar(*v));
    ASSERT_EQ(msgs.boxes().size(), 1u);
    EXPECT_EQ(msgs.boxes()[0].text, "El sistema requiere se haga una Recuperación de Saldos, previo al Reporte. "
                                    "Periodo Abril.\nOpción Recuperación de Saldos del Menú de Utilitarios.");
    EXPECT_TRUE(pedidos.empty());
}

TEST_F(CambioAnio, HeldTablesOrHeldNextYearShowMessage20AndClose) {
    {   // another station writes the processing year
        db::Database::Options rapido;
        rapido.busyTimeoutMs = 20;
        const auto ruta = s.BaseEmpresa.path();
        s.BaseEmpresa = db::Database::open(ruta, rapido);
        auto otra = db::Database::open(ruta);
        otra.executeScript("BEGIN IMMEDIATE");
        auto v = ventana(escribe());
        EXPECT_TRUE(v->CerrarAlActivar());
        EXPECT_TRUE(contiene(msgs.texts(), kEnUso));
        EXPECT_TRUE(mostrarYActivar(*v));
        otra.executeScript("ROLLBACK");
    }
    msgs.clear();
    {   // a balance table the carry-over reads is missing: said at load, and the window closes
        s.BaseEmpresa.execute("ALTER TABLE AE2024 RENAME TO AE2024x");
        auto v = ventana(escribe());
        EXPECT_TRUE(v->CerrarAlActivar());
        EXPECT_EQ(msgs.texts(), std::vector<std::string>{"No se encuentra la tabla AE2024 de la base de datos de la empresa."});
        s.BaseEmpresa.execute("ALTER TABLE AE2024x RENAME TO AE2024");
    }
    msgs.clear();
    ASSERT_NO_FATAL_FAILURE(anoSiguienteExistente());
    const std::string antes = bytes(destino());
    auto otra = db::Database::open(destino(), "qzk");
    otra.executeScript("BEGIN IMMEDIATE");
    {   // another station writes the next year: at load, and again at "Aceptar"
        auto v = ventana(escribe());
        EXPECT_TRUE(v->CerrarAlActivar());
        ASSERT_EQ(msgs.boxes().size(), 1u);
        EXPECT_NE(msgs.boxes()[0].text.find(kEnUso), std::string::npos);
    }
    PedidoTraspaso p;
    p.anioSiguiente = "2025";
    const auto r = CambiarAnio(s, p, escribe());
    EXPECT_FALSE(r.completo);
    EXPECT_TRUE(r.enUso);
    EXPECT_TRUE(pedidos.empty());
    otra.executeScript("ROLLBACK");
    otra.close();
    EXPECT_EQ(bytes(destino()), antes);
}

// A failed passing, on a new next year and on an existing one, by answer and by exception: the
// next year is as it was, byte for byte, the working file is gone, the failure is shown and
// "Proceso completo." is not; the window stays open for another try.
// The real passing on the posted year, whose result was never moved into equity: the window
// says so, and no next-year file is made.
TEST_F(CambioAnio, AnUnclosedResultIsSaidAndNoNextYearIsMade) {
    const auto fin = *db::Date::make(2024, 12, 31);
    const std::string ca = db::quoteName(s.ArchivosEmpresa[shell::tabla::Ca]);
    s.BaseEmpresa.execute("DELETE FROM " + ca + " WHERE Fecha = ?1", {db::Value(fin)});
    s.BaseEmpresa.execute("INSERT INTO " + ca + " (Fecha, Compra, Venta) VALUES (?1, 3.8, 3.8)", {db::Value(fin)});
    auto v = ventana(yearchange::TraspasarAnio);
    ASSERT_FALSE(v->CerrarAlActivar());
    ASSERT_TRUE(caja(*v, 8)->isChecked());
    msgs.clear();
    v->ui->cmdStandard_0->click();
    EXPECT_FALSE(fs::exists(destino()));
    EXPECT_FALSE(quedanTemporales());
    ASSERT_EQ(msgs.boxes().size(), 1u);
    EXPECT_NE(msgs.boxes()[0].text.find("El resultado del ejercicio 2024 no está cerrado"), std::string::npos)
        << msgs.boxes()[0].text;
    EXPECT_NE(msgs.boxes()[0].text.find("Resultados Acumulados"), std::string::npos);
    EXPECT_NE(v->result(), QDialog::Accepted);
}

TEST_F(CambioAnio, FailedPassingLeavesTheNextYearAsItWas) {
    for (const bool existe : {false, true})
        for (const bool lanza : {false, true}) {
            SCOPED_TRACE(std::string(existe ? "existing" : "new") + (lanza ? ", exception" : ", answer"));
            if (existe && !fs::exists(destino())) {
                ASSERT_NO_FATAL_FAILURE(anoSiguienteExistente());
            }
            const std::string antes = existe ? bytes(destino()) : std::string();
            msgs.clear();
            auto v = ventana(falla(lanza));
            ASSERT_FALSE(v->CerrarAlActivar());
            v->ui->cmdStandard_0->click();
            EXPECT_EQ(fs::exists(destino()), existe);
            if (existe) {
                EXPECT_EQ(bytes(destino()), antes);
            }
            EXPECT_FALSE(quedanTemporales());
            ASSERT_EQ(msgs.boxes().size(), 1u);
            EXPECT_EQ(msgs.boxes()[0].text, "No se pudo pasar al año 2025.\nFallo en Bancos");
            EXPECT_EQ(msgs.boxes()[0].icon, ui::Icon::Critical);
            EXPECT_TRUE(v->ui->cmdStandard_0->isEnabled());
            EXPECT_TRUE(v->ui->cmdStandard_1->isEnabled());
            EXPECT_NE(v->result(), QDialog::Accepted);
        }
}

// The next year on a disk that fills while it is made, new or over an existing 2025, at several
// sizes of what is left: every refusal names the new company-year file and says the disk is full,
// shows no box, and leaves nothing beside what was there (the existing 2025 as it was).
TEST_F(CambioAnio, OnAFullDiskTheRefusalNamesTheFileAndLeavesNothing) {
    // A small disk, the data folder while it lives.
    struct Disco : test::DiscoPequeno {
        Disco(shell::Sesion& s, std::uint64_t bytes) : DiscoPequeno(bytes) { s.CarpetaDatos = path(); }
    };
    const auto cambiar = [&](const FuncionTraspaso& traspaso) {
        msgs.clear();
        PedidoTraspaso p;
        p.anioSiguiente = "2025";
        const auto r = CambiarAnio(s, p, traspaso);
        EXPECT_FALSE(r.completo);
        EXPECT_EQ(r.error, "No se pudo grabar el archivo " + destino().string() + ": el disco está lleno.");
        EXPECT_TRUE(msgs.boxes().empty()) << msgs.boxes().front().text;
    };
    for (const std::uint64_t kb : {8, 16, 32, 64, 96, 128}) {
        SCOPED_TRACE(std::to_string(kb) + " kB");
        Disco disco(s, kb * 1024);
        if (!disco.montado()) VORLAN_SIN_ESTADO("the system mounts no small file system for this user");
        cambiar(escribe());
        EXPECT_TRUE(fs::is_empty(disco.path()));
    }
    // A passing that fills the disk in its own transaction, whose rollback gives the room back.
    {
        Disco disco(s, 1 << 20);
        ASSERT_TRUE(disco.montado());
        cambiar([](shell::Sesion&, db::Database& nueva, const PedidoTraspaso&, const yearchange::AvanceTraspaso&) {
            auto tx = nueva.transaction();
            nueva.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                          "INSERT INTO Tr012025 (Tipo, Numero, Cuenta, Detalle) SELECT '001', i, '1041', "
                          "printf('%040d', i) FROM n");
            tx.commit();
            return ResultadoTraspaso{true, {}, {}};
        });
        EXPECT_TRUE(fs::is_empty(disco.path()));
    }
    // A passing that answers, as the passing of the year does, that it stopped on the full disk.
    {
        Disco disco(s, 1 << 20);
        ASSERT_TRUE(disco.montado());
        cambiar([](shell::Sesion&, db::Database& nueva, const PedidoTraspaso&, const yearchange::AvanceTraspaso&) {
            ResultadoTraspaso r;
            try {
                auto tx = nueva.transaction();
                nueva.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                              "INSERT INTO Tr012025 (Tipo, Numero, Cuenta, Detalle) SELECT '001', i, '1041', "
                              "printf('%040d', i) FROM n");
                tx.commit();
                r.completo = true;
            } catch (const std::exception& e) {
                r.error = e.what();
                r.discoLleno = yearchange::EsDiscoLleno(e);
            }
            return r;
        });
        EXPECT_TRUE(fs::is_empty(disco.path()));
    }
    // Over an existing 2025: its copy does not fit.
    Disco disco(s, 4 << 20);
    ASSERT_TRUE(disco.montado());
    ASSERT_NO_FATAL_FAILURE(anoSiguienteExistente());
    const std::string antes = bytes(destino());
    const auto libre = fs::space(disco.path()).available;
    ASSERT_GT(libre, antes.size() + 16384);
    std::ofstream(disco / "relleno", std::ios::binary) << std::string(libre - antes.size() / 2, 'x');
    cambiar(escribe());
    EXPECT_EQ(bytes(destino()), antes);
    std::vector<std::string> quedan;
    for (const auto& f : fs::directory_iterator(disco.path())) quedan.push_back(f.path().filename().string());
    std::sort(quedan.begin(), quedan.end());
    EXPECT_EQ(quedan, (std::vector<std::string>{destino().filename().string(), "relleno"}));
}

// A next year the program cannot name (beyond its years) is refused with the reason, and nothing
// is made.
TEST_F(CambioAnio, ANextYearWithoutAFileNameIsRefusedWithItsReason) {
    std::vector<fs::path> antes;
    for (const auto& f : fs::directory_iterator(s.CarpetaDatos)) antes.push_back(f.path());
    PedidoTraspaso p;
    p.anioSiguiente = "20x5";
    yearchange::ResultadoCambio r;
    ASSERT_NO_THROW(r = CambiarAnio(s, p, escribe()));
    EXPECT_FALSE(r.completo);
    EXPECT_EQ(r.error, "Año de proceso no válido: 20x5");
    std::vector<fs::path> despues;
    for (const auto& f : fs::directory_iterator(s.CarpetaDatos)) despues.push_back(f.path());
    std::sort(antes.begin(), antes.end());
    std::sort(despues.begin(), despues.end());
    EXPECT_EQ(despues, antes);
}

TEST_F(CambioAnio, SuccessRenamesTheWorkingFileOverTheNextYear) {
    s.BaseEmpresa.execute("INSERT INTO xCtbEmp (Codigo, Nombre) VALUES ('99999999999', 'Otra')");
    auto v = ventana(escribe());
    ASSERT_FALSE(v->CerrarAlActivar());
    caja(*v, 2)->setChecked(false);
    caja(*v, 9)->setChecked(true);
    ASSERT_FALSE(caja(*v, 7)->isEnabled());   // no groupings in 2024: a tick there passes nothing
    caja(*v, 7)->setChecked(true);
    const std::string cerrado = bytes(s.BaseEmpresa.path());
    v->ui->cmdStandard_0->click();
    EXPECT_EQ(bytes(s.BaseEmpresa.path()), cerrado);   // the closed year is only read
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{kProcesoCompleto});
    EXPECT_EQ(v->result(), QDialog::Accepted);
    // The passing ran on the working file, with the ticked groups.
    ASSERT_EQ(pedidos.size(), 1u);
    const std::string trabajo = archivos[0].filename().string();
    EXPECT_EQ(archivos[0].parent_path(), destino().parent_path());
    EXPECT_EQ(trabajo.rfind(destino().filename().string() + ".", 0), 0u) << trabajo;
    EXPECT_TRUE(trabajo.ends_with(".nuevo")) << trabajo;
    EXPECT_EQ(pedidos[0].anioSiguiente, "2025");
    EXPECT_TRUE(pedidos[0].grupos[0]);
    EXPECT_FALSE(pedidos[0].grupos[2]);
    EXPECT_FALSE(pedidos[0].grupos[7]);
    EXPECT_TRUE(pedidos[0].grupos[9]);
    EXPECT_FALSE(pedidos[0].planDeCuentas2020);
    EXPECT_FALSE(quedanTemporales());

    auto nueva = db::Database::open(destino(), "qzk");
    EXPECT_EQ(filas(nueva, "Tr012025"), 1);
    // Only the company's own row; the configuration of 2024 with its rows.
    EXPECT_EQ(nueva.scalar("SELECT group_concat(Codigo) FROM xCtbEmp")->toText(), kCodigo);
    for (const char* t : {"xCtbCierres", "xCtbPas", "xCtbPa1", "xCtbCtasCierre"})
        EXPECT_EQ(filas(nueva, t), filas(s.BaseEmpresa, t)) << t;
    nueva.close();

    // A second run works on a copy of the existing year: what it held stays.
    msgs.clear();
    PedidoTraspaso p;
    p.anioSiguiente = "2025";
    ASSERT_TRUE(CambiarAnio(s, p, escribe()).completo);
    nueva = db::Database::open(destino(), "qzk");
    EXPECT_EQ(filas(nueva, "Tr012025"), 2);
    EXPECT_EQ(filas(nueva, "xCtbEmp"), 1);
}

// The balance faces against the balance rows read by their own key columns and summed by name,
// periods 01 to the processing period 05.
TEST_F(CambioAnio, BalanceFacesReadTheAccumulatedBalance) {
    const std::string suma =
        "(Apertura_Debe - Apertura_Haber + Enero_Debe - Enero_Haber + Febrero_Debe - Febrero_Haber + "
        "Marzo_Debe - Marzo_Haber + Abril_Debe - Abril_Haber)";
    auto v = ventana(escribe());
    ASSERT_FALSE(v->CerrarAlActivar());

    for (const char* tabla : {"Sa2024", "Ex2024"}) {
        auto st = s.BaseEmpresa.prepare("SELECT Cuenta, Auxiliar, Centro_de_Costo, " + suma + " FROM " + tabla +
                                        " WHERE " + suma + " <> 0 LIMIT 5");
        int n = 0;
        while (st.step()) {
            ++n;
            EXPECT_EQ(v->Saldos().ViewSaldoCuenta(st.column(0).toText(), st.column(1).toText(),
                                                  st.column(2).toText(), tabla).raw(),
                      st.columnInt(3))
                << tabla << " " << st.column(0).toText();
        }
        EXPECT_GT(n, 0) << tabla;
    }
    {
        auto st = s.BaseEmpresa.prepare("SELECT Tipo, Serie, Numero, Cuenta, Auxiliar, " + suma +
                                        " FROM SN2024 WHERE " + suma + " <> 0 LIMIT 5");
        int n = 0;
        while (st.step()) {
            ++n;
            EXPECT_EQ(v->Saldos().ViewSaldoDocumento(st.column(0).toText(), st.column(1).toText(),
                                                     st.column(2).toText(), st.column(3).toText(),
                                                     st.column(4).toText(), "SN2024").raw(),
                      st.columnInt(5));
        }
        EXPECT_GT(n, 0);
    }
    EXPECT_EQ(v->Saldos().ViewSaldoCuenta("9999999", "", "", "Sa2024").raw(), 0);

    auto st = s.BaseEmpresa.prepare("SELECT Cuenta, Activo, Tipo, Numero, " + suma +
                                    ", Apertura_Debe + Enero_Debe + Febrero_Debe + Marzo_Debe + Abril_Debe"
                                    ", Febrero_Haber + Marzo_Haber, Marzo_Debe - Marzo_Haber"
                                    " FROM AN2024 WHERE " + suma + " <> 0");
    ASSERT_TRUE(st.step());
    const std::string c = st.column(0).toText(), a = st.column(1).toText(), t = st.column(2).toText(),
                      n = st.column(3).toText();
    EXPECT_EQ(v->ViewSaldoActivo(c, a, t, n, "AN2024").raw(), st.columnInt(4));
    EXPECT_EQ(v->ViewSaldoActivo(c, a, t, n, "AN2024", std::nullopt, std::nullopt, 0).raw(), st.columnInt(5));
    EXPECT_EQ(v->ViewSaldoActivo(c, a, t, n, "AN2024", 3, 4, 1).raw(), st.columnInt(6));
    EXPECT_EQ(v->ViewSaldoActivo(c, a, t, n, "AN2024", 4, 4).raw(), st.columnInt(7));
    EXPECT_EQ(v->ViewSaldoActivo(c, "99999", t, n, "AN2024").raw(), 0);
}

// The main window's command opens a new window on every click, modal over the main window, and
// releases it when it closes.
TEST_F(CambioAnio, TheCommandOpensANewWindowOnEveryClick) {
    shell::Entorno entorno;
    auto principal = std::make_unique<app::Principal>();
    yearchange::RegistrarCambiodeAno(escribe());
    shell::registrosComandos().back()(*principal, s, entorno);
    shell::registrosComandos().pop_back();
    std::vector<std::string> abiertas;
    std::vector<const QDialog*> instancias;
    principal->mostrarDialogo = [&](QDialog& d) {
        if (auto* v = dynamic_cast<CambiodeAno*>(&d)) {
            abiertas.push_back(v->windowTitle().toStdString());
            EXPECT_EQ(v->parentWidget(), principal.get());
            instancias.push_back(&d);
        }
        d.reject();
    };
    principal->herramientas().setEnabled("CambiodeAño", true);
    EXPECT_TRUE(principal->tieneComando("CambiodeAño"));
    ASSERT_TRUE(principal->ActiveBar31_ToolClick("CambiodeAño"));
    principal->ActiveBar31_ToolClick("CambiodeAño");
    ASSERT_EQ(abiertas.size(), 2u);
    EXPECT_EQ(abiertas[0], "Copiado de Archivos al siguiente Ejercicio Apertura 2025");
    EXPECT_TRUE(principal->findChildren<CambiodeAno*>().empty());
    EXPECT_FALSE(fs::exists(destino()));
    CerrarPrincipal(principal);
}

} // namespace
} // namespace vorlan::test
