// The demo format reads its demo log correctly: every call, transfer,
// duration and cost of the log lands in the tables.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "engine/event_table.h"
#include "engine/format_file.h"
#include "engine/log_reader.h"
#include "engine/report_format.h"
#include "kit/files.h"

namespace {

// One service's totals as counted from the log text, to be held against the same service's row in
// ServiceTotals.
struct Expected {
    int connections = 0;
    long seconds = 0;
    double cost = 0;
    int transfers = 0;
    long bytes = 0;
};

// The text between two markers of a line ("" when they are not there).
std::string Between(const std::string& line, const std::string& from, const std::string& to) {
    // Takes the first occurrence of each marker, and looks for the closing one only after the
    // opening one. An empty closing marker means the rest of the line, which is how the cost is
    // read.
    const auto start = line.find(from);
    if (start == std::string::npos) return "";
    const auto begin = start + from.size();
    const auto end = to.empty() ? line.size() : line.find(to, begin);
    return end == std::string::npos ? "" : line.substr(begin, end - begin);
}

// What the log itself says, read by the words of its own layout.
std::map<std::string, Expected> ExpectedTotals(const std::string& path) {
    std::ifstream log(path);
    std::map<std::string, Expected> totals;
    std::string line, service;
    // The size from the last "File: " line, waiting for its outcome; -1 means none is waiting, so
    // a file of 0 bytes still counts.
    long pendingBytes = -1;
    while (std::getline(log, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (const std::string name = Between(line, "Connected to ", " at "); !name.empty()) {
            service = name;
        } else if (const std::string online = Between(line, "Disconnected, online ", ", cost $"); !online.empty()) {
            // A call is booked when it ends, under the service connected last, so a connection
            // without a "Disconnected" line adds nothing.
            Expected& e = totals[service];
            ++e.connections;
            // Hours, minutes and seconds stand at offsets 0, 3 and 6: "01:02:05" gives 3600 + 120
            // + 5 = 3725.
            e.seconds += std::stol(online.substr(0, 2)) * 3600 + std::stol(online.substr(3, 2)) * 60 +
                         std::stol(online.substr(6, 2));
            e.cost += std::stod(Between(line, ", cost $", ""));
            pendingBytes = -1;
        } else if (const std::string size = Between(line, ", ", " bytes"); line.find("File: ") != std::string::npos) {
            // A "File: " line without a readable size makes stol throw, which fails the test
            // instead of passing over the line.
            pendingBytes = std::stol(size);
        } else if (line.find("Transfer complete") != std::string::npos && pendingBytes >= 0) {
            ++totals[service].transfers;
            totals[service].bytes += pendingBytes;
            // Cleared so that a second "Transfer complete" cannot count the same file twice.
            pendingBytes = -1;
        } else if (line.find("Transfer aborted") != std::string::npos) {
            pendingBytes = -1;
        }
    }
    return totals;
}

// Compares two independent readings of one log, the engine's and ExpectedTotals', and then pins
// the grand totals to fixed numbers, so that a mistake shared by both readings shows as well.
TEST(DemoData, TheFormatReadsEveryCallAndTransferOfTheLog) {
    const String directory = String(QV_SOURCE_DIR) + "/demo";
    const auto expected = ExpectedTotals(std::string(QV_SOURCE_DIR) + "/demo/TERMLINK.LOG");
    ASSERT_EQ(expected.size(), 3u);

    LoadFormatFile(directory + "/TERMLINK.CFG");
    ASSERT_EQ(ReportFormat.logfile, String("TERMLINK.LOG"));
    // The format names its log without a folder; the full path frees the read from the working
    // directory.
    ReportFormat.logfile = directory + "/TERMLINK.LOG";
    // ReadLogFile runs here on the test's own thread. The flag going back to 0 is checked before
    // the tables are, and StopFlag is cleared because it is shared state that AppFixture sets to
    // 1.
    LogReadPendingFlag = 1;
    StopFlag = 0;
    ReadLogFile();
    ASSERT_EQ(LogReadPendingFlag, 0);

    ASSERT_EQ(ServiceTotals.lastIndex + 1, 3);
    int events = 0;
    for (int i = 0; i <= ServiceTotals.lastIndex; ++i) {
        const std::string name = ServiceTotals.name[i].Std();
        SCOPED_TRACE(name);
        // Stops at an unknown service name, for which at() would throw.
        ASSERT_EQ(expected.count(name), 1u);
        const Expected& e = expected.at(name);
        EXPECT_EQ(ServiceTotals.connections[i], e.connections);
        EXPECT_EQ(ServiceTotals.connectSeconds[i], e.seconds);
        // Costs are summed as doubles, so they are compared within a cent and not exactly.
        EXPECT_NEAR(ServiceTotals.cost[i], e.cost, 0.01);
        EXPECT_EQ(ServiceTotals.transfers[i], e.transfers);
        EXPECT_EQ(ServiceTotals.transferBytes[i], e.bytes);
        // The event table holds one entry for each call and one for each completed transfer: 128 +
        // 142 = 270 for this log.
        events += e.connections + e.transfers;
    }
    EXPECT_EQ(EventTable.lastIndex + 1, events);
    // The whole log, as its summary shows it.
    int calls = 0, files = 0;
    long seconds = 0, bytes = 0;
    double cost = 0;
    for (int i = 0; i <= ServiceTotals.lastIndex; ++i) {
        calls += ServiceTotals.connections[i];
        seconds += ServiceTotals.connectSeconds[i];
        cost += ServiceTotals.cost[i];
        files += ServiceTotals.transfers[i];
        bytes += ServiceTotals.transferBytes[i];
    }
    EXPECT_EQ(calls, 128);
    EXPECT_EQ(seconds, 64 * 3600 + 22 * 60 + 48);
    EXPECT_NEAR(cost, 210.39, 0.005);
    EXPECT_EQ(files, 142);
    EXPECT_EQ(bytes, 45472096);
    // The last months before this year's December: 24 August to 27 November
    // 2026, so that two-digit criteria years select them.
    EXPECT_EQ(DateYear(ReportDateRange.first), 2026);
    EXPECT_EQ(DateMonth(ReportDateRange.first), 8);
    EXPECT_EQ(DateDay(ReportDateRange.first), 24);
    EXPECT_EQ(DateYear(ReportDateRange.last), 2026);
    EXPECT_EQ(DateMonth(ReportDateRange.last), 11);
    EXPECT_EQ(DateDay(ReportDateRange.last), 27);
    // Both end days count: 8 in August, 30 in September, 31 in October and 27 in November make 96.
    EXPECT_EQ(DaysBetweenEvents(), 96);
}

TEST(DemoData, TheFormatFileHasTheExactLayout) {
    std::ifstream file(std::string(QV_SOURCE_DIR) + "/demo/TERMLINK.CFG", std::ios::binary);
    std::string line;
    int lines = 0;
    // getline removes only the line feed, so with CR LF endings even a blank line keeps its
    // carriage return and is not empty here.
    while (std::getline(file, line)) {
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(line.back(), '\r') << lines;
        ++lines;
    }
    EXPECT_EQ(lines, 102);
}

}  // namespace
