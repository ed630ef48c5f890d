#include "render/Chances.h"

#include "render/Chart.h"
#include "render/LegendWords.h"
#include "render/ReportWriter.h"

namespace kestro::render {

namespace {

std::vector<std::string> yesNoLines(const std::vector<OutcomeShares>& shares) {
    Decimal yes;
    Decimal undefined;
    for (const OutcomeShares& share : shares) {
        if (share.value.isNaN()) undefined = share.exactly;
        if (share.value == Decimal::one()) yes = share.exactly;
    }
    std::vector<std::string> lines{percentText(yes) + " (yes)"};
    if (undefined > Decimal::zero()) lines.push_back(percentText(undefined) + " undefined");
    return lines;
}

// The legend's words, said as a player says them: the one highest alone wins.
std::string spoken(const OutcomeWords& words) {
    if (words.circumstance == " dominates") return words.text().substr(0, words.text().size() - 10) + " wins";
    return words.text();
}

std::vector<std::string> contestLines(const std::vector<OutcomeShares>& shares, const std::string& title,
                                      const std::string& comparator) {
    const std::vector<std::string> operands = comparisonOperands(title, comparator);
    if (operands.empty()) return {};
    std::vector<std::string> lines;
    // The first operand's code (1) first, as the legend lists them.
    for (auto share = shares.rbegin(); share != shares.rend(); ++share) {
        if (share->value.isNaN()) continue;
        const std::optional<OutcomeWords> words = outcomeWords(comparator, operands, share->value, true);
        if (words) lines.push_back(spoken(*words) + " " + percentText(share->exactly));
    }
    if (!shares.empty() && shares.front().value.isNaN())
        lines.push_back("undefined " + percentText(shares.front().exactly));
    return lines;
}

}  // namespace

std::vector<std::string> chanceLines(const Profile& profile, const std::string& title, bool yesNo) {
    const std::vector<OutcomeShares> shares = outcomeShares(profile);
    if (shares.empty()) return {};
    if (yesNo) return yesNoLines(shares);
    const std::string& comparator = profile.comparatorString();
    if (comparator == "vs" || comparator == "vt" || comparator == "tt") return contestLines(shares, title, comparator);
    return {};
}

StyledText chanceSummary(const Profile& profile, const std::string& title, bool yesNo, const StyleMap& styles) {
    const std::vector<std::string> lines = chanceLines(profile, title, yesNo);
    if (lines.empty()) return {};
    ReportWriter out(styles);
    for (const std::string& line : lines) {
        out.text(line, "title");
        out.text("\n", "default");
    }
    out.text("\n", "default");
    return out.take();
}

}  // namespace kestro::render
