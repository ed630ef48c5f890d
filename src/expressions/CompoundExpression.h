#pragma once

// CompoundExpression, a text of operands and operators split at its top level, with
// definitions, constants and contests: «a=1d6;a+a», «3d6 vs 2d8».

#include "expressions/Expression.h"
#include "expressions/FunctionTable.h"

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kestro {

class FunctionScope;
struct UserFunction;

// An expression built from parts: arithmetic on dice and numbers «3d6+2», dice letters
// between any operands «(1d4)d6», exponent notation «3e2», named constants «pi»,
// definitions «a=1d6;a+a», comparisons «1d20+5>=15», other tools' dice notation
// «4d6kh3» and contests «3d6 vs 2d8». The text is split at its top level
// into operands and operators; precedence is applied when the profile is made.
class CompoundExpression : public Expression {
public:
    // Balanced parentheses and some structure: a parenthesis, an operator character, a
    // ";" before the end, a function name, a comparator or a constant name.
    static bool isExpressionString(std::string_view text);
    static void listDescendants(std::vector<const ExpressionClass*>& descendants);
    static const ExpressionClass& expressionClass();
    std::string typeString() const override { return "compound"; }

    // The vocabulary: operator characters by level, evaluated first to last ("", "edcpvw",
    // "^", "*/" with «//» and «%», "+-", the six comparison characters, «not», «and»,
    // «or», "%"); all twenty-three operator characters; the comparators; the named constants. The function names are the
    // rows of expressions/FunctionTable.h.
    static const std::vector<std::string>& operatorLevelArray();
    static const std::string& operatorArray();
    static const std::vector<std::string>& comparatorArray();
    static const std::map<std::string, std::string>& constants();

    // `text` with the definitions' names replaced by their values in parentheses, and
    // the constants by theirs, pass after pass until nothing changes; the names of
    // `functions` and the comparators are protected as their rows say:
    //   substitutedText("max(a,2)", {{"a", "5"}}) == "max((5),2)"
    // `marks` replace names as they are, winning over definitions: a user function's
    // name stands for its mark.
    static std::string substitutedText(std::string text, const std::map<std::string, std::string>& definitions,
                                       std::span<const FunctionRow> functions = functionTable(),
                                       const std::map<std::string, std::string>& marks = {});

    // Combines all the profiles of `profiles`, left to right, with one operator character;
    // the profiles are normalised in place, so pass copies.
    Profile combineProfilesWithOperator(std::vector<Profile>& profiles, char op,
                                        ExpressionDictionary* expressions) const;

    std::size_t partBytes() const override;

    const std::vector<ExpressionPtr>& subExpressions() const { return subExpressions_; }
    // One operator character per gap between operands; comparators appear as "%".
    const std::string& subOperators() const { return subOperators_; }
    const std::vector<std::string>& subFunctions() const { return subFunctions_; }
    const std::string& comparator() const { return comparator_; }
    // The text after its definitions were substituted: the raw string, except in a text
    // with functions, whose raw string is the text as written.
    const std::string& substitutedString() const { return substitutedString_; }

protected:
    void parseRawStringWithExpressions(ExpressionDictionary* expressions) override;
    void makeProfileWithExpressions(ExpressionDictionary* expressions) override;
    // Arithmetic, comparisons and dice letters are undefined wherever an operand is, so
    // an operand that reads as undefined makes the whole text undefined; a contest may
    // still be decided, so it is not known. Numbers alone are made.
    Reading readProfileWithExpressions(ExpressionDictionary* expressions) override;

    // A construction without a dictionary still remembers its operands for as long as
    // it is being built.
    ExpressionDictionary* dictionaryFor(ExpressionDictionary* expressions);
    void releaseOwnDictionary() { ownDictionary_.reset(); }

private:
    std::string markFunctionCalls(const std::string& text);
    // The scope of the text's functions, their bodies read; the marks of their names,
    // or nothing when a name is refused (the diagnostic says why).
    std::optional<std::map<std::string, std::string>> prepareFunctions(
        const std::vector<UserFunction>& functions, const std::map<std::string, std::string>& definitions);
    std::string markComparators(const std::string& text);
    void splitOperands(const std::string& text, const std::string& mainText, ExpressionDictionary* expressions);
    Profile diceProduct(const Profile& left, const Profile& right, char letter,
                        ExpressionDictionary* expressions) const;
    // What building and keeping every pair's dice costs: work units, the widest dice
    // and the outcomes the dictionary would newly keep.
    struct DiceProductEstimate {
        long double work = 0;
        long double widest = 0;
        long double keptOutcomes = 0;
    };
    static DiceProductEstimate estimateDiceProduct(const std::vector<Evaluation>& lefts,
                                                   const std::vector<Evaluation>& rights, char letter,
                                                   const ExpressionDictionary* expressions);
    static void refuseHopelessDiceProduct(const DiceProductEstimate& estimate);
    Profile contestProfile(std::vector<Profile>& operands) const;
    void negateRightToLeft(std::vector<Profile>& profiles, std::string& operators,
                           ExpressionDictionary* expressions) const;

    std::vector<ExpressionPtr> subExpressions_;
    std::string subOperators_;
    std::vector<std::string> subFunctions_;
    std::string comparator_;
    std::unique_ptr<ExpressionDictionary> ownDictionary_;
    std::shared_ptr<FunctionScope> scope_;
    std::string substitutedString_;
};

// The dice relation: the normalised outcomes of «xdy» for whole-number rounded x and y,
// negated when exactly one is negative; (not-a-number, 1) when either is undefined.
std::vector<Evaluation> diceRelation(const Decimal& x, const Decimal& y);

// The text of the dice expression named by two quantities and a dice letter: «3d6»,
// «0-2d6» when exactly one is negative; both rounded to whole numbers.
std::string diceExpressionText(const Decimal& x, const Decimal& y, char letter);

}  // namespace kestro
