#include "ControllerFixture.h"

#include <QAccessible>
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QTest>

#include <algorithm>

namespace kestro {
namespace {

using RollPipeline = ControllerFixture;

// Counts matches that do not overlap, since the search resumes after the end of the last one: "aa"
// occurs once in "aaa". The piece must not be empty, because the search would then resume at the
// same position and never end.
int occurrences(const std::string& text, const std::string& piece) {
    int count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) {
        ++count;
    }
    return count;
}

TEST_F(RollPipeline, FirstRollDisplaysLaterRollsOnlyDraw) {
    type("3d6");
    for (TextView* field : {window().statisticsField, window().tableField, window().diagramField, window().firstTable,
                            window().firstDiagram, window().versusField, window().versusWithTieField,
                            window().rollField, views().profileAView}) {
        EXPECT_FALSE(field->string().empty());
    }
    EXPECT_TRUE(rolls().lastRoll().displayed);
    EXPECT_EQ(occurrences(logText(), "\t\t\n"), 1);
    const std::size_t firstLog = logText().size();

    window().statisticsField->clearView();  // a redisplay would refill it
    type("3d6");
    EXPECT_TRUE(window().statisticsField->string().empty());
    EXPECT_EQ(rolls().rollHistory().rolls().size(), 2u);
    EXPECT_EQ(occurrences(logText(), "\t\t\n"), 1);  // the roll joins the same entry
    EXPECT_GT(logText().size(), firstLog);
    EXPECT_EQ(historyEntries().size(), 1u);
    EXPECT_TRUE(rolls().lastRoll().displayed);
    // The roll display shows the newest draw.
    const RenderOptions rollOptions = controller->preferences().optionsFor(DisplayArea::Roll, kUnboundedHeight, false);
    RollHistory shown = rolls().rollHistory();
    EXPECT_EQ(window().rollField->string(),
              rolls().expression()->report(rollOptions, render::defaultStyles(), &shown).plainText());
    EXPECT_EQ(views().rollView->string(), window().rollField->string());
}

// Without a comparison the contest tabs say what they need instead of showing the
// contest of the expression with nothing, «(3d6vs2d8)vs()» and "undefined".
TEST_F(RollPipeline, ContestTabsWithoutAComparisonSayHowToChooseOne) {
    type("3d6 vs 2d8");
    for (TextView* field :
         {window().versusField, window().versusWithTieField, views().versusAView, views().versusWithTieAView}) {
        EXPECT_EQ(field->string(), Displays::kComparisonNeeded);
    }
    for (TextView* legend : {window().versusLegendField, window().versusWithTieLegendField}) {
        EXPECT_TRUE(legend->string().empty());
    }

    // Index 0 holds the placeholder, so the comparison goes in just below it.
    window().comparePop->insertItemWithTitle("2d6", 1);
    choose(*window().comparePop, "2d6");
    EXPECT_EQ(rolls().comparison()->rawString(), "2d6");
    // A result of 0 from rfind with start 0 means the text begins with the piece. Only the title
    // is compared, with the typed contest in brackets as the left side and the comparison as the
    // right.
    EXPECT_EQ(window().versusField->string().rfind("(3d6vs2d8)vs(2d6)", 0), 0u) << window().versusField->string();
    EXPECT_EQ(window().versusWithTieField->string().rfind("(3d6vs2d8)vt(2d6)", 0), 0u);
}

// The note under the field: the part that could not be read, in the field's accessible
// description too, never an alert; nothing for arithmetic undefined results.
TEST_F(RollPipeline, FieldNoteSaysWhichPartCouldNotBeRead) {
    struct Row {
        std::string text;
        std::vector<std::string> inNote;  // none: no note
    };
    const Row rows[] = {
        {"4d6kh", {"\u00ab4d6kh\u00bb", "4d6kh1"}},
        {"d6r6", {"\u00abd6r6\u00bb", "fewer faces"}},
        {"2@3d6", {"\u00abnth(pool(3d6),2)\u00bb"}},
        {"d6kh2", {}},
        {"Mean(3d6)", {"Mean"}},
        {std::string(301, '(') + "1" + std::string(301, ')'), {"nested deeper than 300 levels"}},
        {"1/0", {}},
        {"0/(1d2-1)", {}},
        {"3d6", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.substr(0, 20));
        type(row.text);
        const std::string note = window().fieldNote->text().toStdString();
        for (const std::string& piece : row.inNote) {
            EXPECT_NE(note.find(piece), std::string::npos) << note;
        }
        EXPECT_EQ(note.empty(), row.inNote.empty()) << note;
        EXPECT_EQ(window().fieldNote->isVisible(), !row.inNote.empty());
        EXPECT_EQ(window().expressionField->accessibleDescription().toStdString(), note);
        QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(window().fieldNote);
        ASSERT_NE(readable, nullptr);
        EXPECT_EQ(readable->text(QAccessible::Name).toStdString(), note);
    }
    EXPECT_TRUE(dialogs.alerts.empty());
}

TEST_F(RollPipeline, FieldNoteIsClearedByAReadableRollOrAnEmptyField) {
    for (const std::string next : {"3d6", "1/0", "", "   "}) {
        SCOPED_TRACE(next);
        type("4d6kh");
        ASSERT_FALSE(window().fieldNote->text().isEmpty());
        type("4d6kh");  // the same text again is only rolled, and keeps its note
        ASSERT_FALSE(window().fieldNote->text().isEmpty());
        type(next);
        EXPECT_TRUE(window().fieldNote->text().isEmpty());
        EXPECT_FALSE(window().fieldNote->isVisible());
        EXPECT_TRUE(window().expressionField->accessibleDescription().isEmpty());
    }
    // Starting afresh blanks the note with the displays.
    type("4d6kh");
    window().mirror->setChecked(true);
    rolls().mirrorChanged();
    EXPECT_TRUE(window().fieldNote->text().isEmpty());
    // A replayed pair starts from a blank display, and an unreadable one says so again.
    launch();
    type("d6r6");
    type("3d6");
    const auto unreadable = std::find_if(historyEntries().begin(), historyEntries().end(),
                                         [](const HistoryEntry& entry) { return entry.expressionTitle == "d6r6 "; });
    ASSERT_NE(unreadable, historyEntries().end());
    const HistoryEntry entry = *unreadable;
    ASSERT_TRUE(rolls().replay(entry));
    EXPECT_NE(window().fieldNote->text().toStdString().find("fewer faces"), std::string::npos);
}

// Listed titles run from newest to oldest below the placeholder. In the first row 3d6 becomes "3d6
// ", 2d6 becomes "2d6 ", and the second 3d6 needs another blank to differ from the first, giving
// "3d6  ". Typing the same text twice in a row adds no second item, and line breaks around a text
// are dropped.
TEST_F(RollPipeline, MenuTitlesGainBlanksToStayDistinct) {
    struct Row {
        std::vector<std::string> typed;
        std::vector<std::string> menu;
    };
    const Row rows[] = {
        {{"3d6", "2d6", "3d6"}, {" Select Expression", "3d6  ", "2d6 ", "3d6 "}},
        {{"3d6", "3d6"}, {" Select Expression", "3d6 "}},
        {{"3d6 ", "\n2d6\r\n"}, {" Select Expression", "2d6 ", "3d6 "}},  // a typed "3d6 " is listed as is
    };
    for (const Row& row : rows) {
        launch();
        for (const std::string& text : row.typed) {
            type(text);
        }
        EXPECT_EQ(window().expressionPop->itemTitles(), row.menu) << row.typed.back();
        EXPECT_EQ(window().expressionPop->indexOfSelectedItem(), 1);
    }
}

TEST_F(RollPipeline, ChoosingAnItemSelectsItWithoutAddingOne) {
    type("2d6");
    type("3d6");
    choose(*window().expressionPop, "2d6 ");
    EXPECT_EQ(window().expressionField->typedText(), "2d6");
    EXPECT_EQ(window().expressionPop->titleOfSelectedItem(), "2d6 ");
    EXPECT_EQ(window().expressionPop->count(), 3);
    EXPECT_EQ(rolls().expression()->rawString(), "2d6");
}

TEST_F(RollPipeline, PlaceholdersReselectThePreviousTitleWithoutRolling) {
    type("3d6");
    choose(*window().expressionPop, " Select Expression");
    EXPECT_EQ(window().expressionPop->titleOfSelectedItem(), "3d6 ");
    choose(*window().comparePop, " Select Comparison");
    EXPECT_EQ(window().comparePop->titleOfSelectedItem(), " Select Comparison");
    EXPECT_EQ(historyEntries().size(), 1u);
    EXPECT_EQ(rolls().rollHistory().rolls().size(), 1u);
}

// Typing after Return replaces the text evaluated, instead of running on into «3d62d6».
TEST_F(RollPipeline, TypingAfterReturnReplacesTheText) {
    ExpressionField& field = *window().expressionField;
    QTest::keyClicks(&field, "3d6");
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(field.selectedText(), "3d6");
    QTest::keyClicks(&field, "2d6");
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(field.typedText(), "2d6");
    EXPECT_EQ(rolls().expression()->rawString(), "2d6");
    EXPECT_EQ(window().expressionPop->titleOfSelectedItem(), "2d6 ");
}

// Up and Down walk the texts evaluated, newest first, and past the newest bring back
// what was being typed; a text evaluated twice in a row is recalled once.
TEST_F(RollPipeline, UpAndDownRecallTheTextsEvaluated) {
    ExpressionField& field = *window().expressionField;
    for (const char* text : {"1d4", "3d6", "3d6", "2d8+1"}) {
        type(text);
    }
    field.setStringValue("4d");
    struct Step {
        Qt::Key key;
        std::string shown;
    };
    const std::vector<Step> steps = {
        {Qt::Key_Up, "2d8+1"}, {Qt::Key_Up, "3d6"},     {Qt::Key_Up, "1d4"},  {Qt::Key_Up, "1d4"},
        {Qt::Key_Down, "3d6"}, {Qt::Key_Down, "2d8+1"}, {Qt::Key_Down, "4d"}, {Qt::Key_Down, "4d"},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        QTest::keyClick(&field, steps[i].key);
        EXPECT_EQ(field.typedText(), steps[i].shown) << "step " << i;
    }
    QTest::keyClick(&field, Qt::Key_Up);
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(rolls().expression()->rawString(), "2d8+1");
    EXPECT_EQ(field.recalled().size(), 3);
}

// Choosing a comparison while the expression menu shows its title evaluates what the
// field holds, never the title « Select Expression».
TEST_F(RollPipeline, AComparisonChosenFirstNeverEvaluatesTheMenuTitle) {
    window().comparePop->insertItemWithTitle("2d6", 1);
    window().expressionField->setStringValue("3d6");
    choose(*window().comparePop, "2d6");
    EXPECT_EQ(window().expressionField->typedText(), "3d6");
    EXPECT_EQ(rolls().expression()->rawString(), "3d6");
    EXPECT_TRUE(window().fieldNote->text().isEmpty());

    launch();
    window().comparePop->insertItemWithTitle("2d6", 1);
    choose(*window().comparePop, "2d6");
    EXPECT_EQ(window().expressionField->typedText(), "");
    EXPECT_TRUE(window().fieldNote->text().isEmpty());
}

// «kestro 3d6 vs 2d8» evaluates the words as one text; «kestro FILE» imports the list.
TEST_F(RollPipeline, CommandLineArgumentsAreAnExpressionOrListsToImport) {
    controller->openFromCommandLine({"3d6", "vs", "2d8"});
    EXPECT_EQ(window().expressionField->typedText(), "3d6 vs 2d8");
    EXPECT_EQ(rolls().expression()->rawString(), "3d6vs2d8");
    EXPECT_FALSE(window().statisticsField->string().empty());

    launch();
    QFile list(home.filePath("dice.txt"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("1d20+5 \\\n\n4d6kh3 ");
    list.close();
    const int before = window().expressionPop->count();
    controller->openFromCommandLine({list.fileName()});
    const std::vector<std::string> titles = window().expressionPop->itemTitles();
    EXPECT_EQ(window().expressionPop->count(), before + 2);
    EXPECT_NE(std::find(titles.begin(), titles.end(), "4d6kh3 "), titles.end());
    EXPECT_TRUE(window().expressionField->typedText().empty());
}

TEST_F(RollPipeline, BlankFieldsEmptyTheExpressionDisplaysOnly) {
    for (const std::string blank : {"\n\r\n", "   ", "\n  \n"}) {
        launch();
        window().mirror->setChecked(true);
        rolls().mirrorChanged();
        type("2d6");
        choose(*window().comparePop, "2d6 ");
        type("3d6");
        ASSERT_FALSE(window().compareStatisticsField->string().empty());
        type(blank);
        EXPECT_EQ(window().expressionPop->titleOfSelectedItem(), " Select Expression");
        EXPECT_EQ(window().expressionField->typedText(), "");
        EXPECT_FALSE(rolls().lastRoll().displayed);
        for (TextView* emptied : {window().statisticsField, window().tableField, window().rollField,
                                  window().versusField, views().profileAView, views().versusWithTieBView}) {
            EXPECT_TRUE(emptied->string().empty());
        }
        for (TextView* kept : {window().compareStatisticsField, window().firstTable, window().secondDiagram}) {
            EXPECT_FALSE(kept->string().empty());
        }
    }
}

TEST_F(RollPipeline, CycleMovesThePreviousExpressionIntoTheComparison) {
    window().mirror->setChecked(true);
    rolls().mirrorChanged();
    window().cycle->setChecked(true);
    type("3d6");
    type("2d6");
    EXPECT_EQ(rolls().comparison()->rawString(), "3d6");
    EXPECT_EQ(window().comparePop->titleOfSelectedItem(), "3d6 ");
    const ExpressionPtr contest = Expression::expressionWithString("(2d6)vs(3d6)");
    const RenderOptions table = controller->preferences().optionsFor(DisplayArea::Table, kUnboundedHeight, true);
    EXPECT_EQ(views().versusAView->string(), contest->report(table).plainText());
    // The mirrored menu lists every expression too.
    EXPECT_EQ(window().comparePop->itemTitles(), (std::vector<std::string>{" Select Comparison", "2d6 ", "3d6 "}));

    choose(*window().comparePop, "2d6 ");
    EXPECT_FALSE(window().cycle->isChecked());
    EXPECT_EQ(rolls().comparison()->rawString(), "2d6");
}

TEST_F(RollPipeline, MirrorResetsDisplaysHistoryAndComparisonMenu) {
    type("3d6");
    type("2d6");
    window().mirror->setChecked(true);
    rolls().mirrorChanged();
    EXPECT_TRUE(historyEntries().empty());
    EXPECT_EQ(controller->history().index(), -1);
    EXPECT_EQ(rolls().expression()->rawString(), "");
    EXPECT_EQ(rolls().comparison()->rawString(), "");
    // Emptied, with its hint shown: no value that Return would evaluate.
    EXPECT_EQ(window().expressionField->typedText(), "");
    EXPECT_FALSE(window().expressionField->placeholderText().isEmpty());
    EXPECT_TRUE(window().statisticsField->string().empty());
    EXPECT_EQ(window().comparePop->itemTitles(), (std::vector<std::string>{" Select Comparison", "2d6 ", "3d6 "}));
    EXPECT_TRUE(window().cycle->isEnabled());

    window().cycle->setChecked(true);
    window().mirror->setChecked(false);
    rolls().mirrorChanged();
    EXPECT_FALSE(window().cycle->isEnabled());
    EXPECT_TRUE(window().cycle->isChecked());
    EXPECT_EQ(window().comparePop->itemTitles(), (std::vector<std::string>{" Select Comparison"}));
}

// A yes/no result reads as its chance of yes on the roll strip and first in the
// statistics, below the title; a contest says who wins in words. Numbers that happen to
// be 0 and 1 are no yes/no.
TEST_F(RollPipeline, YesNoResultsAndContestsReadAsChances) {
    struct Case {
        const char* text;
        const char* firstLines;  // of the statistics, after the title line
        bool stripShowsChance;
    };
    const Case cases[] = {
        {"1d20+5>=15", "55% (yes)\n", true},
        {"1d6 cw 1d6", "58.33% (yes)\n", true},
        {"1d4vt1d6", "1d4 wins 25%\ntie 16.67%\n1d6 wins 58.33%\n", false},
        {"1d2-1", "Mean", false},
    };
    for (const Case& c : cases) {
        type(c.text);
        const std::string statistics = window().statisticsField->string();
        const std::size_t afterTitle = statistics.find("\n\n");
        ASSERT_NE(afterTitle, std::string::npos) << c.text;
        EXPECT_EQ(statistics.substr(0, afterTitle), rolls().expression()->rawString()) << c.text;
        EXPECT_EQ(statistics.substr(afterTitle + 2, std::string(c.firstLines).size()), c.firstLines) << c.text;
        EXPECT_NE(statistics.find("Mean"), std::string::npos) << c.text;  // the statistics follow
        const std::string strip = window().rollField->string();
        EXPECT_EQ(strip.find(std::string(c.firstLines).substr(0, std::string(c.firstLines).find('\n'))) == 0,
                  c.stripShowsChance)
            << c.text << ": " << strip;
        EXPECT_EQ(views().statisticsView->string(), statistics);
    }
    // The chart labels a yes/no result's bars.
    type("1d20+5>=15");
    const render::Chart& chart = window().chartTab->chart->chart();
    ASSERT_FALSE(chart.series.empty());
    std::vector<std::string> labels;
    for (const render::ChartBar& bar : chart.series.front().bars) labels.push_back(bar.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"no", "yes"}));
}

// A running calculation goes on from the value rolled, not from the chance beside it.
TEST_F(RollPipeline, RunningCalculationOfAYesNoTakesTheRolledValue) {
    controller->runningCalculationItem().trigger();
    type("1d6>=1");
    EXPECT_EQ(window().expressionField->typedText().find("(100%"), std::string::npos);
    type("1d6>=1");
    const std::string again = window().expressionField->typedText();
    EXPECT_EQ(again.find('%'), std::string::npos) << again;
}

TEST_F(RollPipeline, RunningCalculationFeedsTheRollBack) {
    QAction& item = controller->runningCalculationItem();
    ASSERT_FALSE(item.isChecked());
    item.trigger();
    EXPECT_TRUE(defaults->boolForKey("runningCalculation"));
    type("3d6");
    const std::string rolled = window().rollField->string();
    const std::string expected = "(" + rolled + ")";
    EXPECT_EQ(window().expressionField->typedText(), expected);
    QCoreApplication::processEvents();  // the deferred caret placement
    EXPECT_EQ(window().expressionField->cursorPosition(), window().expressionField->text().size());
    EXPECT_FALSE(window().expressionField->hasSelectedText());

    item.trigger();
    EXPECT_FALSE(defaults->boolForKey("runningCalculation"));
    type("2d6");
    EXPECT_EQ(window().expressionField->typedText(), "2d6");
}

TEST_F(RollPipeline, AComparisonBesideAPlainComparisonEmptiesTheRightHandSides) {
    window().mirror->setChecked(true);
    rolls().mirrorChanged();
    type("2d6");
    choose(*window().comparePop, "2d6 ");
    const std::string compareStatistics = window().compareStatisticsField->string();
    type("3d6 vs 2d8");
    EXPECT_TRUE(window().secondTable->string().empty());
    EXPECT_TRUE(views().tablesBView->string().empty());
    EXPECT_TRUE(window().secondDiagram->string().empty());
    EXPECT_FALSE(window().firstTable->string().empty());
    EXPECT_EQ(window().compareStatisticsField->string(), compareStatistics);
}

// The longest run of bar characters on any line.
std::size_t longestBar(const std::string& text) {
    std::size_t longest = 0;
    std::size_t run = 0;
    for (const char c : text) {
        // Any other character resets the run, line breaks included, so bars on neighbouring lines
        // never join: "||", a break and "|||" give 3.
        run = c == '|' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

TEST_F(RollPipeline, SideBySideTablesShareTheLargerLongestBar) {
    window().mirror->setChecked(true);
    rolls().mirrorChanged();
    type("1d4");
    type("1d6");
    choose(*window().comparePop, "1d4 ");
    // 1d4's 25% rows set the scale, so 1d6's 16.67% rows draw shorter than alone.
    const std::size_t alone = longestBar(window().tableField->string());
    EXPECT_EQ(longestBar(window().secondTable->string()), alone);
    EXPECT_LT(longestBar(window().firstTable->string()), alone);
    EXPECT_LT(longestBar(views().tablesAView->string()), alone);

    // Without shared bars each table is scaled on its own.
    controller->preferencesPanel().displaySameBar->setChecked(false);
    controller->savePreferences();
    type("1d6");
    EXPECT_EQ(longestBar(window().firstTable->string()), alone);
}

TEST_F(RollPipeline, HeightFollowsTheTableField) {
    // Pairs of field height and expected line count. The 17 points from 340 to 357 add one line,
    // and the two small fields both give 0, never a negative count.
    const std::pair<int, int> rows[] = {{340, 18}, {40, 0}, {20, 0}, {357, 19}};
    window().displayTab->setCurrentIndex(1);  // the Profile tab, where the table field shows
    type("3d6");
    for (const auto& [points, lines] : rows) {
        window().tableField->setFixedHeight(points);
        rolls().windowResized();
        EXPECT_EQ(controller->displays().height(), lines) << points;
    }
}

TEST_F(RollPipeline, ResizingRedoesTheProfileDisplaysOnlyWhenShowing) {
    rolls().windowResized();
    EXPECT_TRUE(window().statisticsField->string().empty());
    type("3d6");
    window().statisticsField->clearView();
    window().firstTable->clearView();
    window().versusField->clearView();
    rolls().windowResized();
    EXPECT_FALSE(window().statisticsField->string().empty());
    EXPECT_FALSE(window().firstTable->string().empty());
    EXPECT_TRUE(window().versusField->string().empty());

    // The window's own resizing comes the same way, once its layout has settled.
    window().statisticsField->clearView();
    window().resize(window().width() + 40, window().height() + 40);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window().statisticsField->string().empty());
}

TEST_F(RollPipeline, ExpressionPanelRollsAndCancels) {
    controller->expressionPanel().expressionView->setString("2d4");
    rolls().panelRoll();
    EXPECT_EQ(rolls().expression()->rawString(), "2d4");
    // An edit that is never rolled: cancelling discards it and restores the text of the current
    // expression, 2d4.
    controller->expressionPanel().expressionView->setString("edited");
    rolls().panelCancel();
    EXPECT_EQ(controller->expressionPanel().expressionView->string(), "2d4");
}

}  // namespace
}  // namespace kestro
