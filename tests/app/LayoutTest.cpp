#include "ControllerFixture.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <regex>
#include <set>
#include <sstream>

namespace kestro {
namespace {

// The lines of text a grab of `widget` shows: runs of pixel rows holding ink, that is
// pixels much darker than the widget's ground.
int inkLines(QWidget& widget) {
    const QImage shot = widget.grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < shot.height(); ++y) {
        bool ink = false;
        const uchar* row = shot.constScanLine(y);
        for (int x = 4; x < shot.width() - 4 && !ink; ++x) {
            ink = row[x] < 128;
        }
        lines += ink && !inLine ? 1 : 0;
        inLine = ink;
    }
    return lines;
}

class FirstLaunch : public ControllerFixture {
protected:
    FirstLaunch() { freshHome = true; }
};

// The sample's first expression is shown before the window is laid out; once it is,
// the table has its full height: one row per value of 3d6, not one row for all.
TEST_F(FirstLaunch, TheTableOfTheSampleHasOneRowPerValue) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    QApplication::processEvents();
    ASSERT_EQ(rolls().expression()->rawString(), "3d6");
    // Rows read «||||15  4.63%  9.26%»: the bar, the value, its weight and the running total.
    const std::string table = window().tableField->string();
    const std::regex row(R"(^\|*(\d+)\s+[\d.]+%\s+[\d.]+%$)");
    std::set<int> values;
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
        if (std::smatch match; std::regex_match(line, match, row)) {
            values.insert(std::stoi(match[1]));
        }
    }
    std::set<int> expected;
    for (int value = 3; value <= 18; ++value) {
        expected.insert(value);
    }
    EXPECT_EQ(values, expected) << table;
    EXPECT_GE(inkLines(*window().tableField), 16);
}

}  // namespace
}  // namespace kestro
