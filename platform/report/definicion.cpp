/*
 * Turns the JSON text of a report into a Definicion, and formats single values for printing.
 * Loading goes section by section through one Lectura, which adds the file's name to the faults it
 * raises; formulas are parsed as they are met. Tables are read in order, because a link may name
 * just a table that came before. Names that cross sections, such as a sum used in a band or a
 * group used as a scope, are checked in a last pass, once the whole definition is filled. Anything
 * that does not fit ends the load with an ErrorReporte, so the caller gets a complete definition
 * or none.
 */
#include "report/definicion.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <set>

#include "db/currency.h"
#include "db/date.h"
#include "db/text.h"

namespace vorlan::report {

namespace {

using db::Value;

// The helpers share nothing but the file's name; `donde` says where in the file a fault lies. An
// absent key gives a default, while a key of the wrong type is a fault. A JSON null counts as the
// wrong type, except for a whole band.
struct Lectura {
    std::string archivo;

    [[noreturn]] void falla(const std::string& que) const {
        throw ErrorReporte(errores::Definicion, "Definición de reporte no válida (" + archivo + "): " + que);
    }

    // A misspelt key would otherwise be taken as absent and quietly replaced by its default, so
    // every key outside the list is a fault. Keys are compared with their exact case. A new key
    // has to be added to the list of its section as well as read.
    void soloClaves(const QJsonObject& o, std::initializer_list<const char*> validas, const std::string& donde) const {
        std::set<QString> ok;
        for (const char* k : validas) ok.insert(QString::fromLatin1(k));
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!ok.count(it.key())) falla(donde + ": clave desconocida \"" + it.key().toStdString() + "\"");
    }
    // An undefined value fails too, so a section that may be left out has to be tested with
    // contains() before it comes here.
    QJsonObject objeto(const QJsonValue& v, const std::string& donde) const {
        if (!v.isObject()) falla(donde + ": se esperaba un objeto");
        return v.toObject();
    }
    // Without `requerido`, an absent key gives the empty text, the same as a key written as "".
    // With it, the test is for the presence of the key and not for its content.
    std::string texto(const QJsonObject& o, const char* clave, const std::string& donde, bool requerido = false) const {
        QJsonValue v = o.value(QLatin1String(clave));
        if (v.isUndefined()) {
            if (requerido) falla(donde + ": falta \"" + clave + "\"");
            return {};
        }
        if (!v.isString()) falla(donde + ": \"" + clave + "\" debe ser texto");
        return v.toString().toStdString();
    }
    // The default is returned as given, without the check for negative numbers. Zero is accepted
    // here; callers that need more, such as the font size, test it themselves.
    double numero(const QJsonObject& o, const char* clave, double defecto, const std::string& donde) const {
        QJsonValue v = o.value(QLatin1String(clave));
        if (v.isUndefined()) return defecto;
        if (!v.isDouble() || v.toDouble() < 0) falla(donde + ": \"" + clave + "\" debe ser un número no negativo");
        return v.toDouble();
    }
    // Absent means false. A number or a text such as "true" is refused rather than converted.
    bool booleano(const QJsonObject& o, const char* clave, const std::string& donde) const {
        QJsonValue v = o.value(QLatin1String(clave));
        if (v.isUndefined()) return false;
        if (!v.isBool()) falla(donde + ": \"" + clave + "\" debe ser true o false");
        return v.toBool();
    }
    // The parser fails with errores::Formula and knows just the position in the text. The fault is
    // raised again through falla, so the caller sees errores::Definicion with the file and the
    // place added.
    std::shared_ptr<Formula> formula(const std::string& t, const std::string& donde) const {
        try {
            return std::make_shared<Formula>(t);
        } catch (const ErrorReporte& e) {
            falla(donde + ": " + e.what());
        }
    }
    // A blank text counts as absent and gives null, not a formula without content. elemento relies
    // on this to report a blank "valor" as missing, and verificaReferencias skips null formulas.
    std::shared_ptr<Formula> formulaOpcional(const QJsonObject& o, const char* clave, const std::string& donde) const {
        std::string t = texto(o, clave, donde);
        if (db::text::trim(t).empty()) return nullptr;
        return formula(t, donde + " \"" + clave + "\"");
    }

    ElementoDef elemento(const QJsonValue& v, const std::string& donde) const {
        QJsonObject o = objeto(v, donde);
        // One list of keys serves every type of element, so a key that a type does not need is
        // still read and stored. The limits that depend on the type are tested further down.
        soloClaves(o, {"tipo", "x", "y", "ancho", "alto", "texto", "valor", "categoria", "formato", "ambito", "alinear",
                       "negrita", "puntos", "doble", "ajustar", "condicion", "nombre"}, donde);
        ElementoDef e;
        static const std::map<std::string, TipoElemento> tipos = {
            {"texto", TipoElemento::Texto}, {"campo", TipoElemento::Campo}, {"linea", TipoElemento::Linea},
            {"suma", TipoElemento::Suma}, {"cuenta", TipoElemento::Cuenta}, {"pagina", TipoElemento::Pagina},
            {"grafico", TipoElemento::Grafico}};
        std::string tipo = texto(o, "tipo", donde, true);
        auto it = tipos.find(tipo);
        if (it == tipos.end()) falla(donde + ": tipo de elemento desconocido \"" + tipo + "\"");
        e.tipo = it->second;
        e.x = numero(o, "x", 0, donde);
        e.y = numero(o, "y", 0, donde);
        e.ancho = numero(o, "ancho", 0, donde);
        // The type has to be known by now, because it decides the default height: a rule gets 0
        // and the other elements 4.
        e.alto = numero(o, "alto", e.tipo == TipoElemento::Linea ? 0 : 4, donde);
        e.texto = texto(o, "texto", donde);
        e.valor = formulaOpcional(o, "valor", donde);
        e.categoria = formulaOpcional(o, "categoria", donde);
        e.formato = texto(o, "formato", donde);
        e.ambito = texto(o, "ambito", donde);
        e.nombre = texto(o, "nombre", donde);
        // verificaReferencias takes every element that has a name as a sum that {#name} can read.
        // It does not look at the type again, so this test has to stay.
        if (!e.nombre.empty() && e.tipo != TipoElemento::Suma) falla(donde + ": \"nombre\" solo vale para sumas");
        std::string al = texto(o, "alinear", donde);
        if (al == "derecha") e.alinear = Alineacion::Derecha;
        else if (al == "centro") e.alinear = Alineacion::Centro;
        else if (al.empty() || al == "izquierda") e.alinear = Alineacion::Izquierda;
        else falla(donde + ": alineación desconocida \"" + al + "\"");
        e.negrita = booleano(o, "negrita", donde);
        e.puntos = numero(o, "puntos", 0, donde);
        e.doble = booleano(o, "doble", donde);
        e.ajustar = booleano(o, "ajustar", donde);
        if (e.ajustar && e.tipo != TipoElemento::Texto && e.tipo != TipoElemento::Campo)
            falla(donde + ": \"ajustar\" solo vale para textos y campos");
        e.condicion = formulaOpcional(o, "condicion", donde);
        // A count may go without "valor", so Cuenta is not in this list. The test comes after
        // formulaOpcional, so a blank formula is reported as missing.
        bool necesitaValor = e.tipo == TipoElemento::Campo || e.tipo == TipoElemento::Suma || e.tipo == TipoElemento::Grafico;
        if (necesitaValor && !e.valor) falla(donde + ": falta \"valor\"");
        if (e.tipo == TipoElemento::Grafico && !e.categoria) falla(donde + ": falta \"categoria\"");
        // The default width is 0, which makes "ancho" required in practice for everything but
        // rules.
        if (e.ancho <= 0 && e.tipo != TipoElemento::Linea) falla(donde + ": \"ancho\" debe ser mayor que 0");
        return e;
    }

    // Absent and null both give a BandaDef with `presente` false and height 0. An empty object is
    // a different thing: the band is present, has no elements and takes the default height of 5.
    BandaDef banda(const QJsonValue& v, const std::string& donde) const {
        BandaDef b;
        if (v.isUndefined() || v.isNull()) return b;
        QJsonObject o = objeto(v, donde);
        soloClaves(o, {"alto", "elementos", "condicion"}, donde);
        b.presente = true;
        b.alto = numero(o, "alto", 5, donde);
        b.condicion = formulaOpcional(o, "condicion", donde);
        QJsonValue els = o.value(QLatin1String("elementos"));
        // An absent list passes, and toArray() then gives an empty one. A value of another type
        // would also turn into an empty list, so it is refused here before its content is lost.
        if (!els.isUndefined() && !els.isArray()) falla(donde + ": \"elementos\" debe ser una lista");
        int i = 0;
        // Elements are numbered from 1 in messages: the second one in the detail band is reported
        // as "detalle, elemento 2".
        for (const auto& e : els.toArray()) b.elementos.push_back(elemento(e, donde + ", elemento " + std::to_string(++i)));
        return b;
    }
};

// Every reference of a formula names a table alias, a parameter or a formula of the definition.
void verificaReferencias(const Definicion& d, const Lectura& l) {
    // Names are stored and looked up in lower case, so {CLIENTES.Saldo} finds a table whose alias
    // is "Clientes".
    std::set<std::string> alias, params, formulas, grupos, sumas;
    for (const auto& t : d.tablas) alias.insert(db::text::lower(t.alias));
    for (const auto& p : d.parametros) params.insert(db::text::lower(p.nombre));
    for (const auto& f : d.formulas) formulas.insert(db::text::lower(f.first));
    for (const auto& g : d.grupos) grupos.insert(db::text::lower(g.nombre));
    // A reference {#name} does not say in which band the sum lies, so names must be unique over
    // the whole report. The set is shared by all the bands, and insert() tells through `second`
    // that a name was there before.
    auto nombraSumas = [&](const BandaDef& b) {
        for (const auto& e : b.elementos)
            if (!e.nombre.empty() && !sumas.insert(db::text::lower(e.nombre)).second) l.falla("la suma {#" + e.nombre + "} está repetida");
    };
    for (const auto* b : {&d.encabezadoReporte, &d.encabezadoPagina, &d.detalle, &d.piePagina, &d.pieReporte}) nombraSumas(*b);
    for (const auto& g : d.grupos) {
        nombraSumas(g.encabezado);
        nombraSumas(g.pie);
    }
    ContextoFormula c;   // only the names are checked here, by a dry walk of the references
    // Fields and the other references are checked in two ways. campos() lists the fields of the
    // whole tree, whichever branch would run; parameters, formulas and sums are checked as the
    // evaluation asks the context for them.
    auto revisa = [&](const std::shared_ptr<Formula>& f, const std::string& donde) {
        if (!f) return;
        for (const auto& [a, campo] : f->campos())
            if (!alias.count(db::text::lower(a))) l.falla(donde + ": la tabla {" + a + "." + campo + "} no está en \"tablas\"");
        // Parameters and formula fields: a missing one is reported by an evaluation that names it.
        ContextoFormula seco;
        // The alias was checked above and the column is not checked at all, so any value will do.
        // The callback must be set nonetheless: without it the evaluation would stop at the first
        // field with a fault that the catch below drops, and the names after it would go
        // unchecked.
        seco.campo = [](std::string_view, std::string_view) { return Value(0); };
        seco.parametro = [&](std::string_view n) -> Value {
            // falla raises errores::Definicion, the one number that the catch below lets through.
            if (!params.count(db::text::lower(n))) l.falla(donde + ": el parámetro {?" + std::string(n) + "} no está en \"parametros\"");
            return Value(0);
        };
        seco.formula = [&](std::string_view n) -> Value {
            if (!formulas.count(db::text::lower(n))) l.falla(donde + ": la fórmula {@" + std::string(n) + "} no está en \"formulas\"");
            return Value(0);
        };
        seco.suma = [&](std::string_view n) -> Value {
            if (!sumas.count(db::text::lower(n))) l.falla(donde + ": la suma {#" + std::string(n) + "} no tiene un elemento con ese \"nombre\"");
            return Value(0);
        };
        // With every reference standing for 0, a good formula such as {v.Total} / {v.Cantidad}
        // fails with a division by zero. That fault carries errores::Formula and says nothing
        // about the definition, so it must not stop the load.
        try {
            f->evaluar(seco);
        } catch (const ErrorReporte& e) {
            if (e.numero() == errores::Definicion) throw;   // a missing name; type faults show at run time
        }
    };
    auto revisaBanda = [&](const BandaDef& b, const std::string& donde) {
        revisa(b.condicion, donde);
        for (const auto& e : b.elementos) {
            revisa(e.valor, donde);
            revisa(e.categoria, donde);
            revisa(e.condicion, donde);
            // An empty scope means the whole report and is skipped. The test covers every type of
            // element, including those for which the scope has no use.
            if (!e.ambito.empty() && !grupos.count(db::text::lower(e.ambito)))
                l.falla(donde + ": el ámbito \"" + e.ambito + "\" no es un grupo");
        }
    };
    // The formulas go before the bands that use them, so a wrong name inside a formula is reported
    // under that formula's own name.
    for (const auto& f : d.formulas) revisa(f.second, "fórmula " + f.first);
    revisa(d.seleccion, "selección");
    for (const auto& g : d.grupos) {
        revisa(g.por, "grupo " + g.nombre);
        revisaBanda(g.encabezado, "encabezado del grupo " + g.nombre);
        revisaBanda(g.pie, "pie del grupo " + g.nombre);
    }
    revisaBanda(d.encabezadoReporte, "encabezadoReporte");
    revisaBanda(d.encabezadoPagina, "encabezadoPagina");
    revisaBanda(d.detalle, "detalle");
    revisaBanda(d.piePagina, "piePagina");
    revisaBanda(d.pieReporte, "pieReporte");
    for (const auto& c2 : d.texto) revisa(c2.valor, "texto");
    // The order is held as alias and field, not as a formula, so its aliases are checked apart.
    for (const auto& o : d.orden)
        if (!alias.count(db::text::lower(o.alias))) l.falla("orden: la tabla " + o.alias + " no está en \"tablas\"");
}

} // namespace

// What the file does not mention keeps the initial values of Definicion, for instance A4 upright
// with margins of 10. Those values are also the defaults passed to numero, so changing them in the
// header changes what a short file means.
Definicion CargarDefinicion(const std::filesystem::path& archivo) {
    Lectura l{archivo.filename().string()};
    QFile f(QString::fromStdString(archivo.string()));
    // This fault is thrown directly and gives the full path, because falla would say that the
    // definition is not valid when it could not even be read.
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorReporte(errores::Definicion, "No se puede abrir el reporte " + archivo.string());
    QJsonParseError pe;
    QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
    if (pe.error != QJsonParseError::NoError)
        l.falla("posición " + std::to_string(pe.offset) + ": " + pe.errorString().toStdString());
    QJsonObject o = l.objeto(doc.object(), "raíz");
    // For a document whose root is a list, doc.object() gives an empty object, which passes the
    // test on the line above. This is the test that refuses a root such as [].
    if (!doc.isObject()) l.falla("se esperaba un objeto");
    l.soloClaves(o, {"titulo", "pagina", "fuente", "tablas", "parametros", "formulas", "seleccion", "orden", "grupos",
                     "bandas", "texto", "notas"}, "raíz");
    Definicion d;
    d.archivo = archivo;
    d.titulo = l.texto(o, "titulo", "raíz");

    if (o.contains(QLatin1String("pagina"))) {
        QJsonObject p = l.objeto(o.value(QLatin1String("pagina")), "pagina");
        l.soloClaves(p, {"tamano", "orientacion", "margenes"}, "pagina");
        QJsonValue t = p.value(QLatin1String("tamano"));
        // Size names are matched with their exact case. "A4" changes nothing, since the initial
        // width and height are already those of A4.
        if (t.isString()) {
            if (t.toString() == QLatin1String("Carta")) { d.anchoPagina = 215.9; d.altoPagina = 279.4; }
            else if (t.toString() == QLatin1String("Legal")) { d.anchoPagina = 215.9; d.altoPagina = 355.6; }
            else if (t.toString() != QLatin1String("A4")) l.falla("pagina: tamaño desconocido \"" + t.toString().toStdString() + "\"");
        } else if (t.isArray() && t.toArray().size() == 2 && t.toArray()[0].toDouble() > 20 && t.toArray()[1].toDouble() > 20) {
            d.anchoPagina = t.toArray()[0].toDouble();
            d.altoPagina = t.toArray()[1].toDouble();
        } else if (!t.isUndefined()) {
            l.falla("pagina: \"tamano\" es A4, Carta, Legal o [ancho, alto] en milímetros");
        }
        std::string ori = l.texto(p, "orientacion", "pagina");
        // Width and height stay as they were read and just the flag is set. Code that needs the
        // printed width of a horizontal page has to take the height, as `util` does below.
        if (ori == "horizontal") d.horizontal = true;
        else if (!ori.empty() && ori != "vertical") l.falla("pagina: orientación desconocida \"" + ori + "\"");
        if (p.contains(QLatin1String("margenes"))) {
            QJsonObject m = l.objeto(p.value(QLatin1String("margenes")), "margenes");
            l.soloClaves(m, {"izquierdo", "derecho", "superior", "inferior"}, "margenes");
            d.margenIzquierdo = l.numero(m, "izquierdo", d.margenIzquierdo, "margenes");
            d.margenDerecho = l.numero(m, "derecho", d.margenDerecho, "margenes");
            d.margenSuperior = l.numero(m, "superior", d.margenSuperior, "margenes");
            d.margenInferior = l.numero(m, "inferior", d.margenInferior, "margenes");
        }
    }
    if (o.contains(QLatin1String("fuente"))) {
        QJsonObject fu = l.objeto(o.value(QLatin1String("fuente")), "fuente");
        l.soloClaves(fu, {"familia", "puntos"}, "fuente");
        std::string fam = l.texto(fu, "familia", "fuente");
        if (!fam.empty()) d.fuente = fam;
        d.puntos = l.numero(fu, "puntos", d.puntos, "fuente");
        // Tested on the final value, so it also holds when "puntos" is absent. Exactly 4 points is
        // accepted.
        if (d.puntos < 4) l.falla("fuente: tamaño menor que 4 puntos");
    }

    std::set<std::string> alias;
    int i = 0;
    // `alias` grows with the loop: while a table is being read it holds the earlier tables and
    // that table itself.
    for (const auto& tv : o.value(QLatin1String("tablas")).toArray()) {
        std::string donde = "tabla " + std::to_string(++i);
        QJsonObject t = l.objeto(tv, donde);
        l.soloClaves(t, {"alias", "tabla", "enlace"}, donde);
        TablaDef td;
        td.alias = l.texto(t, "alias", donde, true);
        td.tabla = l.texto(t, "tabla", donde);
        if (td.tabla.empty()) td.tabla = td.alias;
        // The table's own alias goes into the set before its link is read. That is why the link
        // test below must also compare the two names, or a table could be linked with itself.
        if (!alias.insert(db::text::lower(td.alias)).second) l.falla(donde + ": alias repetido " + td.alias);
        if (t.contains(QLatin1String("enlace"))) {
            QJsonObject e = l.objeto(t.value(QLatin1String("enlace")), donde + " enlace");
            l.soloClaves(e, {"con", "tipo", "campos"}, donde + " enlace");
            td.enlazaCon = l.texto(e, "con", donde, true);
            if (!alias.count(db::text::lower(td.enlazaCon)) || db::text::equalsNoCase(td.enlazaCon, td.alias))
                l.falla(donde + ": el enlace nombra una tabla anterior, no \"" + td.enlazaCon + "\"");
            std::string tipo = l.texto(e, "tipo", donde);
            if (tipo == "izquierdo") td.tipoEnlace = TipoEnlace::Izquierdo;
            else if (!tipo.empty() && tipo != "interno") l.falla(donde + ": tipo de enlace desconocido \"" + tipo + "\"");
            for (const auto& par : e.value(QLatin1String("campos")).toArray()) {
                // A pair that is not a list becomes an empty list here and fails the test for two
                // entries.
                QJsonArray a = par.toArray();
                if (a.size() != 2 || !a[0].isString() || !a[1].isString()) l.falla(donde + ": cada par de campos es [campo de esta tabla, campo de la otra]");
                td.campos.emplace_back(a[0].toString().toStdString(), a[1].toString().toStdString());
            }
            if (td.campos.empty()) l.falla(donde + ": el enlace necesita al menos un par de campos");
        } else if (i > 1) {
            // The first table may go without a link, and in fact must: a link on it could name no
            // earlier table and would have failed above. Every later table hangs from an earlier
            // one, so the links form a single tree.
            l.falla(donde + ": toda tabla después de la primera se enlaza con una anterior");
        }
        d.tablas.push_back(std::move(td));
    }
    if (d.tablas.empty()) l.falla("el reporte no tiene tablas");

    i = 0;
    std::set<std::string> nombres;
    // Parameters have a set of their own because {?name} cannot be taken for a field. A parameter
    // may share its name with a table.
    for (const auto& pv : o.value(QLatin1String("parametros")).toArray()) {
        std::string donde = "parámetro " + std::to_string(++i);
        QJsonObject p = l.objeto(pv, donde);
        l.soloClaves(p, {"nombre", "tipo"}, donde);
        ParametroDef pd;
        pd.nombre = l.texto(p, "nombre", donde, true);
        std::string tipo = l.texto(p, "tipo", donde);
        if (tipo == "numero") pd.tipo = TipoParametro::Numero;
        else if (tipo == "fecha") pd.tipo = TipoParametro::Fecha;
        else if (tipo == "booleano") pd.tipo = TipoParametro::Booleano;
        else if (tipo.empty() || tipo == "texto") pd.tipo = TipoParametro::Texto;
        else l.falla(donde + ": tipo desconocido \"" + tipo + "\"");
        if (!nombres.insert(db::text::lower(pd.nombre)).second) l.falla(donde + ": nombre repetido " + pd.nombre);
        d.parametros.push_back(pd);
    }

    // QJsonObject keeps its keys sorted, so d.formulas follows the order of the names and not the
    // order in the file.
    QJsonObject fo = o.value(QLatin1String("formulas")).toObject();
    for (auto it = fo.begin(); it != fo.end(); ++it) {
        if (!it.value().isString()) l.falla("fórmula " + it.key().toStdString() + ": debe ser texto");
        d.formulas.emplace_back(it.key().toStdString(), l.formula(it.value().toString().toStdString(), "fórmula " + it.key().toStdString()));
    }
    d.seleccion = l.formulaOpcional(o, "seleccion", "raíz");

    for (const auto& ov : o.value(QLatin1String("orden")).toArray()) {
        std::string campo, sentido;
        if (ov.isString()) {
            campo = ov.toString().toStdString();
        } else {
            QJsonObject oo = l.objeto(ov, "orden");
            l.soloClaves(oo, {"campo", "sentido"}, "orden");
            campo = l.texto(oo, "campo", "orden", true);
            sentido = l.texto(oo, "sentido", "orden");
        }
        // Cut at the last dot, as the formula parser does with a field: "a.b.c" is field "c" of
        // alias "a.b".
        auto p = campo.rfind('.');
        if (p == std::string::npos) l.falla("orden: \"" + campo + "\" se escribe Alias.Campo");
        if (!sentido.empty() && sentido != "ascendente" && sentido != "descendente") l.falla("orden: sentido desconocido \"" + sentido + "\"");
        d.orden.push_back({campo.substr(0, p), campo.substr(p + 1), sentido == "descendente"});
    }

    i = 0;
    for (const auto& gv : o.value(QLatin1String("grupos")).toArray()) {
        std::string donde = "grupo " + std::to_string(++i);
        QJsonObject g = l.objeto(gv, donde);
        l.soloClaves(g, {"nombre", "por", "encabezado", "pie", "saltoPagina"}, donde);
        GrupoDef gd;
        gd.nombre = l.texto(g, "nombre", donde, true);
        gd.por = l.formula(l.texto(g, "por", donde, true), donde);
        // value() gives undefined for an absent key, and banda turns that into a band that is not
        // present, so no contains() is needed.
        gd.encabezado = l.banda(g.value(QLatin1String("encabezado")), donde + " encabezado");
        gd.pie = l.banda(g.value(QLatin1String("pie")), donde + " pie");
        gd.saltoPagina = l.booleano(g, "saltoPagina", donde);
        d.grupos.push_back(std::move(gd));
    }

    QJsonObject b = o.value(QLatin1String("bandas")).toObject();
    l.soloClaves(b, {"encabezadoReporte", "encabezadoPagina", "detalle", "piePagina", "pieReporte"}, "bandas");
    d.encabezadoReporte = l.banda(b.value(QLatin1String("encabezadoReporte")), "encabezadoReporte");
    d.encabezadoPagina = l.banda(b.value(QLatin1String("encabezadoPagina")), "encabezadoPagina");
    d.detalle = l.banda(b.value(QLatin1String("detalle")), "detalle");
    d.piePagina = l.banda(b.value(QLatin1String("piePagina")), "piePagina");
    d.pieReporte = l.banda(b.value(QLatin1String("pieReporte")), "pieReporte");

    if (o.contains(QLatin1String("texto"))) {
        QJsonObject t = l.objeto(o.value(QLatin1String("texto")), "texto");
        l.soloClaves(t, {"campos", "juego"}, "texto");
        std::string juego = l.texto(t, "juego", "texto");
        // The default passes the test below as well, so "juego" can be left out; if given, it has
        // to be this one name.
        if (!juego.empty()) d.juegoTexto = juego;
        if (d.juegoTexto != "Windows-1252") l.falla("texto: el juego de caracteres es Windows-1252");
        for (const auto& cv : t.value(QLatin1String("campos")).toArray()) {
            CampoTextoDef c;
            // A plain text is the short form of an object with just "valor": "{c.Nombre}" and
            // {"valor": "{c.Nombre}"} give the same field with an empty format.
            if (cv.isString()) {
                c.valor = l.formula(cv.toString().toStdString(), "texto");
            } else {
                QJsonObject co = l.objeto(cv, "texto");
                l.soloClaves(co, {"valor", "formato"}, "texto");
                c.valor = l.formula(l.texto(co, "valor", "texto", true), "texto");
                c.formato = l.texto(co, "formato", "texto");
            }
            d.texto.push_back(std::move(c));
        }
        // An absent section leaves the list empty, which means no text layout. A section that is
        // there but has no fields is a fault.
        if (d.texto.empty()) l.falla("texto: sin campos");
    }
    // On a horizontal page the long side becomes the width. On A4, margins of 110 and 110 are
    // refused upright, since 220 is not below 210, but accepted horizontally, where 297
    // millimetres are available.
    double util = (d.horizontal ? d.altoPagina : d.anchoPagina);
    if (d.margenIzquierdo + d.margenDerecho >= util) l.falla("pagina: los márgenes no dejan espacio");
    // This has to come last: it looks up names in tables, parameters, formulas, groups and bands,
    // and all of them must be loaded.
    verificaReferencias(d, l);
    return d;
}

std::string FormatearValor(const Value& v, const std::string& formato) {
    using K = Value::Kind;
    switch (v.kind()) {
    case K::Currency:
        return v.toCurrency().format(formato.empty() ? "###,###,###,##0.00" : formato);
    // A double is first rounded to a Currency, halves away from zero, so that it can use the same
    // patterns as amounts. The pattern is then applied to the rounded value.
    case K::Double:
        return db::Currency::fromDouble(v.toDouble(), db::Rounding::HalfAwayFromZero).format(formato.empty() ? "###,###,###,##0.00" : formato);
    case K::Integer:
        // A whole number without a pattern prints as its plain text, with no decimals or
        // separators. With one, it is formatted as that many units.
        return formato.empty() ? v.toText() : db::Currency::fromUnits(v.toInt()).format(formato);
    case K::Date:
        // The empty date (1980-01-01, what a date field holds when none was given) prints empty.
        if (v.toDate().isEmptyDate()) return {};
        // Definitions write patterns such as "DD/MM/YYYY", while the date formatter is given them
        // in lower case, so "DD/MM/YYYY" goes in as "dd/mm/yyyy".
        return v.toDate().format(db::text::lower(formato.empty() ? "DD/MM/YYYY" : formato));
    case K::Boolean:
        return v.toBool() ? "Verdadero" : "Falso";
    default:
        // Texts, and values of kinds not listed above, ignore the pattern.
        return v.toText();
    }
}

} // namespace vorlan::report
