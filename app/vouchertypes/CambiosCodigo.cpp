/*
 * Gives a voucher type a new code and moves a voucher of the month to another type and number.
 * Both operations pad the entered text first, then run their checks and updates inside one
 * transaction, so a refusal found there returns before the commit with nothing written. Results
 * come back as a struct: failures derived from std::exception are caught and their text is kept
 * for the dialog to show. Renumbering also notes the affected documents before the lines move and
 * rebuilds them afterwards, with the engine the caller supplies.
 */
#include "vouchertypes/CambiosCodigo.h"
#include "db/text.h"
#include "asientos/Numeracion.h"
#include "asientos/Transaccion.h"
#include "common/ControlErrores.h"

#include "common/NombresTablas.h"

namespace vorlan::vouchertypes {

namespace {

bool hayFilas(db::Database& base, const std::string& sql, std::initializer_list<db::Value> p) {
    return base.scalar(sql, p).has_value();
}

} // namespace

// Blank input stays empty rather than becoming "000", which lets callers detect a missing entry
// after padding. "7" with width 3 gives "007"; "1234" is returned whole.
std::string RellenarCeros(const std::string& texto, std::size_t ancho) {
    std::string t = db::text::trim(texto);
    if (t.empty() || t.size() >= ancho) return t;
    return std::string(ancho - t.size(), '0') + t;
}

ResultadoCambio CambiarCodigoTipo(db::Database& empresa, const shell::NombresTablas& t, const std::string& ano,
                                  const std::string& viejo, const std::string& nuevoEntrada) {
    ResultadoCambio r;
    const std::string nuevo = RellenarCeros(nuevoEntrada, 3);
    if (nuevo.empty()) {
        r.mensajeEstandar = 1;
        return r;
    }
    const std::string& vo = t.archivos[shell::tabla::Vo];
    const std::string& mvo = t.archivos[shell::tabla::MVo];
    try {
        auto tx = empresa.transaction();
        // A new code equal to that of the type itself also stops here, since the type's own row is
        // found.
        if (hayFilas(empresa, "SELECT Codigo FROM " + vo + " WHERE Codigo = ?", {db::Value(nuevo)})) {
            r.mensajeEstandar = 9;
            return r;
        }
        if (!hayFilas(empresa, "SELECT Codigo FROM " + vo + " WHERE Codigo = ?", {db::Value(viejo)})) {
            r.error = "El tipo de voucher " + viejo + " ya no existe.";
            return r;
        }
        if (hayFilas(empresa, "SELECT Codigo FROM " + mvo + " WHERE Codigo = ?", {db::Value(nuevo)})) {
            r.error = "Ya existen líneas de plantilla con el código " + nuevo + ".";
            return r;
        }
        // Period tables are tried from "01" to "14", and one that does not exist is skipped. A
        // single line of the old type in one of them refuses the change.
        for (int m = 1; m <= 14; ++m) {
            std::string mes = std::to_string(m);
            if (m < 10) mes.insert(mes.begin(), '0');
            const std::string tr = common::NombreTablaMes("Tr", mes, ano);
            if (!empresa.hasTable(tr)) continue;
            if (hayFilas(empresa, "SELECT Tipo FROM " + tr + " WHERE Tipo = ?", {db::Value(viejo)})) {
                r.error = "El tipo de voucher " + viejo + " tiene asientos en el periodo " + mes + ".";
                return r;
            }
        }
        empresa.execute("UPDATE " + vo + " SET Codigo = ? WHERE Codigo = ?", {db::Value(nuevo), db::Value(viejo)});
        empresa.execute("UPDATE " + mvo + " SET Codigo = ? WHERE Codigo = ?", {db::Value(nuevo), db::Value(viejo)});
        // Links are updated by value in every type that pointed to the old code, a type linked to
        // itself included.
        empresa.execute("UPDATE " + vo + " SET Vinculo = ? WHERE Vinculo = ?", {db::Value(nuevo), db::Value(viejo)});
        tx.commit();
        r.ok = true;
    } catch (const std::exception& e) {
        r.error = e.what();
    }
    return r;
}

bool ExisteVoucher(db::Database& empresa, const shell::NombresTablas& t, const std::string& tipoNumero) {
    return hayFilas(empresa, "SELECT TipoNumero FROM " + t.trMes + " WHERE TipoNumero = ?", {db::Value(tipoNumero)});
}

ResultadoRenumerar RenumerarVoucher(db::Database& empresa, const shell::NombresTablas& t, const std::string& ano,
                                    const std::string& mes, const std::string& tipoViejo, const std::string& numeroViejo,
                                    const std::string& tipoNuevoEntrada, const std::string& numeroNuevoEntrada,
                                    plugins::UDSaldosCTB& motor) {
    ResultadoRenumerar r;
    const std::string tipo = RellenarCeros(tipoNuevoEntrada, 3);
    const std::string numero = RellenarCeros(numeroNuevoEntrada, 6);
    const std::string viejo = tipoViejo + numeroViejo;
    const std::string nuevo = tipo + numero;
    if (tipo.empty() || numero.empty()) {
        r.estado = ResultadoRenumerar::Rechazado;
        r.mensaje = "Es indispensable completar información";
        return r;
    }
    // The old key is joined as received while the new one is padded: type "5" and number "12" give
    // "005000012". An identical key returns SinCambio without opening a transaction.
    if (nuevo == viejo) return r;
    try {
        app::ReintentoPorBloqueo regla;
        regla.ejecutar([&] {
            // The retry rule may run this body again, so the result, the transaction and `filas`
            // start afresh at each attempt.
            r = ResultadoRenumerar{};
            auto tx = empresa.transaction();
            // The lock as it stands under the write lock (a supervisor may have locked the month since).
            asientos::ExigirMesAbierto(empresa, ano, mes);
            if (!hayFilas(empresa, "SELECT Codigo FROM " + t.archivos[shell::tabla::Vo] + " WHERE Codigo = ?",
                          {db::Value(tipo)})) {
                r.estado = ResultadoRenumerar::Rechazado;
                r.mensaje = "El tipo de voucher " + tipo + " no existe.";
                return;
            }
            // hasTable comes first because the header table may not exist, and the query on it
            // would then fail. A true cabeceraVieja therefore also proves that the table is there
            // for the later update.
            const bool cabeceraVieja = empresa.hasTable(t.mTrMes) &&
                hayFilas(empresa, "SELECT TipoNumero FROM " + t.mTrMes + " WHERE TipoNumero = ?", {db::Value(viejo)});
            const bool cabeceraNueva = empresa.hasTable(t.mTrMes) &&
                hayFilas(empresa, "SELECT TipoNumero FROM " + t.mTrMes + " WHERE TipoNumero = ?", {db::Value(nuevo)});
            if (cabeceraVieja && cabeceraNueva) {
                r.estado = ResultadoRenumerar::Rechazado;
                r.mensaje = "Los dos vouchers tienen datos de cabecera; no se pueden unir.";
                return;
            }
            // Read before the update: afterwards the new key carries the moved lines, and a join
            // could not be told from a plain renumbering.
            const bool union_ = ExisteVoucher(empresa, t, nuevo);
            motor.tcMespro(mes);
            plugins::FilasRetiradas filas;
            // Documents are noted for both keys while the lines still carry them, and rebuilt once
            // the lines have their final key and order.
            asientos::NotarDocumentosVouchers(empresa, t.trMes, {viejo, nuevo}, motor, filas);
            empresa.execute("UPDATE " + t.trMes + " SET Tipo = ?, Numero = ?, TipoNumero = ? WHERE TipoNumero = ?",
                            {db::Value(tipo), db::Value(numero), db::Value(nuevo), db::Value(viejo)});
            if (union_) asientos::NumerarLineasVoucher(empresa, t.trMes, nuevo);
            asientos::RehacerFilasRetiradas(empresa, motor, filas);
            if (cabeceraVieja)
                empresa.execute("UPDATE " + t.mTrMes + " SET TipoNumero = ? WHERE TipoNumero = ?",
                                {db::Value(nuevo), db::Value(viejo)});
            tx.commit();
            r.estado = ResultadoRenumerar::Renumerado;
        });
    } catch (const std::exception& e) {
        r.estado = ResultadoRenumerar::Fallo;
        r.mensaje = e.what();
    }
    return r;
}

} // namespace vorlan::vouchertypes
