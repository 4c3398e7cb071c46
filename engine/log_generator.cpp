/*
 * Builds a synthetic session log from a seeded random sequence and fills the global report format
 * and cost tables that describe it. GenerateLog moves a clock forward in seconds, session by
 * session, and hands each event to LogWriter, which stamps it, counts it and buffers the bytes.
 * The texts and column positions written there are repeated as literals in UseGeneratedLogFormat,
 * so a change to one needs the same change in the other. The service names are shared too:
 * UseGeneratedLogCosts links each of them to its single provider.
 */
#include "engine/log_generator.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/cost_tables.h"
#include "engine/report_format.h"

namespace {

constexpr std::array<const char*, 5> kServices = {"Nightowl Exchange", "Harbour Net", "CompuLink BBS",
                                                  "Riverside Online", "The Data Vault"};
// Parallel to kServices: one index picks both a service and its number, so the two arrays must
// keep the same order and length.
constexpr std::array<const char*, 5> kNumbers = {"555-0173", "555-0199", "555-0142", "555-0110",
                                                 "555-0188"};
constexpr std::array<const char*, 8> kFiles = {"ZOC301.ZIP", "NEWFILES.ZIP", "LHA213.ZIP", "COMPU.REP",
                                               "PKZ204G.EXE", "MAIL0907.QWK", "README.TXT", "OS2FIX.ZIP"};
constexpr std::array<int, 4> kSpeeds = {9600, 14400, 19200, 28800};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Small, fast and the same on every platform.
class Random {
public:
    // The arithmetic is unsigned and wraps at 64 bits, so a seed gives the same sequence on each
    // run.
    explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 1) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // The result lies in 0 to n - 1; n must be positive, since zero would divide by zero.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state_;
};

class LogWriter {
public:
    // The file is borrowed, not owned, and must stay open until the destructor has made its last
    // Flush.
    explicit LogWriter(std::FILE* file) : file_(file) { buffer_.reserve(1 << 20); }
    ~LogWriter() { Flush(); }

    // One line: "dd Mon yyyy hh:mm:ss " + text, with CR LF.
    void Line(std::int64_t second, const std::string& text) {
        long day = static_cast<long>(second / 86400);
        int time = static_cast<int>(second % 86400);
        CalendarDate date = DateToCalendar(static_cast<DateValue>(day));
        char head[32];
        // The head is 21 characters, as in "02 Sep 1996 08:00:00 ": day in columns 1-2, month 4-6,
        // year 8-11, time 13-20. Message text therefore starts at column 22.
        int n = std::snprintf(head, sizeof head, "%02d %s %04d %02d:%02d:%02d ", date.day,
                              kMonths[static_cast<std::size_t>(date.month - 1)], date.year, time / 3600,
                              time / 60 % 60, time % 60);
        buffer_.append(head, static_cast<std::size_t>(n));
        buffer_ += text;
        buffer_ += "\r\n";
        Count(day);
    }
    // A blank line carries no date, so it raises the line count but leaves the first and last day
    // alone.
    void Blank() {
        buffer_ += "\r\n";
        ++lines_;
    }
    // A short write sets failed_, which is never cleared again. The bytes are counted and dropped
    // either way, so bytes_ matches the file only when no write failed.
    void Flush() {
        if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
            failed_ = true;
        bytes_ += static_cast<std::int64_t>(buffer_.size());
        buffer_.clear();
    }
    void FlushWhenFull() {
        // Checked once per session. The 4096 bytes of headroom hold the longest session, 16 short
        // lines, so the reserved buffer need not grow.
        if (buffer_.size() > (1 << 20) - 4096) Flush();
    }

    std::int64_t lines_ = 0;
    std::int64_t bytes_ = 0;
    // -1 means that no dated line has been written yet; GenerateLog turns it into a date of 0.0.
    long firstDay_ = -1;
    long lastDay_ = -1;
    bool failed_ = false;

private:
    void Count(long day) {
        ++lines_;
        if (firstDay_ < 0) firstDay_ = day;
        lastDay_ = day;
    }
    std::FILE* file_;
    std::string buffer_;
};

// Gives hh:mm:ss, so 3725 becomes 01:02:05. Hours wrap at 100 to keep the text 8 characters wide,
// which the fixed end column of the duration field depends on.
std::string Duration(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600 % 100, seconds / 60 % 60, seconds % 60);
    return text;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool GenerateLog(const String& path, const LogGeneratorOptions& options, GeneratedLog* result) {
    // Binary mode keeps the CR LF pairs as written on platforms that translate line ends.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    Random random(options.seed);
    // Declared after the file, so it is destroyed first and its destructor still finds the file
    // open.
    LogWriter out(file.get());

    // Sessions of about 8.8 lines on average, spread evenly over the span.
    const std::int64_t sessions = options.lines * 10 / 88 + 1;
    const std::int64_t span = static_cast<std::int64_t>(options.days > 0 ? options.days : 1) * 86400;
    // At least one second per session, even when there are more sessions than seconds in the span.
    const std::int64_t step = span / sessions > 0 ? span / sessions : 1;
    std::int64_t clock =
        static_cast<std::int64_t>(DaysFromCalendar(options.firstYear, options.firstMonth, options.firstDay)) * 86400 +
        8 * 3600;
    std::int64_t connections = 0;
    if (options.lines > 0) out.Line(clock, "TermLink/2 2.1 started, COM2 at 57600");

    // A session takes about 13 minutes; in a log denser than that its pauses
    // shrink so that the sessions still fit the span.
    constexpr double kSessionSeconds = 770.0;
    const double scale = std::min(1.0, 0.3 * static_cast<double>(step) / kSessionSeconds);
    // Fractions are cut off, so in a dense log short pauses become 0 and neighbouring lines share
    // a time; time never runs backwards.
    auto pause = [&](int seconds) { return static_cast<std::int64_t>(seconds * scale); };
    // What is left of a step after the session itself. With the defaults, 11364 sessions over
    // 7776000 seconds give a step of 684, a scale of about 0.266, sessions of about 205 seconds
    // and a mean gap of 479.
    const std::int64_t meanGap =
        std::max<std::int64_t>(1, step - static_cast<std::int64_t>(kSessionSeconds * scale));

    // The count is tested between sessions, so the last one runs to its end. A session has 4 fixed
    // lines, on average 0.2 for redials, 4.5 for transfers and 0.125 blank, which is the 8.8 used
    // above.
    while (out.lines_ < options.lines) {
        // Uniform from 0 to twice the mean, both included, so the average gap is meanGap.
        std::int64_t gap = static_cast<std::int64_t>(random.Next() % static_cast<std::uint64_t>(2 * meanGap + 1));
        clock += gap;
        std::size_t s = static_cast<std::size_t>(random.Below(static_cast<int>(kServices.size())));
        std::string service = kServices[s];
        std::int64_t t = clock;
        out.Line(t, "Dialing " + service + ", " + kNumbers[s]);
        if (random.Below(10) == 0) {
            t += pause(40);
            out.Line(t, "No carrier, redial in 30 seconds");
            t += pause(30);
            out.Line(t, "Dialing " + service + ", " + kNumbers[s]);
        }
        t += pause(5 + random.Below(30));
        // Taken after any redial, so the online time runs from the connect line to the disconnect
        // line.
        const std::int64_t connected = t;
        out.Line(t, "Connected to " + service + " at " +
                        std::to_string(kSpeeds[static_cast<std::size_t>(random.Below(4))]) + " bps");
        ++connections;
        t += pause(30 + random.Below(90));
        // With tabs off the && skips the random draw, so changing this option also changes what
        // follows in the log, not just the tabs.
        out.Line(t, options.tabs && random.Below(4) == 0 ? "Logon script finished\t\tmenu 1"
                                                          : "Logon script finished");
        int transfers = random.Below(4);
        for (int k = 0; k < transfers; ++k) {
            bool upload = random.Below(3) == 0;
            t += pause(20 + random.Below(120));
            out.Line(t, upload ? "Ymodem-G upload started" : "Zmodem download started");
            t += pause(1);
            int size = 2000 + random.Below(600000);
            out.Line(t, std::string("File: ") + kFiles[static_cast<std::size_t>(random.Below(8))] + ", " +
                            std::to_string(size) + " bytes");
            int cps = 1400 + random.Below(1800);
            // Integer division plus one gives at least a second: 2000 bytes at 3199 cps take 0 +
            // 1.
            t += pause(size / cps + 1);
            if (random.Below(20) == 0) {
                out.Line(t, "Transfer aborted by remote");
            } else {
                std::string cpsText = std::to_string(cps) + " cps";
                out.Line(t, options.tabs && random.Below(3) == 0 ? "Transfer complete,\t" + cpsText
                                                                  : "Transfer complete, " + cpsText);
            }
        }
        t += pause(60 + random.Below(600));
        out.Line(t, "Disconnected, online " + Duration(static_cast<int>(t - connected)));
        if (options.blankLines && random.Below(8) == 0) out.Blank();
        // The next gap starts from the end of this session, so sessions do not overlap.
        if (t > clock) clock = t;
        out.FlushWhenFull();
    }
    out.Flush();
    // Pushes out what stdio still holds, so that a late write error reaches the return value.
    if (std::fflush(file.get()) != 0) out.failed_ = true;
    if (result != nullptr) {
        result->lines = out.lines_;
        result->bytes = out.bytes_;
        result->connections = connections;
        // An empty log has no days, and both dates are then 0.0.
        result->firstDate = out.firstDay_ < 0 ? 0.0 : static_cast<DateValue>(out.firstDay_);
        result->lastDate = out.lastDay_ < 0 ? 0.0 : static_cast<DateValue>(out.lastDay_);
    }
    return !out.failed_;
}

void UseGeneratedLogFormat(const String& logPath) {
    // Reset first, so that fields not set below hold no values from an earlier format.
    ResetReportFormat();
    ReportFormatRecord& f = ReportFormat;
    f.logdescrip = "TermLink/2 session log";
    f.logfile = logPath;
    f.connectmsg = "Connected to ";
    f.dconnectmsg = "Disconnected";
    f.datecor1 = "1";
    f.datecorL = "2";
    f.monthcor1 = "4";
    f.monthcorL = "6";
    f.yearcor1 = "8";
    f.yearcorL = "11";
    f.timecor1 = "13";
    f.timecorL = "20";
    f.servicecor1 = "Connected to ";
    f.servicecorL = " at ";
    f.durcor1 = "online ";
    // The head takes 21 columns and "Disconnected, online " another 21, so the duration fills
    // columns 43 to 50.
    f.durcorL = "50";
    f.upmsg = "upload";
    f.downmsg = "download";
    f.beginmsg = "started";
    // Stops before the separator, since either a space or a tab follows the comma after these
    // words.
    f.endmsg = "Transfer complete";
    f.errmsg = "Transfer aborted";
    f.namecor1 = "File: ";
    f.namecorL = ",";
    f.namecorM = "File: ";
    f.sizecor1 = ", ";
    f.sizecorL = " bytes";
    f.sizecorM = "File: ";
}

void UseGeneratedLogCosts() {
    ClearCostTables();
    ProviderTable.lastIndex = 0;
    ProviderTable.names[0] = "Metro Telephone";
    String* field = ProviderTable.records[0].field;
    for (int i = 0; i < kProviderFieldCount; ++i) field[i] = kEmptyFieldPlaceholder;
    field[PROVIDER_MONTHLY_CHARGE] = "9.95";
    field[PROVIDER_FREE_HOURS] = "3";
    field[PROVIDER_MONTH_BEGIN_DAY] = "1";
    struct Rate {
        const char *weekdays, *saturday, *sunday, *from, *to, *cost, *seconds, *free;
    };
    // Weekday daytime, weekday evening and the whole weekend; the last leaves the free hours flag
    // unset.
    const std::array<Rate, 3> rates = {{{"1", ".", ".", "08:00:00", "17:59:59", ".08", "60", "1"},
                                        {"1", ".", ".", "18:00:00", "23:59:59", ".04", "60", "1"},
                                        {".", "1", "1", "00:00:00", "23:59:59", ".03", "120", "."}}};
    for (int k = 0; k < static_cast<int>(rates.size()); ++k) {
        const Rate& r = rates[static_cast<std::size_t>(k)];
        field[RatePeriod::Field(k, RatePeriod::kWeekdays)] = r.weekdays;
        field[RatePeriod::Field(k, RatePeriod::kSaturday)] = r.saturday;
        field[RatePeriod::Field(k, RatePeriod::kSunday)] = r.sunday;
        field[RatePeriod::Field(k, RatePeriod::kFrom)] = r.from;
        field[RatePeriod::Field(k, RatePeriod::kTo)] = r.to;
        field[RatePeriod::Field(k, RatePeriod::kCostPerUnit)] = r.cost;
        field[RatePeriod::Field(k, RatePeriod::kSecondsPerUnit)] = r.seconds;
        field[RatePeriod::Field(k, RatePeriod::kApplyFreeHours)] = r.free;
    }
    // The index of the last entry, not the count: 4 for five services.
    ServiceLinks.lastIndex = static_cast<std::int16_t>(kServices.size() - 1);
    for (std::size_t i = 0; i < kServices.size(); ++i) {
        ServiceLinks.names[i] = kServices[i];
        // Index 0 is the provider entered above.
        ServiceLinks.providerIndex[i] = 0;
    }
    BuildServiceProviderIndex();
}
