/*
 * Checks the key list against the record it describes, then the defaults a reset writes. The first
 * test fixes the names, the text or number kind and the positions of keys. The second writes
 * through the list's member pointers and reads back, so two keys that share a field show up. The
 * third fills the global ReportFormat with other values before the reset, so a field the reset
 * skips is seen.
 */
#include "engine/report_format.h"

#include <gtest/gtest.h>

#include "engine/test_support.h"

#include <set>
#include <string>

#include "engine/format_file.h"

namespace {

TEST(ReportFormatKeys, OneListOfAllKeysInRecordOrder) {
    ASSERT_EQ(FormatKeys.size(), 99u);
    std::set<std::string> names;
    int shorts = 0;
    for (const FormatKey& key : FormatKeys) {
        names.insert(key.name);
        EXPECT_NE(key.text == nullptr, key.number == nullptr) << key.name;
        if (key.number) ++shorts;
    }
    EXPECT_EQ(names.size(), 99u);
    EXPECT_EQ(shorts, 16);
    EXPECT_STREQ(FormatKeys.front().name, "logdescrip");
    EXPECT_STREQ(FormatKeys.back().name, "prefsubgra");
    // Positions the file layout depends on (1-based key numbers).
    EXPECT_STREQ(FormatKeys[21].name, "timeformat");
    // Indexes count from 0: timeformat at 21, then 4 ampm keys and 16 end date and time keys, so
    // etimeformat stands at 21 + 1 + 4 + 16 = 42.
    EXPECT_STREQ(FormatKeys[42].name, "etimeformat");
    EXPECT_STREQ(FormatKeys[51].name, "durcor1");
    EXPECT_STREQ(FormatKeys[55].name, "costcor1");
    EXPECT_STREQ(FormatKeys[63].name, "errmsg");
    EXPECT_STREQ(FormatKeys[74].name, "sizeformat");
    EXPECT_STREQ(FormatKeys[79].name, "transtimecorM");
    EXPECT_STREQ(FormatKeys[84].name, "filtdatef");
}

TEST(ReportFormatKeys, EachKeyReachesItsOwnField) {
    ReportFormatRecord record;
    int i = 0;
    // The whole record is written before anything is read back; a field reached by two keys would
    // then hold the later key's value and fail for the earlier one.
    for (const FormatKey& key : FormatKeys) {
        if (key.text)
            record.*key.text = String(key.name);
        else
            record.*key.number = static_cast<std::int16_t>(1000 + i);
        ++i;
    }
    i = 0;
    for (const FormatKey& key : FormatKeys) {
        if (key.text)
            EXPECT_EQ(record.*key.text, String(key.name));
        else
            EXPECT_EQ(record.*key.number, 1000 + i) << key.name;
        ++i;
    }
    // Two keys with swapped fields would pass the loops above, so some fields are also read by
    // their own name.
    EXPECT_EQ(record.monthcorL, String("monthcorL"));
    EXPECT_EQ(record.prefsubwee, 1000 + 95);
    EXPECT_EQ(FindFormatKey("namecorM")->text, &ReportFormatRecord::namecorM);
    EXPECT_EQ(FindFormatKey("Logfile"), nullptr);
    EXPECT_EQ(FindFormatKey("logfil"), nullptr);
}

TEST(ResetReportFormat, GivesTheDefaultsAndEmptyNotNullTexts) {
    for (const FormatKey& key : FormatKeys) {
        if (key.text)
            ReportFormat.*key.text = String();
        else
            ReportFormat.*key.number = 7;
    }
    CurrentFormatFile = "KEEP.CFG";
    FormatModifiedFlag = 1;
    ResetReportFormat();

    // The numbers that default to 1; the other ten default to 0, and the 7 set above is neither.
    const std::set<std::string> ones = {"filtservinc", "filtfileinc", "prefdetser",
                                        "prefdetupl", "prefdetdow", "prefsubgra"};
    for (const FormatKey& key : FormatKeys) {
        const std::string name = key.name;
        if (key.number) {
            EXPECT_EQ(ReportFormat.*key.number, ones.count(name) ? 1 : 0) << name;
            continue;
        }
        const String& value = ReportFormat.*key.text;
        EXPECT_FALSE(value.IsNull()) << name;
        if (name == "filtdatef" || name == "filtdatet")
            EXPECT_EQ(value, String("00/00/00"));
        else if (name == "filttimef")
            EXPECT_EQ(value, String("00:00:00"));
        else if (name == "filttimet")
            EXPECT_EQ(value, String("23:59:59"));
        else
            EXPECT_EQ(value, String::Empty()) << name;
    }
    EXPECT_EQ(CurrentFormatFile, String("KEEP.CFG"));
    EXPECT_EQ(FormatModifiedFlag, 1);
}

}  // namespace
