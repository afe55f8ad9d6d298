#include "RegistroUsuarios.h"

#include <algorithm>
#include <stdexcept>

#include "db/text.h"
#include "shell/startup/Claves.h"

namespace vorlan::app::usuarios {

using db::Database;
using db::Value;
namespace text = db::text;

bool ColumnaEditable(int modo, int columna) {
    if (columna < 0 || columna > 5) return false;
    switch (modo) {
    case 0: return false;
    case 1: return columna == 0;
    case 2: return columna == 0 || columna == 4;
    case 5: return columna == 0 || columna == 5;
    default: return columna != 5;
    }
}

std::vector<FilaDerecho> LeerDerechos(Database& sistema, const std::string& codigo) {
    std::vector<FilaDerecho> r;
    auto st = sistema.prepare(
        "SELECT Opciones, Acceso, Adicionar, Modificar, Eliminar, Imprimir, Configuracion, Modo, Orden "
        "FROM xCtbPa1 WHERE Abreviatura = ? ORDER BY Orden, IdReg");
    st.bind(1, codigo);
    while (st.step()) {
        FilaDerecho f;
        f.Opciones = st.isNull(0) ? std::string() : st.columnText(0);
        for (int i = 0; i < 6; ++i) f.derechos[static_cast<std::size_t>(i)] = static_cast<int>(st.columnInt(i + 1));
        f.Modo = static_cast<int>(st.columnInt(7));
        f.Orden = static_cast<int>(st.columnInt(8));
        r.push_back(std::move(f));
    }
    return r;
}

bool ExisteUsuario(Database& sistema, const std::string& codigo) {
    return sistema.scalar("SELECT 1 FROM xCtbPas WHERE Abreviatura = ?", {text::trim(codigo)}).has_value();
}

std::string NombreUsuario(Database& sistema, const std::string& codigo) {
    auto v = sistema.scalar("SELECT Nombre FROM xCtbPas WHERE Abreviatura = ?", {codigo});
    return v && !v->isNull() ? v->toText() : std::string();
}

ErrorUsuario ValidarDatosUsuario(Database& sistema, const DatosUsuario& d, const std::string& confirmacion,
                                 bool nuevo) {
    if (text::trim(d.Nombre).empty()) return ErrorUsuario::NombreVacio;
    if (text::trim(d.Abreviatura).empty()) return ErrorUsuario::CodigoVacio;
    if (nuevo && ExisteUsuario(sistema, d.Abreviatura)) return ErrorUsuario::CodigoRepetido;
    if (nuevo && (!d.Clave || text::trim(*d.Clave).empty())) return ErrorUsuario::ClaveVacia;
    if (d.Clave) {
        if (text::trim(*d.Clave).empty()) return ErrorUsuario::ClaveVacia;
        if (text::trim(confirmacion) != *d.Clave) return ErrorUsuario::ConfirmacionDistinta;
    }
    return ErrorUsuario::Ninguno;
}

void GrabarUsuario(Database& sistema, const DatosUsuario& d, bool nuevo, const std::vector<FilaDerecho>& derechos,
                   const std::string& usuarioActual) {
    if (nuevo && (!d.Clave || text::trim(*d.Clave).empty()))
        throw std::invalid_argument("Un usuario nuevo requiere un password.");
    const std::string codigo = text::trim(d.Abreviatura);
    // The hash is computed before the transaction: it takes a moment and needs no lock.
    std::optional<std::string> hash;
    if (d.Clave) hash = shell::HashClave(*d.Clave);
    const Value hoy(db::Date::today());

    auto tx = sistema.transaction();
    sistema.execute("DELETE FROM xCtbPa1 WHERE Abreviatura = ?", {codigo});
    if (nuevo) {
        sistema.execute("INSERT INTO xCtbPas (Abreviatura, Nombre, Password, Usuario, Fecha) VALUES (?, ?, ?, ?, ?)",
                        {codigo, text::trim(d.Nombre), *hash, usuarioActual, hoy});
    } else {
        std::int64_t n = hash ? sistema.execute("UPDATE xCtbPas SET Nombre = ?, Password = ?, Usuario_mod = ?, "
                                                "Actualizacion = ? WHERE Abreviatura = ?",
                                                {text::trim(d.Nombre), *hash, usuarioActual, hoy, codigo})
                              : sistema.execute("UPDATE xCtbPas SET Nombre = ?, Usuario_mod = ?, Actualizacion = ? "
                                                "WHERE Abreviatura = ?",
                                                {text::trim(d.Nombre), usuarioActual, hoy, codigo});
        if (n == 0) throw db::DbError(db::jet::ItemNotFound, "El usuario " + codigo + " ya no está registrado.");
    }
    auto& ins = sistema.cached(
        "INSERT INTO xCtbPa1 (Abreviatura, Opciones, Acceso, Adicionar, Modificar, Eliminar, Imprimir, "
        "Configuracion, Modo, Orden) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const auto& f : derechos) {
        ins.reset();
        ins.bind(1, codigo).bind(2, f.Opciones);
        for (int i = 0; i < 6; ++i) ins.bind(3 + i, f.derechos[static_cast<std::size_t>(i)]);
        ins.bind(9, f.Modo).bind(10, f.Orden);
        ins.run();
    }
    tx.commit();
}

std::vector<std::string> EliminarUsuarios(Database& sistema, const std::vector<std::string>& codigos,
                                          const std::string& codigoAdministrador) {
    std::vector<std::string> borrados;
    auto tx = sistema.transaction();
    for (const auto& c : codigos) {
        if (text::equalsNoCase(text::trim(c), text::trim(codigoAdministrador))) continue;
        sistema.execute("DELETE FROM xCtbPa1 WHERE Abreviatura = ?", {c});
        if (sistema.execute("DELETE FROM xCtbPas WHERE Abreviatura = ?", {c}) > 0) borrados.push_back(c);
    }
    tx.commit();
    return borrados;
}

} // namespace vorlan::app::usuarios
