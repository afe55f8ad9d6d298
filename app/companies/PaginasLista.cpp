#include "PaginasLista.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScopedValueRollback>
#include <QFocusEvent>
#include <QLayout>
#include <QTabWidget>
#include <QWidget>
#include <vector>

#include "common/Formularios.h"
#include "common/Mensajes.h"
#include "db/text.h"
#include "listgrid/ConsultasListas.h"
#include "listgrid/clsTDBGridOLE6.h"

namespace vorlan::app {

void UbicarPaginaRegistro(QTabWidget* tabs, QWidget* pagina, int tab) {
    QWidget* destino = tabs->widget(tab);
    if (tab <= 0 || !destino || !destino->layout()) {
        pagina->setVisible(false);
        return;
    }
    if (pagina->parentWidget() != destino) {
        pagina->setParent(destino);
        destino->layout()->addWidget(pagina);
    }
    pagina->setVisible(true);
}

void AsegurarDisenoLista(const std::filesystem::path& archivo, const std::vector<ColumnaLista>& columnas) {
    std::vector<grid::Diseno> hay;
    try {
        hay = grid::LeerArchivoDiseno(archivo);
    } catch (const std::exception&) {
        // No file yet, or one the user broke: the shipped layouts are written again.
    }
    auto tiene = [&](const char* n) {
        for (const auto& d : hay)
            if (db::text::equalsNoCase(d.Nombre, n)) return true;
        return false;
    };
    for (const char* nombre : {"Default", "Usuario"}) {
        if (tiene(nombre)) continue;
        grid::Diseno d;
        d.Nombre = nombre;
        for (const auto& c : columnas) d.Columnas.push_back({c.campo, c.titulo, c.ancho, c.marca, "", true});
        grid::GuardarDiseno(archivo, d);
    }
}

std::unique_ptr<clsTDBGridOLE6> AbrirListaSistema(shell::Sesion& s, Herramientas* h, shell::TablaVentanas* ventanas,
                                                  FormularioLista& ventana, grid::TDBGrid* grilla, QTabWidget* tabs,
                                                  const ListaSistema& l, std::initializer_list<ColumnaLista> diseno) {
    RegistroLista& r = DefinicionListas.at(static_cast<std::size_t>(l.lista));
    r = RegistroLista{};
    r.SqlConsulta = "SELECT " + l.columnas + ", Usuario, Fecha, Usuario_mod, Actualizacion FROM " + l.tabla;
    r.SqlOrderBy = l.clave;
    r.CampoClave = l.clave;
    r.SqlImpresion = "SELECT * FROM " + l.tabla;
    r.OrdenImpresion = l.clave;
    r.ArchivoDiseno = l.archivoDiseno;
    std::vector<ColumnaLista> columnas(diseno);
    columnas.insert(columnas.end(), {{"Usuario", "Ingreso", 70, ""},
                                     {"Fecha", "Fecha", 80, "&"},
                                     {"Usuario_mod", "Modificación", 90, ""},
                                     {"Actualizacion", "Fecha", 80, "&"}});
    AsegurarDisenoLista(s.CarpetaInstalacion / "Layout Files" / l.archivoDiseno, columnas);

    auto gestor = std::make_unique<clsTDBGridOLE6>(s, h, ventanas);
    gestor->Grid(grilla);
    gestor->Formato(&ventana);
    gestor->DAODB(s.BaseSistema);
    gestor->ADORsMain(TablaRecordset(s.BaseSistema, l.tabla, l.clave));
    gestor->NroAcceso(l.acceso);
    gestor->NroArchivo(static_cast<std::int16_t>(l.lista));
    gestor->vsIndexTab1(tabs);
    gestor->Init_Object(0);
    return gestor;
}

std::string ClaveFilaActual(const clsTDBGridOLE6* gestor) {
    if (!gestor || !gestor->Grid()) return {};
    const int fila = gestor->Grid()->Bookmark();
    if (fila < 0 || fila >= gestor->DataArray->Count(1)) return {};
    return gestor->DataArray->Value(fila, 0).toText();
}

std::vector<std::string> ClavesMarcadas(clsTDBGridOLE6& gestor) {
    gestor.LoadaPointerSelectArray();
    std::vector<std::string> claves;
    for (std::int16_t i = 0;; ++i) {
        std::string c = gestor.WhatPointer(i);
        if (c.empty()) break;
        claves.push_back(std::move(c));
    }
    return claves;
}

void ConectarBotonesLista(FormularioLista& ventana, QTabWidget* tabs, shell::Sesion& s, std::function<void(int)> edicion) {
    QWidget* w = ventana.Ventana();
    for (int i = 0; i < 3; ++i) {
        app::BotonEdicion(ventana.cmdEditButtons(i), i);
        QObject::connect(ventana.cmdEditButtons(i), &QAbstractButton::clicked, w, [edicion, i] { edicion(i); });
    }
    for (int i = 0; i < 2; ++i)
        QObject::connect(ventana.cmdStandard(i), &QAbstractButton::clicked, w,
                         [&ventana, tabs, &s, i] { ventana.PulsarEstandar(i, tabs, s.enlaces.CursorOcupado); });
}

bool SalidaRechazada(FormularioLista& ventana, std::int16_t opcion, QObject* objeto, QEvent* evento,
                     const std::function<bool(QWidget*)>& validar) {
    auto* w = qobject_cast<QWidget*>(objeto);
    if (!w || evento->type() != QEvent::FocusOut || !w->isEnabled() || !ventana.Ventana()->isVisible() || opcion == 3)
        return false;
    if (static_cast<QFocusEvent*>(evento)->reason() == Qt::PopupFocusReason) return false;
    // Cancel is free to take the focus: what was typed is dropped anyway; Aceptar checks every box
    // itself, so the box left for it is not checked on its own first (its refusal would be said twice).
    if (QApplication::focusWidget() == ventana.cmdStandard(1) || QApplication::focusWidget() == ventana.cmdStandard(0))
        return false;
    // A refused field takes the focus back: the field it leaves then is not checked meanwhile, or
    // two refused fields would send the focus to each other for ever.
    static bool validando = false;
    if (validando) return false;
    const QScopedValueRollback<bool> enCurso(validando, true);
    return !validar(w);
}

bool GrabarEdicion(clsTDBGridOLE6& gestor, std::int16_t& opcion, std::int16_t& actual, const std::function<bool()>& escribir) {
    try {
        if (!escribir()) return false;
    } catch (const std::exception& e) {
        // The page keeps what was typed and the edit goes on.
        MsgRuntimeError(e.what());
        return false;
    }
    gestor.CmdsMgrEdit();
    opcion = 3;
    actual = 3;
    return true;
}

} // namespace vorlan::app
