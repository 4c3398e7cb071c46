/*
 * Implements a byte string that tells null from empty, plus free functions that forward to it,
 * conversions between numbers and text, and UTF-8 helpers. The bytes and a null flag are the whole
 * state, and a null string holds no bytes, so methods may read them without asking first.
 * Positions count bytes from zero, and a search that finds nothing gives -1. The functions for
 * shown text count characters instead, and rest on one routine that measures a UTF-8 sequence.
 */
#include "kit/string.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "number_text.h"

String::String(const char* text) {
    // A null pointer gives a null string, while "" gives an empty one.
    if (text != nullptr) {
        text_ = text;
        null_ = false;
    }
}

String::String(const char* text, std::size_t length) {
    if (text != nullptr) {
        text_.assign(text, length);
        null_ = false;
    }
}

// A view gives a non-null string even when it has no data pointer; Empty() relies on this.
String::String(std::string_view text) : text_(text), null_(false) {}

String::String(std::string text) : text_(std::move(text)), null_(false) {}

String String::Empty() { return String(std::string_view()); }

char String::At(int i) const {
    // Past either end the result is 0, the same as for a stored NUL byte; only the length tells
    // the two apart.
    if (i < 0 || i >= Length()) return 0;
    return text_[static_cast<std::size_t>(i)];
}

void String::Assign(std::string_view text) {
    text_.assign(text.data(), text.size());
    null_ = false;
}

void String::Truncate(int length) {
    // Only ever shortens: a negative or larger length leaves the text as it is.
    if (length >= 0 && length < Length()) text_.resize(static_cast<std::size_t>(length));
}

void String::SetNull() {
    text_.clear();
    null_ = true;
}

String& String::operator+=(const String& other) {
    text_ += other.text_;
    // The result is null only if both sides are; null plus an empty string is empty.
    null_ = null_ && other.null_;
    return *this;
}

String& String::operator+=(std::string_view other) {
    text_.append(other.data(), other.size());
    null_ = false;
    return *this;
}

String& String::operator+=(const char* other) {
    // A null pointer adds nothing and keeps the null state, while "" turns a null string into an
    // empty one.
    if (other != nullptr) {
        text_ += other;
        null_ = false;
    }
    return *this;
}

String& String::operator+=(char c) {
    text_ += c;
    null_ = false;
    return *this;
}

String operator+(const String& a, const String& b) {
    String result(a);
    result += b;
    return result;
}

String operator+(const String& a, const char* b) {
    String result(a);
    result += b;
    return result;
}

String operator+(const char* a, const String& b) {
    // Building the result from the pointer makes a null pointer count as a null string, so null
    // plus null stays null.
    String result(a);
    result += b;
    return result;
}

String operator+(const String& a, char b) {
    String result(a);
    result += b;
    return result;
}

bool operator==(const String& a, const String& b) {
    // Null equals only null, never the empty string.
    if (a.null_ || b.null_) return a.null_ == b.null_;
    return a.text_ == b.text_;
}

bool operator==(const String& a, const char* b) {
    if (b == nullptr || a.null_) return a.null_ && b == nullptr;
    return a.text_ == b;
}

std::strong_ordering operator<=>(const String& a, const String& b) {
    if (a.null_ || b.null_) {
        if (a.null_ && b.null_) return std::strong_ordering::equal;
        // Null sorts before every text, the empty one included, which keeps the order in step with
        // operator==.
        return a.null_ ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    // Bytes compare as unsigned values, so those from 0x80 up sort after ASCII.
    const int c = a.text_.compare(b.text_);
    if (c < 0) return std::strong_ordering::less;
    if (c > 0) return std::strong_ordering::greater;
    return std::strong_ordering::equal;
}

int String::Find(std::string_view pattern, int start) const {
    if (null_) return -1;
    if (start < 0) start = 0;
    // A start equal to the length is allowed, because an empty pattern is found there. The search
    // for a single character needs at least one byte and rejects it.
    if (start > Length()) return -1;
    const auto pos = text_.find(pattern, static_cast<std::size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int String::Find(char c, int start) const {
    if (null_) return -1;
    if (start < 0) start = 0;
    if (start >= Length()) return -1;
    const void* hit = std::memchr(text_.data() + start, static_cast<unsigned char>(c),
                                  text_.size() - static_cast<std::size_t>(start));
    return hit ? static_cast<int>(static_cast<const char*>(hit) - text_.data()) : -1;
}

int String::FindLastOf(std::string_view set) const {
    if (null_) return -1;
    const auto pos = text_.find_last_of(set);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

String String::Mid(int start, int length) const {
    // A negative length gives null, a zero length an empty string.
    if (length < 0) return String();
    // A negative start moves to 0 without shortening the length: Mid(-2, 3) of "abcdef" is "abc".
    if (start < 0) start = 0;
    if (length == 0 || start >= Length()) return Empty();
    return String(std::string_view(text_).substr(static_cast<std::size_t>(start),
                                                 static_cast<std::size_t>(length)));
}

String String::Mid(int start) const {
    if (start < 0) start = 0;
    if (start >= Length()) return Empty();
    return String(std::string_view(text_).substr(static_cast<std::size_t>(start)));
}

String String::Left(int n) const {
    // Tested before n <= 0, so that Left(0) of a null string stays null.
    if (n >= Length()) return *this;
    if (n <= 0) return Empty();
    return String(std::string_view(text_).substr(0, static_cast<std::size_t>(n)));
}

String String::Right(int n) const {
    if (n >= Length()) return *this;
    if (n <= 0) return Empty();
    return String(std::string_view(text_).substr(text_.size() - static_cast<std::size_t>(n)));
}

// Case changes are ASCII only: texts are bytes of an old code page, and the
// result must not depend on the process locale.
String String::Upper() const {
    String result(*this);
    for (char& c : result.text_)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

String String::Lower() const {
    String result(*this);
    for (char& c : result.text_)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
}

String String::RTrim() const {
    if (null_) return String();
    // Only spaces are trimmed; tabs and line ends stay.
    const auto end = text_.find_last_not_of(' ');
    return String(std::string_view(text_).substr(0, end == std::string::npos ? 0 : end + 1));
}

String String::LTrim() const {
    if (null_) return String();
    const auto begin = text_.find_first_not_of(' ');
    if (begin == std::string::npos) return Empty();
    return String(std::string_view(text_).substr(begin));
}

// Null passes through both steps and stays null.
String String::Trim() const { return RTrim().LTrim(); }

String String::Repeat(char c, int count) {
    if (count <= 0) return Empty();
    return String(std::string(static_cast<std::size_t>(count), c));
}

int GuiStrSearch(const String& text, const String& pattern, int start) {
    return text.Find(pattern.View(), start);
}
String GuiStrLeft(const String& text, int n) { return text.Left(n); }
String GuiStrRight(const String& text, int n) { return text.Right(n); }
String GuiStrMid(const String& text, int start, int length) { return text.Mid(start, length); }
String GuiStrUpper(const String& text) { return text.Upper(); }
String GuiStrLower(const String& text) { return text.Lower(); }
String GuiStrRTrim(const String& text) { return text.RTrim(); }
String GuiStrLTrim(const String& text) { return text.LTrim(); }

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

double GuiVal(std::string_view text) {
    bool negative;
    // from_chars takes neither leading blanks nor a plus sign, so they are skipped here and the
    // sign is applied to the finished value.
    std::size_t i = kit::SkipBlanksAndSign(text, negative);
    const std::size_t n = text.size();
    const std::size_t numberBegin = i;
    bool digits = false;
    unsigned long long whole = 0;
    while (i < n && IsDigit(text[i])) {
        // A long run of digits may wrap around, which is well defined for an unsigned type. The
        // value is used only for up to 15 digits, where it cannot happen.
        whole = whole * 10 + static_cast<unsigned>(text[i] - '0');
        ++i;
        digits = true;
    }
    // A plain whole number of up to 15 digits is exact as a double: no need
    // for the general conversion.
    if (digits && i - numberBegin <= 15 && (i == n || (text[i] != '.' && text[i] != 'e' && text[i] != 'E'))) {
        const double value = static_cast<double>(whole);
        return negative ? -value : value;
    }
    // "5." and ".5" both count as numbers; a lone point has no digits and gives 0 below.
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i])) {
            ++i;
            digits = true;
        }
    }
    if (!digits) return 0.0;
    std::size_t numberEnd = i;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        // The exponent belongs to the number only if a digit follows: "2e", "2e+" and "2em" all
        // read as 2.
        if (j < n && IsDigit(text[j])) {
            while (j < n && IsDigit(text[j])) ++j;
            numberEnd = j;
        }
    }
    // from_chars reads a bounded range (the view need not end in NUL) and
    // reports overflow instead of failing.
    double value = 0.0;
    const char* first = text.data() + numberBegin;
    const char* last = text.data() + numberEnd;
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // Huge exponents overflow, tiny ones underflow; tell them apart by
        // the sign of the exponent.
        bool negativeExponent = false;
        for (const char* p = first; p < last; ++p)
            if (*p == 'e' || *p == 'E') {
                negativeExponent = p + 1 < last && p[1] == '-';
                break;
            }
        value = negativeExponent ? 0.0 : HUGE_VAL;
    } else if (ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

// Without this overload a long argument would be ambiguous, since it converts equally well to each
// of the others.
String GuiStr(long value) { return GuiStr(static_cast<long long>(value)); }

String GuiStr(long long value) {
    // A 64-bit number takes at most 20 characters with its sign, so the call cannot run out of
    // room.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return String(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

String GuiStr(unsigned long long value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return String(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

String GuiStr(double value) {
    // printf's %g, but independent of the locale's decimal point.
    char buffer[64];
    // Six significant digits: 1234567 becomes "1.23457e+06" and 0.5 stays "0.5".
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    if (result.ec != std::errc()) return String("0");
    return String(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

String GuiChr(int code) {
    const char c = static_cast<char>(code);
    // The explicit length makes code 0 a string of one NUL byte, not an empty one. Only the low
    // byte of the code is kept.
    return String(&c, 1);
}

double GuiCeil(double value) { return std::ceil(value); }

// Gives the length of the multi-byte sequence that starts at the position, or 0 if there is none.
// ASCII gives 0 as well, so callers must treat it themselves.
int Utf8SequenceLength(std::string_view text, std::size_t at) {
    if (at >= text.size()) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    unsigned char low = 0x80;   // the range of the second byte excludes
    unsigned char high = 0xBF;  // overlong forms, surrogates and > U+10FFFF
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 9F BF would spell U+07FF, which fits in two bytes, so the second byte starts at A0.
        if (lead == 0xE0) low = 0xA0;
        // ED A0 80 would be U+D800, the first surrogate.
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Must come before the later bytes are read. The position is below the size here, so the
    // subtraction cannot wrap.
    if (text.size() - at < static_cast<std::size_t>(length)) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    // The second byte has passed its range check; the others need only the top bits 10.
    for (int i = 2; i < length; ++i)
        if ((byte(at + static_cast<std::size_t>(i)) & 0xC0) != 0x80) return 0;
    return length;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        // ASCII is taken first, because the sequence length would be 0 for it, which below means
        // invalid.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const int sequence = Utf8SequenceLength(text, i);
        if (sequence == 0) return false;
        i += static_cast<std::size_t>(sequence);
    }
    return true;
}

// A byte outside any valid sequence counts as one character, so single-byte texts are measured
// too: C3 A9 is one character, and so is a lone E9.
int ShownLength(std::string_view text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const int sequence = Utf8SequenceLength(text, i);
        // Moves on by at least one byte, so the loop ends on any input.
        i += sequence > 0 ? static_cast<std::size_t>(sequence) : 1;
    }
    return count;
}

// Cuts between characters, never inside a valid sequence: of the bytes 61 C3 A9 62, a count of 2
// keeps the first three. A count of zero or less gives an empty string, and so does a null text.
String ShownLeft(const String& text, int count) {
    const std::string_view bytes = text.View();
    std::size_t end = 0;
    for (int shown = 0; shown < count && end < bytes.size(); ++shown) {
        const int sequence = Utf8SequenceLength(bytes, end);
        end += sequence > 0 ? static_cast<std::size_t>(sequence) : 1;
    }
    return String(bytes.substr(0, end));
}
