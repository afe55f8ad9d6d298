#pragma once
// What the legal-book report plug-in takes from the bank reconciliation beyond the session values
// and its selector (report 610 or 620, the account): the work table of the lines to reconcile and
// the account's book balance. The plug-in implements it beside its command interface; the
// reconciliation hands both through the plug-in runner's preparation. Nothing here but the
// interface, so that the plug-in depends on no window.
#include <string>

#include "db/currency.h"

namespace vorlan::queries {

class ReporteConciliacion {
public:
    virtual ~ReporteConciliacion() = default;
    virtual void tcfWrk(const std::string& tabla) = 0;
    virtual void tcurSaldo(db::Currency saldo) = 0;
};

} // namespace vorlan::queries
