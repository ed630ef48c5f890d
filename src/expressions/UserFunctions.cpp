#include "expressions/UserFunctions.h"

#include "expressions/CompoundExpression.h"
#include "expressions/ExpressionConstruction.h"
#include "expressions/ExpressionDictionary.h"
#include "expressions/FunctionTable.h"
#include "numbers/EvaluationBudget.h"

#include <algorithm>
#include <limits>
#include <mutex>

namespace kestro {

namespace {

// The mark of a call: «\x0E», the scope's number, «\x1D», the function's number,
// «\x0E», the digits written as characters no user types and no name holds.
constexpr char kMark = '\x0E';
constexpr char kSeparator = '\x1D';
constexpr char kDigitZero = '\x13';
// A parameter in a body while it is cut into pieces.
constexpr char kParameterMark = '\x1F';

// Calls nested deeper than this stop the evaluation rather than the stack.
constexpr std::size_t kMaxCallDepth = 400;
// A process stops when one more pass finishes less than this of it.
const Decimal& unfinishedTolerance() {
    static const Decimal kTolerance = Decimal::parse("0.000000000000000000000000000001");
    return kTolerance;
}

// A pass that finishes less than this more has stopped finishing anything.
const Decimal& stuckTolerance() {
    static const Decimal kTolerance = Decimal::parse("0.000000000000000000000000000000000001");
    return kTolerance;
}

std::string markedNumber(std::size_t number) {
    std::string digits = std::to_string(number);
    for (char& c : digits) c = static_cast<char>(kDigitZero + (c - '0'));
    return digits;
}

std::optional<std::size_t> readNumber(std::string_view text) {
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::size_t number = 0;
    for (const char c : text) {
        if (c < kDigitZero || c > kDigitZero + 9) return std::nullopt;
        number = number * 10 + static_cast<std::size_t>(c - kDigitZero);
    }
    return number;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isWordCharacter(char c) { return isLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

std::size_t wordLength(std::string_view text, std::size_t at) {
    if (at >= text.size() || !isLetter(text[at])) return 0;
    std::size_t end = at;
    while (end < text.size() && isWordCharacter(text[end])) ++end;
    return end - at;
}

struct Registry {
    std::mutex mutex;
    std::size_t next = 1;
    std::map<std::size_t, std::weak_ptr<FunctionScope>> scopes;
};

Registry& registry() {
    static Registry kRegistry;
    return kRegistry;
}

std::string stateKey(std::size_t function, const std::vector<std::string>& values) {
    std::string key = std::to_string(function);
    for (const std::string& value : values) key += ";" + value;
    return key;
}

Profile unfinished() {
    Profile profile;
    profile.setEvaluations({Evaluation(Decimal::notANumber(), Decimal::one())});
    return profile;
}

Decimal undefinedShare(const Profile& profile) {
    Profile normal = profile;
    normal.scaleToNormal();
    return normal.undefinedWeight();
}

}  // namespace

std::optional<UserFunction> functionDefinition(std::string_view segment) {
    const std::size_t nameLength = wordLength(segment, 0);
    if (nameLength == 0 || nameLength >= segment.size() || segment[nameLength] != '(') return std::nullopt;
    UserFunction function;
    function.name = std::string(segment.substr(0, nameLength));
    std::size_t at = nameLength + 1;
    if (at < segment.size() && segment[at] != ')') {
        for (;;) {
            const std::size_t length = wordLength(segment, at);
            if (length == 0) return std::nullopt;
            function.parameters.emplace_back(segment.substr(at, length));
            at += length;
            if (at < segment.size() && segment[at] == ',') {
                ++at;
                continue;
            }
            break;
        }
    }
    if (at + 2 > segment.size() || segment[at] != ')' || segment[at + 1] != '=') return std::nullopt;
    if (at + 2 < segment.size() && segment[at + 2] == '=') return std::nullopt;
    function.body = std::string(segment.substr(at + 2));
    if (function.body.empty()) return std::nullopt;
    return function;
}

std::string refusedName(std::string_view name) {
    if (name.size() == 1 && std::string_view("cdepvw").find(name) != std::string_view::npos) return "is a dice letter";
    if (functionNamed(name)) return "is the name of a function of Kestro";
    const auto& comparators = CompoundExpression::comparatorArray();
    if (std::find(comparators.begin(), comparators.end(), name) != comparators.end())
        return "is the name of a comparison of Kestro";
    if (CompoundExpression::constants().count(std::string(name))) return "is the name of a constant";
    if (name == "and" || name == "or" || name == "not") return "is a word of Kestro's logic";
    return {};
}

std::shared_ptr<FunctionScope> FunctionScope::create(std::vector<UserFunction> functions) {
    auto scope = std::make_shared<FunctionScope>();
    scope->functions_ = std::move(functions);
    Registry& shared = registry();
    const std::lock_guard lock(shared.mutex);
    scope->id_ = shared.next++;
    for (auto entry = shared.scopes.begin(); entry != shared.scopes.end();) {
        entry = entry->second.expired() ? shared.scopes.erase(entry) : std::next(entry);
    }
    shared.scopes[scope->id_] = scope;
    return scope;
}

std::shared_ptr<FunctionScope> FunctionScope::withMark(std::string_view mark, std::size_t& function) {
    if (mark.size() < 4 || mark.front() != kMark || mark.back() != kMark) return nullptr;
    const std::string_view inner = mark.substr(1, mark.size() - 2);
    const auto separator = inner.find(kSeparator);
    if (separator == std::string_view::npos) return nullptr;
    const auto id = readNumber(inner.substr(0, separator));
    const auto index = readNumber(inner.substr(separator + 1));
    if (!id || !index) return nullptr;
    Registry& shared = registry();
    const std::lock_guard lock(shared.mutex);
    const auto found = shared.scopes.find(*id);
    if (found == shared.scopes.end()) return nullptr;
    std::shared_ptr<FunctionScope> scope = found->second.lock();
    if (!scope || *index >= scope->functions_.size()) return nullptr;
    function = *index;
    return scope;
}

std::string parameterMark(std::size_t parameter) { return kParameterMark + markedNumber(parameter) + kParameterMark; }

std::string FunctionScope::markOf(std::size_t function) const {
    return kMark + markedNumber(id_) + kSeparator + markedNumber(function) + kMark;
}

void FunctionScope::setBodies(std::vector<std::string> bodies) {
    pieces_.assign(functions_.size(), {});
    parameterAfter_.assign(functions_.size(), {});
    for (std::size_t f = 0; f < functions_.size() && f < bodies.size(); ++f) {
        const std::string& body = bodies[f];
        std::string piece;
        for (std::size_t i = 0; i < body.size(); ++i) {
            if (body[i] != kParameterMark) {
                piece.push_back(body[i]);
                continue;
            }
            const auto close = body.find(kParameterMark, i + 1);
            const auto number = readNumber(std::string_view(body).substr(i + 1, close - i - 1));
            pieces_[f].push_back(piece);
            parameterAfter_[f].push_back(number.value_or(0));
            piece.clear();
            i = close;
        }
        pieces_[f].push_back(piece);
    }
}

Profile FunctionScope::bodyProfile(std::size_t function, const std::vector<std::string>& values) const {
    std::string text;
    const auto& pieces = pieces_[function];
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        text += pieces[i];
        if (i < parameterAfter_[function].size()) {
            const std::size_t k = parameterAfter_[function][i];
            const std::string value = k < values.size() ? values[k] : std::string("1/0");
            // A count of dice in a pool stands bare: «pool(n#1d6)».
            const bool count = i + 1 < pieces.size() && !pieces[i + 1].empty() && pieces[i + 1].front() == '#' &&
                               value.find_first_not_of("0123456789") == std::string::npos;
            text += count ? value : "(" + value + ")";
        }
    }
    const ExpressionConstruction::FreshNesting fresh;
    ExpressionDictionary own(ExpressionDictionary::Use::Working);
    return Expression::expressionWithString(text, own)->profile();
}

// A state that needs only finished states finishes. One that needs a state below it on
// the stack is part of that state's process: it is kept as an approximation for the
// current pass and computed again in the next. A state that needs itself is a process
// of its own: its body is computed pass after pass, each pass from the approximations
// of the one before, until the unfinished share stops falling.
Profile FunctionScope::stateProfile(std::size_t function, const std::vector<std::string>& values) {
    const std::string key = stateKey(function, values);
    if (const auto found = finished_.find(key); found != finished_.end()) return found->second;
    if (const auto onStack = onStack_.find(key); onStack != onStack_.end()) {
        lowestTouched_ = std::min(lowestTouched_, onStack->second);
        const auto pending = pending_.find(key);
        return pending == pending_.end() ? unfinished() : pending->second.approximation;
    }
    if (const auto pending = pending_.find(key); pending != pending_.end() && pending->second.epoch == epoch_) {
        lowestTouched_ = std::min(lowestTouched_, pending->second.lowest);
        return pending->second.approximation;
    }
    const std::size_t depth = stack_.size();
    if (depth >= kMaxCallDepth) {
        throw EvaluationAborted(EvaluationAborted::Reason::TooMuchWork,
                                "The functions call each other more than " + std::to_string(kMaxCallDepth) + " deep.");
    }
    stack_.push_back(key);
    onStack_[key] = depth;
    const std::size_t outerLowest = lowestTouched_;
    const auto leave = [&] {
        onStack_.erase(key);
        stack_.pop_back();
    };
    Decimal previousUnfinished = Decimal::one();
    if (const auto pending = pending_.find(key); pending != pending_.end())
        previousUnfinished = undefinedShare(pending->second.approximation);
    try {
        for (std::size_t pass = 1;; ++pass) {
            EvaluationBudget::checkpoint();
            lowestTouched_ = std::numeric_limits<std::size_t>::max();
            Profile profile = bodyProfile(function, values);
            const std::size_t touched = lowestTouched_;
            if (touched < depth) {
                pending_[key] = Pending{profile, epoch_, touched};
                leave();
                lowestTouched_ = std::min(outerLowest, touched);
                return profile;
            }
            const Decimal unfinishedNow = touched > depth ? Decimal::zero() : undefinedShare(profile);
            // Finished enough, or no longer falling: what is left never finishes.
            const bool settled = touched > depth || unfinishedNow < unfinishedTolerance() ||
                                 previousUnfinished - unfinishedNow < stuckTolerance();
            if (settled) {
                if (touched == depth) {
                    deepestPasses_ = std::max(deepestPasses_, pass);
                    if (profile.definedEvaluations().empty()) endless_ = true;
                }
                pending_.erase(key);
                finished_[key] = profile;
                leave();
                lowestTouched_ = outerLowest;
                return profile;
            }
            previousUnfinished = unfinishedNow;
            pending_[key] = Pending{profile, ++epoch_, depth};
            EvaluationBudget::chargeWork(profile.rawEvaluations().size() + 1);
        }
    } catch (...) {
        leave();
        throw;
    }
}

std::optional<UserCall> userCallOf(std::string_view text) {
    if (text.empty() || text.front() != kMark) return std::nullopt;
    const auto end = text.find(kMark, 1);
    if (end == std::string_view::npos || end + 1 >= text.size() || text[end + 1] != '(') return std::nullopt;
    UserCall call;
    call.scope = FunctionScope::withMark(text.substr(0, end + 1), call.function);
    if (!call.scope) return std::nullopt;
    int depth = 0;
    std::string argument;
    for (std::size_t i = end + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' && depth++ == 0) continue;
        if (c == ')' && --depth == 0) {
            if (i + 1 != text.size()) return std::nullopt;
            if (!argument.empty()) call.arguments.push_back(argument);
            return call;
        }
        if (c == ',' && depth == 1) {
            call.arguments.push_back(argument);
            argument.clear();
        } else {
            argument.push_back(c);
        }
    }
    return std::nullopt;
}

std::vector<std::string> userCallMarks(std::string_view text) {
    std::vector<std::string> marks;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')') --depth;
        if (text[i] != kMark || depth != 0) continue;
        const auto end = text.find(kMark, i + 1);
        if (end == std::string_view::npos) break;
        std::string mark(text.substr(i, end + 1 - i));
        if (std::find(marks.begin(), marks.end(), mark) == marks.end()) marks.push_back(std::move(mark));
        i = end;
    }
    return marks;
}

}  // namespace kestro
