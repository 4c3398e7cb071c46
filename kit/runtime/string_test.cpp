/*
 * Fixes the value rules of String and of the number, character and shortening helpers around it by
 * comparing results with literals. Every test builds its own values and none depends on another
 * having run. Where a function has many edge inputs, a table of cases feeds one loop that names
 * the failing input. Two rules recur: a null String is different from an empty one, and text is a
 * counted run of bytes that may hold a NUL.
 */
#include "kit/string.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(String, NullAndEmptyAreDifferentButBothHaveNoLength) {
    const String null;
    const String empty = String::Empty();
    EXPECT_TRUE(null.IsNull());
    EXPECT_FALSE(empty.IsNull());
    EXPECT_TRUE(null.IsEmpty());
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(null.Length(), 0);
    EXPECT_FALSE(null == empty);
    EXPECT_TRUE(null == String());
    // Ordering agrees with equality: null comes before empty, and empty before any text.
    EXPECT_TRUE(null < empty);
    EXPECT_TRUE(null < String("a"));
    EXPECT_TRUE(empty < String("a"));
    EXPECT_TRUE(String(static_cast<const char*>(nullptr)).IsNull());
    EXPECT_TRUE(null == static_cast<const char*>(nullptr));
    // Comparing with "" is therefore no test for null; IsEmpty is the check that accepts both.
    EXPECT_FALSE(null == "");
    EXPECT_TRUE(empty == "");
    EXPECT_STREQ(null.c_str(), "");
}

TEST(String, ConcatenationTreatsNullAsEmpty) {
    const String null;
    EXPECT_EQ(null + "abc", String("abc"));
    EXPECT_EQ(String("abc") + null, String("abc"));
    // Null survives a join only when both sides are null.
    EXPECT_TRUE((null + null).IsNull());
    EXPECT_EQ(null + 'x', String("x"));
    String s;
    s += "a";
    s += 'b';
    s += String("c");
    EXPECT_EQ(s, "abc");
}

TEST(String, ComparisonIsBytewise) {
    EXPECT_TRUE(String("ABC") < String("abc"));
    EXPECT_TRUE(String("ab") < String("abc"));
    EXPECT_TRUE(String("a\x7f") < String("a\x80"));  // bytes compare unsigned
    EXPECT_FALSE(String("abc") == String("ABC"));
    // The view carries its length of 3; a plain char pointer would end at the NUL and give "a".
    EXPECT_TRUE(String(std::string_view("a\0b", 3)) == String(std::string_view("a\0b", 3)));
    EXPECT_FALSE(String(std::string_view("a\0b", 3)) == String("a"));
}

// Offsets count from 0. In "abcabc" a search for "bc" from 2 skips the match at 1 and gives 4. An
// empty pattern matches at its start up to the length, 6, but not at 7, and a negative start
// counts as 0.
TEST(String, Find) {
    const String s("abcabc");
    struct Case {
        const char* pattern;
        int start;
        int expected;
    } cases[] = {{"bc", 0, 1}, {"bc", 2, 4}, {"bc", 5, -1}, {"", 3, 3}, {"", 6, 6},
                 {"", 7, -1}, {"x", 0, -1}, {"abc", -4, 0}, {"C", 0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(s.Find(c.pattern, c.start), c.expected) << c.pattern << " from " << c.start;
    // A null String holds no match, not even for the empty pattern.
    EXPECT_EQ(String().Find(""), -1);
    EXPECT_EQ(String().Find('a'), -1);
    EXPECT_EQ(s.Find('c', 3), 5);
    EXPECT_EQ(String(std::string_view("a\0b", 3)).Find('b'), 2);
    EXPECT_EQ(GuiStrSearch(s, "ca", 0), 2);
    EXPECT_EQ(s.FindLastOf("ab"), 4);
    // The argument is a set of characters, not a pattern: the colon is at 1, the backslash at 2
    // and the slash at 4, so 4 wins.
    EXPECT_EQ(String("c:\\x/y.z").FindLastOf("/\\:"), 4);
}

TEST(String, MidLeftRight) {
    const String s("abcdef");
    EXPECT_EQ(s.Mid(2, 3), "cde");
    EXPECT_EQ(s.Mid(4, 10), "ef");
    EXPECT_EQ(s.Mid(6, 1), "");
    EXPECT_FALSE(s.Mid(6, 1).IsNull());
    EXPECT_EQ(s.Mid(9, 1), "");
    EXPECT_EQ(s.Mid(1, 0), "");
    EXPECT_FALSE(s.Mid(1, 0).IsNull());
    // A negative count gives null, while a count of 0 or a start beyond the end gives an empty
    // String.
    EXPECT_TRUE(s.Mid(1, -1).IsNull());
    // The negative start becomes 0 and the count stays 3, so the result is "abc" and not just "a".
    EXPECT_EQ(s.Mid(-2, 3), "abc");
    EXPECT_EQ(s.Mid(3), "def");
    EXPECT_EQ(s.Left(2), "ab");
    EXPECT_EQ(s.Left(20), "abcdef");
    EXPECT_EQ(s.Left(0), "");
    EXPECT_EQ(s.Right(3), "def");
    EXPECT_EQ(s.Right(10), "abcdef");
    EXPECT_EQ(GuiStrMid(s, 0, 1), "a");
    EXPECT_EQ(s.At(0), 'a');
    // Reading outside the text, on either side, gives 0.
    EXPECT_EQ(s.At(6), 0);
    EXPECT_EQ(s[-1], 0);
}

TEST(String, CaseAndTrim) {
    EXPECT_EQ(String("aBc1\x84").Upper(), "ABC1\x84");
    EXPECT_EQ(GuiStrLower("QUORVANT.INS"), "quorvant.ins");
    EXPECT_EQ(String("  a b  ").RTrim(), "  a b");
    EXPECT_EQ(String("  a b  ").LTrim(), "a b  ");
    EXPECT_EQ(String(" \t7 ").Trim(), "\t7");  // only the blank is a blank
    EXPECT_EQ(String("   ").Trim(), "");
    EXPECT_FALSE(String("   ").Trim().IsNull());
    EXPECT_EQ(String::Repeat('*', 3), "***");
    EXPECT_EQ(String::Repeat('*', -1), "");
}

TEST(String, AssignKeepsTheBuffer) {
    String s;
    s.Reserve(200);
    s.Assign(std::string(150, 'x'));
    const char* buffer = s.c_str();
    s.Assign("short");
    // Both sides are char pointers, so this compares addresses: the shorter text went into the
    // memory already held.
    EXPECT_EQ(s.c_str(), buffer);
    EXPECT_EQ(s, "short");
    s.Truncate(2);
    EXPECT_EQ(s, "sh");
    s.SetNull();
    EXPECT_TRUE(s.IsNull());
}

// The longest leading number counts and the rest is ignored. An exponent without digits is
// dropped, so "1e+" gives 1, and a sign must touch its digits, so "- 5" gives 0.
TEST(GuiVal, ReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"123", 123},        {"  42abc", 42},   {"-7", -7},         {"+3.5", 3.5},
        {".5", 0.5},         {"5.", 5},         {"1.2.3", 1.2},     {"1e3", 1000},
        {"2.5E-1x", 0.25},   {"1e", 1},         {"1e+", 1},         {"abc", 0},
        {"", 0},             {"-", 0},          {".", 0},           {"- 5", 0},
        {"0012", 12},        {"12:30:00", 12},  {"1,5", 1},         {"3 4", 3},
        {"1e-999", 0},       {"-0.0", 0},
        // Whole numbers at both sides of the short cut's 15 digits.
        {"123456789012345", 123456789012345.0},  {"-999999999999999x", -999999999999999.0},
        {"1234567890123456", 1234567890123456.0}, {"12345678901234567890", 12345678901234567890.0},
        {"12e2", 1200},      {"12.", 12},       {"07:", 7},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(GuiVal(c.text), c.expected) << c.text;
    // Too large an exponent gives infinity, whereas the too small "1e-999" above gives 0.
    EXPECT_TRUE(std::isinf(GuiVal("1e99999999999999999999")));
    EXPECT_DOUBLE_EQ(GuiVal(static_cast<const char*>(nullptr)), 0);
    // A view is read only up to its end, not up to a NUL beyond it.
    const char text[] = "12345";
    EXPECT_DOUBLE_EQ(GuiVal(std::string_view(text, 2)), 12);
}

TEST(GuiStr, NumbersAndCharacters) {
    EXPECT_EQ(GuiStr(0), "0");
    EXPECT_EQ(GuiStr(-45L), "-45");
    // This is above 2147483647, so a route through a 32-bit int would print a negative number.
    EXPECT_EQ(GuiStr(4000000000u), "4000000000");
    EXPECT_EQ(GuiStr(static_cast<short>(-3)), "-3");
    EXPECT_EQ(GuiStr(320.0), "320");
    EXPECT_EQ(GuiStr(0.5), "0.5");
    EXPECT_EQ(GuiStr(1e20), "1e+20");
    EXPECT_EQ(GuiChr(12), String("\f"));
    // The NUL is a character of the text, so the result is not empty.
    EXPECT_EQ(GuiChr(0).Length(), 1);
    EXPECT_DOUBLE_EQ(GuiCeil(2.1), 3);
    EXPECT_DOUBLE_EQ(GuiCeil(2.0), 2);
    EXPECT_DOUBLE_EQ(GuiCeil(-2.5), -2);
}

// The count is in characters, not bytes: 2 of "Nürnberg" keeps three bytes, as the second letter
// takes two in UTF-8. Bytes that form no valid sequence count as one character each.
TEST(ShownText, LeftKeepsWholeCharacters) {
    const struct {
        const char* text;
        int count;
        const char* left;
    } cases[] = {
        {"Nürnberg", 2, "Nü"}, {"Nürnberg", 1, "N"}, {"€uro", 1, "€"}, {"\xe9t\xe9", 2, "\xe9t"},
        {"ab", 5, "ab"},       {"", 3, ""},           {"x€", 0, ""},    {"\xe2\x82", 1, "\xe2"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownLeft(String(c.text), c.count), String(c.left)) << c.text;
}
