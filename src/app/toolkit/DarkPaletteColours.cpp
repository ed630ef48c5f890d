#include "app/toolkit/DarkPaletteColours.h"

#include "render/Contrast.h"

#include <QPalette>
#include <QTextBlock>

namespace kestro {

namespace {

Rgb rgbOf(const QColor& colour) {
    return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
            static_cast<std::uint8_t>(colour.blue())};
}

}  // namespace

bool isDarkColour(const QColor& colour) {
    const Rgb ground = rgbOf(colour);
    // The comparison is strict, so a colour with equal contrast to both counts as not dark.
    return render::contrastRatio(ground, Rgb{0, 0, 0}) < render::contrastRatio(ground, Rgb{0xFF, 0xFF, 0xFF});
}

bool isDarkPalette(const QPalette& palette) { return isDarkColour(palette.color(QPalette::Window)); }

QColor readableOn(const QColor& colour, const QColor& background) {
    const Rgb readable = render::readableColour(rgbOf(colour), rgbOf(background));
    return QColor(readable.red, readable.green, readable.blue);
}

DarkPaletteColours::DarkPaletteColours(QTextDocument* document, const QColor& background)
    : QSyntaxHighlighter(document), background_(background) {}

QColor DarkPaletteColours::shown(const QColor& colour) {
    // The key carries no alpha, so colours differing only in transparency share one entry. Entries
    // stay valid because background_ is set only in the constructor.
    const auto known = shown_.constFind(colour.rgb());
    if (known != shown_.constEnd()) {
        return *known;
    }
    const Rgb dark = render::readableColour(render::darkVariant(rgbOf(colour)), rgbOf(background_));
    const QColor result(dark.red, dark.green, dark.blue);
    shown_.insert(colour.rgb(), result);
    return result;
}

void DarkPaletteColours::highlightBlock(const QString&) {
    const QTextBlock block = currentBlock();
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        const QTextFragment run = fragment.fragment();
        const QTextCharFormat format = run.charFormat();
        if (!format.hasProperty(QTextFormat::ForegroundBrush)) {
            continue;  // the palette's own text colour is readable already
        }
        QTextCharFormat drawn;
        drawn.setForeground(shown(format.foreground().color()));
        // Fragment positions count from the document's start but setFormat counts from the
        // block's: a run at 130 in a block starting at 120 is formatted from 10.
        setFormat(run.position() - block.position(), run.length(), drawn);
    }
}

}  // namespace kestro
