/*
 * Builds an electronic book in memory, shows it as register rows and writes it to a file or loads
 * it back. PrepararReporte has the generator fill a work table, then derives two arrays from it:
 * the book's lines through the generator, and the view through the SQL of ConsultaVista read by
 * LeerVista. SortAndShow must follow to add the total row. Generar writes the lines array and not
 * the table, so lines edited or loaded with Cargar are what reaches the file. The table in
 * MiembrosPLE holds column positions that depend on the select order in columnas.
 */
#include "ebooks/LibroElectronico.h"

#include <stdexcept>

#include "Plugins.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0GEDIR/GenerarDiario.h"
#include "ZQ0GEREG/GenerarRegistros.h"
#include "clsCadenas.h"
#include "db/currency.h"
#include "db/database.h"
#include "db/text.h"
#include "ple/ArchivoPLE.h"
#include "ple/EstructurasPLE.h"
#include "session/Sesion.h"

namespace vorlan::ebooks {

namespace {

using db::Value;

// An amount and a rate of the work table, named so that the reader formats them ("m2_" two
// decimals with thousands, "m3_" three), and a date as the register grid shows them.
std::string importe(const std::string& campo) { return campo + " AS m2_" + campo; }
std::string tasa(const std::string& expresion, const std::string& nombre) { return expresion + " AS m3_" + nombre; }
// Takes 1980-01-01 as a mark for no date: it comes out as empty text, just like NULL.
std::string fecha(const std::string& campo) {
    return "iif(" + campo + " IS NULL OR " + campo + " = '1980-01-01', '', Format(" + campo + ", 'dd/mm/yyyy'))";
}
// Rows in other currencies get 0, which LeerVista shows as "0.000". The sales registers do not use
// this and show the rate for every currency.
std::string cambioSoloDolares() { return tasa("iif(Moneda = 'USD', Tipo_de_Cambio, 0)", "Cambio"); }
// Types are compared as text. A series 18 becomes '018' for types 50 to 54 and '0018' for the
// others, while type 05 keeps its series as stored.
constexpr const char* kSerie =
    "iif(Tipo_Documento >= '50' AND Tipo_Documento <= '54', Format(Serie, '000'), "
    "iif(Tipo_Documento = '05', Serie, Format(Serie, '0000')))";
constexpr const char* kAduana = "iif(Tipo_Documento = '50' OR Tipo_Documento = '52', Format(Serie, '000'), '')";

// Lists the select expressions of one book's view, in grid order. ConsultaVista puts four columns
// before them, so the item at index i here lands in grid column i + 4. Inserting, removing or
// moving an item shifts the totals, the green column and the mirrored column given in MiembrosPLE,
// which must change with it.
std::vector<std::string> columnas(const MiembroPLE& m) {
    std::vector<std::string> c;
    // Appends the amount columns Columna<desde> to Columna<hasta>, both ends included.
    const auto montos = [&](int desde, int hasta) {
        for (int i = desde; i <= hasta; ++i) c.push_back(importe("Columna" + std::to_string(i)));
    };
    switch (m.clase) {
    case ClaseLibro::Compras81:
        c = {fecha("Fecha_Documento"), fecha("Vencimiento"), "Tipo_Documento", kSerie,
             "iif(Tipo_Documento = '50', CAST(Year(Fecha_Documento) AS TEXT), '0')", "Numero_Documento", "' '",
             "Trim(ID)", "RUC", "Nombre"};
        // Ten items precede these, so the amounts fall in grid columns 14 to 23 and Total in 24,
        // the positions the 8.1 entry of MiembrosPLE adds up.
        montos(1, 10);
        c.insert(c.end(), {importe("Total"), "Moneda", cambioSoloDolares(), fecha("Fecha_Referencia"),
                           "Codigo_Referencia", "Serie_Referencia", kAduana, "Numero_Referencia", fecha("F_Retencion"),
                           "Nro_Retencion", "'0'", "Clasificacion", "Contrato", "'0'", "'0'", "'0'", "'0'",
                           "CAST(SePago AS TEXT)", "Estado"});
        break;
    case ClaseLibro::Compras82:
        // Three amounts are not side by side here: Columna1 and Columna2 are grid columns 8 and 9,
        // Total is 10, and Columna3 comes after the reference fields in 15.
        c = {fecha("Fecha_Documento"), "Tipo_Documento", "Serie", "Numero_Documento", importe("Columna1"),
             importe("Columna2"), importe("Total"), "Codigo_Referencia", "Serie_Referencia", kAduana,
             "Numero_Referencia", importe("Columna3"), "Moneda", cambioSoloDolares(), "PaisNoDomiciliado", "Nombre",
             "DomicilioNoDomiciliado", "Ruc", "NroFiscalBeneficiario", "NombreBeneficiario", "PaisBeneficiario",
             "VinculoContribuyente", importe("RentaBruta"), importe("Deduccion"), importe("RentaNeta"),
             tasa("TasaNoDomiciliado", "Tasa"), importe("ImpuestoRetenido"), "Convenio", "TablaExoneracion",
             "TipoRenta", "ModalidaddeServicio", "iif(AplicacionParrafo = 0, '', CAST(AplicacionParrafo AS TEXT))",
             "Estado"};
        break;
    case ClaseLibro::Compras83:
        c = {fecha("Fecha_Documento"), fecha("Vencimiento"), "Tipo_Documento",
             "iif(Tipo_Documento >= '50' AND Tipo_Documento <= '54', Format(Serie, '000'), Format(Serie, '0000'))",
             "Numero_Documento", "Nro_Final", "Trim(ID)", "RUC", "Nombre"};
        montos(1, 4);
        c.insert(c.end(), {importe("Total"), "Moneda", cambioSoloDolares(), fecha("Fecha_Referencia"),
                           "Codigo_Referencia", "Serie_Referencia", "Numero_Referencia", fecha("F_Retencion"),
                           "Nro_Retencion", "'0'", "Clasificacion", "' '", "' '", "' '",
                           "iif(SePago = 0, '', '1')", "Estado"});
        break;
    case ClaseLibro::Ventas141:
    case ClaseLibro::Ventas142: {
        // Both sales formats share this list. The full one has twelve amounts and the Contrato
        // column, the simplified one four amounts and no Contrato, so Total is grid column 25 in
        // the first and 17 in the second.
        const bool completo = m.clase == ClaseLibro::Ventas141;
        c = {fecha("Fecha_Documento"), fecha("Vencimiento"), "Tipo_Documento", kSerie, "Numero_Documento",
             "Nro_Final", "Trim(ID)", "RUC", "Nombre"};
        montos(1, completo ? 12 : 4);
        c.insert(c.end(), {importe("Total"), "Moneda", tasa("Tipo_de_Cambio", "Cambio"), fecha("Fecha_Referencia"),
                           "Codigo_Referencia", "Serie_Referencia", "Numero_Referencia"});
        if (completo) c.push_back("Contrato");
        c.insert(c.end(), {"'0'", "CAST(SePago AS TEXT)", "Estado"});
        break;
    }
    case ClaseLibro::Diario51:
        // Accounts whose Tipo begins with 6 or 7 also get a text joined from NDetraccion,
        // TipoNumero and Contrato: 'D1', '0005' and 'C9' give 'D10005&C9', and without NDetraccion
        // just 'C9'. The coalesce calls are needed because in SQL one NULL would turn the whole
        // concatenation into NULL.
        c = {"Cuenta", "''", "Centro_de_Costo", "iif(Moneda = 'N', 'PEN', 'USD')", "Destino", "Numero_Referencia",
             "Tipo_Documento", "Serie_Documento", "Numero_Documento", fecha("Fecha_Documento"), fecha("Vencimiento"),
             fecha("Fecha_Operacion"), "Detalle", "''", importe("DebeMN"), importe("HaberMN"),
             "iif(substr(Tipo, 1, 1) = '6' OR substr(Tipo, 1, 1) = '7', coalesce(NDetraccion, '') || "
             "iif(Trim(coalesce(NDetraccion, '')) <> '', TipoNumero || '&', '') || coalesce(Contrato, ''), '')",
             "'1'"};
        break;
    }
    return c;
}

// The registers' generator behind the window's face.
class GeneradorRegistros : public GeneradorLibro {
public:
    // Takes over the generator; `clase` picks the matching method in each switch below and the
    // book code for writing and loading.
    GeneradorRegistros(ClaseLibro clase, std::unique_ptr<plugins::GenerarRegistros> g) : clase_(clase), g_(std::move(g)) {}
    plugins::GenerarRegistros& g() { return *g_; }

    std::int64_t Preparar(const std::string& tabla, const std::string& resumen) override {
        // Each format has its own preparation method, called with the register configuration's
        // code from the member table. The journal is no register: it leaves the switch and ends in
        // the throw, as a class without a case would.
        const MiembroPLE& m = Miembro(clase_);
        switch (clase_) {
        case ClaseLibro::Compras81: return g_->PreparaRegistrosDetalle81(m.codigoConfiguracion, tabla, resumen);
        case ClaseLibro::Compras82: return g_->PreparaRegistrosDetalle82(m.codigoConfiguracion, tabla, resumen);
        case ClaseLibro::Compras83: return g_->PreparaRegistrosDetalle83(m.codigoConfiguracion, tabla, resumen);
        case ClaseLibro::Ventas141: return g_->PreparaRegistrosDetalle141(m.codigoConfiguracion, tabla, resumen);
        case ClaseLibro::Ventas142: return g_->PreparaRegistrosDetalle142(m.codigoConfiguracion, tabla, resumen);
        case ClaseLibro::Diario51: break;
        }
        throw std::logic_error("Libro sin registro");
    }
    std::int64_t Llenar(grid::XArrayDB& a, const std::string& tabla, bool rer) override {
        // The path handed over is empty: the array is what is wanted here, and of the result just
        // the count of characters without equivalent is passed on.
        const std::filesystem::path sinArchivo;
        switch (clase_) {
        case ClaseLibro::Compras81: return g_->ImprimirRegistrodeCompra81(sinArchivo, a, tabla, rer).sinEquivalente;
        case ClaseLibro::Compras82: return g_->ImprimirRegistrodeCompra82(sinArchivo, a, tabla, rer).sinEquivalente;
        case ClaseLibro::Compras83: return g_->ImprimirRegistrodeCompra83(sinArchivo, a, tabla, rer).sinEquivalente;
        case ClaseLibro::Ventas141: return g_->ImprimirRegistrodeVentas141(sinArchivo, a, tabla, rer).sinEquivalente;
        case ClaseLibro::Ventas142: return g_->ImprimirRegistrodeVentas142(sinArchivo, a, tabla, rer).sinEquivalente;
        case ClaseLibro::Diario51: break;
        }
        throw std::logic_error("Libro sin registro");
    }
    Escrito Imprimir(const std::filesystem::path& archivo, const grid::XArrayDB& a, int solo9) override {
        // Works from the array it is given, so the work table has no part in writing.
        const auto r = g_->ImprimirDesdeArray(archivo, a, Miembro(clase_).codigoLibro, solo9);
        return {r.registros, r.sinEquivalente};
    }
    std::int64_t Cargar(const std::filesystem::path& archivo, grid::XArrayDB& a) override {
        return g_->LoadFileTxt(archivo, a, Miembro(clase_).codigoLibro);
    }

private:
    ClaseLibro clase_;
    std::unique_ptr<plugins::GenerarRegistros> g_;
};

// The journal's generator behind the window's face.
class GeneradorDiario : public GeneradorLibro {
public:
    explicit GeneradorDiario(std::unique_ptr<plugins::GenerarDiario> g) : g_(std::move(g)) {}
    // The journal needs no line table, so the second name is ignored; LibroElectronico leaves it
    // empty for this book.
    std::int64_t Preparar(const std::string& tabla, const std::string&) override {
        return g_->PrepararAnalisisResumen(tabla);
    }
    std::int64_t Llenar(grid::XArrayDB& a, const std::string& tabla, bool) override {
        // The RER flag does not apply to the journal, so false goes in whatever the caller passes.
        return g_->ImprimirDiario51({}, a, tabla, false).sinEquivalente;
    }
    Escrito Imprimir(const std::filesystem::path& archivo, const grid::XArrayDB& a, int solo9) override {
        const auto r = g_->ImprimirDesdeArray(archivo, a, solo9);
        return {r.registros, r.sinEquivalente};
    }
    std::int64_t Cargar(const std::filesystem::path& archivo, grid::XArrayDB& a) override {
        return g_->LoadFileTxt(archivo, a);
    }

private:
    std::unique_ptr<plugins::GenerarDiario> g_;
};

} // namespace

// The table is built once, at the first call, and lives until the program ends. LibroElectronico
// keeps a reference to an entry and MiembroDeVentana returns a pointer to one, so it must stay
// constant and must not be rebuilt.
const std::vector<MiembroPLE>& MiembrosPLE() {
    static const std::vector<MiembroPLE> t{
        {ClaseLibro::Compras81, "CfgyConsultaRegCompras81",
         "Configuración y Consulta Registro de Compras Formato 8.1 para el PLE", "PLECFG81", "080100", "11",
         "Compras Formato 8.1 (PLE)", "Compras81", "Archivo del Registro para enviar al PLE", "",
         {14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 26}, 24, {14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}, 42, 41,
         true, true},
        {ClaseLibro::Compras82, "CfgyConsultaRegCompras82",
         "Configuración y Consulta Registro de Compras NO DOMICILIADOS Formato 8.2 para el PLE", "PLECFG82", "080200",
         "12", "Compras NO DOMICILIADOS Formato 8.2 (PLE)", "Compras82", "Archivo del Registro para enviar al PLE",
         "Registro de Compras PLE Formato 8.2", {9, 10, 11, 15, 26, 27, 28, 29, 30}, 10, {8, 9, 10, 15, 26, 27, 28, 30},
         36, 27, false, false},
        {ClaseLibro::Compras83, "CfgyConsultaRegCompras83",
         "Configuración y Consulta Registro de Compras SIMPLIFICADO Formato 8.3 para el PLE", "PLECFG83", "080300",
         "13", "Compras Simplificado Formato 8.3 (PLE)", "Compras83", "Archivo del Registro para enviar al PLE",
         "Registro de Compras PLE Formato 8.3", {13, 14, 15, 16}, 17, {13, 14, 15, 16, 17}, 32, 31, false, false},
        {ClaseLibro::Ventas141, "CfgyConsultaRegVentas141",
         "Configuración y Consulta Registro de Ventas Formato 14.1 para el PLE", "PLECFG141", "140100", "14",
         "Ventas Formato 14.1 (PLE)", "Ventas141", "Archivo del Registro para enviar al PLE", "",
         {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27}, 25,
         {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}, 34, 34, true, true},
        {ClaseLibro::Ventas142, "CfgyConsultaRegVentas142",
         "Configuración y Consulta Registro de Ventas SIMPLIFICADO Formato 14.2 para el PLE", "PLECFG142", "140200",
         "15", "Ventas Formato 14.2 (PLE)", "Ventas142", "Archivo del Registro para enviar al PLE",
         "Registro de Ventas PLE Formato 14.2", {13, 14, 15, 16, 17, 19}, 17, {13, 14, 15, 16, 17}, 25, 25, false,
         false},
        // The journal has no column of the means of payment to mirror.
        {ClaseLibro::Diario51, "CfgyConsultaDiario51", "Configuración y Consulta Libro Diario Formato 5.1 para el PLE",
         "PLECFG51", "050100", "", "", "Diario51", "Archivo del Diario para enviar al PLE",
         "Libro Diario PLE Formato 5.1", {18, 19}, 18, {18, 19}, 21, -1, false, false},
    };
    return t;
}

const MiembroPLE& Miembro(ClaseLibro clase) {
    // The loop variable has to be a reference: with a copy, the returned reference would dangle.
    for (const MiembroPLE& m : MiembrosPLE())
        if (m.clase == clase) return m;
    throw std::logic_error("Libro electrónico sin ventana");
}

const MiembroPLE* MiembroDeVentana(const std::string& ventana) {
    // Compares the text with the entry's name, upper and lower case being distinct.
    for (const MiembroPLE& m : MiembrosPLE())
        if (ventana == m.ventana) return &m;
    return nullptr;
}

// The returned generator already has the session's year, month and databases. The period is handed
// over once, here, while ConsultaVista and NombreArchivoLibro read it from the session at each
// call, so they agree as long as the session's period stands. Addresses of the session's databases
// are passed, so the session has to outlive the generator.
std::unique_ptr<GeneradorLibro> CrearGenerador(ClaseLibro clase, shell::Sesion& s, common::RegistroPlugins& registro,
                                               common::FormatoAvance* formato) {
    if (clase == ClaseLibro::Diario51) {
        auto d = registro.Crear<plugins::GenerarDiario>("ZQ0GEDIR.GenerarDiario");
        if (!d) throw std::runtime_error("No está disponible el generador del Libro Diario.");
        d->tcAnoPro(s.AnoProceso);
        d->tcMesPro(s.MesProceso);
        d->tdbEmpresa(&s.BaseEmpresa);
        d->tdbWorkArea(&s.BaseTrabajo);
        // The journal generator also takes the account length, as text, and the progress window;
        // the registers' generator gets neither.
        d->tiLongCta(std::to_string(s.NivelesCuenta.LongitudCuenta));
        d->Formato(formato);
        return std::make_unique<GeneradorDiario>(std::move(d));
    }
    auto g = registro.Crear<plugins::GenerarRegistros>("ZQ0GEREG.GenerarRegistros");
    if (!g) throw std::runtime_error("No está disponible el generador de registros.");
    // In the order the generator takes them.
    g->tcAnoPro(s.AnoProceso);
    g->tcMesPro(s.MesProceso);
    g->tdbEmpresa(&s.BaseEmpresa);
    g->tdbWorkArea(&s.BaseTrabajo);
    return std::make_unique<GeneradorRegistros>(clase, std::move(g));
}

std::string RucDeSesion(const shell::Sesion& s) {
    // Trimmed before cutting: a trailing blank would otherwise take one of the 11 places and push
    // out the first digit.
    const std::string r = db::text::trim(s.RucEmpresa);
    return r.size() > 11 ? r.substr(r.size() - 11) : r;
}

std::string NombreArchivoLibro(const shell::Sesion& s, const MiembroPLE& m, std::int64_t lineas) {
    return common::ple::ArchivoPLE(RucDeSesion(s), s.AnoProceso, s.MesProceso, m.codigoLibro, lineas);
}

// Generar needs this count before it writes, because the file name depends on it.
std::int64_t LineasAEscribir(const grid::XArrayDB& a, const common::ple::LibroPLE& libro, int solo9) {
    if (solo9 == 0) return a.Count(1);
    if (solo9 != 1) return 0;
    const int estado = libro.CampoEstado();
    std::int64_t n = 0;
    // The state is compared after trimming, so "9 " counts too. An array too narrow to have the
    // state column gives 0 instead of reading past its last column.
    for (std::int32_t f = 0; f < a.Count(1); ++f)
        if (estado < a.Count(2) && db::text::trim(a.Value(f, estado).toText()) == "9") ++n;
    return n;
}

// Composes the select whose column order the grid, the totals and LeerVista rely on: row number
// first, then period, voucher and correlative, then the list from columnas.
std::string ConsultaVista(const MiembroPLE& m, const shell::Sesion& s, const std::string& tabla, bool rer,
                          const std::string& periodo) {
    // The month written is one less than the session's period: "01" gives "00", "05" gives "04"
    // and "14" gives "13". With year 2024 and period "05" the period column reads 20240400. A
    // `periodo` that does not start with a number makes std::stoi throw.
    const std::string mes = common::clsCadenas::PadLeft(std::to_string(std::stoi(periodo) - 1), 2, "0");
    const std::string letra = common::ple::LetraCorrelativo(periodo);
    // Format 14.1 takes the month from each row's Convenio field, so its rows can show different
    // periods; the other books repeat one constant.
    const std::string columnaPeriodo = m.clase == ClaseLibro::Ventas141
                                           ? "'" + s.AnoProceso + "' || Trim(Convenio) || '00'"
                                           : "'" + s.AnoProceso + mes + "00'";
    const bool diario = m.clase == ClaseLibro::Diario51;
    // The registers number their rows in `Base`, the journal in `Chain`, the number the book lines
    // carry too: both grids show the same row under the same number whatever order each is read in.
    const std::string numero = diario ? "Chain" : "Base";
    // The journal is tested first, so the RER flag cannot affect it. Under RER each register row
    // carries the fixed 'M-RER'; otherwise the period's letter is followed by at least five
    // digits, so a letter A and number 37 give 'A00037'.
    const std::string correlativo = diario  ? "'" + letra + "' || printf('%05d', Orden)"
                                    : rer   ? std::string("'M-RER'")
                                            : "'" + letra + "' || printf('%05d', Columna20)";
    std::string sql = "SELECT " + numero + ", " + columnaPeriodo + ", TipoNumero, " + correlativo;
    for (const std::string& c : columnas(m)) sql += ", " + c;
    sql += " FROM " + db::quoteName(tabla) + (diario ? " ORDER BY Chain" : " ORDER BY Base");
    return sql;
}

std::vector<grid::XArrayDB::Fila> LeerVista(db::Database& base, const std::string& sql) {
    std::vector<grid::XArrayDB::Fila> leidas;
    auto q = base.prepare(sql);
    // The column name decides the format, once per column before the rows are read: a name
    // starting with "m2_" gets two decimals, "m3_" three, and any other is passed on as plain
    // text.
    std::vector<int> decimales;
    for (int c = 0; c < q.columnCount(); ++c) {
        const std::string n = db::text::lower(q.columnName(c));
        decimales.push_back(n.rfind("m2_", 0) == 0 ? 2 : n.rfind("m3_", 0) == 0 ? 3 : 0);
    }
    while (q.step()) {
        grid::XArrayDB::Fila f;
        for (int c = 0; c < q.columnCount(); ++c) {
            const Value v = q.column(c);
            if (c == 0) {
                // The row number stays an integer, the one value of a row that is not turned into
                // text.
                f.push_back(Value(v.toInt()));
            } else if (v.isNull()) {
                // Tested before the amounts, so a missing amount shows as blank and not as 0.00.
                f.push_back(Value(std::string()));
            } else if (decimales[static_cast<std::size_t>(c)] > 0) {
                // A currency column read through an expression comes as its stored ten-thousandths.
                const db::Currency m = v.kind() == Value::Kind::Currency ? v.toCurrency()
                                       : v.kind() == Value::Kind::Integer ? db::Currency::fromRaw(v.toInt())
                                                                           : db::Currency::fromDouble(v.toDouble());
                // A stored integer 12345000 is 1234.5 and shows as "1,234.50" in an "m2_" column;
                // a rate stored as 37500 shows as "3.750" in an "m3_" column.
                f.push_back(Value(m.format(decimales[static_cast<std::size_t>(c)] == 2 ? "###,###,###,##0.00" : "##0.000")));
            } else {
                f.push_back(Value(v.toText()));
            }
        }
        leidas.push_back(std::move(f));
    }
    return leidas;
}

// The members are initialised in the order the class declares them, and libro_ is looked up with
// the code in m_, so m_ has to stay declared before it.
LibroElectronico::LibroElectronico(shell::Sesion& s, ClaseLibro clase, common::RegistroPlugins& registro,
                                   common::FormatoAvance* formato)
    : s_(s), m_(Miembro(clase)), libro_(common::ple::BuscarLibroPLE(m_.codigoLibro)) {
    // Both checks come before the first use of these pointers; the rest of the class uses libro_
    // without testing it again.
    if (!libro_) throw std::logic_error(std::string("Libro electrónico desconocido: ") + m_.codigoLibro);
    if (!s_.GestorBases) throw std::logic_error("Sin gestor de bases de datos");
    generador_ = CrearGenerador(clase, s_, registro, formato);
    plugins::Archivodb& g = *s_.GestorBases;
    const int largo = s_.NivelesCuenta.LongitudCuenta;
    cfFile_ = g.FileTemp(s_.BaseTrabajo);
    // The journal gets just a table name: no structure is copied for it, cfFileResumen_ stays
    // empty and rer_ stays false.
    if (clase != ClaseLibro::Diario51) {
        if (!g.CopyStruct(s_.BaseSistemaLocal, s_.BaseTrabajo, "xCtbCompras", cfFile_, false, largo))
            throw std::runtime_error("No se pudo crear la tabla de trabajo del registro.");
        cfFileResumen_ = g.FileTemp(s_.BaseTrabajo);
        if (!g.CopyStruct(s_.BaseSistemaLocal, s_.BaseTrabajo, "xCtbResumen", cfFileResumen_, false, largo))
            throw std::runtime_error("No se pudo crear la tabla de trabajo del registro.");
        const auto v = s_.BaseEmpresa.scalar("SELECT EnRER FROM xCtbEmp");
        // A company table without rows, a NULL or any value other than 1 leaves the flag off.
        rer_ = v && !v->isNull() && v->toInt() == 1;
    }
}

LibroElectronico::~LibroElectronico() = default;

// Works on new arrays and puts them in place at the end, so an exception on the way leaves the
// earlier lines, view and row count untouched. Since the shared pointers are replaced, whoever
// holds the old ones still sees the old arrays and has to take the new ones. The view has no total
// row yet when this returns.
std::int64_t LibroElectronico::PrepararReporte(bool anterior) {
    std::int64_t n = 0;
    if (anterior) {
        // Skips the preparation, so the rows already in the work table are kept and just counted.
        const auto v = s_.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(cfFile_));
        n = v && !v->isNull() ? v->toInt() : 0;
    } else {
        n = generador_->Preparar(cfFile_, cfFileResumen_);
    }
    auto lineas = std::make_shared<grid::XArrayDB>();
    auto filas = std::make_shared<grid::XArrayDB>();
    if (n > 0) {
        // Exactly the book's fields after the row's number.
        lineas->ReDim(static_cast<std::int32_t>(n), libro_->CantidadCampos() + 1);
        generador_->Llenar(*lineas, cfFile_, rer_);
        filas->LoadRows(LeerVista(s_.BaseTrabajo, ConsultaVista(m_, s_, cfFile_, rer_, s_.MesProceso)));
    }
    // A build without rows shows none: the lines of an earlier build never reach a file.
    aLibro = std::move(lineas);
    vista = std::move(filas);
    filas_ = n;
    return n;
}

// Can be called repeatedly: the earlier total row is removed first, so it is neither doubled nor
// added into the new sums.
void LibroElectronico::SortAndShow() {
    grid::XArrayDB& v = *vista;
    // The total row stands after the register's rows.
    while (v.Count(1) > filas_ && v.Count(1) > 0) v.DeleteRows(v.Count(1) - 1);
    if (filas_ <= 0 || v.Count(1) == 0) return;
    // Starts as empty text in every column, column 0 included, so the total row carries no row
    // number.
    grid::XArrayDB::Fila total(static_cast<std::size_t>(v.Count(2)), Value(std::string()));
    for (int c : m_.totales) {
        if (c >= v.Count(2)) continue;
        db::Currency suma;
        for (std::int32_t f = 0; f < v.Count(1); ++f) {
            std::string t;
            // The cells hold formatted text, so the thousands separators go before parsing:
            // "1,234.50" is read as 1234.50. Blank cells and text that is no amount add nothing.
            for (char ch : v.Value(f, c).toText())
                if (ch != ',') t += ch;
            if (const auto i = db::Currency::parse(db::text::trim(t))) suma += *i;
        }
        total[static_cast<std::size_t>(c)] = Value(suma.format("###,###,###,##0.00"));
    }
    v.InsertRow(v.Count(1), std::move(total));
}

LibroElectronico::Archivo LibroElectronico::Generar(const std::filesystem::path& carpeta, int solo9) {
    Archivo a;
    // The same solo9 goes into the count and the write, so name and content match. With solo9 1
    // and no line in state 9 the count is 0, and the name carries the indicator for an empty book.
    a.ruta = carpeta / NombreArchivoLibro(s_, m_, LineasAEscribir(*aLibro, *libro_, solo9));
    const auto r = generador_->Imprimir(a.ruta, *aLibro, solo9);
    // Reports the generator's own count of lines written, not the one used for the name.
    a.lineas = r.lineas;
    a.sinEquivalente = r.sinEquivalente;
    return a;
}

std::int64_t LibroElectronico::Cargar(const std::filesystem::path& archivo) {
    // Loads into a copy, which replaces the lines once the generator has returned; if it throws,
    // aLibro is unchanged. The view and filas_ are not touched, so they still describe the last
    // build.
    auto nuevo = std::make_shared<grid::XArrayDB>(*aLibro);
    // After a build without rows the array has no columns yet, so it is widened to the row number
    // plus the book's fields; its rows are kept.
    if (nuevo->Count(2) < libro_->CantidadCampos() + 1) nuevo->ReDim(nuevo->Count(1), libro_->CantidadCampos() + 1);
    const std::int64_t n = generador_->Cargar(archivo, *nuevo);
    aLibro = std::move(nuevo);
    return n;
}

} // namespace vorlan::ebooks
