#include "app/controller/Printing.h"

#include "app/controller/ExpressionLists.h"
#include "app/storage/AtomicFiles.h"
#include "app/toolkit/Dialogs.h"
#include "app/windows/LogPanel.h"
#include "app/windows/MainWindow.h"
#include "app/windows/PrintViews.h"

#include <QDir>

#include <utility>
#include <vector>

namespace kestro {

namespace {

// Keeps a window's position while giving it the size of a page.
void resizeToPage(QWidget& panel) { panel.resize(PrintPanel::kPageWidth, PrintPanel::kPageHeight); }

}  // namespace

// The four arguments are held as references and must outlive this object; the two panels are its
// own.
Printing::Printing(MainWindow& window, LogPanel& logPanel, ExpressionLists& lists, Dialogs& dialogs)
    : window_(window),
      logPanel_(logPanel),
      lists_(lists),
      dialogs_(dialogs),
      printPanel_(std::make_unique<PrintPanel>()),
      logPrintPanel_(std::make_unique<LogPrintPanel>()) {}

// Defined here because the header only declares the panel classes, and unique_ptr needs their full
// definitions to delete them.
Printing::~Printing() = default;

QString Printing::logExportName(const QDateTime& time) {
    return QStringLiteral("log ") + time.toString(QStringLiteral("MM-dd-yyyy HH'h'mm'm'ss's'")) +
           QStringLiteral(".html");
}

// The HTML is encoded as UTF-8 before writing. A failed write is reported through the lists, which
// also supply the folder.
void Printing::saveLogToListsFolder() {
    const QString path = QDir(lists_.folderPath()).filePath(logExportName(QDateTime::currentDateTime()));
    if (!writeFileAtomically(path, logPanel_.logField->document()->toHtml().toUtf8())) {
        lists_.alertWriteFailed();
    }
}

void Printing::printReports() {
    resizeToPage(*printPanel_);
    MainWindow& w = window_;
    PrintPanel& p = *printPanel_;
    // What every page shows.
    p.printExpressionField->setString(w.expressionField->typedText());
    p.printStatisticsField->setContentOfView(*w.statisticsField);
    p.printCompareStatisticsField->setContentOfView(*w.compareStatisticsField);
    p.printRollField->setContentOfView(*w.rollField);
    // The two fields of the selected tab.
    const std::vector<std::pair<const char*, std::pair<TextView*, TextView*>>> byTab = {
        {"Profile", {w.tableField, w.diagramField}},
        {"Tables", {w.firstTable, w.secondTable}},
        {"Diagrams", {w.firstDiagram, w.secondDiagram}},
        {"Versus", {w.versusField, w.versusLegendField}},
        {"Versus with Tie", {w.versusWithTieField, w.versusWithTieLegendField}},
    };
    const QString tab = w.displayTab->tabText(w.displayTab->currentIndex());
    // The chart as wide as the page's text, drawn at twice that so that it prints sharp.
    p.chart =
        w.displayTab->currentWidget() == w.chartTab ? w.chartTab->chart->image(QSize(480, 288), false, 2) : QImage();
    for (const auto& [label, fields] : byTab) {
        if (tab == QLatin1String(label)) {
            p.printDisplayField1->setContentOfView(*fields.first);
            p.printDisplayField2->setContentOfView(*fields.second);
        }
    }
    dialogs_.printDocument(*p.printDocument());
}

void Printing::printLog() {
    resizeToPage(*logPrintPanel_);
    logPrintPanel_->logPrintField->setContentOfView(*logPanel_.logField);
    dialogs_.printDocument(*logPrintPanel_->logPrintField->document());
}

}  // namespace kestro
