#pragma once
// A program folder with the shipped report definitions, and the work database of company
// "C01", year 2018, holding a journal work table and the chart: the road every report takes.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/mount.h>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "db/currency.h"
#include "db/database.h"
#include "db/date.h"
#include "report/reporte.h"
#include "disco_pequeno.h"
#include "testutil.h"

namespace vorlan::test {

struct LineaDiario {
    std::string cuenta, tipo, numero, fecha, detalle, moneda;
    double debe, haber;
};

class ProgramaReportes {
public:
    ProgramaReportes() {
        namespace fs = std::filesystem;
        exe_ = tmp_.path() / "Vorlan" / "VORLAN20";
        fs::create_directories(exe_);
        fs::create_directories(tmp_.path() / "Temp");
        fs::create_directories(tmp_.path() / "Datos");
        const fs::path origen = fs::path(VORLAN_SOURCE_DIR) / "resources" / "reports";
        fs::copy(origen / "Report Files", exe_ / "Report Files", fs::copy_options::recursive);
        fs::copy(origen / "Text Files", exe_ / "Text Files", fs::copy_options::recursive);
    }
    const std::filesystem::path& exe() const { return exe_; }
    std::filesystem::path raiz() const { return tmp_.path(); }
    std::filesystem::path datos() const { return tmp_.path() / "Datos"; }
    std::filesystem::path trabajo() const { return tmp_.path() / "Temp" / "DmmC0118.db"; }
    std::filesystem::path archivo(const std::string& n) const { return tmp_.path() / n; }

    // A shipped definition pointed at the journal work table (the chart at "Pl2018"), with the
    // heading values of a March 2018 book; the RUC as the session hands it, with its label.
    std::unique_ptr<report::Reporte> abrir(const std::string& nombre, const std::string& carpeta = "Report Files") const {
        auto r = report::Reporte::Abrir(exe() / carpeta / nombre);
        for (int i = 0; i < r->CantidadTablas(); ++i)
            r->FijarUbicacion(i, trabajo(), r->NombreTabla(i) == "Pl" ? "Pl2018" : "xCtbDiario");
        const char* valores[] = {"Comercial Andina S.A.C.", "RUC: 20123456789", "MARZO 2018", "31/03/2018", "ADMIN", "Nuevos Soles"};
        for (int n = 1; n <= r->CantidadParametros(); ++n) r->AgregarValorParametro(n, db::Value(valores[n - 1]));
        return r;
    }

    // The work table xCtbDiario in the work database and Pl2018 beside it.
    void crearDiario(const std::vector<LineaDiario>& lineas, const std::filesystem::path& base = {}) {
        using namespace vorlan::db;
        Database d = Database::create(base.empty() ? trabajo() : base);
        TableDef t;
        t.name = "xCtbDiario";
        for (const char* n : {"Cuenta", "Tipo", "Numero"}) t.fields.push_back({n, FieldType::Text, 20});
        t.fields.push_back({"Fecha", FieldType::Date});
        t.fields.push_back({"Detalle", FieldType::Text, 60});
        t.fields.push_back({"Moneda", FieldType::Text, 1});
        t.fields.push_back({"DebeMN", FieldType::Currency});
        t.fields.push_back({"HaberMN", FieldType::Currency});
        d.createTable(t);
        TableDef p;
        p.name = "Pl2018";
        p.fields = {{"Cuenta", FieldType::Text, 20}, {"Nombre", FieldType::Text, 100}};
        d.createTable(p);
        auto tx = d.transaction();
        for (const auto& l : lineas)
            d.execute("INSERT INTO xCtbDiario (Cuenta, Tipo, Numero, Fecha, Detalle, Moneda, DebeMN, HaberMN) VALUES (?,?,?,?,?,?,?,?)",
                      {l.cuenta, l.tipo, l.numero, *Date::parse(l.fecha), l.detalle, l.moneda,
                       Currency::fromDouble(l.debe), Currency::fromDouble(l.haber)});
        for (auto [c, n] : std::vector<std::pair<const char*, const char*>>{
                 {"101", "Caja"}, {"421", "Facturas por pagar"}, {"601", "Mercaderías"}, {"701", "Ventas"}})
            d.execute("INSERT INTO Pl2018 (Cuenta, Nombre) VALUES (?, ?)", {c, n});
        tx.commit();
    }

    // n lines over three accounts: account k gets the lines i with i % 3 == k.
    static std::vector<LineaDiario> lineas(int n) {
        std::vector<LineaDiario> r;
        const char* cuentas[] = {"101", "421", "601"};
        for (int i = 0; i < n; ++i) {
            char fecha[16];
            std::snprintf(fecha, sizeof fecha, "2018-03-%02d", 1 + i % 28);
            char numero[16];
            std::snprintf(numero, sizeof numero, "%04d", i + 1);
            r.push_back({cuentas[i % 3], i % 2 ? "05" : "02", numero, fecha, "Línea " + std::to_string(i + 1), i % 5 ? "N" : "E",
                         i % 2 ? 0.0 : 10.5 + i, i % 2 ? 10.25 + i : 0.0});
        }
        return r;
    }

private:
    TempDir tmp_;
    std::filesystem::path exe_;
};

// The bytes of a file.
inline std::string LeerArchivo(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The pages of a PDF file.
inline int PaginasPdf(const std::string& pdf) {
    int n = 0;
    for (std::size_t i = pdf.find("/Type /Page"); i != std::string::npos; i = pdf.find("/Type /Page", i + 1))
        if (pdf.compare(i, 12, "/Type /Pages") != 0) ++n;
    return n;
}

// The system's temporary folder (TMPDIR) moved to `carpeta` while the object lives.
class TemporalDelSistema {
public:
    explicit TemporalDelSistema(const std::filesystem::path& carpeta) {
        if (const char* v = std::getenv("TMPDIR")) antes_ = v;
        ::setenv("TMPDIR", carpeta.c_str(), 1);
    }
    ~TemporalDelSistema() {
        if (antes_) ::setenv("TMPDIR", antes_->c_str(), 1);
        else ::unsetenv("TMPDIR");
    }
    TemporalDelSistema(const TemporalDelSistema&) = delete;
    TemporalDelSistema& operator=(const TemporalDelSistema&) = delete;

private:
    std::optional<std::string> antes_;
};

} // namespace vorlan::test
