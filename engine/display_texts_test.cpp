/*
 * Checks the padding, duration, money and date texts against literal strings, mostly through
 * tables of cases that print their input when one fails. The date tests change the global
 * Preferences and the national date separator, so they run in a fixture that resets both after
 * each test. The other tests touch no shared state.
 */
#include "engine/display_texts.h"

#include <gtest/gtest.h>

#include "engine/test_support.h"

#include "engine/preferences.h"

namespace {

TEST(ZeroPad, TrimsTheCallersTextAndPadsToWidth) {
    // A named, non-const String picks the overload that writes the trimmed text back, hence the
    // second check on the variable itself.
    String text = " 7 ";
    EXPECT_EQ(ZeroPad(text, 2), String("07"));
    EXPECT_EQ(text, String("7"));

    struct Case {
        const char* text;
        int width;
        const char* padded;
    } cases[] = {
        {"123", 2, "123"}, {"", 2, "00"}, {"   ", 3, "000"}, {"5", 4, "0005"},
        {"\t5", 3, "0\t5"},  // only the blank is a blank
        {"-5", 2, "-5"},     {"ab", 0, "ab"},
    };
    for (const Case& c : cases) {
        // Non-const on purpose, so that each case goes through the in-place overload.
        String value = c.text;
        EXPECT_EQ(ZeroPad(value, static_cast<std::int16_t>(c.width)), String(c.padded)) << c.text;
    }
    EXPECT_EQ(ZeroPad(GuiStr(3), 2), String("03"));  // a temporary
}

// Division rounds towards zero, so -3661 gives h = -1, m = -61 + 60 = -1 and s = -3661 + 3600 + 60
// = -1, each padded with its sign counted. The -59 is longer than its width of 2 and stays whole.
TEST(DurationText, HoursMinutesSeconds) {
    struct Case {
        std::int32_t seconds;
        const char* text;
    } cases[] = {
        {0, "0000:00:00"},    {59, "0000:00:59"},    {3599, "0000:59:59"},
        {3661, "0001:01:01"}, {86400, "0024:00:00"}, {36000000, "10000:00:00"},
        {-59, "0000:00:-59"}, {-3661, "00-1:-1:-1"},
    };
    for (const Case& c : cases) EXPECT_EQ(DurationText(c.seconds), String(c.text)) << c.seconds;
}

TEST(FormatMoney, TwoDecimalsNoSignZeroAlone) {
    struct Case {
        float amount;
        const char* text;
    } cases[] = {
        {0.0f, "0"},          {0.5f, "0.50"},   {12.345f, "12.35"}, {1234567.5f, "1234567.50"},
        {0.001f, "0.00"},     {-3.2f, "3.20"},  {-0.004f, "0.00"},  {-12.5f, "12.50"},
        {3.2f, "3.20"},       {-0.0f, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatMoney(c.amount), String(c.text)) << c.amount;
}

// Saves and restores the whole Preferences record, so the settings of one test cannot reach the
// next.
class FormatDisplayDateTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = Preferences; }
    void TearDown() override {
        Preferences = saved_;
        // The separator is global too but not part of saved_, so it needs its own reset.
        SetNationalDateSeparator(String());
    }
    PreferencesRecord saved_;
};

TEST_F(FormatDisplayDateTest, EveryFormatWithAndWithoutWeekday) {
    SetNationalDateSeparator("/");
    const DateValue date = MakeDateValue(1990, 1, 31) + 0.75;  // the time of day plays no part
    struct Case {
        int format;
        int weekday;
        const char* text;
    } cases[] = {
        {1, 0, "January the 31st, 1990"},  {1, 1, "Wednesday January the 31st, 1990"},
        {2, 0, "31st Jan, 1990"},          {2, 1, "Wednesday 31st Jan, 1990"},
        {3, 0, "31/01/90"},                {3, 1, "Wednesday 31/01/90"},
        {4, 0, "01/31/1990"},              {4, 1, "Wednesday 01/31/1990"},
        {0, 0, ""},                        {5, 1, ""},
    };
    // The last two rows use formats outside 1 to 4; format 5 with the weekday on shows that no
    // weekday appears alone.
    for (const Case& c : cases) {
        Preferences.DateFormat = static_cast<std::int16_t>(c.format);
        Preferences.IncludeDayOfWeek = static_cast<std::int16_t>(c.weekday);
        EXPECT_EQ(FormatDisplayDate(date), String(c.text)) << c.format << " " << c.weekday;
    }
}

TEST_F(FormatDisplayDateTest, SuffixesSeparatorAndTheNoDateDay) {
    Preferences.IncludeDayOfWeek = 0;
    Preferences.DateFormat = 2;
    const struct {
        int day;
        const char* text;
    } days[] = {{1, "1st Mar, 1997"},   {2, "2nd Mar, 1997"},   {3, "3rd Mar, 1997"},
                {4, "4th Mar, 1997"},   {11, "11th Mar, 1997"}, {12, "12th Mar, 1997"},
                {13, "13th Mar, 1997"}, {21, "21st Mar, 1997"}, {22, "22nd Mar, 1997"},
                {23, "23rd Mar, 1997"}};
    // Days 11 to 13 take "th" despite their last digit, while 21 to 23 go back to "st", "nd" and
    // "rd".
    for (const auto& d : days) EXPECT_EQ(FormatDisplayDate(MakeDateValue(1997, 3, d.day)), String(d.text));

    Preferences.DateFormat = 3;
    SetNationalDateSeparator(".");
    EXPECT_EQ(FormatDisplayDate(MakeDateValue(1990, 1, 31)), String("31.01.90"));

    SetNationalDateSeparator("/");
    Preferences.IncludeDayOfWeek = 1;
    Preferences.DateFormat = 4;
    // The value 0.0 is not treated as a missing date here; it formats as the last day of 1900.
    EXPECT_EQ(FormatDisplayDate(0.0), String("Monday 12/31/1900"));
    Preferences.DateFormat = 1;
    EXPECT_EQ(FormatDisplayDate(0.0), String("Monday December the 31st, 1900"));

    // Years of fewer than four digits are padded; below 1 they are BC.
    Preferences.IncludeDayOfWeek = 0;
    const struct {
        int format, year;
        const char* text;
    } years[] = {{1, 987, "March the 1st, 0987"}, {2, 987, "1st Mar, 0987"},
                 {1, 0, "March the 1st, 0000 BC"}, {2, -44, "1st Mar, 0044 BC"},
                 {4, 987, "03/01/987"}};
    for (const auto& y : years) {
        Preferences.DateFormat = static_cast<std::int16_t>(y.format);
        // Formats 1 and 2 pad the year to four digits but format 4 only to two, so 987 stays "987"
        // there.
        EXPECT_EQ(FormatDisplayDate(MakeDateValue(y.year, 3, 1)), String(y.text)) << y.format << " " << y.year;
    }
}

}  // namespace
