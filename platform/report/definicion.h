#pragma once
// A report definition: the readable file of ours that stands for a report template
// (resources/reports/README.md documents the format). Loading checks the whole file, so a
// definition that loads can be run.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "report/formula.h"

namespace vorlan::report {

enum class TipoEnlace { Interno, Izquierdo };
enum class TipoParametro { Numero, Texto, Fecha, Booleano };
enum class Alineacion { Izquierda, Centro, Derecha };

struct TablaDef {
    std::string alias;          // the name by which formulas reach it
    std::string tabla;          // the table it reads when nobody points it elsewhere
    // The link to an earlier table: (field of this table, field of the other), pairs.
    std::string enlazaCon;      // alias of the earlier table; empty for the first
    TipoEnlace tipoEnlace = TipoEnlace::Interno;
    std::vector<std::pair<std::string, std::string>> campos;
};

struct ParametroDef {
    std::string nombre;
    TipoParametro tipo = TipoParametro::Texto;
};

struct OrdenDef {
    std::string alias, campo;
    bool descendente = false;
};

enum class TipoElemento { Texto, Campo, Linea, Suma, Cuenta, Pagina, Grafico };

struct ElementoDef {
    TipoElemento tipo = TipoElemento::Texto;
    double x = 0, y = 0, ancho = 0, alto = 4;   // millimetres, y from the band's top
    std::string texto;                          // Texto
    std::shared_ptr<Formula> valor;             // Campo, Suma, Cuenta; the value of a Grafico
    std::shared_ptr<Formula> categoria;         // Grafico: the label of a bar
    std::string formato;                        // "###,###,##0.00", "DD/MM/YYYY"
    std::string ambito;                         // Suma, Cuenta, Grafico: a group's name, or "" for the whole report
    std::string nombre;                         // Suma: the name by which formulas read its running value ({#nombre})
    Alineacion alinear = Alineacion::Izquierda;
    bool negrita = false;
    double puntos = 0;                          // 0: the report's size
    bool doble = false;                         // Linea: a double rule
    bool ajustar = false;                       // Texto, Campo: wrapped at blanks onto as many lines as it needs
    std::shared_ptr<Formula> condicion;         // printed only when true
};

struct BandaDef {
    double alto = 0;
    std::vector<ElementoDef> elementos;
    std::shared_ptr<Formula> condicion;
    bool presente = false;
};

struct GrupoDef {
    std::string nombre;
    std::shared_ptr<Formula> por;
    BandaDef encabezado, pie;
    bool saltoPagina = false;   // every group after the first starts on a new page
};

struct CampoTextoDef {
    std::shared_ptr<Formula> valor;
    std::string formato;
};

struct Definicion {
    std::filesystem::path archivo;
    std::string titulo;
    double anchoPagina = 210, altoPagina = 297;     // portrait millimetres
    bool horizontal = false;
    double margenIzquierdo = 10, margenDerecho = 10, margenSuperior = 10, margenInferior = 10;
    std::string fuente = "DejaVu Sans";
    double puntos = 8;
    std::vector<TablaDef> tablas;
    std::vector<ParametroDef> parametros;
    std::vector<std::pair<std::string, std::shared_ptr<Formula>>> formulas;
    std::shared_ptr<Formula> seleccion;
    std::vector<OrdenDef> orden;
    std::vector<GrupoDef> grupos;                   // outermost first
    BandaDef encabezadoReporte, encabezadoPagina, detalle, piePagina, pieReporte;
    // The optional text layout: one record per detail row, every field followed by "|".
    std::vector<CampoTextoDef> texto;
    std::string juegoTexto = "Windows-1252";
};

// Reads and checks a definition; throws ErrorReporte(errores::Definicion) naming the file and
// the fault.
Definicion CargarDefinicion(const std::filesystem::path& archivo);

// A value as an item prints it: numbers by "###,###,##0.00"-like patterns, dates by
// "DD/MM/YYYY"-like patterns; without a pattern numbers keep two decimals and dates show
// DD/MM/YYYY. The empty date (1980-01-01) is the empty text.
std::string FormatearValor(const db::Value& v, const std::string& formato);

} // namespace vorlan::report
