// The purchase register 8.1: its work table from the month's purchase journal, and its records.
#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "FilasRegistro.h"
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

using db::Currency;
using db::Value;
namespace reg = common::registros;
using reg::blanco;
using reg::recortado;
using reg::texto;

// Name under which the work database is attached to the company's connection; it prefixes the work
// tables in the SQL of the build.
constexpr const char* kAliasTrabajo = "trabajo_registro81";

// The fields of the walk, by position.
enum CampoLinea {
    // Each name is the column index of the field at the same place in kCamposRecorrido. A field
    // added or moved in one list must be added or moved in the other, or the walk reads the wrong
    // column without an error.
    cCuenta, cCentro, cAuxiliar, cTipoDoc, cSerie, cNumeroDoc, cFecha, cDebe, cHaber, cDebeMN, cHaberMN, cCambio,
    cMoneda, cDetalle, cOrden, cTipoNumero, cCodRef, cSerRef, cNumRef, cFecRef, cMes, cVencimiento, cColumna,
    cFDetraccion, cNDetraccion, cNroAl, cClasificacion, cContrato
};
constexpr const char* kCamposRecorrido =
    "Cuenta, Centro_de_Costo, Auxiliar, Tipo_Documento, Serie_Documento, Numero_Documento, Fecha_Documento, Debe, "
    "Haber, DebeMN, HaberMN, Tipo_de_Cambio, Moneda, Detalle, Orden, TipoNumero, Codigo_Referencia, "
    "Serie_Referencia, Numero_Referencia, Fecha_Referencia, Mes, Vencimiento, Columna, FDetraccion, NDetraccion, "
    "Nro_Al, Clasificacion, Contrato";
// Gives gereg::LeerCabecera the positions of the header fields within this walk's SELECT.
constexpr gereg::ColumnasCabecera kCabecera{cTipoDoc, cSerie, cNumeroDoc, cTipoNumero, cDetalle, cNroAl, cMoneda, cMes};

// The fields of a register row, in the order they are bound.
constexpr const char* kCamposFila[] = {
    "Codigo", "Grupo", "Auxiliar", "Nombre", "Detalle", "Ruc", "Id", "Fecha_Documento", "Vencimiento",
    "Tipo_Documento", "Serie", "Numero_Documento", "TipoNumero", "Numero", "Nro_Final", "Columna1", "Columna2",
    "Columna3", "Columna4", "Columna5", "Columna6", "Columna7", "Columna8", "Columna9", "Columna10", "Columna11",
    "Total", "Moneda", "Tipo_de_Cambio", "Signo", "Nro_Retencion", "F_Retencion", "Codigo_Referencia",
    "Serie_Referencia", "Numero_Referencia", "Fecha_Referencia", "Columna20", "Clasificacion", "SePago",
    "Contrato", "Estado", "Convenio", "Destino"};

// The fields of a register row the book's records are made of, by position.
enum CampoLibro {
    // Column indexes into kCamposLibro. lColumna1 is 13 and lTotal is set to 13 + 10 = 23, which
    // leaves 14 to 22 for Columna2 to Columna10; those are reached by adding to lColumna1.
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

// substr clips at the end of the text, so a text shorter than the prefix simply does not match:
// "4" does not start with "42".
bool empiezaCon(std::string_view t, std::string_view p) { return t.substr(0, p.size()) == p; }

// A series as a customs office code: digits padded to three; any other text as it is.
std::string codigoAduana(const std::string& serie) {
    // "46" becomes "046". An empty series, one with a letter or one longer than three characters
    // comes back unchanged.
    const bool digitos = !serie.empty() && serie.size() <= 3 &&
                         std::all_of(serie.begin(), serie.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digitos ? std::string(3 - serie.size(), '0') + serie : serie;
}

// What a document keeps from its lines while it is walked.
struct Documento : gereg::CabeceraDocumento {
    // Starts from the header read on the document's first line; the remaining members gather
    // values while its other lines are walked, and escribirFila then turns the whole into one row.
    explicit Documento(gereg::CabeceraDocumento cabecera) : gereg::CabeceraDocumento(std::move(cabecera)) {}
    reg::SumasDocumento sumas;
    // Set once the configuration accepts a line. A document that never sets it leaves no row, and
    // its supplier is not looked up.
    bool conFilas = false;
    // From the lines that carry them (the last one wins).
    std::string auxiliar, clasificacion, columna, contrato, serieRef, numeroRef, nroRetencion, codigoRef;
    std::optional<db::Date> fechaRef, fRetencion, vencimiento, fecha;
    Currency cambio;
    // Only ever switched on, so one supplier line with a balance of zero or more is enough.
    bool pagado = false;
    // 0 means no order found yet.
    std::int64_t primerOrden = 0;
    // Grows by two for each accepted line that has a cost centre, and is added to primerOrden to
    // make Columna20.
    std::int64_t centros = 0;
};

// A supplier of the auxiliaries.
struct Proveedor {
    std::string nombre, ruc, id;
};

// An auxiliary code as the database compares it: without regard to case or trailing blanks.
std::string claveAuxiliar(std::string_view codigo) { return db::text::upper(db::text::rtrim(codigo)); }

} // namespace

// Rebuilds the register in the work database and returns its number of rows. Configuration, groups
// and suppliers are read first; the journal is then walked one document at a time and each
// accepted document becomes one row. Empty rows are removed and the rest numbered at the end.
// Everything from the first DELETE to the numbering is one transaction, so an exception on the way
// leaves the former register in place.
std::int64_t GenerarRegistros::PreparaRegistrosDetalle81(const std::string& sCodigo, const std::string& cfCompras,
                                                         const std::string& cfTransacciones) {
    const gereg::TablasPeriodo t = gereg::TablasDelPeriodo(tdbEmpresa_, tdbWorkArea_, tcAnoPro_, tcMesPro_);
    db::Database& empresa = *tdbEmpresa_;
    gereg::TablaDeTrabajo(*tdbWorkArea_, cfCompras);
    gereg::TablaDeTrabajo(*tdbWorkArea_, cfTransacciones);
    for (const std::string* n : {&t.au, &t.tr, &t.sn, &t.se}) gereg::TablaDeEmpresa(empresa, *n);
    // The month's book: January's holds the opening period's lines too, December's the closing
    // period's.
    const db::Date inicioMes = common::ple::FechasDelLibro(tcAnoPro_, tcMesPro_).inicial;
    // Limit between late states 6 and 7. For a book starting on 1 March 2024 it is 1 March 2023: a
    // document of 15 March 2023 gets 6, one of 28 February 2023 gets 7. Day 1 exists in every
    // month, so the optional holds a date.
    const db::Date doceMesesAntes = *db::Date::make(inicioMes.year() - 1, inicioMes.month(), 1);
    const std::vector<std::string> periodos = common::ple::PeriodosDelLibro(tcMesPro_);

    // The configuration: a "-" counts positive, so that the debits of a purchase come out
    // positive. A row past the grid stops the build here, before anything is changed.
    const reg::ConfiguracionRegistro config = reg::LeerConfiguracion(empresa, sCodigo, -1, reg::kFilasRegistrosElectronicos);
    const std::vector<gereg::GrupoRegistro> grupos = gereg::GruposDelRegistro(empresa, sCodigo);

    // Loaded once so that no query is needed per document. emplace keeps the first supplier when
    // two codes differ just in case or trailing blanks.
    std::unordered_map<std::string, Proveedor> auxiliares;
    {
        auto q = empresa.prepare("SELECT Auxiliar, Nombre, Ruc, Tipo_Documento FROM " + db::quoteName(t.au));
        while (q.step()) {
            const std::string tipo = texto(q.column(3));
            auxiliares.emplace(claveAuxiliar(texto(q.column(0))), Proveedor{texto(q.column(1)), texto(q.column(2)),
                                                             gereg::TipoIdentidad(tipo)});
        }
    }
    common::clsSaldos saldos(empresa, gereg::LongitudCuenta(empresa));
    // Set once, to the last period of the list: when the book spans two periods, documents of both
    // are judged against the same month.
    saldos.MesProceso(periodos.back());

    // The work database is reached from the company's connection, so that the whole build is one
    // transaction.
    db::Adjunta trabajo(empresa, tdbWorkArea_->path(), kAliasTrabajo, "");
    // The attachment is declared before the transaction and the statements, so C++ destroys it
    // after them, once nothing uses the attached tables any more.
    const std::string alias = std::string(kAliasTrabajo) + ".";
    const std::string registro = alias + gereg::TablaDeTrabajo(empresa, cfCompras, kAliasTrabajo);
    const std::string lineas = alias + gereg::TablaDeTrabajo(empresa, cfTransacciones, kAliasTrabajo);

    auto tx = empresa.transaction();
    // Inside the transaction on purpose: the old rows come back if the build stops later.
    empresa.execute("DELETE FROM " + registro);

    auto insertar = empresa.prepare(gereg::InsercionFila(registro, kCamposFila));
    // escribirFila captures this by reference and stores it in Destino, so it must be set before
    // the first document of a period.
    std::string letra;   // the correlative letter of the period being walked

    // Documents whose supplier is not among the auxiliaries: the build stops with their list.
    std::map<std::string, std::vector<std::string>> sinProveedor;

    // Finishes a document's sums and inserts its row. It changes d.sumas, so it is called once per
    // document, after the last line has been read.
    const auto escribirFila = [&](Documento& d, std::int64_t grupo, const std::string& signo) {
        auto& s = d.sumas.sumas;
        // Without a column letter and without a tax line the purchase is not taxed: its base
        // joins the non-taxed column.
        if (!d.sumas.columna && !d.sumas.impuesto) {
            // Slots 0 and 6 are Columna1 and Columna7. A base of 250.00 with no letter and no tax
            // leaves Columna1 at 0 and Columna7 at 250.00; the total is the same either way.
            s[6] += s[0];
            s[0] = Currency();
        }
        Currency total;
        for (int i = 0; i < reg::kColumnasRegistro; ++i) total += s[static_cast<std::size_t>(i)];
        s[20] = total;
        if (!d.conFilas) return;

        const std::string aux = db::text::trim(d.auxiliar);
        Proveedor p;
        std::string detalle;
        // For these documents the voucher itself names the supplier: the name comes from the
        // detail, the identity number from the auxiliary code. The Detalle field then holds the
        // document number, unless that number reads "VARIOS" in any letter case.
        if (aux == "99998" || d.tipoDocumento == "99") {
            p = {d.detalle, d.auxiliar, "00"};
            const std::string numero = db::text::trim(d.numero);
            detalle = db::text::upper(numero) == "VARIOS" ? d.detalle : numero;
        } else if (aux == "99999") {
            p = {"", "000000", "00"};
        } else if (const auto it = auxiliares.find(claveAuxiliar(d.auxiliar)); it != auxiliares.end()) {
            p = it->second;
        } else {
            // Collected instead of thrown here, so that the user gets the full list in one
            // message. The row is not inserted, which does no harm since the build is abandoned
            // later.
            sinProveedor[d.auxiliar].push_back(d.tipoDocumento + " " + d.serie + "-" + db::text::trim(d.numero) +
                                               " (voucher " + d.tipoNumero + ")");
            return;
        }

        // A document issued before the book's month is a late entry: within the twelve months
        // after its issue with tax credit (6), later without (7).
        std::string estado = "1";
        // The order of the cases matters. Letters C and D and types 02 and 03 give 0 whatever the
        // date; next a late date gives 6 or 7, even to type 10; type 10 gives 0 only when it is
        // not late. A document without a date never counts as late.
        if (d.columna == "C" || d.tipoDocumento == "03" || d.tipoDocumento == "02" || d.columna == "D") estado = "0";
        else if (d.fecha && d.fecha->serial() < inicioMes.serial())
            estado = d.fecha->serial() < doceMesesAntes.serial() ? "7" : "6";
        else if (d.tipoDocumento == "10") estado = "0";

        // The values must follow kCamposFila exactly: 15 here, 11 sums, 4 from the total to the
        // sign, 6 for the retention and the reference, and 7 last ones make its 43 fields. Numero
        // is the voucher number without its first three characters, so "601000123" gives "000123".
        std::vector<Value> v{Value(sCodigo), Value(grupo), Value(d.auxiliar), Value(p.nombre), Value(detalle),
                             Value(p.ruc), Value(p.id), gereg::FechaONulo(d.fecha), gereg::FechaONulo(d.vencimiento),
                             Value(d.tipoDocumento), Value(d.tipoDocumento == "10" ? std::string("1683") : d.serie),
                             Value(d.numero), Value(d.tipoNumero),
                             Value(d.tipoNumero.size() > 3 ? d.tipoNumero.substr(3) : std::string()), Value(d.nroAl)};
        for (std::size_t i = 0; i <= 10; ++i) v.emplace_back(s[i]);
        v.emplace_back(s[20]);
        v.emplace_back(d.moneda);
        v.emplace_back(d.cambio);
        v.emplace_back(signo);
        // A reference date is stored only beside a reference number; on its own it becomes NULL.
        const bool conReferencia = d.fechaRef && !d.numeroRef.empty();
        if (d.codigoRef == "41") {
            // A withholding certificate: its number and date stand as the deposit's.
            v.emplace_back(d.numeroRef);
            v.push_back(conReferencia ? Value(*d.fechaRef) : Value::null());
            // The reference fields proper stay empty, because the same number and date have
            // already gone into the retention fields.
            for (int i = 0; i < 3; ++i) v.emplace_back(std::string());
            v.push_back(Value::null());
        } else {
            v.emplace_back(d.nroRetencion);
            v.push_back(gereg::FechaONulo(d.fRetencion));
            v.emplace_back(d.codigoRef);
            v.emplace_back(d.serieRef);
            v.emplace_back(d.numeroRef);
            v.push_back(conReferencia ? Value(*d.fechaRef) : Value::null());
        }
        // Stays 1 when no order was found, as the && then skips the addition. Otherwise it is the
        // order plus the centres: order 4 with three accepted lines that have a cost centre gives
        // 4 + 6 = 10.
        std::int64_t columna20 = 1;
        if (d.primerOrden != 0 && __builtin_add_overflow(d.primerOrden, d.centros, &columna20))
            throw std::overflow_error("Desbordamiento en el orden del voucher " + d.tipoNumero + ".");
        v.emplace_back(columna20);
        v.emplace_back(d.clasificacion);
        v.push_back(d.pagado ? Value(1) : Value::null());
        v.emplace_back(d.contrato);
        v.emplace_back(estado);
        v.emplace_back(d.convenio);
        v.emplace_back(letra);
        insertar.reset();
        insertar.bindAll(v);
        insertar.run();
    };

    for (const std::string& periodo : periodos) {
        // The companion period of the book (the opening or the closing) may have no table.
        const std::string tr = "Tr" + periodo + tcAnoPro_;
        // Only a companion table may be missing. The month's own journal was checked at the start
        // and is never skipped.
        if (tr != t.tr && !empresa.hasTable(tr)) continue;
        letra = common::ple::LetraCorrelativo(periodo);
        // A type's purchase lines, walked document by document straight from the period's journal.
        auto q = empresa.prepare(std::string("SELECT ") + kCamposRecorrido + " FROM " + db::quoteName(tr) +
                                 " WHERE Tipo >= '600' AND Tipo <= '699' AND Tipo_Documento = ?1"
                                 " ORDER BY TipoNumero, Serie_Documento, Numero_Documento, Orden");
        // Runs the same statement once per group, with the group's document type. Its ORDER BY
        // keeps the lines of a document together, which the grouping below depends on.
        for (const gereg::GrupoRegistro& g : grupos) {
            q.reset();
            q.bind(1, Value(g.documento));
            bool hay = q.step();
            // On entry the cursor stands on the first line of a document. The inner loop leaves it
            // on the first line of the next one, or at the end.
            while (hay) {
                Documento d(gereg::LeerCabecera(q, kCabecera));
                // The header's number may have blanks around it, so the end-of-document test
                // compares trimmed text on both sides.
                const std::string numeroRecortado = db::text::trim(d.numero);
                do {
                    const std::string cuenta = texto(q.column(cCuenta));
                    // The last line with an auxiliary decides the supplier of the whole document.
                    if (const auto a = texto(q.column(cAuxiliar)); !blanco(a)) d.auxiliar = a;
                    // The supplier's line: its order marks the document, its balance whether it is paid.
                    if (cuenta.size() >= 2 && (empiezaCon(cuenta, "42") || empiezaCon(cuenta, "43") ||
                                               empiezaCon(cuenta, "46") || empiezaCon(cuenta, "16"))) {
                        const std::string tipoLinea = texto(q.column(cTipoDoc));
                        // The order is taken from the line that records the debt: a credit for
                        // ordinary documents, a debit for type 07. A debit to the supplier on an
                        // invoice therefore does not move the mark.
                        const bool haber = reg::importe(q.column(cHaber)) > Currency();
                        const bool debe = reg::importe(q.column(cDebe)) > Currency();
                        if ((haber && tipoLinea != "07") || (tipoLinea == "07" && debe))
                            d.primerOrden = q.column(cOrden).toInt();
                        // The balance is looked up for this line's account and auxiliary, in the
                        // table of its currency: t.sn for "N", t.se for anything else.
                        const Currency saldo = saldos.SaldoDeDocumento(
                            d.tipoDocumento, d.serie, texto(q.column(cNumeroDoc)), cuenta, texto(q.column(cAuxiliar)),
                            texto(q.column(cMoneda)) == "N" ? t.sn : t.se);
                        if (saldo >= Currency()) d.pagado = true;
                    }
                    if (const auto v = texto(q.column(cClasificacion)); !blanco(v)) d.clasificacion = v;
                    if (const auto v = texto(q.column(cColumna)); !blanco(v)) d.columna = v;
                    if (const auto v = texto(q.column(cContrato)); !blanco(v)) d.contrato = v;
                    if (const auto v = texto(q.column(cSerRef)); !blanco(v)) d.serieRef = v;
                    if (const auto v = texto(q.column(cNumRef)); !blanco(v)) d.numeroRef = v;
                    if (const auto v = reg::fecha(q.column(cFecRef))) d.fechaRef = v;
                    if (const auto v = texto(q.column(cNDetraccion)); !blanco(v)) d.nroRetencion = v;
                    if (const auto v = reg::fecha(q.column(cFDetraccion))) d.fRetencion = v;
                    if (const auto v = texto(q.column(cCodRef)); !blanco(v)) d.codigoRef = v;
                    if (const auto v = reg::fecha(q.column(cVencimiento))) d.vencimiento = v;
                    // Unlike the fields above, date and exchange rate are taken from every line
                    // without a test, so the last line decides even when its date is blank.
                    d.fecha = reg::fecha(q.column(cFecha));
                    d.cambio = reg::importe(q.column(cCambio));

                    // The side is chosen by the amount in the document's currency, but the value
                    // comes from the MN field. Debits go in negative to match the -1 given to
                    // LeerConfiguracion: a debit of 100.00 enters as -100.00 and comes out
                    // positive in the register.
                    const Currency monto = reg::importe(q.column(cDebe)) > Currency() ? -reg::importe(q.column(cDebeMN))
                                                                                      : reg::importe(q.column(cHaberMN));
                    bool aceptada = false;
                    try {
                        // Adds the amount to d.sumas and tells whether the configuration takes the
                        // account.
                        aceptada = reg::ClasificarCuenta81(config, cuenta, monto, texto(q.column(cColumna)), d.sumas);
                    } catch (const reg::ErrorLetraColumna& e) {
                        // Rethrown with the voucher number, which the classifier does not know, so
                        // the user can find the entry.
                        throw std::runtime_error(reg::MensajeLetraFueraDeTabla(e.letra(), d.tipoNumero));
                    }
                    if (aceptada) {
                        d.conFilas = true;
                        // Fallback for a document whose supplier line has not been met yet; a
                        // later supplier line still replaces it.
                        if (d.primerOrden == 0) d.primerOrden = q.column(cOrden).toInt();
                        if (!blanco(texto(q.column(cCentro)))) d.centros += 2;
                    }
                    // Every field of the line must be read before this step, as the cursor then
                    // moves on. `hay` comes first in the condition so that no column is read past
                    // the end.
                    hay = q.step();
                } while (hay && recortado(q.column(cTipoNumero)) == d.tipoNumero &&
                         recortado(q.column(cSerie)) == d.serie && recortado(q.column(cNumeroDoc)) == numeroRecortado);
                escribirFila(d, g.numero, g.signo);
            }
        }
    }

    // Checked after all periods but before the commit, so the rows already inserted are given up
    // too.
    if (!sinProveedor.empty()) {
        std::string m = "Los siguientes documentos tienen un proveedor que no está en el archivo de auxiliares; "
                        "regístrelo y vuelva a generar el registro:";
        for (const auto& [aux, docs] : sinProveedor) {
            m += "\nAuxiliar '" + aux + "':";
            for (const auto& doc : docs) m += " " + doc + ";";
        }
        throw std::runtime_error(m);
    }

    // Both conditions are needed: a row with zero amounts stays in the register as long as it has
    // a document type and a number.
    empresa.execute("DELETE FROM " + registro +
                    " WHERE Columna1 = 0 AND Columna2 = 0 AND Columna3 = 0 AND Columna4 = 0 AND Columna5 = 0 AND "
                    "Columna6 = 0 AND Columna7 = 0 AND (Tipo_Documento = '' OR Numero_Documento = '')");
    // This build reads the journal directly and puts nothing in this table; it is just left empty,
    // within the same transaction.
    empresa.execute("DELETE FROM " + lineas);
    // Numbers the rows from 1 without gaps, which is why it runs after the deletion. IdReg settles
    // ties, so rows with equal keys still get distinct numbers.
    empresa.execute("UPDATE " + registro + " AS r SET Base = n.fila FROM (SELECT IdReg, ROW_NUMBER() OVER "
                    "(ORDER BY TipoNumero, Tipo_Documento, Serie, Numero_Documento, IdReg) AS fila FROM " +
                    registro + ") AS n WHERE n.IdReg = r.IdReg");
    const auto n = empresa.scalar("SELECT COUNT(*) FROM " + registro);
    tx.commit();
    return n ? n->toInt() : 0;
}

// Turns the stored rows into the book's records, sent to the file or to the caller's grid as
// `salida` decides. It reads Base, Estado and Destino as the build left them, so
// PreparaRegistrosDetalle81 must have filled the table first.
GenerarRegistros::Resultado GenerarRegistros::ImprimirRegistrodeCompra81(const std::filesystem::path& gPrint_File,
                                                                         grid::XArrayDB& aResultado,
                                                                         const std::string& cfCompras, bool IsRER) {
    gereg::TablasDelPeriodo(tdbEmpresa_, tdbWorkArea_, tcAnoPro_, tcMesPro_);
    db::Database& w = *tdbWorkArea_;
    const std::string tabla = gereg::TablaDeTrabajo(w, cfCompras);
    const std::string letra = gereg::LetraCorrelativo(tcMesPro_);
    // Types that carry the reference to another document. 07 and 08 are treated apart below
    // because they also give its series.
    static const char* const kNotas[] = {"07", "08", "97", "98", "87", "88"};
    constexpr int kCampos = 42;

    gereg::SalidaRegistro salida(gPrint_File, gereg::Libro(kLibroCompras81), gereg::ReglasCompras81(tcAnoPro_, tcMesPro_));
    auto q = w.prepare(std::string("SELECT ") + kCamposLibro + " FROM " + tabla +
                       " ORDER BY Convenio, " + gereg::kOrdenLetra + ", TipoNumero, Tipo_Documento, Serie, Numero_Documento");
    const auto campo = [&q](CampoLibro c) { return q.column(c); };
    while (q.step()) {
        const std::string tipo = texto(campo(lTipoDoc));
        const bool nota = std::find(std::begin(kNotas), std::end(kNotas), tipo) != std::end(kNotas);
        const bool nota78 = tipo == "07" || tipo == "08";
        // Text comparison, which works because the types are two-digit codes.
        const bool aduana = tipo >= "50" && tipo <= "54";
        const std::string serie = recortado(campo(lSerie));
        const std::string numero = recortado(campo(lNumeroDoc));
        const std::string convenio = recortado(campo(lConvenio));
        const Value fecha = campo(lFecha);

        const std::string estado = texto(campo(lEstado));
        // Fields are later reached by index (f[1], f[6], f[11], f[12]), so index equals field
        // number and slot 0 is extra. InicioRegistro has to supply slots 0 to 4: the date pushed
        // next is 5 and the type 6. One push more or less shifts everything after it.
        std::vector<std::string> f = gereg::InicioRegistro(tcAnoPro_, gereg::LetraDeFila(campo(lDestino), letra), IsRER,
                                                           convenio, campo(lBase), campo(lTipoNumero), campo(lColumna20),
                                                           fecha);
        // A late entry or a correction carries the document's own period.
        if (estado == "6" || estado == "7" || estado == "9") f[1] = gereg::PeriodoDelDocumento(f[1], fecha);
        f.reserve(kCampos + 1);
        // Only a public-service receipt carries its due date.
        f.push_back(tipo == "14" ? gereg::VencimientoLibro(fecha, campo(lVencimiento)) : gereg::FechaLibro(fecha));
        f.push_back(gereg::TipoDocumentoLibro(tipo));
        f.push_back(aduana ? codigoAduana(serie) : serie);
        const auto fd = reg::fecha(fecha);
        // The year goes only with customs documents that have a date; otherwise the field stays
        // empty but is still pushed to keep the positions.
        f.push_back(aduana && fd ? std::to_string(fd->year()) : std::string());
        // The number, and the range of a type 99 document written "first/last" in its detail:
        // the final number is numeric (its digits after the series), and a detail without a first
        // number leaves the document's own.
        std::string numero9 = numero, final10;
        if (tipo == "99") {
            // Only the first 20 characters are searched for the slash. "120/185" gives 120 as the
            // number and passes "185" on as the final one; "/185" keeps the document's own number.
            const std::string cabeza = texto(campo(lDetalle)).substr(0, 20);
            if (const auto barra = cabeza.find('/'); barra != std::string::npos) {
                if (const std::string primero = db::text::trim(cabeza.substr(0, barra)); !primero.empty()) numero9 = primero;
                final10 = gereg::NumeroFinalLibro(cabeza.substr(barra + 1));
            }
        } else if (tipo == "02") {
            // Drops the first character and keeps up to seven more: "E0001234" gives "0001234". A
            // number of one character gives an empty field.
            numero9 = numero.size() > 1 ? numero.substr(1, 7) : std::string();
        }
        f.push_back(numero9);
        f.push_back(final10);
        // Stored with two digits; the last one alone is passed on below, so "06" becomes "6" and
        // "00" becomes "0".
        const std::string id = texto(campo(lId));
        const std::string ruc = texto(campo(lRuc));
        // The book refuses identity type 0: the type that the number shows.
        f.push_back(gereg::TipoIdentidadDelNumero(id.empty() ? std::string() : id.substr(id.size() - 1), ruc));
        f.push_back(ruc);
        // A supplier without a document of identity (type 0) on a document whose book takes none:
        // both fields left empty.
        if (f[11] == "0" && std::find(std::begin(kSinIdentidad), std::end(kSinIdentidad), f[6]) != std::end(kSinIdentidad)) {
            f[11].clear();
            f[12].clear();
        }
        // Trimmed after the cut, since the cut at 50 may leave a blank at the end.
        f.push_back(db::text::trim(db::text::left(texto(campo(lNombre)), 50)));
        // Relies on Columna1 to Columna10 being consecutive in both kCamposLibro and the enum.
        for (int c = 0; c < 10; ++c) f.push_back(gereg::MontoLibro(campo(static_cast<CampoLibro>(lColumna1 + c))));
        f.push_back(gereg::MontoLibro(campo(lTotal)));
        f.push_back(texto(campo(lMoneda)));
        f.push_back(gereg::CambioLibro(campo(lCambio), texto(campo(lMoneda))));
        const std::string numRef = recortado(campo(lNumRef));
        // From here to the reference number, documents other than notes get fixed fillers instead
        // of what the row holds: this date, "00" for the type and "-" for series and number.
        f.push_back(nota ? gereg::FechaLibro(campo(lFecRef)) : std::string("01/01/0001"));
        const std::string codRef = texto(campo(lCodRef));
        f.push_back(nota && !blanco(codRef) ? gereg::TipoDocumentoLibro(codRef) : std::string("00"));
        f.push_back(nota78 && !numRef.empty() ? recortado(campo(lSerRef)) : std::string("-"));
        // Here the customs code is given for types 50 and 52 only, while the series field above
        // uses it for the whole range 50 to 54.
        f.push_back(tipo == "50" || tipo == "52" ? codigoAduana(serie) : std::string());
        // Three outcomes: types 07 and 08 give the number, or "-" without one; the other note
        // types give the number even if it is empty; the rest give "-".
        f.push_back(nota78 ? (numRef.empty() ? std::string("-") : numRef) : (nota ? numRef : std::string("-")));
        f.push_back(gereg::FechaLibro(campo(lFRetencion)));
        const std::string retencion = texto(campo(lNroRetencion));
        f.push_back(blanco(retencion) ? std::string("-") : retencion);
        f.emplace_back();
        const std::string clasificacion = texto(campo(lClasificacion));
        f.push_back(clasificacion.empty() ? std::string() : clasificacion.substr(clasificacion.size() - 1));
        f.push_back(texto(campo(lContrato)));
        // Fields 37 to 40 stay empty, but must be pushed so that SePago lands on 41 and the state
        // on 42.
        for (int i = 0; i < 4; ++i) f.emplace_back();
        f.push_back(texto(campo(lSePago)));
        f.push_back(estado);
        salida.Registro(std::move(f), gereg::NombreDocumento(tipo, serie, numero, texto(campo(lTipoNumero))));
    }

    // Applies only when the records go to the grid. The size is checked before delivery, so a grid
    // that is too small is reported instead of being partly filled; it needs kCampos + 1 = 43
    // columns because slot 0 is counted too.
    if (!salida.AlArchivo() &&
        (aResultado.Count(1) < salida.Filas() || aResultado.Count(2) < kCampos + 1))
        throw std::out_of_range("El arreglo del registro tiene " + std::to_string(aResultado.Count(1)) + " filas y " +
                                std::to_string(aResultado.Count(2)) + " columnas; se necesitan " +
                                std::to_string(salida.Filas()) + " filas y " + std::to_string(kCampos + 1) +
                                " columnas.");
    const auto r = salida.Entregar(aResultado);
    return {r.lineas, r.sinEquivalente};
}

} // namespace vorlan::plugins
