#include "app/storage/ListExporter.h"

#include "app/storage/AtomicFiles.h"
#include "app/storage/ListText.h"
#include "app/storage/MacOSRoman.h"
#include "app/toolkit/PopUpMenu.h"
#include "app/toolkit/TextView.h"

#include <QFile>

namespace kestro {

// The date comes from a stored function asked on each call, so a run that passes midnight suggests
// the new day's date.
ListExporter::ListExporter(PopUpMenu& expressionPopUp, PopUpMenu& listPopUp, TextView& logText, Dialogs& dialogs)
    : expressionPopUp_(expressionPopUp), listPopUp_(listPopUp), logText_(logText), dialogs_(dialogs), today_([] {
          return QDate::currentDate();
      }) {}

void ListExporter::alert(const std::string& message, const std::string& reason) {
    Alert box;
    box.message = message;
    box.informativeText = reason;
    dialogs_.runAlert(box);
}

namespace {

// "U+1F3B2" for the UTF-8 of one character.
std::string codePointName(const std::string& character) {
    const QList<uint> points = QString::fromStdString(character).toUcs4();
    // Empty input is named as U+FFFD, since front() needs an element. The width of 4 is a minimum:
    // é gives U+00E9, while a die face keeps its five digits.
    const uint point = points.isEmpty() ? 0xFFFD : points.front();
    return QStringLiteral("U+%1").arg(point, 4, 16, QLatin1Char('0')).toUpper().toStdString();
}

}  // namespace

std::string ListExporter::dateString() const { return today_().toString(QStringLiteral("yyyy-MM-dd")).toStdString(); }

void ListExporter::importList() {
    const auto path = dialogs_.openFilePanel(
        {"Import Expression List", "Expressions will be added to the end of the current list.", {"txt"}, "", {}});
    if (path) {
        importListFile(QString::fromStdString(*path));
    }
}

void ListExporter::importListFile(const QString& path) {
    QFile file(path);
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
    // Lists of today's programs are UTF-8; bytes that are not can only be an old
    // Mac OS Roman file, in which every byte is a character.
    const std::string raw = bytes.toStdString();
    emit listImported(decodeListFile(raw).value_or(decodeMacOSRoman(raw)));
}

std::string ListExporter::listText() const {
    const std::vector<std::string> titles = expressionPopUp_.itemTitles();
    // With only the placeholder there, the placeholder is the whole text.
    if (titles.size() <= 1) {
        return titles.empty() ? std::string() : titles.front();
    }
    std::string text;
    // Starts at 1 to skip the placeholder. With the placeholder, 1d6 and 2d8, i = 1 adds "1d6" and
    // a separator; i = 2 adds "2d8" alone, as 3 < 3 is false.
    for (std::size_t i = 1; i < titles.size(); ++i) {
        text += titles[i];
        if (i + 1 < titles.size()) {
            text += "\\\n\n";
        }
    }
    return text;
}

std::string ListExporter::suggestedListName() const {
    // Index 0 is the placeholder and a negative index means no selection; both get the general
    // name.
    const std::string list =
        listPopUp_.indexOfSelectedItem() > 0 ? listPopUp_.titleOfSelectedItem() : "Kestro Expression List";
    return dateString() + " " + list + ".txt";
}

std::string ListExporter::suggestedLogName() const { return dateString() + " Kestro Log.html"; }

void ListExporter::exportList() {
    // Taken before the panel opens, so the name check and the file both use the list as it was
    // then.
    const std::string text = listText();
    const auto chosen =
        dialogs_.saveFileWithFormat({"Export List",
                                     "The list will be saved as a text file with \"\\\" separating expressions.",
                                     {"txt"},
                                     suggestedListName(),
                                     {kUtf8Format, kMacOSRomanFormat}});
    if (!chosen) {
        return;
    }
    std::string bytes = encodeListFile(text);
    // The format is an index into the list passed to the panel, so 1 means Mac OS Roman only while
    // that order stands.
    if (chosen->format == 1) {
        if (const auto outside = firstCharacterOutsideMacOSRoman(text)) {
            alert("There was an error saving the list.",
                  "The character \u00AB" + *outside + "\u00BB (" + codePointName(*outside) +
                      ") cannot be written in Mac OS Roman. Choose UTF-8 in the save dialog to keep it.");
            return;
        }
        // Dereferenced without a test because the check above has already returned for text that
        // does not fit.
        bytes = *encodeMacOSRoman(text);
    }
    if (!writeFileAtomically(QString::fromStdString(chosen->path), QByteArray::fromStdString(bytes))) {
        alert("There was an error saving the list.", "The file could not be written; nothing was changed on disk.");
    }
}

// One web page, which any browser or editor opens; the log kept between runs stays as
// it is stored.
void ListExporter::exportLog() {
    const auto path =
        dialogs_.saveFilePanel({"Export Log",
                                "The log will be saved as a web page (HTML) that a browser or editor opens.",
                                {"html"},
                                suggestedLogName(),
                                {}});
    if (!path) {
        return;
    }
    // Unlike the list, the log is read after the panel closes.
    if (!writeFileAtomically(QString::fromStdString(*path), logText_.document()->toHtml().toUtf8())) {
        alert("There was an error saving the log.");
    }
}

}  // namespace kestro
