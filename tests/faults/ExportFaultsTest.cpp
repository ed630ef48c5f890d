/*
 * Runs each export while the home folder is faulty and checks that it gives exactly one alert and
 * leaves every file as it was. Exports with a chosen target first run healthy, so that there is an
 * old file to keep.
 */
#include "FaultyHome.h"

#include "app/storage/ListExporter.h"

#include <QTextDocument>

namespace kestro {
namespace {

using ExportFaults = FaultyHome;

TEST_P(ExportFaults, EachExportAlertsAndKeepsTheOldTarget) {
    struct Row {
        const char* what;
        QString target;  // written healthy first, then over while faulty
        std::function<void()> exportIt;
        std::string alert;
    };
    // Both targets lie inside the home, so the snapshots cover them.
    const QString listTarget = home.filePath("export.txt");
    const QString logTarget = home.filePath("export.html");
    const std::vector<Row> rows = {
        {"list export", listTarget, [this] { controller->exporter().exportList(); },
         "There was an error saving the list."},
        {"log export", logTarget, [this] { controller->exporter().exportLog(); }, "There was an error saving the log."},
        {"log into the lists folder",
         {},
         [this] { controller->printing().saveLogToListsFolder(); },
         "The list could not be saved."},
    };
    type("1d4");
    controller->log().save();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        dialogs.alerts.clear();
        if (!row.target.isEmpty()) {
            dialogs.filePanelAnswers.push_back(row.target.toStdString());
            row.exportIt();
            ASSERT_TRUE(dialogs.alerts.empty());
            ASSERT_TRUE(QFileInfo::exists(row.target));
            // Each run of the export takes one file panel answer, so the faulty run needs its own.
            dialogs.filePanelAnswers.push_back(row.target.toStdString());
        }
        type("2d4");
        inject();
        // Taken after the fault begins, so that a difference can come just from the export.
        const auto before = snapshot();
        row.exportIt();
        EXPECT_EQ(alertMessages(), std::vector<std::string>{row.alert});
        EXPECT_EQ(snapshot(), before);
        // The next row starts with a healthy export and needs a writable folder.
        heal();
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, ExportFaults, ::testing::Values(Fault::ReadOnly, Fault::Full), faultName);

}  // namespace
}  // namespace kestro
