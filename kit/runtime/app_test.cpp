/*
 * Checks the application record, the command line, the string table and the layering of file
 * messages over built-in ones. These live in process-wide state that outlasts a test, so the
 * message tests use a fixture that writes a file into its own temporary directory and unloads it
 * afterwards.
 */
#include "kit/app.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "kit/files.h"

namespace {

class MessageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array.
        char name[] = "/tmp/app_test-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
    }
    void TearDown() override {
        // Loading a file that does not exist empties the file messages, so the next test does not
        // see this one's. Built-in messages stay registered.
        GuiSetMsgFile(String(dir_ + "/none"));
        std::filesystem::remove_all(dir_);
    }
    String Write(const std::string& bytes) {
        const std::string path = dir_ + "/TEST.MSG";
        // The temporary stream is closed at the end of the statement, so the bytes are in the file
        // before its path is returned. Binary mode keeps the line ends as given.
        std::ofstream(path, std::ios::binary) << bytes;
        return String(path);
    }
    std::string dir_;
};

}  // namespace

TEST(App, InitAndCommandLine) {
    GuiInitApp("QUORVANT", "Quorvant");
    const _APPINFO& info = GuiAppInfo();
    EXPECT_EQ(info.moduleName, "QUORVANT");
    EXPECT_EQ(info.title, "Quorvant");
    EXPECT_EQ(info.helpFileName, "QUORVANT.hlp");
    EXPECT_EQ(info.messageFileName, ProgramDirectory() + "QUORVANT.msg");
    EXPECT_EQ(info.processId, static_cast<long>(getpid()));
    EXPECT_EQ(info.exitCode, 0);

    char program[] = "quorvant";
    char file[] = "home.cfg";
    char* argv[] = {program, file, nullptr};
    GuiSaveCmdLine(2, argv);
    EXPECT_EQ(GuiCmdLineCnt(), 2);
    EXPECT_EQ(GuiCmdLineArg(1), "home.cfg");
    // 2 is the first index past the end.
    EXPECT_TRUE(GuiCmdLineArg(2).IsNull());
    EXPECT_TRUE(GuiCmdLineArg(-1).IsNull());
}

TEST(App, StringTables) {
    static const StringTableEntry table[] = {{1002, "Save Changes"}, {1004, "Quorvant"}};
    GuiRegisterStringTable(table, 2);
    EXPECT_EQ(GuiStrTable(1002), "Save Changes");
    EXPECT_EQ(GuiStrTable(1004, 0), "Quorvant");
    EXPECT_TRUE(GuiStrTable(1).IsNull());
}

TEST_F(MessageFileTest, ParsesNumberedMessages) {
    // Covers text that starts on the line after its number, text over two lines with a blank line
    // and a comment behind it, a type letter without spaces, an empty message, a missing type
    // letter and a last line without a line end.
    const String path = Write(
        "# comment line\r\n"
        "1:\r\n"
        "Q: Save the changes?\r\n"
        "3: E: Could not open\r\n"
        "the file.\r\n"
        "\r\n"
        "# a comment inside\r\n"
        "8:W:Warning text\n"
        "12:\n"
        "20: Plain text without a type\n"
        "30:\n"
        "I: Last one");
    EXPECT_EQ(GuiSetMsgFile(path), 0);
    EXPECT_EQ(GuiMessageText(1), "Save the changes?");
    EXPECT_EQ(GuiMessageText(3), "Could not open\nthe file.");
    EXPECT_EQ(GuiMessageText(8), "Warning text");
    EXPECT_EQ(GuiMessageText(12), "");
    EXPECT_EQ(GuiMessageText(20), "Plain text without a type");
    EXPECT_EQ(GuiMessageText(30), "Last one");
    EXPECT_TRUE(GuiMessageText(2).IsNull());
}

TEST_F(MessageFileTest, BuiltInMessagesFillTheGaps) {
    static const StringTableEntry builtIn[] = {{1, "Built-in one"}, {5, "Built-in five"}};
    GuiRegisterMessages(builtIn, 2);
    // The failed load is reported, yet the built-in text still answers.
    EXPECT_NE(GuiSetMsgFile(String(dir_ + "/missing.msg")), 0);
    EXPECT_EQ(GuiMessageText(1), "Built-in one");
    GuiSetMsgFile(Write("1:\nFrom the file\n"));
    EXPECT_EQ(GuiMessageText(1), "From the file");
    // The file has no number 5, so the lookup falls through to the built-in layer.
    EXPECT_EQ(GuiMessageText(5), "Built-in five");
}

TEST_F(MessageFileTest, BinaryFilesDoNotCrash) {
    std::string bytes;
    // 7919 is odd, so each run of 256 bytes contains every byte value once, zero and line ends
    // included.
    for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7919) % 256);
    // The twenty-digit number would overflow if MessageStart did not stop accumulating.
    EXPECT_EQ(GuiSetMsgFile(Write(bytes + "\n99999999999999999999:x\n")), 0);
    (void)GuiMessageText(1);
    SUCCEED();
}
