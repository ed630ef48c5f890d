#pragma once

// The replacement of names by their values in a text, longer names first and each
// stretch replaced once: «a+ab» with a=(1d6) and ab=2 is «(1d6)+2».

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

// Orders texts longer first: -1 when `a` is longer, 1 when `b` is longer, 0 for equal lengths.
int compareLongerFirst(std::string_view a, std::string_view b);

// A stretch of a text claimed by one name of a substitution table.
struct NameClaim {
    std::size_t position;
    std::size_t length;
    std::string name;
};

// Names longer first claim their occurrences, left to right, that overlap no stretch
// already claimed; `eligible` (position, length) may refuse an occurrence. The claims
// come back in text order.
std::vector<NameClaim> claimNames(std::string_view text, std::vector<std::string> names,
                                  const std::function<bool(std::size_t, std::size_t)>& eligible = {});

// One substitution pass: every claimed stretch becomes its name's replacement, which is
// not searched again. A name that maps to itself protects its stretches from shorter names.
//   substitutionPass("a+ab", {{"a","(1d6)"},{"ab","2"}}) == "(1d6)+2"
std::string substitutionPass(std::string_view text, const std::map<std::string, std::string>& table);

// The same pass, in which the `yielding` names (not in the table) also protect their
// occurrences, except those that overlap a stretch claimed by one of the `winning`
// names of the table: names added to a language after texts were written with their
// letters as definitions.
//   substitutionPass("if(1)", {{"i","2"},{"f","3"}}, {"if"}, {"i","f"}) == "23(1)"
//   substitutionPass("explode", {{"ex","(e)"}}, {"explode"}, {}) == "explode"
std::string substitutionPass(std::string_view text, const std::map<std::string, std::string>& table,
                             const std::vector<std::string>& yielding, const std::set<std::string>& winning);

// The same, with names that yield more narrowly: an occurrence of one of `narrow` gives
// way only where the names of the table and the `standalone` characters cover every
// one of its characters, so that the text meant something without it. A definition
// «r» alone leaves «largestset» whole; «t», «h» and «n» defined together take «nth».
//   substitutionPass("nth", {{"n","2"}}, {}, {"n"}, {"nth"}, "") == "nth"
std::string substitutionPass(std::string_view text, const std::map<std::string, std::string>& table,
                             const std::vector<std::string>& yielding, const std::set<std::string>& winning,
                             const std::vector<std::string>& narrow, std::string_view standalone);

// The parenthesis depth before each character of `text`; the top level is depth 0:
//   parenthesisDepths("a(b)c") == {0, 0, 1, 1, 0}
std::vector<int> parenthesisDepths(std::string_view text);

}  // namespace kestro
