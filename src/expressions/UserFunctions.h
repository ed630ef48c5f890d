#pragma once

// Functions a text defines before its expression, «hit(r)=if(r==20,2,r+5>=15);hit(1d20)»,
// and the evaluation of their calls: a parameter is one roll of its argument, the call
// the mixture over the argument's outcomes, each distinct tuple of values computed once.

#include "numbers/Profile.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestro {

struct UserFunction {
    std::string name;
    std::vector<std::string> parameters;
    std::string body;  // as written
};

// «name(p1,p2)=body» as a definition segment, or nothing when the segment is no
// function definition.
std::optional<UserFunction> functionDefinition(std::string_view segment);

// Why a function's or parameter's name cannot be used, or empty: a dice letter
// («d(x)=...» would cut «2d6» apart), a name of the language, or no word at all.
std::string refusedName(std::string_view name);

// The functions of one text while it is evaluated. Inside the texts they are called by
// a mark that names the scope and the function (none a user can type), so that the
// dictionary of expressions keeps no call of one text under another's text. The values
// of calls are memoised per tuple of parameter values; a call that comes back to a
// state it has not finished is a process, iterated until less than 1e-30 of it is
// unfinished, the remainder undefined.
class FunctionScope {
public:
    // The bodies are substituted already: their calls marked, their other names read.
    static std::shared_ptr<FunctionScope> create(std::vector<UserFunction> functions);
    static std::shared_ptr<FunctionScope> withMark(std::string_view mark, std::size_t& function);

    // The mark that stands for the function's name in the texts.
    std::string markOf(std::size_t function) const;
    const std::vector<UserFunction>& functions() const { return functions_; }
    // The bodies with their calls marked and each parameter replaced by
    // parameterMark(its number); set once, before any call.
    void setBodies(std::vector<std::string> bodies);

    // The distribution of the function's body with its parameters set to `values`,
    // each the text of one value: a number, «1/0» or a pool's roll «pool(2#3,1#5)».
    Profile stateProfile(std::size_t function, const std::vector<std::string>& values);

    // Whether some call came back to itself without ever finishing.
    bool foundEndlessRecursion() const { return endless_; }
    // The most passes a process took, 0 when none came back to itself.
    std::size_t deepestPasses() const { return deepestPasses_; }

private:
    struct Pending {
        Profile approximation;
        std::size_t epoch = 0;
        std::size_t lowest = 0;
    };

    std::size_t id_ = 0;
    std::vector<UserFunction> functions_;
    // Per function: the pieces of its body between parameters, and which parameter
    // follows each piece.
    std::vector<std::vector<std::string>> pieces_;
    std::vector<std::vector<std::size_t>> parameterAfter_;
    std::map<std::string, Profile> finished_;
    std::map<std::string, Pending> pending_;
    std::map<std::string, std::size_t> onStack_;
    std::vector<std::string> stack_;
    std::size_t lowestTouched_ = 0;
    std::size_t epoch_ = 0;
    bool endless_ = false;
    std::size_t deepestPasses_ = 0;

    Profile bodyProfile(std::size_t function, const std::vector<std::string>& values) const;
};

// What stands for the parameter of that number in a body given to setBodies.
std::string parameterMark(std::size_t parameter);

// A user function's call in a text: the mark, the function and the argument texts, when
// the whole text is one call.
struct UserCall {
    std::shared_ptr<FunctionScope> scope;
    std::size_t function = 0;
    std::vector<std::string> arguments;
};
std::optional<UserCall> userCallOf(std::string_view text);

// The marks at the top level of a text, each once, as names to claim.
std::vector<std::string> userCallMarks(std::string_view text);

}  // namespace kestro
