// The program offscreen in a folder holding the demo format and log, for the
// tests of the settings notebook and its pages: the main window loaded as
// main loads it, the notebook run modally while a test drives it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

#include "app/app_module.h"
#include "app/format_file_list.h"
#include "app/main_window.h"
#include "app/preferences_file.h"
#include "app/report_pages.h"
#include "app/resource_ids.h"
#include "app/settings_notebook.h"
#include "engine/format_file.h"
#include "engine/format_file_stats.h"
#include "engine/log_reader.h"
#include "engine/window_objects.h"
#include "kit/app.h"
#include "kit/components.h"
#include "kit/test_driver.h"
#include "kit/test_hook.h"
#include "kit/window/test_support.h"

namespace settings_test {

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
inline String Text(const _WINDOW& parent, int id) {
    _WINDOW control;
    control.Set(parent, id);
    return control.GetString(KIT_PROP_TEXT);
}
inline int ListCount(const _WINDOW& page) {
    return static_cast<int>(Property(page, ids::kReportList, KIT_PROP_ITEM_COUNT));
}

// The detail report, built last, ends with the same totals block as the
// summary report.
inline bool ReportsComplete() {
    const int summaryLines = ListCount(SummaryPage);
    const int detailLines = ListCount(DetailPage);
    if (summaryLines < 6 || detailLines < 6) return false;
    _WINDOW summary, detail;
    summary.Set(SummaryPage, ids::kReportList);
    detail.Set(DetailPage, ids::kReportList);
    for (int back = 1; back <= 6; ++back)
        if (summary.GetItemText(summaryLines - back) != detail.GetItemText(detailLines - back)) return false;
    return true;
}

// The pages of notebook 3161 in notebook order: their page ids.
inline std::vector<std::uint32_t> NotebookPages() {
    std::vector<std::uint32_t> pages;
    auto page = static_cast<std::uint32_t>(SettingsNotebookMsg(BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_FIRST, 0)));
    while (page != 0) {
        pages.push_back(page);
        page = static_cast<std::uint32_t>(SettingsNotebookMsg(BKM_QUERYPAGEID, page, MPFROM2SHORT(BKA_NEXT, 0)));
    }
    return pages;
}

class SettingsFixture : public ::testing::Test {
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
        dir_ = fs::temp_directory_path() / ("qv-settings-" + std::to_string(::getpid()) + "-" + info->name());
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

    // Opens the demo format as Enter on its record does, and waits for the
    // reports.
    void OpenDemo() {
        OpenCurrentFormatAs("TERMLINK.CFG");
        ASSERT_TRUE(WaitUntil(ReportsComplete));
        ASSERT_TRUE(WaitUntil([] { return KitThreads() <= 1; }));
        kit::test::ProcessEvents(10);
    }
    static void OpenCurrentFormatAs(const char* name) {
        CurrentFormatFile = name;
        OpenCurrentFormat();
    }

    // Runs the notebook in mode the way the menu does, with whileOpen done
    // once it is shown; then closes it as its close button does, unless
    // whileOpen did. Returns when the dialog has ended.
    void RunNotebook(int mode, const std::function<void()>& whileOpen) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            kit::test::ProcessEvents();
            whileOpen();
            ran = true;
            if (QWidget* dialog = kit::test::WidgetOf(SettingsNotebook); dialog != nullptr && dialog->isVisible())
                dialog->close();
        });
        RunSettingsNotebook(mode);
        EXPECT_TRUE(ran);
        kit::test::ProcessEvents();
    }

    // Pictures of a window go where QV_SHOTS_DIR names, when it does.
    static void Picture(const _WINDOW& window, const char* name) {
        const char* out = std::getenv("QV_SHOTS_DIR");
        if (out == nullptr) return;
        kit::test::ProcessEvents(10);
        EXPECT_TRUE(kit::test::SavePicture(window, (fs::path(out) / name).string().c_str()));
    }

    kit::TestHook hook_;
    fs::path dir_;
    fs::path previous_;
};

}  // namespace settings_test
