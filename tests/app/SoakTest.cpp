// Ten thousand rolls of one long session through the controller. Once the mix has been
// seen, what the controller keeps (the expressions, the log, the history and the menus)
// stops growing, and every roll leaves the displays showing the pair it rolled.
#include "ControllerFixture.h"
#include "SoakMix.h"
#include "app/controller/MenuTitles.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kestro {
namespace {

using soak::SoakStep;

constexpr int kRolls = 10000;

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

std::string withoutTrailingBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

int separators(const std::string& text) {
    int count = 0;
    for (std::size_t at = text.find("\t\t\n"); at != std::string::npos; at = text.find("\t\t\n", at + 3)) ++count;
    return count;
}

// A step that types a text refused by the budget, or presses Return again on one.
// `comparisonRollsField`: a comparison is chosen, another than the one shown, while the
// expression menu shows its title, so the field's text is rolled beside it.
bool isBudgetAborted(const SoakStep& step, const std::string& fieldBefore, bool comparisonRollsField) {
    const auto& texts = soak::budgetAbortedTexts();
    const bool rollsField = step.kind == SoakStep::Kind::Reroll || comparisonRollsField;
    const std::string* text = step.kind == SoakStep::Kind::Type ? &step.text : rollsField ? &fieldBefore : nullptr;
    return text && std::find(texts.begin(), texts.end(), *text) != texts.end();
}

// What the controller holds that could grow from roll to roll.
struct Held {
    std::size_t entries = 0;
    // Counted as the dictionary's memory budget counts it.
    std::size_t bytes = 0;
    std::vector<std::string> expressionMenu;
    std::vector<std::string> comparisonMenu;
    std::size_t historyEntries = 0;

    bool operator==(const Held&) const = default;
};

// What a roll that was refused must leave exactly as it was.
struct Shown {
    ExpressionPtr expression, comparison;
    LastRoll lastRoll;
    std::vector<HistoryEntry> history;
    std::vector<std::string> menu;
    std::string statistics, versus, roll;

    bool operator==(const Shown&) const = default;
};

class Soak : public ControllerFixture {
protected:
    Held held() const {
        Held h;
        for (const auto& [key, expression] : controller->rolls().expressions()) {
            if (!expression) continue;
            ++h.entries;
            h.bytes += expression->memoryBytes() + key.size();
        }
        h.expressionMenu = controller->mainWindow().expressionPop->itemTitles();
        h.comparisonMenu = controller->mainWindow().comparePop->itemTitles();
        h.historyEntries = controller->history().entries().size();
        return h;
    }

    Shown shown() {
        return {rolls().expression(),
                rolls().comparison(),
                rolls().lastRoll(),
                historyEntries(),
                window().expressionPop->itemTitles(),
                window().statisticsField->string(),
                window().versusField->string(),
                window().rollField->string()};
    }

    // Every display shows the pair that was rolled last: none keeps a report of an
    // earlier expression or comparison.
    ::testing::AssertionResult displaysFollowTheRoll() {
        const auto& last = rolls().lastRoll();
        MainWindow& m = window();
        if (!last.displayed) {
            if (!m.rollField->string().empty() || !m.statisticsField->string().empty())
                return ::testing::AssertionFailure() << "blank displays still show a report";
            return ::testing::AssertionSuccess();
        }
        const std::string a = rolls().expression()->rawString();
        const std::string b = rolls().comparison()->rawString();
        if (last.expression != a || last.comparison != b)
            return ::testing::AssertionFailure() << "lastRoll records another pair than " << a << " / " << b;
        if (withoutTrailingBlanks(m.expressionPop->titleOfSelectedItem()) != m.expressionField->typedText())
            return ::testing::AssertionFailure()
                   << "the field «" << m.expressionField->typedText() << "» and the menu «"
                   << m.expressionPop->titleOfSelectedItem() << "» disagree on " << a;
        // Without a comparison the contest tabs say that one is needed.
        const std::string needed = firstLine(Displays::kComparisonNeeded);
        std::vector<std::pair<TextView*, std::string>> titled = {
            {m.statisticsField, a},
            {m.tableField, a},
            {m.versusField, b.empty() ? needed : "(" + a + ")vs(" + b + ")"},
            {m.versusWithTieField, b.empty() ? needed : "(" + a + ")vt(" + b + ")"},
        };
        // Beside a comparison, a blank expression (the menu's placeholder) leaves the
        // left-hand table and diagram as they were.
        if (!a.empty()) {
            titled.insert(titled.end(), {{m.firstTable, a}, {m.firstDiagram, a}});
        }
        for (const auto& [field, title] : titled) {
            if (firstLine(field->string()) != title)
                return ::testing::AssertionFailure()
                       << "a display shows «" << firstLine(field->string()) << "» instead of «" << title << "»";
        }
        if (m.rollField->string().empty()) return ::testing::AssertionFailure() << "no roll shown for " << a;
        const bool sameKind = rolls().expression()->profileReference().comparatorString().empty() ==
                              rolls().comparison()->profileReference().comparatorString().empty();
        const std::string right = firstLine(m.secondTable->string());
        if (!b.empty() && sameKind && (right != b || firstLine(m.compareStatisticsField->string()) != b))
            return ::testing::AssertionFailure() << "the comparison displays show «" << right << "», not «" << b << "»";
        if ((b.empty() || !sameKind) && !right.empty())
            return ::testing::AssertionFailure() << "the right-hand table keeps «" << right << "» beside " << a;
        return ::testing::AssertionSuccess();
    }

    // One step of the soak with the checks every step must pass; false after a failure.
    bool performChecked(soak::SoakDriver& driver, const SoakStep& step, int& rollCount) {
        const Shown before = shown();
        const std::size_t alerts = dialogs.alerts.size();
        PopUpMenu& comparisons = *window().comparePop;
        const bool comparisonRollsField =
            step.kind == SoakStep::Kind::ChooseComparison && comparisons.count() >= 2 &&
            window().expressionPop->titleOfSelectedItem() == kExpressionPlaceholder &&
            comparisons.itemTitles()[static_cast<std::size_t>(1 + step.item % (comparisons.count() - 1))] !=
                comparisons.titleOfSelectedItem();
        const bool aborted = isBudgetAborted(step, window().expressionField->typedText(), comparisonRollsField);
        const bool rolled = driver.perform(step);
        rollCount += rolled ? 1 : 0;
        EXPECT_EQ(dialogs.alerts.size(), alerts + (aborted ? 1 : 0));
        if (step.kind == SoakStep::Kind::LoadList) {
            EXPECT_TRUE(historyEntries().empty());
            EXPECT_EQ(rolls().expression()->rawString(), "");
            EXPECT_TRUE(displaysFollowTheRoll());
        } else if (aborted || !rolled) {
            EXPECT_TRUE(shown() == before) << "a refused or skipped roll changed what is shown";
        } else {
            EXPECT_TRUE(displaysFollowTheRoll());
        }
        EXPECT_LE(controller->log().reportCount(), controller->preferences().values().logSize);
        return !::testing::Test::HasFailure();
    }
};

TEST_F(Soak, TenThousandRollsKeepTheControllerBoundedAndItsDisplaysCurrent) {
    const std::vector<SoakStep> mix = soak::soakMix();
    // Without the event loop: painting the window after every step would triple the
    // time, and the benchmark measures the process with it.
    soak::SoakDriver driver(*controller, false);
    driver.start();
    // A short log is trimmed at almost every report, and every insertion into a long
    // one costs more; the benchmark runs the default size.
    setPreference(controller->preferencesPanel().logSizeField, "10");
    const int logSize = controller->preferences().values().logSize;

    int rollCount = 0;
    std::size_t warmUpLog = 0;
    std::size_t longestLog = 0;
    Held afterWarmUp;
    for (int pass = 0; rollCount < kRolls; ++pass) {
        for (std::size_t i = 0; i < mix.size() && rollCount < kRolls; ++i) {
            const SoakStep& step = mix[i];
            ASSERT_TRUE(performChecked(driver, step, rollCount))
                << "pass " << pass << ", step " << i << " of kind " << static_cast<int>(step.kind) << ", text «"
                << step.text << "»";
            if (i % 50 == 0 || i + 1 == mix.size()) {
                const std::string log = logText();
                ASSERT_LE(separators(log), logSize) << "pass " << pass << ", step " << i;
                std::size_t& longest = pass == 0 ? warmUpLog : longestLog;
                longest = std::max(longest, log.size());
            }
        }
        if (pass == 0) {
            afterWarmUp = held();
            // The mix reaches well past the log's size, so trimming is part of the soak.
            ASSERT_EQ(separators(logText()), logSize);
        } else if (rollCount < kRolls) {
            ASSERT_TRUE(held() == afterWarmUp)
                << "pass " << pass << " left the controller holding more: " << held().entries << " expressions, "
                << held().bytes << " bytes, " << held().historyEntries << " history entries, "
                << held().expressionMenu.size() << " menu items";
        }
    }
    EXPECT_EQ(rollCount, kRolls);
    EXPECT_LE(held().entries, afterWarmUp.entries);
    EXPECT_LE(held().bytes, afterWarmUp.bytes);
    // Later passes log the same reports with other rolled values: a log that keeps
    // growing would pass the warm-up's longest by far.
    EXPECT_LE(longestLog, warmUpLog + warmUpLog / 10);
}

// The log is only ever written by the program: keeping an undo record of every report
// and roll, and of everything trimmed away, would grow with every roll.
TEST_F(Soak, TheLogKeepsNoUndoRecord) {
    setPreference(controller->preferencesPanel().logSizeField, "2");
    for (const char* text : {"1d4", "1d4", "2d6", "3d8", "1d4"}) type(text);
    ASSERT_EQ(separators(logText()), 2);
    EXPECT_EQ(controller->logPanel().logField->document()->availableUndoSteps(), 0);
}

}  // namespace
}  // namespace kestro
