#include "render/Legend.h"

#include "render/OptionValues.h"
#include "render/ReportWriter.h"

#include <algorithm>

namespace kestro::render {

namespace {

// 1. The title with everything inside parentheses replaced by "=", keeping each
// outermost pair, so that comparators inside parentheses are not found.
std::string maskedTitle(const std::string& title) {
    std::string masked = title;
    int depth = 0;
    for (char& c : masked) {
        if (c == '(') {
            if (depth >= 1) c = '=';
            ++depth;
        } else if (c == ')') {
            --depth;
            if (depth > 0) c = '=';
        } else if (depth > 0) {
            c = '=';
        }
    }
    return masked;
}

// 4. The operand texts as written: «(2d6vs1d8)vs1d10» gives «(2d6vs1d8)» and «1d10».
std::vector<std::string> operandTexts(const std::string& title, const std::string& comparator) {
    const std::string masked = maskedTitle(title);
    std::vector<std::string> operands;
    std::size_t start = 0;
    for (std::size_t found = masked.find(comparator); found != std::string::npos;
         found = masked.find(comparator, start)) {
        operands.push_back(title.substr(start, found - start));
        start = found + comparator.size();
    }
    if (start < title.size()) operands.push_back(title.substr(start));
    return operands;
}

bool isOneOf(const std::string& text, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* word) { return text == word; });
}

class LegendWriter {
public:
    LegendWriter(const Profile& profile, const RenderOptions& options, const StyleMap& styles)
        : out_(styles),
          places_(integerOption(options, "legend precision")),
          reverse_(optionIsOn(options, "reverse versus")),
          operands_(operandTexts(profile.titleString(), profile.comparatorString())) {}

    // "vs", "vt": which operand dominates, or a tie.
    void versus(const std::vector<Evaluation>& outcomes) {
        for (const Evaluation& outcome : outcomes) {
            const Decimal& code = outcome.quantity();
            if (const std::string* operand = versusOperand(code)) {
                start(code);
                out_.text(*operand, "legend key");
                out_.text(" dominates\n", "legend circumstance");
            } else if (code.isZero()) {
                start(code);
                out_.text("tie\n", "legend circumstance");
            }
        }
    }

    // "ch", "cw", "cl", "cu": whether the challenger succeeds.
    void challenge(const std::vector<Evaluation>& outcomes) {
        const Decimal success = reverse_ ? Decimal::one() : -Decimal::one();
        for (const Evaluation& outcome : outcomes) {
            const Decimal& code = outcome.quantity();
            if (code != success && !code.isZero()) continue;
            start(code);
            out_.text(firstOperand(), "legend key");
            out_.text(code == success ? " succeeds\n" : " fails\n", "legend circumstance");
        }
    }

    // "tt": which operands share the highest roll; the pattern's digits after its
    // leading 8 mark them.
    void ties(const std::vector<Evaluation>& outcomes) {
        for (const Evaluation& outcome : outcomes) {
            if (!outcome.isDefined()) continue;
            const std::string pattern = outcome.quantity().stringValue().substr(1);
            start(outcome.quantity());
            bool any = false;
            for (std::size_t j = 0; j < operands_.size() && j < pattern.size(); ++j) {
                if (pattern[j] != '1') continue;
                if (any) out_.text(", ", "default");
                out_.text(operands_[j], "legend key");
                any = true;
            }
            out_.text(any ? " tie\n" : "no tie\n", "legend circumstance");
        }
    }

    StyledText take() { return out_.take(); }

private:
    void start(const Decimal& code) {
        out_.number(code, places_, "quantity");
        out_.text(" = ", "operator");
    }

    // Operand 0 has the key -1 and operand a the key a; reversing negates every key.
    const std::string* versusOperand(const Decimal& code) const {
        for (std::size_t a = 0; a < operands_.size(); ++a) {
            const Decimal key = a == 0 ? -Decimal::one() : Decimal(static_cast<std::int64_t>(a));
            if (code == (reverse_ ? -key : key)) return &operands_[a];
        }
        return nullptr;
    }

    const std::string& firstOperand() const {
        static const std::string none;
        return operands_.empty() ? none : operands_.front();
    }

    ReportWriter out_;
    const int places_;
    const bool reverse_;
    const std::vector<std::string> operands_;
};

}  // namespace

StyledText legend(const Profile& profile, const std::optional<RenderOptions>& options, const StyleMap& styles) {
    // 2. Only a comparison has a legend.
    const std::string& comparator = profile.comparatorString();
    if (!options || comparator.empty()) return {};
    // 3. The outcomes, highest code first when reversed.
    std::vector<Evaluation> outcomes = profile.evaluations();
    if (optionIsOn(*options, "reverse versus")) std::reverse(outcomes.begin(), outcomes.end());
    LegendWriter writer(profile, *options, styles);
    if (isOneOf(comparator, {"vs", "vt"}))
        writer.versus(outcomes);
    else if (isOneOf(comparator, {"ch", "cw", "cl", "cu"}))
        writer.challenge(outcomes);
    else if (comparator == "tt")
        writer.ties(outcomes);
    return writer.take();
}

}  // namespace kestro::render
