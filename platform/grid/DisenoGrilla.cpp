/*
 * Parses and writes the text form of grid layouts. Reading is one pass, line by line, with a
 * pointer to the layout still open; the first malformed line ends it with an exception, so a
 * caller gets the whole file or nothing. Saving uses the same reader: it loads the layouts already
 * there, swaps or appends one and writes the whole set again. The old file's own comments and
 * blank lines are not carried over.
 */
#include "grid/DisenoGrilla.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "db/text.h"

namespace vorlan::grid {
namespace {

// Empty pieces are kept: "Nombre | | x" gives three parts, the second empty, and an empty text
// gives one. The check for six parts in a column line depends on this.
std::vector<std::string> partes(const std::string& s, char sep) {
    std::vector<std::string> r;
    std::string actual;
    for (char c : s) {
        if (c == sep) {
            r.push_back(db::text::trim(actual));
            actual.clear();
        } else {
            actual += c;
        }
    }
    r.push_back(db::text::trim(actual));
    return r;
}

std::runtime_error errorLinea(const std::filesystem::path& archivo, int linea, const std::string& que) {
    return std::runtime_error("Archivo de diseño " + archivo.string() + ", línea " + std::to_string(linea) + ": " + que);
}

// A "|" would add a part to a column line and a line break would cut it in two, so a text holding
// either could not be read back.
bool limpio(const std::string& s) {
    for (char c : s)
        if (c == '|' || c == '\n' || c == '\r') return false;
    return true;
}

} // namespace

std::vector<Diseno> LeerArchivoDiseno(const std::filesystem::path& archivo) {
    std::ifstream in(archivo, std::ios::binary);
    if (!in) throw std::runtime_error("No se puede leer el archivo de diseño " + archivo.string());
    std::vector<Diseno> r;
    // Points into `r`. It stays valid because a new layout is only pushed after "end" has set it
    // back to null.
    Diseno* actual = nullptr;
    std::string linea;
    int n = 0;
    while (std::getline(in, linea)) {
        ++n;
        // Binary mode leaves the "\r" of a CRLF file at the end of the line.
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        std::string t = db::text::trim(linea);
        if (t.empty() || t[0] == '#') continue;
        if (t.rfind("layout ", 0) == 0) {
            if (actual) throw errorLinea(archivo, n, "falta \"end\"");
            r.push_back(Diseno{db::text::trim(t.substr(7)), {}});
            if (r.back().Nombre.empty()) throw errorLinea(archivo, n, "diseño sin nombre");
            actual = &r.back();
        } else if (t == "end") {
            if (!actual) throw errorLinea(archivo, n, "\"end\" sin diseño");
            actual = nullptr;
        } else if (t.rfind("column ", 0) == 0) {
            if (!actual) throw errorLinea(archivo, n, "columna fuera de un diseño");
            auto p = partes(t.substr(7), '|');
            if (p.size() != 6) throw errorLinea(archivo, n, "una columna tiene seis partes");
            ColumnaDiseno c;
            c.DataField = p[0];
            c.Caption = p[1];
            try {
                c.Width = std::stoi(p[2]);
            } catch (const std::exception&) {
                throw errorLinea(archivo, n, "ancho no numérico");
            }
            c.EditMask = p[3];
            c.NumberFormat = p[4];
            if (p[5] != "visible" && p[5] != "hidden") throw errorLinea(archivo, n, "se espera visible o hidden");
            c.Visible = p[5] == "visible";
            actual->Columnas.push_back(std::move(c));
        } else {
            throw errorLinea(archivo, n, "línea no reconocida");
        }
    }
    if (actual) throw errorLinea(archivo, n, "falta \"end\"");
    return r;
}

Diseno CargarDiseno(const std::filesystem::path& archivo, const std::string& nombre) {
    // The whole file is parsed before the search, so a malformed line in another layout makes this
    // fail too. Of two layouts with the same name the first wins.
    for (auto& d : LeerArchivoDiseno(archivo))
        if (db::text::equalsNoCase(d.Nombre, nombre)) return d;
    throw std::runtime_error("El diseño \"" + nombre + "\" no está en " + archivo.string());
}

// The six parts go out in the order the reader takes them by position, p[0] to p[5]; a change on
// one side needs the same change on the other.
std::string TextoDisenos(const std::vector<Diseno>& disenos) {
    std::ostringstream out;
    out << "# Vorlan grid layouts\n";
    for (const auto& d : disenos) {
        out << "layout " << d.Nombre << "\n";
        for (const auto& c : d.Columnas)
            out << "column " << c.DataField << " | " << c.Caption << " | " << c.Width << " | " << c.EditMask << " | "
                << c.NumberFormat << " | " << (c.Visible ? "visible" : "hidden") << "\n";
        out << "end\n";
    }
    return out.str();
}

void GuardarDiseno(const std::filesystem::path& archivo, const Diseno& diseno) {
    if (diseno.Nombre.empty() || !limpio(diseno.Nombre)) throw std::runtime_error("Nombre de diseño no válido");
    for (const auto& c : diseno.Columnas)
        if (!limpio(c.DataField) || !limpio(c.Caption) || !limpio(c.EditMask) || !limpio(c.NumberFormat))
            throw std::runtime_error("Una columna del diseño contiene \"|\" o un salto de línea");
    std::vector<Diseno> todos;
    // An existing file that does not parse stops the save here, before anything is written.
    if (std::filesystem::exists(archivo)) todos = LeerArchivoDiseno(archivo);
    bool reemplazado = false;
    for (auto& d : todos)
        if (db::text::equalsNoCase(d.Nombre, diseno.Nombre)) {
            d = diseno;
            reemplazado = true;
        }
    if (!reemplazado) todos.push_back(diseno);
    auto temporal = archivo;
    // Appended to the full name, so the temporary file lies in the same folder and the rename
    // stays within one volume.
    temporal += ".tmp";
    {
        // The block closes the stream before the rename, which Windows refuses while the file is
        // open.
        std::ofstream out(temporal, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("No se puede escribir el archivo de diseño " + archivo.string());
        out << TextoDisenos(todos);
        out.flush();
        if (!out) throw std::runtime_error("No se puede escribir el archivo de diseño " + archivo.string());
    }
    std::error_code ec;
    std::filesystem::rename(temporal, archivo, ec);
    if (ec) {
        std::filesystem::remove(temporal, ec);
        throw std::runtime_error("No se puede escribir el archivo de diseño " + archivo.string());
    }
}

} // namespace vorlan::grid
