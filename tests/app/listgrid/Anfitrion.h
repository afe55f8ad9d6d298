#pragma once
// A list window for the manager's tests: records every call the manager makes on it.
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "grid/TDBGrid.h"
#include "listgrid/FormularioLista.h"

namespace vorlan::test {

class Anfitrion : public QWidget, public app::FormularioLista {
public:
    explicit Anfitrion(const char* nombre = "Documentos") {
        setObjectName(nombre);
        setWindowTitle("Tipos de Documento");
        auto* v = new QVBoxLayout(this);
        tabs = new QTabWidget(this);
        for (const char* t : {"&Lista", "&Detalle", "&Nuevo", "&Modificar", "&Eliminar"}) tabs->addTab(new QWidget, t);
        grid = new grid::TDBGrid(this);
        v->addWidget(tabs);
        v->addWidget(grid);
        for (int i = 0; i < 2; ++i) {
            estandar[i] = new QPushButton(i == 0 ? "&Aceptar" : "&Cancelar", this);
            v->addWidget(estandar[i]);
        }
        for (int i = 0; i < 3; ++i) {
            edicion[i] = new QPushButton(QString("&%1").arg(i), this);
            QObject::connect(edicion[i], &QPushButton::clicked, this, [this, i] { pulsados.push_back(i); });
            v->addWidget(edicion[i]);
        }
    }
    QWidget* Ventana() override { return this; }
    // The window's delete checks on the source of a cut (the chart's, the auxiliaries').
    std::function<std::vector<std::string>(db::Database&, const std::string&, const std::vector<db::Value>&)> conservar;
    std::function<bool(db::Database&, const std::vector<std::pair<std::string, std::string>>&)> crear;
    bool CrearCuentasDestino(db::Database& base, const std::vector<std::pair<std::string, std::string>>& cuentas) override {
        return crear && crear(base, cuentas);
    }
    std::vector<std::string> ConservarAlCortar(db::Database& base, const std::string& tabla,
                                               const std::vector<db::Value>& claves) override {
        return conservar ? conservar(base, tabla, claves) : std::vector<std::string>{};
    }
    void ClearForm() override { log.push_back("ClearForm"); }
    void EnableForm(bool b) override { log.push_back(b ? "EnableForm(1)" : "EnableForm(0)"); }
    void DataToForm() override { log.push_back("DataToForm"); }
    void PreparacionDeDatos(std::int16_t o) override { log.push_back("PreparacionDeDatos(" + std::to_string(o) + ")"); }
    void setCurrentOption(std::int16_t o) override {
        opcion = o;
        log.push_back("CurrentOption=" + std::to_string(o));
    }
    QAbstractButton* cmdStandard(int i) override { return i >= 0 && i < 2 ? estandar[i] : nullptr; }
    QAbstractButton* cmdEditButtons(int i) override { return i >= 0 && i < 3 ? edicion[i] : nullptr; }

    QTabWidget* tabs;
    grid::TDBGrid* grid;
    QPushButton* estandar[2];
    QPushButton* edicion[3];
    std::vector<std::string> log;
    std::vector<int> pulsados;
    std::int16_t opcion = -1;
};

} // namespace vorlan::test
