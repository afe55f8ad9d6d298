/*
 * Picks and confirms voucher numbers with SQL over a month's journal table, and keeps two
 * per-period states: the lock read from xCtbCierres and the verification stamp. A number is
 * proposed by SiguienteNumero and checked again by ConfirmarNumero; both build their query on
 * CondicionSecuencia, so they look at the same sequence. Nothing is held in memory between calls,
 * so an answer is only as firm as the transaction the caller runs it in.
 */
#include "Numeracion.h"

#include <algorithm>
#include <stdexcept>

#include "common/Codigos.h"
#include "common/clsCadenas.h"
#include "db/error.h"
#include "db/text.h"

namespace vorlan::asientos {

using db::Value;

// The text holds one placeholder or none, so a caller must branch on TipoCompra in the same way
// when it binds; a type bound for a purchase condition would have no place to go.
std::string CondicionSecuencia(const std::string& tipo) {
    return TipoCompra(tipo) ? "Tipo >= '6' AND Tipo < '7' AND Tipo LIKE '6%'" : "Tipo = ?";
}

std::string SiguienteNumero(db::Database& base, const std::string& archivoTrMes, const std::string& tipo) {
    const std::string sql = "SELECT MAX(Numero) FROM " + db::quoteName(archivoTrMes) + " WHERE " + CondicionSecuencia(tipo);
    if (TipoCompra(tipo)) return common::BuscaNumero(base, sql, 6);
    return common::BuscaNumero(base, sql, {Value(tipo)}, 6);
}

std::string ConfirmarNumero(db::Database& base, const std::string& archivoTrMes, const std::string& tipo,
                            const std::string& propuesto) {
    // Taken by any type of the sequence: a 601 may not take the number of a 600 made meanwhile.
    const std::string sql = "SELECT COUNT(*) FROM " + db::quoteName(archivoTrMes) + " WHERE " +
                            CondicionSecuencia(tipo) + " AND Numero = ?";
    // The type is bound before the number because the condition stands first in the text. If a 600
    // already carries the proposed 000005, a 601 counts one line here and takes a new number.
    const auto usado = TipoCompra(tipo) ? base.scalar(sql, {Value(propuesto)})
                                        : base.scalar(sql, {Value(tipo), Value(propuesto)});
    if (usado && usado->toInt() > 0) return SiguienteNumero(base, archivoTrMes, tipo);
    return propuesto;
}

std::string ColumnaBloqueo(const std::string& mes) {
    const std::string t = db::text::trim(mes);
    const bool digitos = !t.empty() && t.size() <= 4 && std::all_of(t.begin(), t.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    // At most four digits get here, so stoi cannot overflow; any other text becomes 0 and fails
    // the range test below. "4" and "0004" both give period 4, name index 3.
    const int p = digitos ? std::stoi(t) : 0;
    if (p < 1 || p > 14) throw std::invalid_argument("Periodo no válido: " + mes);
    std::string c = common::clsCadenas::NombreMes(p - 1);
    if (!db::isValidName(c)) throw std::invalid_argument("Periodo no válido: " + mes);
    return c;
}

int LeerBloqueo(db::Database& db, const std::string& ano, const std::string& mes) {
    // A blank month reads as unlocked here, before ColumnaBloqueo, which would throw for it; other
    // malformed months still throw.
    if (!db.isOpen() || !db.hasTable("xCtbCierres") || db::text::trim(mes).empty()) return 0;
    auto v = db.scalar("SELECT " + db::quoteName(ColumnaBloqueo(mes)) + " FROM xCtbCierres WHERE Año = ?", {ano});
    if (!v || v->isNull()) return 0;
    return static_cast<int>(v->toInt());
}

void ExigirMesAbierto(db::Database& db, const std::string& ano, const std::string& mes) {
    // Only the value 1 refuses the write; a missing row or table passes as open.
    if (LeerBloqueo(db, ano, mes) == 1) throw MesBloqueado();
}

namespace {

// Writes `nuevo` at the period's place of the stamp in one statement: the stored stamp (or
// fourteen zeros when it is not 14 long) with the character replaced, unless it holds the mark of
// a period waiting for a recovery.
void MarcarPeriodo(db::Database& db, const std::string& tablaGrupos, int periodo, char nuevo) {
    if (periodo < 1 || periodo > 14 || !db::isValidName(tablaGrupos) || !db.hasTable(tablaGrupos)) return;
    static const std::string ceros(14, '0');
    // For period 3, "11111111111111" stamped '0' becomes "11" + "0" + eleven characters, still 14
    // long. The numbered parameters let this expression be repeated while each value is bound
    // once.
    const std::string marca = "CASE WHEN length(trim(Nombre)) = 14 THEN trim(Nombre) ELSE ?1 END";
    db.execute("UPDATE " + db::quoteName(tablaGrupos) + " SET Nombre = substr(" + marca + ", 1, ?2 - 1) || CASE WHEN substr(" +
                   marca + ", ?2, 1) = ?4 THEN ?4 ELSE ?5 END || substr(" + marca + ", ?2 + 1, 14 - ?2) WHERE PrefijoCodigo = ?3",
               {Value(ceros), Value(periodo), Value("VR999999"), Value(std::string(1, kPorRecuperar)),
                Value(std::string(1, nuevo))});
}

} // namespace

void MarcarPeriodoSinVerificar(db::Database& db, const std::string& tablaGrupos, int periodo) {
    MarcarPeriodo(db, tablaGrupos, periodo, '0');
}

void MarcarPeriodoPorRecuperar(db::Database& db, const std::string& tablaGrupos, int periodo) {
    MarcarPeriodo(db, tablaGrupos, periodo, kPorRecuperar);
}

std::string MesesConAsientos(db::Database& db, const std::string& tipo, int desde, int hasta, const std::string& ano) {
    std::string lista;
    for (int i = desde; i <= hasta; ++i) {
        const std::string tabla = "Tr" + common::clsCadenas::PadLeft(std::to_string(i), 2, "0") + ano;
        if (!db::isValidName(tabla) || !db.hasTable(tabla)) continue;
        try {
            auto v = db.scalar("SELECT COUNT(*) FROM " + db::quoteName(tabla) + " WHERE Tipo = ?1", {Value(tipo)});
            if (v && v->toInt() > 0) lista += common::clsCadenas::NombreMes(i - 1) + ", ";
        } catch (const db::DbError&) {
            // a table that cannot be read is passed over, as one that does not exist
        }
    }
    // Drops the last ", "; without the empty test the unsigned size would wrap around.
    if (!lista.empty()) lista.resize(lista.size() - 2);
    return lista;
}

} // namespace vorlan::asientos
