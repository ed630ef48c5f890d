#pragma once

#include <QDateTime>
#include <QString>

#include <memory>

namespace kestro {

class Dialogs;
class ExpressionLists;
class LogPanel;
class LogPrintPanel;
class MainWindow;
class PrintPanel;

// Printing the window's reports and the log, and saving the log into the lists folder.
class Printing {
public:
    Printing(MainWindow& window, LogPanel& logPanel, ExpressionLists& lists, Dialogs& dialogs);
    ~Printing();

    // Prints the expression, both statistics, the roll and the selected tab's two fields.
    void printReports();
    void printLog();
    // Writes the log into the lists folder as one web page «log 03-07-2009 14h05m09s.html».
    void saveLogToListsFolder();
    // The name of a log written into the lists folder at `time`.
    static QString logExportName(const QDateTime& time);

    PrintPanel& printPanel() { return *printPanel_; }
    LogPrintPanel& logPrintPanel() { return *logPrintPanel_; }

private:
    MainWindow& window_;
    LogPanel& logPanel_;
    ExpressionLists& lists_;
    Dialogs& dialogs_;
    std::unique_ptr<PrintPanel> printPanel_;
    std::unique_ptr<LogPrintPanel> logPrintPanel_;
};

}  // namespace kestro
