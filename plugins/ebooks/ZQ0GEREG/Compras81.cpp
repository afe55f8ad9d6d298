// The purchase register 8.1: its work table from the month's purchase journal, and its records.
#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "FilasRegistro.h"
#include "RecorridoCompras.h"
#include "GenerarRegistros.h"
#include "clsCalculoSaldos.h"
#include "db/adjunta.h"
#include "db/currency.h"
#include "db/text.h"
#include "ple/ArchivoPLE.h"
#include "ple/TextoPLE.h"
#include "registers/Clasificador.h"
#include "registers/ValoresLinea.h"

namespace vorlan::plugins {

namespace {

using namespace gereg::nombres;

// The register row: eleven columns, the series of a type 10 document, the month; the base of an
// untaxed purchase without a column letter in the non-taxed column (7).
constexpr gereg::FormaFilaCompras kForma{
    .columnas = 11, .serieDeposito = true, .convenio = true, .sinImpuesto = 6, .completo = true};

// The fields of a register row the book's records are made of, by position.
enum CampoLibro {
    lTipoDoc, lSerie, lNumeroDoc, lConvenio, lFecha, lBase, lTipoNumero, lColumna20, lVencimiento, lDetalle, lId,
    lRuc, lNombre, lColumna1, lTotal = lColumna1 + 10, lMoneda, lCambio, lNumRef, lFecRef, lCodRef, lSerRef,
    lFRetencion, lNroRetencion, lClasificacion, lContrato, lSePago, lEstado, lDestino
};
constexpr const char* kCamposLibro =
    "Tipo_Documento, Serie, Numero_Documento, Convenio, Fecha_Documento, Base, TipoNumero, Columna20, Vencimiento, "
    "Detalle, Id, Ruc, Nombre, Columna1, Columna2, Columna3, Columna4, Columna5, Columna6, Columna7, Columna8, "
    "Columna9, Columna10, Total, Moneda, Tipo_de_Cambio, Numero_Referencia, Fecha_Referencia, Codigo_Referencia, "
    "Serie_Referencia, F_Retencion, Nro_Retencion, Clasificacion, Contrato, SePago, Estado, Destino";

// The document types (as the book writes them) whose supplier's identity the book does not require.
constexpr std::string_view kSinIdentidad[] = {"00", "03", "05", "06", "07", "08", "11", "12", "13", "14",
                                              "15", "16", "18", "19", "22", "23", "26", "28", "30", "34",
                                              "35", "36", "37", "55", "56", "87", "88", "91", "97", "98"};



} // namespace

std::int64_t GenerarRegistros::PreparaRegistrosDetalle81(const std::string& sCodigo, const std::string& cfCompras,
                                                         const std::string& cfTransacciones) {
    gereg::OpcionesRecorrido opciones;
    opciones.clasificar = reg::ClasificarCuenta81;
    return gereg::ConstruirRegistroCompras(tdbEmpresa_, tdbWorkArea_, tcAnoPro_, tcMesPro_, sCodigo, cfCompras,
                                           cfTransacciones, opciones, kForma);
}

GenerarRegistros::Resultado GenerarRegistros::ImprimirRegistrodeCompra81(const std::filesystem::path& gPrint_File,
                                                                         grid::XArrayDB& aResultado,
                                                                         const std::string& cfCompras, bool IsRER) {
    gereg::LectorRegistro q(tdbEmpresa_, tdbWorkArea_, tcAnoPro_, tcMesPro_, cfCompras, kCamposLibro,
                            std::string("Convenio, ") + gereg::kOrdenLetra +
                                ", TipoNumero, Tipo_Documento, Serie, Numero_Documento");
    constexpr int kCampos = 42;

    gereg::SalidaRegistro salida(gPrint_File, gereg::Libro(kLibroCompras81), gereg::ReglasCompras81(tcAnoPro_, tcMesPro_));
    const auto campo = [&q](CampoLibro c) { return q.Campo(c); };
    // The text fields read as stored, trimmed or not.
    const auto txt = [&q](CampoLibro c) { return std::string(q.Texto(c)); };
    const auto recorte = [&q](CampoLibro c) { return db::text::trim(q.Texto(c)); };
    while (q.Siguiente()) {
        const std::string tipo = txt(lTipoDoc);
        const bool nota = gereg::EsNota(tipo);
        const bool nota78 = tipo == "07" || tipo == "08";
        const bool aduana = tipo >= "50" && tipo <= "54";
        const std::string serie = recorte(lSerie);
        const std::string numero = recorte(lNumeroDoc);
        const std::string convenio = recorte(lConvenio);
        const Value fecha = campo(lFecha);

        const std::string estado = txt(lEstado);
        // A late entry or a correction carries the document's own period.
        std::vector<std::string> f = q.Inicio({lBase, lTipoNumero, lColumna20, lFecha, lDestino}, IsRER, convenio,
                                              estado == "6" || estado == "7" || estado == "9");
        f.reserve(kCampos + 1);
        // Only a public-service receipt carries its due date.
        f.push_back(tipo == "14" ? gereg::VencimientoLibro(fecha, campo(lVencimiento)) : gereg::FechaLibro(fecha));
        f.push_back(gereg::TipoDocumentoLibro(tipo));
        f.push_back(aduana ? gereg::CodigoAduana(serie) : serie);
        const auto fd = reg::fecha(fecha);
        f.push_back(aduana && fd ? std::to_string(fd->year()) : std::string());
        // The number, and the range of a type 99 document written "first/last" in its detail:
        // the final number is numeric (its digits after the series), and a detail without a first
        // number leaves the document's own.
        std::string numero9 = numero, final10;
        if (tipo == "99") {
            const std::string cabeza = txt(lDetalle).substr(0, 20);
            if (const auto barra = cabeza.find('/'); barra != std::string::npos) {
                if (const std::string primero = db::text::trim(cabeza.substr(0, barra)); !primero.empty()) numero9 = primero;
                final10 = gereg::NumeroFinalLibro(cabeza.substr(barra + 1));
            }
        } else if (tipo == "02") {
            numero9 = numero.size() > 1 ? numero.substr(1, 7) : std::string();
        }
        f.push_back(numero9);
        f.push_back(final10);
        gereg::AgregarIdentidad(f, txt(lId), txt(lRuc), kSinIdentidad);
        f.push_back(db::text::trim(db::text::left(q.Texto(lNombre), 50)));
        for (int c = 0; c < 10; ++c) f.push_back(gereg::MontoLibro(q.Importe(lColumna1 + c)));
        f.push_back(gereg::MontoLibro(q.Importe(lTotal)));
        const std::string moneda = txt(lMoneda);
        f.push_back(moneda);
        f.push_back(gereg::CambioLibro(q.Importe(lCambio), moneda));
        const std::string numRef = recorte(lNumRef);
        f.push_back(nota ? gereg::FechaLibro(campo(lFecRef)) : std::string("01/01/0001"));
        const std::string codRef = txt(lCodRef);
        f.push_back(nota && !blanco(codRef) ? gereg::TipoDocumentoLibro(codRef) : std::string("00"));
        f.push_back(nota78 && !numRef.empty() ? recorte(lSerRef) : std::string("-"));
        f.push_back(tipo == "50" || tipo == "52" ? gereg::CodigoAduana(serie) : std::string());
        f.push_back(nota78 ? (numRef.empty() ? std::string("-") : numRef) : (nota ? numRef : std::string("-")));
        f.push_back(gereg::FechaLibro(campo(lFRetencion)));
        const std::string retencion = txt(lNroRetencion);
        f.push_back(blanco(retencion) ? std::string("-") : retencion);
        f.emplace_back();
        const std::string clasificacion = txt(lClasificacion);
        f.push_back(clasificacion.empty() ? std::string() : clasificacion.substr(clasificacion.size() - 1));
        f.push_back(txt(lContrato));
        for (int i = 0; i < 4; ++i) f.emplace_back();
        f.push_back(texto(campo(lSePago)));
        f.push_back(estado);
        salida.Registro(std::move(f), [&] { return gereg::NombreDocumento(tipo, serie, numero, txt(lTipoNumero)); });
    }
    // An array too small is refused even for a book without records.
    const auto r = salida.EntregarRevisado(aResultado, true);
    return {r.lineas, r.sinEquivalente};
}

} // namespace vorlan::plugins
