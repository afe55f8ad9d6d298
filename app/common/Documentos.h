#pragma once
// The duplicate-document check of a journal line: the same account, auxiliary, document and
// amounts already booked in a period of the processing year (from the processing period back to
// the opening) or in July to December of the year before.
#include <string>

#include "db/currency.h"

namespace vorlan::shell { struct Sesion; }

namespace vorlan::app {

// For every earlier booking found the user is asked whether to book the document again; true
// when he declines (the line's validation then fails), false when none was found or he agreed
// each time. The account and the auxiliary come back trimmed. A missing table of the processing
// year is an error for the caller; the previous year's missing tables are passed over.
bool DocumentoDuplicado(shell::Sesion& s, std::string& cuenta, std::string& auxiliar, const std::string& tipoDocumento,
                        const std::string& serie, const std::string& numero, db::Currency debe, db::Currency haber);

} // namespace vorlan::app
