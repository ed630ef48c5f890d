#include "app/windows/LinkLabel.h"

#include "app/toolkit/DarkPaletteColours.h"

#include "app/toolkit/Dialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QUrl>

namespace kestro {

namespace {

// StrictMode refuses malformed text that QUrl would otherwise repair. A bare word still parses, as
// a relative address, but fails for want of a scheme.
bool isWebAddress(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty();
}

}  // namespace

LinkLabel::LinkLabel(const QString& title, const QString& placeholder, Dialogs& dialogs, QWidget* parent)
    : QLabel(title, parent), dialogs_(dialogs), urlString_(addressFor(placeholder)) {
    setCursor(Qt::PointingHandCursor);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    colourLink();
    setToolTip(QString::fromStdString(urlString_));
}

void LinkLabel::colourLink() {
    const QColor shown = readableOn(QColor(0x1a, 0x55, 0xc0), palette().color(QPalette::Window));
    if (palette().color(QPalette::WindowText) != shown) {  // setting it changes the palette again
        QPalette link = palette();
        link.setColor(QPalette::WindowText, shown);
        setPalette(link);
    }
}

void LinkLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        colourLink();
    }
}

std::string LinkLabel::addressFor(const QString& placeholder) {
    return isWebAddress(placeholder) ? placeholder.toStdString() : std::string(kMakerHomePage);
}

// A press dragged off the label before its release opens nothing, as with a button.
void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Qt sends the release to the label that was pressed, wherever the pointer is by then, hence
    // the test against the bounds.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        open();
    }
}

// Without a browser the address is shown, so that the user can still get there.
void LinkLabel::open() {
    if (dialogs_.openUrl(urlString_)) {
        return;
    }
    Alert alert;
    alert.message = "No web browser could be opened.";
    alert.informativeText = "Copy this address into your browser:\n" + urlString_;
    alert.buttons = {"Copy Address", "Close"};
    // 0 is the position of "Copy Address" in the buttons above; reordering them means changing
    // this too.
    if (dialogs_.runAlert(alert) == 0) {
        QGuiApplication::clipboard()->setText(QString::fromStdString(urlString_));
    }
}

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
    // While a handler is set, QLabel's own treatment of the press is skipped.
    if (onPress) {
        onPress(event);
    } else {
        QLabel::mousePressEvent(event);
    }
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (onRelease) {
        onRelease(event);
    } else {
        QLabel::mouseReleaseEvent(event);
    }
}

}  // namespace kestro
