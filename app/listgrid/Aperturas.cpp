#include "listgrid/Aperturas.h"

#include <QMainWindow>
#include <stdexcept>

#include "Mensajes.h"
#include "Plugins.h"
#include "RFormato52/RFormato52.h"
#include "CopiaConsultas.h"
#include "db/text.h"

#include "ConexionADO.h"
#include "grilla/BotonBuscar.h"
#include "grilla/Grilla.h"
#include "database/TablasEmpresa.h"
#include "listgrid/ConsultasListas.h"
#include "session/ParametrosSesion.h"
#include "session/Sesion.h"

namespace vorlan::app {

namespace {

// One search of each kind at a time: the slot is held while its dialog is open.
struct Ranura {
    bool ocupada = false;
};
Ranura ranuraLista, ranuraArchivo;

class Ocupar {
public:
    explicit Ocupar(Ranura& r) : r_(r) { r_.ocupada = true; }
    ~Ocupar() { r_.ocupada = false; }
    Ocupar(const Ocupar&) = delete;
    Ocupar& operator=(const Ocupar&) = delete;
private:
    Ranura& r_;
};

// The find dialog over the search's values; the chosen key and line order, or both empty. The
// session's dialog result and the journal line's order are left as the dialog's openers read them.
ResultadoBusqueda abrirBotonBuscar(shell::Sesion& s, const ParametrosBusqueda& p, QWidget* owner) {
    BotonBuscar d(*p.adoCnTmp, owner);
    d.setWindowTitle(QString::fromStdString(p.caption));
    d.sSqlString = p.sSqlString;
    d.sWhere = p.sWhere;
    d.sGroupBy = p.sGroupBy;
    d.sOrderBy = p.sOrderBy;
    d.sKey = p.sKey;
    d.sFileLayout = ArchivoDisenoGrilla(s, p.sFileLayout);
    d.sLayout = p.sLayout;
    // A find over journal lines also hands back the chosen line by its stored key.
    if (db::text::equalsNoCase(p.sFileLayout, "Transacciones.grx")) d.sKeyAux = "Registro";
    d.sNiveles = s.NivelesCuenta.Niveles;
    d.iLongCta = s.NivelesCuenta.LongitudCuenta;
    d.LoaderFieldsSearch();
    s.ResultadoDialogo.clear();
    RetornoDialogoAux.clear();
    const common::ResultadoBusqueda r = common::MostrarBusqueda(d);
    s.ResultadoDialogo = r.clave;
    RetornoDialogoAux = r.aux;
    return {r.clave, r.aux};
}

ResultadoBusqueda abrir(shell::Sesion& s, const ParametrosBusqueda& p) {
    QWidget* owner = static_cast<QWidget*>(s.VentanaPrincipal);
    if (const Abridor& a = AbridorBusqueda()) return a(p, owner);
    if (!p.adoCnTmp || !p.adoCnTmp->isOpen()) return {};
    return abrirBotonBuscar(s, p, owner);
}

// One term of a print order, written again with its names quoted: "Ca.Fecha Desc" gives
// "Ca"."Fecha" DESC. Empty text when the term is not a plain (qualified) column name.
std::string terminoOrden(std::string t) {
    t = db::text::trim(t);
    std::string sentido;
    const auto blanco = t.find_last_of(' ');
    if (blanco != std::string::npos) {
        const std::string ultima = db::text::upper(t.substr(blanco + 1));
        if (ultima == "DESC" || ultima == "ASC") {
            sentido = " " + ultima;
            t = db::text::trim(t.substr(0, blanco));
        }
    }
    std::string r;
    std::size_t desde = 0;
    while (desde <= t.size()) {
        std::size_t punto = t.find('.', desde);
        if (punto == std::string::npos) punto = t.size();
        std::string parte = t.substr(desde, punto - desde);
        if (parte.size() >= 2 && ((parte.front() == '`' && parte.back() == '`') || (parte.front() == '[' && parte.back() == ']')))
            parte = parte.substr(1, parte.size() - 2);
        if (!common::EsNombreSimple(parte)) return {};
        if (!r.empty()) r += ".";
        r += db::quoteName(parte);
        desde = punto + 1;
    }
    return r + sentido;
}

} // namespace

std::string ConsultaImpresion(const RegistroLista& r) {
    std::string sql = r.SqlImpresion;
    if (!db::text::trim(r.SqlWhere).empty()) sql += " Where " + r.SqlWhere + " ";
    if (db::text::trim(r.OrdenImpresion).empty()) return sql;
    std::string orden;
    std::size_t desde = 0;
    while (desde <= r.OrdenImpresion.size()) {
        std::size_t coma = r.OrdenImpresion.find(',', desde);
        if (coma == std::string::npos) coma = r.OrdenImpresion.size();
        const std::string t = terminoOrden(r.OrdenImpresion.substr(desde, coma - desde));
        if (t.empty()) throw std::invalid_argument("Orden de impresión no válido: " + r.OrdenImpresion);
        orden += (orden.empty() ? "" : ", ") + t;
        desde = coma + 1;
    }
    return sql + " ORDER BY " + orden;
}


void ImprimirReporteFormulario(shell::Sesion& s, const std::string& archivo, const std::string& titulo, int lista) {
    const RegistroLista& r = ConsultasListas.at(static_cast<std::size_t>(lista));
    std::string sql;
    try {
        sql = ConsultaImpresion(r);
    } catch (const std::exception& e) {
        MsgError(std::string("No se pudo imprimir el reporte: ") + e.what());
        return;
    }
    // The databases are open: the component gets no password.
    const common::ParametrosdeSesion p = shell::ParametrosSesion(s, static_cast<QWidget*>(s.VentanaPrincipal));
    common::SelectorPlugin selector;
    selector.tiReporte = lista;
    // The period search and the bank reconciliation list rows of work tables.
    db::Database* origen = (lista == lista::Conciliacion || lista == lista::BusquedaPeriodos) ? p.tdbWork : p.tdbEmpresa;
    const auto resultado = common::EjecutarPlugin(
        common::RegistroPlugins::Instancia(), "RFormato52", p, selector, {}, false, [&](common::ComandoPlugin& c) {
            if (auto* reporte = dynamic_cast<plugins::RFormato52*>(&c)) {
                reporte->Titulo(titulo);
                reporte->ArchivoReporte(archivo);
                reporte->ConsultaReporte(sql);
                reporte->BaseConsulta(origen);
            }
        });
    if (resultado == common::ResultadoPlugin::NoRegistrado || resultado == common::ResultadoPlugin::NoEsComando)
        MsgError("El reporte RFormato52 no está instalado.");
}

Abridor& AbridorBusqueda() {
    static Abridor abridor;
    return abridor;
}

void AbrirBusqueda(shell::Sesion& s, int lista, const std::string& caption) {
    if (ranuraLista.ocupada) return;
    Ocupar o(ranuraLista);
    RegistroLista& r = ConsultasListas.at(static_cast<std::size_t>(lista));
    ParametrosBusqueda p;
    p.caption = "Buscar en archivo de " + caption;
    p.sSqlString = lista == lista::Plan ? r.SqlImpresion : r.SqlConsulta;
    p.sGroupBy = r.SqlGroupBy;
    p.sWhere = r.SqlWhere;
    p.sOrderBy = r.SqlOrderBy;
    p.sKey = r.CampoClave;
    p.sFileLayout = r.ArchivoDiseno;
    p.sLayout = "Default";
    p.adoCnTmp = (lista == lista::Conciliacion || lista == lista::BusquedaPeriodos) ? &s.BaseTrabajo : &s.BaseEmpresa;
    r.ClaveHallada = abrir(s, p).clave;
}

std::string ConsultaTransacciones(const shell::Sesion& s) {
    return "SELECT Tipo, (SELECT Nombre FROM " + s.ArchivosEmpresa[shell::tabla::Vo] +
           " b WHERE b.Codigo = a.Tipo) AS NombreVoucher, Numero, Orden, Cuenta, Centro_de_Costo, Auxiliar, "
           "(SELECT Nombre FROM " + s.ArchivosEmpresa[shell::tabla::Au] +
           " c WHERE c.Auxiliar = a.Auxiliar) AS NombreAuxiliar, Tipo_Documento, Serie_Documento, Numero_Documento, "
           "Fecha_Documento, Vencimiento, Debe, Haber, Moneda, Grupo, Flujo, Activo, TipoNumero, Registro FROM " +
           s.ArchivoTrMes + " a";
}

void BuscarTransacciones(shell::Sesion& s, int lista, const std::string& caption, const std::string& filtro,
                         std::string* registro) {
    if (ranuraLista.ocupada) return;
    Ocupar o(ranuraLista);
    ParametrosBusqueda p;
    p.caption = "Buscar en archivo de " + caption;
    p.sSqlString = ConsultaTransacciones(s);
    p.sWhere = filtro;
    p.sOrderBy = "TipoNumero";
    p.sKey = "TipoNumero";
    p.sFileLayout = "Transacciones.grx";
    p.sLayout = "Default2";
    p.adoCnTmp = &s.BaseEmpresa;
    const ResultadoBusqueda r = abrir(s, p);
    ConsultasListas.at(static_cast<std::size_t>(lista)).ClaveHallada = r.clave;
    if (registro) *registro = r.aux;
}

std::string BuscarEnArchivo(shell::Sesion& s, const std::string& caption, const std::string& archivoDiseno,
                            const std::string& diseno, const std::string& consulta, const std::string& filtro,
                            const std::string& orden, const std::string& campoClave, common::ConexionADO* conexionAdo) {
    if (ranuraArchivo.ocupada) return {};
    Ocupar o(ranuraArchivo);
    ParametrosBusqueda p;
    p.sKey = campoClave;
    p.sOrderBy = orden;
    p.sWhere = filtro;
    p.sSqlString = consulta;
    p.sFileLayout = archivoDiseno;
    p.sLayout = diseno;
    p.adoCnTmp = conexionAdo && conexionAdo->isOpen() ? &conexionAdo->database() : nullptr;
    p.caption = "Buscar en archivo de " + caption;
    return abrir(s, p).clave;
}

} // namespace vorlan::app
