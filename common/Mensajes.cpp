/*
 * Turns message numbers and free texts into message boxes and gives the user's answer back as a
 * bool. A number is looked up in a constant table, its text is completed with the program title
 * and an optional name, and the row's kind picks the Msg function that shows it. ShowMsg looks in
 * a small table of differences before the main one. ReportaError calls the message box directly,
 * because its title is made from the caller's module and procedure.
 */
#include "Mensajes.h"

#include <array>

#include "clsCadenas.h"
#include "db/text.h"
#include "ui/messages.h"

namespace vorlan::app {
namespace {

using vorlan::ui::Answer;
using vorlan::ui::Buttons;
using vorlan::ui::Icon;

// The kind decides the box and also what the caller gets back: true for Informacion, false for
// Falla, and the user's answer for the two questions.
enum Tipo { Informacion = 1, Pregunta = 2, PreguntaAviso = 3, Falla = 4 };

struct Fila {
    int numero;
    int tipo;
    const char* texto;
};

// Rows are found by numero, not by position, and the numbers jump from 27 to 30. The array size
// must match the count of rows: an extra row does not compile, and a size too large leaves a row
// with number 0 and a null text that a search for 0 would find.
constexpr std::array<Fila, 28> kCatalogo{{
    {1, Falla, "Es indispensable completar información"},
    {2, Falla, "Información ya se encuentra registrada"},
    {3, Falla, "Información no ha sido Encontrada"},
    {4, Informacion, "Espere un momento."},
    {5, Pregunta, "Confirma eliminación de información"},
    {6, Pregunta, "Desea Imprimir Archivo"},
    {7, Falla, "Mes Bloqueado. No se puede actualizar.\nDesbloquee en Mes de Proceso, para Actualizar."},
    {8, Falla, "Fecha no válida. Ingresar según Formato dd-mm-yyyy"},
    {9, Falla, "Campo ya ingresado."},
    {10, Falla, "Imposible Eliminar Cuenta.\nExisten cuentas analíticas."},
    {11, Falla, "Cuenta no tiene el nivel necesario."},
    {12, Falla, "Ingrese solo cuentas analíticas."},
    {13, Falla, "Importe al Debe o al Haber ? "},
    {14, Informacion, "Proceso completo."},
    {15, Falla, "Cuenta ingresada en Voucher Predefinido ha sido eliminada\no cambiada por otra cuenta. Revise el Tipo de Voucher."},
    {16, Pregunta, "Mes final del Periodo.\nSe trasladan los saldos al año siguiente"},
    {17, Falla, "Ingrese proporciones que sumadas den 100% tanto al Debe como al Haber."},
    {18, Falla, "Archivo sin datos."},
    {19, Falla, "La Base de Datos esta siendo actualizada por otro(s) usuario(s).\nEl registro seleccionado ya no se encuentra."},
    {20, Falla, "La Base de Datos a ser actualizada está siendo usada.\nPida a los usuarios salir de {programa} y reintente..."},
    {21, Falla, "Ingrese el porcentaje al Debe o Haber."},
    {22, Pregunta, "Han Cambiado los Valores.\nSe actualiza la ventana."},
    {23, PreguntaAviso, "Confirma Modificación Grupal de Información"},
    {24, Pregunta, "¿ Desea guardar éste Archivo como Plantilla ?"},
    {25, Falla, "No se puede ligar la cuenta a si misma. Esto crearía un lazo redundante."},
    {26, Falla, "Esta cuenta tiene Cta.Cte. por lo que debe consignar el Documento de la transacción.\nNo puede ser Código de Documento '00'."},
    {27, Falla, "Cuenta de menor número de dígitos ya es de análisis.\nModifique esta cuenta y después ingrese el análisis."},
    {30, Informacion, "Se han agregado nuevos Voucher que no estan considerados en los saldos por periodo.\nDebe ejecutar las opciones de Ordenamiento de Base de Datos y Recuperación de Saldos del Menú de Utilitarios, para mantener los saldos consistentes."},
}};

// The catalogue of the report and configurator plug-ins: numbers 1 to 24 of the program's,
// but for these rows.
constexpr std::array<Fila, 3> kDiferenciasReporte{{
    {2, Falla, "Información ya se encuetra registrada"},
    {5, PreguntaAviso, "Confirma eliminación de información"},
    {17, Falla, "Ingrese proporciones que sumadas den 100%."},
}};
// ShowMsg stops here, so rows 25, 26, 27 and 30 of the main catalogue cannot be reached through
// it.
constexpr int kUltimoMensajeReporte = 24;

// The first row with the number wins. The pointer leads into a constant table, so it stays valid
// after the call; null means that no row has the number.
template <std::size_t N>
const Fila* buscar(const std::array<Fila, N>& tabla, int numero) {
    for (const auto& f : tabla)
        if (f.numero == numero) return &f;
    return nullptr;
}

} // namespace

bool MsgInformation(const std::string& texto) {
    ui::showMessage(texto, "Información", Icon::Information, Buttons::Ok, Answer::Ok);
    return true;
}

bool MsgQuestion(const std::string& texto) {
    // No is the preselected answer, and only an explicit Yes gives true.
    return ui::showMessage(texto, "Pregunta", Icon::Question, Buttons::YesNo, Answer::No) == Answer::Yes;
}

bool MsgQuestionDefaultYes(const std::string& texto) {
    return ui::showMessage(texto, "Pregunta", Icon::Question, Buttons::YesNo, Answer::Yes) == Answer::Yes;
}

bool MsgWarning(const std::string& texto) {
    ui::showMessage(texto, "Precaución", Icon::Warning, Buttons::Ok, Answer::Ok);
    // The fixed false lets a check show its message and fail in one return statement.
    return false;
}

bool MsgWarningQuestion(const std::string& texto) {
    return ui::showMessage(texto, "Precaución", Icon::Warning, Buttons::YesNo, Answer::No) == Answer::Yes;
}

bool MsgError(const std::string& texto) {
    ui::showMessage(texto, "Error", Icon::Critical, Buttons::Ok, Answer::Ok);
    return false;
}

void MsgRuntimeError(const std::string& descripcion) { MsgError("Error:" + descripcion); }

// The text of a catalogue row, the program's one name in place of "{programa}".
static std::string texto(const Fila& f) {
    std::string t = f.texto;
    const std::string marca = "{programa}";
    // The title is read at each call, not stored in the table. Only the first marker in a text is
    // replaced, so a row can hold one at most.
    if (const auto i = t.find(marca); i != std::string::npos) t.replace(i, marca.size(), ui::applicationTitle());
    return t;
}

std::string TextoMensajeEstandar(int numero) {
    const Fila* f = buscar(kCatalogo, numero);
    return f ? texto(*f) : std::string();
}

// Shows a catalogue row through the box of its kind; false for no row.
static bool mostrar(const Fila* f, const std::string& nombre = {}) {
    if (!f) return false;
    // The name goes after the completed text: number 3 with "101" shows "Información no ha sido
    // Encontrada: 101". An empty name adds no colon.
    const std::string t = nombre.empty() ? texto(*f) : texto(*f) + ": " + nombre;
    switch (f->tipo) {
    case Informacion: return MsgInformation(t);
    case Pregunta: return MsgQuestion(t);
    case PreguntaAviso: return MsgWarningQuestion(t);
    case Falla: return MsgError(t);
    default: return false;
    }
}

bool ShowStandardMessage(int numero) { return mostrar(buscar(kCatalogo, numero)); }

bool ShowStandardMessage(int numero, const std::string& nombre) { return mostrar(buscar(kCatalogo, numero), nombre); }

bool ShowMsg(int iMessage) {
    if (iMessage < 1 || iMessage > kUltimoMensajeReporte) return false;
    const Fila* f = buscar(kDiferenciasReporte, iMessage);
    // The differences take precedence: 5 finds its row there and asks with the warning icon, while
    // 6 is not among them and comes from the main catalogue.
    return mostrar(f ? f : buscar(kCatalogo, iMessage));
}

void ReportaError(long numero, const std::string& descripcion, const std::string& modulo,
                  const std::string& procedimiento) {
    // The trimming, the joining of the title and the box itself all run inside the try, so a
    // caller can use this from its own catch block without a second exception leaving it.
    try {
        if (numero != 0 && !db::text::trim(descripcion).empty())
            ui::showMessage(descripcion, modulo + "." + procedimiento, Icon::Critical, Buttons::Ok, Answer::Ok);
    } catch (...) {
        // A report never raises an error of its own.
    }
}

std::string MensajeRecuperacion(int periodo) {
    // NombreMes is given one less than the period, since period 1 is the opening: period 2 is
    // passed as 1 and period 14 as 13.
    return "El sistema requiere se haga una Recuperación de Saldos, previo al Reporte. Periodo " +
           common::clsCadenas::NombreMes(periodo - 1) + ".\nOpción Recuperación de Saldos del Menú de Utilitarios.";
}

} // namespace vorlan::app
