// The program offscreen in a temporary folder of its own: the main window
// loaded as main loads it, stopped and unloaded as main does after its loop.
// Shared by the window tests of Quorvant.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>

#include "app/app_module.h"
#include "app/control_access.h"
#include "app/format_file_commands.h"
#include "app/format_file_list.h"
#include "app/main_window.h"
#include "app/report_pages.h"
#include "app/resource_ids.h"
#include "engine/format_file.h"
#include "engine/log_reader.h"
#include "engine/window_objects.h"
#include "kit/app.h"
#include "kit/runtime/temp_folder_fixture.h"
#include "kit/test_hook.h"
#include "kit/window/test_support.h"

namespace app_test {

namespace fs = std::filesystem;

inline const fs::path kSource = QV_SOURCE_DIR;

using kit::test::WaitUntil;

// The program's own threads (kit threads carry the program's name; Qt's
// pooled helpers do not).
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

inline long Property(const _WINDOW& parent, int id, int property) { return ControlProperty(parent, id, property); }
inline void SetProperty(const _WINDOW& parent, int id, int property, long value) {
    SetControlProperty(parent, id, property, value);
}

// A main window control's text.
inline String FieldText(int id) { return ControlText(MainWindow, id); }

// A file's bytes as they are; writing replaces them.
inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The lines of a report page's list.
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

// Runs in a new folder under the temporary directory, removed afterwards.
using kit::test::TempFolderFixture;

// The folder holds the demo format, log and icon unless told otherwise.
class AppFixture : public TempFolderFixture {
protected:
    explicit AppFixture(std::string prefix, bool withDemo = true)
        : TempFolderFixture(std::move(prefix)), withDemo_(withDemo) {}

    static void SetUpTestSuite() {
        kit::test::EnsureGui();
        GuiInitApp("QUORVANT", "Quorvant");
        GuiAppInfo().helpFileName = (kSource / "app" / "QUORVANT.HLP").string();
        static AppModule module(0, "QUORVANT.hlp", "QUORVANT.msg");
        CreateHelpInstance();
    }

    void SetUp() override {
        TempFolderFixture::SetUp();
        if (!withDemo_) return;
        for (const char* name : {"TERMLINK.CFG", "TERMLINK.LOG", "TERMLINK.ICO"})
            fs::copy_file(kSource / "demo" / name, dir_ / name);
    }

    void TearDown() override {
        Stop();
        TempFolderFixture::TearDown();
    }

    // What main does up to its message loop, with one argument unless it is
    // null; waits for the list's first run.
    void Start(const char* argument = nullptr) {
        kit::test::SaveCommandLine("quorvant", argument);
        MainWindow.Set(0, ids::kMainWindow, "Frame", MainWindowProc);
        ASSERT_NE(MainWindow.Load(GuiDesktopWindow()), 0);
        ASSERT_TRUE(WaitUntil([runs = FormatFileListRuns.load()] { return FormatFileListRuns > runs; }));
        kit::test::ProcessEvents();
    }

    // The close sequence without asking, then what main does after its
    // loop. Workers still running (a statistics read the list left going)
    // are served until they end, so that none is cut off mid-call.
    void Stop() {
        kit::test::ProcessEvents(20);
        StopWorkers();
        if (FormatFilesPage.IsLoaded()) {
            FormatModifiedFlag = 0;
            QueryExit();
        }
        if (MainWindow.IsLoaded()) MainWindow.Unload();
        kit::test::ProcessEvents();
    }
    virtual void StopWorkers() {
        StopFlag = 1;
        EXPECT_TRUE(WaitUntil([] { return KitThreads() <= 1; }));
    }

    // Pictures of a window go where QV_SHOTS_DIR names, when it does.
    static void Picture(const _WINDOW& window, const char* name) {
        const char* out = std::getenv("QV_SHOTS_DIR");
        if (out == nullptr) return;
        kit::test::ProcessEvents(10);
        EXPECT_TRUE(kit::test::SavePicture(window, (fs::path(out) / name).string().c_str()));
    }

    kit::TestHook hook_;

private:
    bool withDemo_;
};

}  // namespace app_test
