// The printed report on the real default queue: the job's bytes as the
// queue's backend wrote them. Skipped where no server offers a default file
// queue (scripts/start-print-server.sh makes one).
#include <cups/cups.h>

#include "app/report_output_test_fixture.h"

namespace output_test {
namespace {

// The file the default queue writes to, from its device URI ("qvfile:/path"
// of the test queue, or "file:/path"); empty when there is no such queue.
std::string OutputFileOfDefaultQueue() {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (dest == nullptr) return {};
    std::string uri;
    if (const char* value = cupsGetOption("device-uri", dest->num_options, dest->options)) uri = value;
    cupsFreeDests(1, dest);
    for (const std::string scheme : {"qvfile:", "file://", "file:"})
        if (uri.rfind(scheme, 0) == 0) return uri.substr(scheme.size());
    return {};
}

bool QueueHasActiveJobs() {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(count, jobs);
    return count > 0;
}

// Waits (bounded, serving the GUI) until the job has left the queue and its
// file is there.
std::string WaitForOutput(const std::string& path) {
    WaitUntil([&] { return !QueueHasActiveJobs() && fs::exists(path); });
    return fs::exists(path) ? ReadFile(path) : std::string("<no output>");
}

using ReportPrintQueueTest = ReportOutputFixture;

TEST_F(ReportPrintQueueTest, PrintedReportArrivesOnTheDefaultQueue) {
    const std::string out = OutputFileOfDefaultQueue();
    if (out.empty()) GTEST_SKIP() << "no default file queue (scripts/start-print-server.sh)";
    fs::remove(out);
    Start();
    OpenDemo();
    WhileDialogOpen(PrintReportDialog, ids::kMenuPrint, [&] {
        SetProperty(PrintReportDialog, ids::kPrintCopiesSpin, KIT_PROP_SPIN_VALUE, 2);
        EXPECT_TRUE(kit::test::Click(PrintReportDialog, 1));
    });
    const std::string copy = ReportText(DetailPage) + "\f";
    ASSERT_EQ(hook_.PrintJobs().size(), 1u);
    EXPECT_EQ(hook_.PrintJobs()[0].Std(), copy + copy);
    EXPECT_EQ(WaitForOutput(out), copy + copy);
    EXPECT_TRUE(hook_.Boxes().empty());
}

}  // namespace
}  // namespace output_test
