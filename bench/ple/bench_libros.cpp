// The benchmark of "Todos los Libros": a month (period 03, February) of journal lines from the
// shared generator (200,000 by default, or the count given as the first argument), two-line
// vouchers over the generator's chart, the invoices among them booked as purchases (600) and
// sales (700) with their registers configured, and the shipped statement designs, is written
// (not timed); then every book the electronic-books window offers is made by its driver, each
// book alone and then all in one run, each the median of three runs, beside one plain read of
// the rows the book shows. It prints each book's time, its floor and their ratio (aim: 3 or
// less; the driver adds only the file work), the whole run and the characters written as "?".
// With a folder as the second argument the run's books stay there under their names.
#include <chrono>
#include <cstdio>
#include <random>
#include <stdexcept>

#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0GEDIR/GenerarDiario.h"
#include "ZQ0GEESF/GenerarEstadosFinancieros.h"
#include "ZQ0GEREG/GenerarRegistros.h"
#include "ZQ0LELEC/GeneracionLibros.h"
#include "anio_consultas.h"
#include "common/Identidad.h"
#include "ParametrosdeSesion.h"

namespace {

using namespace vorlan;
using namespace vorlan::test::recovery;
using bench::mediana;
using db::Value;
using plugins::lelec::Caja;
namespace tabla = shell::tabla;

constexpr int kPeriodo = 3;
constexpr const char* kRucEmpresa = "20131312955";

// The generator's customers and suppliers ("C1000" to "C1499"), each with a RUC.
void Auxiliares(Compania& c) {
    c.copiar("xCtbAux", c.s.ArchivosEmpresa[tabla::Au]);
    auto tx = c.db().transaction();
    for (int i = 0; i < 500; ++i) {
        char ruc[16];
        std::snprintf(ruc, sizeof ruc, "20%08d", 1000 + i);
        c.db().execute("INSERT INTO " + c.t(tabla::Au) + " (Auxiliar, Nombre, RUC, Tipo_Documento) VALUES (?1, ?2, ?3, '000006')",
                       {Value("C" + std::to_string(1000 + i)), Value("Empresa " + std::to_string(i) + " S.A.C."),
                        Value(std::string(ruc) + static_cast<char>('0' + common::DigitoVerificadorRUC(ruc)))});
    }
    tx.commit();
}

// The registers of purchases and sales by the invoices' accounts; the statement designs, their
// variables and accounts from the shipped models.
void Configurar(Compania& c) {
    c.copiar("OrdReporte", "OrdReporte");
    c.copiar("CueReporte", "CueReporte");
    for (const char* codigo : {"11", "12", "13", "14", "15", "03"})
        c.db().execute("INSERT INTO OrdReporte (Codigo, Documentos, Nombre, Orden, Signo) VALUES (?1, '01', 'Factura', 1, '+')",
                       {Value(codigo)});
    for (const char* codigo : {"11", "13", "14", "15"})
        c.db().execute("INSERT INTO CueReporte (Codigo, Orden, Cuenta1, Cuenta2) VALUES (?1, 0, '1', '4')", {Value(codigo)});
    for (const char* t : {"xCtbMEstFin", "xCtbVariables_EstFin", "xCtbCtas_Estados", "xCtbEmp"}) {
        c.copiar(t, t);
        c.s.GestorBases->CopyFile(c.s.BaseSistemaLocal, c.db(), t, t);
    }
    // What the books exported from the balance tables read besides the balances: the banks, the
    // inventory book's configuration, the capital data and the trial balance's headings.
    c.copiar("xCtbBan", c.s.ArchivosEmpresa[tabla::Ba]);
    for (const char* t : {"xCtbLibroInv", "xCtbCapital", "xCtbBalance"}) {
        c.copiar(t, t);
        c.s.GestorBases->CopyFile(c.s.BaseSistemaLocal, c.db(), t, t);
    }
}

struct Libro {
    const char* nombre;
    Caja caja;
    std::string piso;   // the plain read of the rows it shows
};

}   // namespace

int main(int argc, char** argv) {
    const auto pedidas = bench::LineasPedidas(argc > 1 ? argv[1] : nullptr, 200000, 2);
    if (!pedidas) return 2;
    const bench::CarpetaBench carpeta("libros");
    Compania c("03", carpeta.ruta());
    Auxiliares(c);
    Configurar(c);
    const bench::Mezcla m = bench::plan(c);
    std::mt19937 rnd(bench::kSemillaAnio);
    int factura = 0;
    auto lineas = bench::mes(m, kPeriodo, *pedidas, rnd, factura);
    for (std::size_t i = 0; i + 1 < lineas.size(); i += 2)
        if (!lineas[i].tipoDoc.empty()) lineas[i].tipo = lineas[i + 1].tipo = (i / 2) % 2 ? "600" : "700";
    std::printf("Escribiendo %zu líneas del mes...\n", lineas.size());
    {
        auto tx = c.db().transaction();
        for (const auto& l : lineas) escribir(c, kPeriodo, l);
        tx.commit();
    }
    bench::AbrirBaseTrabajo(c, carpeta);

    plugins::Archivodb gestor;
    plugins::GenerarRegistros registros;
    plugins::GenerarDiario diario;
    plugins::GenerarEstadosFinancieros estados;
    plugins::lelec::SesionLibros s;
    s.tdb = &c.s.BaseSistemaLocal;
    s.tdbEmpresa = &c.s.BaseEmpresa;
    s.tdbWorkArea = &c.s.BaseTrabajo;
    s.tcAnoPro = "2024";
    s.tcMesPro = "03";
    s.tiLongCta = c.s.NivelesCuenta.LongitudCuenta;
    s.RUC = kRucEmpresa;
    for (auto& t : s.tablas) t = gestor.FileTemp(*s.tdbWorkArea);
    s.GestorBases = &gestor;
    s.GeneradorRegistros = &registros;
    s.GeneradorDiario = &diario;
    s.GeneradorEstados = &estados;
    registros.tcAnoPro("2024");
    registros.tcMesPro("03");
    registros.tdbEmpresa(s.tdbEmpresa);
    registros.tdbWorkArea(s.tdbWorkArea);
    for (auto* g : {&diario}) {
        g->tcAnoPro("2024");
        g->tcMesPro("03");
        g->tdbEmpresa(s.tdbEmpresa);
        g->tdbWorkArea(s.tdbWorkArea);
        g->tiLongCta(std::to_string(s.tiLongCta));
    }
    estados.tcAnoPro("2024");
    estados.tcMesPro("03");
    estados.tdbEmpresa(s.tdbEmpresa);
    estados.tdbWorkArea(s.tdbWorkArea);
    estados.tiLongCta(std::to_string(s.tiLongCta));
    gestor.CopyStructCTB(*s.tdb, *s.tdbWorkArea, "xCtbMEstFin", s.TablaTrabajo(13), true, s.tiLongCta);
    // The session the books exported from report definitions and the fixed-asset books read; the
    // definitions from the source tree.
    common::ParametrosdeSesion p;
    p.tdb = s.tdb;
    p.tdbEmpresa = s.tdbEmpresa;
    p.setWorkDatabase(s.tdbWorkArea);
    p.tcAnoPro = s.tcAnoPro;
    p.tcMesPro = s.tcMesPro;
    p.tiLongCta = s.tiLongCta;
    p.LocalizacionExe = VORLAN_REPORTES;
    s.parametros = &p;
    plugins::lelec::GeneradorLibros driver(s);

    const std::string tr = Compania::tr(kPeriodo);
    const std::string diarioSql = "SELECT Chain, Tipo, Numero, Orden, Fecha_Operacion, DebeMN, HaberMN, TipoNumero, Cuenta, "
                                  "Centro_de_Costo, Moneda, Auxiliar, Tipo_Documento, Serie_Documento, Numero_Documento, "
                                  "Fecha_Documento, Vencimiento, Detalle FROM " + tr + " ORDER BY TipoNumero, OrdenId";
    const auto registro = [&](const char* desde, const char* hasta) {
        return "SELECT Cuenta, Auxiliar, Tipo_Documento, Serie_Documento, Numero_Documento, Fecha_Documento, DebeMN, "
               "HaberMN, Detalle FROM " + tr + " WHERE Tipo >= '" + desde + "' AND Tipo <= '" + hasta +
               "' ORDER BY TipoNumero, Serie_Documento, Numero_Documento, Orden";
    };
    const std::string plan = "SELECT Cuenta, Nombre, Longitud FROM " + c.t(tabla::Pl) + " ORDER BY Cuenta";
    const std::string diseno = "SELECT Codigo, Rubro, Formula FROM xCtbMEstFin ORDER BY Prefijo, Codigo";
    // The balance books: the account balances with the chart, and with the period's lines or the
    // documents' balances.
    const std::string saldos = "SELECT * FROM " + c.t(tabla::Sa) + " AS Sa INNER JOIN " + c.t(tabla::Pl) +
                               " AS Pl ON Pl.Cuenta = Sa.Cuenta ORDER BY Sa.Cuenta";
    const auto saldosCon = [&](const char* otra) {
        const std::string t = std::string(otra) == "Tr" ? tr : c.t(tabla::SN);
        return "SELECT * FROM " + c.t(tabla::Sa) + " AS Sa INNER JOIN " + t + " AS X ON X.Cuenta = Sa.Cuenta" +
               (std::string(otra) == "SN" ? " AND X.Auxiliar = Sa.Auxiliar" : "") + " ORDER BY Sa.Cuenta";
    };
    const Libro libros[] = {
        {"5.4 plan simplificado", Caja::PlanSimplificado, plan}, {"14.1 ventas", Caja::Ventas141, registro("700", "799")},
        {"14.2 ventas simpl.", Caja::Ventas142, registro("700", "799")}, {"8.1 compras", Caja::Compras81, registro("600", "699")},
        {"8.2 no domiciliados", Caja::Compras82, registro("600", "699")}, {"8.3 compras simpl.", Caja::Compras83, registro("600", "699")},
        {"4.1 retenciones", Caja::Retenciones, registro("600", "699")}, {"5.1 diario", Caja::Diario, diarioSql},
        {"5.2 diario simpl.", Caja::DiarioSimplificado, diarioSql}, {"6.1 mayor", Caja::Mayor, diarioSql},
        {"5.3 plan", Caja::PlanDiario, plan}, {"3.19 patrimonio", Caja::EstCambio, diseno},
        {"3.1 balance", Caja::Balance, diseno}, {"3.20/3.24 resultados", Caja::EstGanancias, diseno},
        {"3.18/3.25 flujo", Caja::EstFlujo, diseno},
        {"1.1 efectivo", Caja::MovEfectivo, saldosCon("Tr")}, {"1.2 cuenta corriente", Caja::MovCtaCte, saldosCon("Tr")},
        {"3.x inventarios", Caja::Inventarios, saldosCon("SN")}, {"3.17 comprobación", Caja::Comprobacion, saldos},
        {"7.x activos", Caja::Activos, "SELECT * FROM " + c.t(tabla::AN) + " ORDER BY Cuenta, Activo, Tipo, Numero"},
    };

    const std::filesystem::path destino = argc > 2 ? std::filesystem::path(argv[2]) : carpeta.ruta() / "libros";
    std::filesystem::create_directories(destino);
    bool bien = true;
    std::printf("%-22s %10s %10s %8s\n", "libro", "libro s", "piso s", "razón");
    for (const auto& l : libros) {
        long long filas = 0;
        const double piso = mediana([&] {
            filas = 0;
            auto st = c.db().prepare(l.piso);
            while (st.step()) {
                for (int i = 0; i < st.columnCount(); ++i) (void)st.column(i);
                ++filas;
            }
        });
        plugins::lelec::Eleccion e;
        e.cajas[static_cast<std::size_t>(l.caja)] = true;
        plugins::lelec::ResultadoGeneracion r;
        const double t = mediana([&] { r = driver.Generar(e, destino); });
        for (const auto& f : r.fallidos) {
            std::fprintf(stderr, "%s: %s\n", f.libro.c_str(), f.mensaje.c_str());
            bien = false;
        }
        std::printf("%-22s %10.3f %10.3f %8.1f  (%lld filas leídas)\n", l.nombre, t, piso, piso > 0 ? t / piso : 0.0, filas);
    }
    plugins::lelec::Eleccion todos;
    todos.todos = true;
    plugins::lelec::ResultadoGeneracion r;
    const double total = mediana([&] { r = driver.Generar(todos, destino); });
    std::printf("Todos los Libros: %.2f s, %zu archivos, %zu fallidos, %lld caracteres escritos \"?\"\n", total,
                r.escritos.size(), r.fallidos.size(), static_cast<long long>(r.sinEquivalente));
    for (const auto& f : r.escritos)
        std::printf("  %s (%lld bytes)\n", f.filename().string().c_str(), static_cast<long long>(std::filesystem::file_size(f)));
    return bien && r.fallidos.empty() ? 0 : 2;
}
