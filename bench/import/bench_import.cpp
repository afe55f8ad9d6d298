// Spreadsheet import benchmark: a sheet of 50,000 rows, each one voucher of two account rows (a
// debit on 6361101, whose destination rows carry it to 9411101 and 7911101, and a credit on the
// supplier account 4212101 with its auxiliary and invoice), 30 % of them in foreign currency,
// checked and imported by plugins::imhec::Importar into a fresh company; then the same journal
// lines inserted and posted by SaldosdeLineas into a second fresh company, in one transaction:
// the 100,000 typed lines alone, and all the lines the import wrote (destination lines too).
// Then the same vouchers as a journal text file of 100,000 lines, read, checked and imported by
// plugins::conve::ImportarArchivo into a fresh company, against its lines inserted and posted by
// SaldosdeLineas. Then the sheet imported again into fresh companies, four times with the kept
// sums' triggers of the month's journal and four times with them dropped, alternately: what the
// triggers cost the import, in CPU seconds (aim: 1.03 or less); then the same with a sheet whose
// debit lines carry a cost centre (50,000 of the 200,000 lines; aim: 1.05 or less). Each run must
// write the same lines, and the company with the triggers must still keep its sums, those its
// lines give (else exit code 3). With BENCH_IMPORT_DISPARADORES set, only these two comparisons run; with
// BENCH_IMPORT_UNA=con (or sin) as well, one import of the sheet with cost centres, with the
// triggers (or without), for callgrind (BENCH_IMPORT_CENTROS=0: of the sheet without cost
// centres). BENCH_IMPORT_FILAS sets the sheet's rows (50,000 unless
// set). Prints the times and the ratios. Not a timed test.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "mensajes.h"
#include "ZQ0CONVE/ArchivoTextoAsientos.h"
#include "ZQ0IMHEC/Importacion.h"
#include "ZQ0SACTB/UDSaldosCTB.h"
#include "anio.h"
#include "asientos/LineaDiario.h"
#include "asientos/Transaccion.h"
#include "common/CentrosCosto.h"
#include "common/Identidad.h"
#include "db/sums.h"
#include "files/escritura.h"
#include "medicion.h"

namespace {

using namespace vorlan;
using bench::Compania;
namespace imhec = plugins::imhec;

// The sheet's rows: BENCH_IMPORT_FILAS, 50,000 unless set.
int filas() {
    static const int n = [] {
        const char* v = std::getenv("BENCH_IMPORT_FILAS");
        return v && std::atoi(v) > 0 ? std::atoi(v) : 50000;
    }();
    return n;
}

// The cost centres of the sheet with centres: analysis accounts of the chart.
const std::vector<std::string>& centros() {
    static const std::vector<std::string> v = [] {
        std::vector<std::string> out;
        for (int i = 0; i < 20; ++i) out.push_back("94" + std::to_string(11101 + i * 100));
        return out;
    }();
    return v;
}

// With `conCentros`, the debit account takes a cost centre and the centres are in the chart.
void preparar(Compania& c, bool conCentros = false) {
    const auto t = [&](int i) { return c.s.ArchivosEmpresa[static_cast<std::size_t>(i)]; };
    c.copiar("xCtbAux", t(test::recovery::tabla::Au));
    c.copiar("xCtbDoc", t(test::recovery::tabla::Do));
    c.copiar("xCtbVou", t(test::recovery::tabla::Vo));
    auto tx = c.db().transaction();
    c.db().execute("INSERT INTO " + db::quoteName(t(test::recovery::tabla::Do)) +
                   " (Codigo, Nombre, Abreviatura) VALUES ('01', 'Factura', 'FAC')");
    c.db().execute("INSERT INTO " + db::quoteName(t(test::recovery::tabla::Vo)) +
                   " (Codigo, Nombre) VALUES ('005', 'Compras importadas')");
    c.db().execute("INSERT INTO " + db::quoteName(t(test::recovery::tabla::MPl)) +
                   " (Cuenta_Generadora, Cuenta, Debe, Haber) VALUES ('6361101', '9411101', 100, 0), "
                   "('6361101', '7911101', 0, 100)");
    for (int i = 0; i < 200; ++i) {
        const std::string base = "20" + std::to_string(10000000 + i * 37);
        const std::string ruc = base + std::to_string(common::DigitoVerificadorRUC(base));
        c.db().execute("INSERT INTO " + db::quoteName(t(test::recovery::tabla::Au)) +
                       " (Auxiliar, Nombre, RUC, Tipo_Documento) VALUES (?1, ?2, ?1, '000006')",
                       {db::Value(ruc), db::Value("Proveedor " + std::to_string(i))});
    }
    if (conCentros) {
        const std::string pl = db::quoteName(t(test::recovery::tabla::Pl));
        c.db().execute("UPDATE " + pl + " SET Costo = 1 WHERE Cuenta = '6361101'");
        for (const auto& cc : centros())
            c.db().execute("INSERT INTO " + pl + " (Cuenta, Nombre, Analisis) SELECT ?1, 'Centro ' || ?1, 1 "
                           "WHERE NOT EXISTS (SELECT 1 FROM " + pl + " WHERE Cuenta = ?1)",
                           {db::Value(cc)});
    }
    tx.commit();
}

imhec::Contexto contexto(Compania& c) {
    imhec::Contexto x;
    x.empresa = &c.s.BaseEmpresa;
    x.ano = c.s.AnoProceso;
    x.mes = c.s.MesProceso;
    const auto& n = c.s.NivelesCuenta;
    x.longCta = n.LongitudCuenta;
    x.niveles = n.Niveles;
    x.nivelesIngresos = n.INiveles;
    x.nivelesEgresos = n.ENiveles;
    x.longIngresos = n.LongitudIngresos;
    x.longEgresos = n.LongitudEgresos;
    x.usuario = "PRUEBA";
    return x;
}

// With `conCentros`, a column of cost centres (one of 20 a row), which the debit line takes.
imhec::EstadoImportacion hoja(bool conCentros = false) {
    enum { cDetalle = 1, cTipo, cSerie, cNumero, cFecha, cAuxiliar, cImporte, cMoneda, cVoucher, cCentro, cCols = cCentro };
    std::mt19937 rnd(20240415);
    imhec::EstadoImportacion e;
    e.celdas.emplace_back(cCols + 1);
    e.celdas.emplace_back(cCols + 1, "Titulo");
    std::vector<std::string> rucs;
    for (int i = 0; i < 200; ++i) {
        const std::string base = "20" + std::to_string(10000000 + i * 37);
        rucs.push_back(base + std::to_string(common::DigitoVerificadorRUC(base)));
    }
    for (int i = 0; i < filas(); ++i) {
        std::vector<std::string> f(cCols + 1);
        f[cDetalle] = "Compra importada " + std::to_string(i);
        f[cTipo] = "01";
        f[cSerie] = "F" + std::to_string(1 + i % 9);
        f[cNumero] = std::to_string(100000 + i);
        char fecha[16];
        std::snprintf(fecha, sizeof fecha, "%02d/04/2024", 1 + static_cast<int>(rnd() % 30));
        f[cFecha] = fecha;
        f[cAuxiliar] = rucs[rnd() % rucs.size()];
        const auto centimos = 100 + rnd() % 500000;
        char importe[32];
        std::snprintf(importe, sizeof importe, "%u.%02u", static_cast<unsigned>(centimos / 100),
                      static_cast<unsigned>(centimos % 100));
        f[cImporte] = importe;
        f[cMoneda] = rnd() % 10 < 3 ? "E" : "N";
        f[cVoucher] = std::to_string(i + 1);
        if (conCentros) f[cCentro] = centros()[static_cast<std::size_t>(i) % centros().size()];
        e.celdas.push_back(std::move(f));
    }
    auto mapear = [&](int campo, int col) { e.ColumnasAsignadas[static_cast<std::size_t>(campo)] = std::to_string(col); };
    mapear(imhec::kDetalle, cDetalle);
    mapear(imhec::kDocumento, cTipo);
    mapear(imhec::kSerie, cSerie);
    mapear(imhec::kNDocumento, cNumero);
    mapear(imhec::kFecha, cFecha);
    mapear(imhec::kAuxiliar, cAuxiliar);
    mapear(imhec::kMoneda, cMoneda);
    mapear(imhec::kNumero, cVoucher);
    if (conCentros) mapear(imhec::kCC, cCentro);
    e.cajas[imhec::kTipo] = "005";
    e.cajas[imhec::kNumero] = "000001";
    e.cuentas = {{1, "6361101", "G", "", "", "", {}, {}, "D"}, {2, "", "", "4212101", "G", "", {}, {}, "D"}};
    return e;
}

// The sheet's vouchers as a journal text file: the debit and the credit line of each row.
std::string archivoTexto(const imhec::EstadoImportacion& e) {
    enum { cDetalle = 1, cTipo, cSerie, cNumero, cFecha, cAuxiliar, cImporte, cMoneda, cVoucher };
    std::string t;
    for (std::size_t i = 2; i < e.celdas.size(); ++i) {
        const auto& f = e.celdas[i];
        char numero[16];
        std::snprintf(numero, sizeof numero, "%06d", std::stoi(f[cVoucher]));
        const std::string fecha = f[cFecha].substr(0, 6) + f[cFecha].substr(8);   // dd/mm/yy
        const std::string comun = "\t" + f[cTipo] + "\t" + f[cSerie] + "\t" + f[cNumero] + "\t" + fecha + "\t";
        t += "005\t" + std::string(numero) + "\t6361101\t" + comun + f[cImporte] + "\t\t" + f[cMoneda] + "\t" +
             f[cDetalle] + "\r\n";
        t += "005\t" + std::string(numero) + "\t4212101\t" + f[cAuxiliar] + comun + "\t" + f[cImporte] + "\t" +
             f[cMoneda] + "\t" + f[cDetalle] + "\r\n";
    }
    return t;
}

// Inserts the journal lines of `origen` (those `filtro` keeps, " AND ..." or empty) into the
// period's journal of `c` and posts them with SaldosdeLineas, in one transaction; destination
// lines keep their chain to their typed line. The lines are read from `origen` in blocks, each
// block inserted and posted before the next is read: only the insert and the posting are timed.
double insertarYPostear(Compania& c, Compania& origen, const std::string& filtro) {
    constexpr int kBloque = 25000;
    const std::string donde = " WHERE Registro > ?1" + filtro + " ORDER BY Registro LIMIT " + std::to_string(kBloque);
    double t = 0;
    auto t0 = bench::Reloj::now();
    auto tx = c.db().transaction();
    plugins::UDSaldosCTB motor;
    c.configurar(motor, c.s.MesProceso);
    std::map<std::int32_t, std::int32_t> registros;
    std::map<std::int32_t, std::pair<std::string, std::string>> cabezas;
    std::vector<plugins::LineaSaldos> postings;
    postings.reserve(2 * kBloque);
    t += bench::segundos(t0);
    for (std::int32_t ultimo = 0;;) {
        const auto lineas = asientos::LeerLineas(origen.db(), origen.s.ArchivoTrMes, donde, {db::Value(ultimo)});
        if (lineas.empty()) break;
        ultimo = lineas.back().Registro;
        t0 = bench::Reloj::now();
        for (auto l : lineas) {
            const std::int32_t antiguo = l.Registro;
            std::string companera;
            if (l.Chain != 0) {
                const auto& h = cabezas.at(l.Chain);
                companera = asientos::CompaneraCadena(l.Chain, h.first, h.second);
                l.Chain = registros.at(l.Chain);
            }
            const std::int32_t nuevo = asientos::InsertarLinea(c.db(), c.s.ArchivoTrMes, l);
            registros[antiguo] = nuevo;
            if (l.Chain == 0) cabezas[antiguo] = {l.Cuenta, l.Centro_de_Costo};
            l.Registro = nuevo;
            asientos::PostingsDe(l, companera, 1, postings);
        }
        motor.SaldosdeLineas(postings);
        postings.clear();
        t += bench::segundos(t0);
    }
    t0 = bench::Reloj::now();
    tx.commit();
    return t + bench::segundos(t0);
}

// The lines of the period's journal of `c` that `filtro` keeps.
std::int64_t contarLineas(Compania& c, const std::string& filtro) {
    return c.db().scalar("SELECT count(*) FROM " + db::quoteName(c.s.ArchivoTrMes) + " WHERE 1 = 1" + filtro)->toInt();
}

// The cost-centre sums the month's journal of `c` keeps, by centre: "CENTRO debeMN haberMN debeME
// haberME;" each, keys in capitals and trimmed, rows of zeros left out.
std::string sumasMantenidas(Compania& c) {
    auto st = c.db().prepare(
        "SELECT group_concat(k || ' ' || d || ' ' || h || ' ' || de || ' ' || he, '; ') FROM (SELECT UCase(Trim(Clave)) AS k, "
        "DebeMN AS d, HaberMN AS h, DebeME AS de, HaberME AS he FROM SumasCentroCosto WHERE Tabla = ?1 AND "
        "(DebeMN <> 0 OR HaberMN <> 0 OR DebeME <> 0 OR HaberME <> 0) ORDER BY k)");
    st.bind(1, db::Value(c.s.ArchivoTrMes));
    return st.step() ? st.columnText(0) : std::string();
}

// The same sums worked out from the journal's lines, sided as posting sides them.
std::string sumasDeLasLineas(Compania& c) {
    const std::string debe = "COALESCE(Debe, 0) > 0", haber = "(COALESCE(Haber, 0) > 0 OR NOT COALESCE(Debe, 0) > 0)";
    const auto lado = [](const std::string& si, const char* columna) {
        return "SUM(CASE WHEN " + si + " THEN COALESCE(" + columna + ", 0) ELSE 0 END)";
    };
    auto st = c.db().prepare(
        "SELECT group_concat(k || ' ' || d || ' ' || h || ' ' || de || ' ' || he, '; ') FROM (SELECT UCase(Trim(Centro_de_Costo)) "
        "AS k, " + lado(debe, "DebeMN") + " AS d, " + lado(haber, "HaberMN") + " AS h, " + lado(debe, "DebeME") + " AS de, " +
        lado(haber, "HaberME") + " AS he FROM " + db::quoteName(c.s.ArchivoTrMes) +
        " WHERE Trim(COALESCE(Centro_de_Costo, '')) <> '' GROUP BY k HAVING d <> 0 OR h <> 0 OR de <> 0 OR he <> 0 ORDER BY k)");
    return st.step() ? st.columnText(0) : std::string();
}

} // namespace

// The sheet imported into fresh companies, alternately with the kept sums' triggers of the
// month's journal and with them dropped, four times each; each run's lines against the first
// import's (their count and amounts); the company with the triggers still keeps its sums, those
// its lines give, the same at every run. With `una` ("con" or "sin"), one import only, with the triggers or without.
int ConDisparadoresYSin(const imhec::EstadoImportacion& e, bool conCentros, const std::string& una = {}) {
    std::vector<double> cpu[2], reloj[2];   // [0] with the triggers, [1] without
    std::string huella, sumas;
    int lineas = -1, destinos = -1;
    bool iguales = true;
    for (int i = 0; i < (una.empty() ? 8 : 1); ++i) {
        const int sin = una.empty() ? (i + i / 2) % 2 : una == "sin";   // with, without, without, with, ...
        Compania c("05");
        preparar(c, conCentros);
        c.db().execute("DELETE FROM " + db::quoteName(c.s.ArchivoTrMes));
        if (sin) db::DropKeptSums(c.db(), c.s.ArchivoTrMes);
        const auto t0 = bench::Reloj::now();
        const double c0 = bench::segundosCpu();
        const auto r = imhec::Importar(contexto(c), e);
        cpu[sin].push_back(bench::segundosCpu() - c0);
        reloj[sin].push_back(bench::segundos(t0));
        if (!r.completo) {
            std::fprintf(stderr, "la importación falló: %s\n", r.error.c_str());
            return 1;
        }
        auto st = c.db().prepare(
            "SELECT count(*) || ' ' || total(DebeMN) || ' ' || total(HaberMN) || ' ' || total(DebeME) || ' ' || "
            "total(HaberME) || ' ' || count(NULLIF(trim(Centro_de_Costo), '')) FROM " +
            db::quoteName(c.s.ArchivoTrMes));
        const std::string h = st.step() ? st.columnText(0) : std::string();
        if (huella.empty()) {
            huella = h;
            lineas = r.lineas;
            destinos = r.destinos;
        }
        iguales = iguales && h == huella && r.lineas == lineas && r.destinos == destinos;
        if (!sin) {
            const std::string kept = sumasMantenidas(c);
            iguales = iguales && common::ParCentroCostoMantenido(c.db(), c.s.ArchivoTrMes) &&
                      kept == sumasDeLasLineas(c) && (sumas.empty() || kept == sumas);
            sumas = kept;
        }
    }
    if (!una.empty()) {
        std::printf("one import %s the triggers: %.2f s, CPU %.2f s; its lines: %s\n", una == "sin" ? "without" : "with",
                    reloj[una == "sin"][0], cpu[una == "sin"][0], huella.c_str());
        if (una != "sin") std::printf("its kept sums, as its lines give them: %s\n", iguales ? sumas.c_str() : "DIFFERENT");
        return iguales ? 0 : 3;
    }
    const auto mediana = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    std::printf("%s\n", conCentros ? "the sheet whose debit lines carry a cost centre:" : "the sheet without cost centres:");
    std::printf("the import with the kept sums' triggers: %.2f s, CPU %.2f s; with them dropped: %.2f s, CPU %.2f s "
                "(medians of 4, alternated)\n",
                mediana(reloj[0]), mediana(cpu[0]), mediana(reloj[1]), mediana(cpu[1]));
    std::printf("with / without the triggers: %.3f, in CPU %.3f (aim: %s)\n", mediana(reloj[0]) / mediana(reloj[1]),
                mediana(cpu[0]) / mediana(cpu[1]), conCentros ? "1.05 or less" : "1.03 or less");
    std::printf("CPU of each run, with / without:");
    for (std::size_t k = 0; k < cpu[0].size(); ++k) std::printf(" %.2f / %.2f;", cpu[0][k], cpu[1][k]);
    std::printf("\n");
    std::printf("the lines of every run: %s (%s)\n", iguales ? "the same" : "DIFFERENT", huella.c_str());
    std::printf("the kept sums of every run with the triggers, as its lines give them: %s\n",
                iguales ? sumas.c_str() : "DIFFERENT");
    return iguales ? 0 : 3;
}

static int Principal() {
    const auto e = hoja();
    if (std::getenv("BENCH_IMPORT_DISPARADORES")) {
        if (const char* una = std::getenv("BENCH_IMPORT_UNA")) {
            const char* centros = std::getenv("BENCH_IMPORT_CENTROS");
            const bool conCentros = !centros || std::string(centros) != "0";
            return ConDisparadoresYSin(hoja(conCentros), conCentros, una);
        }
        const int sinCentros = ConDisparadoresYSin(e, false);
        return sinCentros != 0 ? sinCentros : ConDisparadoresYSin(hoja(true), true);
    }
    double tVerificar = 0, tImportar = 0, tTecleadas = 0, tTodas = 0;
    std::int64_t nTecleadas = 0, nTodas = 0;
    imhec::ResultadoImportacion r;
    std::size_t errores = 0;
    {
        // Each company lives only while it is read or written: the import's, then the two
        // references, each made from the import's lines.
        Compania c("05");
        preparar(c);
        c.db().execute("DELETE FROM " + db::quoteName(c.s.ArchivoTrMes));
        const auto tc = bench::Reloj::now();
        errores = imhec::VerificarlosDatos(contexto(c), e).errores.size();
        tVerificar = bench::segundos(tc);
        const auto t0 = bench::Reloj::now();
        r = imhec::Importar(contexto(c), e);
        tImportar = bench::segundos(t0);
        if (!r.completo) {
            std::fprintf(stderr, "la importación falló: %s\n", r.error.c_str());
            for (std::size_t i = 0; i < r.verificacion.errores.size() && i < 10; ++i)
                std::fprintf(stderr, "%s\n", r.verificacion.errores[i].c_str());
            return 1;
        }
        const std::string soloTecleadas = " AND coalesce(Chain, 0) = 0";
        nTecleadas = contarLineas(c, soloTecleadas);
        nTodas = contarLineas(c, "");
        {
            Compania d1("05");
            preparar(d1);
            tTecleadas = insertarYPostear(d1, c, soloTecleadas);
        }
        {
            Compania d2("05");
            preparar(d2);
            tTodas = insertarYPostear(d2, c, "");
        }
    }

    std::printf("import: %d rows, %d lines, %d destination lines, %d vouchers: %.2f s\n", r.filas, r.lineas,
                r.destinos, r.vouchers, tImportar);
    std::printf("the check alone (Consistencia): %d entries, %.2f s\n", static_cast<int>(errores), tVerificar);
    std::printf("SaldosdeLineas, the %lld typed lines inserted and posted: %.2f s (ratio %.2f)\n",
                static_cast<long long>(nTecleadas), tTecleadas, tImportar / tTecleadas);
    std::printf("SaldosdeLineas, all %lld lines written inserted and posted: %.2f s (ratio %.2f)\n",
                static_cast<long long>(nTodas), tTodas, tImportar / tTodas);

    // The journal text file.
    Compania x("05");
    preparar(x);
    x.db().execute("DELETE FROM " + db::quoteName(x.s.ArchivoTrMes));
    const auto archivo = x.s.BaseEmpresa.path().parent_path() / "asientos.txt";
    files::EscribirArchivo(archivo, archivoTexto(e));
    plugins::conve::Contribuyentes ninguno(nullptr);
    const auto tt = bench::Reloj::now();
    const auto rt = plugins::conve::ImportarArchivo(contexto(x), {}, archivo, ninguno);
    const double tTexto = bench::segundos(tt);
    if (!rt.completo) {
        std::fprintf(stderr, "la importación del archivo de texto falló: %s\n", rt.error.c_str());
        for (std::size_t i = 0; i < rt.verificacion.errores.size() && i < 10; ++i)
            std::fprintf(stderr, "%s\n", rt.verificacion.errores[i].c_str());
        return 1;
    }
    const std::int64_t nEscritas = contarLineas(x, "");
    Compania d3("05");
    preparar(d3);
    const double tEscritas = insertarYPostear(d3, x, "");
    std::printf("text file: %lld lines, %lld destination lines: %.2f s\n", static_cast<long long>(rt.lineas),
                static_cast<long long>(rt.destinos), tTexto);
    std::printf("SaldosdeLineas, the %lld lines the text import wrote inserted and posted: %.2f s (ratio %.2f)\n",
                static_cast<long long>(nEscritas), tEscritas, tTexto / tEscritas);
    const int sinCentros = ConDisparadoresYSin(e, false);
    if (sinCentros != 0) return sinCentros;
    return ConDisparadoresYSin(hoja(true), true);
}

// A message box the program shows is printed and ends the run with 1.
int main() { return vorlan::bench::CorrerBench([] { return Principal(); }); }
