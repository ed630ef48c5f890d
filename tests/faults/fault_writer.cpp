// A helper of the fault tests, run as its own process:
//   fault_writer write KIND TARGET VERSION_A VERSION_B
//     rewrites TARGET the way Kestro does, with the bytes of the files VERSION_B,
//     VERSION_A, VERSION_B, ... until killed; prints "ready" once it starts writing.
//     KIND: list (a list file), log (the log bundle's document), defaults (the
//     defaults store's "prefs"), bundle (an exported rich-text bundle).
//   fault_writer launch HOME RECOVERY
//     starts Kestro on HOME (HOME/defaults.json, HOME/support, the recovery folder
//     RECOVERY) as the next run would and prints what it found as JSON, then ends
//     without terminating.
#include "ScriptedDialogs.h"
#include "app/controller/KestroController.h"
#include "app/storage/AtomicFiles.h"
#include "app/storage/UserDefaults.h"
#include "app/windows/LogPanel.h"
#include "app/windows/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextDocument>

#include <cstdio>
#include <functional>
#include <memory>

namespace kestro {
namespace {

QByteArray readAll(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::function<bool(const QByteArray&)> writerFor(const QString& kind, const QString& target) {
    if (kind == "list") {
        return [target](const QByteArray& bytes) { return writeFileAtomically(target, bytes); };
    }
    if (kind == "log") {
        return [target](const QByteArray& bytes) { return writeBundleDocument(target, bytes); };
    }
    if (kind == "defaults") {
        auto store = std::make_shared<UserDefaults>(target);
        return [store](const QByteArray& bytes) {
            store->setObject("prefs", QString::fromUtf8(bytes));
            store->synchronize();
            return true;
        };
    }
    if (kind == "bundle") {
        return [target](const QByteArray& bytes) {
            QTextDocument document;
            document.setPlainText(QString::fromUtf8(bytes));
            return writeRichTextBundle(target, document);
        };
    }
    return {};
}

int rewriteForever(const QString& kind, const QString& target, const QByteArray& a, const QByteArray& b) {
    const auto write = writerFor(kind, target);
    if (!write || a.isEmpty() || b.isEmpty()) {
        return 2;
    }
    std::puts("ready");
    std::fflush(stdout);
    for (long i = 1;; ++i) {
        if (!write(i % 2 == 1 ? b : a)) {
            return 3;
        }
    }
}

int launch(const QString& home, const QString& recovery) {
    UserDefaults defaults(QDir(home).filePath("defaults.json"));
    KestroController::initialize(defaults);
    ScriptedDialogs dialogs;
    KestroController controller({&defaults, QDir(home).filePath("support"), &dialogs, [] {}, recovery});
    controller.launch();

    QJsonArray alerts;
    for (const Alert& alert : dialogs.alerts) {
        alerts.append(QString::fromStdString(alert.message + "\n" + alert.informativeText));
    }
    QJsonArray lists;
    for (const std::string& title : controller.mainWindow().expressionListPop->itemTitles()) {
        lists.append(QString::fromStdString(title));
    }
    const QJsonObject found{{"alerts", alerts},
                            {"lists", lists},
                            {"log", QString::fromStdString(controller.logPanel().logField->string())},
                            {"logExpressions", controller.log().reportCount()},
                            {"logSize", static_cast<qint64>(controller.preferences().values().logSize)}};
    std::fputs(QJsonDocument(found).toJson(QJsonDocument::Compact).constData(), stdout);
    return 0;
}

}  // namespace
}  // namespace kestro

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() == 6 && args[1] == "write") {
        return kestro::rewriteForever(args[2], args[3], kestro::readAll(argv[4]), kestro::readAll(argv[5]));
    }
    if (args.size() == 4 && args[1] == "launch") {
        return kestro::launch(args[2], args[3]);
    }
    std::fputs("usage: fault_writer write KIND TARGET VERSION_A VERSION_B | fault_writer launch HOME RECOVERY\n",
               stderr);
    return 2;
}
