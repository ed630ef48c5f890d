// Any text through the expression language, with one dictionary shared across inputs
// so that later inputs meet the operands earlier ones left behind.
#include "expressions/Expression.h"
#include "numbers/EvaluationBudget.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace kestro;

namespace {

// Small limits keep each input fast; hitting them is an expected, clean outcome.
EvaluationLimits fuzzLimits() {
    EvaluationLimits limits;
    limits.maxOutcomes = 200'000;
    limits.maxWork = 20'000'000;
    limits.maxDictionaryBytes = std::size_t(256) << 20;
    return limits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ExpressionDictionary expressions;
    static unsigned inputs = 0;
    if (++inputs % 5000 == 0) expressions.clear();

    const std::string text(reinterpret_cast<const char*>(data), size);
    EvaluationBudget budget(fuzzLimits());
    try {
        const ExpressionPtr expression = Expression::expressionWithString(text, expressions);
        const Profile profile = expression->profile();
        (void)profile.totalWeight();
        (void)profile.mean();
    } catch (const EvaluationAborted&) {
    }
    return 0;
}
