/*
 * Checks a workbook of hotel guests row by row and, when no row is faulty, writes the guests as
 * records of a text file. GenerarAnexo works in two passes: the first trims and tests the rows of
 * the first sheet and keeps them, the second turns the kept rows into fields. The second pass
 * tests nothing again, because it is reached only with an empty error list. PaisesAnexo and
 * FechaAnexo serve both passes, so a country or a date is read the same way when checked and when
 * written.
 */
#include "ArchivoAnexo.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>

#include <QString>

#include "Codigos.h"
#include "db/text.h"
#include "ple/EstructurasPLE.h"
#include "registers/ValoresLinea.h"
#include "sheet/sheet.h"

namespace vorlan::plugins::pdb {

using db::text::trim;

namespace {

constexpr int kCampos = 17;

// The 17 cells of a row as texts; a date cell as "DD/MM/YYYY", a missing cell empty.
std::array<std::string, kCampos> Campos(const sheet::Fila& fila) {
    std::array<std::string, kCampos> c;
    for (int k = 0; k < kCampos; ++k) {
        const sheet::Celda& celda = fila[static_cast<std::size_t>(k)];
        c[static_cast<std::size_t>(k)] = celda.tipo == sheet::Celda::Tipo::Fecha ? celda.fecha.display() : celda.texto.str();
    }
    return c;
}

// Cuts to the first n characters, then fills with zeros on the left up to ancho: with 2 and 2, "1"
// gives "01" and "123" gives "12".
std::string Izquierda(const std::string& t, std::size_t n, std::size_t ancho) {
    return db::text::padLeft(db::text::left(t, n), ancho, '0');
}

} // namespace

std::string PaisesAnexo::Clave(std::string_view nombre) {
    // Form D splits an accented letter into the letter and its mark, so dropping the marks turns
    // "Perú" into "PERU".
    const QString d = QString::fromUtf8(nombre.data(), static_cast<qsizetype>(nombre.size()))
                          .normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(d.size());
    for (const QChar c : d)
        if (!c.isMark()) r += c;
    return r.trimmed().toUpper().toStdString();
}

PaisesAnexo::PaisesAnexo(db::Database& empresa, const std::string& tabla) {
    auto q = empresa.prepare("SELECT Nombre, Abreviatura, Codigo FROM " + tabla + " WHERE Prefijo = ?1 ORDER BY Codigo");
    q.bind(1, db::Value("PA"));
    while (q.step()) {
        // This index ties the containers together: codigos_ and filasCodigo_ must grow in step,
        // since nombres_ holds only the position.
        const std::size_t fila = codigos_.size();
        codigos_.push_back(common::registros::texto(q.column(1)));
        filasCodigo_.push_back(trim(common::registros::texto(q.column(2))));
        // Composed to form C so that an accented letter counts as one character when the length is
        // measured and the name is cut.
        const QString nombre = QString::fromStdString(common::registros::texto(q.column(0)))
                                   .trimmed()
                                   .normalized(QString::NormalizationForm_C);
        nombres_.emplace(Clave(nombre.toStdString()), fila);
        // The name as a workbook's column holds it when it is longer.
        if (nombre.size() > static_cast<qsizetype>(kLargoNombre))
            nombres_.emplace(Clave(nombre.left(static_cast<qsizetype>(kLargoNombre)).toStdString()), fila);
    }
}

PaisesAnexo::Busqueda PaisesAnexo::Buscar(std::string_view nombre) const {
    Busqueda b;
    const std::string clave = Clave(nombre);
    if (clave.empty()) return b;
    // Rows are collected in a set, so a row entered twice under one key counts once. Two long
    // names with the same first 30 characters share the cut key: searching it gives filas 2 and
    // leaves codigo empty.
    std::set<std::size_t> filas;
    for (auto [i, fin] = nombres_.equal_range(clave); i != fin; ++i) filas.insert(i->second);
    b.filas = filas.size();
    if (b.filas == 1) b.codigo = codigos_[*filas.begin()];
    for (std::size_t f : filas) b.filasCodigo.push_back(filasCodigo_[f]);
    return b;
}

std::optional<db::Date> FechaAnexo(std::string_view texto) {
    const std::string t = trim(texto);
    std::vector<std::string> partes(1);
    for (char c : t) {
        // A separator opens a new part: "5/3/24" gives "5", "3" and "24", while "5//24" leaves an
        // empty middle part, which is refused below.
        if (c == '/' || c == '-') partes.emplace_back();
        else if (c >= '0' && c <= '9') partes.back() += c;
        else return std::nullopt;
    }
    // These lengths, with the digits-only rule above, also keep std::stoi from throwing on empty
    // or oversized text.
    if (partes.size() != 3 || partes[0].empty() || partes[1].empty() || partes[2].empty() || partes[0].size() > 2 ||
        partes[1].size() > 2 || (partes[2].size() != 2 && partes[2].size() != 4))
        return std::nullopt;
    int ano = std::stoi(partes[2]);
    // Two-digit years turn at 50: "49" is 2049 and "50" is 1950.
    if (partes[2].size() == 2) ano += ano < 50 ? 2000 : 1900;
    return db::Date::make(ano, std::stoi(partes[1]), std::stoi(partes[0]));
}

ResultadoAnexo GenerarAnexo(const SesionPDB& s, const std::filesystem::path& libro) {
    if (libro.empty()) throw std::runtime_error("Elija el libro de los huéspedes.");
    sheet::Libro l;
    try {
        l = sheet::Leer(libro);
    } catch (const std::exception& e) {
        throw std::runtime_error("No se pudo leer el libro " + libro.string() + ": " + e.what());
    }
    if (l.hojas.empty()) throw std::runtime_error("El libro " + libro.string() + " no tiene hojas.");
    const sheet::Hoja& hoja = l.hojas.front();

    auto documento = s.empresa->prepare("SELECT 1 FROM " + s.Tabla("Do") + " WHERE Codigo = ?1");
    const PaisesAnexo paises(*s.empresa, TablaExistente(*s.empresa, "Gr"));

    ResultadoAnexo r;
    // Declared outside the loop because the file name needs them afterwards; they hold the values
    // of the last row that was not blank.
    std::string ano, mes;
    struct Linea {
        std::size_t numero;
        std::array<std::string, kCampos> c;
    };
    std::vector<Linea> lineas;
    for (std::size_t i = 0; i < hoja.filas.size() && r.errores.size() < kLimiteErroresAnexo; ++i) {
        auto c = Campos(hoja.filas[i]);
        if (std::all_of(c.begin(), c.end(), [](const std::string& t) { return Blanco(t); })) continue;
        for (auto& t : c) t = trim(t);
        std::string m;
        // Adds one "message value, " to m, so a row with several faults becomes a single entry;
        // the last ", " is cut off when the entry is stored.
        const auto falla = [&](const char* mensaje, const std::string& valor) { m += mensaje + valor + ", "; };
        ano = c[0];
        if (db::text::length(ano) != 4) falla("Error en el año: ", ano);
        mes = db::text::padLeft(c[1], 2, '0');
        if (mes.size() < 2) mes = "0" + mes;
        // The months are compared as texts, which alone would let "011" through, as it sorts
        // between "01" and "12"; the size test refuses it.
        if (!(mes >= "01" && mes <= "12") || mes.size() != 2) falla("El Mes: ", mes);
        const std::string codigo = Izquierda(c[2], 2, 2);
        documento.reset();
        documento.bind(1, db::Value(codigo));
        if (!documento.step()) falla("Mal Código Doc.: ", codigo);
        if (c[3].empty()) falla("Serie en Blanco: ", c[3]);
        if (c[4].empty()) falla("Número en Blanco: ", c[4]);
        // The RUC in column F is required only when column G is filled.
        if (!c[6].empty() && c[5].empty()) falla("RUC en Blanco: ", c[5]);
        if (c[7].empty()) falla("Pasaporte en Blanco: ", c[7]);
        // A country is one row of the table with a code of the published countries' table: a name
        // no row has, or whose row has no such code, is not in the table; one that rows have twice
        // is listed with the rows' codes, so the user knows which row to remove.
        const auto pais = [&](const std::string& nombre, const char* enBlanco, const char* noEsta, const char* repetido) {
            if (nombre.empty()) falla(enBlanco, nombre);
            const auto b = paises.Buscar(nombre);
            if (b.filas == 0 || (b.filas == 1 && !(common::CodigoPaisValido(b.codigo) && common::ple::EnTablaPaises(b.codigo))))
                falla(noEsta, nombre);
            else if (b.filas > 1) {
                std::string codigos;
                // Joins the codes as a phrase: two give "A y B", three give "A, B y C".
                for (std::size_t k = 0; k < b.filasCodigo.size(); ++k)
                    codigos += (k == 0 ? "" : k + 1 == b.filasCodigo.size() ? " y " : ", ") + b.filasCodigo[k];
                falla(repetido, nombre + " (códigos " + codigos + ")");
            }
        };
        pais(c[12], "Pais del Pasaporte en Blanco: ", "Pais Pasaporte no en tabla de Paises: ",
             "Pais Pasaporte repetido en tabla de Paises: ");
        pais(c[13], "Pais de residencia en Blanco: ", "Pais Residencia no en tabla de Paises: ",
             "Pais Residencia repetido en tabla de Paises: ");
        const char* fechas[3] = {"Mal Fecha Ingreso (ver formato): ", "Mal Fecha Ingreso Hotel (ver formato): ",
                                 "Mal Fecha Salida Hotel (ver formato): "};
        for (int k = 0; k < 3; ++k) {
            const std::string& f = c[static_cast<std::size_t>(14 + k)];
            // The length test is stricter than FechaAnexo: "1/2/2005" has 8 characters and passes,
            // "1/12/2005" has 9 and is listed as faulty.
            if ((db::text::length(f) != 8 && db::text::length(f) != 10) || !FechaAnexo(f)) falla(fechas[k], f);
        }
        if (!m.empty()) r.errores.push_back(" " + std::to_string(i + 1) + " " + m.substr(0, m.size() - 2));
        // Faulty rows are kept too, so an empty lineas means that the sheet held no guest at all.
        // The number is i + 1, with skipped blank rows counted, to match the row in the workbook.
        lineas.push_back({i + 1, c});
    }
    if (!r.errores.empty() || lineas.empty()) {
        if (lineas.empty()) throw std::runtime_error("El libro " + libro.string() + " no tiene huéspedes.");
        return r;
    }

    common::ple::EscritorPLE escritor(kCampos);
    // Fields are numbered from 1, so index 0 stays empty.
    std::vector<std::string> f(kCampos + 1);
    for (const auto& linea : lineas) {
        const auto& c = linea.c;
        f[1] = c[0] + Izquierda(c[1], 2, 2);
        f[2] = Izquierda(c[2], 2, 2);
        f[3] = Izquierda(c[3], 4, 4);
        f[4] = c[4];
        f[5] = c[6].empty() ? "0" : "1";
        f[6] = c[5];
        f[7] = c[6];
        // Year and month share field 1 and the flag in field 5 is added, so from column F on, cell
        // k goes to field k + 1 and 17 cells still make 17 fields.
        for (int k = 7; k <= 11; ++k) f[static_cast<std::size_t>(k + 1)] = c[static_cast<std::size_t>(k)];
        f[13] = trim(paises.Buscar(c[12]).codigo);
        f[14] = trim(paises.Buscar(c[13]).codigo);
        // Dereferenced without a test because the first pass listed any row whose date FechaAnexo
        // could not read.
        for (int k = 0; k < 3; ++k) f[static_cast<std::size_t>(15 + k)] = FechaAnexo(c[static_cast<std::size_t>(14 + k)])->format("yyyymmdd");
        escritor.Registro(f);
    }
    r.archivo.archivo = libro.parent_path() / (s.ruc + ano + mes + ".HOS");
    const auto e = escritor.Escribir(r.archivo.archivo);
    r.archivo.lineas = e.lineas;
    r.archivo.sinEquivalente = e.sinEquivalente;
    return r;
}

} // namespace vorlan::plugins::pdb
