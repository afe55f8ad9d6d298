/*
 * Builds, splits and checks the text that stands for copied rows. PartirPortapapeles only cuts the
 * text and derives the company code from the work database's file name; it reads neither disk nor
 * database. ValidarPortapapeles takes that result and compares names first, then the work path,
 * then the registered source path, so a text has to pass through both, in this order, before a
 * paste can rely on it.
 */
#include "listgrid/Portapapeles.h"

#include <algorithm>
#include <cctype>

#include "db/text.h"
#include "shell/database/TablasEmpresa.h"

namespace vorlan::app {
namespace {

namespace fs = std::filesystem;

// Cuts at the last dot because the path holds dots of its own: "Temp/Dmm00124.db.Z12" returns
// "Z12" and leaves "Temp/Dmm00124.db" in `resto`. Without a dot both are empty, and the empty
// table name later fails EsTablaTrabajo.
std::string partirEnUltimoPunto(const std::string& campo, std::string& resto) {
    auto p = campo.rfind('.');
    if (p == std::string::npos) {
        resto.clear();
        return {};
    }
    resto = campo.substr(0, p);
    return campo.substr(p + 1);
}

// Compares resolved paths, so links and ".." do not make one file look like two. A path that
// cannot be resolved counts as different.
bool mismaRuta(const fs::path& a, const fs::path& b) {
    std::error_code e1, e2;
    fs::path x = fs::weakly_canonical(a, e1), y = fs::weakly_canonical(b, e2);
    return !e1 && !e2 && x == y;
}

bool digitos(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

} // namespace

bool EsTablaTrabajo(const std::string& tabla) {
    return tabla.size() >= 2 && tabla.size() <= 6 && tabla[0] == 'Z' && digitos(std::string_view(tabla).substr(1));
}

std::string TipoDeTabla(const std::string& tabla) {
    if (!db::isValidName(tabla)) return {};
    std::size_t i = 0;
    while (i < tabla.size() && std::isalpha(static_cast<unsigned char>(tabla[i]))) ++i;
    std::string prefijo = tabla.substr(0, i), resto = tabla.substr(i);
    if (prefijo.empty()) return {};
    if (db::text::equalsNoCase(prefijo, "Tr")) return resto.size() == 6 && digitos(resto) ? "Tr" : std::string();
    // The kinds of the company-year database, from the one builder of their names.
    const auto nombres = shell::nombresTablas("2000", "01");
    // Year and month here are only samples: the loop uses the letters of each name and whether
    // something follows them.
    for (const auto& n : nombres.archivos) {
        std::size_t j = 0;
        while (j < n.size() && std::isalpha(static_cast<unsigned char>(n[j]))) ++j;
        // A kind whose sample name goes on after its letters needs four digits, as "Pl2024" does;
        // one made of letters alone accepts no suffix.
        bool conAno = j < n.size();
        if (db::text::equalsNoCase(n.substr(0, j), prefijo) && ((conAno && resto.size() == 4 && digitos(resto)) ||
                                                               (!conAno && resto.empty())))
            return n.substr(0, j);
    }
    return {};
}

std::optional<TextoPortapapeles> PartirPortapapeles(const std::string& texto) {
    std::vector<std::string> campos;
    std::string actual;
    for (char c : texto) {
        if (c == '\t') {
            campos.push_back(actual);
            actual.clear();
        } else {
            actual += c;
        }
    }
    // The last field has no TAB behind it, so it is added here. An empty text gives one empty
    // field and is refused.
    campos.push_back(actual);
    if (campos.size() != 4 || campos[0].empty()) return std::nullopt;
    TextoPortapapeles t;
    t.tablaOrigen = campos[0];
    std::string resto;
    t.tablaA = partirEnUltimoPunto(campos[1], resto);
    t.baseTrabajo = resto;
    t.baseOrigen = campos[2];
    t.tablaB = partirEnUltimoPunto(campos[3], resto);
    std::string nombre = t.baseTrabajo.filename().string();
    // The name is "Dmm", the code, two year digits and ".db". "Dmm00124.db" has 11 characters, so
    // the code takes 11 - 8 = 3 of them: "001".
    if (nombre.size() > 8 && nombre.rfind("Dmm", 0) == 0 && db::text::equalsNoCase(nombre.substr(nombre.size() - 3), ".db"))
        t.codigoEmpresa = nombre.substr(3, nombre.size() - 3 - 3 - 2);
    return t;
}

std::string ComponerPortapapeles(const shell::Sesion& s, const std::string& tablaOrigen, const std::string& tablaA,
                                 const std::string& tablaB) {
    fs::path detalle = s.CarpetaInstalacion / "Database Files" / s.NombreBaseTrabajo;
    return tablaOrigen + "\t" + s.BaseTrabajo.path().string() + "." + tablaA + "\t" + s.BaseEmpresa.path().string() +
           "\t" + detalle.string() + "." + tablaB;
}

std::string ValidarPortapapeles(shell::Sesion& s, const TextoPortapapeles& t) {
    const std::string ajeno = "El portapapeles no contiene filas copiadas en este programa.";
    if (TipoDeTabla(t.tablaOrigen).empty() || !EsTablaTrabajo(t.tablaA) || !EsTablaTrabajo(t.tablaB)) return ajeno;
    std::string ano2;
    if (t.codigoEmpresa.empty()) return ajeno;
    {
        std::string nombre = t.baseTrabajo.filename().string();
        // Starts right behind the code: in "Dmm00124.db" position 3 + 3 gives "24".
        ano2 = nombre.substr(3 + t.codigoEmpresa.size(), 2);
        if (!digitos(ano2)) return ajeno;
    }
    // The work database: this installation's work folder, an existing file.
    std::error_code ec;
    if (!mismaRuta(t.baseTrabajo.parent_path(), s.UnidadPrograma / "Temp") || !fs::is_regular_file(t.baseTrabajo, ec))
        return ajeno;
    // The source: the registered database of the same company and year.
    if (!s.BaseSistema.isOpen()) return ajeno;
    auto st = s.BaseSistema.prepare("SELECT Path FROM " + db::quoteName(s.TablaEmpresas) + " WHERE Codigo = ?");
    st.bind(1, db::Value(t.codigoEmpresa));
    bool registrada = false;
    try {
        // One matching row is enough. The expected path is rebuilt from the registered folder,
        // code and year, and the clipboard's path is only compared with it.
        while (st.step()) {
            fs::path carpeta = db::text::trim(st.columnText(0));
            if (mismaRuta(carpeta / shell::nombreBaseEmpresa(t.codigoEmpresa, ano2), t.baseOrigen)) registrada = true;
        }
    } catch (const std::invalid_argument&) {
        return ajeno;
    }
    if (!registrada || !fs::is_regular_file(t.baseOrigen, ec)) return ajeno;
    return {};
}

} // namespace vorlan::app
