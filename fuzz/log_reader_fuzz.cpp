// Arbitrary bytes as a log, read through an arbitrary report format: the
// input's lines up to one that is "*LOG" are format lines ("key = 'value'"),
// the rest is the log file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/event_table.h"
#include "engine/format_file.h"
#include "engine/log_generator.h"
#include "engine/log_reader.h"
#include "engine/report_format.h"
#include "kit/test_hook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The log of each input; removed when the fuzzer ends.
    struct LogFile {
        std::string path = "/tmp/log_reader_fuzz_" + std::to_string(::getpid()) + ".log";
        ~LogFile() { std::remove(path.c_str()); }
    };
    static const LogFile logFile;
    const std::string& path = logFile.path;
    static bool initialised = [] {
        InitAnalysisTables();
        return true;
    }();
    (void)initialised;
    kit::TestHook hook;  // answers and forgets the boxes of each input

    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view log = input;
    UseGeneratedLogFormat(String(path));
    std::size_t marker = input.find("*LOG\n");
    if (marker != std::string_view::npos) {
        std::string_view format = input.substr(0, marker);
        log = input.substr(marker + 5);
        while (!format.empty()) {
            std::size_t end = format.find('\n');
            ParseFormatLine(String(format.substr(0, end)));
            if (end == std::string_view::npos) break;
            format.remove_prefix(end + 1);
        }
        ReportFormat.logfile = String(path);
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(log.data(), 1, log.size(), file);
    std::fclose(file);

    LogReadPendingFlag = 1;
    ReadLogFile();
    return 0;
}
