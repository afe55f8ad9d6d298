#pragma once
// The address of a bank or auxiliary in its window: street, number, interior, zone and the
// department, province and district combos, each bound to the groups table by a code-box binder.
// The provinces of a department are the "PR" rows whose code holds the department's last two
// characters at its characters 3 and 4; the districts of a province the "DS" rows whose code
// begins with the province's last four characters.
#include <string>

#include "db/value.h"

class QComboBox;
class QLineEdit;

namespace vorlan::common { class clsCombo; }

namespace vorlan::app {

// The address controls of a window and their binders.
struct ControlesDireccion {
    QLineEdit* txtNombreVia = nullptr;
    QLineEdit* txtNroVia = nullptr;
    QComboBox* cmbVia = nullptr;
    common::clsCombo* mnVia = nullptr;
    QLineEdit* txtInterior = nullptr;
    QLineEdit* txtDZona = nullptr;
    QLineEdit* txtDpto = nullptr;
    QComboBox* cmbDepartamento = nullptr;
    common::clsCombo* mnDepartamentos = nullptr;
    QLineEdit* txtProvincia = nullptr;
    QComboBox* cmbProvincia = nullptr;
    common::clsCombo* mnProvincias = nullptr;
    QLineEdit* txtDistrito = nullptr;
    QComboBox* cmbDistrito = nullptr;
    common::clsCombo* mnDistritos = nullptr;
};

// The address fields of the stored record, by field name (a null or missing field reads as "").
struct RegistroDireccion {
    db::Value NVia, Nro, TVia, Interior, DZona, Departamento, Provincia, Distrito;
};

// Fills the address controls from the record and narrows the province and district lists to
// the record's department and province. `tablaGrupos` is the company's groups table.
void LlenarUbigeo(const RegistroDireccion& r, ControlesDireccion& c, const std::string& tablaGrupos);

} // namespace vorlan::app
