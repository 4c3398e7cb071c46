// The format in use survives every run of the format-file list: after Save
// As into another folder, after a Save As that fails, next to a file whose
// name begins with its own, and while a run reads other formats' logs.
#include <gtest/gtest.h>

#include <QWidget>
#include <QtTest/QTest>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_test_fixture.h"
#include "app/format_file_commands.h"
#include "app/format_file_list.h"
#include "app/main_window.h"
#include "app/resource_ids.h"
#include "engine/event_table.h"
#include "engine/format_file.h"
#include "engine/format_file_stats.h"
#include "engine/report_format.h"
#include "engine/window_objects.h"
#include "kit/components.h"
#include "kit/files.h"
#include "kit/test_driver.h"
#include "kit/test_hook.h"
#include "kit/window/test_support.h"

namespace {

namespace fs = std::filesystem;
using app_test::FieldText;
using app_test::KitThreads;
using app_test::Property;
using app_test::ReadFile;
using app_test::ReportsComplete;
using app_test::WaitUntil;
using app_test::WriteFile;

_WINDOW& Container() {
    static _WINDOW container;
    container.Set(FormatFilesPage, ids::kFormatFileList);
    return container;
}

// The record whose name is exactly name (nullptr: none).
RECORDCORE* ListedRecord(const std::string& name) {
    for (RECORDCORE* record = CnrFirstRecord(Container()); record != nullptr;
         record = CnrNextRecord(Container(), record))
        if (record->pszText == String(name)) return record;
    return nullptr;
}

// The demo format under another description.
std::string DemoFormatDescribedAs(const std::string& description, const std::string& log = "TERMLINK.LOG") {
    std::string text = ReadFile(app_test::kSource / "demo" / "TERMLINK.CFG");
    text.replace(text.find("TermLink/2 session log"), 22, description);
    text.replace(text.find("TERMLINK.LOG"), 12, log);
    return text;
}

class FormatKeptTest : public app_test::AppFixture {
protected:
    FormatKeptTest() : AppFixture("qv-kept-") {}

    // Enter on a record of the list, then the reports.
    void OpenListed(const std::string& name) {
        RECORDCORE* record = ListedRecord(name);
        ASSERT_NE(record, nullptr) << name;
        QWidget* list = kit::test::WidgetOf(Container());
        ASSERT_NE(list, nullptr);
        CnrSetEmphasis(Container(), record, CRA_CURSORED, true);
        CnrSetEmphasis(Container(), record, CRA_SELECTED, true);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_TRUE(WaitUntil(ReportsComplete));
        ASSERT_TRUE(WaitUntil([] { return KitThreads() <= 1; }));
        kit::test::ProcessEvents();
    }

    // A menu command, then the run of the list it starts (when it does) and
    // every read.
    void Choose(int command, bool listRuns = false) {
        const int runs = FormatFileListRuns;
        ASSERT_TRUE(kit::test::ChooseMenuItem(MainWindow, command)) << kit::test::DriverError().Std();
        if (listRuns) {
            ASSERT_TRUE(WaitUntil([runs] { return FormatFileListRuns > runs; }));
        }
        ASSERT_TRUE(WaitUntil([] { return KitThreads() <= 1; }));
        kit::test::ProcessEvents();
    }
};

TEST_F(FormatKeptTest, SaveAsIntoAnotherFolderThenSaveWritesTheFormatOnScreen) {
    Start();
    OpenListed("TERMLINK");
    const std::string shown = ReadFile("TERMLINK.CFG");
    const fs::path other = dir_ / "jürgen €";
    fs::create_directory(other);
    const fs::path out = other / "OUT.CFG";

    hook_.AnswerNextFileDialog(String(out.string()));
    Choose(ids::kMenuSaveAs, true);
    EXPECT_TRUE(hook_.Boxes().empty());
    EXPECT_EQ(ReadFile(out), shown);
    EXPECT_EQ(CurrentFormatFile, String(out.string()));
    EXPECT_EQ(FieldText(ids::kFileNameField), String("OUT"));
    EXPECT_EQ(ReportFormat.logdescrip, String("TermLink/2 session log"));
    // The refreshed list read the demo's log for its record; the format in
    // use has its own log back in the tables.
    EXPECT_EQ(CnrRecordCount(Container()), 1);
    EXPECT_GT(EventTable.lastIndex, 100);

    ASSERT_EQ(Property(MainWindow, ids::kMenuSave, KIT_PROP_ENABLED), 1);
    Choose(ids::kMenuSave);
    EXPECT_TRUE(hook_.Boxes().empty());
    EXPECT_EQ(ReadFile(out), shown);
}

// Saved in another folder under the name of a listed file: that record is
// not the format in use, and gets neither the mark nor its statistics.
TEST_F(FormatKeptTest, AFormatSavedElsewhereUnderAListedNameIsNotThatRecord) {
    Start();
    OpenListed("TERMLINK");
    fs::create_directory(dir_ / "elsewhere");
    const String out((dir_ / "elsewhere" / "TERMLINK.CFG").string());
    hook_.AnswerNextFileDialog(out);
    Choose(ids::kMenuSaveAs, true);
    EXPECT_TRUE(hook_.Boxes().empty());
    EXPECT_EQ(CurrentFormatFile, out);
    EXPECT_EQ(FindFormatFileRecord(out), nullptr);
    EXPECT_NE(FindFormatFileRecord("TERMLINK.CFG"), nullptr);
    EXPECT_NE(FindFormatFileRecord(String((dir_ / "TERMLINK.CFG").string())), nullptr);
    EXPECT_EQ(CnrRecordOf(Container().GetProperty(KIT_PROP_CNR_INUSE)), nullptr);
    EXPECT_EQ(ReportFormat.logdescrip, String("TermLink/2 session log"));
}

// The current folder reached through a symbolic link (a home folder that is
// a link, say) is still the current folder: its files are the listed ones.
TEST_F(FormatKeptTest, AListedFileNamedThroughALinkToTheFolderIsThatRecord) {
    Start();
    ASSERT_TRUE(WaitUntil([] { return KitThreads() <= 1; }));
    fs::create_directory_symlink(dir_, dir_ / "über");
    RECORDCORE* listed = ListedRecord("TERMLINK");
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(reinterpret_cast<RECORDCORE*>(FindFormatFileRecord(String((dir_ / "über" / "TERMLINK.CFG").string()))),
              listed);
    EXPECT_EQ(FindFormatFileRecord(String((dir_ / "über" / "über" / "OTHER.CFG").string())), nullptr);
}

// A Save As that cannot write leaves the format with the file it came from;
// File > Save then writes that file again, not the one that failed.
TEST_F(FormatKeptTest, SaveAsThatFailsKeepsTheFileAndTheFormat) {
    Start();
    OpenListed("TERMLINK");
    const std::string shown = ReadFile("TERMLINK.CFG");
    WriteFile(dir_ / "plain", "a file, not a folder");
    hook_.AnswerNextFileDialog(String((dir_ / "plain" / "OUT.CFG").string()));
    Choose(ids::kMenuSaveAs);
    ASSERT_EQ(hook_.Boxes().size(), 1u);
    EXPECT_EQ(hook_.Boxes()[0].id, MSG_FORMAT_WRITE_FAILED);
    EXPECT_EQ(CurrentFormatFile, String("TERMLINK.CFG"));
    EXPECT_EQ(FieldText(ids::kFileNameField), String("TERMLINK"));
    EXPECT_EQ(ReportFormat.logdescrip, String("TermLink/2 session log"));

    hook_.Clear();
    Choose(ids::kMenuSave);
    EXPECT_TRUE(hook_.Boxes().empty());
    EXPECT_EQ(ReadFile("TERMLINK.CFG"), shown);
}

// The list's search for A takes the first record beginning with A; a name
// such as "A B" can come before it.
TEST_F(FormatKeptTest, AFormatListedAfterALongerNameStaysInUse) {
    WriteFile(dir_ / "A.CFG", DemoFormatDescribedAs("Format A"));
    // Some name beginning with A that the directory search gives first.
    std::string shadow;
    for (const char* candidate : {"A B", "A-B", "A!", "AB", "A0", "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8"}) {
        const fs::path file = dir_ / (std::string(candidate) + ".CFG");
        WriteFile(file, DemoFormatDescribedAs("Format " + std::string(candidate)));
        std::vector<std::string> names;
        for (const String& name : FindFiles(CurrentDirectory(), "*.CFG")) names.push_back(PathBaseName(name).Std());
        const auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
        if (at(candidate) < at("A")) {
            shadow = candidate;
            break;
        }
        fs::remove(file);
    }
    ASSERT_FALSE(shadow.empty());
    const std::string saved = ReadFile(dir_ / "A.CFG");
    Start();
    OpenListed("A");
    EXPECT_EQ(FieldText(ids::kMessageField), String("Format A"));

    // Saved over itself: the list runs again with A in use.
    hook_.AnswerNextFileDialog("A.CFG");
    hook_.AnswerNextBox(MBID_YES);
    Choose(ids::kMenuSaveAs, true);
    ASSERT_EQ(hook_.Boxes().size(), 1u);  // the overwrite question only
    EXPECT_EQ(ReadFile(dir_ / "A.CFG"), saved);
    EXPECT_EQ(ReportFormat.logdescrip, String("Format A"));
    EXPECT_EQ(CnrRecordOf(Container().GetProperty(KIT_PROP_CNR_INUSE)), ListedRecord("A"));
    EXPECT_EQ(reinterpret_cast<RECORDCORE*>(FindFormatFileRecord("A.CFG")), ListedRecord("A"));
    EXPECT_GT(EventTable.lastIndex, 100);

    hook_.Clear();
    Choose(ids::kMenuSave);
    EXPECT_TRUE(hook_.Boxes().empty());
    EXPECT_EQ(ReadFile(dir_ / "A.CFG"), saved);
    // Each record has its own log's statistics, A's too.
    for (const std::string& name : {std::string("A"), shadow}) {
        RECORDCORE* record = ListedRecord(name);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(CnrFieldText(Container(), record, FormatFileColumn(2)), String("0064:22:48")) << name;
    }
}

// While the list reads the log of another format, that format is the one
// in memory: File > Save must not reach it.
TEST_F(FormatKeptTest, FormatCommandsWaitForTheListToGiveTheFormatBack) {
    std::string log;
    for (int copy = 0; copy < 150; ++copy) log += ReadFile("TERMLINK.LOG");
    WriteFile("BIG.LOG", log);
    WriteFile("BIG.CFG", DemoFormatDescribedAs("Big log", "BIG.LOG"));
    Start();
    OpenListed("TERMLINK");
    const std::string shown = ReadFile("TERMLINK.CFG");

    Thread filler = GuiCreateThread(FillFormatFileList, 0, GuiNullWindow());
    ASSERT_TRUE(WaitUntil([] {
        return FieldText(ids::kFileNameField) == String("BIG") &&
               FieldText(ids::kMessageField).Left(18) == String("Reading log file (");
    }));
    for (int command : {ids::kMenuSave, ids::kMenuSaveAs, ids::kMenuDelete, ids::kMenuProperties})
        EXPECT_EQ(Property(MainWindow, command, KIT_PROP_ENABLED), 0) << command;
    ASSERT_TRUE(WaitUntil([&] { return filler.HasEnded(); }));
    ASSERT_TRUE(WaitUntil([] { return KitThreads() <= 1; }));
    kit::test::ProcessEvents();
    for (int command : {ids::kMenuSave, ids::kMenuSaveAs, ids::kMenuDelete, ids::kMenuProperties})
        EXPECT_EQ(Property(MainWindow, command, KIT_PROP_ENABLED), 1) << command;
    EXPECT_EQ(FieldText(ids::kFileNameField), String("TERMLINK"));
    Choose(ids::kMenuSave);
    EXPECT_EQ(ReadFile("TERMLINK.CFG"), shown);
}

}  // namespace
