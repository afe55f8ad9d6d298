/*
 * Prepares searches and hands them to a dialog opener that is installed from outside through
 * AbridorBusqueda. Each search function claims a slot, fills a ParametrosBusqueda, and passes it
 * to abrir, which blocks until the opener returns. The two list searches leave the chosen key in
 * the ClaveHallada of their ConsultasListas entry, where the caller reads it afterwards;
 * BuscarEnArchivo returns the key directly.
 */
#include "busqueda/Aperturas.h"

#include <QMainWindow>

#include "ConexionADO.h"
#include "database/TablasEmpresa.h"
#include "listgrid/ConsultasListas.h"
#include "session/Sesion.h"

namespace vorlan::app {

namespace {

// One search of each kind at a time: the slot is held while its dialog is open.
struct Ranura {
    bool ocupada = false;
};
// The slots are independent: a file search may open while a list search is showing, but a second
// list search returns at once and leaves ClaveHallada as it was.
Ranura ranuraLista, ranuraArchivo;

// Frees the slot in its destructor, so a search that throws does not block later ones. Copying is
// disabled because a copy would free the slot early.
class Ocupar {
public:
    explicit Ocupar(Ranura& r) : r_(r) { r_.ocupada = true; }
    ~Ocupar() { r_.ocupada = false; }
    Ocupar(const Ocupar&) = delete;
    Ocupar& operator=(const Ocupar&) = delete;
private:
    Ranura& r_;
};

common::ConexionADO* conexion(shell::Sesion& s, int n) {
    return s.ConexionesADO[static_cast<std::size_t>(n)].get();
}

ResultadoBusqueda abrir(shell::Sesion& s, const ParametrosBusqueda& p) {
    const Abridor& a = AbridorBusqueda();
    // With no opener installed the search yields a default result, and callers go on as usual.
    if (!a) return {};
    return a(p, static_cast<QWidget*>(s.VentanaPrincipal));
}

} // namespace

Abridor& AbridorBusqueda() {
    // Built on first use and returned by reference, so that assigning to the result installs the
    // opener.
    static Abridor abridor;
    return abridor;
}

void AbrirBusqueda(shell::Sesion& s, int lista, const std::string& caption) {
    if (ranuraLista.ocupada) return;
    Ocupar o(ranuraLista);
    // An index outside the table throws std::out_of_range, and the slot is still released.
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
    // These two lists are read through the work connection, the others through the company's.
    // BusquedaPeriodos needs it because its SQL names a temporary table in the work database.
    p.adoCnTmp = conexion(s, (lista == lista::Conciliacion || lista == lista::BusquedaPeriodos) ? shell::kConexionTrabajo
                                                                                                 : shell::kConexionEmpresa);
    r.ClaveHallada = abrir(s, p).clave;
}

// The voucher and auxiliary names come from subqueries rather than joins, so a line whose code has
// no match still appears, with a null name.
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
    p.adoCnTmp = conexion(s, shell::kConexionEmpresa);
    const ResultadoBusqueda r = abrir(s, p);
    ConsultasListas.at(static_cast<std::size_t>(lista)).ClaveHallada = r.clave;
    // The second value is for callers that need the line order as well as the key; a null pointer
    // skips it.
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
    p.adoCnTmp = conexionAdo;
    p.caption = "Buscar en archivo de " + caption;
    return abrir(s, p).clave;
}

} // namespace vorlan::app
