#include "expressions/TextSubstitution.h"

#include <algorithm>

namespace kestro {

int CompoundExpressionStringShortnessCompare(std::string_view a, std::string_view b) {
    if (a.size() > b.size()) return -1;
    if (a.size() < b.size()) return 1;
    return 0;
}

std::vector<NameClaim> claimNames(std::string_view text, std::vector<std::string> names,
                                  const std::function<bool(std::size_t, std::size_t)>& eligible) {
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return CompoundExpressionStringShortnessCompare(a, b) < 0;
    });
    std::vector<char> claimed(text.size(), 0);
    std::vector<NameClaim> claims;
    for (const std::string& name : names) {
        if (name.empty()) continue;
        for (std::size_t start = 0;;) {
            const std::size_t position = text.find(name, start);
            if (position == std::string_view::npos) break;
            const auto stretch = claimed.begin() + static_cast<std::ptrdiff_t>(position);
            const bool free = std::none_of(stretch, stretch + static_cast<std::ptrdiff_t>(name.size()),
                                           [](char c) { return c != 0; });
            if (free && (!eligible || eligible(position, name.size()))) {
                std::fill(stretch, stretch + static_cast<std::ptrdiff_t>(name.size()), 1);
                claims.push_back({position, name.size(), name});
                start = position + name.size();
            } else {
                start = position + 1;
            }
        }
    }
    std::sort(claims.begin(), claims.end(),
              [](const NameClaim& a, const NameClaim& b) { return a.position < b.position; });
    return claims;
}

std::string substitutionPass(std::string_view text, const std::map<std::string, std::string>& table) {
    std::vector<std::string> names;
    names.reserve(table.size());
    for (const auto& entry : table) names.push_back(entry.first);
    std::string result;
    result.reserve(text.size());
    std::size_t copied = 0;
    for (const NameClaim& claim : claimNames(text, std::move(names))) {
        result.append(text.substr(copied, claim.position - copied));
        result.append(table.at(claim.name));
        copied = claim.position + claim.length;
    }
    result.append(text.substr(copied));
    return result;
}

}  // namespace kestro
