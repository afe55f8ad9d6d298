// The register of fees (4.1): the month's fee vouchers into the register table, one row per fee
// document and provider, and the register's records.
#include <optional>
#include <stdexcept>

#include "FilasRegistro.h"
#include "GenerarRegistros.h"
#include "RecorridoCompras.h"
#include "db/text.h"
#include "ple/ArchivoPLE.h"
#include "ple/RevisionPLE.h"
#include "registers/Clasificador.h"
#include "registers/ValoresLinea.h"

namespace vorlan::plugins {

namespace {

using namespace gereg::nombres;

enum CampoLinea {
    cCuenta, cAuxiliar, cTipoDoc, cSerie, cNumeroDoc, cFecha, cDebe, cHaber, cCambio, cMoneda, cDetalle, cOrden,
    cTipoNumero
};
constexpr const char* kCamposRecorrido =
    "Cuenta, Auxiliar, Tipo_Documento, Serie_Documento, Numero_Documento, Fecha_Documento, Debe, Haber, "
    "Tipo_de_Cambio, Moneda, Detalle, Orden, TipoNumero";

constexpr const char* kCamposFila[] = {
    "Codigo", "Grupo", "Auxiliar", "Nombre", "Ruc", "Id", "Fecha_Documento", "Tipo_Documento", "Serie",
    "Numero_Documento", "TipoNumero", "Numero", "Columna1", "Columna2", "Columna3", "Columna4", "Columna5",
    "Columna6", "Columna7", "Columna8", "Columna9", "Columna10", "Total", "Moneda", "Tipo_de_Cambio", "Signo",
    "Serie_Referencia", "Numero_Referencia", "Columna20", "Estado", "Destino"};

enum CampoLibro { lTipoNumero, lBase, lColumna20, lFecha, lId, lRuc, lNombre, lColumna1, lColumna2, lEstado, lDestino, lTipoDoc, lSerie, lNumeroDoc };
constexpr const char* kCamposLibro =
    "TipoNumero, Base, Columna20, Fecha_Documento, Id, Ruc, Nombre, Columna1, Columna2, Estado, Destino, "
    "Tipo_Documento, Serie, Numero_Documento";

} // namespace

std::int64_t GenerarRegistros::PreparaRegistrodeHonorarios(const std::string& sCodigo, const std::string& cfHonorarios,
                                                           const std::string& cfTransacciones) {
    const gereg::TablasPeriodo t = gereg::TablasDelPeriodo(tdbEmpresa_, tdbWorkArea_, tcAnoPro_, tcMesPro_);
    db::Database& e = *tdbEmpresa_;
    db::Database& w = *tdbWorkArea_;
    const std::string registro = gereg::TablaDeTrabajo(w, cfHonorarios);
    const std::string lineasCopia = gereg::TablaDeTrabajo(w, cfTransacciones);
    const std::vector<std::string> periodos = common::ple::PeriodosDelLibro(tcMesPro_);

    // The purchase-side kinds count a debit positive: an unmarked cell takes the line amount
    // turned over, one marked "-" the amount itself.
    const bool compras = sCodigo == "03" || sCodigo == "05" || sCodigo == "06" || sCodigo == "07";
    // The company file is read once, in one short read state: the fee lines of each period's
    // journal, one document type after another, into memory (few lines of the month, found
    // through the journal's index by type), with the configuration and the auxiliaries; the build
    // then reads only its own data, so it holds no lock of the company file that another
    // workstation's save would wait for.
    std::optional<reg::ConfiguracionRegistro> leida;
    std::vector<gereg::GrupoRegistro> grupos;
    std::optional<gereg::Proveedores> proveedores;
    // Of each period that has a journal (the companion period, the opening or the closing, may
    // have none), its letter and its lines of every group, in the order of the groups.
    std::vector<std::pair<std::string, std::vector<db::FilasLeidas>>> delLibro;
    gereg::CopiasDeEmpresa copias(e, {}, [&] {
        gereg::TablaDeEmpresa(e, t.tr);
        gereg::TablaDeEmpresa(e, t.au);
        leida = reg::LeerConfiguracion(e, sCodigo, compras ? -1 : 1, reg::kFilasRegistrosElectronicos);
        grupos = gereg::GruposDelRegistro(e, sCodigo);
        proveedores.emplace(e, t.au);
        for (const std::string& periodo : periodos) {
            const std::string tr = "Tr" + periodo + tcAnoPro_;
            if (tr != t.tr && !e.hasTable(tr)) continue;
            // The fee vouchers (types 040 to 049, and those up to 006) of a document type.
            auto q = e.prepare(std::string("SELECT ") + kCamposRecorrido + " FROM " + db::quoteName(tr) +
                               " WHERE ((Tipo >= '040' AND Tipo <= '049') OR Tipo <= '006') AND Tipo_Documento = ?1"
                               " ORDER BY Mes, TipoNumero, Numero_Documento, Orden");
            auto& lineas = delLibro.emplace_back(common::ple::LetraCorrelativo(periodo), std::vector<db::FilasLeidas>{});
            for (const gereg::GrupoRegistro& g : grupos) {
                q.bind(1, Value(g.documento));
                lineas.second.emplace_back(q);
            }
        }
    });
    const reg::ConfiguracionRegistro& config = *leida;
    const gereg::Proveedores& auxiliares = *proveedores;

    auto tx = w.transaction();
    w.execute("DELETE FROM " + registro);
    gereg::InsercionFilas fila(w, registro, {std::begin(kCamposFila), std::end(kCamposFila)});
    for (auto& [letra, lineas] : delLibro) {
        for (std::size_t k = 0; k < grupos.size(); ++k) {
            const gereg::GrupoRegistro& g = grupos[k];
            db::FilasLeidas& q = lineas[k];
            q.soltarAlPasar();
            bool hay = q.step();
            while (hay) {
                const std::string tipoDoc = texto(q.column(cTipoDoc)), serie = texto(q.column(cSerie)),
                                  numero = texto(q.column(cNumeroDoc)), voucher = texto(q.column(cTipoNumero)),
                                  detalle = texto(q.column(cDetalle));
                const std::string serieClave = db::text::trim(serie), numeroClave = db::text::trim(numero);
                const std::string moneda = texto(q.column(cMoneda)) == "N" ? "PEN" : "USD";
                std::string proveedor = texto(q.column(cAuxiliar));
                reg::SumasDocumento sumas;
                bool clasificado = false;
                std::int64_t lineaAsiento = 0;
                Value fecha = Value::null();
                Currency cambio;
                do {
                    // A line of another provider starts the next document.
                    const std::string aux = texto(q.column(cAuxiliar));
                    if (!blanco(aux) && !blanco(proveedor) && aux != proveedor) break;
                    if (!blanco(aux)) proveedor = aux;
                    fecha = gereg::FechaONulo(reg::fecha(q.column(cFecha)));
                    cambio = reg::importe(q.column(cCambio));
                    // The amounts in soles: a line in dollars at its own rate.
                    const bool dolares = texto(q.column(cMoneda)) == "E";
                    const auto enSoles = [&](Currency c) {
                        return dolares ? c.times(db::Rate::fromMillionths(cambio.raw() * (db::Rate::Scale / 10000))) : c;
                    };
                    const Currency debe = reg::importe(q.column(cDebe));
                    const Currency monto = debe > Currency() ? -enSoles(debe) : enSoles(reg::importe(q.column(cHaber)));
                    if (reg::ClasificarCuentaHonorarios(config, texto(q.column(cCuenta)), monto, sumas)) {
                        clasificado = true;
                        if (lineaAsiento == 0) lineaAsiento = q.column(cOrden).toInt();
                    }
                    hay = q.step();
                } while (hay && recortado(q.column(cSerie)) == serieClave &&
                         recortado(q.column(cNumeroDoc)) == numeroClave && texto(q.column(cTipoNumero)) == voucher);
                if (!clasificado) continue;
                sumas.sumas[20] = gereg::TotalColumnas(sumas);

                // The provider: "99999" names itself in the detail (name and RUC); any other is
                // the auxiliary's, and one not found leaves the three empty.
                std::string nombre, ruc, id;
                if (proveedor == "99999") {
                    // The number stands as the provider's RUC, and is checked as one.
                    std::tie(nombre, ruc) = reg::NombreVarios(detalle);
                    if (!ruc.empty()) id = "06";
                } else if (const gereg::Proveedor* p = auxiliares.Buscar(proveedor)) {
                    nombre = p->nombre, ruc = p->ruc, id = p->id;
                }
                std::vector<Value> v{Value(sCodigo), Value(g.numero), Value(proveedor), Value(nombre), Value(ruc),
                                     Value(id), fecha, Value(tipoDoc), Value(serie), Value(numero), Value(voucher),
                                     Value(voucher.size() > 3 ? voucher.substr(3) : std::string())};
                gereg::AgregarImportes(v, sumas, 10, moneda, cambio, g.signo);
                v.emplace_back(std::string());
                v.emplace_back(std::string());
                v.emplace_back(lineaAsiento);
                v.emplace_back(std::string("1"));
                v.emplace_back(letra);
                fila.Agregar(std::move(v));
            }
        }
    }
    fila.Terminar();
    w.execute("DELETE FROM " + lineasCopia);
    w.execute("UPDATE " + registro + " AS r SET Base = n.fila FROM (SELECT IdReg, ROW_NUMBER() OVER "
              "(ORDER BY Tipo_Documento, Serie, Numero_Documento, IdReg) AS fila FROM " + registro +
              ") AS n WHERE n.IdReg = r.IdReg");
    const auto n = w.scalar("SELECT COUNT(*) FROM " + registro);
    copias.Quitar();
    tx.commit();
    return n ? n->toInt() : 0;
}

GenerarRegistros::Resultado GenerarRegistros::ImprimirRegistrodeHonorarios(const std::filesystem::path& gPrint_File,
                                                                           grid::XArrayDB& aResultado,
                                                                           const std::string& cfHonorarios) {
    gereg::LectorRegistro q(tdbEmpresa_, tdbWorkArea_, tcAnoPro_, tcMesPro_, cfHonorarios, kCamposLibro,
                            std::string(gereg::kOrdenLetra) + ", Tipo_Documento, Numero_Documento, Base");
    gereg::SalidaRegistro salida(gPrint_File, gereg::Libro(kLibroHonorarios), gereg::ReglasHonorarios(tcAnoPro_, tcMesPro_));
    const auto campo = [&q](CampoLibro c) { return q.Campo(c); };
    while (q.Siguiente()) {
        const std::string estado = blanco(texto(campo(lEstado))) ? std::string("1") : recortado(campo(lEstado));
        // A late entry or a correction carries the document's own period.
        std::vector<std::string> f = q.Inicio({lBase, lTipoNumero, lColumna20, lFecha, lDestino}, false, q.Mes(),
                                              estado == "8" || estado == "9");
        f.push_back(common::ple::TipoIdentidadPLE(texto(campo(lId)), recortado(campo(lRuc))));
        f.push_back(recortado(campo(lRuc)));
        f.push_back(db::text::left(recortado(campo(lNombre)), 50));
        f.push_back(gereg::MontoLibro(campo(lColumna1)));
        f.push_back(gereg::MontoLibro(campo(lColumna2)));
        f.push_back(estado);
        salida.Registro(std::move(f), [&] {
            return gereg::NombreDocumento(texto(campo(lTipoDoc)), texto(campo(lSerie)), texto(campo(lNumeroDoc)),
                                          texto(campo(lTipoNumero)));
        });
    }
    const auto r = salida.EntregarRevisado(aResultado);
    return {r.lineas, r.sinEquivalente};
}

} // namespace vorlan::plugins
