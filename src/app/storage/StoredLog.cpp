#include "app/storage/StoredLog.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace kestro {

namespace {

// Spans deeper than this are read as their text in the colour around them.
constexpr int kSpanDepth = 32;

bool isNameCharacter(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char(':'); }

// A tag as far as the reader needs it: its name and the two attributes it reads.
struct Tag {
    QString name;  // lower case
    bool closing = false;
    QString align;
    QString style;
};

// The value of `key` in a style attribute ("color:#ff0000; margin-top:0px"), lower case.
QString styleValue(const QString& style, QLatin1String key) {
    for (const QString& declaration : style.split(QLatin1Char(';'))) {
        const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
        if (colon > 0 && declaration.left(colon).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            return declaration.mid(colon + 1).trimmed().toLower();
        }
    }
    return {};
}

// The colour a style attribute sets, in the "#rrggbb" and named forms Qt reads.
std::optional<QColor> colourOf(const QString& style) {
    const QString value = styleValue(style, QLatin1String("color"));
    const QColor parsed = value.isEmpty() ? QColor() : QColor::fromString(value);
    return parsed.isValid() ? std::optional<QColor>(parsed) : std::nullopt;
}

class Reader {
public:
    explicit Reader(const QString& html) : html_(html) {}

    std::vector<StoredLogParagraph> read() {
        const qsizetype size = html_.size();
        qsizetype at = 0;
        while (at < size) {
            const qsizetype open = html_.indexOf(QLatin1Char('<'), at);
            const qsizetype textEnd = open < 0 ? size : open;
            if (textEnd > at) {
                text(QStringView(html_).mid(at, textEnd - at));
            }
            if (open < 0) {
                break;
            }
            at = markup(open);
        }
        endParagraph(false);
        return std::move(paragraphs_);
    }

private:
    // Reads the markup at `open` (a '<'); answers where the text after it starts.
    qsizetype markup(qsizetype open) {
        const qsizetype size = html_.size();
        if (html_.mid(open, 4) == QLatin1String("<!--")) {
            const qsizetype end = html_.indexOf(QLatin1String("-->"), open + 4);
            return end < 0 ? size : end + 3;
        }
        const QChar next = open + 1 < size ? html_[open + 1] : QChar();
        if (next == QLatin1Char('!') || next == QLatin1Char('?')) {
            const qsizetype end = html_.indexOf(QLatin1Char('>'), open);
            return end < 0 ? size : end + 1;
        }
        if (!next.isLetter() && next != QLatin1Char('/')) {
            text(QStringView(html_).mid(open, 1));  // a lone "<" is text
            return open + 1;
        }
        Tag tag;
        const qsizetype end = readTag(open + 1, tag);
        if (end < 0) {
            return size;  // cut off inside a tag
        }
        handle(tag);
        // The content of these is never text of the log.
        if (!tag.closing && (tag.name == QLatin1String("style") || tag.name == QLatin1String("script") ||
                             tag.name == QLatin1String("title"))) {
            const qsizetype close = html_.indexOf(QLatin1String("</") + tag.name, end, Qt::CaseInsensitive);
            if (close < 0) {
                return size;
            }
            const qsizetype closeEnd = html_.indexOf(QLatin1Char('>'), close);
            return closeEnd < 0 ? size : closeEnd + 1;
        }
        return end;
    }

    // From just after '<'; answers the position after '>' (-1 when there is none).
    qsizetype readTag(qsizetype at, Tag& tag) {
        const qsizetype size = html_.size();
        if (html_[at] == QLatin1Char('/')) {
            tag.closing = true;
            ++at;
        }
        const qsizetype nameStart = at;
        while (at < size && isNameCharacter(html_[at])) {
            ++at;
        }
        tag.name = html_.mid(nameStart, at - nameStart).toLower();
        while (at < size) {
            const QChar c = html_[at];
            if (c == QLatin1Char('>')) {
                return at + 1;
            }
            if (!isNameCharacter(c)) {
                ++at;
                continue;
            }
            const qsizetype keyStart = at;
            while (at < size && isNameCharacter(html_[at])) {
                ++at;
            }
            const QString key = html_.mid(keyStart, at - keyStart).toLower();
            while (at < size && html_[at].isSpace()) {
                ++at;
            }
            if (at >= size || html_[at] != QLatin1Char('=')) {
                continue;
            }
            ++at;
            while (at < size && html_[at].isSpace()) {
                ++at;
            }
            QString value;
            if (at < size && (html_[at] == QLatin1Char('"') || html_[at] == QLatin1Char('\''))) {
                const qsizetype close = html_.indexOf(html_[at], at + 1);
                if (close < 0) {
                    return -1;
                }
                value = html_.mid(at + 1, close - at - 1);
                at = close + 1;
            } else {
                const qsizetype valueStart = at;
                while (at < size && !html_[at].isSpace() && html_[at] != QLatin1Char('>')) {
                    ++at;
                }
                value = html_.mid(valueStart, at - valueStart);
            }
            if (key == QLatin1String("align")) {
                tag.align = value.toLower();
            } else if (key == QLatin1String("style")) {
                tag.style = value;
            }
        }
        return -1;
    }

    static bool isParagraph(const QString& name) {
        static const QStringList names = {"p",  "div", "li", "h1",  "h2",         "h3",
                                          "h4", "h5",  "h6", "pre", "blockquote", "tr"};
        return names.contains(name);
    }

    // These hold paragraphs and end the one before them, but are none themselves.
    static bool holdsParagraphs(const QString& name) {
        static const QStringList names = {"table", "ul", "ol", "body", "html", "head"};
        return names.contains(name);
    }

    void handle(const Tag& tag) {
        const QString& name = tag.name;
        if (name == QLatin1String("span")) {
            tag.closing ? closeSpan() : openSpan(tag);
        } else if (name == QLatin1String("br") && !tag.closing) {
            if (!emptyParagraph_) {
                append(QString(QChar::LineSeparator));
            }
        } else if ((name == QLatin1String("td") || name == QLatin1String("th")) && !tag.closing) {
            if (cellsInRow_++ > 0) {
                append(QStringLiteral("\t"));
            }
        } else if (isParagraph(name)) {
            if (tag.closing) {
                endParagraph(name == QLatin1String("p"));
            } else {
                endParagraph(false);
                startParagraph(tag);
            }
        } else if (holdsParagraphs(name)) {
            endParagraph(false);
        }
    }

    void startParagraph(const Tag& tag) {
        open_ = true;
        cellsInRow_ = 0;
        current_ = StoredLogParagraph{};
        current_.centred = tag.align == QLatin1String("center") ||
                           styleValue(tag.style, QLatin1String("text-align")) == QLatin1String("center");
        emptyParagraph_ = styleValue(tag.style, QLatin1String("-qt-paragraph-type")) == QLatin1String("empty");
        current_.colour = colourOf(tag.style);
    }

    // A paragraph the file closed is kept even when empty; one that ends because
    // another starts (a table nested in a cell) only when it holds something.
    void endParagraph(bool closedByItsTag) {
        if (open_ && (closedByItsTag || emptyParagraph_ || !current_.runs.empty())) {
            paragraphs_.push_back(std::move(current_));
        }
        current_ = StoredLogParagraph{};
        open_ = false;
        emptyParagraph_ = false;
        cellsInRow_ = 0;
    }

    void openSpan(const Tag& tag) {
        if (colours_.size() >= kSpanDepth) {
            ++ignoredSpans_;
            return;
        }
        const std::optional<QColor> own = colourOf(tag.style);
        colours_.push_back(own ? own : colours_.empty() ? std::nullopt : colours_.back());
    }

    void closeSpan() {
        if (ignoredSpans_ > 0) {
            --ignoredSpans_;
        } else if (!colours_.empty()) {
            colours_.pop_back();
        }
    }

    // Text between tags, white space as written (the log's paragraphs keep it);
    // white space between paragraphs is only the file's layout.
    void text(QStringView raw) {
        if (!open_ && raw.trimmed().isEmpty()) {
            return;
        }
        QString decoded;
        decoded.reserve(raw.size());
        for (qsizetype i = 0; i < raw.size(); ++i) {
            const QChar c = raw[i];
            if (c == QLatin1Char('&')) {
                i = entity(raw, i, decoded);
            } else if (c == QLatin1Char('\n')) {
                decoded += QChar(QChar::LineSeparator);
            } else if (c != QLatin1Char('\r')) {
                decoded += c;
            }
        }
        append(decoded);
    }

    // Decodes the entity at `at` into `out`; answers the position of its last character.
    static qsizetype entity(QStringView raw, qsizetype at, QString& out) {
        const qsizetype semicolon = raw.indexOf(QLatin1Char(';'), at);
        if (semicolon < 0 || semicolon - at > 10) {
            out += QLatin1Char('&');
            return at;
        }
        const QStringView name = raw.mid(at + 1, semicolon - at - 1);
        static const std::pair<const char*, char16_t> named[] = {{"lt", u'<'},   {"gt", u'>'},    {"amp", u'&'},
                                                                 {"quot", u'"'}, {"apos", u'\''}, {"nbsp", u'\u00a0'}};
        for (const auto& [entityName, character] : named) {
            if (name == QLatin1String(entityName)) {
                out += QChar(character);
                return semicolon;
            }
        }
        if (name.startsWith(QLatin1Char('#')) && name.size() > 1) {
            bool ok = false;
            const bool hex = name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X');
            const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            if (ok) {
                const bool valid = code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
                const char32_t character = valid ? static_cast<char32_t>(code) : U'\uFFFD';
                out += QString::fromUcs4(&character, 1);
                return semicolon;
            }
        }
        out += QLatin1Char('&');
        return at;
    }

    void append(const QString& piece) {
        if (piece.isEmpty() || emptyParagraph_) {
            return;
        }
        if (!open_) {
            startParagraph(Tag{});
        }
        const std::optional<QColor> colour = colours_.empty() ? std::nullopt : colours_.back();
        if (!current_.runs.empty() && current_.runs.back().colour == colour) {
            current_.runs.back().text += piece;
        } else {
            current_.runs.push_back({piece, colour});
        }
    }

    const QString& html_;
    std::vector<StoredLogParagraph> paragraphs_;
    StoredLogParagraph current_;
    bool open_ = false;
    bool emptyParagraph_ = false;
    int cellsInRow_ = 0;
    std::vector<std::optional<QColor>> colours_;
    int ignoredSpans_ = 0;
};

}  // namespace

std::vector<StoredLogParagraph> parseStoredLog(const QString& html) { return Reader(html).read(); }

void appendStoredLog(QTextDocument& document, std::span<const StoredLogParagraph> paragraphs, bool intoLastParagraph) {
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    bool first = intoLastParagraph;
    for (const StoredLogParagraph& paragraph : paragraphs) {
        QTextBlockFormat format;
        format.setAlignment(paragraph.centred ? Qt::AlignHCenter : Qt::AlignLeft);
        QTextCharFormat breakFormat;
        if (paragraph.colour) {
            breakFormat.setForeground(*paragraph.colour);
        }
        if (first) {
            cursor.setBlockFormat(format);
            cursor.setBlockCharFormat(breakFormat);
            first = false;
        } else {
            cursor.insertBlock(format, breakFormat);
        }
        for (const StoredLogRun& run : paragraph.runs) {
            QTextCharFormat character;
            if (run.colour) {
                character.setForeground(*run.colour);
            }
            cursor.insertText(run.text, character);
        }
    }
    cursor.endEditBlock();
}

}  // namespace kestro
