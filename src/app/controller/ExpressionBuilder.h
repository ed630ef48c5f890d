#pragma once

#include "expressions/Expression.h"

#include <chrono>
#include <functional>
#include <string>

namespace kestro {

class Dialogs;

// Builds expressions on a worker thread so that a long evaluation never freezes the
// window without feedback. The caller blocks until the build is done: after
// `patience` a busy indicator with Cancel appears. The dictionary is touched only by
// the worker while the caller waits, so one thread at a time uses it.
class ExpressionBuilder {
public:
    explicit ExpressionBuilder(Dialogs& dialogs, std::chrono::milliseconds patience = std::chrono::milliseconds(200));

    // Expression::expressionWithString on the worker; rethrows its EvaluationAborted
    // (also when the user cancels).
    ExpressionPtr expressionWithString(const std::string& text, ExpressionDictionary& expressions);
    // Runs `job` on the worker under a cancellable budget; rethrows what it throws.
    void run(const std::function<void()>& job);

    void setPatience(std::chrono::milliseconds patience) { patience_ = patience; }

private:
    Dialogs& dialogs_;
    std::chrono::milliseconds patience_;
};

}  // namespace kestro
