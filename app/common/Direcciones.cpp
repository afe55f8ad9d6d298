/*
 * Fills the address controls of a window from a stored record and narrows the province and
 * district lists to the chosen parent code. The query builders return SQL with its values, leer
 * runs it through a binder or straight into a plain combo, and mostrar then looks the code up in
 * the loaded list. A list must therefore be read before its code is shown.
 */
#include "common/Direcciones.h"

#include <QComboBox>
#include <QLineEdit>
#include <stdexcept>

#include "clsCombo.h"
#include "db/database.h"
#include "db/text.h"

namespace vorlan::app {

namespace {

std::string texto(const db::Value& v) { return (v.isNull() || v.isEmpty()) ? std::string() : v.toText(); }

QString q(const std::string& t) { return QString::fromStdString(t); }

// Trailing blanks go first so that padding does not count: "0115  " with 2 gives "15". A shorter
// text is returned whole, which also keeps the subtraction from wrapping round.
std::string ultimos(const std::string& t, std::size_t n) {
    const std::string r = db::text::rtrim(t);
    return r.size() > n ? r.substr(r.size() - n) : r;
}

// A table name cannot be bound as a parameter, so it is checked and quoted before it joins the
// SQL. The exception leaves through the query builders, before a list is read.
std::string tabla(const std::string& tablaGrupos) {
    if (!db::isValidName(tablaGrupos)) throw std::invalid_argument("Tabla de grupos no válida: " + tablaGrupos);
    return db::quoteName(tablaGrupos);
}

// The rows of a prefix whose `parte` of the code equals a value.
ConsultaDireccion filtrada(const std::string& tablaGrupos, const char* prefijo, const char* parte, std::string valor) {
    // The expression in parte goes into the SQL as it stands, so it must be a constant of this
    // code; prefix and value are bound in the order of their marks.
    return {"SELECT Nombre, Codigo FROM " + tabla(tablaGrupos) + " WHERE Prefijo = ? AND " + parte + " = ? ORDER BY Nombre",
            {db::Value(std::string(prefijo)), db::Value(std::move(valor))}};
}

// Reads a list again by a query: through its binder, or into the plain combo.
void leer(common::clsCombo* binder, QComboBox* combo, db::Database* base, const ConsultaDireccion& consulta) {
    // The binder wins when both are present. A plain combo also needs the database, and without it
    // the list is left alone.
    if (binder) {
        binder->sQL(consulta.sql, consulta.parametros);
        binder->Refrescar();
    } else if (combo && base) {
        common::clsCombo::LlenarCombo(combo, *base, consulta.sql, consulta.parametros);
    }
}

// Shows a code in a combo: through its binder (search column 1, return column 0), or by the
// plain combo's item data.
void mostrar(common::clsCombo* binder, QComboBox* combo, const std::string& codigo) {
    if (!combo) return;
    if (binder)
        combo->setEditText(binder->FindComboTrue(q(codigo), 1, 0));
    else
        common::clsCombo::MostrarCodigo(combo, codigo);
}

// Writes a code box and shows its code in the combo.
void poner(QLineEdit* codigo, common::clsCombo* binder, QComboBox* combo, const db::Value& guardado) {
    if (codigo) codigo->setText(q(texto(guardado)));
    // The code is read back from the box, so a box that shortens its text, by a maximum length for
    // example, and its combo agree. Without a box the stored value is used.
    mostrar(binder, combo, codigo ? codigo->text().toStdString() : texto(guardado));
}

} // namespace

RegistroDireccion LeerDireccion(const db::Statement& fila) {
    const auto campo = [&](const char* nombre) {
        // A column the row lacks becomes null instead of an error, so tables with fewer address
        // fields can be read too.
        const int i = fila.columnIndex(nombre);
        return i < 0 ? db::Value::null() : fila.column(i);
    };
    // The order must follow the declaration of RegistroDireccion: all fields have one type, so a
    // swap would still compile.
    return {campo("NVia"),     campo("Nro"),          campo("TVia"),      campo("Interior"),
            campo("DZona"),    campo("Departamento"), campo("Provincia"), campo("Distrito")};
}

ConsultaDireccion ConsultaGrupo(const std::string& tablaGrupos, const std::string& prefijo) {
    return {"SELECT Nombre, Codigo FROM " + tabla(tablaGrupos) + " WHERE Prefijo = ? ORDER BY Nombre", {db::Value(prefijo)}};
}

ConsultaDireccion ConsultaProvincias(const std::string& tablaGrupos, const std::string& departamento) {
    // Department "15" finds the "PR" code "0115", whose characters 3 and 4 are "15". An empty
    // department matches no code of three or more characters.
    return filtrada(tablaGrupos, "PR", "substr(Codigo, 3, 2)", ultimos(departamento, 2));
}

ConsultaDireccion ConsultaDistritos(const std::string& tablaGrupos, const std::string& provincia) {
    // Province "0115" finds the "DS" codes that begin with "0115".
    return filtrada(tablaGrupos, "DS", "substr(Codigo, 1, 4)", ultimos(provincia, 4));
}

void AcotarProvincias(ControlesDireccion& c, const std::string& tablaGrupos, const std::string& departamento) {
    // Narrowing the districts is a separate call to AcotarDistritos.
    leer(c.mnProvincias, c.cmbProvincia, c.base, ConsultaProvincias(tablaGrupos, departamento));
}

void AcotarDistritos(ControlesDireccion& c, const std::string& tablaGrupos, const std::string& provincia) {
    leer(c.mnDistritos, c.cmbDistrito, c.base, ConsultaDistritos(tablaGrupos, provincia));
}

void LlenarUbigeo(const RegistroDireccion& r, ControlesDireccion& c, const std::string& tablaGrupos) {
    // Both narrowed queries are made first: a refused table name changes no control.
    const ConsultaDireccion provincias = ConsultaProvincias(tablaGrupos, texto(r.Departamento));
    const ConsultaDireccion distritos = ConsultaDistritos(tablaGrupos, texto(r.Provincia));
    // The pairs hold pointers to the record's fields, so no value is copied, and a control the
    // window lacks is skipped.
    for (auto [e, v] : {std::pair{c.txtNombreVia, &r.NVia}, std::pair{c.txtNroVia, &r.Nro}})
        if (e) e->setText(q(texto(*v)));
    // The road type and department lists are not read here; their rows must already be loaded for
    // the codes to be found.
    mostrar(c.mnVia, c.cmbVia, texto(r.TVia));
    for (auto [e, v] : {std::pair{c.txtInterior, &r.Interior}, std::pair{c.txtDZona, &r.DZona}})
        if (e) e->setText(q(texto(*v)));
    poner(c.txtDpto, c.mnDepartamentos, c.cmbDepartamento, r.Departamento);
    // Comes before the province code is shown: searched in the rows of the former department, the
    // code could be missing. The districts below follow the same order.
    leer(c.mnProvincias, c.cmbProvincia, c.base, provincias);
    poner(c.txtProvincia, c.mnProvincias, c.cmbProvincia, r.Provincia);
    leer(c.mnDistritos, c.cmbDistrito, c.base, distritos);
    poner(c.txtDistrito, c.mnDistritos, c.cmbDistrito, r.Distrito);
}

} // namespace vorlan::app
