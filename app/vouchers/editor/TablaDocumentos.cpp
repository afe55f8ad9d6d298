/*
 * Keeps one current row of a documents table: Abrir attaches the table, Seek loads the row of a
 * code, and Close detaches. Seek throws std::logic_error unless an Abrir is in force.
 */
#include "TablaDocumentos.h"

#include <stdexcept>

#include "db/database.h"

namespace vorlan::vouchers {

// Both checks precede the assignments, so a failed opening leaves the earlier table in use.
void TablaDocumentos::Abrir(db::Database& base, const std::string& tabla) {
    if (!db::isValidName(tabla)) throw std::invalid_argument("Nombre de tabla no válido: " + tabla);
    if (!base.hasTable(tabla)) throw db::DbError(db::jet::TableNotFound, "No se encuentra la tabla " + tabla);
    base_ = &base;
    tabla_ = tabla;
    noMatch_ = true;
}

void TablaDocumentos::Close() {
    base_ = nullptr;
    noMatch_ = true;
}

// The lowest IdReg wins among duplicate codes. After a miss registro_ still holds the previous
// row, so test the result before reading it.
bool TablaDocumentos::Seek(const std::string& codigo) {
    noMatch_ = true;
    if (!base_) throw std::logic_error("La tabla de documentos no está abierta");
    auto st = base_->prepare("SELECT Codigo, Nombre, Abreviatura, Medio_de_Pago, Vencimiento, Referencia FROM " +
                             db::quoteName(tabla_) + " WHERE Codigo = ? ORDER BY IdReg");
    st.bind(1, db::Value(codigo));
    if (!st.step()) return false;
    registro_.Codigo = st.columnText(0);
    registro_.Nombre = st.columnText(1);
    registro_.Abreviatura = st.columnText(2);
    registro_.Medio_de_Pago = st.columnText(3);
    registro_.Vencimiento = static_cast<std::int32_t>(st.columnInt(4));
    registro_.Referencia = static_cast<std::int32_t>(st.columnInt(5));
    noMatch_ = false;
    return true;
}

} // namespace vorlan::vouchers
