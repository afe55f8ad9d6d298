/*
 * Backs company-year databases up into a zip archive and puts chosen members of such an archive
 * back into a data folder. The restore functions build on one another over one temporary folder,
 * which must outlive the last of them: extraction keeps the members that pass the checks, a work
 * table lists them for ticking, and the ticked ones are copied or converted. Both of these routes
 * end in ponerEnSuLugar, which checks a file beside its target before swapping it in. The outcome
 * for a single file travels as a Spanish reason, where an empty string means success.
 */
#include "Respaldo.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <ctime>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <system_error>

#include "ZQ0ARCDB/Archivodb.h"
#include "anteriores/ConvertidorBases.h"
#include "common/Compactacion.h"
#include "common/clsCadenas.h"
#include "db/text.h"
#include "zip/zip.h"

namespace vorlan::plugins::bkrst {

namespace fs = std::filesystem;
using vorlan::db::Database;
using vorlan::db::Value;
namespace text = vorlan::db::text;

namespace {

// Calling an empty std::function throws, so without an opener the file is opened directly.
Database abrirCon(const Abridor& abrir, const fs::path& archivo) {
    if (abrir) return abrir(archivo);
    return Database::open(archivo);
}

// Gives the regular files whose names pass `acepta`, sorted because a directory is read in no
// fixed order. A folder that cannot be opened gives an empty list, the same as a folder without
// matches.
std::vector<std::string> nombresDe(const fs::path& carpeta, const std::function<bool(const std::string&)>& acepta) {
    std::vector<std::string> r;
    std::error_code ec;
    fs::directory_iterator it(carpeta, ec);
    if (ec) return r;
    for (const auto& e : it)
        if (e.is_regular_file(ec) && acepta(e.path().filename().string())) r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
}

// "D" + eleven characters + two + ".db": a company-year database of this version.
bool esBaseActual(const std::string& n) {
    // The parts add up to 1 + 11 + 2 + 3 = 17, so the extension starts at index 14, as in
    // D0000000000124.db. The size is tested first because substr(14) throws on a name of fewer
    // than 14 characters.
    return n.size() == 17 && (n[0] == 'D' || n[0] == 'd') && text::equalsNoCase(n.substr(14), ".db");
}

// "C", "E" or "M" + eleven characters + two + ".mdb": a database of an earlier version.
bool esBaseAnterior(const std::string& n) {
    // The longer extension makes 1 + 11 + 2 + 4 = 18 characters; the extension again starts at
    // index 14.
    if (n.size() != 18 || !text::equalsNoCase(n.substr(14), ".mdb")) return false;
    // toupper is undefined for negative values, which a plain char may hold for bytes above 127,
    // hence the cast.
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(n[0])));
    return c == 'C' || c == 'E' || c == 'M';
}

// The reason a file of the temporary folder cannot be restored; empty when it can.
std::string revisarBase(const fs::path& archivo, const Abridor& abrir) {
    // A failure to open or read becomes a reason instead of an exception, so one bad file does not
    // end the caller's loop over the others.
    try {
        Database::Options o;
        Database base = abrir ? abrir(archivo) : Database::open(archivo, o);
        if (base.integrityCheck() != "ok") return "no pasa la verificación de integridad";
        if (!base.hasTable("xCtbEmp")) return "no tiene la tabla xCtbEmp";
        return {};
    } catch (const std::exception& e) {
        return std::string("no es una base de datos (") + e.what() + ")";
    }
}

std::string revisarAnterior(const fs::path& archivo, const vorlan::conversion::AbridorOrigen& anterior) {
    try {
        // This check is lighter than revisarBase: the file must open and hold xCtbEmp, but no
        // integrity check is run on it.
        auto origen = anterior(archivo);
        if (!origen->tieneTabla("xCtbEmp")) return "no tiene la tabla xCtbEmp";
        return {};
    } catch (const std::exception& e) {
        return std::string("no es una base de datos (") + e.what() + ")";
    }
}

constexpr const char* kMotivoEnUso = "la base de datos se encuentra en uso";

// True when another connection is inside the file (it cannot be locked exclusively), or when it
// is one of `abiertas`, the files this program has open.
bool enUso(const fs::path& archivo, const Abridor& abrir, const std::vector<fs::path>& abiertas) {
    std::error_code ec;
    if (!fs::exists(archivo, ec)) return false;
    // equivalent compares the files themselves, not the spelling of their paths, so a link or a
    // relative path is recognised too. The list is needed besides the lock test below, because an
    // idle connection may hold no lock and BEGIN EXCLUSIVE would then succeed beside it.
    for (const auto& a : abiertas)
        if (fs::equivalent(a, archivo, ec)) return true;
    try {
        Database d = abrirCon(abrir, archivo);
        // The exclusive lock is refused while another connection is reading or writing. COMMIT
        // gives it back at once with nothing changed, so the answer describes this moment only and
        // is asked for shortly before the swap.
        d.executeScript("BEGIN EXCLUSIVE; COMMIT;");
        d.close();
        return false;
    } catch (const vorlan::db::DbError& e) {
        return vorlan::db::jet::isLockConflict(e.code()) || e.code() == vorlan::db::jet::Exclusive;
    } catch (const std::exception&) {
        return false;   // a damaged file in the data folder may be replaced
    }
}

// Puts the checked file `nuevo` in place of destino/nombre: copied under a temporary name
// beside it, checked again there, then renamed over it. The reason when it was not put there.
std::string ponerEnSuLugar(const fs::path& nuevo, const fs::path& destino, const std::string& nombre,
                           const Abridor& abrir, const std::vector<fs::path>& abiertas) {
    const fs::path final = destino / nombre;
    // The temporary file lies in the target's own folder so that the final rename stays within one
    // file system and replaces the name in one step. Its name does not end in ".db", so it does
    // not look like a company database.
    const fs::path temporal = destino / (nombre + ".restaurando");
    std::error_code ec;
    fs::remove(temporal, ec);
    if (!fs::copy_file(nuevo, temporal, fs::copy_options::overwrite_existing, ec))
        return "no se pudo copiar (" + vorlan::zip::TextoErrorSistema(ec.value()) + ")";
    // The copy is checked and not just its source, since this is the file that will take the name.
    // The old database is still untouched here, so giving up costs only the temporary copy.
    if (std::string motivo = revisarBase(temporal, abrir); !motivo.empty()) {
        fs::remove(temporal, ec);
        return motivo;
    }
    if (enUso(final, abrir, abiertas)) {
        fs::remove(temporal, ec);
        return kMotivoEnUso;
    }
    // A rollback journal beside the old file belongs to that file: the engine would play it back
    // into whatever file holds the name next. It is set aside under a name that is no file's
    // journal while the new file takes the name, goes back beside the old file when the rename
    // fails, and is removed only once the new file is in place.
    const fs::path diario = final.string() + "-journal";
    const fs::path apartado = final.string() + "-journal.restaurando";
    const bool hayDiario = fs::exists(diario, ec);
    if (hayDiario) {
        fs::remove(apartado, ec);
        fs::rename(diario, apartado, ec);
        if (ec) {
            // The text is taken before the clean-up, because the next call that receives `ec`
            // overwrites the error of the rename.
            const std::string m = vorlan::zip::TextoErrorSistema(ec.value());
            fs::remove(temporal, ec);
            return "no se pudo reemplazar (" + m + ")";
        }
    }
    fs::rename(temporal, final, ec);
    if (ec) {
        const std::string m = vorlan::zip::TextoErrorSistema(ec.value());
        fs::remove(temporal, ec);
        if (hayDiario) fs::rename(apartado, diario, ec);
        return "no se pudo reemplazar (" + m + ")";
    }
    if (hayDiario) fs::remove(apartado, ec);
    return {};
}

} // namespace

std::string MotivoDeFalla() {
    try {
        // Rethrows the exception being handled so that the handlers below can sort it by type, the
        // engine's errors before the general ones. With no exception in flight, this statement
        // would end the program through std::terminate.
        throw;
    } catch (const vorlan::db::DbError& d) {
        if (vorlan::db::jet::isLockConflict(d.code()) || d.code() == vorlan::db::jet::Exclusive) return kMotivoEnUso;
        return "error " + std::to_string(d.code()) + " de la base de datos";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "falla desconocida";
    }
}

std::vector<std::string> CargarAnosEmpresa(const fs::path& carpeta, const std::string& patron) {
    std::vector<std::string> r{kTodosLosAnos};
    const std::string mascara = "D" + patron + ".db";
    for (const auto& n : nombresDe(carpeta, [&](const std::string& n) { return vorlan::zip::Coincide(n, mascara); })) {
        // The subtraction below is unsigned: a four-character name such as "D.db" would wrap
        // around to a huge position and make substr throw.
        if (n.size() < 5) continue;
        // The year is the two characters before ".db": D0000000000124.db has 17 characters, so
        // substr(12, 2) gives "24" and the item reads "Año: 2024   => D0000000000124.db".
        // ArchivoDeItem relies on the "=> " written here.
        r.push_back("Año: 20" + n.substr(n.size() - 5, 2) + "   => " + n);
    }
    return r;
}

std::string ArchivoDeItem(const std::string& item) {
    // The marker is three characters long, hence p + 3. The entry for all years has no marker and
    // so gives an empty name.
    const auto p = item.find("=> ");
    return p == std::string::npos ? std::string() : item.substr(p + 3);
}

// For 5 March 2024 the names are BD05032024.Zip and BC05032024.Zip. For a single year the date is
// not used: D0000000000124.db gives D0000000000124.Zip.
std::string ArchivoBackup(Alcance alcance, int dia, int mes, int anio, const std::string& archivoBase) {
    if (alcance == Alcance::Anio) {
        const auto punto = archivoBase.rfind('.');
        return (punto == std::string::npos ? archivoBase : archivoBase.substr(0, punto)) + ".Zip";
    }
    using vorlan::common::clsCadenas;
    return std::string(alcance == Alcance::Todas ? "BD" : "BC") + clsCadenas::PadLeft(std::to_string(dia), 2, "0") +
           clsCadenas::PadLeft(std::to_string(mes), 2, "0") + std::to_string(anio) + ".Zip";
}

std::vector<std::string> CompactarBasesListadas(const fs::path& carpeta, const std::vector<std::string>& archivos,
                                                const Abridor& abrir) {
    std::vector<std::string> fallidas;
    for (const auto& a : archivos) {
        vorlan::common::ResultadoCompactacion r;
        // Each file has its own try, so a database that cannot be opened or compacted is recorded
        // and the loop goes on with the next.
        try {
            Database base = abrirCon(abrir, carpeta / a);
            r = vorlan::common::CompactarBaseAbierta(base);
        } catch (const vorlan::db::DbError& e) {
            // An engine error carries a code that is turned into a state as well as a text; other
            // exceptions supply only their text.
            r.estado = vorlan::common::EstadoDeCondicion(e.code());
            r.mensaje = e.what();
        } catch (const std::exception& e) {
            r.mensaje = e.what();
        }
        if (!r.ok()) fallidas.push_back(a + ": " + vorlan::common::MotivoCompactacion(r));
    }
    return fallidas;
}

CarpetaTemporal::CarpetaTemporal() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string plantilla = (base / "vorlan-respaldo-XXXXXX").string();
    // mkdtemp makes the folder and writes its unique name over the X characters in place, so the
    // template has to be a modifiable string and holds the real path afterwards.
    if (!::mkdtemp(plantilla.data())) throw std::runtime_error("No se pueden crear Directorio Temporal " + base.string());
    ruta_ = plantilla;
}

CarpetaTemporal::~CarpetaTemporal() {
    std::error_code ec;
    // The overload with an error code is used because an exception leaving a destructor would end
    // the program.
    fs::remove_all(ruta_, ec);
}

ResultadoBackup GenerarBackup(const fs::path& carpeta, const std::vector<std::string>& archivos,
                              const fs::path& archivoZip, const Abridor& abrir, const Avance& avance) {
    ResultadoBackup r;
    if (archivos.empty()) {
        r.error = "No se encontraron Archivos para Backup.\n" + carpeta.string();
        return r;
    }
    try {
        // Declared inside the try, the folder lasts until Escribir has read the copies and is
        // removed on success, early return and exception alike.
        CarpetaTemporal copias;
        std::vector<fs::path> miembros;
        int n = 0;
        for (const auto& a : archivos) {
            // The percentage counts the files already finished: with three databases it reports 0,
            // 33 and 66, and the call after the loop reports 100.
            if (avance.informar) avance.informar(12, a, static_cast<int>(n * 100 / archivos.size()), 0);
            const fs::path copia = copias.ruta() / a;
            try {
                Database base = abrirCon(abrir, carpeta / a);
                base.compactInto(copia);   // a consistent copy, also while others work in the file
            } catch (...) {
                // Named by the file and its cause; no archive is written.
                r.error = a + ": " + MotivoDeFalla();
                return r;
            }
            miembros.push_back(copia);
            ++n;
        }
        if (avance.informar) avance.informar(12, archivoZip.filename().string(), 100, 0);
        r.error = vorlan::zip::Escribir(archivoZip, miembros, 6);
        // The count and size are filled in only after the archive was written, so a result with an
        // error from here still holds zeros.
        if (!r.error.empty()) return r;
        r.archivos = static_cast<int>(miembros.size());
        std::error_code ec;
        r.tamano = fs::file_size(archivoZip, ec);
        if (avance.informar) avance.informar(13, archivoZip.filename().string(), 100, r.tamano);
    } catch (const std::exception& e) {
        r.error = e.what();
        r.archivos = 0;
    }
    return r;
}

ResultadoExtraccion ExtraerArchivoTemporal(const fs::path& archivoZip, const fs::path& carpeta, const Abridor& abrir,
                                           const vorlan::conversion::AbridorOrigen& anterior) {
    ResultadoExtraccion r;
    const auto x = vorlan::zip::Extraer(archivoZip, carpeta, "*");
    r.error = x.error;
    for (const auto& rech : x.rechazados) r.rechazados.push_back(rech.nombre + ": " + rech.motivo);
    // Members written before an extraction error are still checked and listed, while r.error stays
    // set; a caller has to look at both.
    for (const auto& n : x.escritos) {
        std::string motivo;
        Miembro m{n, false};
        if (esBaseActual(n)) {
            motivo = revisarBase(carpeta / n, abrir);
        } else if (esBaseAnterior(n)) {
            m.anterior = true;
            motivo = revisarAnterior(carpeta / n, anterior);
        } else {
            motivo = "no es una base de datos de empresa";
        }
        if (motivo.empty()) {
            r.miembros.push_back(m);
        } else {
            r.rechazados.push_back(n + ": " + motivo);
            std::error_code ec;
            // Removing a rejected file keeps the folder in step with r.miembros.
            fs::remove(carpeta / n, ec);
        }
    }
    return r;
}

void LoadFilesTemporal(const fs::path& carpeta, const std::vector<Miembro>& miembros, Database& trabajo,
                       const std::string& tabla, const Abridor& abrir,
                       const vorlan::conversion::AbridorOrigen& anterior) {
    // A table name cannot be a bound parameter, so it is checked and quoted before being joined
    // into the SQL text.
    if (!vorlan::db::isValidName(tabla)) throw vorlan::db::DbError(vorlan::db::jet::General, "Nombre de tabla no válido: " + tabla);
    const std::string t = vorlan::db::quoteName(tabla);
    // Emptying and refilling are one transaction, ended by the commit after the last member.
    auto tx = trabajo.transaction();
    trabajo.execute("DELETE FROM " + t);
    // Each listing numbers its files from 1: the list shown is the archive's, not the count of the
    // listings made before it.
    auto ins = trabajo.prepare("INSERT INTO " + t + " (IdReg, Marcar, Archivo, Empresa, Mes, Registros, Fecha) "
                               "VALUES (?6, 0, ?1, ?2, ?3, ?4, ?5)");
    long long idReg = 0;
    for (const auto& m : miembros) {
        std::string empresa, mes;
        long long registros = 0;
        // The two characters before the first dot are the year: in D0000000000124.db the dot is at
        // index 14, so substr(12, 2) gives "24".
        const std::string yy = m.archivo.substr(m.archivo.find('.') - 2, 2);
        // Values read before a failure are kept: if the company name was found and a journal table
        // then fails, the row still shows the name.
        try {
            if (m.anterior) {
                auto origen = anterior(carpeta / m.archivo);
                auto e = origen->tabla("xCtbEmp");
                // Only the first row of xCtbEmp is used. The reader gives values by position, so
                // the column is looked up by name, ignoring case.
                if (e->siguiente())
                    for (std::size_t i = 0; i < e->campos().size(); ++i)
                        if (text::equalsNoCase(e->campos()[i], "Nombre")) empresa = text::trim(e->fila()[i].toText());
                for (int p = 1; p <= 14; ++p) {
                    // Period 3 with yy "24" gives the table Tr032024. Periods run upwards and a
                    // later one with lines overwrites an earlier one, so lines in periods 3 and 7
                    // leave the month and count of 7, not a sum.
                    const std::string tr = "Tr" + vorlan::common::clsCadenas::PadLeft(std::to_string(p), 2, "0") + "20" + yy;
                    if (!origen->tieneTabla(tr)) continue;
                    auto lineas = origen->tabla(tr);
                    long long c = 0;
                    while (lineas->siguiente()) ++c;
                    if (c > 0) {
                        // NombreMes receives the period less one, as its numbering starts from 0
                        // here.
                        registros = c;
                        mes = vorlan::common::clsCadenas::NombreMes(p - 1) + " " + yy;
                    }
                }
            } else {
                Database base = abrirCon(abrir, carpeta / m.archivo);
                if (auto v = base.scalar("SELECT Nombre FROM xCtbEmp ORDER BY rowid LIMIT 1"); v && !v->isNull())
                    empresa = text::trim(v->toText());
                // The same search as for an earlier file, except that the engine counts the lines.
                // Both branches must keep the same table names and let the last period with lines
                // win.
                for (int p = 1; p <= 14; ++p) {
                    const std::string tr = "Tr" + vorlan::common::clsCadenas::PadLeft(std::to_string(p), 2, "0") + "20" + yy;
                    if (!base.hasTable(tr)) continue;
                    const long long c = base.scalar("SELECT count(*) FROM " + vorlan::db::quoteName(tr))->toInt();
                    if (c > 0) {
                        registros = c;
                        mes = vorlan::common::clsCadenas::NombreMes(p - 1) + " " + yy;
                    }
                }
            }
        } catch (const std::exception&) {
            // A value that cannot be read leaves its column empty; the file is still offered.
        }
        // The file's last change, as the archive kept it.
        Value fecha = Value::null();
        struct stat st {};
        // The time is turned into a calendar day in the local time zone. If any step fails,
        // `fecha` stays null and the row is still inserted.
        if (::stat((carpeta / m.archivo).c_str(), &st) == 0) {
            std::tm tm{};
            const std::time_t segundos = st.st_mtime;
            if (::localtime_r(&segundos, &tm))
                if (auto d = vorlan::db::Date::make(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday)) fecha = Value(*d);
        }
        // The values follow the parameter numbers ?1 to ?6, not the column list: IdReg is the
        // first column but is bound last. The increment comes before use, so the first row gets 1.
        ins.bindAll({Value(m.archivo), Value(empresa), Value(mes), Value(registros), fecha, Value(++idReg)});
        ins.run();
    }
    tx.commit();
}

std::vector<std::string> ArchivosElegidos(Database& trabajo, const std::string& tabla) {
    // An invalid table name counts as nothing chosen here, whereas LoadFilesTemporal throws for
    // it.
    if (!vorlan::db::isValidName(tabla)) return {};
    std::vector<std::string> r;
    auto st = trabajo.prepare("SELECT Archivo FROM " + vorlan::db::quoteName(tabla) + " WHERE Marcar = 1 ORDER BY IdReg");
    while (st.step()) r.push_back(st.column(0).toText());
    return r;
}

std::string NombreRestaurado(const Miembro& m) {
    if (!m.anterior) return m.archivo;
    // Taking size - 5 characters from index 1 drops the first letter and ".mdb":
    // C0000000000124.mdb has 18 characters, the 13 in the middle are kept, and the result is
    // D0000000000124.db.
    return "D" + m.archivo.substr(1, m.archivo.size() - 5) + ".db";
}

ResultadoRestauracion RestaurarArchivosCarpeta(const fs::path& origen, const fs::path& destino,
                                               const std::vector<Miembro>& elegidos, bool convertir,
                                               Database& sistema, const Abridor& abrir, const Avance& avance,
                                               const vorlan::conversion::AbridorOrigen& anterior,
                                               const std::vector<fs::path>& abiertas) {
    ResultadoRestauracion r;
    std::error_code ec;
    // An error here is not reported by itself; it shows as a failed copy for each file.
    fs::create_directories(destino, ec);
    int n = 0;
    for (const auto& m : elegidos) {
        if (avance.informar) avance.informar(14, m.archivo, static_cast<int>(n++ * 100 / elegidos.size()), 0);
        const std::string nombre = NombreRestaurado(m);
        std::string motivo;
        if (!m.anterior) {
            motivo = ponerEnSuLugar(origen / m.archivo, destino, nombre, abrir, abiertas);
        } else if (!convertir) {
            motivo = "es de una versión anterior: marque la conversión";
        } else {
            try {
                // Converted files get a subfolder of the temporary folder, apart from the
                // extracted members, and go away with it.
                const fs::path convertidas = origen / "convertidas";
                fs::create_directories(convertidas);
                const fs::path nuevo = convertidas / nombre;
                // The converter is given a path with no file left from an earlier attempt.
                fs::remove(nuevo, ec);
                auto fuente = anterior(origen / m.archivo);
                int longCta = vorlan::conversion::longitudCuentaOrigen(*fuente);
                // Twelve is the account length used when the source yields none.
                if (longCta <= 0) longCta = 12;
                vorlan::conversion::Informe informe;
                vorlan::conversion::Avance sinAvance;
                vorlan::conversion::OpcionesConversion o;
                o.tipos = &vorlan::conversion::TablasConversion();
                Archivodb gestor;
                vorlan::conversion::Convertidor c(gestor, sistema, vorlan::conversion::Modo::Arranque, sinAvance, informe, o);
                c.convertirArchivo(*fuente, nuevo, longCta);
                // A converted database passes the same check, use test and swap as a copied one,
                // so the old file stays until the new one is proven.
                motivo = ponerEnSuLugar(nuevo, destino, nombre, abrir, abiertas);
                fs::remove(nuevo, ec);
            } catch (const std::exception& e) {
                // The failure becomes this member's reason, and the loop goes on with the
                // remaining files.
                motivo = std::string("no se pudo convertir (") + e.what() + ")";
            }
        }
        if (motivo.empty()) {
            r.restaurados.push_back(nombre);
        } else {
            // The comparison is by text, so ponerEnSuLugar must return kMotivoEnUso unchanged;
            // with anything added to it the file would be listed but not counted as in use.
            if (motivo == kMotivoEnUso) ++r.enUso;
            r.noRestaurados.push_back(m.archivo + ": " + motivo);
        }
    }
    return r;
}

} // namespace vorlan::plugins::bkrst
