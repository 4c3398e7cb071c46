// Any bytes as QUORVANT.INS: the names listed and the keys loaded for each
// of them are what the file's lines give when taken one step at a time, and
// nothing reads past a line or the file.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/predefined_formats.h"
#include "app/string_table.h"
#include "engine/format_file.h"
#include "engine/report_format.h"

namespace {

// The lines as text files are read: a line feed ends a line, a carriage
// return in front of it is not part of it, a last line without an end counts.
std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool ended = end != std::string_view::npos;
        if (!ended) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (ended && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool IsComment(std::string_view line) { return !line.empty() && line[0] == '*'; }

// Characters 14 up to the last; lines shorter than 15 have none.
bool NameRun(std::string_view line, std::string_view& run) {
    if (line.size() < 15) return false;
    run = line.substr(14, line.size() - 15);
    return true;
}

std::vector<std::string> ExpectedNames(const std::vector<std::string_view>& lines) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < lines.size();) {
        if (!IsComment(lines[i])) {
            ++i;
            continue;
        }
        if (i + 3 >= lines.size()) break;
        std::string_view run;
        names.emplace_back(NameRun(lines[i + 3], run) ? std::string(run) : std::string());
        i += 4;
    }
    return names;
}

void ExpectedLoad(const std::vector<std::string_view>& lines, const std::string& name) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view run;
        if (!NameRun(lines[i], run) || run != name) continue;
        ParseFormatLine(String(lines[i]));
        for (std::size_t k = i + 1; k < lines.size() && !IsComment(lines[k]); ++k) ParseFormatLine(String(lines[k]));
        return;
    }
}

bool SameRecord(const ReportFormatRecord& a, const ReportFormatRecord& b) {
    for (const FormatKey& key : FormatKeys) {
        if (key.text) {
            if (a.*key.text != b.*key.text) return false;
        } else if (a.*key.number != b.*key.number) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The file is read from the current directory: one of our own.
    static char folder[] = "/tmp/app_predefined_formats_fuzz-XXXXXX";
    static const bool ready = [] {
        RegisterProgramStrings();
        if (mkdtemp(folder) == nullptr || chdir(folder) != 0) return false;
        std::atexit([] {
            std::remove(kPredefinedFormatsFile);
            rmdir(folder);
        });
        return true;
    }();
    if (!ready) std::abort();
    std::FILE* file = std::fopen(kPredefinedFormatsFile, "wb");
    if (file == nullptr) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    const std::vector<std::string_view> lines = LinesOf(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<String> names;
    if (!ReadPredefinedFormatNames(names)) std::abort();
    const std::vector<std::string> expected = ExpectedNames(lines);
    if (names.size() != expected.size()) std::abort();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].IsNull() || names[i].Std() != expected[i]) std::abort();

    // Every listed name (and a name of no entry) loads what its lines give.
    names.push_back("<Not listed>");
    for (String name : names) {
        const std::string wanted = name.IsEmpty() ? std::string("<Not listed>") : name.Std();
        ResetReportFormat();
        ExpectedLoad(lines, wanted);
        const ReportFormatRecord want = ReportFormat;
        ResetReportFormat();
        LoadPredefinedFormat(name);
        if (name.Std() != wanted || !SameRecord(ReportFormat, want)) std::abort();
    }
    return 0;
}
