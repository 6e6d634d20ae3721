// The dialog manager's pure helpers: rounding of dialog units, item numbers, mnemonics.
#include <gtest/gtest.h>

#include "platform/dialogs/dialog_units.h"

namespace orvix {
namespace {

// The sign does not change the distance: 3 * 6 / 4 = 4.5 gives 5 and -3 gives -5. A negative
// divisor follows the same rule, 5 * 3 / -2 = -7.5 giving -8, and a zero divisor answers -1.
TEST(DialogUnits, MultiplyThenDivideRoundsHalfAwayFromZero) {
    struct Case {
        int a, b, c, expected;
    };
    const Case cases[] = {
        {1, 6, 4, 2},    {2, 6, 4, 3},    {3, 6, 4, 5},   {-1, 6, 4, -2}, {-3, 6, 4, -5},
        {20, 13, 8, 33}, {19, 13, 8, 31}, {7, 13, 8, 11}, {5, 3, -2, -8}, {5, 3, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mul_div(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

// Each edge is rounded by itself, so a size may differ from its own conversion: 14 units of height
// are 22.75 pixels, yet 37 - 15 leaves 22.
TEST(DialogUnits, RectanglesConvertEachEdgeWithTheBaseUnits) {
    const Rect r = dialog_units_to_pixels(Rect{7, 9, 57, 23}, 6, 13);
    EXPECT_EQ(r.left, 11);    // 10.5
    EXPECT_EQ(r.top, 15);     // 14.625
    EXPECT_EQ(r.right, 86);   // 85.5
    EXPECT_EQ(r.bottom, 37);  // 37.375
}

TEST(DialogUnits, ATemplatesSizeConvertsApartFromItsPosition) {
    // At y = 20 and y = 21 a height of 100 units is the same 163 pixels, though the bottom edges round apart.
    for (int y : {20, 21}) {
        // Converting the edges instead would give 195 - 33 = 162 pixels at y = 20 but 197 - 34 =
        // 163 at y = 21, so a dialog's height would depend on its position.
        const Rect r = template_rect_to_pixels(10, y, 200, 100, 6, 13);
        EXPECT_EQ(r.width(), 300);
        EXPECT_EQ(r.height(), 163) << "y " << y;
    }
    EXPECT_EQ(template_rect_to_pixels(10, 20, 200, 100, 6, 13).top, 33);
}

// Blanks around the number are dropped, but blanks or letters within it, a plus sign and a lone
// minus are refused. The range depends on the sign flag, and negative numbers come back as their
// 32-bit pattern, -1 as 0xFFFFFFFF.
TEST(DialogUnits, ItemNumbersParseOnlyWholeNumbersInRange) {
    struct Case {
        const char* text;
        bool is_signed;
        std::optional<uint32_t> expected;
    };
    const Case cases[] = {
        {"0", false, 0u},
        {"  123  ", false, 123u},
        {"-1", true, 0xFFFFFFFFu},
        {"-1", false, std::nullopt},
        {"4294967295", false, 4294967295u},
        {"4294967296", false, std::nullopt},
        {"2147483647", true, 2147483647u},
        {"2147483648", true, std::nullopt},
        {"-2147483648", true, 0x80000000u},
        {"-2147483649", true, std::nullopt},
        {"12a", true, std::nullopt},
        {"1 2", true, std::nullopt},
        {"-", true, std::nullopt},
        {"", false, std::nullopt},
        {"+5", true, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_item_int(c.text, c.is_signed), c.expected) << '"' << c.text << '"';
    // The same 32 bits are written in two ways; only the flag decides which.
    EXPECT_EQ(format_item_int(0xFFFFFFFFu, true), "-1");
    EXPECT_EQ(format_item_int(0xFFFFFFFFu, false), "4294967295");
}

// The letter is given in lower case. Two ampersands are taken together as a literal one, so "Fish
// && &Chips" goes on to find the c and "R&&D" has none; an ampersand at the end has no letter to
// mark.
TEST(DialogUnits, TheMnemonicIsTheLetterAfterASingleAmpersand) {
    struct Case {
        const char* text;
        std::optional<char> expected;
    };
    const Case cases[] = {
        {"&Open", 'o'},         {"Save &As", 'a'},       {"Fish && &Chips", 'c'},
        {"R&&D", std::nullopt}, {"Plain", std::nullopt}, {"Trailing&", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(mnemonic_of(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace orvix
