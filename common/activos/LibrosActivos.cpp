#include "LibrosActivos.h"

#include <optional>
#include <stdexcept>

#include <QString>

#include "clsCadenas.h"
#include "db/database.h"
#include "db/text.h"
#include "ple/ArchivoPLE.h"
#include "ple/EstructurasPLE.h"
#include "ple/RevisionPLE.h"

namespace vorlan::common::activos {

namespace {

using db::Value;

constexpr const char* kImporte = "########0.00";
// The published default for "no date".
constexpr const char* kSinFecha = "01/01/0001";

std::string Texto(const Value& v) {
    const Value c = clsCadenas::LeerCampo(v);
    return c.isNull() ? std::string() : c.toText();
}

std::string Importe(db::Currency c, bool signoCambiado = false) {
    if (signoCambiado) c = -c;
    return c.format(kImporte);
}

std::string Fecha(const Value& v) {
    if (v.isNull()) return kSinFecha;
    const auto d = v.kind() == Value::Kind::Date ? std::optional<db::Date>(v.toDate()) : db::Date::parse(v.toText());
    if (!d || d->isEmptyDate()) return kSinFecha;
    return d->display();
}

std::string Entero(const Value& v) {
    return v.isNull() ? std::string("0") : std::to_string(v.toInt());
}

// The first `n` characters (not bytes) of a text.
std::string Primeros(const std::string& t, int n) {
    return QString::fromStdString(t).left(n).toStdString();
}

// Brand, model and series: "-" when empty, else the first 20 characters with "/" turned to "-".
std::string Descripcion(const std::string& t) {
    const std::string v = db::text::trim(t);
    if (v.empty()) return "-";
    std::string r = Primeros(v, 20);
    for (char& c : r)
        if (c == '/') c = '-';
    return r;
}

// The asset's voucher as field 2 reads it: year, month of two digits, kind, number.
std::string Voucher(const std::string& ano, const Value& mes, const std::string& tipo, const std::string& numero) {
    const std::string m = Texto(mes);
    return ano + clsCadenas::PadLeft(m.empty() ? std::string("0") : m, 2, "0") + tipo + numero;
}

} // namespace

std::vector<std::vector<std::string>> RegistrosLibroActivos(db::Database& trabajo, const TablasLibroActivos& t,
                                                            const std::string& ano, const std::string& periodo,
                                                            LibroActivos libro) {
    for (const auto* n : {&t.maestro, &t.registro, &t.plan})
        if (!db::isValidName(*n)) throw std::invalid_argument("Tabla de trabajo no válida: " + *n);
    auto q = trabajo.prepare(
        "SELECT Ac.Codigo, Ac.Codigo_Sunat, Ac.TipoActivoRevaluacion, Ac.Situacion, Ac.Nombre, Ac.Marca, Ac.Modelo, "
        "Ac.Serie, Ac.Fecha_de_Adquisicion, Ac.FDepreciacion_Inicial, Ac.Porc_Depreciacion, Ac.Mes_Voucher, "
        "Ac.Ano_Voucher, Ac.Tipo_de_Voucher, Ac.Nro_Voucher, Ac.Contrato_Leasing, Ac.Fecha_Leasing, "
        "Ac.Cuotas_Leasing, Ac.Precio, x.Cuenta, x.Saldo_Inicial, x.Adquisiciones, x.Mejoras, x.Retiros, "
        "x.Otros_Ajustes, x.Dep_Acum_Eje_Ant, x.Dep_Del_Ejercicio, x.Dep_Del_Ejerc_Retiros, "
        "x.Dep_Del_Ejerc_Otros_Ajust, x.Columna36, x.Ano, x.Mes FROM " +
        db::quoteName(t.maestro) + " AS Ac INNER JOIN " + db::quoteName(t.registro) +
        " AS x ON Ac.Codigo = x.Codigo AND Ac.Tipo = x.Tipo AND Ac.Numero = x.Numero INNER JOIN " +
        db::quoteName(t.plan) + " AS Pl ON x.Cuenta = Pl.Cuenta ORDER BY x.Cuenta, x.Codigo, x.Tipo, x.Numero");
    std::vector<std::vector<std::string>> filas;
    const int mes = ple::MesDelLibro(periodo);
    const std::string campo1 =
        libro == LibroActivos::Registro71 ? ano + (mes < 10 ? "0" : "") + std::to_string(mes) + "00" : ano + "0000";
    int n = 0;
    while (q.step()) {
        ++n;
        const auto c = [&](int i) { return q.column(i); };
        std::vector<std::string> f{std::to_string(n), campo1};
        if (libro == LibroActivos::Registro71) {
            const auto situacion = c(3).isNull() ? 0 : c(3).toInt();
            f.push_back(Voucher(Texto(c(12)), c(11), Texto(c(13)), Texto(c(14))));
            f.push_back("M" + clsCadenas::PadLeft(std::to_string(n), 5, "0"));
            f.push_back("9");
            f.push_back(Texto(c(0)));
            // The catalogue of the asset's code: none without a code (the published rules refuse
            // any other value then), the UNSPSC of eight digits or else the GS1 (GTIN).
            const std::string catalogo = db::text::trim(Texto(c(1)));
            f.push_back(catalogo.empty() ? std::string() : catalogo.size() == 8 ? std::string("1") : std::string("3"));
            f.push_back(catalogo);
            f.push_back(std::to_string((c(2).isNull() ? 0 : c(2).toInt()) + 1));
            f.push_back(Texto(c(19)));
            f.push_back(situacion == 0 ? std::string("9") : std::to_string(situacion));
            f.push_back(Primeros(Texto(c(4)), 40));
            f.push_back(Descripcion(Texto(c(5))));
            f.push_back(Descripcion(Texto(c(6))));
            f.push_back(Descripcion(Texto(c(7))));
            for (int i = 20; i <= 24; ++i) f.push_back(Importe(q.columnCurrency(i)));
            for (int i = 0; i < 4; ++i) f.push_back("0.00");
            f.push_back(Fecha(c(8)));
            f.push_back(Fecha(c(9)));
            f.push_back("1");
            f.push_back("SN");
            f.push_back(db::Currency::fromDouble(c(10).isNull() ? 0.0 : c(10).toDouble()).format("##0.00"));
            for (int i = 25; i <= 28; ++i) f.push_back(Importe(q.columnCurrency(i), true));
            for (int i = 0; i < 4; ++i) f.push_back("0.00");
            f.push_back(Entero(c(29)));
        } else {
            f.push_back(Voucher(Texto(c(30)), c(31), Texto(c(13)), Texto(c(14))));
            f.push_back("M000001");
            f.push_back("9");
            f.push_back(Texto(c(15)));
            f.push_back(Fecha(c(16)));
            f.push_back(Texto(c(0)));
            f.push_back(Fecha(c(8)));
            f.push_back(Entero(c(17)));
            f.push_back(Importe(q.columnCurrency(18)));
            f.push_back(Entero(c(29)));
        }
        filas.push_back(std::move(f));
    }
    return filas;
}

namespace {

ple::ResultadoEscritura Escribir(db::Database& trabajo, const TablasLibroActivos& t, const std::string& ano,
                                 const std::string& periodo, const std::filesystem::path& archivo, LibroActivos libro,
                                 const char* codigo) {
    const auto* estructura = ple::BuscarLibroPLE(codigo);
    if (!estructura) throw std::logic_error(std::string("Sin estructura del libro ") + codigo + ".");
    ple::EscritorPLE escritor(*estructura);
    for (const auto& f : RegistrosLibroActivos(trabajo, t, ano, periodo, libro)) escritor.Registro(f);
    return escritor.Escribir(archivo);
}

} // namespace

ple::ResultadoEscritura GenerarLibroActivosFijos(db::Database& trabajo, const TablasLibroActivos& tablas,
                                                 const std::string& ano, const std::string& periodo,
                                                 const std::filesystem::path& archivo) {
    return Escribir(trabajo, tablas, ano, periodo, archivo, LibroActivos::Registro71, "070100");
}

ple::ResultadoEscritura GenerarLibroActivosDetalle(db::Database& trabajo, const TablasLibroActivos& tablas,
                                                   const std::string& ano, const std::string& periodo,
                                                   const std::filesystem::path& archivo) {
    return Escribir(trabajo, tablas, ano, periodo, archivo, LibroActivos::Arrendamiento74, "070400");
}

} // namespace vorlan::common::activos
