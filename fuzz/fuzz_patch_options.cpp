// Arbitrary option keys and values through patchOptions, for a plain profile and a
// contest's, then each section renderer with what came out.
#include "FuzzInput.h"
#include "expressions/Expression.h"
#include "numbers/Profile.h"
#include "render/StyledText.h"

#include <cstdlib>
#include <cstdio>

using namespace kestro;

namespace {

const Profile& subject(bool contest) {
    static const Profile dice = Expression::expressionWithString("3d6")->profile();
    static const Profile versus = Expression::expressionWithString("3d6 vs 2d8")->profile();
    return contest ? versus : dice;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines = fuzz::splitLines(fuzz::asText(data, size));
    const RenderOptions given = fuzz::optionsFromLines(lines, 1);
    Profile profile = subject(!lines.front().empty() && lines.front()[0] == 'v');

    const RenderOptions patched = profile.patchOptions(given);
    // Patched options are already sound, so patching them again changes nothing; the
    // one exception is an empty bar string, which reads as "keep the default" when given.
    RenderOptions again = profile.patchOptions(patched);
    if (patched.at("bar string").empty()) again["bar string"] = "";
    if (again != patched) {
        std::fprintf(stderr, "patchOptions is not idempotent\n");
        std::abort();
    }
    (void)profile.publicPatchOptions(given);
    (void)profile.tableWithOptions(patched).plainText();
    (void)profile.diagramWithOptions(patched).plainText();
    (void)profile.legendWithOptions(patched).plainText();
    (void)profile.diagramHeightWithOptions(patched);
    return 0;
}
