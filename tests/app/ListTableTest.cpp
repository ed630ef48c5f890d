#include "ControllerFixture.h"
#include "app/controller/MenuTitles.h"
#include "app/windows/ListTable.h"

#include <QLineEdit>
#include <QTest>

namespace kestro {
namespace {

std::vector<std::string> entriesOf(ListTable& table) {
    std::vector<std::string> entries;
    for (const ListRow& row : table.rows()) entries.push_back(row.entry());
    return entries;
}

// A title is what stands before the first colon; the row's entry writes it back as
// the menu reads it.
TEST(ListRow, TheTitleStandsBeforeTheFirstColon) {
    const struct {
        const char* entry;
        const char* title;
        const char* expression;
        const char* written;
    } cases[] = {
        {"3d6", "", "3d6", "3d6"},
        {"Hit: 1d20+5", "Hit", "1d20+5", "Hit: 1d20+5"},
        {"  Fire ball :8d6  ", "Fire ball", "8d6", "Fire ball: 8d6"},
        {"a: b: c", "a", "b: c", "a: b: c"},
        {"Nothing:", "Nothing", "", ""},  // a title alone is no entry
    };
    for (const auto& c : cases) {
        const ListRow row = ListRow::of(c.entry);
        EXPECT_EQ(row.title, c.title) << c.entry;
        EXPECT_EQ(row.expression, c.expression) << c.entry;
        EXPECT_EQ(row.entry(), c.written) << c.entry;
    }
}

// Rows in, the saved form out; an entry left alone keeps its own spelling, an edited one
// is written from its cells.
TEST(ListTable, ReadsAndWritesTheListText) {
    ListTable table;
    table.setString("3d6\\\r\n  Hit:1d20+5 \\\n\\2d6");
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.rows()[1].title, "Hit");
    EXPECT_EQ(table.rows()[1].expression, "1d20+5");
    EXPECT_EQ(table.string(), "3d6\\\n\n  Hit:1d20+5\\\n\n2d6");

    table.table->item(1, 0)->setText("Attack");
    EXPECT_EQ(table.string(), "3d6\\\n\nAttack: 1d20+5\\\n\n2d6");
    table.table->item(2, 1)->setText("");  // an emptied expression drops out
    EXPECT_EQ(table.string(), "3d6\\\n\nAttack: 1d20+5");

    table.setString("");
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_EQ(table.string(), "");
}

TEST(ListTable, RowsAreAddedRemovedAndMoved) {
    ListTable table;
    table.setString("1d4\\1d6\\1d8");
    table.table->setCurrentCell(0, 1);
    table.moveCurrentRow(-1);  // the first goes no higher
    EXPECT_EQ(entriesOf(table), (std::vector<std::string>{"1d4", "1d6", "1d8"}));
    table.downButton->click();
    EXPECT_EQ(entriesOf(table), (std::vector<std::string>{"1d6", "1d4", "1d8"}));
    EXPECT_EQ(table.table->currentRow(), 1);  // the moved row stays current
    table.downButton->click();
    EXPECT_FALSE(table.downButton->isEnabled());
    EXPECT_EQ(table.string(), "1d6\\\n\n1d8\\\n\n1d4");
    table.upButton->click();
    EXPECT_EQ(entriesOf(table), (std::vector<std::string>{"1d6", "1d4", "1d8"}));

    table.table->setCurrentCell(0, 1);
    table.addButton->click();  // below the current row, empty until typed
    ASSERT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.table->currentRow(), 1);
    EXPECT_EQ(table.string(), "1d6\\\n\n1d4\\\n\n1d8");
    table.table->item(1, 0)->setText("Big");
    table.table->item(1, 1)->setText("1d100");
    EXPECT_EQ(table.string(), "1d6\\\n\nBig: 1d100\\\n\n1d4\\\n\n1d8");

    table.table->setCurrentCell(2, 1);
    table.removeButton->click();
    EXPECT_EQ(table.string(), "1d6\\\n\nBig: 1d100\\\n\n1d8");
    EXPECT_EQ(table.table->currentRow(), 2);
    while (table.rowCount() > 0) table.removeButton->click();
    EXPECT_FALSE(table.removeButton->isEnabled());
}

// Typing into a cell of the panel's table and loading puts the rows into the menu.
using ListTablePanel = ControllerFixture;

TEST_F(ListTablePanel, EditsInTheTableLoadIntoTheMenu) {
    type("3d6");
    ListTable& table = *lists().expressionsPanel().loadExpressionsField;
    dialogs.whileModal = [&](QDialog&) {
        ASSERT_EQ(table.rowCount(), 1);
        table.addButton->click();
        // The new row's expression cell is open for typing; Load takes what it holds.
        auto* editor = qobject_cast<QLineEdit*>(table.table->indexWidget(table.table->currentIndex()));
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, "2d8");
        table.table->item(0, 0)->setText("Sum");
        lists().editorLoad();
    };
    lists().openEditor();
    EXPECT_EQ(window().expressionPop->itemTitles(),
              (std::vector<std::string>{kExpressionPlaceholder, "Sum: 3d6 ", "2d8 "}));
}

}  // namespace
}  // namespace kestro
