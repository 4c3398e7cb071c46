/*
 * Checks how fields, dates and times are cut out of log lines, with tables of worked cases and
 * with random texts held against a slow reference. The table cases for fields go through
 * ExtractField and, by way of ExpectCutterGives, through a FieldCutter, so the two forms cannot
 * drift apart unnoticed. The reference, FieldByTheRule, takes a coordinate to pieces with
 * TakeApart and SearchFrom; it reads numbers with GuiVal and TruncateToShort and so takes those
 * two as given. The date tests work through the global ReportFormat, which their fixture saves and
 * puts back.
 */
#include "engine/log_fields.h"

#include <gtest/gtest.h>

#include "engine/test_support.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "engine/report_format.h"

namespace {

// The members stand in the order of ExtractField's arguments, with the expected field last. As C
// strings they end at the first NUL, so lines holding NUL bytes need checks of their own outside
// the tables.
struct FieldCase {
    const char* first;
    const char* last;
    const char* before;
    const char* after;
    const char* line;
    const char* field;
};

// The coordinates taken apart once cut the same field, line after line.
void ExpectCutterGives(const FieldCase& c) {
    const FieldCutter cutter(c.first, c.last, c.before, c.after);
    std::string scratch;
    // Starting with text in it shows that Extract replaces the contents and does not append to
    // them.
    String result = "left over";
    // The second round meets a scratch and a result already used, also for the empty line, so
    // state left from one line would show in the next.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(cutter.Cut(c.line, scratch), std::string_view(c.field)) << c.first << " | " << c.last;
        cutter.Extract(c.line, result);
        EXPECT_EQ(result, String(c.field)) << c.first << " | " << c.last;
        EXPECT_EQ(cutter.Cut("", scratch), ExtractField(c.first, c.last, c.before, c.after, "").View());
    }
}

TEST(ExtractField, ColumnsAndMarkers) {
    // Example for the markers: in "Call User JONES at 10:12" User has index 5, so the field starts
    // at 5 + 4 + 1 + 1 = 11; "at" has index 16, so it ends at 16 - 1 = 15, and columns 11 to 15
    // are JONES.
    const FieldCase cases[] = {
        {"5", "9", "", "", "ABCDEFGHIJ", "EFGHI"},
        {"5", "9", "[", "]", "ABCDEFGHIJ", "[EFGHI]"},
        {"User{1}", "at{-1}", "", "", "Call User JONES at 10:12", "JONES"},
        {":", ":@#2", "", "", "10:11:12", "11"},
        {":{1}", "5", "", "", "A:BCD", "CD"},
        // a start marker that is missing starts at length(marker) + k
        {"XY", "5", "", "", "ABCDEFG", "BCDE"},
        {"XY{2}", "5", "", "", "ABCDEFG", "DE"},
        // a missing end marker leaves the field empty
        {"2", "nothere", "<", ">", "ABCDEFG", "<>"},
        {"", "", "b", "a", "anything at all", "ba"},
        {"", "", "", "", "", ""},
        {"20", "30", "", "", "ABCDEFG", ""},
        {"3", "300", "", "", "ABCDEFG", "CDEFG"},
        {"7", "7", "", "", "ABCDEFG", "G"},
        {"5", "4", "", "", "ABCDEFG", ""},
        // occurrences wrap: one "X", n = 2 finds nothing, n = 3 finds it again
        {"X@#2", "7", "", "", "abXdefg", "abXdefg"},
        {"X@#3", "7", "", "", "abXdefg", "defg"},
        {"X@#0", "7", "", "", "abXdefg", "defg"},
        {"X@#-4", "7", "", "", "abXdefg", "defg"},
        // occurrence and offset together; overlapping occurrences count
        {"aa@#2{1}", "9", "", "", "aaaa12345", "12345"},
        // a marker text beginning with a number is a column; .5 is a marker
        {"2400 baud", "4", "", "", "ABCDEFG", ""},
        {".5", "6", "", "", "ab.5cdef", "cd"},
        {"0", "6", "", "", "ab0cdef", "cde"},
        // case matters
        {"user", "at{-1}", "", "", "Call User JONES at 10:12", "l User JONES"},
        // "{" is taken apart first, so a "{" ends the marker text
        {"a{b", "5", "", "", "xa{b12345", "{b1"},
        {"{", "4", "", "", "ab{d", "ab{d"},
        // an offset without its closing brace: the last character is taken for it
        {"b{1", "5", "", "", "ab{1cdef", "{1c"},
        // the end marker is searched from the start of the line, not from the field
        {":@#2", ":", "", "", "10:11:12", ""},
        {"1", ":@#2{1}", "", "", "10:11:12", "10:11:"},
        {"1", "X{1}", "", "", "abXdeXg", "abX"},
        {"1", "X@#2{-1}", "", "", "abXdeXg", "abXd"},
        // a missing end marker ends the field at column k' - 1
        {"1", "nothere{3}", "", "", "ABCDEFG", "AB"},
        // the empty marker text is found where each search starts
        {"@#3", "5", "", "", "ABCDEFG", "CDE"},
        {"{2}", "4", "", "", "ABCDEFG", "CD"},
        // two occurrences: the searches wrap after the second
        {"X@#2", "7", "", "", "abXdeXg", "g"},
        {"X@#3", "7", "", "", "abXdeXg", "abXdeXg"},
        {"X@#4", "7", "", "", "abXdeXg", "deXg"},
        {"X@#6", "7", "", "", "abXdeXg", "abXdeXg"},
        {"X@#7", "7", "", "", "abXdeXg", "deXg"},
        // a column is the number at the start of the coordinate
        {"5x", "6abc", "", "", "ABCDEFG", "EF"},
    };
    for (const FieldCase& c : cases) {
        EXPECT_EQ(ExtractField(c.first, c.last, c.before, c.after, c.line), String(c.field))
            << c.first << " | " << c.last << " | " << c.line;
        ExpectCutterGives(c);
    }
}

// Numbers are held to 16 bits before use, which can change the outcome: "A@#40000" becomes
// occurrence 32767. With a single "A" in the line odd occurrences find it and even ones do not, so
// the field is "yz"; an unheld 40000 would give "xAyz".
TEST(ExtractField, CoordinatesOfAnyValueStayInsideTheLine) {
    const FieldCase cases[] = {
        {"-5", "3", "", "", "ABCDEFG", "ABC"},
        {"-5", "-2", "", "", "ABCDEFG", ""},
        {"99999999", "1", "", "", "ABCDEFG", ""},
        {"-99999999", "99999999", "", "", "ABCDEFG", "ABCDEFG"},
        {"1e300", "1e400", "", "", "ABCDEFG", ""},
        {"A{-100}", "3", "", "", "xAyz", "xAy"},
        {"A{40000}", "3", "", "", "xAyz", ""},
        {"A@#40000", "4", "", "", "xAyz", "yz"},
        {"z", "z{100}", "", "", "xAyz", ""},  // start past the end
        {"1", "z{-100}", "", "", "xAyz", ""},
        {"", "", "", "", "", ""},
        {"3", "5", "", "", "AB", ""},
        // numbers as GuiVal reads them
        {"1e1", "12", "", "", "ABCDEFGHIJKL", "JKL"},
        {" 5", "\t6", "", "", "ABCDEFG", "EF"},
        {"+2.9", "3.9", "", "", "ABCDEFG", "BC"},
        {"-0", "5", "", "", "A-0BC", "BC"},  // "-0" reads 0: a marker
        {"1234567890", "5", "", "", "ABCDEFG", ""},
        {"000000000002", "000003", "", "", "ABCDEFG", "BC"},
    };
    for (const FieldCase& c : cases) {
        EXPECT_EQ(ExtractField(c.first, c.last, c.before, c.after, c.line), String(c.field))
            << c.first << " | " << c.last << " | " << c.line;
        ExpectCutterGives(c);
    }
    // NUL bytes are ordinary characters.
    const std::string line("ab\0cd\0ef", 8);
    EXPECT_EQ(ExtractField("3", "6", "", "", String(line)), String(std::string_view(line).substr(2, 4)));
    // The marker is one NUL byte, passed with its length because a plain literal would read as
    // empty. It has index 2, so the field starts at 2 + 1 + 1 = 4 and covers columns 4 to 6.
    EXPECT_EQ(ExtractField(String(std::string_view("\0", 1)), "6", "", "", String(line)),
              String(std::string_view(line).substr(3, 3)));
}

TEST(ExtractField, OutParameterKeepsItsBufferAndNullCountsAsEmpty) {
    String result;
    ExtractField("2", "3", "", "", "ABCD", result);
    EXPECT_EQ(result, String("BC"));
    ExtractField("1", "nothere", "", "", "ABCD", result);
    // An empty field must leave a String that is empty but not null, since callers can tell the
    // two apart through IsNull.
    EXPECT_FALSE(result.IsNull());
    EXPECT_EQ(result, String::Empty());
    EXPECT_EQ(ExtractField(String(), String(), String(), String(), String()), String::Empty());

    // The line may be the result itself.
    String line = "ABCDEFGHIJ";
    // The view points into the buffer that is about to be rewritten, so clearing result before the
    // field has been read would destroy the source.
    ExtractField("3", "5", "<", ">", line.View(), line);
    EXPECT_EQ(line, String("<CDE>"));
    // Harder than the call before: both the before text and the line lie in result, and the
    // outcome grows from five characters to eight, so the buffer may have to move while it is
    // still being read.
    ExtractField("2", "4", line.View(), "", line.View(), line);
    EXPECT_EQ(line, String("<CDE>CDE"));
}

TEST(TruncateToShort, TowardZeroAndStopsAtTheEnds) {
    EXPECT_EQ(TruncateToShort(1.9), 1);
    EXPECT_EQ(TruncateToShort(-1.9), -1);
    // Holding at the end matters here: plain wrapping to 16 bits would turn 40000 into -25536, a
    // column before the line.
    EXPECT_EQ(TruncateToShort(40000), 32767);
    EXPECT_EQ(TruncateToShort(-1e300), -32768);
}

// The date functions read their coordinates from the global ReportFormat and not from arguments,
// so a test must set that record, and must not leave its changes to the tests after it.
class ExtractLineDateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The copy has to be taken before the reset, or TearDown would put back the reset record
        // and not the one found.
        saved_ = ReportFormat;
        ResetReportFormat();
        // "dd-mm-yy" style lines: day 1-2, month 4-6, year 8-11
        ReportFormat.datecor1 = "1";
        ReportFormat.datecorL = "2";
        ReportFormat.monthcor1 = "4";
        ReportFormat.monthcorL = "6";
        ReportFormat.yearcor1 = "8";
        ReportFormat.yearcorL = "11";
    }
    void TearDown() override { ReportFormat = saved_; }
    ReportFormatRecord saved_;
};

TEST_F(ExtractLineDateTest, DayMonthYear) {
    const struct {
        const char* line;
        const char* date;
    } cases[] = {
        {"31 Jan 1990 connect", "31/01/1990"},
        {" 7 sep 97", "07/09/97"},
        {" 7 SEPTEMBER", "00/00/00"},  // the year field reads "EMBE"
        {" 7 12  97", "00/00/00"},     // "12 " is three characters, a month name
        {" 0 Jan 1990", "00/00/00"},
        {"   Jan 1990", "00/00/00"},
        {"", "00/00/00"},
        {"01 Xyz 1990", "00/00/00"},
        {"07 Jan 00", "00/00/00"},     // the year reads 0
        {"07 Jan 0.5", "07/01/0.5"},   // 0.5 is not 0
    };
    // One part that reads 0 or is no month turns the whole date into "00/00/00", not just its own
    // place. A blank before a one-digit day becomes a zero, so " 7" gives "07".
    for (const auto& c : cases) EXPECT_EQ(ExtractLineDate(c.line), String(c.date)) << c.line;

    // With columns 4 to 5 the month is two characters, "3 ", and is read as a number; at three
    // characters it would be looked up as a name. The format also changes between calls here, so
    // coordinates kept from an earlier call must be noticed as out of date.
    ReportFormat.monthcorL = "5";
    EXPECT_EQ(ExtractLineDate(" 7 3   97"), String("07/03/97"));
    ReportFormat.yearcor1 = "7";
    EXPECT_EQ(ExtractLineDate(" 7 3  1997"), String("07/03/1997"));

    // No day coordinates: an empty day, so no date.
    ReportFormat.datecor1 = "";
    // Empty coordinates are empty markers: found at index 0, they start the field at column 1 and
    // end it at column 0, which leaves nothing.
    ReportFormat.datecorL = "";
    EXPECT_EQ(ExtractLineDate(" 7 3  1997"), String("00/00/00"));
}

TEST_F(ExtractLineDateTest, BeforeAndAfterTextsAreCountedIn) {
    ReportFormat.monthcor1 = "4";
    ReportFormat.monthcorL = "4";
    ReportFormat.monthcorB = " ";
    ReportFormat.monthcorE = " ";  // " 3 " is three long: taken as a month name
    EXPECT_EQ(ExtractLineDate("07-3-1997"), String("00/00/00"));
    // Without the after text the month is " 3", two characters long, and so a number again. The
    // year columns 8 to 11 hold just "97", because the line ends at column 9.
    ReportFormat.monthcorE = "";
    EXPECT_EQ(ExtractLineDate("07-3-1997"), String("07/03/97"));
}

// What follows the third letter does not count ("oct.", "jAn1"), but nothing is skipped in front,
// so " Jan" gives "00". "Juk" shows that the third letter is compared too.
TEST(MonthNumber, FirstThreeLettersAnyCase) {
    const struct {
        const char* text;
        const char* number;
    } cases[] = {{"Jan", "01"}, {"sep", "09"}, {"DECEMBER", "12"}, {"mAy", "05"}, {"12 ", "00"},
                 {" Jan", "00"}, {"Ja", "00"}, {"", "00"},       {"Juk", "00"}, {"oct.", "10"},
                 {"FEBRUARY", "02"}, {"mar", "03"}, {"Apr", "04"}, {"jun", "06"}, {"Jul", "07"},
                 {"aug", "08"},      {"Nov", "11"}, {"jAn1", "01"}};
    for (const auto& c : cases) EXPECT_EQ(MonthNumber(c.text), String(c.number)) << c.text;
}

// Without a second colon the minutes are lost: "12:34" is 12 * 3600 plus the first two characters
// read as seconds, 43200 + 12 = 43212. A minus sign on zero hours has no effect, so "-0:30:00" is
// 1800.
TEST(TimeToSeconds, HoursMinutesTwoCharactersOfSeconds) {
    const struct {
        const char* text;
        std::int32_t seconds;
    } cases[] = {
        {"10:20:30", 37230}, {"1:2:3", 3723},     {"12:34", 43212}, {"", 0},
        {"12:34:56.78", 45296}, {"0:0:5", 5},     {"23:59:59", 86399}, {"x:y:z", 0},
        {"12", 12},          {"-1:00:00", -3600}, {"::", 0},         {"1::7", 3607},
        {"999999999:0:0", 2147483647},
        // around the short cut for plain times
        {"07:08:09", 25689}, {"9999:59:59", 35999999}, {"10000:00:00", 36000000},
        {"1:9999:00", 603540}, {"1:10000:00", 603600}, {"12:34:5", 45245}, {"12:34:5x", 45245},
        {"12:34: 5", 45245}, {"12:34:567", 45296}, {" 1:00:00", 3600}, {"1:00:0.", 3600},
        // without a second colon the seconds are the first two characters
        {"5:", 18005},       {"1:2", 3601},       {":30", 0},        {"::5", 5},
        {"1.5:00:00", 5400}, {"0:1.5:00", 90},    {"0:0:1.9", 1},     {"-0:30:00", 1800},
        {"1:-30:00", 1800},  {"1e1:00:00", 36000}, {"2:3:4\t", 7384},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeToSeconds(c.text), c.seconds) << c.text;
    EXPECT_EQ(TimeToSeconds(String()), 0);
}

TEST(ExpandTabs, EveryTabBecomesTwoBlanks) {
    EXPECT_EQ(ExpandTabs("A\t\tB"), String("A    B"));
    EXPECT_EQ(ExpandTabs("\tx\t"), String("  x  "));
    EXPECT_EQ(ExpandTabs("none"), String("none"));
    String into = "old contents";
    // The same String takes line after line, shorter ones after longer, so leftovers would show.
    // The empty line must clear it without making it null.
    for (const char* line : {"A\t\tB", "\tx\t", "none", "", "\t"}) {
        ExpandTabs(std::string_view(line), into);
        EXPECT_EQ(into, ExpandTabs(String(line))) << line;
        EXPECT_FALSE(into.IsNull());
    }
    // The form that returns a String hands a null back as null, unlike the form that writes into
    // result, which leaves an empty line not null.
    EXPECT_TRUE(ExpandTabs(String()).IsNull());
    String line = "a\tb";
    ExpandTabsInPlace(line);
    EXPECT_EQ(line, String("a  b"));
}

}  // namespace

TEST(FindInLine, FindsWhatStringViewFindFinds) {
    // Texts shorter and longer than a 16-byte step, hits at both ends, near
    // misses of the first or last byte, and repeats.
    const std::string texts[] = {
        "",
        "a",
        "Connected to",
        "02 Sep 1996 08:00:41 Connected to Nightowl Exchange at 9600 bps",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab",
        "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx at",
        std::string("nul\0in the middle of a line with at and \0at", 44),
    };
    // In the text of repeated "a" the first byte of "aab" fits nearly everywhere and its last byte
    // in one place, so candidates must be checked by both. The pattern with a NUL needs its length
    // given, or it would be empty.
    const std::string patterns[] = {"", "a", "at", " at ", "Connected to ", "Connected to", "ab", "aab",
                                    "b", "xat", std::string("\0at", 3), "x at", "zzzz", "bps"};
    // The start runs to one past the end on purpose: an empty pattern is found at text.size() but
    // no longer at text.size() + 1.
    for (const std::string& text : texts)
        for (const std::string& pattern : patterns)
            for (std::size_t start = 0; start <= text.size() + 1; ++start)
                ASSERT_EQ(FindInLine(text, pattern, start), std::string_view(text).find(pattern, start))
                    << '"' << text << "\" \"" << pattern << "\" from " << start;
}

namespace {

// The field rule followed step by step, one search at a time, with no short
// cuts: the quick forms (columns cut inline, markers searched 16 places at a
// time, repeated occurrences folded) must give the same on any coordinates.
std::int64_t CoordinateValue(const std::string& text) { return TruncateToShort(GuiVal(std::string_view(text))); }

// Gives an index from 0, or -1 when nothing is found. Callers count on the -1: adding 1 makes the
// next search begin at 0 again. A start equal to the size is allowed, so an empty marker is still
// found at the end.
std::int64_t SearchFrom(const std::string& line, const std::string& marker, std::int64_t start) {
    if (start > static_cast<std::int64_t>(line.size())) return -1;
    const std::size_t at = line.find(marker, static_cast<std::size_t>(start));
    return at == std::string::npos ? -1 : static_cast<std::int64_t>(at);
}

struct MarkerParts {
    std::string text;
    std::int64_t occurrence = 1;
    std::int64_t offset = 0;
    std::int64_t index = -1;  // of the occurrence in the line
};

// The brace part has to go before the "@#" part is looked for: what follows "{" belongs to the
// offset, even if it contains "@#", and the occurrence then is the number left at the end.
MarkerParts TakeApart(std::string coordinate, const std::string& line) {
    MarkerParts m;
    if (const std::size_t brace = coordinate.find('{'); brace != std::string::npos) {
        // Leaves out the brace and the last character, whatever that is. "User{1}" gives 7 - 2 - 4
        // = 1 character, "1"; "b{1" gives 3 - 2 - 1 = 0, so the offset stays 0.
        const std::int64_t length = static_cast<std::int64_t>(coordinate.size()) - 2 - static_cast<std::int64_t>(brace);
        if (length > 0) m.offset = CoordinateValue(coordinate.substr(brace + 1, static_cast<std::size_t>(length)));
        coordinate.resize(brace);
    }
    if (const std::size_t hash = coordinate.find("@#"); hash != std::string::npos) {
        m.occurrence = CoordinateValue(coordinate.substr(hash + 2));
        coordinate.resize(hash);
    }
    m.text = coordinate;
    std::int64_t s = 0;
    // A failed search sets s back to 0, which makes the occurrences wrap. For "X@#4" in "abXdeXg"
    // s becomes 3, 6, then 0, and the search after the loop finds index 2. An occurrence of 0 or
    // less skips the loop and acts like 1.
    for (std::int64_t i = 1; i < m.occurrence; ++i) s = SearchFrom(line, m.text, s) + 1;
    m.index = SearchFrom(line, m.text, s);
    return m;
}

std::string FieldByTheRule(const std::string& first, const std::string& last, const std::string& before,
                           const std::string& after, const std::string& line) {
    std::int64_t from = CoordinateValue(first);
    // A coordinate whose number reads 0 is a marker, so "0" itself is searched for as text.
    if (from == 0) {
        const MarkerParts m = TakeApart(first, line);
        from = m.index + static_cast<std::int64_t>(m.text.size()) + m.offset + 1;
    }
    std::int64_t to = CoordinateValue(last);
    if (to == 0) {
        const MarkerParts m = TakeApart(last, line);
        // The marker's index from 0 equals the column just before it counted from 1, so the marker
        // stays outside the field. When it is missing the index is -1.
        to = m.index + m.offset;
    }
    std::string field;
    const std::int64_t size = static_cast<std::int64_t>(line.size());
    if (to - from + 1 > 0) {
        from = std::max<std::int64_t>(from, 1);  // columns before the line are not there
        to = std::min(to, size);
        // The length has to be tested again after the ends are pulled in: -5 to -2 is four columns
        // long, but becomes 1 to -2. The test against size also keeps substr from throwing on a
        // start past the end.
        if (from <= size && to >= from)
            field = line.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
    }
    return before + field + after;
}

}  // namespace

TEST(ExtractField, AgreesWithTheRuleOnRandomCoordinates) {
    // A fixed seed, with plain remainders in place of library distributions, gives the same cases
    // on each run, so a failure can be repeated.
    std::mt19937 random(20240);
    // Mostly characters that mean something in a coordinate, so that braces, "@#", numbers and
    // marker hits turn up often in short texts.
    const std::string alphabet = "aX:{}@#0123456789 -.+e\t";
    auto text = [&](unsigned longest) {
        std::string t(random() % (longest + 1), ' ');
        for (char& c : t) c = alphabet[random() % alphabet.size()];
        return t;
    };
    for (int i = 0; i < 20000; ++i) {
        // A third of the coordinates are plain numbers from -3 to 21, reaching beyond both ends of
        // most lines. The cast comes before the subtraction because an unsigned value would wrap
        // below zero.
        const std::string first = random() % 3 == 0 ? std::to_string(static_cast<int>(random() % 25) - 3) : text(8);
        const std::string last = random() % 3 == 0 ? std::to_string(static_cast<int>(random() % 25) - 3) : text(8);
        // Usually empty, because a FieldCutter takes its inline path for columns only when there
        // is neither a before nor an after text.
        const std::string before = random() % 4 == 0 ? text(2) : "";
        const std::string after = random() % 4 == 0 ? text(2) : "";
        const std::string line = text(i % 10 == 0 ? 60 : 20);
        const std::string expected = FieldByTheRule(first, last, before, after, line);
        ASSERT_EQ(ExtractField(String(first), String(last), String(before), String(after), String(line)).Std(),
                  expected)
            << '[' << first << "] [" << last << "] [" << before << "] [" << after << "] [" << line << ']';
        const FieldCutter cutter(first, last, before, after);
        std::string scratch;
        ASSERT_EQ(cutter.Cut(line, scratch), std::string_view(expected))
            << '[' << first << "] [" << last << "] [" << line << ']';
    }
}

TEST(TimeToSeconds, AgreesWithTheRuleOnRandomTexts) {
    // The rule one step at a time, each step truncated to 32 bits.
    auto byTheRule = [](const std::string& t) {
        const std::int64_t i = SearchFrom(t, ":", 0);
        const std::int64_t j = SearchFrom(t, ":", i + 1);
        // A length that is not positive gives an empty text, which reads 0. This is how missing
        // colons are absorbed: with j = -1 the minutes get a negative length and the seconds start
        // at character 0.
        auto part = [&](std::int64_t start, std::int64_t length) {
            if (length <= 0 || start < 0 || start >= static_cast<std::int64_t>(t.size())) return std::string();
            return t.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
        };
        const double hours = GuiVal(std::string_view(part(0, i)));
        const double minutes = GuiVal(std::string_view(part(i + 1, j - i - 1)));
        const double seconds = GuiVal(std::string_view(part(j + 1, 2)));
        // Each step is held to 32 bits by itself, and the order shows: "999999999:-1:0" stops at
        // 2147483647 and then loses 60, while one truncation at the end would give 2147483647.
        const std::int32_t a = TruncateToLong(hours * 3600.0);
        const std::int32_t b = TruncateToLong(a + minutes * 60.0);
        return TruncateToLong(b + seconds);
    };
    std::mt19937 random(1997);
    const std::string alphabet = "0123456789:. -+e\t";
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        // Half the texts are well-formed times whose hours and minutes run past 9999, where the
        // table above places the limit of the short cut; the others are mostly malformed.
        if (i % 2 == 0) {
            text = std::to_string(random() % 30000) + ":" + std::to_string(random() % 12000) + ":" +
                   std::to_string(10 + random() % 90);
            if (random() % 3 == 0) text.insert(0, "0");
        } else {
            text.resize(random() % 12);
            for (char& c : text) c = alphabet[random() % alphabet.size()];
        }
        ASSERT_EQ(TimeToSeconds(String(text)), byTheRule(text)) << '[' << text << ']';
        ASSERT_EQ(TimeToSeconds(std::string_view(text)), byTheRule(text)) << '[' << text << ']';
    }
}
