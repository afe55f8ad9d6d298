/*
 * Holds the field checks and the saves behind the master forms, one group per kind of table. A
 * check answers a Falla, empty when the field is good, and Mostrar turns it into a message.
 * Several checks also rewrite the code they are given into its stored form, so they have to run
 * before the save, which takes most codes as they come. The saves arrange columns and audit
 * settings and leave the writing, with its retries and messages, to GuardarRegistro. The checks
 * read the database directly, so a failing query leaves them as an exception.
 */
#include "Reglas.h"

#include <QString>
#include <cctype>

#include "common/Codigos.h"
#include "common/Mensajes.h"

namespace vorlan::masters {

namespace {

// The address columns, in the order both tables write them.
void agregarDireccion(Campos& c, const DireccionPostal& d) {
    c.insert(c.end(), {{"TVia", d.TVia},
                       {"NVia", d.NVia},
                       {"Nro", d.Nro},
                       {"Interior", d.Interior},
                       {"DZona", d.DZona},
                       {"Distrito", d.Distrito},
                       {"Provincia", d.Provincia},
                       {"Departamento", d.Departamento}});
}

} // namespace

// A message number takes precedence over a text; a Falla with neither shows nothing.
void Mostrar(const Falla& f) {
    if (f.mensaje != 0)
        app::ShowStandardMessage(f.mensaje);
    else if (!f.texto.empty())
        app::MsgError(f.texto);
}

// --- exchange rates ---------------------------------------------------------------------------------

std::optional<db::Date> FechaDeTexto(const std::string& texto) {
    const std::string t = Recortar(texto);
    // The length is tested first, so the positions read after it exist. Both separators must be
    // the same: "05/03/2024" and "05-03-2024" pass, "05/03-2024" and "5/3/2024" do not.
    if (t.size() != 10 || (t[2] != '/' && t[2] != '-') || t[5] != t[2]) return std::nullopt;
    // With digits assured at these places std::stoi cannot throw. The cast is needed because
    // isdigit is undefined for negative char values.
    for (size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u})
        if (!std::isdigit(static_cast<unsigned char>(t[i]))) return std::nullopt;
    // "05/03/2024" becomes make(2024, 3, 5); whether the day exists in that month is left to make.
    return db::Date::make(std::stoi(t.substr(6, 4)), std::stoi(t.substr(3, 2)), std::stoi(t.substr(0, 2)));
}

Falla ValidarFechaCambio(db::Database& base, const std::string& tabla, Opcion opcion, const std::string& texto) {
    const auto f = FechaDeTexto(texto);
    if (!f) return Falla::estandar(8);
    // Looked up in ISO form rather than as typed. A modify skips this, since its own row already
    // has the date.
    if (opcion == Opcion::Nuevo && ClaveExiste(base, tabla, "Fecha", f->iso())) return Falla::estandar(9);
    return {};
}

// Written as "greater than zero" so that a NaN is refused along with zero and negative rates.
Falla ValidarTasaCambio(double valor) { return valor > 0 ? Falla{} : Falla::estandar(1); }

bool GuardarCambio(db::Database& base, const std::string& tabla, Opcion opcion, const db::Date& fecha, double compra,
                   double venta, const std::string& usuario) {
    Auditoria a;
    a.usuario = usuario;
    // Fecha is the key of this table, so the add date needs another column; with the default name
    // the INSERT would list Fecha twice.
    a.fechaAlta = "Ingreso";
    return GuardarRegistro(base, tabla, opcion, {{"Fecha", db::Value(fecha)}}, {{"Compra", compra}, {"Venta", venta}}, a);
}

// --- document types ---------------------------------------------------------------------------------

Falla ValidarCodigoRelleno(db::Database& base, const std::string& tabla, Opcion opcion, std::string& codigo, int ancho) {
    if (Recortar(codigo).empty()) return Falla::estandar(1);
    // The caller's text is changed to the stored form even when the code then turns out to be
    // taken: "7" with a width of 2 comes back as "07". A longer code is left at its length.
    codigo = RellenarIzquierda(Recortar(codigo), ancho);
    if (opcion == Opcion::Nuevo && ClaveExiste(base, tabla, "Codigo", codigo)) return Falla::estandar(9);
    return {};
}

bool GuardarDocumento(db::Database& base, const std::string& tabla, Opcion opcion, const Documento& d,
                      const std::string& usuario) {
    Auditoria a;
    a.usuario = usuario;
    // The code is written as given, so it has to come padded from ValidarCodigoRelleno.
    return GuardarRegistro(base, tabla, opcion, {{"Codigo", d.Codigo}},
                           {{"Nombre", Recortar(d.Nombre)},
                            {"Abreviatura", d.Abreviatura},
                            {"Vencimiento", d.Vencimiento},
                            {"Referencia", d.Referencia},
                            {"Medio_de_Pago", d.Medio_de_Pago}},
                           a);
}

// --- groupings --------------------------------------------------------------------------------------

Falla ValidarCodigoAgrupacion(db::Database& base, const std::string& tabla, Opcion opcion, std::string& codigo) {
    const std::string t = Recortar(codigo);
    if (t.empty()) return Falla::estandar(1);
    const int l = Largo(t);
    // Codes have 1, 3 or 6 characters; any other length is refused and leaves the caller's text
    // untouched.
    if (l != 1 && l != 3 && l != 6) return Falla::error(kEstructuraAgrupacion);
    // Shorter codes are filled with blanks on the right, so "101" is stored as "101" and three
    // blanks.
    codigo = RellenarDerecha(t, 6);
    if (opcion == Opcion::Nuevo && ClaveExiste(base, tabla, "Codigo", codigo)) return Falla::estandar(9);
    return {};
}

bool GuardarAgrupacion(db::Database& base, const std::string& tabla, Opcion opcion, const std::string& codigo,
                       const std::string& nombre, const std::string& usuario) {
    Auditoria a;
    a.usuario = usuario;
    // Pads in the same way as the check, so a modify finds its row. Longitud keeps the length
    // before padding: 3 for "101".
    return GuardarRegistro(base, tabla, opcion, {{"Codigo", RellenarDerecha(Recortar(codigo), 6)}},
                           {{"Nombre", Recortar(nombre)}, {"Longitud", Largo(Recortar(codigo))}}, a);
}

// --- code tables ------------------------------------------------------------------------------------

bool EsTasa(const std::string& p) { return p == "TC" || p == "TV"; }
bool EsCuenta(const std::string& p) { return p == "BG" || p == "GP"; }
// Gives both the padding of a typed code and the number of nines in the last possible one, so the
// two stay in agreement.
int AnchoCodigo(const std::string& p) { return EsTasa(p) ? 5 : 6; }

Falla ValidarCodigoGrupo(db::Database& base, const std::string& tabla, Opcion opcion, const std::string& prefijo,
                         std::string& codigo) {
    if (Recortar(codigo).empty()) return Falla::estandar(1);
    // "12" becomes "00012" for a rate kind and "000012" for the others.
    codigo = RellenarIzquierda(Recortar(codigo), AnchoCodigo(prefijo));
    // SiguienteCodigo answers the last code when none is free. A taken "999999" is therefore
    // reported as a full kind and not as a duplicate; the rate kinds get the duplicate message
    // even for "99999".
    if (opcion == Opcion::Nuevo && ClaveExiste(base, tabla, "Codigo", codigo, {{"Prefijo", prefijo}}))
        return codigo == std::string(static_cast<size_t>(AnchoCodigo(prefijo)), '9') && !EsTasa(prefijo)
                   ? Falla::error(kTipoLleno)
                   : Falla::estandar(9);
    return {};
}

Falla ValidarAbreviaturaGrupo(const std::string& prefijo, const std::string& abreviatura) {
    // Just the kind PA has a rule for its abbreviation; for the others whatever was typed passes,
    // even nothing.
    if (prefijo == "PA" && !common::CodigoPaisValido(abreviatura)) return Falla::error(kCodigoPais);
    return {};
}

Falla ValidarVigencia(const std::string& inicial, const std::string& final_) {
    const auto i = FechaDeTexto(inicial);
    const auto f = FechaDeTexto(final_);
    // An empty date and an unreadable one get the same message. The same day for both is accepted,
    // as a rate may hold for a single day.
    if (!i || !f) return Falla::estandar(1);
    if (*i > *f) return Falla::error(kFechasInvertidas);
    return {};
}

bool GuardarCodigoGrupo(db::Database& base, const std::string& tabla, Opcion opcion, const std::string& prefijo,
                        const CodigoGrupo& c, const std::string& usuario) {
    Auditoria a;
    a.usuario = usuario;
    Campos campos{{"Nombre", Recortar(c.Nombre)}};
    if (EsTasa(prefijo)) {
        // A rate keeps its first day in Fecha, its last day in Actualizacion and its value in
        // Ingreso. The audit would write Fecha on an add and Actualizacion on a modify, naming a
        // column twice, so it is switched off.
        a.escribir = false;
        const auto i = FechaDeTexto(c.FInicial), f = FechaDeTexto(c.FFinal);
        // Text that is no date is written as a default db::Date; ValidarVigencia refuses such text
        // when it is called before the save.
        campos.emplace_back("Fecha", i ? db::Value(*i) : db::Value(db::Date()));
        campos.emplace_back("Actualizacion", f ? db::Value(*f) : db::Value(db::Date()));
        campos.emplace_back("Ingreso", c.Tasa);
    } else if (EsCuenta(prefijo)) {
        // Account kinds are saved without audit columns, and what the form holds as Abreviatura
        // goes into Cuenta.
        a.escribir = false;
        campos.emplace_back("Cuenta", c.Abreviatura);
    } else
        campos.emplace_back("Abreviatura", c.Abreviatura);
    // The code is trimmed but not padded here: ValidarCodigoGrupo has to have brought it to full
    // width, or a modify finds no row.
    return GuardarRegistro(base, tabla, opcion, {{"Prefijo", prefijo}, {"Codigo", Recortar(c.Codigo)}}, campos, a);
}

std::string AgregarCodigo(db::Database& base, const std::string& tabla, const std::string& prefijo,
                          const std::string& nombre, const std::string& abreviatura, const std::string& usuario,
                          int ancho) {
    const std::string codigo = SiguienteCodigo(base, tabla, "Codigo", ancho, {{"Prefijo", prefijo}});
    // A full kind makes SiguienteCodigo answer its last code, for example "999" with a width of 3.
    // Finding that code in use is how the full kind is recognised.
    if (ClaveExiste(base, tabla, "Codigo", codigo, {{"Prefijo", prefijo}})) {
        app::MsgError(kTipoLleno);
        return {};
    }
    Auditoria a;
    a.usuario = usuario;
    // Abreviatura and the audit columns are written whatever the kind, unlike in
    // GuardarCodigoGrupo. An empty answer means that nothing was added and that the user has
    // already seen a message.
    if (!GuardarRegistro(base, tabla, Opcion::Nuevo, {{"Prefijo", prefijo}, {"Codigo", codigo}},
                         {{"Nombre", Recortar(nombre)}, {"Abreviatura", abreviatura}}, a))
        return {};
    return codigo;
}

// --- auxiliaries ------------------------------------------------------------------------------------

bool EsCodigoReservado(const std::string& codigo) { return codigo == "99998" || codigo == "99999"; }

std::optional<DocumentoIdentidad> DocumentoDesdeCodigo(const std::string& codigo, const std::string& numeroActual) {
    const std::string c = Recortar(codigo);
    // A number already entered is never replaced by one taken from the code.
    if (!Recortar(numeroActual).empty()) return std::nullopt;
    // Eleven characters must also pass the RUC check, otherwise no document is proposed; eight
    // characters are taken as a DNI by their length alone.
    if (Largo(c) == 11 && IsValidRUC(c)) return DocumentoIdentidad{c, kTipoRUC};
    if (Largo(c) == 8) return DocumentoIdentidad{c, kTipoDNI};
    return std::nullopt;
}

Falla ValidarCodigoAuxiliar(db::Database& base, const std::string& tabla, Opcion opcion, const std::string& codigo) {
    // Also guarantees that codigo has a first character for the test that follows.
    if (Recortar(codigo).empty()) return Falla::estandar(1);
    // The journal groups an auxiliary's lines by its trimmed code, and the line editor finds none
    // typed with a blank before it: such a code is refused here as there.
    if (codigo.front() == ' ') return Falla::error("El código \"" + codigo + "\" comienza con un espacio en blanco.");
    // Read for the duplicate message, which names the auxiliary that holds the code; with no such
    // row it is empty.
    const std::string nombre =
        ValorConsulta(base, "SELECT Nombre FROM " + db::quoteName(tabla) + " WHERE Auxiliar = ?1", {codigo}).toText();
    const bool existe = ClaveExiste(base, tabla, "Auxiliar", codigo);
    if (existe && opcion == Opcion::Nuevo)
        return Falla::error("Código ya ingresado en otro Auxiliar...\n" + codigo + " " + nombre);
    // A code of 11 characters is a RUC: one the journal lines would refuse is not added.
    if (opcion == Opcion::Nuevo && Recortar(codigo).size() == 11 && !IsValidRUC(Recortar(codigo)))
        return Falla::error("Ingreso de RUC Errado.");
    // A modify gets here without the duplicate and RUC tests, so an auxiliary already stored under
    // such a code can still be edited.
    return {};
}

Falla ValidarNumeroDocumento(const std::string& tipo, const std::string& numero) {
    // A number may be missing just for the type kSinDocumento. Apart from RUC, the types set no
    // rule on its form.
    if (Recortar(numero).empty() && tipo != kSinDocumento) return Falla::estandar(1);
    if (tipo == kTipoRUC && !IsValidRUC(Recortar(numero))) return Falla::error("Código RUC errado...");
    return {};
}

Falla ValidarUbigeo(db::Database& sistemaLocal, const std::string& ubigeo) {
    // The field is optional. A filled one must be a code of kind DS in the table of the
    // sistemaLocal database.
    if (Recortar(ubigeo).empty()) return {};
    if (!ClaveExiste(sistemaLocal, "xCtbGroup", "Codigo", Recortar(ubigeo), {{"Prefijo", "DS"}}))
        return Falla::error("Ubigeo errado...");
    return {};
}

bool AuxiliarConSaldos(db::Database& base, const std::string& tablaSaldos, const std::string& codigo) {
    // Counts rows, not amounts: an auxiliary whose balances are all zero still has balances here.
    return ValorConsulta(base, "SELECT Count(*) FROM " + db::quoteName(tablaSaldos) + " WHERE Auxiliar = ?1",
                         {Recortar(codigo)}, db::Value(0))
               .toInt() > 0;
}

std::vector<std::string> EliminarAuxiliares(db::Database& base, const std::string& tabla, const std::string& tablaSaldos,
                                            const std::vector<std::string>& codigos, bool& eliminados) {
    std::vector<std::string> libres, conSaldos;
    // The codes are sorted out before anything is deleted, so those with balances do not hold back
    // the rest.
    for (const auto& c : codigos) (AuxiliarConSaldos(base, tablaSaldos, c) ? conSaldos : libres).push_back(c);
    // With nothing free to delete this counts as carried out. Otherwise the delete is all or
    // nothing, so false means that none of the free codes was removed.
    eliminados = libres.empty() || EliminarRegistros(base, tabla, {}, "Auxiliar", libres);
    if (!conSaldos.empty()) {
        std::string lista;
        // At most ten codes are listed: for 12 the message shows ten and then "...". When a single
        // code was asked for, the list is left out.
        for (size_t i = 0; i < conSaldos.size() && i < 10; ++i) {
            lista += '\n';
            lista += Recortar(conSaldos[i]);
        }
        if (conSaldos.size() > 10) lista += "\n...";
        app::MsgError(std::string(kAuxiliarConSaldos) + (codigos.size() > 1 ? lista : std::string()));
    }
    // These codes were kept because of their balances; a failed delete of the others shows in
    // eliminados alone.
    return conSaldos;
}

bool GuardarAuxiliar(db::Database& base, const std::string& tabla, Opcion opcion, const Auxiliar& x,
                     const std::string& usuario) {
    Auditoria a;
    a.usuario = usuario;
    // A new code is filled with blanks to 11 characters, so one of 8 gets three. A modify uses the
    // key exactly as handed over, since it has to match the stored row.
    const std::string clave = opcion == Opcion::Nuevo ? RellenarDerecha(x.Auxiliar, 11) : x.Auxiliar;
    Campos c{{"Nombre", x.Nombre}, {"Comercial", x.Comercial}};
    agregarDireccion(c, x.Direccion);
    // The order here fixes the parameter numbers and nothing else. An empty Estado is replaced by
    // kTipoDNI, so the column is not left blank.
    c.insert(c.end(), {{"Pais", x.Pais},
                       {"Telefono", x.Telefono},
                       {"Correo_Electronico", x.Correo_Electronico},
                       {"Encargado", x.Encargado},
                       {"Cargo", x.Cargo},
                       {"Estado", x.Estado.empty() ? std::string(kTipoDNI) : x.Estado},
                       {"Tipo_Documento", x.Tipo_Documento},
                       {"RUC", x.RUC}});
    return GuardarRegistro(base, tabla, opcion, {{"Auxiliar", clave}}, c, a);
}

// --- bank accounts ----------------------------------------------------------------------------------

Falla ValidarCuentaBanco(db::Database& base, const std::string& tabla, const std::string& tablaPlan,
                         const std::string& cuenta, const std::string& codigo, Opcion opcion) {
    if (Recortar(cuenta).empty()) return Falla::estandar(1);
    // The account must begin with "10" and be in the plan with Analisis other than 0. The plan is
    // not queried for an account that fails the first test.
    if (Recortar(cuenta).rfind("10", 0) != 0 ||
        !base.scalar("SELECT 1 FROM " + db::quoteName(tablaPlan) + " WHERE Cuenta = ?1 AND Analisis <> 0", {Recortar(cuenta)}))
        return Falla::estandar(3);
    // An account belongs to one bank. On a modify the bank's own row is left out by its code, so
    // saving with the account unchanged is not taken for a duplicate.
    const auto otro = base.scalar("SELECT Codigo FROM " + db::quoteName(tabla) + " WHERE Cuenta = ?1 AND Codigo <> ?2 LIMIT 1",
                                  {Recortar(cuenta), opcion == Opcion::Nuevo ? std::string() : codigo});
    if (otro) return Falla::estandar(9);
    return {};
}

Falla ValidarNumeroCuenta(const std::string& cuenta, const std::string& numero) {
    // The third character decides: an account starting "101", "102" or "103" may go without a
    // number, one starting "104" needs it. An account of fewer than three characters needs it too.
    if (cuenta.size() >= 3 && (cuenta[2] == '1' || cuenta[2] == '2' || cuenta[2] == '3')) return {};
    return Recortar(numero).empty() ? Falla::estandar(1) : Falla{};
}

bool GuardarBanco(db::Database& base, const std::string& tabla, Opcion opcion, const Banco& b, const std::string& usuario) {
    Auditoria a;
    a.usuario = usuario;
    // Banks record the time of day along with the date in their audit columns.
    a.conHora = true;
    // The name is cut to its first 40 characters without trimming, so leading blanks count towards
    // them.
    Campos c{{"Cuenta", b.Cuenta},
             {"Nombre", Primeros(b.Nombre, 40)},
             {"Numero_de_Cuenta", Recortar(b.Numero_de_Cuenta)},
             {"Apoderado", Recortar(b.Apoderado)}};
    agregarDireccion(c, b.Direccion);
    c.insert(c.end(), {{"Telefono", Recortar(b.Telefono)},
                       {"Observaciones", Recortar(b.Observaciones)},
                       {"Moneda", b.Moneda},
                       {"Codigo_Sunat", b.Codigo_Sunat}});
    return GuardarRegistro(base, tabla, opcion, {{"Codigo", b.Codigo}}, c, a);
}

} // namespace vorlan::masters
