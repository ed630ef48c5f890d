#include "ScriptedDialogs.h"
#include "app/toolkit/DarkPaletteColours.h"
#include "app/toolkit/StyledTextDocument.h"
#include "app/toolkit/TextView.h"
#include "app/windows/ChartWidget.h"
#include "app/windows/LinkLabel.h"
#include "app/windows/MainWindow.h"
#include "render/Contrast.h"
#include "render/Styles.h"

#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace kestro {
namespace {

struct PaletteCase {
    const char* name;
    QColor window;
    QColor base;
    QColor text;
};

// A light desktop, a dark one, a dark one whose text background is not quite the
// chart's, and the roll field's dark ground on a light desktop.
const std::vector<PaletteCase> kPalettes = {
    {"light", Qt::white, Qt::white, Qt::black},
    {"dark", QColor(0x35, 0x35, 0x35), QColor(0x1E, 0x1E, 0x1E), Qt::white},
    {"dark grey", QColor(0x2B, 0x2B, 0x2B), QColor(0x3A, 0x3A, 0x3A), QColor(0xEE, 0xEE, 0xEE)},
    {"roll field", Qt::white, QColor(0x40, 0x40, 0x40), Qt::black},
};

QPalette paletteOf(const PaletteCase& row) {
    QPalette palette;
    palette.setColor(QPalette::Window, row.window);
    palette.setColor(QPalette::Base, row.base);
    palette.setColor(QPalette::Text, row.text);
    return palette;
}

Rgb rgbOf(const QColor& colour) {
    return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
            static_cast<std::uint8_t>(colour.blue())};
}

// The report styles that have a colour.
std::vector<std::pair<std::string, Rgb>> colouredStyles() {
    std::vector<std::pair<std::string, Rgb>> styles;
    for (const auto& [name, attributes] : render::defaultStyles()) {
        if (attributes.colour) {
            styles.emplace_back(name, *attributes.colour);
        }
    }
    return styles;
}

// One line per coloured report style, naming it, in its style.
StyledText everyStyle() {
    StyledText text;
    for (const auto& [name, colour] : colouredStyles()) {
        text.append(name + "\n", render::defaultStyles().at(name));
    }
    return text;
}

// A coloured run: its text, the colour the document holds and the one it is drawn in.
struct DrawnRun {
    std::string text;
    QColor stored;
    QColor drawn;
};

// The colour each coloured run is drawn in: the layout's extra format where one covers
// it, else the document's.
std::vector<DrawnRun> drawnColours(const QTextDocument& document) {
    std::vector<DrawnRun> drawn;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QList<QTextLayout::FormatRange> extra = block.layout()->formats();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment run = it.fragment();
            if (!run.charFormat().hasProperty(QTextFormat::ForegroundBrush)) {
                continue;
            }
            QColor colour = run.charFormat().foreground().color();
            const int start = run.position() - block.position();
            for (const QTextLayout::FormatRange& range : extra) {
                if (range.start <= start && start < range.start + range.length &&
                    range.format.hasProperty(QTextFormat::ForegroundBrush)) {
                    colour = range.format.foreground().color();
                }
            }
            drawn.push_back({run.text().trimmed().toStdString(), run.charFormat().foreground().color(), colour});
        }
    }
    return drawn;
}

TEST(DarkPalette, EveryStyleIsReadableOnItsBackgroundInEveryPalette) {
    const StyledText text = everyStyle();
    ASSERT_GT(colouredStyles().size(), 10u);
    for (const PaletteCase& row : kPalettes) {
        SCOPED_TRACE(row.name);
        TextView view;
        view.setPalette(paletteOf(row));
        EXPECT_EQ(view.drawsDarkVariants(), std::string(row.name) != "light");
        view.setStyledText(text);
        const std::vector<DrawnRun> drawn = drawnColours(*view.document());
        ASSERT_EQ(drawn.size(), colouredStyles().size());
        for (const DrawnRun& run : drawn) {
            EXPECT_GE(render::contrastRatio(rgbOf(run.drawn), rgbOf(row.base)), render::kReadableContrast)
                << run.text << " drawn " << run.drawn.name().toStdString();
            // The document, which the log stores and printing copies, keeps the colour given.
            EXPECT_EQ(rgbOf(run.stored), *render::defaultStyles().at(run.text).colour) << run.text;
        }
    }
}

TEST(DarkPalette, SwitchingBackToLightDrawsTheDocumentsColours) {
    TextView view;
    view.setPalette(paletteOf(kPalettes[1]));
    view.setStyledText(everyStyle());
    view.setPalette(paletteOf(kPalettes[0]));
    EXPECT_FALSE(view.drawsDarkVariants());
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        EXPECT_TRUE(block.layout()->formats().isEmpty()) << block.text().toStdString();
    }
}

TEST(DarkPalette, ChartDrawsOnTheDarkBackground) {
    for (const PaletteCase& row : kPalettes) {
        SCOPED_TRACE(row.name);
        ChartWidget chart;
        chart.resize(400, 300);
        chart.setPalette(paletteOf(row));
        const bool dark = std::string(row.name) != "light" && std::string(row.name) != "roll field";
        EXPECT_EQ(chart.darkPalette(), dark);
        const QImage picture = chart.grab().toImage();
        EXPECT_EQ(rgbOf(picture.pixelColor(1, 1)), dark ? render::kDarkBackground : render::kLightBackground);
    }
}

// The quiet line under the field and the links read at body text's 4.5:1 on every
// palette, the light desktop's grey placeholder (#777 on #EFEFEF, 3.9:1) included.
TEST(DarkPalette, TheQuietLineAndTheLinksAreReadableInEveryPalette) {
    std::vector<PaletteCase> palettes = kPalettes;
    palettes.push_back({"light grey", QColor(0xEF, 0xEF, 0xEF), Qt::white, Qt::black});
    ScriptedDialogs dialogs;
    MainWindow window;
    LinkLabel link("Donate", "https://example.org/", dialogs);
    for (const PaletteCase& row : palettes) {
        SCOPED_TRACE(row.name);
        QPalette palette = paletteOf(row);
        palette.setColor(QPalette::PlaceholderText, QColor(0x77, 0x77, 0x77));
        window.setPalette(palette);
        link.setPalette(palette);
        const Rgb ground = rgbOf(row.window);
        EXPECT_GE(render::contrastRatio(rgbOf(window.fieldNote->palette().color(QPalette::WindowText)), ground), 4.5);
        EXPECT_GE(render::contrastRatio(rgbOf(link.palette().color(QPalette::WindowText)), ground), 4.5);
    }
}

}  // namespace
}  // namespace kestro
