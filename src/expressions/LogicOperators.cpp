#include "expressions/LogicOperators.h"

#include "expressions/TextSubstitution.h"
#include "numbers/ValueIdentity.h"

#include <array>
#include <vector>

namespace kestro::logic {

namespace {

Decimal truth(bool holds) { return holds ? Decimal::one() : Decimal::zero(); }

bool isTrue(const Decimal& value) { return !shortValueOf(value).isZero(); }

// floor(a/b) with the quotient read as the value it stands for: 1/(1/3) is 3.
Decimal flooredQuotient(const Decimal& a, const Decimal& b) { return shortValueOf(a / b).floor(); }

const std::vector<std::string>& words() {
    static const std::vector<std::string> kWords{"and", "not", "or"};
    return kWords;
}

}  // namespace

const std::string& operatorCharacters() {
    static const std::string kCharacters{kFloorDivide, kModulo, kNot, kAnd, kOr};
    return kCharacters;
}

Decimal modulo(const Decimal& a, const Decimal& b) {
    if (a.isNaN() || b.isNaN() || shortValueOf(b).isZero()) return Decimal::notANumber();
    return shortValueOf(a - b * flooredQuotient(a, b));
}

Decimal floorDivide(const Decimal& a, const Decimal& b) {
    if (a.isNaN() || b.isNaN() || shortValueOf(b).isZero()) return Decimal::notANumber();
    return flooredQuotient(a, b);
}

Decimal conjunction(const Decimal& a, const Decimal& b) {
    if (a.isNaN() || b.isNaN()) return Decimal::notANumber();
    return truth(isTrue(a) && isTrue(b));
}

Decimal disjunction(const Decimal& a, const Decimal& b) {
    if (a.isNaN() || b.isNaN()) return Decimal::notANumber();
    return truth(isTrue(a) || isTrue(b));
}

Decimal negation(const Decimal&, const Decimal& b) {
    if (b.isNaN()) return Decimal::notANumber();
    return truth(!isTrue(b));
}

CombiningFunction combiningFunction(char op) {
    switch (op) {
        case kFloorDivide:
            return &floorDivide;
        case kModulo:
            return &modulo;
        case kNot:
            return &negation;
        case kAnd:
            return &conjunction;
        case kOr:
            return &disjunction;
        default:
            return nullptr;
    }
}

std::string markedArithmetic(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            result.push_back(kFloorDivide);
            ++i;
        } else if (c == '%' &&
                   (result.empty() || std::string_view("dcpvw").find(result.back()) == std::string_view::npos)) {
            result.push_back(kModulo);
        } else {
            result.push_back(c);
        }
    }
    return result;
}

std::string markedAtTopLevel(std::string_view text) {
    const std::vector<int> depths = parenthesisDepths(text);
    const auto claims =
        claimNames(text, words(), [&](std::size_t position, std::size_t) { return depths[position] == 0; });
    std::string result;
    std::size_t copied = 0;
    for (const NameClaim& claim : claims) {
        result.append(text, copied, claim.position - copied);
        if (claim.name == "and") {
            result.push_back(kAnd);
        } else if (claim.name == "or") {
            result.push_back(kOr);
        } else {
            const bool opensOperand =
                result.empty() || result.back() == kAnd || result.back() == kOr || result.back() == kNot;
            result.append(opensOperand ? std::string{'0', kNot} : std::string("(1/0)"));
        }
        copied = claim.position + claim.length;
    }
    result.append(text, copied);
    return result;
}

bool containsWord(std::string_view text) {
    for (const std::string& word : words()) {
        if (text.find(word) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace kestro::logic
