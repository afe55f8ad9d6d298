/*
 * Turns a layout into tab-separated text and back; the file functions add the Windows-1252
 * conversion, the size limit and the disk access. Since a tab follows every value, splitting a
 * written line yields an extra empty piece at its end, so the reader asks for a minimum number of
 * pieces and ignores any surplus. Reading fills a local object and throws at the first bad line.
 */
#include "PlantillaImportacionExcel.h"

#include <charconv>
#include <system_error>

#include "db/text.h"
#include "files/escritura.h"
#include "files/windows1252.h"

namespace vorlan::plugins::imhec {

namespace text = db::text;

namespace {

// Takes an optional sign, digits and at most one point, with at least one digit: "-3." and ".5"
// pass, "-" and "1,5" do not.
bool esNumero(const std::string& v) {
    const std::string t = text::trim(v);
    if (t.empty()) return false;
    std::size_t i = t[0] == '-' || t[0] == '+' ? 1 : 0;
    bool digitos = false, punto = false;
    for (; i < t.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(t[i]))) digitos = true;
        else if (t[i] == '.' && !punto) punto = true;
        else return false;
    }
    return digitos;
}

// Empty pieces are kept so that each value stays at its position: "A", tab, "2", tab, tab gives
// four pieces, the last two empty.
std::vector<std::string> partir(const std::string& linea) {
    std::vector<std::string> v;
    std::size_t i = 0;
    for (;;) {
        const std::size_t j = linea.find('\t', i);
        v.push_back(linea.substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (j == std::string::npos) break;
        i = j + 1;
    }
    return v;
}

} // namespace

std::string TextoPlantilla(const Plantilla& p) {
    std::string t = "A\t" + p.lineas.value_or("") + "\t" + p.tipo.value_or("") + "\t\r\n";
    t += "B\t";
    for (const auto& c : p.ColumnasAsignadas) t += c + "\t";
    t += "\r\nC\t";
    for (const auto& c : p.CamposColocados) t += c + "\t";
    t += "\r\n";
    for (const auto& f : p.cuentas) {
        // A non-negative Item is written with a leading blank where a minus sign would stand; the
        // reader trims it off.
        t += "D\t" + std::string(f.Item >= 0 ? " " : "") + std::to_string(f.Item) + "\t";
        for (const std::string* v : {&f.CtaDebe, &f.ColDebe, &f.CtaHaber, &f.ColHaber, &f.Nombre, &f.Documento})
            t += text::trim(*v) + "\t";
        t += "\r\n";
    }
    return t;
}

void GrabarPlantilla(const std::filesystem::path& archivo, const Plantilla& p) {
    files::EscribirArchivo(archivo, files::CodificarWindows1252(TextoPlantilla(p)).bytes);
}

Plantilla LeerTextoPlantilla(const std::string& texto) {
    Plantilla p;
    std::vector<FilaCuenta> cuentas;
    std::size_t i = 0;
    int numero = 0;
    while (i < texto.size()) {
        std::size_t fin = texto.find('\n', i);
        std::string linea = texto.substr(i, fin == std::string::npos ? std::string::npos : fin - i);
        // A last line without a line feed is taken whole, and a final line feed ends the loop
        // without producing an empty line.
        i = fin == std::string::npos ? texto.size() : fin + 1;
        ++numero;
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        const auto falla = [numero](const std::string& que) {
            return ErrorPlantilla("en la línea " + std::to_string(numero) + " de la plantilla: " + que);
        };
        // Tested after the CR is dropped, so a bare CR LF counts as empty too.
        if (linea.empty()) throw falla("la línea está vacía");
        const std::vector<std::string> v = partir(linea);
        const auto pedir = [&](std::size_t n) {
            if (v.size() < n) throw falla("faltan valores");
        };
        if (v[0] == "A") {
            pedir(3);
            if (esNumero(v[1])) p.lineas = text::trim(v[1]);
            if (esNumero(v[2])) p.tipo = text::trim(v[2]);
        } else if (v[0] == "B" || v[0] == "C") {
            pedir(28);
            auto& destino = v[0] == "B" ? p.ColumnasAsignadas : p.CamposColocados;
            for (std::size_t j = 1; j <= 27; ++j) destino[j - 1] = text::trim(v[j]);
        } else if (v[0] == "D") {
            // The kind letter, the Item and six texts make the eight pieces.
            pedir(8);
            FilaCuenta f;
            const std::string item = text::trim(v[1]);
            int n = 0;
            // from_chars skips no blanks and reports where it stopped, so asking that it reach the
            // end refuses "3a", while its error code catches a number too large for int.
            const auto r = std::from_chars(item.data(), item.data() + item.size(), n);
            if (item.empty() || r.ec != std::errc() || r.ptr != item.data() + item.size())
                throw falla("el Item \"" + item + "\" no es un número entero");
            f.CtaDebe = text::trim(v[2]);
            f.ColDebe = text::upper(text::trim(v[3]));
            f.CtaHaber = text::trim(v[4]);
            f.ColHaber = text::upper(text::trim(v[5]));
            f.Nombre = text::trim(v[6]);
            f.Documento = text::trim(v[7]).empty() ? "D" : text::upper(text::trim(v[7]));
            if (f.ColDebe.size() > 2 || f.ColHaber.size() > 2 || (f.Documento != "D" && f.Documento != "R"))
                throw falla("la fila de cuentas tiene un valor no válido");
            cuentas.push_back(std::move(f));
        }
    }
    // The Items in the file were only checked, not kept: rows written as 5, 5, 9 come back as 1,
    // 2, 3.
    for (std::size_t k = 0; k < cuentas.size(); ++k) cuentas[k].Item = static_cast<std::int32_t>(k + 1);
    p.cuentas = std::move(cuentas);
    return p;
}

Plantilla LeerPlantilla(const std::filesystem::path& archivo) {
    // A layout is a few lines; anything far larger is not one, and is not read into memory.
    constexpr std::uintmax_t kMaximo = 1U << 20;
    std::error_code ec;
    const auto tam = std::filesystem::file_size(archivo, ec);
    // If the size cannot be obtained the limit is not applied, and the read below meets the
    // problem itself.
    if (!ec && tam > kMaximo)
        throw ErrorPlantilla("el archivo " + archivo.filename().string() + " excede el tamaño de una plantilla (" +
                             std::to_string(kMaximo) + " bytes)");
    return LeerTextoPlantilla(files::DecodificarWindows1252(files::LeerArchivo(archivo)));
}

std::filesystem::path CarpetaPlantillas(const std::filesystem::path& carpetaDatos) {
    return carpetaDatos / "Plantillas Excel";
}

} // namespace vorlan::plugins::imhec
