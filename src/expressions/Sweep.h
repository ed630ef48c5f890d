#pragma once

// One question over a range of a parameter: «sweep(ac,10,25,1d20+5>=ac)» is sixteen
// series, «ac=10;1d20+5>=ac» to «ac=25;1d20+5>=ac». A sweep stands only as the whole
// text (after its definitions); anywhere else it is undefined and says why.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

struct SweepSeries {
    std::string label;  // «ac=10»
    std::string text;   // «ac=10;1d20+5>=ac», the text's definitions kept
    long value = 0;
};

struct Sweep {
    std::string name;
    std::vector<SweepSeries> series;
};

// Whole values only, from the first to the last, at most this many.
constexpr long kMaxSweepSeries = 1000;

// The sweep the whole text is, or nothing: «f(x)=x+1;sweep(b,0,8,f(1d20+b))».
std::optional<Sweep> sweepOf(std::string_view text);

// Whether «sweep(» stands anywhere in the text, which then is no sweep of a whole text
// when sweepOf gives nothing.
bool mentionsSweep(std::string_view text);

}  // namespace kestro
