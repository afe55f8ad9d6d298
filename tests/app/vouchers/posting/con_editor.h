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
    std::unique_ptr<vouchers::AnfitrionPosteo> host;
    std::unique_ptr<vouchers::Transacciones1> editor;
};

} // namespace vorlan::test
