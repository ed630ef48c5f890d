#pragma once

#include <QTextEdit>

#include <string>

namespace kestro {

class DarkPaletteColours;
class StyledText;

// A text view holding styled text: the display fields (height-limited, read-only),
// the full views, the expression panel and the log. Reports align columns with tabs
// and runs of blanks, so lines never wrap and the font is fixed-pitch.
class TextView : public QTextEdit {
    Q_OBJECT
public:
    explicit TextView(QWidget* parent = nullptr, bool editable = false);

    std::string string() const;
    void setString(const std::string& text);
    // Replaces the whole content with `text` and scrolls to the top left corner.
    void setStyledText(const StyledText& text);
    // Replaces the whole content with a copy of `other`'s (formats included).
    void setContentOfView(const TextView& other);
    void clearView() { setString(""); }
    void scrollToTop();
    int frameHeight() const { return height(); }
    int length() const;  // in document positions (UTF-16 units, one per line break)

    // Draws the runs' colours, in a dark palette, as their dark variants; the document
    // keeps the colours it was given.
    bool drawsDarkVariants() const { return darkColours_ != nullptr; }

protected:
    // Styled text names no resources; one in a stored log (an image of /dev/zero) is
    // never opened.
    QVariant loadResource(int type, const QUrl& name) override;
    void changeEvent(QEvent* event) override;

private:
    void followPalette();

    DarkPaletteColours* darkColours_ = nullptr;
};

}  // namespace kestro
