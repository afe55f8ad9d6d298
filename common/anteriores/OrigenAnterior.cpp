#include "OrigenAnterior.h"

#include "mdb/mdbreader.h"

namespace vorlan::conversion {

namespace {

class TablaJet final : public TablaOrigen {
public:
    explicit TablaJet(vorlan::mdb::Table t) : t_(std::move(t)) {
        for (const auto& c : t_.columns()) campos_.push_back(c.name);
    }
    const std::vector<std::string>& campos() const override { return campos_; }
    bool siguiente() override { return t_.next(); }
    const std::vector<vorlan::db::Value>& fila() const override { return t_.row(); }

private:
    vorlan::mdb::Table t_;
    std::vector<std::string> campos_;
};

class BaseJet final : public BaseOrigen {
public:
    explicit BaseJet(vorlan::mdb::File f) : f_(std::move(f)) {}
    std::vector<std::string> tablas() override { return f_.tableNames(true); }
    bool tieneTabla(const std::string& nombre) override { return f_.hasTable(nombre); }
    std::unique_ptr<TablaOrigen> tabla(const std::string& nombre) override {
        return std::make_unique<TablaJet>(f_.table(nombre));
    }

private:
    vorlan::mdb::File f_;
};

} // namespace

std::unique_ptr<BaseOrigen> abrirBaseJet(const std::filesystem::path& archivo) {
    return std::make_unique<BaseJet>(vorlan::mdb::File::open(archivo));
}

} // namespace vorlan::conversion
