#include "expressions/TextSubstitution.h"

#include <algorithm>

namespace kestro {

int compareLongerFirst(std::string_view a, std::string_view b) {
    if (a.size() > b.size()) return -1;
    if (a.size() < b.size()) return 1;
    return 0;
}

std::vector<NameClaim> claimNames(std::string_view text, std::vector<std::string> names,
                                  const std::function<bool(std::size_t, std::size_t)>& eligible) {
    // Equal lengths compare as equivalent, so the stable sort leaves them in the caller's order,
    // which decides between names such as "ab" and "bc" in "abc".
    const auto longerFirst = [](const std::string& a, const std::string& b) { return compareLongerFirst(a, b) < 0; };
    // Fixed vocabularies come sorted already; sorting them for every text was much of a parse.
    if (!std::is_sorted(names.begin(), names.end(), longerFirst))
        std::stable_sort(names.begin(), names.end(), longerFirst);
    std::vector<char> claimed(text.size(), 0);
    std::vector<NameClaim> claims;
    for (const std::string& name : names) {
        // An empty name would match at every start with length 0, and the search would never
        // advance.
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
                // Moving on by one character finds an occurrence that overlaps the refused one: in
                // "xbaaa" with "xba" claimed, "aa" is refused at 2 but claimed at 3.
                start = position + 1;
            }
        }
    }
    // Claims were gathered name by name. They are non-empty and disjoint, so no two positions tie.
    std::sort(claims.begin(), claims.end(),
              [](const NameClaim& a, const NameClaim& b) { return a.position < b.position; });
    return claims;
}

namespace {

std::vector<std::string> namesOf(const std::map<std::string, std::string>& table) {
    std::vector<std::string> names;
    names.reserve(table.size());
    for (const auto& entry : table) names.push_back(entry.first);
    return names;
}

// The claimed stretches replaced; a name missing from the table stands for itself.
std::string replacedClaims(std::string_view text, const std::vector<NameClaim>& claims,
                           const std::map<std::string, std::string>& table) {
    std::string result;
    result.reserve(text.size());
    std::size_t copied = 0;
    for (const NameClaim& claim : claims) {
        // Needs claims sorted and disjoint; otherwise this unsigned difference would wrap around.
        result.append(text.substr(copied, claim.position - copied));
        const auto found = table.find(claim.name);
        result.append(found == table.end() ? claim.name : found->second);
        copied = claim.position + claim.length;
    }
    result.append(text.substr(copied));
    return result;
}

bool overlaps(const NameClaim& claim, const std::vector<char>& mask) {
    return std::any_of(mask.begin() + static_cast<std::ptrdiff_t>(claim.position),
                       mask.begin() + static_cast<std::ptrdiff_t>(claim.position + claim.length),
                       [](char c) { return c != 0; });
}

void markClaim(const NameClaim& claim, std::vector<char>& mask) {
    std::fill(mask.begin() + static_cast<std::ptrdiff_t>(claim.position),
              mask.begin() + static_cast<std::ptrdiff_t>(claim.position + claim.length), 1);
}

}  // namespace

std::string substitutionPass(std::string_view text, const std::map<std::string, std::string>& table) {
    return replacedClaims(text, claimNames(text, namesOf(table)), table);
}

std::string substitutionPass(std::string_view text, const std::map<std::string, std::string>& table,
                             const std::vector<std::string>& yielding, const std::set<std::string>& winning) {
    return substitutionPass(text, table, yielding, winning, {}, {});
}

std::string substitutionPass(std::string_view text, const std::map<std::string, std::string>& table,
                             const std::vector<std::string>& yielding, const std::set<std::string>& winning,
                             const std::vector<std::string>& narrow, std::string_view standalone) {
    std::vector<NameClaim> claims = claimNames(text, namesOf(table));
    const auto occurs = [&](const std::string& name) {
        return !name.empty() && text.find(name) != std::string_view::npos;
    };
    if (std::none_of(yielding.begin(), yielding.end(), occurs) && std::none_of(narrow.begin(), narrow.end(), occurs))
        return replacedClaims(text, claims, table);

    std::vector<char> won(text.size(), 0);
    std::vector<char> covered(text.size(), 0);
    for (const NameClaim& claim : claims) {
        if (winning.count(claim.name)) markClaim(claim, won);
        markClaim(claim, covered);
    }
    for (std::size_t i = 0; i < text.size(); ++i)
        if (standalone.find(text[i]) != std::string_view::npos) covered[i] = 1;
    std::vector<std::string> names = yielding;
    names.insert(names.end(), narrow.begin(), narrow.end());
    const std::vector<NameClaim> protectedClaims =
        claimNames(text, names, [&](std::size_t position, std::size_t length) {
            if (!overlaps({position, length, {}}, won)) return true;
            const std::string_view name = text.substr(position, length);
            if (std::find(narrow.begin(), narrow.end(), name) == narrow.end()) return false;
            const auto from = covered.begin() + static_cast<std::ptrdiff_t>(position);
            return !std::all_of(from, from + static_cast<std::ptrdiff_t>(length), [](char c) { return c != 0; });
        });
    std::vector<char> guarded(text.size(), 0);
    for (const NameClaim& claim : protectedClaims) markClaim(claim, guarded);
    std::vector<NameClaim> merged = protectedClaims;
    for (const NameClaim& claim : claims) {
        if (!overlaps(claim, guarded)) merged.push_back(claim);
    }
    std::sort(merged.begin(), merged.end(),
              [](const NameClaim& a, const NameClaim& b) { return a.position < b.position; });
    return replacedClaims(text, merged, table);
}

std::vector<int> parenthesisDepths(std::string_view text) {
    std::vector<int> depths(text.size());
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        depths[i] = depth;
        if (text[i] == '(') ++depth;
        if (text[i] == ')') --depth;
    }
    return depths;
}

}  // namespace kestro
