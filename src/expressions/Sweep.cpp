#include "expressions/Sweep.h"

#include "expressions/Expression.h"
#include "expressions/UserFunctions.h"

#include <cstdlib>

namespace kestro {

namespace {

constexpr std::string_view kSweepCall = "sweep(";

std::optional<long> wholeNumber(const std::string& text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::size_t at = text[0] == '-' ? 1 : 0;
    if (at == text.size()) return std::nullopt;
    for (std::size_t i = at; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    return std::strtol(text.c_str(), nullptr, 10);
}

}  // namespace

bool mentionsSweep(std::string_view text) { return text.find(kSweepCall) != std::string_view::npos; }

std::optional<Sweep> sweepOf(std::string_view given) {
    const std::string text = Expression::cleanString(given);
    const auto semicolon = text.rfind(';');
    const std::string prefix = semicolon == std::string::npos ? "" : text.substr(0, semicolon + 1);
    const std::string main = semicolon == std::string::npos ? text : text.substr(semicolon + 1);
    if (main.compare(0, kSweepCall.size(), kSweepCall) != 0 || main.back() != ')') return std::nullopt;
    std::vector<std::string> arguments(1);
    int depth = 0;
    for (std::size_t i = kSweepCall.size(); i + 1 < main.size(); ++i) {
        const char c = main[i];
        if (c == '(') ++depth;
        if (c == ')' && --depth < 0) return std::nullopt;
        if (c == ',' && depth == 0 && arguments.size() < 4) {
            arguments.emplace_back();
        } else {
            arguments.back().push_back(c);
        }
    }
    if (depth != 0 || arguments.size() != 4 || arguments[3].empty()) return std::nullopt;
    const std::string& name = arguments[0];
    if (!functionDefinition(name + "()=0") || !refusedName(name).empty()) return std::nullopt;
    const auto from = wholeNumber(arguments[1]);
    const auto to = wholeNumber(arguments[2]);
    if (!from || !to || *to < *from || *to - *from >= kMaxSweepSeries) return std::nullopt;
    if (mentionsSweep(arguments[3]) || mentionsSweep(prefix)) return std::nullopt;
    Sweep sweep;
    sweep.name = name;
    for (long value = *from; value <= *to; ++value) {
        const std::string binding = name + "=" + std::to_string(value);
        sweep.series.push_back({binding, binding + ";" + prefix + arguments[3], value});
    }
    return sweep;
}

}  // namespace kestro
