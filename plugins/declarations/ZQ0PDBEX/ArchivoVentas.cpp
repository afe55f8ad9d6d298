/*
 * Writes the month's sales documents as records of 30 fields. GenerarArchivoVentas gives
 * ArchivoDeclaracion two steps: one completes the summary table and selects the documents, the
 * other calls EscribirVentas to turn the table's rows into records. Both steps work on the same
 * table, t[0], so the selection must come before the writing.
 */
#include "ArchivoVentas.h"

#include "db/text.h"
#include "registers/ValoresLinea.h"

namespace vorlan::plugins::pdb {

using db::Currency;
using common::registros::importe;
using common::registros::texto;

namespace {
// A zero or negative amount becomes an empty field, not "0.00" or a signed number.
std::string Positivo(Currency c) { return c > Currency() ? Importe(c) : std::string(); }
} // namespace

void EscribirVentas(const SesionPDB& s, const std::string& resumen, RegistrosDeclaracion& escritor,
                    std::vector<std::string>& /*avisos*/) {
    const Auxiliares auxiliares(*s.empresa, s.Tabla("Au"));
    // The columns are read by position below, so a change to this list must renumber them.
    // Columna9 comes before Columna8: they are columns 14 and 15.
    auto q = s.trabajo->prepare(
        "SELECT Tipo_Documento, Fecha_Documento, Serie, Numero_Documento, Auxiliar, Ruc, Nombre, Moneda, Destino, "
        "NDestino, Columna1, Columna2, Columna4, Columna6, Columna9, Columna8, Nro_Retencion, Sujeto_Detraccion, "
        "Tasa, Codigo_Referencia, Serie_Referencia, Numero_Referencia, Fecha_Referencia, BaseReferencia, IGV FROM " +
        TablaExistente(*s.trabajo, resumen) + " ORDER BY IdReg");
    // The vector is reused for all rows; nothing carries over because fields 1 to 30 are each
    // assigned again. Index 0 is unused.
    std::vector<std::string> f(31);
    while (q.step()) {
        const std::string tipo = texto(q.column(0));
        const std::string auxiliar = texto(q.column(4));
        const std::string rucFila = texto(q.column(5));
        const std::string nombreFila = texto(q.column(6));
        const Auxiliar* a = auxiliares.Buscar(auxiliar);
        // A missing auxiliary (listed by the selection) is written with what its row holds.
        const std::string tipoAux = a ? db::text::trim(a->tipoDocumento) : std::string();
        const std::string rucAux = a ? a->ruc : rucFila;
        const std::string nombreAux = a ? a->nombre : nombreFila;
        const bool persona1 = ValorNumerico(tipoAux) == 1;

        // The deposit number: before and after its first "-"; without "-" it is written whole.
        std::string dep1, dep2;
        if (const std::string d = db::text::trim(texto(q.column(16))); !d.empty()) {
            // Only the first "-" splits: "123-45-6" gives "123" and "45-6".
            const auto k = d.find('-');
            dep1 = k == std::string::npos ? d : d.substr(0, k);
            dep2 = k == std::string::npos ? std::string() : d.substr(k + 1);
        }
        // The person code is taken from the row's own RUC, even when the auxiliary's RUC goes into
        // field 8.
        const std::string persona = CodigoPersona(tipoAux, rucFila);
        const std::string ultimo = Ultimos(tipoAux, 1);
        const std::string marca = (persona == "03" || ultimo == "0") ? "-" : ultimo;
        PartesNombre partes = DividirNombre(nombreAux, false);
        // Only document type 1 has its name split over fields 9 to 12; otherwise field 9 takes the
        // row's whole name and the other three stay empty.
        if (!persona1) partes = {};
        const std::string destino = texto(q.column(8));
        const long long nDestino = ValorNumerico(texto(q.column(9)));
        const Currency c1 = importe(q.column(10));
        const long long detraccion = q.column(17).isNull() ? 0 : q.column(17).toInt();
        const std::string tasa = texto(q.column(18));

        f[1] = c1 > Currency() ? "02" : "01";
        f[2] = tipo;
        f[3] = FechaDMY(q.column(1));
        f[4] = Serie0000(db::text::trim(texto(q.column(2))));
        f[5] = db::text::trim(texto(q.column(3)));
        f[6] = persona;
        f[7] = marca;
        f[8] = rucAux;
        f[9] = persona1 ? partes.p1 : nombreFila;
        f[10] = partes.p2;
        f[11] = partes.p3;
        f[12] = partes.p4;
        f[13] = "";
        // Any currency other than exactly "N", a blank one included, is written as "2".
        f[14] = texto(q.column(7)) == "N" ? "1" : "2";
        f[15] = destino.empty() ? "2" : Ultimos(destino, 1);
        // Zero becomes "1" and a sign is dropped, so -3 is written as "3".
        f[16] = nDestino == 0 ? "1" : std::to_string(nDestino < 0 ? -nDestino : nDestino);
        // Written even when it is zero, unlike the amounts passed through Positivo.
        f[17] = Importe(c1);
        f[18] = Positivo(importe(q.column(15)));
        // The three columns are added before the sign is tested, so a negative one lowers the
        // total: 100, -30 and 0 give 70.
        f[19] = Positivo(importe(q.column(11)) + importe(q.column(12)) + importe(q.column(13)));
        f[20] = Positivo(importe(q.column(14)));
        f[21] = detraccion == 0 ? std::string() : std::to_string(detraccion);
        f[22] = Ultimos(tasa, 2);
        f[23] = dep1;
        f[24] = dep2;
        f[25] = Blanco(texto(q.column(19))) ? std::string() : texto(q.column(19));
        f[26] = Serie0000(db::text::trim(texto(q.column(20))));
        f[27] = db::text::trim(texto(q.column(21)));
        f[28] = FechaDMY(q.column(22));
        f[29] = Positivo(importe(q.column(23)));
        f[30] = Positivo(importe(q.column(24)));
        escritor.Registro(f);
    }
}

ResultadoArchivo GenerarArchivoVentas(const SesionPDB& s, const std::filesystem::path& carpeta) {
    return ArchivoDeclaracion(
        s, carpeta, 'V', 30, {kModeloResumen, kModeloLineas},
        [&](const TablasTrabajo& t, std::vector<std::string>& avisos) {
            CompletarResumen(*s.trabajo, t[0]);
            auto r = SeleccionarDocumentos(s, t[0], t[1], Declaracion::Ventas);
            // Documents without an auxiliary are reported here; EscribirVentas still writes them
            // and adds no notice of its own.
            avisos.insert(avisos.end(), r.sinAuxiliar.begin(), r.sinAuxiliar.end());
        },
        [&](const TablasTrabajo& t, RegistrosDeclaracion& e, std::vector<std::string>& avisos) {
            EscribirVentas(s, t[0], e, avisos);
        });
}

} // namespace vorlan::plugins::pdb
