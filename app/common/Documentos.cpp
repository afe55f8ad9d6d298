/*
 * Looks for a journal line's document among the vouchers already booked and lets the user decide
 * on each find. DocumentoDuplicado trims the seven search values once and walks the period tables,
 * newest first in the processing year and oldest first in the year before. buscar answers the
 * first voucher key of one table, and preguntar turns it into a question; the walk stops at the
 * first refusal and otherwise goes on to the next table.
 */
#include "common/Documentos.h"

#include "NombresTablas.h"
#include "clsCadenas.h"
#include "common/Mensajes.h"
#include "db/database.h"
#include "db/text.h"
#include "session/Sesion.h"

namespace vorlan::app {

namespace {

using common::clsCadenas;

// The period as two digits, the form the table names take: 3 gives "03", 13 stays "13".
std::string periodo(int p) { return clsCadenas::PadLeft(std::to_string(p), 2, "0"); }

// The voucher key of the first line of the table with the document, or "".
std::string buscar(db::Database& base, const std::string& tabla, const std::vector<db::Value>& valores) {
    // The table name is joined into the text because a name cannot be bound; the seven values are
    // bound in the order of the question marks, so `valores` must keep that order.
    auto r = base.scalar("SELECT TipoNumero FROM " + tabla +
                             " WHERE Cuenta = ? AND Auxiliar = ? AND Tipo_Documento = ? AND Serie_Documento = ? "
                             "AND Numero_Documento = ? AND Debe = ? AND Haber = ? LIMIT 1",
                         {valores[0], valores[1], valores[2], valores[3], valores[4], valores[5], valores[6]});
    return (r && !r->isNull()) ? r->toText() : std::string();
}

// True when the user declines to book the document again.
bool preguntar(const std::string& tipoNumero, int p, const std::string& ano) {
    const std::string tipo = tipoNumero.substr(0, 3);
    // substr throws when it starts beyond the end, so a key shorter than three characters gets an
    // empty number. A key "ABC0012" splits into "ABC" and "0012".
    const std::string numero = tipoNumero.size() > 3 ? tipoNumero.substr(3) : std::string();
    // Period 1 is the opening, so the month is the period less one: period 8 is month 7, July.
    return !MsgQuestion("Documento ya se encuentra ingresado en el Voucher " + tipo + " Nro." + numero + "\n Mes de " +
                        clsCadenas::NombreMes(p - 1) + " Año " + ano + "\n¿ Desea volverlo a registrar ?");
}

} // namespace

bool DocumentoDuplicado(shell::Sesion& s, std::string& cuenta, std::string& auxiliar, const std::string& tipoDocumento,
                        const std::string& serie, const std::string& numero, db::Currency debe, db::Currency haber) {
    cuenta = db::text::trim(cuenta);
    auxiliar = db::text::trim(auxiliar);
    const std::vector<db::Value> valores{db::Value(cuenta),
                                         db::Value(auxiliar),
                                         db::Value(db::text::trim(tipoDocumento)),
                                         db::Value(db::text::trim(serie)),
                                         db::Value(db::text::trim(numero)),
                                         db::Value(debe),
                                         db::Value(haber)};
    common::NombreTablaMes("Tr", s.MesProceso, s.AnoProceso);   // a period and year of the right form, or an error
    const int mes = std::stoi(s.MesProceso);
    // With period 3 this searches 3, 2 and 1. Agreeing to one find does not end the search, so the
    // user may be asked once per table.
    for (int p = mes; p >= 1; --p) {
        const std::string encontrado = buscar(s.BaseEmpresa, common::NombreTablaMes("Tr", periodo(p), s.AnoProceso), valores);
        if (!encontrado.empty() && preguntar(encontrado, p, s.AnoProceso)) return true;
    }
    const std::string anterior = std::to_string(std::stoi(s.AnoProceso) - 1);
    for (int p = 8; p <= 13; ++p) {
        const std::string tabla = common::NombreTablaMes("Tr", periodo(p), anterior);
        if (!s.BaseEmpresa.hasTable(tabla)) continue;
        const std::string encontrado = buscar(s.BaseEmpresa, tabla, valores);
        if (!encontrado.empty() && preguntar(encontrado, p, anterior)) return true;
    }
    return false;
}

} // namespace vorlan::app
