// The output-folder dialog of the electronic books: the folder and the corrections choice come
// back only when accepted with a valid RUC; the folder choice starts where the last book went.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <functional>

#include "ebooks/DirectorioPLE.h"
#include "qapp.h"
#include "testutil.h"
#include "ui/messages.h"

using namespace vorlan;
using vorlan::ebooks::DirectorioPLE;

namespace {

// Answers folder choices from a queue and keeps where each started; records the boxes.
class Guion : public ui::MessageService {
public:
    Guion() : previo_(&ui::messages()) { ui::setMessageService(this); }
    ~Guion() override { ui::setMessageService(previo_ == this ? nullptr : previo_); }
    ui::Answer show(const ui::MessageBox& box) override {
        textos.push_back(box.text);
        return ui::Answer::Ok;
    }
    std::optional<std::filesystem::path> choose(const ui::FileChoice& c) override {
        inicios.push_back(c.startFolder.string());
        if (carpetas.empty()) return std::nullopt;
        auto r = carpetas.front();
        carpetas.erase(carpetas.begin());
        return r;
    }
    std::vector<std::optional<std::filesystem::path>> carpetas;
    std::vector<std::string> inicios;
    std::vector<std::string> textos;

private:
    ui::MessageService* previo_;
};

// Runs one use of the dialog with `pasos` acting on it while it is shown.
bool usar(DirectorioPLE& d, const std::function<void(DirectorioPLE&)>& pasos) {
    auto previo = ui::modalDialogs();
    ui::modalDialogs() = [&](QDialog&) { pasos(d); };
    const bool r = d.Preguntar();
    ui::modalDialogs() = previo;
    return r;
}

}   // namespace

TEST(DirectorioPLE, AnswersOnlyWhenAcceptedWithAValidRuc) {
    qapp();
    test::TempDir tmp;
    const std::string a = (tmp / "a").string(), b = (tmp / "b").string();
    std::filesystem::create_directories(a);
    std::filesystem::create_directories(b);
    QSettings settings((tmp / "config.ini").string().c_str(), QSettings::IniFormat);
    Guion guion;
    DirectorioPLE d("RUC: 20131312955", tmp.path(), &settings);
    EXPECT_EQ(d.objectName(), "DirectorioPLE");
    EXPECT_FALSE(d.cmdStandard[0]->isEnabled());

    struct Caso {
        const char* nombre;
        std::vector<std::optional<std::filesystem::path>> carpetas;   // one per "E&xaminar"
        bool marcar9;
        int boton;
        std::string carpeta, solo9;
    } casos[] = {
        {"aceptado", {b}, false, 0, b, "0"},
        {"solo correcciones", {a}, true, 0, a, "1"},
        {"cancelado despues de aceptar", {a}, true, 1, "", ""},
        {"examinar y luego cancelar la eleccion", {a, std::nullopt}, false, 0, "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        guion.carpetas = c.carpetas;
        bool habilitado = false;
        const bool r = usar(d, [&](DirectorioPLE& v) {
            for (std::size_t i = 0; i < c.carpetas.size(); ++i) v.cmdExaminar->click();
            v.chk9->setChecked(c.marcar9);
            habilitado = v.cmdStandard[0]->isEnabled();
            // A disabled "&Aceptar" cannot be pressed: the user can only cancel.
            v.cmdStandard[static_cast<std::size_t>(habilitado ? c.boton : 1)]->click();
        });
        EXPECT_EQ(habilitado, c.carpetas.back().has_value());
        EXPECT_EQ(r, !c.carpeta.empty());
        EXPECT_EQ(d.CarpetaPLE(), c.carpeta);
        EXPECT_EQ(d.SoloCorrecciones(), c.solo9);
    }
    EXPECT_TRUE(guion.textos.empty());

    // The choice starts in the data folder until a book was written, then where it went.
    EXPECT_EQ(guion.inicios.front(), tmp.path().string());
    ebooks::GuardarCarpetaPLE(&settings, b);
    guion.inicios.clear();
    guion.carpetas = {a};
    usar(d, [](DirectorioPLE& v) {
        v.cmdExaminar->click();
        v.cmdStandard[1]->click();
    });
    ASSERT_EQ(guion.inicios.size(), 1u);
    EXPECT_EQ(guion.inicios[0], b);
    EXPECT_EQ(ebooks::LeerCarpetaPLE(&settings, "x"), b);
}

TEST(DirectorioPLE, AWrongRucIsShownAndNothingIsAnswered) {
    qapp();
    test::TempDir tmp;
    Guion guion;
    DirectorioPLE d("RUC: 20131312956", tmp.path(), nullptr);
    guion.carpetas = {tmp.path()};
    const bool r = usar(d, [](DirectorioPLE& v) {
        v.cmdExaminar->click();
        v.chk9->setChecked(true);
        v.cmdStandard[0]->click();
    });
    EXPECT_FALSE(r);
    EXPECT_EQ(d.CarpetaPLE(), "");
    EXPECT_EQ(d.SoloCorrecciones(), "");
    ASSERT_EQ(guion.textos.size(), 1u);
    EXPECT_EQ(guion.textos[0],
              "RUC Errado: [RUC: 20131312956], Corrigir en el Menú de Archivo - Nueva Empresa.");
}
