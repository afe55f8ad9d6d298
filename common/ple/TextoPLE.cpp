/*
 * Turns rows of text into bar-separated records and reads such files back into an array. Registro
 * gathers records in a byte buffer; once VolcarA has named a destination, each full block moves to
 * a temporary while its count and fingerprint are carried forward, and Escribir adds the tail and
 * confirms it. ImprimirDesdeArray feeds that writer from a grid, row by row. LoadFileTxt goes the
 * other way: size check, decoding, line split, field split, and only then the replacement of the
 * caller's array.
 */
#include "ple/TextoPLE.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "files/escritura.h"
#include "files/windows1252.h"

namespace vorlan::common::ple {

namespace {

// Adds one field to the record: printable ASCII without separators (nearly every field) as it
// is, any other text through the field cleaning (separator and control characters to blanks)
// and the code-page conversion. Returns the characters written as "?".
std::int64_t agregarCampo(std::string& bytes, std::string_view valor) {
    // Bytes from 0x80 up fail this test whether char is signed (negative, below 0x20) or unsigned
    // (not below 0x7F), so accented text takes the conversion path. An empty value passes and adds
    // nothing.
    const bool simple = std::all_of(valor.begin(), valor.end(), [](char ch) {
        return ch >= 0x20 && ch < 0x7F && ch != '|';
    });
    if (simple) {
        bytes += valor;
        return 0;
    }
    return files::AgregarWindows1252(bytes, files::TextoDeCampo(valor));
}

} // namespace

// Free fields are accepted only when their range starts right after the last regular field and
// holds them all: with 20 fields and a range of 21 to 24, counts 1 to 4 pass and 5 gives 25, past
// the range.
EscritorPLE::EscritorPLE(const LibroPLE& libro, int camposLibres) : campos_(libro.CantidadCampos() + camposLibres) {
    if (camposLibres < 0 || (camposLibres > 0 && (libro.libreDesde != libro.CantidadCampos() + 1 || campos_ > libro.libreHasta)))
        throw std::invalid_argument("El libro " + std::string(libro.codigo) + " no admite " + std::to_string(camposLibres) +
                                    " campos libres.");
}

namespace {
constexpr std::size_t kBloqueVolcado = 4u << 20;   // bytes of records a temporary takes at once
} // namespace

std::uint64_t HuellaDeBytes(std::string_view bytes, std::uint64_t desde) {
    std::uint64_t h = desde;
    // The byte is unsigned so that values from 0x80 up do not sign-extend into the 64-bit state.
    // The product wraps modulo 2^64, as FNV requires, and since the result is the whole state,
    // cutting the input at other points gives the same value.
    for (const unsigned char c : bytes) h = (h ^ c) * 1099511628211ULL;
    return h;
}

bool CopiarConHuella(const std::filesystem::path& origen, const std::filesystem::path& destino, std::uint64_t huella) {
    std::ifstream entrada(origen, std::ios::binary);
    if (!entrada) return false;
    files::ArchivoTemporal t(destino);
    std::string bloque(kBloqueVolcado, '\0');
    std::uint64_t h = kHuellaInicial;
    while (entrada) {
        entrada.read(bloque.data(), static_cast<std::streamsize>(bloque.size()));
        const auto leidos = static_cast<std::size_t>(entrada.gcount());
        if (leidos == 0) break;
        const std::string_view parte(bloque.data(), leidos);
        h = HuellaDeBytes(parte, h);
        t.Agregar(parte);
    }
    // The fingerprint is known only after the last block, when the bytes are already in the
    // temporary; returning before Confirmar leaves destino alone.
    if (entrada.bad() || !entrada.eof() || h != huella) return false;
    t.Confirmar();
    return true;
}

void EscritorPLE::Registro(const std::vector<std::string>& fila) {
    // Every field gets its bar even when the row is short: with 4 fields, a row of label, a, b
    // gives "a|b|||".
    for (std::size_t col = 1; col <= static_cast<std::size_t>(campos_); ++col) {
        if (col < fila.size()) r_.sinEquivalente += agregarCampo(bytes_, fila[col]);
        bytes_ += '|';
    }
    bytes_ += "\r\n";
    ++r_.lineas;
    // Tested after a whole record, so a block passed to the temporary never ends in the middle of
    // one and may exceed 4 MiB by part of a record.
    if (!volcado_.empty() && bytes_.size() >= kBloqueVolcado) volcar();
}

void EscritorPLE::VolcarA(std::filesystem::path archivo) { volcado_ = std::move(archivo); }

void EscritorPLE::volcar() {
    if (!temporal_) temporal_ = std::make_unique<files::ArchivoTemporal>(volcado_);
    temporal_->Agregar(bytes_);
    // Fingerprint and count must be taken before the buffer is cleared; Huella and Bytes add to
    // them what is still in memory.
    huella_ = HuellaDeBytes(bytes_, huella_);
    volcados_ += bytes_.size();
    bytes_.clear();
}

std::uint64_t EscritorPLE::Huella() const { return HuellaDeBytes(bytes_, huella_); }

ResultadoEscritura EscritorPLE::Escribir(const std::filesystem::path& archivo) {
    // Also the path after VolcarA when the records never filled a block: the buffer still holds
    // the whole book.
    if (!temporal_) {
        files::EscribirArchivo(archivo, bytes_);
        return r_;
    }
    if (archivo != volcado_) throw std::logic_error("El libro se escribe en " + volcado_.string() + ".");
    volcar();
    temporal_->Confirmar();
    temporal_.reset();
    return r_;
}

ResultadoEscritura ImprimirDesdeArray(const std::filesystem::path& gPrint_File, const grid::XArrayDB& aResultado,
                                      const LibroPLE& libro, int Solo9) {
    EscritorPLE escritor(libro);
    const std::int32_t campos = libro.CantidadCampos();
    const std::int32_t ancho = aResultado.Count(2);
    const auto celda = [&](std::int32_t fila, std::int32_t col) {
        return col < ancho ? aResultado.Value(fila, col).toText() : std::string();
    };
    const std::int32_t filas = Solo9 == 0 || Solo9 == 1 ? aResultado.Count(1) : 0;
    std::vector<std::string> registro(static_cast<std::size_t>(campos) + 1);
    for (std::int32_t fila = 0; fila < filas; ++fila) {
        if (Solo9 == 1 && celda(fila, libro.CampoEstado()) != "9") continue;
        for (std::int32_t col = 1; col <= campos; ++col) registro[static_cast<std::size_t>(col)] = celda(fila, col);
        escritor.Registro(registro);
    }
    return escritor.Escribir(gPrint_File);
}

std::int64_t LoadFileTxt(const std::filesystem::path& cFileName, grid::XArrayDB& aResultado, const LibroPLE& libro,
                         EtiquetaFila etiqueta, const LimitesCarga& limites) {
    if (cFileName.empty()) return 0;
    std::error_code ec;
    const auto tamano = std::filesystem::file_size(cFileName, ec);
    // When the size cannot be obtained, file_size returns the largest value; testing ec first
    // keeps a missing file from being reported as too large and leaves the error to the read.
    if (!ec && tamano > limites.bytes)
        throw files::ErrorArchivo("El archivo " + cFileName.string() + " excede el tamaño permitido de " +
                                  std::to_string(limites.bytes) + " bytes.");
    const std::string texto = files::DecodificarWindows1252(files::LeerArchivo(cFileName));

    // Lines end at CR LF, CR or LF; a last line without its end counts too. An empty line is
    // passed over; each other keeps its number in the file.
    struct Linea {
        std::string_view texto;
        std::size_t numero;
    };
    std::vector<Linea> lineas;
    const std::string_view t = texto;
    std::size_t inicio = 0, numero = 0;
    auto agregar = [&](std::string_view linea) {
        ++numero;
        if (linea.empty()) return;
        if (static_cast<std::int64_t>(lineas.size()) >= limites.lineas)
            throw files::ErrorArchivo("El archivo " + cFileName.string() + " pasa de " + std::to_string(limites.lineas) +
                                      " líneas.");
        lineas.push_back({linea, numero});
    };
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '\r' && t[i] != '\n') continue;
        agregar(t.substr(inicio, i - inicio));
        if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
        inicio = i + 1;
    }
    if (inicio < t.size()) agregar(t.substr(inicio));

    const std::int32_t campos = libro.CantidadCampos();
    grid::XArrayDB nuevo;
    nuevo.ReDim(static_cast<std::int32_t>(lineas.size()), std::max(aResultado.Count(2), campos + 1));
    for (std::size_t k = 0; k < lineas.size(); ++k) {
        const auto fila = static_cast<std::int32_t>(k);
        std::vector<std::string_view> piezas;
        std::string_view resto = lineas[k].texto;
        while (!resto.empty()) {
            const std::size_t barra = resto.find('|');
            // A closing bar leaves nothing more to split, so "a|b|" and "a|b" both give two
            // pieces, while "a||" keeps its empty second field.
            piezas.push_back(resto.substr(0, barra));
            if (barra == std::string_view::npos) break;
            resto.remove_prefix(barra + 1);
        }
        if (static_cast<std::int64_t>(piezas.size()) > campos)
            throw files::ErrorArchivo("La línea " + std::to_string(lineas[k].numero) + " del archivo " + cFileName.string() +
                                      " tiene " + std::to_string(piezas.size()) + " campos; el libro " +
                                      std::string(libro.codigo) + " tiene " + std::to_string(campos) + ".");
        if (etiqueta == EtiquetaFila::NumeroDeLinea)
            nuevo.SetValue(fila, 0, db::Value(static_cast<std::int64_t>(lineas[k].numero)));
        else if (!piezas.empty())
            nuevo.SetValue(fila, 0, db::Value(std::string(piezas.back())));
        // From the last field back, so that the row is sized once to the fields the line has.
        for (std::size_t i = piezas.size(); i-- > 0;)
            nuevo.SetValue(fila, static_cast<std::int32_t>(i + 1), db::Value(std::string(piezas[i])));
    }
    aResultado = std::move(nuevo);
    return static_cast<std::int64_t>(lineas.size());
}

} // namespace vorlan::common::ple
