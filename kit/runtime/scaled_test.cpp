/*
 * Pins down the decimal number type through its public calls: reading text, arithmetic, rounding,
 * comparison and conversion to and from binary floating point. Tables of literal cases fix the
 * exact output, while seeded random loops compare two routes to one value, such as the short way
 * of reading against the general one, or a conversion against the standard library's. Many checks
 * go through the text form, because it shows trailing zeros, which equality ignores.
 */
#include "kit/scaled.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "kit/test_hook.h"

namespace {
// Comparing texts makes the number of decimals count: 1.50 and 1.5 are equal as numbers but differ
// here.
String Text(const Scaled& s) { return s.ToText(); }
}  // namespace

TEST(Scaled, TextRoundTrip) {
    // Reading stops at the first character that does not fit, so "  7x" gives 7 and "abc" gives 0.
    // Leading zeros go, written decimals stay, and a negative zero loses its sign.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"12.50", "12.50"}, {"-0.25", "-0.25"}, {".5", "0.5"},     {"  7x", "7"},
                 {"abc", "0"},       {"1e3", "1000"},    {"1.5e-2", "0.015"}, {"-0", "0"},
                 {"000123.4500", "123.4500"}};
    for (const auto& c : cases) EXPECT_EQ(Text(Scaled::FromText(c.in)), c.out) << c.in;
}

// Plain decimals are read by a short way; "e0" sends the same value down
// the general one, and both must give the same number and decimals.
TEST(Scaled, PlainDecimalsReadAsTheGeneralWayReadsThem) {
    std::mt19937 random(7);
    // Gives 0 to most digits, so an empty whole part or fraction also occurs. The first digit is
    // forced to zero about half the time, to get leading zeros.
    const auto digits = [&](int most) {
        std::string d;
        const int count = static_cast<int>(random() % static_cast<unsigned>(most + 1));
        for (int i = 0; i < count; ++i) d += static_cast<char>('0' + random() % (i == 0 && random() % 2 ? 1 : 10));
        return d;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string text = random() % 4 == 0 ? " " : "";
        if (random() % 3 == 0) text += random() % 2 ? '-' : '+';
        text += digits(12);
        // Up to 22 decimals go past the 18 that are kept, so both ways must also round alike.
        if (random() % 2) text += '.' + digits(22);
        // The tail tests where reading ends. After "1.5" a second point stops the number, while
        // after a bare "12" the ".9" is an ordinary fraction.
        if (random() % 5 == 0) text += random() % 2 ? "x" : ".9";
        const Scaled plain = Scaled::FromText(text), general = Scaled::FromText(text + "e0");
        // ASSERT leaves the test at the first mismatch, instead of reporting up to 20000 of them.
        ASSERT_EQ(Text(plain).Std(), Text(general).Std()) << text;
        ASSERT_EQ(plain.Decimals(), general.Decimals()) << text;
    }
}

TEST(Scaled, FromFloatUsesTheShortestText) {
    // The float nearest to 0.1 is really 0.10000000149..., so this holds only if the shortest
    // digits that read back as the same float are taken.
    EXPECT_EQ(Text(Scaled::FromFloat(0.1f)), "0.1");
    EXPECT_EQ(Text(Scaled::FromFloat(12.345f)), "12.345");
    EXPECT_EQ(Text(Scaled::FromFloat(-3.2f)), "-3.2");
    EXPECT_EQ(Text(Scaled::FromFloat(1e20f)), "100000000000000000000");
    EXPECT_EQ(Text(Scaled::FromDouble(0.1)), "0.1");
    EXPECT_FLOAT_EQ(Scaled::FromFloat(0.1f).ToFloat(), 0.1f);
}

TEST(Scaled, Arithmetic) {
    const Scaled a = Scaled::FromText("1.25");
    const Scaled b = Scaled::FromText("0.1");
    // A sum keeps the larger number of decimals, here two; a product adds them up, so 1.25 * 0.1
    // has 2 + 1 = 3.
    EXPECT_EQ(Text(a + b), "1.35");
    EXPECT_EQ(Text(a - b), "1.15");
    EXPECT_EQ(Text(b - a), "-1.15");
    EXPECT_EQ(Text(a * b), "0.125");
    EXPECT_EQ(Text(Scaled(3) * Scaled::FromText("-0.5")), "-1.5");
    // 0.1 + 0.2 is exact, unlike binary floating point.
    EXPECT_EQ(Scaled::FromText("0.1") + Scaled::FromText("0.2"), Scaled::FromText("0.3"));
    // Ten binary doubles of 0.1 add up to 0.9999999999999999; here the total must be exactly one.
    Scaled total;
    for (int i = 0; i < 10; ++i) total += Scaled::FromText("0.1");
    EXPECT_EQ(total, Scaled(1));
}

TEST(Scaled, DivisionTruncates) {
    // The quotient is cut after twelve decimals; rounding would end it in 7. The cut goes toward
    // zero, so the negative case has the same digits.
    EXPECT_EQ(Text(Scaled(2) / Scaled(3)), "0.666666666666");
    EXPECT_EQ(Text(Scaled(-2) / Scaled(3)), "-0.666666666666");
    EXPECT_EQ(Scaled(10) / Scaled(4), Scaled::FromText("2.5"));
    EXPECT_EQ(Scaled(3600) / Scaled(60), Scaled(60));
    // The result is one unit in the twelfth decimal, the smallest quotient that does not become
    // zero.
    EXPECT_EQ(Scaled::FromText("0.000001") / Scaled(1000000), Scaled::FromText("0.000000000001"));
    EXPECT_EQ(Scaled::FromText("1.5") / Scaled::FromText("0.25"), Scaled(6));
}

TEST(Scaled, RoundingIsHalfUpAwayFromZero) {
    // A tie moves away from zero on both sides, so -2.345 gives -2.35. Asking for more decimals
    // than there are adds no zeros: 1.2 rounded to 3 stays 1.2.
    struct Case {
        const char* in;
        int decimals;
        const char* out;
    } cases[] = {{"2.345", 2, "2.35"}, {"2.344", 2, "2.34"}, {"-2.345", 2, "-2.35"},
                 {"0.5", 0, "1"},      {"-0.5", 0, "-1"},    {"0.49", 0, "0"},
                 {"1.2", 3, "1.2"}};
    for (const auto& c : cases)
        EXPECT_EQ(Text(Scaled::FromText(c.in).Round(c.decimals)), c.out) << c.in;
    // More than 18 decimals in a text are rounded the same way.
    EXPECT_EQ(Text(Scaled::FromText("0.0000000000000000015")), "0.000000000000000002");
}

TEST(Scaled, Ceil) {
    EXPECT_EQ(Text(GuiCeil(Scaled::FromText("2.01"))), "3");
    EXPECT_EQ(Text(GuiCeil(Scaled::FromText("2.00"))), "2");
    // Ceil goes toward positive infinity, not away from zero, so -2.5 becomes -2.
    EXPECT_EQ(Text(GuiCeil(Scaled::FromText("-2.5"))), "-2");
    EXPECT_EQ(Text(GuiCeil(Scaled(7))), "7");
    // 61 / 60 is 1.016666666666, and any remainder counts as a full unit.
    EXPECT_EQ(Text(GuiCeil(Scaled(61) / Scaled(60))), "2");
}

TEST(Scaled, Comparison) {
    EXPECT_EQ(Scaled::FromText("1.50"), Scaled::FromText("1.5"));
    EXPECT_LT(Scaled::FromText("-0.1"), Scaled());
    EXPECT_GT(Scaled::FromText("0.000001"), Scaled());
    EXPECT_LT(Scaled::FromText("1.49"), Scaled::FromText("1.5"));
    EXPECT_GT(Scaled::FromText("-1.49"), Scaled::FromText("-1.5"));
    EXPECT_EQ(Scaled::FromText("2.5").Sign(), 1);
    EXPECT_TRUE(Scaled().IsZero());
}

TEST(Scaled, ConversionsBack) {
    EXPECT_FLOAT_EQ(Scaled::FromText("12.34").ToFloat(), 12.34f);
    EXPECT_DOUBLE_EQ(Scaled::FromText("-0.125").ToDouble(), -0.125);
    // ToLong cuts toward zero; rounding down would give -8 here.
    EXPECT_EQ(Scaled::FromText("-7.9").ToLong(), -7);
    EXPECT_EQ(Scaled::FromText("7.9").ToLong(), 7);
}

TEST(Scaled, OverflowSaturatesInsteadOfWrapping) {
    const Scaled huge = Scaled::FromText("1e35");
    const Scaled product = huge * huge;
    // The limit itself is not fixed by the test, only that an overflowing result still sorts
    // beyond its operands. A wrapped one could come out smaller or with the wrong sign.
    EXPECT_GT(product, huge);
    EXPECT_LT(-product, -huge);
    EXPECT_GT(huge + huge, huge);
    EXPECT_GT(Scaled::FromText("1e300"), huge);
    EXPECT_GT(huge / Scaled::FromText("0.000001"), huge);
    // Many decimals times many decimals keeps the significant digits.
    const Scaled fine = Scaled::FromText("1.000000000000000001");
    // The exact square needs 36 decimals, so some must be dropped, and they must be the last ones.
    EXPECT_EQ(Text((fine * fine).Round(6)), "1.000000");
    // Nineteen characters cover the 18 whole digits and the point, which leaves the decimals open.
    EXPECT_EQ(Text(Scaled::FromText("123456789012345678.5") * Scaled::FromText("2.000000000000000001")).Left(19),
              "246913578024691357.");
}

TEST(Scaled, DivisionByZeroShowsTheRuntimeErrorAndGivesZero) {
    // Set up before the division, since the box raised there is read back from the hook.
    kit::TestHook hook;
    // A zero written with decimals must count as a zero divisor too.
    const Scaled result = Scaled(5) / Scaled::FromText("0.00");
    EXPECT_TRUE(result.IsZero());
    const auto boxes = hook.Boxes();
    // ASSERT, because the next lines index the first box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Runtime Error");
    EXPECT_EQ(boxes[0].text, "Divide by zero");
}

// The binary value nearest to the exact decimal, whatever route the
// conversion takes: compared with reading the decimal text itself.
TEST(Scaled, ConversionsGiveTheNearestBinaryValue) {
    // 16777217 is 2^24 + 1 and lies midway between two floats; 9007199254740993 is 2^53 + 1 and
    // does the same for doubles. Such ties expose a conversion that rounds twice or the wrong way.
    const char* cases[] = {"16777215",         "16777216",          "16777217",         "-16777217",
                           "0.0000000001",     "1677721.5",         "0.16777217",       "9007199254740993",
                           "900719925474099.3", "0.1",              "-0.7",             "3.4028235e38",
                           "123456789012345678901234.5678", "0.000000000000000001", "0.000000000012345678",
                           "1e-12",            "-99999999.99",      "2.5",              "0"};
    for (const char* c : cases) {
        const Scaled s = Scaled::FromText(c);
        // The reference is read from the number's own text, not from c, so that only the
        // conversion back is tested.
        const std::string text = s.ToText().Std();
        float f = 0;
        double d = 0;
        std::from_chars(text.data(), text.data() + text.size(), f);
        std::from_chars(text.data(), text.data() + text.size(), d);
        // Exact equality on purpose: EXPECT_FLOAT_EQ would let a neighbouring float pass.
        EXPECT_EQ(s.ToFloat(), f) << c;
        EXPECT_EQ(s.ToDouble(), d) << c;
    }
    // Quotients land on every number of decimals and sizes of mantissa.
    for (int n = 1; n < 3000; n += 7) {
        for (int k = 1; k < 200; k += 13) {
            const Scaled s = Scaled(n * 7919LL) / Scaled(k);
            const std::string text = s.ToText().Std();
            float f = 0;
            std::from_chars(text.data(), text.data() + text.size(), f);
            EXPECT_EQ(s.ToFloat(), f) << text;
            // n % 12 takes the values 0 to 11, so quotients are also converted with fewer
            // decimals.
            const Scaled r = s.Round(n % 12);
            const std::string rounded = r.ToText().Std();
            std::from_chars(rounded.data(), rounded.data() + rounded.size(), f);
            EXPECT_EQ(r.ToFloat(), f) << rounded;
        }
    }
}

// Floats below 2^24 take a short way to their shortest text; it must give
// what reading to_chars' shortest text gives, number and decimals.
TEST(Scaled, FromFloatGivesTheShortestTextsValue) {
    std::mt19937 random(5);
    for (int i = 0; i < 300000; ++i) {
        float value;
        switch (i % 3) {
            case 0: value = static_cast<float>(random() % 10000000) / static_cast<float>(std::pow(10.0, random() % 9)); break;
            // Scaling a 24-bit whole number by a power of two is exact, which gives floats with
            // long binary fractions.
            case 1: value = std::ldexp(static_cast<float>(random() % 16777216), -static_cast<int>(random() % 40)); break;
            // Raw bits reach huge and tiny floats, and also infinities and NaNs. to_chars writes
            // those as words, so the expected value is what FromText makes of a text without
            // digits.
            default: value = std::bit_cast<float>(static_cast<std::uint32_t>(random())); break;
        }
        if (random() % 2) value = -value;
        char buffer[64];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        // to_chars writes no closing NUL, so the length comes from its end pointer.
        const Scaled expected = Scaled::FromText(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
        const Scaled got = Scaled::FromFloat(value);
        ASSERT_EQ(Text(got).Std(), Text(expected).Std()) << std::string(buffer, end);
        ASSERT_EQ(got.Decimals(), expected.Decimals()) << std::string(buffer, end);
    }
}

// Mantissas up to 2^53 with up to 8 decimals, the sums of money, through
// the double quotient: still the float nearest to the decimal.
TEST(Scaled, LargeMantissasGiveTheNearestFloat) {
    std::mt19937_64 random(11);
    for (int i = 0; i < 200000; ++i) {
        // The shift of 11 to 40 leaves between 53 and 24 random bits, so the mantissa stays below
        // 2^53.
        const long long m = static_cast<long long>(random() >> (11 + random() % 30));
        const int decimals = static_cast<int>(random() % 9);
        std::string text = std::to_string(m);
        if (decimals > 0) {
            // Pads with zeros until a digit stands before the point: 5 with 3 decimals becomes
            // "0005", then "0.005".
            text.insert(0, static_cast<std::size_t>(std::max<int>(0, decimals + 1 - static_cast<int>(text.size()))), '0');
            text.insert(text.size() - static_cast<std::size_t>(decimals), ".");
        }
        float f = 0;
        std::from_chars(text.data(), text.data() + text.size(), f);
        ASSERT_EQ(Scaled::FromText(text).ToFloat(), f) << text;
    }
}

// Quotients too large for every decimal keep fewer; large operands go
// past 64 bits.
TEST(Scaled, DivisionOfLargeNumbers) {
    // With 29 whole digits only seven decimals fit, as the third row shows. In the fifth the
    // quotient is about -4.5e-17, which is cut to zero and shows no minus sign.
    struct Case {
        const char* a;
        const char* b;
        const char* out;
    } cases[] = {{"123456789012345678", "7", "17636684144620811.142857142857"},
                 {"123456789012345678901234", "3", "41152263004115226300411.333333333333"},
                 {"123456789012345678901234567890", "7", "17636684144620811271604938270.0000000"},
                 {"1", "0.000000000007", "142857142857.142857142857"},
                 {"-5.5", "123456789012345678", "0.000000000000"},
                 {"98765.4321", "-1.23", "-80297.099268292682"}};
    for (const auto& c : cases)
        EXPECT_EQ(Text(Scaled::FromText(c.a) / Scaled::FromText(c.b)), c.out) << c.a << " / " << c.b;
}
