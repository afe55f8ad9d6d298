// The purchases declaration file benchmark. A month (period 06, May) of purchase documents
// (100,000 by default, or the count given as the first argument), three lines each (expense,
// tax, supplier) over 5,000 auxiliaries and the chart of the shared generator, in vouchers of a
// type flagged for the declaration programs, is written (not timed); then, each the median of
// three runs:
// 1. the floor: one plain read of the same journal lines in the order the selection reads them;
// 2. the file "C": work tables, selection, classification and the whole file written.
// It prints both times and their ratio (aim: 3 or less).
#include <cstdio>

#include "mensajes.h"
#include "ZQ0PDBIM/ArchivoCompras.h"
#include "compras_pdb.h"

namespace {

using namespace vorlan;
using namespace vorlan::test::recovery;
using bench::mediana;
namespace tabla = shell::tabla;

constexpr int kPeriodo = 6;

void EscribirCompras(Compania& c, const bench::Mezcla& m, int documentos) {
    auto tx = c.db().transaction();
    bench::pdb::Compras compras(c, m);
    c.db().execute("INSERT INTO OrdReporte (Codigo, Documentos, Nombre, Orden, Signo) VALUES ('06', '01', 'Factura', 0, '+')");
    c.db().execute("INSERT INTO CueReporte (Codigo, Orden, Cuenta1, Cuenta2) VALUES ('06', 0, '6', '40')");
    std::printf("Escribiendo %d compras de tres líneas...\n", documentos);
    for (int k = 0; k < documentos; ++k) compras.Factura(k, kPeriodo);
    tx.commit();
}

} // namespace

static int Principal(int argc, char** argv) {
    const auto pedidos = bench::LineasPedidas(argc > 1 ? argv[1] : nullptr, 100000, 1);
    if (!pedidos) return 2;
    const bench::CarpetaBench carpeta("pdb");
    Compania c("06", carpeta.ruta());
    c.copiar("xCtbAux", c.s.ArchivosEmpresa[tabla::Au]);
    c.copiar("xCtbVou", c.s.ArchivosEmpresa[tabla::Vo]);
    c.copiar("OrdReporte", "OrdReporte");
    c.copiar("CueReporte", "CueReporte");
    const bench::Mezcla m = bench::plan(c);
    EscribirCompras(c, m, *pedidos);
    bench::AbrirBaseTrabajo(c, carpeta);

    long long lineas = 0;
    const double piso = bench::pdb::Lectura(c,
        "SELECT Cuenta, Auxiliar, Tipo, Numero, Tipo_Documento, Serie_Documento, Numero_Documento, Fecha_Documento, "
        "Debe, Haber, Tipo_de_Cambio, Moneda, Detalle, Orden, TipoNumero, Codigo_Referencia, Serie_Referencia, "
        "Numero_Referencia, Fecha_Referencia, Mes, Vencimiento, Columna, SubDiario, Sujeto_Detraccion, Tasa, "
        "NDetraccion, FDetraccion, Destino, NDestino, Sujeto_Retencion, Base, IGV FROM " +
        Compania::tr(kPeriodo) +
        " WHERE Tipo >= '600' AND Tipo <= '699' ORDER BY Mes, TipoNumero, Serie_Documento, Numero_Documento, Orden",
        lineas);

    const plugins::pdb::SesionPDB s = bench::pdb::Sesion(c, "06");
    plugins::pdb::ResultadoArchivo r;
    const double archivo = mediana([&] { r = plugins::pdb::GenerarArchivoCompras(s, carpeta.ruta()); });
    std::printf("Archivo de compras \"C\": %lld líneas leídas, %lld registros\n", lineas, static_cast<long long>(r.lineas));
    std::printf("  lectura simple (piso):       %.2f s\n", piso);
    std::printf("  selección + escritor:        %.2f s\n", archivo);
    std::printf("  archivo / piso:              %.1f (meta: 3 o menos)\n", piso > 0 ? archivo / piso : 0.0);
    std::printf("  caracteres escritos \"?\":    %lld\n", static_cast<long long>(r.sinEquivalente));
    std::printf("  archivo:                     %s\n", r.archivo.string().c_str());
    return r.lineas == *pedidos ? 0 : 2;
}

// A message box the program shows is printed and ends the run with 1.
int main(int argc, char** argv) {
    return vorlan::bench::CorrerBench([&] { return Principal(argc, argv); });
}
