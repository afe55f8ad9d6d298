#pragma once
// The two pending-documents pickers of a payment line, opened from the line editor's list
// buttons: PendientesVarios ("Documentos Pendientes", every auxiliary of the line's account) and
// ListaDocumentosPendientes (the documents of the line's auxiliary: mode 0 pending documents,
// mode 1 "Documentos de Referencia"). Both show the selected-documents work table, let the user
// type a payment (Pago) or mark a document as settled (Cancelado), keep the totals per currency,
// check the payment date and its exchange rate, and answer through the session's
// ResultadoDialogo: "1" one document handed back to the editor, "V" the marked rows stay in the
// work table for the voucher to post, nothing on cancel.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Pendientes.h"
#include "db/currency.h"

class QSettings;
class QLineEdit;

namespace vorlan::grid { class TDBGrid; class XArrayDB; }
namespace vorlan::shell { struct Sesion; }
namespace Ui { class Pendientes; }

namespace vorlan::vouchers::pendientes {

class BusquedadeDocumentos;

// The document handed back on the answer "1": the line editor's public variables.
struct DocumentoElegido {
    std::string sAuxiliar;         // only from the several-auxiliaries picker
    std::string sTipoDocumento;
    std::string sSerieDocumento;
    std::string sNroDocumento;
    std::string sFechaDocumento;   // "DD/MM/YYYY"
    db::Currency curValor;         // |Pago|
    std::string sMonedaPendiente;
    std::string sVencimiento;      // "DD/MM/YYYY"
    std::string sSigno;
};

// What the pickers read and write of the line editor (fFormato) and the voucher window
// (fFormatoMain) that open them.
class AnfitrionPendientes {
public:
    virtual ~AnfitrionPendientes() = default;
    // The line editor.
    virtual std::string TextoCuenta() = 0;                       // cmbPlan
    virtual std::string TextoAuxiliar() = 0;                     // txtAuxiliar
    virtual std::string TextoFDocumento() = 0;                   // txtFDocumento
    virtual void TextoFDocumento(const std::string& fecha) = 0;
    virtual int OpcionCambio() = 0;                              // opCambio: 0 buying, 1 selling, -1 none
    virtual void TipoCambio(double cambio) = 0;                  // txtCambio
    virtual void Devolver(const DocumentoElegido& d) = 0;        // answer "1"
    // The voucher window.
    virtual int trLastUserAction() = 0;                          // 0 new, 1 modify, 2 delete
    virtual std::string TextoTipo() = 0;                         // txtTipo
};

// The payments of the listed documents. The totals and the count are computed from the rows, so
// they always equal the sum of Pago per currency and the number of rows with Pago above 0,
// whatever edits were started, abandoned or refused.
class PagosPendientes {
public:
    std::vector<FilaPendiente> filas;

    int iMarcados() const;
    db::Currency TotalMN() const;   // rows whose Moneda is not "E"
    db::Currency TotalME() const;   // rows whose Moneda is "E"

    enum class Resultado { Guardado, Vacio, NoNumero, Negativo };
    // A typed Pago: above 0 marks the row, 0 unmarks it. Blank, not a number or negative: the
    // row is left as it was.
    Resultado Pago(std::size_t fila, std::string_view texto);
    // Cancelado: marked, Pago becomes the whole open balance; unmarked, Pago becomes 0.
    void Cancelado(std::size_t fila, bool marcado);
    // The row whose Columna5 is the number; -1 when none.
    int FilaDeNumero(std::int64_t columna5) const;
};

class VentanaPendientes : public QDialog {
    Q_OBJECT
public:
    enum class Tipo { Varios, Lista };
    ~VentanaPendientes() override;

    // Set by the opener before the window is shown.
    AnfitrionPendientes* fFormato = nullptr;
    std::string cfFile;
    std::int16_t iIndex = 0;                  // ListaDocumentosPendientes: 0 pending, 1 references
    std::int16_t iColumnaOrden = 0;

    // The exchange-rate entry for a date without a rate: true when a rate was stored. By default
    // the master tables' AgregarTC, shown modally over this window.
    std::function<bool(const std::string& fecha)> AbrirAgregarTC;

    // Builds the list once (the first activation; later ones do nothing).
    void Activar();
    void cmdGridDefault(bool usuario = false);
    // True when the cell text cannot be stored: a blank Pago.
    bool ValidateTDBGrid1(const std::string& caption, const std::string& texto);
    // Validates the payment date (txtFDocumento) and loads the editor's exchange rate; true
    // when valid.
    bool ValidateField(QWidget* control);
    void cmdStandard_Click(int index);
    void cmdSearch_Click();
    // Grid edits as the user makes them, by array row (bookmark) of the grid.
    void EditarPago(int fila, const std::string& texto);
    void AlternarCancelado(int fila);
    // Moves the grid's current row to the row of that Columna5 (the document search's choice).
    bool IrADocumento(std::int64_t columna5);

    grid::TDBGrid* TDBGrid1() const;
    QLineEdit* txtFDocumento() const;
    QLineEdit* txtTotalMN() const;
    QLineEdit* txtTotalME() const;
    QLineEdit* txtBusqueda() const;
    const PagosPendientes& Pagos() const { return pagos_; }
    // The work-table row under the grid's cursor; nullptr when none.
    const FilaPendiente* FilaActual() const;
    bool swNoRecargar() const { return swNoRecargar_; }
    BusquedadeDocumentos* Busqueda() const { return busqueda_.get(); }

protected:
    VentanaPendientes(Tipo tipo, shell::Sesion& s, QSettings* settings, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool modoPagos() const { return tipo_ == Tipo::Varios || iIndex == 0; }
    std::string archivoDiseno() const;
    void cargarArreglo();
    int filaDeArreglo(int filaArreglo) const;
    void refrescarTotales();
    void grabarFila(std::size_t fila, const FilaPendiente& antes);
    void abrirEditor(int filaArreglo, const QString& inicial);
    void cerrarEditor(bool guardar);
    void devolverActual();
    bool buscarCambio(const std::string& fecha, bool& hallado);
    void guardarRectangulo();

    Tipo tipo_;
    shell::Sesion& s_;
    QSettings* settings_;
    std::unique_ptr<Ui::Pendientes> ui_;
    std::shared_ptr<grid::XArrayDB> arreglo_;
    PagosPendientes pagos_;
    std::unique_ptr<BusquedadeDocumentos> busqueda_;
    QLineEdit* editor_ = nullptr;
    int filaEditada_ = -1;
    bool swNoRecargar_ = false;
    bool validando_ = false;
    bool guardado_ = false;
    std::string respuestaInicial_;
};

class PendientesVarios : public VentanaPendientes {
    Q_OBJECT
public:
    PendientesVarios(shell::Sesion& s, QSettings* settings, QWidget* parent = nullptr);
};

class ListaDocumentosPendientes : public VentanaPendientes {
    Q_OBJECT
public:
    ListaDocumentosPendientes(shell::Sesion& s, QSettings* settings, QWidget* parent = nullptr);
};

// The line editor's openers: empty the work table, clear ResultadoDialogo, show the picker
// modally over `owner` and answer ResultadoDialogo ("", "1" or "V"). While a picker opened this
// way is open, a second call does nothing and answers "".
std::string MostrarPendientesVarios(shell::Sesion& s, AnfitrionPendientes& editor, const std::string& cfFile10,
                                    QSettings* settings, QWidget* owner);
std::string MostrarDocumentosPendientes(shell::Sesion& s, AnfitrionPendientes& editor,
                                        const std::string& cfFile10, int iIndex, QSettings* settings,
                                        QWidget* owner);

} // namespace vorlan::vouchers::pendientes
