// The simplified purchase register 8.3: its work table from the month's purchase journal, and
// its records.
#include <algorithm>
#include <stdexcept>

#include "FilasRegistro.h"
#include "GenerarRegistros.h"
#include "RecorridoCompras.h"
#include "db/text.h"
#include "registers/ValoresLinea.h"

namespace vorlan::plugins {

namespace {

using namespace gereg::nombres;

// The register row: ten columns and the contract; the base of an untaxed purchase in the column
// of the others (3).
constexpr gereg::FormaFilaCompras kForma{};

// Positions in kCamposLibro, counted from 0: lTipoDoc is 0, lColumna1 is 9 and lDestino is 28. The
// two lists must change together and in the same order. A field inserted in only one of them still
// compiles, but every later enumerator then reads its neighbour's column.
enum CampoLibro {
    lTipoDoc, lSerie, lNumeroDoc, lDetalle, lFecha, lVencimiento, lId, lRuc, lNombre, lColumna1, lColumna2,
    lColumna3, lColumna4, lTotal, lMoneda, lCambio, lFecRef, lCodRef, lSerRef, lNumRef, lFRetencion, lNroRetencion,
    lClasificacion, lSePago, lColumna20, lEstado, lBase, lTipoNumero, lDestino
};
constexpr const char* kCamposLibro =
    "Tipo_Documento, Serie, Numero_Documento, Detalle, Fecha_Documento, Vencimiento, Id, Ruc, Nombre, Columna1, "
    "Columna2, Columna3, Columna4, Total, Moneda, Tipo_de_Cambio, Fecha_Referencia, Codigo_Referencia, "
    "Serie_Referencia, Numero_Referencia, F_Retencion, Nro_Retencion, Clasificacion, SePago, Columna20, Estado, "
    "Base, TipoNumero, Destino";

// The document types whose supplier's identity the book does not require.
constexpr std::string_view kSinIdentidad[] = {"00", "03", "05", "06", "11", "12", "13", "14", "15", "16", "18",
                                              "19", "22", "23", "26", "28", "30", "36", "37", "55", "56", "91"};

} // namespace

// Builds the work table through the shared purchase walk. What is particular to this register is
// the row shape kForma and the account classifier set in the options; the supplier option keeps
// its default, whatever sCodigo is.
std::int64_t GenerarRegistros::PreparaRegistrosDetalle83(const std::string& sCodigo, const std::string& cfCompras,
                                                         const std::string& cfTransacciones) {
    gereg::OpcionesRecorrido opciones;
    opciones.claveComoEsta = true;
    // Adapts the 8.3 classifier to the signature the walk calls: the fourth argument is not used,
    // and the amounts accumulate in the document's sums, passed by reference.
    opciones.clasificar = [](const reg::ConfiguracionRegistro& c, std::string_view cuenta, Currency importe,
                             std::string_view, reg::SumasDocumento& d) {
        return reg::ClasificarCuenta83(c, cuenta, importe, d);
    };
    return gereg::ConstruirRegistroCompras(tdbEmpresa_, tdbWorkArea_, tcAnoPro_, tcMesPro_, sCodigo, cfCompras,
                                           cfTransacciones, opciones, kForma);
}

// Turns each row of the work table into one record. The fields are positional: Inicio gives the
// leading ones and each push_back adds the next, so a field without data is still pushed empty, or
// all those after it would shift.
GenerarRegistros::Resultado GenerarRegistros::ImprimirRegistrodeCompra83(const std::filesystem::path& gPrint_File,
                                                                         grid::XArrayDB& aResultado,
                                                                         const std::string& cfCompras, bool IsRER) {
    gereg::LectorRegistro q(tdbEmpresa_, tdbWorkArea_, tcAnoPro_, tcMesPro_, cfCompras, kCamposLibro,
                            std::string(gereg::kOrdenLetra) + ", TipoNumero, Tipo_Documento, Serie, Numero_Documento");

    gereg::SalidaRegistro salida(gPrint_File, gereg::Libro(kLibroCompras83), gereg::ReglasCompras83(tcAnoPro_, tcMesPro_));
    const auto campo = [&q](CampoLibro c) { return q.Campo(c); };
    // The text fields read as stored, trimmed or not.
    const auto txt = [&q](CampoLibro c) { return std::string(q.Texto(c)); };
    const auto recorte = [&q](CampoLibro c) { return db::text::trim(q.Texto(c)); };
    while (q.Siguiente()) {
        const std::string tipo = txt(lTipoDoc);
        const bool nota = gereg::EsNota(tipo);
        const bool nota78 = tipo == "07" || tipo == "08";
        const std::string serie = txt(lSerie);
        const std::string numero = recorte(lNumeroDoc);
        const std::string estado = txt(lEstado);
        const Value fecha = campo(lFecha);
        // A late entry or a correction carries the document's own period.
        std::vector<std::string> f = q.Inicio({lBase, lTipoNumero, lColumna20, lFecha, lDestino}, IsRER, q.Mes(),
                                              estado == "6" || estado == "7" || estado == "9");
        f.push_back(tipo == "14" ? gereg::VencimientoLibro(fecha, campo(lVencimiento)) : gereg::FechaLibro(fecha));
        f.push_back(gereg::TipoDocumentoLibro(tipo));
        // The range test compares text, which suits two-character codes. Only the customs branch
        // trims the series; for other types it goes out as stored.
        f.push_back(tipo >= "50" && tipo <= "54" ? gereg::CodigoAduana(db::text::trim(serie)) : serie);
        // A type 02 number loses its first character and keeps at most the next seven: "E00123456"
        // gives "0012345". A number of one character or none gives an empty field.
        f.push_back(tipo == "02" ? (numero.size() > 1 ? numero.substr(1, 7) : std::string()) : numero);
        std::string final9;
        if (tipo == "99") {
            // Only the first 20 characters of the detail are searched for the slash.
            // "000123/000456" passes "000456" on as the final number; without a slash in that
            // stretch the field stays empty. The first number is not taken from the detail, so the
            // document's own number stands.
            const std::string cabeza = txt(lDetalle).substr(0, 20);
            if (const auto barra = cabeza.find('/'); barra != std::string::npos)
                final9 = gereg::NumeroFinalLibro(cabeza.substr(barra + 1));
        }
        f.push_back(final9);
        gereg::AgregarIdentidad(f, txt(lId), txt(lRuc), kSinIdentidad);
        // The cut comes before the trim, so leading spaces count towards the 50 characters.
        f.push_back(db::text::trim(db::text::left(txt(lNombre), 50)));
        f.push_back(gereg::MontoLibro(q.Importe(lColumna1)));
        f.push_back(gereg::MontoLibro(q.Importe(lColumna2)));
        // A public-service receipt leaves its third column empty, unless it holds an amount that
        // the total counts.
        const Currency columna3 = q.Importe(lColumna3);
        f.push_back(tipo == "14" && columna3.isZero() ? std::string() : gereg::MontoLibro(columna3));
        f.push_back(gereg::MontoLibro(q.Importe(lColumna4)));
        f.push_back(gereg::MontoLibro(q.Importe(lTotal)));
        f.push_back(txt(lMoneda));
        f.push_back(gereg::CambioLibro(q.Importe(lCambio), txt(lMoneda)));
        // The modified document, for the notes only.
        std::string fechaRef, tipoRef, serieRef, numeroRef;
        // For any other document the four reference fields stay empty, with no filler date, "00"
        // or "-".
        if (nota) {
            fechaRef = gereg::FechaLibro(campo(lFecRef));
            if (const std::string cod = txt(lCodRef); !blanco(cod)) tipoRef = gereg::TipoDocumentoLibro(cod);
            const std::string num = recorte(lNumRef);
            // Types 07 and 08 without a reference number give "-" as the number and leave the
            // series empty. Other notes write the number as it is, even empty, and never a series.
            if (nota78) {
                if (!num.empty()) serieRef = recorte(lSerRef);
                numeroRef = num.empty() ? std::string("-") : num;
            } else {
                numeroRef = num;
            }
        }
        f.push_back(fechaRef);
        f.push_back(tipoRef);
        f.push_back(serieRef);
        f.push_back(numeroRef);
        f.push_back(gereg::FechaLibro(campo(lFRetencion)));
        const std::string retencion = txt(lNroRetencion);
        // A certificate number that is not blank goes out untrimmed.
        f.push_back(blanco(retencion) ? std::string("-") : retencion);
        // The retention mark and the error marks: the book takes digits only, none is known here.
        f.emplace_back();
        f.push_back(gereg::Ultimos(txt(lClasificacion), 1));
        // Three empty fields hold the places between the classification and the payment mark.
        for (int i = 0; i < 3; ++i) f.emplace_back();
        f.push_back(texto(campo(lSePago)));
        f.push_back(estado);
        // The lambda names the document from this iteration's locals and the reader's current row,
        // all captured by reference, so it must not be kept beyond this pass of the loop.
        salida.Registro(std::move(f), [&] { return gereg::NombreDocumento(tipo, serie, numero, txt(lTipoNumero)); });
    }
    const auto r = salida.EntregarRevisado(aResultado);
    return {r.lineas, r.sinEquivalente};
}

} // namespace vorlan::plugins
