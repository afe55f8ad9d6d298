#pragma once
// The voucher window opened from the main window over the fixture company.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>

#include "empresa.h"
#include "grid/TDBGrid.h"
#include "listgrid/clsTDBGridOLE6.h"
#include "host/Herramientas.h"
#include "mainwindow/Principal.h"
#include "ui_Transacciones.h"
#include "vouchers/RegistroTransacciones.h"
#include "vouchers/Transacciones.h"

namespace vorlan::test {

class VentanaAsientos : public EmpresaAsientos {
protected:
    void SetUp() override {
        EmpresaAsientos::SetUp();
        principal = std::make_unique<app::Principal>();
        vouchers::RegistrarVentanaTransacciones(*principal, s);
        principal->show();
        for (const auto& [c, n] : std::vector<std::pair<std::string, std::string>>{
                 {"001", "Apertura"}, {"011", "Caja Soles"}, {"300", "Cierre"}, {"601", "Compras Locales"},
                 {"602", "Compras Servicios"}, {"699", "Otras Compras"}, {"700", "Ventas"}})
            tipo(c, n, c == "011" ? 1 : 0);
        s.BaseEmpresa.execute("INSERT INTO " + s.ArchivosEmpresa[shell::tabla::Gr] +
                              " (Prefijo, Codigo, Nombre) VALUES ('SB', '000001', 'Caja'), ('SB', '000002', 'Bancos')");
    }
    void TearDown() override {
        principal->CerrarVentanas(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        principal.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    vouchers::Transacciones* abrir() {
        principal->ActiveBar31_ToolClick("Transacciones");
        return dynamic_cast<vouchers::Transacciones*>(principal->ventanaAbierta("Transacciones"));
    }
    // The keys shown by the list, in order.
    static std::vector<std::string> claves(vouchers::Transacciones& w) {
        std::vector<std::string> r;
        auto& a = *w.GridManager->DataArray;
        for (std::int32_t i = 0; i < w.GridManager->lRegistros; ++i) r.push_back(a.Value(i, 0).toText());
        return r;
    }
    static void ir(vouchers::Transacciones& w, const std::string& clave) {
        const auto f = w.GridManager->LocalizarLinea(clave, 0);
        ASSERT_GE(f, 0) << clave;
        w.controles()->TDBGrid1->setBookmark(f);
        w.controles()->TDBGrid1->ClearSelBookmarks();
    }
    static QAbstractButton* boton(QWidget& w, const QString& nombre) { return w.findChild<QAbstractButton*>(nombre); }
    std::string texto(const std::string& sql, std::initializer_list<db::Value> p = {}) {
        auto v = s.BaseEmpresa.scalar(sql, p);
        return v ? v->toText() : std::string("<none>");
    }

    std::unique_ptr<app::Principal> principal;
};

} // namespace vorlan::test
