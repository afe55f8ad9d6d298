// The electronic registers benchmark (8.1, 8.3, 14.1 and 14.2). A month (period 03, February) of purchase and sales documents
// (100,000 of each by default, or the count given as the first argument), three lines each, over
// 5,000 auxiliaries and the chart of the shared generator, is written and posted as the posting
// engine does (not timed); then, each the median of three runs:
// 1. the floor: one plain read of the register's journal lines (purchase vouchers 600-699, sales
//    vouchers 700-799);
// 2. the register: its builder and its writer to the book file.
// It prints both times, their ratio (aim: 3 or less), whether each book takes under 2 s and the
// characters written as "?". A register whose builder is not in the program yet is reported "no
// disponible". With a folder as the second argument the books stay there under their names by
// the tax authority's rule (LE + RUC + period + book code ...).
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>

#include "mensajes.h"
#include "ZQ0GEREG/GenerarRegistros.h"
#include "anio_consultas.h"
#include "common/Identidad.h"
#include "ple/ArchivoPLE.h"
#include "ple/RevisionPLE.h"

namespace {

using namespace vorlan;
using namespace vorlan::test::recovery;
using bench::mediana;
using db::Currency;
using db::Value;
namespace tabla = shell::tabla;

constexpr int kAuxiliares = 5000;
constexpr int kPeriodo = 3;

constexpr const char* kRucEmpresa = "20131312955";

// An auxiliary's code, also its RUC: "20", eight digits and the check digit.
std::string auxiliar(int i) {
    char c[16];
    std::snprintf(c, sizeof c, "20%08d", i);
    return std::string(c) + static_cast<char>('0' + common::DigitoVerificadorRUC(c));
}

// The month's documents: a purchase is a debit on an expense, the tax and a credit on a supplier's
// account; a sale a debit on a customer's account, the tax and a credit on an income.
void EscribirDocumentos(Compania& c, const bench::Mezcla& m, int documentos) {
    auto tx = c.db().transaction();
    for (int i = 0; i < kAuxiliares; ++i)
        c.db().execute("INSERT INTO " + c.t(tabla::Au) + " (Auxiliar, Nombre, RUC, Tipo_Documento) VALUES (?1, ?2, ?3, '000006')",
                       {Value(auxiliar(i)), Value("Empresa número " + std::to_string(i) + " S.A.C."), Value(auxiliar(i))});
    tx.commit();
    std::vector<std::string> impuestos, proveedores, clientes;
    for (const auto& o : m.otras)
        if (o.starts_with("401")) impuestos.push_back(o);
    for (const auto& o : m.corrientes) (o.starts_with("42") ? proveedores : clientes).push_back(o);

    std::mt19937 rnd(bench::kSemillaAnio);
    const auto uno = [&](std::size_t n) { return static_cast<std::size_t>(std::uniform_int_distribution<std::size_t>(0, n - 1)(rnd)); };
    plugins::UDSaldosCTB motor;
    c.configurar(motor, "03");
    std::printf("Escribiendo y posteando %d compras y %d ventas de tres líneas...\n", documentos, documentos);
    auto escritura = c.db().transaction();
    for (int k = 0; k < 2 * documentos; ++k) {
        const bool compra = k % 2 == 0;
        char numero[16], fecha[32], documento[16];
        std::snprintf(numero, sizeof numero, "%06d", k / 2 + 1);
        std::snprintf(fecha, sizeof fecha, "%02d/02/2024", 1 + static_cast<int>(uno(28)));
        std::snprintf(documento, sizeof documento, "%08d", k / 2 + 1);
        const Currency base = Currency::fromRaw(static_cast<std::int64_t>(1 + uno(1000000)) * 100);
        const Currency igv = base.times(db::Rate::fromMillionths(180000), 2);
        Linea l;
        l.tipo = compra ? "600" : "700";
        l.numero = numero;
        l.fecha = fecha;
        l.auxiliar = auxiliar(static_cast<int>(uno(kAuxiliares)));
        l.tipoDoc = "01";
        l.serie = "F00" + std::to_string(1 + uno(3));
        l.numeroDoc = documento;
        const auto linea = [&](const std::string& cuenta, Currency debe, Currency haber, int orden) {
            Linea x = l;
            x.cuenta = cuenta;
            x.debe = debe;
            x.haber = haber;
            x.orden = orden;
            escribir(c, kPeriodo, x, &motor);
        };
        if (compra) {
            linea(m.gastos[uno(m.gastos.size())], base, {}, 1);
            linea(impuestos[uno(impuestos.size())], igv, {}, 2);
            linea(proveedores[uno(proveedores.size())], {}, base + igv, 3);
        } else {
            linea(clientes[uno(clientes.size())], base + igv, {}, 1);
            linea(impuestos[uno(impuestos.size())], {}, igv, 2);
            linea(m.ingresos[uno(m.ingresos.size())], {}, base, 3);
        }
    }
    escritura.commit();
}

// The configuration of both registers: purchases by expense and tax, sales by income and tax.
void Configurar(Compania& c) {
    c.copiar("OrdReporte", "OrdReporte");
    c.copiar("CueReporte", "CueReporte");
    for (const char* codigo : {"11", "13", "14", "15"})
        c.db().execute("INSERT INTO OrdReporte (Codigo, Documentos, Nombre, Orden, Signo) VALUES (?1, '01', 'Factura', 1, '+')",
                       {Value(codigo)});
    c.db().execute("INSERT INTO CueReporte (Codigo, Orden, Cuenta1, Cuenta2) VALUES ('11', 0, '6', '401')");
    c.db().execute("INSERT INTO CueReporte (Codigo, Orden, Cuenta1, Cuenta2) VALUES ('14', 0, '70', '401')");
    c.db().execute("INSERT INTO CueReporte (Codigo, Orden, Cuenta1, Cuenta2) VALUES ('13', 0, '6', '401')");
    c.db().execute("INSERT INTO CueReporte (Codigo, Orden, Cuenta1, Cuenta2) VALUES ('15', 0, '70', '401')");
}

// The two work tables of a register, from the models of the system database.
void TablasTrabajo(Compania& c, const std::string& registro, const std::string& lineas) {
    for (const auto& [modelo, nombre] : {std::pair<const char*, std::string>{"xCtbCompras", registro}, {"xCtbResumen", lineas}}) {
        db::TableDef def = c.s.BaseSistemaLocal.tableDef(modelo);
        def.name = nombre;
        c.s.BaseTrabajo.createTable(def);
    }
}

struct Medida {
    bool disponible = true;
    double piso = 0, registro = 0;
    long long filas = 0, lineas = 0, sinEquivalente = 0;
    // The peak of resident memory of the register's three runs, and the memory resident when they
    // started (kB).
    long picoKb = 0, antesKb = 0;
    std::filesystem::path libro;
};

// The whole process's peak of resident memory (kB): the kernel's figure is reset when a
// register's runs start, so the peaks read before each reset are kept here.
long procesoKb = 0;

// Resets the kernel's peak to the memory resident now, keeping the peak so far as the process's.
void EmpezarPico() {
    procesoKb = std::max(procesoKb, bench::memoriaKb("VmHWM:"));
    std::ofstream limpiar("/proc/self/clear_refs");
    limpiar << "5";
}

// The registers measured: their book, code and builder and writer.
enum class Registro { Compras81, Compras83, Ventas141, Ventas142 };

const char* CodigoLibro(Registro k) {
    switch (k) {
    case Registro::Compras81: return plugins::GenerarRegistros::kLibroCompras81;
    case Registro::Compras83: return plugins::GenerarRegistros::kLibroCompras83;
    case Registro::Ventas141: return plugins::GenerarRegistros::kLibroVentas141;
    case Registro::Ventas142: return plugins::GenerarRegistros::kLibroVentas142;
    }
    return "";
}

// The book's file: in the folder given, named by the rule; otherwise in the benchmark's folder.
std::filesystem::path ArchivoLibro(const bench::CarpetaBench& carpeta, const char* destino, Registro k, long long filas) {
    if (!destino) return carpeta.ruta() / (std::string("libro") + CodigoLibro(k) + ".txt");
    return std::filesystem::path(destino) / common::ple::ArchivoPLE(kRucEmpresa, "2024", "03", CodigoLibro(k), filas);
}

Medida Medir(Compania& c, plugins::GenerarRegistros& g, const bench::CarpetaBench& carpeta, const char* destino,
             Registro k) {
    const bool compras = k == Registro::Compras81 || k == Registro::Compras83;
    Medida r;
    const std::string condicion = compras ? "Tipo >= '600' AND Tipo <= '699'" : "Tipo >= '700' AND Tipo <= '799'";
    r.piso = mediana([&] {
        r.lineas = 0;
        auto st = c.db().prepare("SELECT Cuenta, Centro_de_Costo, Auxiliar, Tipo_Documento, Serie_Documento, "
                                 "Numero_Documento, Fecha_Documento, Debe, Haber, DebeMN, HaberMN, Tipo_de_Cambio, Moneda, "
                                 "Detalle, Orden, TipoNumero, Mes, Vencimiento, Columna FROM " +
                                 Compania::tr(kPeriodo) + " WHERE " + condicion +
                                 " ORDER BY TipoNumero, Serie_Documento, Numero_Documento, Orden");
        while (st.step()) {
            for (int i = 0; i < st.columnCount(); ++i) (void)st.column(i);
            ++r.lineas;
        }
    });
    const std::string registro = std::string("Registro") + CodigoLibro(k), lineas = std::string("Lineas") + CodigoLibro(k);
    TablasTrabajo(c, registro, lineas);
    EmpezarPico();
    r.antesKb = bench::memoriaKb("VmRSS:");
    try {
        r.registro = mediana([&] {
            grid::XArrayDB nada;
            plugins::GenerarRegistros::Resultado escrito;
            switch (k) {
            case Registro::Compras81: r.filas = g.PreparaRegistrosDetalle81("11", registro, lineas); break;
            case Registro::Compras83: r.filas = g.PreparaRegistrosDetalle83("13", registro, lineas); break;
            case Registro::Ventas141: r.filas = g.PreparaRegistrosDetalle141("14", registro, lineas); break;
            case Registro::Ventas142: r.filas = g.PreparaRegistrosDetalle142("15", registro, lineas); break;
            }
            r.libro = ArchivoLibro(carpeta, destino, k, r.filas);
            switch (k) {
            case Registro::Compras81: escrito = g.ImprimirRegistrodeCompra81(r.libro, nada, registro, false); break;
            case Registro::Compras83: escrito = g.ImprimirRegistrodeCompra83(r.libro, nada, registro, false); break;
            case Registro::Ventas141: escrito = g.ImprimirRegistrodeVentas141(r.libro, nada, registro, false); break;
            case Registro::Ventas142: escrito = g.ImprimirRegistrodeVentas142(r.libro, nada, registro, false); break;
            }
            r.sinEquivalente = escrito.sinEquivalente;
        });
    } catch (const common::ple::LibroNoValido& e) {
        std::fprintf(stderr, "%s\n", e.what());
        for (const auto& x : e.Entradas()) std::fprintf(stderr, "  %s\n", x.c_str());
        r.disponible = false;
    } catch (const std::logic_error&) {
        r.disponible = false;
    }
    r.picoKb = bench::memoriaKb("VmHWM:");
    procesoKb = std::max(procesoKb, r.picoKb);
    return r;
}

void Imprimir(const char* nombre, const Medida& m) {
    if (!m.disponible) {
        std::printf("%s: no disponible\n", nombre);
        return;
    }
    std::printf("%s: %lld líneas leídas, %lld registros\n", nombre, m.lineas, m.filas);
    std::printf("  lectura simple (piso):       %.2f s\n", m.piso);
    std::printf("  constructor + escritor:      %.2f s\n", m.registro);
    std::printf("  registro / piso:             %.1f (meta: 3 o menos)\n", m.piso > 0 ? m.registro / m.piso : 0.0);
    std::printf("  menos de 2 s:                %s\n", m.registro < 2.0 ? "sí" : "no");
    std::printf("  caracteres escritos \"?\":    %lld\n", m.sinEquivalente);
    std::printf("  memoria pico:                %.0f MB (%.0f MB al empezar)\n", static_cast<double>(m.picoKb) / 1024.0,
                static_cast<double>(m.antesKb) / 1024.0);
    std::printf("  libro:                       %s\n", m.libro.string().c_str());
}

} // namespace

static int Principal(int argc, char** argv) {
    const auto pedidos = bench::LineasPedidas(argc > 1 ? argv[1] : nullptr, 100000, 1);
    if (!pedidos) return 2;
    const bench::CarpetaBench carpeta("ple");
    int codigo = 0;
    {
        Compania c("03", carpeta.ruta());
        c.copiar("xCtbAux", c.s.ArchivosEmpresa[tabla::Au]);
        // The company row a company-year database carries: the registers take the account length
        // from its levels.
        c.copiar("xCtbEmp", "xCtbEmp");
        c.db().execute("INSERT INTO xCtbEmp (Codigo, Nombre, Niveles) VALUES (?1, 'Empresa de medida', ?2)",
                       {db::Value(c.s.CodigoEmpresa), db::Value(c.s.NivelesCuenta.Niveles)});
        const bench::Mezcla m = bench::plan(c);
        Configurar(c);
        EscribirDocumentos(c, m, *pedidos);
        bench::AbrirBaseTrabajo(c, carpeta);

        plugins::GenerarRegistros g;
        g.tcAnoPro("2024");
        g.tcMesPro("03");
        g.tdbEmpresa(&c.s.BaseEmpresa);
        g.tdbWorkArea(&c.s.BaseTrabajo);
        const char* destino = argc > 2 ? argv[2] : nullptr;
        if (destino) std::filesystem::create_directories(destino);
        const Medida compras = Medir(c, g, carpeta, destino, Registro::Compras81);
        const Medida ventas = Medir(c, g, carpeta, destino, Registro::Ventas141);
        const Medida compras83 = Medir(c, g, carpeta, destino, Registro::Compras83);
        const Medida ventas142 = Medir(c, g, carpeta, destino, Registro::Ventas142);
        Imprimir("Registro de compras 8.1", compras);
        Imprimir("Registro de ventas 14.1", ventas);
        Imprimir("Registro de compras simplificado 8.3", compras83);
        Imprimir("Registro de ventas simplificado 14.2", ventas142);
        std::printf("Memoria pico del proceso: %.0f MB\n", static_cast<double>(procesoKb) / 1024.0);
        codigo = compras.disponible && compras.filas == *pedidos && compras83.disponible && ventas142.disponible ? 0 : 2;
    }
    return codigo;
}

// A message box the program shows is printed and ends the run with 1.
int main(int argc, char** argv) {
    return vorlan::bench::CorrerBench([&] { return Principal(argc, argv); });
}
