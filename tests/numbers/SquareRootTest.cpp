#include "numbers/SquareRoot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace kestro {
namespace {

Decimal decimal(const std::string& text) { return Decimal::parse(text); }

// Against Python's correctly rounded square root (scripts/make_square_root_vectors.py):
// short and 38-digit coefficients at exponents from -80 to 60, squares and their neighbours.
TEST(SquareRoot, RoundsOnceTo38Digits) {
    std::ifstream in(std::string(KESTRO_TEST_DATA) + "/decimal/sqrt.tsv");
    ASSERT_TRUE(in) << "no square root vectors";
    std::string line;
    bool any = false;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string value, root;
        std::getline(fields, value, '\t');
        std::getline(fields, root);
        const Decimal computed = squareRoot(decimal(value));
        EXPECT_EQ(computed, decimal(root)) << "sqrt(" << value << ") gave " << computed << ", not " << root;
        any = true;
    }
    EXPECT_TRUE(any);
}

TEST(SquareRoot, HasNoValueBelowZero) {
    const struct {
        const char* value;
        const char* root;
    } cases[] = {{"0", "0"}, {"-1", "NaN"}, {"-0.0000000001", "NaN"}, {"NaN", "NaN"}};
    for (const auto& c : cases) EXPECT_EQ(squareRoot(decimal(c.value)).toString(), c.root) << c.value;
}

}  // namespace
}  // namespace kestro
