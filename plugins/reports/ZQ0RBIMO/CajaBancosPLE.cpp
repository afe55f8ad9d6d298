// The electronic books 1.1 (cash) and 1.2 (bank current accounts): one record per journal line of
// the book's accounts in every period the monthly book holds (January the opening's and January's,
// December December's and the closing's), whichever of them the session is in. Each line is
// copied into a work table of the work database with what the book writes of it worked out here:
// the journal's operation code and correlative of the line (as the journal book writes them), the
// published code of its means of payment and the payee the voucher names.
#include <stdexcept>

#include "LibrosPLE.h"
#include "ObraInventario.h"
#include "common/NombresTablas.h"
#include "db/text.h"
#include "ple/ArchivoPLE.h"
#include "ple/RevisionPLE.h"

namespace vorlan::plugins::libros {

namespace {

db::FieldDef Campo(const char* nombre, db::FieldType tipo = db::FieldType::Text, int largo = 255) {
    db::FieldDef f;
    f.name = nombre;
    f.type = tipo;
    f.size = tipo == db::FieldType::Text ? largo : 0;
    return f;
}

// The work table of the book's lines, in the order they are written (Fila).
db::TableDef TablaLineas(const std::string& nombre) {
    using T = db::FieldType;
    db::TableDef d;
    d.name = nombre;
    d.fields = {Campo("Fila", T::Long),          Campo("Cuenta", T::Text, 20),     Campo("Cuo", T::Text, 40),
                Campo("Correlativo", T::Text, 10), Campo("Moneda", T::Text, 1),    Campo("Tipo_Documento", T::Text, 2),
                Campo("Numero_Documento"),        Campo("Fecha_Documento", T::Date), Campo("Fecha_Operacion", T::Date),
                Campo("Detalle"),                 Campo("DebeMN", T::Currency),      Campo("HaberMN", T::Currency),
                Campo("Medio_de_Pago", T::Text, 6), Campo("Tipo_Identidad", T::Text, 1), Campo("Numero_Identidad", T::Text, 15),
                Campo("Nombre")};
    return d;
}

std::string TextoColumna(const db::Statement& q, int i) { return q.isNull(i) ? std::string() : q.columnText(i); }

} // namespace

PreparacionPLE PrepararCajaBancos(const ContextoPLE& c, int iReporte) {
    const auto& s = c.sesion;
    const bool bancos = iReporte == 1012;
    const std::string &tLineas = c.TablaTrabajo(1), &tBancos = c.TablaTrabajo(3);
    const ContextoLibro lc{s, c.gestor, c.tablas, {}};
    ObraInventario obra(lc);
    db::Database& e = obra.empresa();
    auto tx = obra.Escritura();
    obra.Crear(TablaLineas(tLineas));
    obra.Crear("xCtbBan", tBancos);
    obra.Copiar(c.tablas.Ba, tBancos);

    // Cash 10 to 103, banks 104 to 109, at the chart's length.
    const std::string desde = CuentaDesde(bancos ? "104" : "10", s.tiLongCta);
    const std::string hasta = CuentaHasta(bancos ? "109" : "103", s.tiLongCta);
    auto alta = e.prepare("INSERT INTO " + obra.Trabajo(tLineas) +
                          " (Fila, Cuenta, Cuo, Correlativo, Moneda, Tipo_Documento, Numero_Documento, Fecha_Documento,"
                          " Fecha_Operacion, Detalle, DebeMN, HaberMN, Medio_de_Pago, Tipo_Identidad, Numero_Identidad,"
                          " Nombre) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)");
    // The published code (table 1) of a means of payment as the program keeps it (the code table
    // "MP", "000007"): its abbreviation; a code without one as it is kept.
    auto medio = e.prepare("SELECT Abreviatura FROM " + obra.Empresa(c.tablas.Gr) +
                           " WHERE Prefijo = 'MP' AND trim(Codigo) = ?1");
    const auto medioPublicado = [&](const std::string& guardado) {
        const std::string m = db::text::trim(guardado);
        if (m.empty()) return m;
        medio.reset();
        medio.bind(1, db::Value(m));
        std::string publicado = medio.step() && !medio.isNull(0) ? db::text::trim(medio.columnText(0)) : std::string();
        medio.reset();
        return publicado.empty() ? m : publicado;
    };
    auto auxiliar = e.prepare("SELECT Tipo_Documento, RUC, Nombre FROM " + obra.Empresa(c.tablas.Au) +
                              " WHERE Auxiliar = ?1");
    std::int64_t fila = 0;
    // The bank lines without a means of payment, which the book writes as "999" (others).
    std::vector<std::string> sinMedio;
    for (const std::string& periodo : common::ple::PeriodosDelLibro(s.tcMesPro)) {
        const std::string tr = common::NombreTablaMes("Tr", periodo, s.tcAnoPro);
        if (!db::isValidName(tr) || !e.hasTable(tr)) continue;
        const std::string t = obra.Empresa(tr);
        // The payee of a bank line: the line's own auxiliary, else the one auxiliary the other
        // lines of its voucher name (none when they name none or several). The cash book prints none.
        const std::string beneficiario =
            bancos ? "CASE WHEN trim(COALESCE(Tr.Auxiliar, '')) <> '' THEN Tr.Auxiliar ELSE (SELECT CASE WHEN "
                     "COUNT(DISTINCT trim(o.Auxiliar)) = 1 THEN MAX(o.Auxiliar) END FROM " + t +
                         " o WHERE o.TipoNumero = Tr.TipoNumero AND trim(COALESCE(o.Auxiliar, '')) <> '') END"
                   : std::string("NULL");
        auto q = e.prepare(
            "SELECT Tr.Cuenta, Tr.Tipo, Tr.Numero, Tr.Orden, Tr.Moneda, Tr.Tipo_Documento, Tr.Numero_Documento, "
            "Tr.Fecha_Documento, Tr.Fecha_Operacion, Tr.Detalle, Tr.DebeMN, Tr.HaberMN, Tr.Medio_de_Pago, " +
            beneficiario + " FROM " + t + " Tr WHERE Tr.Cuenta >= ?1 AND Tr.Cuenta <= ?2 ORDER BY Tr.Cuenta, Tr.Fecha_Documento, Tr.Numero_Documento, "
            "Tr.TipoNumero, Tr.Orden");
        q.bindAll({db::Value(desde), db::Value(hasta)});
        while (q.step()) {
            std::string tipoIdentidad, numero, nombre;
            if (bancos && !q.isNull(13)) {
                auxiliar.reset();
                auxiliar.bind(1, q.column(13));
                if (auxiliar.step()) {
                    numero = db::text::trim(TextoColumna(auxiliar, 1));
                    tipoIdentidad = common::ple::TipoIdentidadPLE(TextoColumna(auxiliar, 0), numero);
                    nombre = db::text::trim(TextoColumna(auxiliar, 2));
                }
                auxiliar.reset();
            }
            const std::string tipo = db::text::trim(TextoColumna(q, 1)), voucher = db::text::trim(TextoColumna(q, 2));
            const std::string cuo = common::ple::CodigoOperacion(periodo, tipo, voucher);
            const std::string correlativo = common::ple::CorrelativoLinea(periodo, q.columnInt(3));
            const std::string medioLinea = medioPublicado(TextoColumna(q, 12));
            if (bancos && medioLinea.empty())
                sinMedio.push_back(cuo + " " + correlativo + " (" + common::ple::NombreVoucherPLE(periodo, tipo, voucher) + ")");
            alta.reset();
            alta.bindAll({db::Value(++fila), db::Value(db::text::trim(TextoColumna(q, 0))), db::Value(cuo),
                          db::Value(correlativo), q.column(4), q.column(5), q.column(6), q.column(7), q.column(8),
                          q.column(9), q.column(10), q.column(11), db::Value(medioLinea), db::Value(tipoIdentidad),
                          db::Value(numero), db::Value(nombre)});
            alta.run();
        }
    }
    alta.reset();
    if (bancos) {
        // A bank whose account number is missing leaves field 5 of every line of it empty: the book
        // is refused once for the bank, named with where its number is filled in.
        std::vector<common::ple::FallaRegistro> sinNumero;
        auto q = e.prepare("SELECT l.Cuenta, MAX(b.Codigo), MAX(b.Nombre), COUNT(*) FROM " + obra.Trabajo(tLineas) +
                           " l LEFT JOIN " + obra.Trabajo(tBancos) +
                           " b ON b.Cuenta = l.Cuenta GROUP BY l.Cuenta HAVING trim(COALESCE(MAX(b.Numero_de_Cuenta), '')) = '' "
                           "ORDER BY l.Cuenta");
        while (q.step()) {
            const std::string cuenta = db::text::trim(TextoColumna(q, 0));
            const std::string codigo = db::text::trim(TextoColumna(q, 1)), nombre = db::text::trim(TextoColumna(q, 2));
            const std::int64_t lineas = q.columnInt(3);
            const std::string banco = codigo.empty() ? "Cuenta " + cuenta + " sin banco en el maestro de Bancos"
                                                     : "Banco " + codigo + " " + nombre + " (cuenta " + cuenta + ")";
            sinNumero.push_back({banco + ", " + std::to_string(lineas) + (lineas == 1 ? " línea" : " líneas"),
                                 {5, "", codigo.empty() ? "regístrelo con su número de cuenta en el maestro de Bancos."
                                                        : "sin número de cuenta: complételo en el maestro de Bancos "
                                                          "(Número de Cuenta)."}});
        }
        q.reset();
        if (!sinNumero.empty()) throw common::ple::LibroNoValido("010200", std::move(sinNumero));
    }
    PreparacionPLE r;
    r.datos = "Dmm";
    r.filas = fila;
    tx.commit();
    if (!sinMedio.empty()) {
        constexpr std::size_t kNombradas = 10;
        std::string t = "Libro 1.2: " + std::to_string(sinMedio.size()) +
                        (sinMedio.size() == 1 ? " línea de bancos sin medio de pago se escribió"
                                              : " líneas de bancos sin medio de pago se escribieron") +
                        " con el código 999 (otros): ";
        for (std::size_t i = 0; i < sinMedio.size() && i < kNombradas; ++i) t += (i > 0 ? ", " : "") + sinMedio[i];
        if (sinMedio.size() > kNombradas) t += " y " + std::to_string(sinMedio.size() - kNombradas) + " más";
        r.avisos.push_back(t + ".");
    }
    r.reporte.archivo = bancos ? "Formato1_2LE.rpt" : "Formato1_1LE.rpt";
    ParametrosPeriodoPLE(s, false, r.reporte);
    r.reporte.tablas = {{"Tr", tLineas}};
    if (bancos) r.reporte.tablas.emplace_back("Ba", tBancos);
    return r;
}

} // namespace vorlan::plugins::libros
