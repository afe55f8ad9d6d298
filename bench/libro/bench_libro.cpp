// The workbook export of a large sheet: 100,000 rows (or the count given) of 8 cells (a voucher,
// a date, a detail, four amounts and a rate), written three ways in one run, each in a child
// process of its own so that its peak memory is its own:
//   exacta    the export as it ships (report::ExportarXlsx: every number cell its printed decimal);
//   anterior  the former way: the same cells written through libxlsxwriter, the closed
//             workbook's sheet read back, its number cells rewritten with the decimals and the
//             sheet compressed into the archive again;
//   plana     the plain write of the same cells through libxlsxwriter (numbers as the library
//             prints a double), which is what the export cost before its decimals were exact.
// Each way runs three times, the ways alternated; the figures are the medians, by the clock and in
// CPU seconds of the child, and the child's peak resident memory (the document it inherits
// included: the figure before the children is printed too) beside the memory file that holds the
// finished workbook until it is written, which the resident figure does not count. The check: every number cell of the
// export equals the printed text (exit code 3 when one differs or a way fails).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../common/medicion.h"
#include "db/currency.h"
#include "db/date.h"
#include "files/escritura.h"
#include "report/definicion.h"
#include "report/libro.h"
#include "report/salida.h"
#include "sheet/sheet.h"
#include "zip/zip.h"

namespace {

using namespace vorlan;
using report::CeldaHoja;
using report::Documento;
using report::DecimalesEnFilas;

constexpr const char* kImporte = "###,###,##0.00";
constexpr const char* kCambio = "0.000";

Documento Hoja(int filas) {
    Documento d;
    d.filas.reserve(static_cast<std::size_t>(filas));
    const db::Date dia = *db::Date::parse("2024-05-12");
    std::uint64_t s = 12345;
    const auto azar = [&] { return s = s * 6364136223846793005ULL + 1442695040888963407ULL, s >> 33; };
    for (int i = 0; i < filas; ++i) {
        report::FilaHoja f;
        const auto celda = [&](double x, db::Value v, const std::string& formato) {
            CeldaHoja c;
            c.x = x;
            c.valor = std::move(v);
            c.formato = formato;
            c.texto = c.valor.isNull() ? std::string() : report::FormatearValor(c.valor, formato);
            f.push_back(std::move(c));
        };
        CeldaHoja voucher;
        voucher.x = 0;
        voucher.texto = "011-" + std::to_string(100000 + i);
        f.push_back(voucher);
        celda(20, db::Value(dia), "DD/MM/YYYY");
        CeldaHoja detalle;
        detalle.x = 40;
        detalle.texto = "Pago de la factura F001-" + std::to_string(i % 997);
        f.push_back(detalle);
        for (int k = 0; k < 4; ++k)
            celda(60 + 20 * k, db::Value(db::Currency::fromRaw(static_cast<std::int64_t>(azar() % 2000000000ULL) * 100)), kImporte);
        celda(140, db::Value(3.7 + static_cast<double>(azar() % 300) / 1000), kCambio);
        d.filas.push_back(std::move(f));
    }
    return d;
}

// The decimal the report prints (the printed text without its grouping).
std::string Impreso(const CeldaHoja& c) {
    std::string t = c.texto;
    t.erase(std::remove(t.begin(), t.end(), ','), t.end());
    const auto v = db::Currency::parse(t);
    return v ? DecimalesEnFilas::Decimal(*v) : t;
}

// The cells written through libxlsxwriter as the export wrote them before its decimals were
// exact; with `decimales`, each number cell's printed decimal noted by its name ("B12").
bool EscribirPlano(const Documento& doc, const std::filesystem::path& archivo, std::map<std::string, std::string>* decimales) {
    lxw_workbook* libro = workbook_new(archivo.c_str());
    if (!libro) return false;
    lxw_worksheet* hoja = workbook_add_worksheet(libro, nullptr);
    std::map<std::string, lxw_format*> formatos;
    const auto formato = [&](const std::string& patron) {
        auto& f = formatos[patron];
        if (!f) {
            f = workbook_add_format(libro);
            format_set_num_format(f, patron == kImporte ? "#,##0.00" : patron == kCambio ? "0.000" : "dd/mm/yyyy");
        }
        return f;
    };
    lxw_row_t fila = 0;
    lxw_error e = LXW_NO_ERROR;
    for (const auto& f : doc.filas) {
        for (const auto& c : f) {
            const auto col = static_cast<lxw_col_t>(std::lround(c.x / 20));
            if (c.valor.kind() == db::Value::Kind::Currency || c.valor.kind() == db::Value::Kind::Double) {
                e = worksheet_write_number(hoja, fila, col, c.valor.toDouble(), formato(c.formato));
                if (decimales) {
                    char nombre[16];
                    lxw_rowcol_to_cell(nombre, fila, col);
                    (*decimales)[nombre] = Impreso(c);
                }
            } else if (c.valor.kind() == db::Value::Kind::Date) {
                const db::Date d = c.valor.toDate();
                lxw_datetime dt{d.year(), static_cast<uint8_t>(d.month()), static_cast<uint8_t>(d.day()), 0, 0, 0};
                e = worksheet_write_datetime(hoja, fila, col, &dt, formato(c.formato));
            } else {
                e = worksheet_write_string(hoja, fila, col, c.texto.c_str(), nullptr);
            }
            if (e != LXW_NO_ERROR) break;
        }
        ++fila;
    }
    return workbook_close(libro) == LXW_NO_ERROR && e == LXW_NO_ERROR;
}

// The former way's second half: the closed workbook's sheet read, its noted number cells
// rewritten, and the sheet put back into the archive, deflated.
bool Reescribir(const std::filesystem::path& archivo, const std::map<std::string, std::string>& celdas) {
    constexpr const char* kHoja = "xl/worksheets/sheet1.xml";
    std::string xml;
    {
        zip::Lectura l(archivo);
        if (!l.ok() || !l.Leer(kHoja, std::uint64_t{1} << 32, xml)) return false;
    }
    std::string salida;
    salida.reserve(xml.size());
    std::size_t desde = 0;
    for (std::size_t i = xml.find("<c r=\""); i != std::string::npos; i = xml.find("<c r=\"", i + 1)) {
        const std::size_t a = i + 6, b = xml.find('"', a), fin = xml.find('>', i);
        if (b == std::string::npos || fin == std::string::npos || xml[fin - 1] == '/') continue;
        const auto celda = celdas.find(xml.substr(a, b - a));
        if (celda == celdas.end() || xml.substr(i, fin - i).find(" t=\"") != std::string::npos) continue;
        const std::size_t v = xml.find("<v>", fin), w = xml.find("</v>", fin);
        if (v != fin + 1 || w == std::string::npos) continue;
        salida.append(xml, desde, v + 3 - desde);
        salida += celda->second;
        desde = w;
    }
    salida.append(xml, desde, std::string::npos);
    int err = 0;
    ::zip* z = zip_open(archivo.c_str(), ZIP_CHECKCONS, &err);
    if (!z) return false;
    const zip_int64_t i = zip_name_locate(z, kHoja, 0);
    zip_source_t* src = i < 0 ? nullptr : zip_source_buffer(z, salida.data(), salida.size(), 0);
    if (!src || zip_file_replace(z, static_cast<zip_uint64_t>(i), src, ZIP_FL_ENC_UTF_8) != 0 ||
        zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 6) != 0) {
        if (src) zip_source_free(src);
        zip_discard(z);
        return false;
    }
    return zip_close(z) == 0;
}

struct Corrida {
    double reloj = 0, cpu = 0;
    long picoKb = 0;
    long archivoKb = 0;   // the largest memory file the child held (the finished workbook)
    bool ok = false;
};

// One way in a child process: its clock, its CPU seconds, its peak resident memory and the
// memory file it held, which the resident figure does not count.
Corrida EnHijo(const std::function<bool()>& paso) {
    int canal[2];
    if (::pipe(canal) != 0) return {};
    const auto t0 = bench::Reloj::now();
    const pid_t hijo = fork();
    if (hijo < 0) return {};
    if (hijo == 0) {
        ::close(canal[0]);
        const bool ok = paso();
        const std::uint64_t mayor = files::UsoDeArchivosEnMemoria().mayor;
        (void)!::write(canal[1], &mayor, sizeof mayor);
        _exit(ok ? 0 : 1);
    }
    ::close(canal[1]);
    std::uint64_t mayor = 0;
    if (::read(canal[0], &mayor, sizeof mayor) != static_cast<ssize_t>(sizeof mayor)) mayor = 0;
    ::close(canal[0]);
    int estado = 0;
    rusage u{};
    if (wait4(hijo, &estado, 0, &u) != hijo) return {};
    Corrida c;
    c.archivoKb = static_cast<long>(mayor / 1024);
    c.reloj = bench::segundos(t0);
    const auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    c.cpu = s(u.ru_utime) + s(u.ru_stime);
    c.picoKb = u.ru_maxrss;
    c.ok = WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
    return c;
}

} // namespace

int main(int argc, char** argv) {
    const int filas = argc > 1 ? std::atoi(argv[1]) : 100000;
    if (filas <= 0) {
        std::fprintf(stderr, "uso: bench_libro [filas]\n");
        return 2;
    }
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path carpeta =
        std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / ("bench_libro_" + std::to_string(getpid()));
    std::filesystem::create_directories(carpeta);
    const Documento doc = Hoja(filas);
    const long base = bench::memoriaKb("VmRSS:");
    std::printf("%d filas de 8 celdas; memoria del documento antes de los hijos: %ld MB\n", filas, base / 1024);

    struct Forma {
        const char* nombre;
        std::function<bool()> paso;
        std::vector<Corrida> corridas;
    };
    std::vector<Forma> formas = {
        {"exacta", [&] { return !report::ExportarXlsx(doc, carpeta / "exacta.xlsx").empty(); }, {}},
        {"anterior",
         [&] {
             std::map<std::string, std::string> decimales;
             return EscribirPlano(doc, carpeta / "anterior.xlsx", &decimales) && Reescribir(carpeta / "anterior.xlsx", decimales);
         },
         {}},
        {"plana", [&] { return EscribirPlano(doc, carpeta / "plana.xlsx", nullptr); }, {}},
    };
    for (int r = 0; r < 3; ++r)
        for (auto& f : formas) {
            f.corridas.push_back(EnHijo(f.paso));
            const Corrida& x = f.corridas.back();
            if (!x.ok) {
                std::fprintf(stderr, "la forma %s falló\n", f.nombre);
                return 3;
            }
            std::printf("  ronda %d, %-9s %6.2f s  CPU %6.2f s  pico %5ld MB + archivo en memoria %4ld MB\n", r + 1, f.nombre,
                        x.reloj, x.cpu, x.picoKb / 1024, x.archivoKb / 1024);
            std::fflush(stdout);
        }
    const auto mediana = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    double planaReloj = 0, planaCpu = 0;
    long planaPico = 0;
    for (const auto& f : formas)
        if (std::string(f.nombre) == "plana") {
            std::vector<double> t, c, m;
            for (const auto& x : f.corridas) t.push_back(x.reloj), c.push_back(x.cpu), m.push_back(static_cast<double>(x.picoKb));
            planaReloj = mediana(t), planaCpu = mediana(c), planaPico = static_cast<long>(mediana(m));
        }
    for (const auto& f : formas) {
        std::vector<double> t, c, m, a;
        for (const auto& x : f.corridas)
            t.push_back(x.reloj), c.push_back(x.cpu), m.push_back(static_cast<double>(x.picoKb)), a.push_back(static_cast<double>(x.archivoKb));
        const double reloj = mediana(t), cpu = mediana(c);
        const long pico = static_cast<long>(mediana(m)), archivo = static_cast<long>(mediana(a));
        std::printf("%-9s %6.2f s (%4.2f de la plana)  CPU %6.2f s (%4.2f)  pico %5ld MB (%4.2f) + archivo en memoria %4ld MB = %5ld MB  [",
                    f.nombre, reloj, reloj / planaReloj, cpu, cpu / planaCpu, pico / 1024,
                    static_cast<double>(pico) / static_cast<double>(planaPico), archivo / 1024, (pico + archivo) / 1024);
        for (const auto& x : f.corridas) std::printf(" %.2f", x.reloj);
        std::printf(" ]\n");
    }

    // The check: every number cell of the export is the printed decimal, read back by the
    // program's own reader.
    std::printf("leyendo de nuevo exacta.xlsx (%ju MB)...\n", static_cast<std::uintmax_t>(std::filesystem::file_size(carpeta / "exacta.xlsx") >> 20));
    std::fflush(stdout);
    const auto t0 = bench::Reloj::now();
    const auto libro = sheet::LeerXlsx(carpeta / "exacta.xlsx");
    std::printf("leído en %.2f s, memoria del proceso en su pico %ld MB\n", bench::segundos(t0), bench::memoriaKb("VmHWM:") / 1024);
    std::size_t celdas = 0, distintas = 0;
    const auto& h = libro.hojas.at(0);
    for (std::size_t r = 0; r < doc.filas.size(); ++r)
        for (const auto& c : doc.filas[r]) {
            if (c.valor.kind() != db::Value::Kind::Currency && c.valor.kind() != db::Value::Kind::Double) continue;
            ++celdas;
            const auto& celda = h.celda(static_cast<int>(r) + 1, static_cast<int>(std::lround(c.x / 20)) + 1);
            if (celda.tipo != sheet::Celda::Tipo::Numero || celda.texto.str() != Impreso(c)) ++distintas;
        }
    std::printf("celdas numéricas de la exportación: %zu, distintas de lo impreso: %zu\n", celdas, distintas);
    std::error_code ec;
    std::filesystem::remove_all(carpeta, ec);
    return distintas == 0 ? 0 : 3;
}
