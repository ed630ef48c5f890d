#pragma once

#include <QColor>
#include <QHash>
#include <QSyntaxHighlighter>

namespace kestro {

// Draws a document's coloured runs readable on a dark background: each colour's dark
// variant, made readable against the view's own background. Only the drawing changes
// (the layout's extra formats, as a highlighter gives them); the document keeps its
// colours, so a stored log, a copy and a print keep the light ones.
class DarkPaletteColours : public QSyntaxHighlighter {
    Q_OBJECT
public:
    DarkPaletteColours(QTextDocument* document, const QColor& background);

    // How a run in `colour` is drawn on the background.
    QColor shown(const QColor& colour);

protected:
    void highlightBlock(const QString& text) override;

private:
    QColor background_;
    QHash<QRgb, QColor> shown_;  // reports use a handful of colours, over and over
};

// Whether a colour is a dark ground: text on it reads better in white than in black.
bool isDarkColour(const QColor& colour);
// Whether a palette is a dark one: its window colour is a dark ground.
bool isDarkPalette(const QPalette& palette);
// `colour` with its hue kept and its lightness moved as little as gives body text's
// 4.5:1 contrast on `background`: a grey #777 on #EFEFEF becomes a darker grey.
QColor readableOn(const QColor& colour, const QColor& background);

}  // namespace kestro
