#pragma once
// Pieces shared by the conversion files of this folder.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Conversion.h"
#include "db/database.h"

namespace vorlan::plugins {
class Archivodb;
}

namespace vorlan::shell::conversion::detalle {

// True when the upper-cased name begins with the upper-cased prefix.
bool empiezaCon(const std::string& nombre, const std::string& prefijo);
// A table name from an earlier file that may go into SQL: letters, digits and "_" only.
bool nombreTablaSeguro(const std::string& nombre);
// Error box titled "Error" with the stop icon.
void msgError(const std::string& texto);
// "No se encuentra el archivo: " + line feed + path.
void msgNoSeEncuentra(const std::filesystem::path& archivo);
// A plain lookup: a regular file that is not hidden.
bool archivoVisible(const std::filesystem::path& archivo);
// The files of a folder whose names end in the extension (without regard to case), sorted by
// name; none when the folder cannot be read.
std::vector<std::filesystem::path> listarArchivos(const std::filesystem::path& carpeta, const std::string& extension);
// The value of a level field read as the number "0" + text (an empty or null level counts 0).
double valorNivel(const vorlan::db::Value& v);
// The account length: the sum of the level values rounded to a whole number.
int longitudCuenta(const std::vector<vorlan::db::Value>& niveles);
// The account length of the first row of an earlier xCtbEmp (Nivel1 to Nivel7); 0 without row.
int longitudCuentaOrigen(BaseOrigen& origen);

// An earlier value in the storage form of a model field type (an amount read as a double
// becomes exact ten-thousandths, a date written as text a date ...); nullopt when it does not
// convert, and the row is then refused.
std::optional<vorlan::db::Value> ajustarTipo(const vorlan::db::Value& v, vorlan::db::FieldType tipo);

enum class Modo {
    Arranque,   // an error ends the run (the start-up conversion)
    Carpeta     // an error is shown and the run goes on with the next operation (the window)
};

// Converts earlier company databases into new company-year databases, one file at a time.
class Convertidor {
public:
    Convertidor(Sesion& s, vorlan::plugins::Archivodb& gestor, vorlan::db::Database& sistema, Modo modo,
                const Avance& avance, Informe& informe);
    // Writes `destino` from `origen`. The file is written under a temporary name in one
    // transaction and renamed when complete; on an error it is removed and the error thrown
    // (in the mode Carpeta only errors outside the tables are thrown).
    void convertirArchivo(BaseOrigen& origen, const std::filesystem::path& destino, int longCta);

private:
    void escribirArchivo(BaseOrigen& origen, const std::filesystem::path& destino, int longCta);
    void convertirTabla(BaseOrigen& origen, vorlan::db::Database& nueva, const std::string& tabla,
                        const TipoTabla& tipo, int longCta, const std::string& archivo);
    void reglaGrupos(vorlan::db::Database& nueva, const std::string& tabla, int longCta, const std::string& archivo);

    Sesion& s_;
    vorlan::plugins::Archivodb& gestor_;
    vorlan::db::Database& sistema_;
    Modo modo_;
    const Avance& avance_;
    Informe& informe_;
};

// The start-up conversion without its progress window (ConvertirBaseEmpresa shows one).
Informe convertirBaseEmpresa(Sesion& s, const std::filesystem::path& baseAnterior,
                             const std::filesystem::path& destino, const AbridorOrigen& abrir, const Avance& avance);

// The work of the window Convertir2020 after accepting: opens the system database of the
// install folder, converts the folder, registers the destination's companies and shows the
// closing box. `origen` is a file of the source folder (only its folder is used).
void ejecutarConvertidor(Sesion& s, const std::filesystem::path& origen, const std::filesystem::path& destino,
                         const AbridorOrigen& abrir, const Avance& avance);

// The file letter of the company databases of an earlier system database: "M" for version 29,
// "C" for 28 and 27, empty (either letter) otherwise.
std::string letraArchivo(const std::filesystem::path& baseAnterior);

} // namespace vorlan::shell::conversion::detalle
