/*
 * Adds up the debit and credit samples of the work table in one query and writes both sums and
 * their difference into three boxes, once the boxes and the table have been handed over.
 */
#include "clsTDBGridCalculo.h"

#include <QLineEdit>

namespace vorlan::plugins::imhec {

void clsTDBGridCalculo::Formato(QLineEdit* debe, QLineEdit* haber, QLineEdit* diferencia) {
    txtDebe_ = debe;
    txtHaber_ = haber;
    txtDiferencia_ = diferencia;
}

void clsTDBGridCalculo::cfFile(db::Database* trabajo, std::string tabla) {
    trabajo_ = trabajo;
    tabla_ = std::move(tabla);
}

void clsTDBGridCalculo::LoadFile() {
    debe_ = haber_ = db::Currency();
    if (trabajo_ && !tabla_.empty()) {
        // SUM over a table with no rows gives NULL; COALESCE turns it into 0, so an emptied grid
        // shows zero totals.
        auto st = trabajo_->prepare("SELECT COALESCE(SUM(Debe), 0), COALESCE(SUM(Haber), 0) FROM \"" + tabla_ + "\"");
        if (st.step()) {
            debe_ = st.columnCurrency(0);
            haber_ = st.columnCurrency(1);
        }
    }
    MostrarTotales();
}

void clsTDBGridCalculo::ClearAll() {
    debe_ = haber_ = db::Currency();
    MostrarTotales();
}

void clsTDBGridCalculo::MostrarTotales() {
    const auto mostrar = [](QLineEdit* caja, db::Currency v) {
        // A box that was not handed over is skipped.
        if (caja) caja->setText(QString::fromStdString(v.format("###,###,##0.00")));
    };
    mostrar(txtDebe_, debe_);
    mostrar(txtHaber_, haber_);
    mostrar(txtDiferencia_, debe_ - haber_);
}

} // namespace vorlan::plugins::imhec
