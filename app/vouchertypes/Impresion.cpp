#include "vouchertypes/Impresion.h"

#include <QCoreApplication>
#include <QDate>
#include <QSize>

#include "common/Mensajes.h"
#include "report/formula.h"
#include "report/reporte.h"
#include "report/visor.h"
#include "session/Sesion.h"

namespace vorlan::vouchertypes {

std::string ConsultaImpresion(const shell::NombresTablas& t) {
    const auto& a = t.archivos;
    return "SELECT DISTINCT Vo.Codigo, Vo.Nombre, Vo.Abreviatura, Vo.Moneda, MVo.Cuenta, MVo.Partida, MVo.Formula, "
           "Pl.Nombre, MVo.Fila, MVo.Columna FROM (" + a[shell::tabla::Vo] + " Vo LEFT JOIN " + a[shell::tabla::MVo] +
           " MVo ON Vo.Codigo = MVo.Codigo) LEFT JOIN " + a[shell::tabla::Pl] + " Pl ON MVo.Cuenta = Pl.Cuenta ";
}

std::filesystem::path ArchivoReporte(const shell::Sesion& s, const std::string& nombre) {
    const std::filesystem::path instalado = s.CarpetaInstalacion / "Report Files" / nombre;
    if (!s.CarpetaInstalacion.empty() && std::filesystem::exists(instalado)) return instalado;
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "Report Files" / nombre;
}

std::unique_ptr<report::Reporte> ReporteTipos(shell::Sesion& s, const shell::NombresTablas& t,
                                              const std::string& titulo, const std::vector<std::string>& codigos) {
    auto r = report::Reporte::Abrir(ArchivoReporte(s, "FileVouchers.rpt"));
    const std::pair<const char*, int> tablas[] = {{"Vo", shell::tabla::Vo}, {"MVo", shell::tabla::MVo}, {"Pl", shell::tabla::Pl}};
    for (const auto& [alias, i] : tablas)
        r->FijarUbicacion(r->IndiceTabla(alias), s.BaseEmpresa.path(), t.archivos[static_cast<std::size_t>(i)]);
    const std::string valores[] = {s.NombreEmpresa, s.RucEmpresa, titulo,
                                   QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toStdString(), s.UsuarioActual};
    for (int i = 0; i < 5; ++i) r->AgregarValorParametro(i + 1, db::Value(valores[i]));
    // The types the list shows (its search may have narrowed it), each code a quoted literal.
    std::string seleccion;
    for (const auto& c : codigos)
        seleccion += (seleccion.empty() ? "" : " Or ") + std::string("{Vo.Codigo} = ") + report::CitarEnFormula(db::Value(c));
    r->FormulaSeleccion(seleccion);
    return r;
}

void ImprimirTipos(shell::Sesion& s, const shell::NombresTablas& t, const std::string& titulo,
                   const std::vector<std::string>& codigos, QWidget* parent) {
    std::shared_ptr<report::Documento> doc;
    try {
        doc = std::make_shared<report::Documento>(ReporteTipos(s, t, titulo, codigos)->Ejecutar());
    } catch (const std::exception& e) {
        app::MsgError(e.what());
        return;
    }
    report::MostrarEnVistaPrevia(std::move(doc), titulo, QSize(900, 700), parent);
}

} // namespace vorlan::vouchertypes
