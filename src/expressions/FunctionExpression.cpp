#include "expressions/FunctionExpression.h"

#include "dice/NotationFunctions.h"
#include "dice/ProfileFunctions.h"
#include "expressions/CompoundExpression.h"
#include "numbers/CombiningFunctions.h"

#include <unordered_map>

namespace kestro {

namespace {

using dice::ProfileArguments;
using Computation = Profile (*)(ProfileArguments&);

template <CombiningFunction F>
Profile solo(ProfileArguments& arguments) {
    return dice::mapOutcomes(F, arguments);
}

template <CombiningFunction F>
Profile chain(ProfileArguments& arguments) {
    return dice::foldArguments(F, arguments);
}

template <dice::DecimalStatistic S>
Profile integrated(ProfileArguments& arguments) {
    return dice::statisticProfile(S, arguments);
}

template <dice::ListStatistic S>
Profile integratedList(ProfileArguments& arguments) {
    return dice::statisticProfile(S, arguments);
}

// "minval" and "maxval": one end of the range.
template <bool Highest>
Profile rangeEnd(ProfileArguments& arguments) {
    Profile range = dice::statisticProfile(&Profile::range, arguments);
    const std::vector<Evaluation> outcomes = range.evaluations();
    if (outcomes.size() > 1) range.setEvaluations({Highest ? outcomes.back() : outcomes.front()});
    return range;
}

const std::unordered_map<std::string, Computation>& computations() {
    static const std::unordered_map<std::string, Computation> kComputations{
        {"ln", &solo<&combining::ln>},
        {"log", &solo<&combining::log10>},
        {"exp", &solo<&combining::exp>},
        {"sin", &solo<&combining::sin>},
        {"cos", &solo<&combining::cos>},
        {"tan", &solo<&combining::tan>},
        {"round", &solo<&combining::round>},
        {"floor", &solo<&combining::floor>},
        {"ceil", &solo<&combining::ceil>},
        {"abs", &solo<&combining::abs>},
        {"arcsin", &solo<&combining::arcsin>},
        {"arccos", &solo<&combining::arccos>},
        {"arctan", &solo<&combining::arctan>},
        {"mean", &integrated<&Profile::mean>},
        {"stddev", &integrated<&Profile::standardDeviation>},
        {"minval", &rangeEnd<false>},
        {"maxval", &rangeEnd<true>},
        {"values", &integrated<&Profile::values>},
        {"median", &integrated<&Profile::median>},
        {"mode", &integratedList<&Profile::mode>},
        {"range", &integratedList<&Profile::range>},
        {"max", &chain<&combining::max>},
        {"min", &chain<&combining::min>},
        {"dieMult", &dice::dieMult},
        {"diePow", &dice::diePow},
        {"diew", &dice::dieW},
        {"dier", &dice::dieR},
        {"die", &dice::die},
        {"keep", &dice::keep},
        {"count", &dice::count},
        {"confineweightrange", &dice::confineWeightRange},
        {"confineweight", &dice::confineWeight},
        {"confine", &dice::confine},
        {"criterion", &dice::criterion},
        {"drop", &dice::drop},
        {"explode", &dice::explode},
        {"successes", &dice::successes},
        {"percentile", &dice::percentile},
        {"if", &dice::conditional},
    };
    return kComputations;
}

}  // namespace

const std::vector<std::string>& FunctionExpression::functionNames() { return CompoundExpression::functionArray(); }

std::string FunctionExpression::functionNameAtStart(std::string_view text) {
    for (const std::string& name : functionNames()) {
        if (text.substr(0, name.size()) == name) return name;
    }
    return "";
}

// Steps: 1 a name at the start directly followed by the first "("; 2 the call's
// parentheses close exactly at the last character.
bool FunctionExpression::isExpressionString(std::string_view text) {
    if (!Expression::isExpressionString(text)) return false;
    const std::string cleaned = cleanString(text);
    const auto open = cleaned.find('(');
    if (open == std::string::npos) return false;
    bool named = false;
    for (const std::string& name : functionNames()) {
        if (name.size() == open && cleaned.compare(0, open, name) == 0) named = true;
    }
    if (!named) return false;
    int depth = 1;
    for (std::size_t i = open + 1; i < cleaned.size(); ++i) {
        if (cleaned[i] == '(') ++depth;
        if (cleaned[i] == ')' && --depth == 0) return i + 1 == cleaned.size();
    }
    return false;
}

const ExpressionClass& FunctionExpression::expressionClass() {
    static const ExpressionClass kClass{
        "FunctionExpression", &FunctionExpression::isExpressionString, &FunctionExpression::listDescendants,
        [] { return std::shared_ptr<Expression>(std::make_shared<FunctionExpression>()); }};
    return kClass;
}

// Commas at depth 1 separate the arguments; empty arguments are dropped.
void FunctionExpression::parseRawStringWithExpressions(ExpressionDictionary* given) {
    ExpressionDictionary own(ExpressionDictionary::Use::Working);
    ExpressionDictionary* expressions = given ? given : &own;
    function_ = functionNameAtStart(rawString_);
    const auto open = rawString_.find('(');
    if (open == std::string::npos) return;
    std::string buffer;
    int depth = 1;
    for (std::size_t i = open + 1; i < rawString_.size(); ++i) {
        const char c = rawString_[i];
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 1) {
            if (!buffer.empty()) addArgument(buffer, expressions);
            buffer.clear();
        } else {
            buffer.push_back(c);
        }
    }
    if (buffer.size() > 1) {
        buffer.pop_back();
        addArgument(buffer, expressions);
    }
}

void FunctionExpression::addArgument(const std::string& text, ExpressionDictionary* expressions) {
    argumentStrings_.push_back(text);
    arguments_.push_back(expressionWithStringAndExpressions(text, expressions)->profile());
}

std::size_t FunctionExpression::partBytes() const {
    std::size_t bytes = sizeof(FunctionExpression) + stringBytes(function_) + arguments_.capacity() * sizeof(Profile) +
                        argumentStrings_.capacity() * sizeof(std::string);
    for (const Profile& argument : arguments_)
        bytes += argument.rawEvaluations().capacity() * sizeof(Evaluation) + stringBytes(argument.titleString());
    for (const std::string& text : argumentStrings_) bytes += stringBytes(text);
    return bytes;
}

void FunctionExpression::makeProfileWithExpressions(ExpressionDictionary*) { makeProfile(); }

void FunctionExpression::makeProfile() {
    const auto found = computations().find(function_);
    if (found == computations().end()) return;
    dice::ProfileArguments arguments = arguments_;
    profile_ = found->second(arguments);
}

}  // namespace kestro
