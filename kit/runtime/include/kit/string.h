// Byte strings with a null state, and the kit's text helpers.
#pragma once

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

// A byte string that either owns a text or holds none (null, the default).
// Length and concatenation treat null as empty and a search in null finds
// nothing; comparison does not: null equals only null and sorts before every
// text, the empty text included. Positions are 0-based; searches give -1.
class String {
public:
    String() = default;
    String(const char* text);  // nullptr gives the null text
    String(const char* text, std::size_t length);
    String(std::string_view text);
    String(std::string text);

    static String Empty();

    bool IsNull() const { return null_; }
    bool IsEmpty() const { return text_.empty(); }  // true for null too
    int Length() const { return static_cast<int>(text_.size()); }

    const char* c_str() const { return text_.c_str(); }  // "" for null
    std::string_view View() const { return text_; }
    const std::string& Std() const { return text_; }

    // The byte at i, or 0 outside the text.
    char At(int i) const;
    char operator[](int i) const { return At(i); }

    // Replace the contents, keeping the buffer (no allocation when it fits).
    void Assign(std::string_view text);
    void Assign(const char* text, std::size_t length) { Assign(std::string_view(text, length)); }
    void SetNull();
    // Keeps the first length bytes (no reallocation).
    void Truncate(int length);
    void Reserve(std::size_t n) { text_.reserve(n); }

    String& operator+=(const String& other);
    String& operator+=(std::string_view other);
    String& operator+=(const char* other);
    String& operator+=(char c);

    friend String operator+(const String& a, const String& b);
    friend String operator+(const String& a, const char* b);
    friend String operator+(const char* a, const String& b);
    friend String operator+(const String& a, char b);

    friend bool operator==(const String& a, const String& b);
    friend bool operator==(const String& a, const char* b);
    friend std::strong_ordering operator<=>(const String& a, const String& b);

    // First occurrence of pattern at or after start, byte for byte; an empty
    // pattern is found where the search starts. -1 when absent or null.
    int Find(std::string_view pattern, int start = 0) const;
    int Find(char c, int start = 0) const;
    bool Contains(std::string_view pattern) const { return Find(pattern) >= 0; }
    // Last position of any byte of set, -1 when none.
    int FindLastOf(std::string_view set) const;

    // Substring: start at or past the end or length 0 gives the empty text,
    // an end past the end gives the rest, a negative length gives null, a
    // negative start counts from 0.
    String Mid(int start, int length) const;
    String Mid(int start) const;
    String Left(int n) const;
    String Right(int n) const;  // the whole text when shorter

    String Upper() const;
    String Lower() const;
    String RTrim() const;  // only the blank counts as a blank
    String LTrim() const;
    String Trim() const;

    static String Repeat(char c, int count);

private:
    std::string text_;
    bool null_ = true;
};

// Texts as the screen shows them: Linux texts are UTF-8, and a byte that
// starts no valid UTF-8 sequence (a text of an old DOS or Latin-1 code page)
// shows as one character of its own.
// The length of the valid UTF-8 sequence of two or more bytes that starts at
// byte at; 0 for a single-byte character or a byte of another code page.
int Utf8SequenceLength(std::string_view text, std::size_t at);
// True when every byte belongs to an ASCII character or a UTF-8 sequence.
bool IsValidUtf8(std::string_view text);
// Characters shown: one per UTF-8 sequence, one per other byte.
int ShownLength(std::string_view text);
inline int ShownLength(const String& text) { return ShownLength(text.View()); }
// The first count characters shown, never cutting a UTF-8 sequence.
String ShownLeft(const String& text, int count);

// The kit's function forms of the same operations.
int GuiStrSearch(const String& text, const String& pattern, int start = 0);
String GuiStrLeft(const String& text, int n);
String GuiStrRight(const String& text, int n);
String GuiStrMid(const String& text, int start, int length);
String GuiStrUpper(const String& text);
String GuiStrLower(const String& text);
String GuiStrRTrim(const String& text);
String GuiStrLTrim(const String& text);

// Leading blanks, an optional sign, digits with at most one point, an optional
// exponent; reading stops at the first other character; no digits gives 0.
double GuiVal(std::string_view text);
inline double GuiVal(const String& text) { return GuiVal(text.View()); }
inline double GuiVal(const char* text) { return GuiVal(std::string_view(text ? text : "")); }

String GuiStr(long value);            // decimal, "-" for negatives
inline String GuiStr(int value) { return GuiStr(static_cast<long>(value)); }
inline String GuiStr(short value) { return GuiStr(static_cast<long>(value)); }
String GuiStr(long long value);
String GuiStr(unsigned long long value);
inline String GuiStr(unsigned long value) { return GuiStr(static_cast<unsigned long long>(value)); }
inline String GuiStr(unsigned value) { return GuiStr(static_cast<unsigned long long>(value)); }
inline String GuiStr(unsigned short value) { return GuiStr(static_cast<long>(value)); }
String GuiStr(double value);          // general format: 320, 0.5, 1e+20
String GuiChr(int code);              // one-byte text
double GuiCeil(double value);         // next whole number when there is a fraction
