/*
 * Checks profiles against real files in a temporary directory made anew for each test. Many tests
 * write in an inner block, whose end destroys the Profile and so saves it, and then open the path
 * again to see what reached the disk. Damage is made by writing raw bytes to the file. The list of
 * files set aside belongs to the whole process, so tests that count its entries empty it first.
 */
#include "kit/profile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

// Gives each test its own directory and a profile path in it; the profile file itself does not
// exist until a test makes it.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array.
        char name[] = "/tmp/profile_test-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
        path_ = String(dir_ + "/COST.INI");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Bytes() {
        std::ifstream in(path_.Std(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void SetBytes(const std::string& bytes) { std::ofstream(path_.Std(), std::ios::binary) << bytes; }
    // Counts everything in the directory, which shows whether a save left a temporary file behind.
    // Subdirectories count as one and are not entered.
    int Entries() {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) {
            (void)e;
            ++n;
        }
        return n;
    }
    std::string dir_;
    String path_;
};

}  // namespace

TEST_F(ProfileTest, ValuesSurviveCloseAndOpen) {
    const std::int16_t last = -1;
    const std::int16_t links[3] = {0, 2, -1};
    {
        auto p = OpenProfile(path_);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->ValueSize("Quorvant", "Ctypes"), -1);
        EXPECT_TRUE(p->Write("Quorvant", "Ctypes", &last, sizeof last));
        EXPECT_TRUE(WriteProfileArray(*p, "Quorvant", "Cservtype", links, 2, 3));
        const String names[] = {"Local", ".", "Long distance"};
        EXPECT_TRUE(WriteProfileStrings(*p, "Quorvant", "Ctype", names, 3));
        // Same key under another application, with zero bytes in the value: neither may disturb
        // the entry written first.
        EXPECT_TRUE(p->Write("Other", "Ctypes", "\0\0\xff", 3));
        CloseProfile(p);
        EXPECT_FALSE(p);
    }
    EXPECT_EQ(Entries(), 1);  // no temporary file left behind
    auto p = OpenProfile(path_);
    ASSERT_TRUE(p);
    EXPECT_EQ(ProfileValueSize(*p, "Quorvant", "Ctypes"), 2);
    EXPECT_EQ(p->Query("Quorvant", "Ctypes"), (std::vector<std::uint8_t>{0xff, 0xff}));
    // Each text takes its length and one zero byte: "Local" 6, "." 2, "Long distance" 14.
    EXPECT_EQ(p->ValueSize("Quorvant", "Ctype"), 6 + 2 + 14);
    EXPECT_EQ(p->Query("Other", "Ctypes"), (std::vector<std::uint8_t>{0, 0, 0xff}));
    std::int16_t read[3] = {};
    EXPECT_TRUE(ReadProfileArray(*p, "Quorvant", "Cservtype", read, 2, 3));
    EXPECT_EQ(read[1], 2);
    EXPECT_EQ(read[2], -1);
    String names[4];
    // Room for four but three stored: the result is the number found, not the room given.
    EXPECT_EQ(ReadProfileStrings(*p, "Quorvant", "Ctype", names, 4), 3);
    EXPECT_EQ(names[2], "Long distance");
    EXPECT_TRUE(p->Remove("Other", "Ctypes"));
    // The second removal finds nothing and says so.
    EXPECT_FALSE(p->Remove("Other", "Ctypes"));
    EXPECT_TRUE(p->Save());
    EXPECT_EQ(OpenProfile(path_)->ValueSize("Other", "Ctypes"), -1);
}

TEST_F(ProfileTest, TextListsStopAtTheFirstEmptyTextOrTheEnd) {
    auto p = OpenProfile(path_);
    ASSERT_TRUE(p);
    const char stored[] = "a\0b\0\0c\0";
    // Leaves out the zero the compiler adds, so seven bytes are stored: a, 0, b, 0, 0, c, 0.
    // Reading stops at the empty text at offset 4 and never reaches c.
    p->Write("App", "List", stored, sizeof stored - 1);
    p->Write("App", "NoEnd", "x\0yz", 4);
    String out[5] = {"keep", "keep", "keep", "keep", "keep"};
    EXPECT_EQ(p->ReadStrings("App", "List", out, 5), 2);
    EXPECT_EQ(out[1], "b");
    EXPECT_EQ(out[2], "keep");
    // The room given limits the result too, though a second text is there.
    EXPECT_EQ(p->ReadStrings("App", "List", out, 1), 1);
    EXPECT_EQ(p->ReadStrings("App", "NoEnd", out, 5), 2);
    EXPECT_EQ(out[1], "yz");
    EXPECT_EQ(p->ReadStrings("App", "Missing", out, 5), 0);
}

TEST_F(ProfileTest, CountZeroWritesNothingAndArraysNeedTheExactSize) {
    auto p = OpenProfile(path_);
    ASSERT_TRUE(p);
    const String old[] = {"old"};
    p->WriteStrings("App", "List", old, 1);
    // A null pointer is accepted here because a count of zero returns before the pointer is looked
    // at.
    EXPECT_TRUE(p->WriteStrings("App", "List", nullptr, 0));
    EXPECT_EQ(p->ValueSize("App", "List"), 4);
    const std::int32_t values[2] = {7, 8};
    p->WriteArray("App", "Arr", values, 4, 2);
    EXPECT_TRUE(p->WriteArray("App", "Arr", values, 4, 0));
    EXPECT_EQ(p->ValueSize("App", "Arr"), 8);
    std::int32_t three[3] = {1, 1, 1};
    // Three items of 4 bytes ask for 12, but 8 are stored; the array must come back unchanged.
    EXPECT_FALSE(p->ReadArray("App", "Arr", three, 4, 3));
    EXPECT_EQ(three[0], 1);
    std::int16_t four[4] = {};
    EXPECT_TRUE(p->ReadArray("App", "Arr", four, 2, 4));  // only the size counts
    EXPECT_FALSE(p->ReadArray("App", "Missing", four, 2, 4));
}

TEST_F(ProfileTest, DamagedFilesReadAsEmpty) {
    {
        auto p = OpenProfile(path_);
        const String names[] = {"one", "two"};
        p->WriteStrings("App", "Key", names, 2);
    }
    const std::string good = Bytes();
    ASSERT_GT(good.size(), 20u);
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(1234);
    // In order: empty, magic alone, a foreign text file, last byte cut off, cut to 14 bytes (below
    // the minimum of 16), and one byte too many, which shifts the checksum.
    std::vector<std::string> damaged = {"", "QVPROFL1", "[Quorvant]\nCtypes=0\n", good.substr(0, good.size() - 1),
                                        good.substr(0, 14), good + "x"};
    // One bit is flipped at each position in turn, so magic, count, lengths, contents and checksum
    // are all hit.
    for (std::size_t i = 0; i < good.size(); ++i) {
        std::string flipped = good;
        flipped[i] = static_cast<char>(flipped[i] ^ 0x40);
        damaged.push_back(flipped);
    }
    for (int n = 0; n < 50; ++n) {
        std::string noise(random() % 200, '\0');
        for (char& c : noise) c = static_cast<char>(random());
        damaged.push_back(noise);
        // With the right magic in front, the noise gets past the first comparison to the length
        // and checksum tests.
        damaged.push_back("QVPROFL1" + noise);
    }
    TakeProfilesSetAside();
    for (const std::string& bytes : damaged) {
        SetBytes(bytes);
        auto p = OpenProfile(path_);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->ValueSize("App", "Key"), -1);
        // Kept aside whole, never to be saved over; an empty file holds
        // nothing to keep.
        const std::vector<ProfileSetAside> kept = TakeProfilesSetAside();
        if (bytes.empty()) {
            EXPECT_TRUE(kept.empty());
            continue;
        }
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].path, path_);
        EXPECT_EQ(kept[0].keptAs, path_ + ".damaged");
        std::ifstream in(kept[0].keptAs.Std(), std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), bytes);
        // Frees the name, so that the next round is set aside as ".damaged" again and not under a
        // numbered name.
        std::filesystem::remove(kept[0].keptAs.Std());
    }
    // Saving after a damaged file gives a sound one, the damaged one beside it.
    SetBytes("garbage");
    {
        auto p = OpenProfile(path_);
        p->Write("App", "Key", "v", 1);
    }
    EXPECT_EQ(OpenProfile(path_)->ValueSize("App", "Key"), 1);
    EXPECT_TRUE(std::filesystem::exists(path_.Std() + ".damaged"));
    // Only the garbage file was noted; the open two lines up found a sound file and added nothing.
    EXPECT_EQ(TakeProfilesSetAside().size(), 1u);  // told once
    EXPECT_TRUE(TakeProfilesSetAside().empty());
}

TEST_F(ProfileTest, ATruncatedProfileIsKeptAsideAndNotOverwritten) {
    {
        auto p = OpenProfile(path_);
        const String names[] = {"jürgen", "€uro"};
        p->WriteStrings("Sentrel", "Opt5", names, 2);
    }
    const std::string good = Bytes();
    // Half of a good file still begins with the right magic, as after a write that broke off.
    SetBytes(good.substr(0, good.size() / 2));
    TakeProfilesSetAside();
    {
        auto p = OpenProfile(path_);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->ValueSize("Sentrel", "Opt5"), -1);
        // Makes the profile save on closing, which is when the damaged file would be lost had it
        // stayed at path_.
        p->Write("Sentrel", "Opt1", "\1\0", 2);
    }
    std::ifstream in(path_.Std() + ".damaged", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
              good.substr(0, good.size() / 2));
    EXPECT_EQ(OpenProfile(path_)->ValueSize("Sentrel", "Opt1"), 2);
    EXPECT_EQ(TakeProfilesSetAside().size(), 1u);
}

TEST_F(ProfileTest, ADamagedProfileThatCannotBeMovedAsideIsNotOpened) {
    // As a folder that cannot be written would: every free name is taken.
    SetBytes("garbage");
    // Takes ".damaged" and then ".damaged-2" to ".damaged-100", leaving no name to move the file
    // to.
    for (int n = 1; n <= 100; ++n)
        std::ofstream(path_.Std() + ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n))) << n;
    EXPECT_FALSE(OpenProfile(path_));
    EXPECT_EQ(Bytes(), "garbage");
}

TEST_F(ProfileTest, AFailedSaveKeepsTheOldFile) {
    {
        auto p = OpenProfile(path_);
        p->Write("App", "Key", "old", 3);
    }
    const std::string before = Bytes();
    auto p = OpenProfile(path_);
    // The new file needs 134 bytes: 12 for magic and count, 7 each for the two names, 104 for the
    // value and 4 for the checksum. That is over the limit of 64 set below.
    p->Write("App", "Key", std::string(100, 'n').data(), 100);
    // A file size limit makes the write fail, as a full disk would.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Going over the limit raises SIGXFSZ, which ends the process by default; ignored, it lets
    // write fail with an error instead.
    signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved_ok = p->Save();
    // Lifted before any expectation runs, so the limit affects nothing but the save.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(Entries(), 1);
    // The failed save kept the change pending, so the same Profile can save it once there is room.
    EXPECT_TRUE(p->Save());
    EXPECT_EQ(OpenProfile(path_)->ValueSize("App", "Key"), 100);
}

TEST_F(ProfileTest, UnusablePaths) {
    EXPECT_FALSE(OpenProfile(String(dir_)));
    EXPECT_FALSE(OpenProfile(String()));
    // Opening succeeds because a missing folder looks like a missing file; only saving shows that
    // nothing can be created there.
    auto p = OpenProfile(String(dir_ + "/missing/dir/x.ini"));
    ASSERT_TRUE(p);
    p->Write("App", "Key", "v", 1);
    EXPECT_FALSE(p->Save());
    EXPECT_FALSE(p->Write("", "Key", "v", 1));
}

TEST_F(ProfileTest, AProfileKeptElsewhereThroughALinkIsSavedThere) {
    const std::string kept = dir_ + "/Einstellungen für €";
    std::filesystem::create_directory(kept);
    {
        auto p = OpenProfile(String(kept + "/COST.INI"));
        p->Write("Quorvant", "Ctypes", "\1\0", 2);
    }
    std::filesystem::create_symlink(kept + "/COST.INI", path_.Std());
    {
        auto p = OpenProfile(path_);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->ValueSize("Quorvant", "Ctypes"), 2);
        p->Write("Quorvant", "Cservs", "\2\0", 2);
    }
    // Replacing path_ itself would have put a plain file where the link was and left the real
    // profile with its old contents.
    EXPECT_TRUE(std::filesystem::is_symlink(path_.Std()));
    EXPECT_EQ(OpenProfile(String(kept + "/COST.INI"))->ValueSize("Quorvant", "Cservs"), 2);
    EXPECT_EQ(Entries(), 2);  // the link and the folder, nothing left beside them
}
