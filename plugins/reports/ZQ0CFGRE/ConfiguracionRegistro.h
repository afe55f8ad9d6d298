#pragma once
// The configuration of one register under edit, apart from its window: the register code's
// rows of OrdReporte (document types and signs), TitReporte (column headings) and CueReporte
// (the accounts of each column) copied into work tables of the work database; the checks of a
// document code and of an account against the company's tables; and the replacement of the
// code's rows, in the company-year database or in the system database's templates, by the
// edited copies, all three tables in one transaction.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/database.h"

namespace vorlan::plugins {

class Archivodb;

// The work copy of one table: its fields and the code's rows in the order shown.
struct CopiaTrabajo {
    std::string origen;                    // "OrdReporte", "TitReporte" or "CueReporte"
    std::string tabla;                     // the work table; empty until it was made
    std::vector<std::string> campos;
    std::vector<std::vector<db::Value>> filas;
    bool leida = false;                    // the code's rows were read and copied

    // The position of a field (any case); -1 when the copy has none of that name.
    int Campo(std::string_view nombre) const;
    // A cell as text ("" for null or for a field the copy lacks), and its change.
    std::string Texto(std::size_t fila, std::string_view campo) const;
    void Poner(std::size_t fila, std::string_view campo, const std::string& valor);
    // A new row at the end: blank texts, numbers 0. Its position.
    std::size_t AgregarFila();
};

// A cell that stops a save: the copy (0 documents, 1 headings, 2 accounts), its row and field,
// and the message that tells it (1: a document row without a code; 3: a code or an account
// that the company does not have).
struct Rechazo {
    int copia = 0;
    std::size_t fila = 0;
    std::string campo;
    int mensaje = 0;
};

class ConfiguracionRegistro {
public:
    static constexpr int kColumnas = 20;

    // The company-year database (the three tables, the chart "Pl" + year and the document
    // types "Do" + year) and the work database, both kept open by the caller. The year must be
    // four digits (std::invalid_argument).
    ConfiguracionRegistro(db::Database& empresa, db::Database& trabajo, const std::string& anoPro, std::string codigo);
    // Drops the work tables.
    ~ConfiguracionRegistro();
    ConfiguracionRegistro(const ConfiguracionRegistro&) = delete;
    ConfiguracionRegistro& operator=(const ConfiguracionRegistro&) = delete;

    // Draws three free work-table names, makes the tables and copies the code's rows into them
    // in Orden order. Each table on its own: the descriptions of the failures, empty when all
    // three were read.
    std::vector<std::string> Abrir(Archivodb& gestor);
    // All three copies were read: only then may their rows replace the stored ones.
    bool Completa() const;

    const std::string& Codigo() const { return codigo_; }
    CopiaTrabajo& Documentos() { return copias_[0]; }
    CopiaTrabajo& Titulos() { return copias_[1]; }
    CopiaTrabajo& Cuentas() { return copias_[2]; }
    const CopiaTrabajo& Copia(int i) const { return copias_.at(static_cast<std::size_t>(i)); }

    // A typed document code in its stored form: trimmed, padded on the left with "0" to two
    // characters ("7" gives "07").
    static std::string CodigoDocumento(const std::string& codigo);
    // The name of a document type (exact code); nullopt when the company has no such type.
    std::optional<std::string> NombreDocumento(const std::string& codigo) const;
    // The account (trimmed) is in the chart, at any level.
    bool CuentaExiste(const std::string& cuenta) const;
    // The lists of the drop-downs: (code, name) ordered by code.
    std::vector<std::pair<std::string, std::string>> ListaDocumentos() const;
    std::vector<std::pair<std::string, std::string>> ListaCuentas() const;

    // The first cell that stops a save, every row and every account column looked at;
    // nullopt when every document row has a known code and every account is in the chart.
    std::optional<Rechazo> Validar() const;

    // Numbers the rows of each copy in their order (Orden 0, 1, 2 ...), gives each the register
    // code and writes them into the work tables (one transaction). Throws on failure.
    void Renumerar();
    // Replaces the code's rows of TitReporte, CueReporte and OrdReporte in `destino` by the
    // work tables, in one transaction: a failure is shown and leaves `destino` as it was
    // (false). The copies must be complete and renumbered.
    bool Reemplazar(db::Database& destino, Archivodb& gestor);

private:
    db::Database& empresa_;
    db::Database& trabajo_;
    std::string codigo_;
    std::string tablaPlan_, tablaDocumentos_;
    std::vector<CopiaTrabajo> copias_;
};

} // namespace vorlan::plugins
