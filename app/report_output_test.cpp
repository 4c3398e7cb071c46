// Print, Find, Copy and Save As on the report on top, through the real
// widgets offscreen; printing through a stand-in printer (the real queue is
// tested in print_queue/).
#include <sys/resource.h>

#include <QtTest/QTest>

#include <algorithm>
#include <csignal>
#include <cstdlib>

#include "app/report_output_test_fixture.h"
#include "kit/resources.h"

namespace output_test {
namespace {

using kit::test::Click;

// The stand-in printer: what was sent, and whether a queue opens.
struct PrinterLog {
    bool failOpen = false;
    int opens = 0;
    int closes = 0;
    std::string bytes;
};
// The three printer functions below take no context argument, so they report through this one
// global. SetUp assigns a fresh record, and so does every case of the print table; otherwise bytes
// and counts of an earlier run would add up.
PrinterLog printerLog;
// Counts the attempt even when it fails, so a test can tell a refused queue from a print that was
// never tried. Queue 0 yields handle 3; another queue number fails like failOpen does.
int FakeOpen(int queue) {
    ++printerLog.opens;
    return printerLog.failOpen || queue != 0 ? -1 : 3;
}
// Text for a handle other than 3 is refused. The rest is joined in the order it arrives, so a test
// compares a whole run of copies as one string.
bool FakePrint(int printer, const String& text) {
    if (printer != 3) return false;
    printerLog.bytes += text.Std();
    return true;
}
int FakeClose(int printer) {
    // A close with the wrong handle adds 100, which can match neither the expected 1 after a print
    // nor the expected 0 after a failed open.
    printerLog.closes += printer == 3 ? 1 : 100;
    return 0;
}
const ReportPrinter kFakePrinter{FakeOpen, FakePrint, FakeClose};

std::vector<std::string> TenLines() {
    std::vector<std::string> lines;
    // Neither "net" nor "NET" occurs in these lines, so in the search tests a hit can come only
    // from a line the test has marked itself.
    for (int i = 0; i < 10; ++i) lines.push_back("          line " + std::to_string(i));
    return lines;
}

QWidget* Widget(const _WINDOW& parent, int id) {
    _WINDOW control;
    control.Set(parent, id);
    return kit::test::WidgetOf(control);
}

void SetEntry(const String& text) {
    _WINDOW entry;
    entry.Set(FindTextDialog, ids::kFindTextEntry);
    // One open dialog serves several searches, so the entry may still hold the text of the last
    // one. It is emptied first to make the typed keys the whole search text.
    entry.SetProperty(KIT_PROP_TEXT, String::Empty());
    EXPECT_TRUE(kit::test::TypeText(FindTextDialog, ids::kFindTextEntry, text)) << kit::test::DriverError().Std();
}
// Sets a check box as a click does, when it is not already so.
void SetCheck(int id, bool on) {
    // A click toggles the box, so one that already has the wanted state must be left alone. With
    // on true and the property at 1 the comparison is true != true, and no click follows.
    if ((Property(FindTextDialog, id, KIT_PROP_CHECKED) != 0) != on) {
        EXPECT_TRUE(Click(FindTextDialog, id));
    }
}
bool FindNextEnabled() { return Property(FindTextDialog, ids::kFindNextButton, KIT_PROP_ENABLED) != 0; }
// Hits stay selected after a search step. Clearing the summary list between steps keeps an old hit
// from passing for a new one, or from serving as the start of a search from the selection.
void DeselectAll() {
    _WINDOW& list = ReportList(SummaryPage);
    for (int line = 0; line < ListCount(SummaryPage); ++line) list.SelectItem(line, 0);
}

class ReportOutputTest : public ReportOutputFixture {
protected:
    void SetUp() override {
        ReportOutputFixture::SetUp();
        // The record is renewed before the fake printer is installed, so nothing from the last
        // test is counted in this one. A test that wants a failing queue must set failOpen after
        // this.
        printerLog = PrinterLog{};
        SetReportPrinter(&kFakePrinter);
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the fake printer goes first, then the program is
        // torn down.
        SetReportPrinter(nullptr);
        ReportOutputFixture::TearDown();
    }

    // Pictures of the dialogs go where QV_SHOTS_DIR names, when it does.
    static void Picture(const _WINDOW& dialog, const char* name) {
        // Without the variable the function returns before touching the disk, so an ordinary run
        // writes no pictures.
        const char* out = std::getenv("QV_SHOTS_DIR");
        if (out == nullptr) return;
        kit::test::ProcessEvents(10);
        EXPECT_TRUE(kit::test::SavePicture(dialog, (fs::path(out) / name).string().c_str()));
    }

    // The boxes shown since the last look, by number.
    std::vector<int> TakeBoxes() {
        // The numbers are copied out before Clear empties the record, so a second call with no box
        // in between returns an empty list. Tests that also need the style or the text read
        // hook_.Boxes() themselves.
        std::vector<int> numbers;
        for (const kit::RecordedBox& box : hook_.Boxes()) numbers.push_back(box.id);
        hook_.Clear();
        return numbers;
    }
};

// ---- Find ----

TEST_F(ReportOutputTest, FindsInTheDemoReportThenFindNextGoesOnAndAMissSaysSo) {
    Start();
    OpenDemo();
    _WINDOW& list = ReportList(DetailPage);
    std::vector<int> months;  // the monthly subtotal headings
    for (int line = 0; line < ListCount(DetailPage); ++line)
        if (list.GetItemText(line).Std().rfind("          MONTH ", 0) == 0) months.push_back(line);
    // The steps below index months[0] to months[2], so the test has to end here when the demo
    // report has fewer headings.
    ASSERT_GE(months.size(), 3u);

    WhileDialogOpen(FindTextDialog, ids::kMenuFind, [&] {
        EXPECT_EQ(FindDialogOpen, 1);
        EXPECT_EQ(FindTextDialog.GetProperty(KIT_PROP_X), 0);
        EXPECT_EQ(FindTextDialog.GetProperty(KIT_PROP_Y), 10);
        EXPECT_EQ(FindTextDialog.GetString(KIT_PROP_TEXT), String("Find Text"));
        EXPECT_FALSE(FindNextEnabled());

        SetEntry("month");
        EXPECT_TRUE(Click(FindTextDialog, 1));
        // Typed in small letters, the text still hits the capital MONTH, as the case box is off. A
        // hit is stored in FindStartLine, selected and scrolled to the top. The exact numbers also
        // need a demo report in which no other line up to the third heading holds the word.
        EXPECT_EQ(FindStartLine, months[0]);
        EXPECT_EQ(SelectedLines(DetailPage), std::vector<int>{months[0]});
        EXPECT_EQ(list.GetProperty(KIT_PROP_TOP_INDEX), months[0]);
        EXPECT_TRUE(FindNextEnabled());
        EXPECT_TRUE(FindTextDialog.IsLoaded());  // Ok keeps it open

        EXPECT_TRUE(Click(FindTextDialog, ids::kFindNextButton));
        EXPECT_EQ(FindStartLine, months[1]);
        EXPECT_EQ(list.GetProperty(KIT_PROP_TOP_INDEX), months[1]);
        // The main window stays usable: its Edit > Find Next goes on from there.
        EXPECT_TRUE(kit::test::ChooseMenuItem(MainWindow, ids::kMenuFindNext));
        EXPECT_EQ(FindStartLine, months[2]);
        // Every hit adds to the selection and the earlier ones stay, so after three steps all
        // three headings are selected.
        EXPECT_EQ(SelectedLines(DetailPage), (std::vector<int>{months[0], months[1], months[2]}));
        EXPECT_TRUE(TakeBoxes().empty());

        SetEntry("no line holds this");
        EXPECT_TRUE(Click(FindTextDialog, 1));
        const std::vector<kit::RecordedBox> boxes = hook_.Boxes();
        // A failed ASSERT leaves just this lambda. WhileDialogOpen then carries on, closes the
        // dialog and lets the menu command end.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].id, 11);
        EXPECT_EQ(boxes[0].style, 0x4020);
        EXPECT_TRUE(boxes[0].text.Contains("not found")) << boxes[0].text.Std();
        EXPECT_FALSE(FindNextEnabled());
        hook_.Clear();

        // Edit > Find opens no second dialog while this one is open.
        EXPECT_TRUE(kit::test::ChooseMenuItem(MainWindow, ids::kMenuFind));
        EXPECT_TRUE(FindTextDialog.IsLoaded());
        // Button 2 ends the dialog from within the callback. WhileDialogOpen looks at the widget
        // again afterwards and closes it only if it is still visible, so the two do not collide.
        EXPECT_TRUE(Click(FindTextDialog, 2));
        EXPECT_EQ(FindDialogOpen, 0);
    });
    EXPECT_FALSE(FindTextDialog.IsLoaded());
    EXPECT_EQ(FindDialogOpen, 0);
    // With the dialog closed Find Next does nothing.
    const std::int16_t before = FindStartLine;
    EXPECT_TRUE(kit::test::ChooseMenuItem(MainWindow, ids::kMenuFindNext));
    EXPECT_EQ(FindStartLine, before);
    EXPECT_TRUE(hook_.Boxes().empty());
}

TEST_F(ReportOutputTest, SearchStepsFollowDirectionCaseAndSelection) {
    Start();
    // A miss leaves FindStartLine just past the end the search ran towards: with ten lines that is
    // 10 going forward and -1 going in reverse.
    struct Step {
        int command;             // 1 Ok, 3125 Find Next
        int expectLine;          // FindStartLine afterwards
        bool found;
    };
    struct Case {
        const char* name;
        std::vector<int> matching;  // lines holding " NET " (the others do not)
        const char* text;
        bool caseSensitive, fromSelection, reverse;
        int selected;               // -1 none
        // The steps run in order on the same lines, each going on from the FindStartLine the one
        // before has left, unless it is an Ok, which starts a new search.
        std::vector<Step> steps;
    };
    const Case cases[] = {
        // Reverse from the end tests 9 down to 0; Find Next after the hit on
        // 4 tests from 3 down.
        {"reverse", {1, 4}, "net", false, false, true, -1, {{1, 4, true}, {3125, 1, true}, {3125, -1, false}}},
        // After a forward hit on the last line Find Next finds nothing.
        {"last line", {9}, "NET", false, false, false, -1, {{1, 9, true}, {3125, 10, false}, {3125, 10, false}}},
        // After a reverse hit on line 0 Find Next tests line 0 again.
        {"line 0 again", {0}, "net", false, false, true, -1, {{1, 0, true}, {3125, 0, true}}},
        {"case insensitive", {6}, "net", false, false, false, -1, {{1, 6, true}}},
        {"case sensitive", {6}, "net", true, false, false, -1, {{1, 10, false}}},
        {"case sensitive hit", {6}, "NET", true, false, false, -1, {{1, 6, true}}},
        // From selection starts at the first selected line, either way.
        {"from selection", {2, 5, 8}, "net", false, true, false, 5, {{1, 5, true}, {3125, 8, true}}},
        {"from selection reverse", {2, 5, 8}, "net", false, true, true, 4, {{1, 2, true}}},
        {"from no selection", {2, 5}, "net", false, true, false, -1, {{1, 2, true}}},
    };
    ShowLines(TenLines());
    WhileDialogOpen(FindTextDialog, ids::kMenuFind, [&] {
        // The dialog stays open through all the cases, so each one sets the text and all three
        // check boxes; whatever it left out would carry over from the case before.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            std::vector<std::string> lines = TenLines();
            // The mark is in capitals, which lets the table tell a search for "net" from one for
            // "NET" once the case box is checked.
            for (int line : c.matching) lines[static_cast<std::size_t>(line)] += " NET here";
            ShowLines(lines);
            if (c.selected >= 0) ReportList(SummaryPage).SelectItem(c.selected, 1);
            SetEntry(c.text);
            SetCheck(ids::kFindCaseSensitive, c.caseSensitive);
            SetCheck(ids::kFindFromSelection, c.fromSelection);
            SetCheck(ids::kFindReverse, c.reverse);
            for (const Step& step : c.steps) {
                SCOPED_TRACE(step.command);
                hook_.Clear();
                DeselectAll();
                // The selection is put back for Ok alone. Find Next runs with nothing selected: in
                // "from selection" it must reach 8 after the hit on 5, which shows that it goes on
                // from the stored line and does not ask the list.
                if (step.command == 1 && c.selected >= 0) ReportList(SummaryPage).SelectItem(c.selected, 1);
                if (step.command == 1) {
                    EXPECT_TRUE(Click(FindTextDialog, 1));
                } else {
                    // Disabled after a miss: the menu's Find Next still steps.
                    EXPECT_TRUE(FindNextEnabled() ? Click(FindTextDialog, ids::kFindNextButton)
                                                  : kit::test::ChooseMenuItem(MainWindow, ids::kMenuFindNext));
                }
                EXPECT_EQ(FindStartLine, step.expectLine);
                EXPECT_EQ(FindNextEnabled(), step.found);
                if (step.found) {
                    EXPECT_TRUE(hook_.Boxes().empty());
                    const std::vector<int> selected = SelectedLines(SummaryPage);
                    // The line selected before an Ok may still be selected beside the hit, such as
                    // 4 beside 2 in "from selection reverse", so the hit is looked up in the
                    // selection instead of being the whole of it.
                    EXPECT_NE(std::find(selected.begin(), selected.end(), step.expectLine), selected.end());
                } else {
                    EXPECT_EQ(TakeBoxes(), std::vector<int>{11});
                }
            }
        }
        // An empty report: nothing to find.
        ShowLines({});
        hook_.Clear();
        // Entry and check boxes still stand as the last case left them: "net", forward, from the
        // selection. With no lines at all, Ok must end in the same box 11 as any other miss.
        EXPECT_TRUE(Click(FindTextDialog, 1));
        EXPECT_EQ(TakeBoxes(), std::vector<int>{11});
    });
}

// The direction is read anew at every step, and a switch of pages searches
// the page now on top from the stored line.
TEST_F(ReportOutputTest, FindNextReadsTheDirectionAnewAndFollowsThePageOnTop) {
    Start();
    std::vector<std::string> lines = TenLines();
    lines[3] += " NET";
    lines[7] += " NET";
    ShowLines(lines);
    _WINDOW& detail = ReportList(DetailPage);
    detail.ClearItems();
    for (int i = 0; i < 10; ++i) detail.InsertItem(i == 6 ? "detail NET" : "detail");
    WhileDialogOpen(FindTextDialog, ids::kMenuFind, [&] {
        SetEntry("net");
        EXPECT_TRUE(Click(FindTextDialog, 1));
        EXPECT_EQ(FindStartLine, 3);
        EXPECT_TRUE(Click(FindTextDialog, ids::kFindNextButton));
        EXPECT_EQ(FindStartLine, 7);
        // Ok hits 3 and Find Next 7. With reverse now on, the next step tests 6 down to 3 and hits
        // there. Forward again on the detail page, it tests 4, 5 and 6, so the stored 3 carries
        // over from one list to the other.
        SetCheck(ids::kFindReverse, true);
        EXPECT_TRUE(Click(FindTextDialog, ids::kFindNextButton));
        EXPECT_EQ(FindStartLine, 3);
        SetCheck(ids::kFindReverse, false);
        TurnTo(ReportPageIds.detail);
        EXPECT_TRUE(Click(FindTextDialog, ids::kFindNextButton));
        EXPECT_EQ(FindStartLine, 6);
        EXPECT_EQ(SelectedLines(DetailPage), std::vector<int>{6});
        // Neither report page on top: the step says so and does nothing.
        TurnTo(ReportPageIds.chart);
        hook_.Clear();
        // Called directly, without the button or the menu, to see what the step does by itself
        // when there is no list to search: box 17, and the stored 6 stays.
        FindNextInReport();
        EXPECT_EQ(FindStartLine, 6);
        EXPECT_EQ(TakeBoxes().back(), 17);
        TurnTo(ReportPageIds.summary);
    });
}

TEST_F(ReportOutputTest, EscapeAndTheCloseButtonEndTheFindDialog) {
    Start();
    ShowLines(TenLines());
    WhileDialogOpen(FindTextDialog, ids::kMenuFind, [&] {
        EXPECT_TRUE(kit::test::PressKey(FindTextDialog, ids::kFindTextEntry, kit::test::Key::Escape));
        EXPECT_EQ(FindDialogOpen, 0);
    });
    EXPECT_FALSE(FindTextDialog.IsLoaded());
    // Opening the dialog a second time also shows that Escape left nothing behind that would block
    // it.
    WhileDialogOpen(FindTextDialog, ids::kMenuFind, [&] {
        EXPECT_EQ(FindDialogOpen, 1);
        kit::test::WidgetOf(FindTextDialog)->close();
        // Work queued by the close has to run before the flag is looked at, and while the callback
        // still holds control; afterwards WhileDialogOpen might have closed the dialog itself.
        kit::test::ProcessEvents();
        EXPECT_EQ(FindDialogOpen, 0);
    });
    EXPECT_FALSE(FindTextDialog.IsLoaded());
}

TEST_F(ReportOutputTest, F1InTheDialogsShowsTheirHelpPanels) {
    Start();
    // The print command only beeps for an empty report, so its dialog would never show and
    // WhileDialogOpen would wait for nothing.
    ShowLines(TenLines());
    struct Case {
        const _WINDOW* dialog;
        int command;
        const char* panel;
    };
    const Case cases[] = {{&FindTextDialog, ids::kMenuFind, "5008"}, {&PrintReportDialog, ids::kMenuPrint, "5006"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        // Cleared for each dialog, so that the list of help panels compared below holds the one
        // shown by this F1 and no other.
        hook_.Clear();
        WhileDialogOpen(*c.dialog, c.command, [&] {
            EXPECT_TRUE(kit::test::PressKey(*c.dialog, 0, kit::test::Key::F1));
            Picture(*c.dialog, (std::string("dialog-") + c.panel + ".png").c_str());
        });
        EXPECT_EQ(hook_.HelpShown(), std::vector<String>{String(c.panel)});
    }
}

// Closing the program closes an open Find Text dialog first.
TEST_F(ReportOutputTest, ClosingTheMainWindowClosesTheFindDialog) {
    Start();
    ShowLines(TenLines());
    bool closedInside = false;
    WhileDialogOpen(FindTextDialog, ids::kMenuFind, [&] {
        EXPECT_EQ(FindDialogOpen, 1);
        kit::test::WidgetOf(MainWindow)->close();
        kit::test::ProcessEvents();
        // Noted inside the callback because WhileDialogOpen closes a dialog that is still open.
        // Looked at later, the dialog would be closed in either case and the test would prove
        // nothing.
        closedInside = !kit::test::WidgetOf(FindTextDialog)->isVisible();
    });
    EXPECT_TRUE(closedInside);
    EXPECT_FALSE(FindTextDialog.IsLoaded());
    EXPECT_EQ(FindDialogOpen, 0);
    EXPECT_FALSE(FormatFilesPage.IsLoaded());  // the close sequence ran
}

// ---- Copy ----

TEST_F(ReportOutputTest, CopyPutsTheSelectedLinesOnTheClipboard) {
    Start();
    OpenDemo();
    _WINDOW& list = ReportList(DetailPage);
    EXPECT_TRUE(kit::test::SelectListItem(DetailPage, ids::kReportList, 2));
    EXPECT_TRUE(kit::test::SelectListItem(DetailPage, ids::kReportList, 5, kit::test::kCtrl));
    EXPECT_TRUE(kit::test::SelectListItem(DetailPage, ids::kReportList, 9, kit::test::kCtrl));
    ASSERT_EQ(SelectedLines(DetailPage), (std::vector<int>{2, 5, 9}));
    EXPECT_TRUE(kit::test::ChooseMenuItem(MainWindow, ids::kMenuCopy));
    const std::string expected =
        list.GetItemText(2).Std() + "\r\n" + list.GetItemText(5).Std() + "\r\n" + list.GetItemText(9).Std() + "\r\n";
    ASSERT_EQ(hook_.Clipboard().size(), 1u);
    EXPECT_EQ(hook_.Clipboard()[0].Std(), expected);
    EXPECT_TRUE(hook_.Boxes().empty());

    // Ctrl+Insert, also while the report list has the focus, and the tool
    // bar button do the same.
    QWidget* window = kit::test::WidgetOf(MainWindow);
    // The window is made active and the list focused, and the focus is asserted, because otherwise
    // the key press would say nothing about Ctrl+Insert while the list has the focus.
    window->activateWindow();
    Widget(DetailPage, ids::kReportList)->setFocus();
    kit::test::ProcessEvents();
    ASSERT_EQ(QApplication::focusWidget(), Widget(DetailPage, ids::kReportList));
    QTest::keyClick(window, Qt::Key_Insert, Qt::ControlModifier);
    kit::test::ProcessEvents();
    EXPECT_TRUE(Click(MainWindow, ids::kCopyButton));
    // One text each from the menu, the key and the button; a way that copied nothing, or twice,
    // would change the count.
    ASSERT_EQ(hook_.Clipboard().size(), 3u);
    EXPECT_EQ(hook_.Clipboard()[2].Std(), expected);
}

// Lines selected one by one in any order, some taken off again, are copied
// in list order.
TEST_F(ReportOutputTest, CopyTakesTheSelectedLinesInListOrder) {
    Start();
    std::vector<std::string> lines;
    for (int i = 0; i < 12; ++i) lines.push_back("l" + std::to_string(i));
    ShowLines(lines);
    _WINDOW& list = ReportList(SummaryPage);
    for (int line : {5, 3, 4, 10, 0, 1, 2, 11, 7, 6}) list.SelectItem(line, 1);
    // Of the ten lines selected, 4, 0 and 11 are taken off again, while 9 was never on and must do
    // no harm. That leaves 1, 2, 3, 5, 6, 7 and 10.
    for (int line : {4, 0, 11, 9}) list.SelectItem(line, 0);
    list.SelectItem(3, 1);  // already selected
    EXPECT_EQ(SelectedLines(SummaryPage), (std::vector<int>{1, 2, 3, 5, 6, 7, 10}));
    CopyReportSelection();
    ASSERT_EQ(hook_.Clipboard().size(), 1u);
    EXPECT_EQ(hook_.Clipboard()[0].Std(), "l1\r\nl2\r\nl3\r\nl5\r\nl6\r\nl7\r\nl10\r\n");

    // A whole report selected line by line (as Select All does) copies whole.
    lines.assign(static_cast<std::size_t>(kListBoxMaxItems), std::string(60, 'x'));
    ShowLines(lines);
    SelectAllLines();
    hook_.Clear();
    CopyReportSelection();
    ASSERT_EQ(hook_.Clipboard().size(), 1u);
    // Each line counts 60 characters and its CR LF, hence 62, the last line included. A copy cut
    // short at some buffer size would fall below the product.
    EXPECT_EQ(hook_.Clipboard()[0].Length(), kListBoxMaxItems * 62);
}

TEST_F(ReportOutputTest, CopyWithoutSelectionOrReportPageSaysWhy) {
    Start();
    ShowLines(TenLines());
    EXPECT_TRUE(kit::test::ChooseMenuItem(MainWindow, ids::kMenuCopy));
    ASSERT_EQ(hook_.Boxes().size(), 1u);
    EXPECT_EQ(hook_.Boxes()[0].id, 15);
    EXPECT_EQ(hook_.Boxes()[0].style, 0x4020);
    hook_.Clear();
    ShowLines({});  // an empty report has no selection either
    CopyReportSelection();
    EXPECT_EQ(TakeBoxes(), std::vector<int>{15});
    // The summary list is still empty at this point, yet the box is 17 and not 15: the page on top
    // is judged before the selection.
    TurnTo(ReportPageIds.chart);
    EXPECT_TRUE(Click(MainWindow, ids::kCopyButton));
    EXPECT_EQ(TakeBoxes(), std::vector<int>{17});
    EXPECT_TRUE(hook_.Clipboard().empty());
}

// ---- Save As ----

// The names in a folder that begin with name and a dot: what a save may
// have left beside the file.
std::vector<std::string> FilesBeside(const fs::path& dir, const std::string& name) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind(name + ".", 0) == 0) found.push_back(file);
    }
    // A directory iterator gives the names in no particular order, and callers compare the whole
    // vector.
    std::sort(found.begin(), found.end());
    return found;
}

TEST_F(ReportOutputTest, SaveAsWritesEveryLineWithCrLf) {
    Start();
    OpenDemo();
    // A file of the user's that only looks like a temporary one stays as it is.
    WriteFile(dir_ / "report.txt.$$$", "mine\r\n");
    // The name has to be waiting before the command is given, since the command asks for it while
    // it runs.
    hook_.AnswerNextFileDialog((dir_ / "report.txt").string());
    EXPECT_TRUE(kit::test::ChooseMenuItem(MainWindow, ids::kMenuReportSaveAs));
    ASSERT_EQ(hook_.FileDialogs().size(), 1u);
    EXPECT_EQ(hook_.FileDialogs()[0], String("Save Report"));
    const std::string bytes = ReadFile(dir_ / "report.txt");
    EXPECT_EQ(bytes, ReportText(DetailPage));
    EXPECT_EQ(static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')), ListCount(DetailPage));
    // The ten blanks in front of the first line must reach the file; the lines are written as the
    // list holds them, not trimmed.
    EXPECT_EQ(bytes.substr(0, 10), std::string(10, ' '));
    EXPECT_TRUE(hook_.Boxes().empty());
    EXPECT_EQ(FilesBeside(dir_, "report.txt"), std::vector<std::string>{"report.txt.$$$"});
    EXPECT_EQ(ReadFile(dir_ / "report.txt.$$$"), "mine\r\n");

    // The summary page on top: its text, through the tool bar button.
    TurnTo(ReportPageIds.summary);
    hook_.AnswerNextFileDialog((dir_ / "summary.txt").string());
    EXPECT_TRUE(Click(MainWindow, ids::kSaveReportButton));
    EXPECT_EQ(ReadFile(dir_ / "summary.txt"), ReportText(SummaryPage));
}

TEST_F(ReportOutputTest, SaveAsOverAnExistingFileAsksFirst) {
    Start();
    ShowLines({"          one", "          two"});
    const fs::path file = dir_ / "old.txt";
    // The old file has 5000 bytes and the new text 30, so a save that left the tail of the old
    // file standing would fail in the Yes case.
    const std::string old(5000, 'x');
    struct Case {
        int answer;
        std::string expected;
    };
    const Case cases[] = {{MBID_NO, old}, {MBID_YES, "          one\r\n          two\r\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Written anew for every answer, so the Yes case does not depend on what the No case left.
        WriteFile(file, old);
        hook_.Clear();
        hook_.AnswerNextFileDialog(file.string());
        hook_.AnswerNextBox(c.answer);
        SaveReportText();
        const std::vector<kit::RecordedBox> boxes = hook_.Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].id, 16);
        EXPECT_EQ(boxes[0].style, 0x4014);
        EXPECT_EQ(boxes[0].title, String("File exists"));
        EXPECT_EQ(boxes[0].text.Std(), file.string() + " already exists.  Overwrite the file?");
        EXPECT_EQ(ReadFile(file), c.expected);
    }
}

TEST_F(ReportOutputTest, SaveAsRefusalsAndFailures) {
    Start();
    // Cancel in the file dialog: nothing.
    ShowLines({"          one"});
    hook_.AnswerNextFileDialog(String());
    SaveReportText();
    EXPECT_EQ(hook_.FileDialogs().size(), 1u);
    EXPECT_TRUE(hook_.Boxes().empty());

    // An empty report beeps and asks for no file.
    hook_.Clear();
    ShowLines({});
    SaveReportText();
    ASSERT_EQ(hook_.Beeps().size(), 1u);
    EXPECT_EQ(hook_.Beeps()[0].kind, 2);
    EXPECT_TRUE(hook_.FileDialogs().empty());

    // Neither report page on top.
    hook_.Clear();
    TurnTo(ReportPageIds.criteria);
    SaveReportText();
    EXPECT_EQ(TakeBoxes(), std::vector<int>{17});
    EXPECT_TRUE(hook_.FileDialogs().empty());

    // A name that cannot be opened for writing (a folder, a folder that is
    // missing): nothing written, and the message says which file and why.
    ShowLines({"          one"});
    fs::create_directory(dir_ / "folder");
    hook_.AnswerNextFileDialog((dir_ / "folder").string());
    hook_.AnswerNextBox(MBID_YES);
    SaveReportText();
    ASSERT_EQ(hook_.Boxes().size(), 2u);
    EXPECT_EQ(hook_.Boxes()[1].text.Std(), "The report could not be written to " + (dir_ / "folder").string() +
                                               ": Is a directory.  Check that the folder exists, that the disk is "
                                               "not full and that you may write there.");
    EXPECT_EQ(TakeBoxes(), (std::vector<int>{16, 18}));
    EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
    // A folder that is not there: nothing is written, and the user is told.
    hook_.AnswerNextFileDialog((dir_ / "missing" / "report.txt").string());
    SaveReportText();
    ASSERT_EQ(hook_.Boxes().size(), 1u);
    EXPECT_TRUE(hook_.Boxes()[0].text.Contains("report.txt: No such file or directory.")) << hook_.Boxes()[0].text.Std();
    EXPECT_EQ(TakeBoxes(), std::vector<int>{18});
    EXPECT_FALSE(fs::exists(dir_ / "missing"));

    // Through a symbolic link: the file it names gets the text.
    WriteFile(dir_ / "target.txt", "old");
    fs::create_symlink(dir_ / "target.txt", dir_ / "link.txt");
    hook_.AnswerNextFileDialog((dir_ / "link.txt").string());
    hook_.AnswerNextBox(MBID_YES);
    SaveReportText();
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.txt"));
    EXPECT_EQ(ReadFile(dir_ / "target.txt"), "          one\r\n");
}

// Report > Save As into a folder that cannot be written (a path through a
// regular file: permission bits do not stop root) writes nothing and says
// so in a message box that names the file and the reason.
TEST_F(ReportOutputTest, SaveAsIntoAFolderThatCannotBeWrittenSaysWhichFileAndWhy) {
    Start();
    OpenDemo();
    TurnTo(ReportPageIds.summary);
    WriteFile(dir_ / "jürgen", "a file, not a folder");
    const fs::path file = dir_ / "jürgen" / "summary €.txt";
    hook_.AnswerNextFileDialog(String(file.string()));
    EXPECT_TRUE(kit::test::ChooseMenuItem(MainWindow, ids::kMenuReportSaveAs)) << kit::test::DriverError().Std();
    kit::test::ProcessEvents();
    ASSERT_EQ(hook_.FileDialogs().size(), 1u);
    const std::vector<kit::RecordedBox> boxes = hook_.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].id, 18);
    EXPECT_EQ(boxes[0].style, 0x4040);
    EXPECT_EQ(boxes[0].title, String("Save Report"));
    EXPECT_EQ(boxes[0].text.Std(), "The report could not be written to " + file.string() +
                                       ": Not a directory.  Check that the folder exists, that the disk is not "
                                       "full and that you may write there.");
    EXPECT_EQ(ReadFile(dir_ / "jürgen"), "a file, not a folder");
}

// A disk that fills up while the text is written keeps the old file whole
// and says so (the file-size limit stands in for the full disk).
TEST_F(ReportOutputTest, SaveAsThatCannotWriteEverythingKeepsTheOldFile) {
    Start();
    // Each line takes 72 bytes with its CR LF, 28800 in all, far above the limit of 4096 set
    // below, so the write is bound to fail part of the way.
    std::vector<std::string> lines(400, std::string(70, 'r'));
    ShowLines(lines);
    const fs::path file = dir_ / "kept.txt";
    WriteFile(file, "the old report\r\n");
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
    // error that the save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // back to its old value without special rights.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    hook_.AnswerNextFileDialog(file.string());
    hook_.AnswerNextBox(MBID_YES);
    SaveReportText();
    // The limit holds for every file the process writes, so it is lifted before the checks, whose
    // own output could run into it.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(ReadFile(file), "the old report\r\n");
    EXPECT_TRUE(FilesBeside(dir_, "kept.txt").empty());
    const std::vector<kit::RecordedBox> boxes = hook_.Boxes();
    // The first box is the overwrite question answered with Yes; the second reports the failed
    // write.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].id, 18);
    EXPECT_EQ(boxes[1].style, 0x4040);
    EXPECT_TRUE(boxes[1].text.Contains("could not be written")) << boxes[1].text.Std();
}

// ---- Print ----

TEST_F(ReportOutputTest, PrintDialogStartsCentredWithAllTextAndOneCopy) {
    Start();
    ShowLines(TenLines());
    long x = 0, y = 0, width = 0, height = 0;
    WhileDialogOpen(PrintReportDialog, ids::kMenuPrint, [&] {
        EXPECT_EQ(PrintReportDialog.GetString(KIT_PROP_TEXT), String("Print Report"));
        // Read while the dialog is open, since it is unloaded by the time the positions are
        // compared below.
        x = PrintReportDialog.GetProperty(KIT_PROP_X);
        y = PrintReportDialog.GetProperty(KIT_PROP_Y);
        width = PrintReportDialog.GetProperty(KIT_PROP_WIDTH);
        height = PrintReportDialog.GetProperty(KIT_PROP_HEIGHT);
        EXPECT_EQ(Property(PrintReportDialog, ids::kPrintAllText, KIT_PROP_CHECKED), 1);
        EXPECT_EQ(Property(PrintReportDialog, ids::kPrintSelectedText, KIT_PROP_CHECKED), 0);
        EXPECT_EQ(Property(PrintReportDialog, ids::kPrintCopiesSpin, KIT_PROP_SPIN_VALUE), 1);
        EXPECT_EQ(Property(PrintReportDialog, ids::kPrintCopiesSpin, KIT_PROP_SPIN_LOW), 1);
        EXPECT_EQ(Property(PrintReportDialog, ids::kPrintCopiesSpin, KIT_PROP_SPIN_HIGH), 99);
        EXPECT_TRUE(Click(PrintReportDialog, 2));
    });
    EXPECT_FALSE(PrintReportDialog.IsLoaded());
    // Each half is cut to a whole number by itself. With the main window at 100 and 801 wide and a
    // dialog 300 wide, that is 100 + 400 - 150 = 350.
    EXPECT_EQ(x, MainWindow.GetProperty(KIT_PROP_X) + MainWindow.GetProperty(KIT_PROP_WIDTH) / 2 - width / 2);
    EXPECT_EQ(y, MainWindow.GetProperty(KIT_PROP_Y) + MainWindow.GetProperty(KIT_PROP_HEIGHT) / 2 - height / 2);
    EXPECT_EQ(printerLog.opens, 0);  // Cancel prints nothing
}

TEST_F(ReportOutputTest, PrintSendsLinesWithCrLfAndAFormFeedPerCopy) {
    Start();
    struct Case {
        const char* name;
        bool selectedText;
        std::vector<int> selected;
        int copies;
        std::string expected;
    };
    const std::string all = "          a\r\n          b\r\n          c\r\n\f";
    const Case cases[] = {
        {"all text, 2 copies", false, {1}, 2, all + all},
        {"all text, 1 copy", false, {}, 1, all},
        {"selected, none", true, {}, 3, "\f\f\f"},
        {"selected two", true, {0, 2}, 2, "          a\r\n          c\r\n\f          a\r\n          c\r\n\f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowLines({"          a", "          b", "          c"});
        for (int line : c.selected) ReportList(SummaryPage).SelectItem(line, 1);
        printerLog = PrinterLog{};
        WhileDialogOpen(PrintReportDialog, ids::kMenuPrint, [&] {
            if (c.selectedText) {
                EXPECT_TRUE(Click(PrintReportDialog, ids::kPrintSelectedText));
            }
            SetProperty(PrintReportDialog, ids::kPrintCopiesSpin, KIT_PROP_SPIN_VALUE, c.copies);
            EXPECT_TRUE(Click(PrintReportDialog, 1));
            // Once the dialog has ended, its widget may be gone or merely hidden, so it is tested
            // for null before it is asked.
            EXPECT_FALSE(kit::test::WidgetOf(PrintReportDialog) != nullptr &&
                         kit::test::WidgetOf(PrintReportDialog)->isVisible());
        });
        // All copies go through one open and one close, so they form a single print job.
        EXPECT_EQ(printerLog.opens, 1);
        EXPECT_EQ(printerLog.closes, 1);
        EXPECT_EQ(printerLog.bytes, c.expected);
        EXPECT_TRUE(hook_.Boxes().empty());
    }
}

TEST_F(ReportOutputTest, PrintWithoutAQueueSaysSoAndClosesTheDialog) {
    Start();
    ShowLines(TenLines());
    printerLog.failOpen = true;
    WhileDialogOpen(PrintReportDialog, ids::kMenuPrint, [&] {
        EXPECT_TRUE(Click(PrintReportDialog, 1));
        EXPECT_FALSE(kit::test::WidgetOf(PrintReportDialog) != nullptr &&
                     kit::test::WidgetOf(PrintReportDialog)->isVisible());
    });
    ASSERT_EQ(hook_.Boxes().size(), 1u);
    EXPECT_EQ(hook_.Boxes()[0].id, 10);
    EXPECT_EQ(hook_.Boxes()[0].style, 0x4040);
    // A queue that did not open gave no handle, so there is nothing to close; a close with the -1
    // it returned would show up here as 100.
    EXPECT_EQ(printerLog.closes, 0);
    EXPECT_TRUE(printerLog.bytes.empty());

    // An empty report beeps instead of opening the dialog.
    hook_.Clear();
    ShowLines({});
    EXPECT_TRUE(Click(MainWindow, ids::kPrintButton));
    ASSERT_EQ(hook_.Beeps().size(), 1u);
    EXPECT_EQ(hook_.Beeps()[0].kind, 2);
    EXPECT_FALSE(PrintReportDialog.IsLoaded());
}

}  // namespace
}  // namespace output_test
