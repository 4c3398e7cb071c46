/*
 * Sends raw jobs through the real default CUPS queue and compares the file that the queue writes
 * with the bytes handed to PrintText. The tests that need such a queue skip themselves when
 * OutputFileOfDefaultQueue finds none; the handle and connection failures are tested without it. A
 * comparing test deletes the old output, opens, prints, closes and then waits for the queue to
 * drain before it reads the file.
 */
#include "kit/print.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "kit/string.h"
#include "kit/test_hook.h"

namespace {

// The file the default queue writes to, from its device URI
// ("qvfile:/path" of the test queue, or "file:/path"); empty when the
// default queue is not such a queue or no server answers.
std::string OutputFileOfDefaultQueue() {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest) {
        return {};
    }
    std::string uri;
    if (const char* value = cupsGetOption("device-uri", dest->num_options, dest->options)) {
        uri = value;
    }
    cupsFreeDests(1, dest);
    for (const char* scheme : {"qvfile:", "file://", "file:"}) {
        if (uri.rfind(scheme, 0) == 0) {
            return uri.substr(std::string(scheme).size());
        }
    }
    return {};
}

bool QueueHasActiveJobs() {
    cups_job_t* jobs = nullptr;
    // No queue name and 0 for "my jobs" ask for the active jobs of every queue and user, so a
    // foreign job also keeps the waiting loops going. An error gives -1, which reads as no active
    // jobs.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(count, jobs);
    return count > 0;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Waits (bounded) until the job has left the queue and its file is there.
std::string WaitForOutput(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        // Both conditions are needed: the file may already exist while the job is still being
        // written.
        if (!QueueHasActiveJobs() && std::filesystem::exists(path)) {
            return ReadAll(path);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // After the deadline whatever is there is compared; the marker text makes a missing file show
    // up plainly in the failure message.
    return std::filesystem::exists(path) ? ReadAll(path) : std::string("<no output>");
}

TEST(PrintTest, ThreeLinesAndFormFeedArriveByteForByte) {
    const std::string out = OutputFileOfDefaultQueue();
    if (out.empty()) {
        GTEST_SKIP() << "no CUPS server with a file queue as default (scripts/start-print-server.sh)";
    }
    // A file left by an earlier run would otherwise satisfy WaitForOutput before this job is
    // written.
    std::filesystem::remove(out);
    // ClosePrinter reports to the hook active at that moment, so the hook has to exist before the
    // job is closed.
    kit::TestHook hook;

    const int printer = OpenPrinter(0);
    ASSERT_GE(printer, 0);
    const std::string lines[] = {"Summary of services", "  CompuNet     0012:30:00   $ 12.50", ""};
    std::string expected;
    for (const std::string& line : lines) {
        EXPECT_TRUE(PrintText(printer, String(line + "\r\n")));
        expected += line + "\r\n";
    }
    EXPECT_TRUE(PrintText(printer, GuiChr(12)));
    expected += '\f';
    EXPECT_EQ(ClosePrinter(printer), 0);

    EXPECT_EQ(WaitForOutput(out), expected);
    // The four PrintText calls make one record, since the job collects its bytes until it is
    // closed.
    ASSERT_EQ(hook.PrintJobs().size(), 1u);
    EXPECT_EQ(hook.PrintJobs()[0].Std(), expected);
}

TEST(PrintTest, BinaryBytesPassUnchanged) {
    const std::string out = OutputFileOfDefaultQueue();
    if (out.empty()) {
        GTEST_SKIP() << "no CUPS server with a file queue as default";
    }
    std::filesystem::remove(out);
    std::string bytes;
    for (int c = 1; c < 256; ++c) {
        bytes += static_cast<char>(c);
    }
    // The zero byte sits in the middle, so code that took the text as a C string would lose "after
    // nul".
    bytes += std::string(1, '\0') + "after nul";
    const int printer = OpenPrinter(0);
    ASSERT_GE(printer, 0);
    EXPECT_TRUE(PrintText(printer, String(bytes.data(), bytes.size())));
    EXPECT_EQ(ClosePrinter(printer), 0);
    EXPECT_EQ(WaitForOutput(out), bytes);
}

TEST(PrintTest, EmptyJobLeavesNothingInTheQueue) {
    if (OutputFileOfDefaultQueue().empty()) {
        GTEST_SKIP() << "no CUPS server with a file queue as default";
    }
    const int printer = OpenPrinter(0);
    ASSERT_GE(printer, 0);
    // Without data ClosePrinter withdraws the job; the loop below gives the server time to drop
    // it.
    ClosePrinter(printer);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (QueueHasActiveJobs() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_FALSE(QueueHasActiveJobs());
}

TEST(PrintTest, NoServerGivesMinusOne) {
    cupsSetServer("/nonexistent/qv-no-cups.sock");
    EXPECT_EQ(OpenPrinter(0), -1);
    cupsSetServer(nullptr);
}

TEST(PrintTest, UnknownHandlesAndQueuesFail) {
    // 0 and 15 are the ends of the handle table and find an empty slot, while -1, 16 and 1000 fail
    // the range check. This counts on the earlier tests having closed their jobs.
    for (int handle : {-1, 0, 15, 16, 1000}) {
        EXPECT_FALSE(PrintText(handle, "x")) << handle;
        EXPECT_EQ(ClosePrinter(handle), -1) << handle;
    }
    EXPECT_EQ(OpenPrinter(3), -1);
}

TEST(PrintTest, ClosedHandleIsNoLongerUsable) {
    if (OutputFileOfDefaultQueue().empty()) {
        GTEST_SKIP() << "no CUPS server with a file queue as default";
    }
    const std::string out = OutputFileOfDefaultQueue();
    std::filesystem::remove(out);
    const int printer = OpenPrinter(0);
    ASSERT_GE(printer, 0);
    EXPECT_TRUE(PrintText(printer, "once"));
    EXPECT_EQ(ClosePrinter(printer), 0);
    EXPECT_FALSE(PrintText(printer, "late"));
    EXPECT_EQ(ClosePrinter(printer), -1);
    EXPECT_EQ(WaitForOutput(out), "once");
}

}  // namespace
