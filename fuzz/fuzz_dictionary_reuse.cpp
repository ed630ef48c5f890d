// Reusing a dictionary must not change a result: the second line of the input, built
// again from the dictionary it was stored in, and built after the first line in a
// shared dictionary, has the same outcomes as when built alone. Definitions («a=…»,
// «x~…», «…;…») change what later texts mean, so texts with them are only rebuilt.
#include "FuzzInput.h"
#include "expressions/Expression.h"
#include "numbers/EvaluationBudget.h"
#include "numbers/Profile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace kestro;

namespace {

EvaluationLimits fuzzLimits() {
    EvaluationLimits limits;
    limits.maxOutcomes = 20'000;
    limits.maxWork = 1'000'000;
    limits.maxMemoryBytes = std::size_t(8) << 20;
    return limits;
}

struct Outcome {
    std::string quantity;
    double probability;
};

// Probabilities rather than weights: a compound may keep the same profile at another
// weight scale.
std::vector<Outcome> outcomesOf(const std::string& text, ExpressionDictionary& expressions) {
    const EvaluationBudget budget(fuzzLimits());
    const Profile profile = Expression::expressionWithString(text, expressions)->profile();
    const double total = profile.totalWeight().toDouble();
    std::vector<Outcome> outcomes;
    for (const Evaluation& outcome : profile.rawEvaluations()) {
        outcomes.push_back({outcome.quantity().toString(), outcome.weight().toDouble() / total});
    }
    return outcomes;
}

bool same(const std::vector<Outcome>& a, const std::vector<Outcome>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].quantity != b[i].quantity) return false;
        const double p = a[i].probability, q = b[i].probability;
        if (std::isnan(p) || std::isnan(q)) {
            if (std::isnan(p) != std::isnan(q)) return false;
        } else if (std::fabs(p - q) > 1e-12 * std::fabs(p) + 1e-300) {
            return false;
        }
    }
    return true;
}

void check(bool agrees, const char* what, const std::string& warm, const std::string& text) {
    if (agrees) return;
    std::fprintf(stderr, "%s changed the outcomes of «%s» (warmed by «%s»)\n", what, text.c_str(), warm.c_str());
    std::abort();
}

bool defines(const std::string& text) { return text.find_first_of("=~;") != std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 160) return 0;  // longer texts only repeat what short ones find
    const std::vector<std::string> lines = fuzz::splitLines(fuzz::asText(data, size));
    const std::string& warm = lines.front();
    const std::string& text = lines.size() > 1 ? lines[1] : lines.front();
    try {
        ExpressionDictionary alone;
        const std::vector<Outcome> first = outcomesOf(text, alone);
        check(same(first, outcomesOf(text, alone)), "Building again", warm, text);
        if (!defines(warm) && !defines(text)) {
            ExpressionDictionary shared;
            (void)outcomesOf(warm, shared);
            check(same(first, outcomesOf(text, shared)), "A shared dictionary", warm, text);
        }
    } catch (const EvaluationAborted&) {
        // Over the small budget: nothing to compare.
    }
    return 0;
}
