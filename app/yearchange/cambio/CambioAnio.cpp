#include "yearchange/cambio/CambioAnio.h"

#include <cstdio>
#include <random>
#include <stdexcept>

#include "database/Copia.h"
#include "database/CreacionBase.h"
#include "database/TablasEmpresa.h"
#include "db/error.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "session/Sesion.h"

namespace vorlan::yearchange {

namespace fs = std::filesystem;

namespace {

// The processing year's table (prefix + year) that enables each group 0 to 8, and the next
// year's table that marks it.
constexpr std::array<const char*, 8> kPrefijos = {"Au", "Do", "Vo", "Ba", "Pl", "Pr", "Ac", "Ag"};

// A held file is answered at once rather than after the usual wait.
constexpr int kEsperaBloqueoMs = 250;

// The working file of one run, beside its target: a name of its own, so that a run never takes
// another's working file.
fs::path rutaTemporal(const fs::path& destino) {
    std::random_device azar;
    for (;;) {
        char marca[9];
        std::snprintf(marca, sizeof marca, "%08x", static_cast<unsigned>(azar()));
        fs::path p = destino.parent_path() / (destino.filename().string() + "." + marca + ".nuevo");
        std::error_code ec;
        if (!fs::exists(p, ec)) return p;
    }
}

// A working file and its rollback journal.
void borrar(const fs::path& archivo) {
    std::error_code ec;
    fs::remove(archivo, ec);
    fs::remove(fs::path(archivo.string() + "-journal"), ec);
}

// The table `a` of the next year made from `de` of `origen` (with its indexes when asked) unless
// the file holds one of that name; the engine's own error when it cannot be made (a full disk
// among them), never a box.
void crearTabla(shell::Sesion& s, db::Database& origen, db::Database& nueva, const std::string& de,
                const std::string& a, bool indices) {
    auto& gestor = *s.GestorBases;
    if (gestor.IsTableName(nueva, a)) return;
    db::TableDef def = gestor.EstructuraCTB(origen, de, a, s.NivelesCuenta.LongitudCuenta);
    if (!indices) def.indexes.clear();
    auto tx = nueva.transaction();
    nueva.createTable(def);
    tx.commit();
}

// The space a failed run found left beside the next year's file below which its failure is the
// full disk's, whatever step met it: less than a new company-year file's first tables take.
constexpr std::uintmax_t kLibreMinimo = 64 * 1024;

// Whether the failure `e` of a run that wrote beside `destino` came of a full disk: the engine's
// answer, or no room left there for the file to grow (a copy of the file that did not fit, a step
// that kept the engine's cause to itself).
bool discoLleno(const std::exception& e, const fs::path& destino) {
    if (EsDiscoLleno(e)) return true;
    std::error_code ec;
    const fs::space_info libre = fs::space(destino.parent_path(), ec);
    return !ec && libre.available < kLibreMinimo;
}

// The configuration tables the next year takes from the processing year: created when missing
// (an existing table keeps its structure), rows only into an empty table. The company row is
// the company's own, by its code.
void copiarConfiguracion(shell::Sesion& s, db::Database& nueva, const std::string& anoSiguiente) {
    const auto estructura = [&](db::Database& origen, const std::string& de, const std::string& a, bool indices) {
        crearTabla(s, origen, nueva, de, a, indices);
    };
    estructura(s.BaseEmpresa, "xCtbEmp", "xCtbEmp", false);
    shell::interno::copiarFilas(s.BaseEmpresa, "xCtbEmp", nueva, "xCtbEmp", "Codigo = ?1",
                                {db::Value(s.CodigoEmpresa)}, true);
    for (const char* tabla : {"xCtbCierres", "xCtbPas", "xCtbPa1", "xCtbRatios", "xCtbVariables",
                              "xCtbCtas_Variable", "xCtbCtasCierre"}) {
        estructura(s.BaseEmpresa, tabla, tabla, true);
        shell::interno::copiarFilas(s.BaseEmpresa, tabla, nueva, tabla, {}, {}, true);
    }
    // The opening period's journal, from its model.
    estructura(s.BaseSistemaLocal, "xCtbTra", "Tr01" + anoSiguiente, true);
}

} // namespace

bool TablaConDatos(db::Database& base, const std::string& tabla) {
    if (!db::isValidName(tabla) || !base.hasTable(tabla)) return false;
    const auto v = base.scalar("SELECT EXISTS (SELECT 1 FROM " + db::quoteName(tabla) + ")");
    return v && v->toInt() != 0;
}

std::string AnoSiguienteDe(const std::string& ano) {
    shell::anoDosDigitos(ano);   // four digits, or invalid_argument
    return std::to_string(std::stoi(ano) + 1);
}

fs::path RutaAnoSiguiente(const shell::Sesion& s, const std::string& anoSiguiente) {
    const fs::path carpeta = s.CarpetaDatos.empty() ? s.UnidadDatos : s.CarpetaDatos;
    return carpeta / shell::nombreBaseEmpresa(s.CodigoEmpresa, shell::anoDosDigitos(anoSiguiente));
}

EstadoGrupos ExaminarGrupos(db::Database& actual, db::Database* siguiente, const std::string& ano,
                            const std::string& anoSiguiente) {
    EstadoGrupos e;
    for (int i = 0; i <= kGrupoSaldos; ++i) {
        const std::string habilita = i == kGrupoSaldos ? "Sa" + ano : kPrefijos[static_cast<std::size_t>(i)] + ano;
        const std::string marca =
            i == kGrupoSaldos ? "Tr01" + anoSiguiente : kPrefijos[static_cast<std::size_t>(i)] + anoSiguiente;
        const auto k = static_cast<std::size_t>(i);
        e.habilitado[k] = TablaConDatos(actual, habilita);
        e.marcado[k] = siguiente && TablaConDatos(*siguiente, marca);
        e.tildado[k] = e.habilitado[k] && !e.marcado[k];
    }
    e.habilitado[kGrupoEstados] = true;
    return e;
}

std::optional<db::Database> AbrirAnoSiguiente(const fs::path& archivo, const std::string& clave) {
    std::error_code ec;
    if (!fs::exists(archivo, ec)) return std::nullopt;
    db::Database::Options o;
    o.password = clave;
    o.busyTimeoutMs = kEsperaBloqueoMs;
    db::Database base = db::Database::open(archivo, o);
    base.transaction().rollback();
    return base;
}

ResultadoCambio CambiarAnio(shell::Sesion& s, const PedidoTraspaso& pedido, const FuncionTraspaso& traspaso,
                            const AvanceTraspaso& avance) {
    ResultadoCambio r;
    fs::path temporal, destino;
    db::Database nueva;
    bool llenoEnTraspaso = false;   // the passing stopped on a full disk
    try {
        if (!s.GestorBases) throw std::logic_error("Sin gestor de bases de datos");
        destino = RutaAnoSiguiente(s, pedido.anioSiguiente);
        // The existing next year is held (write lock) for the whole run, so that no other
        // workstation changes it between the copy and the rename.
        std::optional<db::Database> existente;
        std::optional<db::Transaction> retencion;
        try {
            existente = AbrirAnoSiguiente(destino, s.ClaveBase);
            if (existente) retencion.emplace(existente->transaction());
        } catch (const db::DbError& e) {
            if (!db::jet::isLockConflict(e.code())) throw;
            r.enUso = true;
            return r;
        }

        temporal = rutaTemporal(destino);
        if (existente) {
            fs::copy_file(destino, temporal);
            db::Database::Options o;
            o.password = s.ClaveBase;
            nueva = db::Database::open(temporal, o);
        } else {
            if (!shell::CrearBaseEmpresa(*s.GestorBases, temporal, s.ClaveBase, nueva))
                throw std::runtime_error("No se puede crear nueva base de Datos\n" + destino.string());
            // The tables of the company's row, users and rights, made as the completion makes them
            // from their models: a disk that fills while they are made says so, with no box.
            for (const char* tabla : {"xCtbEmp", "xCtbPas", "xCtbPa1"})
                crearTabla(s, s.BaseSistemaLocal, nueva, tabla, tabla, true);
            const shell::OrigenBaseEmpresa origen{*s.GestorBases, s.BaseSistemaLocal, s.BaseSistema,
                                                  s.NivelesCuenta.LongitudCuenta};
            const auto errores = shell::CompletarBaseEmpresa(origen, nueva, s.CodigoEmpresa);
            if (!errores.empty()) throw std::runtime_error(errores.front());
        }
        copiarConfiguracion(s, nueva, pedido.anioSiguiente);

        ResultadoTraspaso t = traspaso(s, nueva, pedido, avance);
        r.avisos = std::move(t.avisos);
        llenoEnTraspaso = !t.completo && t.discoLleno;
        if (!t.completo) throw std::runtime_error(t.error.empty() ? "El traspaso no se completó." : t.error);

        nueva.close();
        retencion.reset();
        existente.reset();
        fs::rename(temporal, destino);
        r.completo = true;
    } catch (const std::exception& e) {
        r.error = e.what();
        // A full disk is said as such, with the file that could not be made, whatever step met it
        // once there was a working file.
        if (!temporal.empty() && (llenoEnTraspaso || discoLleno(e, destino)))
            r.error = "No se pudo grabar el archivo " + destino.string() + ": el disco está lleno.";
    }
    if (!r.completo) {
        if (nueva.isOpen()) nueva.close();
        if (!temporal.empty()) borrar(temporal);
    }
    return r;
}

} // namespace vorlan::yearchange
