// The auxiliary of a journal line: the code box's keys, the search of the auxiliaries, the
// online taxpayer check that creates or updates the auxiliary, and the lookups on leaving the
// document type, the document date and the name, which may offer the quick add.
#include <QKeyEvent>
#include <QSettings>

#include "AgregarAuxiliar.h"
#include "Identidad.h"
#include "Mensajes.h"
#include "TablaAuxiliares.h"
#include "Transacciones1.h"
#include "clsCadenas.h"
#include "clsVorlanWeb.h"
#include "common/Formularios.h"
#include "database/TablasEmpresa.h"
#include "db/error.h"
#include "db/text.h"
#include <stdexcept>
#include "grilla/BotonBuscar.h"
#include "listgrid/Aperturas.h"
#include "masters/Reglas.h"
#include "session/Sesion.h"
#include "TextoEditor.h"

namespace vorlan::vouchers {

namespace {

namespace tx = db::text;
using common::clsCadenas;

constexpr int kLargoNombre = 50;
constexpr int kLargoDireccion = 100;
constexpr const char* kDiferenciaDeCambio = "Asiento por Diferencia de Cambio";

// Shows a failure of a lookup; the dialog stays open and usable.
void MostrarFalla(const std::exception& e) {
    const auto* d = dynamic_cast<const db::DbError*>(&e);
    // A lock conflict the user chose not to wait out was already asked about.
    if (d && db::jet::isLockConflict(d->code())) return;
    app::MsgRuntimeError(e.what());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The code box

bool Transacciones1::TeclaAuxiliar(QKeyEvent* tecla) {
    if (tecla->key() == Qt::Key_B && (tecla->modifiers() & Qt::ControlModifier)) {
        cmdSearch1_Click();   // also while the search button is disabled
        return true;
    }
    if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
        EnterAuxiliar();
        return true;
    }
    if (tecla->text() == QStringLiteral("+")) {
        if (ui.cmdSearch1->isEnabled()) cmdSearch1_Click();
        return true;
    }
    return false;
}

void Transacciones1::EnterAuxiliar() {
    const std::string codigo = Trim(ui.txtAuxiliar->text());
    if (codigo.empty()) {
        EnviarTab();
        return;
    }
    ui.txtAuxiliar->setText(Q(codigo));
    try {
        const std::string nombre = TablaAuxiliares(host_.Sesion().BaseEmpresa, tabla(shell::tabla::Au)).Nombre(codigo);
        if (!nombre.empty()) {
            ui.txtNombre->setText(Q(nombre));
            EnviarTab();
            return;
        }
        ui.txtNombre->clear();
        if (visible(ui.txtNombre)) ui.txtNombre->setFocus();
    } catch (const std::exception& e) {
        MostrarFalla(e);
    }
}

// ---------------------------------------------------------------------------------------------
// Search

std::string BuscarAuxiliarLinea(shell::Sesion& s, const std::string& tablaAuxiliares) {
    TablaValida(tablaAuxiliares);
    const std::string respuesta = s.ResultadoDialogo;
    struct Devolver {
        shell::Sesion& s;
        const std::string& r;
        ~Devolver() { s.ResultadoDialogo = r; }
    } devolver{s, respuesta};
    return app::BuscarEnArchivo(s, "Auxiliares", "Busquedas.grx", "Proveedores",
                                "Select Au.Nombre, Au.Auxiliar, Au.Ruc FROM " + db::quoteName(tablaAuxiliares) + " Au",
                                "", "Au.Auxiliar", "Auxiliar", s.ConexionesADO[shell::kConexionEmpresa].get());
}

void Transacciones1::cmdSearch1_Click() {
    try {
        const std::string clave = BuscarAuxiliarLinea(host_.Sesion(), tabla(shell::tabla::Au));
        std::string& tag = host_.Tag();
        tag = clave.empty() ? "NAUX" : "AUX";
        ui.txtAuxiliar->setText(Q(clave));
        if (!Trim(ui.txtAuxiliar->text()).empty()) {
            // A code the line refuses keeps the focus instead of being passed over.
            if (!ValidateField(ui.txtAuxiliar)) tag = "NAUX";
        } else {
            Caption(ui.txtNombre, QString());
            ui.txtNombre->clear();
        }
    } catch (const std::exception& e) {
        MostrarFalla(e);
    }
    boIsAuxiliar = true;
    TrasBusquedaAuxiliar();
}

// What the editor does when it is active again after a search: the focus where the search
// asked for it.
void Transacciones1::TrasBusquedaAuxiliar() {
    if (!boIsAuxiliar) return;
    LocateFocus();
    boIsAuxiliar = false;
}

// ---------------------------------------------------------------------------------------------
// Online taxpayer check

bool Transacciones1::ConsultarContribuyente(masters::DatosContribuyente& datos, const std::string& ruc) {
    app::CursorEspera espera(host_.Sesion().PilaCursor[0].get());
    if (Configuracion) return masters::ConsultarContribuyente(datos, ruc, *Configuracion);
    QSettings configuracion;
    return masters::ConsultarContribuyente(datos, ruc, configuracion);
}

void Transacciones1::cmdAuxiliar_Click() {
    try {
        if (!(HayInternet ? HayInternet() : masters::HayInternet())) {
            app::MsgInformation("No se puede acceder a Internet.");
            return;
        }
        const std::string codigo = Trim(ui.txtAuxiliar->text());
        std::string tipo;
        if (codigo.size() == 11) {
            if (!common::IsValidRUC(codigo)) {
                app::MsgError("Ingreso de RUC Errado.");
                return;
            }
            tipo = masters::kTipoRUC;
        } else if (codigo.size() == 8) {
            if (!common::ValidarDNI(codigo)) {
                app::MsgError("Ingreso de DNI Errado.");
                return;
            }
            tipo = masters::kTipoDNI;
        } else {
            if (visible(ui.txtNombre)) Enfocar(ui.txtNombre);
            return;
        }
        // A DNI is looked up under the RUC derived from it.
        masters::DatosContribuyente datos{};
        ConsultarContribuyente(datos, RUCParaConsulta(codigo));
        const std::string nombre = LimpiarNombreContribuyente(datos[0], kLargoNombre);
        if (nombre.empty()) {
            // Nothing found: nothing is written, and the user types the name.
            if (visible(ui.txtNombre)) Enfocar(ui.txtNombre);
            return;
        }
        ui.txtNombre->setText(Q(nombre));
        DatosAuxiliar d;
        d.Auxiliar = codigo;
        d.Nombre = Trim(ui.txtNombre->text());
        d.NVia = S(Q(datos[3]).left(kLargoDireccion).trimmed());
        d.Tipo_Documento = tipo;
        d.RUC = codigo;
        auto& s = host_.Sesion();
        TablaAuxiliares(s.BaseEmpresa, tabla(shell::tabla::Au)).GrabarConsultado(d, s.UsuarioActual);
    } catch (const std::exception& e) {
        MostrarFalla(e);
    }
}

// ---------------------------------------------------------------------------------------------
// Leaving the document type, the document date and the name

void Transacciones1::txtDocumento_LostFocus() {
    try {
        // Nothing to look up for an empty type of a global edit (it leaves the lines' types alone).
        if (Trim(ui.txtDocumento->text()).empty() && swGrupal == 1) return;
        ui.txtDocumento->setText(Q(clsCadenas::PadLeft(S(ui.txtDocumento->text()), 2, "0")));
        const std::string codigo = S(ui.txtDocumento->text());
        // The list shows the type's name; an unknown type leaves it empty (the code stays).
        ui.cmbDocumento1->setEditText(mnDocumento->FindComboTrue(Q(codigo), 1, 0));
        if (!rsDocumento.Seek(codigo)) {
            if (visible(ui.cmbDocumento1)) Enfocar(ui.cmbDocumento1);
            return;
        }
        const RegistroDocumento r = rsDocumento.Registro();
        swVencimiento = static_cast<float>(r.Vencimiento);
        swReferencia = static_cast<float>(r.Referencia);
        if (!tx::trim(r.Medio_de_Pago).empty() && ui.txtMedio->text().isEmpty()) {
            ui.txtMedio->setText(Q(r.Medio_de_Pago));
            ui.cmbMedio->setEditText(mnMedio->FindComboTrue(ui.txtMedio->text(), 1, 0));
        }
        if (S(ui.txtDetalle->currentText()) == kDiferenciaDeCambio) {
            swVencimiento = 0;
            swReferencia = 0;
        }
        ui.txtVencimiento->setEnabled(swVencimiento != 0);
        if (swVencimiento == 0) ui.txtVencimiento->clear();
        const bool referencia = swReferencia != 0;
        for (QWidget* w : std::initializer_list<QWidget*>{ui.txtReferencia, ui.cmbReferencia, ui.txtCodigoReferencia,
                                                        ui.txtFReferencia})
            w->setEnabled(referencia);
        if (!referencia) {
            ui.txtReferencia->clear();
            ui.cmbReferencia->setCurrentIndex(-1);
            ui.cmbReferencia->setEditText(QString());
            ui.txtCodigoReferencia->clear();
            ui.txtFReferencia->clear();
        }
    } catch (const std::exception& e) {
        MostrarFalla(e);
    }
}

void Transacciones1::txtFDocumento_LostFocus(bool porTab) {
    if (host_.trLastUserAction() != ModoLineaNueva) return;
    try {
        // The date's rate of the chosen kind (lines of system vouchers keep the rate 0; a date
        // without rates keeps the rate the line has).
        if (const int opcion = OpcionCambio(); opcion == 0 || opcion == 1) opCambio_Click(opcion);
        if (!swIsDocPendientes) PonerFecha(ui.txtVencimiento, TextoFecha(ui.txtFDocumento));
        if (porTab && !ui.txtVencimiento->isEnabled()) PasarFocoTrasFechas(true);
    } catch (const std::exception& e) {
        MostrarFalla(e);
    }
}

void Transacciones1::txtNombre_LostFocus() {
    if (swBotonMouse_) return;
    auto& s = host_.Sesion();
    const std::string respuestaEditor = s.ResultadoDialogo;
    try {
        const std::string nombre = Trim(ui.txtNombre->text());
        const std::string codigo = Trim(ui.txtAuxiliar->text());
        if (nombre.empty() || codigo.empty()) return;
        TablaAuxiliares auxiliares(s.BaseEmpresa, tabla(shell::tabla::Au));
        if (auxiliares.Seek(codigo)) return;
        if (codigo.size() == 11 && !common::IsValidRUC(codigo)) {
            app::MsgError("Ingreso de RUC Errado.");
            if (visible(ui.txtAuxiliar)) Enfocar(ui.txtAuxiliar);
            return;
        }
        AgregarAuxiliar f(host_, this);
        f.ui.txtCodigo->setText(Q(codigo));
        f.ui.txtRuc->setText(Q(codigo));
        f.ui.txtNombre->setText(ui.txtNombre->text());
        const std::string tipo = TipoDocumentoDeCodigo(codigo);
        f.ui.txtDocumento->setText(Q(tipo));
        f.ui.cmbDocumento->setEditText(f.mnDocumento->FindComboTrue(Q(tipo), 1, 0));
        // The taxpayer's name replaces the typed one when the lookup finds it (a DNI is looked up
        // under its RUC; other codes are no taxpayer numbers).
        if (const std::string ruc = RUCParaConsulta(codigo); !ruc.empty()) {
            masters::DatosContribuyente datos{};
            ConsultarContribuyente(datos, ruc);
            if (const std::string hallado = LimpiarNombreContribuyente(datos[0], kLargoNombre); !hallado.empty())
                f.ui.txtNombre->setText(Q(hallado));
        }
        s.ResultadoDialogo.clear();
        app::MostrarDialogoModal()(f);
        const bool agregado = !s.ResultadoDialogo.empty();
        s.ResultadoDialogo = respuestaEditor;
        // The focus request of the quick add is answered here.
        host_.Tag().clear();
        if (!agregado) {
            if (visible(ui.txtAuxiliar)) Enfocar(ui.txtAuxiliar);
            return;
        }
        for (QWidget* w : std::initializer_list<QWidget*>{ui.txtGrupo, ui.txtFlujo, ui.txtActivo, ui.txtDetalle})
            if (isVisible() && visible(w)) {
                Enfocar(w);
                break;
            }
    } catch (const std::exception& e) {
        s.ResultadoDialogo = respuestaEditor;
        MostrarFalla(e);
    }
}

} // namespace vorlan::vouchers
