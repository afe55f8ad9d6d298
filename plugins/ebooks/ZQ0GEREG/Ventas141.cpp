// The sales register 14.1: the month's sales documents into the register table, and the
// register's records to a book file or into the caller's array.
#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "FilasRegistro.h"
#include "GenerarRegistros.h"
#include "SaldosDocumentos.h"
#include "common/clsCalculoSaldos.h"
#include "db/database.h"
#include "db/text.h"
#include "ple/ArchivoPLE.h"
#include "ple/EstructurasPLE.h"
#include "ple/TextoPLE.h"
#include "registers/Clasificador.h"
#include "registers/ValoresLinea.h"

namespace vorlan::plugins {

namespace {

using namespace gereg::nombres;

constexpr int kCamposLibro141 = 35;

// The receivable accounts, whose lines tell whether their document is paid.
const std::vector<std::string>& PrefijosPorCobrar() {
    static const std::vector<std::string> p{"12", "13", "16", "33"};
    return p;
}

bool EsCuentaPorCobrar(std::string_view cuenta) {
    for (const std::string& p : PrefijosPorCobrar())
        if (cuenta.starts_with(p)) return true;
    return false;
}

// The part after the first "-" of a trimmed text; the whole text when it has none.
std::string DespuesDelGuion(const std::string& t) {
    const std::string r = db::text::trim(t);
    const auto g = r.find('-');
    return g == std::string::npos ? r : r.substr(g + 1);
}

// What a document keeps from its lines while it is walked.
struct DocumentoVenta : gereg::CabeceraDocumento {
    explicit DocumentoVenta(gereg::CabeceraDocumento cabecera) : gereg::CabeceraDocumento(std::move(cabecera)) {}
    reg::SumasDocumento sumas;
    // Captured from the lines.
    std::string auxiliar, letra, contrato, serieRef, numeroRef, codigoRef, nroRetencion;
    std::optional<db::Date> fechaRefTexto;   // the first stored reference date, the empty date included
    bool hayFechaRef = false;
    std::optional<db::Date> fRetencion, vencimiento;
    Value fechaDocumento = Value::null();
    Currency tipoCambio;
    std::int64_t lineaAsiento = 0;
    bool pagado = false;
    bool clasificado = false;
};

// The journal fields a document is built from, in the order of the query.
enum CampoLinea {
    cCuenta, cAuxiliar, cTipoDoc, cSerie, cNumDoc, cFecha, cDebe, cHaber, cDebeMN, cHaberMN, cCambio, cMoneda,
    cDetalle, cOrden, cTipoNumero, cCodRef, cSerRef, cNumRef, cFecRef, cMes, cVenc, cColumna, cFDet, cNDet, cNroAl,
    cContrato
};
constexpr gereg::ColumnasCabecera kCabecera{cTipoDoc, cSerie, cNumDoc, cTipoNumero, cDetalle, cNroAl, cMoneda, cMes};
constexpr const char* kCamposLinea =
    "Cuenta, Auxiliar, Tipo_Documento, Serie_Documento, Numero_Documento, Fecha_Documento, Debe, Haber, DebeMN, "
    "HaberMN, Tipo_de_Cambio, Moneda, Detalle, Orden, TipoNumero, Codigo_Referencia, Serie_Referencia, "
    "Numero_Referencia, Fecha_Referencia, Mes, Vencimiento, Columna, FDetraccion, NDetraccion, Nro_Al, Contrato";

// The register row's fields, in the order they are bound; the simplified register's: ten
// columns, no contract, no month.
std::vector<const char*> CamposFila(bool simplificado) {
    std::vector<const char*> c;
    gereg::AgregarCamposInicio(c);
    c.push_back("Fecha_Referencia");
    gereg::AgregarCamposImportes(c, simplificado ? 10 : 12);
    gereg::AgregarCamposRetencion(c);
    c.push_back("Columna20");
    c.push_back("Clasificacion");
    if (!simplificado) c.push_back("Contrato");
    c.push_back("SePago");
    c.push_back("Estado");
    if (!simplificado) c.push_back("Convenio");
    c.push_back("Destino");
    return c;
}

// The register row's fields the book's records are made of, by position in the writer's query.
enum CampoRegistro {
    rTipoDoc, rConvenio, rBase, rTipoNumero, rColumna20, rFecha, rVencimiento, rSerie, rNumeroDoc, rNroFinal, rId,
    rRuc, rNombre, rTotal, rMoneda, rCambio, rNumRef, rFecRef, rCodRef, rSerRef, rContrato, rSePago, rEstado, rDestino,
    rColumna1
};
constexpr const char* kCamposRegistro =
    "Tipo_Documento, Convenio, Base, TipoNumero, Columna20, Fecha_Documento, Vencimiento, Serie, Numero_Documento, "
    "Nro_Final, Id, Ruc, Nombre, Total, Moneda, Tipo_de_Cambio, Numero_Referencia, Fecha_Referencia, "
    "Codigo_Referencia, Serie_Referencia, Contrato, SePago, Estado, Destino, Columna1, Columna2, Columna3, Columna4, Columna5, "
    "Columna6, Columna7, Columna8, Columna9, Columna10, Columna11, Columna12";

} // namespace

std::int64_t GenerarRegistros::PreparaRegistrosDetalle141(const std::string& sCodigo, const std::string& cfVentas,
                                                         const std::string& cfTransacciones) {
    return PreparaVentas(sCodigo, cfVentas, cfTransacciones, false);
}

std::int64_t GenerarRegistros::PreparaRegistrosDetalle142(const std::string& sCodigo, const std::string& cfVentas,
                                                         const std::string& cfTransacciones) {
    return PreparaVentas(sCodigo, cfVentas, cfTransacciones, true);
}

std::int64_t GenerarRegistros::PreparaVentas(const std::string& sCodigo, const std::string& cfVentas,
                                             const std::string& cfTransacciones, bool simplificado) {
    const gereg::TablasPeriodo t = gereg::TablasDelPeriodo(tdbEmpresa_, tdbWorkArea_, tcAnoPro_, tcMesPro_);
    db::Database& e = *tdbEmpresa_;
    db::Database& w = *tdbWorkArea_;
    const std::string ventas = gereg::TablaDeTrabajo(w, cfVentas);
    const std::string lineasCopia = gereg::TablaDeTrabajo(w, cfTransacciones);
    // The month's book: January's holds the opening period's lines too, December's the closing
    // period's.
    const db::Date primerDia = common::ple::FechasDelLibro(tcAnoPro_, tcMesPro_).inicial;
    const std::vector<std::string> periodos = common::ple::PeriodosDelLibro(tcMesPro_);
    // The company file is read once, in one short read state: the sales lines of the book's
    // journals into memory as the walk reads them, with a copy of the auxiliaries, the
    // configuration and the document balances; the build then reads only its own data, so it
    // holds no lock of the company file that another workstation's save would wait for.
    std::string au;
    std::optional<reg::ConfiguracionRegistro> leida;
    std::vector<gereg::GrupoRegistro> grupos;
    // The document balances are keyed by the account filled out to the company's account length.
    std::optional<common::clsSaldos> saldos;
    std::optional<gereg::SaldosDocumentos> saldosDocumentos;
    // The book's periods that have a journal (the companion period, the opening or the closing,
    // may have none), and their lines.
    std::vector<std::string> conDiario;
    std::vector<db::FilasLeidas> lineasDelLibro;
    gereg::CopiasDeEmpresa copias(e, {t.au}, [&] {
        gereg::TablaDeEmpresa(e, t.tr);
        au = gereg::TablaDeEmpresa(e, t.au);
        gereg::TablaDeEmpresa(e, t.sn);
        gereg::TablaDeEmpresa(e, t.se);
        // A configuration with a row past the hundredth stops here, before anything changes.
        leida = reg::LeerConfiguracion(e, sCodigo, 1);
        grupos = gereg::GruposDelRegistro(e, sCodigo);
        std::vector<std::string> diarios;
        for (const std::string& periodo : periodos)
            if (e.hasTable("Tr" + periodo + tcAnoPro_)) {
                conDiario.push_back(periodo);
                diarios.push_back("Tr" + periodo + tcAnoPro_);
                lineasDelLibro.push_back(gereg::LineasDelLibro(e, diarios.back(), kCamposLinea, "700", "799", grupos));
            }
        saldos.emplace(e, gereg::LongitudCuenta(e));
        saldos->MesProceso(periodos.back());
        saldosDocumentos.emplace(e, *saldos, t, PrefijosPorCobrar(), diarios, "700", "799");
        // Only the balance tables of the currencies of the book's lines.
        const gereg::MonedasDeLineas monedas = gereg::MonedasDe(lineasDelLibro, cMoneda);
        saldosDocumentos->LeerTablas(monedas.nacional, monedas.extranjera);
    });
    const reg::ConfiguracionRegistro& config = *leida;
    // The simplified register: a tax account configured in the second column.
    bool impuestoConfigurado = false;
    for (const auto& fila : config.cuentas)
        if (fila[1].starts_with("40") || fila[1].starts_with("16")) impuestoConfigurado = true;
    // The simplified register's documents with amounts in columns its book has no place for.
    std::vector<std::string> fueraDelLibro;

    db::Statement buscaAux(e, "SELECT Nombre, Ruc, Tipo_Documento FROM " + au + " WHERE Auxiliar = ?1");

    // The rows are kept in walk order until the walk is through, packed as the engine stores
    // them (db::FilasLeidas): each is then inserted with its number in the book order (type,
    // series and number), which the walk does not follow.
    std::vector<const char*> campos = CamposFila(simplificado);
    const auto posicion = [&campos](std::string_view nombre) {
        return static_cast<std::size_t>(std::find_if(campos.begin(), campos.end(),
                                                     [&](const char* c) { return nombre == c; }) -
                                        campos.begin());
    };
    const std::size_t pTipo = posicion("Tipo_Documento"), pSerie = posicion("Serie"),
                      pNumero = posicion("Numero_Documento"), pColumna1 = posicion("Columna1");
    db::FilasLeidas filas(std::vector<std::string>(campos.begin(), campos.end()));
    campos.push_back("Base");
    // Documents without amounts in the first seven columns and without type or number are no
    // register lines.
    const auto conTexto = [](const Value& v) { return v.textRef().find_first_not_of(' ') != std::string::npos; };
    const auto esLinea = [&](const std::vector<Value>& v) {
        for (std::size_t k = 0; k < 7; ++k)
            if (!v[pColumna1 + k].toCurrency().isZero()) return true;
        return conTexto(v[pTipo]) && conTexto(v[pNumero]);
    };

    auto tx = w.transaction();
    w.execute("DELETE FROM " + ventas);
    w.execute("DELETE FROM " + lineasCopia);

    std::vector<std::string> sinAuxiliar;
    std::map<std::string, std::optional<gereg::Proveedor>> clientes;   // each customer sought once
    for (std::size_t dp = 0; dp < conDiario.size(); ++dp) {
        const std::string letraPeriodo = common::ple::LetraCorrelativo(conDiario[dp]);
        db::FilasLeidas& lineas = lineasDelLibro[dp];
        // In voucher order, sorted within each voucher as an ORDER BY of the journal sorts them.
        lineas.ordenar({cTipoNumero, cTipoDoc, cSerie, cNumDoc, cOrden});
        lineas.soltarAlPasar();
        const bool importesDirectos = gereg::DeclaradasImporte(lineas, {cDebe, cHaber, cDebeMN, cHaberMN});
        const auto importeDe = [&](int c) { return importesDirectos ? lineas.columnCurrency(c) : importe(lineas.column(c)); };
        reg::ImporteRepetido cambio;
        bool hay = lineas.step();
        while (hay) {
            DocumentoVenta d(gereg::LeerCabecera(lineas, kCabecera));
            const auto grupo = std::find_if(grupos.begin(), grupos.end(), [&](const gereg::GrupoRegistro& x) {
                return db::text::trim(x.documento) == db::text::trim(d.tipoDocumento);
            });
            if (grupo == grupos.end())
                throw std::runtime_error("Tipo de documento no configurado: \"" + d.tipoDocumento + "\"");
            const gereg::GrupoRegistro& g = *grupo;
            const std::string numeroRecortado = db::text::trim(d.numero);
            do {
                // Each field of the line read once; the journal's text columns hold text or nothing.
                const std::string_view auxiliar = lineas.columnView(cAuxiliar);
                if (const std::string_view a = db::text::trimmed(auxiliar); !a.empty()) d.auxiliar = a;
                const std::string cuenta(lineas.columnView(cCuenta));
                const Currency debe = importeDe(cDebe), haber = importeDe(cHaber);
                // The line's Orden, read only for the lines that mark the document.
                const auto orden = [&lineas]() -> std::int64_t {
                    const Value v = lineas.column(cOrden);
                    return v.isNull() ? 0 : v.toInt();
                };
                if (EsCuentaPorCobrar(cuenta)) {
                    const bool nota = lineas.columnView(cTipoDoc) == "07";
                    if ((debe > Currency() && !nota) || (haber > Currency() && nota)) d.lineaAsiento = orden();
                    const Currency saldo = saldosDocumentos->Saldo(lineas.columnView(cMoneda) == "N", d.tipoDocumento,
                                                                  d.serie, lineas.columnView(cNumDoc), cuenta, auxiliar);
                    if (saldo <= Currency()) d.pagado = true;
                }
                const auto capturar = [&](int campo, std::string& destino) {
                    if (const std::string_view v = lineas.columnView(campo); !db::text::trimmed(v).empty()) destino = v;
                };
                const std::string_view letra = lineas.columnView(cColumna);
                if (!db::text::trimmed(letra).empty()) d.letra = letra;
                capturar(cContrato, d.contrato);
                capturar(cSerRef, d.serieRef);
                capturar(cNumRef, d.numeroRef);
                // The simplified register takes the last reference date stored, the first the other.
                if (simplificado) {
                    if (auto f = reg::fecha(lineas.column(cFecRef))) {
                        d.hayFechaRef = true;
                        d.fechaRefTexto = f;
                    }
                } else if (!d.hayFechaRef) {
                    const Value v = lineas.column(cFecRef);
                    if (!v.isNull() && !v.isEmpty() && !(v.isText() && blanco(v.toText()))) {
                        d.hayFechaRef = true;
                        d.fechaRefTexto = reg::fecha(v);
                    }
                }
                capturar(cNDet, d.nroRetencion);
                if (auto f = reg::fecha(lineas.column(cFDet))) d.fRetencion = f;
                capturar(cCodRef, d.codigoRef);
                if (auto f = reg::fecha(lineas.column(cVenc))) d.vencimiento = f;
                d.fechaDocumento = gereg::FechaONulo(reg::fecha(lineas.column(cFecha)));
                d.tipoCambio = cambio(lineas.column(cCambio));

                const Currency monto = debe > Currency() ? -importeDe(cDebeMN) : importeDe(cHaberMN);
                bool coincide = false;
                try {
                    coincide = simplificado ? reg::ClasificarCuenta142(config, cuenta, monto, d.sumas)
                                            : reg::ClasificarCuenta141(config, cuenta, monto, db::text::trimmed(letra), d.sumas);
                } catch (const reg::ErrorLetraColumna& err) {
                    throw std::runtime_error(reg::MensajeLetraFueraDeTabla(err.letra(), d.tipoNumero));
                }
                if (coincide) d.clasificado = true;
                else if (d.lineaAsiento == 0) d.lineaAsiento = orden();
                hay = lineas.step();
            } while (hay && db::text::trimmed(lineas.columnView(cTipoNumero)) == d.tipoNumero &&
                     lineas.columnView(cTipoDoc) == d.tipoDocumento &&
                     db::text::trimmed(lineas.columnView(cSerie)) == d.serie &&
                     db::text::trimmed(lineas.columnView(cNumDoc)) == numeroRecortado);

            // Moves between columns: each adds to its target and clears its source.
            auto& s = d.sumas.sumas;
            const auto mover = [&s](std::size_t desde, std::size_t hacia) {
                s[hacia] += s[desde];
                s[desde] = Currency();
            };
            if (simplificado) {
                // A taxed sale without a base takes the third column's amount as its base, unless
                // the tax has its own configured column; an untaxed one shows its base in the
                // third column.
                if (d.sumas.impuesto && !impuestoConfigurado && reg::ceroADosDecimales(s[0])) mover(2, 0);
                else if (!d.sumas.impuesto) mover(0, 2);
            } else if (!d.sumas.columna) {
                if (d.sumas.impuesto && reg::ceroADosDecimales(s[1])) mover(5, 1);
                else if (!d.sumas.impuesto && !reg::ceroADosDecimales(s[1])) mover(1, 5);
            }
            const bool notaCredito = !simplificado && d.tipoDocumento == "07";
            if (notaCredito) {
                mover(1, 2);
                mover(3, 4);
            }
            s[20] = gereg::TotalColumnas(d.sumas);
            if (!d.clasificado) continue;
            if (simplificado)
                for (std::size_t k = 4; k < static_cast<std::size_t>(reg::kColumnasRegistro); ++k)
                    if (!s[k].isZero())
                        fueraDelLibro.push_back(d.tipoDocumento + " " + d.serie + "-" + numeroRecortado + " (voucher " +
                                                d.tipoNumero + "): columna " + std::to_string(k + 1));

            // The customer.
            // Only a generic customer has a detail.
            std::string nombre, detalle, ruc, id;
            if (d.auxiliar == "99998" || d.tipoDocumento == "99") {
                nombre = d.detalle;
                detalle = db::text::upper(numeroRecortado) == "VARIOS" ? d.detalle : numeroRecortado;
                ruc = d.auxiliar;
                id = "00";
            } else if (d.auxiliar == "99999") {
                // An annulled document: the simplified register names no customer.
                if (!simplificado) {
                    nombre = "ANULADO";
                    ruc = "99999";
                    id = "00";
                }
            } else {
                auto cliente = clientes.find(d.auxiliar);
                if (cliente == clientes.end()) {
                    buscaAux.reset();
                    buscaAux.bind(1, Value(d.auxiliar));
                    std::optional<gereg::Proveedor> hallado;
                    if (buscaAux.step()) {
                        const std::string tipo = texto(buscaAux.column(2));
                        hallado = gereg::Proveedor{texto(buscaAux.column(0)), texto(buscaAux.column(1)),
                                                   gereg::TipoIdentidad(tipo)};
                    }
                    // The look-up reads no further: the copy it reads can then be dropped.
                    buscaAux.reset();
                    cliente = clientes.emplace(d.auxiliar, std::move(hallado)).first;
                }
                if (!cliente->second) {
                    sinAuxiliar.push_back(d.tipoDocumento + " " + d.serie + "-" + numeroRecortado + " (voucher " +
                                          d.tipoNumero + ", auxiliar \"" + d.auxiliar + "\")");
                    continue;
                }
                nombre = cliente->second->nombre;
                ruc = cliente->second->ruc;
                id = cliente->second->id;
            }

            // The modified document's date: only with its number; a reference without a date
            // stored has none (written as the empty date of the book).
            const bool conReferencia = d.hayFechaRef && !d.numeroRef.empty();
            const std::optional<db::Date> fechaRef = conReferencia ? d.fechaRefTexto : std::nullopt;
            // A credit note of a document of the processing month shows its amounts in the
            // columns of the month's sales; one of an earlier month (or without a date) in the
            // adjustment columns.
            if (notaCredito && d.fechaRefTexto && *d.fechaRefTexto >= primerDia) {
                mover(2, 1);
                mover(4, 3);
            }

            const bool anulado = db::text::upper(db::text::trim(nombre)).starts_with("ANULADO") || d.auxiliar == "99999";
            // Annulled (2), of an earlier month (8), of the month (1); first a letter "C" (the
            // simplified register: 0), or for the other a letter "D" or a document with amounts
            // only in the sixth column (1).
            const bool marcado = simplificado ? d.letra == "C"
                                              : d.letra == "C" || d.letra == "D" ||
                                                    (s[0].isZero() && s[1].isZero() && !s[5].isZero());
            std::string estado;
            bool pagado = d.pagado;
            if (marcado) {
                estado = simplificado ? "0" : "1";
            } else if (anulado) {
                estado = "2";
                pagado = false;
            } else if (const auto fd = reg::fecha(d.fechaDocumento); fd && *fd < primerDia) {
                estado = "8";
            } else {
                estado = "1";
            }

            std::vector<Value> v = gereg::InicioFila(sCodigo, g, d, d.auxiliar, {nombre, ruc, id}, detalle,
                                                     d.fechaDocumento, d.vencimiento, d.serie);
            v.push_back(gereg::FechaONulo(fechaRef));
            gereg::AgregarImportes(v, d.sumas, simplificado ? 10u : 12u, d.moneda, d.tipoCambio, g.signo);
            gereg::AgregarRetencion(v, d.nroRetencion, d.fRetencion, d.codigoRef, d.serieRef, d.numeroRef);
            v.emplace_back(static_cast<long long>(d.lineaAsiento > 0 ? d.lineaAsiento : 1));
            v.emplace_back(std::string());
            if (!simplificado) v.emplace_back(d.contrato);
            v.push_back(pagado ? Value(1) : Value::null());
            v.emplace_back(estado);
            if (!simplificado) v.emplace_back(d.convenio);
            v.emplace_back(letraPeriodo);
            if (esLinea(v)) filas.agregar(v);
        }
        // The period's lines are walked: their memory goes before the rows are written.
        lineas = db::FilasLeidas();
    }
    if (!fueraDelLibro.empty()) {
        std::string lista;
        for (const auto& doc : fueraDelLibro) lista += "\n" + doc;
        throw std::runtime_error("Los siguientes documentos tienen importes en columnas que el registro de ventas "
                                 "simplificado no muestra; revise la configuración del reporte:" + lista);
    }
    if (!sinAuxiliar.empty()) {
        std::string lista;
        for (const auto& doc : sinAuxiliar) lista += "\n" + doc;
        throw std::runtime_error("Los siguientes documentos tienen un cliente que no existe en la tabla de auxiliares; "
                                 "no se generó el registro:" + lista);
    }

    // The rows numbered by type, series and number as the table's text compares them; rows alike
    // keep the walk's order, the order they are inserted in.
    const std::vector<std::size_t> puestos =
        filas.puestos({static_cast<int>(pTipo), static_cast<int>(pSerie), static_cast<int>(pNumero)});
    filas.soltarAlPasar();
    gereg::InsercionFilas insercion(w, ventas, campos);
    for (std::size_t i = 0; filas.step(); ++i) {
        std::vector<Value> v;
        v.reserve(campos.size());
        for (int c = 0; c < filas.columnCount(); ++c) v.push_back(filas.column(c));
        v.emplace_back(static_cast<std::int64_t>(puestos[i]) + 1);
        insercion.Agregar(std::move(v));
    }
    insercion.Terminar();
    copias.Quitar();
    tx.commit();
    return static_cast<std::int64_t>(puestos.size());
}

GenerarRegistros::Resultado GenerarRegistros::ImprimirRegistrodeVentas141(const std::filesystem::path& gPrint_File,
                                                                         grid::XArrayDB& aResultado,
                                                                         const std::string& cfVentas, bool IsRER) {
    gereg::ExigirBase(tdbWorkArea_, "trabajo");
    db::Database& w = *tdbWorkArea_;
    const std::string ventas = gereg::TablaDeTrabajo(w, cfVentas);
    const common::ple::LibroPLE& libro = gereg::Libro(kLibroVentas141);
    if (libro.CantidadCampos() != kCamposLibro141)
        throw std::logic_error("Estructura del libro 140100 no disponible.");
    const std::string letra = gereg::LetraCorrelativo(tcMesPro_);

    // The records, built whole before anything is delivered: an error leaves the caller's array
    // and an earlier book as they were.
    gereg::SalidaRegistro salida(gPrint_File, libro, gereg::ReglasVentas141(tcAnoPro_, tcMesPro_));
    const db::Date finPeriodo = common::ple::FechasDelLibro(tcAnoPro_, tcMesPro_).final;
    const int mesSiguiente = finPeriodo.month() % 12 + 1;
    const int anoSiguiente = finPeriodo.year() + (finPeriodo.month() == 12 ? 1 : 0);
    const db::Date finMesSiguiente =
        *db::Date::make(anoSiguiente, mesSiguiente, db::Date::daysInMonth(anoSiguiente, mesSiguiente));
    db::Statement q(w, std::string("SELECT ") + kCamposRegistro + " FROM " + ventas +
                           " ORDER BY Convenio, " + gereg::kOrdenLetra + ", Tipo_Documento, Numero_Documento, Base");
    const auto col = [&q](CampoRegistro c) { return q.column(c); };
    // The text fields read as stored, trimmed or not.
    const auto txt = [&q](CampoRegistro c) { return std::string(q.columnView(c)); };
    const auto recorte = [&q](CampoRegistro c) { return db::text::trim(q.columnView(c)); };
    while (q.step()) {
        const std::string tipo = txt(rTipoDoc);
        const std::string convenio = recorte(rConvenio);
        const std::string estado = txt(rEstado);
        // The dates read once each.
        const Value fecha = col(rFecha), vencimiento = col(rVencimiento);
        std::vector<std::string> c = gereg::InicioRegistro(tcAnoPro_, gereg::LetraDeFila(col(rDestino), letra), IsRER,
                                                           convenio, col(rBase), col(rTipoNumero), col(rColumna20),
                                                           fecha);
        c.resize(kCamposLibro141 + 1);
        // A sale of an earlier period carries the document's own period.
        if (estado == "8" || estado == "9") c[1] = gereg::PeriodoDelDocumento(c[1], fecha);
        // The due date may reach the end of the month after the period; a later one is not the
        // book's to show, and the issue date stands in its place (a public-service receipt keeps
        // its own and fails the check).
        c[5] = gereg::VencimientoLibro(fecha, vencimiento);
        if (const auto v = reg::fecha(vencimiento); tipo != "14" && v && *v > finMesSiguiente)
            c[5] = gereg::FechaLibro(fecha);
        c[6] = gereg::TipoDocumentoLibro(tipo);
        const std::string serie = recorte(rSerie);
        const std::string numero = recorte(rNumeroDoc);
        c[7] = serie;
        c[8] = tipo == "99" ? DespuesDelGuion(txt(rNumeroDoc)) : numero;
        c[9] = tipo == "99" || tipo == "03" || tipo == "12" ? gereg::NumeroFinalLibro(txt(rNroFinal)) : std::string();
        // A document without a series takes the one its number carries before the "-".
        if (c[7].empty()) {
            const auto g = numero.find('-');
            c[7] = g != std::string::npos && g > 0 ? numero.substr(0, g) : std::string("-");
        }
        const std::string id = txt(rId);
        c[10] = id.empty() ? std::string() : id.substr(id.size() - 1);
        c[11] = txt(rRuc);
        c[12] = db::text::left(recorte(rNombre), 50);
        for (int k = 0; k < 12; ++k) c[static_cast<std::size_t>(13 + k)] = gereg::MontoLibro(q.columnCurrency(rColumna1 + k));
        c[25] = gereg::MontoLibro(q.columnCurrency(rTotal));
        c[26] = txt(rMoneda);
        c[27] = gereg::CambioLibro(q.columnCurrency(rCambio), c[26]);
        const bool conReferencia = !recorte(rNumRef).empty();
        c[28] = gereg::FechaLibro(col(rFecRef));
        c[29] = recorte(rCodRef).empty() ? std::string("00") : gereg::TipoDocumentoLibro(txt(rCodRef));
        c[30] = conReferencia ? recorte(rSerRef) : std::string("-");
        c[31] = conReferencia ? DespuesDelGuion(txt(rNumRef)) : std::string("-");
        c[32] = txt(rContrato);
        // The mark field is optional and one digit: written empty.
        c[33] = std::string();
        c[34] = texto(col(rSePago));
        c[35] = estado;
        salida.Registro(std::move(c), [&] { return gereg::NombreDocumento(tipo, serie, numero, txt(rTipoNumero)); });
    }

    const std::int64_t n = salida.Filas();
    if (!salida.AlArchivo() && n > 0 && (aResultado.Count(1) < n || aResultado.Count(2) < kCamposLibro141 + 1))
        throw std::invalid_argument("El arreglo de resultados tiene " + std::to_string(aResultado.Count(1)) + " filas y " +
                                    std::to_string(aResultado.Count(2)) + " columnas; el registro necesita " +
                                    std::to_string(n) + " filas y " + std::to_string(kCamposLibro141 + 1) + " columnas.");
    const auto escrito = salida.Entregar(aResultado);
    return {escrito.lineas, escrito.sinEquivalente};
}

GenerarRegistros::Resultado GenerarRegistros::ImprimirRegistrodeVentas142(const std::filesystem::path& gPrint_File,
                                                                         grid::XArrayDB& aResultado,
                                                                         const std::string& cfVentas, bool IsRER) {
    gereg::LectorRegistro q(tdbEmpresa_, tdbWorkArea_, tcAnoPro_, tcMesPro_, cfVentas, kCamposRegistro,
                            std::string(gereg::kOrdenLetra) + ", Tipo_Documento, Numero_Documento, Base");
    gereg::SalidaRegistro salida(gPrint_File, gereg::Libro(kLibroVentas142), gereg::ReglasVentas142(tcAnoPro_, tcMesPro_));
    const auto col = [&q](CampoRegistro c) { return q.Campo(c); };
    // The text fields read as stored, trimmed or not.
    const auto txt = [&q](CampoRegistro c) { return std::string(q.Texto(c)); };
    const auto recorte = [&q](CampoRegistro c) { return db::text::trim(q.Texto(c)); };
    while (q.Siguiente()) {
        const std::string tipo = txt(rTipoDoc);
        const std::string estado = txt(rEstado);
        // A sale of an earlier period carries the document's own period.
        std::vector<std::string> c = q.Inicio({rBase, rTipoNumero, rColumna20, rFecha, rDestino}, IsRER, q.Mes(),
                                              estado == "8" || estado == "9");
        c.push_back(gereg::VencimientoLibro(col(rFecha), col(rVencimiento)));
        c.push_back(gereg::TipoDocumentoLibro(tipo));
        c.push_back(recorte(rSerie));
        c.push_back(tipo == "99" ? DespuesDelGuion(txt(rNumeroDoc)) : recorte(rNumeroDoc));
        c.push_back(tipo == "99" || tipo == "03" || tipo == "12" ? gereg::NumeroFinalLibro(txt(rNroFinal))
                                                                 : std::string());
        const std::string id = txt(rId);
        c.push_back(id.empty() ? std::string() : id.substr(id.size() - 1));
        c.push_back(txt(rRuc));
        c.push_back(db::text::left(recorte(rNombre), 50));
        for (int k = 0; k < 4; ++k) c.push_back(gereg::MontoLibro(q.Importe(rColumna1 + k)));
        c.push_back(gereg::MontoLibro(q.Importe(rTotal)));
        c.push_back(txt(rMoneda));
        c.push_back(gereg::CambioLibro(q.Importe(rCambio), txt(rMoneda)));
        const bool conReferencia = !recorte(rNumRef).empty();
        c.push_back(gereg::FechaLibro(col(rFecRef)));
        c.push_back(recorte(rCodRef).empty() ? std::string("00") : gereg::TipoDocumentoLibro(txt(rCodRef)));
        c.push_back(conReferencia ? recorte(rSerRef) : std::string("-"));
        c.push_back(conReferencia ? DespuesDelGuion(txt(rNumRef)) : std::string("-"));
        // The mark field takes one digit: written empty.
        c.emplace_back();
        c.push_back(texto(col(rSePago)));
        c.push_back(estado);
        salida.Registro(std::move(c), [&] {
            return gereg::NombreDocumento(tipo, recorte(rSerie), recorte(rNumeroDoc), txt(rTipoNumero));
        });
    }
    const auto r = salida.EntregarRevisado(aResultado);
    return {r.lineas, r.sinEquivalente};
}

} // namespace vorlan::plugins
