// Arbitrary option keys and values through patchOptions, for a plain profile and a
// contest's, then each section renderer with what came out.
#include "FuzzInput.h"
#include "expressions/Expression.h"
#include "numbers/Profile.h"
#include "render/Diagram.h"
#include "render/Legend.h"
#include "render/RenderOptions.h"
#include "render/Table.h"

#include <cstdio>
#include <cstdlib>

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
    const Profile& profile = subject(!lines.front().empty() && lines.front()[0] == 'v');

    const RenderOptions patched = render::patchOptions(given);
    // Patched options are already sound, so patching them again changes nothing; the
    // one exception is an empty bar string, which reads as "keep the default" when given.
    RenderOptions again = render::patchOptions(patched);
    if (patched.at("bar string").empty()) again["bar string"] = "";
    if (again != patched) {
        std::fprintf(stderr, "patchOptions is not idempotent\n");
        std::abort();
    }
    (void)render::table(profile, patched).plainText();
    (void)render::diagram(profile, patched).plainText();
    (void)render::legend(profile, "3d6vs2d8", patched).plainText();
    (void)render::diagramHeight(profile, patched);
    // Without any styles, every style option falls back and every run is plain.
    const StyleMap none;
    (void)render::table(profile, render::patchOptions(given, none), none).plainText();
    return 0;
}
