#pragma once
// RExcel: the list of the fixed assets written to a workbook, the print of the fixed-asset window
// (selector 13). While the workbook is written a small wait box (frmMessage) animates its
// message; at the end the workbook opens in the desktop's spreadsheet application.
#include <filesystem>
#include <optional>
#include <string>

#include <QDialog>
#include <QTimer>

#include "common/Plugins.h"

class QLabel;

namespace vorlan::plugins {

// The wait box: no caption, one centred bold label whose message grows one letter every 100 ms.
// Once shown it runs its work, then closes itself.
class frmMessage : public QDialog {
    Q_OBJECT
public:
    explicit frmMessage(std::function<void()> trabajo, QWidget* parent = nullptr);
    QLabel* lblLabels = nullptr;
    QTimer* Timer = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Timer_Timer();
    std::function<void()> trabajo_;
    std::string sMessage_ = "Generando Reporte ...";
    int posicion_ = 1;
    bool activado_ = false;
};

class RExcel : public common::ComandoPlugin {
public:
    void Execute() override { RExcel_Execute(); }
    // Writes the workbook (selector 13; any other produces nothing) and opens it. A failure is
    // shown once the wait box has closed; no file is left behind.
    void RExcel_Execute();
    // The workbook of the last run; nothing when it failed or did not run.
    const std::optional<std::filesystem::path>& Archivo() const { return archivo_; }

private:
    std::optional<std::filesystem::path> archivo_;
};

// Registers "ZQ0RACEX" (the name the fixed-asset window asks for) and "ZQ0RACEX.RExcel".
void registrarZQ0RACEX(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
