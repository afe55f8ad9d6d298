// The books and the account analysis on the generated year: the journal (5.1) and the general
// ledger (6.1) of every month, each against one plain read of that month's lines, and the
// analysis of the whole chart over periods 01 to 13 against one plain read of the year's lines.
// The legal-book formats printed straight from the balance tables (1.1, 1.2, 3.2 to 3.15 and the
// related-party formats), each laid out whole and to its first page alone against one plain
// read of the balance rows (and journal lines) it shows.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AnalisisDatos.h"
#include "CasosReporte.h"
#include "LibrosDatos.h"
#include "NombresTablas.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0RBIMO/Constructores.h"
#include "db/text.h"
#include "huella.h"
#include "report/reporte.h"
#include "report/vinculacion.h"

namespace {

using namespace vorlan;

// The voucher and document types the books read, empty, where the generated year has none.
void TablasMaestras(test::recovery::Compania& c) {
    for (const auto& [t, modelo] : {std::pair{shell::tabla::Vo, "xCtbVou"}, std::pair{shell::tabla::Do, "xCtbDoc"},
                                    std::pair{shell::tabla::Ag, "xCtbAgrupacion"}}) {
        const std::string& nombre = c.s.ArchivosEmpresa[static_cast<std::size_t>(t)];
        if (!c.s.BaseEmpresa.hasTable(nombre)) c.copiar(modelo, nombre);
    }
}

double LecturaMes(test::recovery::Compania& c, int p, long long& leidas) {
    return bench::mediana([&] {
        leidas = 0;
        auto st = c.db().prepare("SELECT * FROM " + test::recovery::Compania::tr(p));
        while (st.step()) {
            for (int i = 0; i < st.columnCount(); ++i) (void)st.column(i);
            ++leidas;
        }
    });
}

// The journal and the ledger of every month, each against the plain read of the month's lines.
// The tables both write are fingerprinted (every row, every column, their indexes); with
// VORLAN_HUELLAS_LIBROS naming a file, the fingerprints are written there when it is missing and
// compared with it when it is there: a difference fails the run (exit code 3).
int Libros(bench::AnioReportes& a) {
    auto& c = a.compania;
    TablasMaestras(c);
    plugins::libros::DatosLibro d;
    d.empresa = &c.s.BaseEmpresa;
    d.trabajo = &c.s.BaseTrabajo;
    d.ano = c.s.AnoProceso;
    d.longCta = 7;
    d.lineas = "ZB0001";
    d.plan = "ZB0002";
    d.auxiliares = "ZB0003";
    d.vouchers = "ZB0004";
    d.saldos = "ZB0005";
    plugins::libros::CopiarMaestros(d);
    std::string huellas;
    for (const std::string* t : {&d.plan, &d.auxiliares, &d.vouchers}) {
        char linea[64];
        std::snprintf(linea, sizeof linea, "%s %016llx\n", t->c_str(),
                      static_cast<unsigned long long>(bench::HuellaTabla(*d.trabajo, *t)));
        huellas += linea;
    }
    std::printf("copias del plan, los auxiliares y los vouchers: %s", huellas.c_str());
    std::printf("%-6s %10s %10s %10s %8s %8s %9s  %s\n", "mes", "5.1 s", "6.1 s", "lectura s", "5.1/lec", "6.1/lec", "lineas",
                "huellas 5.1 Tr, 6.1 Sa, 6.1 Tr");
    double peor = 0;
    for (int p = 2; p <= 13; ++p) {
        d.mes = (p < 10 ? "0" : "") + std::to_string(p);
        const double diario = bench::mediana([&] { plugins::libros::GenerarLibroDiario(d, {}); });
        const std::uint64_t hDiario = bench::HuellaTabla(*d.trabajo, d.lineas);
        const double mayor = bench::mediana([&] { plugins::libros::GenerarLibroMayor(d, {}); });
        const std::uint64_t hSaldos = bench::HuellaTabla(*d.trabajo, d.saldos), hMayor = bench::HuellaTabla(*d.trabajo, d.lineas);
        long long leidas = 0;
        const double piso = LecturaMes(c, p, leidas);
        char linea[64];
        std::snprintf(linea, sizeof linea, "%016llx %016llx %016llx", static_cast<unsigned long long>(hDiario),
                      static_cast<unsigned long long>(hSaldos), static_cast<unsigned long long>(hMayor));
        huellas += d.mes + " " + linea + "\n";
        std::printf("%-6s %10.3f %10.3f %10.3f %8.2f %8.2f %9lld  %s\n", d.mes.c_str(), diario, mayor, piso, diario / piso,
                    mayor / piso, leidas, linea);
        peor = std::max({peor, diario / piso, mayor / piso});
    }
    std::printf("libros: peor razón %.2f (meta <= 3)\n", peor);
    const char* archivo = std::getenv("VORLAN_HUELLAS_LIBROS");
    if (!archivo || !*archivo) return 0;
    std::ifstream leido(archivo, std::ios::binary);
    if (!leido) {
        std::ofstream(archivo, std::ios::binary) << huellas;
        std::printf("libros: huellas escritas en %s\n", archivo);
        return 0;
    }
    const std::string referencia((std::istreambuf_iterator<char>(leido)), std::istreambuf_iterator<char>());
    const bool iguales = referencia == huellas;
    std::printf("libros: tablas de trabajo %s las de %s\n", iguales ? "iguales a" : "DISTINTAS de", archivo);
    return iguales ? 0 : 3;
}

int AnalisisAnual(bench::AnioReportes& a) {
    auto& c = a.compania;
    TablasMaestras(c);
    plugins::analisis::DatosAnalisis d;
    d.empresa = &c.s.BaseEmpresa;
    d.trabajo = &c.s.BaseTrabajo;
    d.ano = c.s.AnoProceso;
    d.longCta = 7;
    d.movimientos = "ZB0011";
    d.saldos = "ZB0012";
    plugins::analisis::OpcionesAnalisis o;
    o.cuenta1 = "0";
    o.cuenta2 = "9999999";
    o.mes1 = 1;
    o.mes2 = 13;
    const double analisis = bench::mediana([&] { (void)plugins::analisis::PrepararReporteNormal(d, o); });
    long long leidas = 0;
    const double piso = bench::LecturaPiso(c, "*", "", leidas);
    std::printf("análisis 01-13 de todo el plan: %.3f s, lectura de %lld líneas %.3f s, razón %.2f (meta <= 5)\n", analisis,
                leidas, piso, analisis / piso);
    return 0;
}

// The account bounds of a selection: the quoted texts, in pairs (from, to).
std::vector<std::pair<std::string, std::string>> Limites(const std::string& seleccion) {
    std::vector<std::string> t;
    for (std::size_t i = 0; (i = seleccion.find('\'', i)) != std::string::npos;) {
        const std::size_t j = seleccion.find('\'', i + 1);
        t.push_back(seleccion.substr(i + 1, j - i - 1));
        i = j + 1;
    }
    std::vector<std::pair<std::string, std::string>> r;
    for (std::size_t k = 0; k + 1 < t.size(); ++k)
        if (t[k].size() == 7 && t[k + 1].size() == 7) r.emplace_back(t[k], t[k + 1]), ++k;
    return r;
}

// One plain read of what a format shows: the balance rows of its kinds and accounts, the
// document rows and the processing period's lines of the same accounts when it binds them.
double LecturaFormato(test::recovery::Compania& c, const plugins::libros::Preparacion& p, long long& leidas) {
    const bool auxiliares = p.seleccion.find("'02'") != std::string::npos;
    std::vector<std::string> tablas{p.tablas[0].second};
    for (const auto& [alias, tabla] : p.tablas)
        if (alias == "SN" || alias == "Tr") tablas.push_back(tabla);
    const auto limites = Limites(p.seleccion);
    return bench::mediana([&] {
        leidas = 0;
        for (const auto& tabla : tablas)
            for (const auto& [desde, hasta] : limites) {
                std::string sql = "SELECT * FROM " + db::quoteName(tabla) + " WHERE Cuenta >= ?1 AND Cuenta <= ?2";
                if (tabla == tablas[0]) sql += auxiliares ? " AND Tipo IN ('01', '02')" : " AND Tipo = '01'";
                auto st = c.db().prepare(sql);
                st.bindAll({db::Value(desde), db::Value(hasta)});
                while (st.step()) {
                    for (int i = 0; i < st.columnCount(); ++i) (void)st.column(i);
                    ++leidas;
                }
            }
    });
}

int LibrosSaldos(bench::AnioReportes& a) {
    auto& c = a.compania;
    const std::string bancos = c.s.ArchivosEmpresa[static_cast<std::size_t>(shell::tabla::Ba)];
    if (!c.s.BaseEmpresa.hasTable(bancos)) c.copiar("xCtbBan", bancos);
    common::ParametrosdeSesion sesion;
    sesion.tcCia = "Compañía de Prueba";
    sesion.tcRUC = "RUC: 20100070970";
    sesion.tpsUserName = "PRUEBA";
    sesion.tcAnoPro = "2024";
    sesion.tcMesPro = "13";
    sesion.tiLongCta = 7;
    const auto tablas = plugins::libros::InitLegalBookTableNames(sesion);
    plugins::Archivodb gestor;
    const plugins::libros::ContextoLibro contexto{.sesion = sesion, .gestor = gestor, .tablas = tablas};
    std::printf("%-7s %-18s %9s %9s %9s %8s %8s %16s %9s\n", "código", "definición", "reporte s", "lectura s", "razón", "filas",
                "páginas", "huella", "1ª pág s");
    int fallas = 0;
    for (int codigo : {1011, 1012, 3032, 3033, 3034, 3035, 3036, 30310, 30311, 30312, 30313, 30314, 30315, 30331, 30332,
                       30333, 30334, 30335}) {
        const auto p = plugins::libros::PrepararFormatoDeSaldos(contexto, codigo);
        if (!p) return 1;
        std::size_t paginas = 0, filas = 0;
        std::uint64_t huella = 0, primeraEntera = 0, huellaPrimera = 0;
        double t = 0, primera = 0;
        try {
            auto abre = [&] {
                auto r = report::Reporte::Abrir(std::filesystem::path(VORLAN_REPORTES) / "Report Files" / p->archivo);
                for (int i = 0; i < r->CantidadTablas(); ++i) {
                    std::string tabla = common::TablaDeReporte(r->NombreTabla(i), sesion.tcMesPro, sesion.tcAnoPro);
                    for (const auto& [alias, ligada] : p->tablas)
                        if (db::text::equalsNoCase(alias, r->NombreTabla(i))) tabla = ligada;
                    r->FijarUbicacion(i, c.db().path(), tabla);
                }
                report::EstadoReporte e;
                for (const auto& v : p->parametros) e.ListaParametros.push_back({v.valor, v.tipo});
                report::LlenarParametros(*r, e);
                r->FormulaSeleccion(p->seleccion);
                return r;
            };
            t = bench::mediana([&] {
                const auto d = abre()->Ejecutar();
                paginas = d.paginas.size();
                filas = d.filas.size();
                huella = bench::Huella(d);
                primeraEntera = bench::Huella(bench::PrimeraPagina(d));
            });
            // The first page as the preview gets it: laid out alone, the rest left for later.
            primera = bench::mediana([&] {
                auto m = abre()->Iniciar();
                m->Preparar(1);
                huellaPrimera = bench::Huella(bench::PrimeraPagina(m->Parcial()));
            });
        } catch (const std::exception& e) {
            std::printf("%-7d %-18s falló: %s\n", codigo, p->archivo.c_str(), e.what());
            ++fallas;
            continue;
        }
        long long leidas = 0;
        const double piso = LecturaFormato(c, *p, leidas);
        if (huellaPrimera != primeraEntera) {
            std::printf("%-7d %-18s la primera página sola no es la del reporte entero\n", codigo, p->archivo.c_str());
            ++fallas;
        }
        std::printf("%-7d %-18s %9.3f %9.3f %9.2f %8zu %8zu %016llx %9.3f   (%lld filas leídas; %+.0f ms; 1ª página %+.0f ms)\n",
                    codigo, p->archivo.c_str(), t, piso, piso > 0 ? t / piso : 0.0, filas, paginas,
                    static_cast<unsigned long long>(huella), primera, leidas, (t - piso) * 1000, (primera - piso) * 1000);
    }
    std::printf("formatos de saldos: meta, cada uno (su primera página) a 50 ms o menos de su lectura\n");
    return fallas;
}

const bench::RegistroCaso registroLibros("libros", Libros);
const bench::RegistroCaso registroAnalisis("analisis", AnalisisAnual);
const bench::RegistroCaso registroLibrosSaldos("libros_saldos", LibrosSaldos);

} // namespace
