// Realistic communications logs for tests and benchmarks: sessions of a
// dialling line, a connection, logon, uploads and downloads and a
// disconnection, over a span of days, with tabs and blank lines between.
#pragma once

#include <cstdint>

#include "kit/date.h"
#include "kit/string.h"

struct LogGeneratorOptions {
    std::int64_t lines = 100000;  // about this many lines (a session is not cut)
    int firstYear = 1996;         // the first day of the log
    int firstMonth = 9;
    int firstDay = 2;
    int days = 90;                // the span the sessions are spread over
    std::uint64_t seed = 1;
    bool tabs = true;             // some lines carry tabs in their message text
    bool blankLines = true;       // some sessions are followed by a blank line
};

struct GeneratedLog {
    std::int64_t lines = 0;        // written, blank lines included
    std::int64_t bytes = 0;
    std::int64_t connections = 0;  // connect lines written
    DateValue firstDate = 0.0;     // of the first and the last line, at midnight
    DateValue lastDate = 0.0;
};

// Writes the log (lines end with CR LF). lines 0 writes an empty file.
// Returns false when the file cannot be written.
bool GenerateLog(const String& path, const LogGeneratorOptions& options, GeneratedLog* result = nullptr);

// Puts into ReportFormat the format of the generated logs: date, time,
// service, duration, transfers; no cost field, so every call is priced.
void UseGeneratedLogFormat(const String& logPath);
// A provider with a day and an evening rate and free hours, linked to every
// service the generator dials.
void UseGeneratedLogCosts();
