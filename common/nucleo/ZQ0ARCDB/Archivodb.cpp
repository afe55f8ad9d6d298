#include "Archivodb.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <chrono>
#include <climits>
#include <limits>
#include <mutex>
#include <optional>
#include <random>
#include <regex>
#include <stdexcept>
#include <thread>
#include <unordered_set>

#include "common/Compactacion.h"
#include "common/ControlErrores.h"
#include "common/NombresTablas.h"
#include "common/asientos/Numeracion.h"
#include "common/nucleo/ZQ0SACTB/UDSaldosCTB.h"
#include "db/text.h"
#include "ui/messages.h"

namespace vorlan::plugins {

namespace fs = std::filesystem;
namespace jet = vorlan::db::jet;
namespace text = vorlan::db::text;
using vorlan::common::ConexionADO;
using vorlan::common::Recordset;
using vorlan::db::Currency;
using vorlan::db::Database;
using vorlan::db::DbError;
using vorlan::db::FieldDef;
using vorlan::db::FieldType;
using vorlan::db::IndexDef;
using vorlan::db::quoteName;
using vorlan::db::TableDef;
using vorlan::db::Value;
using vorlan::ui::Answer;
using vorlan::ui::Buttons;
using vorlan::ui::Icon;

namespace {

constexpr const char* UnverifiedMark = "00000000000000";   // one character per period 01..14
constexpr int MarkPeriods = 14;
constexpr int TempNameCount = 100000;                     // "Z0" .. "Z99999"

// Work-table names handed out by this process, whatever the database: a name is never given
// twice, so two callers cannot receive the same name before either has created its table.
struct TempNames {
    std::mutex mutex;
    std::unordered_set<int> handedOut;
    std::mt19937 generator{std::random_device{}()};
};

TempNames& tempNames() {
    static TempNames names;
    return names;
}

// The hourglass pointer for the whole application while a long step runs.
class WaitCursor {
public:
    WaitCursor() {
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            active_ = true;
        }
    }
    ~WaitCursor() {
        if (active_) QApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool active_ = false;
};

// Hands control to the event loop once.
void yieldToEventLoop() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
    else std::this_thread::yield();
}

// The wait of the lock-retry rule: Int(Rnd * 3000 + 1000) * attempt^2 yields to the event loop.
void lockRetryWait(int attempt) {
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_real_distribution<double> random(0.0, 1.0);
    const long yields = static_cast<long>(random(generator) * 3000 + 1000) * attempt * attempt;
    for (long i = 0; i < yields; ++i) yieldToEventLoop();
}

// The leading whole number of a text, as the original's Val: " 03" gives 3, "abc" gives 0.
int leadingNumber(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    long value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = value * 10 + (s[i] - '0');
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(value);
}

// A default value read from a model table goes into the new table's definition: only plain
// literals are accepted.
bool isPlainLiteral(const std::string& literal) {
    static const std::regex plain(
        R"(^\s*\(?\s*(NULL|TRUE|FALSE|[-+]?[0-9]+(\.[0-9]*)?([eE][-+]?[0-9]+)?|'([^']|'')*')\s*\)?\s*$)",
        std::regex::icase);
    return std::regex_match(literal, plain);
}

bool isCopyCounter(const std::string& name) { return name == "IdReg" || name == "Registro"; }

std::string normalisedMark(const Value& v) {
    std::string mark = v.isText() ? text::trim(v.toText()) : std::string();
    if (mark.size() != static_cast<std::size_t>(MarkPeriods)) mark = UnverifiedMark;
    return mark;
}

bool sameFile(Database& a, Database& b) {
    if (&a == &b || (a.handle() && a.handle() == b.handle())) return true;
    if (a.path().empty() || b.path().empty()) return false;
    std::error_code ec;
    const bool same = fs::equivalent(a.path(), b.path(), ec);
    return !ec && same;
}

// Attaches the source file of a cross-file copy to the target connection for one statement.
// The file is already open, and its password checked, through the caller's source database.
// The URI that opens a file read-only: its absolute path with every byte outside the unreserved
// characters and "/" written as %XX, so that "?", "#" and "%" in a folder name stay part of it.
std::string readOnlyUri(const fs::path& file) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : fs::absolute(file).string()) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~' || c == '/') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 0x0F];
        }
    }
    return uri + "?mode=ro";
}

// The source of a copy across two files, attached read-only to the target's connection: the
// target's write transaction then locks only the target, and other workstations keep reading
// (and copying from) the source meanwhile.
class AttachedSource {
public:
    AttachedSource(Database& target, const fs::path& file, std::string alias) : target_(target), alias_(std::move(alias)) {
        target_.execute("ATTACH DATABASE ?1 AS " + quoteName(alias_), {Value(readOnlyUri(file))});
    }
    ~AttachedSource() {
        try {
            target_.detach(alias_);
        } catch (const std::exception&) {
        }
    }
    AttachedSource(const AttachedSource&) = delete;
    AttachedSource& operator=(const AttachedSource&) = delete;

private:
    Database& target_;
    std::string alias_;
};

// True when the alias is free on the connection. A source left attached by an earlier copy
// (its detach was refused while a reader was open on the connection) is detached now; when
// that is refused again the alias stays taken.
bool aliasFree(Database& db, const std::string& alias) {
    auto attached = [&] {
        return db.scalar("SELECT COUNT(*) FROM pragma_database_list WHERE name = ?1", {Value(alias)})->toInt() != 0;
    };
    if (!attached()) return true;
    try {
        db.detach(alias);
    } catch (const DbError&) {
    }
    return !attached();
}

} // namespace

// ---------------------------------------------------------------- construction

Archivodb::Archivodb() : Archivodb(RetryWait()) {}

Archivodb::Archivodb(RetryWait retryWait) : retryWait_(std::move(retryWait)) {
    if (!retryWait_) retryWait_ = lockRetryWait;
    DescripcionArchivos = {"Transacciones",
                           "Ingresos",
                           "Elementos Presupuestales",
                           "Tabla de T/C en M.E.",
                           "Flujo de Efectivo",
                           "Tabla de Ajuste x Inflación",
                           "Tipos de Vouchers",
                           "Saldos",
                           "Saldos de Documentos",
                           "Documentos",
                           "Auxiliares",
                           "Bancos",
                           "Tipos de Cambio",
                           "Grupos",
                           "Activos Fijos",
                           "Plan de Cuentas",
                           "Registros de C.V.y R.",
                           "Formatos",
                           ""};
}

Archivodb::~Archivodb() = default;

void registrarZQ0ARCDB(vorlan::common::RegistroPlugins& registro) {
    registro.Registrar("ZQ0ARCDB.Archivodb", [] { return std::make_unique<Archivodb>(); });
}

// ---------------------------------------------------------------- table-name list

void Archivodb::LoadDbFiles(Database& vFromDB) {
    std::vector<std::string> names = vFromDB.tableNames();
    for (auto& name : names) name = text::upper(name);
    std::sort(names.begin(), names.end());
    ListaTablas = std::move(names);
    listaHandle_ = vFromDB.handle();
    listaPath_ = vFromDB.path();
}

void Archivodb::DowndbFiles() {
    ListaTablas.clear();
    listaHandle_ = nullptr;
    listaPath_.clear();
}

std::int16_t Archivodb::BuscaenArray(const std::string& sABuscar) const {
    const std::string wanted = text::upper(sABuscar);
    const std::size_t rows = std::min<std::size_t>(ListaTablas.size(), std::numeric_limits<std::int16_t>::max());
    for (std::size_t i = 0; i < rows; ++i)
        if (ListaTablas[i] == wanted) return static_cast<std::int16_t>(i + 1);
    return 0;
}

bool Archivodb::IsTableNameArrayDb(const std::string& rName) const { return BuscaenArray(rName) != 0; }

// The target of a structure copy exists when the database itself has the table. The loaded
// list answers first, but only when it was loaded from this very database.
bool Archivodb::targetExists(Database& vToDB, const std::string& vToName) {
    if (!ListaTablas.empty() && listaHandle_ != nullptr && listaHandle_ == vToDB.handle() &&
        listaPath_ == vToDB.path() && BuscaenArray(vToName) != 0)
        return true;
    return vToDB.hasTable(vToName);
}

// ---------------------------------------------------------------- structure copy

bool Archivodb::CopyStruct(Database& vFromDB, Database& vToDB, const std::string& vFromName,
                           const std::string& vToName, bool bCreateIndex, int iLongCta) {
    return copyStructure(Variant::Plain, vFromDB, vToDB, vFromName, vToName, bCreateIndex, iLongCta);
}

std::int16_t Archivodb::CopyStructCTB(Database& vFromDB, Database& vToDB, const std::string& vFromName,
                                      const std::string& vToName, bool bCreateIndex, int iLongCta) {
    return copyStructure(Variant::Ctb, vFromDB, vToDB, vFromName, vToName, bCreateIndex, iLongCta) ? -1 : 0;
}

bool Archivodb::CopyStructEspecial(Database& vFromDB, Database& vToDB, const std::string& vFromName,
                                   const std::string& vToName, bool bCreateIndex, int iLongCta) {
    return copyStructure(Variant::Especial, vFromDB, vToDB, vFromName, vToName, bCreateIndex, iLongCta);
}

TableDef Archivodb::EstructuraCTB(Database& vFromDB, const std::string& vFromName, const std::string& vToName,
                                  int iLongCta) {
    return structureOf(Variant::Ctb, vFromDB, vFromName, vToName, true, iLongCta);
}

namespace {
struct Resized {
    const char* name;
    int size;
};

// The account-sized fields of a copy. The sizes are byte values, all computed before anything
// else is done.
std::vector<Resized> resizedFields(bool ctb, int iLongCta) {
    auto byteSize = [](long size) {
        if (size < 0 || size > 255) throw std::out_of_range("Tamaño de campo fuera de rango: " + std::to_string(size));
        return static_cast<int>(size);
    };
    std::vector<Resized> resized;
    const int accountSize = byteSize(iLongCta);
    resized.push_back({"Cuenta", accountSize});
    resized.push_back({"Centro_de_Costo", accountSize});
    if (ctb) {
        const long length = iLongCta;
        resized.push_back({"Cuenta_Generadora", accountSize});
        resized.push_back({"CuentaACM", accountSize});
        resized.push_back({"Busqueda", byteSize(2 * length + 11)});
        resized.push_back({"BusquedaDoc", byteSize(length + 53)});
        resized.push_back({"Banco", accountSize});
    }
    return resized;
}
} // namespace

TableDef Archivodb::structureOf(Variant variant, Database& vFromDB, const std::string& vFromName,
                                const std::string& vToName, bool bCreateIndex, int iLongCta) {
    const std::vector<Resized> resized = resizedFields(variant == Variant::Ctb, iLongCta);
    auto isCounterName = [variant](const std::string& name) {
        if (variant == Variant::Plain) return name == "IdReg";
        return name == "IdVou" || name == "IdReg" || name == "Id" || name == "IdPlan" || name == "Registro";
    };

    const TableDef model = vFromDB.tableDef(vFromName);
    TableDef def;
    def.name = vToName;
    for (const FieldDef& source : model.fields) {
        FieldDef f;
        f.name = source.name;
        f.type = source.type;
        f.size = source.size;
        for (const auto& r : resized)
            if (text::equalsNoCase(source.name, r.name)) f.size = r.size;
        f.allowZeroLength = source.allowZeroLength;
        f.required = source.required;
        f.counter = vorlan::db::isNumericGroup(source.type) && isCounterName(source.name);
        if (f.counter) {
            f.required = false;
        } else if (vorlan::db::isNumericGroup(source.type)) {
            f.defaultValue = source.defaultValue;
        } else if (source.type == FieldType::Date) {
            f.defaultValue = "'1980-01-01'";
        } else if (source.type == FieldType::Text) {
            f.defaultValue = source.defaultValue;
            if (variant == Variant::Especial && !f.defaultValue) f.defaultValue = "''";
        } else if (variant == Variant::Ctb) {
            f.defaultValue = source.defaultValue;
        }
        if (f.defaultValue && !isPlainLiteral(*f.defaultValue))
            throw DbError(jet::General, "Valor predeterminado no admitido en " + source.name);
        def.fields.push_back(std::move(f));
    }
    if (bCreateIndex) {
        for (const IndexDef& ix : model.indexes) {
            IndexDef copy;
            copy.name = ix.name;
            copy.fields = ix.fields;
            copy.unique = ix.unique;
            copy.primary = ix.primary;
            def.indexes.push_back(std::move(copy));
        }
    }
    return def;
}

bool Archivodb::copyStructure(Variant variant, Database& vFromDB, Database& vToDB, const std::string& vFromName,
                              const std::string& vToName, bool bCreateIndex, int iLongCta) {
    try {
        resizedFields(variant == Variant::Ctb, iLongCta);
        if (targetExists(vToDB, vToName)) return true;
        const TableDef def = structureOf(variant, vFromDB, vFromName, vToName, bCreateIndex, iLongCta);
        auto tx = vToDB.transaction();
        vToDB.createTable(def);
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        pasarBloqueo(e);
        vorlan::ui::showMessage(variant == Variant::Ctb ? "Error en CopyStructCTB" : "Error en CopyStruct", "Error",
                                Icon::Critical);
        return false;
    }
}

// ---------------------------------------------------------------- row copy

bool Archivodb::CopyFileEmpty(Database& vFromDB, Database& vToDB, const std::string& vFromName,
                              const std::string& vToName, bool bAddOn, const std::string& sWhere) {
    if (!bAddOn) {
        try {
            if (!vorlan::db::isValidName(vToName)) throw std::invalid_argument("Nombre de tabla no válido: " + vToName);
            const Value count = DAOExecuteReturn(vToDB, "SELECT COUNT(*) FROM " + quoteName(vToName), Value(0));
            // A failed count was shown by DAOExecuteReturn; the copy then reports its own failure.
            if (count.isNumeric() && count.toInt() > 0) return false;
        } catch (const std::exception& e) {
            pasarBloqueo(e);
            vorlan::ui::showMessage("Error en CopyFileNoEmpty", "Error", Icon::Critical);
            return false;
        }
    }
    return CopyFile(vFromDB, vToDB, vFromName, vToName, sWhere, std::string());
}

bool Archivodb::CopyFile(Database& vFromDB, Database& vToDB, const std::string& vFromName,
                         const std::string& vToName, const std::string& sWhere, const std::string& sOrder) {
    try {
        if (!vorlan::db::isValidName(vFromName)) throw DbError(jet::General, "Nombre de tabla no válido: " + vFromName);
        if (!vorlan::db::isValidName(vToName)) throw DbError(jet::General, "Nombre de tabla no válido: " + vToName);
        if (sWhere.find(';') != std::string::npos || sOrder.find(';') != std::string::npos)
            throw DbError(jet::Syntax, "La condición o el orden de la copia contiene ';'.");

        const TableDef source = vFromDB.tableDef(vFromName);
        std::vector<std::string> fields;
        for (const FieldDef& f : source.fields)
            if (!isCopyCounter(f.name)) fields.push_back(f.name);
        if (fields.empty()) throw DbError(jet::General, "La tabla " + vFromName + " no tiene campos que copiar.");
        std::string list;
        for (std::size_t i = 0; i < fields.size(); ++i) list += (i ? ", " : "") + quoteName(fields[i]);
        std::string tail;
        if (!sWhere.empty()) tail += " WHERE " + sWhere;
        if (!sOrder.empty()) tail += " ORDER BY " + sOrder;
        const std::string target = "main." + quoteName(vToName);

        if (sameFile(vFromDB, vToDB)) {
            auto tx = vToDB.transaction();
            vToDB.execute("INSERT INTO " + target + " (" + list + ") SELECT " + list + " FROM main." +
                          quoteName(source.name) + tail);
            tx.commit();
        } else if (const std::string alias = "arcdb_origen"; !vToDB.inTransaction() && !vFromDB.inTransaction() &&
                                                               !vFromDB.path().empty() && aliasFree(vToDB, alias)) {
            // One statement across the two files. (ATTACH is refused inside a transaction, and a
            // source inside one must be read through its own connection to see its own rows.)
            AttachedSource attached(vToDB, vFromDB.path(), alias);
            auto tx = vToDB.transaction();
            vToDB.execute("INSERT INTO " + target + " (" + list + ") SELECT " + list + " FROM " + quoteName(alias) +
                          "." + quoteName(source.name) + tail);
            tx.commit();
        } else {
            // A caller's transaction is open, the source has no file, or an earlier source is
            // still attached: the rows are read through the source connection and written with
            // one prepared insert.
            auto select = vFromDB.prepare("SELECT " + list + " FROM main." + quoteName(source.name) + tail);
            std::string params;
            for (std::size_t i = 0; i < fields.size(); ++i) params += (i ? ", ?" : "?") + std::to_string(i + 1);
            auto insert = vToDB.prepare("INSERT INTO " + target + " (" + list + ") VALUES (" + params + ")");
            auto tx = vToDB.transaction();
            const int columns = static_cast<int>(fields.size());
            while (select.step()) {
                for (int i = 0; i < columns; ++i) insert.bind(i + 1, select.column(i));
                insert.run();
            }
            tx.commit();
        }
        return true;
    } catch (const std::exception& e) {
        pasarBloqueo(e);
        vorlan::ui::showMessage(std::string(e.what()) + "\n" + vFromName, "Error en CopyFileParcial", Icon::Critical);
        return false;
    }
}

// ---------------------------------------------------------------- small database tools

bool Archivodb::IsTableName(Database& wdb, const std::string& rName) {
    try {
        return wdb.hasTable(rName);
    } catch (const DbError& e) {
        pasarBloqueo(e);
        vorlan::ui::showMessage(std::string("No se puede Consultar...\n") + e.what(), "Error", Icon::Critical);
        return false;
    }
}

bool Archivodb::IsFileCompleted(const std::string& Prefijo, const std::string& Plantilla, const std::string& MesPro,
                                const std::string& AnoPro, int iLongCode, Database& dbFileDesde,
                                Database& dbFileHasta) {
    bool result = true;
    const int last = leadingNumber(MesPro);
    for (int p = 1; p <= last; ++p) {
        const std::string name = Prefijo + PadLeft(std::to_string(p), 2, "0") + AnoPro;
        if (IsTableNameArrayDb(name)) continue;
        if (!CopyStruct(dbFileDesde, dbFileHasta, Plantilla, name, true, iLongCode))
            vorlan::ui::showMessage("Error en IsFileCompleted", "Error", Icon::Critical);
        result = false;
    }
    return result;
}

bool Archivodb::IsFileCompletedCTB(const std::string& Prefijo, const std::string& Plantilla,
                                   const std::string& MesPro, const std::string& AnoPro, int iLongCuenta,
                                   Database& dbFileDesde, Database& dbFileHasta) {
    bool result = true;
    const int last = leadingNumber(MesPro);
    for (int p = 1; p <= last; ++p) {
        const std::string name = Prefijo + PadLeft(std::to_string(p), 2, "0") + AnoPro;
        if (CopyStructCTB(dbFileDesde, dbFileHasta, Plantilla, name, true, iLongCuenta) != -1) {
            vorlan::ui::showMessage("Error en IsFileCompletedCTB", "Error", Icon::Critical);
            result = false;
        }
    }
    return result;
}

std::string Archivodb::FileTemp(Database& db) {
    TempNames& names = tempNames();
    std::uniform_int_distribution<int> draw(0, TempNameCount - 1);
    for (long attempt = 0; attempt < 50L * TempNameCount; ++attempt) {
        int number = 0;
        {
            std::lock_guard lock(names.mutex);
            if (names.handedOut.size() >= static_cast<std::size_t>(TempNameCount))
                throw std::runtime_error("No quedan nombres libres para tablas de trabajo.");
            number = draw(names.generator);
            if (names.handedOut.count(number)) continue;
        }
        std::string name(1, 'Z');
        name += std::to_string(number);
        if (IsTableName(db, name)) continue;
        std::lock_guard lock(names.mutex);
        if (names.handedOut.insert(number).second) return name;
    }
    throw std::runtime_error("No se encontró un nombre libre para una tabla de trabajo.");
}

void Archivodb::Delay(int iSegundos) {
    if (iSegundos <= 0) return;
    // A steady clock: the wait ends after its time even across midnight or a clock change.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(iSegundos);
    while (std::chrono::steady_clock::now() < end) {
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool Archivodb::FileReadyADO(const std::string& File, ConexionADO& cCnn) {
    auto passOver = [](auto&& step) {
        try {
            step();
        } catch (const std::exception&) {
        }
    };
    passOver([&] { cCnn.close(); });
    passOver([&] { cCnn.open(); });
    bool ready = false;
    if (vorlan::db::isValidName(File)) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < end) {
            yieldToEventLoop();
            try {
                Recordset rs;
                rs.open(cCnn, "SELECT * FROM " + quoteName(File));
                ready = true;
                break;
            } catch (const std::exception&) {
            }
            passOver([&] { cCnn.close(); });
            yieldToEventLoop();
            passOver([&] { cCnn.open(); });
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    if (!ready)
        vorlan::ui::showMessage("Tiempo de espera agotado. No se encuentra el archivo " + File, "Error", Icon::Critical);
    return ready;
}

bool Archivodb::IsFileODBCOK(const std::string& DNS, const std::string& CommandType, const std::string& Sql,
                             std::int32_t Registros) {
    if (Registros == 0) return true;
    const std::string type = text::trim(CommandType);
    std::string countSql;
    if (type == "2" || type == "512") {   // a table
        if (!vorlan::db::isValidName(Sql)) throw DbError(jet::TableNotFound, "Nombre de tabla no válido: " + Sql);
        countSql = "SELECT COUNT(*) FROM " + quoteName(Sql);
    } else if (type == "1" || type == "8") {   // an SQL text written by the program
        countSql = "SELECT COUNT(*) FROM (" + Sql + ")";
    } else {
        throw std::invalid_argument("Tipo de comando no admitido: " + CommandType);
    }
    ConexionADO connection;
    connection.openWith(DNS, "");
    for (;;) {
        for (int attempt = 1; attempt <= 4; ++attempt) {
            Recordset rs;
            rs.open(connection, countSql);
            const std::int64_t count = rs.eof() ? 0 : rs.field(0).toInt();
            if (count >= Registros) return true;
            if (attempt < 4) retryWait_(attempt);
        }
        if (!ShowMsgQuestion("No se Reaccesa al archivo File Printer\n ¿Desea reintentar?")) return false;
    }
}

// ---------------------------------------------------------------- messages

bool Archivodb::ShowMsgQuestion(const std::string& xMessage) {
    return vorlan::ui::showMessage(xMessage, "Pregunta", Icon::Question, Buttons::YesNo, Answer::No) == Answer::Yes;
}

bool Archivodb::ShowMsgError(const std::string& xMessage) {
    vorlan::ui::showMessage(xMessage, "Error", Icon::Critical, Buttons::Ok, Answer::Ok);
    return false;
}

void Archivodb::ShowErrorFile(int File) {
    if (File < 0 || File >= static_cast<int>(DescripcionArchivos.size()))
        throw std::out_of_range("Índice de archivo fuera de rango: " + std::to_string(File));
    ShowMsgError("Problemas en " + DescripcionArchivos[static_cast<std::size_t>(File)]);
}

Value Archivodb::DAOExecuteReturn(Database& db, const std::string& SqlString, const Value& DefaultReturn,
                                  const std::vector<Value>& params) {
    try {
        auto st = db.prepare(SqlString);
        st.bindAll(params);
        if (!st.step()) return DefaultReturn;
        Value v = st.column(0);
        return v.isNull() ? DefaultReturn : v;
    } catch (const DbError& e) {
        pasarBloqueo(e);
        vorlan::ui::showMessage(e.what(), "Error", Icon::Critical);
        return Value();
    }
}

void Archivodb::pasarBloqueo(const std::exception& e) const {
    if (!bloqueosAlLlamador_) return;
    if (const auto* d = dynamic_cast<const DbError*>(&e); d && jet::isLockConflict(d->code())) throw;
}

bool Archivodb::FileEmpty(const Recordset& adors, int File) {
    if (!adors.isOpen()) throw DbError(jet::General, "El objeto no contiene un conjunto de registros abierto.");
    // Empty only when both end and start of the rows are set: a set read to its end is not.
    if (!(adors.eof() && adors.bof())) return false;
    if (File < 0 || File >= static_cast<int>(DescripcionArchivos.size()))
        throw std::out_of_range("Índice de archivo fuera de rango: " + std::to_string(File));
    ShowMsgError("Archivo de " + DescripcionArchivos[static_cast<std::size_t>(File)] + " vacio.");
    return true;
}

// ---------------------------------------------------------------- opening and repair

bool Archivodb::RepairAndOpen(const fs::path& strDbPath, Database& dbComprometida,
                              const std::string& psUserPasswordDBase) {
    int code = 0;
    std::string engineText;
    auto attempt = [&]() -> std::optional<Database> {
        try {
            Database::Options options;
            options.password = psUserPasswordDBase;
            // The opening's reads (the schema, the password) wait for another workstation that
            // holds the file, as every read does, under the lock rule.
            vorlan::app::ReintentoPorBloqueo regla;
            return regla.ejecutar([&] { return Database::open(strDbPath, options); });
        } catch (const DbError& e) {
            code = e.code();
            engineText = e.what();
        } catch (const std::exception& e) {
            code = jet::General;
            engineText = e.what();
        }
        return std::nullopt;
    };

    std::optional<Database> db = attempt();
    if (!db && code == jet::Damaged) {
        ShowMsgError("Database Dañada Intento de recuperarla...");
        repairFile(strDbPath, psUserPasswordDBase);
        db = attempt();
    } else if (!db && code == jet::Unrecognized) {
        if (CompactarArchivo(strDbPath)) db = attempt();
    }
    if (db) {
        dbComprometida = std::move(*db);
        return true;
    }
    ShowMsgError("Database no puede ser Abierta.\r\n" + std::to_string(code) + ": " + engineText +
                 "\r\n"
                 "Si Vorlan se esta usando en redes, verifique la conectividad entre computadoras con el "
                 "Explorador de Windows. Ingresando desde la \r\n"
                 "estación al servidor, verificando que el directorio donde se encuentran las bases de datos "
                 "este visible y se puedan leer y escribir datos.");
    return false;
}

// Repairs a damaged file: what can be read goes into a new file beside it; only when that file
// is complete and opens is it put in place of the damaged one, which is kept as
// "<name>.dañada". Never throws; false when the file was left as it was.
bool Archivodb::repairFile(const fs::path& file, const std::string& password) {
    const fs::path folder = file.parent_path();
    const std::string name = file.filename().string();
    const fs::path salvaged = folder / (name + ".reparada");
    const fs::path sideCopy = folder / (name + ".dañada");
    std::error_code ec;
    fs::remove(salvaged, ec);
    fs::remove(fs::path(salvaged.string() + "-journal"), ec);
    try {
        const std::int64_t lost = Database::salvage(file, salvaged);
        {
            Database::Options options;
            options.password = password;
            Database check = Database::open(salvaged, options);
            if (check.integrityCheck() != "ok") throw DbError(jet::Damaged, "La base recuperada no es íntegra.");
            // Nothing could be read: that is no repair.
            if (lost > 0 && check.tableNames().empty()) throw DbError(jet::Damaged, "No se pudo recuperar nada.");
            // The repaired file keeps the password it was opened with, even when the damage took
            // the stored verifier with it.
            if (!password.empty()) check.setPassword(password);
        }
        fs::copy_file(file, sideCopy, fs::copy_options::overwrite_existing);
        // A journal left beside the damaged file belongs to it, not to the repaired one.
        const fs::path journal = fs::path(file.string() + "-journal");
        if (fs::exists(journal, ec)) fs::rename(journal, fs::path(sideCopy.string() + "-journal"));
        fs::rename(salvaged, file);
        return true;
    } catch (const std::exception&) {
        fs::remove(salvaged, ec);
        fs::remove(fs::path(salvaged.string() + "-journal"), ec);
        return false;
    }
}

// Compacts strDbPath in place through the one compaction, after removing the "N" + name copy an
// earlier version's run may have left; a failure leaves the file as it was. A file opened
// exclusively elsewhere or damaged fails without a message, any other failure is shown.
bool Archivodb::CompactarArchivo(const fs::path& strDbPath) {
    WaitCursor cursor;
    const fs::path leftover = strDbPath.parent_path() / ("N" + strDbPath.filename().string());
    std::error_code ec;
    fs::remove(fs::path(leftover.string() + "-journal"), ec);
    const common::ResultadoCompactacion r = common::CompactarArchivoBase(strDbPath, leftover);
    if (!r.ok() && r.codigo != jet::Damaged && r.codigo != jet::Exclusive) ShowMsgError(r.mensaje);
    return r.ok();
}

// ---------------------------------------------------------------- structure alignment

void Archivodb::VerificaciondeStructura(Database& vFromDB, Database& vToDB, const std::string& FileDebeSer,
                                        const std::string& FileEs, int iLongCta) {
    try {
        const TableDef model = vFromDB.tableDef(FileDebeSer);
        // All or nothing: a table that another connection is writing cannot be taken, and then
        // nothing happens.
        auto tx = vToDB.transaction();
        const TableDef table = vToDB.tableDef(FileEs);
        if (table.fields.size() == model.fields.size()) return;

        std::vector<std::string> tableFields, modelFields, common;
        for (const auto& f : table.fields) tableFields.push_back(f.name);
        for (const auto& f : model.fields) modelFields.push_back(f.name);
        const std::string select = StringdeIntercambioDeA(tableFields, modelFields);
        for (const auto& f : table.fields)
            if (!isCopyCounter(f.name) && model.field(f.name)) common.push_back(f.name);
        std::string columns;
        for (std::size_t i = 0; i < common.size(); ++i) columns += (i ? ", " : "") + quoteName(common[i]);

        const std::string work = FileTemp(vToDB);
        if (!CopyStructEspecial(vFromDB, vToDB, FileDebeSer, work, true, iLongCta)) return;
        vToDB.execute("INSERT INTO " + quoteName(work) + " (" + columns + ") SELECT " + select + " FROM " +
                      quoteName(table.name) + " a ORDER BY a.rowid");
        const auto before = vToDB.scalar("SELECT COUNT(*) FROM " + quoteName(table.name));
        const auto after = vToDB.scalar("SELECT COUNT(*) FROM " + quoteName(work));
        if (!before || !after || before->toInt() != after->toInt()) return;
        vToDB.dropTable(table.name);
        vToDB.renameTable(work, table.name);
        tx.commit();
    } catch (const std::exception&) {
        // Silent: the transaction rolled back and the table stays as it was.
    }
}

namespace {

std::string exchangeList(const std::vector<std::string>& names) {
    if (names.empty()) throw std::invalid_argument("No hay campos para la lista de intercambio.");
    std::string list = "a.`";
    for (const auto& name : names) {
        if (!vorlan::db::isValidName(name)) throw std::invalid_argument("Nombre de campo no válido: " + name);
        list += name;
        list += "`, a.`";
    }
    list.resize(list.size() - 5);
    return list;
}

std::vector<std::string> fieldNames(const TableDef& def) {
    std::vector<std::string> names;
    for (const auto& f : def.fields) names.push_back(f.name);
    return names;
}

} // namespace

std::string Archivodb::StringdeIntercambio(const TableDef& daoA) { return StringdeIntercambio(fieldNames(daoA)); }

std::string Archivodb::StringdeIntercambio(const std::vector<std::string>& daoA) {
    std::vector<std::string> listed;
    for (const auto& name : daoA)
        if (!isCopyCounter(name)) listed.push_back(name);
    return exchangeList(listed);
}

std::string Archivodb::StringdeIntercambioDeA(const TableDef& FileDesde, const TableDef& FileHasta) {
    return StringdeIntercambioDeA(fieldNames(FileDesde), fieldNames(FileHasta));
}

// The engine treats two names that differ only in case as one field, and so does the match.
std::string Archivodb::StringdeIntercambioDeA(const std::vector<std::string>& FileDesde,
                                              const std::vector<std::string>& FileHasta) {
    std::vector<std::string> listed;
    for (const auto& name : FileDesde) {
        if (isCopyCounter(name)) continue;
        for (const auto& other : FileHasta) {
            if (text::equalsNoCase(name, other)) {
                listed.push_back(name);
                break;
            }
        }
    }
    return exchangeList(listed);
}

// ---------------------------------------------------------------- text helpers

std::string Archivodb::PadLeft(const std::string& vString, int vLong, const std::string& vPad) {
    // Unlike the string utility's, this one trims first and never returns a text wider than vLong.
    const std::string trimmed = text::trim(vString);
    if (static_cast<long>(text::length(trimmed)) > vLong)
        throw std::invalid_argument("PadLeft: el texto es más largo que el ancho " + std::to_string(vLong));
    return Cadenas.PadLeft(trimmed, vLong, vPad);
}

std::string Archivodb::Replicate(int zLon, const std::string& zPad) { return Cadenas.Replicate(zLon, zPad); }

// ---------------------------------------------------------------- annual balance check

namespace {

// The first analysis account of the chart `plan` whose row of its own (type "01") in the balance
// table `saldos` holds, in period `p`'s columns, anything but what the journal `diario` posts into
// it, compared to the cent; nothing when every one agrees. The journal's amounts are those a
// posting of its lines leaves (the columns `debe` and `haber` of the sides a line posts, the
// foreign ones only for a line with a rate), on the rows of the line's account, of its cost
// centre when its account takes one, and on the other side of the cost centres' counterpart
// account: each code reaches the rows of the codes it begins with (its levels).
std::optional<std::string> cuentaDesigual(Database& db, const std::string& plan, const std::string& saldos,
                                          const std::string& diario, int p, const char* debe, const char* haber,
                                          bool extranjera) {
    // A column the journal or the chart lacks counts as empty: an amount column as 0 (a missing
    // own-currency column as the national one), the cost centre as blank, the flag as not set.
    const TableDef lineas = db.tableDef(diario), cuentas = db.tableDef(plan);
    auto columna = [](const TableDef& t, const char* nombre, const std::string& falta) {
        return t.field(nombre) ? "COALESCE(t." + quoteName(nombre) + ", " + falta + ")" : falta;
    };
    const std::string d = columna(lineas, "Debe", columna(lineas, "DebeMN", "0")), dMN = columna(lineas, "DebeMN", "0"),
                      dME = columna(lineas, "DebeME", "0"), h = columna(lineas, "Haber", columna(lineas, "HaberMN", "0")),
                      hMN = columna(lineas, "HaberMN", "0"), hME = columna(lineas, "HaberME", "0");
    const std::string deb = columna(lineas, debe, "0"), hab = columna(lineas, haber, "0");
    const std::string centro = columna(lineas, "Centro_de_Costo", "''"), tasa = columna(lineas, "Tipo_de_Cambio", "0");
    const std::string costo = cuentas.field("Costo") ? "COALESCE((SELECT Costo FROM " + quoteName(plan) +
                                                          " WHERE Cuenta = l0.cu LIMIT 1), 0) <> 0"
                                                    : std::string("0");
    // The sides a stored line posts: its debit when its own column is above 0, or 0 beside an
    // amount in either currency; its credit likewise, and always when it posts no debit.
    const std::string conDebe = "(" + d + " > 0 OR (" + d + " = 0 AND (" + dMN + " <> 0 OR " + dME + " <> 0)))";
    const std::string conHaber = "(NOT " + conDebe + " OR " + h + " > 0 OR (" + h + " = 0 AND (" + hMN + " <> 0 OR " + hME +
                                 " <> 0)))";
    const std::string columnaDebe = quoteName(vorlan::common::clsCadenas::ColumnaSaldo(2 * (p - 1)));
    const std::string columnaHaber = quoteName(vorlan::common::clsCadenas::ColumnaSaldo(2 * (p - 1) + 1));
    const std::string sql =
        // The lines summed by account and cost centre first: what follows works on those sums.
        "WITH l0 AS (SELECT t.Cuenta COLLATE BINARY AS cu, " + centro + " COLLATE BINARY AS ce, SUM(CASE WHEN " + conDebe + " THEN " + deb +
        " ELSE 0 END) AS d, SUM(CASE WHEN " + conHaber + " THEN " + hab + " ELSE 0 END) AS h FROM " + quoteName(diario) +
        " t" + (extranjera ? " WHERE round(" + tasa + ", 6) <> 0" : "") + " GROUP BY 1, 2), "
        "l AS (SELECT upper(trim(COALESCE(l0.cu, ''))) AS c, upper(trim(l0.ce)) AS cc, " + costo +
        " AS conCentro, d, h FROM l0), m AS (SELECT c AS k, d, h FROM l UNION ALL SELECT cc, d, h FROM l WHERE conCentro AND cc <> '' "
        "UNION ALL SELECT ?1, h, d FROM l WHERE conCentro AND cc <> ''), "
        "e AS (SELECT k, SUM(d) AS d, SUM(h) AS h FROM m GROUP BY k), "
        "a AS (SELECT DISTINCT upper(trim(Cuenta)) AS x FROM " + quoteName(plan) + " WHERE Analisis), "
        // Each code's prefixes of the analysis accounts' lengths, summed by prefix: the rows a
        // code reaches, found by their code rather than by trying every account on every code.
        "n AS (SELECT DISTINCT length(x) AS n FROM a), "
        "x AS (SELECT substr(e.k, 1, n.n) AS x, SUM(e.d) AS d, SUM(e.h) AS h FROM e, n WHERE length(e.k) >= n.n GROUP BY 1), "
        "s AS (SELECT upper(trim(Cuenta)) AS k, SUM(" + columnaDebe + ") AS d, SUM(" + columnaHaber + ") AS h FROM " + quoteName(saldos) +
        " WHERE Tipo = '01' GROUP BY 1) "
        "SELECT a.x FROM a LEFT JOIN x ON x.x = a.x LEFT JOIN s ON s.k = a.x WHERE COALESCE(x.d, 0) <> COALESCE(s.d, 0) OR "
        "COALESCE(x.h, 0) <> COALESCE(s.h, 0) LIMIT 1";
    auto st = db.prepare(sql);
    st.bind(1, Value(text::upper(text::trim(std::string(vorlan::plugins::CuentaContrapartida)))));
    if (!st.step()) return std::nullopt;
    return st.isNull(0) ? std::string() : st.columnText(0);
}

} // namespace

std::int16_t Archivodb::IsOkVerificandoSaldosAnual(Database& dbEmpresa, int Mes, const std::string& cAnoPro) {
    // The table names refuse a year that is not four digits (std::invalid_argument).
    // Each analysis account's own row, of every class, against what the period's journal lines
    // post into it, to the cent: the national balances against the journal's national amounts,
    // and the foreign balances against its foreign amounts. A writer that moved only the foreign
    // side of a month (a line re-rated), or one account's amount within a unit, leaves it as
    // unverified as one that moved both. A period that a writer left for a recovery (its mark
    // kPorRecuperar) is not summed: what the check sees cannot confirm the rows it does not see.
    const std::string plan = vorlan::common::NombreTablaAnual("Pl", cAnoPro);
    const std::string nacional = vorlan::common::NombreTablaAnual("Sa", cAnoPro);
    const std::string extranjera = vorlan::common::NombreTablaAnual("Ex", cAnoPro);
    struct Moneda {
        std::string balances;
        const char *debe, *haber;
        bool extranjera;
    };
    static const std::string markSql = "SELECT Nombre FROM Gr WHERE PrefijoCodigo = 'VR999999'";
    std::vector<int> verifiedNow;
    {
        // The mark and every sum are read from one state of the file: a commit of another
        // workstation between a balance sum and its journal sum would part them.
        auto lectura = dbEmpresa.readTransaction();
        std::vector<Moneda> monedas{{nacional, "DebeMN", "HaberMN", false}};
        if (dbEmpresa.hasTable(extranjera)) monedas.push_back({extranjera, "DebeME", "HaberME", true});
        const std::string mark = normalisedMark(DAOExecuteReturn(dbEmpresa, markSql, Value(UnverifiedMark)));
        const int last = std::min(Mes, MarkPeriods);
        for (int p = 1; p <= last; ++p) {
            const char c = mark[static_cast<std::size_t>(p - 1)];
            if (c == vorlan::asientos::kPorRecuperar) return static_cast<std::int16_t>(p);
            if (c != '0') continue;
            const std::string journal = vorlan::common::NombreTablaMes("Tr", Cadenas.PadLeft(std::to_string(p), 2, "0"), cAnoPro);
            for (const Moneda& m : monedas) {
                // A comparison that could not be made leaves the period unverified.
                try {
                    if (cuentaDesigual(dbEmpresa, plan, m.balances, journal, p, m.debe, m.haber, m.extranjera))
                        return static_cast<std::int16_t>(p);
                } catch (const DbError& e) {
                    vorlan::ui::showMessage(e.what(), "Error", Icon::Critical);
                    return static_cast<std::int16_t>(p);
                }
            }
            verifiedNow.push_back(p);
        }
    }

    if (!verifiedNow.empty()) {
        // The mark is written under the lock-retry rule. When the lock cannot be had the answer
        // stands all the same: the mark waits for a later check.
        try {
            vorlan::app::ReintentoPorBloqueo regla;
            regla.ejecutar([&] {
                // The mark is read again inside the write: a period that another workstation set
                // back to "0" meanwhile keeps its "0" unless this call verified it, and one that a
                // writer left for a recovery meanwhile keeps that mark.
                auto tx = dbEmpresa.transaction();
                std::optional<Value> current = dbEmpresa.scalar(markSql);
                std::string updated = normalisedMark(current ? *current : Value());
                for (int p : verifiedNow)
                    if (updated[static_cast<std::size_t>(p - 1)] != vorlan::asientos::kPorRecuperar)
                        updated[static_cast<std::size_t>(p - 1)] = '1';
                dbEmpresa.execute("UPDATE Gr SET Nombre = ?1 WHERE PrefijoCodigo = 'VR999999'", {Value(updated)});
                tx.commit();
            });
        } catch (const DbError& e) {
            if (!jet::isLockConflict(e.code())) throw;
        }
    }
    return 0;
}

// ---------------------------------------------------------------- indexes from the model

int RecrearIndices(Database& vFromDB, const std::string& vFromName, Database& vToDB, const std::string& vToName) {
    for (const std::string* name : {&vFromName, &vToName})
        if (!vorlan::db::isValidName(*name)) throw DbError(jet::General, "Nombre de tabla no válido: '" + *name + "'.");
    const TableDef model = vFromDB.tableDef(vFromName);
    auto tx = vToDB.transaction();
    const TableDef actual = vToDB.tableDef(vToName);
    std::string rowKey;
    for (const FieldDef& f : actual.fields)
        if (f.counter) {
            rowKey = f.name;
            break;
        }
    auto onRowKey = [&](const IndexDef& ix) {
        return !rowKey.empty() && ix.fields.size() == 1 && text::equalsNoCase(ix.fields[0].name, rowKey);
    };
    auto named = [&](const IndexDef& ix) {
        return std::any_of(model.indexes.begin(), model.indexes.end(),
                           [&](const IndexDef& m) { return text::equalsNoCase(m.name, ix.name); });
    };
    // An index of the row key alone that the model does not name adds no access path.
    for (const IndexDef& ix : actual.indexes)
        if (onRowKey(ix) && !named(ix)) vToDB.dropIndex(vToName, ix);
    int made = 0;
    for (const IndexDef& wanted : model.indexes) {
        const IndexDef* present = nullptr;
        for (const IndexDef& ix : actual.indexes)
            if (text::equalsNoCase(ix.name, wanted.name)) present = &ix;
        if (present && vorlan::db::sameIndexColumns(*present, wanted) && present->unique == wanted.unique &&
            present->primary == wanted.primary)
            continue;
        if (present) vToDB.dropIndex(vToName, *present);
        if (onRowKey(wanted)) continue;   // the row key is that index
        IndexDef ix;
        ix.name = wanted.name;
        ix.fields = wanted.fields;
        ix.unique = wanted.unique;
        ix.primary = wanted.primary;
        vToDB.createIndex(vToName, ix);
        ++made;
    }
    tx.commit();
    return made;
}

} // namespace vorlan::plugins
