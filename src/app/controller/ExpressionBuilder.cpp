#include "app/controller/ExpressionBuilder.h"

#include "app/toolkit/Dialogs.h"
#include "numbers/EvaluationBudget.h"

#include <atomic>
#include <future>

namespace kestro {

ExpressionBuilder::ExpressionBuilder(Dialogs& dialogs, std::chrono::milliseconds patience)
    : dialogs_(dialogs), patience_(patience) {}

// An entry that is present but null counts as not built and goes to the worker.
ExpressionPtr ExpressionBuilder::expressionWithString(const std::string& text, ExpressionDictionary& expressions) {
    // A text built before is only looked up: no worker needed.
    if (const auto found = expressions.find(Expression::cleanString(text));
        found != expressions.end() && found->second) {
        return Expression::expressionWithString(text, expressions);
    }
    ExpressionPtr result;
    run([&] { result = Expression::expressionWithString(text, expressions); });
    return result;
}

void ExpressionBuilder::run(const std::function<void()>& job) {
    std::atomic<bool> cancelled{false};
    std::future<void> done = std::async(std::launch::async, [&job, &cancelled] {
        const EvaluationBudget budget(EvaluationLimits{}, &cancelled);
        job();
    });
    if (done.wait_for(patience_) != std::future_status::ready) {
        dialogs_.waitWhileBusy(
            "Calculating…", [&done] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            cancelled);
    }
    done.get();
}

}  // namespace kestro
