/*
 * Compares FormatDoubleWithMask with exact texts for rounding, section choice, literals and
 * extreme input. The tests keep no state and share only the money mask.
 */
#include "kit/mask.h"

#include <gtest/gtest.h>

namespace {
constexpr const char* kMoney = "####0.00;####0.00;0";
}

// The section is picked before rounding, so -0.004 gives the "0.00" of the second section and not
// the "0" of the third.
TEST(Mask, MoneyMask) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.5, "0.50"},          {12.345f, "12.35"},      {-3.2, "3.20"},       {3.2, "3.20"},
        {0.0, "0"},             {-0.0, "0"},             {1234567.5, "1234567.50"},
        {0.001, "0.00"},        {-0.004, "0.00"},        {-12.5, "12.50"},     {99999.999, "100000.00"},
        {1e15, "1000000000000000.00"},                   {7, "7.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDoubleWithMask(c.value, kMoney), c.text) << c.value;
}

TEST(Mask, DecimalsFollowTheExactBinaryValue) {
    // 2.675 and 1.005 are stored just below the half, 12.345 just above it.
    EXPECT_EQ(FormatDoubleWithMask(2.675, kMoney), "2.67");
    EXPECT_EQ(FormatDoubleWithMask(1.005, kMoney), "1.00");
    EXPECT_EQ(FormatDoubleWithMask(12.345, kMoney), "12.35");
    EXPECT_EQ(FormatDoubleWithMask(0.125, kMoney), "0.12");  // an exact half: to even
}

TEST(Mask, SectionsAndLiterals) {
    EXPECT_EQ(FormatDoubleWithMask(-3.2, "0.0;-0.0"), "-3.2");
    EXPECT_EQ(FormatDoubleWithMask(-3.2, "0.0"), "3.2");         // negative falls back to the first
    EXPECT_EQ(FormatDoubleWithMask(0.0, "0.0;-0.0"), "0.0");      // so does zero
    // Two semicolons in a row leave the negative section empty but keep "nil" in third place,
    // where it is copied as a literal.
    EXPECT_EQ(FormatDoubleWithMask(0.0, "#.##;;nil"), "nil");
    EXPECT_EQ(FormatDoubleWithMask(5.0, "00000"), "00005");
    EXPECT_EQ(FormatDoubleWithMask(42.0, "$#0"), "$42");
    EXPECT_EQ(FormatDoubleWithMask(123456.0, "$#0"), "$123456");
    EXPECT_EQ(FormatDoubleWithMask(0.25, "#.00"), ".25");
    EXPECT_EQ(FormatDoubleWithMask(1.5, ""), "");
}

TEST(Mask, OddValuesDoNotCrash) {
    // 309 whole digits, the point and two decimals make 312.
    EXPECT_EQ(FormatDoubleWithMask(1e308, kMoney).Length(), 312);
    EXPECT_EQ(FormatDoubleWithMask(std::numeric_limits<double>::quiet_NaN(), kMoney), "0");
    // The 500 decimals are cut to 60, which with the "1" and the point makes 62 characters.
    EXPECT_EQ(FormatDoubleWithMask(1.0, "0." + String::Repeat('0', 500)).Length(), 62);
}
