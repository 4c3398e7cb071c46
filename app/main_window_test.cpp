// The whole program offscreen: the main window loaded as main loads it, in a
// folder holding the demo format and log, driven through its widgets.
#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QRegularExpression>
#include <QtTest/QTest>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <memory>
#include <vector>
#include <set>
#include <unistd.h>

#include "app/app_test_fixture.h"
#include "app/app_module.h"
#include "app/format_file_commands.h"
#include "app/format_file_list.h"
#include "app/main_window.h"
#include "app/preferences_file.h"
#include "app/report_pages.h"
#include "app/resource_ids.h"
#include "engine/event_table.h"
#include "engine/format_file.h"
#include "engine/format_file_stats.h"
#include "engine/log_reader.h"
#include "engine/preferences.h"
#include "engine/report_format.h"
#include "engine/window_objects.h"
#include "kit/app.h"
#include "kit/components.h"
#include "kit/files.h"
#include "kit/profile.h"
#include "kit/test_driver.h"
#include "kit/test_hook.h"
#include "kit/window/test_support.h"

namespace fs = std::filesystem;

// Readable failures.
void PrintTo(const String& text, std::ostream* out) { *out << '"' << text.Std() << '"'; }

namespace {

using app_test::FieldText;
using app_test::KitThreads;
using app_test::ListCount;
using app_test::Property;
using app_test::ReportsComplete;
using app_test::SetProperty;
using app_test::WaitUntil;

// Looks the control up on each call, so the result is right after a restart; a pointer kept across
// Stop would not be.
QWidget* Widget(const _WINDOW& parent, int id) {
    _WINDOW control;
    control.Set(parent, id);
    return kit::test::WidgetOf(control);
}
// One static object is set again on each call, because Start loads the pages anew. The returned
// reference stays valid, but it is the same object for each caller.
_WINDOW& Container() {
    static _WINDOW container;
    container.Set(FormatFilesPage, ids::kFormatFileList);
    return container;
}

// Finds the action by the "kitId" property on it; null if no action under the main window has that
// id.
QAction* MenuAction(int id) {
    QWidget* host = kit::test::WidgetOf(MainWindow);
    for (QAction* action : host->findChildren<QAction*>())
        if (action->property("kitId").toInt() == id) return action;
    return nullptr;
}

// Fixture for driving the program through real widgets in a working folder that holds the demo
// format and log.
class QuorvantTest : public app_test::AppFixture {
protected:
    QuorvantTest() : AppFixture("qv-app-") {}

    // Opens the demo format as Enter on its record does, and waits for the
    // reports.
    void OpenDemo() {
        // An ASSERT in this helper leaves only the helper. A test goes on after a failed OpenDemo,
        // and its later failures may just follow from this one.
        FormatFileRecord* record = FindFormatFileRecord("TERMLINK.CFG");
        ASSERT_NE(record, nullptr);
        QWidget* list = Widget(FormatFilesPage, ids::kFormatFileList);
        ASSERT_NE(list, nullptr);
        // The record gets both the cursor and the selection, as a record a person has moved to
        // would have, before the key is sent.
        CnrSetEmphasis(Container(), reinterpret_cast<RECORDCORE*>(record), CRA_CURSORED, true);
        CnrSetEmphasis(Container(), reinterpret_cast<RECORDCORE*>(record), CRA_SELECTED, true);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        // Reading and building run on threads, so the reports are not there when the key press
        // returns.
        ASSERT_TRUE(WaitUntil(ReportsComplete));
    }

    // Pictures of the main window.
    static void Picture(const char* name) { AppFixture::Picture(MainWindow, name); }
};

// Walks the normal path: a start with one format listed and nothing open, Enter on the record,
// then the reports, the status fields and the menu states, with a picture of each page on the way.
TEST_F(QuorvantTest, StartsListingTheDemoAndEnterShowsTheReports) {
    Start();
    EXPECT_EQ(CurrentFormatFile, String("UNTITLED.CFG"));
    EXPECT_EQ(MainWindow.GetString(KIT_PROP_TEXT), String("Quorvant"));
    ASSERT_EQ(CnrRecordCount(Container()), 1);
    FormatFileRecord* record = FindFormatFileRecord("TERMLINK.CFG");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(FormatFileRecordName(record), String("TERMLINK"));
    // The first run leaves the format commands off until a file is opened.
    EXPECT_EQ(Property(MainWindow, ids::kMenuSave, KIT_PROP_ENABLED), 0);
    EXPECT_TRUE(hook_.Boxes().empty());
    Picture("page-file.png");

    OpenDemo();
    EXPECT_EQ(CurrentFormatFile, String("TERMLINK.CFG"));
    EXPECT_EQ(FieldText(ids::kFileNameField), String("TERMLINK"));
    EXPECT_EQ(FieldText(ids::kMessageField), String("TermLink/2 session log"));
    EXPECT_EQ(Property(MainWindow, ids::kMenuSave, KIT_PROP_ENABLED), 1);
    // The default report is the detail report.
    _WINDOW notebook;
    notebook.Set(MainWindow, ids::kReportNotebook);
    EXPECT_EQ(static_cast<std::uint32_t>(notebook.GetProperty(KIT_PROP_PAGE)), ReportPageIds.detail);
    // An index, not a count: a last index of 2 means three entries.
    EXPECT_GT(ServiceTotals.lastIndex, 1);  // three services
    EXPECT_GT(ListCount(SummaryPage), 5);
    EXPECT_GT(ListCount(DetailPage), 100);
    EXPECT_NE(Property(ChartPage, ids::kGraph, KIT_PROP_VISIBLE), 0);
    // The Edit items follow the report page on top.
    EXPECT_EQ(Property(MainWindow, ids::kMenuCopy, KIT_PROP_ENABLED), 1);
    Picture("page-detail.png");
    notebook.SetProperty(KIT_PROP_PAGE, static_cast<long>(ReportPageIds.summary));
    Picture("page-summary.png");
    notebook.SetProperty(KIT_PROP_PAGE, static_cast<long>(ReportPageIds.chart));
    kit::test::ProcessEvents(10);
    // The chart has no text lines, so turning to it must disable Copy again.
    EXPECT_EQ(Property(MainWindow, ids::kMenuCopy, KIT_PROP_ENABLED), 0);
    Picture("page-chart.png");
    notebook.SetProperty(KIT_PROP_PAGE, static_cast<long>(ReportPageIds.criteria));
    Picture("page-criteria.png");
    notebook.SetProperty(KIT_PROP_PAGE, static_cast<long>(ReportPageIds.detailFormat));
    Picture("page-format.png");
}

TEST_F(QuorvantTest, TheChartPageShowsWholeLabelsAndItsOptionsBoxClearOfItsButtons) {
    Start();
    OpenDemo();
    _WINDOW notebook;
    notebook.Set(MainWindow, ids::kReportNotebook);
    notebook.SetProperty(KIT_PROP_PAGE, static_cast<long>(ReportPageIds.chart));
    kit::test::ProcessEvents(10);
    QWidget* page = kit::test::WidgetOf(ChartPage);
    // Taken once after the page is laid out; all pixel checks below read this one image, in the
    // page's coordinates.
    const QImage picture = page->grab().toImage();

    // The Detail chart at its 20 points: every date label whole, year and all.
    _WINDOW graph;
    graph.Set(ChartPage, ids::kGraph);
    // The label loop below compares as many labels as the graph has points, so the number is fixed
    // here first.
    ASSERT_EQ(graph.GetProperty(KIT_PROP_GRAPH_COUNT), 20);
    const std::vector<kit::ShownGraphLabel> shown = kit::GraphLabelsShown(graph.Handle());
    ASSERT_EQ(shown.size(), 20u);
    for (const kit::ShownGraphLabel& label : shown) {
        EXPECT_EQ(label.text.toStdString(), GraphLabel(graph, label.item).Std());
        // Accepts a date of two digits each, with or without a leading dollar sign: "27/11/26"
        // passes, while a label cut to "27/11/2" does not.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\$?\\d\\d/\\d\\d/\\d\\d$")).match(label.text).hasMatch())
            << label.text.toStdString();
    }

    // The group box's top line and title lie above every control in it.
    QWidget* box = Widget(ChartPage, ids::kChartOptions);
    // The box's rectangle is mapped into the page, so it can be compared with the picture and with
    // the controls' positions.
    const QRect frame(box->mapTo(page, QPoint(0, 0)), box->size());
    // The sample is taken in the top row near the right end, away from the title, and serves as
    // the colour that the frame line must differ from.
    const QRgb background = picture.pixel(frame.right() - 3, frame.top());
    // Adds the differences of the three colour channels. A sum of 30 or less counts as the same
    // colour, so slight shading is not taken for the line.
    auto differs = [&](QRgb p) {
        return std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
                   std::abs(qBlue(p) - qBlue(background)) > 30;
    };
    // The first row in that column whose colour differs is the top line; -1 means none was found.
    int line = -1;
    for (int y = frame.top(); y <= frame.bottom() && line < 0; ++y)
        if (differs(picture.pixel(frame.right() - 3, y))) line = y;
    // The title: the first rows with dark ink from the top, up to a row without.
    int titleBottom = -1;
    // Searches only the upper half of the box. A row counts as title if a pixel in it is darker
    // than grey 90, and the first row without one after the title ends the search.
    for (int y = frame.top(); y < frame.top() + frame.height() / 2; ++y) {
        bool ink = false;
        for (int x = frame.left() + 2; x < frame.right() - 2; ++x) ink = ink || qGray(picture.pixel(x, y)) < 90;
        if (ink) titleBottom = y;
        else if (titleBottom >= 0) break;
    }
    // Without these two checks a line or title that was not found, left at -1, would let each
    // control pass.
    ASSERT_GE(line, 0);
    ASSERT_GE(titleBottom, 0);
    for (int id : {ids::kUnitHrs, ids::kUnitMins, ids::kUnitSecs, ids::kPointsLabel, ids::kPointsSpin}) {
        SCOPED_TRACE(id);
        const QWidget* inside = Widget(ChartPage, id);
        // Positions grow downwards here, so a larger value is lower. A title ending at row 14
        // needs each control to start at 15 or below.
        const int top = inside->mapTo(page, QPoint(0, 0)).y();
        EXPECT_GT(top, line);
        EXPECT_GT(top, titleBottom);
    }
    Picture("page-chart-detail.png");
}

// Raises hints from the menu and from the tool bar, lets the timer's tick take them away, and
// checks that the preference silences them.
TEST_F(QuorvantTest, HintsShowInTheMessageFieldAndGiveWayToTheDescription) {
    Start();
    OpenDemo();
    QAction* open = MenuAction(ids::kMenuOpen);
    ASSERT_NE(open, nullptr);
    // Hovering stands for the highlight a person gives the item; the program gets it as a menu
    // selection.
    open->hover();
    kit::test::ProcessEvents();
    EXPECT_EQ(FieldText(ids::kMessageField), String("Open a report format file"));
    EXPECT_EQ(Property(MainWindow, ids::kHintTimer, KIT_PROP_ENABLED), 1);
    // The interval is read instead of waited for, which keeps the test quick.
    EXPECT_EQ(Property(MainWindow, ids::kHintTimer, KIT_PROP_TIMER_INTERVAL), 4000);

    // The pointer over a tool bar button.
    QWidget* print = Widget(MainWindow, ids::kPrintButton);
    ASSERT_NE(print, nullptr);
    const QPoint at = print->rect().center();
    // A move without a button pressed, sent straight to the widget, since there is no real pointer
    // offscreen.
    QMouseEvent move(QEvent::MouseMove, at, print->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(print, &move);
    kit::test::ProcessEvents();
    EXPECT_EQ(FieldText(ids::kMessageField), String("Print the report text"));

    // The timer's tick (4 seconds after the last hint) puts the description back.
    MainWindow.SendMsg(WM_CONTROL, MPFROM2SHORT(ids::kHintTimer, KIT_NOTIFY_TIMER_TICK), 0);
    // The text is the log description of the open format, which OnStatusTimer takes from
    // ReportFormat.
    EXPECT_EQ(FieldText(ids::kMessageField), String("TermLink/2 session log"));
    EXPECT_EQ(Property(MainWindow, ids::kHintTimer, KIT_PROP_ENABLED), 0);

    // ShowMainWindowHint looks at the preference on each hint, so it takes effect without a
    // refresh. The field must then keep the description.
    Preferences.DisableHelpMessages = 1;
    open->hover();
    kit::test::ProcessEvents();
    EXPECT_EQ(FieldText(ids::kMessageField), String("TermLink/2 session log"));
}

// Closes twice with unsaved changes. Cancel must leave everything as it was; No must drop the
// changes but still write the preferences.
TEST_F(QuorvantTest, ClosingWithUnsavedChangesAsksAndCancelKeepsItOpen) {
    Start();
    OpenDemo();
    FormatModifiedFlag = 1;
    // Answers are queued before the action that raises the box, because the box takes its answer
    // at once.
    hook_.AnswerNextBox(MBID_CANCEL);
    kit::test::WidgetOf(MainWindow)->close();
    kit::test::ProcessEvents();
    ASSERT_EQ(hook_.Boxes().size(), 1u);
    const kit::RecordedBox box = hook_.Boxes()[0];
    EXPECT_EQ(box.id, 1);
    EXPECT_EQ(box.style, 0x4015);
    EXPECT_EQ(box.title, String("Quorvant"));
    EXPECT_EQ(box.text, String("Save changes to TERMLINK.CFG?"));
    EXPECT_TRUE(MainWindow.IsLoaded());
    // QueryExit leaves on Cancel before it reaches SavePreferences.
    EXPECT_FALSE(fs::exists("QUORVANT.INI"));  // nothing written

    // No closes it without saving and writes the preferences.
    const auto before = fs::last_write_time("TERMLINK.CFG");
    // The write time taken above is compared after the close, to show that No did not write the
    // format file.
    hook_.AnswerNextBox(MBID_NO);
    kit::test::WidgetOf(MainWindow)->close();
    kit::test::ProcessEvents();
    EXPECT_FALSE(MainWindow.IsLoaded() && FormatModifiedFlag != 0);
    EXPECT_EQ(FormatModifiedFlag, 0);
    EXPECT_TRUE(fs::exists("QUORVANT.INI"));
    EXPECT_EQ(fs::last_write_time("TERMLINK.CFG"), before);
}

// QUORVANT.INI that cannot be written (here a folder of that name) loses
// the day's settings: closing says so, once, and still closes.
TEST_F(QuorvantTest, ClosingWhenQuorvantIniCannotBeWrittenSaysSoOnce) {
    // A folder with the profile's name makes the write fail in a way that does not depend on the
    // user's rights.
    fs::create_directory("QUORVANT.INI");
    Start();
    OpenDemo();
    // Boxes from the start are dropped, so that the count below covers the closing alone.
    hook_.Clear();
    kit::test::WidgetOf(MainWindow)->close();
    kit::test::ProcessEvents();
    // The pages are gone although the save failed, so QueryExit went on to its end.
    EXPECT_FALSE(FormatFilesPage.IsLoaded());
    const std::vector<kit::RecordedBox> boxes = hook_.Boxes();
    // Exactly one box: the failure may be neither silent nor repeated.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].id, 21);
    EXPECT_EQ(boxes[0].style, 0x4040);
    EXPECT_EQ(boxes[0].title, String("Quorvant"));
    EXPECT_EQ(boxes[0].text.Std(), "The settings could not be saved in " + (dir_ / "QUORVANT.INI").string() +
                                       ".  Check that the disk is not full and that you may write there.");
    EXPECT_TRUE(fs::is_directory("QUORVANT.INI"));
}

// Yes to the question saves first; a save that fails keeps the changes and
// the window, as Cancel does, instead of closing over them.
TEST_F(QuorvantTest, ClosingAfterAFailedSaveKeepsTheWindowAndTheChanges) {
    // A failed save counts as Cancel. Otherwise the window would close, or another format would
    // open, and the changes would be lost.
    Start();
    OpenDemo();
    FormatModifiedFlag = 1;
    // The folder does not exist, so the save that follows the answer Yes cannot succeed.
    CurrentFormatFile = "NO SUCH FOLDER/TERMLINK.CFG";
    hook_.AnswerNextBox(MBID_YES);
    kit::test::WidgetOf(MainWindow)->close();
    kit::test::ProcessEvents();
    // First the question, then the report of the failed write.
    ASSERT_EQ(hook_.Boxes().size(), 2u);
    EXPECT_EQ(hook_.Boxes()[0].text, String("Save changes to NO SUCH FOLDER/TERMLINK.CFG?"));
    EXPECT_EQ(hook_.Boxes()[1].style, 0x4040);  // the write failed
    EXPECT_TRUE(MainWindow.IsLoaded());
    EXPECT_EQ(FormatModifiedFlag, 1);
    // No profile means that the close stopped before SavePreferences.
    EXPECT_FALSE(fs::exists("QUORVANT.INI"));

    // Opening another format is held back the same way.
    hook_.AnswerNextBox(MBID_YES);
    // Called directly here: the caller sees MBID_CANCEL although the person answered Yes, and so
    // needs no separate check for a failed save.
    EXPECT_EQ(ConfirmSaveChanges(MainWindow), MBID_CANCEL);
    EXPECT_EQ(FormatModifiedFlag, 1);
}

// Sets values, saves, changes some of them, and loads again. The load must bring back both the
// Preferences fields and what lives only in the controls.
TEST_F(QuorvantTest, PreferencesSavedFromTheWindowsComeBackIntoThem) {
    Start();
    // Values a user could have: every window's look, the place, the chart.
    _WINDOW summary, detail, notebook, container;
    summary.Set(SummaryPage, ids::kReportList);
    detail.Set(DetailPage, ids::kReportList);
    notebook.Set(MainWindow, ids::kReportNotebook);
    container.Set(FormatFilesPage, ids::kFormatFileList);
    // Each colour is different, so a value stored under the wrong window or the wrong index is
    // noticed.
    summary.SetColour(3, 0x102030);
    summary.SetColour(1, 0x405060);
    detail.SetColour(3, 0x708090);
    detail.SetColour(1, 0xA0B0C0);
    notebook.SetColour(3, 0xD0E0F0);
    notebook.SetColour(1, 0x010101);
    container.SetColour(3, 0x202020);
    container.SetColour(1, 0x303030);
    GuiSetFont(summary, "9.Helv");
    GuiSetFont(detail, "11.System VIO");
    GuiSetFont(notebook, "10.Helv");
    GuiSetFont(container, "12.Helv");
    SetProperty(ChartPage, ids::kChartTransfers, KIT_PROP_CHECKED, 1);
    SetProperty(ChartPage, ids::kUnitHrs, KIT_PROP_CHECKED, 1);
    SetProperty(ChartPage, ids::kPointsSpin, KIT_PROP_SPIN_VALUE, 42);
    MainWindow.SetProperty(KIT_PROP_X, 30);
    MainWindow.SetProperty(KIT_PROP_Y, 40);
    MainWindow.SetProperty(KIT_PROP_WIDTH, 640);
    MainWindow.SetProperty(KIT_PROP_HEIGHT, 500);
    // These three live in variables, not in controls, and must come back as well.
    Preferences.DateFormat = 3;
    Preferences.CurrencySymbol = "DM";
    CurrentFormatFile = "TERMLINK.CFG";
    SavePreferences();

    // Scramble, then load.
    summary.SetColour(3, 0);
    GuiSetFont(summary, "5.System VIO");
    // Checks other buttons of the two groups, so the saved choice has to be set actively by the
    // load.
    SetProperty(ChartPage, ids::kChartSummary, KIT_PROP_CHECKED, 1);
    SetProperty(ChartPage, ids::kUnitSecs, KIT_PROP_CHECKED, 1);
    SetProperty(ChartPage, ids::kPointsSpin, KIT_PROP_SPIN_VALUE, 3);
    MainWindow.SetProperty(KIT_PROP_WIDTH, 700);
    // Resets the variables, so that DateFormat and CurrencySymbol can only come back from the
    // profile.
    SetDefaultPreferences();
    CurrentFormatFile = "UNTITLED.CFG";
    LoadPreferences();
    kit::test::ProcessEvents();

    EXPECT_EQ(summary.GetColour(3), 0x102030);
    EXPECT_EQ(summary.GetColour(1), 0x405060);
    EXPECT_EQ(detail.GetColour(3), 0x708090);
    EXPECT_EQ(detail.GetColour(1), 0xA0B0C0);
    EXPECT_EQ(notebook.GetColour(3), 0xD0E0F0);
    EXPECT_EQ(notebook.GetColour(1), 0x010101);
    EXPECT_EQ(container.GetColour(3), 0x202020);
    EXPECT_EQ(container.GetColour(1), 0x303030);
    EXPECT_EQ(GuiGetFont(summary), String("9.Helv"));
    EXPECT_EQ(GuiGetFont(detail), String("11.System VIO"));
    EXPECT_EQ(GuiGetFont(notebook), String("10.Helv"));
    EXPECT_EQ(GuiGetFont(container), String("12.Helv"));
    EXPECT_EQ(Property(ChartPage, ids::kChartTransfers, KIT_PROP_CHECKED), 1);
    EXPECT_EQ(Property(ChartPage, ids::kUnitHrs, KIT_PROP_CHECKED), 1);
    EXPECT_EQ(Property(ChartPage, ids::kPointsSpin, KIT_PROP_SPIN_VALUE), 42);
    EXPECT_EQ(MainWindow.GetProperty(KIT_PROP_X), 30);
    EXPECT_EQ(MainWindow.GetProperty(KIT_PROP_Y), 40);
    EXPECT_EQ(MainWindow.GetProperty(KIT_PROP_WIDTH), 640);
    EXPECT_EQ(MainWindow.GetProperty(KIT_PROP_HEIGHT), 500);
    EXPECT_EQ(Preferences.DateFormat, 3);
    EXPECT_EQ(Preferences.CurrencySymbol, String("DM"));
    EXPECT_EQ(CurrentFormatFile, String("TERMLINK.CFG"));
}

// Nothing is stored yet, so these values come from the program's own defaults. The summary and the
// detail report share a font but differ in background colour.
TEST_F(QuorvantTest, FirstStartWithoutProfileHasTheDefaultLook) {
    Start();
    _WINDOW summary, detail;
    summary.Set(SummaryPage, ids::kReportList);
    detail.Set(DetailPage, ids::kReportList);
    EXPECT_EQ(MainWindow.GetProperty(KIT_PROP_WIDTH), 600);
    EXPECT_EQ(MainWindow.GetProperty(KIT_PROP_HEIGHT), 480);
    EXPECT_EQ(GuiGetFont(summary), String("5.System VIO"));
    EXPECT_EQ(summary.GetColour(3), 0x008000);
    EXPECT_EQ(summary.GetColour(1), 0xFFFFFF);
    EXPECT_EQ(detail.GetColour(3), 0x000080);
    EXPECT_EQ(Property(ChartPage, ids::kChartDetail, KIT_PROP_CHECKED), 1);
    EXPECT_EQ(Property(ChartPage, ids::kUnitMins, KIT_PROP_CHECKED), 1);
    EXPECT_EQ(Property(ChartPage, ids::kPointsSpin, KIT_PROP_SPIN_VALUE), 20);
}

// A name that exists becomes the current file but is not opened; a name that does not exist leaves
// the untitled one.
TEST_F(QuorvantTest, CommandLineNamesTheCurrentFileOnlyWhenItExists) {
    Start("TERMLINK.CFG");
    EXPECT_EQ(CurrentFormatFile, String("TERMLINK.CFG"));
    // The list's first run opens nothing (Open last file is off).
    EXPECT_EQ(EventTable.lastIndex, -1);
    Stop();
    // Stop has stored TERMLINK.CFG as the remembered file. Without the removal, the second start
    // would load that name and the check below would fail.
    fs::remove("QUORVANT.INI");
    Start("NOSUCH.CFG");
    EXPECT_EQ(CurrentFormatFile, String("UNTITLED.CFG"));
}

// Tries names through SetCurrentFormatFile: an accepted one changes the current file and the
// status field, a refused one raises a message and changes neither.
TEST_F(QuorvantTest, CurrentFormatFileNamesEndInCfg) {
    Start();
    struct Case {
        const char* path;
        short accepted;
        const char* shown;
    };
    // The last three letters decide, in either case, and need no point before them. The shown name
    // drops the folder and the ending: "C:\\DIR\\MY.LOG.CFG" gives "MY.LOG", while NOPOINTCFG,
    // without a point, is shown whole.
    const Case cases[] = {
        {"home.cfg", 1, "home"},
        {"C:\\DIR\\MY.LOG.CFG", 1, "MY.LOG"},
        {"/logs/NOPOINTCFG", 1, "NOPOINTCFG"},
        {"UNTITLED.CFG", 1, "UNTITLED"},
        {"REPORT.CF", 0, nullptr},
        {"LOG.TXT", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A known value before each case shows whether a refusal really left the current file
        // alone.
        CurrentFormatFile = "KEPT.CFG";
        SetProperty(MainWindow, ids::kFileNameField, KIT_PROP_TEXT, 0);
        hook_.Clear();
        EXPECT_EQ(SetCurrentFormatFile(c.path), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(CurrentFormatFile, String(c.path));
            EXPECT_EQ(FieldText(ids::kFileNameField), String(c.shown));
            EXPECT_TRUE(hook_.Boxes().empty());
        } else {
            EXPECT_EQ(CurrentFormatFile, String("KEPT.CFG"));
            ASSERT_EQ(hook_.Boxes().size(), 1u);
            EXPECT_EQ(hook_.Boxes()[0].id, 2);
            EXPECT_EQ(hook_.Boxes()[0].style, 0x4020);
            // The text comes from QUORVANT.MSG beside the program.
            EXPECT_TRUE(hook_.Boxes()[0].text.Contains("not a report format file")) << hook_.Boxes()[0].text.Std();
        }
    }
}

// Takes ConfirmSaveChanges through confirmations off, No, and Yes, and watches the flag, the boxes
// and the file each time.
TEST_F(QuorvantTest, SaveQuestionFollowsConfirmationsAndTheAnswer) {
    Start();
    FormatModifiedFlag = 1;
    // With confirmations off the call answers yes without a box, and the flag stays set.
    Preferences.Confirmations = 0;
    EXPECT_EQ(ConfirmSaveChanges(MainWindow), MBID_YES);
    EXPECT_EQ(FormatModifiedFlag, 1);
    EXPECT_TRUE(hook_.Boxes().empty());

    Preferences.Confirmations = 1;
    hook_.AnswerNextBox(MBID_NO);
    EXPECT_EQ(ConfirmSaveChanges(MainWindow), MBID_NO);
    // No discards the changes: the flag is cleared although nothing was written.
    EXPECT_EQ(FormatModifiedFlag, 0);
    EXPECT_FALSE(fs::exists("UNTITLED.CFG"));

    FormatModifiedFlag = 1;
    hook_.AnswerNextBox(MBID_YES);
    EXPECT_EQ(ConfirmSaveChanges(MainWindow), MBID_YES);
    EXPECT_EQ(FormatModifiedFlag, 0);
    EXPECT_TRUE(fs::exists("UNTITLED.CFG"));  // saved under its untitled name
}

// Started without opening the remembered format (the default), the format
// in memory is the empty one and File > Save is disabled. Changes made to it
// (Ok on the Report page) must not be saved over the remembered file when a
// format is opened or the program closes.
TEST_F(QuorvantTest, ChangesBeforeAnyFormatIsOpenAreNotSavedOverTheRememberedFile) {
    // The first run only serves to store a remembered name; the second then starts with that name
    // and an empty format in memory, which is the dangerous combination.
    Start();
    CurrentFormatFile = "TERMLINK.CFG";
    Stop();  // QUORVANT.INI remembers it
    const std::string saved = app_test::ReadFile("TERMLINK.CFG");
    Start();
    // These three checks pin down the starting state. If the remembered format were opened, the
    // test would prove nothing.
    ASSERT_EQ(CurrentFormatFile, String("TERMLINK.CFG"));
    ASSERT_EQ(Property(MainWindow, ids::kMenuSave, KIT_PROP_ENABLED), 0);
    ASSERT_EQ(ReportFormat.logfile, String(""));
    _WINDOW notebook;
    notebook.Set(MainWindow, ids::kReportNotebook);
    notebook.SetProperty(KIT_PROP_PAGE, static_cast<long>(ReportPageIds.criteria));
    // Button 1 is the page's Ok, which stores the criteria and marks the format as changed.
    QTest::mouseClick(Widget(CriteriaPage, 1), Qt::LeftButton);
    kit::test::ProcessEvents();
    ASSERT_EQ(FormatModifiedFlag, 1);

    // The answer Yes is queued on purpose: if the question were asked after all, the save would go
    // ahead and the file comparison would catch it.
    hook_.AnswerNextBox(MBID_YES);
    OpenDemo();
    EXPECT_TRUE(hook_.Boxes().empty());
    // Compares the whole content, so a rewrite with other values cannot go unnoticed.
    EXPECT_EQ(app_test::ReadFile("TERMLINK.CFG"), saved);

    // The same at the close, before anything was opened.
    Stop();
    Start();
    notebook.SetProperty(KIT_PROP_PAGE, static_cast<long>(ReportPageIds.criteria));
    QTest::mouseClick(Widget(CriteriaPage, 1), Qt::LeftButton);
    kit::test::ProcessEvents();
    hook_.Clear();
    hook_.AnswerNextBox(MBID_YES);
    // Asks for the close directly. The result must allow it, with no box and no write.
    EXPECT_NE(QueryExit(), 0);
    EXPECT_TRUE(hook_.Boxes().empty());
    EXPECT_EQ(app_test::ReadFile("TERMLINK.CFG"), saved);
}

// The filter dates are kept as day, month, year whatever the preference; only the order of the
// spins on the page follows DateFormat.
TEST_F(QuorvantTest, CriteriaPageAndKeysAgreeOnTheDateOrder) {
    Start();
    // A day of 31 cannot be a month, so a mix-up of the first two spins shows at once.
    ReportFormat.filtdatef = "31/12/99";
    ReportFormat.filtdatet = "05/01/98";
    ReportFormat.filttimef = "08:00:00";
    ReportFormat.filttimet = "17:30:05";
    Preferences.DateFormat = 4;
    ShowCriteria();
    // DateFormat 4 puts the month first: "31/12/99" fills the spins with 12, 31 and 99.
    EXPECT_EQ(Property(CriteriaPage, ids::kFirstDateSpin1, KIT_PROP_SPIN_VALUE), 12);
    EXPECT_EQ(Property(CriteriaPage, ids::kFirstDateSpin2, KIT_PROP_SPIN_VALUE), 31);
    EXPECT_EQ(Property(CriteriaPage, ids::kFirstDateSpin3, KIT_PROP_SPIN_VALUE), 99);
    // The preference changes while the page still shows month first: the
    // store reads the spins as shown.
    Preferences.DateFormat = 3;
    // The spins still read 12, 31, 99 at this point. Reading them by the new preference would
    // store "12/31/99".
    StoreCriteria();
    EXPECT_EQ(ReportFormat.filtdatef, String("31/12/99"));
    EXPECT_EQ(ReportFormat.filtdatet, String("05/01/98"));
    EXPECT_EQ(ReportFormat.filttimef, String("08:00:00"));
    EXPECT_EQ(ReportFormat.filttimet, String("17:30:05"));
    ShowCriteria();
    // Shown again under DateFormat 3, the same date has its day first.
    EXPECT_EQ(Property(CriteriaPage, ids::kFirstDateSpin1, KIT_PROP_SPIN_VALUE), 31);
    EXPECT_EQ(Property(CriteriaPage, ids::kFirstDateSpin2, KIT_PROP_SPIN_VALUE), 12);
    SetProperty(CriteriaPage, ids::kFirstDateSpin1, KIT_PROP_SPIN_VALUE, 5);
    StoreCriteria();
    // The changed day comes back with a leading zero, so the stored form keeps two digits in each
    // part.
    EXPECT_EQ(ReportFormat.filtdatef, String("05/12/99"));

    // Reset, then Ok through the page's button.
    QTest::mouseClick(Widget(CriteriaPage, ids::kResetButton), Qt::LeftButton);
    QTest::mouseClick(Widget(CriteriaPage, 1), Qt::LeftButton);
    kit::test::ProcessEvents();
    // The reset dates are all zeros, while the times span the whole day.
    EXPECT_EQ(ReportFormat.filtdatef, String("00/00/00"));
    EXPECT_EQ(ReportFormat.filtdatet, String("00/00/00"));
    EXPECT_EQ(ReportFormat.filttimef, String("00:00:00"));
    EXPECT_EQ(ReportFormat.filttimet, String("23:59:59"));
    EXPECT_EQ(ReportFormat.filtserv, String(""));
    EXPECT_EQ(ReportFormat.filtservinc, 1);
    EXPECT_EQ(ReportFormat.filtfileinc, 1);
    EXPECT_EQ(FormatModifiedFlag, 1);
    EXPECT_TRUE(MainWindow.IsLoaded());  // no page button closes anything
}

// A stored 2 is neither on nor off. The page shows it unchecked, and Ok then writes back 0.
TEST_F(QuorvantTest, DetailFormatChecksShowOnlyOneAsOn) {
    Start();
    ReportFormat.prefsubday = 2;
    ReportFormat.prefsubmon = 1;
    ShowDetailFormat();
    EXPECT_EQ(Property(DetailFormatPage, 3066, KIT_PROP_CHECKED), 0);
    EXPECT_EQ(Property(DetailFormatPage, 3068, KIT_PROP_CHECKED), 1);
    QTest::mouseClick(Widget(DetailFormatPage, 1), Qt::LeftButton);
    kit::test::ProcessEvents();
    EXPECT_EQ(ReportFormat.prefsubday, 0);
    EXPECT_EQ(ReportFormat.prefsubmon, 1);
}

// Ok on the Format page again while the reports of the first Ok are still
// being built: the second build follows the first instead of writing into
// the same lists at once (which showed every summary line twice and the
// detail report's lines mixed).
TEST_F(QuorvantTest, ReportsAskedForAgainWhileBuiltComeOutOnce) {
    Start();
    OpenDemo();
    // The reader and the report worker must be finished before the texts are taken, or the
    // comparison would start from half a report.
    ASSERT_TRUE(WaitUntil([] { return KitThreads() <= 1; }));
    // Joins a report's lines into one string, so that doubled, missing and reordered lines all
    // show up in a single comparison.
    const auto text = [](const _WINDOW& page) {
        _WINDOW list;
        list.Set(page, ids::kReportList);
        std::string lines;
        for (int line = 0; line < ListCount(page); ++line) lines += list.GetItemText(line).Std() + "\n";
        return lines;
    };
    const std::string summary = text(SummaryPage);
    const std::string detail = text(DetailPage);

    _WINDOW notebook;
    notebook.Set(MainWindow, ids::kReportNotebook);
    // Each call starts a new read. The wait ends when the page turns, which OnLogReaderEnded does
    // right after starting the worker, so that worker may well still be building when the next Ok
    // comes.
    const auto okOnFormatPage = [&] {
        notebook.SetProperty(KIT_PROP_PAGE, static_cast<long>(ReportPageIds.detailFormat));
        QTest::mouseClick(Widget(DetailFormatPage, 1), Qt::LeftButton);
        // The reader's end turns the notebook to the detail report.
        ASSERT_TRUE(WaitUntil([&] {
            return static_cast<std::uint32_t>(notebook.GetProperty(KIT_PROP_PAGE)) == ReportPageIds.detail;
        }));
    };
    okOnFormatPage();
    okOnFormatPage();
    // Now both workers have to end, the second of which waited for the first.
    ASSERT_TRUE(WaitUntil([] { return KitThreads() <= 1; }));
    kit::test::ProcessEvents();
    EXPECT_EQ(text(SummaryPage), summary);
    EXPECT_EQ(text(DetailPage), detail);
}

// Fills the summary list by hand, selects two lines that are not neighbours, and expects their
// trimmed texts, joined by a comma, as the service filter.
TEST_F(QuorvantTest, DrillDownFiltersTheSelectedSummaryLines) {
    Start();
    _WINDOW list;
    list.Set(SummaryPage, ids::kReportList);
    list.ClearItems();
    list.InsertItem("Heading");
    list.InsertItem("   ABC   ");
    list.InsertItem("skipped");
    list.InsertItem("DEF");
    list.SelectItem(1);
    list.SelectItem(3);
    DrillDownSummarySelection();
    EXPECT_EQ(ReportFormat.filtserv, String("ABC,DEF"));
    _WINDOW entry;
    entry.Set(CriteriaPage, ids::kServicesEntry);
    EXPECT_EQ(entry.GetString(KIT_PROP_TEXT), String("ABC,DEF"));  // the page shows the filter

    // Nothing selected: nothing happens.
    list.SelectItem(1, 0);
    list.SelectItem(3, 0);
    // With no selection the filter must survive; an empty string here would mean it was
    // overwritten.
    ReportFormat.filtserv = "KEEP";
    DrillDownSummarySelection();
    EXPECT_EQ(ReportFormat.filtserv, String("KEEP"));
}

// Counts the selected lines by walking from one selection to the next and compares the count with
// the list's length.
TEST_F(QuorvantTest, SelectAllSelectsEveryReportLine) {
    Start();
    OpenDemo();
    SelectAllLines();
    _WINDOW list;
    list.Set(DetailPage, ids::kReportList);
    int selected = 0;
    for (int line = static_cast<int>(list.GetProperty(KIT_PROP_SELECTED)); line != -1; line = list.NextSelection(line))
        ++selected;
    EXPECT_EQ(selected, ListCount(DetailPage));
    DeselectAllLines();
    // -1 is the list's answer for no selection, the same value that ends the loop in
    // DeselectAllLines.
    EXPECT_EQ(list.GetProperty(KIT_PROP_SELECTED), -1);
}

// The tool bar button stays clickable while the menu item is off, so the check in OnToolBarClick
// has to turn the click into a beep and write nothing.
TEST_F(QuorvantTest, ToolBarSaveWithoutAFileBeeps) {
    Start();
    ASSERT_EQ(Property(MainWindow, ids::kMenuSave, KIT_PROP_ENABLED), 0);
    QTest::mouseClick(Widget(MainWindow, ids::kSaveFormatButton), Qt::LeftButton);
    kit::test::ProcessEvents();
    ASSERT_EQ(hook_.Beeps().size(), 1u);
    EXPECT_EQ(hook_.Beeps()[0].kind, 2);
    EXPECT_FALSE(fs::exists("UNTITLED.CFG"));
}

// The extra 1 is the gap LayoutMainWindow keeps beside the tool bar: the notebook gains the bar's
// height and that gap. A notebook of 429 with a bar of 30 becomes 460.
TEST_F(QuorvantTest, HiddenButtonBarGivesTheNotebookItsRoom) {
    Start();
    _WINDOW notebook;
    notebook.Set(MainWindow, ids::kReportNotebook);
    const long shown = notebook.GetProperty(KIT_PROP_HEIGHT);
    const long bar = Property(MainWindow, ids::kToolBar, KIT_PROP_HEIGHT);
    Preferences.DisableButtonBar = 1;
    // Changing the preference does nothing by itself; this call applies it.
    RefreshMainWindow();
    EXPECT_EQ(Property(MainWindow, ids::kToolBar, KIT_PROP_VISIBLE), 0);
    EXPECT_EQ(notebook.GetProperty(KIT_PROP_HEIGHT), shown + bar + 1);
}

// No keeps the file. Yes removes it from the disk, and then the list and the analysis tables must
// become empty too.
TEST_F(QuorvantTest, DeletingTheFormatInUse) {
    Start();
    OpenDemo();
    hook_.AnswerNextBox(MBID_NO);
    DeleteFormatFile();
    ASSERT_EQ(hook_.Boxes().size(), 1u);
    EXPECT_EQ(hook_.Boxes()[0].style, 0x4114);
    EXPECT_EQ(hook_.Boxes()[0].title, String("Delete Report Format"));
    EXPECT_EQ(hook_.Boxes()[0].text, String("Delete TERMLINK.CFG?"));
    EXPECT_TRUE(fs::exists("TERMLINK.CFG"));

    hook_.AnswerNextBox(MBID_YES);
    DeleteFormatFile();
    EXPECT_FALSE(fs::exists("TERMLINK.CFG"));
    // The list and the tables are cleared a little later than the file is deleted, so the test
    // waits instead of checking at once.
    ASSERT_TRUE(WaitUntil([] { return CnrRecordCount(Container()) == 0 && EventTable.lastIndex == -1; }));
}

TEST_F(QuorvantTest, ListWithoutStatisticsAndPrefixSearch) {
    // AB is listed before A when the directory gives it first; either way
    // the search for A finds the first record beginning with A.
    fs::copy_file("TERMLINK.CFG", "AB.CFG");
    fs::copy_file("TERMLINK.CFG", "A.CFG");
    std::ofstream("QUORVANT.INI").close();  // empty: defaults
    Start();
    // Set after Start, because starting loads the preferences. The list is then run again by hand
    // to apply it.
    Preferences.LoadFileStatistics = 0;
    // Runs on its own thread, as in the program, with the null window as owner so that no end
    // message is sent.
    Thread filler = GuiCreateThread(FillFormatFileList, 0, GuiNullWindow());
    ASSERT_TRUE(WaitUntil([&] { return filler.HasEnded(); }));
    ASSERT_EQ(CnrRecordCount(Container()), 3);
    for (RECORDCORE* record = CnrFirstRecord(Container()); record != nullptr; record = record->preccNextRecord) {
        // Without statistics the time column shows zeros and the next two columns stay unset, but
        // the icon is there.
        EXPECT_EQ(CnrFieldText(Container(), record, FormatFileColumn(2)), String("0000:00:00"));
        EXPECT_FALSE(CnrFieldIsSet(Container(), record, FormatFileColumn(3)));
        EXPECT_FALSE(CnrFieldIsSet(Container(), record, FormatFileColumn(4)));
        EXPECT_FALSE(CnrFieldImage(Container(), record, FormatFileColumn(0)).IsNull());
    }
    FormatFileRecord* a = FindFormatFileRecord("A.CFG");
    ASSERT_NE(a, nullptr);
    // Only the first letter is checked, since either A or AB may be found first.
    EXPECT_EQ(FormatFileRecordName(a).Left(1), String("A"));
    EXPECT_FALSE(LoadIconImage("TERMLINK.BMP").IsNull());  // the program's icon
    // A missing icon file still gives a picture, so a caller always has one to draw.
    EXPECT_FALSE(LoadIconImage("MISSING.ICO").IsNull());
}

// A second run of the list (Save As, Delete) while the first still reads
// statistics must not free the records under it, nor keep as the current
// file the one the first run had taken for a moment.
TEST_F(QuorvantTest, ARunOfTheListStartedDuringAnotherWaitsForIt) {
    std::string log;
    // The log is repeated 150 times to make each statistics read long enough for a second run to
    // start in the middle of it.
    for (int copy = 0; copy < 150; ++copy) log += app_test::ReadFile("TERMLINK.LOG");
    app_test::WriteFile("BIG.LOG", log);
    std::string format = app_test::ReadFile("TERMLINK.CFG");
    // 12 is the length of "TERMLINK.LOG"; the three new formats thus all name the big log.
    format.replace(format.find("TERMLINK.LOG"), 12, "BIG.LOG");
    for (const char* name : {"BIG1.CFG", "BIG2.CFG", "BIG3.CFG"}) app_test::WriteFile(name, format);
    Start();
    // Leaves TERMLINK.CFG as the current file, which is the name both runs have to give back.
    OpenDemo();
    ASSERT_TRUE(WaitUntil([] { return KitThreads() <= 1; }));

    Thread first = GuiCreateThread(FillFormatFileList, 0, GuiNullWindow());
    // Waits for the moment when the first run has put a BIG format in the file name field and is
    // reading its log. 18 is the length of the compared text with its bracket.
    ASSERT_TRUE(WaitUntil([] {
        return FieldText(ids::kFileNameField).Left(3) == String("BIG") &&
               FieldText(ids::kMessageField).Left(18) == String("Reading log file (");
    }));
    // Started in that moment. If it remembered the current file without waiting, it would remember
    // a BIG one.
    Thread second = GuiCreateThread(FillFormatFileList, 0, GuiNullWindow());
    ASSERT_TRUE(WaitUntil([&] { return first.HasEnded() && second.HasEnded(); }));
    ASSERT_TRUE(WaitUntil([] { return KitThreads() <= 1; }));
    kit::test::ProcessEvents();

    EXPECT_EQ(CurrentFormatFile, String("TERMLINK.CFG"));
    EXPECT_EQ(FieldText(ids::kFileNameField), String("TERMLINK"));
    // A multiset keeps duplicates, so a format listed by both runs would show as an extra name.
    std::multiset<std::string> names;
    for (RECORDCORE* record = CnrFirstRecord(Container()); record != nullptr; record = CnrNextRecord(Container(), record))
        names.insert(FormatFileRecordName(reinterpret_cast<FormatFileRecord*>(record)).Std());
    EXPECT_EQ(names, (std::multiset<std::string>{"BIG1", "BIG2", "BIG3", "TERMLINK"}));
    for (const char* name : {"BIG1.CFG", "BIG2.CFG", "BIG3.CFG"}) {
        RECORDCORE* record = reinterpret_cast<RECORDCORE*>(FindFormatFileRecord(name));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->pszText, PathBaseName(name));
        // Not zero, so the statistics were really read and not merely skipped by the second run.
        EXPECT_NE(CnrFieldText(Container(), record, FormatFileColumn(2)), String("0000:00:00"));
    }
}

// Closed while the list reads the statistics of its first format, the run
// ends there: it neither touches the freed records nor reads the formats
// after it (the last one's log is missing, which would be reported).
TEST_F(QuorvantTest, ClosingWhileTheListReadsStatisticsEndsTheRun) {
    std::string log;
    for (int copy = 0; copy < 150; ++copy) log += app_test::ReadFile("TERMLINK.LOG");
    app_test::WriteFile("BIG.LOG", log);
    const std::string format = app_test::ReadFile("TERMLINK.CFG");
    // Removed so that only the three BIG formats are listed and the first one read is known to
    // have the big log.
    fs::remove("TERMLINK.CFG");
    for (const char* name : {"BIG1.CFG", "BIG2.CFG", "BIG3.CFG"}) {
        std::string text = format;
        text.replace(text.find("TERMLINK.LOG"), 12, "BIG.LOG");
        app_test::WriteFile(name, text);
    }
    // The order the directory gives is taken here to know which format comes first and which last.
    const std::vector<String> order = FindFiles(CurrentDirectory(), "*.CFG");
    ASSERT_EQ(order.size(), 3u);
    {
        std::string text = format;
        text.replace(text.find("TERMLINK.LOG"), 12, "GONE.LOG");
        // The last format names a log that does not exist. Reaching it would raise box 9, and that
        // is how the test notices a run that did not stop.
        app_test::WriteFile(order.back().Std(), text);
    }
    Start();
    ASSERT_TRUE(WaitUntil([] { return KitThreads() <= 1; }));

    Thread filler = GuiCreateThread(FillFormatFileList, 0, GuiNullWindow());
    const String first = PathBaseName(order.front());
    ASSERT_TRUE(WaitUntil([&] {
        return FieldText(ids::kFileNameField) == first &&
               FieldText(ids::kMessageField).Left(18) == String("Reading log file (");
    }));
    // The start has already listed the formats once and may have reported the missing log; only
    // boxes after this point count.
    hook_.Clear();
    // Keeps QueryExit from asking about changes, so that it goes straight on to stopping the run
    // and clearing the list.
    FormatModifiedFlag = 0;
    ASSERT_NE(QueryExit(), 0);
    // The windows are taken down while the filler may still be running, which is the case under
    // test.
    MainWindow.Unload();
    ASSERT_TRUE(WaitUntil([&] { return filler.HasEnded(); }));
    ASSERT_TRUE(WaitUntil([] { return KitThreads() <= 1; }));
    // Only the missing log's box is ruled out; other messages would not mean that the run went on.
    for (const kit::RecordedBox& box : hook_.Boxes()) EXPECT_NE(box.id, 9) << box.text.Std();
}

// The command line names the file but opens nothing, so the reports can only come from the key,
// which opens the current format without a selection in the list.
TEST_F(QuorvantTest, CtrlLowerOOpensTheCurrentFormatAndF1ShowsTheContents) {
    Start("TERMLINK.CFG");
    QWidget* window = kit::test::WidgetOf(MainWindow);
    window->activateWindow();
    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil(ReportsComplete));
    EXPECT_EQ(FieldText(ids::kFileNameField), String("TERMLINK"));

    QTest::keyClick(window, Qt::Key_F1);
    kit::test::ProcessEvents();
    EXPECT_EQ(kit::ShownHelpPanel(), String("contents"));
}

// With 0 the page stays where it was after a read; with 3 the same function turns to the chart.
TEST_F(QuorvantTest, DefaultReportNoneLeavesThePageOnTop) {
    Start();
    Preferences.DefaultReport = 0;
    _WINDOW notebook;
    notebook.Set(MainWindow, ids::kReportNotebook);
    // Set to a page that no default report turns to, so that any turn is seen.
    notebook.SetProperty(KIT_PROP_PAGE, static_cast<long>(ReportPageIds.criteria));
    OpenDemo();
    EXPECT_EQ(static_cast<std::uint32_t>(notebook.GetProperty(KIT_PROP_PAGE)), ReportPageIds.criteria);
    Preferences.DefaultReport = 3;
    // Called directly, so no new read is needed. It also starts a worker, and the last line waits
    // for its reports before the test ends.
    OnLogReaderEnded();
    EXPECT_EQ(static_cast<std::uint32_t>(notebook.GetProperty(KIT_PROP_PAGE)), ReportPageIds.chart);
    WaitUntil(ReportsComplete);
}

// A reader's end still queued when a newer notifying read has begun must
// neither stop that read nor build reports: only the newest reader's end
// counts.
TEST_F(QuorvantTest, OnlyTheNewestNotifyingReaderEndStartsTheReports) {
    // Uses the chart as default report and the criteria page as resting place: a page turn then
    // tells that OnLogReaderEnded has run.
    Start();
    OpenDemo();
    _WINDOW notebook;
    notebook.Set(MainWindow, ids::kReportNotebook);
    Preferences.DefaultReport = 3;

    // The old reader has ended; its end waits in the queue while the next
    // read starts and runs.
    const Thread older = StartLogReader(0, 1, 1);
    ASSERT_FALSE(older.IsEmpty());
    // A plain wait handles no messages, so the older reader's end stays in the queue while the
    // newer read is started.
    older.Wait();
    const Thread newer = StartLogReader(0, 1, 1);
    ASSERT_FALSE(newer.IsEmpty());
    EXPECT_EQ(NewestNotifyingReader(), newer);
    // WaitUntil, by contrast, lets messages through. The older end is therefore delivered while
    // the newer read may be running.
    ASSERT_TRUE(WaitUntil([&] { return newer.HasEnded(); }));
    EXPECT_EQ(LogReadPendingFlag, 0);  // the newer read was not stopped
    ASSERT_TRUE(WaitUntil(ReportsComplete));

    // Heard again later, the older end changes nothing; the newest one
    // stops what runs, starts the reports and turns the page.
    notebook.SetProperty(KIT_PROP_PAGE, static_cast<long>(ReportPageIds.criteria));
    // Cleared so that a set flag afterwards can only come from the message sent next.
    StopFlag = 0;
    // The record of the older reader does not match the newest one, so flag and page must stay as
    // they are.
    MainWindow.SendMsg(KIT_MSG_THREAD_ENDED, reinterpret_cast<MPARAM>(older.Record()), 0);
    EXPECT_EQ(StopFlag, 0);
    EXPECT_EQ(static_cast<std::uint32_t>(notebook.GetProperty(KIT_PROP_PAGE)), ReportPageIds.criteria);
    MainWindow.SendMsg(KIT_MSG_THREAD_ENDED, reinterpret_cast<MPARAM>(newer.Record()), 0);
    // The newest reader's end is accepted even a second time: the flag goes up and the page turns.
    EXPECT_EQ(StopFlag, 1);
    EXPECT_EQ(static_cast<std::uint32_t>(notebook.GetProperty(KIT_PROP_PAGE)), ReportPageIds.chart);
    ASSERT_TRUE(WaitUntil(ReportsComplete));

    // A read for the list's statistics replaces a notifying one as well.
    const Thread statistics = StartLogReader(0, 1, 0);
    ASSERT_FALSE(statistics.IsEmpty());
    // A read that does not notify leaves no newest notifying reader, so even the end that was
    // accepted above is now refused.
    EXPECT_TRUE(NewestNotifyingReader().IsEmpty());
    ASSERT_TRUE(WaitUntil([&] { return statistics.HasEnded(); }));
    notebook.SetProperty(KIT_PROP_PAGE, static_cast<long>(ReportPageIds.criteria));
    StopFlag = 0;
    MainWindow.SendMsg(KIT_MSG_THREAD_ENDED, reinterpret_cast<MPARAM>(newer.Record()), 0);
    EXPECT_EQ(StopFlag, 0);
    EXPECT_EQ(static_cast<std::uint32_t>(notebook.GetProperty(KIT_PROP_PAGE)), ReportPageIds.criteria);
}

// Escape must reach the workers as a stop request without dismissing the page, which stays loaded.
TEST_F(QuorvantTest, EscapeOnTheFilePageStopsTheWorkers) {
    Start();
    StopFlag = 0;
    QWidget* list = Widget(FormatFilesPage, ids::kFormatFileList);
    list->setFocus();
    // The list has the focus, so the key arrives there first and has to be passed on by the page.
    QTest::keyClick(list, Qt::Key_Escape);
    kit::test::ProcessEvents();
    EXPECT_EQ(StopFlag, 1);
    EXPECT_TRUE(FormatFilesPage.IsLoaded());  // a page never closes
}

TEST_F(QuorvantTest, ChartOptionsKeepToTheRightEdge) {
    Start();
    // Two widths, because controls that merely stood at fixed places could pass at one of them.
    for (long width : {600L, 900L}) {
        SCOPED_TRACE(width);
        MainWindow.SetProperty(KIT_PROP_WIDTH, width);
        kit::test::ProcessEvents(10);
        RECTL page;
        _WINDOW notebook;
        notebook.Set(MainWindow, ids::kReportNotebook);
        page.xRight = notebook.GetProperty(KIT_PROP_WIDTH);
        page.yTop = notebook.GetProperty(KIT_PROP_HEIGHT);
        // The message turns the notebook's own size into the room a page gets inside it, which is
        // what the controls are placed in.
        notebook.SendMsg(BKM_CALCPAGERECT, reinterpret_cast<MPARAM>(&page), 1);
        const long w = page.xRight - page.xLeft;
        const long h = page.yTop - page.yBottom;
        const long groupX = Property(ChartPage, ids::kChartOptions, KIT_PROP_X);
        // Each edge is 10 from the next: on a page 580 wide the options end at 570, and if they
        // begin at 450 the graph ends at 440.
        EXPECT_EQ(groupX + Property(ChartPage, ids::kChartOptions, KIT_PROP_WIDTH), w - 10);
        EXPECT_EQ(Property(ChartPage, ids::kChartDetail, KIT_PROP_X) + Property(ChartPage, ids::kChartDetail, KIT_PROP_WIDTH), w - 10);
        const long graphX = Property(ChartPage, ids::kGraph, KIT_PROP_X);
        EXPECT_EQ(graphX + Property(ChartPage, ids::kGraph, KIT_PROP_WIDTH), groupX - 10);
        EXPECT_EQ(Property(ChartPage, ids::kGraph, KIT_PROP_Y) + Property(ChartPage, ids::kGraph, KIT_PROP_HEIGHT), h - 10);
        // The report list has no margin and fills the page's whole width.
        EXPECT_EQ(Property(SummaryPage, ids::kReportList, KIT_PROP_WIDTH), w);
    }
}

TEST_F(QuorvantTest, ProductInformationIsCentredAndOkClosesIt) {
    Start();
    // The -1 values stay if the dialog never opens, and then the position checks fail.
    long x = -1, y = -1, width = 0, height = 0;
    // Has to be queued first, since the command below returns only after the dialog is closed. Its
    // place is read while it is still loaded.
    QTimer::singleShot(0, [&] {
        x = ProductInfoDialog.GetProperty(KIT_PROP_X);
        y = ProductInfoDialog.GetProperty(KIT_PROP_Y);
        width = ProductInfoDialog.GetProperty(KIT_PROP_WIDTH);
        height = ProductInfoDialog.GetProperty(KIT_PROP_HEIGHT);
        QTest::mouseClick(Widget(ProductInfoDialog, 1), Qt::LeftButton);
    });
    MainWindow.SendMsg(WM_COMMAND, MPFROM2SHORT(ids::kMenuProductInfo, 0), 0);
    // Ok has dismissed the dialog by the time SendMsg returns.
    EXPECT_FALSE(ProductInfoDialog.IsLoaded());
    // The same whole-number halves as in ProductInfoDialogProc; (desktop - width) / 2 could differ
    // by one.
    EXPECT_EQ(x, GuiDesktopWindow().GetProperty(KIT_PROP_WIDTH) / 2 - width / 2);
    EXPECT_EQ(y, GuiDesktopWindow().GetProperty(KIT_PROP_HEIGHT) / 2 - height / 2);
}

// Two different refusals: on a page without a report a box explains it, while an empty report only
// gives a beep.
TEST_F(QuorvantTest, ReportCommandsWithoutAReportPageSayWhy) {
    Start();
    _WINDOW notebook;
    notebook.Set(MainWindow, ids::kReportNotebook);
    notebook.SetProperty(KIT_PROP_PAGE, static_cast<long>(ReportPageIds.chart));
    // Fails in SelectCurrentReportList, before any line is touched.
    SelectAllLines();
    ASSERT_EQ(hook_.Boxes().size(), 1u);
    EXPECT_EQ(hook_.Boxes()[0].id, 17);
    notebook.SetProperty(KIT_PROP_PAGE, static_cast<long>(ReportPageIds.summary));
    hook_.Clear();
    _WINDOW list;
    list.Set(SummaryPage, ids::kReportList);
    list.ClearItems();
    OpenPrintDialog();  // an empty report: a beep
    ASSERT_EQ(hook_.Beeps().size(), 1u);
    EXPECT_EQ(hook_.Beeps()[0].kind, 2);
    EXPECT_TRUE(hook_.Boxes().empty());
}

// Goes through the four outcomes of Save As in turn: cancelled, refused overwrite, wrong name, and
// a real save. Only the last may change the current file.
TEST_F(QuorvantTest, SaveAsAsksBeforeOverwritingAndKeepsToCfgNames) {
    Start();
    OpenDemo();
    // Cancelled: nothing.
    hook_.AnswerNextFileDialog(String());
    // An empty String is the file dialog's answer for Cancel.
    SaveFormatFileAs();
    EXPECT_EQ(CurrentFormatFile, String("TERMLINK.CFG"));
    // An existing file, No to the question: nothing.
    hook_.AnswerNextFileDialog("TERMLINK.CFG");
    hook_.AnswerNextBox(MBID_NO);
    const auto before = fs::last_write_time("TERMLINK.CFG");
    SaveFormatFileAs();
    ASSERT_EQ(hook_.Boxes().size(), 1u);
    EXPECT_EQ(hook_.Boxes()[0].id, 16);
    EXPECT_EQ(hook_.Boxes()[0].style, 0x4014);
    EXPECT_EQ(hook_.Boxes()[0].title, String("File Exists"));
    EXPECT_EQ(hook_.Boxes()[0].text, String("TERMLINK.CFG already exists.  Overwrite the file?"));
    EXPECT_EQ(fs::last_write_time("TERMLINK.CFG"), before);
    // Not a format file name: message 2, nothing written.
    hook_.Clear();
    hook_.AnswerNextFileDialog("NOTES.TXT");
    SaveFormatFileAs();
    ASSERT_EQ(hook_.Boxes().size(), 1u);
    EXPECT_EQ(hook_.Boxes()[0].id, 2);
    // A refused name must be caught before the file is created, not after.
    EXPECT_FALSE(fs::exists("NOTES.TXT"));
    // A new name: saved there, and the list shows it.
    hook_.AnswerNextFileDialog("COPY.CFG");
    // Read before the save, because the save starts a list run. Taken later, the number might
    // already include that run and the wait would never end.
    const int runs = FormatFileListRuns;
    SaveFormatFileAs();
    EXPECT_EQ(CurrentFormatFile, String("COPY.CFG"));
    EXPECT_TRUE(fs::exists("COPY.CFG"));
    EXPECT_EQ(FormatModifiedFlag, 0);
    ASSERT_TRUE(WaitUntil([runs] { return FormatFileListRuns > runs; }));
    EXPECT_EQ(CnrRecordCount(Container()), 2);
    EXPECT_EQ(FieldText(ids::kFileNameField), String("COPY"));
}

// The question comes before the dialog: Cancel must not open it and must keep the changes, while
// No drops them and goes on.
TEST_F(QuorvantTest, NewAsksAboutChangesAndCancelOpensNothing) {
    Start();
    FormatModifiedFlag = 1;
    hook_.AnswerNextBox(MBID_CANCEL);
    MainWindow.SendMsg(WM_COMMAND, MPFROM2SHORT(ids::kMenuNew, 0), 0);
    ASSERT_EQ(hook_.Boxes().size(), 1u);
    EXPECT_EQ(FormatModifiedFlag, 1);
    EXPECT_FALSE(CreateReportFormatDialog.IsLoaded());
    // No: the Create Report Format dialog opens.
    bool shown = false;
    QTimer::singleShot(0, [&] {
        // Notes that the dialog was open and then closes it; without the Dismiss, the command sent
        // below would not return.
        shown = CreateReportFormatDialog.IsLoaded();
        CreateReportFormatDialog.Dismiss(1);
    });
    hook_.AnswerNextBox(MBID_NO);
    MainWindow.SendMsg(WM_COMMAND, MPFROM2SHORT(ids::kMenuNew, 0), 0);
    // Checked through the variable, since the dialog is gone again by now.
    EXPECT_TRUE(shown);
    EXPECT_EQ(FormatModifiedFlag, 0);
}

// The same remembered file is opened or left alone at the start, depending only on OpenLastFile.
TEST_F(QuorvantTest, OpenLastFileAtStartOpensTheRememberedFormat) {
    // First run with the preference off: nothing opened.
    Start();
    EXPECT_EQ(EventTable.lastIndex, -1);
    EXPECT_EQ(ReportFormat.logfile, String(""));
    // Set while the program runs, so they reach the next start only through the profile that Stop
    // writes.
    Preferences.OpenLastFile = 1;
    CurrentFormatFile = "TERMLINK.CFG";
    Stop();  // writes QUORVANT.INI
    Start();
    // Nothing is clicked here; the reports come from the first run of the format-file list.
    ASSERT_TRUE(WaitUntil(ReportsComplete));
    EXPECT_EQ(FieldText(ids::kFileNameField), String("TERMLINK"));
    EXPECT_EQ(ReportFormat.logfile, String("TERMLINK.LOG"));
}

// One format whose log is missing is added to the demo. It must be reported once, still be listed,
// and not spoil the demo's statistics.
TEST_F(QuorvantTest, AMissingLogIsReportedOncePerFormatAndGivesEmptyStatistics) {
    {
        std::string text = app_test::ReadFile("TERMLINK.CFG");
        text.replace(text.find("TERMLINK.LOG"), 12, "GONE.LOG");
        app_test::WriteFile("GONE.CFG", text);
    }
    Start();
    int missing = 0;
    // Counts only box 9, so other messages of the start do not disturb the result.
    for (const kit::RecordedBox& box : hook_.Boxes()) missing += box.id == 9 ? 1 : 0;
    EXPECT_EQ(missing, 1);
    FormatFileRecord* gone = FindFormatFileRecord("GONE.CFG");
    ASSERT_NE(gone, nullptr);
    RECORDCORE* record = reinterpret_cast<RECORDCORE*>(gone);
    // The missing log gives a zero time and no last date, where the demo's record has both.
    EXPECT_EQ(CnrFieldText(Container(), record, FormatFileColumn(2)), String("0000:00:00"));
    EXPECT_FALSE(CnrFieldIsSet(Container(), record, FormatFileColumn(3)));
    EXPECT_EQ(CnrFieldNumber(Container(), record, FormatFileColumn(4)), 1u);
    RECORDCORE* demo = reinterpret_cast<RECORDCORE*>(FindFormatFileRecord("TERMLINK.CFG"));
    EXPECT_EQ(CnrFieldText(Container(), demo, FormatFileColumn(2)), String("0064:22:48"));
    const CDATE last = CnrFieldDate(Container(), demo, FormatFileColumn(3));
    EXPECT_EQ(last.day, 27);
    EXPECT_EQ(last.month, 11);
    EXPECT_EQ(last.year, 2026);
}

// The counter FormatFileListRuns shows whether a second display has started another list.
TEST_F(QuorvantTest, TheFirstShowWorkRunsOnce) {
    Start();
    const int runs = FormatFileListRuns;
    // Shown again while the flag is still set (as before the list's first
    // run has cleared it): no second list, no second cost load.
    FirstShowFlag = 1;
    kit::test::WidgetOf(MainWindow)->hide();
    kit::test::WidgetOf(MainWindow)->show();
    // Sent directly as well, in case hiding and showing the widget does not bring a WM_SHOW of its
    // own. FirstShowFlag is 1 here, so only firstShowDone holds the work back.
    MainWindow.SendMsg(WM_SHOW, 1, 0);
    kit::test::ProcessEvents(20);
    EXPECT_EQ(FormatFileListRuns, runs);
    FirstShowFlag = 0;
}

}  // namespace

// Both profiles hold bytes that are no profile. The start must keep them under a new name, tell of
// each one, and go on with defaults.
TEST_F(QuorvantTest, DamagedProfilesAreKeptAsideAndToldOfOnce) {
    app_test::WriteFile(dir_ / "QUORVANT.INI", "QVPROFL1 cut short by a power failure");
    // The literal is split because a hex escape takes in the hex digits that follow, and E would
    // be one. The length 6 counts all bytes.
    app_test::WriteFile(dir_ / "COST.INI", std::string("\x7f" "ELF\x02\x01", 6));
    Start();
    std::vector<kit::RecordedBox> boxes = hook_.Boxes();
    // One box per file, QUORVANT.INI first.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].text.Find("QUORVANT.INI.damaged"), -1) << boxes[0].text.Std();
    EXPECT_NE(boxes[1].text.Find("COST.INI.damaged"), -1) << boxes[1].text.Std();
    // The copies must match byte for byte, so nothing is lost of what the person had.
    EXPECT_EQ(app_test::ReadFile(dir_ / "QUORVANT.INI.damaged"), "QVPROFL1 cut short by a power failure");
    EXPECT_EQ(app_test::ReadFile(dir_ / "COST.INI.damaged"), std::string("\x7f" "ELF\x02\x01", 6));
    EXPECT_EQ(MainWindow.GetProperty(KIT_PROP_WIDTH), 600);  // the defaults

    // The next start reads the profiles the close wrote, and says nothing.
    Stop();
    hook_.Clear();
    Start();
    EXPECT_TRUE(hook_.Boxes().empty());
    // A second set-aside copy would mean that the profile written at the close was itself taken
    // for damaged.
    EXPECT_FALSE(fs::exists(dir_ / "QUORVANT.INI.damaged-2"));
}

namespace {

// The menu a title of the menu bar opened, or null.
QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

// Letters that a menu title shares with a control on the page must go to the title, on the chart
// page and on the criteria page alike.
TEST_F(QuorvantTest, AltAndALetterOpensTheMenuTitleBeforeAnyControlOfThePage) {
    Start();
    MainWindow.Activate();  // shown, as main shows it
    _WINDOW notebook;
    notebook.Set(MainWindow, ids::kReportNotebook);
    notebook.SetProperty(KIT_PROP_PAGE, static_cast<long>(ReportPageIds.chart));
    kit::test::ProcessEvents();
    // Remembered to show afterwards that no key press reached the unit buttons.
    const long unit = Property(ChartPage, ids::kUnitMins, KIT_PROP_CHECKED);
    struct Case {
        char letter;
        int title;  // whose menu opens
    };
    // "Hrs." and "Secs" and "Summary" on the Chart page share H, S, E... with the titles.
    for (int round = 0; round < 3; ++round) {
        for (const Case& c : {Case{'h', ids::kMenuHelp}, Case{'s', ids::kMenuSetup}, Case{'e', ids::kMenuEdit},
                              Case{'r', ids::kMenuReport}, Case{'f', ids::kMenuFile}}) {
            SCOPED_TRACE(std::string(1, c.letter) + " round " + std::to_string(round));
            ASSERT_TRUE(kit::test::PressChar(MainWindow, 0, c.letter, kit::test::kAlt)) << kit::test::DriverError().Std();
            kit::test::ProcessEvents();
            ASSERT_NE(OpenMenu(), nullptr);
            // Compares the menus themselves, so the wrong title opening its menu is a failure too.
            EXPECT_EQ(OpenMenu(), MenuAction(c.title)->menu());
            // Closed before the next letter, which would otherwise go to the open menu instead of
            // the main window.
            kit::test::CloseMenus();
            kit::test::ProcessEvents();
        }
    }
    EXPECT_EQ(Property(ChartPage, ids::kUnitMins, KIT_PROP_CHECKED), unit);  // no radio button took a letter
    EXPECT_EQ(Property(ChartPage, ids::kUnitHrs, KIT_PROP_CHECKED), 0);
    EXPECT_EQ(static_cast<std::uint32_t>(notebook.GetProperty(KIT_PROP_PAGE)), ReportPageIds.chart);

    // On the criteria page Alt+R is the Report menu, not the Reset button.
    notebook.SetProperty(KIT_PROP_PAGE, static_cast<long>(ReportPageIds.criteria));
    kit::test::ProcessEvents();
    ASSERT_TRUE(kit::test::PressChar(MainWindow, 0, 'r', kit::test::kAlt));
    kit::test::ProcessEvents();
    ASSERT_NE(OpenMenu(), nullptr);
    EXPECT_EQ(OpenMenu(), MenuAction(ids::kMenuReport)->menu());
    kit::test::CloseMenus();
}

// D and C belong to no menu title, so Alt with them turns to the page whose tab has the letter,
// and no menu opens.
TEST_F(QuorvantTest, TabLettersTurnPagesWhereNoTitleClaimsThemAndF10OpensTheMenuBar) {
    Start();
    MainWindow.Activate();  // shown, as main shows it
    _WINDOW notebook;
    notebook.Set(MainWindow, ids::kReportNotebook);
    kit::test::ProcessEvents();
    ASSERT_TRUE(kit::test::PressChar(MainWindow, 0, 'd', kit::test::kAlt));  // "~Detail"
    kit::test::ProcessEvents();
    EXPECT_EQ(static_cast<std::uint32_t>(notebook.GetProperty(KIT_PROP_PAGE)), ReportPageIds.detail);
    ASSERT_TRUE(kit::test::PressChar(MainWindow, 0, 'c', kit::test::kAlt));  // "~Chart"
    kit::test::ProcessEvents();
    EXPECT_EQ(static_cast<std::uint32_t>(notebook.GetProperty(KIT_PROP_PAGE)), ReportPageIds.chart);
    EXPECT_EQ(OpenMenu(), nullptr);

    // F10 takes the menu bar: its first menu opens; F10 again leaves it.
    ASSERT_TRUE(kit::test::PressKey(MainWindow, 0, kit::test::Key::F10));
    kit::test::ProcessEvents();
    ASSERT_NE(OpenMenu(), nullptr);
    EXPECT_EQ(OpenMenu(), MenuAction(ids::kMenuFile)->menu());
    // Sent to the open menu itself, since the popup has the keyboard while it is shown.
    QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QApplication::sendEvent(OpenMenu(), &f10);
    kit::test::ProcessEvents();
    EXPECT_EQ(OpenMenu(), nullptr);
    kit::test::CloseMenus();
}

}  // namespace

namespace {

// Writes a bad place into the profile before each start. Whatever was stored, the window must be
// visible, wholly on the desktop and of a usable size.
TEST_F(QuorvantTest, AStoredPlaceOffTheScreenOrOfNoSizeComesOntoTheScreen) {
    struct Case {
        const char* what;
        std::int16_t x, y, width, height;
    };
    // The cases cover a missing size, each direction off the screen once, and a size no screen
    // holds.
    for (const Case& c : {Case{"no size", 0, 0, 0, 0}, Case{"off to the right", 5000, 0, 600, 480},
                          Case{"below the screen", 0, -3000, 600, 480}, Case{"larger than the screen", 0, 0, 9000, 9000}}) {
        SCOPED_TRACE(c.what);
        {
            auto profile = OpenProfile("QUORVANT.INI");
            ASSERT_TRUE(profile);
            // The first four of the fifteen values are the place and change with the case; the
            // others stay the same, so a failure can only come from the place.
            const std::int16_t pref3[15] = {c.x, c.y, c.width, c.height, 1, 0, 2, 4, 1, 0, 0, 20, 1, 1, 1};
            profile->Write("Quorvant", "Pref3", pref3, sizeof pref3);
            // Write only fills the profile in memory as far as this test relies on it; the next
            // start reads what Save has put on the disk.
            ASSERT_TRUE(profile->Save());
        }
        Start();
        MainWindow.Activate();
        kit::test::ProcessEvents();
        const long x = MainWindow.GetProperty(KIT_PROP_X), y = MainWindow.GetProperty(KIT_PROP_Y);
        const long w = MainWindow.GetProperty(KIT_PROP_WIDTH), h = MainWindow.GetProperty(KIT_PROP_HEIGHT);
        EXPECT_TRUE(kit::test::WidgetOf(MainWindow)->isVisible());
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        // Position and size are added, so a window that starts on the screen but runs over its
        // right edge fails.
        EXPECT_LE(x + w, GuiDesktopWindow().GetProperty(KIT_PROP_WIDTH));
        EXPECT_LE(y + h, GuiDesktopWindow().GetProperty(KIT_PROP_HEIGHT));
        // A lower bound for the size, without which a window of no size at the corner would pass
        // the four checks above.
        EXPECT_GE(w, 200);
        EXPECT_GE(h, 150);
        // The close writes the corrected place; the next round overwrites it before starting
        // again.
        Stop();
    }
}

}  // namespace
