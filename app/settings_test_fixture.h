// The program offscreen in a folder holding the demo format and log, for the
// tests of the settings notebook and its pages: the main window loaded as
// main loads it, the notebook run modally while a test drives it.
#pragma once

#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include <cstdint>
#include <functional>
#include <vector>

#include "app/app_test_fixture.h"
#include "app/preferences_file.h"
#include "app/settings_notebook.h"
#include "engine/format_file_stats.h"
#include "kit/components.h"
#include "kit/test_driver.h"

namespace settings_test {

using app_test::kSource;
using app_test::KitThreads;
using app_test::ListCount;
using app_test::Property;
using app_test::ReportsComplete;
using app_test::WaitUntil;
namespace fs = std::filesystem;

inline String Text(const _WINDOW& parent, int id) { return ControlText(parent, id); }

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

// The id of the page of notebook 3161 holding page as its data; 0 when
// none does.
inline std::uint32_t PageIdOf(const _WINDOW& page) {
    for (std::uint32_t id : NotebookPages())
        if (reinterpret_cast<const _WINDOW*>(SettingsNotebookMsg(BKM_QUERYPAGEDATA, id, 0)) == &page) return id;
    return 0;
}

// A page of notebook 3161 as a test expects it.
struct ExpectedPage {
    const _WINDOW* page;
    const char* tab;
    const char* status;
};
// Page id shows its tab and status-line texts and holds the page's window
// and, as page data, its window object.
inline void ExpectPage(std::uint32_t id, const ExpectedPage& expected) {
    String tab, status;
    SettingsNotebookMsg(BKM_QUERYTABTEXT, id, reinterpret_cast<MPARAM>(&tab));
    SettingsNotebookMsg(BKM_QUERYSTATUSLINETEXT, id, reinterpret_cast<MPARAM>(&status));
    EXPECT_EQ(tab.Std(), expected.tab);
    EXPECT_EQ(status.Std(), expected.status);
    EXPECT_EQ(reinterpret_cast<const _WINDOW*>(SettingsNotebookMsg(BKM_QUERYPAGEDATA, id, 0)), expected.page);
    EXPECT_EQ(static_cast<HWND>(SettingsNotebookMsg(BKM_QUERYPAGEWINDOWHWND, id, 0)), expected.page->Handle());
}

class SettingsFixture : public app_test::AppFixture {
protected:
    SettingsFixture() : AppFixture("qv-settings-") {}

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
};

}  // namespace settings_test
