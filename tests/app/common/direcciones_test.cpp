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

TEST(Direcciones, AcotarPorCodigo) {
    Ventana v;
    struct Caso {
        bool provincias;
        std::string codigo;
        int filas;
    };
    // The department's last two characters, the province's last four; blanks at the end of a
    // stored code do not count.
    for (const Caso& c : {Caso{true, "000015", 3}, Caso{true, "15", 3}, Caso{true, "000015  ", 3}, Caso{true, "000004", 1},
                          Caso{true, "", 0}, Caso{true, "5", 0}, Caso{false, "001501", 2}, Caso{false, "1501", 2},
                          Caso{false, "000401", 1}, Caso{false, "01", 0}}) {
        if (c.provincias)
            app::AcotarProvincias(v.c, "Grupos", c.codigo);
        else
            app::AcotarDistritos(v.c, "Grupos", c.codigo);
        EXPECT_EQ((c.provincias ? v.c.cmbProvincia : v.c.cmbDistrito)->count(), c.filas) << c.codigo;
    }
    // The code travels as a value: a quote in it is no SQL.
    app::AcotarProvincias(v.c, "Grupos", "x' OR '1'='1");
    EXPECT_EQ(v.c.cmbProvincia->count(), 0);
}

// The master forms' plain combos hold each row's code as item data and read their rows from the
// window's database: the same fill and the same narrowing.
TEST(Direcciones, CombosSinBinder) {
    Ventana v;
    app::ControlesDireccion c = v.c;
    c.mnVia = c.mnDepartamentos = c.mnProvincias = c.mnDistritos = nullptr;
    c.base = &v.d;
    auto lista = [&](QComboBox*& b, const char* prefijo) {
        b = new QComboBox(&v.w);
        b->setEditable(true);
        common::clsCombo::LlenarCombo(b, v.d, std::string("SELECT Nombre, Codigo FROM Grupos WHERE Prefijo = '") + prefijo +
                                                  "' ORDER BY Nombre");
    };
    lista(c.cmbVia, "VI");
    lista(c.cmbDepartamento, "DP");
    c.cmbProvincia = new QComboBox(&v.w);
    c.cmbDistrito = new QComboBox(&v.w);
    app::RegistroDireccion r{db::Value("Arequipa"), db::Value("123"), db::Value("02"), db::Value::null(),
                             db::Value("Cercado"), db::Value("000015"), db::Value("001502"), db::Value("150102")};
    app::LlenarUbigeo(r, c, "Grupos");
    EXPECT_EQ(c.cmbVia->currentText(), "Jirón");
    EXPECT_EQ(c.txtInterior->text(), "");
    EXPECT_EQ(c.cmbDepartamento->currentText(), "Lima");
    EXPECT_EQ(c.cmbProvincia->count(), 3);
    EXPECT_EQ(c.cmbProvincia->currentText(), "Barranca");
    EXPECT_EQ(c.txtProvincia->text(), "001502");
    // Barranca has no districts here: the stored district is kept in its box, its combo is empty.
    EXPECT_EQ(c.cmbDistrito->count(), 0);
    EXPECT_EQ(c.cmbDistrito->currentIndex(), -1);
    EXPECT_EQ(c.txtDistrito->text(), "150102");
    // The binders of the other window keep their rows (every province).
    EXPECT_EQ(v.provs.filas(), 4);
}
