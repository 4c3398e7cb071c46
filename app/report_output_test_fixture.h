// The program offscreen in a folder holding the demo format and log, for the
// tests of the commands on reports: the main window loaded as main loads it,
// the report lists filled by the demo or by a test, dialogs driven while
// they run.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

#include "app/app_module.h"
#include "app/format_file_commands.h"
#include "app/format_file_list.h"
#include "app/main_window.h"
#include "app/report_output.h"
#include "app/report_pages.h"
#include "app/report_selection.h"
#include "app/resource_ids.h"
#include "engine/format_file.h"
#include "engine/log_reader.h"
#include "engine/window_objects.h"
#include "kit/app.h"
#include "kit/test_driver.h"
#include "kit/test_hook.h"
#include "kit/window/test_support.h"

namespace output_test {

namespace fs = std::filesystem;

inline const fs::path kSource = QV_SOURCE_DIR;

// Serves the GUI thread until done() holds; false when it never does
// (given up after a minute, a safeguard only).
template <typename Predicate>
bool WaitUntil(Predicate done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        QApplication::processEvents(QEventLoop::AllEvents);
        std::this_thread::yield();
    }
    return true;
}

// Threads carrying the program's name: the kit's threads.
inline int KitThreads() {
    std::string self;
    std::getline(std::ifstream("/proc/self/comm"), self);
    int count = 0;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        count += name == self ? 1 : 0;
    }
    return count;
}

inline long Property(const _WINDOW& parent, int id, int property) {
    _WINDOW control;
    control.Set(parent, id);
    return control.GetProperty(property);
}
inline void SetProperty(const _WINDOW& parent, int id, int property, long value) {
    _WINDOW control;
    control.Set(parent, id);
    control.SetProperty(property, value);
}

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The list of SummaryPage or DetailPage, one object each.
inline _WINDOW& ReportList(const _WINDOW& page) {
    static _WINDOW summary, detail;
    _WINDOW& list = &page == &DetailPage ? detail : summary;
    list.Set(page, ids::kReportList);
    return list;
}
inline int LineCount(const _WINDOW& page) {
    return static_cast<int>(Property(page, ids::kReportList, KIT_PROP_ITEM_COUNT));
}
inline std::vector<int> SelectedLines(const _WINDOW& page) {
    std::vector<int> lines;
    _WINDOW& list = ReportList(page);
    for (int line = static_cast<int>(list.GetProperty(KIT_PROP_SELECTED)); line != -1; line = list.NextSelection(line))
        lines.push_back(line);
    return lines;
}
// Every line of a report page, each followed by CR LF.
inline std::string ReportText(const _WINDOW& page) {
    std::string text;
    _WINDOW& list = ReportList(page);
    const int count = LineCount(page);
    for (int line = 0; line < count; ++line) text += list.GetItemText(line).Std() + "\r\n";
    return text;
}

// The detail report, built last, ends with the same totals block as the
// summary report.
inline bool ReportsComplete() {
    const int summaryLines = LineCount(SummaryPage);
    const int detailLines = LineCount(DetailPage);
    if (summaryLines < 6 || detailLines < 6) return false;
    _WINDOW summary, detail;
    summary.Set(SummaryPage, ids::kReportList);
    detail.Set(DetailPage, ids::kReportList);
    for (int back = 1; back <= 6; ++back)
        if (summary.GetItemText(summaryLines - back) != detail.GetItemText(detailLines - back)) return false;
    return true;
}

inline void TurnTo(std::uint32_t page) {
    _WINDOW notebook;
    notebook.Set(MainWindow, ids::kReportNotebook);
    notebook.SetProperty(KIT_PROP_PAGE, static_cast<long>(page));
    kit::test::ProcessEvents();
}

class ReportOutputFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        kit::test::EnsureGui();
        GuiInitApp("QUORVANT", "Quorvant");
        GuiAppInfo().helpFileName = (kSource / "app" / "QUORVANT.HLP").string();
        static AppModule module(0, "QUORVANT.hlp", "QUORVANT.msg");
        CreateHelpInstance();
    }

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("qv-output-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const char* name : {"TERMLINK.CFG", "TERMLINK.LOG", "TERMLINK.ICO"})
            fs::copy_file(kSource / "demo" / name, dir_ / name);
        previous_ = fs::current_path();
        fs::current_path(dir_);
    }

    void TearDown() override {
        Stop();
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }

    // What main does up to its message loop; waits for the list's first run.
    void Start() {
        char program[] = "quorvant";
        char* argv[] = {program, nullptr};
        GuiSaveCmdLine(1, argv);
        MainWindow.Set(0, ids::kMainWindow, "Frame", MainWindowProc);
        ASSERT_NE(MainWindow.Load(GuiDesktopWindow()), 0);
        ASSERT_TRUE(WaitUntil([runs = FormatFileListRuns.load()] { return FormatFileListRuns > runs; }));
        kit::test::ProcessEvents();
    }

    // The close sequence without asking, then what main does after its loop.
    void Stop() {
        kit::test::ProcessEvents(20);
        StopFlag = 1;
        EXPECT_TRUE(WaitUntil([] { return KitThreads() <= 1; }));
        if (FormatFilesPage.IsLoaded()) {
            FormatModifiedFlag = 0;
            QueryExit();
        }
        if (MainWindow.IsLoaded()) MainWindow.Unload();
        kit::test::ProcessEvents();
    }

    // Opens the demo format and waits for its reports (the detail report on
    // top).
    void OpenDemo() {
        CurrentFormatFile = "TERMLINK.CFG";
        OpenCurrentFormat();
        ASSERT_TRUE(WaitUntil(ReportsComplete));
        ASSERT_TRUE(WaitUntil([] { return KitThreads() <= 1; }));
        kit::test::ProcessEvents(10);
    }

    // The summary page on top holding just these lines.
    static void ShowLines(const std::vector<std::string>& lines) {
        TurnTo(ReportPageIds.summary);
        _WINDOW& list = ReportList(SummaryPage);
        list.ClearItems();
        for (const std::string& line : lines) list.InsertItem(String(line));
    }

    // Gives menu command id as a person does, with whileOpen run once the
    // dialog it opens is shown; a dialog still open afterwards is closed as
    // its close button does. Returns when the command has ended.
    void WhileDialogOpen(const _WINDOW& dialog, int command, const std::function<void()>& whileOpen) {
        bool ran = false;
        int polls = 0;
        // The menu's own events come first: wait for the dialog to show.
        std::function<void()> poll = [&] {
            QWidget* widget = kit::test::WidgetOf(dialog);
            if ((widget == nullptr || !widget->isVisible()) && ++polls < 10000) {
                QTimer::singleShot(0, poll);
                return;
            }
            kit::test::ProcessEvents();
            whileOpen();
            ran = true;
            widget = kit::test::WidgetOf(dialog);
            if (widget != nullptr && widget->isVisible()) widget->close();
        };
        QTimer::singleShot(0, poll);
        EXPECT_TRUE(kit::test::ChooseMenuItem(MainWindow, command)) << kit::test::DriverError().Std();
        // Nothing of this call may be left queued once it returns.
        EXPECT_TRUE(WaitUntil([&] { return ran; }));
        kit::test::ProcessEvents();
    }

    kit::TestHook hook_;
    fs::path dir_;
    fs::path previous_;
};

}  // namespace output_test
