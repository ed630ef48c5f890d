#include "app/toolkit/TextView.h"

#include "app/toolkit/DarkPaletteColours.h"
#include "app/toolkit/StyledTextDocument.h"

#include <QEvent>
#include <QFontDatabase>
#include <QImage>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

namespace kestro {

TextView::TextView(QWidget* parent, bool editable) : QTextEdit(parent) {
    setReadOnly(!editable);
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 8);
    followPalette();
}

void TextView::changeEvent(QEvent* event) {
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        followPalette();
    }
}

// Runs are drawn on the view's base colour: a dark one (a dark theme, or the roll
// field's dark ground on a light desktop) gets the colours' dark variants.
void TextView::followPalette() {
    delete darkColours_;
    const QColor ground = palette().color(QPalette::Base);
    darkColours_ = isDarkColour(ground) ? new DarkPaletteColours(document(), ground) : nullptr;
}

// A blank image rather than nothing: for a null one Qt opens the named file itself.
QVariant TextView::loadResource(int type, const QUrl&) {
    if (type == QTextDocument::ImageResource) {
        QImage blank(1, 1, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        return blank;
    }
    return QByteArray(" ");
}

std::string TextView::string() const { return toPlainText().toStdString(); }

void TextView::setString(const std::string& text) {
    setPlainText(QString::fromStdString(text));
    scrollToTop();
}

void TextView::setStyledText(const StyledText& text) {
    document()->clear();
    QTextCursor cursor(document());
    insertStyledText(cursor, text);
    scrollToTop();
}

void TextView::setContentOfView(const TextView& other) {
    document()->clear();
    QTextCursor cursor(document());
    cursor.insertFragment(QTextDocumentFragment(other.document()));
    scrollToTop();
}

void TextView::scrollToTop() {
    QTextCursor start(document());
    setTextCursor(start);
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

int TextView::length() const { return document()->characterCount() - 1; }

}  // namespace kestro
