// Any line with any coordinates: the field is always a piece of the line,
// both forms of each call agree, and nothing reads outside the texts.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/log_fields.h"
#include "engine/report_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string first = input.ConsumeRandomLengthString(64);
    const std::string last = input.ConsumeRandomLengthString(64);
    const std::string before = input.ConsumeRandomLengthString(16);
    const std::string after = input.ConsumeRandomLengthString(16);
    // The texts and coordinates are taken first and the line gets what remains, so only the line
    // can grow with the input.
    std::string coordinates[12];
    for (std::string& c : coordinates) c = input.ConsumeRandomLengthString(32);
    const std::string line = input.ConsumeRemainingBytesAsString();

    const String result = ExtractField(String(first), String(last), String(before), String(after), String(line));
    // Starts non-empty so that the second form has to replace old contents, not append to them.
    String again = "previous contents";
    ExtractField(first, last, before, after, line, again);
    if (!(result == again)) std::abort();
    const std::string_view r = result.View();
    // The size test comes first because it keeps the later subtractions from wrapping, and it
    // rules out overlap: with before and after both "ab", a result of "ab" would match each end
    // alone, but 2 < 4 fails.
    if (r.size() < before.size() + after.size() || r.substr(0, before.size()) != before ||
        r.substr(r.size() - after.size()) != after)
        std::abort();
    const std::string_view field = r.substr(before.size(), r.size() - before.size() - after.size());
    if (!field.empty() && line.find(field) == std::string::npos) std::abort();

    ReportFormatRecord& f = ReportFormat;
    String* keys[12] = {&f.monthcor1, &f.monthcorL, &f.monthcorB, &f.monthcorE, &f.datecor1, &f.datecorL,
                        &f.datecorB,  &f.datecorE,  &f.yearcor1,  &f.yearcorL,  &f.yearcorB, &f.yearcorE};
    // ReportFormat outlives the call, so all twelve date keys are set on every run and none is
    // left from an earlier input.
    for (int i = 0; i < 12; ++i) *keys[i] = String(coordinates[i]);
    const String date = ExtractLineDate(String(line));
    String dateAgain;
    ExtractLineDate(line, dateAgain);
    if (!(date == dateAgain)) std::abort();
    if (date.Length() < 8) std::abort();

    // The cutter taken apart once cuts what ExtractField cuts; the quick
    // search finds what the general one finds.
    const FieldCutter cutter(first, last, before, after);
    std::string scratch;
    if (cutter.Cut(line, scratch) != r) std::abort();
    // Three starts cover the front, the inside and the very end of the line, where only an empty
    // pattern can still be found.
    for (const std::string* pattern : {&first, &last, &before})
        for (std::size_t start : {std::size_t{0}, line.size() / 3, line.size()})
            if (FindInLine(line, *pattern, start) != std::string_view(line).find(*pattern, start)) std::abort();

    (void)TimeToSeconds(String(line));
    (void)MonthNumber(String(line));
    const String expanded = ExpandTabs(String(line));
    if (expanded.Find('\t') >= 0) std::abort();
    return 0;
}
