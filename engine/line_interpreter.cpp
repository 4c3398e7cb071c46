#include "engine/line_interpreter.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "engine/call_pricing.h"
#include "engine/event_table.h"
#include "engine/log_fields.h"
#include "engine/message_scan.h"
#include "engine/report_format.h"

InterpreterStateRecord InterpreterState;

namespace {

constexpr int kMaxWords = 10;
constexpr std::int32_t kDaySeconds = 86400;
constexpr std::int32_t kNoonSeconds = 43200;

char UpperByte(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Byte for byte anywhere in text. Messages are short and lines rarely hold
// their first byte often, so a scan for that byte beats a general search.
bool Occurs(std::string_view text, std::string_view pattern) {
    if (pattern.empty()) return true;
    if (pattern.size() > text.size()) return false;
    const char first = pattern[0];
    const char* at = text.data();
    const char* const last = text.data() + (text.size() - pattern.size());
    while (at <= last) {
        at = static_cast<const char*>(std::memchr(at, first, static_cast<std::size_t>(last - at) + 1));
        if (at == nullptr) return false;
        // The second byte rules out most places without a call.
        if ((pattern.size() < 2 || at[1] == pattern[1]) &&
            std::memcmp(at + 1, pattern.data() + 1, pattern.size() - 1) == 0)
            return true;
        ++at;
    }
    return false;
}

// The messages of the report format, by the order in which a line is
// tested for them; taken from ReportFormat with the presence flags.
enum : unsigned {
    kConnectMessage = 1u << 0,
    kUpMessage = 1u << 1,
    kDownMessage = 1u << 2,
    kBeginMessage = 1u << 3,
    kNameMarker = 1u << 4,
    kSizeMarker = 1u << 5,
    kEndMessage = 1u << 6,
    kDisconnectMessage = 1u << 7,
};
MessageScan messages;
unsigned presentMessages = 0;  // those whose presence flag is set, and the markers

std::int32_t Clamp32(long long value) {
    return static_cast<std::int32_t>(std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

std::int32_t AddClamped(std::int32_t a, long long b) { return Clamp32(static_cast<long long>(a) + b); }

// A number truncated toward zero into 32 bits; out of range saturates, NaN is 0.
std::int32_t Truncate32(double value) {
    if (value != value) return 0;
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

float ToFloat32(double value) {
    if (value != value) return 0.0f;
    if (value > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (value < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// A word list split and upper-cased once, kept until the list text changes.
// Gives the same answers as splitting the list for every text.
class WordList {
public:
    void Prepare(std::string_view list) {
        if (ready_ && list == source_) return;
        source_.assign(list);
        count_ = 0;
        std::size_t from = 0;
        while (count_ < kMaxWords) {
            const std::size_t comma = list.find(',', from);
            const std::string_view word =
                list.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
            std::string& upper = words_[count_++];
            upper.assign(word);
            for (char& c : upper) c = UpperByte(c);
            if (comma == std::string_view::npos) break;
            from = comma + 1;
        }
        ready_ = true;
    }

    std::int16_t Matches(std::string_view text, std::int16_t include) const {
        if (source_.empty()) return 1;
        char small[256];
        std::string large;
        char* upper = small;
        if (text.size() > sizeof small) {
            large.resize(text.size());
            upper = large.data();
        }
        for (std::size_t i = 0; i < text.size(); ++i) upper[i] = UpperByte(text[i]);
        const std::string_view upperText(upper, text.size());
        for (int i = 0; i < count_; ++i)
            if (Occurs(upperText, std::string_view(words_[i]))) return include != 0 ? 1 : 0;
        return include != 0 ? 0 : 1;
    }

private:
    bool ready_ = false;
    std::string source_;
    std::string words_[kMaxWords];
    int count_ = 0;
};

// Per thread: the interpreter runs on the reader's thread, but the word list
// test is also open to others.
thread_local WordList serviceFilter;
thread_local WordList fileFilter;

// Whether the open connection has a service entry of its own: with the
// service table full, a service no stored name contains is counted for none
// (not for the service of the connection before it).
bool connectionCounted = true;
// The service text of an open connection that is counted for none, so that
// its call still uses up the free time of its provider.
String uncountedService;

// The coordinates of ReportFormat are taken apart when SetPresenceFlags
// takes its messages, once a read and not once a line; each thread keeps its
// own cutters and makes them again when it finds them older than that.
std::atomic<unsigned> formatTaken{1};
struct FieldOfFormat {
    FieldCutter cutter;
    unsigned taken = 0;
};
thread_local FieldOfFormat serviceCutter, nameCutter, durCutter, etimeCutter, eampmCutter, costCutter,
    transtimeCutter, sizeCutter;

// Cuts a field into a buffer kept per thread and call site, so that short
// fields cost no allocation per line.
const String& Cut(FieldOfFormat& field, String& buffer, const String& first, const String& last,
                  const String& before, const String& after, std::string_view line) {
    const unsigned taken = formatTaken.load(std::memory_order_relaxed);
    if (field.taken != taken) {
        field.cutter = FieldCutter(first.View(), last.View(), before.View(), after.View());
        field.taken = taken;
    }
    field.cutter.Extract(line, buffer);
    return buffer;
}

bool CurrentServiceValid() {
    return ServiceTotals.currentIndex >= 0 && ServiceTotals.currentIndex < kServiceTotalsSize;
}

int EventCapacity() { return std::clamp<int>(EventTable.capacity, 0, kEventTableSize); }
int ServiceCapacity() { return std::clamp<int>(ServiceTotals.capacity, 0, kServiceTotalsSize); }

bool EventTableHasRoom() { return EventTable.lastIndex < EventCapacity() - 1; }

void ClearService(int i, const String& name) {
    ServiceTotals.name[i] = name;
    ServiceTotals.connections[i] = 0;
    ServiceTotals.connectSeconds[i] = 0;
    ServiceTotals.cost[i] = 0.0f;
    ServiceTotals.transfers[i] = 0;
    ServiceTotals.transferSeconds[i] = 0;
    ServiceTotals.transferBytes[i] = 0;
    ServiceExactSums[i] = ExactSums{};
}

// Makes the service current; false when the table is full and no stored name
// contains the text.
bool SelectService(const String& service) {
    ServiceTotalsRecord& t = ServiceTotals;
    if (t.currentIndex == -1) {
        t.lastIndex = 0;
        t.currentIndex = 0;
        ClearService(0, service);
        return true;
    }
    const int capacity = ServiceCapacity();
    const int last = std::min<int>(t.lastIndex, capacity - 1);
    for (int i = 0; i <= last; ++i) {
        if (t.name[i].Contains(service.View())) {
            t.currentIndex = static_cast<std::int16_t>(i);
            return true;
        }
    }
    if (last + 1 < capacity) {
        t.lastIndex = static_cast<std::int16_t>(std::max(last + 1, 0));
        t.currentIndex = t.lastIndex;
        ClearService(t.currentIndex, service);
        return true;
    }
    return false;
}

int AppendEvent(DateValue date, std::int32_t start, std::int32_t duration, std::int16_t kind, const String& text,
                std::int32_t bytes) {
    const int i = ++EventTable.lastIndex;
    EventTable.service[i] = ServiceTotals.currentIndex;
    EventTable.date[i] = date;
    EventTable.start[i] = start;
    EventTable.duration[i] = duration;
    EventTable.cost[i] = 0.0f;
    EventTable.kind[i] = kind;
    EventTable.text[i] = text;
    EventTable.bytes[i] = bytes;
    return i;
}

// Seconds from start to end, a day added when the end is not later.
std::int32_t Elapsed(std::int32_t start, std::int32_t end) {
    long long seconds = static_cast<long long>(end) - start;
    if (end <= start) seconds += kDaySeconds;
    return Clamp32(seconds);
}

void ConnectLine(DateValue date, std::int32_t time, std::string_view line) {
    const ReportFormatRecord& f = ReportFormat;
    thread_local String buffer;
    Cut(serviceCutter, buffer, f.servicecor1, f.servicecorL, f.servicecorB, f.servicecorE, line);
    if (buffer.Length() > kServiceTextLimit) buffer.Truncate(kServiceTextLimit);
    const String& service = buffer;
    serviceFilter.Prepare(f.filtserv.View());
    if (!serviceFilter.Matches(service.View(), f.filtservinc)) return;

    InterpreterStateRecord& s = InterpreterState;
    s.connected = 1;
    s.transferState = TRANSFER_NONE;
    s.connectDate = date;
    if (ReportDateRange.first == 0.0) ReportDateRange.first = date;
    s.connectTime = time;

    connectionCounted = SelectService(service);
    if (!connectionCounted) {
        uncountedService = service;
        EventTable.openConnection = -1;
        return;
    }
    if (EventTableHasRoom())
        EventTable.openConnection =
            static_cast<std::int16_t>(AppendEvent(date, time, 0, EVENT_CONNECTION, String::Empty(), 0));
    else
        EventTable.openConnection = -1;  // a later connection must not overwrite an earlier event
}

void TransferFileName(std::string_view line) {
    const ReportFormatRecord& f = ReportFormat;
    thread_local String buffer;
    String name = GuiStrRTrim(Cut(nameCutter, buffer, f.namecor1, f.namecorL, f.namecorB, f.namecorE, line));
    name = GuiStrRight(name, 12);
    const int slash = name.Find('\\');
    if (slash >= 0) name = name.Mid(slash + 1);
    InterpreterState.transferFileName = name;
    fileFilter.Prepare(f.filtfile.View());
    if (!fileFilter.Matches(name.View(), f.filtfileinc)) InterpreterState.transferState = TRANSFER_NONE;
}

void DisconnectLine(DateValue date, std::int32_t time, std::string_view line) {
    const ReportFormatRecord& f = ReportFormat;
    InterpreterStateRecord& s = InterpreterState;
    s.connected = 0;
    s.transferState = TRANSFER_NONE;

    thread_local String buffer;
    std::int32_t duration;
    if (s.hasDurCor) {
        duration = TimeToSeconds(Cut(durCutter, buffer, f.durcor1, f.durcorL, f.durcorB, f.durcorE, line));
    } else {
        std::int32_t end = time;
        if (s.hasEtimeCor) end = TimeToSeconds(Cut(etimeCutter, buffer, f.etimecor1, f.etimecorL, f.etimecorB, f.etimecorE, line));
        if (f.etimeformat == 1 && end < kNoonSeconds) {
            const String& ampm = Cut(eampmCutter, buffer, f.eampmcor1, f.eampmcorL, f.eampmcorB, f.eampmcorE, line);
            if (UpperByte(ampm.At(0)) == 'P') end += kNoonSeconds;
        }
        duration = Elapsed(s.connectTime, end);
    }

    ReportDateRange.last = s.connectDate;

    const bool counted = connectionCounted && CurrentServiceValid();
    const int service = ServiceTotals.currentIndex;
    const int event = EventTable.openConnection;
    const bool hasEvent = counted && event >= 0 && event <= EventTable.lastIndex &&
                          EventTable.kind[event] == EVENT_CONNECTION;
    if (counted) {
        ServiceTotals.connections[service] = AddClamped(ServiceTotals.connections[service], 1);
        ServiceTotals.connectSeconds[service] = AddClamped(ServiceTotals.connectSeconds[service], duration);
        ServiceExactSums[service].calls += 1;
        ServiceExactSums[service].connectSeconds += duration;
    }
    if (hasEvent) EventTable.duration[event] = duration;

    float cost;
    if (s.hasCostCor)
        cost = ToFloat32(GuiVal(Cut(costCutter, buffer, f.costcor1, f.costcorL, f.costcorB, f.costcorE, line)));
    else
        cost = PriceCall(counted ? ServiceTotals.name[service] : uncountedService, s.connectTime, duration, date);

    if (counted) {
        // The float of the record is the exact sum's nearest, not a float
        // sum rounded once per call.
        ExactSums& sums = ServiceExactSums[service];
        sums.AddCost(cost);
        ServiceTotals.cost[service] = sums.costBeyondDecimals ? sums.binaryCost : sums.cost.ToFloat();
    }
    if (hasEvent) EventTable.cost[event] = cost;
}

}  // namespace

void SetPresenceFlags() {
    const ReportFormatRecord& f = ReportFormat;
    InterpreterStateRecord& s = InterpreterState;
    s.hasConnectMsg = !f.connectmsg.IsEmpty();
    s.hasDconnectMsg = !f.dconnectmsg.IsEmpty();
    s.hasEtimeCor = !f.etimecor1.IsEmpty();
    s.hasDurCor = !f.durcor1.IsEmpty();
    s.hasCostCor = !f.costcor1.IsEmpty();
    s.hasUpMsg = !f.upmsg.IsEmpty();
    s.hasDownMsg = !f.downmsg.IsEmpty();
    s.hasBeginMsg = !f.beginmsg.IsEmpty();
    s.hasEndMsg = !f.endmsg.IsEmpty();
    s.hasTransTimeCor = !f.transtimecor1.IsEmpty();
    messages.Prepare({f.connectmsg.View(), f.upmsg.View(), f.downmsg.View(), f.beginmsg.View(), f.namecorM.View(),
                      f.sizecorM.View(), f.endmsg.View(), f.dconnectmsg.View()});
    formatTaken.fetch_add(1, std::memory_order_relaxed);
    presentMessages = (s.hasConnectMsg ? kConnectMessage : 0u) | (s.hasUpMsg ? kUpMessage : 0u) |
                      (s.hasDownMsg ? kDownMessage : 0u) | (s.hasBeginMsg ? kBeginMessage : 0u) | kNameMarker |
                      kSizeMarker | (s.hasEndMsg ? kEndMessage : 0u) | (s.hasDconnectMsg ? kDisconnectMessage : 0u);
}

void ResetInterpreterForRead() {
    InterpreterStateRecord& s = InterpreterState;
    s.connected = 0;
    s.transferState = TRANSFER_NONE;
    s.connectDate = 0.0;
    s.connectTime = 0;
    s.transferStart = 0;
    s.transferSize = 0;
    s.transferFileName = String::Empty();
    ReportDateRange.first = 0.0;
    ReportDateRange.last = 0.0;
    ServiceTotals.currentIndex = -1;
    ServiceTotals.lastIndex = 0;
    EventTable.lastIndex = -1;
    EventTable.openConnection = 0;
    connectionCounted = true;
    SetPresenceFlags();
    FreeTimeAllowance.nextBillingStart = 0.0;
    ResetPricingNotices();
}

std::int16_t MatchesWordList(const String& list, const String& text, std::int16_t include) {
    thread_local WordList words;
    words.Prepare(list.View());
    return words.Matches(text.View(), include);
}

namespace {

void RecordTransferOf(DateValue date, std::int32_t endTime, std::string_view line) {
    const ReportFormatRecord& f = ReportFormat;
    InterpreterStateRecord& s = InterpreterState;
    thread_local String buffer;
    const std::int32_t duration =
        s.hasTransTimeCor
            ? TimeToSeconds(Cut(transtimeCutter, buffer, f.transtimecor1, f.transtimecorL, f.transtimecorB, f.transtimecorE, line))
            : Elapsed(s.transferStart, endTime);

    if (connectionCounted && CurrentServiceValid()) {
        const int service = ServiceTotals.currentIndex;
        ServiceTotals.transfers[service] = AddClamped(ServiceTotals.transfers[service], 1);
        ServiceTotals.transferSeconds[service] = AddClamped(ServiceTotals.transferSeconds[service], duration);
        ServiceTotals.transferBytes[service] = AddClamped(ServiceTotals.transferBytes[service], s.transferSize);
        ServiceExactSums[service].files += 1;
        ServiceExactSums[service].transferSeconds += duration;
        ServiceExactSums[service].transferBytes += s.transferSize;
        if (EventTableHasRoom())
            AppendEvent(date, s.transferStart, duration, s.transferState, s.transferFileName, s.transferSize);
    }
    s.transferSize = 0;
}

}  // namespace

void RecordTransfer(DateValue date, std::int32_t endTime, const String& line) {
    RecordTransferOf(date, endTime, line.View());
}

void InterpretLogLine(DateValue date, std::int32_t time, std::string_view line, std::int16_t multiplier) {
    const ReportFormatRecord& f = ReportFormat;
    InterpreterStateRecord& s = InterpreterState;

    // One pass over the line finds every message of the format: it costs
    // the same for one message as for all of them.
    const unsigned found = messages.Find(line, presentMessages);
    auto occurs = [found](unsigned message) { return (found & message) != 0; };

    if (s.hasConnectMsg && occurs(kConnectMessage)) ConnectLine(date, time, line);
    if (!s.connected) return;

    if (s.hasUpMsg && occurs(kUpMessage)) s.transferState = TRANSFER_UPLOAD_ANNOUNCED;
    if (s.hasDownMsg && occurs(kDownMessage)) s.transferState = TRANSFER_DOWNLOAD_ANNOUNCED;

    if (s.hasBeginMsg && occurs(kBeginMessage)) {
        if (s.transferState > 0) RecordTransferOf(date, time, line);
        if (s.transferState < 0) s.transferState = static_cast<std::int16_t>(-s.transferState);
        s.transferStart = time;
    }

    if (s.transferState > 0 && occurs(kNameMarker)) TransferFileName(line);

    if (s.transferState > 0 && occurs(kSizeMarker)) {
        thread_local String buffer;
        const double size = GuiVal(Cut(sizeCutter, buffer, f.sizecor1, f.sizecorL, f.sizecorB, f.sizecorE, line));
        s.transferSize = Truncate32(size * multiplier);
    }

    if (s.transferState > 0 && s.hasEndMsg && occurs(kEndMessage)) {
        RecordTransferOf(date, time, line);
        s.transferState = TRANSFER_NONE;
    }

    if (s.hasDconnectMsg && occurs(kDisconnectMessage)) DisconnectLine(date, time, line);
}

void InterpretLogLine(DateValue date, std::int32_t time, const String& line, std::int16_t multiplier) {
    InterpretLogLine(date, time, line.View(), multiplier);
}
