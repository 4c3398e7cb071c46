// File > New through the real widgets offscreen: the Create Report Format
// dialog lists the programs of QUORVANT.INS and starts a new format from the
// chosen entry; the reader of the file survives damaged files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/app_module.h"
#include "app/app_test_fixture.h"
#include "app/format_file_commands.h"
#include "app/format_file_list.h"
#include "app/main_window.h"
#include "app/predefined_formats.h"
#include "app/resource_ids.h"
#include "engine/event_table.h"
#include "engine/format_file.h"
#include "engine/log_reader.h"
#include "engine/preferences.h"
#include "engine/report_format.h"
#include "engine/window_objects.h"
#include "kit/app.h"
#include "kit/date.h"
#include "kit/test_driver.h"
#include "kit/test_hook.h"
#include "kit/window/test_support.h"

namespace {

namespace fs = std::filesystem;
namespace drv = kit::test;

using app_test::FieldText;
using app_test::kSource;
using app_test::KitThreads;
using app_test::Property;
using app_test::ReadFile;
using app_test::WaitUntil;
using app_test::WriteFile;
// The program keeps this number in a constant local to its own source file, so the two have to be
// changed together.
constexpr int kProgramList = 3268;

using Keys = std::map<std::string, std::string>;

// Every key of ReportFormat as text.
Keys CurrentKeys() {
    Keys keys;
    // A key points either to a String member or, when its text pointer is null, to a number.
    // Numbers are written in decimal, so both kinds can be compared with the text between the
    // quotes of a key line. A number with leading zeros in the file would not compare equal.
    for (const FormatKey& key : FormatKeys)
        keys[key.name] = key.text ? (ReportFormat.*key.text).Std() : std::to_string(ReportFormat.*key.number);
    return keys;
}
// This resets the program's own ReportFormat to read the defaults from it. Tests therefore call
// it, or EntriesOf, which uses it, before they load a format whose keys they still want to look at
// in the record.
Keys DefaultKeys() {
    ResetReportFormat();
    return CurrentKeys();
}

// The entries of an INS text as the file layout describes them, read
// without the program's code: a "*" line and two more, then the keys up to
// the next "*" line. Each is the defaults with its key lines on top.
struct Entry {
    std::string name;
    Keys keys;
};
std::vector<Entry> EntriesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    const Keys defaults = DefaultKeys();
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // An entry needs its "*" line and three more, the last of them the name line; a "*" line
        // too near the end of the text starts none.
        if (lines[i].empty() || lines[i][0] != '*' || i + 3 >= lines.size()) continue;
        // "logdescrip = 'A'" has 16 characters: 16 - 15 = 1 of them from position 14 gives "A".
        // The name line has to hold at least 15 characters, because the subtraction is unsigned.
        Entry entry{lines[i + 3].substr(14, lines[i + 3].size() - 15), defaults};
        // The walk starts on the name line itself, so logdescrip is taken over as a key like the
        // others.
        std::size_t k = i + 3;
        for (; k < lines.size() && (lines[k].empty() || lines[k][0] != '*'); ++k) {
            // In "logfile = 'B'", 13 characters, the separator is found at 7; the value starts at
            // 7 + 4 = 11 and is 13 - 7 - 5 = 1 character long. A key the program does not know is
            // left out, since CurrentKeys could not hold it either.
            const std::size_t equals = lines[k].find(" = '");
            if (equals != std::string::npos && entry.keys.count(lines[k].substr(0, equals)) != 0)
                entry.keys[lines[k].substr(0, equals)] = lines[k].substr(equals + 4, lines[k].size() - equals - 5);
        }
        entries.push_back(entry);
        // Back to the line before the next "*" line, so that the loop's own step lands on it.
        i = k - 1;
    }
    return entries;
}

// Runs in a temporary folder, with or without the demo's QUORVANT.INS.
class InsFolder : public app_test::TempFolderFixture {
protected:
    InsFolder() : TempFolderFixture("qv-ins-") {}
};

// What the person saw and what the program held at each step of File > New.
struct NewFormatRun {
    bool dialogShown = false;
    std::vector<String> items;
    // The start value is no item's index, so a dialog that did not show cannot pass for one with
    // item 0 selected.
    long selected = -2;
    long x = 0, y = 0, width = 0, height = 0;
    bool notebookShown = false;
    bool dialogHiddenUnderNotebook = false;
    Keys keys;  // when the notebook appeared (or after, without one)
    String currentFile;
    String fileField;
};

class NewFormatTest : public app_test::AppFixture {
protected:
    NewFormatTest() : AppFixture("qv-ins-") {}

    void CopyDemoIns() { fs::copy_file(kSource / "demo" / "QUORVANT.INS", dir_ / "QUORVANT.INS"); }

    // The demo format current and loaded, once the reads a closed notebook
    // may have started are over.
    void OpenDemo() {
        // The events handled between the two waits may start another read of the log, so the
        // threads are waited for a second time before the format is replaced.
        ASSERT_TRUE(WaitUntil([] { return KitThreads() <= 1; }));
        drv::ProcessEvents(20);
        ASSERT_TRUE(WaitUntil([] { return KitThreads() <= 1; }));
        ASSERT_EQ(SetCurrentFormatFile("TERMLINK.CFG"), 1);
        LoadFormatFile(CurrentFormatFile);
        // With the flag set, File > New could ask about saving first, and ChooseNew waits for the
        // dialog, not for that question.
        FormatModifiedFlag = 0;
        ASSERT_EQ(ReportFormat.logfile, String("TERMLINK.LOG"));
    }

    // File > New from the menu; act(run) drives the dialog once it shows.
    // The settings notebook, when it comes, is looked at and closed.
    template <typename Act>
    NewFormatRun ChooseNew(Act act) {
        NewFormatRun run;
        // ChooseMenuItem below comes back when the whole command is over. The dialog and the
        // notebook are open while it runs, so two timers look for them every 5 ms from within the
        // event loop.
        QTimer dialogWatch, notebookWatch;
        dialogWatch.setInterval(5);
        notebookWatch.setInterval(5);
        QObject::connect(&notebookWatch, &QTimer::timeout, [&] {
            // The timer goes on ticking until ChooseMenuItem has returned, so the later ticks have
            // to do nothing. What the program holds is copied before the notebook is closed, so
            // that closing it cannot change what is compared.
            if (run.notebookShown || !SettingsNotebook.IsLoaded()) return;
            run.notebookShown = true;
            run.dialogHiddenUnderNotebook = !kit::test::WidgetOf(CreateReportFormatDialog)->isVisible();
            run.keys = CurrentKeys();
            run.currentFile = CurrentFormatFile;
            run.fileField = FieldText(ids::kFileNameField);
            kit::test::WidgetOf(SettingsNotebook)->close();
        });
        QObject::connect(&dialogWatch, &QTimer::timeout, [&] {
            if (run.dialogShown || !CreateReportFormatDialog.IsLoaded()) return;
            run.dialogShown = true;
            dialogWatch.stop();
            _WINDOW list;
            list.Set(CreateReportFormatDialog, kProgramList);
            const int count = static_cast<int>(list.GetProperty(KIT_PROP_ITEM_COUNT));
            for (int i = 0; i < count; ++i) run.items.push_back(list.GetItemText(i));
            run.selected = list.GetProperty(KIT_PROP_SELECTED);
            run.x = CreateReportFormatDialog.GetProperty(KIT_PROP_X);
            run.y = CreateReportFormatDialog.GetProperty(KIT_PROP_Y);
            run.width = CreateReportFormatDialog.GetProperty(KIT_PROP_WIDTH);
            run.height = CreateReportFormatDialog.GetProperty(KIT_PROP_HEIGHT);
            // A picture of the dialog goes where QV_SHOTS_DIR names, when it does.
            if (const char* out = std::getenv("QV_SHOTS_DIR")) {
                EXPECT_TRUE(drv::GrabPng(CreateReportFormatDialog, (fs::path(out) / "create-report-format.png").string()));
            }
            // Started before act, because the OK click in act may already bring up the notebook,
            // and then nothing after act would run until somebody closes it.
            notebookWatch.start();
            act(run);
        });
        dialogWatch.start();
        EXPECT_TRUE(drv::ChooseMenuItem(MainWindow, ids::kMenuNew)) << drv::DriverError().Std();
        drv::ProcessEvents(5);
        notebookWatch.stop();
        dialogWatch.stop();
        EXPECT_TRUE(run.dialogShown);
        EXPECT_FALSE(CreateReportFormatDialog.IsLoaded());
        // Without a notebook, as after Cancel, the state is taken once the command is over, so
        // that run is filled in either way.
        if (!run.notebookShown) {
            run.keys = CurrentKeys();
            run.currentFile = CurrentFormatFile;
            run.fileField = FieldText(ids::kFileNameField);
        }
        return run;
    }
};

// Chooses item index of the list and presses OK.
auto ChooseItem(int index) {
    // Item 0 is "<Not listed>", so entry i of the file is item i + 1. The index is captured by
    // value, since the returned function is called after ChooseItem has ended.
    return [index](NewFormatRun&) {
        EXPECT_TRUE(drv::SelectListItem(CreateReportFormatDialog, kProgramList, index)) << drv::DriverError().Std();
        EXPECT_TRUE(drv::Click(CreateReportFormatDialog, 1)) << drv::DriverError().Std();
    };
}

TEST_F(NewFormatTest, ListsTheProgramsInFileOrderAndEachChoiceLoadsOnlyItsEntry) {
    CopyDemoIns();
    const std::vector<Entry> entries = EntriesOf(ReadFile("QUORVANT.INS"));
    // Three entries are the fewest that give one with a neighbour on either side, where keys of
    // the entry before or after could slip in.
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "TermLink/2 session log");
    Start();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].name);
        // Each round starts from the demo's loaded keys instead of the last round's result, so a
        // key that the reset or the load missed shows up against the entry's keys.
        OpenDemo();
        hook_.Clear();
        const NewFormatRun run = ChooseNew(ChooseItem(static_cast<int>(i) + 1));
        ASSERT_EQ(run.items.size(), entries.size() + 1);
        EXPECT_EQ(run.items[0], String("<Not listed>"));
        for (std::size_t k = 0; k < entries.size(); ++k) EXPECT_EQ(run.items[k + 1], String(entries[k].name));
        EXPECT_EQ(run.selected, 0);
        // Centred over the main window.
        EXPECT_EQ(run.x, MainWindow.GetProperty(KIT_PROP_X) + MainWindow.GetProperty(KIT_PROP_WIDTH) / 2 - run.width / 2);
        // Each half is rounded down by itself: heights of 480 and 201 give 240 - 100 = 140, while
        // (480 - 201) / 2 would be 139. The two ways of writing it are not interchangeable here.
        EXPECT_EQ(run.y,
                  MainWindow.GetProperty(KIT_PROP_Y) + MainWindow.GetProperty(KIT_PROP_HEIGHT) / 2 - run.height / 2);
        // The notebook comes after the dialog has gone, with the entry's keys
        // on top of the defaults and nothing of the demo's or the next entry's.
        EXPECT_TRUE(run.notebookShown);
        if (run.notebookShown) {
            EXPECT_TRUE(run.dialogHiddenUnderNotebook);
        }
        EXPECT_EQ(run.keys, entries[i].keys);
        EXPECT_EQ(run.currentFile, String("UNTITLED.CFG"));
        EXPECT_EQ(run.fileField, String("UNTITLED"));
        EXPECT_EQ(Property(MainWindow, ids::kMenuSave, KIT_PROP_ENABLED), 1);
        // Other messages may come up on the way; number 14, which says that the predefined formats
        // file could not be opened, may not.
        for (const kit::RecordedBox& box : hook_.Boxes()) EXPECT_NE(box.id, 14);
    }
}

TEST_F(NewFormatTest, NotListedAndNoSelectionGiveTheDefaults) {
    CopyDemoIns();
    Start();
    // Taken before OpenDemo, because DefaultKeys resets the record that OpenDemo then fills with
    // the demo's keys.
    const Keys defaults = DefaultKeys();
    OpenDemo();
    const NewFormatRun notListed = ChooseNew(ChooseItem(0));
    EXPECT_EQ(notListed.keys, defaults);
    EXPECT_EQ(notListed.currentFile, String("UNTITLED.CFG"));
    EXPECT_EQ(notListed.fileField, String("UNTITLED"));

    OpenDemo();
    const NewFormatRun none = ChooseNew([](NewFormatRun&) {
        _WINDOW list;
        list.Set(CreateReportFormatDialog, kProgramList);
        // The second argument 0 takes the selection away from item 0, which was selected when the
        // dialog opened, so OK finds no row selected.
        list.SelectItem(0, 0);
        EXPECT_TRUE(drv::Click(CreateReportFormatDialog, 1));
    });
    EXPECT_EQ(none.keys, defaults);
    EXPECT_EQ(none.currentFile, String("UNTITLED.CFG"));
}

TEST_F(NewFormatTest, EnterAndDoubleClickInTheListCreateTheFormat) {
    CopyDemoIns();
    const std::vector<Entry> entries = EntriesOf(ReadFile("QUORVANT.INS"));
    Start();
    OpenDemo();
    const NewFormatRun byEnter = ChooseNew([](NewFormatRun&) {
        EXPECT_TRUE(drv::SelectListItem(CreateReportFormatDialog, kProgramList, 2));
        EXPECT_TRUE(drv::PressKey(CreateReportFormatDialog, kProgramList, drv::Key::Enter));
    });
    EXPECT_EQ(byEnter.keys, entries[1].keys);
    OpenDemo();
    // Another item than the one taken with Enter, so this half cannot pass on keys left over from
    // the first.
    const NewFormatRun byDoubleClick = ChooseNew([](NewFormatRun&) {
        EXPECT_TRUE(drv::DoubleClickListItem(CreateReportFormatDialog, kProgramList, 3));
    });
    EXPECT_EQ(byDoubleClick.keys, entries[2].keys);
}

TEST_F(NewFormatTest, CancelChangesNothing) {
    CopyDemoIns();
    Start();
    OpenDemo();
    // Set so that the check at the end can tell whether Cancel left the mark of unsaved changes
    // alone.
    FormatModifiedFlag = 1;
    Preferences.Confirmations = 0;  // no save question before the dialog
    const Keys before = CurrentKeys();
    const String field = FieldText(ids::kFileNameField);
    const NewFormatRun run = ChooseNew([](NewFormatRun&) {
        EXPECT_TRUE(drv::SelectListItem(CreateReportFormatDialog, kProgramList, 2));
        EXPECT_TRUE(drv::Click(CreateReportFormatDialog, 2));
    });
    EXPECT_FALSE(run.notebookShown);
    EXPECT_EQ(CurrentKeys(), before);
    EXPECT_EQ(CurrentFormatFile, String("TERMLINK.CFG"));
    EXPECT_EQ(FieldText(ids::kFileNameField), field);
    EXPECT_EQ(FormatModifiedFlag, 1);
    // The flag is a global and outlives this test, so it is put back.
    FormatModifiedFlag = 0;
}

TEST_F(NewFormatTest, AMissingFileIsReportedAndNotListedStillGivesANewFormat) {
    Start();
    OpenDemo();
    hook_.Clear();
    const NewFormatRun run = ChooseNew(ChooseItem(0));
    // One box, although the file is looked for twice: ListPredefinedFormats reports the failed
    // open, while LoadPredefinedFormat, run by OK, returns without a message.
    ASSERT_EQ(hook_.Boxes().size(), 1u);
    EXPECT_EQ(hook_.Boxes()[0].id, 14);
    // This is MB_MOVEABLE | MB_WARNING, the style ListPredefinedFormats asks for.
    EXPECT_EQ(hook_.Boxes()[0].style, 0x4020);
    EXPECT_EQ(run.items, std::vector<String>{"<Not listed>"});
    EXPECT_EQ(run.selected, 0);
    EXPECT_EQ(run.keys, DefaultKeys());
    EXPECT_EQ(run.currentFile, String("UNTITLED.CFG"));
}

// Fixed names match without regard to case: a quorvant.ins written by a
// system that keeps names in lower case lists its formats, and choosing one
// loads it.
TEST_F(NewFormatTest, ALowerCaseFileNameListsItsFormats) {
    fs::copy_file(kSource / "demo" / "QUORVANT.INS", dir_ / "quorvant.ins");
    const std::vector<Entry> entries = EntriesOf(ReadFile("quorvant.ins"));
    ASSERT_GE(entries.size(), 2u);
    Start();
    OpenDemo();
    hook_.Clear();
    // Choosing an entry tries both reads under the lower-case name, since the list and the load
    // each work out the path for themselves.
    const NewFormatRun run = ChooseNew(ChooseItem(2));
    for (const kit::RecordedBox& box : hook_.Boxes()) EXPECT_NE(box.id, 14) << box.text.Std();
    ASSERT_EQ(run.items.size(), entries.size() + 1);
    for (std::size_t k = 0; k < entries.size(); ++k) EXPECT_EQ(run.items[k + 1], String(entries[k].name));
    EXPECT_EQ(run.keys, entries[1].keys);
}

// The reader alone, on damaged and odd files.
class InsReaderTest : public InsFolder {};

struct DamagedCase {
    const char* what;
    std::string bytes;
    std::vector<String> names;
};

TEST_F(InsReaderTest, DamagedFilesListWhatTheirLinesGive) {
    const std::string header = "*\r\n*Quorvant Report Format File\r\n*\r\n";
    // "logdescrip = 'x" has 15 characters, which leaves a run of 15 - 14 - 1 = 0, so the name is
    // empty although an x stands there. "short" has no run at all and is listed as an empty name
    // too. The text with a NUL is given its length, 20, because a plain C string would end after
    // the "A".
    const DamagedCase cases[] = {
        {"empty", "", {}},
        {"a star line and one more", "*\r\n*x\r\n", {}},
        {"a star line and two more", "*\r\n*x\r\n*\r\n", {}},
        {"name line of 15 characters", header + "logdescrip = 'x", {""}},
        {"name line shorter than 15", header + "short\r\n", {""}},
        {"line feeds only, no last line end", "*\n*\n*\nlogdescrip = 'Program X'", {"Program X"}},
        {"keys without header", "logdescrip = 'A'\r\nlogfile = 'B'\r\n", {}},
        {"two with the same name", header + "logdescrip = 'X'\r\n" + header + "logdescrip = 'X'\r\n", {"X", "X"}},
        {"NUL bytes in the name", header + std::string("logdescrip = 'A\0B'\r\n", 20), {String("A\0B", 3)}},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("QUORVANT.INS", c.bytes);
        std::vector<String> names;
        // True for the empty file as well: the result tells whether the file could be opened, not
        // whether it held an entry.
        ASSERT_TRUE(ReadPredefinedFormatNames(names));
        EXPECT_EQ(names, c.names);
    }
    fs::remove("QUORVANT.INS");
    std::vector<String> names;
    EXPECT_FALSE(ReadPredefinedFormatNames(names));
    EXPECT_TRUE(names.empty());
}

TEST_F(InsReaderTest, LoadingTakesTheFirstMatchingEntryUpToTheNextStarLine) {
    const std::string header = "*\r\n*Quorvant Report Format File\r\n*\r\n";
    WriteFile("QUORVANT.INS", header + "logdescrip = 'Program X'\r\nlogfile = 'X.LOG'\r\ntimeformat = '1'\r\n" +
                                 header + "logdescrip = 'Program Y'\r\nconnectmsg = 'from Y'\r\n" + header +
                                 "logdescrip = 'Program X'\r\nlogfile = 'SECOND.LOG'\r\n");
    // DefaultKeys does two things here: it gives the base of the expected keys, and it resets the
    // record that LoadPredefinedFormat writes on top of. It has to stay before the load.
    Keys expected = DefaultKeys();
    expected["logdescrip"] = "Program X";
    expected["logfile"] = "X.LOG";
    expected["timeformat"] = "1";
    String name = "Program X";
    LoadPredefinedFormat(name);
    EXPECT_EQ(CurrentKeys(), expected);

    // On top of what the record holds; a name of no entry loads nothing.
    for (const char* other : {"program x", "Program", "Program X ", "<Not listed>"}) {
        SCOPED_TRACE(other);
        // LoadPredefinedFormat takes its argument by reference and may change it, so each text is
        // tried in a String of its own. Names are compared exactly: another case, a missing end or
        // an added space finds no entry.
        String text = other;
        LoadPredefinedFormat(text);
        EXPECT_EQ(CurrentKeys(), expected);
    }
    // The empty name is given back as "<Not listed>".
    String empty = "";
    LoadPredefinedFormat(empty);
    EXPECT_EQ(empty, String("<Not listed>"));
    // A String never given a text counts as empty just like "", and comes back changed in the same
    // way.
    String null;
    LoadPredefinedFormat(null);
    EXPECT_EQ(null, String("<Not listed>"));
    EXPECT_EQ(CurrentKeys(), expected);
    // Without the file: nothing, and no message.
    fs::remove("QUORVANT.INS");
    kit::TestHook hook;
    String y = "Program Y";
    LoadPredefinedFormat(y);
    EXPECT_EQ(CurrentKeys(), expected);
    EXPECT_TRUE(hook.Boxes().empty());
}

TEST_F(InsReaderTest, RandomBytesNeverCrashTheReader) {
    // The seed is fixed, so every run tries the same 300 files and a failure can be repeated.
    std::mt19937 random(1113);
    const std::string pieces[] = {"*", "\r\n", "\n", "logdescrip = '", "logfile = '", "'", "=", " ", "A", "\0"};
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        const int count = static_cast<int>(random() % 60);
        for (int i = 0; i < count; ++i) {
            // About one part in four is a random byte; the others are pieces of the file's own
            // syntax, without which hardly any round would get as far as an entry. A count of 0
            // makes an empty file.
            if (random() % 4 == 0)
                bytes += static_cast<char>(random() % 256);
            else
                bytes += pieces[random() % std::size(pieces)];
        }
        WriteFile("QUORVANT.INS", bytes);
        std::vector<String> names;
        ASSERT_TRUE(ReadPredefinedFormatNames(names));
        ResetReportFormat();
        // The loop variable is a copy, because an empty name is changed to "<Not listed>" during
        // the load. Nothing is compared here: the test passes when each file is read to its end.
        for (String name : names) LoadPredefinedFormat(name);
    }
}

// The demo's file: every entry is a complete saved format of its own program.
TEST(DemoInstallFile, EveryEntryIsASavedFormatFileWithItsOwnProgramName) {
    const std::string text = ReadFile(kSource / "demo" / "QUORVANT.INS");
    ASSERT_FALSE(text.empty());
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // The line must not be empty before back() may be called on it. std::getline has taken the
        // line feed off, so what remains of the line end is the carriage return.
        ASSERT_FALSE(line.empty());
        ASSERT_EQ(line.back(), '\r') << lines.size();
        line.pop_back();
        lines.push_back(line);
    }
    // An entry is 102 lines long: three header lines, then the key lines in the order of
    // FormatKeys, with key k at start + 3 + k. The length thus goes with the number of keys. A
    // whole number of entries also keeps the fixed offsets below within the vector.
    ASSERT_EQ(lines.size() % 102, 0u);
    std::vector<std::string> names;
    for (std::size_t start = 0; start < lines.size(); start += 102) {
        EXPECT_EQ(lines[start], "*");
        EXPECT_EQ(lines[start + 1], "*Quorvant Report Format File");
        EXPECT_EQ(lines[start + 2], "*");
        // rfind with position 0 looks for a match at the start of the line alone, so this asks
        // whether the line begins with the key's name.
        for (std::size_t k = 0; k < FormatKeys.size(); ++k)
            EXPECT_EQ(lines[start + 3 + k].rfind(std::string(FormatKeys[k].name) + " = '", 0), 0u) << start + 3 + k;
        const std::string& nameLine = lines[start + 3];
        names.push_back(nameLine.substr(14, nameLine.size() - 15));
        EXPECT_FALSE(names.back().empty());
    }
    // The demo's own format comes first, key for key.
    const std::string demo = ReadFile(kSource / "demo" / "TERMLINK.CFG");
    // Compared as bytes, so header lines and line ends count as well as the keys.
    EXPECT_EQ(text.substr(0, demo.size()), demo);
    // The names have to differ, because LoadPredefinedFormat stops at the first match and a second
    // entry of the same name could not be loaded.
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t k = i + 1; k < names.size(); ++k) EXPECT_NE(names[i], names[k]);
}

// Each made-up program's entry reads a log written the way that program
// would write it.
struct SampleLog {
    const char* program;
    std::vector<const char*> lines;
    const char* service;
    int seconds;
    double cost;  // < 0: priced by the cost model, not checked
    const char* file;
    int bytes;
};

TEST_F(InsReaderTest, EachInventedEntryReadsItsProgramsLog) {
    fs::copy_file(kSource / "demo" / "QUORVANT.INS", "QUORVANT.INS");
    // Two logs state the time online, 00:34:29, which is 34 * 60 + 29 = 2069 seconds. The third
    // does not, and there it is the span from 21:05:33 to 21:40:02, the same 2069. The transfer
    // sizes come from "120 KB", 122880 bytes, and from "123456 bytes".
    const SampleLog samples[] = {
        {"PortHop 3",
         {"03/14/1997 09:05:33 PM Online to Harbour Net", "03/14/1997 09:07:10 PM Receiving file NEWS.ZIP (120 KB)",
          "03/14/1997 09:09:45 PM Transfer done", "03/14/1997 09:40:02 PM Offline after 00:34:29"},
         "Harbour Net", 34 * 60 + 29, -1, "NEWS.ZIP", 120 * 1024},
        {"NightDial 1.2",
         {"14-Mar-1997 21:05:33 *** Online with CompuLink BBS", "14-Mar-1997 21:07:10 Download begins: NEWS.ZIP",
          "14-Mar-1997 21:09:45 Download ends: 123456 bytes",
          "14-Mar-1997 21:40:02 *** Offline, 00:34:29 online, charge 1.20"},
         "CompuLink BBS", 34 * 60 + 29, 1.20, "NEWS.ZIP", 123456},
        {"Generic modem log (ISO dates)",
         {"1997-03-14 21:05:33 CONNECT Nightowl Exchange", "1997-03-14 21:40:02 NO CARRIER"},
         "Nightowl Exchange", 34 * 60 + 29, -1, nullptr, 0},
    };
    for (const SampleLog& sample : samples) {
        SCOPED_TRACE(sample.program);
        std::string log;
        for (const char* line : sample.lines) log += std::string(line) + "\r\n";
        WriteFile("SAMPLE.LOG", log);
        ResetReportFormat();
        String name = sample.program;
        LoadPredefinedFormat(name);
        // Had no entry matched, the description would still be the default one; stopping here
        // keeps a misspelt program name from looking like a log that was read wrongly.
        ASSERT_EQ(ReportFormat.logdescrip, String(sample.program));
        // Set after the load, because the entry may bring a log file name of its own.
        ReportFormat.logfile = "SAMPLE.LOG";
        // Both flags are globals, so they are set again before each sample's read and nothing
        // carries over from the sample before.
        LogReadPendingFlag = 1;
        StopFlag = 0;
        ReadLogFile();
        // lastIndex is the index of the last row in use, not a count: 0 means one service. The
        // checks below rely on that row being there.
        ASSERT_EQ(ServiceTotals.lastIndex, 0);
        EXPECT_EQ(ServiceTotals.name[0], String(sample.service));
        EXPECT_EQ(ServiceTotals.connections[0], 1);
        EXPECT_EQ(ServiceTotals.connectSeconds[0], sample.seconds);
        if (sample.cost >= 0) {
            EXPECT_NEAR(ServiceTotals.cost[0], sample.cost, 0.001);
        }
        EXPECT_EQ(ServiceTotals.transfers[0], sample.file ? 1 : 0);
        if (sample.file != nullptr) {
            // Event 0 is the connection and event 1 the transfer, so a sample with a file ends at
            // index 1.
            ASSERT_EQ(EventTable.lastIndex, 1);
            EXPECT_EQ(EventTable.text[1], String(sample.file));
            EXPECT_EQ(EventTable.bytes[1], sample.bytes);
        }
        EXPECT_EQ(DateYear(EventTable.date[0]), 1997);
        EXPECT_EQ(DateMonth(EventTable.date[0]), 3);
        // 21 * 3600 + 5 * 60 + 33 = 75933 seconds after midnight. The first log writes this time
        // as 09:05:33 PM and the others as 21:05:33, so the 12-hour clock has to be read to the
        // same value.
        EXPECT_EQ(EventTable.start[0], 21 * 3600 + 5 * 60 + 33);
    }
}

}  // namespace
