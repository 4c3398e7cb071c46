// The criteria page on the demo, as a newcomer tries it: a month gives
// exactly that month's calls, and dates outside the log say so instead of
// leaving the last report on view.
#include <gtest/gtest.h>

#include <QWidget>
#include <QtTest/QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_test_fixture.h"
#include "app/main_window.h"
#include "app/report_pages.h"
#include "app/resource_ids.h"
#include "engine/event_table.h"
#include "engine/format_file_stats.h"
#include "engine/log_reader.h"
#include "engine/report_format.h"
#include "engine/window_objects.h"
#include "kit/components.h"
#include "kit/date.h"
#include "kit/test_driver.h"
#include "kit/window/test_support.h"

namespace {

namespace fs = std::filesystem;
using app_test::FieldText;
using app_test::KitThreads;
using app_test::ListCount;
using app_test::ReadFile;
using app_test::ReportsComplete;
using app_test::WaitUntil;

const fs::path kGolden = app_test::kSource / "app" / "testdata" / "demo-summary-2026-10.txt";

std::vector<std::string> ReportLines(const _WINDOW& page) {
    _WINDOW list;
    list.Set(page, ids::kReportList);
    std::vector<std::string> lines;
    for (int line = 0; line < ListCount(page); ++line) lines.push_back(list.GetItemText(line).Std());
    return lines;
}

std::vector<std::string> FileLines(const fs::path& path) {
    std::istringstream in(ReadFile(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Calls per service whose connection and disconnection both lie in the
// month, counted from the log's own words.
std::map<std::string, int> CallsInMonth(const std::string& monthAndYear) {
    std::ifstream log(app_test::kSource / "demo" / "TERMLINK.LOG");
    std::map<std::string, int> calls;
    std::string line, service;
    bool open = false;
    while (std::getline(log, line)) {
        const bool inMonth = line.substr(3, 8) == monthAndYear;
        if (const auto at = line.find("Connected to "); at != std::string::npos) {
            service = line.substr(at + 13, line.find(" at ", at) - at - 13);
            open = inMonth;
        } else if (line.find("Disconnected") != std::string::npos) {
            if (open && inMonth) ++calls[service];
            open = false;
        }
    }
    return calls;
}

class DemoCriteriaTest : public app_test::AppFixture {
protected:
    DemoCriteriaTest() : AppFixture("qv-criteria-") {}

    void OpenDemo() {
        RECORDCORE* record = reinterpret_cast<RECORDCORE*>(FindFormatFileRecord("TERMLINK.CFG"));
        ASSERT_NE(record, nullptr);
        _WINDOW container;
        container.Set(FormatFilesPage, ids::kFormatFileList);
        CnrSetEmphasis(container, record, CRA_CURSORED | CRA_SELECTED, true);
        QWidget* list = kit::test::WidgetOf(container);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_TRUE(WaitUntil(ReportsComplete));
        ASSERT_TRUE(WaitUntil([] { return KitThreads() <= 1; }));
        kit::test::ProcessEvents();
    }

    // The criteria page with the first and the last date (month, day, year
    // in two digits, as the page shows them by default), then its Ok; waits
    // for the reports of the new read.
    void ReadDates(int month1, int day1, int year1, int month2, int day2, int year2) {
        _WINDOW notebook;
        notebook.Set(MainWindow, ids::kReportNotebook);
        notebook.SetProperty(KIT_PROP_PAGE, static_cast<long>(ReportPageIds.criteria));
        kit::test::ProcessEvents();
        const int values[] = {month1, day1, year1, month2, day2, year2};
        const int spins[] = {ids::kFirstDateSpin1, ids::kFirstDateSpin2, ids::kFirstDateSpin3,
                             ids::kLastDateSpin1,  ids::kLastDateSpin2,  ids::kLastDateSpin3};
        for (int i = 0; i < 6; ++i) app_test::SetProperty(CriteriaPage, spins[i], KIT_PROP_SPIN_VALUE, values[i]);
        const Thread before = NewestNotifyingReader();
        ASSERT_TRUE(kit::test::Click(CriteriaPage, 1)) << kit::test::DriverError().Std();
        ASSERT_TRUE(WaitUntil([&] {
            const Thread newest = NewestNotifyingReader();
            return !(newest == before) && newest.HasEnded();
        }));
        // The reader's end message starts the report worker.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(WaitUntil([] { return KitThreads() <= 1; }));
            kit::test::ProcessEvents(10);
        }
    }
};

TEST_F(DemoCriteriaTest, AMonthOnTheCriteriaPageGivesExactlyThatMonthsCalls) {
    Start();
    OpenDemo();
    ReadDates(10, 1, 26, 10, 31, 26);
    EXPECT_EQ(ReportFormat.filtdatef, String("01/10/26"));
    EXPECT_EQ(ReportFormat.filtdatet, String("31/10/26"));
    EXPECT_EQ(FieldText(ids::kMessageField), String("TermLink/2 session log"));
    ASSERT_TRUE(ReportsComplete());

    // Every call of the tables lies in October 2026, and each service has
    // as many as the log has in that month.
    const std::map<std::string, int> expected = CallsInMonth("Oct 2026");
    ASSERT_EQ(expected.size(), 3u);
    int total = 0;
    for (int i = 0; i <= ServiceTotals.lastIndex; ++i) {
        const std::string name = ServiceTotals.name[i].Std();
        ASSERT_EQ(expected.count(name), 1u) << name;
        EXPECT_EQ(ServiceTotals.connections[i], expected.at(name)) << name;
        total += expected.at(name);
    }
    EXPECT_GT(total, 30);
    for (int e = 0; e <= EventTable.lastIndex; ++e) {
        EXPECT_EQ(DateYear(EventTable.date[e]), 2026);
        EXPECT_EQ(DateMonth(EventTable.date[e]), 10);
    }

    _WINDOW notebook;
    notebook.Set(MainWindow, ids::kReportNotebook);
    notebook.SetProperty(KIT_PROP_PAGE, static_cast<long>(ReportPageIds.summary));
    Picture(MainWindow, "summary-2026-10.png");
    const std::vector<std::string> summary = ReportLines(SummaryPage);
    if (std::getenv("QV_WRITE_GOLDEN") != nullptr) {
        std::ofstream out(kGolden, std::ios::binary);
        for (const std::string& line : summary) out << line << '\n';
    }
    EXPECT_EQ(summary, FileLines(kGolden));
}

// Dates outside the log take no line: the reports are emptied and the
// message field says why, instead of showing the last report as if new.
TEST_F(DemoCriteriaTest, DatesOutsideTheLogSaySoAndLeaveNoReportOnView) {
    Start();
    OpenDemo();
    ASSERT_GT(ListCount(SummaryPage), 5);
    ReadDates(1, 1, 26, 1, 31, 26);
    EXPECT_EQ(ServiceTotals.currentIndex, -1);
    EXPECT_EQ(ListCount(SummaryPage), 0);
    EXPECT_EQ(ListCount(DetailPage), 0);
    EXPECT_EQ(FieldText(ids::kMessageField), String(kNothingToReportText));
    EXPECT_TRUE(hook_.Boxes().empty());

    // Back to the whole log: the reports and the description return.
    ReadDates(0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(ReportsComplete());
    EXPECT_EQ(FieldText(ids::kMessageField), String("TermLink/2 session log"));
}

// An empty log says so as well.
TEST_F(DemoCriteriaTest, AnEmptyLogSaysSo) {
    Start();
    OpenDemo();
    std::ofstream("TERMLINK.LOG", std::ios::trunc).close();
    ReadDates(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(ListCount(SummaryPage), 0);
    EXPECT_EQ(ListCount(DetailPage), 0);
    EXPECT_EQ(FieldText(ids::kMessageField), String(kNothingToReportText));
}

}  // namespace
