#pragma once
// The key filter of the string utility (clsCadenas::FiltroTecla) applied to the characters
// typed into a control: installed as an event filter on the control.
#include <QObject>
#include <vector>

class QWidget;

namespace vorlan::common {

class FiltroTeclas : public QObject {
    Q_OBJECT
public:
    FiltroTeclas(std::vector<int> codigos, QObject* parent);
    const std::vector<int>& codigos() const { return codigos_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    std::vector<int> codigos_;
    bool reenviando_ = false;
};

// Installs the filter with the given filter codes on the control (owned by the control).
FiltroTeclas* InstalarFiltroTecla(QWidget* control, std::vector<int> codigos);

// The filter codes installed on a control; empty when it has no key filter.
std::vector<int> FiltroDeControl(const QWidget* control);

} // namespace vorlan::common

// The main program's windows name the filter in their own namespace.
namespace vorlan::app {
using common::FiltroDeControl;
using common::FiltroTeclas;
using common::InstalarFiltroTecla;
} // namespace vorlan::app
