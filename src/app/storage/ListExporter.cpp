#include "app/storage/ListExporter.h"

#include "app/storage/AtomicFiles.h"
#include "app/storage/MacOSRoman.h"
#include "app/toolkit/PopUpMenu.h"
#include "app/toolkit/TextView.h"

#include <QFile>

namespace kestro {

ListExporter::ListExporter(PopUpMenu& expressionPopUp, PopUpMenu& listPopUp, TextView& logText, Dialogs& dialogs)
    : expressionPopUp_(expressionPopUp),
      listPopUp_(listPopUp),
      logText_(logText),
      dialogs_(dialogs),
      today_([] { return QDate::currentDate(); }) {}

void ListExporter::alert(const std::string& message) {
    Alert box;
    box.message = message;
    dialogs_.runAlert(box);
}

std::string ListExporter::dateString() const { return today_().toString(QStringLiteral("yyyy-MM-dd")).toStdString(); }

void ListExporter::importList() {
    const auto path = dialogs_.openFilePanel(
        {"Import Expression List", "Expressions will be added to the end of the current list.", {"txt"}, ""});
    if (!path) {
        return;
    }
    QFile file(QString::fromStdString(*path));
    if (!file.open(QIODevice::ReadOnly)) {
        alert("There was an error opening the list.");
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        alert("There was an error opening the list.");
        return;
    }
    if (bytes.isEmpty()) {
        alert("No expressions were found in the list");
        return;
    }
    emit listImported(decodeMacOSRoman(bytes.toStdString()));
}

std::string ListExporter::listText() const {
    const std::vector<std::string> titles = expressionPopUp_.itemTitles();
    // With only the placeholder there, the placeholder is the whole text.
    if (titles.size() <= 1) {
        return titles.empty() ? std::string() : titles.front();
    }
    std::string text;
    for (std::size_t i = 1; i < titles.size(); ++i) {
        text += titles[i];
        if (i + 1 < titles.size()) {
            text += "\\\n\n";
        }
    }
    return text;
}

std::string ListExporter::suggestedListName() const {
    const std::string list =
        listPopUp_.indexOfSelectedItem() > 0 ? listPopUp_.titleOfSelectedItem() : "Kestro Expression List";
    return dateString() + " " + list + ".txt";
}

std::string ListExporter::suggestedLogName() const { return dateString() + " Kestro Log.rtfd"; }

void ListExporter::exportList() {
    const std::string text = listText();
    const auto path = dialogs_.saveFilePanel(
        {"Export List", "The list will be saved as a text file with \"\\\" separating expresssions.", {"txt"},
         suggestedListName()});
    if (!path) {
        return;
    }
    const auto bytes = encodeMacOSRoman(text);
    if (!bytes || !writeFileAtomically(QString::fromStdString(*path), QByteArray::fromStdString(*bytes))) {
        alert("There was an error saving the list.");
    }
}

void ListExporter::exportLog() {
    const auto path =
        dialogs_.saveFilePanel({"Export Log", "The log will be saved as an RTFD file.", {"rtfd"}, suggestedLogName()});
    if (!path) {
        return;
    }
    if (!writeRichTextBundle(QString::fromStdString(*path), *logText_.document())) {
        alert("There was an error saving the log.");
    }
}

}  // namespace kestro
