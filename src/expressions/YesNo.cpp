#include "expressions/YesNo.h"

#include "expressions/Comparisons.h"
#include "expressions/CompoundExpression.h"

#include <algorithm>
#include <array>

namespace kestro {

const std::string& yesNoOperatorCharacters() {
    static const std::string kCharacters = comparison::operatorCharacters();
    return kCharacters;
}

bool isYesNoComparator(std::string_view comparator) {
    constexpr std::array<std::string_view, 4> kChallenges{"ch", "cw", "cl", "cu"};
    return std::find(kChallenges.begin(), kChallenges.end(), comparator) != kChallenges.end();
}

bool isYesNo(const Expression& expression) {
    const auto* compound = dynamic_cast<const CompoundExpression*>(&expression);
    if (compound == nullptr) return false;
    const std::string& operators = compound->subOperators();
    if (operators.empty()) {
        const std::vector<ExpressionPtr>& operands = compound->subExpressions();
        return operands.size() == 1 && operands.front() && isYesNo(*operands.front());
    }
    if (operators.find('%') != std::string::npos) return isYesNoComparator(compound->comparator());
    // The level applied last is the lowest one present.
    const std::vector<std::string>& levels = CompoundExpression::operatorLevelArray();
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        if (level->empty() || operators.find_first_of(*level) == std::string::npos) continue;
        return level->find_first_of(yesNoOperatorCharacters()) != std::string::npos;
    }
    return false;
}

}  // namespace kestro
