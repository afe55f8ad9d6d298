// The waits of a large month. A year of journal lines (1,000,000 by default, or the count given
// as the first argument) in the posting mix is written into a fresh company database; then, for
// the last month (about a twelfth of the lines):
// 1. the voucher list of the month as the voucher window loads it ("Todos"), against one plain
//    read of the lines it sums in key order and against the list as the grouping of the lines
//    joined to the voucher types gives it; the list of every category must be row for row that
//    grouping's, or the run fails;
// 2. the simplified journal: its lines read and written into the work table, the report handed
//    to the preview window laid out on demand, timed until its first page is painted and until
//    its last page is laid out (as printing or exporting asks), and its fingerprint compared
//    with the same report laid out whole at once, and with it laid out from the work table
//    without the index of the report's order (its rows read whole and sorted in memory);
// each timed on its own (median of three runs); then the peak of the process's resident memory
// (aim: 600 MB or less).
// With "--primera" (bench_consultas --primera [lines], 200,000 by default), the first saves after
// opening a large company instead: the year is written and posted, the company closed and opened
// again as a user opens it, and eleven two-line vouchers are made into December as the voucher
// window makes them: the next number proposed for the type, then the lines saved through the
// window's posting (its new-line command, one transaction a line, the lines grid kept in step),
// each timed.
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "mensajes.h"
#include "RFormato52/DiarioSimplificado.h"
#include "RFormato52/ImpresionVouchers.h"
#include "RFormato52/RFormato52.h"
#include "ZQ0VWWIN/clsViewWin.h"
#include "anio.h"
#include "huella.h"
#include "medicion.h"
#include "listgrid/TablaRecordset.h"
#include "report/visor.h"
#include "ui/messages.h"
#include "asientos/Numeracion.h"
#include "vouchers/AsientosDatos.h"
#include "vouchers/posting/Comandos.h"
#include "vouchers/posting/Posteo.h"

namespace {

using namespace vorlan::test::recovery;
namespace f52 = vorlan::plugins::formato52;
using vorlan::bench::mediana;
using vorlan::bench::Reloj;
using vorlan::bench::segundos;
namespace tabla = vorlan::shell::tabla;

// The window's lines grid as a count of rows: a voucher's number is confirmed by its first line
// only, as in the window.
struct GrillaContada : vorlan::vouchers::GrillaLineas {
    std::int32_t filas = 0;
    std::int32_t lRegistros() const override { return filas; }
    void AgregarFila(const vorlan::vouchers::FilaGrilla&) override { ++filas; }
    void ModificarFila(std::int32_t, const vorlan::vouchers::FilaGrilla&) override {}
    void EliminarFila(std::int32_t, bool) override { --filas; }
    void Recargar() override {}
};

// A line of the voucher window's editor in December, national currency.
vorlan::vouchers::EntradaLinea entrada(const Linea& l) {
    vorlan::vouchers::EntradaLinea e;
    e.Cuenta = l.cuenta;
    e.Auxiliar = l.auxiliar;
    e.CentroCosto = l.centro;
    e.TipoDocumento = l.tipoDoc;
    e.Serie = l.serie;
    e.NumeroDocumento = l.numeroDoc;
    e.FechaDocumento = *vorlan::db::Date::make(2024, 12, 15);
    e.Vencimiento = e.FechaDocumento;
    e.Debe = l.debe;
    e.Haber = l.haber;
    e.Moneda = "N";
    e.Cambio = venta(12, 15);
    e.OpcionCambio = 1;
    e.Detalle = "Primera grabación";
    return e;
}

// The month's voucher list of a category as grouping the lines joined to the voucher types gives
// it, in key order (the type code of category 6 is "050").
vorlan::vouchers::ConsultaParametrizada Agrupacion(const vorlan::shell::Sesion& s, int categoria) {
    vorlan::vouchers::ConsultaParametrizada r{vorlan::vouchers::ConsultaLista(s), {}};
    if (categoria >= 1 && categoria <= 5) r.sql += "WHERE " + vorlan::vouchers::CondicionLista(categoria) + " ";
    if (categoria == 6) {
        r.sql += "WHERE a.Tipo = ? ";
        r.parametros.push_back(vorlan::db::Value("050"));
    }
    r.sql += "GROUP BY a.TipoNumero, a.Tipo, b.Nombre, a.Numero ORDER BY a.TipoNumero";
    return r;
}

// The first saves after opening a company of `total` lines (see the file's head).
int primeraGrabacion(int total, const std::filesystem::path& carpeta) {
    Compania c("13", carpeta);
    const vorlan::bench::Mezcla m = vorlan::bench::plan(c);
    c.copiar("xCtbVou", c.s.ArchivosEmpresa[tabla::Vo]);
    c.copiar("xCtbDoc", c.s.ArchivosEmpresa[tabla::Do]);
    c.copiar("xCtbMTra", "MTr132024");
    c.db().execute("INSERT INTO " + c.t(tabla::Vo) + " (Codigo, Nombre) VALUES ('050', 'DIARIO')");
    // The year posted, the company closed and opened again, as the user opens it, in December.
    const std::vector<Linea> diciembre = vorlan::bench::AnioPosteado(c, m, total);
    c.s.MesProceso = "13";
    c.s.ArchivoTrMes = Compania::tr(13);
    c.s.ArchivoMTrMes = "MTr132024";
    c.s.DerechosUsuario[vorlan::vouchers::kFilaDerechos].fill(1);

    // The window's posting object, as the window makes it when it opens.
    vorlan::ui::ScriptedMessages mensajes;
    auto saldos = vorlan::vouchers::CrearSaldos(c.s);
    vorlan::vouchers::Posteo posteo(c.s, *saldos);
    GrillaContada grilla;
    posteo.grilla = &grilla;
    // Each voucher as the window makes it: the next number proposed for the type (on "Nuevo"),
    // then its two lines saved.
    std::printf("primer voucher y los diez siguientes, ms: número propuesto + dos líneas (cada una su transacción):\n");
    std::vector<double> tiempos;
    for (int i = 0; i < 11; ++i) {
        grilla.filas = 0;
        const auto t0 = Reloj::now();
        const std::string numero = vorlan::asientos::SiguienteNumero(c.db(), c.s.ArchivoTrMes, "050");
        const double propuesta = segundos(t0) * 1000.0;
        posteo.cabecera = {"050", numero, *vorlan::db::Date::make(2024, 12, 15), {}};
        const auto t1 = Reloj::now();
        for (int k = 0; k < 2; ++k) {
            auto e = entrada(diciembre[static_cast<std::size_t>(2 * i + k)]);
            if (!vorlan::vouchers::ComandoNuevaLinea(posteo, e)) {
                std::printf("la línea no se grabó: %s\n", mensajes.texts().empty() ? "" : mensajes.texts().back().c_str());
                return 2;
            }
        }
        tiempos.push_back(segundos(t1) * 1000.0);
        std::printf("  %.2f + %.2f\n", propuesta, tiempos.back());
    }
    std::vector<double> siguientes(tiempos.begin() + 1, tiempos.end());
    std::sort(siguientes.begin(), siguientes.end());
    std::printf("primer voucher grabado: %.2f ms, mediana de los siguientes: %.2f ms\n", tiempos.front(),
                siguientes[siguientes.size() / 2]);
    return 0;
}

} // namespace

static int Principal(int argc, char** argv) {
    const bool grabacion = argc > 1 && std::string(argv[1]) == "--primera";
    if (grabacion) {
        --argc;
        ++argv;
    }
    const auto pedidas = vorlan::bench::LineasPedidas(argc > 1 ? argv[1] : nullptr, grabacion ? 200000 : 1000000);
    if (!pedidas) return 2;
    const int total = *pedidas;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argcQt = 1;
    QApplication app(argcQt, argv);
    const auto carpeta = std::filesystem::temp_directory_path() / ("vorlan-bench-consultas-" + std::to_string(::getpid()));
    // The program folder (report definitions) two levels below the install drive, whose Temp
    // folder holds the work database.
    const auto programa = carpeta / "Vorlan" / "VORLAN20";
    std::filesystem::create_directories(programa);
    std::filesystem::create_directories(carpeta / "Temp");
    std::filesystem::create_directory_symlink(std::filesystem::path(VORLAN_SOURCE_DIR) / "resources" / "reports" / "Report Files",
                                              programa / "Report Files");
    int codigo = 0;
    if (grabacion) {
        codigo = primeraGrabacion(total, carpeta);
    } else {
        Compania c("13", carpeta);
        const vorlan::bench::Mezcla m = vorlan::bench::plan(c);
        c.copiar("xCtbVou", c.s.ArchivosEmpresa[vorlan::shell::tabla::Vo]);
        c.db().execute("INSERT INTO " + c.t(vorlan::shell::tabla::Vo) + " (Codigo, Nombre) VALUES ('050', 'DIARIO')");
        vorlan::bench::Anio anio(m, total, vorlan::bench::kSemillaAnio);
        std::printf("Escribiendo %d líneas en 12 meses...\n", total);
        long long delMes = 0;
        for (int p = 2; p <= 13; ++p) {
            auto lineas = anio.mes(p);
            auto tx = c.db().transaction();
            for (const auto& l : lineas) escribir(c, p, l);
            tx.commit();
            delMes = static_cast<long long>(lineas.size());
        }
        c.s.MesProceso = "13";
        c.s.ArchivoTrMes = Compania::tr(13);

        // 1. The month's voucher list, its floor and the grouping it must equal.
        const double piso = mediana([&] {
            auto st = c.db().prepare("SELECT TipoNumero, Tipo, Numero, DebeMN, HaberMN, DebeME, HaberME FROM " +
                                     vorlan::db::quoteName(c.s.ArchivoTrMes) + " ORDER BY TipoNumero");
            while (st.step())
                for (int i = 0; i < st.columnCount(); ++i) (void)st.column(i);
        });
        long long vouchers = 0;
        const double lista = mediana([&] {
            const auto q = vorlan::vouchers::ConsultaCategoria(c.s, 0, "");
            auto t = vorlan::app::TablaRecordset::DesdeConsulta(c.db(), q.sql, q.parametros, "TipoNumero");
            vouchers = t.RecordCount();
        });
        const double agrupacion = mediana([&] {
            auto t = vorlan::app::TablaRecordset::DesdeConsulta(c.db(), Agrupacion(c.s, 0).sql, {}, "TipoNumero");
            (void)t.RecordCount();
        });
        bool iguales = true;
        for (int categoria = 0; categoria <= 6; ++categoria) {
            const auto q = vorlan::vouchers::ConsultaCategoria(c.s, categoria, "050");
            const auto r = Agrupacion(c.s, categoria);
            const auto filas = vorlan::app::TablaRecordset::DesdeConsulta(c.db(), q.sql, q.parametros, "TipoNumero");
            const auto referencia = vorlan::app::TablaRecordset::DesdeConsulta(c.db(), r.sql, r.parametros, "TipoNumero");
            if (filas.FieldNames() != referencia.FieldNames() || filas.Filas(-1) != referencia.Filas(-1)) {
                std::printf("la lista de la categoría %d no es la de la agrupación de las líneas\n", categoria);
                iguales = false;
            }
        }

        // 2. The simplified journal to its first page on screen, then to its last page laid out
        //    (as printing or exporting from the window asks), against the whole layout at once.
        auto trabajo = vorlan::db::Database::createScratch(carpeta / "Temp" / "Dmm2010007097024.db");
        auto visorDiario = [&] {
            auto visor = std::make_unique<vorlan::plugins::clsViewWin>();
            visor->LocalizacionExe(programa);
            visor->tcEmpPro("20100070970");
            visor->tcMesPro("13");
            visor->tcAnoPro("2024");
            visor->LocalizacionData(carpeta);
            visor->sFilePrefix("Dmm");
            visor->tpsUserName("PRUEBA");
            visor->crArchivo("LibroDiarioSimplificado.rpt");
            visor->tdb(&c.db());
            visor->tdbWrk(&trabajo);
            if (!visor->OpencmdImprimir()) std::exit(1);
            visor->Files("xCtb", vorlan::plugins::kTablaDiarioSimplificado);
            for (const char* v : {"EMPRESA", "20100070970", "Diciembre 2024", "31/12/2024", "PRUEBA"})
                visor->Parameters1({}, vorlan::db::Value(v), 2, 0);
            return visor;
        };
        int paginas = 0;
        std::vector<double> leidas, lecturas, iniciadas, primeras, enteras;
        std::uint64_t huella = 0;
        for (int vez = 0; vez < 3; ++vez) {
            const auto t0 = Reloj::now();
            const auto libro = f52::LeerDiarioSimplificado(c.db(), c.s.ArchivoTrMes, c.s.ArchivosEmpresa[vorlan::shell::tabla::Vo],
                                                           c.s.ArchivosEmpresa[vorlan::shell::tabla::Pl]);
            leidas.push_back(segundos(t0));
            f52::GrabarDiarioSimplificado(trabajo, vorlan::plugins::kTablaDiarioSimplificado, libro);
            lecturas.push_back(segundos(t0));
            auto maq = visorDiario()->cmdMaquetacion();
            if (!maq) std::exit(1);
            iniciadas.push_back(segundos(t0));
            vorlan::ui::modalDialogs() = [&](QDialog& d) {
                auto* v = d.findChild<vorlan::report::VisorReporte*>(QStringLiteral("CRViewer1"));
                if (!v) std::exit(1);
                d.show();
                while (v->VecesPintadas(1) == 0) QCoreApplication::processEvents();
                primeras.push_back(segundos(t0));
                v->CompletarMaquetacion();
                enteras.push_back(segundos(t0));
                if (!v->ReportSource()) std::exit(1);
                paginas = static_cast<int>(v->ReportSource()->paginas.size());
                huella = vorlan::bench::Huella(*v->ReportSource());
                d.hide();
            };
            vorlan::plugins::MostrarReporte(std::move(maq), vorlan::plugins::kTituloDiarioSimplificado, nullptr);
        }
        // The same report laid out whole before it is shown, as the window viewer once did.
        auto t0 = Reloj::now();
        auto entero = visorDiario()->cmdDocumento();
        const double disenoEntero = segundos(t0);
        if (!entero) std::exit(1);
        const std::uint64_t huellaEntera = vorlan::bench::Huella(*entero);
        // Its fingerprint is all the comparison needs: the pages go before the next layout is made.
        entero.reset();
        // And once more from the work table without the index of its order, so that its rows
        // are read whole and sorted in memory: the same pages as those read in order.
        trabajo.dropIndex(vorlan::plugins::kTablaDiarioSimplificado, {"Orden", {{"Hoja"}, {"NroFila"}}, true});
        const auto ordenado = visorDiario()->cmdDocumento();
        if (!ordenado) std::exit(1);
        const std::uint64_t huellaOrdenada = vorlan::bench::Huella(*ordenado);
        auto med = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        const double lectura = med(lecturas), primera = med(primeras), completa = med(enteras);

        std::printf("líneas del mes: %lld, vouchers: %lld, páginas del diario: %d\n", delMes, vouchers, paginas);
        std::printf("lista de vouchers del mes:            %.3f s (lectura plana de sus líneas %.3f s, razón %.1f; "
                    "agrupación de las líneas con los tipos %.3f s; meta 0.2 s a 41.666 vouchers)\n",
                    lista, piso, piso > 0 ? lista / piso : 0.0, agrupacion);
        std::printf("diario simplificado, primera página:  %.3f s (lectura %.3f s: líneas del mes %.3f s, tabla de trabajo "
                    "%.3f s; filas del reporte leídas y ordenadas con su primera página %.3f s, el resto la ventana)\n",
                    primera, lectura, med(leidas), lectura - med(leidas), med(iniciadas) - lectura);
        std::printf("diario simplificado, reporte entero:  %.3f s; razón primera página / entero %.2f (diseño entero de una vez "
                    "%.3f s)\n",
                    completa, completa > 0 ? primera / completa : 0.0, disenoEntero);
        std::printf("huella del diario: %016llx por páginas, %016llx de una vez: %s\n", static_cast<unsigned long long>(huella),
                    static_cast<unsigned long long>(huellaEntera), huella == huellaEntera ? "iguales" : "DISTINTAS");
        std::printf("huella del diario ordenado en memoria (sin el índice de su orden): %016llx: %s\n",
                    static_cast<unsigned long long>(huellaOrdenada), huellaOrdenada == huellaEntera ? "igual" : "DISTINTA");
        if (huella != huellaEntera || huellaOrdenada != huellaEntera) codigo = 3;
        std::printf("pico de memoria residente del proceso: %.0f MB (meta: 600 o menos)\n",
                    static_cast<double>(vorlan::bench::memoriaKb("VmHWM:")) / 1024.0);
        if (!codigo) codigo = iguales && vouchers > 0 && paginas > 0 ? 0 : 2;
    }
    std::error_code ec;
    std::filesystem::remove_all(carpeta, ec);
    return codigo;
}

// A message box the program shows is printed and ends the run with 1.
int main(int argc, char** argv) {
    return vorlan::bench::CorrerBench([&] { return Principal(argc, argv); });
}
