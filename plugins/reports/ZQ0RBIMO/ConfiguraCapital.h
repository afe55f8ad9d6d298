#pragma once
// "Configuración de Libros": the window that edits the company's share-capital data (the first
// row of xCtbCapital), read once when it opens. "G&rabar y Salir" writes the five fields in one
// transaction and closes; a failure is shown and the window stays open with what was typed.
// "&Salir" (Esc) closes without writing. The window has no close box.
#include <QDialog>
#include <memory>

namespace vorlan::db { class Database; }

namespace Ui { class ConfiguraCapital; }

namespace vorlan::plugins::libros {

struct DatosCapital;

class ConfiguraCapital : public QDialog {
    Q_OBJECT
public:
    ConfiguraCapital(db::Database& empresa, QWidget* dueno = nullptr);
    ~ConfiguraCapital() override;

    std::unique_ptr<Ui::ConfiguraCapital> ui;

private:
    void mostrar(const DatosCapital& d);
    void cmdStandard_Click(int Index);
    void reject() override;

    db::Database& empresa_;
};

} // namespace vorlan::plugins::libros
