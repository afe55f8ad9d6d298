#include "listgrid/Busqueda.h"

#include <QAbstractButton>
#include <QMainWindow>
#include <QTabWidget>

#include "db/text.h"
#include "grilla/BotonBuscar.h"
#include "listgrid/ConsultasListas.h"
#include "listgrid/clsTDBGridOLE6.h"
#include "shell/database/TablasEmpresa.h"

namespace vorlan::app {
namespace {

bool ocupado = false;

void abrir(shell::Sesion& s, int lista, const std::string& caption, BotonBuscar& d) {
    d.setWindowTitle(QString::fromStdString("Buscar en archivo de " + caption));
    d.LoaderFieldsSearch();
    s.ResultadoDialogo.clear();
    MostrarDialogoModal()(d);
    ConsultasListas.at(static_cast<std::size_t>(lista)).ClaveHallada = s.ResultadoDialogo;
}

struct Ranura {
    Ranura() { ocupado = true; }
    ~Ranura() { ocupado = false; }
};

} // namespace

void AbrirBusqueda(shell::Sesion& s, int lista, const std::string& caption) {
    if (ocupado) return;
    Ranura r;
    const RegistroLista& reg = ConsultasListas.at(static_cast<std::size_t>(lista));
    BotonBuscar d(s, s.VentanaPrincipal);
    d.sSqlString = lista == lista::Plan ? reg.SqlImpresion : reg.SqlConsulta;
    d.sGroupBy = reg.SqlGroupBy;
    d.sWhere = reg.SqlWhere;
    d.sOrderBy = reg.SqlOrderBy;
    d.sKey = reg.CampoClave;
    d.sFileLayout = reg.ArchivoDiseno;
    d.sLayout = "Default";
    d.adoCnTmp = (lista == lista::Conciliacion || lista == lista::BusquedaPeriodos) ? &s.BaseTrabajo : &s.BaseEmpresa;
    abrir(s, lista, caption, d);
}

void BuscarTransacciones(shell::Sesion& s, int lista, const std::string& caption, const std::string& filtro) {
    if (ocupado) return;
    Ranura r;
    const auto& t = s.ArchivosEmpresa;
    BotonBuscar d(s, s.VentanaPrincipal);
    d.sSqlString = "SELECT Tipo, (SELECT Nombre FROM " + db::quoteName(t[shell::tabla::Vo]) +
                   " b WHERE b.Codigo = a.Tipo) AS NombreVoucher, Numero, Orden, Cuenta, Centro_de_Costo, Auxiliar, "
                   "(SELECT Nombre FROM " + db::quoteName(t[shell::tabla::Au]) +
                   " c WHERE c.Auxiliar = a.Auxiliar) AS NombreAuxiliar, Tipo_Documento, Serie_Documento, "
                   "Numero_Documento, Fecha_Documento, Vencimiento, Debe, Haber, Moneda, Grupo, Flujo, Activo, "
                   "TipoNumero FROM " + db::quoteName(s.ArchivoTrMes) + " a";
    d.sWhere = filtro;
    d.sOrderBy = "TipoNumero";
    d.sKey = "TipoNumero";
    d.sFileLayout = "Transacciones.grx";
    d.sLayout = "Default2";
    d.adoCnTmp = &s.BaseEmpresa;
    abrir(s, lista, caption, d);
}

void clsTDBGridOLE6::SearchWithTable() {
    std::string caption = host_ && host_->Ventana() ? host_->Ventana()->windowTitle().toStdString() : std::string();
    RegistroLista& r = Registro();
    if (!db::text::equalsNoCase(nombreHost(), "Transacciones")) {
        AbrirBusqueda(s_, nroArchivo_, caption);
        if (r.ClaveHallada.empty()) return;
        // The list is put in ascending key order, then the key is sought in it.
        int tipo = grid::TipoPorMarca(grid_ ? grid_->EditMask(0) : std::string(), grid::kTipoNumeroGuardado);
        DataArray->QuickSort(0, DataArray->UpperBound(1), 0, grid::kOrdenAscendente, tipo);
        std::int32_t fila = DataArray->Find(0, 0, db::Value(r.ClaveHallada), grid::kOrdenAscendente,
                                            grid::kComparaComienzo, tipo);
        if (grid_) {
            grid_->ReBind();
            grid_->setBookmark(fila);
        }
        return;
    }
    BuscarTransacciones(s_, nroArchivo_, caption, ConsultasListas[lista::Transacciones].SqlWhere);
    if (r.ClaveHallada.empty()) return;
    if (tabs_) tabs_->setCurrentIndex(0);
    std::int32_t fila = DataArray->Find(0, 0, db::Value(r.ClaveHallada), grid::kOrdenAscendente, grid::kComparaComienzo,
                                        grid::kTipoTexto);
    if (grid_) grid_->setBookmark(fila);
    pulsar(1);
}

} // namespace vorlan::app
