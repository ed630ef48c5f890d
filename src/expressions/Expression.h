#pragma once

// Expression, a node of the language built from a text, with the dispatch that finds
// its class: Expression::expressionWithString("Fire: 3d6+2") is a compound of 3d6 and 2.

#include "expressions/ExpressionDictionary.h"
#include "numbers/Profile.h"
#include "render/Report.h"

#include <cstddef>
#include <cstdint>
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
    // What the object holds besides its texts and profile: its own size and its parts
    // (operands' pointers, argument copies). Each class that adds parts adds them.
    virtual std::size_t partBytes() const { return sizeof(Expression); }
    // The heap block of a string, when it has one beyond the string itself.
    static std::size_t stringBytes(const std::string& text) {
        constexpr std::size_t kInPlace = 15, kBlockHeader = 16;
        return text.capacity() > kInPlace ? text.capacity() + 1 + kBlockHeader : 0;
    }

    // Why the text could not be read as written, for a front end to say; empty when
    // there is nothing to say. «((((…1…))))» nested past the bound gives
    // "nested deeper than 300 levels" with an undefined profile. diagnoseText
    // (expressions/Diagnostics.h) gives this, or else which part of a wholly undefined
    // text could not be read: that is what a front end shows.
    const std::string& diagnostic() const { return diagnostic_; }

    // What reading the text told of the profile before any was made
    // (ExpressionConstruction's reading pass): made already, as for a number or a text
    // that could not be read; certainly undefined, as «dieMult(6d20,395)+x» is, whose
    // «x» could not be read; or not known until the profile is made.
    enum class Reading { Made, Undefined, Unknown };
    Reading reading() const { return reading_; }
    // Whether reading alone shows that no outcome is defined.
    bool readsAsUndefined() const {
        return reading_ == Reading::Undefined || (reading_ == Reading::Made && !profile_.isDefined());
    }

    // When the expression was last built or found, on a clock that only moves forward:
    // a dictionary that must shrink lets the least recently used go first.
    std::uint64_t lastUse() const { return lastUse_; }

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
    // Instead of making the profile, in the reading pass: what the parse tells of it.
    // Makes it when that is as cheap as the parse (the base class's empty one, a
    // number's); a class whose profile takes work gives Unknown.
    virtual Reading readProfileWithExpressions(ExpressionDictionary* expressions);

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
    Reading reading_ = Reading::Unknown;
    mutable std::uint64_t lastUse_ = 0;
};

}  // namespace kestro
