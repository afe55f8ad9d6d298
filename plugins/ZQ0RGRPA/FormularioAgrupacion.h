#pragma once
// What the grouping reports' dialogs share: the hourglass while a step runs, their session values
// as the builders read them, and the build handed to the viewer.
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>

#include "AgrupacionxCta.h"
#include "FormularioReporte.h"
#include "report/vinculacion.h"

namespace vorlan::plugins::agrupacion {

// The hourglass while a step runs; the arrow again however it ends.
struct Reloj {
    Reloj() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Reloj() { QApplication::restoreOverrideCursor(); }
    Reloj(const Reloj&) = delete;
    Reloj& operator=(const Reloj&) = delete;
};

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

// The options both dialogs share: the document dates (an unreadable one is the empty date), the
// currency (national when `nacional` is checked) and the chart.
inline void LeerOpciones(OpcionesAgrupacion& o, const QLineEdit* inicial, const QLineEdit* final, const QRadioButton* nacional,
                         const QRadioButton* grafico) {
    o.textoInicial = inicial->text().toStdString();
    o.textoFinal = final->text().toStdString();
    if (auto d = db::Date::parse(o.textoInicial)) o.inicial = *d;
    if (auto d = db::Date::parse(o.textoFinal)) o.final = *d;
    o.nacional = nacional->isChecked();
    o.grafico = grafico->isChecked();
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
