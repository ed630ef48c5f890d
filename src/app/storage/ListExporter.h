#pragma once

#include "app/toolkit/Dialogs.h"

#include <QDate>
#include <QObject>

#include <functional>
#include <string>

namespace kestro {

class PopUpMenu;
class TextView;

// Imports a text file of expressions into the current list, exports the expression
// menu as a list file and the log as a web page, wherever the user chooses.
class ListExporter : public QObject {
    Q_OBJECT
public:
    ListExporter(PopUpMenu& expressionPopUp, PopUpMenu& listPopUp, TextView& logText, Dialogs& dialogs);

    // The encodings a list is exported in, offered in this order.
    static constexpr const char* kUtf8Format = "Text, UTF-8";
    static constexpr const char* kMacOSRomanFormat = "Text, Mac OS Roman (older programs)";

    // Reads a list file, UTF-8 when it is valid UTF-8 and Mac OS Roman otherwise, and
    // hands its text on in `listImported`.
    void importList();
    // The same for a file named on the command line: no panel, the same alerts.
    void importListFile(const QString& path);
    // Writes the expression menu's titles, «3d6 \\\n\n2d6 », as UTF-8 or, when chosen in
    // the panel, Mac OS Roman; a character Mac OS Roman lacks is named in the alert.
    void exportList();
    // Writes the log as one HTML file «2009-03-07 Kestro Log.html».
    void exportLog();

    // The menu's titles from index 1 on, joined by a backslash and two line feeds.
    std::string listText() const;
    std::string suggestedListName() const;
    std::string suggestedLogName() const;

    // The date the suggested names carry; today unless a test fixes it.
    void setToday(std::function<QDate()> today) { today_ = std::move(today); }

signals:
    // The list text of an imported file («1d6», a backslash, «2d8»), to append to the
    // current expressions.
    void listImported(const std::string& text);

private:
    void alert(const std::string& message, const std::string& reason = {});
    std::string dateString() const;

    PopUpMenu& expressionPopUp_;
    PopUpMenu& listPopUp_;
    TextView& logText_;
    Dialogs& dialogs_;
    std::function<QDate()> today_;
};

}  // namespace kestro
