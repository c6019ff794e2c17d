/*
 * Tests the two-way conversion between a Colour value and its text form. toText writes a known
 * colour's name and writes any other value as "$" followed by eight upper-case hex digits.
 * fromText accepts those names in lower or upper case, "$" with one to eight hex digits in either
 * case, or a decimal in the 32-bit range with an optional sign. For anything else fromText returns
 * an empty optional. namedColours supplies the name/value table that the first test walks.
 */
#include "colourtext.h"

#include <gtest/gtest.h>

using colourtext::Colour;
using colourtext::fromText;
using colourtext::toText;

TEST(ColourText, EveryNamedColourRoundTripsByNameInAnyCase) {
    const auto names = colourtext::namedColours();
    // Pinning the count makes an added or dropped table entry fail even though every remaining
    // entry would still round-trip.
    ASSERT_EQ(names.size(), 41u);
    for (const auto& n : names) {
        const QString name = QString::fromLatin1(n.name);
        EXPECT_EQ(toText(n.value), name);
        EXPECT_EQ(fromText(name), n.value) << n.name;
        // The lower- and upper-case spellings both map back, so name lookup in fromText ignores
        // case.
        EXPECT_EQ(fromText(name.toLower()), n.value) << n.name;
        EXPECT_EQ(fromText(name.toUpper()), n.value) << n.name;
    }
}

TEST(ColourText, NamedValuesMatchTheTable) {
    const struct {
        const char* name;
        Colour value;
    } cases[] = {
        {"clBlack", 0x00000000},   {"clMaroon", 0x00000080},     {"clGreen", 0x00008000},
        {"clOlive", 0x00008080},   {"clNavy", 0x00800000},       {"clPurple", 0x00800080},
        {"clTeal", 0x00808000},    {"clGray", 0x00808080},       {"clSilver", 0x00C0C0C0},
        {"clRed", 0x000000FF},     {"clLime", 0x0000FF00},       {"clYellow", 0x0000FFFF},
        {"clBlue", 0x00FF0000},    {"clFuchsia", 0x00FF00FF},    {"clAqua", 0x00FFFF00},
        {"clWhite", 0x00FFFFFF},   {"clScrollBar", 0x80000000},  {"clBackground", 0x80000001},
        {"clWindow", 0x80000005},  {"clWindowText", 0x80000008}, {"clHighlight", 0x8000000D},
        {"clBtnFace", 0x8000000F}, {"cl3DDkShadow", 0x80000015}, {"clInfoBk", 0x80000018},
    };
    // Each pair is checked both ways: the name must give exactly this value, and the value must
    // print as exactly this name.
    for (const auto& c : cases) {
        EXPECT_EQ(fromText(QString::fromLatin1(c.name)), c.value) << c.name;
        EXPECT_EQ(toText(c.value), QString::fromLatin1(c.name));
    }
}

// 0x80000019 has the same top byte as the named system values but no name, so toText falls back to
// hex; leading zeros are kept, so 1 prints as "$00000001".
TEST(ColourText, UnnamedValuesAreWrittenAsEightUpperCaseHexDigits) {
    const struct {
        Colour value;
        const char* text;
    } cases[] = {
        {0x00563412, "$00563412"}, {0x000080FF, "$000080FF"}, {0x00ABCDEF, "$00ABCDEF"},
        {0x00000001, "$00000001"}, {0x80000019, "$80000019"}, {0xFFFFFFFF, "$FFFFFFFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toText(c.value), QString::fromLatin1(c.text));
        EXPECT_EQ(fromText(QString::fromLatin1(c.text)), c.value) << c.text;
    }
}

// Decimal wraps to 32 bits: "-1" gives 0xFFFFFFFF and "-2147483648" gives 0x80000000; a leading
// "+" is allowed, and hex may be short or lower case.
TEST(ColourText, ReadsDollarHexAndDecimal) {
    const struct {
        const char* text;
        Colour value;
    } cases[] = {
        {"$FF", 0x000000FF},
        {"$ff", 0x000000FF},
        {"$000000ff", 0x000000FF},
        {"$8000000F", 0x8000000F},
        {"255", 0x000000FF},
        {"0", 0},
        {"16777215", 0x00FFFFFF},
        {"4294967295", 0xFFFFFFFF},
        {"-1", 0xFFFFFFFF},
        {"-2147483648", 0x80000000},
        {"+12", 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fromText(QString::fromLatin1(c.text)), c.value) << c.text;
}

// Nothing is trimmed or guessed: surrounding spaces, a sign after "$", a "0x" prefix, nine hex
// digits, decimals just outside the 32-bit range and names that only begin like one all fail.
TEST(ColourText, RejectsEverythingElse) {
    const char* cases[] = {
        "",       "$",    "$123456789", "$12G4",  "$-1",       "4294967296",  "-2147483649",
        "12a",    " 255", "255 ",       "0x00FF", "clReddish", "cl",          "red",
        "clRed ", "$ FF", "--1",        "-",      "1.5",       "99999999999",
    };
    for (const char* text : cases)
        EXPECT_FALSE(fromText(QString::fromLatin1(text)).has_value()) << text;
}
