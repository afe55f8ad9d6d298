// The payment-method declaration file benchmark. A year of purchase invoices (40,000 by default,
// or the count given as the first argument) spread evenly over January to December, three lines
// each (expense, tax, supplier) over 5,000 auxiliaries, in vouchers of a type flagged for the
// declaration programs; 40 % of them paid one period later and 30 % two periods later, five
// invoices a bank voucher (a debit on 42 for each, one credit on a bank account), is written (not
// timed); then, each the median of three runs:
// 1. the floor: one plain read of December's journal lines with the columns the selection copies,
//    and one of the year's lines on the accounts 42 (the invoices and their balances);
// 2. the file "F" of December: work tables, selection, pairing and the whole file written.
// It prints the times, the ratio of the file to the two reads (aim: 3 or less), the records and
// the file's fingerprint, which two builds of the same count compare.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "ZQ0PDBFP/ArchivoPagos.h"
#include "compras_pdb.h"
#include "huella.h"
#include "mensajes.h"

namespace {

using namespace vorlan;
using namespace vorlan::test::recovery;
using bench::mediana;
using db::Currency;
namespace tabla = shell::tabla;

constexpr int kFacturasPorPago = 5;

// A date of period `p` (02 January .. 13 December).
std::string fecha(int p, int dia) {
    char f[32];
    std::snprintf(f, sizeof f, "%02d/%02d/2024", dia, p - 1);
    return f;
}

void EscribirAnio(Compania& c, const bench::Mezcla& m, int facturas) {
    auto tx = c.db().transaction();
    bench::pdb::Compras compras(c, m);
    c.db().execute("INSERT INTO " + c.t(tabla::Vo) + " (Codigo, Nombre, PDB) VALUES ('011', 'Bancos', 0)");
    std::vector<std::string> bancos;
    for (const auto& o : m.otras)
        if (o.starts_with("10")) bancos.push_back(o);
    if (bancos.empty()) throw std::runtime_error("the chart has no bank account");
    std::printf("Escribiendo %d facturas de tres líneas y sus pagos...\n", facturas);
    // The payments of each period, five invoices a voucher: the invoices' supplier lines.
    std::vector<std::vector<Linea>> pagos(16);
    for (int k = 0; k < facturas; ++k) {
        const int p = 2 + k % 12;
        const Linea deuda = compras.Factura(k, p);
        const std::size_t suerte = compras.Uno(10);
        const int pago = suerte < 4 ? p + 1 : suerte < 7 ? p + 2 : 0;
        if (pago > 0 && pago <= 13) pagos[static_cast<std::size_t>(pago)].push_back(deuda);
    }
    int voucher = 0;
    for (int p = 2; p <= 13; ++p) {
        const auto& delMes = pagos[static_cast<std::size_t>(p)];
        for (std::size_t i = 0; i < delMes.size(); i += kFacturasPorPago) {
            char numero[16];
            std::snprintf(numero, sizeof numero, "%06d", ++voucher);
            const std::string dia = fecha(p, 1 + static_cast<int>(compras.Uno(28)));
            Currency total;
            int orden = 0;
            for (std::size_t j = i; j < std::min(delMes.size(), i + kFacturasPorPago); ++j) {
                Linea d = delMes[j];
                d.tipo = "011";
                d.numero = numero;
                d.fecha = dia;
                d.debe = delMes[j].haber;
                d.haber = {};
                d.orden = ++orden;
                escribir(c, p, d);
                total += d.debe;
            }
            Linea b;
            b.tipo = "011";
            b.numero = numero;
            b.fecha = dia;
            b.cuenta = bancos[compras.Uno(bancos.size())];
            b.tipoDoc = "81";
            b.numeroDoc = std::string("00") + numero;
            b.haber = total;
            b.orden = ++orden;
            escribir(c, p, b);
        }
        // The bank lines' means of payment, as the line editor gives it.
        c.db().execute("UPDATE " + Compania::tr(p) + " SET Medio_de_Pago = '000007' WHERE substr(Cuenta, 1, 2) = '10'");
    }
    tx.commit();
}

} // namespace

static int Principal(int argc, char** argv) {
    const auto pedidos = bench::LineasPedidas(argc > 1 ? argv[1] : nullptr, 40000, 12);
    if (!pedidos) return 2;
    const bench::CarpetaBench carpeta("pagos");
    Compania c("13", carpeta.ruta());
    c.copiar("xCtbAux", c.s.ArchivosEmpresa[tabla::Au]);
    c.copiar("xCtbVou", c.s.ArchivosEmpresa[tabla::Vo]);
    c.copiar("xCtbBan", c.s.ArchivosEmpresa[tabla::Ba]);
    const bench::Mezcla m = bench::plan(c);
    EscribirAnio(c, m, *pedidos);
    bench::AbrirBaseTrabajo(c, carpeta);

    long long lineas = 0;
    const double piso = bench::pdb::Lectura(c,
        "SELECT Cuenta, Auxiliar, Tipo, Numero, Tipo_Documento, Serie_Documento, Numero_Documento, Fecha_Documento, "
        "Debe, Haber, Tipo_de_Cambio, Moneda, Detalle, Orden, TipoNumero, Codigo_Referencia, Serie_Referencia, "
        "Numero_Referencia, Fecha_Referencia, Mes, Vencimiento, Columna, SubDiario, Sujeto_Detraccion, Tasa, "
        "NDetraccion, FDetraccion, Destino, NDestino, Sujeto_Retencion, Base, IGV, DebeMN, HaberMN, DebeME, "
        "HaberME, Medio_de_Pago FROM " + Compania::tr(13) + " ORDER BY Mes, TipoNumero, Orden, Cuenta",
        lineas);

    // What the file reads beside December: the year's lines on the accounts 42, read once.
    long long deuda = 0;
    const double pisoAnio = bench::LecturaPiso(c, "Auxiliar, Tipo, Tipo_Documento, Serie_Documento, Numero_Documento, "
                                                  "Debe, Haber, DebeMN, HaberMN, DebeME, HaberME",
                                               "Cuenta >= '42' AND Cuenta < '43'", deuda);

    const plugins::pdb::SesionPDB s = bench::pdb::Sesion(c, "13");
    plugins::pdb::ResultadoArchivo r;
    const double archivo = mediana([&] { r = plugins::pdb::GenerarArchivoPagos(s, carpeta.ruta()); });
    std::ifstream f(r.archivo, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(f), {}};
    bench::MezclaHuella huella;
    huella(bytes);
    std::printf("Archivo de formas de pago \"F\" de diciembre: %lld líneas del mes, %lld registros, %zu avisos\n", lineas,
                static_cast<long long>(r.lineas), r.avisos.size());
    std::printf("  lectura simple del mes:      %.2f s\n", piso);
    std::printf("  lectura de las 42 del año:   %.2f s (%lld líneas)\n", pisoAnio, deuda);
    std::printf("  selección + escritor:        %.2f s\n", archivo);
    std::printf("  archivo / piso (las dos):    %.1f (meta: 3 o menos)\n",
                piso + pisoAnio > 0 ? archivo / (piso + pisoAnio) : 0.0);
    std::printf("  huella del archivo:          %016llx (%zu bytes)\n", static_cast<unsigned long long>(huella.h),
                bytes.size());
    return r.lineas > 0 ? 0 : 3;
}

// A message box the program shows is printed and ends the run with 1.
int main(int argc, char** argv) {
    return vorlan::bench::CorrerBench([&] { return Principal(argc, argv); });
}
