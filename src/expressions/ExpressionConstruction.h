#pragma once

// The construction every expression goes through (clean, look up, parse, profile,
// store) and the guards around it: nesting past 300 levels, budgets, rollback.

#include "expressions/Expression.h"

#include <string>
#include <string_view>

namespace kestro {

// The construction sequence shared by every expression class: clean, look up, pick the
// class, parse, make the profile, store. The outermost call of a thread also installs
// the evaluation budget, bounds the nesting of user text, counts the dictionary's
// memory and, when the evaluation is aborted, takes back everything it stored.
class ExpressionConstruction {
public:
    // Deeper nesting (parentheses, calls, definitions) makes the whole text undefined
    // rather than exhaust the stack, and its expression's diagnostic says so.
    static constexpr int kMaxNesting = 300;

    static ExpressionPtr construct(const std::string& text, ExpressionDictionary* expressions);
    // Gives up on the whole text at once when `text` is nested deeper than the levels left.
    static void checkNesting(std::string_view text);

    // While it lives, nesting counts from the outermost level again: a user function's
    // body is bounded as written, and the depth of its calls by the functions.
    class FreshNesting {
    public:
        FreshNesting();
        ~FreshNesting();
        FreshNesting(const FreshNesting&) = delete;
        FreshNesting& operator=(const FreshNesting&) = delete;

    private:
        int saved_ = 0;
    };

private:
    static ExpressionPtr constructOutermost(const std::string& text, ExpressionDictionary* expressions);
    static ExpressionPtr build(const std::string& text, ExpressionDictionary* expressions);
    // The expression of `text` when it is built within a small budget, or null.
    static ExpressionPtr buildIfSmall(const std::string& text, ExpressionDictionary* expressions);
    // The expression of `text` when reading it shows it undefined, or null.
    static ExpressionPtr readAsUndefined(const std::string& text, ExpressionDictionary* expressions);
    static void store(ExpressionDictionary& expressions, const ExpressionPtr& expression);
    static std::size_t estimateBytes(const Expression& expression);
};

}  // namespace kestro
