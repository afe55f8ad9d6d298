#pragma once
// The posting fixture with the real line editor on the posting side's host: voucher 011-000001
// of 10/02/2024 shown, the editor loaded over the host.
#include <memory>

#include "Transacciones1.h"
#include "fixture.h"
#include "qapp.h"
#include "vouchers/posting/AnfitrionPosteo.h"

namespace vorlan::test {

class PostingConEditor : public Posting {
protected:
    void SetUp() override {
        qapp();
        Posting::SetUp();
        host = std::make_unique<vouchers::AnfitrionPosteo>(*p);
        host->tipo = {"011", "000001", 0, 0, 0};
        host->fechaTexto = "10/02/2024";
        editor = std::make_unique<vouchers::Transacciones1>(*host);
        host->editor = editor.get();
    }
    void TearDown() override {
        editor.reset();
        host.reset();
        Posting::TearDown();
    }
    // The editor's boxes of a national line of invoice 01-F001-77 of 10/02/2024 at rate 3.5.
    void llenar(const char* cuenta, const char* debe, const char* haber, const char* detalle = "Flete",
                const char* auxiliar = "123") {
        auto& u = editor->ui;
        u.cmbPlan->setEditText(QString::fromUtf8(cuenta));
        u.txtAuxiliar->setText(QString::fromUtf8(auxiliar));
        u.txtDebe->setText(QString::fromUtf8(debe));
        u.txtHaber->setText(QString::fromUtf8(haber));
        u.txtMoneda->setText(QStringLiteral("N"));
        u.txtCambio->setText(QStringLiteral("3.5"));
        u.txtDocumento->setText(QStringLiteral("01"));
        u.txtSerie->setText(QStringLiteral("F001"));
        u.txtNDocumento->setText(QStringLiteral("77"));
        vouchers::Transacciones1::PonerFecha(u.txtFDocumento, "10/02/2024");
        u.txtDetalle->setEditText(QString::fromUtf8(detalle));
    }
    std::unique_ptr<vouchers::AnfitrionPosteo> host;
    std::unique_ptr<vouchers::Transacciones1> editor;
};

} // namespace vorlan::test
