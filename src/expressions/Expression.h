#pragma once

// Expression, a node of the language built from a text, with the dispatch that finds
// its class: Expression::expressionWithString("Fire: 3d6+2") is a compound of 3d6 and 2.

#include "expressions/ExpressionDictionary.h"
#include "numbers/Profile.h"
#include "render/Report.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

// One class of the expression tree as the type dispatch sees it: its acceptance test,
// the classes tried after it (its descendants, in order) and a way to make an empty one.
struct ExpressionClass {
    const char* name;
    bool (*isExpressionString)(std::string_view text);
    void (*listDescendants)(std::vector<const ExpressionClass*>& descendants);
    std::shared_ptr<Expression> (*create)();
};

// A node of the expression language. Every expression computes its profile once,
// while it is built, and never changes afterwards: rolls are kept by whoever rolls
// (numbers/RollHistory.h), so one shared through a dictionary is safe to read from
// any thread. Obtain expressions through the factories, never by constructing a class:
//
//   ExpressionDictionary expressions;
//   ExpressionPtr e = Expression::expressionWithString("Fire: 3d6+2", expressions);
//   e->rawString() == "3d6+2"
class Expression {
public:
    virtual ~Expression() = default;

    // Builds (or finds in `expressions`) the expression of `text`; every operand built
    // on the way is stored in `expressions` too. Never fails on any text; throws only
    // EvaluationAborted (over budget or cancelled), leaving nothing half-built behind.
    static ExpressionPtr expressionWithString(const std::string& text, ExpressionDictionary& expressions);
    static ExpressionPtr expressionWithString(const std::string& text);

    // «Fire: 8d6» and « 8 d 6 » both clean to «8d6».
    static std::string cleanString(std::string_view text);
    static bool isSubsetOfSet(std::string_view text, std::string_view allowed);

    virtual std::string typeString() const { return "untyped"; }

    // The dispatch of the base class: it accepts every text and tries dice, function,
    // compound and constant expressions, in that order.
    static bool isExpressionString(std::string_view text);
    static void listDescendants(std::vector<const ExpressionClass*>& descendants);
    static const ExpressionClass& expressionClass();
    // The classes `expressionClass` tries when it evolves, in order.
    static std::vector<const ExpressionClass*> getDescendants(const ExpressionClass& expressionClass);
    // The most specific class whose acceptance test takes `text`: «3d6» gives "xdy".
    static const ExpressionClass& finalClassForString(std::string_view text);

    // What the expression keeps in memory (its profile above all), counted against the
    // dictionary's memory budget.
    std::size_t memoryBytes() const { return memoryBytes_; }

    // Why the text could not be read as written, for a front end to say; empty when
    // there is nothing to say. «((((…1…))))» nested past the bound gives
    // "nested deeper than 300 levels" with an undefined profile. diagnoseText
    // (expressions/Diagnostics.h) gives this, or else which part of a wholly undefined
    // text could not be read: that is what a front end shows.
    const std::string& diagnostic() const { return diagnostic_; }

    Profile profile() const { return profile_; }  // a copy
    const Profile& profileReference() const { return profile_; }
    const std::string& rawString() const { return rawString_; }
    const std::string& titleRawString() const { return titleRawString_; }

    // The report of the profile, render::report; a roll section draws from the profile
    // and records the draw in `rolls`, whose latest draws the past rolls show.
    StyledText report(const std::optional<RenderOptions>& options, const StyleMap& styles = render::defaultStyles(),
                      RollHistory* rolls = nullptr) const {
        return render::report(profile_, rawString_, options, styles, rolls);
    }

protected:
    // Reads the fields of the class from rawString_ (and may replace it); operands are
    // found in or stored into `expressions`, which is null for a construction without
    // a dictionary.
    virtual void parseRawStringWithExpressions(ExpressionDictionary* expressions);
    // Computes profile_ once the parse is done; the base class leaves it empty.
    virtual void makeProfileWithExpressions(ExpressionDictionary* expressions);

    // Builds `text` through the shared construction, with or without a dictionary.
    static ExpressionPtr expressionWithStringAndExpressions(const std::string& text, ExpressionDictionary* expressions);

    std::string rawString_;
    std::string titleRawString_;
    Profile profile_;
    // What the construction has to say about the text (see diagnostic()).
    void setDiagnostic(std::string text) { diagnostic_ = std::move(text); }

private:
    friend class ExpressionConstruction;
    std::size_t memoryBytes_ = 0;
    std::string diagnostic_;
};

}  // namespace kestro
