#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QStatusBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VORLAN II"));
    QMainWindow principal;
    principal.setObjectName(QStringLiteral("Principal"));
    principal.setWindowTitle(QStringLiteral("VORLAN II"));
    principal.setCentralWidget(new QMdiArea(&principal));
    principal.statusBar()->showMessage(QStringLiteral("Listo..."));
    principal.resize(1024, 700);
    principal.show();
    return QApplication::exec();
}
