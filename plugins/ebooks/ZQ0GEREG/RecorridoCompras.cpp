// The walk shared by the purchase registers and the parts of their rows that agree.
#include "RecorridoCompras.h"

#include <stdexcept>

#include "SaldosDocumentos.h"
#include "clsCalculoSaldos.h"
#include "db/text.h"
#include "ple/ArchivoPLE.h"
#include "registers/ValoresLinea.h"

namespace vorlan::plugins::gereg {

namespace {

using namespace nombres;

// The fields of the walk, by position.
enum CampoLinea {
    // The positions follow the column list in kCamposRecorrido below one for one: cTipoDoc is 3
    // and Tipo_Documento is the fourth name. A column added in the middle of one list must go to
    // the same place in the other, or the fields after it are read from the wrong column.
    cCuenta, cCentro, cAuxiliar, cTipoDoc, cSerie, cNumeroDoc, cFecha, cDebe, cHaber, cDebeMN, cHaberMN, cCambio,
    cMoneda, cDetalle, cOrden, cTipoNumero, cCodRef, cSerRef, cNumRef, cFecRef, cMes, cVencimiento, cColumna,
    cFDetraccion, cNDetraccion, cNroAl, cClasificacion, cContrato
};
constexpr const char* kCamposRecorrido =
    "Cuenta, Centro_de_Costo, Auxiliar, Tipo_Documento, Serie_Documento, Numero_Documento, Fecha_Documento, Debe, "
    "Haber, DebeMN, HaberMN, Tipo_de_Cambio, Moneda, Detalle, Orden, TipoNumero, Codigo_Referencia, "
    "Serie_Referencia, Numero_Referencia, Fecha_Referencia, Mes, Vencimiento, Columna, FDetraccion, NDetraccion, "
    "Nro_Al, Clasificacion, Contrato";
// Tells LeerCabecera where the document's header fields stand in this walk's column list.
constexpr ColumnasCabecera kCabecera{cTipoDoc, cSerie, cNumeroDoc, cTipoNumero, cDetalle, cNroAl, cMoneda, cMes};

// A text without the blanks at its ends, as db::text::trim gives it.
std::string_view sinBlancos(std::string_view t) {
    // Just the space character counts as blank. "  F001 " gives a = 2 and a last position of 5, so
    // four characters, "F001". The result points into the caller's text and lasts no longer than
    // it.
    const std::size_t a = t.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    return t.substr(a, t.find_last_not_of(' ') - a + 1);
}

// A text shorter than the prefix compares as different and does not throw, because substr cuts at
// the end of the text.
bool empiezaCon(std::string_view t, std::string_view p) { return t.substr(0, p.size()) == p; }

// These prefixes serve twice: lineaDeProveedor picks the supplier lines with them, and
// ConstruirRegistroCompras asks SaldosDocumentos for the balances of the same accounts. Keeping
// one list ensures that a line whose balance is asked for belongs to the accounts requested.
std::vector<std::string> PrefijosProveedor(LineaProveedor p) {
    switch (p) {
    case LineaProveedor::Pagar: return {"42", "43", "46", "16"};
    case LineaProveedor::Cobrar: return {"12", "13", "16", "33"};
    case LineaProveedor::Ninguna: return {};
    }
    return {};
}

bool lineaDeProveedor(LineaProveedor p, std::string_view cuenta) {
    // The lists are static because this runs for the lines of the walk; they are built on the
    // first call and reused.
    static const std::vector<std::string> pagar = PrefijosProveedor(LineaProveedor::Pagar);
    static const std::vector<std::string> cobrar = PrefijosProveedor(LineaProveedor::Cobrar);
    const std::vector<std::string>* l = p == LineaProveedor::Pagar ? &pagar : p == LineaProveedor::Cobrar ? &cobrar : nullptr;
    if (!l) return false;
    for (const std::string& x : *l)
        if (empiezaCon(cuenta, x)) return true;
    return false;
}

} // namespace

// A primerOrden of 0 means that no line has marked the document; the row then carries 1.
std::int64_t DocumentoCompra::Columna20() const { return primerOrden > 0 ? primerOrden : 1; }

// Walks the same lines once per group and hands over one DocumentoCompra for each run of
// consecutive lines that share voucher, series and number. A document without a classified line is
// handed over too, with conFilas false, so the callback must decide what to do with it. The
// callback may change the document, which is discarded afterwards.
void RecorrerCompras(db::FilasLeidas& q, const std::vector<GrupoRegistro>& grupos,
                     const reg::ConfiguracionRegistro& config,
                     SaldosDocumentos& saldos, const OpcionesRecorrido& opciones,
                     const std::function<void(DocumentoCompra&, const GrupoRegistro&)>& documento) {
    // In voucher order, sorted within each voucher as an ORDER BY of the journal sorts them.
    q.ordenar({cTipoNumero, cSerie, cNumeroDoc, cOrden});
    for (const GrupoRegistro& g : grupos) {
        // Each group starts again from the first line, which is why the lines can be let go during
        // the last group's pass and no sooner.
        q.reset();
        // The last group's walk lets the lines go as it leaves them.
        if (&g == &grupos.back()) q.soltarAlPasar();
        // The next line of the group's document type (as the journal's column compares it).
        const auto siguiente = [&q, &g] {
            // Lines of other document types are passed over here, so they neither enter a document
            // nor split it when they lie between two of its lines.
            while (q.step())
                if (q.igual(cTipoDoc, g.documento)) return true;
            return false;
        };
        // A text field of the current line read once, without the typed value's copies (the
        // journal's text columns hold text or nothing); a view is valid until the next line.
        const auto campo = [&q](int c) { return q.columnView(c); };
        // A field that the document keeps from the lines that carry it (the last one wins).
        const auto capturar = [&q](int c, std::string& destino) {
            // A blank in a later line does not erase what an earlier one gave. The text is copied
            // into the document, since the view ends with the line.
            if (const std::string_view v = q.columnView(c); !blanco(v)) destino = v;
        };
        const auto clave = [&](int c) {
            const std::string_view v = q.columnView(c);
            // With claveComoEsta, vouchers that differ just in their end blanks are different
            // documents; without it they are one. The same function makes the starting key and the
            // key it is compared with, so both sides get equal treatment.
            return opciones.claveComoEsta ? std::string(v) : std::string(sinBlancos(v));
        };
        // One answer covers the four amount columns, and it is asked once per group rather than
        // for each line.
        const bool importesDirectos = DeclaradasImporte(q, {cDebe, cHaber, cDebeMN, cHaberMN});
        const auto importeDe = [&q, importesDirectos](int c) {
            return importesDirectos ? q.columnCurrency(c) : reg::importe(q.column(c));
        };
        reg::ImporteRepetido cambio;
        bool hay = siguiente();
        // The inner loop reads one line ahead. The line that ends a document is already the
        // current one when the next document starts, so nothing may advance the walk between the
        // two loops.
        while (hay) {
            // The header comes from the document's first line. Its series is compared below, as it
            // stands, with the trimmed series of the following lines, so LeerCabecera must give it
            // without end blanks; otherwise those lines would not join the document.
            DocumentoCompra d(LeerCabecera(q, kCabecera));
            const std::string voucher = clave(cTipoNumero);
            // Trimmed once for the comparison with the following lines, while d.numero keeps the
            // form in which the header was read.
            const std::string numeroRecortado = db::text::trim(d.numero);
            // A value the line cannot hold (a text where an amount belongs) stops the build naming
            // the voucher and the line.
            try {
                do {
                    // These three views die when siguiente() advances at the end of the body;
                    // whatever the document needs from them must be copied before that.
                    const std::string_view cuenta = campo(cCuenta);
                    const std::string_view auxiliar = campo(cAuxiliar);
                    const std::string_view columna = campo(cColumna);
                    const Currency debe = importeDe(cDebe);
                    // The line's Orden, read only for the lines that mark the document.
                    const auto orden = [&q] { return q.column(cOrden).toInt(); };
                    // The last auxiliary that is not blank stands for the document, while the
                    // balance below is asked for with the line's own auxiliary.
                    if (!blanco(auxiliar)) d.auxiliar = auxiliar;
                    if (cuenta.size() >= 2 && lineaDeProveedor(opciones.proveedor, cuenta)) {
                        const std::string_view tipoLinea = campo(cTipoDoc);
                        const bool haber = importeDe(cHaber) > Currency();
                        const bool pagar = opciones.proveedor == LineaProveedor::Pagar;
                        const bool lado = pagar ? haber : debe > Currency();
                        const bool ladoNota = pagar ? debe > Currency() : haber;
                        // The normal side is the credit for Pagar and the debit for Cobrar, and
                        // type "07" turns it round. There is no test for an earlier value, so such
                        // a line replaces the mark of a classified one: with a classified line at
                        // Orden 1 and a supplier credit at Orden 3, a "01" document ends with 3.
                        if ((lado && tipoLinea != "07") || (tipoLinea == "07" && ladoNota)) d.primerOrden = orden();
                        const Currency saldo = saldos.Saldo(q.columnView(cMoneda) == "N", d.tipoDocumento, d.serie,
                                                            q.columnView(cNumeroDoc), cuenta, auxiliar);
                        // A balance of exactly zero counts as paid on both sides; otherwise Pagar
                        // needs a positive balance and Cobrar a negative one. Nothing in the walk
                        // clears the flag, so one supplier line that meets the test marks the
                        // whole document.
                        if (pagar ? saldo >= Currency() : saldo <= Currency()) d.pagado = true;
                    }
                    capturar(cClasificacion, d.clasificacion);
                    if (!blanco(columna)) d.columna = columna;
                    capturar(cContrato, d.contrato);
                    capturar(cSerRef, d.serieRef);
                    capturar(cNumRef, d.numeroRef);
                    // A line without this date leaves the one already found, as capturar does for
                    // the texts.
                    if (const auto v = reg::fecha(q.column(cFecRef))) d.fechaRef = v;
                    capturar(cNDetraccion, d.nroRetencion);
                    if (const auto v = reg::fecha(q.column(cFDetraccion))) d.fRetencion = v;
                    capturar(cCodRef, d.codigoRef);
                    if (const auto v = reg::fecha(q.column(cVencimiento))) d.vencimiento = v;
                    // Date and exchange rate are assigned without a condition, so the document
                    // ends with those of its last line.
                    d.fecha = reg::fecha(q.column(cFecha));
                    d.cambio = cambio(q.column(cCambio));

                    // The side is decided by Debe, but the amount comes from the MN columns, with
                    // a debit negative: Debe 100 and DebeMN 370 give -370. The configuration is
                    // read with the sign -1, which turns it positive again in the register.
                    const Currency monto =
                        debe > Currency() ? -importeDe(cDebeMN) : importeDe(cHaberMN);
                    bool aceptada = false;
                    try {
                        aceptada = opciones.clasificar(config, cuenta, monto, columna, d.sumas);
                    } catch (const reg::ErrorLetraColumna& e) {
                        // Thrown as a plain runtime_error, which the outer catch passes on
                        // unchanged, so this message does not get the line and voucher text added
                        // there.
                        throw std::runtime_error(reg::MensajeLetraFueraDeTabla(e.letra(), d.tipoNumero));
                    }
                    if (aceptada) {
                        d.conFilas = true;
                        // Just a fallback: a supplier line or an earlier classified line that has
                        // set the mark keeps it.
                        if (d.primerOrden == 0) d.primerOrden = orden();
                    }
                    // Last step of the body: an error raised while the line's fields are read
                    // leaves the walk on that line, and the message below can still take its Orden
                    // and account.
                    hay = siguiente();
                } while (hay && clave(cTipoNumero) == voucher && sinBlancos(q.columnView(cSerie)) == d.serie &&
                         sinBlancos(q.columnView(cNumeroDoc)) == numeroRecortado);
            } catch (const std::exception& e) {
                // Two kinds of error get the voucher text; the bare throw passes on the others
                // with their own type.
                if (!dynamic_cast<const std::invalid_argument*>(&e) && !dynamic_cast<const db::DbError*>(&e)) throw;
                // The first three characters go apart from the rest: "0300012" gives "030" and
                // "0012". The size test below keeps substr(3) from throwing on a shorter text.
                const std::string v = db::text::trim(voucher);
                std::string m = "No se puede leer la línea " + db::text::trim(q.column(cOrden).toText()) + " de la cuenta " +
                                db::text::trim(q.column(cCuenta).toText()) + " del " +
                                common::ple::NombreVoucherPLE(db::text::trim(q.column(cMes).toText()), v.substr(0, 3),
                                                              v.size() > 3 ? v.substr(3) : std::string()) +
                                ": " + e.what();
                // The cause may bring its own full stop; this avoids a second one.
                if (!m.ends_with('.')) m += '.';
                throw std::runtime_error(m);
            }
            // Done after the walk, so the document leaves with the untrimmed voucher that served
            // as its key.
            if (opciones.claveComoEsta) d.tipoNumero = voucher;
            documento(d, g);
        }
    }
}

// Reads the whole table at once, so that looking up a provider later needs no query on the company
// file. A later row with the same key does not replace the earlier one.
Proveedores::Proveedores(db::Database& empresa, const std::string& au) {
    auto q = empresa.prepare("SELECT Auxiliar, Nombre, Ruc, Tipo_Documento FROM " + db::quoteName(au));
    while (q.step())
        p_.emplace(Clave(texto(q.column(0))),
                   Proveedor{texto(q.column(1)), texto(q.column(2)), TipoIdentidad(texto(q.column(3)))});
}

// Loading and searching both go through this key, so "p01 " finds "P01". Blanks at the start still
// count.
std::string Proveedores::Clave(std::string_view codigo) { return db::text::upper(db::text::rtrim(codigo)); }

// The pointer leads into this object's own table and is null when the code is not there; it must
// not outlive the object.
const Proveedor* Proveedores::Buscar(const std::string& auxiliar) const {
    const auto it = p_.find(Clave(auxiliar));
    return it == p_.end() ? nullptr : &it->second;
}

// Settles the special codes before the table is looked at. A provider that is not found gives
// nullopt and a note in sinProveedor instead of an exception, so that the walk goes on and
// SinProveedor can report the documents together.
std::optional<Proveedor> ProveedorDelDocumento(const DocumentoCompra& d, const Proveedores& auxiliares,
                                               std::map<std::string, std::vector<std::string>>& sinProveedor,
                                               std::string& detalle) {
    const std::string aux = db::text::trim(d.auxiliar);
    detalle.clear();
    if (aux == "99998" || d.tipoDocumento == "99") {
        const std::string numero = db::text::trim(d.numero);
        // A number of "varios", in capitals or not, puts the document's own detail here; a number
        // such as "4512" is itself the detail.
        detalle = db::text::upper(numero) == "VARIOS" ? d.detalle : numero;
        return Proveedor{d.detalle, d.auxiliar, "00"};
    }
    // Comes before the lookup, so a row with this code in the auxiliaries' table has no effect
    // here.
    if (aux == "99999") return Proveedor{"", "000000", "00"};
    if (const Proveedor* p = auxiliares.Buscar(d.auxiliar)) return *p;
    // The note reads like "01 F001-123 (voucher 0300012)", gathered under the auxiliary's code.
    sinProveedor[d.auxiliar].push_back(d.tipoDocumento + " " + d.serie + "-" + db::text::trim(d.numero) +
                                       " (voucher " + db::text::trim(d.tipoNumero) + ")");
    return std::nullopt;
}

// The values go in the order in which CamposFilaCompras lists the columns, with the same forma
// flags adding the optional ones. A change in one function needs the same change in the other, or
// the values shift to neighbouring columns.
std::vector<Value> ValoresFilaCompras(const std::string& codigo, const DocumentoCompra& d, const GrupoRegistro& g,
                                      const Proveedor& p, const std::string& detalle, const std::string& estado,
                                      const std::string& letra, const FormaFilaCompras& forma) {
    const bool deposito = forma.serieDeposito && d.tipoDocumento == "10";
    // A deposit's series is replaced in the row alone; the document keeps its own.
    std::vector<Value> v = InicioFila(codigo, g, d, d.auxiliar, p, detalle, FechaONulo(d.fecha), d.vencimiento,
                                      deposito ? std::string("1683") : d.serie);
    AgregarImportes(v, d.sumas, forma.columnas, d.moneda, d.cambio, g.signo);
    // The reference date is kept only together with a reference number; one without the other
    // leaves the column null.
    const bool conReferencia = d.fechaRef && !d.numeroRef.empty();
    if (forma.certificadoRetencion && d.codigoRef == "41") {
        // A withholding certificate: its number and date stand as the deposit's.
        v.emplace_back(d.numeroRef);
        v.push_back(conReferencia ? Value(*d.fechaRef) : Value::null());
        // The empty texts and the null after them keep this branch as long as the other one, so
        // that Columna20 and what follows stay in their columns.
        for (int i = 0; i < 3; ++i) v.emplace_back(std::string());
        v.push_back(Value::null());
    } else {
        AgregarRetencion(v, d.nroRetencion, d.fRetencion, d.codigoRef, d.serieRef, d.numeroRef);
        v.push_back(conReferencia ? Value(*d.fechaRef) : Value::null());
    }
    v.emplace_back(d.Columna20());
    v.emplace_back(d.clasificacion);
    // An unpaid document gets null, not 0.
    v.push_back(d.pagado ? Value(1) : Value::null());
    if (forma.contrato) v.emplace_back(d.contrato);
    v.emplace_back(estado);
    if (forma.convenio) v.emplace_back(d.convenio);
    v.emplace_back(letra);
    return v;
}

// Base is not in this list: ConstruirRegistroCompras adds it at the end, and
// ContextoCompras::Insertar supplies its value. The pointers are to literals, so they stay valid
// when the vector is copied.
std::vector<const char*> CamposFilaCompras(const FormaFilaCompras& forma) {
    std::vector<const char*> c;
    AgregarCamposInicio(c);
    AgregarCamposImportes(c, forma.columnas);
    AgregarCamposRetencion(c);
    for (const char* n : {"Fecha_Referencia", "Columna20", "Clasificacion", "SePago"}) c.push_back(n);
    if (forma.contrato) c.push_back("Contrato");
    c.push_back("Estado");
    if (forma.convenio) c.push_back("Convenio");
    c.push_back("Destino");
    return c;
}

// The first rule that applies wins. For a book starting on 1 March 2024, a document of 15 February
// 2024 gives "6", one of 1 March 2023 still "6", one of 28 February 2023 "7", and one of 10 March
// 2024 or without a date goes on to the last two rules.
std::string EstadoCompra(const DocumentoCompra& d, const db::Date& inicioMes, bool completo) {
    const db::Date doceMesesAntes = *db::Date::make(inicioMes.year() - 1, inicioMes.month(), 1);
    // Tested before the date, so these documents get "0" however late they are.
    if (d.columna == "C" || d.tipoDocumento == "03" || d.tipoDocumento == "02" || (completo && d.columna == "D"))
        return "0";
    if (d.fecha && d.fecha->serial() < inicioMes.serial())
        return d.fecha->serial() < doceMesesAntes.serial() ? "7" : "6";
    // Comes after the date test: a late document of type "10" has already left with "6" or "7".
    if (completo && d.tipoDocumento == "10") return "0";
    return "1";
}

// Called once the walks are over, so one message names the documents of the different auxiliaries.
// The exception comes before the commit, and the new register is not kept.
void SinProveedor(const std::map<std::string, std::vector<std::string>>& sinProveedor) {
    if (sinProveedor.empty()) return;
    std::string m = "Los siguientes documentos tienen un proveedor que no está en el archivo de auxiliares; "
                    "regístrelo y vuelva a generar el registro:";
    for (const auto& [aux, docs] : sinProveedor) {
        m += "\nAuxiliar '" + aux + "':";
        for (const auto& doc : docs) m += " " + doc + ";";
    }
    throw std::runtime_error(m);
}

std::int64_t CerrarRegistroCompras(db::Database& empresa, const std::string& registro, const std::string& lineas) {
    // A row goes only if its seven amounts are zero and it also lacks a type or a number; a zero
    // row with both stays. This runs before the numbering, so removed rows take no number.
    empresa.execute("DELETE FROM " + registro +
                    " WHERE Columna1 = 0 AND Columna2 = 0 AND Columna3 = 0 AND Columna4 = 0 AND Columna5 = 0 AND "
                    "Columna6 = 0 AND Columna7 = 0 AND (Tipo_Documento = '' OR Numero_Documento = '')");
    empresa.execute("DELETE FROM " + lineas);
    return NumerarFilas(empresa, registro, "TipoNumero, Tipo_Documento, Serie, Numero_Documento, IdReg");
}

} // namespace vorlan::plugins::gereg

#include "db/adjunta.h"
#include "ple/ArchivoPLE.h"

namespace vorlan::plugins::gereg {

// The running number must be the last value because "Base" is the last column of the insertion. It
// is taken before the row is added, hence the + 1.
void ContextoCompras::Insertar(std::vector<Value> v) {
    v.emplace_back(insertar.Filas() + 1);
    insertar.Agregar(std::move(v));
}

// Reads what it needs from the company file, then builds the register in the attached work
// database and returns the count from the closing pass. Both database pointers must be valid.
// `fila` must pass its values to c.Insertar in the order of camposFila, without Base.
std::int64_t ConstruirRegistroCompras(db::Database* base, db::Database* trabajo, const std::string& ano,
                                      const std::string& mes, const std::string& codigo, const std::string& cfCompras,
                                      const std::string& cfTransacciones, OpcionesRecorrido opciones,
                                      std::span<const char* const> camposFila,
                                      const std::function<void(DocumentoCompra&, const GrupoRegistro&, const Proveedor&,
                                                               const std::string&, ContextoCompras&)>& fila,
                                      const std::vector<std::string>& otrasTablas) {
    constexpr const char* kAlias = "trabajo_compras";
    const TablasPeriodo t = TablasDelPeriodo(base, trabajo, ano, mes);
    db::Database& empresa = *base;
    TablaDeTrabajo(*trabajo, cfCompras);
    TablaDeTrabajo(*trabajo, cfTransacciones);
    const std::vector<std::string> periodos = common::ple::PeriodosDelLibro(mes);

    // The company file is read once, in one short read state: the purchase lines of the book's
    // journals into memory, each group's as its walk reads them, with the auxiliaries, the
    // configuration, the document balances and the copies of the tables `fila` reads; the build
    // then reads only its own data and writes only the work database, so it holds no lock of the
    // company file that another workstation's save would wait for.
    std::optional<common::registros::ConfiguracionRegistro> config;
    std::vector<GrupoRegistro> grupos;
    std::optional<Proveedores> auxiliares;
    // Locals are destroyed in reverse order, so calculo outlives saldos, which is built on it.
    std::optional<common::clsSaldos> calculo;
    std::optional<SaldosDocumentos> saldos;
    // The book's periods that have a journal (the companion period, the opening or the closing,
    // may have none), and their lines.
    std::vector<std::string> conDiario, diarios;
    std::vector<db::FilasLeidas> lineasDelLibro;
    CopiasDeEmpresa copias(empresa, otrasTablas, [&] {
        for (const std::string* n : {&t.au, &t.tr, &t.sn, &t.se}) TablaDeEmpresa(empresa, *n);
        // A "-" counts positive, so that the debits of a purchase come out positive.
        config = common::registros::LeerConfiguracion(empresa, codigo, -1,
                                                      common::registros::kFilasRegistrosElectronicos);
        grupos = GruposDelRegistro(empresa, codigo);
        auxiliares.emplace(empresa, t.au);
        for (const std::string& periodo : periodos)
            if (empresa.hasTable("Tr" + periodo + ano)) {
                // conDiario, diarios and lineasDelLibro grow together, so one index means the same
                // period in the three; the loop over the periods below relies on it.
                conDiario.push_back(periodo);
                diarios.push_back("Tr" + periodo + ano);
                lineasDelLibro.push_back(LineasDelLibro(empresa, diarios.back(), kCamposRecorrido, "600", "699", grupos));
            }
        calculo.emplace(empresa, LongitudCuenta(empresa));
        // The month is set before saldos is built on calculo.
        calculo->MesProceso(periodos.back());
        // The supplier lines ask for the balances of their accounts only.
        saldos.emplace(empresa, *calculo, t, PrefijosProveedor(opciones.proveedor), diarios, "600", "699");
        // Only the balance tables of the currencies of the book's lines.
        const MonedasDeLineas monedas = MonedasDe(lineasDelLibro, cMoneda);
        // Still inside the read step, and after the journals, because the lines in memory tell
        // which currencies are needed.
        saldos->LeerTablas(monedas.nacional, monedas.extranjera);
    });

    // Declared before tx, so when an exception leaves the function the transaction ends before the
    // attachment does.
    db::Adjunta adjunta(empresa, trabajo->path(), kAlias, "");
    const std::string alias = std::string(kAlias) + ".";
    // The statements below run on the company connection; the alias in front of the name is what
    // sends them to the work database.
    const std::string registro = alias + TablaDeTrabajo(empresa, cfCompras, kAlias);
    const std::string lineas = alias + TablaDeTrabajo(empresa, cfTransacciones, kAlias);

    // One transaction of the work database, rolled back on error; the company file stays free.
    auto tx = empresa.transactionOnFirstWrite();
    // The deletion shares the transaction with the new rows, so a failed build leaves the previous
    // register in place.
    empresa.execute("DELETE FROM " + registro);
    std::vector<const char*> campos(camposFila.begin(), camposFila.end());
    campos.push_back("Base");
    InsercionFilas insertar(empresa, registro, campos);
    std::map<std::string, std::vector<std::string>> sinProveedor;
    ContextoCompras c{empresa, t, *auxiliares, copias, sinProveedor, insertar, {}, {},
                      common::ple::FechasDelLibro(ano, mes).inicial};
    for (std::size_t k = 0; k < conDiario.size(); ++k) {
        const std::string& periodo = conDiario[k];
        c.letra = common::ple::LetraCorrelativo(periodo);
        c.periodo = periodo;
        RecorrerCompras(lineasDelLibro[k], grupos, *config, *saldos, opciones,
                        [&](DocumentoCompra& d, const GrupoRegistro& g) {
                            // Leaves before the provider is looked for, so an unknown auxiliary in
                            // a document without classified lines does not stop the build.
                            if (!d.conFilas) return;
                            std::string detalle;
                            if (const auto p = ProveedorDelDocumento(d, *auxiliares, sinProveedor, detalle))
                                fila(d, g, *p, detalle, c);
                        });
        // The period's lines are walked: their memory goes before the final passes.
        lineasDelLibro[k] = db::FilasLeidas();
    }
    SinProveedor(sinProveedor);
    // The rows must be complete in the table before the closing pass deletes and numbers them.
    insertar.Terminar();
    const std::int64_t n = CerrarRegistroCompras(empresa, registro, lineas);
    copias.Quitar();
    tx.commit();
    return n;
}

// Builds the register for the callers whose rows differ only by forma: it supplies the columns and
// the row function to the general overload.
std::int64_t ConstruirRegistroCompras(db::Database* empresa, db::Database* trabajo, const std::string& ano,
                                      const std::string& mes, const std::string& codigo, const std::string& cfCompras,
                                      const std::string& cfTransacciones, OpcionesRecorrido opciones,
                                      const FormaFilaCompras& forma) {
    const auto fila = [&](DocumentoCompra& d, const GrupoRegistro& g, const Proveedor& p, const std::string& detalle,
                          ContextoCompras& c) {
        auto& s = d.sumas.sumas;
        // Without tax, the amount of column 0 moves to forma.sinImpuesto: 500 and 0 become 0 and
        // 500. A complete form leaves it where it is when sumas.columna is set.
        if (!d.sumas.impuesto && !(forma.completo && d.sumas.columna)) {
            s[forma.sinImpuesto] += s[0];
            s[0] = Currency();
        }
        // Totalled after the move, from the columns as the row will show them.
        s[20] = TotalColumnas(d.sumas);
        // A late entry (issued before the book's month) within the twelve months after its issue
        // keeps its tax credit (6), a later one has none (7).
        const std::string estado = EstadoCompra(d, c.inicioMes, forma.completo);
        c.Insertar(ValoresFilaCompras(codigo, d, g, p, detalle, estado, c.letra, forma));
    };
    // The column list is a temporary that lasts until this call returns, which is enough because
    // the general overload copies it into its own vector.
    return ConstruirRegistroCompras(empresa, trabajo, ano, mes, codigo, cfCompras, cfTransacciones, std::move(opciones),
                                    CamposFilaCompras(forma), fila);
}

} // namespace vorlan::plugins::gereg
