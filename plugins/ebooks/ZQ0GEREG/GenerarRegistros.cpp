/*
 * Writes a reviewed register array to a book file, loads a book file back, and supplies the gereg
 * helpers that read the journal and shape a register's fields. A row travels as a vector of texts
 * whose index is the field number in the book, so the rules, the layout and the rows share one
 * numbering. When a book has rules for the session's period, its rows pass through SalidaRegistro,
 * which gathers them and their failures until Entregar either throws or writes. The helpers keep
 * no state of their own: databases, table names and periods come in as arguments, and a bad one
 * ends in an exception.
 */
#include "GenerarRegistros.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "FilasRegistro.h"
#include "common/Identidad.h"
#include "common/clsCadenas.h"
#include "db/currency.h"
#include "db/text.h"
#include "ple/ArchivoPLE.h"
#include "ple/TextoPLE.h"
#include "registers/ValoresLinea.h"

namespace vorlan::plugins {

GenerarRegistros::Resultado GenerarRegistros::ImprimirDesdeArray(const std::filesystem::path& gPrint_File,
                                                                 const grid::XArrayDB& aResultado,
                                                                 const std::string& codigoLibro, int Solo9) {
    // Looked up first, so an unknown code throws std::invalid_argument outside the try below and
    // is not mistaken for a missing period.
    const common::ple::LibroPLE& libro = gereg::Libro(codigoLibro);
    // A register book of the session's period gets the same check as the one its writer makes:
    // a reviewed row that cannot be made valid stops the book.
    std::optional<common::ple::ReglasLibro> reglas;
    try {
        if (codigoLibro == kLibroCompras81) reglas = gereg::ReglasCompras81(tcAnoPro_, tcMesPro_);
        else if (codigoLibro == kLibroVentas141) reglas = gereg::ReglasVentas141(tcAnoPro_, tcMesPro_);
        else if (codigoLibro == kLibroCompras82) reglas = gereg::ReglasCompras82(tcAnoPro_, tcMesPro_);
        else if (codigoLibro == kLibroCompras83) reglas = gereg::ReglasCompras83(tcAnoPro_, tcMesPro_);
        else if (codigoLibro == kLibroVentas142) reglas = gereg::ReglasVentas142(tcAnoPro_, tcMesPro_);
        else if (codigoLibro == kLibroHonorarios) reglas = gereg::ReglasHonorarios(tcAnoPro_, tcMesPro_);
    } catch (const std::invalid_argument&) {
        reglas.reset();   // no period in the session: the rows are written as reviewed
    }
    // Also the way for a book that has a layout but no branch above: its rows go to the common
    // writer without period rules.
    if (!reglas) {
        const auto r = common::ple::ImprimirDesdeArray(gPrint_File, aResultado, libro, Solo9);
        return {r.lineas, r.sinEquivalente};
    }
    gereg::SalidaRegistro salida(gPrint_File, libro, *reglas);
    const std::int32_t campos = libro.CantidadCampos();
    const std::int32_t ancho = aResultado.Count(2);
    // A Solo9 other than 0 or 1 gives zero rows, yet Entregar below still runs with nothing in it.
    const std::int32_t filas = Solo9 == 0 || Solo9 == 1 ? aResultado.Count(1) : 0;
    // Where each book has the document's type, series and number (the fees book: the voucher only).
    struct Nombre {
        int tipo, serie, numero;
    };
    // These are field numbers, and 0 means the book has no such field: the lambda c below then
    // answers an empty text instead of reading index 0.
    const Nombre n = codigoLibro == kLibroCompras81   ? Nombre{6, 7, 9}
                     : codigoLibro == kLibroCompras82 ? Nombre{5, 6, 7}
                     : codigoLibro == kLibroHonorarios ? Nombre{0, 0, 0}
                                                      : Nombre{6, 7, 8};
    for (std::int32_t f = 0; f < filas; ++f) {
        // One place more than the fields, so that field 1 sits at index 1. An array narrower than
        // the book leaves the remaining fields empty: with 5 columns, fields 1 to 4 are copied.
        std::vector<std::string> fila(static_cast<std::size_t>(campos) + 1);
        for (std::int32_t c = 1; c <= campos && c < ancho; ++c) fila[static_cast<std::size_t>(c)] = aResultado.Value(f, c).toText();
        // Tested before Registro, so a row left out by the filter never reaches the output and
        // cannot add a failure that would stop the book.
        if (Solo9 == 1 && fila[static_cast<std::size_t>(libro.CampoEstado())] != "9") continue;
        const auto c = [&](int k) { return k > 0 ? fila[static_cast<std::size_t>(k)] : std::string(); };
        salida.Registro(fila, gereg::NombreDocumento(c(n.tipo), c(n.serie), c(n.numero), fila[2]));
    }
    // Entregar takes an array for its other destination; when the output goes to a file it does
    // not touch it.
    grid::XArrayDB sinUso;
    const auto r = salida.Entregar(sinUso);
    return {r.lineas, r.sinEquivalente};
}

std::int64_t GenerarRegistros::LoadFileTxt(const std::filesystem::path& cFileName, grid::XArrayDB& aResultado,
                                           const std::string& codigoLibro) {
    return common::ple::LoadFileTxt(cFileName, aResultado, gereg::Libro(codigoLibro));
}

// Registers a function that makes the object, not the object itself, so each call of it gives a
// new instance with its own session values.
void registrarZQ0GEREG(common::RegistroPlugins& registro) {
    registro.Registrar("ZQ0GEREG.GenerarRegistros", [] { return std::make_unique<GenerarRegistros>(); });
}

namespace gereg {

namespace {

// A table name from the caller or the session: a valid name of an existing table, quoted.
std::string tablaExistente(db::Database& base, const std::string& nombre, std::string_view schema,
                           const std::string& mensaje) {
    // A table name cannot be bound as a parameter, so it is checked before it is joined to any
    // SQL. The name's form is tested first, and an ill-formed name and an absent table give the
    // same error.
    if (!db::isValidName(nombre) || !base.hasTable(nombre, schema)) throw db::DbError(db::jet::TableNotFound, mensaje);
    return db::quoteName(nombre);
}

} // namespace

// Turns the null of a failed search into an exception, so callers can use the reference without a
// test.
const common::ple::LibroPLE& Libro(const std::string& codigo) {
    const auto* libro = common::ple::BuscarLibroPLE(codigo);
    if (!libro) throw std::invalid_argument("Libro electrónico desconocido: " + codigo);
    return *libro;
}

// Changes the caller's row in place. A field whose number falls outside the row is skipped, so a
// short row is no error here.
void SalidaRegistro::Limpiar(std::vector<std::string>& fila) const {
    // The text the book will hold; the check sees exactly that.
    for (const common::ple::CampoPLE& c : campos_.campos)
        if (auto n = static_cast<std::size_t>(c.numero); n < fila.size()) common::ple::TextoDelCampo(c, fila[n]);
}

// Finishes the output in one of two ways: a book file, refused as a whole if any failure was
// gathered, or the caller's array, where the failures are not consulted. Call it once, since
// filling the array empties the gathered rows.
common::ple::ResultadoEscritura SalidaRegistro::Entregar(grid::XArrayDB& a) {
    if (AlArchivo()) {
        // Must come before Escribir: the throw carries the whole list of failures and leaves the
        // file unwritten.
        if (!fallas_.empty()) throw common::ple::LibroNoValido(std::string(campos_.codigo), fallas_);
        return libro_.Escribir(archivo_);
    }
    // Moves the texts out of filas_ without checking the array's size; EntregarRevisado makes that
    // check.
    for (std::size_t r = 0; r < filas_.size(); ++r)
        for (std::size_t c = 0; c < filas_[r].size(); ++c)
            a.SetValue(static_cast<std::int32_t>(r), static_cast<std::int32_t>(c), db::Value(std::move(filas_[r][c])));
    return {Filas(), 0};
}

// Compares the array's size with the rows before the first cell is set, so an array that is too
// small is refused without being half filled. Column 0 counts too: 10 rows of a book with 21
// fields need 10 by 22.
common::ple::ResultadoEscritura SalidaRegistro::EntregarRevisado(grid::XArrayDB& a, bool aunSinFilas) {
    const std::int64_t columnas = campos_.CantidadCampos() + 1;
    // With no rows the row test cannot fail, so aunSinFilas then demands only the width.
    if (!AlArchivo() && (aunSinFilas || Filas() > 0) && (a.Count(1) < Filas() || a.Count(2) < columnas))
        throw std::out_of_range("El arreglo del registro tiene " + std::to_string(a.Count(1)) + " filas y " +
                                std::to_string(a.Count(2)) + " columnas; se necesitan " + std::to_string(Filas()) +
                                " filas y " + std::to_string(columnas) + " columnas.");
    return Entregar(a);
}

// Pads a code of one to three digits to three: "19" becomes "019". Empty text, "12A" and "1234"
// come back unchanged.
std::string CodigoAduana(const std::string& serie) {
    const bool digitos = !serie.empty() && serie.size() <= 3 &&
                         std::all_of(serie.begin(), serie.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digitos ? std::string(3 - serie.size(), '0') + serie : serie;
}

// The last n bytes, or the whole text when it is shorter: "0012345" with 4 gives "2345".
std::string Ultimos(const std::string& t, std::size_t n) { return t.size() > n ? t.substr(t.size() - n) : t; }

std::string MesDelLibro(const std::string& periodo) { return Correlativo(common::ple::MesDelLibro(periodo), 2); }

namespace {

// A book's rules with the last day of the period of `ano` and `mes`.
common::ple::ReglasLibro DelPeriodo(const std::string& ano, const std::string& mes, common::ple::ReglasLibro r) {
    // FechasDelLibro throws std::invalid_argument for a period that is not one, and
    // ImprimirDesdeArray relies on that to fall back to writing without rules.
    r.finPeriodo = common::ple::FechasDelLibro(ano, mes).final;
    return r;
}

} // namespace

// The numbers in this and the following rules are field numbers of the book, the same as a row's
// indices: 4 is where InicioRegistro puts its date.
common::ple::ReglasLibro ReglasCompras82(const std::string& ano, const std::string& mes) {
    return DelPeriodo(ano, mes, {.fechasHastaPeriodo = {4}});
}

// A pair in identidades joins the field of the identity type with the field of its number, here 10
// and 11; a change in the layout must move both together with tablaIdentidad.
common::ple::ReglasLibro ReglasCompras83(const std::string& ano, const std::string& mes) {
    return DelPeriodo(ano, mes,
                      {.fechasHastaPeriodo = {4, 20}, .fechasHastaMesSiguiente = {5, 24}, .tablaDocumentos = {6, 21},
                       .tablaIdentidad = {10}, .identidades = {{10, 11}}, .tipoIdentidadSinCero = {10}});
}

// Uses the same places as 8.3 but has no date rule for field 24 and does not list field 10 in
// tipoIdentidadSinCero.
common::ple::ReglasLibro ReglasVentas142(const std::string& ano, const std::string& mes) {
    return DelPeriodo(ano, mes,
                      {.fechasHastaPeriodo = {4, 20}, .fechasHastaMesSiguiente = {5}, .tablaDocumentos = {6, 21},
                       .tablaIdentidad = {10}, .identidades = {{10, 11}}});
}

common::ple::ReglasLibro ReglasHonorarios(const std::string& ano, const std::string& mes) {
    return DelPeriodo(ano, mes, {.fechasHastaPeriodo = {4}, .tablaIdentidad = {5}, .identidades = {{5, 6}}});
}

// The identity pair stands one place later than in 8.3, just as the document number is field 9
// here and field 8 there in ImprimirDesdeArray.
common::ple::ReglasLibro ReglasCompras81(const std::string& ano, const std::string& mes) {
    return DelPeriodo(ano, mes,
                      {.fechasHastaPeriodo = {4, 27}, .fechasHastaMesSiguiente = {5, 32}, .tablaDocumentos = {6, 28},
                       .tablaIdentidad = {11}, .identidades = {{11, 12}}, .tipoIdentidadSinCero = {11}});
}

common::ple::ReglasLibro ReglasVentas141(const std::string& ano, const std::string& mes) {
    return DelPeriodo(ano, mes,
                      {.fechasHastaPeriodo = {4, 28}, .fechasHastaMesSiguiente = {5}, .tablaDocumentos = {6, 29},
                       .tablaIdentidad = {10}, .identidades = {{10, 11}}});
}

std::string TipoDocumentoLibro(const std::string& tipo) { return tipo == "99" ? std::string("00") : tipo; }

// Takes the leading digits after the first dash, or of the whole text when there is none:
// "100-120" gives "120", "10-20-30" gives "20", and "A12" gives an empty text.
std::string NumeroFinalLibro(const std::string& texto) {
    std::string t = db::text::trim(texto);
    if (const auto g = t.find('-'); g != std::string::npos) t = t.substr(g + 1);
    const auto fin = std::find_if(t.begin(), t.end(), [](char c) { return c < '0' || c > '9'; });
    return std::string(t.begin(), fin);
}

// Only the type "0" is worked out again from the number, with the RUC tried before the DNI. If
// neither fits, "0" stays.
std::string TipoIdentidadDelNumero(const std::string& tipo, const std::string& numero) {
    if (tipo != "0") return tipo;
    const std::string n = db::text::trim(numero);
    if (common::IsValidRUC(n)) return "6";
    if (common::ValidarDNI(n)) return "1";
    return tipo;
}

// Builds the text that identifies a row: type "01", series "F001 ", number "25" and voucher
// "110001" give "Documento 01 F001-25 (voucher 110001)".
std::string NombreDocumento(const std::string& tipo, const std::string& serie, const std::string& numero,
                            const std::string& voucher) {
    return "Documento " + tipo + " " + db::text::trim(serie) + "-" + db::text::trim(numero) + " (voucher " +
           db::text::trim(voucher) + ")";
}

void ExigirBase(const db::Database* base, std::string_view cual) {
    if (!base || !base->isOpen()) throw std::logic_error("Base de datos de " + std::string(cual) + " no asignada.");
}

// Checks the connections and the period, then only composes names; whether the tables exist is not
// looked up here. For "2024" and "05" they are Au2024, Tr052024, SN2024, SE2024 and Pl2024.
TablasPeriodo TablasDelPeriodo(const db::Database* empresa, const db::Database* trabajo, const std::string& ano,
                               const std::string& mes) {
    ExigirBase(empresa, "la empresa");
    ExigirBase(trabajo, "trabajo");
    // Both throw std::invalid_argument for a year or period that is not one.
    (void)common::ple::FechasDelPeriodo(ano, mes);
    return {"Au" + ano, "Tr" + mes + ano, "SN" + ano, "SE" + ano, "Pl" + ano};
}

std::string TablaDeTrabajo(db::Database& base, const std::string& nombre, std::string_view schema) {
    return tablaExistente(base, nombre, schema, "No se encuentra la tabla de trabajo '" + nombre + "'.");
}

std::string TablaDeEmpresa(db::Database& empresa, const std::string& nombre) {
    return tablaExistente(empresa, nombre, "main",
                          "No se encuentra la tabla '" + nombre + "' en la base de datos de la empresa.");
}

// Builds one INSERT for several rows with numbered parameters. The table name goes in as given, so
// it must already be quoted, and at least one field and one row are needed for valid SQL.
std::string InsercionFila(const std::string& tabla, std::span<const char* const> campos, std::size_t filas) {
    std::string nombres, valores;
    for (std::size_t i = 0; i < campos.size(); ++i) nombres += (i ? ", " : "") + std::string(campos[i]);
    for (std::size_t f = 0; f < filas; ++f) {
        valores += f ? ", (" : "(";
        // Parameters run on from row to row, so values are bound row after row: with 3 fields, the
        // third field of the second row is 1 * 3 + 2 + 1 = ?6.
        for (std::size_t i = 0; i < campos.size(); ++i) valores += (i ? ", ?" : "?") + std::to_string(f * campos.size() + i + 1);
        valores += ")";
    }
    return "INSERT INTO " + tabla + " (" + nombres + ") VALUES " + valores;
}

// Stores in Base each row's position, from 1, in the given order and answers the number of rows,
// not of changes. Both tabla and orden are joined to the SQL as they are.
std::int64_t NumerarFilas(db::Database& base, const std::string& tabla, std::string_view orden) {
    // The rows' order and numbers are read whole before any is written.
    std::vector<std::pair<std::int64_t, bool>> filas;   // IdReg, whether its Base must change
    std::size_t cambios = 0;
    auto q = base.prepare("SELECT IdReg, Base FROM " + tabla + " ORDER BY " + std::string(orden));
    while (q.step()) {
        const auto numero = static_cast<std::int64_t>(filas.size()) + 1;
        const bool cambia = q.isNull(1) || q.column(1).toInt() != numero;
        filas.emplace_back(q.columnInt(0), cambia);
        if (cambia) ++cambios;
    }
    // The limit is a quarter, in whole numbers: of 100 rows, 25 changes are written singly and 26
    // in one statement. With fewer than 4 rows a single change is enough, and with no changes
    // nothing is written.
    if (cambios > filas.size() / 4) {
        // Most rows out of place: one statement numbers them all.
        base.execute("UPDATE " + tabla + " AS r SET Base = n.fila FROM (SELECT IdReg, ROW_NUMBER() OVER (ORDER BY " +
                     std::string(orden) + ") AS fila FROM " + tabla + ") AS n WHERE n.IdReg = r.IdReg AND r.Base IS NOT n.fila");
        return static_cast<std::int64_t>(filas.size());
    }
    auto escribir = base.prepare("UPDATE " + tabla + " SET Base = ?1 WHERE IdReg = ?2");
    for (std::size_t i = 0; i < filas.size(); ++i) {
        if (!filas[i].second) continue;
        // The same statement serves all the rows, so it is reset after its last run before new
        // values are bound.
        escribir.reset();
        escribir.bindAll({db::Value(static_cast<std::int64_t>(i) + 1), db::Value(filas[i].first)});
        escribir.run();
    }
    return static_cast<std::int64_t>(filas.size());
}

// Makes a half-open range that takes in every key beginning with the last type: "11" to "11"
// becomes from "11" up to but not including "12", so "110001" is inside. A final "9" moves on to
// ":", the next character, and an empty end stays empty.
ClavesVoucher ClavesDeTipos(const std::string& desde, const std::string& hasta) {
    std::string fin = hasta;
    if (!fin.empty()) fin.back() = static_cast<char>(fin.back() + 1);
    return {desde, fin};
}

// Reads the levels from the first row of xCtbEmp. A missing table, an empty value, an invalid text
// and a length below 1 all end in the same error, so the caller gets at least 1.
int LongitudCuenta(db::Database& empresa) {
    const std::string sinNiveles = "La base de datos de la empresa no tiene los niveles de sus cuentas.";
    if (!empresa.hasTable("xCtbEmp")) throw std::runtime_error(sinNiveles);
    const auto v = empresa.scalar("SELECT Niveles FROM xCtbEmp ORDER BY rowid LIMIT 1");
    const std::string niveles = v && !v->isNull() ? db::text::trim(v->toText()) : std::string();
    int n = 0;
    try {
        n = common::clsCadenas::LongitudNiveles(niveles);
    } catch (const std::invalid_argument&) {
        n = 0;
    }
    if (n < 1) throw std::runtime_error(sinNiveles);
    return n;
}

// Replaces the general error of a bad month with one that names the voucher, so the user can find
// the row.
std::string MesCalendario(const std::string& mes, const std::string& voucher) {
    try {
        return Correlativo(common::ple::MesDelLibro(db::text::trim(mes)), 2);
    } catch (const std::invalid_argument&) {
        throw std::runtime_error("El voucher " + voucher + " tiene un periodo no válido: '" + mes + "'.");
    }
}

std::vector<GrupoRegistro> GruposDelRegistro(db::Database& empresa, const std::string& codigo) {
    std::vector<GrupoRegistro> grupos;
    auto q = empresa.prepare("SELECT Documentos, Signo FROM OrdReporte WHERE Codigo = ?1 ORDER BY Orden");
    q.bind(1, db::Value(codigo));
    std::int64_t numero = 0;
    while (q.step()) {
        // Counts repeated rows as well, so the numbers can have gaps: documents 01, 01, 03 give
        // groups 1 and 3. The first row of a document decides its sign.
        ++numero;
        std::string documento = common::registros::texto(q.column(0));
        const bool repetido = std::any_of(grupos.begin(), grupos.end(),
                                          [&](const GrupoRegistro& g) { return g.documento == documento; });
        if (!repetido) grupos.push_back({numero, std::move(documento), common::registros::texto(q.column(1))});
    }
    return grupos;
}

std::string TipoIdentidad(const std::string& tipoDocumento) {
    return tipoDocumento.size() > 2 ? tipoDocumento.substr(tipoDocumento.size() - 2) : tipoDocumento;
}

// Reads the row on which q stands, so the caller must have stepped to one. The indices in c must
// follow the column list given to the query.
CabeceraDocumento LeerCabecera(const db::FilasLeidas& q, const ColumnasCabecera& c) {
    // The journal's text columns hold text or nothing: each read as stored, without the typed
    // value's copies.
    const auto texto = [&q](int i) { return std::string(q.columnView(i)); };
    const auto recortado = [&q](int i) { return std::string(db::text::trimmed(q.columnView(i))); };
    CabeceraDocumento d;
    d.tipoDocumento = texto(c.tipoDocumento);
    d.serie = recortado(c.serie);
    d.numero = texto(c.numero);
    d.tipoNumero = recortado(c.tipoNumero);
    d.detalle = texto(c.detalle);
    d.nroAl = texto(c.nroAl);
    // Only "N" is national currency; anything else, an empty value included, becomes USD.
    // MonedasDe divides the lines in the same way.
    d.moneda = q.columnView(c.moneda) == "N" ? "PEN" : "USD";
    // Read after tipoNumero, which the error message of MesCalendario uses.
    d.convenio = MesCalendario(texto(c.mes), d.tipoNumero);
    return d;
}

// Quotes the table name itself, so it needs the plain name and not the answer of TablaDeEmpresa. A
// line must pass both the inclusive range of Tipo and the half-open range of TipoNumero.
db::FilasLeidas LineasDelLibro(db::Database& empresa, const std::string& tabla, std::string_view campos,
                               const std::string& desde, const std::string& hasta, const std::vector<GrupoRegistro>& grupos) {
    // One pass over the journal in its row order: the unary "+" keeps the planner off the indexes,
    // the comparisons keep the columns' collation.
    const ClavesVoucher claves = ClavesDeTipos(desde, hasta);
    std::vector<db::Value> valores{db::Value(desde), db::Value(hasta), db::Value(claves.desde), db::Value(claves.hasta)};
    std::string tipos;
    // The first four values are fixed, so the groups start at ?5: two groups give "?5, ?6". With
    // no groups the list becomes IN (NULL), which matches no line.
    for (const GrupoRegistro& g : grupos) {
        valores.emplace_back(g.documento);
        tipos += (tipos.empty() ? "?" : ", ?") + std::to_string(valores.size());
    }
    db::Statement q(empresa, "SELECT " + std::string(campos) + " FROM " + db::quoteName(tabla) +
                                 " WHERE +Tipo >= ?1 AND +Tipo <= ?2 AND +TipoNumero >= ?3 AND +TipoNumero < ?4 AND "
                                 "+Tipo_Documento IN (" + (tipos.empty() ? std::string("NULL") : tipos) + ") ORDER BY rowid");
    q.bindAll(valores);
    return db::FilasLeidas(q);
}

// Finds which currencies occur, and stops walking a set once both have been seen.
MonedasDeLineas MonedasDe(std::vector<db::FilasLeidas>& lineas, int moneda) {
    MonedasDeLineas m;
    for (db::FilasLeidas& l : lineas) {
        l.reset();
        while (l.step() && !(m.nacional && m.extranjera)) (l.columnView(moneda) == "N" ? m.nacional : m.extranjera) = true;
        // Puts the set back at its start, so the caller's own walk misses no line.
        l.reset();
    }
    return m;
}

db::Value FechaONulo(const std::optional<db::Date>& f) { return f ? db::Value(*f) : db::Value::null(); }

// A missing date is written as 01/01/0001, so the field is never empty.
std::string FechaLibro(const db::Value& v) {
    const auto f = common::registros::fecha(v);
    return f ? f->format("dd/mm/yyyy") : std::string("01/01/0001");
}

// Uses the due date only if it is not before the issue date: issued 10/05 and due 08/05 gives
// 10/05. Without a due date the issue date serves, and without an issue date the due date is kept.
std::string VencimientoLibro(const db::Value& emision, const db::Value& vencimiento) {
    const auto v = common::registros::fecha(vencimiento);
    const auto e = common::registros::fecha(emision);
    return v && (!e || *v >= *e) ? FechaLibro(vencimiento) : FechaLibro(emision);
}

std::string MontoLibro(const db::Value& v) { return MontoLibro(common::registros::importe(v)); }
std::string MontoLibro(db::Currency c) { return c.format("########0.00"); }
std::string CambioLibro(const db::Value& v) { return common::registros::importe(v).format("########0.000"); }
std::string CambioLibro(const db::Value& v, const std::string& moneda) {
    return CambioLibro(common::registros::importe(v), moneda);
}
// In PEN a zero rate is written as 1.000; a zero in another currency stays zero, and a rate other
// than zero is kept in PEN too.
std::string CambioLibro(db::Currency c, const std::string& moneda) {
    return moneda == "PEN" && c.isZero() ? std::string("1.000") : c.format("########0.000");
}

// Gives indices 0 to 4 of a record. With year "2024", convenio "05", tipoNumero "110001", letter
// "M" and columna20 12, indices 1 to 3 are "20240500", "05110001" and "M00012". For RER index 3 is
// fixed, and neither the letter nor columna20 is used.
std::vector<std::string> InicioRegistro(const std::string& ano, const std::string& letra, bool rer,
                                        const std::string& convenio, const db::Value& base,
                                        const db::Value& tipoNumero, const db::Value& columna20,
                                        const db::Value& fecha) {
    return {Correlativo(base.toInt()), ano + convenio + "00", convenio + common::registros::texto(tipoNumero),
            rer ? std::string("M-RER") : letra + Correlativo(columna20.toInt(), 5), FechaLibro(fecha)};
}

// Pads the digits before adding the sign, so -7 with 3 digits is "-007". A longer number is not
// cut: 12345 stays whole.
std::string Correlativo(std::int64_t n, int digitos) {
    std::string t = std::to_string(n < 0 ? -n : n);
    if (static_cast<int>(t.size()) < digitos) t.insert(0, static_cast<std::size_t>(digitos) - t.size(), '0');
    return n < 0 ? "-" + t : t;
}

std::string LetraCorrelativo(const std::string& mes) { return common::ple::LetraCorrelativo(mes); }

// A stored letter counts only if it is A, M or C in capitals after trimming; otherwise the
// period's letter is used.
std::string LetraDeFila(const db::Value& guardada, const std::string& delPeriodo) {
    const std::string l = common::registros::recortado(guardada);
    return l == "A" || l == "M" || l == "C" ? l : delPeriodo;
}

// Answers the document's own month only when it is earlier than the reported period: for
// "20240500", a March 2024 date gives "20240300" and a June one keeps "20240500".
std::string PeriodoDelDocumento(const std::string& informado, const db::Value& fecha) {
    const auto f = common::registros::fecha(fecha);
    if (!f) return informado;
    const std::string propio = std::to_string(f->year()) + Correlativo(f->month(), 2) + "00";
    // Comparing as text follows the calendar because both have the year first and a fixed width;
    // the length test discards years that do not have four digits.
    return propio.size() == 8 && propio < informado ? propio : informado;
}

} // namespace gereg

} // namespace vorlan::plugins
