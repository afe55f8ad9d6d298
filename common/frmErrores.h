#pragma once
// The error-list window "Listado de Errores" that the importers share: its owner adds one
// entry per faulty line to List1 and shows it modally; "&Imprimir" prints the listing
// "LISTADO DE ERRORES", one print job per copy asked for.
#include <QDialog>

#include <QKeyEvent>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "report/reporte.h"

class QListWidget;
class QPushButton;
class QPrinter;
class QRect;
class QShowEvent;

namespace vorlan {

class frmErrores : public QDialog {
    Q_OBJECT
public:
    explicit frmErrores(QWidget* owner = nullptr);
    ~frmErrores() override;
    frmErrores(const frmErrores&) = delete;
    frmErrores& operator=(const frmErrores&) = delete;
    void done(int r) override;

    QListWidget* List1() const { return List1_; }
    void AddItem(const QString& entrada);
    // Sizes the window for the screen area `pantalla` so that every entry shows whole: wider, up
    // to the screen, for the longest entry; an entry wider than that wraps in the list. The window
    // is centred on it. Done once, for the screen it is shown on, unless asked before.
    void AjustarA(const QRect& pantalla);
    // The listing's "Fecha:" line: the day's date alone (the default) or the date and the time
    // of the printing ("dd/MM/yyyy HH:mm:ss"), as the text journal importer lists its lines.
    void FechaConHora(bool conHora) { conHora_ = conHora; }
    bool FechaConHora() const { return conHora_; }

    // "&Aceptar": closes the window; its entries go with it.
    void cmdStandard_Click();
    // "&Imprimir": the printer dialog, then the listing once per copy. A cancelled dialog or any
    // failure shows "Selección Cancelada"; copies already printed stay printed.
    void cmdListado_Click();

    // How the listing reaches a printer; tests replace it. `dialogo` shows the printer dialog
    // on the printer and answers the copies chosen (0 when cancelled); `imprimir` prints one
    // job. An empty member keeps the system's.
    struct Impresion {
        std::function<int(QPrinter&, QWidget*)> dialogo;
        std::function<void(QPrinter&, const report::Documento&)> imprimir;
    };
    static void FijarImpresion(Impresion impresion);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QListWidget* List1_;
    QPushButton* cmdStandard_;
    QPushButton* cmdListado_;
    bool conHora_ = false;
    bool ajustada_ = false;
    bool cerrada_ = false;
    // The keys that came once the window closed, for the window that takes the keyboard next.
    std::vector<std::unique_ptr<QKeyEvent>> siguientes_;
};

// Adds the entries to the window's list, one a row: what an importer found wrong, or the
// documents, fields and reasons that stopped an electronic book (LibroNoValido::Entradas). The
// owner then shows the window modally.
void ListarErrores(frmErrores& ventana, const std::vector<std::string>& entradas);

// The listing's pages: on each page the title "LISTADO DE ERRORES", "Fecha:  " with `fecha`,
// "TOTAL ERRORES: " with the count, the headings "LINEA" and "DESCRIPCION", then the entries
// one a line from column 9; a page full starts a new one with the same headings.
report::Documento ListadoErrores(const std::vector<std::string>& entradas, const std::string& fecha);

} // namespace vorlan
