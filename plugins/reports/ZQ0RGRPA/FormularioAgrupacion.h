#pragma once
// What the grouping reports' dialogs share: their session values
// as the builders read them, and the build handed to the viewer.
#include <QLineEdit>
#include <QRadioButton>
#include <functional>

#include "AgrupacionxCta.h"
#include "FormularioReporte.h"
#include "report/vinculacion.h"

namespace vorlan::plugins::agrupacion {


// The databases and session values of the dialog, with its line and summary tables.
inline DatosAgrupacion DatosDelFormulario(const common::FormularioReporte& f, const std::string& lineas, const std::string& resumen) {
    const auto& s = f.Sesion();
    if (!s.tdb || !s.tdbEmpresa || !s.tdbWork)
        throw report::ErrorReporte(report::errores::Tabla, "El reporte no tiene abiertas sus bases de datos.");
    DatosAgrupacion d;
    d.empresa = s.tdbEmpresa;
    d.trabajo = s.tdbWork;
    d.ano = s.tcAnoPro;
    d.mes = s.tcMesPro;
    d.cia = s.tcCia;
    d.ruc = s.tcRUC;
    d.usuario = s.tpsUserName;
    d.fechSys = s.tcFechSys;
    d.lineas = lineas;
    d.resumen = resumen;
    return d;
}

// The date boxes at load: 1 January of the processing year to the working date.
inline void FechasIniciales(const common::FormularioReporte& f, QLineEdit* inicial, QLineEdit* final) {
    inicial->setText(QString::fromStdString("01/01/" + f.Sesion().tcAnoPro));
    final->setText(QString::fromStdString(f.Sesion().tcFechSys));
}

// The options both dialogs share: the document dates (an empty box is the empty date; a text that
// is no date is refused naming its box: false), the currency (national when `nacional` is
// checked) and the chart.
inline bool LeerOpciones(OpcionesAgrupacion& o, QLineEdit* inicial, QLineEdit* final, const QRadioButton* nacional,
                         const QRadioButton* grafico) {
    o.textoInicial = inicial->text().toStdString();
    o.textoFinal = final->text().toStdString();
    std::optional<db::Date> desde, hasta;
    if (!common::FormularioReporte::LeerFechaCaja(inicial, desde) || !common::FormularioReporte::LeerFechaCaja(final, hasta))
        return false;
    if (desde) o.inicial = *desde;
    if (hasta) o.final = *hasta;
    o.nacional = nacional->isChecked();
    o.grafico = grafico->isChecked();
    return true;
}

// Runs the build and hands it to the dialog's viewer, after making its rows visible to the report
// engine (`tabla`: the table whose rows were counted). A failure is shown and nothing is printed:
// the build changed nothing. False when it failed.
inline bool EntregarConstruccion(common::FormularioReporte& f, const std::function<Preparacion()>& construir, const std::string& tabla) {
    Preparacion p;
    try {
        p = construir();
        f.GestorBases().IsFileODBCOK(f.Sesion().tdbWork->path().string(), "2", tabla, p.registros);
    } catch (...) {
        report::MostrarExcepcionActual();
        return false;
    }
    f.EntregarAlVisor(p);
    return true;
}

} // namespace vorlan::plugins::agrupacion
