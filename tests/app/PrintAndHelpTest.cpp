#include "ControllerFixture.h"
#include "app/windows/HelpWindows.h"
#include "app/windows/LinkLabel.h"
#include "app/windows/PrintViews.h"
#include "app/windows/SplitterLimits.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPrinter>
#include <QSplitter>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

namespace kestro {
namespace {

// Prints each document into a PDF file of the home folder, as a printer would.
class PrintTest : public ControllerFixture {
protected:
    // The base class has to be set up by hand here, since GoogleTest calls just this override.
    void SetUp() override {
        ControllerFixture::SetUp();
        // Runs once for each document sent to print. The text is stored before the file name is
        // built, so the files are numbered from 1: the first document goes to print-1.pdf.
        // Printing for real also takes the document through page layout.
        dialogs.onPrint = [this](const QTextDocument& document) {
            printedText.push_back(document.toPlainText().toStdString());
            printedImages.push_back(imagesOf(document));
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(home.filePath(QStringLiteral("print-%1.pdf").arg(printedText.size())));
            document.print(&printer);
            return true;
        };
    }

    void selectTab(const std::string& label) {
        for (int i = 0; i < window().displayTab->count(); ++i) {
            if (window().displayTab->tabText(i).toStdString() == label) {
                window().displayTab->setCurrentIndex(i);
            }
        }
    }

    static bool contains(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }

    // The pictures the document shows, in order.
    static std::vector<QImage> imagesOf(const QTextDocument& document) {
        // A picture in a text document is a character whose format names an image resource, so the
        // walk goes through the fragments of each block and looks the name up. A name with no
        // image behind it still adds an empty QImage, which keeps the count right.
        std::vector<QImage> images;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                const QTextCharFormat format = fragment.fragment().charFormat();
                if (format.isImageFormat()) {
                    const QVariant image =
                        document.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
                    images.push_back(image.value<QImage>());
                }
            }
        }
        return images;
    }

    std::vector<std::string> printedText;
    // Runs parallel to printedText: the same index means the same document. A document without
    // pictures adds an empty list, so the indexes stay in step.
    std::vector<std::vector<QImage>> printedImages;
};

TEST_F(PrintTest, EachTabPrintsItsPairWithTheCommonFields) {
    struct Row {
        std::string tab;
        TextView* MainWindow::*first;
        TextView* MainWindow::*second;
    };
    const std::vector<Row> rows = {
        {"Profile", &MainWindow::tableField, &MainWindow::diagramField},
        {"Tables", &MainWindow::firstTable, &MainWindow::secondTable},
        {"Diagrams", &MainWindow::firstDiagram, &MainWindow::secondDiagram},
        {"Versus", &MainWindow::versusField, &MainWindow::versusLegendField},
        {"Versus with Tie", &MainWindow::versusWithTieField, &MainWindow::versusWithTieLegendField},
    };
    // Distinct marks in every field show which ones reach the page.
    MainWindow& w = window();
    w.expressionField->setStringValue("3d6 vs 2d8");
    w.statisticsField->setString("STATS-A");
    w.compareStatisticsField->setString("STATS-B");
    w.rollField->setString("ROLL-MARK");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        (w.*rows[i].first)->setString("FIRST-" + std::to_string(i));
        (w.*rows[i].second)->setString("SECOND-" + std::to_string(i));
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].tab);
        selectTab(rows[i].tab);
        controller->printing().printPanel().resize(100, 100);
        controller->printing().printReports();
        ASSERT_EQ(printedText.size(), i + 1);
        const std::string& page = printedText.back();
        for (const std::string& mark :
             std::vector<std::string>{"3d6 vs 2d8", "STATS-A", "STATS-B", "ROLL-MARK", "FIRST-" + std::to_string(i),
                                      "SECOND-" + std::to_string(i)}) {
            EXPECT_TRUE(contains(page, mark)) << mark << " missing from:\n" << page;
        }
        for (std::size_t other = 0; other < rows.size(); ++other) {
            if (other != i) {
                EXPECT_FALSE(contains(page, "FIRST-" + std::to_string(other)));
            }
        }
        EXPECT_EQ(controller->printing().printPanel().size(), QSize(504, 720));
        const QFileInfo pdf(home.filePath(QStringLiteral("print-%1.pdf").arg(i + 1)));
        EXPECT_GT(pdf.size(), 0);
    }
}

TEST_F(PrintTest, ChartTabPrintsTheChartInPlaceOfTheFields) {
    type("2d6");
    selectTab("Chart");
    controller->printing().printReports();
    ASSERT_EQ(printedImages.size(), 1u);
    ASSERT_EQ(printedImages[0].size(), 1u);
    const QImage& printed = printedImages[0][0];
    EXPECT_EQ(printed.size(), QSize(960, 576));  // twice the 480 points it prints at
    // Drawn again at 480 by 288 with a scale of 2, the chart must match the printed picture pixel
    // for pixel. This also fixes the size above: 2 x 480 is 960 and 2 x 288 is 576.
    EXPECT_EQ(printed, window().chartTab->chart->image(QSize(480, 288), false, 2));
    EXPECT_TRUE(contains(printedText[0], window().statisticsField->string().substr(0, 20)));
    EXPECT_FALSE(contains(printedText[0], window().tableField->string().substr(0, 20)));

    selectTab("Profile");  // the text tabs print no picture
    controller->printing().printReports();
    ASSERT_EQ(printedImages.size(), 2u);
    EXPECT_TRUE(printedImages[1].empty());
    EXPECT_TRUE(contains(printedText[1], window().tableField->string().substr(0, 20)));
}

TEST_F(PrintTest, RealRollPrintsTheTables) {
    type("3d6 vs 2d8");
    selectTab("Tables");
    controller->printing().printReports();
    ASSERT_EQ(printedText.size(), 1u);
    EXPECT_TRUE(contains(printedText[0], window().firstTable->string().substr(0, 20)));
    EXPECT_TRUE(contains(printedText[0], window().statisticsField->string().substr(0, 20)));
}

// The comparison is for equal text, not for a part of it, so the page holds the log and none of
// the fields that the tabs print around theirs.
TEST_F(PrintTest, LogPrintsTheWholeLogOnAPage) {
    type("3d6");
    type("2d8");
    controller->printing().printLog();
    ASSERT_EQ(printedText.size(), 1u);
    EXPECT_EQ(printedText[0], logText());
    EXPECT_NE(logText().find("2d8"), std::string::npos);
    EXPECT_EQ(controller->printing().logPrintPanel().size(), QSize(504, 720));
}

using HelpAndExport = ControllerFixture;

TEST_F(HelpAndExport, LogExportNameAndFile) {
    // The month comes before the day and each part is padded to two digits: month 3 and day 7 give
    // 03-07, and 14:05:09 gives 14h05m09s. The name holds no colon or slash.
    EXPECT_EQ(Printing::logExportName(QDateTime(QDate(2009, 3, 7), QTime(14, 5, 9))), "log 03-07-2009 14h05m09s.html");
    type("3d6");
    controller->printing().saveLogToListsFolder();
    // An absolute folder is returned unchanged by absoluteFilePath, and a relative one is taken
    // from the root.
    const QDir folder(QDir::root().absoluteFilePath(lists().folder()));
    // Folders are listed along with files, so that an export written as a folder would be found
    // here and then fail the isFile check.
    const QStringList written = folder.entryList({QStringLiteral("log *")}, QDir::AllEntries | QDir::NoDotAndDotDot);
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(QFileInfo(folder.filePath(written[0])).isFile());  // one file, not a folder
    QFile document(folder.filePath(written[0]));
    ASSERT_TRUE(document.open(QIODevice::ReadOnly));
    QTextDocument read;
    read.setHtml(QString::fromUtf8(document.readAll()));
    EXPECT_EQ(read.toPlainText().toStdString(), logText());
    EXPECT_TRUE(dialogs.alerts.empty());
}

// The menu begins with its prompt and lists the latest expression first, so 3d6 followed by 2d6
// gives 2d6, 3d6. Imported items go to the end in the order of their file.
TEST_F(HelpAndExport, ImportedListsGoAfterTheCurrentExpressions) {
    type("3d6");
    type("2d6");
    const std::vector<std::string> before = window().expressionPop->itemTitles();
    ASSERT_EQ(before, (std::vector<std::string>{" Select Expression", "2d6 ", "3d6 "}));
    const QString file = home.filePath("exported.txt");
    dialogs.filePanelAnswers = {file.toStdString()};
    controller->exporter().exportList();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Items are joined by a backslash and two newlines, with nothing after the last one. The space
    // after each item belongs to its title in the menu.
    EXPECT_EQ(written.readAll(), QByteArray("2d6 \\\n\n3d6 "));

    QFile other(home.filePath("other.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // The first item has no space at its end, yet it must appear in the menu as "4d6 ", like the
    // typed ones.
    other.write("4d6\\\n\n5d6 ");
    // Closing writes out what QFile still buffers; the import would otherwise open a file that may
    // be empty.
    other.close();
    dialogs.filePanelAnswers = {other.fileName().toStdString()};
    controller->exporter().importList();
    EXPECT_EQ(window().expressionPop->itemTitles(),
              (std::vector<std::string>{" Select Expression", "2d6 ", "3d6 ", "4d6 ", "5d6 "}));
    EXPECT_TRUE(dialogs.alerts.empty());
}

TEST_F(HelpAndExport, HelpDocumentsLoadWithTheirImage) {
    for (const auto& [name, label] : HelpWindow::documents()) {
        SCOPED_TRACE(name);
        QTextBrowser* viewer = controller->help().helpWindow().viewer(name);
        ASSERT_NE(viewer, nullptr);
        EXPECT_GT(viewer->toPlainText().size(), 200);
        EXPECT_TRUE(viewer->isReadOnly());
    }
    const QVariant logo = controller->help()
                              .helpWindow()
                              .viewer("helpOverview")
                              ->loadResource(QTextDocument::ImageResource, QUrl("KestroLogo-64.png"));
    QImage image;
    // The resource may come as the raw bytes of the file or as a decoded image, and both are
    // accepted. An image that could not be loaded has a width of 0, so the check for 64 also
    // proves the decoding.
    if (logo.typeId() == QMetaType::QByteArray) {
        image.loadFromData(logo.toByteArray());
    } else {
        image = logo.value<QImage>();
    }
    EXPECT_EQ(image.width(), 64);
    EXPECT_FALSE(controller->help().helpIsEditable());
}

// Showing the expressions help changes the tab, while showHelp brings the window back without
// choosing one. The tab last used therefore survives hiding the window.
TEST_F(HelpAndExport, ExpressionsHelpStaysOnItsTab) {
    EXPECT_EQ(controller->help().helpWindow().selectedTabLabel(), "Overview");
    controller->help().showExpressionsHelp();
    EXPECT_EQ(controller->help().helpWindow().selectedTabLabel(), "Expressions");
    EXPECT_EQ(controller->help().helpSelectedTabLabel(), "Expressions");
    controller->help().helpWindow().hide();
    controller->help().showHelp();
    EXPECT_TRUE(controller->help().helpWindow().isVisible());
    EXPECT_EQ(controller->help().helpWindow().selectedTabLabel(), "Expressions");
}

TEST_F(HelpAndExport, AboutShowsTheVersion) {
    controller->help().showAbout();
    EXPECT_TRUE(controller->help().aboutWindow().isVisible());
    EXPECT_EQ(controller->help().versionString(), std::string("v ") + KESTRO_VERSION);
    EXPECT_EQ(controller->help().aboutWindow().versionField->text().toStdString(), controller->help().versionString());
}

TEST_F(HelpAndExport, HiddenLinksStayHiddenAfterARestart) {
    // Visibility is asked relative to the window, which leaves out whether the window itself is on
    // screen. The menu item names what its next use will do, so it says "Show" while the links are
    // hidden.
    ASSERT_TRUE(controller->help().linksView().isVisibleTo(&window()));
    ASSERT_EQ(controller->help().linksItem().text(), "Hide Report/Donate Links");
    controller->help().linksItem().trigger();
    EXPECT_FALSE(controller->help().linksView().isVisibleTo(&window()));
    EXPECT_EQ(controller->help().linksItem().text(), "Show Report/Donate Links");

    relaunch();
    EXPECT_FALSE(controller->help().linksView().isVisibleTo(&window()));
    EXPECT_EQ(controller->help().linksItem().text(), "Show Report/Donate Links");
    controller->help().linksItem().trigger();
    EXPECT_TRUE(controller->help().linksView().isVisibleTo(&window()));
    EXPECT_EQ(controller->help().linksItem().text(), "Hide Report/Donate Links");
}

TEST(LinkLabel, OpensItsAddressOrTheMakersHomePage) {
    struct Row {
        QString placeholder;
        std::string opened;
    };
    // The web address is opened as it is. Empty text, text that is no address and a mail address
    // all lead to the home page instead, so a click opens exactly one page in each row.
    const std::vector<Row> rows = {
        {"https://example.org/report", "https://example.org/report"},
        {"not an address", LinkLabel::kMakerHomePage},
        {"", LinkLabel::kMakerHomePage},
        {"mailto:someone@example.org", LinkLabel::kMakerHomePage},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.placeholder.toStdString());
        ScriptedDialogs dialogs;
        LinkLabel label("Report", row.placeholder, dialogs);
        label.show();
        QTest::mouseClick(&label, Qt::LeftButton);
        EXPECT_EQ(dialogs.openedUrls, std::vector<std::string>{row.opened});
    }
}

TEST(LinkLabel, WithoutABrowserTheAddressIsShownToCopy) {
    ScriptedDialogs dialogs;
    dialogs.browserAvailable = false;
    LinkLabel label("Report", "https://example.org/report", dialogs);
    label.show();
    // The clipboard is shared by the whole process, so text left by an earlier test would spoil
    // the check that Close copies nothing.
    QGuiApplication::clipboard()->clear();
    dialogs.alertAnswers = {1};  // Close
    QTest::mouseClick(&label, Qt::LeftButton);
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].message, "No web browser could be opened.");
    EXPECT_NE(dialogs.alerts[0].informativeText.find("https://example.org/report"), std::string::npos);
    EXPECT_EQ(dialogs.alerts[0].buttons, (std::vector<std::string>{"Copy Address", "Close"}));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());

    QTest::mouseClick(&label, Qt::LeftButton);  // the default: Copy Address
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "https://example.org/report");

    dialogs.browserAvailable = true;
    // With a browser at hand the click raises no third alert; the two counted come from the failed
    // clicks above.
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(dialogs.alerts.size(), 2u);
}

TEST(LinkLabel, ReleaseOffTheLabelOpensNothing) {
    ScriptedDialogs dialogs;
    LinkLabel label("Donate", "https://example.org/donate", dialogs);
    label.resize(80, 20);
    label.show();
    // The press is inside the 80 by 20 label and the release, at x = 200, is outside, so the pair
    // does not count as a click. Neither does a full click with the right button.
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(200, 5));
    QTest::mouseClick(&label, Qt::RightButton);
    EXPECT_TRUE(dialogs.openedUrls.empty());
}

// The first click comes while onPress is still unset, so a label must work with just one of its
// handlers. After the second click there is one press and two releases.
TEST(ClickableLabel, HandlersGetTheClicksTheyTake) {
    ClickableLabel label("3d6");
    label.show();
    int downs = 0;
    int ups = 0;
    label.onRelease = [&ups](QMouseEvent*) { ++ups; };
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(ups, 1);
    label.onPress = [&downs](QMouseEvent*) { ++downs; };
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 2);
}

TEST(SplitterLimits, LimitsFollowTheFrame) {
    struct Row {
        Qt::Orientation orientation;
        QSize size;
        int low;
        int high;
    };
    // The limits lie along the direction of the split: the width of 300 counts for the horizontal
    // one and the height of 200 for the vertical one. The highest positions are 20 short of 300
    // and 50 short of 200.
    const std::vector<Row> rows = {
        {Qt::Horizontal, {300, 200}, 10, 280},
        {Qt::Vertical, {300, 200}, 50, 150},
    };
    for (const auto& row : rows) {
        QSplitter splitter(row.orientation);
        splitter.resize(row.size);
        EXPECT_EQ(SplitterLimits::lowestDivider(splitter), row.low);
        EXPECT_EQ(SplitterLimits::highestDivider(splitter), row.high);
    }
}

TEST(SplitterLimits, DividerDraggedPastALimitComesBack) {
    QSplitter splitter(Qt::Horizontal);
    splitter.addWidget(new QWidget);
    splitter.addWidget(new QWidget);
    // With no handle width the two sizes add up to the full 300, so the first size is also the
    // position of the divider.
    splitter.setHandleWidth(0);
    splitter.resize(300, 100);
    splitter.show();
    SplitterLimits::attach(splitter);
    for (const auto& [sizes, first] :
         std::vector<std::pair<QList<int>, int>>{{{2, 298}, 10}, {{295, 5}, 280}, {{150, 150}, 150}}) {
        splitter.setSizes(sizes);
        // Setting the sizes from code does not send this signal as a drag does, so it is sent by
        // hand for the attached limits to act. A position of 2 comes back to 10 and 295 to 280,
        // while 150 lies within the limits and stays.
        emit splitter.splitterMoved(sizes[0], 1);
        EXPECT_EQ(splitter.sizes()[0], first);
    }
}

}  // namespace
}  // namespace kestro
