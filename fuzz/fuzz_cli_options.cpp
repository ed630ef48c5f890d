// The kestro-cli command line: arguments are the input's NUL-separated pieces.
#include "FuzzInput.h"
#include "cli/CliOptions.h"

#include <string>
#include <vector>

using namespace kestro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::asText(data, size);
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        arguments.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    const CliParseResult result = parseCliOptions(arguments);
    // Exactly one of a usable set of options or a reason.
    if (result.options.has_value() == !result.error.empty()) __builtin_trap();
    for (const std::string& argument : arguments) (void)parseByteCount(argument);
    return 0;
}
