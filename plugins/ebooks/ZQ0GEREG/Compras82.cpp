// The purchase register 8.2 (purchases from non-domiciled suppliers): its work table from the
// month's purchase journal, with the voucher's non-domiciled data, the beneficial owner and the
// supplier's address abroad, and its records.
#include <algorithm>
#include <stdexcept>

#include "FilasRegistro.h"
#include "GenerarRegistros.h"
#include "RecorridoCompras.h"
#include "db/text.h"
#include "ple/ArchivoPLE.h"
#include "registers/ValoresLinea.h"

namespace vorlan::plugins {

namespace {

using namespace gereg::nombres;

// The register row: ten columns, no withholding certificate, no contract; then the voucher's
// non-domiciled data, as the voucher holds it.
constexpr gereg::FormaFilaCompras kForma{.certificadoRetencion = false, .contrato = false};
constexpr const char* kCamposExterior[] = {
    "NroFiscalBeneficiario", "VinculoContribuyente", "RentaBruta", "Deduccion", "RentaNeta", "TasaNoDomiciliado",
    "ImpuestoRetenido", "Convenio", "TablaExoneracion", "TipoRenta", "ModalidaddeServicio", "AplicacionParrafo",
    "NombreBeneficiario", "PaisBeneficiario", "PaisNoDomiciliado", "DomicilioNoDomiciliado"};
constexpr const char* kCamposVoucher =
    "NroFiscalBeneficiario, VinculoContribuyente, RentaBruta, Deduccion, RentaNeta, Tasa, ImpuestoRetenido, "
    "Convenio, TablaExoneracion, TipoRenta, ModalidaddeServicio, AplicacionParrafo";
constexpr int kCamposVoucherN = 12;

// An auxiliary's data for the non-domiciled columns.
struct AuxiliarExterior {
    std::string nombre, pais, distrito, provincia, departamento, via, numero, interior;
};

std::optional<AuxiliarExterior> auxiliarExterior(db::Database& e, const std::string& au, const std::string& codigo) {
    auto q = e.prepare("SELECT Nombre, Pais, Distrito, Provincia, Departamento, NVia, Nro, Interior FROM " +
                       db::quoteName(au) + " WHERE UPPER(RTRIM(Auxiliar)) = ?1 LIMIT 1");
    q.bind(1, Value(gereg::Proveedores::Clave(codigo)));
    if (!q.step()) return std::nullopt;
    AuxiliarExterior a;
    std::string* campos[] = {&a.nombre, &a.pais, &a.distrito, &a.provincia, &a.departamento, &a.via, &a.numero, &a.interior};
    for (int i = 0; i < 8; ++i) *campos[i] = texto(q.column(i));
    return a;
}

// The name of a code of the code table (district "DS", province "PR", department "DP"); empty
// when the table or the code is missing.
std::string nombreCodigo(db::Database& e, const gereg::CopiasDeEmpresa& copias, const std::string& prefijo,
                         const std::string& codigo) {
    if (!copias.Copiada("Gr")) return {};
    const auto v = e.scalar("SELECT Nombre FROM Gr WHERE Prefijo = ?1 AND Codigo = ?2 LIMIT 1",
                            {Value(prefijo), Value(codigo)});
    return v && !v->isNull() ? texto(*v) : std::string();
}

// The fields of a register row the book's records are made of, by position.
enum CampoLibro {
    lTipoDoc, lSerie, lNumeroDoc, lFecha, lBase, lTipoNumero, lColumna20, lColumna1, lColumna2, lColumna3, lTotal,
    lMoneda, lCambio, lNumRef, lFecRef, lCodRef, lSerRef, lPais, lNombre, lDomicilio, lRuc, lNroBeneficiario,
    lNombreBeneficiario, lPaisBeneficiario, lVinculo, lRentaBruta, lDeduccion, lRentaNeta, lTasa, lImpuesto,
    lConvenio, lExoneracion, lTipoRenta, lModalidad, lParrafo, lEstado, lDestino
};
constexpr const char* kCamposLibro =
    "Tipo_Documento, Serie, Numero_Documento, Fecha_Documento, Base, TipoNumero, Columna20, Columna1, Columna2, "
    "Columna3, Total, Moneda, Tipo_de_Cambio, Numero_Referencia, Fecha_Referencia, Codigo_Referencia, "
    "Serie_Referencia, PaisNoDomiciliado, Nombre, DomicilioNoDomiciliado, Ruc, NroFiscalBeneficiario, "
    "NombreBeneficiario, PaisBeneficiario, VinculoContribuyente, RentaBruta, Deduccion, RentaNeta, "
    "TasaNoDomiciliado, ImpuestoRetenido, Convenio, TablaExoneracion, TipoRenta, ModalidaddeServicio, "
    "AplicacionParrafo, Estado, Destino";

} // namespace

std::int64_t GenerarRegistros::PreparaRegistrosDetalle82(const std::string& sCodigo, const std::string& cfCompras,
                                                         const std::string& cfTransacciones) {
    gereg::OpcionesRecorrido opciones;
    opciones.claveComoEsta = true;
    // Only the receivables ("10") and payables ("06") kinds look at the supplier's lines.
    opciones.proveedor = sCodigo == "10"   ? gereg::LineaProveedor::Cobrar
                         : sCodigo == "06" ? gereg::LineaProveedor::Pagar
                                           : gereg::LineaProveedor::Ninguna;
    opciones.clasificar = [](const reg::ConfiguracionRegistro& c, std::string_view cuenta, Currency importe,
                             std::string_view, reg::SumasDocumento& d) {
        return reg::ClasificarCuenta82(c, cuenta, importe, d);
    };
    const auto fila = [&](gereg::DocumentoCompra& d, const gereg::GrupoRegistro& g, const gereg::Proveedor& p,
                          const std::string& detalle, gereg::ContextoCompras& c) {
        auto& s = d.sumas.sumas;
        // The total of the acquisition: its value, the other charges and the tax withheld.
        s[20] = s[0] + s[1] + s[2];
        std::vector<Value> v = gereg::ValoresFilaCompras(sCodigo, d, g, p, detalle, "0", c.letra, kForma);

        // The voucher's non-domiciled data and its beneficial owner.
        std::vector<Value> voucher(kCamposVoucherN);
        for (std::size_t i = 0; i < voucher.size(); ++i)
            voucher[i] = i >= 2 && i <= 6 ? Value(Currency()) : Value(std::string());
        voucher[11] = Value(0);
        std::string nombreBeneficiario, paisBeneficiario;
        if (const std::string mtr = "MTr" + c.periodo + c.tablas.au.substr(2); c.copias.Copiada(mtr)) {
            auto q = c.empresa.prepare(std::string("SELECT ") + kCamposVoucher + " FROM " + db::quoteName(mtr) +
                                       " WHERE TipoNumero = ?1 LIMIT 1");
            q.bind(1, Value(db::text::trim(d.tipoNumero)));
            if (q.step()) {
                for (int i = 0; i < kCamposVoucherN; ++i)
                    if (!q.column(i).isNull()) voucher[static_cast<std::size_t>(i)] = q.column(i);
                if (const auto b = auxiliarExterior(c.empresa, c.tablas.au, texto(q.column(0)))) {
                    nombreBeneficiario = b->nombre;
                    paisBeneficiario = gereg::Ultimos(b->pais, 4);
                }
            }
        }
        v.insert(v.end(), voucher.begin(), voucher.end());
        v.emplace_back(nombreBeneficiario);
        v.emplace_back(paisBeneficiario);

        // The supplier's country and address abroad.
        std::string pais, domicilio;
        if (const auto a = auxiliarExterior(c.empresa, c.tablas.au, d.auxiliar)) {
            pais = gereg::Ultimos(a->pais, 4);
            const auto t = [](const std::string& x) { return db::text::trim(x); };
            domicilio = db::text::left(t(a->via) + " " + t(a->numero) + " " + t(a->interior) + " " +
                                           t(nombreCodigo(c.empresa, c.copias, "DS", a->distrito)) + " " +
                                           t(nombreCodigo(c.empresa, c.copias, "PR", a->provincia)) + " " +
                                           t(nombreCodigo(c.empresa, c.copias, "DP", a->departamento)),
                                       100);
        }
        v.emplace_back(pais);
        v.emplace_back(domicilio);
        c.Insertar(std::move(v));
    };
    std::vector<const char*> campos = gereg::CamposFilaCompras(kForma);
    campos.insert(campos.end(), std::begin(kCamposExterior), std::end(kCamposExterior));
    // The auxiliaries, the vouchers' non-domiciled data of the book's periods and the code table,
    // read with the rest.
    std::vector<std::string> otras{gereg::TablasDelPeriodo(tdbEmpresa_, tdbWorkArea_, tcAnoPro_, tcMesPro_).au, "Gr"};
    for (const std::string& periodo : common::ple::PeriodosDelLibro(tcMesPro_)) otras.push_back("MTr" + periodo + tcAnoPro_);
    return gereg::ConstruirRegistroCompras(tdbEmpresa_, tdbWorkArea_, tcAnoPro_, tcMesPro_, sCodigo, cfCompras,
                                           cfTransacciones, opciones, campos, fila, otras);
}

GenerarRegistros::Resultado GenerarRegistros::ImprimirRegistrodeCompra82(const std::filesystem::path& gPrint_File,
                                                                         grid::XArrayDB& aResultado,
                                                                         const std::string& cfCompras, bool IsRER) {
    gereg::LectorRegistro q(tdbEmpresa_, tdbWorkArea_, tcAnoPro_, tcMesPro_, cfCompras, kCamposLibro,
                            std::string(gereg::kOrdenLetra) + ", TipoNumero, Tipo_Documento, Serie, Numero_Documento");

    gereg::SalidaRegistro salida(gPrint_File, gereg::Libro(kLibroCompras82), gereg::ReglasCompras82(tcAnoPro_, tcMesPro_));
    const auto campo = [&q](CampoLibro c) { return q.Campo(c); };
    const auto codigo = [&](CampoLibro c, std::size_t n) { return gereg::Ultimos(db::text::trim(texto(campo(c))), n); };
    while (q.Siguiente()) {
        const std::string tipo = texto(campo(lTipoDoc));
        const std::string serie = recortado(campo(lSerie));
        const std::string numero = recortado(campo(lNumeroDoc));
        const std::string estado = texto(campo(lEstado));
        // A correction carries the document's own period.
        std::vector<std::string> f =
            q.Inicio({lBase, lTipoNumero, lColumna20, lFecha, lDestino}, IsRER, q.Mes(), estado == "9");
        // The book takes the types of documents of non-domiciled suppliers only: any other is
        // "00" (others).
        const std::string tipoLibro = gereg::TipoDocumentoLibro(tipo);
        f.push_back(tipoLibro == "91" || tipoLibro == "97" || tipoLibro == "98" ? tipoLibro : std::string("00"));
        f.push_back(serie);
        f.push_back(tipo == "02" ? (numero.size() > 1 ? numero.substr(1, 7) : std::string()) : numero);
        f.push_back(gereg::MontoLibro(campo(lColumna1)));
        f.push_back(gereg::MontoLibro(campo(lColumna2)));
        f.push_back(gereg::MontoLibro(campo(lTotal)));
        // The document that supports the tax credit, for the notes only.
        std::string tipoRef = "00", serieRef = "-", anoRef, numeroRef = "-";
        if (gereg::EsNota(tipo)) {
            const std::string cod = recortado(campo(lCodRef));
            if (!cod.empty()) tipoRef = cod;
            const std::string num = recortado(campo(lNumRef));
            if (tipo == "07" || tipo == "08") {
                if (!num.empty()) {
                    serieRef = recortado(campo(lSerRef));
                    numeroRef = num;
                }
            } else {
                numeroRef = num;
            }
            // A reference without a date gives no year.
            if (const auto fr = reg::fecha(campo(lFecRef)); fr && (tipoRef == "50" || tipoRef == "52"))
                anoRef = std::to_string(fr->year());
        }
        // Only the customs and tax-payment documents support the credit in this book.
        static const char* const kSustento[] = {"00", "46", "50", "51", "52", "53"};
        if (std::find(std::begin(kSustento), std::end(kSustento), tipoRef) == std::end(kSustento)) tipoRef = "00";
        f.push_back(tipoRef);
        f.push_back(serieRef);
        f.push_back(anoRef);
        f.push_back(numeroRef);
        f.push_back(gereg::MontoLibro(campo(lColumna3)));
        f.push_back(texto(campo(lMoneda)));
        f.push_back(gereg::CambioLibro(campo(lCambio), texto(campo(lMoneda))));
        f.push_back(texto(campo(lPais)));
        f.push_back(db::text::trim(db::text::left(texto(campo(lNombre)), 50)));
        f.push_back(db::text::left(texto(campo(lDomicilio)), 100));
        f.push_back(recortado(campo(lRuc)));
        // The beneficial owner of the payments: his code and name as the voucher gives them.
        f.push_back(recortado(campo(lNroBeneficiario)));
        f.push_back(db::text::trim(texto(campo(lNombreBeneficiario))));
        f.push_back(texto(campo(lPaisBeneficiario)));
        f.push_back(codigo(lVinculo, 2));
        for (CampoLibro c : {lRentaBruta, lDeduccion, lRentaNeta}) f.push_back(gereg::MontoLibro(campo(c)));
        f.push_back(gereg::MontoLibro(campo(lTasa)));
        f.push_back(gereg::MontoLibro(campo(lImpuesto)));
        // A purchase under no double-taxation treaty: "00" (none).
        const std::string convenio = codigo(lConvenio, 2);
        f.push_back(convenio.empty() ? std::string("00") : convenio);
        f.push_back(codigo(lExoneracion, 1));
        f.push_back(codigo(lTipoRenta, 2));
        f.push_back(codigo(lModalidad, 1));
        f.push_back(campo(lParrafo).toInt() == 0 ? std::string() : std::to_string(campo(lParrafo).toInt()));
        f.push_back(estado);
        salida.Registro(std::move(f), [&] { return gereg::NombreDocumento(tipo, serie, numero, texto(campo(lTipoNumero))); });
    }
    const auto r = salida.EntregarRevisado(aResultado);
    return {r.lineas, r.sinEquivalente};
}

} // namespace vorlan::plugins
