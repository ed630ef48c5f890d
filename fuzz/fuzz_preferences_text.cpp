// Arbitrary text as the stored "prefs": read, then corrected the way saving the
// preferences panel corrects it, which must bring every value into its range; then
// written and read again, which must give the same values.
#include "FuzzInput.h"
#include "app/storage/PreferencesText.h"
#include "numbers/Decimal.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace kestro;

namespace {

[[noreturn]] void fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s; the text was:\n%s\n", what, text.c_str());
    std::abort();
}

bool within(int value, int low, int high) { return low <= value && value <= high; }

// Cleaned dividers: ascending, each once, each a percentage strictly between 0 and 100.
bool soundDividers(const std::string& dividers) {
    if (dividers.empty()) return true;
    const Decimal hundred = Decimal::parse("100");
    Decimal previous = Decimal::zero();
    std::size_t start = 0;
    while (start <= dividers.size()) {
        const std::size_t end = std::min(dividers.find(',', start), dividers.size());
        const Decimal value = Decimal::parse(dividers.substr(start, end - start));
        if (value.isNaN() || value.compare(previous) <= 0 || value.compare(hundred) >= 0) return false;
        previous = value;
        start = end + 1;
    }
    return true;
}

bool inRange(const StoredPreferences& v) {
    return within(v.height, 1, 1000) && within(v.diagramHeight, 1, 1000) && within(v.maxBar, 0, 100) &&
           within(v.statisticPrecision, -10, 10) && within(v.valuePrecision, -10, 10) &&
           within(v.weightPrecision, -10, 10) && within(v.logSize, 0, 100000) && soundDividers(v.dividers);
}

// Writing and reading keep every value, except that a lists folder holding «links=»
// decides the links flag: the first «links=» of the text is the one in the path. The
// keys written after the folder go the same way.
void checkRewrite(const StoredPreferences& values, const std::string& input) {
    const std::string text = preferencesText(values);
    const std::optional<StoredPreferences> reread = preferencesFromText(text);
    if (!reread) fail("written preferences lack the header", input);
    StoredPreferences expected = values;
    const auto inPath = [&values](const char* key) { return values.listsFolderPath.find(key) != std::string::npos; };
    if (inPath("links=")) expected.links = reread->links;
    if (inPath("tableDirection=")) expected.tableDirection = reread->tableDirection;
    if (inPath("columnHeadings=")) expected.columnHeadings = reread->columnHeadings;
    if (*reread != expected) fail("written preferences read back differently", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(fuzz::asText(data, size));
    std::optional<StoredPreferences> values = preferencesFromText(input);
    if (!values) return 0;
    // The values as read, uncorrected, are written and read again too.
    (void)preferencesFromText(preferencesText(*values));

    // The panel shows the values as read; saving it corrects them.
    const RenderOptions corrected = correctedPanelEntries(panelEntries(*values));
    takePanelEntries(corrected, *values);
    if (!inRange(*values)) fail("corrected preferences are out of range", input);
    // Saving the panel again changes nothing.
    if (correctedPanelEntries(corrected) != corrected) fail("correcting the panel twice changes it", input);
    checkRewrite(*values, input);
    return 0;
}
