// Copy, cut, paste and replace of list rows between companies.
#include <QApplication>
#include <algorithm>
#include <QClipboard>
#include <set>

#include "ZQ0ARCDB/Archivodb.h"
#include "common/ControlErrores.h"
#include "common/Formularios.h"
#include "common/Mensajes.h"
#include "db/text.h"
#include "db/adjunta.h"
#include "listgrid/Portapapeles.h"
#include "listgrid/clsTDBGridOLE6.h"
#include "host/Herramientas.h"

namespace vorlan::app {
namespace {

namespace fs = std::filesystem;

// The schema name picks the database: "main" for the connection's own file, or the alias of one
// attached to it, which must still be attached during the call.
std::vector<std::string> columnasDe(db::Database& base, const std::string& tabla, const char* esquema) {
    std::vector<std::string> r;
    for (const auto& f : base.tableDef(tabla, esquema).fields) r.push_back(f.name);
    return r;
}

// The columns of the target that the clipboard table also has, without the counters.
std::vector<std::string> columnasComunes(db::Database& base, const std::string& destino, const std::string& origen,
                                         const char* esquemaOrigen) {
    // Keeps the target's order and spelling and compares without case. With target columns IdReg,
    // Cuenta, Nombre and clipboard columns cuenta, Nombre, Extra the result is Cuenta, Nombre:
    // IdReg is a counter and Extra has no place to go.
    std::vector<std::string> r;
    auto delOrigen = columnasDe(base, origen, esquemaOrigen);
    for (const auto& c : columnasDe(base, destino, "main")) {
        if (db::text::equalsNoCase(c, "IdReg") || db::text::equalsNoCase(c, "Registro")) continue;
        for (const auto& o : delOrigen)
            if (db::text::equalsNoCase(o, c)) {
                r.push_back(c);
                break;
            }
    }
    return r;
}

// Joins the quoted names with ", " and puts the prefix before each; an empty vector gives an empty
// string, so callers that add their own comma must look at that case themselves.
std::string listaColumnas(const std::vector<std::string>& columnas, const std::string& prefijo = {}) {
    std::string r;
    for (const auto& c : columnas) r += (r.empty() ? "" : ", ") + prefijo + db::quoteName(c);
    return r;
}

// A detail table is named after its main table with an M in front; copy, paste and the cut's
// delete all find the lines through this rule.
std::string detalleDe(const std::string& tabla) { return "M" + tabla; }

// Creates an empty copy of a table's columns (no index) in the work database.
void crearCopiaVacia(db::Database& trabajo, const std::string& origen, const std::string& destino) {
    // Reads the definition through the alias "origen", so the company database must be attached
    // under that name before the call.
    db::TableDef def = trabajo.tableDef(origen, "origen");
    def.name = destino;
    def.indexes.clear();
    trabajo.createTable(def);
}

// The clipboard text of the last cut, for the whole program: the rows may be pasted in the list
// window of another company, after the window that cut them has closed.
std::string& textoCortado() {
    // Built on the first call and kept until the program ends, so it does not depend on the life
    // of a grid manager.
    static std::string t;
    return t;
}

void mostrarError(const std::exception& e) {
    // A lock conflict the user declined to retry was told by its question.
    if (!dynamic_cast<const BloqueoAbandonado*>(&e)) MsgError(e.what());
}

} // namespace

// The destination accounts (code, name) that the lines of the clipboard's accounts point at and
// that neither this chart nor the clipboard holds; only the accounts this chart lacks are pasted,
// so only their lines count.
static std::vector<std::pair<std::string, std::string>> DestinosFaltantes(db::Database& base, const TextoPortapapeles& t,
                                                                          const std::string& plan, const std::string& clave) {
    // The clipboard's work database is attached only for the length of this function. A copy
    // without one of its two tables has no destination lines to check and gives an empty list.
    std::vector<std::pair<std::string, std::string>> r;
    db::Adjunta clipboard(base, t.baseTrabajo, "portapapeles", clave);
    if (!base.hasTable(t.tablaA, "portapapeles") || !base.hasTable(t.tablaB, "portapapeles")) return r;
    const std::string A = "portapapeles." + db::quoteName(t.tablaA), B = "portapapeles." + db::quoteName(t.tablaB);
    const std::string P = "main." + db::quoteName(plan);
    const bool conNombre = base.tableDef(t.tablaB, "portapapeles").field("Nombre") != nullptr;
    // Example: the clipboard holds accounts 101 and 102, the chart already has 102, and the lines
    // of 101 point at 601 and 602. If the chart has 602, only 601 is returned; the lines of 102
    // are ignored because that account will not be pasted. GROUP BY gives one row per missing
    // account however many lines name it, and MAX picks one name among them.
    auto st = base.prepare("SELECT b.Cuenta, " + std::string(conNombre ? "MAX(b.Nombre)" : "''") + " FROM " + B +
                           " AS b WHERE b.Cuenta_Generadora IN (SELECT Cuenta FROM " + A + ") AND NOT EXISTS (SELECT 1 FROM " +
                           P + " AS p WHERE p.Cuenta = b.Cuenta_Generadora) AND NOT EXISTS (SELECT 1 FROM " + P +
                           " AS p WHERE p.Cuenta = b.Cuenta) AND NOT EXISTS (SELECT 1 FROM " + A +
                           " AS a WHERE a.Cuenta = b.Cuenta) GROUP BY b.Cuenta ORDER BY b.Cuenta");
    while (st.step()) r.emplace_back(db::text::trim(st.columnText(0)), db::text::trim(st.columnText(1)));
    return r;
}

// ---- copy -------------------------------------------------------------------------------------

void clsTDBGridOLE6::CopiarButton() {
    // An earlier cut is forgotten before anything can fail. Otherwise a later paste could take
    // these rows for cut ones and delete them from their source.
    swCortado_ = false;
    textoCortado().clear();
    CursorEspera espera(s_.PilaCursor[0].get());
    QClipboard* clip = QApplication::clipboard();
    if (clip) clip->clear();
    std::string tabla = tablaDestino();
    const RegistroLista& r = Registro();
    try {
        // The checks throw inside the try so that each refusal ends in the same handler, which
        // empties the clipboard and shows the message.
        if (tablaA_.empty() || !s_.BaseTrabajo.isOpen() || !s_.BaseEmpresa.isOpen())
            throw std::runtime_error("No se puede copiar: la base de trabajo de la empresa no está abierta.");
        if (db::text::equalsNoCase(nombreHost(), "Transacciones"))
            throw std::runtime_error("Los vouchers se copian y pegan desde la ventana de vouchers, que los numera y "
                                     "actualiza sus saldos; desde esta lista no se pueden copiar.");
        if (!db::isValidName(r.CampoClave) || !db::isValidName(tabla))
            throw std::runtime_error("La lista no tiene un campo clave válido para copiar.");
        // Only the kinds "Pl" and "Vo" carry detail lines, tied to their main row by
        // Cuenta_Generadora or Codigo.
        std::string tipo = TipoDeTabla(tabla);
        bool conDetalle = tipo == "Pl" || tipo == "Vo";
        std::string enlace = tipo == "Pl" ? "Cuenta_Generadora" : "Codigo";

        // The keys of the chosen rows, in the grid's selection order.
        std::vector<db::Value> claves;
        bool todo = false;
        // Three cases follow: a selection made by select-all copies the whole table, another
        // selection copies its rows, and with no selection the current row is copied. The
        // select-all flag alone is not enough; without selected rows it falls through to the
        // current row.
        const std::vector<int> seleccion = grid_ ? grid_->SelBookmarks() : std::vector<int>{};
        int columna = grid_ ? grid_->ColumnIndex(r.CampoClave) : -1;
        if (columna < 0) columna = 0;
        auto claveDe = [&](int fila) { return DataArray->Value(fila, columna); };
        if (!seleccion.empty() && r.ModoSeleccion != 0) todo = true;
        else if (!seleccion.empty())
            for (int f : seleccion) {
                // A bookmark past the last loaded row has no key to read and is passed over.
                if (f < DataArray->Count(1)) claves.push_back(claveDe(f));
            }
        else if (grid_ && grid_->Bookmark() >= 0 && grid_->Bookmark() < DataArray->Count(1))
            claves.push_back(claveDe(grid_->Bookmark()));
        if (!todo && claves.empty()) throw std::runtime_error("No hay filas para copiar.");

        ReintentoPorBloqueo reintento;
        // A retry runs the whole body again; it drops and rebuilds both tables, so nothing from
        // the earlier attempt is counted on.
        reintento.ejecutar([&] {
            // Declared before the transaction and therefore destroyed after it, so the attached
            // database outlives the work that reads from it.
            db::Adjunta origen(s_.BaseTrabajo, s_.BaseEmpresa.path(), "origen", s_.ClaveBase);
            auto tx = s_.BaseTrabajo.transaction();
            // Both tables are dropped even when this kind has no detail. A tablaB_ left by an
            // earlier copy would otherwise be taken for this copy's lines, since the paste only
            // asks whether the table exists.
            for (const std::string& t : {tablaA_, tablaB_})
                if (s_.BaseTrabajo.hasTable(t)) s_.BaseTrabajo.dropTable(t);
            crearCopiaVacia(s_.BaseTrabajo, tabla, tablaA_);
            auto cols = listaColumnas(columnasDe(s_.BaseTrabajo, tabla, "origen"));
            // The same column list stands on both sides of the INSERT, so values are matched by
            // name and not by position.
            std::string insertar = "INSERT INTO main." + db::quoteName(tablaA_) + " (" + cols + ") SELECT " + cols +
                                   " FROM origen." + db::quoteName(tabla);
            std::string detalle, colsDetalle, insertarDetalle;
            if (conDetalle) {
                detalle = detalleDe(tabla);
                crearCopiaVacia(s_.BaseTrabajo, detalle, tablaB_);
                colsDetalle = listaColumnas(columnasDe(s_.BaseTrabajo, detalle, "origen"));
                insertarDetalle = "INSERT INTO main." + db::quoteName(tablaB_) + " (" + colsDetalle + ") SELECT " +
                                  colsDetalle + " FROM origen." + db::quoteName(detalle);
            }
            if (todo) {
                s_.BaseTrabajo.execute(insertar);
                if (conDetalle) s_.BaseTrabajo.execute(insertarDetalle);
            } else {
                // One statement for the rows and one for their lines are bound again for each key.
                // The rows go in following the selection, and the paste later reads them back by
                // rowid in that order.
                auto& a = s_.BaseTrabajo.cached(insertar + " WHERE " + db::quoteName(r.CampoClave) + " = ?");
                db::Statement* d = conDetalle ? &s_.BaseTrabajo.cached(insertarDetalle + " WHERE " +
                                                                         db::quoteName(enlace) + " = ?")
                                              : nullptr;
                std::int64_t n = 0;
                for (const auto& c : claves) {
                    a.bind(1, c).run();
                    if (d) d->bind(1, c).run();
                    progreso(++n, static_cast<std::int64_t>(claves.size()));
                }
            }
            tx.commit();
        });
        // The text is set only after the commit, so it does not announce tables that were not
        // written. It describes the copy; the rows themselves stay in tablaA_ and tablaB_.
        if (clip) clip->setText(QString::fromStdString(ComponerPortapapeles(s_, tabla, tablaA_, tablaB_)));
        if (h_) {
            h_->setEnabled("edPegar", true);
            h_->setEnabled("edReemplazar", true);
        }
    } catch (const std::exception& e) {
        // Nothing half-made stays behind: the clipboard is left empty.
        if (clip) clip->clear();
        mostrarError(e);
    }
    estado(1);
}

// A cut is a copy with a mark; no row leaves the source here, the paste deletes them. CopiarButton
// empties the clipboard when it fails, so text left in it means the copy succeeded and may be
// marked.
void clsTDBGridOLE6::CortarButton() {
    CopiarButton();
    QClipboard* clip = QApplication::clipboard();
    swCortado_ = clip && !clip->text().isEmpty();
    if (swCortado_) textoCortado() = clip->text().toStdString();
}

// ---- paste ------------------------------------------------------------------------------------

void clsTDBGridOLE6::PegarButton() {
    // The paste first settles every question and refusal, then does all its writing in one
    // transaction, and last reloads the grid. A blocked month stops it before the clipboard is
    // read.
    if (s_.MesBloqueado == 1) {
        ShowStandardMessage(7);
        return;
    }
    QClipboard* clip = QApplication::clipboard();
    std::string texto = clip ? clip->text().toStdString() : std::string();
    // Text with no tab, or with a tab as its first character, is ignored without a message; other
    // text goes on to the checks, which do tell the user why it is refused.
    auto pos = texto.find('\t');
    if (texto.empty() || pos == std::string::npos || pos == 0) return;   // not ours at all
    std::string destino = tablaDestino();
    auto partes = PartirPortapapeles(texto);
    // Each check below runs only while error is empty, so the first reason found is the one shown,
    // and partes is dereferenced only when the text could be split.
    std::string error = partes ? ValidarPortapapeles(s_, *partes)
                               : std::string("El portapapeles no contiene filas copiadas en este programa.");
    if (error.empty() && !db::text::equalsNoCase(TipoDeTabla(partes->tablaOrigen), TipoDeTabla(destino)))
        error = "Las filas del portapapeles son de otra clase de tabla y no se pueden pegar en esta lista.";
    if (error.empty() && (db::text::equalsNoCase(nombreHost(), "Transacciones") || rs_.EsConsulta()))
        error = "Los vouchers se copian y pegan desde la ventana de vouchers, que los numera y actualiza sus saldos; "
                "en esta lista no se pueden pegar.";
    // The window that cut knows it by its own flag; any other window knows it because the
    // clipboard text equals the text kept at the last cut.
    const bool cortado = swCortado_ || (!textoCortado().empty() && texto == textoCortado());
    if (error.empty() && cortado && fs::equivalent(partes->baseOrigen, base_->path()) &&
        db::text::equalsNoCase(partes->tablaOrigen, destino))
        error = "Las filas cortadas no se pueden pegar en la misma tabla de donde se cortaron.";
    if (error.empty() && !base_) error = "La lista no tiene base de datos.";
    if (!error.empty()) {
        MsgError(error);
        return;
    }
    const RegistroLista& r = Registro();
    std::string tipo = TipoDeTabla(destino);
    bool todo = r.ModoSeleccion != 0;
    // Accounts pasted row by row bring destination lines: the accounts those lines point at must
    // be in this chart. The user chooses to create the missing ones, or nothing is pasted.
    std::vector<std::pair<std::string, std::string>> faltantes;
    // The search for missing accounts and the question come before the paste's transaction opens,
    // so no write is pending while the user decides.
    if (tipo == "Pl") {
        try {
            faltantes = DestinosFaltantes(*base_, *partes, destino, s_.ClaveBase);
        } catch (const std::exception& e) {
            mostrarError(e);
            return;
        }
        if (!faltantes.empty()) {
            std::string lista;
            // Shows at most 20 accounts: with 25 missing, the message lists 20 and a line of dots,
            // but all 25 are handed on for creation.
            for (std::size_t i = 0; i < faltantes.size() && i < 20; ++i) lista += "\n" + faltantes[i].first;
            if (faltantes.size() > 20) lista += "\n...";
            if (!MsgQuestion("Las líneas de destino de las cuentas copiadas apuntan a cuentas que no existen en el Plan "
                             "de Cuentas:" + lista + "\n¿ Desea crearlas ?")) {
                MsgError("No se pegaron las cuentas: sus líneas de destino apuntan a cuentas que no existen en el Plan de "
                         "Cuentas.");
                return;
            }
        }
    }
    CursorEspera espera(s_.PilaCursor[0].get());
    db::Value ultimaClave;
    bool pegado = false;
    std::vector<std::string> conservadas;   // cut rows the source window's delete would refuse
    try {
        if (!db::isValidName(r.CampoClave) || !db::isValidName(destino))
            throw std::runtime_error("La lista no tiene un campo clave válido para pegar.");
        ReintentoPorBloqueo reintento;
        reintento.ejecutar([&] {
            // Set again on each attempt, because a retry must not inherit the result of an attempt
            // that was not committed. agregadas is local to the body for the same reason.
            pegado = false;
            std::vector<db::Value> agregadas;   // source keys of the rows this paste added
            // The attachments are declared before tx and so outlive it. The source database is
            // attached only for a cut, the one case that deletes from it.
            db::Adjunta clipboard(*base_, partes->baseTrabajo, "portapapeles", s_.ClaveBase);
            std::unique_ptr<db::Adjunta> origen;
            if (cortado) origen = std::make_unique<db::Adjunta>(*base_, partes->baseOrigen, "origen", s_.ClaveBase);
            for (const std::string& t : {partes->tablaA})
                if (!base_->hasTable(t, "portapapeles"))
                    throw std::runtime_error("Las filas copiadas ya no están en la base de trabajo. Copie de nuevo.");
            const std::string A = "portapapeles." + db::quoteName(partes->tablaA);
            const std::string B = "portapapeles." + db::quoteName(partes->tablaB);
            // False for a copy made without detail lines; the main rows are then pasted alone.
            const bool hayB = base_->hasTable(partes->tablaB, "portapapeles");
            auto tx = base_->transaction();
            // The missing accounts are created on this connection after the transaction has
            // opened, so they belong to the same unit as the pasted rows. A refusal throws before
            // the commit.
            if (!faltantes.empty() && !(host_ && host_->CrearCuentasDestino(*base_, faltantes)))
                throw std::runtime_error("No se pudieron crear las cuentas de destino: no se pegó nada.");
            auto cols = columnasComunes(*base_, destino, partes->tablaA, "portapapeles");
            const std::string detalle = detalleDe(destino);
            std::int64_t total = 0, n = 0;
            if (auto v = base_->scalar("SELECT COUNT(*) FROM " + A)) total = v->toInt();
            // Copies the lines of one main row and changes only their link. If voucher type 005 is
            // pasted as 012, the lines with Codigo 005 are read and written with Codigo 012. The
            // first placeholder is the new key and the second the old one, hence the order {hacia,
            // desde}; ORDER BY rowid keeps the lines in their copied order.
            auto copiarDetalle = [&](const char* enlace, const db::Value& desde, const db::Value& hacia) {
                if (!hayB || !base_->hasTable(detalle)) return;
                auto colsD = columnasComunes(*base_, detalle, partes->tablaB, "portapapeles");
                std::vector<std::string> sinEnlace;
                for (const auto& c : colsD)
                    if (!db::text::equalsNoCase(c, enlace)) sinEnlace.push_back(c);
                base_->execute("INSERT INTO " + db::quoteName(detalle) + " (" + db::quoteName(enlace) + ", " +
                                   listaColumnas(sinEnlace) + ") SELECT ?, " + listaColumnas(sinEnlace) + " FROM " + B + " WHERE " +
                                   db::quoteName(enlace) + " = ? ORDER BY rowid",
                               {hacia, desde});
            };
            if (todo) {
                // Whole table: only the keys the target lacks come in, with their detail lines.
                const std::string clave = db::quoteName(r.CampoClave);
                // With 101 in the target and 101 and 102 in the clipboard, this selects 102 only.
                // Null keys are left out of the inner list because NOT IN against a list holding a
                // NULL is not true for any row, and nothing would be pasted.
                const std::string faltan = " FROM " + A + " WHERE " + clave + " NOT IN (SELECT " + clave + " FROM " +
                                           db::quoteName(destino) + " WHERE " + clave + " IS NOT NULL)";
                // The lines must go in before the main rows. Once the main rows are inserted the
                // target no longer lacks those keys, the same condition selects nothing, and the
                // lines would be lost.
                if ((tipo == "Pl" || tipo == "Vo") && hayB && base_->hasTable(detalle)) {
                    const std::string enlace = tipo == "Pl" ? "Cuenta_Generadora" : "Codigo";
                    auto colsD = columnasComunes(*base_, detalle, partes->tablaB, "portapapeles");
                    base_->execute("INSERT INTO " + db::quoteName(detalle) + " (" + listaColumnas(colsD) + ") SELECT " +
                                   listaColumnas(colsD) + " FROM " + B + " WHERE " + db::quoteName(enlace) + " IN (SELECT " +
                                   clave + faltan + ") ORDER BY rowid");
                }
                base_->execute("INSERT INTO " + db::quoteName(destino) + " (" + listaColumnas(cols) + ") SELECT " +
                               listaColumnas(cols) + faltan + " ORDER BY rowid");
            } else {
                // The rowid is read along with the key so that the INSERT below takes exactly this
                // row, even if the key appears twice in the clipboard table.
                auto filas = base_->prepare("SELECT rowid, " + db::quoteName(r.CampoClave) + " FROM " + A + " ORDER BY rowid");
                auto& existe = base_->cached("SELECT 1 FROM " + db::quoteName(destino) + " WHERE " +
                                             db::quoteName(r.CampoClave) + " = ?");
                const bool cambios = tipo == "Ca";
                while (filas.step()) {
                    db::Value fila = filas.column(0), clave = filas.column(1);
                    progreso(++n, total);
                    // The statement is reset before each new binding and again after its step,
                    // since a statement that has been stepped cannot take new values until it is
                    // reset.
                    existe.reset();
                    existe.bind(1, clave);
                    bool ocupada = existe.step();
                    existe.reset();
                    db::Value nueva = clave;
                    // A taken key is resolved by kind: a voucher type gets another code, any other
                    // record is skipped. The skipped key is still remembered, so the grid can go
                    // to the existing record.
                    if (ocupada && tipo != "Vo") {
                        ultimaClave = clave;   // the target's record stays as it is
                        continue;
                    }
                    if (ocupada) {
                        // A voucher type whose code is taken gets the lowest free three-digit code.
                        nueva = db::Value();
                        // With 001 and 002 taken and 003 free, the third turn yields "003". Codes
                        // given to earlier rows of this paste count as taken too, because the
                        // lookup runs on the same connection.
                        for (int c = 1; c <= 999 && nueva.isEmpty(); ++c) {
                            char buf[12];
                            std::snprintf(buf, sizeof buf, "%03d", c);
                            existe.bind(1, db::Value(std::string(buf)));
                            if (!existe.step()) nueva = db::Value(std::string(buf));
                            existe.reset();
                        }
                        // With all 999 codes taken the exception leaves before the commit, so the
                        // rows already inserted in this paste are not kept either.
                        if (nueva.isEmpty()) throw std::runtime_error("No quedan códigos libres de tipos de voucher.");
                    }
                    // The key is bound as a value because it may differ from the copied one, so it
                    // has to be left out of the columns taken from the clipboard.
                    std::vector<std::string> sinClave;
                    for (const auto& c : cols)
                        if (!db::text::equalsNoCase(c, r.CampoClave)) sinClave.push_back(c);
                    base_->execute("INSERT INTO " + db::quoteName(destino) + " (" + db::quoteName(r.CampoClave) +
                                       (sinClave.empty() ? "" : ", " + listaColumnas(sinClave)) + ") SELECT ?" +
                                       (sinClave.empty() ? "" : ", " + listaColumnas(sinClave)) + " FROM " + A +
                                       " WHERE rowid = ?",
                                   {nueva, fila});
                    // Read at once, because the detail lines inserted further down would replace
                    // the last inserted id.
                    std::int64_t id = base_->lastInsertId();
                    auto destinoCols = columnasDe(*base_, destino, "main");
                    auto tiene = [&](const char* c) {
                        return std::any_of(destinoCols.begin(), destinoCols.end(),
                                           [&](const std::string& x) { return db::text::equalsNoCase(x, c); });
                    };
                    // Kind "Ca" is stamped in Ingreso, so its Fecha keeps the copied value; the
                    // other kinds have Fecha overwritten with today's date. A table lacking either
                    // the date column or Usuario is not stamped.
                    const char* auditoria = cambios ? "Ingreso" : "Fecha";
                    if (tiene(auditoria) && tiene("Usuario"))
                        base_->execute("UPDATE " + db::quoteName(destino) + " SET " + db::quoteName(auditoria) +
                                           " = ?, Usuario = ? WHERE rowid = ?",
                                       {db::Value(db::Date::today()), db::Value(s_.UsuarioActual), db::Value(id)});
                    // Voucher types bring their entry lines, accounts their destination lines.
                    if (tipo == "Vo") copiarDetalle("Codigo", clave, nueva);
                    // Here clave and nueva are equal: an account whose key was taken has already
                    // been skipped.
                    if (tipo == "Pl") copiarDetalle("Cuenta_Generadora", clave, nueva);
                    // The source key is stored, not the new one, because the cut deletes by it in
                    // the source. For 005 pasted as 012, agregadas holds 005 while ultimaClave
                    // holds 012 for the grid.
                    agregadas.push_back(clave);
                    ultimaClave = nueva;
                    pegado = true;
                }
            }
            // A cut removes from its source only what this paste added, in the same transaction,
            // and not what the window's own delete would refuse there (rows with movements).
            conservadas.clear();
            // The window is asked through a separate read-only connection to the source, and is
            // given only the keys added by this paste. Without a host window nothing is held back.
            if (cortado && pegado && host_) {
                db::Database::Options o;
                o.password = s_.ClaveBase;
                o.readOnly = true;
                db::Database fuente = db::Database::open(partes->baseOrigen, o);
                conservadas = host_->ConservarAlCortar(fuente, partes->tablaOrigen, agregadas);
                const auto queda = [&](const db::Value& k) {
                    return std::any_of(conservadas.begin(), conservadas.end(),
                                       [&](const std::string& c) { return db::text::trim(c) == db::text::trim(k.toText()); });
                };
                // Example: of the cut rows A, B and C the window refuses B. All three are pasted,
                // A and C are deleted from the source, and B remains in both places and is named
                // to the user afterwards.
                agregadas.erase(std::remove_if(agregadas.begin(), agregadas.end(), queda), agregadas.end());
            }
            if (cortado && pegado) {
                auto& borrar = base_->cached("DELETE FROM origen." + db::quoteName(partes->tablaOrigen) + " WHERE " +
                                             db::quoteName(r.CampoClave) + " = ?");
                std::string detalleOrigen = detalleDe(partes->tablaOrigen);
                // Detail lines are deleted only for the two kinds that have them, and only if the
                // source holds the table; for other kinds the statement text below is built but
                // not run.
                bool hayDetalle = (tipo == "Pl" || tipo == "Vo") && base_->hasTable(detalleOrigen, "origen");
                std::string borrarDetalle = "DELETE FROM origen." + db::quoteName(detalleOrigen) + " WHERE " +
                                            (tipo == "Pl" ? "Cuenta_Generadora" : "Codigo") + " = ?";
                for (const auto& k : agregadas) {
                    borrar.bind(1, k).run();
                    if (hayDetalle) base_->execute(borrarDetalle, {k});
                }
            }
            // One commit covers the inserts in this database and the deletes in the attached
            // source, so the cut's removal is not issued apart from its paste.
            tx.commit();
        });
    } catch (const std::exception& e) {
        // The marks of the cut are left as they were, so the user can try the same paste again.
        mostrarError(e);
        estado(1);
        return;
    }
    // The cut is used up. The text stays in the clipboard, but a further paste of it counts as an
    // ordinary copy and deletes nothing.
    if (cortado && pegado) {
        swCortado_ = false;
        textoCortado().clear();
        if (!conservadas.empty()) {
            std::string lista;
            for (std::size_t i = 0; i < conservadas.size() && i < 20; ++i) lista += "\n" + db::text::trim(conservadas[i]);
            if (conservadas.size() > 20) lista += "\n...";
            MsgInformation("Se pegaron las filas, pero estas filas cortadas tienen movimientos y se quedan en su origen:" +
                           lista);
        }
    }
    shell::MarcarTablaModificada(s_, nroArchivo_, -1);
    // The rows are read again before the grid gets the array, so the paste shows up and Find below
    // searches the new contents.
    ResetDataArray();
    FillxArray(0);
    CmdsMgrEdit();
    if (grid_) {
        grid_->setArray(DataArray);
        grid_->ReBind();
    }
    // Goes to the last row pasted, or to the existing record if the last one was skipped. Find
    // gets the list's own order because the array was just refilled in it. After a whole-table
    // paste there is no single row to go to.
    if (!todo && !ultimaClave.isEmpty() && grid_) {
        int columna = std::max(0, grid_->ColumnIndex(r.CampoClave));
        std::int32_t fila = DataArray->Find(0, columna, ultimaClave, ordenLista(), grid::kComparaIgual,
                                            grid::TipoPorMarca(grid_->EditMask(columna), grid::kTipoNumeroGuardado));
        grid_->setBookmark(fila);
    }
    estado(1);
}

// ---- replace ----------------------------------------------------------------------------------

void clsTDBGridOLE6::ReemplazarButton() {
    // Overwrites the current record with the one copied row. The record keeps its own key, and its
    // detail lines are not touched.
    QClipboard* clip = QApplication::clipboard();
    std::string texto = clip ? clip->text().toStdString() : std::string();
    auto pos = texto.find('\t');
    if (texto.empty() || pos == std::string::npos || pos == 0 || rs_.EsConsulta() || !base_) return;
    auto partes = PartirPortapapeles(texto);
    std::string error = partes ? ValidarPortapapeles(s_, *partes)
                               : std::string("El portapapeles no contiene filas copiadas en este programa.");
    if (error.empty() && !db::text::equalsNoCase(TipoDeTabla(partes->tablaOrigen), TipoDeTabla(rs_.Name())))
        error = "Las filas del portapapeles son de otra clase de tabla y no se pueden pegar en esta lista.";
    if (!error.empty()) {
        MsgError(error);
        return;
    }
    const RegistroLista& r = Registro();
    int fila = grid_ ? grid_->Bookmark() : -1;
    // Without a current row or a valid key field there is no record to overwrite, and the command
    // ends without a message.
    if (fila < 0 || fila >= DataArray->Count(1) || !db::isValidName(r.CampoClave)) return;
    int columna = grid_ ? std::max(0, grid_->ColumnIndex(r.CampoClave)) : 0;
    db::Value clave = DataArray->Value(fila, columna);
    try {
        ReintentoPorBloqueo reintento;
        reintento.ejecutar([&] {
            db::Adjunta clipboard(*base_, partes->baseTrabajo, "portapapeles", s_.ClaveBase);
            const std::string A = "portapapeles." + db::quoteName(partes->tablaA);
            if (!base_->hasTable(partes->tablaA, "portapapeles")) return;
            auto n = base_->scalar("SELECT COUNT(*) FROM " + A);
            // The subqueries of the UPDATE below name no row, so they depend on the clipboard
            // table holding exactly one.
            if (!n || n->toInt() != 1) return;   // only a single copied row replaces a record
            std::vector<std::string> cols;
            for (const auto& c : columnasComunes(*base_, rs_.Name(), partes->tablaA, "portapapeles"))
                if (!db::text::equalsNoCase(c, r.CampoClave)) cols.push_back(c);
            auto tx = base_->transaction();
            // For the columns Nombre and Tipo this builds two assignments, each with its own
            // subquery on the clipboard table. The key was filtered out above, so the WHERE still
            // finds the same record afterwards.
            std::string asignar;
            for (const auto& c : cols)
                asignar += (asignar.empty() ? "" : ", ") + db::quoteName(c) + " = (SELECT " + db::quoteName(c) + " FROM " + A + ")";
            // With no common column besides the key there is nothing to assign, and an UPDATE with
            // an empty SET would be a syntax error.
            if (!asignar.empty())
                base_->execute("UPDATE " + db::quoteName(rs_.Name()) + " SET " + asignar + " WHERE " +
                                   db::quoteName(r.CampoClave) + " = ?",
                               {clave});
            auto destinoCols = columnasDe(*base_, rs_.Name(), "main");
            auto tiene = [&](const char* c) {
                return std::any_of(destinoCols.begin(), destinoCols.end(),
                                   [&](const std::string& x) { return db::text::equalsNoCase(x, c); });
            };
            // This has to follow the copy: the copied row may bring its own Fecha and Usuario,
            // which would otherwise overwrite today's date and the current user.
            if (tiene("Fecha") && tiene("Usuario"))
                base_->execute("UPDATE " + db::quoteName(rs_.Name()) + " SET Fecha = ?, Usuario = ? WHERE " +
                                   db::quoteName(r.CampoClave) + " = ?",
                               {db::Value(db::Date::today()), db::Value(s_.UsuarioActual), clave});
            tx.commit();
        });
    } catch (const std::exception& e) {
        // Returns before the reload, so after a failure the grid keeps the rows it was showing.
        mostrarError(e);
        return;
    }
    FillxArray(0);
    if (grid_) {
        grid_->setArray(DataArray);
        grid_->ReBind();
        grid_->setBookmark(fila);
    }
    shell::MarcarTablaModificada(s_, nroArchivo_, -1);
}

} // namespace vorlan::app
