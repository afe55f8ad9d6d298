// The address combos of the bank and auxiliary windows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include "app/mainwindow/qapp.h"
#include "clsCombo.h"
#include "common/Direcciones.h"
#include "db/database.h"

using namespace vorlan;

namespace {

struct Ventana {
    bool aplicacion_ = (qapp(), true);
    QWidget w;
    db::Database d = db::Database::memory();
    app::ControlesDireccion c;
    common::clsCombo via, dptos, provs, dists;
    Ventana() {
        d.execute("CREATE TABLE Grupos (Prefijo TEXT, Codigo TEXT, Nombre TEXT)");
        d.execute("INSERT INTO Grupos VALUES ('VI','01','Avenida'), ('VI','02','Jirón'), ('DP','000015','Lima'), "
                  "('DP','000004','Arequipa'), ('PR','001501','Lima'), ('PR','001502','Barranca'), "
                  "('PR','000401','Arequipa'), ('DS','150101','Lima'), ('DS','150102','Ancón'), "
                  "('DS','040101','Arequipa'), ('PR','991599','Otra')");
        auto txt = [&](QLineEdit*& e) { e = new QLineEdit(&w); };
        auto cmb = [&](QComboBox*& b, common::clsCombo& m, QLineEdit* codigo, const char* prefijo) {
            b = new QComboBox(&w);
            m.Combo(b);
            m.Formato(&w);
            if (codigo) m.txtCode(codigo);
            m.ColBusqueda(1);
            m.ColRetorno(0);
            m.LngRelleno(6);
            m.BaseDatos(&d);
            m.sQL(std::string("SELECT Nombre, Codigo FROM Grupos WHERE Prefijo = '") + prefijo + "' ORDER BY Nombre");
            m.Refrescar();
        };
        txt(c.txtNombreVia);
        txt(c.txtNroVia);
        txt(c.txtInterior);
        txt(c.txtDZona);
        txt(c.txtDpto);
        txt(c.txtProvincia);
        txt(c.txtDistrito);
        cmb(c.cmbVia, via, nullptr, "VI");
        cmb(c.cmbDepartamento, dptos, c.txtDpto, "DP");
        cmb(c.cmbProvincia, provs, c.txtProvincia, "PR");
        cmb(c.cmbDistrito, dists, c.txtDistrito, "DS");
        c.mnVia = &via;
        c.mnDepartamentos = &dptos;
        c.mnProvincias = &provs;
        c.mnDistritos = &dists;
    }
};

} // namespace

TEST(Direcciones, LlenaYAcotaProvinciasYDistritos) {
    Ventana v;
    app::RegistroDireccion r{db::Value("Arequipa"), db::Value("123"), db::Value("01"), db::Value("Of. 4"),
                             db::Value("Cercado"), db::Value("000015"), db::Value("001501"), db::Value("150102")};
    app::LlenarUbigeo(r, v.c, "Grupos");
    EXPECT_EQ(v.c.txtNombreVia->text(), "Arequipa");
    EXPECT_EQ(v.c.txtNroVia->text(), "123");
    EXPECT_EQ(v.c.cmbVia->currentText(), "Avenida");
    EXPECT_EQ(v.c.txtInterior->text(), "Of. 4");
    EXPECT_EQ(v.c.txtDZona->text(), "Cercado");
    EXPECT_EQ(v.c.cmbDepartamento->currentText(), "Lima");
    EXPECT_EQ(v.provs.filas(), 3);   // codes with 15 at characters 3 and 4, "Otra" among them
    EXPECT_EQ(v.c.cmbProvincia->currentText(), "Lima");
    EXPECT_EQ(v.dists.filas(), 2);
    EXPECT_EQ(v.c.cmbDistrito->currentText(), "Ancón");
    EXPECT_EQ(v.c.txtDistrito->text(), "150102");
}

TEST(Direcciones, SinDireccionTodoVacio) {
    Ventana v;
    app::RegistroDireccion r{db::Value::null(), db::Value::null(), db::Value::null(), db::Value::null(),
                             db::Value::null(), db::Value::null(), db::Value::null(), db::Value::null()};
    v.c.txtNombreVia->setText("antes");
    app::LlenarUbigeo(r, v.c, "Grupos");
    EXPECT_EQ(v.c.txtNombreVia->text(), "");
    EXPECT_EQ(v.c.cmbDepartamento->currentIndex(), -1);
    EXPECT_EQ(v.provs.filas(), 0);
    EXPECT_EQ(v.dists.filas(), 0);
    EXPECT_THROW(app::LlenarUbigeo(r, v.c, "Grupos; DROP TABLE Grupos"), std::invalid_argument);
}
