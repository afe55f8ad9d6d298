// The waits of a large month. A year of journal lines (1,000,000 by default, or the count given
// as the first argument) in the posting mix is written into a fresh company database; then, for
// the last month (about a twelfth of the lines):
// 1. the voucher list of the month as the voucher window loads it (every category);
// 2. the simplified journal: its lines read and written into the work table, the report laid
//    out, and the preview window shown until its first page is painted;
// each timed on its own (median of three runs).
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <unistd.h>

#include "RFormato52/DiarioSimplificado.h"
#include "RFormato52/ImpresionVouchers.h"
#include "RFormato52/RFormato52.h"
#include "ZQ0VWWIN/clsViewWin.h"
#include "anio.h"
#include "medicion.h"
#include "listgrid/TablaRecordset.h"
#include "report/visor.h"
#include "ui/messages.h"
#include "vouchers/AsientosDatos.h"

namespace {

using namespace vorlan::test::recovery;
namespace f52 = vorlan::plugins::formato52;
using vorlan::bench::mediana;
using vorlan::bench::Reloj;
using vorlan::bench::segundos;

} // namespace

int main(int argc, char** argv) {
    const int total = argc > 1 ? std::atoi(argv[1]) : 1000000;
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
    {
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

        // 1. The month's voucher list.
        long long vouchers = 0;
        const double lista = mediana([&] {
            const auto q = vorlan::vouchers::ConsultaCategoria(c.s, 0, "");
            auto t = vorlan::app::TablaRecordset::DesdeConsulta(c.db(), q.sql, q.parametros, "TipoNumero");
            vouchers = t.RecordCount();
        });

        // 2. The simplified journal to its first page on screen.
        auto trabajo = vorlan::db::Database::create(carpeta / "Temp" / "Dmm2010007097024.db");
        int paginas = 0;
        double lectura = 0, diseno = 0;
        const double primera = mediana([&] {
            auto t0 = Reloj::now();
            const auto libro = f52::LeerDiarioSimplificado(c.db(), c.s.ArchivoTrMes, c.s.ArchivosEmpresa[vorlan::shell::tabla::Vo],
                                                           c.s.ArchivosEmpresa[vorlan::shell::tabla::Pl]);
            f52::GrabarDiarioSimplificado(trabajo, vorlan::plugins::kTablaDiarioSimplificado, libro);
            lectura = segundos(t0);
            t0 = Reloj::now();
            vorlan::plugins::clsViewWin visor;
            visor.LocalizacionExe(programa);
            visor.tcEmpPro("20100070970");
            visor.tcMesPro("13");
            visor.tcAnoPro("2024");
            visor.LocalizacionData(carpeta);
            visor.sFilePrefix("Dmm");
            visor.tpsUserName("PRUEBA");
            visor.crArchivo("LibroDiarioSimplificado.rpt");
            visor.tdb(&c.db());
            visor.tdbWrk(&trabajo);
            if (!visor.OpencmdImprimir()) std::exit(1);
            visor.Files("xCtb", vorlan::plugins::kTablaDiarioSimplificado);
            for (const char* v : {"EMPRESA", "20100070970", "Diciembre 2024", "31/12/2024", "PRUEBA"})
                visor.Parameters1({}, vorlan::db::Value(v), 2, 0);
            auto doc = visor.cmdDocumento();
            if (!doc) std::exit(1);
            paginas = static_cast<int>(doc->paginas.size());
            diseno = segundos(t0);
            vorlan::ui::modalDialogs() = [](QDialog& d) {
                auto* v = d.findChild<vorlan::report::VisorReporte*>(QStringLiteral("CRViewer1"));
                d.show();
                while (v && v->VecesPintadas(1) == 0) QCoreApplication::processEvents();
                d.hide();
            };
            vorlan::plugins::MostrarReporte(std::move(doc), vorlan::plugins::kTituloDiarioSimplificado, nullptr);
        });

        std::printf("líneas del mes: %lld, vouchers: %lld, páginas del diario: %d\n", delMes, vouchers, paginas);
        std::printf("lista de vouchers del mes:            %.3f s\n", lista);
        std::printf("diario simplificado, primera página:  %.3f s (lectura %.3f s, diseño %.3f s, el resto la ventana)\n",
                    primera, lectura, diseno);
        codigo = vouchers > 0 && paginas > 0 ? 0 : 2;
    }
    std::error_code ec;
    std::filesystem::remove_all(carpeta, ec);
    return codigo;
}
