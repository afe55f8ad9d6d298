#pragma once
// ZQ0RBIMO: the legal books ("ZQ0RBIMO.RBimonetario"). The command rows of the inventory-and-balance
// formats, the fixed-asset register, the expense analysis and the budgets, and the bank
// reconciliation's print, each pass a selector code; the action shows the options window
// frmRBimonetario for it, modally over the main window, and returns when it has closed.
#include <span>
#include <string>

#include "SelectorLibros.h"
#include "Plugins.h"
#include "common/ReporteConciliacion.h"

namespace vorlan::plugins {

class RBimonetario : public common::ComandoPlugin, public queries::ReporteConciliacion {
public:
    void Execute() override { RBimonetario_Execute(); }
    // Shows the options window of the selector code and returns when it has closed.
    void RBimonetario_Execute();

    // Set by the bank reconciliation before the action: its work table and the statement's
    // opening balance.
    void tcfWrk(const std::string& tabla) override { tcfWrk_ = tabla; }
    void tcurSaldo(db::Currency saldo) override { tcurSaldo_ = saldo; }

private:
    std::string tcfWrk_;
    db::Currency tcurSaldo_;
};

void registrarZQ0RBIMO(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
