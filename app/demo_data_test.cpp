// The demo format reads its demo log correctly: every call, transfer,
// duration and cost of the log lands in the tables.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "engine/event_table.h"
#include "engine/format_file.h"
#include "engine/log_reader.h"
#include "engine/report_format.h"
#include "kit/files.h"

namespace {

struct Expected {
    int connections = 0;
    long seconds = 0;
    double cost = 0;
    int transfers = 0;
    long bytes = 0;
};

// What the log itself says, read with patterns of its own layout.
std::map<std::string, Expected> ExpectedTotals(const std::string& path) {
    std::ifstream log(path);
    std::map<std::string, Expected> totals;
    const std::regex connect(R"(Connected to (.+) at \d+ bps)");
    const std::regex disconnect(R"(Disconnected, online (\d\d):(\d\d):(\d\d), cost \$([\d.]+))");
    const std::regex file(R"(File: \S+, (\d+) bytes)");
    std::string line, service;
    long pendingBytes = -1;
    std::smatch m;
    while (std::getline(log, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (std::regex_search(line, m, connect)) {
            service = m[1];
        } else if (std::regex_search(line, m, disconnect)) {
            Expected& e = totals[service];
            ++e.connections;
            e.seconds += std::stol(m[1]) * 3600 + std::stol(m[2]) * 60 + std::stol(m[3]);
            e.cost += std::stod(m[4]);
            pendingBytes = -1;
        } else if (std::regex_search(line, m, file)) {
            pendingBytes = std::stol(m[1]);
        } else if (line.find("Transfer complete") != std::string::npos && pendingBytes >= 0) {
            ++totals[service].transfers;
            totals[service].bytes += pendingBytes;
            pendingBytes = -1;
        } else if (line.find("Transfer aborted") != std::string::npos) {
            pendingBytes = -1;
        }
    }
    return totals;
}

TEST(DemoData, TheFormatReadsEveryCallAndTransferOfTheLog) {
    const String directory = String(QV_SOURCE_DIR) + "/demo";
    const auto expected = ExpectedTotals(std::string(QV_SOURCE_DIR) + "/demo/TERMLINK.LOG");
    ASSERT_EQ(expected.size(), 3u);

    LoadFormatFile(directory + "/TERMLINK.CFG");
    ASSERT_EQ(ReportFormat.logfile, String("TERMLINK.LOG"));
    ReportFormat.logfile = directory + "/TERMLINK.LOG";
    LogReadPendingFlag = 1;
    StopFlag = 0;
    ReadLogFile();
    ASSERT_EQ(LogReadPendingFlag, 0);

    ASSERT_EQ(ServiceTotals.lastIndex + 1, 3);
    int events = 0;
    for (int i = 0; i <= ServiceTotals.lastIndex; ++i) {
        const std::string name = ServiceTotals.name[i].Std();
        SCOPED_TRACE(name);
        ASSERT_EQ(expected.count(name), 1u);
        const Expected& e = expected.at(name);
        EXPECT_EQ(ServiceTotals.connections[i], e.connections);
        EXPECT_EQ(ServiceTotals.connectSeconds[i], e.seconds);
        EXPECT_NEAR(ServiceTotals.cost[i], e.cost, 0.01);
        EXPECT_EQ(ServiceTotals.transfers[i], e.transfers);
        EXPECT_EQ(ServiceTotals.transferBytes[i], e.bytes);
        events += e.connections + e.transfers;
    }
    EXPECT_EQ(EventTable.lastIndex + 1, events);
    // September to December 1996.
    EXPECT_EQ(DateYear(ReportDateRange.first), 1996);
    EXPECT_EQ(DateMonth(ReportDateRange.first), 9);
    EXPECT_EQ(DateMonth(ReportDateRange.last), 12);
    EXPECT_GT(DaysBetweenEvents(), 90);
}

TEST(DemoData, TheFormatFileHasTheExactLayout) {
    std::ifstream file(std::string(QV_SOURCE_DIR) + "/demo/TERMLINK.CFG", std::ios::binary);
    std::string line;
    int lines = 0;
    while (std::getline(file, line)) {
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(line.back(), '\r') << lines;
        ++lines;
    }
    EXPECT_EQ(lines, 102);
}

}  // namespace
