#include <system_error>

#include "Comun.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "common/ExploracionEmpresas.h"
#include "database/ClavePortal.h"
#include "db/text.h"
#include "session/Sesion.h"
#include "ui/messages.h"

namespace vorlan::shell::conversion {

namespace fs = std::filesystem;
using vorlan::db::Database;
using vorlan::db::DbError;

void RegistrarEmpresas(Sesion& s, const fs::path& carpeta, Database& sistema) {
    if (s.enlaces.CursorOcupado) s.enlaces.CursorOcupado(true);
    struct Cursor {
        Sesion& s;
        ~Cursor() {
            if (s.enlaces.CursorOcupado) s.enlaces.CursorOcupado(false);
        }
    } cursor{s};

    // The one rescan of a data folder: every header value copied (an empty one too), the portal
    // credentials of an earlier version's row with them, stored encrypted before the commit.
    vorlan::common::OpcionesExploracion o;
    o.vaciosSobrescriben = true;
    o.conCredenciales = true;
    o.completar = [&s](Database& sis) { cifrarClavesPlanas(sis, s.CarpetaInstalacion); };
    vorlan::plugins::Archivodb gestor;
    auto abrir = [&s, &gestor](const fs::path& archivo) {
        Database base;
        if (!gestor.RepairAndOpen(archivo, base, s.ClaveBase))   // the open has reported it
            throw DbError(vorlan::db::jet::General, "no se puede abrir");
        return base;
    };
    vorlan::common::ResultadoExploracion r;
    try {
        r = vorlan::common::LoadFilesVorlan(carpeta, sistema, "", abrir, nullptr, o);
    } catch (const std::exception& e) {
        detalle::msgError(e.what());
        return;
    }
    if (!r.ilegibles.empty()) {
        std::string texto = "Empresas no registradas:";
        for (const auto& x : r.ilegibles) texto += "\n  " + x;
        vorlan::ui::showMessage(texto, "Informe", vorlan::ui::Icon::Warning);
    }
}

} // namespace vorlan::shell::conversion
