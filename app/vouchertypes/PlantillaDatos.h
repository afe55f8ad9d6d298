#pragma once
// The data of voucher types (`Vo`) and their entry templates (`MVo`): the formula check, the
// check of a template line's cells, the row operations on a template held in memory, and the
// saving and deleting of types. Nothing here shows a window.
#include <optional>
#include <string>
#include <vector>

#include "database/TablasEmpresa.h"
#include "db/database.h"

namespace vorlan::vouchertypes {

inline constexpr int kMaxLineas = 26;   // lines are lettered A to Z

struct LineaPlantilla {
    std::string Fila;
    int CodCuenta = 0;
    std::string Cuenta, Partida;
    std::string Moneda = "A";
    std::string Formula, Titulo;
    int CodAuxiliar = 0;
    std::string Auxiliar;
    int CodFlujo = 0;
    std::string Flujo;
    int CodGrupo = 0;
    std::string Grupo;
    int CodActivo = 0;
    std::string Activo, Tipo_Activo, Numero_Activo;
    int CodMedio = 0;
    std::string Medio;
    int CodDocumento = 0;
    std::string Documento;
    std::string Referencia, Columna;
    int Repetir = 0;
    std::string Debe, Haber;
};

struct TipoVoucher {
    std::string Codigo, Nombre, Abreviatura;
    std::string Moneda = "000001";
    int SubDiario = 0, PDB = 0, FF = 0, Impreso = 0;
    std::string Vinculo, Fila;
};

// The formula check of the template grid and the formula editor. The formula is written back
// trimmed and upper-cased. Letters A up to the template's last line, SUMMN, SUMME, SUMMX, TCC and
// TCV are known; a call whose name begins with "IF" is accepted. A division by zero that only the
// test values cause (A/(B-C) with every name 1) is not refused: the formula is tried again with
// distinct values for each name.
struct ResultadoFormula {
    int estado = 0;          // 0 accepted, or the evaluator's status
    std::string mensaje;     // the status text when refused
    bool aceptada() const { return estado == 0; }
};
ResultadoFormula ValidarFormula(std::string& formula, int lineas);

// The cell checks of one template line, by column caption. Codes 1 to 12 as the grid posts them;
// 0 accepted. Lookups bind the trimmed cell value.
class ChequeoLineas {
public:
    ChequeoLineas(db::Database& empresa, const shell::NombresTablas& tablas) : db_(empresa), t_(tablas) {}
    // lineas: the template's line count (for the formula letters). May rewrite the formula cell.
    int ValidarColumna(const std::string& caption, LineaPlantilla& linea, int lineas, std::string& textoMensaje);
    // Every checked column of the line in grid order; the first refusal's code, or 0.
    int ValidarLinea(LineaPlantilla& linea, int lineas, std::string& textoMensaje);

private:
    std::string buscar(const std::string& sql, const std::string& valor);
    std::string atributo(const LineaPlantilla& l, const char* campo, const char* defecto);
    db::Database& db_;
    const shell::NombresTablas& t_;
};

// The message text of a line-check code (codes 3 and 7 need the refused text and the line).
std::string MensajeChequeo(int codigo, const std::string& textoMensaje, const LineaPlantilla& linea);

// Row operations. Each keeps `Referencia`, the letters inside formulas and the link row of the
// header (`filaVinculo`, may be null) on the same lines, relettering A, B, ... in order.
// InsertarLinea inserts a new line before position `antes` (at the end when it is the size);
// false when the template already has 26 lines.
bool InsertarLinea(std::vector<LineaPlantilla>& lineas, std::size_t antes,
                   std::string* filaVinculo);
// False, with the letter of the naming line in `referidaPor`, when another line names this one by
// `Referencia` or in its formula, or when it is the header's link row ("" then).
bool EliminarLinea(std::vector<LineaPlantilla>& lineas, std::size_t posicion, std::string* filaVinculo,
                   std::string& referidaPor);
// Reletters the lines in order and rewrites the references to the old letters.
void RenumerarFilas(std::vector<LineaPlantilla>& lineas, std::string* filaVinculo);

// Storage. The template lines of a type in `Fila` order, titles refreshed from the chart.
std::vector<LineaPlantilla> LeerLineasTipo(db::Database& empresa, const shell::NombresTablas& t,
                                           const std::string& codigo);
std::optional<TipoVoucher> LeerTipo(db::Database& empresa, const shell::NombresTablas& t, const std::string& codigo);

// The line as it is stored: letter by position, line A variable, `Cuenta`/`Partida` from
// `Debe`/`Haber`, a filled value with requirement 0 becomes fixed (2).
LineaPlantilla LineaAGrabar(const LineaPlantilla& l, std::size_t posicion);

struct ResultadoGrabar {
    bool ok = false;
    int codigoMensaje = 0;   // a refused line: its check code
    std::string fila;        // ... and its letter
    std::string textoMensaje;
    std::string error;       // a database failure
};
// Saves a type: every line is checked again, then in one transaction the stored lines are
// replaced and the header added (nuevo) or updated, with `Cuentas` = 1 when there are lines.
// A failure changes nothing; a lock conflict is thrown (db::DbError) for the caller's retry rule.
ResultadoGrabar GrabarTipo(db::Database& empresa, const shell::NombresTablas& t, const TipoVoucher& tipo,
                           const std::vector<LineaPlantilla>& lineas, bool nuevo, const std::string& usuario,
                           const std::string& fechaHoy);
// Deletes each type with its lines, each in its own transaction. Returns how many were deleted;
// the failures go to `errores` ("code: text").
int EliminarTipos(db::Database& empresa, const shell::NombresTablas& t, const std::vector<std::string>& codigos,
                  std::vector<std::string>& errores);

} // namespace vorlan::vouchertypes
