#pragma once

// A long session of one user, replayed through the controller: a fixed, seeded mix of
// over a hundred expressions of every kind (with the contests of each against the one
// before, several hundred are built), re-rolls, steps through the history, picks from
// both menus and list loads. Shared by the soak test and the soak benchmark so
// that both drive exactly the same work.

#include "app/controller/KestroController.h"
#include "app/windows/ListPanels.h"
#include "app/windows/MainWindow.h"

#include <QCoreApplication>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace kestro::soak {

struct SoakStep {
    // Reroll presses Return again on the field as it is: after a step or a pick it
    // holds the title shown, after a list load nothing.
    enum class Kind { Type, Reroll, StepBack, StepForward, ChooseExpression, ChooseComparison, LoadList };
    Kind kind = Kind::Type;
    // Kind::Type: the text typed before pressing Return.
    std::string text;
    // The Choose kinds: the menu item picked, taken modulo the items below the placeholder.
    int item = 0;
};

// Texts that run into the evaluation budget at once: a roll of one only shows an alert.
inline const std::vector<std::string>& budgetAbortedTexts() {
    static const std::vector<std::string> texts = {"999999999d6", "drop(1d6,1000000,1,0)", "dieMult(1d6,10000000)",
                                                   "(1d1000)d(1d1000)", "10000d1000"};
    return texts;
}

// The list loaded now and then; «2d6» twice in a row takes the repeated-item path.
inline const std::string& soakListText() {
    static const std::string text = "3d6\\\n\n2d8+1\\\n\nFire: 8d6\\\n\n2d6\\\n\n2d6\\\n\nx~1d6;x vs 1d6";
    return text;
}

namespace detail {

// Portable draws from one seeded engine (the standard distributions differ between
// libraries, the engine does not).
class Draw {
public:
    explicit Draw(std::uint32_t seed) : engine_(seed) {}
    int below(int n) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    template <typename T>
    const T& pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
    }

private:
    std::mt19937 engine_;
};

inline std::string dice(Draw& d, int most = 3) {
    static const std::vector<int> faces = {2, 3, 4, 6, 8, 10, 12, 20};
    return std::to_string(d.between(1, most)) + "d" + std::to_string(d.pick(faces));
}

inline std::string die(Draw& d) {
    static const std::vector<int> faces = {4, 6, 8, 10, 12, 20};
    return "1d" + std::to_string(d.pick(faces));
}

// One expression text of a kind chosen at random: dice, keep and drop, definitions,
// contests, functions, titles, undefined texts, texts with stray blanks and breaks.
inline std::string expressionText(Draw& d) {
    const std::string n = std::to_string(d.between(1, 5));
    switch (d.below(16)) {
        case 0:
            return dice(d);
        case 1:
            return dice(d) + "+" + n;
        case 2:
            return dice(d) + "-" + die(d);
        case 3:
            return die(d) + "*" + die(d);
        case 4: {
            const int pool = d.between(2, 5);
            return "keep(" + std::to_string(pool) + "d6," + std::to_string(d.between(1, pool - 1)) + ")";
        }
        case 5:
            return "drop(" + die(d) + "," + std::to_string(d.between(2, 5)) + ",1,0)";
        case 6:
            return "x~" + die(d) + ";x+x";
        case 7:
            return "a=" + die(d) + ";a*a+" + n;
        case 8:
            return dice(d, 4) + " vs " + dice(d, 4);
        case 9:
            return dice(d, 3) + " vt " + dice(d, 3);
        case 10:
            return die(d) + (d.below(2) ? " tt " : " ch ") + die(d);
        case 11: {
            static const std::vector<std::string> calls = {"max(@,1d6)", "min(@,3)",     "count(@,5,6)",    "mean(@)",
                                                           "ln(@)",      "floor(@/2)",   "confine(@,2,5)",  "stddev(@)",
                                                           "dier(2,6)",  "die(1,2,2,5)", "criterion(3,6,2)"};
            std::string call = d.pick(calls);
            if (const auto at = call.find('@'); at != std::string::npos) call.replace(at, 1, dice(d, 4));
            return call;
        }
        case 12:
            return (d.below(2) ? "Hit: " : "Fire: ") + dice(d) + "+" + n;
        case 13: {
            static const std::vector<std::string> undefined = {"1/0", "xyz", "ln(0)", "(1d2-1)/(1d2-1)",
                                                               "drop(1d4,5,1,2)"};
            return d.pick(undefined);
        }
        case 14:
            return "\n " + dice(d) + "  \n";
        default: {
            // Appended piece by piece: a literal put in front of a temporary trips GCC 12's
            // -Wrestrict at -O3.
            std::string text = "(";
            text += dice(d, 3);
            text += ")*(";
            text += die(d);
            text += "-" + n + ")";
            return text;
        }
    }
}

}  // namespace detail

// The mix: a list load first, so that every pass over it starts from the same menus,
// history and expressions, then `steps` steps drawn from a fixed seed. Like a player
// at the table, it rolls most expressions several times over.
inline std::vector<SoakStep> soakMix(std::uint32_t seed = 20261218, int steps = 1600) {
    using Kind = SoakStep::Kind;
    detail::Draw d(seed);
    std::vector<std::string> pool;
    for (int i = 0; i < 128; ++i) pool.push_back(detail::expressionText(d));

    std::vector<SoakStep> mix = {{Kind::LoadList, "", 0}};
    std::size_t next = 0;
    while (static_cast<int>(mix.size()) <= steps) {
        const int roll = d.below(100);
        if (roll < 8) {
            mix.push_back({Kind::Type, pool[next++ % pool.size()], 0});  // every text of the pool in turn
        } else if (roll < 89) {
            mix.push_back({Kind::Reroll, "", 0});
        } else if (roll < 91) {
            mix.push_back({Kind::StepBack, "", 0});
        } else if (roll < 92) {
            mix.push_back({Kind::StepForward, "", 0});
        } else if (roll < 94) {
            mix.push_back({Kind::ChooseExpression, "", d.below(40)});
        } else if (roll < 96) {
            mix.push_back({Kind::ChooseComparison, "", d.below(40)});
        } else if (roll < 98) {
            mix.push_back({Kind::Type, d.pick(budgetAbortedTexts()), 0});
        } else if (roll < 99) {
            mix.push_back({Kind::Type, "\n\n", 0});  // a blank field
        } else {
            mix.push_back({Kind::LoadList, "", 0});
        }
    }
    return mix;
}

// Performs the steps on a launched controller as the user would. Every kind but a list
// load is one roll: the field, a step through the history or a pick from a menu.
class SoakDriver {
public:
    // With `eventLoop`, the events the window posted are handled after every step, as
    // the application's loop would between two actions (painting included).
    SoakDriver(KestroController& controller, bool eventLoop) : controller_(controller), eventLoop_(eventLoop) {}

    // Mirror and cycle on, so each new expression becomes the next one's comparison.
    void start() {
        MainWindow& m = controller_.mainWindow();
        m.mirror->setChecked(true);
        controller_.rolls().mirrorChanged();
        m.cycle->setChecked(true);
    }

    // Performs one step; true when it went through the roll pipeline (a step past the
    // end of the history, or a pick of the item already shown, does not).
    bool perform(const SoakStep& step) {
        const bool rolled = act(step);
        if (eventLoop_) QCoreApplication::processEvents();
        return rolled;
    }

private:
    bool act(const SoakStep& step) {
        MainWindow& m = controller_.mainWindow();
        const int index = controller_.history().index();
        const int entries = static_cast<int>(controller_.history().entries().size());
        using Kind = SoakStep::Kind;
        switch (step.kind) {
            case Kind::Type:
                m.expressionField->setStringValue(step.text);
                controller_.rolls().roll();
                return true;
            case Kind::Reroll:
                controller_.rolls().roll();
                return true;
            case Kind::StepBack:
                controller_.history().stepBack();
                return index > 0;
            case Kind::StepForward:
                controller_.history().stepForward();
                return index >= 0 && index < entries - 1;
            case Kind::ChooseExpression:
                return choose(*m.expressionPop, step.item, &RollPipeline::expressionChosen);
            case Kind::ChooseComparison:
                return choose(*m.comparePop, step.item, &RollPipeline::comparisonChosen);
            case Kind::LoadList:
                controller_.lists().expressionsPanel().loadExpressionsField->setString(soakListText());
                controller_.lists().loadFromEditor();
                // A pick from the comparison menu turned cycle off; the user turns it on again.
                m.cycle->setChecked(true);
                return false;
        }
        return false;
    }

    bool choose(PopUpMenu& pop, int item, void (RollPipeline::*select)()) {
        if (pop.count() < 2) return false;
        const std::string shown = pop.titleOfSelectedItem();
        pop.selectItemAtIndex(1 + item % (pop.count() - 1));
        const bool changed = pop.titleOfSelectedItem() != shown;
        (controller_.rolls().*select)();
        return changed;
    }

    KestroController& controller_;
    bool eventLoop_;
};

}  // namespace kestro::soak
