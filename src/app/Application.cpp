// Start-up of the program: command line, single instance, main window or batch modes.
#include "app/Application.h"
#include <QApplication>
#include <QMainWindow>

int RunKestrion(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrion"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Kestrion"));
    w.show();
    return app.exec();
}
