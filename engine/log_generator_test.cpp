/*
 * Generates logs into the temporary directory and checks the bytes on disk against the counts and
 * dates that GenerateLog reports, then checks that equal options give equal files. Each log is
 * read back whole in binary mode, because the checks count CR and LF separately. The seed is fixed
 * by the default options, so the random content is the same on each run.
 */
#include "engine/log_generator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(LogGeneratorTest, WritesTheLinesItCountsOverTheSpan) {
    // The process id keeps test processes running at the same time from sharing a file.
    const fs::path path = fs::temp_directory_path() / ("log_generator_test_" + std::to_string(::getpid()) + ".log");
    LogGeneratorOptions options;
    options.lines = 20000;
    options.days = 120;
    GeneratedLog result;
    ASSERT_TRUE(GenerateLog(String(path.string()), options, &result));

    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string bytes = text.str();
    // Removed before the checks, which work on the copy in memory, so a failed expectation leaves
    // no file behind.
    fs::remove(path);

    EXPECT_EQ(result.bytes, static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(result.lines, std::count(bytes.begin(), bytes.end(), '\n'));
    EXPECT_GE(result.lines, options.lines);
    // The longest session has 16 lines, so the overshoot is at most 15 and the bound leaves room.
    EXPECT_LT(result.lines, options.lines + 40);  // a session is not cut
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), result.lines);  // CR LF ends
    EXPECT_NE(bytes.find('\t'), std::string::npos);
    EXPECT_NE(bytes.find("\r\n\r\n"), std::string::npos);  // blank lines
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(bytes.rfind("02 Sep 1996 08:00:00 ", 0), 0u);
    EXPECT_EQ(result.firstDate, MakeDateValue(1996, 9, 2));
    // The span is kept: the last line lies in the last days of it.
    EXPECT_GT(result.lastDate, result.firstDate + options.days - 8);
    // Random gaps make the end drift, hence the margin: for 120 days the last date must lie more
    // than 112 and at most 128 days after the first.
    EXPECT_LE(result.lastDate, result.firstDate + options.days + 8);

    // Connections match disconnections: every session is closed.
    std::size_t connects = 0, disconnects = 0;
    // The capital C keeps "Disconnected" from being counted as a connection.
    for (std::size_t p = 0; (p = bytes.find("Connected to ", p)) != std::string::npos; ++p) ++connects;
    for (std::size_t p = 0; (p = bytes.find("Disconnected, online ", p)) != std::string::npos; ++p) ++disconnects;
    EXPECT_EQ(static_cast<std::int64_t>(connects), result.connections);
    EXPECT_EQ(connects, disconnects);
}

TEST(LogGeneratorTest, SameSeedSameLog) {
    const fs::path a = fs::temp_directory_path() / ("log_generator_a_" + std::to_string(::getpid()));
    const fs::path b = fs::temp_directory_path() / ("log_generator_b_" + std::to_string(::getpid()));
    LogGeneratorOptions options;
    options.lines = 500;
    GeneratedLog ra, rb;
    ASSERT_TRUE(GenerateLog(String(a.string()), options, &ra));
    ASSERT_TRUE(GenerateLog(String(b.string()), options, &rb));
    auto read = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(read(a), read(b));
    fs::remove(a);
    fs::remove(b);
    // The directory does not exist, so opening fails and false comes back before anything is
    // written.
    EXPECT_FALSE(GenerateLog(String("/nonexistent-directory/x.log"), options));
}

}  // namespace
