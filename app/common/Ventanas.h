#pragma once
// Closing the child windows of the main window, and the outside programs the program starts:
// the calculator and the reader of the user manual. Which programs they are is a setting
// (section "ApVorlanII"): the program's path, and its arguments as a list. A program is started
// by its path with that list, never through a shell.
#include <QString>
#include <QStringList>
#include <optional>

class QMdiArea;
class QWidget;
class QSettings;

namespace vorlan::app {

// Closes the child windows, by the object name of the window each one shows: "Principal" and
// "Transacciones1" never. With `soloPeriodo` only the windows that depend on the processing
// period ("Transacciones", "ActualizacionDocumentos", "ConciliacionBancaria", "ConfiguraFlujo"
// and every "Consul..." and "CfgyCo..." window); otherwise all of them, and "Vouchers" and
// "Plan" have their edit cancelled first (their button "cmdStandard_1", when visible). A window
// that refuses to close stays open and the others still close. True when "Transacciones"
// was closed by the period-only run. `todasCerradas`, when given, tells whether every window the
// run was to close did close. `excepto`, when given, is the window that asked for the run (the
// widget a child window shows, or the child window itself): it stays open.
bool CerrarVentanas(QMdiArea* area, bool soloPeriodo, bool* todasCerradas = nullptr, const QWidget* excepto = nullptr);

struct ProgramaExterno {
    QString programa;        // a path, or a name looked up in the system's program folders
    QStringList argumentos;
};

// The calculator: setting "ApVorlanII/Calculadora" (and "ApVorlanII/CalculadoraArgumentos"),
// else the desktop's calculator program. Empty when none is found.
std::optional<ProgramaExterno> ProgramaCalculadora(QSettings& settings);
// Starts the calculator; nothing is shown when it cannot start.
void AbrirCalculadora(QSettings& settings);

// The reader of PDF documents: setting "ApVorlanII/LectorPDF" (and "ApVorlanII/LectorPDFArgumentos"),
// else the desktop's opener of documents. Empty when none is found.
std::optional<ProgramaExterno> RutaLectorPDF(QSettings& settings);

// Starts a program with its arguments and the extra ones (the document to open) after them.
bool IniciarPrograma(const ProgramaExterno& programa, const QStringList& extra = {});

} // namespace vorlan::app
