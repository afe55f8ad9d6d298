#pragma once
// The data side of the master forms: adding, modifying and deleting rows of a master table with
// the audit columns, the lock-conflict retry and the error report that every master form shares,
// and the small look-ups of their field checks. Nothing here touches a window.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "common/ControlErrores.h"
#include "db/database.h"

namespace vorlan::masters {

// The edit in progress of a master form (its CurrentOption).
enum class Opcion : std::uint8_t { Nuevo = 0, Modificar = 1, Eliminar = 2, Ninguna = 3 };

// Column name and value, in the order they are written.
using Campos = std::vector<std::pair<std::string, db::Value>>;

// The audit columns of a save.
struct Auditoria {
    std::string usuario;                     // UsuarioActual
    std::string usuarioAlta = "Usuario";     // add-user and add-date columns
    std::string fechaAlta = "Fecha";
    bool conHora = false;                    // the current date and time instead of the day
    bool escribir = true;                    // false: no audit column is written
};

// Runs f under the lock-retry rule; any other failure is shown. False after a failure.
template <class F> bool Protegido(F&& f) {
    app::ReintentoPorBloqueo reintento;
    try {
        reintento.ejecutar(f);
        return true;
    } catch (const std::exception& e) {
        app::MostrarError(e);
        return false;
    }
}

// Today as "DD/MM/YYYY" (the list's date cells).
std::string HoyTexto();

// Adds a row (key columns, campos, add audit) or modifies the row of the key (campos, modify
// audit). Lock conflicts are waited out and retried under the lock-retry rule; any other failure
// is shown as "Error:" and its description. A modify whose row is gone (deleted by another user)
// shows standard message 19 and writes nothing. True when the row was written.
bool GuardarRegistro(db::Database& base, const std::string& tabla, Opcion opcion, const Campos& clave,
                     const Campos& campos, const Auditoria& auditoria);

// Deletes, in one transaction, the rows whose colClave is one of claves (and that match the fixed
// columns); each key is bound as the value stored in the column (a date as a date). A failure is
// shown and deletes nothing; so does a key that finds no row (standard message 19: another user
// deleted it, or the key is wrong). True when carried out.
bool EliminarRegistros(db::Database& base, const std::string& tabla, const Campos& fijos, const std::string& colClave,
                       const std::vector<db::Value>& claves);
bool EliminarRegistros(db::Database& base, const std::string& tabla, const Campos& fijos, const std::string& colClave,
                       const std::vector<std::string>& claves);
// Deletes every row of the table, or those that match the fixed columns, in one statement inside
// a transaction. A failure is shown and deletes nothing; a delete that finds no row is shown as
// standard message 19 and answers false.
bool EliminarTodos(db::Database& base, const std::string& tabla, const Campos& fijos = {});

// The first field of the first row of a query, or defecto when there is no row or it is null.
db::Value ValorConsulta(db::Database& base, const std::string& sql, std::initializer_list<db::Value> parametros,
                        db::Value defecto = db::Value(std::string()));
// True when a row has colClave = valor (and the fixed columns); text compares as the engine
// does (case and trailing blanks ignored).
bool ClaveExiste(db::Database& base, const std::string& tabla, const std::string& colClave, const std::string& valor,
                 const Campos& fijos = {});

// The lowest free code of `ancho` digits among the rows that match the fixed column (at most one:
// the kind of the code table); the last one ("99...9") when every one is taken.
std::string SiguienteCodigo(db::Database& base, const std::string& tabla, const std::string& colClave, int ancho,
                            const Campos& fijos = {});

// Text padded on the left (right) with relleno up to ancho characters; longer text unchanged.
std::string RellenarIzquierda(const std::string& texto, int ancho, char relleno = '0');
std::string RellenarDerecha(const std::string& texto, int ancho, char relleno = ' ');
// The text without leading and trailing blanks.
std::string Recortar(const std::string& texto);
// The first n characters (not bytes) of a UTF-8 text.
std::string Primeros(const std::string& texto, int n);
// Number of characters of a UTF-8 text.
int Largo(const std::string& texto);

} // namespace vorlan::masters
