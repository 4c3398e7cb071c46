/*
 * Checks the summary report's text line by line, writing it into a vector instead of a list box.
 * Data comes from the fixture log, from hand-made tables or from lines fed to the interpreter,
 * depending on what a test needs to control. The later tests use amounts large enough to show
 * rounding or 32-bit limits in the sums. Fixed line positions are part of what is checked, so a
 * change to the headings or the totals block moves them.
 */
#include "engine/summary_report.h"

#include <gtest/gtest.h>

#include "engine/display_texts.h"
#include "engine/report_test_support.h"

namespace {

using namespace report_test;

// The members are built before SetUp, so saved_ holds the preferences from before
// UsualPreferences. list_ writes into lines_ and must be declared after it.
class SummaryReportTest : public ::testing::Test {
protected:
    void SetUp() override { UsualPreferences(); }
    // Providers and links are not covered by saved_, so they are cleared here for the next test.
    void TearDown() override { NoCosts(); }

    SavedReportState saved_;
    std::vector<String> lines_;
    ReportList list_{lines_};
};

TEST_F(SummaryReportTest, FixtureLogGolden) {
    ReadFixtureLog();
    ASSERT_EQ(ServiceTotals.lastIndex, 1);
    WriteSummaryReport(list_);
    ExpectGolden(lines_, "summary.txt");
    // The report does not depend on blank lines.
    std::vector<String> blank;
    // Changes the global format; saved_ puts it back when the test ends.
    ReportFormat.prefdetbla = 1;
    WriteSummaryReport(ReportList(blank));
    EXPECT_EQ(Joined(blank), Joined(lines_));
}

TEST_F(SummaryReportTest, ServiceLineHoldsTheNameAlone) {
    ReadFixtureLog();
    WriteSummaryReport(list_);
    // The fixture has transfers, so a files heading is present and the first service stands at
    // index 7, its calls at 8 and its files at 9. Without transfers each moves up by one.
    // Comparing the whole line shows that nothing follows the name.
    EXPECT_EQ(lines_[7].Std(), std::string(10, ' ') + "ALPHANET");
}

TEST_F(SummaryReportTest, WithoutTransfersNoFilesHeadingOrLines) {
    EmptyTables();
    ReportFormat.logdescrip = "No transfers";
    const int a = AddService("ALPHANET");
    AddEvent(a, MakeDateValue(1996, 3, 4), 3600, 600, 1.0f, EVENT_CONNECTION);
    WriteSummaryReport(list_);
    const std::string text = Joined(lines_);
    EXPECT_EQ(text.find("FILES"), std::string::npos);
    EXPECT_EQ(text.find("Files"), std::string::npos);
    // Guards against an empty report, which would also pass the two checks above.
    EXPECT_NE(text.find("CALLS"), std::string::npos);
}

TEST_F(SummaryReportTest, ServiceWithoutEndedConnectionHasNameAndEmptyLineOnly) {
    EmptyTables();
    const int a = AddService("ALPHANET");
    AddEvent(a, MakeDateValue(1996, 3, 4), 3600, 600, 1.0f, EVENT_CONNECTION);
    AddService("OPENNET");  // seen, never closed
    WriteSummaryReport(list_);
    const std::string text = Joined(lines_);
    const std::string pad(10, ' ');
    // The name, one empty line and the row of stars opening the totals must follow each other
    // directly, so a calls line of zeros would fail the search.
    EXPECT_NE(text.find(pad + "OPENNET\n" + pad + "\n" + pad + std::string(61, '*')), std::string::npos) << text;
}

TEST_F(SummaryReportTest, MonthlyChargeOfASharedProviderCountsOnce) {
    TwoServicesSharingAChargedProvider();
    WriteSummaryReport(list_);
    const std::string pad(10, ' ');
    const std::string text = Joined(lines_);
    // One billing month: 10.00 with the first service only, once in the sum.
    EXPECT_NE(text.find(pad + "ALPHANET\n" + pad + "  1 Calls        00:10:00              0000:10:00      $11.00\n"),
              std::string::npos) << text;
    EXPECT_NE(text.find(pad + "BETANET\n" + pad + "  1 Calls        00:10:00              0000:10:00       $2.00\n"),
              std::string::npos) << text;
    EXPECT_NE(text.find(pad + "  2 Calls        00:10:00              0000:20:00      $13.00\n"), std::string::npos);
    // One entry for provider 0: the second service found it already charged.
    EXPECT_EQ(ChargedProviderList, String("00,"));
}

// Fifty services of 1234.56 each: summed in binary one by one, the total
// would show 61727.98.
TEST_F(SummaryReportTest, GrandCostIsTheSumOfTheServicesToTheCent) {
    EmptyTables();
    NoCosts();
    // Fills every slot of the totals table. The exact total is 50 * 1234.56 = 61728.00, and 50
    // calls of 60 seconds give 00:50:00.
    for (int i = 0; i < kServiceTotalsSize; ++i)
        AddEvent(AddService(("NET" + std::to_string(i)).c_str()), MakeDateValue(1996, 3, 4), 3600, 60, 1234.56f,
                 EVENT_CONNECTION);
    WriteSummaryReport(list_);
    ASSERT_GE(lines_.size(), 3u);
    // The last sums line is third from the end: the calls line here, the files line once there are
    // transfers.
    EXPECT_EQ(lines_[lines_.size() - 3].Std(),
              std::string(10, ' ') + "  50 Calls       00:01:00              0000:50:00   $61728.00");
}

TEST_F(SummaryReportTest, GrandSumsAddUpBeyond32Bits) {
    EmptyTables();
    const int a = AddService("ALPHANET");
    const int b = AddService("BETANET");
    AddEvent(a, MakeDateValue(1996, 3, 4), 3600, 600, 1.0f, EVENT_CONNECTION);
    // Each service's 2,000,000,000 bytes still fit a signed 32-bit count; only their sum does not.
    // The rate is 4,000,000,000 / 2000 = 2,000,000 bytes per second.
    AddEvent(a, MakeDateValue(1996, 3, 4), 3700, 1000, 0.0f, EVENT_DOWNLOAD, "BIG.ISO", 2000000000);
    AddEvent(b, MakeDateValue(1996, 3, 4), 7200, 1000, 0.0f, EVENT_DOWNLOAD, "BIG2.ISO", 2000000000);
    WriteSummaryReport(list_);
    // The totals block's files line: 4 GB in 2000 seconds.
    ASSERT_GE(lines_.size(), 3u);
    EXPECT_EQ(lines_[lines_.size() - 3].Std(),
              std::string(10, ' ') + "    2 Files        4000000000   0000:33:20" + "2000000");
}

// 3,000,000 calls priced at 0.10 and at 0.13: a float holds no cents at
// 300000, so rounded into one after every call the second sum read 380041.25.
TEST_F(SummaryReportTest, MillionsOfPricedCallsSumToTheCent) {
    const struct {
        const char* rate;
        const char* total;
    } cases[] = {{"0.10", "300000.00"}, {"0.13", "390000.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        // Empties the tables itself, so the second rate starts from zero.
        InterpretPricedCalls(3000000, c.rate);
        ASSERT_EQ(ServiceTotals.lastIndex, 0);
        EXPECT_EQ(ServiceExactSums[0].calls, 3000000);
        EXPECT_EQ(FormatMoney(ServiceExactSums[0].cost), String(c.total));
        EXPECT_EQ(ServiceTotals.cost[0], std::stof(c.total));  // the record: the exact sum's float

        WriteSummaryReport(list_);
        // 3,000,000 calls of one minute are 50,000 hours, while the average stays at one minute.
        const std::string calls =
            std::string(10, ' ') + "  3000000 Calls  00:01:00              50000:00:00  $" + c.total;
        ASSERT_GE(lines_.size(), 9u);
        EXPECT_EQ(lines_[7].Std(), calls);                 // the service
        EXPECT_EQ(lines_[lines_.size() - 3].Std(), calls);  // the totals
        // Every call falls on the same day, so there is one month and its average equals the
        // total.
        EXPECT_NE(Joined(lines_).find(std::string("Average Monthly Cost $") + c.total), std::string::npos);
    }
}

// Three downloads of 1 GB in 500 seconds each: 3 GB does not fit 32 bits,
// and clamped there the rate read 1431655 instead of 2000000.
TEST_F(SummaryReportTest, GigabytesOfTransfersGiveTheirRate) {
    // No priced calls: the downloads run in the single extra call. Their 3 * 500 = 1500 seconds
    // show as 00:25:00, and 3,000,000,000 / 1500 gives the rate of 2,000,000.
    InterpretPricedCalls(0, "0.10", 3, 1000000000);
    EXPECT_EQ(ServiceExactSums[0].transferBytes, 3000000000LL);
    WriteSummaryReport(list_);
    const std::string files = std::string(10, ' ') + "    3 Files        3000000000   0000:25:00" + "2000000";
    ASSERT_GE(lines_.size(), 10u);
    EXPECT_EQ(lines_[9].Std(), files);                 // the service
    EXPECT_EQ(lines_[lines_.size() - 3].Std(), files);  // the totals
}

}  // namespace
