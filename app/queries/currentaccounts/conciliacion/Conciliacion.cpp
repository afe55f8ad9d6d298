/*
 * Loads, filters and marks the journal lines of one bank account. CargarConciliacion copies the
 * account's lines from the month tables into two work tables, brings the amounts to the account's
 * currency and works out the two balances; the members change only after its commit.
 * FiltrarMovimientos and the totals read the first work table under one shared condition. Marks go
 * the other way, into the month tables: MarcarLinea also updates the work row and the running
 * sums, while MarcarTodos writes only the journal and then loads the account again. Until an
 * account is loaded, listing gives no lines and marking gives SinCuenta.
 */
#include "Conciliacion.h"

#include <stdexcept>

#include "ControlErrores.h"
#include "NombresTablas.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0SACTB/UDSaldosCTB.h"
#include "asientos/Numeracion.h"
#include "clsCadenas.h"
#include "clsCalculoSaldos.h"
#include "database/TablasEmpresa.h"
#include "db/adjunta.h"
#include "db/text.h"
#include "session/Sesion.h"

namespace vorlan::queries {

namespace {

using db::Currency;
using db::Value;

// Two aliases for two directions: a loading attaches the company to the work database, a single
// mark attaches the work database to the company. In both cases one transaction of the main
// database covers what is written.
constexpr const char* kAliasEmpresa = "empresa_conciliacion";
constexpr const char* kAliasTrabajo = "trabajo_conciliacion";
constexpr const char* kMonedaNacional = "000001";

// The columns of the lines to reconcile and of all the lines, in the work tables' order.
constexpr std::array<const char*, 22> kConciliacion{
    "Cuenta", "Auxiliar", "Fecha_Documento", "Vencimiento", "Abreviatura", "Serie_Documento", "Numero_Documento",
    "Mes",    "Debe",     "Haber",           "Cobrado",     "MesPro",      "Registro",        "Tipo",
    "Numero", "Detalle",  "Tipo_de_Cambio",  "Moneda",      "DebeMN",      "HaberMN",         "DebeME",
    "HaberME"};
constexpr std::array<const char*, 11> kMovimientos{"Mes",     "Debe",    "Haber",  "Cobrado", "MesPro", "DebeMN",
                                                   "HaberMN", "DebeME", "HaberME", "Tipo",    "Numero"};

// Joins the names with commas, each behind the prefix: "Mes", "Debe" with "Tr." gives "Tr.Mes,
// Tr.Debe". The INSERT list and its SELECT list come from the same array, so their columns cannot
// drift apart.
template <std::size_t N> std::string lista(const std::array<const char*, N>& campos, const char* prefijo = "") {
    std::string r;
    for (const char* c : campos) r += (r.empty() ? "" : ", ") + std::string(prefijo) + c;
    return r;
}

// A work table with the journal's own definitions of its columns, without keys or counters.
template <std::size_t N>
db::TableDef definicion(const db::TableDef& diario, const std::string& nombre, const std::array<const char*, N>& campos) {
    db::TableDef d;
    d.name = nombre;
    for (const char* c : campos) {
        const db::FieldDef* f = diario.field(c);
        if (!f) throw db::DbError(db::jet::FieldNotFound, "Falta la columna " + std::string(c) + " en " + diario.name);
        db::FieldDef copia = *f;
        // Rows of several month tables end up in one work table, and the same Registro can occur
        // in two of them. The copied values must therefore be stored as they are, without a
        // counter and without a demand for a value.
        copia.counter = false;
        copia.required = false;
        d.fields.push_back(copia);
    }
    return d;
}

// Month 3 becomes "03", the form in which the month tables are named and MesPro is compared.
std::string mes2(int p) { return common::clsCadenas::PadLeft(std::to_string(p), 2, "0"); }

std::string empresa(const std::string& tabla) { return std::string(kAliasEmpresa) + "." + db::quoteName(tabla); }

void soltar(db::Database& w, const std::string& tabla) {
    if (!tabla.empty() && w.hasTable(tabla)) w.dropTable(tabla);
}

// The period a line was cleared in, as a number (blanks: none).
int periodoDe(const Value& mesPro) {
    const std::string t = db::text::trim(mesPro.toText());
    int n = 0;
    // Reads the leading digits only: "03" gives 3 and two blanks give 0, which is later than no
    // period. Stopping above 99 keeps a long run of digits from overflowing the int.
    for (char c : t) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        if (n > 99) break;
    }
    return n;
}

// The lines the grid and its totals take under a filter of marks: the lines of voucher types
// not starting with "8", all of them or only the marked or the unmarked ones.
std::string condicionFiltro(FiltroMarcas filtro) {
    // The text starts with a blank and has no ORDER BY, so it can follow both the grid's query and
    // the totals' query.
    std::string condicion = " WHERE Mid(Tipo, 1, 1) <> '8'";
    if (filtro == FiltroMarcas::Marcados) condicion += " AND Cobrado = 1";
    else if (filtro == FiltroMarcas::PorMarcar) condicion += " AND Cobrado = 0";
    return condicion;
}

// Accepts the mark as a number or as text: null, empty, blank and "0" are unmarked, anything else
// is marked.
bool marcada(const Value& cobrado) {
    if (cobrado.isNull() || cobrado.isEmpty()) return false;
    if (cobrado.isText()) return !db::text::trim(cobrado.toText()).empty() && db::text::trim(cobrado.toText()) != "0";
    return cobrado.toInt() != 0;
}

} // namespace

std::string MotivoSinBancos(shell::Sesion& s) {
    const std::string ba = db::quoteName(s.ArchivosEmpresa[shell::tabla::Ba]);
    const std::string pl = db::quoteName(s.ArchivosEmpresa[shell::tabla::Pl]);
    // A count that returns no row or a null is taken as 0.
    const auto contar = [&](const std::string& sql) {
        const auto v = s.BaseEmpresa.scalar(sql);
        return v && !v->isNull() ? v->toInt() : 0;
    };
    // The checks go from the widest to the narrowest and the first count of 0 chooses the message.
    // The last one uses the same conditions as the window's list of accounts, so an empty list
    // finds its reason here.
    if (contar("SELECT COUNT(*) FROM " + ba) == 0)
        return "No hay bancos registrados: registre la cuenta bancaria en la ventana Bancos del menú de "
               "Actualización, con su cuenta del Plan de Cuentas y su Código SUNAT (entidad financiera).";
    if (contar("SELECT COUNT(*) FROM " + ba + " WHERE Codigo_Sunat <> '000099'") == 0)
        return "Los bancos registrados tienen el Código SUNAT 000099 (Otros), que no se concilia: elija su "
               "entidad financiera en la ventana Bancos del menú de Actualización.";
    if (contar("SELECT COUNT(*) FROM " + pl + " Pl WHERE Pl.Analisis AND Pl.Cuenta IN (SELECT Ba.Cuenta FROM " + ba +
               " Ba WHERE Ba.Codigo_Sunat <> '000099')") == 0)
        return "La cuenta de los bancos registrados no es una cuenta de análisis del Plan de Cuentas: corríjala en "
               "la ventana Bancos del menú de Actualización.";
    return {};
}

// The order is shared by three places: these names, the enum Columna and the SELECT of SqlGrilla.
// FiltrarMovimientos fills a line by position, so a column added or moved in one of them must be
// changed in all three.
const std::array<const char*, 17> Conciliacion::kColumnas{
    "Cuenta", "Auxiliar", "Fecha_Documento", "Vencimiento", "Abreviatura", "Mes",  "Numero_Documento", "Debe", "Haber",
    "Cobrado", "MesPro",  "Registro",        "Detalle",     "Tipo",        "Numero", "Clave",          "Fila"};

Conciliacion::Conciliacion(shell::Sesion& s) : s_(s) {
    if (!s_.GestorBases) throw std::logic_error("Sin gestor de bases de datos");
    tablaConciliacion_ = s_.GestorBases->FileTemp(s_.BaseTrabajo);
    // The names are only drawn here: a second draw of the same number is drawn again.
    do tablaMovimientos_ = s_.GestorBases->FileTemp(s_.BaseTrabajo);
    while (db::text::equalsNoCase(tablaMovimientos_, tablaConciliacion_));
}

Conciliacion::~Conciliacion() {
    for (const std::string& t : {tablaConciliacion_, tablaMovimientos_}) {
        // Each table has its own try, so a failure on the first does not keep the second from
        // being dropped, and no exception leaves the destructor.
        try {
            if (s_.BaseTrabajo.isOpen()) soltar(s_.BaseTrabajo, t);
        } catch (...) {
            // A work table left behind has a name no other window is given.
        }
    }
}

// Clave joins month and Registro, for example "03-125", because Registro alone repeats from month
// to month. Fila is the rowid by which MarcarLinea finds the work row again.
std::string Conciliacion::SqlGrilla() const {
    return "SELECT Cuenta, Auxiliar, Fecha_Documento, Vencimiento, Abreviatura, Mes, Numero_Documento, Debe, Haber, "
           "Cobrado, MesPro, Registro, Detalle, Tipo, Numero, Mes || '-' || Registro AS Clave, rowid AS Fila FROM " +
           db::quoteName(tablaConciliacion_) + " ";
}

std::string Conciliacion::Moneda() const {
    if (!Cargada()) return {};
    return extranjera_ ? "Extranjera" : "Nacional";
}

int Conciliacion::periodo() const {
    // Checked before the conversion, so a malformed period ends in a message naming it and not in
    // a failed stoi.
    if (!common::EsMesProceso(s_.MesProceso)) throw std::invalid_argument("Periodo de proceso no válido: " + s_.MesProceso);
    return std::stoi(s_.MesProceso);
}

std::string Conciliacion::tablaMes(const std::string& mes) const {
    return common::NombreTablaMes("Tr", mes, s_.AnoProceso);
}

void Conciliacion::CargarConciliacion(const std::string& cuentaElegida) {
    // A trimmed copy is needed, not only for blanks: MarcarTodos passes cuenta_ itself, which is
    // assigned again at the end. A blank account returns here and leaves the previous loading in
    // place.
    const std::string cuenta = db::text::trim(cuentaElegida);
    if (cuenta.empty()) return;
    const int ultimo = periodo();
    db::Database& w = s_.BaseTrabajo;
    // Declared before the transaction, so it is destroyed after it, whether the function returns
    // or throws.
    db::Adjunta adjunta(w, s_.BaseEmpresa.path(), kAliasEmpresa, s_.ClaveBase);

    // The month tables of the range that exist (a missing one adds no line).
    std::vector<std::pair<int, std::string>> meses;
    for (int p = 1; p <= ultimo; ++p) {
        std::string t = tablaMes(mes2(p));
        if (w.hasTable(t, kAliasEmpresa)) meses.emplace_back(p, std::move(t));
    }
    if (meses.empty())
        throw db::DbError(db::jet::TableNotFound, "No existe la tabla de movimientos " + tablaMes(mes2(1)) + ".");
    // The first existing month table serves as the model for the columns of both work tables.
    const db::TableDef diario = w.tableDef(meses.front().second, kAliasEmpresa);
    const std::string ba = s_.ArchivosEmpresa[shell::tabla::Ba];
    if (!db::isValidName(ba)) throw db::DbError(db::jet::General, "Nombre de tabla no válido: " + ba);

    const std::string conc = db::quoteName(tablaConciliacion_), mov = db::quoteName(tablaMovimientos_);
    auto tx = w.transaction();
    // The old tables are dropped inside the transaction, so a later failure brings them back with
    // their rows.
    soltar(w, tablaConciliacion_);
    soltar(w, tablaMovimientos_);
    w.createTable(definicion(diario, tablaConciliacion_, kConciliacion));
    w.createTable(definicion(diario, tablaMovimientos_, kMovimientos));

    // The processing period's lines all enter; the earlier ones (and those of the opening
    // period) while outstanding in it.
    const Value vCuenta(cuenta), vMes(s_.MesProceso);
    for (const auto& [p, tabla] : meses) {
        std::string sql = "INSERT INTO " + conc + " (" + lista(kConciliacion) + ") SELECT " + lista(kConciliacion, "Tr.") +
                          " FROM " + empresa(tabla) + " Tr WHERE Tr.Cuenta = ?1";
        // With processing period "03", tables 1 and 2 give only lines that are unmarked or were
        // cleared in "03" or later, and table 3 gives all its lines. Table 1 is restricted even
        // when it is the processing period itself.
        const bool pendientes = p < ultimo || p == 1;
        if (pendientes) sql += " AND (Tr.Cobrado = 0 OR (Tr.Cobrado = 1 AND Tr.MesPro >= ?2))";
        // The period is bound only when the statement has a ?2, so the number of values matches
        // the number of placeholders.
        w.execute(sql, pendientes ? std::vector<Value>{vCuenta, vMes} : std::vector<Value>{vCuenta});
        w.execute("INSERT INTO " + mov + " (" + lista(kMovimientos) + ") SELECT " + lista(kMovimientos, "Tr.") + " FROM " +
                      empresa(tabla) + " Tr WHERE Tr.Cuenta = ?1",
                  {vCuenta});
    }

    // The bank account's number and currency.
    std::string numero;
    bool extranjera = false;
    {
        auto st = w.prepare("SELECT Numero_de_Cuenta, Moneda FROM " + empresa(ba) + " WHERE Cuenta = ?1");
        st.bind(1, vCuenta);
        // Without a bank row the currency is unknown, so the loading ends here and the transaction
        // is undone.
        if (!st.step()) throw std::runtime_error("La cuenta " + cuenta + " no tiene banco en el archivo de Bancos.");
        numero = st.columnText(0);
        extranjera = db::text::trim(st.columnText(1)) != kMonedaNacional;
    }

    // The amounts in the account's currency, by the one amount rule of the journal: a foreign
    // line of a national account at its national amount, a national line of a foreign account at
    // its foreign amount (none at rate 0).
    {
        // The journal letter of the lines to convert: those of the currency the account is not
        // kept in. Lines already in the account's currency keep their amounts.
        const char* otra = extranjera ? "N" : "E";
        auto st = w.prepare("SELECT rowid, Debe, Haber, Tipo_de_Cambio FROM " + conc + " WHERE Moneda = ?1");
        st.bind(1, Value(otra));
        // The amounts are read first, then written: no row is written under the reading.
        struct Cambio {
            std::int64_t fila;
            bool alDebe;
            Currency importe;
        };
        std::vector<Cambio> cambios;
        while (st.step()) {
            const Currency d = st.columnCurrency(1), h = st.columnCurrency(2);
            // A line carries its amount on one side: a debit above zero decides for Debe, anything
            // else is taken from Haber. Only that side is rewritten, and MarcarLinea chooses the
            // side by the same rule.
            const bool alDebe = d > Currency();
            const auto im = plugins::importesLinea(alDebe ? d : h, otra, st.columnDouble(3));
            cambios.push_back({st.columnInt(0), alDebe, extranjera ? im.extranjera : im.nacional});
        }
        auto debe = w.prepare("UPDATE " + conc + " SET Debe = ?1 WHERE rowid = ?2");
        auto haber = w.prepare("UPDATE " + conc + " SET Haber = ?1 WHERE rowid = ?2");
        for (const Cambio& c : cambios) {
            auto& u = c.alDebe ? debe : haber;
            u.bindAll({Value(c.importe), Value(c.fila)});
            u.run();
            u.reset();
        }
    }

    // The bank balance: the lines cleared up to the processing period, in the account's currency.
    Currency cobradoDebe, cobradoHaber;
    {
        const std::string m = extranjera ? "ME" : "MN";
        // Summed from the table of all movements, because the table to reconcile lacks the lines
        // cleared in earlier periods, which belong to the bank balance too.
        auto st = w.prepare("SELECT SUM(Debe" + m + "), SUM(Haber" + m + ") FROM " + mov +
                            " WHERE Cobrado = 1 AND MesPro <= ?1");
        st.bind(1, vMes);
        if (st.step()) {
            cobradoDebe = st.columnCurrency(0);
            cobradoHaber = st.columnCurrency(1);
        }
    }

    // The book balance at the end of the processing period.
    const int largo = s_.NivelesCuenta.LongitudCuenta;
    common::clsSaldosCuenta saldos(s_.BaseEmpresa, largo);
    saldos.Inicializar(s_.MesProceso);
    // The balance table is chosen by the account's currency, so the book balance can be compared
    // with the bank balance. It is read before the commit: if it fails, the new work tables are
    // undone as well.
    const Currency contable =
        saldos.SaldoCuenta(cuenta, common::clsCadenas::Replicate(11, " "), common::clsCadenas::Replicate(largo, " "),
                           s_.ArchivosEmpresa[extranjera ? shell::tabla::Ex : shell::tabla::Sa], 1, ultimo);
    tx.commit();

    // The members are assigned only now, so they describe the committed tables. The totals are
    // emptied until FiltrarMovimientos runs.
    cuenta_ = cuenta;
    numeroCuenta_ = numero;
    extranjera_ = extranjera;
    cobradoDebe_ = cobradoDebe;
    cobradoHaber_ = cobradoHaber;
    saldoContable_ = contable;
    totales_ = {};
}

std::vector<Conciliacion::Fila> Conciliacion::FiltrarMovimientos(FiltroMarcas filtro) {
    std::vector<Fila> filas;
    if (!Cargada()) return filas;
    // The filter is remembered because a later mark recomputes the totals under it without listing
    // the lines again.
    filtro_ = filtro;
    recalcularTotales();
    auto st = s_.BaseTrabajo.prepare(SqlGrilla() + condicionFiltro(filtro) + " ORDER BY " + kOrden);
    while (st.step()) {
        Fila f;
        f.reserve(kColumnas.size());
        for (int c = 0; c < st.columnCount(); ++c) f.push_back(st.column(c));
        filas.push_back(std::move(f));
    }
    return filas;
}

void Conciliacion::recalcularTotales() {
    TotalesFiltro t;
    // Uses the same condition as the listing, so the count equals the number of lines listed.
    auto st = s_.BaseTrabajo.prepare("SELECT COUNT(*), SUM(Debe), SUM(Haber) FROM " + db::quoteName(tablaConciliacion_) +
                                     condicionFiltro(filtro_));
    if (st.step()) {
        t.documentos = st.columnInt(0);
        t.debe = st.columnCurrency(1);
        t.haber = st.columnCurrency(2);
    }
    totales_ = t;
}

ResultadoMarca Conciliacion::PuedeMarcar() const {
    // The order decides the answer when several reasons hold: no account, then no right, then a
    // locked period.
    if (!Cargada()) return ResultadoMarca::SinCuenta;
    if (s_.DerechosUsuario[kFilaDerechos][2] != 1) return ResultadoMarca::SinDerecho;
    if (s_.MesBloqueado == 1) return ResultadoMarca::MesBloqueado;
    return ResultadoMarca::Hecho;
}

ResultadoMarca Conciliacion::MarcarLinea(Fila& fila) {
    if (const ResultadoMarca r = PuedeMarcar(); r != ResultadoMarca::Hecho) return r;
    if (fila.size() < kColumnas.size()) throw std::invalid_argument("Línea de conciliación incompleta");
    // In period "03" a line cleared in "05" is refused (5 > 3), while one cleared in "02" can have
    // its mark taken off.
    if (periodoDe(fila[cMesPro]) > periodo()) return ResultadoMarca::MesPosterior;
    // The journal row lies in the table of the line's own month, not of the processing period: a
    // January line marked in March is written in January's table with MesPro "03".
    const std::string tabla = tablaMes(db::text::trim(fila[cMes].toText()));
    const bool quitar = marcada(fila[cCobrado]);
    const Value mesPro = quitar ? Value("  ") : Value(s_.MesProceso);
    const int cobrado = quitar ? 0 : 1;
    const Value registro = fila[cRegistro], filaTrabajo = fila[cFila];

    db::Adjunta adjunta(s_.BaseEmpresa, s_.BaseTrabajo.path(), kAliasTrabajo, s_.ClaveBase);
    app::ReintentoPorBloqueo reintento;
    reintento.ejecutar([&] {
        auto tx = s_.BaseEmpresa.transaction();
        // The mark is of the processing period: a supervisor may have locked it since it opened.
        asientos::ExigirMesAbierto(s_.BaseEmpresa, s_.AnoProceso, s_.MesProceso);
        const auto n = s_.BaseEmpresa.execute("UPDATE " + db::quoteName(tabla) +
                                                  " SET MesPro = ?1, Cobrado = ?2 WHERE Registro = ?3",
                                              {mesPro, Value(cobrado), registro});
        // Anything but exactly one row means the list no longer matches the journal; throwing
        // before the commit undoes the update.
        if (n != 1)
            throw std::runtime_error("La línea " + registro.toText() + " ya no se encuentra en " + tabla +
                                     ". Vuelva a elegir la cuenta.");
        s_.BaseEmpresa.execute("UPDATE " + std::string(kAliasTrabajo) + "." + db::quoteName(tablaConciliacion_) +
                                   " SET Cobrado = ?1 WHERE rowid = ?2",
                               {Value(cobrado), filaTrabajo});
        tx.commit();
    });

    // Values in memory change only after the commit, so a failed write leaves the row and the sums
    // as they were.
    fila[cCobrado] = Value(cobrado);
    const Currency debe = fila[cDebe].isNull() ? Currency() : fila[cDebe].toCurrency();
    const Currency haber = fila[cHaber].isNull() ? Currency() : fila[cHaber].toCurrency();
    // Keeps the bank balance current without a new sum: taking the mark off a debit of 250.00
    // lowers cobradoDebe_ by 250.00. The work row's amounts are already in the account's currency.
    if (debe > Currency()) cobradoDebe_ += quitar ? -debe : debe;
    else cobradoHaber_ += quitar ? -haber : haber;
    recalcularTotales();
    return ResultadoMarca::Hecho;
}

MarcaGeneral Conciliacion::MarcarTodos(bool invertir) {
    MarcaGeneral r;
    r.resultado = PuedeMarcar();
    if (r.resultado != ResultadoMarca::Hecho) return r;
    // Only the processing period's table is written; outstanding lines of earlier months keep
    // their marks as they are.
    const std::string tabla = db::quoteName(tablaMes(s_.MesProceso));
    const Value vCuenta(cuenta_), vMes(s_.MesProceso), vPeriodo(periodo());
    // A line cleared in a later period keeps its mark: it is taken off in that period.
    const std::string posterior = "Cuenta = ?1 AND Val(MesPro) > ?3";
    const std::string cobrado = invertir ? "CASE WHEN Cobrado = 0 THEN 1 ELSE 0 END" : "1";
    app::ReintentoPorBloqueo reintento;
    reintento.ejecutar([&] {
        auto tx = s_.BaseEmpresa.transaction();
        asientos::ExigirMesAbierto(s_.BaseEmpresa, s_.AnoProceso, s_.MesProceso);
        // The count and the update number their parameters alike, so both get the same three
        // values, although the count makes no use of ?2. The result is assigned, not added, so
        // running the block again cannot count twice.
        const auto omitidas = s_.BaseEmpresa.scalar("SELECT COUNT(*) FROM " + tabla + " WHERE " + posterior,
                                                    {vCuenta, vMes, vPeriodo});
        r.omitidas = omitidas ? omitidas->toInt() : 0;
        r.cambiadas = s_.BaseEmpresa.execute("UPDATE " + tabla + " SET MesPro = ?2, Cobrado = " + cobrado +
                                                 " WHERE Cuenta = ?1 AND NOT (Val(MesPro) > ?3)",
                                             {vCuenta, vMes, vPeriodo});
        tx.commit();
    });
    // The update left the work tables and the sums untouched, so they are built anew from the
    // journal. The marks are already committed: a failure of this loading does not undo them.
    CargarConciliacion(cuenta_);
    return r;
}

} // namespace vorlan::queries
