#pragma once
// The one converter of the databases of earlier program versions into company-year files,
// without a session or a password: the start-up conversion, the converter window and the
// restore call it, each with its own table of the kinds it carries over.
//
// A target file is written under a temporary name in one transaction and gets its final name
// only when complete; a failed file leaves nothing behind. Rows that a target table refuses
// (repeated key, missing required value) are counted.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "OrigenAnterior.h"
#include "db/database.h"

namespace vorlan::plugins {
class Archivodb;
}

namespace vorlan::conversion {

// What is mended in a converted table after its rows are copied.
enum class Reparacion {
    Ninguna,
    Grupos,          // the code groups 01, GR, UM, CL, CM from the system's code table
    GruposYPlan,     // the same, and the system's chart mapping PLANACTUALIZADO
    Diario,          // journal lines: document codes 51/52 → 81/82, "OP" cut, series and numbers padded
    Documentos,      // document types: names of 51/52, the system's types the company lacks
    Plantillas,      // voucher templates: Debe/Haber from Cuenta by Partida
};

// One kind of earlier table: the name prefix (compared without regard to case), the model
// table of the current structure and the repair of its rows. Journal lines ("TR") are copied
// in the order of their earlier record numbers and their chain links follow the new numbers.
struct TipoTabla {
    const char* prefijo;
    const char* modelo;
    Reparacion reparacion = Reparacion::Ninguna;
};
// The 21 kinds of the start-up conversion and the converter window, in the order tried.
const std::vector<TipoTabla>& TiposTabla();
// The 34 kinds of the restore's conversion, in the order tried; no balance table is carried.
const std::vector<TipoTabla>& TablasConversion();

// Progress of a conversion; every member may be empty.
struct Avance {
    std::function<void(const std::string&)> mensaje;              // "Verificando x...", "Convirtiendo T..."
    std::function<void(const std::filesystem::path&)> archivo;    // the source database being converted
    std::function<void(int)> porcentaje;                          // through the current source, 0 to 100
    std::function<void()> eventos;                                // lets pending window events run
};

// What a run did and what it left out.
struct Informe {
    std::vector<std::filesystem::path> archivos;        // target databases written
    int tablas = 0;                                     // tables converted
    std::int64_t filas = 0;                             // rows copied
    std::int64_t filasRechazadas = 0;
    std::vector<std::string> rechazos;                  // "D...db, Tr012019: 2"
    std::vector<std::string> tablasNoValidas;           // tables left out because of their name
    std::vector<std::filesystem::path> noReconocidos;   // files that are not earlier databases
    bool conArchivos = false;                           // the source folder listed some ".mdb" file
    // The closing lines about refused rows, tables and files left out; empty when there were none.
    std::string resumen() const;
};

// True when the upper-cased name begins with the upper-cased prefix.
bool empiezaCon(const std::string& nombre, const std::string& prefijo);
// A table name from an earlier file that may go into SQL: letters, digits and "_" only.
bool nombreTablaSeguro(const std::string& nombre);
// The value of a level field read as the number "0" + text (an empty or null level counts 0).
double valorNivel(const vorlan::db::Value& v);
// The account length: the sum of the level values rounded to a whole number.
int longitudCuenta(const std::vector<vorlan::db::Value>& niveles);
// The account length of the first row of an earlier xCtbEmp (Nivel1 to Nivel7); 0 without row.
int longitudCuentaOrigen(BaseOrigen& origen);
// An earlier value in the storage form of a model field type; nullopt when it does not
// convert, and the row is then refused.
std::optional<vorlan::db::Value> ajustarTipo(const vorlan::db::Value& v, vorlan::db::FieldType tipo);

enum class Modo {
    Arranque,   // an error ends the file
    Carpeta     // an error in a table is reported and the file goes on with the next table
};

struct OpcionesConversion {
    const std::vector<TipoTabla>* tipos = nullptr;                     // TiposTabla() when none
    std::function<void(const std::string&)> error;                    // a table's error (mode Carpeta)
    std::function<void(vorlan::db::Database&)> completar;             // runs on the new file before its commit
};

// Converts earlier company databases into new company-year databases, one file at a time. The
// models and the system rows the repairs take come from the open system database `sistema`.
class Convertidor {
public:
    Convertidor(vorlan::plugins::Archivodb& gestor, vorlan::db::Database& sistema, Modo modo, const Avance& avance,
                Informe& informe, OpcionesConversion opciones = {});
    // Writes `destino` from `origen`. The file is written under a temporary name in one
    // transaction and renamed when complete; on an error it is removed and the error thrown
    // (in the mode Carpeta only errors outside the tables are thrown). An existing `destino` is
    // never replaced: the conversion fails.
    void convertirArchivo(BaseOrigen& origen, const std::filesystem::path& destino, int longCta);

private:
    void escribirArchivo(BaseOrigen& origen, const std::filesystem::path& destino, int longCta);
    void convertirTabla(BaseOrigen& origen, vorlan::db::Database& nueva, const std::string& tabla,
                        const TipoTabla& tipo, int longCta, const std::string& archivo);
    void reglaGrupos(vorlan::db::Database& nueva, const std::string& tabla, int longCta, const std::string& archivo,
                     bool conPlan);
    void reglaDiario(vorlan::db::Database& nueva, const std::string& tabla);
    void reglaDocumentos(vorlan::db::Database& nueva, const std::string& tabla, const std::string& archivo);
    void reglaPlantillas(vorlan::db::Database& nueva, const std::string& tabla);
    // Copies the rows of a query on the system database into main.`tabla` (INSERT OR IGNORE);
    // the rows written.
    std::int64_t copiarDelSistema(vorlan::db::Database& nueva, const std::string& tabla,
                                  const std::vector<std::string>& columnas, const std::string& consulta,
                                  const std::vector<vorlan::db::Value>& parametros);

    vorlan::plugins::Archivodb& gestor_;
    vorlan::db::Database& sistema_;
    Modo modo_;
    const Avance& avance_;
    Informe& informe_;
    OpcionesConversion opciones_;
};

} // namespace vorlan::conversion
