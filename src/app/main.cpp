#include "app/controller/KestroController.h"
#include "app/controller/TerminationSignals.h"
#include "app/storage/UserDefaults.h"
#include "app/toolkit/QtDialogs.h"
#include "app/windows/MainWindow.h"

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Before start-up, so that a signal during it still ends in a normal quit.
    kestro::quitOnTerminationSignals(application);
    QCoreApplication::setOrganizationName(QStringLiteral("Ferrow Quay"));
    QCoreApplication::setApplicationName(QStringLiteral("Kestro"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KESTRO_VERSION));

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
