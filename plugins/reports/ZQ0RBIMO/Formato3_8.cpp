// Format 3.8, the securities held (accounts 30): one row per document of the document balances,
// with its denomination, kind of share, quantity and value, beside copies of the chart, the
// auxiliaries and the account balances that the report reads.
#include <optional>

#include "Constructores.h"
#include "ObraInventario.h"
#include "clsCadenas.h"
#include "clsCalculoSaldos.h"
#include "db/value.h"

namespace vorlan::plugins::libros {

namespace {

// One document: the rows of the document balances of one auxiliary, type and number.
struct Documento {
    std::string cuenta, auxiliar, tipo, numero, busqueda, denominacion, tipoAccion, intangible;
    db::Value fecha;
    db::Currency debe, haber, cantidad, valor;
};

} // namespace

Preparacion PrepararFormato3_8(const ContextoLibro& c) {
    const auto& s = c.sesion;
    const int longitud = s.tiLongCta;
    const int periodo = std::stoi(s.tcMesPro);
    const std::string& tDoc = c.trabajo[0];   // "SN": one row per document
    const std::string& tPlan = c.trabajo[1];  // "Pl"
    const std::string& tAux = c.trabajo[2];   // "Au"
    const std::string& tSal = c.trabajo[3];   // "Sa"

    Preparacion p;
    p.archivo = "Formato3_8.rpt";
    p.seleccion = std::string(kTiposDos) + RangoCuentas("30", "30", longitud);
    p.orientacion = 1;

    ObraInventario obra(c);
    db::Database& e = obra.empresa();
    auto tx = obra.Escritura();
    obra.Crear("xCtbNum", tDoc);
    obra.Crear("xCtbPla", tPlan);
    obra.Crear("xCtbAux", tAux);
    obra.Crear("xCtbSal", tSal);
    obra.Copiar(c.tablas.Pl, tPlan);
    obra.Copiar(c.tablas.Au, tAux);
    obra.Copiar(c.B(), tSal);

    // The rows of a document are read together (sorted by auxiliary, type and number), so a
    // document whose rows lie apart in the table still makes one row.
    auto filas = e.prepare("SELECT Cuenta, Auxiliar, Tipo, Serie, Numero, BusquedaDoc, Denominacion, Tipo_Accion, "
                           "Intangible, Fecha, Cantidad, Valor FROM " + obra.Empresa(c.D()) +
                           " WHERE Cuenta >= ?1 AND Cuenta <= ?2 ORDER BY Auxiliar, Tipo, Numero, Cuenta, Serie");
    filas.bind(1, db::Value(CuentaDesde("30", longitud))).bind(2, db::Value(CuentaHasta("30", longitud)));
    auto nombre = e.prepare("SELECT Nombre FROM " + obra.Empresa(c.tablas.Gr) + " WHERE Prefijo = ?1 AND Codigo = ?2");
    auto alta = e.prepare("INSERT INTO " + obra.Trabajo(tDoc) +
                          " (Cuenta, Auxiliar, Tipo, Numero, BusquedaDoc, Detalle, Tipo_Accion, Intangible, "
                          "Apertura_Debe, Apertura_Haber, Cantidad, Valor, Fecha) "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    common::clsCalculoSaldos saldos(e, longitud);

    const auto escribir = [&](const Documento& d) {
        std::string detalle;
        nombre.reset();
        nombre.bind(1, db::Value("DV")).bind(2, db::Value(d.denominacion));
        if (nombre.step()) detalle = common::clsCadenas::LeerCampo(nombre, 0).toText();
        nombre.reset();
        alta.reset();
        alta.bindAll({db::Value(d.cuenta), db::Value(d.auxiliar), db::Value(d.tipo), db::Value(d.numero),
                      db::Value(d.busqueda), db::Value(detalle), db::Value(d.tipoAccion), db::Value(d.intangible),
                      db::Value(d.debe), db::Value(d.haber), db::Value(d.cantidad.toDouble()), db::Value(d.valor),
                      d.fecha});
        alta.run();
    };

    std::optional<Documento> actual;
    while (filas.step()) {
        const std::string cuenta = filas.columnText(0), auxiliar = filas.columnText(1), tipo = filas.columnText(2);
        const std::string serie = common::clsCadenas::LeerCampo(filas, 3).toText(), numero = filas.columnText(4);
        if (!actual || actual->auxiliar != auxiliar || actual->tipo != tipo || actual->numero != numero) {
            if (actual) escribir(*actual);
            actual.emplace();
            actual->cuenta = cuenta;
            actual->auxiliar = auxiliar;
            actual->tipo = tipo;
            actual->numero = numero;
            actual->busqueda = filas.columnText(5);
            actual->denominacion = common::clsCadenas::LeerCampo(filas, 6).toText();
            actual->tipoAccion = common::clsCadenas::LeerCampo(filas, 7).toText();
            actual->intangible = common::clsCadenas::LeerCampo(filas, 8).toText();
            actual->fecha = filas.column(9);
        }
        // Debits negated, credits as they are; quantity and value negated.
        actual->debe -= saldos.SaldoDocumento(tipo, serie, numero, cuenta, auxiliar, c.D(), 1, periodo, 0);
        actual->haber += saldos.SaldoDocumento(tipo, serie, numero, cuenta, auxiliar, c.D(), 1, periodo, 1);
        actual->cantidad -= db::Currency::fromDouble(common::clsCadenas::LeerCampo(filas, 10).toDouble());
        actual->valor -= common::clsCadenas::LeerCampo(filas, 11).toCurrency();
    }
    if (actual) escribir(*actual);
    filas.reset();
    alta.reset();

    p.registros = static_cast<std::int32_t>(obra.Filas(tDoc));
    tx.commit();

    ParametrosCabeceraFormato(c, p);
    p.tablas = {{"Sa", tSal}, {"SN", tDoc}, {"Pl", tPlan}, {"Au", tAux}};
    return p;
}

} // namespace vorlan::plugins::libros
