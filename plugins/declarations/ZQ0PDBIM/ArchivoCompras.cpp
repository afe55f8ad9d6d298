/*
 * Turns the purchase documents of the session's month into records of 30 fields.
 * GenerarArchivoCompras gives ArchivoDeclaracion two callbacks: the first selects the documents
 * into work tables, the second has EscribirCompras read the summary table and emit one record a
 * row. Both share t[0], so the selection has to run before the writing. A party's data comes from
 * the auxiliaries when its code is found there, otherwise from the row itself.
 */
#include "ArchivoCompras.h"

#include "db/text.h"
#include "registers/ValoresLinea.h"

namespace vorlan::plugins::pdb {

using db::Currency;
using common::registros::importe;
using common::registros::texto;

void EscribirCompras(const SesionPDB& s, const std::string& resumen, RegistrosDeclaracion& escritor,
                     std::vector<std::string>& /*avisos*/) {
    const Auxiliares auxiliares(*s.empresa, s.Tabla("Au"));
    // The columns are read below by position, 0 to 25, so one added or moved here shifts the
    // q.column indexes after it.
    auto q = s.trabajo->prepare(
        "SELECT Tipo_Documento, Fecha_Documento, Serie, Numero_Documento, Auxiliar, Ruc, Nombre, Moneda, Destino, "
        "NDestino, Columna1, Columna2, Columna4, Columna6, Columna7, Columna8, Nro_Retencion, Sujeto_Detraccion, "
        "Sujeto_Retencion, Tasa, Codigo_Referencia, Serie_Referencia, Numero_Referencia, Fecha_Referencia, "
        "BaseReferencia, IGV FROM " + TablaExistente(*s.trabajo, resumen) + " ORDER BY IdReg");
    // Slot 0 stays empty so that f[n] is field n. The vector is reused from row to row, so a field
    // left unassigned in one pass would carry the previous document's value.
    std::vector<std::string> f(31);
    while (q.step()) {
        const std::string tipo = texto(q.column(0));
        const std::string auxiliar = texto(q.column(4));
        const std::string rucFila = texto(q.column(5));
        const std::string nombreFila = texto(q.column(6));
        // The generic parties carry their own number and name in the row.
        const std::string aux = db::text::trim(auxiliar);
        const Auxiliar* a = (aux == "99998" || aux == "99999" || tipo == "99") ? nullptr : auxiliares.Buscar(auxiliar);
        // A missing auxiliary (listed by the selection) is written with what its row holds.
        const std::string tipoAux = a ? a->tipoDocumento : std::string();
        const std::string rucAux = a ? a->ruc : rucFila;
        const std::string nombreAux = a ? a->nombre : nombreFila;

        const auto [serie, numero] = SerieNumero(tipo, texto(q.column(2)), texto(q.column(3)));
        std::string persona = CodigoPersona(tipoAux, rucFila);
        if (tipo == "54") persona = "02";
        const std::string identidad = Ultimos(tipoAux, 1);
        PartesNombre partes;
        // Without this split partes stays as constructed. Field 9 then takes the row's name if the
        // RUC starts with "2", while fields 10 to 12 come from partes alone.
        if (identidad == "1" || rucFila.starts_with("10")) partes = DividirNombre(nombreAux, true);
        const std::string destino = texto(q.column(8));
        const long long nDestino = ValorNumerico(texto(q.column(9)));
        const Currency c1 = importe(q.column(10)), c7 = importe(q.column(14));
        const bool d004 = destino == "004";
        const std::string deposito = Blanco(texto(q.column(16))) ? std::string() : texto(q.column(16));
        const std::string refTipo = Blanco(texto(q.column(20))) ? std::string() : texto(q.column(20));
        const std::string refSerie = db::text::trim(texto(q.column(21)));
        const std::string refNumero = db::text::trim(texto(q.column(22)));
        const Currency base = importe(q.column(24)), igv = importe(q.column(25));

        f[1] = CodigoOrigen(tipo);
        f[2] = tipo;
        f[3] = FechaDMY(q.column(1));
        f[4] = Serie0000(serie);
        f[5] = numero;
        f[6] = persona;
        f[7] = identidad;
        f[8] = rucAux;
        f[9] = rucAux.starts_with("2") ? nombreFila : partes.p1;
        f[10] = partes.p2;
        f[11] = partes.p3;
        f[12] = partes.p4;
        f[13] = "";
        f[14] = texto(q.column(7)) == "N" ? "1" : "2";
        f[15] = destino.empty() ? "2" : Ultimos(destino, 1);
        // Zero becomes 1 and the sign is dropped: -3 is written as 3.
        f[16] = nDestino == 0 ? "1" : std::to_string(nDestino < 0 ? -nDestino : nDestino);
        // Destination "004" moves Columna7 into this field and zeroes field 20. With Columna1 at
        // 100 and Columna7 at 30, "004" gives 30 here and 0 there; another destination gives 100
        // and 30.
        f[17] = Importe(d004 ? c7 : c1);
        f[18] = Importe(importe(q.column(15)));
        f[19] = Importe(importe(q.column(11)) + importe(q.column(12)) + importe(q.column(13)));
        f[20] = Importe(d004 ? Currency() : c7);
        // A deposit number forces 1 whatever Sujeto_Detraccion holds; without one the column
        // decides, null counting as 0.
        f[21] = !deposito.empty() ? "1" : std::to_string(q.column(17).isNull() ? 0 : q.column(17).toInt());
        f[22] = texto(q.column(19));
        f[23] = db::text::trim(deposito);
        f[24] = std::to_string(q.column(18).isNull() ? 0 : q.column(18).toInt());
        f[25] = refTipo;
        f[26] = Serie0000(refSerie);
        f[27] = refNumero;
        f[28] = FechaDMY(q.column(23));
        // A zero reference base or tax is left empty, while the amounts of fields 17 to 20 go
        // through Importe even at zero.
        f[29] = base.isZero() ? std::string() : Importe(base);
        f[30] = igv.isZero() ? std::string() : Importe(igv);
        escritor.Registro(f);
    }
}

ResultadoArchivo GenerarArchivoCompras(const SesionPDB& s, const std::filesystem::path& carpeta) {
    return ArchivoDeclaracion(
        s, carpeta, 'C', 30, {kModeloResumen, kModeloLineas},
        [&](const TablasTrabajo& t, std::vector<std::string>& avisos) {
            CompletarResumen(*s.trabajo, t[0]);
            auto r = SeleccionarDocumentos(s, t[0], t[1], Declaracion::Compras);
            // A document without its auxiliary only adds a warning here; it does not stop the
            // file.
            avisos.insert(avisos.end(), r.sinAuxiliar.begin(), r.sinAuxiliar.end());
        },
        [&](const TablasTrabajo& t, RegistrosDeclaracion& e, std::vector<std::string>& avisos) {
            EscribirCompras(s, t[0], e, avisos);
        });
}

} // namespace vorlan::plugins::pdb
