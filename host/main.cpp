// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QStandardPaths>
#include <cstdio>

#include "core/app_name.h"
#include "core/platform/launch_options.h"
#include "core/platform/task_requests.h"
#include "host/command_line.h"
#include "host/engine_view.h"
#include "host/main_window.h"
#include "host/single_instance.h"

namespace {

// Turns the command line into one of three outcomes: a printed answer and an exit, a request
// handed to a running launch, or a window of its own with an event loop. Parsing comes first, so
// errors, help and version return before QApplication exists. The single-instance check then
// decides whether this process goes on. Only after that is the window built, its registry given
// the launch options and task requests, and the instance's signals tied to both.
void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

void raiseWindow(QWidget& window) {
    // Clears only the minimized bit, so a maximized window comes back maximized.
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    // Answered before any window exists, so they work without a display.
    const velmora::CommandLine line = velmora::parseCommandLine(arguments);
    // Tested before help and version: a line with both an error and --help prints the error and
    // returns 2.
    if (line.error) {
        print(stderr,
              QStringLiteral("velmora_todo: %1\nTry \"velmora_todo --help\".\n").arg(*line.error));
        return 2;
    }
    if (line.help) {
        print(stdout, velmora::usageText());
        return 0;
    }
    if (line.version) {
        print(stdout, QStringLiteral("velmora_todo %1\n").arg(QLatin1String(VELMORA_VERSION)));
        return 0;
    }
    QApplication app(argc, argv);
    // Set before the data folder is asked for below, because Qt builds AppDataLocation from the
    // organization and application names, and the bus name is derived from that folder.
    QApplication::setApplicationName(velmora::appName());
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("velmora-todo"));
    QApplication::setQuitOnLastWindowClosed(true);
    // One window per data folder: a later launch hands its request to the running one.
    velmora::SingleInstance instance(
        QDBusConnection::sessionBus(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // forward() runs only after a failed claim. If it fails too, this launch carries on with its
    // own window.
    if (instance.hasBus() && !instance.claim() && instance.forward(line.add)) {
        if (line.server) {
            print(stderr, QStringLiteral("velmora_todo: already running; --server counts only "
                                         "when the program starts.\n"));
        }
        return 0;
    }
    velmora::MainWindow window;
    auto requests = std::make_shared<velmora::TaskRequests>();
    // The library starts once the event loop turns, after these.
    velmora::PlatformRegistry& registry = window.engineView().registry();
    registry.registerService(velmora::LaunchOptions::channel,
                             std::make_shared<velmora::LaunchOptions>(line.server));
    registry.registerService(velmora::TaskRequests::channel, requests);
    QObject::connect(&instance, &velmora::SingleInstance::activateRequested, &window,
                     [&window] { raiseWindow(window); });
    QObject::connect(&instance, &velmora::SingleInstance::addRequested, requests.get(),
                     &velmora::TaskRequests::request);
    if (line.add) {
        requests->request(*line.add);
    }
    window.show();
    return QApplication::exec();
}
