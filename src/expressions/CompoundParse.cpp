#include "expressions/CompoundExpression.h"

#include "expressions/Comparisons.h"
#include "expressions/DiceNotation.h"
#include "expressions/ExpressionConstruction.h"
#include "expressions/FunctionTable.h"
#include "expressions/HardCompoundExpression.h"
#include "expressions/LogicOperators.h"
#include "expressions/Sweep.h"
#include "expressions/TextSubstitution.h"
#include "expressions/UserFunctions.h"
#include "numbers/EvaluationBudget.h"

#include <algorithm>
#include <set>

namespace kestro {

namespace {

// Stands for a top-level function name while the text is split; it glues to the call after it.
constexpr char kFunctionMark = '\x01';
// Must be one of the characters of operatorArray(), or splitOperands() would not cut the text at
// it. It replaces both letters of a comparator; comparator_ remembers which one it was.
constexpr char kComparatorMark = '%';
// Splits at «/» into the constants 1 and 0, so a text replaced by it ends the recursion instead of
// being built again as itself.
constexpr std::string_view kUndefinedText = "1/0";
// Definitions that expand beyond this are refused rather than fill the memory.
constexpr std::size_t kMaxSubstitutedLength = std::size_t(1) << 20;

// Without a colon the whole text is the body. Only the first colon separates a title; later ones
// stay in the result.
std::string afterFirstColon(std::string_view text) {
    const auto colon = text.find(':');
    return std::string(colon == std::string_view::npos ? text : text.substr(colon + 1));
}

std::string withoutWhiteSpace(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r') result.push_back(c);
    }
    return result;
}

bool isOperatorCharacter(char c) { return CompoundExpression::operatorArray().find(c) != std::string::npos; }

bool containsAny(std::string_view text, const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& name) { return text.find(name) != std::string_view::npos; });
}

// The replacement is not scanned again. «3&4» becomes «3(1/0)4», which implicit multiplication
// later turns into «3*(1/0)*4».
std::string replacedCharacters(std::string_view text, std::string_view characters, std::string_view replacement) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (characters.find(c) != std::string_view::npos) {
            result.append(replacement);
        } else {
            result.push_back(c);
        }
    }
    return result;
}

// The index of the ")" that closes the "(" at `open`, or npos.
std::size_t matchingParenthesis(std::string_view text, std::size_t open) {
    // For «(1)+(2)» and `open` 0 the answer is 2, not the last index, so step 6 of the parse
    // leaves the parentheses of such a text alone.
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')' && --depth == 0) return i;
    }
    return std::string_view::npos;
}

// Inserts "*" before a top-level "(" (or the function call it opens) and after a
// top-level ")" that stand against an operand: «2(1d4)» is 2*(1d4), «(2)(3)» is (2)*(3).
std::string withImplicitMultiplication(std::string_view text) {
    const std::vector<int> depths = parenthesisDepths(text);
    std::string result;
    result.reserve(text.size() + text.size() / 4);
    const auto needsStar = [&] {
        return !result.empty() && result.back() != '(' && !isOperatorCharacter(result.back());
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool startsCall = c == kFunctionMark && depths[i] == 0 && i + 1 < text.size() && text[i + 1] == '(';
        const bool opensTopLevel = c == '(' && depths[i] == 0 && (i == 0 || text[i - 1] != kFunctionMark);
        if ((startsCall || opensTopLevel) && needsStar()) result.push_back('*');
        result.push_back(c);
        const bool closesTopLevel = c == ')' && depths[i] == 1;
        if (closesTopLevel && i + 1 < text.size() && text[i + 1] != ')' && !isOperatorCharacter(text[i + 1])) {
            result.push_back('*');
        }
    }
    return result;
}

// A leading sign is a subtraction from 0, except that in a chain of products holding
// «%» or «//» it belongs to the first factor: «-7%3» is 2, as (-7)%3, «-7*2» stays 0-7*2.
std::string withLeadingSign(const std::string& text) {
    const std::vector<int> depths = parenthesisDepths(text);
    const std::string_view tighter = "edcpvw^";
    const std::string products = std::string("*/") + logic::kFloorDivide + logic::kModulo;
    std::size_t firstEnd = std::string::npos;
    bool flooring = false;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (depths[i] != 0 || !isOperatorCharacter(text[i])) continue;
        if (firstEnd == std::string::npos && tighter.find(text[i]) != std::string_view::npos) continue;
        if (products.find(text[i]) == std::string_view::npos) break;
        if (firstEnd == std::string::npos) firstEnd = i;
        flooring = flooring || text[i] == logic::kModulo || text[i] == logic::kFloorDivide;
    }
    if (!flooring) return '0' + text;
    return "(" + text.substr(0, firstEnd) + ")" + text.substr(firstEnd);
}

// Only an operand that would be split again as a compound can rebuild the text it came
// from; any other operand («4» in «x;4») is safe to build.
bool rebuildsAsCompound(const std::string& operand) {
    // Each expressionClass() returns one function-local static, so comparing addresses is enough
    // to identify the class.
    const ExpressionClass& chosen = Expression::finalClassForString(operand);
    return &chosen == &CompoundExpression::expressionClass() || &chosen == &HardCompoundExpression::expressionClass();
}

}  // namespace

// ---- Vocabulary ---------------------------------------------------------------------

const std::vector<std::string>& CompoundExpression::operatorLevelArray() {
    static const std::vector<std::string> kLevels{"",
                                                  "edcpvw",
                                                  "^",
                                                  std::string("*/") + logic::kFloorDivide + logic::kModulo,
                                                  "+-",
                                                  comparison::operatorCharacters(),
                                                  std::string(1, logic::kNot),
                                                  std::string(1, logic::kAnd),
                                                  std::string(1, logic::kOr),
                                                  "%"};
    return kLevels;
}

const std::string& CompoundExpression::operatorArray() {
    static const std::string kOperators =
        "edcpvw^*/+-" + comparison::operatorCharacters() + logic::operatorCharacters() + "%";
    return kOperators;
}

const std::vector<std::string>& CompoundExpression::comparatorArray() {
    static const std::vector<std::string> kComparators{"vs", "vt", "tt", "ch", "cw", "cl", "cu"};
    return kComparators;
}

// The values are texts because they are pasted into the expression in parentheses: «2pi» becomes
// «2(3.141592653589793)», and implicit multiplication makes it a product.
const std::map<std::string, std::string>& CompoundExpression::constants() {
    static const std::map<std::string, std::string> kConstants{{"pi", "3.141592653589793"},
                                                               {"ex", "2.718281828459045"}};
    return kConstants;
}

// ---- Dispatch -----------------------------------------------------------------------

bool CompoundExpression::isExpressionString(std::string_view text) {
    if (!Expression::isExpressionString(text)) return false;
    const std::string body = afterFirstColon(text);
    if (body.empty()) return false;
    int depth = 0;
    for (const char c : body) {
        if (c == '(') ++depth;
        if (c == ')' && --depth < 0) return false;
    }
    if (depth != 0) return false;
    const auto semicolon = body.find(';');
    return body.find('(') != std::string::npos || body.find_first_of(operatorArray()) != std::string::npos ||
           (semicolon != std::string::npos && semicolon + 1 < body.size()) || containsAny(body, functionNames()) ||
           containsAny(body, comparatorArray()) || comparison::containsComparison(body) || logic::containsWord(body) ||
           std::any_of(constants().begin(), constants().end(),
                       [&](const auto& constant) { return body.find(constant.first) != std::string::npos; });
}

void CompoundExpression::listDescendants(std::vector<const ExpressionClass*>& descendants) {
    descendants.push_back(&HardCompoundExpression::expressionClass());
}

const ExpressionClass& CompoundExpression::expressionClass() {
    static const ExpressionClass kClass{
        "CompoundExpression", &CompoundExpression::isExpressionString, &CompoundExpression::listDescendants,
        [] { return std::shared_ptr<Expression>(std::make_shared<CompoundExpression>()); }};
    return kClass;
}

// A given dictionary wins. Otherwise one is made on the first call and reused; this object owns
// it, and the pointer is valid until releaseOwnDictionary() resets it.
ExpressionDictionary* CompoundExpression::dictionaryFor(ExpressionDictionary* expressions) {
    if (expressions) return expressions;
    if (!ownDictionary_) ownDictionary_ = std::make_unique<ExpressionDictionary>(ExpressionDictionary::Use::Working);
    return ownDictionary_.get();
}

std::size_t CompoundExpression::partBytes() const {
    std::size_t bytes = sizeof(CompoundExpression) + subExpressions_.capacity() * sizeof(ExpressionPtr) +
                        stringBytes(subOperators_) + subFunctions_.capacity() * sizeof(std::string) +
                        stringBytes(comparator_);
    for (const std::string& name : subFunctions_) bytes += stringBytes(name);
    return bytes;
}

// ---- Parse ----------------------------------------------------------------------------

// Steps 1 to 11: clean, cut off definitions, substitute, replace the reserved
// characters, drop an outer pair of parentheses, mark function calls and comparators,
// insert implicit multiplications and a leading 0, split.
void CompoundExpression::parseRawStringWithExpressions(ExpressionDictionary* given) {
    ExpressionDictionary* expressions = dictionaryFor(given);
    // 1. The text after the title, without white space; nothing to evaluate is undefined.
    std::string text = withoutWhiteSpace(afterFirstColon(titleRawString_));
    if (text.empty() || text.back() == ';') text = kUndefinedText;
    if (mentionsSweep(text)) {
        // A front end turns a whole text that is a sweep into its series.
        setDiagnostic(sweepOf(text) ? "a sweep is a question over a range, shown as one result per value"
                                    : "a sweep stands only as the whole text: «"
                                      "sweep(ac,10,25,1d20+5>=ac)»");
        text = kUndefinedText;
    }

    // 2. Definitions: every segment before a ";" with exactly one "=".
    std::map<std::string, std::string> definitions;
    std::vector<UserFunction> functions;
    for (auto semicolon = text.find(';'); semicolon != std::string::npos; semicolon = text.find(';')) {
        const std::string segment = text.substr(0, semicolon);
        text.erase(0, semicolon + 1);
        if (auto function = functionDefinition(segment)) {
            functions.push_back(std::move(*function));
        } else if (const auto equals = comparison::definitionEquals(segment)) {
            definitions[segment.substr(0, *equals)] = segment.substr(*equals + 1);
        }
    }
    std::map<std::string, std::string> marks;
    if (!functions.empty()) {
        auto prepared = prepareFunctions(functions, definitions);
        if (prepared) {
            marks = std::move(*prepared);
        } else {
            text = kUndefinedText;
        }
    }
    const std::string mainText = text;

    // 3 and 4. Substitute names, then clean again.
    rawString_ = cleanString(substitutedText(text, definitions, functionTable(), marks));

    // 5. Other tools' dice notation becomes the calls it means; characters used
    // internally stand for undefined operands when typed.
    text = replacedCharacters(
        rewriteDiceNotation(rawString_),
        std::string("&") + kFunctionMark + comparison::operatorCharacters() + logic::operatorCharacters(), "(1/0)");
    text = replacedCharacters(logic::markedArithmetic(text), "%", "(1/0)");

    // 6. One enclosing pair of parentheses.
    if (!text.empty() && text.front() == '(' && matchingParenthesis(text, 0) == text.size() - 1) {
        text = text.substr(1, text.size() - 2);
        if (text.empty()) text = kUndefinedText;
    }

    // 7 and 8. Top-level function calls and comparators.
    text = markFunctionCalls(text);
    text = markComparators(text);
    text = comparison::markedAtTopLevel(text);
    text = logic::markedAtTopLevel(text);

    // 9 and 10. Implicit multiplication and a leading sign.
    text = withImplicitMultiplication(text);
    if (text.size() > 1 && (text.front() == '+' || text.front() == '-')) text = withLeadingSign(text);

    // 11. Split into operands and operators.
    splitOperands(text, mainText, expressions);
    // The marks of the text's functions mean nothing outside this evaluation: the text
    // as written is its title and its key.
    substitutedString_ = rawString_;
    if (scope_) rawString_ = cleanString(titleRawString_);
}

std::optional<std::map<std::string, std::string>> CompoundExpression::prepareFunctions(
    const std::vector<UserFunction>& functions, const std::map<std::string, std::string>& definitions) {
    for (const UserFunction& function : functions) {
        std::vector<std::string> names = function.parameters;
        names.insert(names.begin(), function.name);
        for (const std::string& name : names) {
            const std::string reason = refusedName(name);
            if (reason.empty()) continue;
            setDiagnostic("the name «" + name + "» of a function or parameter " + reason);
            return std::nullopt;
        }
    }
    scope_ = FunctionScope::create(functions);
    std::map<std::string, std::string> marks;
    for (std::size_t f = 0; f < functions.size(); ++f) marks[functions[f].name] = scope_->markOf(f);
    // Parameters and function names never cut the words of logic apart: «n» in «and».
    for (const std::string word : {"and", "or", "not"}) {
        if (!definitions.count(word)) marks.emplace(word, word);
    }
    std::vector<std::string> bodies;
    for (const UserFunction& function : functions) {
        // A parameter hides a definition of its name inside the body.
        std::map<std::string, std::string> bodyDefinitions = definitions;
        std::map<std::string, std::string> bodyMarks = marks;
        for (std::size_t k = 0; k < function.parameters.size(); ++k) {
            bodyDefinitions.erase(function.parameters[k]);
            bodyMarks[function.parameters[k]] = parameterMark(k);
        }
        bodies.push_back(substitutedText(function.body, bodyDefinitions, functionTable(), bodyMarks));
    }
    scope_->setBodies(std::move(bodies));
    return marks;
}

std::string CompoundExpression::substitutedText(std::string text, const std::map<std::string, std::string>& definitions,
                                                std::span<const FunctionRow> functions,
                                                const std::map<std::string, std::string>& marks) {
    // A function's name stands for itself, which protects its letters from shorter names.
    std::map<std::string, std::string> table;
    std::vector<std::string> yielding;
    std::vector<std::string> narrow;
    for (const FunctionRow& row : functions) {
        const std::string name(row.name);
        if (row.yielding == Yielding::ToAnyOverlap) {
            yielding.push_back(name);
        } else if (row.yielding == Yielding::WhenSpelledOut) {
            narrow.push_back(name);
        } else {
            table[name] = name;
        }
    }
    for (const std::string& name : comparatorArray()) table[name] = name;
    for (const auto& [name, value] : constants()) table[name] = "(" + value + ")";
    std::set<std::string> defined;
    for (const auto& [name, value] : definitions) {
        table[name] = "(" + value + ")";
        defined.insert(name);
    }
    for (const auto& [name, mark] : marks) {
        table[name] = mark;
        defined.erase(name);
    }
    std::vector<std::string> yieldingNow;
    for (const std::string& name : yielding) {
        if (!defined.count(name)) yieldingNow.push_back(name);
    }
    std::vector<std::string> narrowNow;
    for (const std::string& name : narrow) {
        if (!defined.count(name)) narrowNow.push_back(name);
    }
    // What a text means without any name: numbers, operators and parentheses.
    static const std::string kStandalone = operatorArray() + "0123456789.()";
    if (text.size() > kMaxSubstitutedLength) {
        throw EvaluationAborted(EvaluationAborted::Reason::TooMuchMemory,
                                "The expression is too long for Kestro: more than " +
                                    std::to_string(kMaxSubstitutedLength) + " characters.");
    }
    for (std::size_t pass = 0; pass < definitions.size() + 2; ++pass) {
        EvaluationBudget::chargeWork(text.size() * table.size() / 64 + 1);
        std::string next = substitutionPass(text, table, yieldingNow, defined, narrowNow, kStandalone);
        if (next.size() > kMaxSubstitutedLength) {
            throw EvaluationAborted(EvaluationAborted::Reason::TooMuchMemory,
                                    definitions.empty()
                                        ? "The expression's constants expand to a text too long for Kestro."
                                        : "The expression's definitions expand to a text too long for Kestro.");
        }
        if (next == text) break;
        ExpressionConstruction::checkNesting(next);
        text = std::move(next);
    }
    return text;
}

std::string CompoundExpression::markFunctionCalls(const std::string& text) {
    static const std::vector<std::string> kLongerFirst = [] {
        std::vector<std::string> names = functionNames();
        std::stable_sort(names.begin(), names.end(),
                         [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
        return names;
    }();
    const std::vector<int> depths = parenthesisDepths(text);
    std::vector<std::string> names = userCallMarks(text);
    names.insert(names.end(), kLongerFirst.begin(), kLongerFirst.end());
    const auto claims =
        claimNames(text, names, [&](std::size_t position, std::size_t) { return depths[position] == 0; });
    std::string result;
    std::size_t copied = 0;
    for (const NameClaim& claim : claims) {
        result.append(text, copied, claim.position - copied);
        result.push_back(kFunctionMark);
        subFunctions_.push_back(claim.name);
        copied = claim.position + claim.length;
    }
    result.append(text, copied);
    return result;
}

// Mixed comparators at the top level make the whole text undefined.
std::string CompoundExpression::markComparators(const std::string& text) {
    const std::vector<int> depths = parenthesisDepths(text);
    const auto claims =
        claimNames(text, comparatorArray(), [&](std::size_t position, std::size_t) { return depths[position] == 0; });
    std::string result;
    std::size_t copied = 0;
    for (const NameClaim& claim : claims) {
        if (comparator_.empty()) {
            comparator_ = claim.name;
        } else if (claim.name != comparator_) {
            comparator_.clear();
            return std::string(kUndefinedText);
        }
        result.append(text, copied, claim.position - copied);
        result.push_back(kComparatorMark);
        copied = claim.position + claim.length;
    }
    result.append(text, copied);
    return result;
}

// Guards A and B keep a text that cannot be split from being built again as its own operand.
void CompoundExpression::splitOperands(const std::string& text, const std::string& mainText,
                                       ExpressionDictionary* expressions) {
    const std::vector<int> depths = parenthesisDepths(text);
    const auto nextOperator = [&](std::size_t from) {
        for (std::size_t i = from; i < text.size(); ++i) {
            if (depths[i] == 0 && isOperatorCharacter(text[i])) return i;
        }
        return std::string::npos;
    };
    std::size_t functionsUsed = 0;
    const auto restoreFunctions = [&](const std::string& operand) {
        std::string restored;
        for (const char c : operand) {
            if (c == kFunctionMark && functionsUsed < subFunctions_.size()) {
                restored += subFunctions_[functionsUsed++];
            } else {
                restored.push_back(c);
            }
        }
        return restored;
    };
    bool foundOperator = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t found = nextOperator(start);
        if (found == start && found != 0 && (text[found] == '+' || text[found] == '-')) found = nextOperator(found + 1);
        std::string operand;
        if (found == std::string::npos) {
            // Compared before the calls are restored: «a=2;ln(a)» is the call ln((2)), not itself.
            const bool unsplit = !foundOperator && text == rawString_;
            operand = restoreFunctions(text.substr(start));
            if (unsplit && rebuildsAsCompound(operand)) operand = kUndefinedText;
            start = text.size() + 1;
        } else {
            operand = restoreFunctions(text.substr(start, found - start));
            // A dice letter with no count is one die: «d20», «2*d4». A count named by a
            // definition was substituted before, so «a=3;ad6» keeps its reading.
            if (operand.empty() && std::string_view("dcpvw").find(text[found]) != std::string_view::npos) operand = "1";
            foundOperator = true;
            subOperators_.push_back(text[found]);
            start = found + 1;
        }
        if (subExpressions_.empty() && operand == mainText && rebuildsAsCompound(operand)) operand = kUndefinedText;
        subExpressions_.push_back(expressionWithStringAndExpressions(operand, expressions));
    }
}

}  // namespace kestro
