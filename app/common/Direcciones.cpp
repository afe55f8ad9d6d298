#include "common/Direcciones.h"

#include <QComboBox>
#include <QLineEdit>

#include "clsCombo.h"
#include "db/database.h"
#include "db/text.h"

namespace vorlan::app {

namespace {

std::string texto(const db::Value& v) { return (v.isNull() || v.isEmpty()) ? std::string() : v.toText(); }

QString q(const std::string& t) { return QString::fromStdString(t); }

// Shows a code in a combo through its binder: search column 1, return column 0.
void mostrar(common::clsCombo* binder, QComboBox* combo, const std::string& codigo) {
    if (!binder || !combo) return;
    combo->setEditText(binder->FindComboTrue(q(codigo), 1, 0));
}

std::string ultimos(const std::string& t, std::size_t n) {
    const std::string r = db::text::rtrim(t);
    return r.size() > n ? r.substr(r.size() - n) : r;
}

// Fills a code box, narrows its binder to the rows of `prefijo` whose `parte` of the code equals
// `valor`, and shows the stored code in the combo.
void acotar(common::clsCombo* binder, QComboBox* combo, QLineEdit* codigo, const db::Value& guardado,
            const std::string& tabla, const char* prefijo, const char* parte, const std::string& valor) {
    if (codigo) codigo->setText(q(texto(guardado)));
    if (binder) {
        binder->sQL("SELECT Nombre, Codigo FROM " + tabla + " WHERE Prefijo = '" + prefijo + "' AND " + parte +
                        " = ? ORDER BY Nombre",
                    {db::Value(valor)});
        binder->Refrescar();
    }
    mostrar(binder, combo, codigo ? codigo->text().toStdString() : texto(guardado));
}

} // namespace

void LlenarUbigeo(const RegistroDireccion& r, ControlesDireccion& c, const std::string& tablaGrupos) {
    if (!db::isValidName(tablaGrupos)) throw std::invalid_argument("Tabla de grupos no válida: " + tablaGrupos);
    auto poner = [](QLineEdit* e, const db::Value& v) {
        if (e) e->setText(q(texto(v)));
    };
    poner(c.txtNombreVia, r.NVia);
    poner(c.txtNroVia, r.Nro);
    mostrar(c.mnVia, c.cmbVia, texto(r.TVia));
    poner(c.txtInterior, r.Interior);
    poner(c.txtDZona, r.DZona);
    poner(c.txtDpto, r.Departamento);
    mostrar(c.mnDepartamentos, c.cmbDepartamento, c.txtDpto ? c.txtDpto->text().toStdString() : texto(r.Departamento));

    // Provinces: "PR" codes with the department's last two characters at 3 and 4; districts: "DS"
    // codes that begin with the province's last four.
    acotar(c.mnProvincias, c.cmbProvincia, c.txtProvincia, r.Provincia, tablaGrupos, "PR", "Mid(Codigo, 3, 2)",
           ultimos(texto(r.Departamento), 2));
    acotar(c.mnDistritos, c.cmbDistrito, c.txtDistrito, r.Distrito, tablaGrupos, "DS", "Mid(Codigo, 1, 4)",
           ultimos(texto(r.Provincia), 4));
}

} // namespace vorlan::app
