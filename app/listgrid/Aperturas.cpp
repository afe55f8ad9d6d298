#include "listgrid/Aperturas.h"

#include <QMainWindow>

#include "ConexionADO.h"
#include "grilla/BotonBuscar.h"
#include "database/TablasEmpresa.h"
#include "listgrid/ConsultasListas.h"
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

// The find dialog over the search's values; the chosen key and line order, or both empty.
ResultadoBusqueda abrirBotonBuscar(shell::Sesion& s, const ParametrosBusqueda& p, QWidget* owner) {
    BotonBuscar d(s, owner);
    d.setWindowTitle(QString::fromStdString(p.caption));
    d.sSqlString = p.sSqlString;
    d.sWhere = p.sWhere;
    d.sGroupBy = p.sGroupBy;
    d.sOrderBy = p.sOrderBy;
    d.sKey = p.sKey;
    d.sFileLayout = p.sFileLayout;
    d.sLayout = p.sLayout;
    d.adoCnTmp = p.adoCnTmp;
    d.LoaderFieldsSearch();
    s.ResultadoDialogo.clear();
    RetornoDialogoAux.clear();
    MostrarDialogoModal()(d);
    return {s.ResultadoDialogo, RetornoDialogoAux};
}

ResultadoBusqueda abrir(shell::Sesion& s, const ParametrosBusqueda& p) {
    QWidget* owner = static_cast<QWidget*>(s.VentanaPrincipal);
    if (const Abridor& a = AbridorBusqueda()) return a(p, owner);
    if (!p.adoCnTmp || !p.adoCnTmp->isOpen()) return {};
    return abrirBotonBuscar(s, p, owner);
}

} // namespace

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
           "Fecha_Documento, Vencimiento, Debe, Haber, Moneda, Grupo, Flujo, Activo, TipoNumero FROM " +
           s.ArchivoTrMes + " a";
}

void BuscarTransacciones(shell::Sesion& s, int lista, const std::string& caption, const std::string& filtro,
                         std::string* orden) {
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
    if (orden) *orden = r.aux;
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
