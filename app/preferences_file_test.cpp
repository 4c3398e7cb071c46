/*
 * Checks the profile reader and writer against real files, without any window. The fixture gives
 * each test an empty directory and resets the global Preferences and CurrentFormatFile, which the
 * code under test changes directly. Some tests write and read back through the public functions;
 * others put raw bytes into one key to see how short, ragged or foreign data is handled. A test
 * that writes first and then reads resets the globals in between where it must prove that a value
 * came from the file.
 */
#include "app/preferences_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "app/string_table.h"
#include "engine/format_file.h"
#include "engine/preferences.h"
#include "kit/profile.h"

namespace {

class PreferencesProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reader takes its application name and the no-font text from the string table, so the
        // strings must be registered before any profile call.
        RegisterProgramStrings();
        dir_ = std::filesystem::temp_directory_path() /
               ("qv-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name, so that each test
        // starts with no profile.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "QUORVANT.INI").string();
        SetDefaultPreferences();
        CurrentFormatFile = "UNTITLED.CFG";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Writes one key straight into the profile, as another writer might.
    void WriteRaw(const char* key, const void* data, std::size_t size) {
        auto profile = OpenProfile(path_.c_str());
        ASSERT_TRUE(profile);
        // The name must equal string 1004, under which ReadPreferencesProfile looks; otherwise the
        // raw key would go unnoticed and the defaults would come back.
        profile->Write("Quorvant", key, data, size);
        ASSERT_TRUE(profile->Save());
    }

    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(PreferencesProfileTest, DefaultsAreThoseOfAFirstStart) {
    // Wipes what SetUp has already set, so the expectations prove the second call and not the
    // first.
    Preferences = PreferencesRecord{};
    SetDefaultPreferences();
    EXPECT_EQ(Preferences.LoadFileStatistics, 1);
    EXPECT_EQ(Preferences.OpenLastFile, 0);
    EXPECT_EQ(Preferences.DefaultReport, 2);
    EXPECT_EQ(Preferences.Confirmations, 1);
    EXPECT_EQ(Preferences.DateFormat, 4);
    EXPECT_EQ(Preferences.IncludeDayOfWeek, 1);
    EXPECT_EQ(Preferences.DisableButtonBar, 0);
    EXPECT_EQ(Preferences.DisableHelpMessages, 0);
    EXPECT_EQ(Preferences.CurrencySymbol, String("$"));

    StoredWindowSettings settings;
    EXPECT_FALSE(ReadPreferencesProfile(path_.c_str(), settings));  // no file: nothing changes
    EXPECT_EQ(settings.width, 600);
    EXPECT_EQ(settings.height, 480);
    EXPECT_EQ(settings.colours[0], 0x008000);
    EXPECT_EQ(settings.colours[2], 0x000080);
    EXPECT_EQ(settings.colours[4], 0xCCCCCC);
    EXPECT_EQ(settings.summaryFont, String("5.System VIO"));
    EXPECT_EQ(settings.containerFont, String("defaultfnt"));
    EXPECT_EQ(CurrentFormatFile, String("UNTITLED.CFG"));
}

TEST_F(PreferencesProfileTest, SaveThenLoadGivesBackEveryValue) {
    // Every chart kind and unit, so that the code order is checked too.
    for (std::int16_t kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        // Fields in declaration order, LoadFileStatistics first and CurrencySymbol last. Each
        // value differs from its default, so one that was not stored shows up after the reset
        // below.
        Preferences = {0, 1, 3, 0, 2, 0, 1, 1, String("EUR")};
        CurrentFormatFile = "/logs/My Formats/HOME.CFG";
        StoredWindowSettings saved;
        saved.summaryFont = "10.Helv";
        saved.detailFont = "12.System VIO";
        saved.notebookFont = "9.Helv";
        saved.containerFont = "8.Helv Bold";
        const std::int32_t colours[8] = {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x010203, 0x0A0B0C, 0x0D0E0F};
        std::copy(std::begin(colours), std::end(colours), saved.colours);
        // A negative position shows that the sign survives the 16-bit storage.
        saved.x = -12;
        saved.y = 34;
        saved.width = 1024;
        saved.height = 700;
        saved.chartPoints = 77;
        // Gives units 0, 1, 2, 0 over the four passes, so each unit code is covered and unit and
        // kind differ in the last pass.
        saved.chartUnit = static_cast<std::int16_t>(kind % 3);
        saved.chartKind = kind;
        ASSERT_TRUE(WritePreferencesProfile(path_.c_str(), saved));

        // Both globals go back to their defaults here; without this the reader could do nothing
        // and the checks would still pass.
        SetDefaultPreferences();
        CurrentFormatFile = "UNTITLED.CFG";
        StoredWindowSettings loaded;
        ASSERT_TRUE(ReadPreferencesProfile(path_.c_str(), loaded));
        EXPECT_EQ(CurrentFormatFile, String("/logs/My Formats/HOME.CFG"));
        EXPECT_EQ(Preferences.LoadFileStatistics, 0);
        EXPECT_EQ(Preferences.OpenLastFile, 1);
        EXPECT_EQ(Preferences.DefaultReport, 3);
        EXPECT_EQ(Preferences.Confirmations, 0);
        EXPECT_EQ(Preferences.DateFormat, 2);
        EXPECT_EQ(Preferences.IncludeDayOfWeek, 0);
        EXPECT_EQ(Preferences.DisableButtonBar, 1);
        EXPECT_EQ(Preferences.DisableHelpMessages, 1);
        EXPECT_EQ(Preferences.CurrencySymbol, String("EUR"));
        EXPECT_EQ(loaded.summaryFont, saved.summaryFont);
        EXPECT_EQ(loaded.detailFont, saved.detailFont);
        EXPECT_EQ(loaded.notebookFont, saved.notebookFont);
        EXPECT_EQ(loaded.containerFont, saved.containerFont);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(loaded.colours[i], saved.colours[i]) << i;
        EXPECT_EQ(loaded.x, -12);
        EXPECT_EQ(loaded.y, 34);
        EXPECT_EQ(loaded.width, 1024);
        EXPECT_EQ(loaded.height, 700);
        EXPECT_EQ(loaded.chartPoints, 77);
        EXPECT_EQ(loaded.chartUnit, saved.chartUnit);
        EXPECT_EQ(loaded.chartKind, kind);
    }
}

TEST_F(PreferencesProfileTest, KeysAreStoredInTheirLayouts) {
    StoredWindowSettings saved;
    ASSERT_TRUE(WritePreferencesProfile(path_.c_str(), saved));
    auto profile = OpenProfile(path_.c_str());
    ASSERT_TRUE(profile);
    // 15 numbers of 2 bytes make 30, and 8 colours of 4 bytes make 32.
    EXPECT_EQ(profile->ValueSize("Quorvant", "Pref3"), 30);
    EXPECT_EQ(profile->ValueSize("Quorvant", "Pref4"), 32);
    // The literal is split after \0 where a digit follows, because "\05" would be read as one
    // octal escape. Its own closing NUL counts in sizeof and serves as the end of the seventh
    // text.
    const char pref1[] = ".\0UNTITLED.CFG\0$\0" "5.System VIO\0" "5.System VIO\0defaultfnt\0defaultfnt";
    const auto bytes = profile->Query("Quorvant", "Pref1");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string(pref1, sizeof pref1));
}

TEST_F(PreferencesProfileTest, FourteenShortsKeepLoadFileStatistics) {
    Preferences.LoadFileStatistics = 0;
    StoredWindowSettings saved;
    ASSERT_TRUE(WritePreferencesProfile(path_.c_str(), saved));
    // In Pref3 order: place and size 5, 6, 700, 500, then the seven options from Confirmations to
    // DisableHelpMessages, then chart points 9, unit 2 and kind 3. The fifteenth,
    // LoadFileStatistics, is absent.
    const std::int16_t fourteen[14] = {5, 6, 700, 500, 0, 1, 1, 3, 0, 0, 0, 9, 2, 3};
    WriteRaw("Pref3", fourteen, sizeof fourteen);

    SetDefaultPreferences();
    StoredWindowSettings loaded;
    ASSERT_TRUE(ReadPreferencesProfile(path_.c_str(), loaded));
    // The full write stored 0 but the raw key replaced it, so the 1 from SetDefaultPreferences has
    // to remain.
    EXPECT_EQ(Preferences.LoadFileStatistics, 1);
    EXPECT_EQ(loaded.x, 5);
    EXPECT_EQ(loaded.width, 700);
    EXPECT_EQ(Preferences.Confirmations, 0);
    EXPECT_EQ(Preferences.DateFormat, 3);
    EXPECT_EQ(loaded.chartPoints, 9);
    EXPECT_EQ(loaded.chartKind, 3);
}

TEST_F(PreferencesProfileTest, SixTextsKeepTheContainerFont) {
    // Six texts fill indexes 0 to 5, which ends at the notebook font. The reader's test for
    // textCount > 6 fails and the container font stays at its default.
    const char six[] = ".\0A.CFG\0£\0" "7.Helv\0" "8.Helv\0" "9.Helv";  // with its final NUL
    WriteRaw("Pref1", six, sizeof six);
    StoredWindowSettings loaded;
    ASSERT_TRUE(ReadPreferencesProfile(path_.c_str(), loaded));
    EXPECT_EQ(CurrentFormatFile, String("A.CFG"));
    EXPECT_EQ(Preferences.CurrencySymbol, String("£"));
    EXPECT_EQ(loaded.summaryFont, String("7.Helv"));
    EXPECT_EQ(loaded.detailFont, String("8.Helv"));
    EXPECT_EQ(loaded.notebookFont, String("9.Helv"));
    EXPECT_EQ(loaded.containerFont, String("defaultfnt"));
}

TEST_F(PreferencesProfileTest, ContainerColoursOfZeroComeBackAsDefaults) {
    StoredWindowSettings saved;
    // Index 4 lies among the six colours that are taken as stored, while 6 and 7 are the
    // container's pair, where 0 means keep.
    saved.colours[4] = 0;  // the notebook may be black
    saved.colours[6] = 0;
    saved.colours[7] = 0;
    ASSERT_TRUE(WritePreferencesProfile(path_.c_str(), saved));
    StoredWindowSettings loaded;
    loaded.colours[6] = 0x123456;  // not the default, to see it replaced... or kept
    ASSERT_TRUE(ReadPreferencesProfile(path_.c_str(), loaded));
    EXPECT_EQ(loaded.colours[4], 0);
    EXPECT_EQ(loaded.colours[6], 0x123456);  // a stored 0 keeps what was there
    // Proves little by itself, as the default of this colour is 0 too; colours[6] is the one that
    // tells.
    EXPECT_EQ(loaded.colours[7], 0x000000);
    StoredWindowSettings fresh;
    ASSERT_TRUE(ReadPreferencesProfile(path_.c_str(), fresh));
    EXPECT_EQ(fresh.colours[6], 0xFFFFFF);
}

TEST_F(PreferencesProfileTest, AClearedCurrencySymbolIsStoredAsOneBlank) {
    Preferences.CurrencySymbol = "";
    StoredWindowSettings saved;
    // The detail font comes after the currency symbol in Pref1. Were the symbol stored empty,
    // reading would stop there and this font would come back as its default.
    saved.detailFont = "11.Helv";
    ASSERT_TRUE(WritePreferencesProfile(path_.c_str(), saved));
    SetDefaultPreferences();
    StoredWindowSettings loaded;
    ASSERT_TRUE(ReadPreferencesProfile(path_.c_str(), loaded));
    EXPECT_EQ(Preferences.CurrencySymbol, String(" "));
    EXPECT_EQ(loaded.detailFont, String("11.Helv"));
}

TEST_F(PreferencesProfileTest, MissingOrRaggedKeysKeepTheDefaults) {
    // Low byte first, the pairs give 1 and 2 for x and y. The stray 3 must not become the low byte
    // of width.
    const std::uint8_t odd[5] = {1, 0, 2, 0, 3};  // two whole shorts and a stray byte
    WriteRaw("Pref3", odd, sizeof odd);
    StoredWindowSettings loaded;
    ASSERT_TRUE(ReadPreferencesProfile(path_.c_str(), loaded));
    EXPECT_EQ(loaded.x, 1);
    EXPECT_EQ(loaded.y, 2);
    EXPECT_EQ(loaded.width, 600);   // not a window of no size
    EXPECT_EQ(loaded.height, 480);
    EXPECT_EQ(Preferences.DateFormat, 4);
    EXPECT_EQ(CurrentFormatFile, String("UNTITLED.CFG"));  // no Pref1
    EXPECT_EQ(loaded.colours[0], 0x008000);                  // no Pref4
}

TEST_F(PreferencesProfileTest, AForeignFileReadsAsNoSettings) {
    {
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fputs("this is not a profile\n\x01\x02\x03", f);
        std::fclose(f);
    }
    StoredWindowSettings loaded;
    // The result is left unchecked on purpose of scope: whether the open fails or yields no
    // entries, what counts is that settings and Preferences stay as they were.
    ReadPreferencesProfile(path_.c_str(), loaded);
    EXPECT_EQ(loaded.width, 600);
    EXPECT_EQ(Preferences.DefaultReport, 2);
}

}  // namespace
