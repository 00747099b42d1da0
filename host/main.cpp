/*
 * Sets the application's names before building the window, whose constructor already registers the
 * services, then runs the event loop until the last window closes.
 */
#include <QApplication>

#include "host/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora Todo"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("velmora-todo"));
    QApplication::setQuitOnLastWindowClosed(true);
    velmora::MainWindow window;
    window.show();
    return QApplication::exec();
}
