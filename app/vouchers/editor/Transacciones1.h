#pragma once
// Transacciones1: the modal dialog of one journal line. One instance serves every line of the
// voucher window that owns it: the window prepares it for a mode (PrepararForm), shows it
// modally and, once it hides itself, reads RespuestaDialogo (the session's ResultadoDialogo),
// the controls and the public members below. The window is known only through
// AnfitrionEditor.
#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AnfitrionEditor.h"
#include "ClienteSUNAT.h"
#include "TablaDocumentos.h"
#include "cRUCAduana.h"
#include "clsCombo.h"
#include "db/currency.h"
#include "ui_Transacciones1.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QSettings;

namespace vorlan::vouchers {

class NoDomiciliados;

// A table name of the session checked before it goes into SQL: the name itself, or
// std::invalid_argument when it is no plain table name. TablaCitada gives it quoted.
const std::string& TablaValida(const std::string& tabla);
std::string TablaCitada(const std::string& tabla);

// Rows loaded whole into memory behind a list (column values as text).
using FilasLista = std::vector<std::vector<QString>>;
// Gives a combo the rows of an in-memory list in a drop-down table of every column.
void LlenarListaTabla(QComboBox* combo, const FilasLista& filas, int columnas);
// The line's auxiliary search over `tablaAuxiliares` ("Auxiliares", layout "Proveedores" of
// "Busquedas.grx"): the chosen code, empty when none. The search leaves its key in the dialog
// answer; the session's answer is given back as it was, so the editor's own answer stays.
std::string BuscarAuxiliarLinea(shell::Sesion& s, const std::string& tablaAuxiliares);

// Form measures of the layout, in twips; a collapsed row takes one row height off the dialog.
inline constexpr int kAltoEditor = 8280;
inline constexpr int kAltoFila = 360;
inline constexpr int kTwipsPorPixel = 12;
constexpr int Pixeles(int twips) { return twips / kTwipsPorPixel; }

// A chart-of-accounts row as the editor reads it.
struct CuentaPlan {
    std::string Cuenta, Nombre, Ingreso_Presupuesto, Egreso_Presupuesto;
    bool Analisis = false;
    std::int32_t Tipo = 0, Auxiliar = 0, Costo = 0, CtaCte = 0, Activo_Fijo = 0, Flujo_de_Efectivo = 0;
    std::int32_t Costo_Ingreso = 0, Costo_Egreso = 0;
};

class Transacciones1 : public QDialog, public common::ValidaCampo {
    Q_OBJECT
public:
    // The load: lists, binders, the document-type table, work-table names and the checker.
    explicit Transacciones1(AnfitrionEditor& anfitrion, QWidget* parent = nullptr);
    ~Transacciones1() override;

    Ui::Transacciones1 ui;
    // Control arrays by index, as the form names them.
    std::array<QLabel*, 5> Label1{};
    std::array<QLabel*, 3> Label2{};
    std::array<QPushButton*, 3> cmdStandard{};
    std::array<QRadioButton*, 3> opCambio{};
    std::array<QCheckBox*, 4> chkPosicion{};
    std::array<QPushButton*, 3> cmdLista{};

    // --- public members ------------------------------------------------------------------
    bool swLoadTipoActivo = false;
    std::uint8_t swAuxiliar = 0, swCosto = 0, swAgrupacion = 0, swCtacte = 0, swMonto = 0, swGrupal = 0;
    std::uint8_t swFlujo = 0, swActivo = 0, swFF = 0;
    float swVencimiento = 0, swReferencia = 0;
    int swCaja = 0;
    std::string strCuenta;
    bool boIsAdicional = false, boIsActivo = false, boIsAuxiliar = false;
    int iIndex = 0;
    FilasLista cmbPlanArray, cmbCentroArray, txtDetalleArray, cmbFFArray;
    std::unique_ptr<common::clsCombo> mnDocumento, mnReferencia, mnMedio, mnClasificacion, mnTipo, mnNumero, mnDestino,
        mnTasa;
    TablaDocumentos rsDocumento;
    db::Currency curValor;
    std::string sAuxiliar, sSerieDocumento, sNroDocumento, sVencimiento, sSigno, sTipoDocumento, sMonedaPendiente,
        sFechaDocumento;
    bool swIsDocPendientes = false;
    std::string sCodigoAuxiliarActivo, sTipoAuxiliarActivo, sNumeroAuxiliarActivo;
    // The tax authority's document checker; present only when the company has portal credentials.
    std::unique_ptr<ClienteSUNAT> WSEnviosSUNAT;

    // --- public methods ------------------------------------------------------------------
    void PrepararForm(int Index);
    void DataToForm();
    void ClearForm();
    void EnabledForm(bool boOption);
    bool ValidateField(QWidget* control) override;
    void LocateFocus();

    // Commands.
    void cmdStandard_Click(int Index);
    void cmdDiferencia_Click();
    void cmdDiferenciaSave_Click();
    void cmdAjuste_Click();
    void cmdNuevoActivo_Click();
    void chkPosicion_Click(int Index);
    void opCambio_Click(int Index);
    // The number box stepped by one up (+1) or down (-1), as "+" and "/" step it.
    void PasoNumero(int paso);

    // The dialog's height in twips (from its height in pixels).
    int AltoTwips() const { return height() * kTwipsPorPixel; }
    // Caption of a text, number or date box (its label).
    QString Caption(const QWidget* caja) const;
    void Caption(QWidget* caja, const QString& texto);
    // The name a message gives a field ("Es indispensable completar información: Agrupación").
    std::string NombreCampo(const QWidget* campo) const;
    // The format length of a series or number box (the box itself never cuts a longer stored text).
    static int Largo(const QLineEdit* caja);
    // The chosen rate kind: 0 buying, 1 selling, 2 special, -1 none.
    int OpcionCambio() const;
    // Free-entry setting of a series or number box (on for the free formats).
    bool EntradaLibre(const QLineEdit* caja) const;

    // Text of a date box as it shows ("__/__/____" when empty).
    static std::string TextoFecha(const QLineEdit* caja);
    static void PonerFecha(QLineEdit* caja, const std::string& texto);
    // The reference date: the program's empty date (01/01/1980, as a line without one stores
    // it) shows as the empty box.
    static void PonerFechaReferencia(QLineEdit* caja, const std::string& texto);
    // Number boxes.
    static db::Currency Importe(const QLineEdit* caja);
    static void PonerImporte(QLineEdit* caja, db::Currency valor);
    static void ImporteDejado(QLineEdit* caja);
    static double Tasa(const QLineEdit* caja);
    static void PonerTasa(QLineEdit* caja, double valor);
    static double Numero(const QLineEdit* caja);
    static void PonerNumero(QLineEdit* caja, double valor);
    // Decimals a number box keeps: 6 for the rate, 4 for the quantity, 2 for amounts (or as set
    // on the box's "decimalesNumero" property).
    static int DecimalesCaja(const QLineEdit* caja);
    // The number boxes (or only `solo`) hold numbers of their columns; the first that does not
    // is refused with its message and keeps the focus.
    bool NumerosValidos(QWidget* solo = nullptr);

    // Outside dialogs, replaceable (tests script them):
    // the exchange-rate entry for a date; leaves "TC" (stored) or "NTC" (cancelled) in Tag.
    std::function<void(const std::string& fecha)> AbrirAgregarTC;
    // the fixed-asset detail form; writes sCodigoAuxiliarActivo... when an asset is saved. A new
    // editor starts with the opener installed by FijarAbrirActivoFijo.
    std::function<void(Transacciones1&)> AbrirActivoFijo;

    // The last search of the chart of accounts (the account or cost-centre check).
    const std::optional<CuentaPlan>& UltimaCuenta() const { return adoRsUpdatePlan_; }
    // Names of the three work tables reserved at load.
    const std::string& TablaBusquedaActivos() const { return tablaActivos_; }

    AnfitrionEditor& Anfitrion() { return host_; }

    // --- pending-document lists and non-domiciled data ---------------------------------------
    // The voucher's non-domiciled data dialog, from the load to the unload.
    std::unique_ptr<NoDomiciliados> frmNoDomiciliados;
    // 0 and 1: a pending document taken as the line's document or as its reference (the
    // account's documents of every auxiliary while the line has none); 2: the non-domiciled data.
    void cmdLista_Click(int Index);

    // The lists read at load read again, after the chart (accounts and cost centres) or the
    // document types changed in another window; what the boxes hold stays.
    void RefrescarCuentas();
    void RefrescarDocumentos();
    // The coded lists (document types, groupings, cash flows, payment means, classifications...)
    // read again, what their boxes hold kept; done each time a line is prepared.
    void RefrescarListasCodigos();

    // The chart row of an account code as stored (padded), or nullopt.
    std::optional<CuentaPlan> BuscarCuenta(const std::string& cuenta);

    // --- the auxiliary of the line: search, online taxpayer check, quick add (AuxiliarLinea.cpp)
    void cmdSearch1_Click();
    void cmdAuxiliar_Click();
    void txtDocumento_LostFocus();
    // Left forward by Tab, the focus goes on past the dates; an access letter or a click keeps it
    // where it went.
    void txtFDocumento_LostFocus(bool porTab = true);
    void txtCodigoReferencia_LostFocus();
    void txtNombre_LostFocus();
    // The settings that hold the taxpayer service's address (null: the program's own).
    QSettings* Configuracion = nullptr;
    // Whether the computer is online; replaceable (tests).
    std::function<bool()> HayInternet;

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // --- pending-document lists ----------------------------------------------------------------
    void MostrarPendientesVarios();
    void MostrarDocumentosPendientes(int Index);
    std::string AbrirPendientes(bool varios, int Index);
    void TomarDocumento();
    void CerrarConDocumentos();

    void Cargar();
    void Activar();
    void Repintar();
    void Cerrar();
    void ConfigurarEventos();
    void RefrescarLista(common::clsCombo* binder);
    void AplicarModo8();
    void AjustarAlto(int ocultas);
    int FilasOcultas() const;
    bool CorrerValidacion(QWidget* control);
    // The check of a document box (the type's code or its name) the focus is leaving: a typed
    // type is looked up and the frame shaped for it, one not found is said and the box takes the
    // focus back; an empty box, or a box left for "&Cancelar" or "&Repetir", is left unchecked
    // (the accept refuses a line without a type). True when the type was taken.
    bool SalirDeDocumento(QWidget* caja);
    // A foreign line's rate far from the stored rate of its document date (or the nearest one)
    // is asked about before the line is accepted; false when the user keeps it open.
    bool TasaCercana();
    bool ReferenciaCompleta();
    bool ImporteDado();

    // Cases of ValidateField.
    bool CasoCuenta();
    bool CasoCentro();
    bool CasoAuxiliar();
    bool CasoActivo();
    bool CasoTipoActivo();
    bool CasoNumeroActivo();
    bool CasoCodigoLista(QLineEdit* codigo, common::clsCombo* binder, int pagina);
    bool CasoDetalle();
    bool CasoDocumento(QWidget* control);
    bool CasoSerie();
    bool CasoNDocumento();
    bool CasoFDocumento();
    bool CasoHaber();
    bool CasoCambio();
    bool CasoCmbMoneda();
    bool CasoTxtMoneda();
    bool CasoVencimiento();
    bool CasoCodigoReferencia();
    bool CasoSerieReferencia();
    bool CasoFReferencia();
    bool FormatoSerie(QLineEdit* caja, const std::string& letras);
    void ReglasClase(const std::string& cuenta);
    void CargarTiposActivo(const std::string& codigo);
    void CargarNumerosActivo(const std::string& tipo);

    // Handlers.
    void txtMoneda_LostFocus();
    void txtDebe_LostFocus(bool porTab = true);
    void txtHaber_LostFocus();
    void RellenarNumero(QLineEdit* caja, bool siVacio);
    void EnterCuenta();
    void EnterCentro();
    void PasarFocoTrasFechas(bool trasFechas);
    void EnviarTab();
    void TeclaLista();

    // The auxiliary of the line (AuxiliarLinea.cpp).
    bool TeclaAuxiliar(QKeyEvent* tecla);   // Enter, "+" and Ctrl+B in txtAuxiliar; true when consumed
    void EnterAuxiliar();
    void TrasBusquedaAuxiliar();
    bool ConsultarContribuyente(masters::DatosContribuyente& datos, const std::string& ruc);

    bool visible(const QWidget* w) const;   // enabled and shown
    std::string tipoVoucher() const;
    std::string textoPlan() const;
    int longitudCuenta() const;
    std::string tabla(int indice) const;
    std::string tablaMes() const;
    void MostrarCaja(QWidget* caja, bool mostrar);
    void Formato(QLineEdit* caja, int largo, bool libre);
    void Mostrar(QWidget* w) { MostrarCaja(w, true); }
    void MostrarPagina(int pagina, bool mostrar);
    void Enfocar(QWidget* w);
    void ElegirCambio(int indice);   // -1: no rate kind
    void PonerPosicion(int indice);  // -1: no register column
    void ConfigurarPDB(const char* prefijoTasa, const char* tipoDestino);
    std::string PrimeraAnalitica(const std::string& prefijo);
    std::string Valor(const std::string& sql, std::initializer_list<db::Value> p);

    AnfitrionEditor& host_;
    std::unique_ptr<common::clsCombo> mnAgrupacion_, mnFlujo_, mnDenominacion_, mnAcciones_;
    std::optional<CuentaPlan> adoRsUpdatePlan_;
    bool swBotonMouse_ = false;
    bool swRepetirMouse_ = false;
    bool fondoCargado_ = false;
    int filasOcultas_ = 0;
    std::string tablaActivos_;
    bool validando_ = false;
    bool aceptando_ = false;                 // the accept's chain of checks is running
    bool saliendoDocumento_ = false;         // a document box is being left (SalirDeDocumento)
    bool enEventoFoco_ = false;
    bool devolviendoFoco_ = false;           // the focus is going back to a refused field
    int vecesMostrado_ = 0;                  // the shows so far: a pending focus move is of its own
    const QWidget* yaValidado_ = nullptr;    // a field its Enter or Tab checked before leaving it
    const QObject* seleccionAlSoltar_ = nullptr;   // a code box a mouse press gave the focus to
    bool hayAduanas_ = false;
    bool autocompletando_ = false;
    int ultimaTecla_ = 0;
    bool cerrando_ = false;
    std::string voucherPropuestas_;          // the voucher whose lines the buffer's codes come from
    std::vector<std::pair<const QWidget*, QLabel*>> captions_;

    // --- exchange-rate download, fixed-asset search and record, petty-cash fund list ----------
public:
    // Downloads the rates of the document's month and the month before into the rate table.
    void cmdTipodeCambio_Click();
    // Searches every fixed asset of the company; the chosen one fills the asset's three keys.
    void cmdSearch2_Click();
    // Lists the petty-cash funds of the line's account in cmbFF (once per activation).
    void LoadFondoFijo();
    // The rate service's address template (tests); empty: the setting of the master tables.
    std::function<std::string()> DireccionTipoCambio;
    int tiempoEsperaTC = 20000;

private:
    void ConectarActivosFondo();
    bool EventoActivosFondo(QObject* objeto, QEvent* evento);
    // Gone with the members, before the controls it watches: no event reaches a half-destroyed editor.
    std::unique_ptr<QObject> filtroActivosFondo_;
};

// The loaded line editor (set by its load, cleared by its unload); the companion forms write
// into its fields through it.
Transacciones1*& DialogoLineaActual();

// Installs the fixed-asset detail form that every line editor created afterwards opens from
// cmdNuevoActivo (the fixed-asset library installs it at start-up; the editor does not know it).
void FijarAbrirActivoFijo(std::function<void(Transacciones1&)> abridor);

} // namespace vorlan::vouchers
