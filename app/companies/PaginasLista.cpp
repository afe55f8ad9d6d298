#include "PaginasLista.h"

#include <QLayout>
#include <QTabWidget>
#include <QWidget>
#include <vector>

#include "db/text.h"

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

void AsegurarDisenoLista(const std::filesystem::path& archivo, std::initializer_list<ColumnaLista> columnas) {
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

} // namespace vorlan::app
