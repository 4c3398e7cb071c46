// Any bytes as a report format file: loading never fails, and what was
// loaded survives a save and a second load unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/format_file.h"
#include "engine/report_format.h"

namespace {

const std::string& ScratchPath(const char* name) {
    static const std::string base = "/tmp/format_file_fuzz_" + std::to_string(::getpid());
    static std::string load = base + "_load.cfg";
    static std::string save = base + "_save.cfg";
    // The scratch files go when the fuzzer ends, not with the temporary folder.
    static const bool cleanup = [] {
        std::atexit([] {
            std::remove(load.c_str());
            std::remove(save.c_str());
        });
        return true;
    }();
    (void)cleanup;
    return std::string_view(name) == "load" ? load : save;
}

bool WriteAll(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

// Null and empty texts are written alike.
bool SameRecord(const ReportFormatRecord& a, const ReportFormatRecord& b) {
    for (const FormatKey& key : FormatKeys) {
        if (key.text) {
            if ((a.*key.text).View() != (b.*key.text).View()) return false;
        } else if (a.*key.number != b.*key.number) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every line of the input on its own, as the predefined formats use it.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        ParseFormatLine(String(text.substr(start, end - start)));
        start = end + 1;
    }

    // The whole input as a file.
    if (!WriteAll(ScratchPath("load"), data, size)) std::abort();
    LoadFormatFile(String(ScratchPath("load")));
    const ReportFormatRecord loaded = ReportFormat;

    CurrentFormatFile = String(ScratchPath("save"));
    FormatModifiedFlag = 1;
    SaveFormatFile();
    if (FormatModifiedFlag != 0) std::abort();
    LoadFormatFile(CurrentFormatFile);
    if (!SameRecord(loaded, ReportFormat)) std::abort();
    return 0;
}
