/*
 * Fills the global ProviderTable and ServiceLinks, saves them or hand-writes COST.INI, loads it
 * back and compares the tables or the raw bytes of the six keys. The fixture gives each test its
 * own current directory, because the file name is qualified against it. ClearCostTables resets
 * only the last indexes, so a text that a load did not replace still carries the tag of the latest
 * Fill, which is how loaded values are told from kept ones. The tests near the end cover the list
 * box selection and a COST.INI that cannot be opened.
 */
#include "engine/cost_tables.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/window_objects.h"
#include "kit/profile.h"
#include "kit/resources.h"
#include "kit/window/test_support.h"

namespace {

namespace fs = std::filesystem;

const String kApp = "Quorvant";

// Each test works in a fresh directory, where COST.INI is looked for.
class CostTablesTest : public ::testing::Test {
protected:
    // The tables start with texts in every slot but both last indexes at -1, so a test brings as
    // many providers and services into use as it needs by setting lastIndex alone.
    void SetUp() override {
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("cost_tables_test_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
        Fill("old");
        ClearCostTables();
    }
    void TearDown() override {
        fs::current_path(old_);
        fs::remove_all(dir_);
    }

    // Every text of both tables gets a distinct value with a tag.
    static void Fill(const std::string& tag) {
        // With tag "old", provider 3 is named "old provider 3" and its field 12 reads "old3.12",
        // so a text found in the wrong slot tells where it came from. Neither last index is
        // touched.
        for (int p = 0; p < kProviderCapacity; ++p) {
            ProviderTable.names[p] = String(tag + " provider " + std::to_string(p));
            for (int f = 0; f < kProviderFieldCount; ++f)
                ProviderTable.records[p].field[f] = String(tag + std::to_string(p) + "." + std::to_string(f));
        }
        for (int s = 0; s < kServiceLinkCapacity; ++s) {
            ServiceLinks.names[s] = String(tag + " service " + std::to_string(s));
            ServiceLinks.providerIndex[s] = static_cast<std::int16_t>(s % 10);
        }
    }

    // Puts bytes of any shape under one key and keeps the other keys. A failed ASSERT leaves only
    // WriteRaw itself: the calling test goes on, marked as failed.
    static void WriteRaw(const char* key, const std::vector<std::uint8_t>& bytes) {
        auto profile = OpenProfile(CostFileName());
        ASSERT_TRUE(profile);
        profile->Write(kApp, key, bytes.data(), bytes.size());
        ASSERT_TRUE(profile->Save());
    }
    static std::vector<std::uint8_t> ReadRaw(const char* key) {
        auto profile = OpenProfile(CostFileName());
        return profile ? profile->Query(kApp, key) : std::vector<std::uint8_t>{};
    }
    static long Size(const char* key) {
        auto profile = OpenProfile(CostFileName());
        return profile ? profile->ValueSize(kApp, key) : -2;
    }

    fs::path old_, dir_;
};

TEST_F(CostTablesTest, EveryFieldComesBack) {
    Fill("saved");
    ProviderTable.lastIndex = 9;
    ServiceLinks.lastIndex = 49;
    // 49 down to 0 goes past the ten providers: links are stored as plain 16-bit values and come
    // back unchanged, and the -1 below shows that the sign survives.
    for (int s = 0; s < kServiceLinkCapacity; ++s) ServiceLinks.providerIndex[s] = static_cast<std::int16_t>(49 - s);
    ServiceLinks.providerIndex[3] = -1;
    SaveCostFile();

    Fill("other");
    ClearCostTables();
    LoadCostFile();
    ASSERT_EQ(ProviderTable.lastIndex, 9);
    ASSERT_EQ(ServiceLinks.lastIndex, 49);
    for (int p = 0; p < kProviderCapacity; ++p) {
        EXPECT_EQ(ProviderTable.names[p], String("saved provider " + std::to_string(p)));
        for (int f = 0; f < kProviderFieldCount; ++f)
            EXPECT_EQ(ProviderTable.records[p].field[f], String("saved" + std::to_string(p) + "." + std::to_string(f)));
    }
    for (int s = 0; s < kServiceLinkCapacity; ++s) {
        EXPECT_EQ(ServiceLinks.names[s], String("saved service " + std::to_string(s)));
        EXPECT_EQ(ServiceLinks.providerIndex[s], s == 3 ? -1 : 49 - s);
    }
}

TEST_F(CostTablesTest, ValueLayouts) {
    // Pins the byte form of the file. Numbers are 16-bit with the low byte first, so 0x0102
    // becomes 02 01, and Ctypes and Cservs hold the last index, not the count: two services give
    // 1.
    ProviderTable.lastIndex = 0;
    ProviderTable.names[0] = "P";
    for (String& f : ProviderTable.records[0].field) f = ".";
    ProviderTable.records[0].field[0] = "9.95";
    ServiceLinks.lastIndex = 1;
    ServiceLinks.names[0] = "A";
    ServiceLinks.names[1] = "BC";
    ServiceLinks.providerIndex[0] = 0;
    ServiceLinks.providerIndex[1] = 0x0102;
    SaveCostFile();

    EXPECT_EQ(ReadRaw("Ctypes"), (std::vector<std::uint8_t>{0x00, 0x00}));
    EXPECT_EQ(ReadRaw("Ctype"), (std::vector<std::uint8_t>{'P', 0}));
    // Each text ends in one zero byte: five bytes for "9.95" and two for each of the 66
    // placeholders, 137 in all.
    std::vector<std::uint8_t> data = {'9', '.', '9', '5', 0};
    for (int f = 1; f < kProviderFieldCount; ++f) data.insert(data.end(), {'.', 0});
    EXPECT_EQ(ReadRaw("CtypeData"), data);
    EXPECT_EQ(ReadRaw("Cservs"), (std::vector<std::uint8_t>{0x01, 0x00}));
    EXPECT_EQ(ReadRaw("Cserv"), (std::vector<std::uint8_t>{'A', 0, 'B', 'C', 0}));
    EXPECT_EQ(ReadRaw("Cservtype"), (std::vector<std::uint8_t>{0x00, 0x00, 0x02, 0x01}));
    EXPECT_EQ(fs::path(CostFileName().Std()).filename(), "COST.INI");
    EXPECT_TRUE(fs::exists(dir_ / "COST.INI"));
}

TEST_F(CostTablesTest, EmptyTablesKeepTheOldLists) {
    ProviderTable.lastIndex = 1;
    ServiceLinks.lastIndex = 0;
    SaveCostFile();
    const auto names = ReadRaw("Ctype");
    const auto services = ReadRaw("Cserv");
    // Saving empty tables writes -1, FF FF, to both index keys and leaves the name lists of the
    // earlier save in the file. A load therefore has to go by the index keys, not by the presence
    // of a list.
    ClearCostTables();
    SaveCostFile();
    EXPECT_EQ(ReadRaw("Ctypes"), (std::vector<std::uint8_t>{0xFF, 0xFF}));
    EXPECT_EQ(ReadRaw("Cservs"), (std::vector<std::uint8_t>{0xFF, 0xFF}));
    EXPECT_EQ(ReadRaw("Ctype"), names);
    EXPECT_EQ(ReadRaw("Cserv"), services);
    EXPECT_GT(Size("Cservtype"), 0);

    Fill("memory");
    LoadCostFile();  // no names or records are read
    EXPECT_EQ(ProviderTable.lastIndex, -1);
    EXPECT_EQ(ServiceLinks.lastIndex, -1);
    EXPECT_EQ(ProviderTable.names[0], "memory provider 0");
    EXPECT_EQ(ServiceProviderIndex, "");
}

TEST_F(CostTablesTest, AnEmptyNameEndsItsListOnLoad) {
    ProviderTable.lastIndex = 2;
    // The saved list is "old provider 0", an empty text, "old provider 2". As a zero byte ends
    // each text, the empty one looks like the end of the list and the third name is not reached.
    ProviderTable.names[1] = "";
    SaveCostFile();
    Fill("memory");
    ClearCostTables();
    LoadCostFile();
    // The last index comes from Ctypes and the fields from CtypeData, so neither is cut short with
    // the names: slot 2 gets its old fields beside a name from memory.
    EXPECT_EQ(ProviderTable.lastIndex, 2);
    EXPECT_EQ(ProviderTable.names[0], "old provider 0");
    EXPECT_EQ(ProviderTable.names[1], "memory provider 1");  // kept: the list stopped
    EXPECT_EQ(ProviderTable.names[2], "memory provider 2");
    EXPECT_EQ(ProviderTable.records[2].field[66], "old2.66");
}

TEST_F(CostTablesTest, MismatchedServiceProvidersAreIgnored) {
    ServiceLinks.lastIndex = 2;
    SaveCostFile();
    // Three services need six bytes and these are four. The zeros set next make a partial load
    // visible, because it would put 1 into the first two entries.
    WriteRaw("Cservtype", {1, 0, 1, 0});  // two values for three services
    for (std::int16_t& p : ServiceLinks.providerIndex) p = 0;
    ClearCostTables();
    LoadCostFile();
    EXPECT_EQ(ServiceLinks.lastIndex, 2);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(ServiceLinks.providerIndex[s], 0);
}

TEST_F(CostTablesTest, CountsBeyondTheCapacitiesAreClamped) {
    // Raw index values and the last indexes expected from them. Too large a value is cut to the
    // last slot and a negative one becomes -1; a value that is not two bytes long is not used, so
    // the -1 from ClearCostTables stays.
    struct Case {
        std::vector<std::uint8_t> ctypes, cservs;
        std::int16_t providers, services;
    } cases[] = {
        {{0x0A, 0x00}, {0x32, 0x00}, 9, 49},   // 10 and 50
        {{0xFF, 0x7F}, {0x00, 0x80}, 9, -1},   // 32767 and -32768
        {{0xF0, 0xFF}, {0xFE, 0xFF}, -1, -1},  // -16 and -2
        {{0x01}, {0x01, 0x00, 0x00}, -1, -1},  // wrong sizes: the values stay
    };
    for (const Case& c : cases) {
        // Long lists: more texts than the tables hold.
        std::vector<std::uint8_t> many;
        for (int i = 0; i < 1000; ++i) many.insert(many.end(), {'x', static_cast<std::uint8_t>('0' + i % 10), 0});
        WriteRaw("Ctypes", c.ctypes);
        WriteRaw("Cservs", c.cservs);
        WriteRaw("Ctype", many);
        WriteRaw("CtypeData", many);
        WriteRaw("Cserv", many);
        // 100 bytes are exactly the 50 links that 50 services need; another size would be ignored.
        WriteRaw("Cservtype", std::vector<std::uint8_t>(100, 1));
        ClearCostTables();
        LoadCostFile();
        EXPECT_EQ(ProviderTable.lastIndex, c.providers);
        EXPECT_EQ(ServiceLinks.lastIndex, c.services);
        if (c.providers == 9) {
            EXPECT_EQ(ProviderTable.names[9], "x9");
        }
        if (c.services == 49) {
            EXPECT_EQ(ServiceLinks.names[49], "x9");
            EXPECT_EQ(ServiceLinks.providerIndex[49], 0x0101);
        }
        SaveCostFile();  // and writes no more than it holds
        EXPECT_LE(Size("Cservtype"), 100);
    }
}

TEST_F(CostTablesTest, DamagedFilesNeverCrash) {
    // The fixed seed makes a failing round come back with the same bytes.
    std::mt19937 random(1234);
    const char* keys[] = {"Ctypes", "Ctype", "CtypeData", "Cservs", "Cserv", "Cservtype"};
    for (int round = 0; round < 200; ++round) {
        // Random values under the right keys ...
        {
            auto profile = OpenProfile(CostFileName());
            ASSERT_TRUE(profile);
            for (const char* key : keys) {
                // Every fourth round keeps the values to 0..2 bytes, which often gives the index
                // keys their valid size of two, so that counts get through to the reading of the
                // lists. The other rounds go up to 399 bytes.
                std::vector<std::uint8_t> bytes(random() % (round % 4 == 0 ? 3 : 400));
                // Even rounds use the bytes 0..3, which gives many terminators and small numbers;
                // odd rounds use all 256.
                for (auto& b : bytes) b = static_cast<std::uint8_t>(random() % (round % 2 ? 256 : 4));
                profile->Write(kApp, key, bytes.data(), bytes.size());
            }
            ASSERT_TRUE(profile->Save());
        }
        ClearCostTables();
        LoadCostFile();
        EXPECT_GE(ProviderTable.lastIndex, -1);
        EXPECT_LE(ProviderTable.lastIndex, 9);
        EXPECT_GE(ServiceLinks.lastIndex, -1);
        EXPECT_LE(ServiceLinks.lastIndex, 49);
        SetupDefaultCosts();
        BuildServiceProviderIndex();
    }
    // ... and a file of random bytes.
    for (int round = 0; round < 50; ++round) {
        std::ofstream out(dir_ / "COST.INI", std::ios::binary | std::ios::trunc);
        for (int i = random() % 5000; i > 0; --i) out.put(static_cast<char>(random()));
        out.close();
        ClearCostTables();
        LoadCostFile();
        EXPECT_LE(ProviderTable.lastIndex, 9);
        EXPECT_LE(ServiceLinks.lastIndex, 49);
    }
}

TEST_F(CostTablesTest, NoFileOrAnEmptyOneGivesTheDefaults) {
    // The load builds ServiceProviderIndex while the tables are still empty. For the default
    // service to appear in it, BuildServiceProviderIndex has to run again after SetupDefaultCosts.
    LoadCostFile();
    SetupDefaultCosts();
    EXPECT_EQ(ProviderTable.lastIndex, 0);
    EXPECT_EQ(ServiceProviderIndex, "");  // built before the defaults came

    ClearCostTables();
    SaveCostFile();  // a COST.INI without providers and services
    ProviderTable.names[0] = "x";
    LoadCostFile();
    SetupDefaultCosts();
    EXPECT_EQ(ProviderTable.lastIndex, 0);
    EXPECT_EQ(ProviderTable.names[0], "Internet Provider");
}

TEST_F(CostTablesTest, DefaultProviderAndService) {
    SetupDefaultCosts();
    ASSERT_EQ(ProviderTable.lastIndex, 0);
    const String* f = ProviderTable.records[0].field;
    // Charge and free hours, then rate period 0 in fields 2 to 9: on for weekdays, Saturday and
    // Sunday, the whole day, .05 per 60 seconds, free hours applied.
    const char* expected[10] = {"9.95", "3", "1", "1", "1", "00:00:00", "23:59:59", ".05", "60", "1"};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(f[i], expected[i]) << i;
    // Rate periods 1 to 7 stay unused; their last field is 2 + 8 * 7 + 7 = 65.
    for (int i = 10; i <= 65; ++i) EXPECT_EQ(f[i], ".") << i;
    EXPECT_EQ(f[66], "1");
    EXPECT_EQ(ServiceLinks.lastIndex, 0);
    EXPECT_EQ(ServiceLinks.names[0], "Service name from report");
    EXPECT_EQ(ServiceLinks.providerIndex[0], 0);

    // Not when either table holds something.
    ClearCostTables();
    ServiceLinks.lastIndex = 0;
    ProviderTable.names[0] = "kept";
    SetupDefaultCosts();
    EXPECT_EQ(ProviderTable.lastIndex, -1);
    EXPECT_EQ(ProviderTable.names[0], "kept");
}

TEST_F(CostTablesTest, ServiceProviderIndex) {
    ServiceLinks.lastIndex = 2;
    ServiceLinks.names[0] = "MAIL";
    ServiceLinks.providerIndex[0] = 0;
    // Trailing blanks go and leading ones stay. No separator follows an entry: the fixed two
    // digits of the provider mark its end.
    ServiceLinks.names[1] = "NEWS  ";
    ServiceLinks.providerIndex[1] = 1;
    ServiceLinks.names[2] = " Web x";
    ServiceLinks.providerIndex[2] = 9;
    BuildServiceProviderIndex();
    EXPECT_EQ(ServiceProviderIndex, "MAIL,00NEWS,01 Web x,09");
    ServiceLinks.lastIndex = -1;
    BuildServiceProviderIndex();
    EXPECT_FALSE(ServiceProviderIndex.IsNull());
    EXPECT_EQ(ServiceProviderIndex, "");
}

TEST_F(CostTablesTest, StoredFieldsGetThePlaceholder) {
    // Only providers 0 and 1 are in use, so index 2 is refused although the table has room for
    // ten.
    ProviderTable.lastIndex = 1;
    struct Case {
        std::int16_t provider, field;
        const char* text;
        bool stored;
        const char* held;
    } cases[] = {
        {0, 0, "12.50", true, "12.50"},
        {1, 66, "", true, "."},
        {2, 0, "x", false, nullptr},   // beyond the last provider
        {-1, 0, "x", false, nullptr},
        {0, 67, "x", false, nullptr},
        {0, -1, "x", false, nullptr},
    };
    for (const Case& c : cases) {
        StoreProviderRecordField(c.provider, c.field, c.text);
        if (c.stored) {
            EXPECT_EQ(ProviderTable.records[c.provider].field[c.field], c.held);
        }
    }
    StoreProviderRecordField(0, 1, String());  // the null text too
    EXPECT_EQ(ProviderTable.records[0].field[1], ".");
    EXPECT_EQ(ProviderTable.records[2].field[0], "old2.0");
    EXPECT_EQ(ProviderTable.names[0], "old provider 0");
}

// A stand-in for the providers page, in a module of its own so that the
// program's resources are never replaced.
constexpr int kTestModule = 51;
MRESULT PageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return GuiDefFrameProc(window, message, mp1, mp2, WinDefDlgProc);
}
const ControlResource kPageControls[] = {{WC_LISTBOX, 3050, "", 5, 5, 90, 60, WS_VISIBLE}};
const DialogResource kPages[] = {{3049, "Providers", 0, 0, 100, 70, 0, 0, nullptr, kPageControls, 1}};

TEST_F(CostTablesTest, ChangesGoToTheProviderSelectedOnTheProvidersPage) {
    // GUI first, then the dialog under the module that Set names, then Load; the list box is bound
    // only after its page has been loaded.
    kit::test::EnsureGui();
    GuiRegisterDialogs(kPages, 1, kTestModule);
    ProvidersPage.Set(kTestModule, 3049, "Dialog", PageProc);
    ASSERT_NE(ProvidersPage.Load(GuiDesktopWindow()), 0);
    _WINDOW list;
    list.Set(ProvidersPage, 3050);
    ProviderTable.lastIndex = 2;
    for (int p = 0; p <= 2; ++p) list.InsertItem(ProviderTable.names[p]);

    SetProviderRecordField(5, "none selected");
    for (int p = 0; p <= 2; ++p) EXPECT_EQ(ProviderTable.records[p].field[5], String("old" + std::to_string(p) + ".5"));

    // The selected value is the provider index itself: 1 changes records[1], 2 changes records[2].
    list.SetProperty(KIT_PROP_SELECTED, 1);
    SetProviderRecordField(5, "");
    SetProviderRecordField(66, "15");
    EXPECT_EQ(ProviderTable.records[1].field[5], ".");
    EXPECT_EQ(ProviderTable.records[1].field[66], "15");
    list.SetProperty(KIT_PROP_SELECTED, 2);
    SetProviderRecordField(5, ".07");
    EXPECT_EQ(ProviderTable.records[2].field[5], ".07");
    EXPECT_EQ(ProviderTable.records[0].field[5], "old0.5");
    // ProvidersPage is a global, and the next test needs it unloaded.
    ProvidersPage.Unload();
}

TEST_F(CostTablesTest, SelectedProviderNeedsTheProvidersPage) {
    // Provider 0 is in use, so only the missing page can hold the change back; a missing selection
    // must not be taken for index 0.
    ProviderTable.lastIndex = 0;
    SetProviderRecordField(3, "changed");  // the page is not shown: nothing
    EXPECT_EQ(ProviderTable.records[0].field[3], "old0.3");
}

TEST_F(CostTablesTest, UnreadableProfileIsSilent) {
    // Neither the save nor the load can use a directory as its file; both must return without an
    // exception and leave the last index at -1.
    fs::create_directories(dir_ / "COST.INI");  // a directory in its place
    ProviderTable.lastIndex = 0;
    SaveCostFile();
    ClearCostTables();
    LoadCostFile();
    EXPECT_EQ(ProviderTable.lastIndex, -1);
}

}  // namespace
