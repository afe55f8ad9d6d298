#include "GeneracionLibros.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "ControlErrores.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0GEDIR/GenerarDiario.h"
#include "ZQ0GEESF/GenerarEstadosFinancieros.h"
#include "ZQ0GEREG/GenerarRegistros.h"
#include "common/NombresTablas.h"
#include "db/database.h"
#include "db/text.h"
#include "grid/XArrayDB.h"
#include "ple/ArchivoPLE.h"
#include "ple/EstructurasPLE.h"
#include "ple/RevisionPLE.h"
#include "files/escritura.h"
#include "files/windows1252.h"
#include "activos/LibrosActivos.h"
#include "report/reporte.h"
#include "report/salida.h"
#include "report/vinculacion.h"

namespace vorlan::plugins::lelec {

namespace fs = std::filesystem;
using common::ple::ArchivoPLE;

namespace {

// Whether one of a field's published remarks is `regla` ("t:2", "id:9").
bool TieneRegla(const common::ple::CampoPLE& c, std::string_view regla) {
    if (!c.reglas) return false;
    const std::string_view t = c.reglas;
    std::size_t inicio = 0;
    while (inicio <= t.size()) {
        const std::size_t fin = std::min(t.find(';', inicio), t.size());
        if (t.substr(inicio, fin - inicio) == regla) return true;
        inicio = fin + 1;
    }
    return false;
}

// The records of a book file (Windows-1252, CR LF, each field followed by "|") as array rows:
// column 0 empty, 1 to N the fields.
std::vector<std::vector<std::string>> LeerRegistros(const fs::path& archivo, std::size_t campos) {
    const std::string texto = files::DecodificarWindows1252(files::LeerArchivo(archivo));
    std::vector<std::vector<std::string>> r;
    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        std::size_t fin = texto.find("\r\n", inicio);
        if (fin == std::string::npos) fin = texto.size();
        std::vector<std::string> fila(1);
        fila.reserve(campos + 1);
        std::size_t desde = inicio;
        while (desde < fin) {
            std::size_t barra = texto.find('|', desde);
            if (barra == std::string::npos || barra > fin) barra = fin;
            fila.emplace_back(texto.substr(desde, barra - desde));
            desde = barra + 1;
        }
        if (fila.size() < campos + 1) fila.resize(campos + 1);
        r.push_back(std::move(fila));
        inicio = fin + 2;
    }
    return r;
}

// The nearest valid value of a description in an alphanumeric field (letters A to Z, digits and
// "( ) , . -"): the accented letters without their accent, every other character as "-".
std::string AlfanumericoValido(const std::string& v) {
    static const std::pair<std::string_view, char> kAcentos[] = {
        {"á", 'a'}, {"é", 'e'}, {"í", 'i'}, {"ó", 'o'}, {"ú", 'u'}, {"ü", 'u'}, {"ñ", 'n'},
        {"Á", 'A'}, {"É", 'E'}, {"Í", 'I'}, {"Ó", 'O'}, {"Ú", 'U'}, {"Ü", 'U'}, {"Ñ", 'N'}};
    const std::string t = db::text::trim(v);
    std::string r;
    r.reserve(t.size());
    for (std::size_t i = 0; i < t.size();) {
        const char c = t[i];
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
            std::string_view("(),.-").find(c) != std::string_view::npos) {
            r += c;
            ++i;
            continue;
        }
        const auto a = std::find_if(std::begin(kAcentos), std::end(kAcentos),
                                    [&](const auto& x) { return std::string_view(t).substr(i).starts_with(x.first); });
        if (a != std::end(kAcentos)) {
            r += a->second;
            i += a->first.size();
            continue;
        }
        r += '-';
        ++i;
        while (i < t.size() && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) ++i;   // the rest of a UTF-8 character
    }
    return r;
}

// A security of book 3.8 as its voucher line keeps it: the document's kind and number (field 2
// joins them, field 3 is "M" and the number) and the issuer's name (field 6).
std::string NombreTitulo(const std::vector<std::string>& fila) {
    const std::string& cuo = fila[2];
    const std::string numero = fila[3].size() > 1 ? fila[3].substr(1) : std::string();
    std::string t = "título ";
    if (!numero.empty() && cuo.size() > numero.size() && cuo.ends_with(numero))
        t += cuo.substr(0, cuo.size() - numero.size()) + " " + numero;
    else
        t += cuo;
    if (!db::text::trim(fila[6]).empty()) t += " de " + db::text::trim(fila[6]);
    return t;
}

// The assets a fixed-asset book left out because their use starts after its period: how many
// and which (the first ones by account and code when they are many), each with its start.
std::string AvisoSinUso(const char* libro, const std::vector<common::activos::ActivoSinUso>& sinUso) {
    constexpr std::size_t kNombrados = 10;
    std::string t = "Libro " + std::string(libro) + ": " + std::to_string(sinUso.size()) +
                    (sinUso.size() == 1 ? " activo no se incluyó porque su uso empieza"
                                        : " activos no se incluyeron porque su uso empieza") +
                    " después del periodo: ";
    for (std::size_t i = 0; i < sinUso.size() && i < kNombrados; ++i) {
        const auto& a = sinUso[i];
        t += (i > 0 ? ", " : "") + db::text::trim(a.Codigo) + " " + db::text::trim(a.Tipo) + " " +
             db::text::trim(a.Numero) + " (uso desde " + a.inicio.display() + ")";
    }
    if (sinUso.size() > kNombrados) t += " y " + std::to_string(sinUso.size() - kNombrados) + " más";
    return t + ".";
}

}   // namespace

std::string PeriodoDeLaSeccion(const Seccion& sec, const std::string& periodo) {
    return std::string_view(sec.codigo).starts_with("03") && periodo == "14" ? "13" : periodo;
}

// The session switched to the period a section's book is made as, for the life of the object:
// the driver's period, the plug-in's session and the statement generator's; all given back after.
class GeneradorLibros::PeriodoDelLibro {
public:
    PeriodoDelLibro(SesionLibros& s, const std::string& periodo) : s_(s), original_(s.tcMesPro), parametros_(s.parametros) {
        if (periodo == original_) return;
        if (parametros_) {
            copia_ = *parametros_;
            copia_->tcMesPro = periodo;
            s_.parametros = &*copia_;
        }
        s_.tcMesPro = periodo;
        if (s_.GeneradorEstados) s_.GeneradorEstados->tcMesPro(periodo);
    }
    ~PeriodoDelLibro() {
        if (s_.tcMesPro == original_) return;
        s_.tcMesPro = original_;
        s_.parametros = parametros_;
        if (s_.GeneradorEstados) s_.GeneradorEstados->tcMesPro(original_);
    }
    PeriodoDelLibro(const PeriodoDelLibro&) = delete;
    PeriodoDelLibro& operator=(const PeriodoDelLibro&) = delete;

private:
    SesionLibros& s_;
    const std::string original_;
    const common::ParametrosdeSesion* const parametros_;
    std::optional<common::ParametrosdeSesion> copia_;
};

void RevisarLibroEscrito(const std::string& codigo, const std::string& ano, const std::string& periodo,
                         const fs::path& archivo) {
    const common::ple::LibroPLE* libro = common::ple::BuscarLibroPLE(codigo);
    if (!libro || !fs::exists(archivo) || fs::file_size(archivo) == 0) return;
    const std::size_t n = libro->campos.size();
    auto registros = LeerRegistros(archivo, n);
    // The identity-type fields (table 2) and the number each one types.
    std::vector<std::pair<int, int>> identidades;
    for (const auto& c : libro->campos)
        if (TieneRegla(c, "t:2"))
            for (const auto& d : libro->campos)
                if (TieneRegla(d, "id:" + std::to_string(c.numero))) identidades.emplace_back(c.numero, d.numero);
    common::ple::ReglasLibro reglas;
    reglas.finPeriodo = codigo.starts_with("03") ? common::ple::FechasDelPeriodo(ano, periodo).final
                                                 : common::ple::FechasDelLibro(ano, periodo).final;
    bool cambiado = false;
    std::vector<common::ple::FallaRegistro> fallas;
    for (std::size_t i = 0; i < registros.size(); ++i) {
        auto& fila = registros[i];
        // What the book's rules take of a value as the program keeps it: the identity type as
        // table 2 codes it, no empty date.
        for (const auto& [tipo, numero] : identidades) {
            std::string& t = fila[static_cast<std::size_t>(tipo)];
            if (t.empty() || t == "-") continue;
            std::string libroTipo = common::ple::TipoIdentidadPLE(t, fila[static_cast<std::size_t>(numero)]);
            if (libroTipo != t) t = std::move(libroTipo), cambiado = true;
        }
        for (const auto& c : libro->campos) {
            std::string& f = fila[static_cast<std::size_t>(c.numero)];
            if (c.formato == common::ple::FormatoPLE::Fecha && f == "01/01/1980") f.clear(), cambiado = true;
            // A description in an alphanumeric field: its nearest valid value.
            if (c.formato == common::ple::FormatoPLE::Alfanumerico && c.maximo >= 100 && !f.empty())
                if (std::string a = AlfanumericoValido(f); a != f) f = std::move(a), cambiado = true;
        }
        // The record as the user finds it: a fixed asset by its code, a security by its document
        // (kind and number) and its issuer, another record by its operation code and correlative.
        // The asset's own code is field 5 of the register, field 7 of the leased assets.
        const std::size_t activo = codigo == "070400" ? 7 : 5;
        std::string documento = "Registro " + std::to_string(i + 1);
        if (codigo.starts_with("07") && fila.size() > activo && !fila[activo].empty())
            documento += " (activo " + fila[activo] + ")";
        else if (codigo == "030800" && fila.size() > 6) documento += " (" + NombreTitulo(fila) + ")";
        else if (fila.size() > 3 && !fila[2].empty()) {
            // The cash and bank books name the journal's voucher and period too, as the journal does.
            const auto voucher = codigo.starts_with("01") ? common::ple::NombreVoucherDeRegistro(fila[2], fila[3]) : std::nullopt;
            documento += " (" + fila[2] + " " + fila[3] + (voucher ? ": " + *voucher : std::string()) + ")";
        }
        for (auto& f : common::ple::RevisarRegistro(*libro, reglas, fila)) fallas.push_back({documento, std::move(f)});
    }
    if (!fallas.empty()) {
        std::error_code ec;
        fs::remove(archivo, ec);
        throw common::ple::LibroNoValido(codigo, std::move(fallas));
    }
    if (!cambiado) return;
    common::ple::EscritorPLE escritor(*libro, static_cast<int>(std::max<std::size_t>(registros.front().size(), n + 1) - n - 1));
    for (const auto& fila : registros) escritor.Registro(fila);
    escritor.Escribir(archivo);
}

bool Eleccion::Alguna() const {
    if (todos) return true;
    for (bool c : cajas)
        if (c) return true;
    return false;
}

const std::vector<Seccion>& Secciones() {
    using F = Familia;
    using C = Caja;
    static const std::vector<Seccion> secciones = {
        {C::PlanSimplificado, "050400", "5.4", F::PlanCuentas},
        {C::Ventas141, "140100", "14.1", F::Registro, 141},
        {C::Ventas142, "140200", "14.2", F::Registro, 142},
        {C::Compras81, "080100", "8.1", F::Registro, 801},
        {C::Compras82, "080200", "8.2", F::Registro, 802},
        {C::Compras83, "080300", "8.3", F::Registro, 803},
        {C::Retenciones, "040100", "4.1", F::Registro, 401},
        {C::Diario, "050100", "5.1", F::Diario},
        {C::DiarioSimplificado, "050200", "5.2", F::Diario},
        {C::Mayor, "060100", "6.1", F::Diario},
        {C::MovEfectivo, "010100", "1.1", F::Reporte, 1011},
        {C::MovCtaCte, "010200", "1.2", F::Reporte, 1012},
        {C::Inventarios, "030200", "3.2", F::Reporte, 3032},
        {C::Inventarios, "030300", "3.3", F::Reporte, 3033},
        {C::Inventarios, "030400", "3.4", F::Reporte, 3034},
        {C::PlanDiario, "050300", "5.3", F::PlanCuentas},
        {C::Inventarios, "030500", "3.5", F::Reporte, 3035},
        {C::Inventarios, "030600", "3.6", F::Reporte, 3036},
        {C::Inventarios, "030800", "3.8", F::Reporte, 3038},
        {C::Inventarios, "030900", "3.9", F::Reporte, 3039},
        {C::Inventarios, "031100", "3.11", F::Reporte, 30311},
        {C::Inventarios, "031200", "3.12", F::Reporte, 30312},
        {C::Inventarios, "031300", "3.13", F::Reporte, 30313},
        {C::Inventarios, "031400", "3.14", F::Reporte, 30314},
        {C::Inventarios, "031500", "3.15", F::Reporte, 30315},
        {C::Inventarios, "031601", "3.16.1", F::Reporte, 33161},
        {C::Inventarios, "031602", "3.16.2", F::Reporte, 33162},
        {C::EstCambio, "031900", "3.19", F::Estado, 0, "CP"},
        {C::Activos, "070100", "7.1", F::Activos, 7010},
        {C::Activos, "070400", "7.4", F::Activos, 7040},
        {C::Activos, "070300", "7.3", F::Activos},   // always empty
        {C::Balance, "030100", "3.1", F::Estado, 0, "BG"},
        {C::EstGanancias, "032000", "3.20", F::Estado, 0, "GP"},
        {C::EstGanancias, "032400", "3.24", F::Estado, 0, "ER"},
        {C::Comprobacion, "031700", "3.17", F::Comprobacion},
        {C::EstFlujo, "031800", "3.18", F::Estado, 0, "FD"},
        {C::EstFlujo, "032500", "3.25", F::Estado, 0, "EI"},
    };
    return secciones;
}

bool FamiliaConstruida(Familia f) {
    switch (f) {
    case Familia::PlanCuentas:
    case Familia::Registro:
    case Familia::Diario:
    case Familia::Estado:
    case Familia::Reporte:
    case Familia::Activos:
    case Familia::Comprobacion: return true;
    }
    return false;
}

bool CajaOfrecida(Caja c) {
    for (const auto& s : Secciones())
        if (s.caja == c && FamiliaConstruida(s.familia)) return true;
    return false;
}

std::int64_t GeneradorLibros::PrepararRegistros(int iReporte) {
    s_.GestorBases->CopyStruct(*s_.tdb, *s_.tdbWorkArea, "xCtbCompras", s_.TablaTrabajo(1), false, s_.tiLongCta);
    s_.GestorBases->CopyStruct(*s_.tdb, *s_.tdbWorkArea, "xCtbResumen", s_.TablaTrabajo(3), false, s_.tiLongCta);
    if (!s_.tdbWorkArea->hasTable(s_.TablaTrabajo(1)) || !s_.tdbWorkArea->hasTable(s_.TablaTrabajo(3)))
        throw std::runtime_error("No se pudieron crear las tablas de trabajo del registro.");
    auto& g = *s_.GeneradorRegistros;
    const std::string& t1 = s_.TablaTrabajo(1);
    const std::string& t3 = s_.TablaTrabajo(3);
    switch (iReporte) {
    case 141: return g.PreparaRegistrosDetalle141("14", t1, t3);
    case 142: return g.PreparaRegistrosDetalle142("15", t1, t3);
    case 401: return g.PreparaRegistrodeHonorarios("03", t1, t3);
    case 801: return g.PreparaRegistrosDetalle81("11", t1, t3);
    case 802: return g.PreparaRegistrosDetalle82("12", t1, t3);
    case 803: return g.PreparaRegistrosDetalle83("13", t1, t3);
    default: return 0;
    }
}

common::ple::ResultadoEscritura GeneradorLibros::PrepararPlandeCuentas(const fs::path& archivo) {
    // The last day of the book's month: January's chart is dated 31 January from the opening
    // period as from January.
    const db::Date fin = common::ple::FechasDelLibro(s_.tcAnoPro, s_.tcMesPro).final;
    const std::string iso = fin.iso();
    const std::string fecha = iso.substr(0, 4) + iso.substr(5, 2) + iso.substr(8, 2);
    const auto* libro = common::ple::BuscarLibroPLE("050300");
    if (!libro) throw std::logic_error("Sin estructura del libro 5.3.");
    common::ple::EscritorPLE escritor(*libro);
    const std::string tabla = common::NombreTablaAnual("Pl", s_.tcAnoPro);
    auto q = s_.tdbEmpresa->prepare("SELECT Cuenta, Nombre, Longitud FROM " + db::quoteName(tabla) + " ORDER BY Cuenta");
    while (q.step()) {
        if (!q.isNull(2) && q.columnInt(2) == 2) continue;
        escritor.Registro({"", fecha, q.isNull(0) ? std::string() : q.columnText(0),
                           q.isNull(1) ? std::string() : q.columnText(1), "01", "", "", "", "1"});
    }
    return escritor.Escribir(archivo);
}

void GeneradorLibros::BorrarTablasTrabajo() {
    diario_.reset();
    for (int n : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
        const std::string& t = s_.TablaTrabajo(n);
        if (t.empty() || !db::isValidName(t)) continue;
        try {
            if (s_.tdbWorkArea->hasTable(t)) s_.tdbWorkArea->dropTable(t);
        } catch (const std::exception&) {
            // a table that cannot be dropped now is dropped by the next book or at unload
        }
    }
}

std::int64_t GeneradorLibros::Preparar(const Seccion& sec) {
    switch (sec.familia) {
    case Familia::Registro: return PrepararRegistros(sec.selector);
    case Familia::Diario:
        // The books 5.1, 5.2 and 6.1 of a run write the one journal work table.
        if (!diario_) diario_ = s_.GeneradorDiario->PrepararLibros(s_.TablaTrabajo(1));
        return *diario_;
    case Familia::Estado: {
        auto& g = *s_.GeneradorEstados;
        const std::string estado = sec.estado;
        if (estado == "CP") return g.PrepararEstadosFinancierosPatrimonio(s_.TablaTrabajo(13), estado);
        // the cash flow by its codes, as the statement window prepares it
        if (estado == "FD") return g.PrepararEstadosFinancierosFlujo(s_.TablaTrabajo(13), estado);
        return g.PrepararEstadosFinancierosSaldos(s_.TablaTrabajo(13), estado);
    }
    case Familia::Reporte: {
        const auto p = libros::PrepararBimonetario(Contexto(), sec.selector);
        if (!p) throw std::logic_error(std::string("Libro sin preparador: ") + sec.libro);
        preparado_ = *p;
        avisos_.insert(avisos_.end(), p->avisos.begin(), p->avisos.end());
        return p->filas;
    }
    case Familia::Comprobacion:
        preparado_ = libros::PrepararComprobacion(Contexto());
        return preparado_->filas;
    case Familia::Activos: {
        if (sec.selector == 0) return 0;   // 7.3: no book of its own, always empty
        const auto r = sec.selector == 7010 ? libros::PrepararActivosFijos(Contexto())
                                            : libros::PrepararActivosArrendamiento(Contexto());
        if (r.sinMaestro > 0)
            avisos_.push_back("Libro " + std::string(sec.libro) + ": " + std::to_string(r.sinMaestro) +
                              " saldos de activos sin registro en el maestro de activos no se incluyeron.");
        if (!r.sinUso.empty()) avisos_.push_back(AvisoSinUso(sec.libro, r.sinUso));
        return r.filas;
    }
    default: return 0;
    }
}

libros::ContextoPLE GeneradorLibros::Contexto() {
    if (!s_.parametros || !s_.GestorBases) throw std::logic_error("Sesión no disponible.");
    tablasLibro_ = libros::InitLegalBookTableNames(*s_.parametros);
    libros::ContextoPLE c{*s_.parametros, *s_.GestorBases, tablasLibro_, s_.tablas};
    return c;
}

std::int64_t GeneradorLibros::Exportar(const libros::PreparacionPLE& p, const fs::path& archivo) {
    auto r = report::Reporte::Abrir(report::RutaDefinicion(s_.parametros->LocalizacionExe, false, p.reporte.archivo));
    // Every table of the book is read from the one database its preparer built or chose: the
    // company-year database ("D") or the very work database the preparer wrote.
    db::Database* base = p.datos == "D" ? s_.tdbEmpresa : s_.tdbWorkArea;
    if (!base) throw std::logic_error("Base de datos no disponible.");
    for (int i = 0; i < r->CantidadTablas(); ++i) {
        std::string tabla = r->UbicacionTabla(i);
        for (const auto& [alias, fisica] : p.reporte.tablas)
            if (alias == r->NombreTabla(i)) tabla = fisica;
        r->FijarUbicacion(i, base->path(), tabla);
    }
    int n = 1;
    for (const auto& v : p.reporte.parametros) r->AgregarValorParametro(n++, v.valor);
    r->FormulaSeleccion(p.reporte.seleccion);
    return report::ExportarTexto(r->Ejecutar(), archivo);
}

std::int64_t GeneradorLibros::Escribir(const Seccion& sec, const Eleccion& eleccion, const fs::path& archivo,
                                       std::int64_t n) {
    if (sec.familia == Familia::PlanCuentas) return PrepararPlandeCuentas(archivo).sinEquivalente;
    if (n <= 0) {
        report::CrearArchivoVacio(archivo);
        return 0;
    }
    grid::XArrayDB ArregloLibro;
    switch (sec.familia) {
    case Familia::Reporte:
    case Familia::Comprobacion: {
        if (!preparado_) throw std::logic_error("Libro sin preparar.");
        // Kept until the export is through: a lock conflict runs the export again.
        const std::int64_t escritas = Exportar(*preparado_, archivo);
        preparado_.reset();
        return escritas;
    }
    case Familia::Activos: {
        const common::activos::TablasLibroActivos t{s_.TablaTrabajo(12), s_.TablaTrabajo(2), s_.TablaTrabajo(4)};
        if (sec.selector == 7010)
            return common::activos::GenerarLibroActivosFijos(*s_.tdbWorkArea, *s_.tdbEmpresa, t, s_.tcAnoPro,
                                                             s_.tcMesPro, archivo)
                .sinEquivalente;
        return common::activos::GenerarLibroActivosDetalle(*s_.tdbWorkArea, *s_.tdbEmpresa, t, s_.tcAnoPro, s_.tcMesPro,
                                                           archivo)
            .sinEquivalente;
    }
    case Familia::Registro: {
        auto& g = *s_.GeneradorRegistros;
        const std::string& t1 = s_.TablaTrabajo(1);
        switch (sec.selector) {
        case 141: return g.ImprimirRegistrodeVentas141(archivo, ArregloLibro, t1, s_.swEnRER).sinEquivalente;
        case 142: return g.ImprimirRegistrodeVentas142(archivo, ArregloLibro, t1, s_.swEnRER).sinEquivalente;
        case 801: return g.ImprimirRegistrodeCompra81(archivo, ArregloLibro, t1, s_.swEnRER).sinEquivalente;
        case 802: return g.ImprimirRegistrodeCompra82(archivo, ArregloLibro, t1, s_.swEnRER).sinEquivalente;
        case 803: return g.ImprimirRegistrodeCompra83(archivo, ArregloLibro, t1, s_.swEnRER).sinEquivalente;
        case 401: return g.ImprimirRegistrodeHonorarios(archivo, ArregloLibro, t1).sinEquivalente;
        default: throw std::logic_error("Registro desconocido.");
        }
    }
    case Familia::Diario: {
        const bool cc = sec.caja == Caja::Diario && eleccion.cc;
        return s_.GeneradorDiario->ImprimirDiario51(archivo, ArregloLibro, s_.TablaTrabajo(1), cc, sec.codigo)
            .sinEquivalente;
    }
    case Familia::Estado: {
        auto& g = *s_.GeneradorEstados;
        if (std::string(sec.estado) == "CP")
            return g.ImprimirEstadosFinancierosPatrimonio(archivo, ArregloLibro, s_.TablaTrabajo(13)).sinEquivalente;
        return g.ImprimirEstadosFinancieros(archivo, ArregloLibro, s_.TablaTrabajo(13)).sinEquivalente;
    }
    default: return 0;
    }
}

void GeneradorLibros::Libro(const Seccion& sec, const Eleccion& eleccion, const fs::path& carpeta,
                            ResultadoGeneracion& r) {
    // Both names of the book in this run: the one it is written under and the other indicator.
    fs::path conLineas, vacio;
    try {
        const PeriodoDelLibro periodo(s_, PeriodoDeLaSeccion(sec, s_.tcMesPro));
        conLineas = carpeta / ArchivoPLE(s_.RUC, s_.tcAnoPro, s_.tcMesPro, sec.codigo, 1);
        vacio = carpeta / ArchivoPLE(s_.RUC, s_.tcAnoPro, s_.tcMesPro, sec.codigo, 0);
        // A lock held by another workstation is waited out and the step run again (the rule asks
        // the user once the wait is long); the chart is named as written, the indicator is set
        // from the file once it is complete.
        // Each step counts its own conflicts: a long wait while preparing does not make the
        // writing ask at its first conflict.
        const std::int64_t n = sec.familia == Familia::PlanCuentas
                                   ? 1
                                   : app::ReintentoPorBloqueo().ejecutar([&] { return Preparar(sec); });
        const fs::path archivo = n > 0 ? conLineas : vacio;
        r.sinEquivalente += app::ReintentoPorBloqueo().ejecutar([&] { return Escribir(sec, eleccion, archivo, n); });
        // The books whose writers do not check their records against the published rules are
        // checked here, whole, before they count as written.
        if (sec.familia == Familia::Reporte || sec.familia == Familia::Comprobacion ||
            sec.familia == Familia::Activos || sec.familia == Familia::PlanCuentas)
            RevisarLibroEscrito(sec.codigo, s_.tcAnoPro, s_.tcMesPro, archivo);
        // A book that came out without a line carries indicator "0", an older file of that name replaced.
        fs::path final = archivo;
        if (archivo == conLineas && fs::file_size(archivo) == 0) {
            fs::rename(conLineas, vacio);
            final = vacio;
        }
        fs::remove(final == conLineas ? vacio : conLineas);
        r.escritos.push_back(final);
    } catch (const std::exception& e) {
        std::error_code ec;
        if (!conLineas.empty()) fs::remove(conLineas, ec);
        if (!vacio.empty()) fs::remove(vacio, ec);
        LibroFallido f{sec.libro, e.what()};
        const auto* noValido = dynamic_cast<const common::ple::LibroNoValido*>(&e);
        if (noValido) {
            for (const std::string& entrada : noValido->Entradas()) f.entradas.push_back("Libro " + f.libro + ": " + entrada);
            f.mensaje = std::to_string(noValido->Fallas().size()) +
                        (noValido->Fallas().size() == 1 ? " valor no cumple" : " valores no cumplen") +
                        " las reglas del libro electrónico (ver la lista de errores).";
        }
        // A lock the user chose not to wait for was the question already: no second box; the
        // records of a book refused go to the error list.
        if (alFallar && !dynamic_cast<const app::BloqueoAbandonado*>(&e) && !noValido) alFallar(f);
        r.fallidos.push_back(std::move(f));
    }
}

void GeneradorLibros::UnaSeccion(const Seccion& sec, const Eleccion& eleccion, const fs::path& carpeta,
                                 ResultadoGeneracion& r, const Seccion* siguiente) {
    // A journal work table kept for a journal book serves no other book.
    if (diario_ && sec.familia != Familia::Diario) BorrarTablasTrabajo();
    Libro(sec, eleccion, carpeta, r);
    preparado_.reset();
    // The journal books (but one followed by another), the journal's chart, the books exported
    // from report definitions and the fixed-asset books leave no work table behind them.
    const bool paraElSiguiente = sec.familia == Familia::Diario && siguiente && siguiente->familia == Familia::Diario;
    if ((sec.familia == Familia::Diario && !paraElSiguiente) || sec.caja == Caja::PlanDiario ||
        sec.familia == Familia::Reporte || sec.familia == Familia::Comprobacion || sec.familia == Familia::Activos)
        BorrarTablasTrabajo();
}

ResultadoGeneracion GeneradorLibros::Generar(const Eleccion& eleccion, const fs::path& carpeta) {
    ResultadoGeneracion r;
    // A run builds its own journal work table.
    if (diario_) BorrarTablasTrabajo();
    std::vector<const Seccion*> elegidas;
    for (const auto& sec : Secciones())
        if (eleccion.Elegida(sec.caja) && FamiliaConstruida(sec.familia)) elegidas.push_back(&sec);
    for (std::size_t i = 0; i < elegidas.size(); ++i)
        UnaSeccion(*elegidas[i], eleccion, carpeta, r, i + 1 < elegidas.size() ? elegidas[i + 1] : nullptr);
    r.avisos = std::move(avisos_);
    avisos_.clear();
    return r;
}

ResultadoGeneracion GeneradorLibros::GenerarSeccion(const Seccion& sec, const Eleccion& eleccion,
                                                    const fs::path& carpeta, const Seccion* siguiente) {
    ResultadoGeneracion r;
    if (FamiliaConstruida(sec.familia)) UnaSeccion(sec, eleccion, carpeta, r, siguiente);
    r.avisos = std::move(avisos_);
    avisos_.clear();
    return r;
}

}   // namespace vorlan::plugins::lelec
