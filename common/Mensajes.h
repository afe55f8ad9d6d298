#pragma once
// The standard message catalogue and the message-box family: each kind of message has its
// fixed title, icon and buttons. Every box goes through vorlan::ui::messages().
#include <string>

namespace vorlan::app {

bool MsgInformation(const std::string& texto);        // "Información", OK; true
bool MsgQuestion(const std::string& texto);           // "Pregunta", Yes/No (No); true when Yes
bool MsgQuestionDefaultYes(const std::string& texto); // "Pregunta", Yes/No (Yes)
bool MsgWarning(const std::string& texto);            // "Precaución", OK; false
bool MsgWarningQuestion(const std::string& texto);    // "Precaución", Yes/No (No)
bool MsgError(const std::string& texto);              // "Error", OK; false
// "Error:" followed directly by the description of the error being handled.
void MsgRuntimeError(const std::string& descripcion);

// Shows catalogue message numero through the box of its kind; false for an unknown number.
bool ShowStandardMessage(int numero);
// The same message naming what it is about: the catalogue text, ": " and the name.
bool ShowStandardMessage(int numero, const std::string& nombre);
// Shows message iMessage (1 to 24) of the report and configurator plug-ins' catalogue through
// the box of its kind: information true; error false; question and warning question true when
// the user answers Yes. Any other number shows nothing and gives false.
bool ShowMsg(int iMessage);
// The catalogue text of a number; empty when the number has no row.
std::string TextoMensajeEstandar(int numero);

// The error text that sends the user to the balance recovery: the balances of period `periodo`
// (1 the opening ... 14 the closing) disagree with its journal lines.
std::string MensajeRecuperacion(int periodo);

// Reports an error caught by a caller: nothing for number 0 or a blank description,
// otherwise the description in an error box titled modulo + "." + procedimiento.
void ReportaError(long numero, const std::string& descripcion, const std::string& modulo,
                  const std::string& procedimiento);

} // namespace vorlan::app
