#pragma once
#include <QApplication>

// One application object for the windows of a test executable.
inline QApplication& qapp() {
    static int argc = 1;
    static char nombre[] = "vorlan-test";
    static char* argv[] = {nombre, nullptr};
    // Kept to the end of the process: destroying it among the static objects crashes Qt.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
