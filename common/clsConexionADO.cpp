/*
 * Runs statements, opens files and attaches databases over a connection it only points to. Work on
 * the database passes through Conexion(), which throws when nothing is bound, so the operations
 * need no check of their own. AdjuntarBase hands out a BaseAdjunta guard holding a weak reference,
 * which detaches the alias later without keeping the database alive.
 */
#include "clsConexionADO.h"

#include "db/text.h"

namespace vorlan::common {

using vorlan::db::Database;
using vorlan::db::DbError;
using vorlan::db::Value;
namespace jet = vorlan::db::jet;

void BaseAdjunta::detachQuietly() noexcept {
    // A detach refused here leaves the file attached until the connection closes; nothing
    // is lost by that, and a destructor must not throw.
    if (auto db = db_.lock()) {
        try { db->detach(alias_); } catch (...) {}
    }
    db_.reset();
}

BaseAdjunta& BaseAdjunta::operator=(BaseAdjunta&& o) noexcept {
    if (this != &o) {
        // The database held so far is detached while alias_ still names it; overwriting alias_
        // first would lose the name needed to detach it.
        detachQuietly();
        db_ = std::move(o.db_);
        alias_ = std::move(o.alias_);
        o.db_.reset();
    }
    return *this;
}

BaseAdjunta::~BaseAdjunta() {
    detachQuietly();
}

void BaseAdjunta::Desadjuntar() {
    if (auto db = db_.lock()) db->detach(alias_);
    // Reached only when the detach went through: if it throws, the guard stays active and its
    // destructor tries again.
    db_.reset();
}

ConexionADO& clsConexionADO::Conexion() const {
    if (!cn_) throw DbError(jet::General, "El ayudante de conexión no tiene conexión asignada.");
    return *cn_;
}

Database& clsConexionADO::Base() const {
    return Conexion().database();
}

bool clsConexionADO::AbrirConexion(std::string_view /*usuario*/, std::string_view clave,
                                   const std::filesystem::path& archivo, bool soloLectura) {
    // Fetched first, so a helper without a connection throws before any file is opened.
    ConexionADO& cn = Conexion();
    // Open into a separate connection first: a failure must leave the bound one untouched.
    ConexionADO nueva;
    nueva.openWith(archivo, clave, soloLectura);
    cn = std::move(nueva);
    return cn.isOpen();
}

void clsConexionADO::CerrarConexion() {
    Conexion().close();
}

bool clsConexionADO::AbrirRecordset(std::string_view sql, Recordset& rs, const std::vector<Value>& params) {
    rs.open(Conexion(), sql, params);
    return !rs.eof();
}

Value clsConexionADO::ValorConsulta(std::string_view sql, const std::vector<Value>& params) {
    auto st = Base().prepare(sql);
    st.bindAll(params);
    if (!st.step() || st.columnCount() == 0) return Value();
    return st.column(0);
}

std::int64_t clsConexionADO::EjecutarSQL(std::string_view sql, const std::vector<Value>& params) {
    return Base().execute(sql, params);
}

bool clsConexionADO::AliasValido(std::string_view alias) {
    if (alias.empty() || alias.size() > 30) return false;
    const auto esLetra = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!esLetra(alias.front())) return false;
    for (char c : alias)
        if (!esLetra(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    // Compared without regard to case, so "MAIN" is refused like "main".
    return !vorlan::db::text::equalsNoCase(alias, "main") && !vorlan::db::text::equalsNoCase(alias, "temp");
}

BaseAdjunta clsConexionADO::AdjuntarBase(const std::filesystem::path& archivo, std::string_view alias,
                                         std::string_view clave) {
    if (!AliasValido(alias)) throw DbError(jet::General, "Nombre de base adjunta no válido: " + std::string(alias));
    Base().attach(archivo, alias, clave);
    // The guard is built only after attach succeeded, so a failed attach leaves nothing to detach.
    return BaseAdjunta(Conexion().db_, std::string(alias));
}

} // namespace vorlan::common
