#include "engine/log_reader.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>

#include "engine/display_texts.h"
#include "engine/event_table.h"
#include "engine/format_file.h"
#include "engine/format_file_stats.h"
#include "engine/line_interpreter.h"
#include "engine/log_fields.h"
#include "engine/report_format.h"
#include "engine/same_bytes.h"
#include "engine/status_text.h"
#include "engine/window_objects.h"
#include "kit/files.h"
#include "kit/textfile.h"
#include "kit/window.h"

std::atomic<std::int16_t> LogReadPendingFlag{0};
std::atomic<std::int16_t> StopFlag{0};

namespace {

constexpr int kLogMessageStyle = MB_MOVEABLE | MB_WARNING;  // 0x4020
constexpr std::string_view kNoDate = "00/00/00";
constexpr std::string_view kUnfilled = "^";
// The line handed on gives its memory back after a block in which it held
// a longer line, so that one huge line does not stay in memory for the whole
// read.
constexpr std::size_t kKeptLineCapacity = 64 * 1024;

std::atomic<void (*)()> blockHook{nullptr};

// Readers run one at a time, in the order in which StartLogReader was
// called. Each started reader holds a ticket; a reader whose ticket is not
// the newest when it begins has been superseded before it read a line.
struct ReaderQueue {
    std::mutex mutex;
    std::condition_variable changed;
    std::uint64_t issued = 0;       // newest ticket
    std::uint64_t nextToServe = 1;  // every ticket below it has ended its read
    std::set<std::uint64_t> abandoned;  // tickets whose thread did not start
    bool busy = false;
};
// Never destroyed: reader threads may still wait on it while the process
// exits, and destroying a condition variable with waiters blocks.
ReaderQueue& Queue() {
    static ReaderQueue* const queue = std::make_unique<ReaderQueue>().release();
    return *queue;
}

void AdvanceQueue(ReaderQueue& queue) {
    ++queue.nextToServe;
    while (queue.abandoned.erase(queue.nextToServe) > 0) ++queue.nextToServe;
}

// Digits only is the common case; anything else is read as GuiVal reads it.
long DateFieldNumber(std::string_view text) {
    if (!text.empty() && text.size() <= 9) {
        long value = 0;
        bool digits = true;
        for (char c : text) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            value = value * 10 + (c - '0');
        }
        if (digits) return value;
    }
    double value = GuiVal(text);
    if (!(value > -1e9)) return -1000000000L;  // NaN too
    if (value > 1e9) return 1000000000L;
    return static_cast<long>(value);
}

// Status texts cross to the GUI thread and wait there, so the same text is
// not sent twice in a row.
class StatusText {
public:
    void Show(const String& text) {
        progressShown_ = false;
        if (!shown_.IsNull() && shown_ == text) return;
        shown_ = text;
        SetStatusField(STATUS_FIELD_TEXT, text);
    }

    // "Reading log file (n%)...", put together only when n changes.
    void ShowProgress(std::int64_t position, std::int64_t size) {
        const double percent = (static_cast<double>(position) * 1.0 / static_cast<double>(size)) * 100.0;
        const long whole = static_cast<long>(percent);
        if (progressShown_ && whole == progress_) return;
        Show("Reading log file (" + GuiStr(whole) + "%)...");
        progressShown_ = true;
        progress_ = whole;
    }

private:
    String shown_;
    bool progressShown_ = false;  // shown_ is the progress text of progress_
    long progress_ = 0;
};

// The reader's own values for one read.
struct ReadWindow {
    DateValue start = 0.0;
    DateValue end = 0.0;
    std::int32_t earliest = 0;
    std::int32_t latest = 0;
    std::int16_t multiplier = 1;
    int century = 0;
};

class LogReader {
public:
    // The coordinates of ReportFormat are taken apart once, for the whole read.
    LogReader();
    // The blocks of a read, from the first line of an open file.
    void Read(TextFile& file, std::int64_t size, const ReadWindow& window);
    DateValue FindStartDate(TextFile& file, int century);
    void ShowStatus(const String& text) { status_.Show(text); }

private:
    DateValue LineDate(std::string_view line);
    // The same, and whether the line has a date (not "00/00/00").
    DateValue LineDate(std::string_view line, bool& dated);
    bool HasDate(std::string_view line);
    // A date not met before: its value and whether it is one.
    [[gnu::noinline]] void TakeDate(const LineDateParts& parts);
    std::int32_t LineTime(std::string_view line);
    bool BlockEndsBefore(std::string_view bytes, DateValue start);
    bool BlockEndsBefore(DateValue start);
    // The block's lines into block_, its entries past them "^"; false when a
    // full block is passed over.
    bool TakeBlock(TextFile& file, DateValue start);

    // The block's lines, views of the file's buffer; the entries past the
    // lines read are "^".
    std::array<std::string_view, kLogBlockLines> block_;
    // The line handed on: its tabs expanded.
    String line_;
    String dateText_;
    LineDateFields dateFields_;
    FieldCutter time_;
    FieldCutter ampm_;
    bool twelveHour_ = false;
    std::string timeScratch_;
    std::string ampmScratch_;
    StatusText status_;
    int century_ = 0;
    // The last block was passed over: the next one is likely to be, too, so
    // it is only counted into lines until it is known not to be.
    bool passingOver_ = false;
    std::int64_t fileSize_ = 0;
    // The date fields last turned into a DateValue: the lines of a log share
    // their dates.
    bool dateCached_ = false;
    std::string cachedMonth_, cachedDay_, cachedYear_;
    DateValue cachedDate_ = 0.0;
    bool cachedDated_ = false;
    // With the date cut by columns, the bytes that hold it are compared
    // instead of its parts: spanEnd_ is 0 otherwise.
    std::size_t spanBegin_ = 0, spanEnd_ = 0;
    std::string cachedSpan_;
    bool spanCached_ = false;  // cachedSpan_ holds the bytes of the cached date
};

LogReader::LogReader() {
    const ReportFormatRecord& f = ReportFormat;
    dateFields_.Take();
    if (!dateFields_.ColumnSpan(spanBegin_, spanEnd_)) spanEnd_ = 0;
    time_ = FieldCutter(f.timecor1.View(), f.timecorL.View(), f.timecorB.View(), f.timecorE.View());
    ampm_ = FieldCutter(f.ampmcor1.View(), f.ampmcorL.View(), f.ampmcorB.View(), f.ampmcorE.View());
    twelveHour_ = f.timeformat == 1;
}

// Byte for byte; date fields are a few bytes long.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a.size() > 8) return a == b;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

void LogReader::TakeDate(const LineDateParts& parts) {
    LineDateFields::Format(parts, dateText_);
    cachedDate_ = ParseDateText(dateText_.View(), century_);
    cachedDated_ = dateText_.View() != kNoDate;
    cachedMonth_.assign(parts.month);
    cachedDay_.assign(parts.day);
    cachedYear_.assign(parts.year);
    dateCached_ = true;
    spanCached_ = false;
}

inline DateValue LogReader::LineDate(std::string_view line, bool& dated) {
    if (spanEnd_ != 0 && line.size() >= spanEnd_) {
        const char* const span = line.data() + spanBegin_;
        const std::size_t length = spanEnd_ - spanBegin_;
        if (!spanCached_ || !SameBytes(span, cachedSpan_.data(), length)) {
            TakeDate(dateFields_.Parts(line));
            cachedSpan_.assign(span, length);
            spanCached_ = true;
        }
        dated = cachedDated_;
        return cachedDate_;
    }
    const LineDateParts parts = dateFields_.Parts(line);
    if (!dateCached_ || !SameText(parts.day, cachedDay_) || !SameText(parts.month, cachedMonth_) ||
        !SameText(parts.year, cachedYear_))
        TakeDate(parts);
    dated = cachedDated_;
    return cachedDate_;
}

inline DateValue LogReader::LineDate(std::string_view line) {
    bool dated;
    return LineDate(line, dated);
}

bool LogReader::HasDate(std::string_view line) {
    dateFields_.Extract(line, dateText_);
    return dateText_.View() != kNoDate;
}

std::int32_t LogReader::LineTime(std::string_view line) {
    std::int32_t time = TimeToSeconds(time_.Cut(line, timeScratch_));
    if (twelveHour_) {
        const std::string_view ampm = ampm_.Cut(line, ampmScratch_);
        const char first = ampm.empty() ? '\0' : ampm[0];
        if ((first == 'P' || first == 'p') && time < 43200) time += 43200;
    }
    return time;
}

// With no first date given, the first dated line of the log is the start.
DateValue LogReader::FindStartDate(TextFile& file, int century) {
    String& line = line_;
    while (file.ReadTextLine(line)) {
        if (HasDate(line.View())) return ParseDateText(dateText_.View(), century);
    }
    return ParseDateText(kNoDate, century);
}

// The lines of a block of the text file from its last one, with their line
// ends taken off and cut as TextFile::SplitTextBlock does it.
class LinesFromTheEnd {
public:
    explicit LinesFromTheEnd(std::string_view bytes) : rest_(bytes) {}

    bool Next(std::string_view& line) {
        if (rest_.empty()) return false;
        std::size_t end = rest_.size();
        const bool ended = rest_.back() == '\n';
        if (ended) --end;
        const void* feed = end > 0 ? ::memrchr(rest_.data(), '\n', end) : nullptr;
        const std::size_t start = feed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(feed) - rest_.data()) + 1 : 0;
        std::size_t length = std::min(end - start, kLogLineLimit);
        if (ended && length > 0 && rest_[start + length - 1] == '\r') --length;
        line = rest_.substr(start, length);
        rest_ = rest_.substr(0, start);
        return true;
    }

private:
    std::string_view rest_;
};

// A full block is passed over when its last dated line is before the start.
bool LogReader::BlockEndsBefore(std::string_view bytes, DateValue start) {
    LinesFromTheEnd lines(bytes);
    std::string_view line;
    while (lines.Next(line)) {
        if (line.empty()) continue;
        bool dated;
        const DateValue date = LineDate(line, dated);
        if (dated) return date < start;
    }
    return ParseDateText(kNoDate, century_) < start;
}

bool LogReader::BlockEndsBefore(DateValue start) {
    for (int i = kLogBlockLines - 1; i >= 0; --i) {
        const std::string_view line = block_[static_cast<std::size_t>(i)];
        if (line.empty()) continue;
        bool dated;
        const DateValue date = LineDate(line, dated);
        if (dated) return date < start;
    }
    return ParseDateText(kNoDate, century_) < start;
}

// Both ways give the same lines and the same decision.
bool LogReader::TakeBlock(TextFile& file, DateValue start) {
    int count = 0;
    if (passingOver_) {
        const std::string_view bytes = file.ReadTextBlock(kLogBlockLines, count);
        status_.ShowProgress(file.FilePosition(), fileSize_);
        if (count == kLogBlockLines) {
            std::string_view last;
            LinesFromTheEnd(bytes).Next(last);
            if (last != kUnfilled && BlockEndsBefore(bytes, start)) return false;
        }
        count = TextFile::SplitTextBlock(bytes, block_.data(), count, kLogLineLimit);
        for (int i = count; i < kLogBlockLines; ++i) block_[static_cast<std::size_t>(i)] = kUnfilled;
        passingOver_ = false;
        return true;
    }
    count = file.ReadTextLineViews(block_.data(), kLogBlockLines);
    status_.ShowProgress(file.FilePosition(), fileSize_);
    for (int i = count; i < kLogBlockLines; ++i) block_[static_cast<std::size_t>(i)] = kUnfilled;
    passingOver_ = block_[kLogBlockLines - 1] != kUnfilled && BlockEndsBefore(start);
    return !passingOver_;
}

void LogReader::Read(TextFile& file, std::int64_t size, const ReadWindow& window) {
    century_ = window.century;
    fileSize_ = size;
    dateCached_ = false;
    spanCached_ = false;
    passingOver_ = false;
    DateValue lineDate = 0.0;
    bool pastEnd = false;
    do {
        if (void (*hook)() = blockHook.load(std::memory_order_relaxed)) hook();
        if (!TakeBlock(file, window.start)) continue;

        for (const std::string_view entry : block_) {
            if (entry == kUnfilled || StopFlag.load(std::memory_order_relaxed) == 1) break;
            if (entry.empty()) continue;
            std::string_view line = entry;
            if (std::memchr(entry.data(), '\t', entry.size()) != nullptr) {
                ExpandTabs(entry, line_);
                line = line_.View();
            }
            lineDate = LineDate(line);
            if (lineDate > window.end) break;
            if (lineDate < window.start) continue;  // its time is of no use
            std::int32_t time = LineTime(line);
            if (time >= window.earliest && time <= window.latest)
                InterpretLogLine(lineDate, time, line, window.multiplier);
        }
        if (line_.Std().capacity() > kKeptLineCapacity) line_ = String();
        if (lineDate > window.end) {
            status_.Show("Reading log file (100%)...");
            pastEnd = true;
        }
    } while (!pastEnd && StopFlag.load(std::memory_order_relaxed) != 1 && !file.EndOfFile());
}

// Clears StopFlag for a read unless a newer reader has been asked for since
// this one's ticket: then this read counts as stopped.
void ClearStopFlagFor(std::uint64_t ticket) {
    ReaderQueue& queue = Queue();
    std::lock_guard lock(queue.mutex);
    if (queue.issued == ticket) StopFlag = 0;
}

void HandOverStatistics() {
    std::int64_t total = 0;
    if (ServiceTotals.currentIndex != -1) {
        int last = std::min<int>(ServiceTotals.lastIndex, kServiceTotalsSize - 1);
        for (int i = 0; i <= last; ++i) total += ServiceExactSums[i].connectSeconds;
    }
    total = std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX);
    DateValue lastConnect = ReportDateRange.last != 0.0 ? std::floor(ReportDateRange.last) : 0.0;
    std::int16_t days = DaysBetweenEvents();
    UpdateFormatFileRecord(FindFormatFileRecord(CurrentFormatFile), String(), String(),
                           DurationText(static_cast<std::int32_t>(total)), lastConnect,
                           static_cast<std::uint32_t>(days));
}

// One whole read (steps 1 to 9), with the tables to itself.
void ReadLog(std::uint64_t ticket) {
    if (LogReadPendingFlag != 0) {
        ResetInterpreterForRead();
        ReadWindow window;
        window.earliest = TimeToSeconds(ReportFormat.filttimef.View());
        window.latest = TimeToSeconds(ReportFormat.filttimet.View());
        window.multiplier = ReportFormat.sizeformat != 0 ? 1024 : 1;
        window.century = CurrentCenturyYear();
        ClearStopFlagFor(ticket);

        const String logFile = ReportFormat.logfile;
        TextFile file;
        // A directory is a log that cannot be opened, whatever size the file
        // system gives it.
        if (!FileExists(logFile)) {
            GuiInvokeMsg(MSG_LOG_MISSING, kLogMessageStyle, MainWindow);
        } else if (DirectoryExists(logFile)) {
            GuiInvokeMsg(MSG_LOG_OPEN_FAILED, kLogMessageStyle, MainWindow);
        } else if (std::int64_t size = FileSize(logFile); size < 1) {
            // An empty log: nothing to read and nothing to say.
        } else if (file.Open(logFile, TEXT_READ) != 0) {
            GuiInvokeMsg(MSG_LOG_OPEN_FAILED, kLogMessageStyle, MainWindow);
        } else {
            // Memory is bounded by the line limit; should it still run out,
            // the read ends with a message (still pending, like a stopped
            // one) and the program goes on with what was read.
            bool failed = false;
            try {
                file.SetLineLimit(kLogLineLimit);
                auto reader = std::make_unique<LogReader>();
                const String from = ReportFormat.filtdatef;
                const String to = ReportFormat.filtdatet;
                if (from.View() != kNoDate)
                    window.start = ParseDateText(from.View(), window.century);
                else
                    window.start = reader->FindStartDate(file, window.century);
                window.end = to.View() != kNoDate ? ParseDateText(to.View(), window.century)
                                                  : CurrentDateValue();
                file.RewindFile();
                reader->Read(file, size, window);
                file.Close();
                if (StopFlag == 0) LogReadPendingFlag = 0;
                reader->ShowStatus(ReportFormat.logdescrip);
            } catch (const std::exception&) {
                failed = true;
            }
            if (failed) {
                file.Close();
                SetStatusField(STATUS_FIELD_TEXT, ReportFormat.logdescrip);
                GuiInvokeMsg(MSG_LOG_READ_FAILED, kLogMessageStyle, MainWindow);
            }
        }
    }
    HandOverStatistics();
}

// The body of a thread started by StartLogReader.
void RunQueuedReader(std::uint64_t ticket) {
    ReaderQueue& queue = Queue();
    {
        std::unique_lock lock(queue.mutex);
        queue.changed.wait(lock, [&] { return !queue.busy && queue.nextToServe == ticket; });
        queue.busy = true;
    }
    ReadLog(ticket);
    std::unique_lock lock(queue.mutex);
    queue.busy = false;
    AdvanceQueue(queue);
    queue.changed.notify_all();
    // The owner hears of this thread's end and starts new work, which sets
    // StopFlag; ending only when the newer reads are done keeps that from
    // stopping them.
    queue.changed.wait(lock, [&] { return queue.nextToServe > queue.issued; });
}

struct NewestReader {
    std::mutex mutex;
    Thread thread;
};
// Never destroyed, like the queue: the reader it names may outlive exit.
NewestReader& NewestNotifying() {
    static NewestReader* const newest = std::make_unique<NewestReader>().release();
    return *newest;
}

}  // namespace

Thread NewestNotifyingReader() {
    std::lock_guard lock(NewestNotifying().mutex);
    return NewestNotifying().thread;
}

Thread StartLogReader(std::int16_t modified, std::int16_t read, std::int16_t notify) {
    if (modified != 0) FormatModifiedFlag = modified;
    if (read != 0) LogReadPendingFlag = read;
    if (ReportFormat.logfile.IsEmpty()) return Thread();

    // Held from the ticket until the reader is recorded: a replaced reader
    // ends only after the newer read, so its end, heard on the GUI thread,
    // always finds the newer one recorded. Any newer reader replaces a
    // notifying one, so that its end is no longer acted on.
    std::unique_lock newest(NewestNotifying().mutex);
    ReaderQueue& queue = Queue();
    std::uint64_t ticket;
    {
        std::lock_guard lock(queue.mutex);
        ticket = ++queue.issued;
        StopFlag = 1;
    }
    const _WINDOW* owner = notify == 1 ? &MainWindow : nullptr;
    Thread thread = GuiCreateThread([ticket] { RunQueuedReader(ticket); }, 0, owner);
    NewestNotifying().thread = notify == 1 ? thread : Thread();
    newest.unlock();
    if (thread.IsEmpty()) {
        std::lock_guard lock(queue.mutex);
        if (queue.nextToServe == ticket)
            AdvanceQueue(queue);
        else
            queue.abandoned.insert(ticket);
        queue.changed.notify_all();
    }
    return thread;
}

void ReadLogFile() {
    ReaderQueue& queue = Queue();
    std::uint64_t ticket;
    {
        std::unique_lock lock(queue.mutex);
        queue.changed.wait(lock, [&] { return !queue.busy; });
        queue.busy = true;
        ticket = queue.issued;
    }
    ReadLog(ticket);
    std::lock_guard lock(queue.mutex);
    queue.busy = false;
    queue.changed.notify_all();
}

void SetLogBlockHook(void (*hook)()) { blockHook.store(hook); }

int CurrentCenturyYear() {
    int year = DateYear(CurrentDateValue());
    return year - year % 100;
}

DateValue ParseDateText(std::string_view text, int centuryYear) {
    std::size_t first = text.find('/');
    std::string_view dayText = text.substr(0, first);
    std::string_view monthText, yearText;
    if (first != std::string_view::npos) {
        std::size_t second = text.find('/', first + 1);
        monthText = text.substr(first + 1, second == std::string_view::npos ? second : second - first - 1);
        if (second != std::string_view::npos) yearText = text.substr(second + 1);
    }
    long year = DateFieldNumber(yearText);
    if (year >= 0 && year <= 99) year += centuryYear;
    year = std::clamp(year, 0L, 9999L);
    int month = static_cast<int>(std::clamp(DateFieldNumber(monthText), 1L, 12L));
    int day = static_cast<int>(
        std::clamp(DateFieldNumber(dayText), 1L, static_cast<long>(DaysInMonth(static_cast<int>(year), month))));
    return MakeDateValue(static_cast<int>(year), month, day);
}

DateValue ParseDateText(const String& text) { return ParseDateText(text.View(), CurrentCenturyYear()); }
