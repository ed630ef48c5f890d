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
// menu as a list file and the log as a rich-text bundle, wherever the user chooses.
class ListExporter : public QObject {
    Q_OBJECT
public:
    ListExporter(PopUpMenu& expressionPopUp, PopUpMenu& listPopUp, TextView& logText, Dialogs& dialogs);

    // Reads a Mac OS Roman list file and hands its text on in `listImported`.
    void importList();
    // Writes the expression menu's titles, «3d6 \\\n\n2d6 », as a Mac OS Roman file.
    void exportList();
    // Writes the log as a rich-text bundle «2009-03-07 Kestro Log.rtfd».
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
    void alert(const std::string& message);
    std::string dateString() const;

    PopUpMenu& expressionPopUp_;
    PopUpMenu& listPopUp_;
    TextView& logText_;
    Dialogs& dialogs_;
    std::function<QDate()> today_;
};

}  // namespace kestro
