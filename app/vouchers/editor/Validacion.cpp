// The field checks of the line editor: one ValidateField, one case per control.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <stdexcept>

#include "Codigos.h"
#include "Identidad.h"
#include "Mensajes.h"
#include "ReglasLinea.h"
#include "Transacciones1.h"
#include "clsCadenas.h"
#include "common/Documentos.h"
#include "common/Formularios.h"
#include "database/TablasEmpresa.h"
#include "db/database.h"
#include "db/rango_fechas.h"
#include "db/text.h"
#include "session/Sesion.h"
#include "TextoEditor.h"

namespace vorlan::vouchers {

namespace {

using common::clsCadenas;
namespace tx = db::text;

// Compares whole strings, so "10" matches only the entry "10" and not "101"; an empty `c` matches
// nothing in the lists used here.
bool En(const std::string& c, std::initializer_list<const char*> lista) {
    for (const char* x : lista)
        if (c == x) return true;
    return false;
}

// The opening steps of a required field: in the global edit an empty field is left as it is, a
// field the account does not ask for passes, an empty one is refused with message 1 naming it.
// The verdict when these steps decide; nothing when the field's own check follows.
std::optional<bool> Requerido(const std::string& texto, const std::string& nombre, bool grupal, bool pedido = true) {
    // Callers test whether the optional holds a verdict, not what the verdict is, and then return
    // it: a held false ends their check just as a held true does. The global edit is tested first,
    // so an empty field there passes without a message even when the account asks for it.
    if (texto.empty() && grupal) return true;
    if (!pedido) return true;
    if (texto.empty()) {
        app::ShowStandardMessage(1, nombre);
        return false;
    }
    // From here on the text is known to be non-empty, and callers rely on it: CasoTxtMoneda reads
    // the first character straight after this step.
    return std::nullopt;
}

// A typed date refused: when its year is what is wrong (two digits, or outside the program's
// years) the message says which years are taken; otherwise the standard message.
void RechazarFecha(const std::string& texto) {
    // The year is whatever follows the last slash. Without a slash it stays empty, `digitos` is
    // false and the standard message is given.
    const auto barra = texto.rfind('/');
    std::string ano = barra == std::string::npos ? std::string() : texto.substr(barra + 1);
    // The input mask leaves underscores in places not typed. "12/05/20__" gives "20__", which
    // becomes "20" here and so counts as a two-digit year.
    ano.erase(std::remove(ano.begin(), ano.end(), '_'), ano.end());
    ano = tx::trim(ano);
    const bool digitos = !ano.empty() && std::all_of(ano.begin(), ano.end(), [](char c) { return c >= '0' && c <= '9'; });
    // The length is tested before std::stoi, so the conversion sees exactly four digits and cannot
    // overflow. "12/05/24" gets the message about years by its length; "31/02/2024" has four
    // digits, so it gets the standard message as long as 2024 lies between the two limits.
    if (digitos && (ano.size() != 4 || std::stoi(ano) < db::kPrimerAnoTecleado || std::stoi(ano) > db::kUltimoAnoTecleado))
        app::MsgError(db::MensajeFechaTecleada());
    else
        app::ShowStandardMessage(8);
}

// The opening steps of a document date: given, a valid date and not after the processing
// period (`posterior` is the message of a later date). The date, or nothing after the message.
std::optional<db::Date> FechaDelPeriodo(const std::string& texto, const std::string& nombre, const shell::Sesion& s,
                                        const char* posterior) {
    // A date box with nothing typed reads as the bare mask, not as an empty string, so that is
    // what stands for "not given".
    if (texto == kMascaraFecha) {
        app::ShowStandardMessage(1, nombre);
        return std::nullopt;
    }
    const auto fecha = FechaDeTexto(texto);
    if (!fecha) {
        RechazarFecha(texto);
        return std::nullopt;
    }
    // The last day of the period itself is accepted, and there is no lower limit: a document from
    // an earlier month passes. When UltimoDiaPeriodo gives no date, the comparison is left out.
    if (const auto limite = UltimoDiaPeriodo(s.MesProceso, s.AnoProceso); limite && *fecha > *limite) {
        app::MsgError(posterior);
        return std::nullopt;
    }
    return fecha;
}

} // namespace

// Chooses the check by the control's object name, so renaming a control in the form without
// changing the name here makes it pass unchecked through the final else. True means the value is
// accepted. CasoCuenta and CasoDocumento do more than check: they set the sw... flags, the box
// formats and the rsDocumento position that later checks read, so the account must be checked
// before the fields it governs, and the document type before the series, number and dates.
bool Transacciones1::ValidateField(QWidget* control) {
    // The exits that depend on where the focus is going hold only outside the accepting pass and
    // while the editor is visible. With `aceptando_` set, each control goes on to its own check
    // wherever the focus is.
    if (!aceptando_ && isVisible()) {
        // Qt gives null here when no widget of the application holds the focus, hence the tests of
        // `destino` before it is used.
        const QWidget* destino = QApplication::focusWidget();
        // The focus going to "&Cancelar": the user is leaving the line, no box's check holds it.
        if (destino && destino == cmdStandard[1]) return true;
        // The document type's name list asks as the focus leaves it: it never holds the focus.
        if (control == ui.cmbDocumento1 && !saliendoDocumento_ && destino != ui.cmbDocumento1 &&
            !(destino && ui.cmbDocumento1->isAncestorOf(destino))) {
            // SalirDeDocumento takes over for the name list. `saliendoDocumento_` must be set for
            // a call on that list to get past this branch to CasoDocumento, and the same flag
            // keeps the end of this method from pulling the focus back.
            SalirDeDocumento(control);
            return true;
        }
    }
    // Starts as refused, because an exception inside a case leaves this variable unassigned: the
    // control is then reported as not valid.
    bool resultado = false;
    try {
        // A line that is being deleted needs no valid fields, so nothing is checked and no message
        // can hold up the deletion.
        if (host_.trLastUserAction() == ModoLineaEliminar) {
            resultado = true;
        } else if (!NumerosValidos(control)) {
            resultado = false;   // the reader's message is shown; the box keeps the focus
        } else {
            // A null control has an empty name, matches no case and ends as valid.
            const QString n = control ? control->objectName() : QString();
            if (n == QStringLiteral("cmbPlan")) resultado = CasoCuenta();
            else if (n == QStringLiteral("cmbCentro")) resultado = CasoCentro();
            else if (n == QStringLiteral("txtAuxiliar")) resultado = CasoAuxiliar();
            else if (n == QStringLiteral("txtActivo")) resultado = CasoActivo();
            else if (n == QStringLiteral("cmbTipo")) resultado = CasoTipoActivo();
            else if (n == QStringLiteral("cmbNumero")) resultado = CasoNumeroActivo();
            else if (n == QStringLiteral("txtGrupo")) resultado = swAgrupacion == 0 ? true : CasoCodigoLista(ui.txtGrupo, mnAgrupacion_.get(), -1);
            else if (n == QStringLiteral("txtFlujo")) resultado = swFlujo == 0 ? true : CasoCodigoLista(ui.txtFlujo, mnFlujo_.get(), -1);
            else if (n == QStringLiteral("txtMedio")) resultado = CasoCodigoLista(ui.txtMedio, mnMedio.get(), 2);
            else if (n == QStringLiteral("txtClasificacion")) resultado = CasoCodigoLista(ui.txtClasificacion, mnClasificacion.get(), 0);
            else if (n == QStringLiteral("txtDetalle")) resultado = CasoDetalle();
            else if (n == QStringLiteral("txtDocumento") || n == QStringLiteral("cmbDocumento1")) resultado = CasoDocumento(control);
            else if (n == QStringLiteral("txtSerie")) resultado = CasoSerie();
            else if (n == QStringLiteral("txtNDocumento")) resultado = CasoNDocumento();
            else if (n == QStringLiteral("txtFDocumento")) resultado = CasoFDocumento();
            else if (n == QStringLiteral("txtHaber")) resultado = CasoHaber();
            else if (n == QStringLiteral("txtCambio")) resultado = CasoCambio();
            else if (n == QStringLiteral("cmbMoneda")) resultado = CasoCmbMoneda();
            else if (n == QStringLiteral("txtMoneda")) resultado = CasoTxtMoneda();
            else if (n == QStringLiteral("txtVencimiento")) resultado = CasoVencimiento();
            else if (n == QStringLiteral("txtCodigoReferencia")) resultado = CasoCodigoReferencia();
            else if (n == QStringLiteral("txtSerieReferencia")) resultado = CasoSerieReferencia();
            else if (n == QStringLiteral("txtFReferencia")) resultado = CasoFReferencia();
            else resultado = true;
        }
    } catch (const std::exception& e) {
        // The message shows the exception's text. Returning from here skips the refocusing below,
        // so an error does not also move the focus.
        app::MsgRuntimeError(e.what());
        return resultado;
    }
    // A refused control takes the focus back so that the user can correct it, but only if it can
    // be seen and the document type is not being left.
    if (!resultado && visible(control) && !saliendoDocumento_) Enfocar(control);
    return resultado;
}

// ---------------------------------------------------------------------------------------------
// Account

bool Transacciones1::CasoCuenta() {
    const std::string typed = Trim(ui.cmbPlan->currentText());
    if (typed.empty() && swGrupal == 1) return false;
    if (typed.empty()) {
        app::ShowStandardMessage(1, NombreCampo(ui.cmbPlan));
        return false;
    }
    // The count starts again at each check of the account; otherwise leaving the box twice would
    // add the rows twice. The total goes to AjustarAlto at the end. An account outside "10" with
    // no cost centre, auxiliary, grouping, fixed asset or FF reaches 6.
    filasOcultas_ = 0;
    // The code is widened to the full account length before the search and written back, so the
    // box shows the same text that was looked up.
    std::string cuenta = clsCadenas::PadRight(typed, longitudCuenta());
    ui.cmbPlan->setEditText(Q(cuenta));
    adoRsUpdatePlan_ = BuscarCuenta(cuenta);
    if (!adoRsUpdatePlan_) {
        Label2[0]->clear();
        app::ShowStandardMessage(3, NombreCampo(ui.cmbPlan));
        return false;
    }
    if (!adoRsUpdatePlan_->Analisis) {
        // A summary account is never replaced behind the user's back: its first postable
        // account is offered, and taken only when the user says so.
        const std::string primera = PrimeraAnalitica(typed);
        // The search for a postable account starts from the code as typed, not from the padded
        // one. The question is asked only if the account found exists and is itself postable.
        auto hija = primera.empty() ? std::nullopt : BuscarCuenta(primera);
        if (hija && hija->Analisis &&
            app::MsgQuestion("La cuenta " + tx::trim(typed) + " no es de análisis.\n¿Registrar la línea en la cuenta " +
                             tx::trim(primera) + " " + tx::trim(hija->Nombre) + "?"))
            ui.cmbPlan->setEditText(Q(primera));
        // The box is read again instead of using `hija`. If the user said no, or there was nothing
        // to offer, it still holds the summary account, which is found once more and refused with
        // message 12.
        adoRsUpdatePlan_ = BuscarCuenta(S(ui.cmbPlan->currentText()));
        if (!adoRsUpdatePlan_ || !adoRsUpdatePlan_->Analisis) {
            Label2[0]->clear();
            app::ShowStandardMessage(12);
            return false;
        }
    }
    // A copy, so the rest of the method does not depend on `adoRsUpdatePlan_`, which CasoCentro
    // also writes to.
    const CuentaPlan c = *adoRsUpdatePlan_;
    Label2[0]->setText(Q(c.Nombre));
    // Cleared before ReglasClase runs, because the class rules and the voucher test further down
    // only ever set it to true.
    boIsAdicional = false;
    // Everything optional is hidden first and shown again piece by piece below. Without this,
    // changing the account would leave the panels of the previous one on screen.
    for (QWidget* w : std::initializer_list<QWidget*>{ui.frmTitulo, ui.frmAcciones, ui.frmDenominacion, ui.frmNoIncluir,
                                                      ui.frmMediodePago, ui.frmClasificacion, ui.chkPresupuesto,
                                                      ui.chkGrupo})
        w->hide();
    // Class 50 hides this box in ReglasClase, so it has to be shown again before the rules of the
    // new account are applied.
    Mostrar(ui.txtValor);
    MostrarPagina(2, false);
    // These flags decide what the other checks ask for: CasoCentro, CasoAuxiliar, CasoActivo,
    // CasoTipoActivo and CasoNumeroActivo let their field pass when its flag is 0. They keep the
    // values of the last account accepted here.
    swAuxiliar = c.Auxiliar ? 1 : 0;
    swCosto = c.Costo ? 1 : 0;
    swCtacte = c.CtaCte ? 1 : 0;
    swActivo = c.Activo_Fijo ? 1 : 0;
    swFlujo = c.Flujo_de_Efectivo ? 1 : 0;
    // Must be reset before ReglasClase, which sets it to 1 for accounts beginning with "102" when
    // the voucher type has FF equal to 1.
    swFF = 0;
    ReglasClase(c.Cuenta);
    // An income or an expense budget code on the account is enough to offer the budget check box
    // on page 2.
    if (!tx::trim(c.Ingreso_Presupuesto).empty() || !tx::trim(c.Egreso_Presupuesto).empty()) {
        ui.frmNoIncluir->show();
        MostrarPagina(2, true);
        ui.chkPresupuesto->show();
    }
    // The buffer supplies defaults for the cost centre, the auxiliary and the grouping, and only
    // where the box is empty, so what the user typed is kept.
    auto& b = host_.Buffer();
    if (swCosto != 0) {
        ui.cmbCentro->setEnabled(true);
        if (Trim(ui.cmbCentro->currentText()).empty()) ui.cmbCentro->setEditText(Q(b.mCC));
    } else {
        // A cost centre left over from another account is removed along with its name, so it
        // cannot be stored with an account that does not use one.
        ui.cmbCentro->setEnabled(false);
        ui.cmbCentro->setEditText(QString());
        Label2[1]->clear();
        ++filasOcultas_;
    }
    if (swAuxiliar != 0 && Trim(ui.txtAuxiliar->text()).empty()) ui.txtAuxiliar->setText(Q(tx::trim(b.mAuxiliar)));
    if (swAuxiliar == 0) {
        ui.txtAuxiliar->clear();
        ui.txtNombre->clear();
        ++filasOcultas_;
    }
    swAgrupacion = (c.Costo_Ingreso == 1 || c.Costo_Egreso == 1) ? 1 : 0;
    // Voucher type "900" takes neither grouping nor auxiliary, whatever the account says. It has
    // to come before the grouping block and the setVisible calls, which both read the flags
    // changed here.
    if (tipoVoucher() == "900") {
        swAgrupacion = 0;
        swAuxiliar = 0;
    }
    if (swAgrupacion != 0) {
        if (Trim(ui.txtGrupo->text()).empty()) ui.txtGrupo->setText(Q(tx::trim(b.mGrupo)));
        MostrarPagina(2, true);
        ui.chkGrupo->show();
        ui.frmNoIncluir->show();
    } else {
        ui.txtGrupo->clear();
        ui.cmbAgrupacion->setEditText(QString());
        ++filasOcultas_;
    }
    if (swActivo == 0) {
        ui.txtActivo->clear();
        Label2[2]->clear();
        ++filasOcultas_;
    }
    if (swFF == 0) ++filasOcultas_;
    // Vouchers whose type begins with 6 or 7 show page 2 for any account, on top of what the class
    // rules have decided.
    if (Empieza(tipoVoucher(), {"6", "7"})) {
        boIsAdicional = true;
        MostrarPagina(2, true);
    }
    cmdLista[0]->setEnabled(swCtacte == 1);
    cmdLista[1]->setEnabled(swCtacte == 1);
    boIsActivo = swActivo == 1;
    if (!Empieza(c.Cuenta, {"10"})) ++filasOcultas_;
    // The rows are shown or hidden only now, because ReglasClase and the rule for voucher "900"
    // may have changed the flags since they were read from the account.
    ui.vs02->setVisible(swCosto == 1);
    ui.vs03->setVisible(swAuxiliar == 1);
    ui.vs04->setVisible(swAgrupacion == 1);
    ui.vs05->setVisible(swFlujo == 1);
    ui.vs06->setVisible(swActivo == 1);
    ui.vs07->setVisible(swFF == 1);
    AjustarAlto(filasOcultas_);
    return true;
}

// Applies what depends on the first two digits of the account: panels, default codes and the swFF
// and boIsAdicional flags. It only switches things on, apart from the value box of class 50 and
// the final else, so CasoCuenta must have reset the panels and flags beforehand.
void Transacciones1::ReglasClase(const std::string& cuenta) {
    const std::string clase = cuenta.substr(0, std::min<std::size_t>(2, cuenta.size()));
    // Searches the list by its code column and takes back that same column, so the box ends up
    // with the code as the list holds it. A code not in the list comes back empty and clears the
    // box.
    const auto normalizar = [](QLineEdit* codigo, common::clsCombo* binder) {
        codigo->setText(binder->FindComboTrue(codigo->text(), 1, 1));
    };
    if (clase == "10") {
        ui.frmMediodePago->show();
        if (Empieza(cuenta, {"102"}) && host_.TipoVoucher().FF == 1) swFF = 1;
        // The payment means is proposed only into an empty box; a code already there, typed or
        // loaded, is kept. The proposed code then goes through the same list search as a typed
        // one.
        if (Empieza(cuenta, {"101"}) && Trim(ui.txtMedio->text()).empty()) ui.txtMedio->setText(QStringLiteral("000009"));
        if (Empieza(cuenta, {"104"}) && Trim(ui.txtMedio->text()).empty()) ui.txtMedio->setText(QStringLiteral("000007"));
        if (!Trim(ui.txtMedio->text()).empty()) normalizar(ui.txtMedio, mnMedio.get());
    } else if (En(clase, {"12", "14", "16", "19", "20", "40", "41", "47", "49"})) {
    } else if (En(clase, {"30", "31"})) {
        MostrarPagina(2, true);
        ui.frmDenominacion->show();
        ui.frmTitulo->show();
        boIsAdicional = true;
    } else if (En(clase, {"33", "34"})) {
        ui.frmClasificacion->show();
        // For classes 33 and 34 the classification is set every time and replaces what was there,
        // unlike class 60, which fills it only when empty.
        ui.txtClasificacion->setText(QStringLiteral("000002"));
        normalizar(ui.txtClasificacion, mnClasificacion.get());
        if (clase == "34") {
            MostrarPagina(2, true);
            boIsAdicional = true;
        }
    } else if (En(clase, {"42", "43", "44", "46"})) {
        // The voucher type is compared as a number, so the range from 10 to 40 includes both ends.
        // Only then does tab 1 appear, under its own title and without the three PDB panels.
        const std::int64_t t = common::ValorEntero(tipoVoucher());
        if (t >= 10 && t <= 40) {
            MostrarPagina(1, true);
            ui.vsIndexTab1->setTabText(1, QStringLiteral("Detracción"));
            for (QWidget* w : {ui.frmPDBSujeto, ui.frmPDB, ui.frmPDBMontos}) w->hide();
        }
    } else if (clase == "50") {
        MostrarPagina(2, true);
        ui.frmAcciones->show();
        ui.frmTitulo->show();
        boIsAdicional = true;
        MostrarCaja(ui.txtValor, false);
    } else if (En(clase, {"60", "62", "63", "64", "65"}) || (clase.size() == 2 && clase >= "90" && clase <= "99")) {
        // The range 90 to 99 is compared as text, which matches numeric order because the length
        // is fixed at two. An empty classification is filled only for class 60; for the others it
        // stays empty until CasoCodigoLista asks for it.
        ui.frmClasificacion->show();
        if (clase == "60" && Trim(ui.txtClasificacion->text()).empty()) ui.txtClasificacion->setText(QStringLiteral("000001"));
        else if (!Trim(ui.txtClasificacion->text()).empty()) normalizar(ui.txtClasificacion, mnClasificacion.get());
    } else {
        // Classes with no rule of their own lose the cash flow, payment means, classification,
        // quantity and value of a previous account. The classes with the empty branch above (12,
        // 14, 40 and so on) do not come here and so keep those values.
        ui.cmbFlujo->setCurrentIndex(-1);
        ui.txtFlujo->clear();
        ui.txtMedio->clear();
        ui.txtClasificacion->clear();
        PonerNumero(ui.txtCantidad, 0);
        PonerImporte(ui.txtValor, db::Currency());
    }
}

// ---------------------------------------------------------------------------------------------
// Cost centre, auxiliary, fixed asset, coded fields, detail

bool Transacciones1::CasoCentro() {
    const std::string typed = Trim(ui.cmbCentro->currentText());
    if (const auto r = Requerido(typed, NombreCampo(ui.cmbCentro), swGrupal == 1, swCosto != 0)) return *r;
    // Cost centres are looked up in the same way as accounts: same length, same BuscarCuenta, and
    // they too must be postable.
    const std::string cc = clsCadenas::PadRight(typed, longitudCuenta());
    ui.cmbCentro->setEditText(Q(cc));
    auto c = BuscarCuenta(cc);
    // The member always follows the last code searched. After this check it describes the cost
    // centre, no longer the account of the line.
    adoRsUpdatePlan_ = c;
    if (!c) {
        Label2[1]->clear();
        app::ShowStandardMessage(3, NombreCampo(ui.cmbCentro));
        return false;
    }
    if (!c->Analisis) {
        const std::string primera = PrimeraAnalitica(typed);
        // The first postable code below the one typed is taken directly, without the question
        // CasoCuenta asks. It is then searched again, and message 12 follows if the result is
        // still not postable.
        if (!primera.empty()) ui.cmbCentro->setEditText(Q(primera));
        c = BuscarCuenta(S(ui.cmbCentro->currentText()));
        adoRsUpdatePlan_ = c;
        if (!c || !c->Analisis) {
            Label2[1]->clear();
            app::ShowStandardMessage(12);
            return false;
        }
    }
    Label2[1]->setText(Q(c->Nombre));
    // The text is kept and written back, so the box goes on showing the code whichever item
    // BuscarCampoAyuda selects in the list.
    const QString texto = ui.cmbCentro->currentText();
    app::BuscarCampoAyuda(cmbCentroArray, ui.cmbCentro, texto, 0, 0);
    ui.cmbCentro->setEditText(texto);
    return true;
}

bool Transacciones1::CasoAuxiliar() {
    const std::string typed = Trim(ui.txtAuxiliar->text());
    if (const auto r = Requerido(typed, NombreCampo(ui.txtAuxiliar), swGrupal == 1, swAuxiliar != 0)) return *r;
    // The code is widened to 11 characters because the query compares it in that form. The name
    // found is also the proof that the auxiliary exists: an empty one refuses the code.
    const std::string codigo = clsCadenas::PadRight(S(ui.txtAuxiliar->text()), 11);
    ui.txtAuxiliar->setText(Q(codigo));
    ui.txtNombre->setText(Q(Valor("SELECT Nombre FROM " + db::quoteName(tabla(shell::tabla::Au)) + " WHERE Auxiliar = ?",
                                  {db::Value(codigo)})));
    if (Trim(ui.txtNombre->text()).empty()) {
        app::ShowStandardMessage(3, NombreCampo(ui.txtAuxiliar));
        return false;
    }
    // Only codes that fill all 11 characters are checked as a RUC. Shorter ones, such as "99999",
    // need only be registered.
    if (tx::trim(codigo).size() == 11 && !common::IsValidRUC(tx::trim(codigo))) {
        app::MsgError("Ingreso de RUC Errado.");
        return false;
    }
    return true;
}

bool Transacciones1::CasoActivo() {
    const std::string typed = Trim(ui.txtActivo->text());
    if (const auto r = Requerido(typed, NombreCampo(ui.txtActivo), swGrupal == 1, swActivo != 0)) return *r;
    // Asset codes are stored with five digits, so "12" is searched as "00012".
    const std::string codigo = clsCadenas::PadLeft(typed, 5, "0");
    ui.txtActivo->setText(Q(codigo));
    Label2[2]->setText(Q(Valor("SELECT Nombre FROM " + db::quoteName(tabla(shell::tabla::Ac)) + " WHERE Codigo = ?",
                               {db::Value(codigo)})));
    if (Label2[2]->text().isEmpty()) {
        app::ShowStandardMessage(3, NombreCampo(ui.txtActivo));
        return false;
    }
    // The types are loaded once the asset is known to exist, so that the type list is ready when
    // CasoTipoActivo reads its current row.
    CargarTiposActivo(codigo);
    return true;
}

bool Transacciones1::CasoTipoActivo() {
    const std::string typed = Trim(ui.cmbTipo->currentText());
    if (const auto r = Requerido(typed, NombreCampo(ui.cmbTipo), swGrupal == 1, swActivo != 0)) return *r;
    const std::string codigo = clsCadenas::PadLeft(Trim(ui.txtActivo->text()), 5, "0");
    ui.txtActivo->setText(Q(codigo));
    // The list shows the name in column 0 and keeps the type code in column 1; the queries need
    // the code.
    const std::string tipo = S(mnTipo->valor(ui.cmbTipo->currentIndex(), 1));
    const std::string activos = db::quoteName(tabla(shell::tabla::Ac));
    if (Valor("SELECT Nombre FROM " + activos + " WHERE Codigo = ? AND Tipo = ?", {db::Value(codigo), db::Value(tipo)})
            .empty()) {
        app::ShowStandardMessage(3, NombreCampo(ui.cmbTipo));
        return false;
    }
    CargarNumerosActivo(tipo);
    // Proposes the lowest number registered for the asset. It is looked for in the list just
    // loaded, and if it is not there the number box is left empty.
    std::string menor = Valor("SELECT MIN(Numero) FROM " + activos + " WHERE Codigo = ?", {db::Value(codigo)});
    if (menor.empty()) menor = "000";
    QString nombre;
    for (int f = 0; f < mnNumero->filas(); ++f)
        if (mnNumero->valor(f, 1) == Q(menor)) {
            nombre = mnNumero->valor(f, 0);
            break;
        }
    ui.cmbNumero->setEditText(nombre);
    return true;
}

bool Transacciones1::CasoNumeroActivo() {
    const std::string typed = Trim(ui.cmbNumero->currentText());
    if (const auto r = Requerido(typed, NombreCampo(ui.cmbNumero), swGrupal == 1, swActivo != 0)) return *r;
    const std::string tipo = S(mnTipo->valor(ui.cmbTipo->currentIndex(), 1));
    // The three parts are checked together: a number that exists only under another type of the
    // same asset is refused.
    if (Valor("SELECT Nombre FROM " + db::quoteName(tabla(shell::tabla::Ac)) + " WHERE Codigo = ? AND Tipo = ? AND Numero = ?",
              {db::Value(S(ui.txtActivo->text())), db::Value(tipo), db::Value(S(ui.cmbNumero->currentText()))})
            .empty()) {
        app::ShowStandardMessage(3, NombreCampo(ui.cmbNumero));
        return false;
    }
    return true;
}

// A code of a list (grouping, cash flow, payment means, classification): its name goes into
// the list's combo. The payment means and the classification are checked only while shown.
bool Transacciones1::CasoCodigoLista(QLineEdit* codigo, common::clsCombo* binder, int pagina) {
    const std::string typed = Trim(codigo->text());
    if (typed.empty() && swGrupal == 1) return true;
    if (codigo == ui.txtMedio && ui.frmMediodePago->isHidden()) return true;
    if (codigo == ui.txtClasificacion && ui.frmClasificacion->isHidden()) return true;
    // The page is brought forward before any message, so that the box is in view when
    // ValidateField returns the focus to it.
    if (pagina >= 0) ui.vsIndexTab1->setCurrentIndex(pagina);
    // An account that asks for a grouping when the company has none registered: say where to
    // register them, or how to take the requirement off the account.
    if (codigo == ui.txtGrupo && typed.empty() && binder->Combo()->count() == 0) {
        app::MsgInformation("Es indispensable completar información: Agrupación\n"
                            "No hay Códigos de Agrupación registrados: regístrelos en Actualización, Códigos de "
                            "Agrupación, o quite la Agrupación de la cuenta en Actualización, Plan de Cuentas.");
        return false;
    }
    // The global edit is passed as false because an empty code there has already returned above.
    if (const auto r = Requerido(typed, NombreCampo(codigo), false)) return *r;
    QComboBox* combo = binder->Combo();
    codigo->setText(Q(typed));   // a code is looked up as the lists hold it: without blanks
    // Searches by the code column and takes the name from column 0. An empty name is the sign that
    // the code is not in the list.
    const QString nombre = binder->FindComboTrue(codigo->text(), 1, 0);
    combo->setEditText(nombre);
    if (nombre.isEmpty()) {
        app::ShowStandardMessage(3, NombreCampo(codigo));
        return false;
    }
    return true;
}

bool Transacciones1::CasoDetalle() {
    if (Trim(ui.txtDetalle->currentText()).empty()) {
        app::ShowStandardMessage(1, NombreCampo(ui.txtDetalle));
        return false;
    }
    return true;
}

void Transacciones1::CargarTiposActivo(const std::string& codigo) {
    // Filling a combo can set off its signals and lead back here; the flag makes such a nested
    // call return at once. CargarNumerosActivo shares it, so neither load can start inside the
    // other.
    if (swLoadTipoActivo) return;
    swLoadTipoActivo = true;
    mnTipo->Combo(ui.cmbTipo);
    const std::string grupos = db::quoteName(tabla(shell::tabla::Gr));
    // For accounts with these prefixes the list holds only the types this asset is registered
    // with. For other accounts it offers every type in the group table. Both queries return the
    // name first and the code second, the order the readers of `mnTipo` expect.
    if (Empieza(textoPlan(), {"32", "33", "34", "39", "68"}))
        mnTipo->sQL("SELECT (SELECT g.Nombre FROM " + grupos + " g WHERE g.Prefijo = ? AND g.Codigo = a.Tipo) AS Nombre, "
                    "a.Tipo FROM " + db::quoteName(tabla(shell::tabla::Ac)) +
                        " a WHERE a.Codigo = ? GROUP BY a.Tipo ORDER BY a.Tipo",
                    {db::Value("TT"), db::Value(codigo)});
    else
        mnTipo->sQL("SELECT Nombre, Codigo FROM " + grupos + " WHERE Prefijo = ? ORDER BY Nombre", {db::Value("TT")});
    mnTipo->Refrescar();
    swLoadTipoActivo = false;
}

void Transacciones1::CargarNumerosActivo(const std::string& tipo) {
    if (swLoadTipoActivo) return;
    swLoadTipoActivo = true;
    mnNumero->Combo(ui.cmbNumero);
    const std::string activos = db::quoteName(tabla(shell::tabla::Ac));
    // As with the types, these prefixes narrow the numbers to the chosen type. The number is
    // selected twice so that the column shown and the code column both exist and CasoTipoActivo
    // can compare one and take the other.
    if (Empieza(textoPlan(), {"32", "33", "34", "39", "68"}))
        mnNumero->sQL("SELECT Numero, Numero FROM " + activos + " WHERE Codigo = ? AND Tipo = ? ORDER BY Tipo, Numero",
                      {db::Value(S(ui.txtActivo->text())), db::Value(tipo)});
    else
        mnNumero->sQL("SELECT Numero, Numero FROM " + activos + " WHERE Codigo = ? ORDER BY Tipo, Numero",
                      {db::Value(S(ui.txtActivo->text()))});
    mnNumero->Refrescar();
    swLoadTipoActivo = false;
}

// ---------------------------------------------------------------------------------------------
// Document type

bool Transacciones1::CasoDocumento(QWidget* control) {
    // The type can be given by its code or by its name in the list. Both ways meet in `codigo`,
    // and each box is then filled from the other.
    const bool porCodigo = control != ui.cmbDocumento1;
    const std::string textoControl =
        porCodigo ? Trim(ui.txtDocumento->text()) : Trim(ui.cmbDocumento1->currentText());
    if (textoControl.empty() && swGrupal == 1) return true;
    Caption(ui.txtSerie, QStringLiteral("Serie"));
    MostrarCaja(ui.txtSerie, true);
    // An empty or unknown type, and "00" on a current account, are refused: the line must
    // carry a document the tax books can name.
    if (S(ui.txtDocumento->text()) == "00" && swCtacte != 0) {
        app::ShowStandardMessage(26);
        return false;
    }
    if (textoControl.empty()) {
        app::ShowStandardMessage(1, NombreCampo(ui.txtDocumento));
        return false;
    }
    // A code typed with one digit is completed before the search: "1" becomes "01".
    if (porCodigo) ui.txtDocumento->setText(Q(clsCadenas::PadLeft(Trim(ui.txtDocumento->text()), 2, "0")));
    const QString buscado = porCodigo ? ui.txtDocumento->text() : ui.cmbDocumento1->currentText();
    const std::string codigo = S(mnDocumento->FindComboTrue(buscado, porCodigo ? 1 : 0, 1));
    // A code not found stays as typed in its box, for the keys that correct it.
    if (!codigo.empty() || !porCodigo) ui.txtDocumento->setText(Q(codigo));
    // FindComboTrue has moved the list to the row it found, so the current index gives the name
    // that belongs to the code.
    if (!codigo.empty()) ui.cmbDocumento1->setEditText(mnDocumento->valor(ui.cmbDocumento1->currentIndex(), 0));
    // Seek also leaves `rsDocumento` on this record, and CasoFReferencia reads it later to know
    // whether the type needs a reference.
    if (codigo.empty() || !rsDocumento.Seek(codigo)) {
        app::ShowStandardMessage(3, NombreCampo(ui.txtDocumento));
        return false;
    }
    const RegistroDocumento& r = rsDocumento.Registro();
    // The payment means of the document type is a default only: a code already in the box stays.
    if (!tx::trim(r.Medio_de_Pago).empty() && ui.txtMedio->text().isEmpty()) {
        ui.txtMedio->setText(Q(r.Medio_de_Pago));
        ui.cmbMedio->setEditText(mnMedio->FindComboTrue(ui.txtMedio->text(), 1, 0));
    }
    Caption(ui.txtVencimiento, QStringLiteral("Vence"));
    swVencimiento = static_cast<float>(r.Vencimiento);
    // Lines with this exact detail have no due date of their own. With the flag at 0 the box is
    // disabled and takes the document date, and CasoVencimiento accepts it unread.
    if (S(ui.txtDetalle->currentText()) == "Asiento por Diferencia de Cambio") swVencimiento = 0;
    if (swVencimiento == 0) {
        ui.txtVencimiento->setEnabled(false);
        PonerFecha(ui.txtVencimiento, TextoFecha(ui.txtFDocumento));
    } else
        ui.txtVencimiento->setEnabled(true);
    swReferencia = static_cast<float>(r.Referencia);
    // For types 07 and 08 the reference panel appears only in vouchers beginning with 6 or 7.
    // CasoFReferencia repeats this condition, and the two must change together, or a hidden date
    // would be checked.
    const std::string clase = Primero(tipoVoucher());
    if ((codigo == "07" || codigo == "08") && clase != "6" && clase != "7") ui.frmReferencia->hide();
    else ui.frmReferencia->setVisible(swReferencia == 1);
    // An empty reference date stays empty in its box: the line stores it as the empty date.
    Caption(ui.txtSerie, QStringLiteral("Serie"));
    // Hidden first and shown again where it applies, so that a box or button needed by the
    // previous type does not remain.
    MostrarCaja(ui.txtNroAl, false);
    cmdLista[2]->hide();
    if (clase == "7" && En(codigo, {"99", "00", "03", "12"})) MostrarCaja(ui.txtNroAl, true);
    const FormatoDocumento f = FormatoPorTipo(codigo);
    // A format without a series part leaves the box with the length and characters it already had.
    if (f.serie) Formato(ui.txtSerie, f.serie->largo, f.serie->libre);
    Formato(ui.txtNDocumento, f.numero.largo, f.numero.libre);
    if (f.nroAl) Formato(ui.txtNroAl, f.nroAl->largo, f.nroAl->libre);
    Caption(ui.txtSerie, Q(f.captionSerie));
    if (f.noDomiciliado) cmdLista[2]->show();
    if (f.fPago) Caption(ui.txtVencimiento, QStringLiteral("F.Pago"));
    // Some types bring a fixed series, which replaces whatever is in the box.
    if (f.textoSerie) ui.txtSerie->setText(Q(*f.textoSerie));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Series, number and date of the document

bool Transacciones1::FormatoSerie(QLineEdit* caja, const std::string& letras) {
    std::string serie = S(caja->text());
    // The namespace is needed: without it the name would mean this method, not the free function.
    // That function works on `serie` itself, so the text written back below is its result.
    const ResultadoSerie r = vouchers::FormatoSerie(serie, letras);
    // QLineEdit cuts text set beyond its maximum length, so the limit is raised first when the
    // series has grown. The text is written back even when refused, and the user sees what was
    // judged.
    caja->setMaxLength(std::max(caja->maxLength(), static_cast<int>(serie.size())));
    caja->setText(Q(serie));
    if (r == ResultadoSerie::PrimerCaracter) {
        app::MsgError(kMensajePrimerCaracter);
        return false;
    }
    if (r == ResultadoSerie::Caracteres) {
        app::MsgError(kMensajeFormatoSerie);
        return false;
    }
    return true;
}

bool Transacciones1::CasoSerie() {
    const std::string typed = Trim(ui.txtSerie->text());
    if (typed.empty() && swGrupal == 1) return true;
    const std::string tipo = S(ui.txtDocumento->text());
    // For these types the series is a customs code of three digits, so "18" becomes "018". It is
    // looked up only if the customs table is available.
    if (En(tipo, {"50", "51", "52", "53", "54"})) {
        const std::string aduana = clsCadenas::PadLeft(typed, 3, "0");
        ui.txtSerie->setText(Q(aduana));
        if (hayAduanas_) {
            const auto v = host_.Sesion().BaseSistemaLocal.scalar("SELECT Codigo FROM xCtbAduanas WHERE Codigo = ?",
                                                                   {db::Value(aduana)});
            if (!v) {
                app::MsgError("Código consignado no es de Aduana.");
                return false;
            }
        }
    }
    if (tipo.size() == 2 && tipo >= "80" && tipo <= "86") return true;
    // Type "00" may go without a series only when the account is not a current account.
    if (tipo == "00" && swCtacte == 0) return true;
    if (!tx::trim(tipo).empty() && Trim(ui.txtSerie->text()).empty()) {
        app::ShowStandardMessage(1, NombreCampo(ui.txtSerie));
        return false;
    }
    // The rule on letters applies only where the box holds four characters; series of other
    // lengths are accepted as typed.
    if (Largo(ui.txtSerie) == 4) return FormatoSerie(ui.txtSerie, LetrasSerie(tipo));
    return true;
}

bool Transacciones1::CasoNDocumento() {
    const std::string typed = Trim(ui.txtNDocumento->text());
    const std::string auxiliar = Trim(ui.txtAuxiliar->text());
    // Auxiliary "99999" is exempt from the number check here, and likewise from the checks of the
    // document date and the reference series.
    if ((typed.empty() && swGrupal == 1) || auxiliar == "99999") return true;
    const std::string tipo = S(ui.txtDocumento->text());
    if (tipo != "00" && typed.empty()) {
        app::ShowStandardMessage(1, NombreCampo(ui.txtNDocumento));
        return false;
    }
    // The number is completed with zeros before the duplicate search, so that "123" and "00000123"
    // count as the same document.
    if (Largo(ui.txtNDocumento) == 8) ui.txtNDocumento->setText(Q(clsCadenas::PadLeft(S(ui.txtNDocumento->text()), 8, "0")));
    const std::string voucher = tipoVoucher();
    // Each of the next exits accepts the number without a search: a voucher type that does not
    // control documents, no amount yet on either side, type and number unchanged from the buffer,
    // or an auxiliary that is empty or "99998".
    if (!TipoControlaDocumento(voucher)) return true;
    const db::Currency debe = Importe(ui.txtDebe), haber = Importe(ui.txtHaber);
    if (!(debe > db::Currency() || haber > db::Currency())) return true;
    const auto& b = host_.Buffer();
    const std::string numero = S(ui.txtNDocumento->text());
    if (tx::compareJet(tipo, b.mTipo) == 0 && tx::compareJet(numero, b.mNumero) == 0) return true;
    if (auxiliar.empty() || auxiliar == "99998") return true;
    std::string cuenta = textoPlan(), aux = S(ui.txtAuxiliar->text());
    const std::string serie = S(ui.txtSerie->text());
    if (app::DocumentoDuplicado(host_.Sesion(), cuenta, aux, tipo, serie, numero, debe, haber)) return false;
    const auto& s = host_.Sesion();
    // The SUNAT portal is asked only for vouchers beginning with 6, types 01, 07 and 08 with a
    // series starting with "F", and only if the company has a portal user and key and the service
    // is set. Otherwise the document is accepted here.
    if (Primero(voucher) != "6" || !En(tipo, {"01", "07", "08"}) || s.UsuarioPortalEmpresa.empty() ||
        s.ClavePortalEmpresa.empty() || Primero(tx::trim(serie)) != "F" || !WSEnviosSUNAT)
        return true;
    std::string respuesta = WSEnviosSUNAT->ConsultarComprobante(auxiliar, tipo, tx::trim(serie), numero);
    // "0001" counts as a good answer in the first four characters or in the next four, as in
    // "00000001". The length test comes first because substr throws when it starts beyond the end
    // of a short answer.
    if (respuesta.substr(0, 4) == "0001" || (respuesta.size() >= 8 && respuesta.substr(4, 4) == "0001")) return true;
    respuesta = clsCadenas::ReplaceText(respuesta, kEtiquetaProveedor, "");
    // The first four characters are the code and are left out of the message. Any other answer
    // does not refuse the document: the user decides.
    const std::string mensaje = respuesta.size() > 4 ? respuesta.substr(4) : std::string();
    return app::MsgQuestion("El portal de SUNAT envio el siguiente mensaje:\n" + mensaje +
                            "\n¿ Desea grabar el documento de todas maneras ?");
}

bool Transacciones1::CasoFDocumento() {
    const std::string texto = TextoFecha(ui.txtFDocumento);
    if ((texto == kMascaraFecha && swGrupal == 1) || Trim(ui.txtAuxiliar->text()) == "99999") return true;
    const auto fecha = FechaDelPeriodo(texto, NombreCampo(ui.txtFDocumento), host_.Sesion(),
                                       "Fecha de Documento es porterior al mes de proceso.");
    if (!fecha) return false;
    const int modo = host_.trLastUserAction();
    // The exchange rate is fetched only for a line being added or modified; in other modes the box
    // is left alone.
    if (modo == ModoLineaNueva || modo == ModoLineaModificar) {
        if (Primero(tipoVoucher()) == "8") {
            PonerTasa(ui.txtCambio, 0);
        } else {
            const std::string cambios = "SELECT Compra, Venta FROM " + db::quoteName(tabla(shell::tabla::Ca)) + " WHERE Fecha = ?";
            // Prepared afresh at each call, so that the second call reads the rates the dialog may
            // just have stored.
            auto buscar = [&]() {
                auto st = host_.Sesion().BaseEmpresa.prepare(cambios);
                st.bind(1, db::Value(*fecha));
                std::optional<std::pair<double, double>> r;
                if (st.step()) r = std::make_pair(clsCadenas::LeerCampo(st, 0).toDouble(), clsCadenas::LeerCampo(st, 1).toDouble());
                return r;
            };
            auto tasas = buscar();
            if (!tasas) {
                // The entry dialog asks the rates of the date once; a date still without them
                // (cancelled, or nothing stored) is refused.
                if (AbrirAgregarTC) AbrirAgregarTC(fecha->display());
                else host_.Tag() = "NTC";
                // "NTC" in the tag means no rate was entered, and it is also set when there is no
                // dialog to open. Any other value leads to a second search, whose result decides.
                if (host_.Tag() != "NTC") {
                    host_.Tag() = "TC";
                    tasas = buscar();
                }
                if (!tasas) {
                    app::MsgError("No existe Tipo de Cambio registrado para la fecha " + fecha->display() + ".");
                    return false;
                }
            }
            // The first option takes the buying rate and the second the selling rate. With neither
            // checked the rate in the box stays, although the date must still have rates
            // registered.
            if (opCambio[0]->isChecked()) PonerTasa(ui.txtCambio, tasas->first);
            else if (opCambio[1]->isChecked()) PonerTasa(ui.txtCambio, tasas->second);
        }
    }
    // On a new line a due date that is missing or earlier than the document is moved to the
    // document date: 10/03 becomes 15/03 for a document of 15/03, while 30/04 stays. Lines coming
    // from pending documents keep their own.
    if (modo == ModoLineaNueva && !swIsDocPendientes) {
        const auto vence = FechaDeTexto(TextoFecha(ui.txtVencimiento));
        if (!vence || *fecha > *vence) PonerFecha(ui.txtVencimiento, texto);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Amounts, currency, rate, due date

bool Transacciones1::CasoHaber() {
    // Both sides are read when the credit box is checked, since the rule concerns the pair: 100
    // and 0 pass, 100 and 50 are refused.
    const db::Currency debe = Importe(ui.txtDebe), haber = Importe(ui.txtHaber);
    if (debe.isZero() && haber.isZero() && swGrupal == 1) return true;
    // A line carries its amount on one side only.
    if (debe > db::Currency() && haber > db::Currency()) {
        app::ShowStandardMessage(13);
        return false;
    }
    return true;
}

bool Transacciones1::CasoCambio() {
    const double tasa = Tasa(ui.txtCambio);
    if (tasa == 0 && swGrupal == 1) return true;
    // Vouchers beginning with 8 carry no rate. It is forced to 0 as in CasoFDocumento, and before
    // the check that would refuse a zero.
    if (Primero(tipoVoucher()) == "8") {
        PonerTasa(ui.txtCambio, 0);
        return true;
    }
    const std::string texto = Trim(ui.txtCambio->text());
    // A zero rate is allowed only with the third option, where the user types the rate.
    if (texto == "0.000000" && opCambio[2]->isChecked()) return true;
    if (!(tasa > 0) || texto == "0.000000") {
        app::ShowStandardMessage(1, NombreCampo(ui.txtCambio));
        return false;
    }
    return true;
}

bool Transacciones1::CasoCmbMoneda() {
    const std::string lista = Trim(ui.cmbMoneda->currentText());
    if (lista.empty() && swGrupal == 1) return true;
    const std::string codigo = Trim(ui.txtMoneda->text());
    if (lista.empty() && codigo.empty()) {
        app::ShowStandardMessage(1, NombreCampo(ui.cmbMoneda));
        return false;
    }
    // Only the first letter of the list text counts, N or E. The test for empty comes first
    // because that letter is read directly.
    if (!lista.empty() && lista[0] != 'N' && lista[0] != 'E') {
        app::ShowStandardMessage(3, NombreCampo(ui.cmbMoneda));
        return false;
    }
    // The code box decides which item is selected, so the list follows `txtMoneda` and not the
    // other way round.
    const bool extranjera = Primero(codigo) == "E";
    ui.cmbMoneda->setCurrentIndex(app::BuscarItemData(ui.cmbMoneda, extranjera ? "1" : "0"));
    // An account not registered as a bank account gives an empty currency, and neither question
    // below is asked. When the currencies differ, the user's answer becomes the result of the
    // check.
    const std::string banco = Valor("SELECT Moneda FROM " + db::quoteName(tabla(shell::tabla::Ba)) + " WHERE Cuenta = ?",
                                    {db::Value(textoPlan())});
    const auto pregunta = [](const char* linea) {
        return app::MsgQuestion(std::string(linea) + "\n¿ Desea grabar la operación de todas maneras ?");
    };
    if (codigo == "N" && banco == "000002") return pregunta("Cuenta Aperturada en Bancos como Moneda Extranjera.");
    if (codigo == "E" && banco == "000001") return pregunta("Cuenta Aperturada en Bancos como Moneda Nacional.");
    return true;
}

bool Transacciones1::CasoTxtMoneda() {
    const std::string codigo = Trim(ui.txtMoneda->text());
    if (const auto r = Requerido(codigo, NombreCampo(ui.txtMoneda), swGrupal == 1)) return *r;
    if (codigo[0] != 'N' && codigo[0] != 'E') {
        app::ShowStandardMessage(3, NombreCampo(ui.txtMoneda));
        return false;
    }
    return true;
}

bool Transacciones1::CasoVencimiento() {
    const std::string texto = TextoFecha(ui.txtVencimiento);
    if (swGrupal == 1 && (texto == kMascaraFecha || tx::trim(texto).empty())) return true;
    // CasoDocumento sets both flags from the record of the document type; if either is 0 the date
    // is accepted without being read.
    if (swVencimiento == 0 || swReferencia == 0) return true;
    const auto fecha = FechaDeTexto(texto);
    if (!fecha) {
        RechazarFecha(texto);
        return false;
    }
    // The date of value 0 is no due date.
    if (fecha->serial() == 0) {
        app::ShowStandardMessage(1, NombreCampo(ui.txtVencimiento));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Reference document

bool Transacciones1::CasoCodigoReferencia() {
    // Always accepts; its work is to set the length and characters of the two reference boxes.
    // CasoSerieReferencia depends on it, since it looks at the length set here to decide whether
    // to apply the series format.
    const auto [serie, numero] = FormatoReferencia(S(ui.txtCodigoReferencia->text()));
    Formato(ui.txtSerieReferencia, serie.largo, serie.libre);
    Formato(ui.txtReferencia, numero.largo, numero.libre);
    return true;
}

bool Transacciones1::CasoSerieReferencia() {
    const std::string typed = Trim(ui.txtSerieReferencia->text());
    if ((typed.empty() && swGrupal == 1) || Trim(ui.txtAuxiliar->text()) == "99999") return true;
    if (Largo(ui.txtSerieReferencia) == 4)
        return FormatoSerie(ui.txtSerieReferencia, LetrasSerieReferencia(S(ui.txtCodigoReferencia->text())));
    return true;
}

bool Transacciones1::CasoFReferencia() {
    // Without a document type found by CasoDocumento, or with one that needs no reference, the
    // date is not looked at.
    if (rsDocumento.NoMatch() || rsDocumento.Registro().Referencia != 1) return true;
    std::string texto = TextoFecha(ui.txtFReferencia);
    if (texto == kMascaraFecha && swGrupal == 1) return true;
    // The empty box is the program's empty date, as the line stores it.
    if (texto == kMascaraFecha) texto = "01/01/1980";
    const std::string tipo = S(ui.txtDocumento->text());
    const std::string clase = Primero(tipoVoucher());
    if (clase != "6" && clase != "7" && (tipo == "07" || tipo == "08")) return true;
    // Only whether there is a date matters here. Since an empty box has already been replaced by a
    // real date, it does not reach the message for a missing field.
    return FechaDelPeriodo(texto, NombreCampo(ui.txtFReferencia), host_.Sesion(),
                           "Fecha de Documento Referencia es porterior al mes de proceso.")
        .has_value();
}

} // namespace vorlan::vouchers
