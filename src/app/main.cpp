#include "app/controller/KestroController.h"
#include "app/controller/SingleInstance.h"
#include "app/controller/TerminationSignals.h"
#include "app/storage/UserDefaults.h"
#include "app/toolkit/QtDialogs.h"
#include "app/windows/MainWindow.h"

#include <QApplication>
#include <QStandardPaths>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kHelpText =
    "Usage: kestro [--help | --version] [Qt options] [EXPRESSION... | FILE...]\n"
    "\n"
    "Starts Kestro, the calculator of exact dice probabilities. Its help window\n"
    "(Help menu) describes the expression language; kestro-cli computes the same\n"
    "reports in a terminal.\n"
    "\n"
    "  EXPRESSION   evaluated in the window as if typed, such as: kestro 3d6 vs 2d8\n"
    "  FILE         a list file of expressions, imported into the current list.\n"
    "  --help, -h   print this help.\n"
    "  --version    print the program's name and version.\n"
    "Other options go to Qt, such as -platform offscreen or -style Fusion.\n";

}  // namespace

int main(int argc, char* argv[]) {
    // Answered before QApplication exists, so that they need no display and open no window.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("kestro " KESTRO_VERSION "\n", stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kHelpText, stdout);
            return 0;
        }
    }
    QApplication application(argc, argv);
    kestro::QtDialogs dialogs;
    kestro::KestroController* running = nullptr;
    bool stopped = false;
    // Before start-up, so that a signal during it (an alert open) still ends the run.
    // exit() rather than quit(): quit() first asks the windows to close, and closing
    // the main window asks about unsaved changes.
    kestro::quitOnTerminationSignals(application, [&] {
        stopped = true;
        dialogs.abandon();
        if (running != nullptr) {
            running->stopWithoutAsking();
        }
        QCoreApplication::exit(0);
    });
    QCoreApplication::setOrganizationName(QStringLiteral("Ferrow Quay"));
    QCoreApplication::setApplicationName(QStringLiteral("Kestro"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KESTRO_VERSION));
    // Lets the desktop match the window with its launcher entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.ferrowquay.Kestro"));

    // Before anything is read: a second Kestro must not judge the first one's crash flag.
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString runtimeFolder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    kestro::SingleInstance instance(dataFolder, runtimeFolder);
    if (!instance.isFirst()) {
        if (!instance.askFirstToComeToFront(3000)) {
            kestro::Alert alert;
            alert.message = "Kestro is already running.";
            alert.informativeText =
                "Its window could not be brought to the front. Quit it before you launch Kestro again.";
            dialogs.runAlert(alert);
        }
        return 0;
    }

    kestro::UserDefaults defaults;
    kestro::KestroController::initialize(defaults);
    const kestro::KestroEnvironment environment{&defaults, dataFolder, &dialogs, {}, runtimeFolder};
    kestro::KestroController controller(environment);
    running = &controller;
    dialogs.setParent(&controller.mainWindow());
    // Before launch, so that a later launch is answered once this one's loop runs.
    instance.listen([&controller] {
        kestro::MainWindow& window = controller.mainWindow();
        window.show();
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        window.raise();
        window.activateWindow();
    });
    controller.launch();
    // Stopped while a start-up alert was open: launch went on as after Cancel.
    if (stopped) {
        controller.storeStateAtQuit();
        return 0;
    }
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &controller,
                     &kestro::KestroController::storeStateAtQuit);
    controller.mainWindow().show();
    controller.openFromCommandLine(QCoreApplication::arguments().mid(1));
    return QApplication::exec();
}
