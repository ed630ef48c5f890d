#pragma once

// The language's functions, one row each: the name, the numbers of arguments it takes,
// its computation and how its name stands against definitions. The parser, the call
// and the diagnostics all read it: «keep(1d6,2,6,1d6)» is a call of the row "keep".

#include "dice/ProfileFunctions.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

// The numbers of arguments a function takes: some listed counts and, optionally, every
// count from a fewest on in steps: «explode» takes 1, 2 or 4, «max» 1 or more, «diew» 2,
// 4, 6 and so on.
class ArgumentCounts {
public:
    static constexpr ArgumentCounts exactly(std::initializer_list<std::size_t> counts) {
        ArgumentCounts result;
        for (const std::size_t count : counts) result.listed_ |= std::uint32_t(1) << count;
        return result;
    }
    // Any number, none included: «pool()» is a pool of no dice.
    static constexpr ArgumentCounts any() {
        ArgumentCounts result = atLeast(1);
        result.listed_ = 1;
        return result;
    }
    static constexpr ArgumentCounts atLeast(std::size_t fewest, std::size_t step = 1) {
        ArgumentCounts result;
        result.fewest_ = fewest;
        result.step_ = step;
        return result;
    }

    constexpr bool allows(std::size_t count) const {
        if (count < 32 && (listed_ >> count & 1) != 0) return true;
        return fewest_ > 0 && count >= fewest_ && (count - fewest_) % step_ == 0;
    }

private:
    std::uint32_t listed_ = 0;  // bit n: n arguments
    std::size_t fewest_ = 0;    // 0: none beyond the listed
    std::size_t step_ = 1;
};

// How a function's name stands against the definitions of a text. Either way a
// definition of the very name replaces it («min=1;min» is 1) and constants never do.
enum class Yielding {
    // The name's letters are its own: «a=5;max(1,2)» and «m=5;max(1,2)» are 2.
    OnlyToItsName,
    // For names added after texts had used their letters as definitions: a definition
    // claiming any of its letters wins there, «i=2;f=3;if(1)» is 6.
    ToAnyOverlap,
    // For names added later still: definitions win only where they, with numbers and
    // operators, spell out every letter («t=1;h=2;n=3;nth» is 6), which is where the
    // text meant something before; «r=2;largestset(pool(3d6))» keeps the call.
    WhenSpelledOut,
};

// The computation gets the argument profiles in the order written, as many as
// `counts` allows; it may normalise them in place. The pool forms take each pool
// argument given as a profile for one die; a call in a text reads its pools from their
// text instead (expressions/PoolArguments.h), where «4d6» is four dice.
using FunctionComputation = Profile (*)(dice::ProfileArguments& arguments);

struct FunctionRow {
    std::string_view name;  // case-sensitive
    ArgumentCounts counts;
    FunctionComputation computation;
    Yielding yielding = Yielding::OnlyToItsName;
};

// The rows in the order the lookup tries them: a name that begins with another name
// comes before it («explode» before «exp», «confineweight» before «confine»).
std::span<const FunctionRow> functionTable();

// The names of functionTable(), in its order.
const std::vector<std::string>& functionNames();

// The row named exactly `name`, or nullptr.
const FunctionRow* functionNamed(std::string_view name);

// The first row of `table` whose name `text` begins with, or nullptr: «maxval(1d6)»
// gives "maxval", not "max".
const FunctionRow* functionAtStart(std::string_view text, std::span<const FunctionRow> table = functionTable());

// The call of `row` on `arguments`: an empty profile (undefined) for a number of
// arguments the row does not take.
Profile callFunction(const FunctionRow& row, dice::ProfileArguments& arguments);

}  // namespace kestro
