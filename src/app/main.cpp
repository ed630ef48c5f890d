#include "app/controller/KestroController.h"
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
    "Usage: kestro [--help | --version] [Qt options]\n"
    "\n"
    "Starts Kestro, the calculator of exact dice probabilities. Its help window\n"
    "(Help menu) describes the expression language; kestro-cli computes the same\n"
    "reports in a terminal.\n"
    "\n"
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
    // Before start-up, so that a signal during it still ends in a normal quit.
    kestro::quitOnTerminationSignals(application);
    QCoreApplication::setOrganizationName(QStringLiteral("Ferrow Quay"));
    QCoreApplication::setApplicationName(QStringLiteral("Kestro"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KESTRO_VERSION));
    // Lets the desktop match the window with its launcher entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.ferrowquay.Kestro"));

    kestro::UserDefaults defaults;
    kestro::KestroController::initialize(defaults);
    kestro::QtDialogs dialogs;
    const kestro::KestroEnvironment environment{
        &defaults, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), &dialogs, {}};
    kestro::KestroController controller(environment);
    dialogs.setParent(&controller.mainWindow());
    controller.launch();
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &controller,
                     &kestro::KestroController::storeStateAtQuit);
    controller.mainWindow().show();
    return QApplication::exec();
}
