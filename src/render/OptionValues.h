#pragma once

// Typed reads of render options, each as forgiving as patching: optionIsOn(options,
// "table") is true for "yes", integerOption of "table max height" a number in range.

#include "numbers/Decimal.h"
#include "render/RenderOptions.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestro::render {

// Typed reads of render options for the section renderers. Each read validates the
// value as patching would, so a dictionary that was never patched still reads sanely:
// a missing or malformed value gives the option's default, a number out of range is
// clamped.
bool optionIsOn(const RenderOptions& options, std::string_view key);
int integerOption(const RenderOptions& options, std::string_view key);
Decimal decimalOption(const RenderOptions& options, std::string_view key);
std::string textOption(const RenderOptions& options, std::string_view key);
// The dividers as decimals, in the order given; pieces that are not numbers are left out.
std::vector<Decimal> dividersOption(const RenderOptions& options);

}  // namespace kestro::render
