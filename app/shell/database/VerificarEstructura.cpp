#include "database/VerificarEstructura.h"
#include "database/CreacionBase.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/CentrosCosto.h"
#include "common/ControlErrores.h"
#include "common/clsCadenas.h"
#include "database/ClavePortal.h"
#include "database/Copia.h"
#include "database/Interno.h"
#include "database/TablasEmpresa.h"
#include "db/text.h"
#include "ZQ0ARCDB/Archivodb.h"

namespace vorlan::shell {

using namespace interno;

namespace {

bool empiezaCon(const std::string& texto, std::string_view prefijo) {
    return texto.compare(0, prefijo.size(), prefijo) == 0;
}

class Verificacion {
public:
    Verificacion(plugins::Archivodb& gestor, db::Database& modelos, db::Database& empresa,
                 const NivelesEmpresa& niveles, std::string_view ano, std::string_view mes, const AvanceMeses& avance)
        : m_(modelos), e_(empresa), g_(gestor), niveles_(niveles), nombres_(nombresTablas(ano, mes)), ano_(ano),
          mes_(mes), largo_(niveles.LongitudCuenta), avance_(avance) {}

    void ejecutar();

private:
    const std::string& t(int indice) const { return nombres_.archivos[static_cast<std::size_t>(indice)]; }

    // A step that failed after its failure was shown: undone, and the run goes on.
    struct PasoFallido {};

    // One step: all or nothing on the company database. The write lock is taken only when the
    // step finds something to write: a step that finds nothing waits for no other workstation.
    void paso(const std::function<void()>& f) {
        auto tr = e_.transactionOnFirstWrite();
        try {
            f();
        } catch (const PasoFallido&) {
            tr.rollback();
            return;
        } catch (const db::DbError& ex) {
            // A table of the step whose creation failed (and was reported) is missing. A lock
            // conflict goes to the run's retry rule.
            if (ex.code() != db::jet::TableNotFound) throw;
            tr.rollback();
            return;
        }
        tr.commit();
    }
    // Creates `tabla` from the model `modelo` unless it exists (the manager reports a failure);
    // an existing table is brought up to its model. True when the table exists.
    bool crear(const std::string& modelo, const std::string& tabla) {
        if (g_.CopyStructCTB(m_, e_, modelo, tabla, true, largo_) != -1) return false;
        actualizar(modelo, tabla);
        return true;
    }
    void actualizar(const std::string& modelo, const std::string& tabla);
    // Copies all rows of the template into the table when the table is empty. A failed copy
    // (shown by the manager) fails the step.
    void sembrar(const std::string& plantilla, const std::string& tabla) {
        if (contar(tabla) != 0) return;
        if (!g_.CopyFileEmpty(m_, e_, plantilla, tabla, false)) throw PasoFallido{};
    }
    // Creates the table, then seeds it from the same model. The table is created outside the
    // seed's step: a seed that fails is undone, the created table stays.
    void crearYSembrar(const std::string& modelo, const std::string& tabla) {
        if (crear(modelo, tabla)) paso([&] { sembrar(modelo, tabla); });
    }
    // The same for a table whose rows the user may remove on purpose: seeded only when it is made.
    void crearYSembrarSiNueva(const std::string& modelo, const std::string& tabla) {
        if (e_.hasTable(tabla)) crear(modelo, tabla);
        else crearYSembrar(modelo, tabla);
    }
    // Copies the template rows of a kind of the code table whose code the table lacks. A failure
    // is shown and fails the step.
    void completar(const std::string& plantilla, const std::string& tabla, const std::string& prefijo) {
        copiaMostrada(plantilla, [&] {
            completarFilas(m_, plantilla, e_, tabla, {"Prefijo", "Codigo"}, "Prefijo = ?1", {db::Value(prefijo)});
        });
    }
    // Copies the template rows meeting the condition (values bound); only into an empty table
    // when `soloSiVacia`. A failure is shown and the run goes on.
    void copiar(const std::string& plantilla, const std::string& tabla, const std::string& condicion,
                const std::vector<db::Value>& valores, bool soloSiVacia) {
        copiaMostrada(plantilla, [&] { copiarFilas(m_, plantilla, e_, tabla, condicion, valores, soloSiVacia); });
    }
    // Runs a copy from a template; its failure is shown and fails the step.
    static void copiaMostrada(const std::string& plantilla, const std::function<void()>& copia) {
        try {
            copia();
        } catch (const db::DbError& ex) {
            if (db::jet::isLockConflict(ex.code())) throw;   // waited out by the run's retry rule
            ui::showMessage(std::string(ex.what()) + "\n" + plantilla, "Error en CopyFileParcial", ui::Icon::Critical);
            throw PasoFallido{};
        } catch (const std::exception& ex) {
            ui::showMessage(std::string(ex.what()) + "\n" + plantilla, "Error en CopyFileParcial", ui::Icon::Critical);
            throw PasoFallido{};
        }
    }
    std::int64_t contar(const std::string& tabla, const std::string& condicion = {},
                        const std::vector<db::Value>& valores = {}) {
        std::string sql = "SELECT COUNT(*) FROM " + db::quoteName(tabla);
        if (!condicion.empty()) sql += " WHERE " + condicion;
        auto st = e_.prepare(sql);
        st.bindAll(valores);
        return st.step() ? st.columnInt(0) : 0;
    }

    void sembrarVouchers();
    void sembrarPlan();
    void completarReportes();
    void completarTitulos();
    void actualizarMeses();

    db::Database& m_;
    db::Database& e_;
    plugins::Archivodb& g_;
    const NivelesEmpresa& niveles_;
    const NombresTablas nombres_;
    const std::string ano_;
    const std::string mes_;
    int largo_ = 0;
    const AvanceMeses& avance_;
};

// Voucher types and their entry lines, for the level strings that the templates are made for.
void Verificacion::sembrarVouchers() {
    const std::string& niveles = niveles_.Niveles;
    if (!empiezaCon(niveles, "2111")) return;   // "21112" begins with "2111" as well
    paso([&] {
        if (contar(t(tabla::MVo)) != 0) return;
        sembrar("MVouchersEmpresarial", t(tabla::MVo));
        // Entry-line accounts padded with blanks to the account length.
        e_.execute("UPDATE " + db::quoteName(t(tabla::MVo)) +
                       " SET Cuenta = printf('%-!*s', ?1, trim(Cuenta)) WHERE Cuenta IS NOT NULL",
                   {db::Value(largo_)});
        sembrar("VouchersEmpresarial", t(tabla::Vo));
    });
}

// The chart of accounts and its destination lines, chosen by the level string.
void Verificacion::sembrarPlan() {
    const std::string& niveles = niveles_.Niveles;
    paso([&] {
        if (contar(t(tabla::Pl)) != 0) return;
        int longitudMaxima = 2;   // "Longitud <= n"; 0 = every row
        bool destinos = false;
        int ultimoNivel = 0;      // length of the accounts that become the last level
        if (empiezaCon(niveles, "21112")) {
            longitudMaxima = 0;
            destinos = true;
        } else if (empiezaCon(niveles, "2111")) {
            longitudMaxima = 5;
            destinos = true;
            if (niveles.size() == 4) ultimoNivel = 5;
        } else if (empiezaCon(niveles, "211")) {
            longitudMaxima = 4;
            if (niveles.size() == 3) ultimoNivel = 4;
        } else if (empiezaCon(niveles, "21")) {
            longitudMaxima = 3;
        }
        if (longitudMaxima == 0) sembrar("PlanEmpresarial", t(tabla::Pl));
        else copiar("PlanEmpresarial", t(tabla::Pl), "Longitud <= ?1", {db::Value(longitudMaxima)}, true);
        if (destinos) sembrar("MPlanEmpresarial", t(tabla::MPl));
        if (ultimoNivel != 0) {
            // The template's accounts of that length are the plan's last level: they take
            // movements, so they are analysis accounts. Does not stop the run.
            try {
                auto sp = e_.transaction();
                e_.execute("UPDATE " + db::quoteName(t(tabla::Pl)) + " SET Analisis = 1 WHERE length(trim(Cuenta)) = ?1",
                           {db::Value(ultimoNivel)});
                sp.commit();
            } catch (const std::exception&) {
            }
        }
    });
}

// Account lists and column order of the registers: the rows of each report code that has none.
// Each code is copied on its own: a code whose rows cannot be copied is reported and the other
// codes are still completed.
void Verificacion::completarReportes() {
    const std::pair<const char*, const char*> tablas[] = {{"CuentasEmpresarial", "CueReporte"},
                                                          {"OrdReporte", "OrdReporte"}};
    for (const auto& par : tablas) {
        const std::string plantilla = par.first, tabla = par.second;
        if (!crear(tabla, tabla)) continue;
        for (int n = 1; n <= 15; ++n) {
            const std::string c = common::clsCadenas::PadLeft(std::to_string(n), 2, "0");
            paso([&] {
                if (contar(tabla, "Codigo = ?1", {db::Value(c)}) == 0)
                    copiar(plantilla, tabla, "Codigo = ?1", {db::Value(c)}, false);
            });
        }
    }
}

// Title rows of the registers: seven per report code, ORDEN 0 to 6.
void Verificacion::completarTitulos() {
    if (!crear("TitReporte", "TitReporte")) return;
    paso([&] { sembrar("TitReporte", "TitReporte"); });
    // One step per code: the replacement of code "06" deletes its rows only together with the
    // copy of the model's.
    for (int n = 1; n <= 15; ++n) {
        const std::string c = common::clsCadenas::PadLeft(std::to_string(n), 2, "0");
        paso([&] {
            const std::int64_t k = contar("TitReporte", "Codigo = ?1", {db::Value(c)});
            if (k == 0) {
                copiar("TitReporte", "TitReporte", "Codigo = ?1", {db::Value(c)}, false);
            } else if (c == "06" && k == 2) {
                // An old layout of code "06": replaced by the model's rows.
                e_.execute("DELETE FROM TitReporte WHERE Codigo = ?1", {db::Value(c)});
                copiar("TitReporte", "TitReporte", "Codigo = ?1", {db::Value(c)}, false);
            } else if (k < 7) {
                auto& ins = e_.cached("INSERT INTO TitReporte (Codigo, ORDEN) VALUES (?1, ?2)");
                for (std::int64_t j = k + 1; j <= 7; ++j) {
                    ins.bindAll({db::Value(c), db::Value(static_cast<long long>(j - 1))});
                    ins.run();
                    ins.reset();
                }
            }
        });
    }
}

// An existing table gains the model's columns it lacks, with the model's type, size, collation
// and default (its rows read the default), at the end in the model's order; and it loses the
// indexes that the model no longer has and that add no access path. One transaction per table:
// a failure is reported, the table stays as it was and the run goes on.
void Verificacion::actualizar(const std::string& modelo, const std::string& tabla) {
    try {
        const db::TableDef debe = g_.EstructuraCTB(m_, modelo, tabla, largo_);
        const db::TableDef es = e_.tableDef(tabla);
        std::vector<const db::FieldDef*> faltan;
        for (const auto& f : debe.fields)
            if (!es.field(f.name)) faltan.push_back(&f);
        std::vector<db::IndexDef> sobran;
        for (auto& ix : e_.redundantIndexes(tabla)) {
            const bool enModelo = std::any_of(debe.indexes.begin(), debe.indexes.end(), [&](const db::IndexDef& m) {
                return db::text::equalsNoCase(m.name, ix.name);
            });
            if (!enModelo) sobran.push_back(std::move(ix));
        }
        // An index the table holds under a name of the model's but on other columns (a file made
        // before the model's index grew) is made again as the model has it. A unique one is left
        // for the re-indexer, which first lists the rows that would refuse it.
        std::vector<std::pair<db::IndexDef, const db::IndexDef*>> otras;   // as it is, as the model has it
        for (const db::IndexDef& m : debe.indexes) {
            if (m.unique || m.primary) continue;
            for (const db::IndexDef& ix : es.indexes)
                if (db::text::equalsNoCase(ix.name, m.name) && !ix.unique && !ix.primary && !db::sameIndexColumns(ix, m))
                    otras.emplace_back(ix, &m);
        }
        if (faltan.empty() && sobran.empty() && otras.empty()) return;
        auto tr = e_.transaction();
        for (const db::FieldDef* f : faltan) e_.addColumn(es.name, *f);
        for (const auto& ix : sobran) e_.dropIndex(es.name, ix);
        for (const auto& [ix, m] : otras) {
            e_.dropIndex(es.name, ix);
            e_.createIndex(es.name, *m);
        }
        tr.commit();
    } catch (const db::DbError& ex) {
        if (db::jet::isLockConflict(ex.code())) throw;   // waited out by the run's retry rule
        ui::showMessage("No se pudo actualizar la estructura de la tabla " + tabla + ".\n" + ex.what(), "Error",
                        ui::Icon::Critical);
    } catch (const std::exception& ex) {
        ui::showMessage("No se pudo actualizar la estructura de la tabla " + tabla + ".\n" + ex.what(), "Error",
                        ui::Icon::Critical);
    }
}

// Every month table of the year that exists, up to the closing period, follows its model.
// The progress goes from table to table: a month whose journal index is made again takes a while.
void Verificacion::actualizarMeses() {
    std::vector<std::pair<std::string, const char*>> meses;   // table, model
    for (const auto& [prefijo, modelo] : {std::pair{"Tr", "xCtbTra"}, std::pair{"MTr", "xCtbMTra"}})
        for (int p = 1; p <= 14; ++p) {
            std::string tabla = prefijo + common::clsCadenas::PadLeft(std::to_string(p), 2, "0") + ano_;
            if (e_.hasTable(tabla)) meses.emplace_back(std::move(tabla), modelo);
        }
    const int total = static_cast<int>(meses.size());
    for (int i = 0; i < total; ++i) {
        actualizar(meses[static_cast<std::size_t>(i)].second, meses[static_cast<std::size_t>(i)].first);
        if (avance_) avance_(i + 1, total);
    }
}

// Tables are created and seeded in a fixed order; each table is created only when missing and
// seeded only when empty, so a complete database costs one count per seeded table.
void Verificacion::ejecutar() {
    // The tables the file has, read first: a table that exists is then known without reading the
    // file again (a read the structure copy would report instead of waiting for it).
    g_.LoadDbFiles(e_);
    crear("xCtbEmp", "xCtbEmp");
    g_.LoadDbFiles(e_);
    crear("xCtbAgrupacion", t(tabla::Ag));
    crear("xCtbPre", t(tabla::Pr));
    crear("xCtbPre", t(tabla::El));
    crearYSembrar("xCtbDif", t(tabla::Di));
    for (const char* nombre : {"ForIngyEgr", "xCtbRatios", "xCtbVariables", "xCtbCtas_Variable", "xCtbEstFin",
                               "xCtbMEstFin", "xCtbCtas_Estados", "xCtbVariables_EstFin"})
        crearYSembrar(nombre, nombre);
    crear("xCtbImptr", "xCtbImptr");
    crearYSembrar("xCtbFlujo", "xCtbFlujo");
    crear("xCtbVou", t(tabla::Vo));
    crear("xCtbMVou", t(tabla::MVo));
    sembrarVouchers();
    crear("xCtbSal", t(tabla::Sa));
    crear("xCtbSal", t(tabla::Ex));
    crearYSembrar("xCtbDoc", t(tabla::Do));
    crear("xCtbAux", t(tabla::Au));
    crear("xCtbMAux2", t(tabla::M2Au));
    crear("xCtbBan", t(tabla::Ba));
    // Exchange rates from 1 January of the previous year on.
    if (crear("xCtbCam", t(tabla::Ca))) paso([&] {
        const std::string desde = std::to_string(std::stoi(ano_) - 1) + "-01-01";
        copiar("xCtbCam", t(tabla::Ca), "Fecha >= ?1", {db::Value(desde)}, true);
    });
    crear("xCtbNum", t(tabla::SN));
    crear("xCtbNum", t(tabla::SE));
    crearYSembrar("xCtbGrupos", "xCtbGrupos");
    // Code tables, with the reserved group row "VR999999".
    if (crear("xCtbGroup", t(tabla::Gr))) {
        paso([&] { sembrar("xCtbGroup", t(tabla::Gr)); });
        // The published lists a company made before they shipped lacks: each code of the model
        // that the kind does not hold; a code the user changed or added stays as it is.
        for (const char* prefijo : {"PA"}) paso([&] { completar("xCtbGroup", t(tabla::Gr), prefijo); });
        paso([&] {
            if (contar(t(tabla::Gr), "PrefijoCodigo = ?1", {db::Value("VR999999")}) == 0)
                e_.execute("INSERT INTO " + db::quoteName(t(tabla::Gr)) +
                               " (Prefijo, Codigo, PrefijoCodigo, Nombre) VALUES (?1, ?2, ?3, ?4)",
                           {db::Value("VR"), db::Value("999999"), db::Value("VR999999"), db::Value("00000000000000")});
        });
    }
    // Month tables of every period up to the processing period.
    paso([&] {
        g_.IsFileCompletedCTB("Tr", "xCtbTra", mes_, ano_, largo_, m_, e_);
        g_.IsFileCompletedCTB("MTr", "xCtbMTra", mes_, ano_, largo_, m_, e_);
    });
    actualizarMeses();
    // The sums of the cost-centre lines that the statements read. Without them a statement reads
    // the journal itself, so a file another workstation holds, or one opened to be read only,
    // just waits for a later opening.
    try {
        common::MantenerParCentroCosto(e_, ano_);
    } catch (const db::DbError& ex) {
        if (!db::jet::isLockConflict(ex.code()) && ex.code() != db::jet::ReadOnly) throw;
    }
    crear("xCtbAct", t(tabla::Ac));
    crear("xCtbPla", t(tabla::Pl));
    crear("xCtbMPla", t(tabla::MPl));
    if (crear("xCtbComercial", "xCtbBalance")) paso([&] { sembrar("xCtbComercial", "xCtbBalance"); });
    sembrarPlan();
    crearYSembrar("xCtbCtasCierre", "xCtbCtasCierre");
    completarReportes();
    completarTitulos();
    // Profit and loss designs "001" and "002", each when missing.
    if (crear("Formatos", "Formatos"))
        for (const char* c : {"001", "002"})
            paso([&] {
                if (contar("Formatos", "Codigo = ?1", {db::Value(c)}) == 0)
                    copiar("Formatos", "Formatos", "Codigo = ?1", {db::Value(c)}, false);
            });
    for (const char* nombre : {"xCtbCierres", "xCtbPas", "xCtbPa1", "xCtbLibroInv"}) crearYSembrar(nombre, nombre);
    // The equity statement's layout: a layout the user emptied stays empty.
    for (const char* nombre : {"PatCue", "PatTit"}) crearYSembrarSiNueva(nombre, nombre);
    for (const char* nombre : {"PatNom", "xCtbCapital"}) crearYSembrar(nombre, nombre);
    crear("xComplete", "xComplete");
    crear("xCtbSAct", t(tabla::AN));
    crear("xCtbSAct", t(tabla::AE));
    crearYSembrar("xCtbDestino", "xCtbDestino");
    g_.DowndbFiles();
}

// The month lock of the session's period.
void leerBloqueo(Sesion& s, db::Database& e) {
    const int mes = std::stoi(s.MesProceso);
    const std::string columna = common::clsCadenas::NombreMes(mes - 1);
    auto st = e.prepare("SELECT " + db::quoteName(columna) + " FROM xCtbCierres WHERE " + db::quoteName("Año") +
                        " = ?1");
    st.bind(1, s.AnoProceso);
    s.MesBloqueado = st.step() ? static_cast<std::int16_t>(common::clsCadenas::LeerCampo(st, 0).toInt()) : 0;
}

// The level strings of the company row into the session, with the tax-portal credentials.
void leerEmpresa(Sesion& s, db::Database& e) {
    auto& n = s.NivelesCuenta;
    n = LeerNivelesBase(e);
    try {
        leerCredencialesPortal(s, e);
    } catch (const std::runtime_error& ex) {
        // The installation key cannot be read or the stored value does not decrypt: the company
        // opens without portal credentials.
        if (dynamic_cast<const db::DbError*>(&ex)) throw;
        MsgError(ex.what());
    }
}

} // namespace

NivelesEmpresa LeerNivelesBase(db::Database& base) {
    auto fila = base.prepare("SELECT Niveles, INiveles, ENiveles FROM xCtbEmp ORDER BY rowid LIMIT 1");
    if (!fila.step()) throw std::runtime_error("No se encuentra el registro de la empresa en xCtbEmp");
    auto campo = [&](int i) { return db::text::trim(common::clsCadenas::LeerCampo(fila, i).toText()); };
    return NivelesEmpresa::Desde(campo(0), campo(1), campo(2));
}

void VerificarEstructuraBase(plugins::Archivodb& gestor, db::Database& modelos, db::Database& empresa,
                             const NivelesEmpresa& niveles, std::string_view ano, std::string_view mes,
                             const AvanceMeses& avance) {
    // Another workstation holding the file is waited for under the lock rule, reads and writes
    // alike; the run is made again from its start, which finds done what was done.
    app::ReintentoPorBloqueo regla;
    regla.ejecutar([&] {
        plugins::Archivodb::BloqueosAlLlamador esperados(gestor);
        try {
            Verificacion v(gestor, modelos, empresa, niveles, ano, mes, avance);
            v.ejecutar();
        } catch (...) {
            gestor.DowndbFiles();
            throw;
        }
    });
}

void VerificarEstructura(Sesion& s, db::Database& modelos, db::Database& empresa, const AvanceMeses& avance) {
    CursorOcupado cursor(s);
    try {
        InitTableNames(s);
        estado(s, 1, 2);
        if (!empresa.isOpen()) return;
        app::ReintentoPorBloqueo regla;
        regla.ejecutar([&] { leerEmpresa(s, empresa); });
        try {
            VerificarEstructuraBase(*s.GestorBases, modelos, empresa, s.NivelesCuenta, s.AnoProceso, s.MesProceso, avance);
        } catch (const app::BloqueoAbandonado&) {
            // The user chose not to wait for the workstation that holds the file: it opens as it
            // is, and what it lacks is made at a later opening.
        }
        menus(s, true);
        estado(s, 1, 1);
        regla.ejecutar([&] { leerBloqueo(s, empresa); });
        estado(s, 3, 2);
    } catch (const std::exception& e) {
        s.GestorBases->DowndbFiles();
        // Nothing more when the user chose not to wait for another workstation: the question said it.
        app::MostrarError(e);
    }
}

} // namespace vorlan::shell
