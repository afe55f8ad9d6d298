/*
 * Shows the share-capital row in five text boxes and stores it again. The constructor loads the
 * row, or zeros when there is none, and mostrar formats it. Saving first parses all five boxes,
 * stopping at the first one refused, and only then calls GrabarCapital, so a bad box never leads
 * to a partial write. Both buttons and Esc end in cmdStandard_Click, which closes the window
 * through done.
 */
#include "ConfiguraCapital.h"

#include "Constructores.h"

#include <limits>
#include <optional>

#include "CajasNumero.h"
#include "CapitalDatos.h"
#include "Controles.h"
#include "Mensajes.h"
#include "db/numero.h"
#include "ui/messages.h"
#include "ui_ConfiguraCapital.h"

namespace vorlan::plugins::libros {

namespace {

constexpr const char* kImporte = "#######,##0.00";
constexpr const char* kCantidad = "#######,##0";

// A count box: a whole number from 0 to the column's limit; nothing after the message.
std::optional<std::int64_t> CantidadEntera(QLineEdit* caja) {
    const auto v = app::ImporteCaja(caja, {}, 0);
    if (!v) return std::nullopt;
    // Dividing by the raw value of one unit removes the currency's scale: 25 in the box gives 25
    // whatever that scale is.
    const std::int64_t n = v->raw() / db::Currency::fromUnits(1).raw();
    // The field is 64 bits wide, but the accepted range ends at 2147483647.
    if (n < 0 || n > std::numeric_limits<std::int32_t>::max()) {
        app::MsgError("El valor de \"" + app::NombreCampo(caja) + "\" debe ser un número entero entre 0 y " +
                      db::Currency::fromUnits(std::numeric_limits<std::int32_t>::max()).format(kCantidad) + ".");
        caja->setFocus();
        caja->selectAll();
        return std::nullopt;
    }
    return n;
}

} // namespace

ConfiguraCapital::ConfiguraCapital(db::Database& empresa, QWidget* dueno)
    : QDialog(dueno), ui(new Ui::ConfiguraCapital), empresa_(empresa) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    connect(ui->cmdStandard_0, &QPushButton::clicked, this, [this] { cmdStandard_Click(0); });
    connect(ui->cmdStandard_1, &QPushButton::clicked, this, [this] { cmdStandard_Click(1); });
    // Without a stored row the boxes show the defaults of DatosCapital, that is, zeros.
    mostrar(LeerCapital(empresa_).value_or(DatosCapital{}));
    common::CentrarFormulario(this);
}

// Defined here because unique_ptr needs the complete Ui::ConfiguraCapital to delete it, and the
// header only declares that class.
ConfiguraCapital::~ConfiguraCapital() = default;

void ConfiguraCapital::mostrar(const DatosCapital& d) {
    ui->txtCapital->setText(QString::fromStdString(d.Capital.format(kImporte)));
    ui->txtValor->setText(QString::fromStdString(d.Valor.format(kImporte)));
    // Counts pass through Currency only to use its formatter, so they get the same thousands
    // separators as the amounts.
    const auto cantidad = [](std::int64_t n) { return QString::fromStdString(db::Currency::fromUnits(n).format(kCantidad)); };
    ui->txtSuscritas->setText(cantidad(d.Suscritas));
    ui->txtPagadas->setText(cantidad(d.Pagadas));
    ui->txtAccionistas->setText(cantidad(d.Accionistas));
}

// Index 0 saves and closes, any other value closes without saving. Each early return leaves the
// window open with the text as typed.
void ConfiguraCapital::cmdStandard_Click(int Index) {
    if (Index == 0) {
        DatosCapital d;
        const auto capital = app::ImporteCaja(ui->txtCapital);
        if (!capital) return;
        const auto valor = app::ImporteCaja(ui->txtValor);
        if (!valor) return;
        const auto suscritas = CantidadEntera(ui->txtSuscritas);
        if (!suscritas) return;
        const auto pagadas = CantidadEntera(ui->txtPagadas);
        if (!pagadas) return;
        const auto accionistas = CantidadEntera(ui->txtAccionistas);
        if (!accionistas) return;
        d.Capital = *capital;
        d.Valor = *valor;
        d.Suscritas = *suscritas;
        d.Pagadas = *pagadas;
        d.Accionistas = *accionistas;
        try {
            GrabarCapital(empresa_, d);
        } catch (const std::exception& e) {
            app::MsgError(std::string("No se pudieron grabar los datos del capital: ") + e.what());
            return;
        }
    }
    done(Index == 0 ? QDialog::Accepted : QDialog::Rejected);
}

// Esc reaches a dialog as reject(). The click handler closes with done() and not with reject(), so
// the two do not call each other in a circle.
void ConfiguraCapital::reject() { cmdStandard_Click(1); }

void MostrarConfiguraCapital(const common::ParametrosdeSesion& sesion, QWidget* dueno) {
    ConfiguraCapital ventana(*sesion.tdbEmpresa, dueno);
    ui::modalDialogs()(ventana);
}

} // namespace vorlan::plugins::libros
