#include "vouchertypes/PlantillaDatos.h"
#include "db/text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "expr/vsAwk.h"

namespace vorlan::vouchertypes {

namespace {

std::string letra(std::size_t posicion) { return std::string(1, static_cast<char>('A' + posicion)); }

const char* const kVariables[] = {"SUMMN", "SUMME", "SUMMX", "TCC", "TCV"};

// The test value of a name: 1 in the first pass; in the second a distinct irrational value per
// name, so that only a division by zero that holds for every value is left.
double valorPrueba(const std::string& nombre, bool distintos) {
    if (!distintos) return 1;
    static const int primos[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53,
                                 59, 61, 67, 71, 73, 79, 83, 89, 97, 101, 103, 107, 109, 113, 127};
    std::size_t i = 0;
    if (nombre.size() == 1) {
        i = static_cast<std::size_t>(nombre[0] - 'A');
    } else {
        for (std::size_t k = 0; k < std::size(kVariables); ++k)
            if (nombre == kVariables[k]) i = 26 + k;
    }
    return std::sqrt(static_cast<double>(primos[i % std::size(primos)]));
}

// Rewrites the single-letter names of a formula through the map, whole tokens only.
std::string reescribirFormula(const std::string& f, const std::map<char, char>& mapa) {
    std::string r;
    std::size_t i = 0;
    while (i < f.size()) {
        unsigned char c = static_cast<unsigned char>(f[i]);
        if (std::isalpha(c) || c == '_') {
            std::size_t j = i;
            while (j < f.size() && (std::isalnum(static_cast<unsigned char>(f[j])) || f[j] == '_')) ++j;
            std::string token = f.substr(i, j - i);
            if (token.size() == 1) {
                auto it = mapa.find(static_cast<char>(std::toupper(c)));
                if (it != mapa.end()) token = std::string(1, it->second);
            }
            r += token;
            i = j;
        } else if (std::isdigit(c) || c == '.') {
            std::size_t j = i;
            while (j < f.size() && (std::isalnum(static_cast<unsigned char>(f[j])) || f[j] == '.')) ++j;
            r += f.substr(i, j - i);
            i = j;
        } else {
            r += f[i++];
        }
    }
    return r;
}

// The single letters a formula names.
std::vector<char> letrasFormula(const std::string& f) {
    std::vector<char> r;
    std::map<char, char> vacio;
    std::size_t i = 0;
    while (i < f.size()) {
        unsigned char c = static_cast<unsigned char>(f[i]);
        if (std::isalpha(c) || c == '_' || std::isdigit(c) || c == '.') {
            std::size_t j = i;
            while (j < f.size() && (std::isalnum(static_cast<unsigned char>(f[j])) || f[j] == '_' || f[j] == '.')) ++j;
            if (j - i == 1 && std::isalpha(c)) r.push_back(static_cast<char>(std::toupper(c)));
            i = j;
        } else {
            ++i;
        }
    }
    return r;
}

// Letters move to their new positions: old letter of each line -> its letter after the change.
void aplicarMapa(std::vector<LineaPlantilla>& lineas, const std::map<char, char>& mapa, std::string* filaVinculo) {
    auto mapear = [&](std::string& s) {
        std::string t = db::text::trim(s);
        if (t.size() == 1) {
            auto it = mapa.find(static_cast<char>(std::toupper(static_cast<unsigned char>(t[0]))));
            if (it != mapa.end()) s = std::string(1, it->second);
        }
    };
    for (auto& l : lineas) {
        mapear(l.Referencia);
        if (!l.Formula.empty()) l.Formula = reescribirFormula(l.Formula, mapa);
    }
    if (filaVinculo) mapear(*filaVinculo);
    for (std::size_t i = 0; i < lineas.size(); ++i) lineas[i].Fila = letra(i);
}

} // namespace

ResultadoFormula ValidarFormula(std::string& formula, int lineas) {
    formula = db::text::upper(db::text::trim(formula));
    ResultadoFormula r;
    if (formula.empty()) return r;
    bool distintos = false;
    expr::vsAwk awk;
    awk.setCallback([&](std::string& nombre, double& valor, bool& aceptar) {
        aceptar = true;
        std::string n = nombre;
        n.erase(0, n.find_first_not_of(' '));
        n = db::text::upper(n);
        if (n.size() == 1 && n[0] >= 'A' && n[0] < 'A' + std::min(lineas, kMaxLineas)) {
            valor = valorPrueba(n, distintos);
        } else if (std::find(std::begin(kVariables), std::end(kVariables), n) != std::end(kVariables)) {
            valor = valorPrueba(n, distintos);
        } else if (n.rfind("IF", 0) == 0 && n.size() > 2 && !std::isalnum(static_cast<unsigned char>(n[2])) ) {
            // a call of IF: accepted without a value
        } else {
            aceptar = false;
        }
    });
    awk.setExpression(formula);
    if (awk.Status() == expr::kEstadoDivisionCero) {
        distintos = true;
        awk.setExpression(formula);
    }
    r.estado = awk.Status();
    if (r.estado != 0) {
        r.mensaje = expr::MensajeEstado(r.estado);
        if (r.mensaje.empty()) r.mensaje = "Error en la fórmula (" + std::to_string(r.estado) + ")";
    }
    return r;
}

std::string ChequeoLineas::buscar(const std::string& sql, const std::string& valor) {
    auto v = db_.scalar(sql, {db::Value(valor)});
    return v ? v->toText() : std::string();
}

std::string ChequeoLineas::atributo(const LineaPlantilla& l, const char* campo, const char* defecto) {
    std::string cuenta = db::text::trim(l.Debe).empty() ? db::text::trim(l.Haber) : db::text::trim(l.Debe);
    if (cuenta.empty()) return {};
    auto v = db_.scalar("SELECT " + std::string(campo) + " FROM " + t_.archivos[shell::tabla::Pl] +
                            " WHERE Cuenta = ?",
                        {db::Value(cuenta)});
    if (!v || v->isNull()) return defecto;
    return v->toText();
}

int ChequeoLineas::ValidarColumna(const std::string& caption, LineaPlantilla& l, int lineas,
                                  std::string& textoMensaje) {
    const auto& a = t_.archivos;
    const std::string cuentaAnalisis =
        "SELECT Cuenta FROM " + a[shell::tabla::Pl] + " WHERE Analisis <> 0 AND Cuenta = ?";
    try {
        if (caption == "Debe") {
            std::string d = db::text::trim(l.Debe);
            if (d.empty()) return 0;
            return buscar(cuentaAnalisis, d).empty() ? 2 : 0;
        }
        if (caption == "Haber") {
            std::string d = db::text::trim(l.Debe), h = db::text::trim(l.Haber);
            if (d.empty() && h.empty()) return 1;
            if (h.empty()) return 0;
            if (!d.empty()) return 12;
            return buscar(cuentaAnalisis, h).empty() ? 2 : 0;
        }
        if (caption == "Fórmula") {
            ResultadoFormula r = ValidarFormula(l.Formula, lineas);
            if (r.aceptada()) return 0;
            textoMensaje = r.mensaje;
            return 3;
        }
        struct Valor {
            const char* caption;
            std::string LineaPlantilla::*valor;
            int LineaPlantilla::*codigo;
            std::string sql;
            const char* campo;   // the account's attribute that asks for the value, or null
            bool atributoTexto;  // the attribute asks when not empty (else when it is 1)
            int codigoFalta;
        };
        const Valor valores[] = {
            {"Auxiliar", &LineaPlantilla::Auxiliar, &LineaPlantilla::CodAuxiliar,
             "SELECT Auxiliar FROM " + a[shell::tabla::Au] + " WHERE Auxiliar = ?", "Auxiliar", false, 4},
            {"Flujo de Efectivo", &LineaPlantilla::Flujo, &LineaPlantilla::CodFlujo,
             "SELECT Codigo FROM " + a[shell::tabla::MEstFin] + " WHERE Prefijo = 'FD' AND Codigo = ?",
             "Flujo_de_Efectivo", false, 9},
            {"Grupo", &LineaPlantilla::Grupo, &LineaPlantilla::CodGrupo,
             "SELECT Codigo FROM " + a[shell::tabla::Ag] + " WHERE Codigo = ?", "Ingreso_Egreso", true, 5},
            {"Documento", &LineaPlantilla::Documento, &LineaPlantilla::CodDocumento,
             "SELECT Codigo FROM " + a[shell::tabla::Do] + " WHERE Codigo = ?", nullptr, false, 6},
            {"Activo Fijo", &LineaPlantilla::Activo, &LineaPlantilla::CodActivo,
             "SELECT Codigo FROM " + a[shell::tabla::Ac] + " WHERE Codigo = ?", "Activo_Fijo", false, 10},
            {"Medio de Pago", &LineaPlantilla::Medio, &LineaPlantilla::CodMedio,
             "SELECT Codigo FROM " + a[shell::tabla::Gr] + " WHERE Prefijo = 'MP' AND Codigo = ?", nullptr, false,
             11},
        };
        for (const auto& v : valores) {
            if (caption != v.caption) continue;
            std::string valor = db::text::trim(l.*v.valor);
            if (!valor.empty()) return buscar(v.sql, valor).empty() ? 2 : 0;
            if (l.*v.codigo != 2) return 0;
            if (!v.campo) return v.codigoFalta;
            std::string attr = db::text::trim(atributo(l, v.campo, v.atributoTexto ? "" : "0"));
            bool pide = v.atributoTexto ? !attr.empty() : (attr == "1" || attr == "-1");
            return pide ? v.codigoFalta : 0;
        }
        if (caption == "Fila Referencia") {
            std::string r = db::text::trim(l.Referencia);
            if (r.empty()) return 0;
            bool letraAnterior = r.size() == 1 && r[0] >= 'A' && r[0] <= 'Z' && l.Fila.size() == 1 && r[0] < l.Fila[0];
            return letraAnterior ? 0 : 7;
        }
        if (caption == "Col.Compras") {
            std::string c = db::text::trim(l.Columna);
            if (c.empty()) return 0;
            return (c.size() == 1 && c[0] >= 'A' && c[0] <= 'D') ? 0 : 8;
        }
        return 0;
    } catch (const std::exception& e) {
        // An unexpected failure refuses the value: a check that could not run passes nothing.
        textoMensaje = e.what();
        return 3;
    }
}

int ChequeoLineas::ValidarLinea(LineaPlantilla& l, int lineas, std::string& textoMensaje) {
    static const char* const captions[] = {"Debe", "Haber", "Fórmula", "Auxiliar", "Grupo", "Flujo de Efectivo",
                                           "Medio de Pago", "Activo Fijo", "Documento", "Fila Referencia",
                                           "Col.Compras"};
    for (const char* c : captions)
        if (int codigo = ValidarColumna(c, l, lineas, textoMensaje)) return codigo;
    return 0;
}

std::string MensajeChequeo(int codigo, const std::string& textoMensaje, const LineaPlantilla& linea) {
    switch (codigo) {
    case 1: return "Es indispensable completar información";
    case 2: return "Información no ha sido Encontrada";
    case 3: return textoMensaje;
    case 4: return "Auxiliar No consignado para Requerimiento FIJO.";
    case 5: return "Grupo No consignado para Requerimiento FIJO.";
    case 6: return "Documento No consignado para Requerimiento FIJO.";
    case 7: {
        char anterior = linea.Fila.empty() ? 'A' : static_cast<char>(linea.Fila[0] - 1);
        return "El Nro. del Documento para la referencia debe \nestar entre las filas de la A hasta la " +
               std::string(1, anterior);
    }
    case 8: return "La disposición de las columnas deben ser A o B o C.";
    case 9: return "Código del Flujo de Efectivo No consignado para Requerimiento FIJO.";
    case 10: return "Activo No consignado para Requerimiento FIJO.";
    case 11: return "Código de Medio de Pago No consignado para Requerimiento FIJO.";
    case 12: return "Importe al Debe o al Haber ? ";
    default: return {};
    }
}

bool InsertarLinea(std::vector<LineaPlantilla>& lineas, std::size_t antes,
                   std::string* filaVinculo) {
    if (lineas.size() >= kMaxLineas) return false;
    antes = std::min(antes, lineas.size());
    std::map<char, char> mapa;
    for (std::size_t i = 0; i < lineas.size(); ++i)
        if (lineas[i].Fila.size() == 1) mapa[lineas[i].Fila[0]] = letra(i < antes ? i : i + 1)[0];
    LineaPlantilla nueva;
    lineas.insert(lineas.begin() + static_cast<std::ptrdiff_t>(antes), nueva);
    // The new line has no letter yet, so no reference can reach it through the map.
    aplicarMapa(lineas, mapa, filaVinculo);
    return true;
}

bool EliminarLinea(std::vector<LineaPlantilla>& lineas, std::size_t posicion, std::string* filaVinculo,
                   std::string& referidaPor) {
    if (posicion >= lineas.size()) return false;
    const std::string propia = lineas[posicion].Fila;
    if (propia.size() == 1) {
        for (std::size_t i = 0; i < lineas.size(); ++i) {
            if (i == posicion) continue;
            auto f = letrasFormula(lineas[i].Formula);
            if (db::text::trim(lineas[i].Referencia) == propia || std::find(f.begin(), f.end(), propia[0]) != f.end()) {
                referidaPor = lineas[i].Fila;
                return false;
            }
        }
        if (filaVinculo && db::text::trim(*filaVinculo) == propia) {
            referidaPor.clear();
            return false;
        }
    }
    std::map<char, char> mapa;
    for (std::size_t i = 0; i < lineas.size(); ++i)
        if (i != posicion && lineas[i].Fila.size() == 1) mapa[lineas[i].Fila[0]] = letra(i < posicion ? i : i - 1)[0];
    lineas.erase(lineas.begin() + static_cast<std::ptrdiff_t>(posicion));
    aplicarMapa(lineas, mapa, filaVinculo);
    return true;
}

void RenumerarFilas(std::vector<LineaPlantilla>& lineas, std::string* filaVinculo) {
    std::map<char, char> mapa;
    for (std::size_t i = 0; i < lineas.size(); ++i)
        if (lineas[i].Fila.size() == 1) mapa[lineas[i].Fila[0]] = letra(i)[0];
    aplicarMapa(lineas, mapa, filaVinculo);
}

namespace {

const char* const kColumnasLinea =
    "Codigo, Fila, CodCuenta, Cuenta, Partida, Moneda, Formula, Titulo, CodAuxiliar, Auxiliar, CodFlujo, Flujo, "
    "CodGrupo, Grupo, CodActivo, Activo, Tipo_Activo, Numero_Activo, CodMedio, Medio, CodDocumento, Documento, "
    "Referencia, Columna, Repetir, Debe, Haber";

} // namespace

std::vector<LineaPlantilla> LeerLineasTipo(db::Database& empresa, const shell::NombresTablas& t,
                                           const std::string& codigo) {
    const auto& a = t.archivos;
    auto st = empresa.prepare(
        "SELECT " + std::string(kColumnasLinea) + ", (SELECT Nombre FROM " + a[shell::tabla::Pl] +
        " P WHERE P.Cuenta = M.Cuenta) AS NombreCuenta FROM " + a[shell::tabla::MVo] +
        " M WHERE Codigo = ? ORDER BY Fila, IdReg");
    st.bind(1, db::Value(codigo));
    std::vector<LineaPlantilla> r;
    while (st.step()) {
        LineaPlantilla l;
        auto tx = [&](const char* c) { return st[c].toText(); };
        auto in = [&](const char* c) { return static_cast<int>(st[c].toInt()); };
        l.Fila = tx("Fila");
        l.CodCuenta = in("CodCuenta");
        l.Cuenta = tx("Cuenta");
        l.Partida = tx("Partida");
        l.Moneda = tx("Moneda");
        l.Formula = tx("Formula");
        l.Titulo = st["NombreCuenta"].isNull() ? tx("Titulo") : tx("NombreCuenta");
        l.CodAuxiliar = in("CodAuxiliar");
        l.Auxiliar = tx("Auxiliar");
        l.CodFlujo = in("CodFlujo");
        l.Flujo = tx("Flujo");
        l.CodGrupo = in("CodGrupo");
        l.Grupo = tx("Grupo");
        l.CodActivo = in("CodActivo");
        l.Activo = tx("Activo");
        l.Tipo_Activo = tx("Tipo_Activo");
        l.Numero_Activo = tx("Numero_Activo");
        l.CodMedio = in("CodMedio");
        l.Medio = tx("Medio");
        l.CodDocumento = in("CodDocumento");
        l.Documento = tx("Documento");
        l.Referencia = tx("Referencia");
        l.Columna = tx("Columna");
        l.Repetir = in("Repetir");
        l.Debe = tx("Debe");
        l.Haber = tx("Haber");
        r.push_back(std::move(l));
    }
    return r;
}

std::optional<TipoVoucher> LeerTipo(db::Database& empresa, const shell::NombresTablas& t, const std::string& codigo) {
    auto st = empresa.prepare("SELECT Codigo, Nombre, Abreviatura, Moneda, SubDiario, PDB, FF, Impreso, Vinculo, Fila "
                              "FROM " + t.archivos[shell::tabla::Vo] + " WHERE Codigo = ?");
    st.bind(1, db::Value(codigo));
    if (!st.step()) return std::nullopt;
    TipoVoucher v;
    v.Codigo = st["Codigo"].toText();
    v.Nombre = st["Nombre"].toText();
    v.Abreviatura = st["Abreviatura"].toText();
    v.Moneda = st["Moneda"].toText();
    v.SubDiario = static_cast<int>(st["SubDiario"].toInt());
    v.PDB = static_cast<int>(st["PDB"].toInt());
    v.FF = static_cast<int>(st["FF"].toInt());
    v.Impreso = static_cast<int>(st["Impreso"].toInt());
    v.Vinculo = st["Vinculo"].toText();
    v.Fila = st["Fila"].toText();
    return v;
}

LineaPlantilla LineaAGrabar(const LineaPlantilla& l, std::size_t posicion) {
    LineaPlantilla g = l;
    g.Fila = letra(posicion);
    if (g.Fila == "A") g.CodCuenta = 1;
    if (!db::text::trim(l.Debe).empty()) {
        g.Partida = "D";
        g.Cuenta = l.Debe;
    } else {
        g.Partida = "H";
        g.Cuenta = l.Haber;
    }
    std::pair<const std::string*, int*> pares[] = {
        {&g.Auxiliar, &g.CodAuxiliar}, {&g.Grupo, &g.CodGrupo}, {&g.Documento, &g.CodDocumento},
        {&g.Flujo, &g.CodFlujo},       {&g.Activo, &g.CodActivo}, {&g.Medio, &g.CodMedio}};
    for (auto& [valor, codigo] : pares)
        if (!db::text::trim(*valor).empty() && *codigo == 0) *codigo = 2;
    return g;
}

ResultadoGrabar GrabarTipo(db::Database& empresa, const shell::NombresTablas& t, const TipoVoucher& tipo,
                           const std::vector<LineaPlantilla>& lineasEntrada, bool nuevo, const std::string& usuario,
                           const std::string& fechaHoy) {
    ResultadoGrabar r;
    if (lineasEntrada.size() > kMaxLineas) {
        r.error = "Una plantilla admite hasta 26 líneas (A a Z).";
        return r;
    }
    std::vector<LineaPlantilla> lineas;
    for (std::size_t i = 0; i < lineasEntrada.size(); ++i) lineas.push_back(LineaAGrabar(lineasEntrada[i], i));
    ChequeoLineas chequeo(empresa, t);
    for (auto& l : lineas) {
        if (int codigo = chequeo.ValidarLinea(l, static_cast<int>(lineas.size()), r.textoMensaje)) {
            r.codigoMensaje = codigo;
            r.fila = l.Fila;
            return r;
        }
    }
    const std::string& vo = t.archivos[shell::tabla::Vo];
    const std::string& mvo = t.archivos[shell::tabla::MVo];
    try {
        auto tx = empresa.transaction();
        empresa.execute("DELETE FROM " + mvo + " WHERE Codigo = ?", {db::Value(tipo.Codigo)});
        auto ins = empresa.prepare("INSERT INTO " + mvo + " (" + kColumnasLinea +
                                   ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        for (const auto& l : lineas) {
            ins.bindAll({db::Value(tipo.Codigo), db::Value(l.Fila), db::Value(l.CodCuenta), db::Value(l.Cuenta),
                         db::Value(l.Partida), db::Value(l.Moneda), db::Value(l.Formula), db::Value(l.Titulo),
                         db::Value(l.CodAuxiliar), db::Value(l.Auxiliar), db::Value(l.CodFlujo), db::Value(l.Flujo),
                         db::Value(l.CodGrupo), db::Value(l.Grupo), db::Value(l.CodActivo), db::Value(l.Activo),
                         db::Value(l.Tipo_Activo), db::Value(l.Numero_Activo), db::Value(l.CodMedio),
                         db::Value(l.Medio), db::Value(l.CodDocumento), db::Value(l.Documento),
                         db::Value(l.Referencia), db::Value(l.Columna), db::Value(l.Repetir), db::Value(l.Debe),
                         db::Value(l.Haber)});
            ins.run();
            ins.reset();
        }
        const int cuentas = lineas.empty() ? 0 : 1;
        std::vector<db::Value> comunes = {db::Value(db::text::trim(tipo.Nombre)), db::Value(db::text::trim(tipo.Abreviatura)),
                                          db::Value(tipo.Moneda), db::Value(cuentas), db::Value(tipo.SubDiario),
                                          db::Value(tipo.PDB), db::Value(tipo.FF), db::Value(tipo.Impreso),
                                          db::Value(tipo.Vinculo), db::Value(tipo.Fila), db::Value(usuario),
                                          db::Value(fechaHoy), db::Value(tipo.Codigo)};
        if (nuevo) {
            if (empresa.scalar("SELECT Codigo FROM " + vo + " WHERE Codigo = ?", {db::Value(tipo.Codigo)})) {
                r.error = "El código " + tipo.Codigo + " ya existe.";
                return r;
            }
            empresa.execute("INSERT INTO " + vo +
                                " (Nombre, Abreviatura, Moneda, Cuentas, SubDiario, PDB, FF, Impreso, Vinculo, Fila, "
                                "Usuario, Fecha, Codigo) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
                            comunes);
        } else {
            auto n = empresa.execute("UPDATE " + vo +
                                         " SET Nombre = ?, Abreviatura = ?, Moneda = ?, Cuentas = ?, SubDiario = ?, "
                                         "PDB = ?, FF = ?, Impreso = ?, Vinculo = ?, Fila = ?, Usuario_mod = ?, "
                                         "Actualizacion = ? WHERE Codigo = ?",
                                     comunes);
            if (n == 0) {
                r.error = "El tipo de voucher " + tipo.Codigo + " ya no existe.";
                return r;
            }
        }
        tx.commit();
        r.ok = true;
    } catch (const db::DbError& e) {
        // A lock conflict goes to the caller's retry rule: the transaction was rolled back.
        if (db::jet::isLockConflict(e.code())) throw;
        r.error = e.what();
    } catch (const std::exception& e) {
        r.error = e.what();
    }
    return r;
}

int EliminarTipos(db::Database& empresa, const shell::NombresTablas& t, const std::vector<std::string>& codigos,
                  std::vector<std::string>& errores) {
    int eliminados = 0;
    for (const auto& codigo : codigos) {
        try {
            auto tx = empresa.transaction();
            empresa.execute("DELETE FROM " + t.archivos[shell::tabla::MVo] + " WHERE Codigo = ?", {db::Value(codigo)});
            auto n = empresa.execute("DELETE FROM " + t.archivos[shell::tabla::Vo] + " WHERE Codigo = ?",
                                     {db::Value(codigo)});
            tx.commit();
            if (n > 0) ++eliminados;
        } catch (const std::exception& e) {
            errores.push_back(codigo + ": " + e.what());
        }
    }
    return eliminados;
}

} // namespace vorlan::vouchertypes
