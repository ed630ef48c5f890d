/*
 * Lays out two page-sized windows and turns the fields of the first into a single printable
 * document. printDocument() copies the fields from top to bottom with one cursor, so the order of
 * its calls is the order on paper. Paired fields go through insertPair(), which sets them in a
 * table; a chart image, when set, takes the place of the second pair. The source fields are only
 * read.
 */
#include "app/windows/PrintViews.h"

#include <QGridLayout>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>
#include <QVBoxLayout>

namespace kestro {

namespace {

void insertContent(QTextCursor cursor, const TextView& view) {
    // The fragment holds a copy of the whole document with its formatting, so the view stays
    // unchanged.
    cursor.insertFragment(QTextDocumentFragment(view.document()));
}

// A borderless row of two cells, so paired reports print side by side as on screen.
void insertPair(QTextCursor& cursor, const TextView& left, const TextView& right) {
    QTextTableFormat format;
    format.setBorder(0);
    format.setCellPadding(4);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QTextTable* table = cursor.insertTable(1, 2, format);
    insertContent(table->cellAt(0, 0).firstCursorPosition(), left);
    insertContent(table->cellAt(0, 1).firstCursorPosition(), right);
    // insertTable() leaves the cursor in the first cell; without this move the caller's next
    // insertion would land inside the table.
    cursor.movePosition(QTextCursor::End);
}

}  // namespace

// printView is declared before the fields, and members are initialised in declaration order, so it
// already exists when they take it as their parent.
PrintPanel::PrintPanel(QWidget* parent)
    : QWidget(parent, Qt::Window),
      printView(new QWidget(this)),
      printExpressionField(new TextView(printView)),
      printStatisticsField(new TextView(printView)),
      printCompareStatisticsField(new TextView(printView)),
      printDisplayField1(new TextView(printView)),
      printDisplayField2(new TextView(printView)),
      printRollField(new TextView(printView)) {
    setWindowTitle(tr("Kestro Print"));
    auto* grid = new QGridLayout(printView);
    grid->addWidget(printExpressionField, 0, 0, 1, 2);
    grid->addWidget(printStatisticsField, 1, 0);
    grid->addWidget(printCompareStatisticsField, 1, 1);
    grid->addWidget(printDisplayField1, 2, 0);
    grid->addWidget(printDisplayField2, 2, 1);
    grid->addWidget(printRollField, 3, 0, 1, 2);
    // Spare height goes to the two display fields.
    grid->setRowStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(printView);
    resize(kPageWidth, kPageHeight);
}

std::unique_ptr<QTextDocument> PrintPanel::printDocument() const {
    auto document = std::make_unique<QTextDocument>();
    // Text without a font of its own takes the document's default, so the new document needs the
    // one the field uses.
    document->setDefaultFont(printExpressionField->document()->defaultFont());
    QTextCursor cursor(document.get());
    insertContent(cursor, *printExpressionField);
    cursor.movePosition(QTextCursor::End);
    insertPair(cursor, *printStatisticsField, *printCompareStatisticsField);
    if (chart.isNull()) {
        insertPair(cursor, *printDisplayField1, *printDisplayField2);
    } else {
        const QUrl name(QStringLiteral("kestro-chart.png"));
        // The image is stored in the document under this name, which the format below refers to;
        // no file is read.
        document->addResource(QTextDocument::ImageResource, name, chart);
        QTextImageFormat image;
        image.setName(name.toString());
        // Sizes are in device-independent units: a 1600 x 900 image with a pixel ratio of 2 is
        // placed at 800 x 450.
        image.setWidth(chart.deviceIndependentSize().width());
        image.setHeight(chart.deviceIndependentSize().height());
        cursor.insertImage(image);
        cursor.insertBlock();
    }
    insertContent(cursor, *printRollField);
    return document;
}

// As in PrintPanel, the inner view must be declared before the field that has it as parent.
LogPrintPanel::LogPrintPanel(QWidget* parent)
    : QWidget(parent, Qt::Window), logPrintView(new QWidget(this)), logPrintField(new TextView(logPrintView)) {
    setWindowTitle(tr("Kestro Log Print"));
    auto* inner = new QVBoxLayout(logPrintView);
    inner->addWidget(logPrintField);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(logPrintView);
    resize(PrintPanel::kPageWidth, PrintPanel::kPageHeight);
}

}  // namespace kestro
