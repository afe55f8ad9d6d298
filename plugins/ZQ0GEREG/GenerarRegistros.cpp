#include "GenerarRegistros.h"

#include <stdexcept>

#include "FilasRegistro.h"
#include "db/currency.h"
#include "db/text.h"
#include "ple/ArchivoPLE.h"
#include "ple/TextoPLE.h"
#include "registers/ValoresLinea.h"

namespace vorlan::plugins {

namespace {

const common::ple::LibroPLE& Libro(const std::string& codigo) {
    const auto* libro = common::ple::BuscarLibroPLE(codigo);
    if (!libro) throw std::invalid_argument("Libro electrónico desconocido: " + codigo);
    return *libro;
}

} // namespace

GenerarRegistros::Resultado GenerarRegistros::ImprimirDesdeArray(const std::filesystem::path& gPrint_File,
                                                                 const grid::XArrayDB& aResultado,
                                                                 const std::string& codigoLibro, int Solo9) {
    const auto r = common::ple::ImprimirDesdeArray(gPrint_File, aResultado, Libro(codigoLibro), Solo9);
    return {r.lineas, r.sinEquivalente};
}

std::int64_t GenerarRegistros::LoadFileTxt(const std::filesystem::path& cFileName, grid::XArrayDB& aResultado,
                                           const std::string& codigoLibro) {
    return common::ple::LoadFileTxt(cFileName, aResultado, Libro(codigoLibro));
}

void registrarZQ0GEREG(common::RegistroPlugins& registro) {
    registro.Registrar("ZQ0GEREG.GenerarRegistros", [] { return std::make_unique<GenerarRegistros>(); });
}

namespace gereg {

TablasPeriodo TablasDelPeriodo(const db::Database* empresa, const db::Database* trabajo, const std::string& ano,
                               const std::string& mes) {
    if (!empresa || !empresa->isOpen()) throw std::logic_error("Base de datos de la empresa no asignada.");
    if (!trabajo || !trabajo->isOpen()) throw std::logic_error("Base de datos de trabajo no asignada.");
    // Both throw std::invalid_argument for a year or period that is not one.
    (void)common::ple::FechasDelPeriodo(ano, mes);
    return {"Au" + ano, "Tr" + mes + ano, "SN" + ano, "SE" + ano, "Pl" + ano};
}

std::string TablaDeTrabajo(db::Database& base, const std::string& nombre, std::string_view schema) {
    if (!db::isValidName(nombre) || !base.hasTable(nombre, schema))
        throw db::DbError(db::jet::TableNotFound, "No se encuentra la tabla de trabajo '" + nombre + "'.");
    return db::quoteName(nombre);
}

int LongitudCuenta(db::Database& empresa, const std::string& pl) {
    if (!db::isValidName(pl) || !empresa.hasTable(pl))
        throw db::DbError(db::jet::TableNotFound, "No se encuentra el plan de cuentas '" + pl + "'.");
    const auto v = empresa.scalar("SELECT MAX(LENGTH(TRIM(Cuenta))) FROM " + db::quoteName(pl));
    const std::int64_t n = v && !v->isNull() ? v->toInt() : 0;
    if (n < 1 || n > 100) throw std::runtime_error("El plan de cuentas '" + pl + "' no tiene cuentas.");
    return static_cast<int>(n);
}

std::string FechaLibro(const db::Value& v) {
    const auto f = common::registros::fecha(v);
    return f ? f->format("dd/mm/yyyy") : std::string("01/01/0001");
}

std::string MontoLibro(const db::Value& v) { return common::registros::importe(v).format("0.00"); }
std::string CambioLibro(const db::Value& v) { return common::registros::importe(v).format("0.000"); }

std::string Correlativo(std::int64_t n, int digitos) {
    std::string t = std::to_string(n < 0 ? -n : n);
    if (static_cast<int>(t.size()) < digitos) t.insert(0, static_cast<std::size_t>(digitos) - t.size(), '0');
    return n < 0 ? "-" + t : t;
}

std::string LetraCorrelativo(const std::string& mes) {
    if (mes == "01") return "A";
    if (mes == "14") return "C";
    return "M";
}

} // namespace gereg

} // namespace vorlan::plugins
