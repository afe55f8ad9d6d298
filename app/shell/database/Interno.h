#pragma once
// Helpers shared by the database core of the shell (not part of its interface).
#include <string>

#include "session/Sesion.h"
#include "common/Mensajes.h"
#include "ui/messages.h"

namespace vorlan::shell::interno {

using app::MsgError;
using app::MsgRuntimeError;
using app::MsgWarning;

inline void estado(Sesion& s, int panel, int modo) {
    if (s.enlaces.MostrarEstado) s.enlaces.MostrarEstado(panel, modo);
}
inline void menus(Sesion& s, bool habilitar) {
    if (s.enlaces.ConfigurarMenus) s.enlaces.ConfigurarMenus(habilitar);
}

// Hourglass pointer for the lifetime of the object (the mouse-pointer stack of the session).
class CursorOcupado {
public:
    explicit CursorOcupado(Sesion& s) : s_(s) {
        if (s_.enlaces.CursorOcupado) s_.enlaces.CursorOcupado(true);
    }
    ~CursorOcupado() {
        if (s_.enlaces.CursorOcupado) s_.enlaces.CursorOcupado(false);
    }
    CursorOcupado(const CursorOcupado&) = delete;
    CursorOcupado& operator=(const CursorOcupado&) = delete;
private:
    Sesion& s_;
};

} // namespace vorlan::shell::interno
