#include "Transaccion.h"

#include <exception>

#include "db/date.h"
#include "db/error.h"
#include "db/text.h"

namespace vorlan::recovery {

using db::Currency;
using db::Date;
using db::DbError;
using db::Value;
namespace jet = db::jet;
namespace text = db::text;

namespace {

[[noreturn]] void rechazar(const std::string& mensaje) { throw DbError(jet::General, mensaje); }

Date fechaDe(const std::string& valor, const char* campo) {
    if (text::trim(valor).empty()) return Date::empty();
    auto d = Date::parse(text::trim(valor));
    if (!d) rechazar(std::string("La fecha '") + valor + "' de " + campo + " no es válida.");
    return *d;
}

const Value& vacio() {
    static const Value v;
    return v;
}

} // namespace

// ------------------------------------------------------------------------------- FilaDiario

void FilaDiario::Campo(std::string_view columna, Value valor) {
    for (auto& [nombre, v] : campos_)
        if (text::equalsNoCase(nombre, columna)) {
            v = std::move(valor);
            return;
        }
    campos_.emplace_back(std::string(columna), std::move(valor));
}

const Value& FilaDiario::operator[](std::string_view columna) const {
    for (const auto& [nombre, v] : campos_)
        if (text::equalsNoCase(nombre, columna)) return v;
    return vacio();
}

bool FilaDiario::tiene(std::string_view columna) const {
    for (const auto& c : campos_)
        if (text::equalsNoCase(c.first, columna)) return true;
    return false;
}

std::int64_t FilaDiario::Grabar(db::Database& db, const std::string& tabla) const {
    if (!db::isValidName(tabla)) rechazar("Nombre de tabla no válido: " + tabla);
    if (campos_.empty()) rechazar("La línea no tiene campos.");
    std::string columnas;
    std::string marcas;
    std::vector<Value> valores;
    valores.reserve(campos_.size());
    for (const auto& [nombre, v] : campos_) {
        if (!db::isValidName(nombre)) rechazar("Nombre de campo no válido: " + nombre);
        columnas += (columnas.empty() ? "" : ", ") + db::quoteName(nombre);
        marcas += marcas.empty() ? "?" : ", ?";
        valores.push_back(v);
    }
    auto& st = db.cached("INSERT INTO " + db::quoteName(tabla) + " (" + columnas + ") VALUES (" + marcas + ")");
    st.bindAll(valores);
    st.run();
    return db.lastInsertId();
}

// -------------------------------------------------------------------------- GrabarTransaccion

void GrabarTransaccion(FilaNueva& rs, DatosTransaccion& d, std::string_view mesProceso) {
    d.Serie_Documento = text::trim(d.Serie_Documento);
    d.Numero_Documento = text::trim(d.Numero_Documento);
    d.Serie_Referencia = text::trim(d.Serie_Referencia);
    d.Numero_Referencia = text::trim(d.Numero_Referencia);
    d.Detalle = text::trim(d.Detalle);

    // Everything that can be refused is checked before the first field is set.
    const bool debito = d.Debe > Currency();
    const Currency importe = debito ? d.Debe : d.Haber;
    const Currency otro = debito ? d.Haber : d.Debe;
    if (!otro.isZero())
        rechazar("La línea de la cuenta " + text::trim(d.Cuenta) + " tiene un importe en el Debe y otro en el Haber (" +
                 d.Debe.toPlain() + " / " + d.Haber.toPlain() + "): uno de ellos se perdería.");
    const Date fechaDocumento = fechaDe(d.Fecha_Documento, "Fecha_Documento");
    const Date vencimiento = fechaDe(d.Vencimiento, "Vencimiento");
    const Date fechaReferencia = fechaDe(d.Fecha_Referencia, "Fecha_Referencia");
    const bool nacional = d.Moneda == "N";
    const plugins::ImportesLinea importes = plugins::importesLinea(importe, d.Moneda, d.Tipo_de_Cambio);
    const Currency mn = nacional ? importe : importes.nacional;
    const Currency me = nacional ? importes.extranjera : importe;

    rs.Campo("Tipo", Value(d.Tipo));
    rs.Campo("Numero", Value(d.Numero));
    rs.Campo("Cuenta", Value(d.Cuenta));
    rs.Campo("Auxiliar", Value(d.Auxiliar));
    rs.Campo("Grupo", Value(d.Grupo));
    rs.Campo("Centro_de_Costo", Value(d.Centro_de_Costo));
    rs.Campo("Tipo_Documento", Value(d.Tipo_Documento));
    rs.Campo("Abreviatura", Value(d.Abreviatura));
    rs.Campo("Serie_Documento", Value(d.Serie_Documento));
    rs.Campo("Numero_Documento", Value(d.Numero_Documento));
    rs.Campo("Fecha_Documento", Value(fechaDocumento));
    rs.Campo("Vencimiento", Value(vencimiento));
    rs.Campo("Detalle", Value(d.Detalle));
    rs.Campo("Moneda", Value(d.Moneda));
    rs.Campo("Serie_Referencia", Value(d.Serie_Referencia));
    rs.Campo("Numero_Referencia", Value(d.Numero_Referencia));
    rs.Campo("Codigo_Referencia", Value(d.Codigo_Referencia));
    rs.Campo("Fecha_Referencia", Value(fechaReferencia));
    rs.Campo("TipoNumero", Value(d.Tipo + d.Numero));
    rs.Campo("Mes", Value(d.Mes.empty() ? std::string(mesProceso) : d.Mes));
    rs.Campo("Cambio", Value(d.Cambio));
    rs.Campo("Tipo_de_Cambio", Value(d.Tipo_de_Cambio));

    const char* propio[3] = {"Debe", "DebeMN", "DebeME"};
    const char* contrario[3] = {"Haber", "HaberMN", "HaberME"};
    if (!debito) std::swap(propio, contrario);
    rs.Campo(propio[0], Value(importe));
    rs.Campo(propio[1], Value(mn));
    rs.Campo(propio[2], Value(me));
    for (const char* c : contrario) rs.Campo(c, Value(Currency()));
}

// -------------------------------------------------------------------- ActualizarSaldosVoucher

namespace {

struct LineaVoucher {
    plugins::LineaSaldos saldos;
    std::int64_t chain = 0;
};

std::string textoDe(const db::Statement& st, int i) { return st.isNull(i) ? std::string() : st.columnText(i); }

std::string fechaTexto(const db::Statement& st, int i) {
    if (st.isNull(i)) return {};
    return st.column(i).toDate().display();
}

bool empiezaCon(const std::string& cuenta, char c) {
    const std::string t = text::trim(cuenta);
    return !t.empty() && t.front() == c;
}

} // namespace

void ActualizarSaldosVoucher(db::Database& db, const std::string& archivoTrMes, const std::string& TipoNumero,
                             plugins::UDSaldosCTB& motor, const MostrarTexto& estado) {
    if (!db::isValidName(archivoTrMes)) rechazar("Nombre de tabla no válido: " + archivoTrMes);
    const std::string tabla = db::quoteName(archivoTrMes);

    // The voucher's lines are read whole before the first posting.
    std::vector<LineaVoucher> lineas;
    {
        auto st = db.prepare(
            "SELECT Cuenta, Centro_de_Costo, Auxiliar, Debe, Haber, Tipo_de_Cambio, Moneda, Tipo_Documento,"
            " Serie_Documento, Numero_Documento, Fecha_Documento, Vencimiento, Activo, Tipo, Chain, Codigo_Referencia,"
            " Serie_Referencia, Numero_Referencia, Denominacion, Valor, Cantidad, Intangible, Tipo_Accion,"
            " NPresupuesto, Tipo_Activo, Numero_Activo, Numero, ORDEN FROM " +
            tabla + " WHERE TipoNumero = ?1 ORDER BY Registro");
        st.bind(1, Value(TipoNumero));
        if (estado) estado("Actualizando Saldos...");
        while (st.step()) {
            LineaVoucher lv;
            plugins::LineaSaldos& l = lv.saldos;
            l.Cuenta = textoDe(st, 0);
            l.CC = textoDe(st, 1);
            l.Auxiliar = textoDe(st, 2);
            const Currency debe = st.columnCurrency(3);
            const Currency haber = st.columnCurrency(4);
            const bool debito = debe > Currency();
            l.Importe = -(debito ? debe : haber);
            l.Partida = debito ? 0 : 1;
            l.TipodeCambio = st.isNull(5) ? 0.0 : st.columnDouble(5);
            l.Moneda = textoDe(st, 6);
            l.TipDoc = textoDe(st, 7);
            l.SerieDoc = textoDe(st, 8);
            l.NumDoc = textoDe(st, 9);
            l.FechDoc = fechaTexto(st, 10);
            l.FechVen = fechaTexto(st, 11);
            l.Activo = textoDe(st, 12);
            l.TipoVoucher = textoDe(st, 13);
            lv.chain = st.isNull(14) ? 0 : st.columnInt(14);
            l.Codigo_Referencia = textoDe(st, 15);
            l.SerieReferencia = textoDe(st, 16);
            l.Numero_Referencia = textoDe(st, 17);
            l.Denominacion = textoDe(st, 18);
            l.Valor = st.columnCurrency(19);
            l.Cantidad = st.isNull(20) ? 0.0 : st.columnDouble(20);
            l.Intangible = textoDe(st, 21);
            l.Tipo_Accion = textoDe(st, 22);
            l.NPresupuesto = st.isNull(23) ? std::string("0") : st.column(23).toText();
            l.Tipo_Activo = textoDe(st, 24);
            l.Numero_Activo = textoDe(st, 25);
            l.NumeroVoucher = textoDe(st, 26);
            l.Registro = static_cast<std::int32_t>(st.isNull(27) ? 0 : st.columnInt(27));
            lineas.push_back(std::move(lv));
        }
    }

    auto tx = db.transaction();
    auto& enlace = db.cached("SELECT Cuenta FROM " + tabla + " WHERE Registro = ?1");
    for (auto& lv : lineas) {
        plugins::LineaSaldos& l = lv.saldos;
        if ((empiezaCon(l.Cuenta, '9') || empiezaCon(l.Cuenta, '6')) && text::trim(l.CC).empty() && lv.chain != 0) {
            enlace.bind(1, Value(static_cast<long long>(lv.chain)));
            std::string enlazada;
            const bool hallada = enlace.step();
            if (hallada) enlazada = textoDe(enlace, 0);
            enlace.reset();
            if (hallada) {
                if (empiezaCon(l.Cuenta, '6') && empiezaCon(enlazada, '9'))
                    motor.SaldosdeCuentasEspecial(l.Cuenta, enlazada, l.Importe, l.Partida, l.Moneda, l.TipodeCambio);
                else if (empiezaCon(l.Cuenta, '9') && empiezaCon(enlazada, '6'))
                    motor.SaldosdeCuentasEspecial(enlazada, l.Cuenta, l.Importe, l.Partida, l.Moneda, l.TipodeCambio);
            }
        }
        motor.SaldosdeCuentas(l);
    }
    tx.commit();
    if (estado) estado("Listo...");
}

} // namespace vorlan::recovery
