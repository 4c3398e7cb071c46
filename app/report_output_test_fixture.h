// The program offscreen in a folder holding the demo format and log, for the
// tests of the commands on reports: the main window loaded as main loads it,
// the report lists filled by the demo or by a test, dialogs driven while
// they run.
#pragma once

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/app_test_fixture.h"
#include "app/report_output.h"
#include "app/report_selection.h"
#include "kit/test_driver.h"

namespace output_test {

using app_test::kSource;
using app_test::KitThreads;
using app_test::ListCount;
using app_test::ReadFile;
using app_test::Property;
using app_test::ReportsComplete;
using app_test::SetProperty;
using app_test::WaitUntil;
using app_test::WriteFile;
namespace fs = std::filesystem;

// The list of SummaryPage or DetailPage, one object each.
inline _WINDOW& ReportList(const _WINDOW& page) {
    static _WINDOW summary, detail;
    _WINDOW& list = &page == &DetailPage ? detail : summary;
    list.Set(page, ids::kReportList);
    return list;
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
    const int count = ListCount(page);
    for (int line = 0; line < count; ++line) text += list.GetItemText(line).Std() + "\r\n";
    return text;
}

inline void TurnTo(std::uint32_t page) {
    _WINDOW notebook;
    notebook.Set(MainWindow, ids::kReportNotebook);
    notebook.SetProperty(KIT_PROP_PAGE, static_cast<long>(page));
    kit::test::ProcessEvents();
}

class ReportOutputFixture : public app_test::AppFixture {
protected:
    ReportOutputFixture() : AppFixture("qv-output-") {}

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
};

}  // namespace output_test
