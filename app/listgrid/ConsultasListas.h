#pragma once
// The list records of the program: one per list number (0 to 21). Each list window writes its
// record in its load handler; the grid manager, the find dialog and the window printing read it.
// The saved states of the main window's commands per list live in the shell's window table
// (shell::TablaVentanas), which the command-state helpers keep.
#include <array>
#include <cstdint>
#include <string>

namespace vorlan::app {

struct RegistroLista {
    std::string SqlConsulta;     // SELECT ... FROM ..., without WHERE, GROUP BY, ORDER BY
    std::string SqlGroupBy;      // GROUP BY columns; empty for none
    std::string SqlWhere;        // fixed filter without the keyword; empty for none
    std::string SqlOrderBy;      // ORDER BY columns; "DESC" in it (any case) makes the order descending
    std::string ClaveHallada;    // key chosen in the find dialog
    std::string CampoClave;      // data field of the key column
    std::string SqlImpresion;    // print query (the groups window keeps the group kind here)
    std::string OrdenImpresion;  // ORDER BY field used when printing
    std::string ArchivoDiseno;   // grid layout file name (".grx")
    std::int16_t ModoSeleccion = 0;   // -1 after select-all, 0 otherwise

    // True when SqlOrderBy asks for a descending order.
    bool Descendente() const;
};

inline constexpr int kListas = 22;
extern std::array<RegistroLista, kListas> ConsultasListas;
// The same records under the name the list windows also use.
inline std::array<RegistroLista, kListas>& DefinicionListas = ConsultasListas;

// List numbers of the windows that own a record.
namespace lista {
inline constexpr int Empresas = 1;
inline constexpr int Plan = 2;
inline constexpr int Documentos = 3;
inline constexpr int Vouchers = 4;
inline constexpr int Transacciones = 5;
inline constexpr int Auxiliares = 6;
inline constexpr int Bancos = 7;
inline constexpr int Conciliacion = 8;
inline constexpr int Egreso = 9;
inline constexpr int Cambios = 10;
inline constexpr int Ingreso = 11;
inline constexpr int SumasporCuenta = 12;
inline constexpr int ActivoFijo = 13;
inline constexpr int Grupos = 14;
inline constexpr int AnalisisAuxiliares = 15;
inline constexpr int Usuarios = 18;
inline constexpr int BusquedaPeriodos = 19;
inline constexpr int Agrupacion = 20;
inline constexpr int EstadosFinancieros = 21;
} // namespace lista

} // namespace vorlan::app
