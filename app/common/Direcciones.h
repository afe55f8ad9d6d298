#pragma once
// The address of a bank or auxiliary in its window: street, number, interior, zone and the
// department, province and district combos of the groups table. The provinces of a department
// are the "PR" rows whose code holds the department's last two characters at its characters 3
// and 4; the districts of a province the "DS" rows whose code begins with the province's last
// four characters. Every list is read as name (column 0) and code (column 1), ordered by name.
//
// A list is either bound to a code-box binder (`clsCombo` object, which reads its own rows) or a
// plain combo that holds each row's code as item data, read from `ControlesDireccion::base`.
#include <string>
#include <vector>

#include "db/value.h"

class QComboBox;
class QLineEdit;

namespace vorlan::common { class clsCombo; }
namespace vorlan::db { class Database; class Statement; }

namespace vorlan::app {

// The address controls of a window and their binders (null where the window has none).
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
    // The database of the plain combos (the lists without a binder).
    db::Database* base = nullptr;
};

// The address fields of the stored record, by field name (a null or missing field reads as "").
struct RegistroDireccion {
    db::Value NVia, Nro, TVia, Interior, DZona, Departamento, Provincia, Distrito;
};
// The address fields of the row a statement stands on.
RegistroDireccion LeerDireccion(const db::Statement& fila);

// The query of one address list, its values bound.
struct ConsultaDireccion {
    std::string sql;
    std::vector<db::Value> parametros;
};
// Every row of one prefix of the groups table ("DP" departments, "VI" road types).
ConsultaDireccion ConsultaGrupo(const std::string& tablaGrupos, const std::string& prefijo);
// The provinces of a department code; the districts of a province code.
ConsultaDireccion ConsultaProvincias(const std::string& tablaGrupos, const std::string& departamento);
ConsultaDireccion ConsultaDistritos(const std::string& tablaGrupos, const std::string& provincia);

// Reads the province list again with the provinces of a department, the district list with the
// districts of a province (nothing when the window lacks the list).
void AcotarProvincias(ControlesDireccion& c, const std::string& tablaGrupos, const std::string& departamento);
void AcotarDistritos(ControlesDireccion& c, const std::string& tablaGrupos, const std::string& provincia);

// Fills the address controls from the record and narrows the province and district lists to
// the record's department and province. `tablaGrupos` is the company's groups table; a name
// that is no plain table name is refused (std::invalid_argument) before anything changes.
void LlenarUbigeo(const RegistroDireccion& r, ControlesDireccion& c, const std::string& tablaGrupos);

} // namespace vorlan::app
