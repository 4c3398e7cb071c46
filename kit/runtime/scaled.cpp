#include "kit/scaled.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "kit/messages.h"
#include "number_text.h"

namespace {

using Int = __int128;
using UInt = unsigned __int128;

// Mantissas stay below 10^36 in magnitude so that the long division's
// remainder times ten always fits; results beyond it saturate.
constexpr int kMaxDigits = 36;

constexpr Int PowerOfTenSlow(int n) {
    Int p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

struct PowersOfTen {
    // 10^38 is the largest power of ten that a signed 128-bit integer holds, so the table ends at
    // index 38.
    Int value[39];
    constexpr PowersOfTen() : value() {
        for (int i = 0; i < 39; ++i) value[i] = PowerOfTenSlow(i);
    }
};
constexpr PowersOfTen kPowers;

// 10^n for 0 <= n <= 38, from a table: called on every rounding and comparison.
Int PowerOfTen(int n) { return kPowers.value[n]; }

// Thirty-six nines. The range is symmetric, so negating a mantissa within it cannot overflow.
constexpr Int kLimit = PowerOfTenSlow(kMaxDigits) - 1;

Int Clamp(Int m) { return m > kLimit ? kLimit : (m < -kLimit ? -kLimit : m); }

bool InRange(Int m) { return m <= kLimit && m >= -kLimit; }

// m * 10^k, false when it would leave the range.
bool ScaleUp(Int m, int k, Int& out) {
    Int r = m;
    for (int i = 0; i < k; ++i) {
        // The range is checked after every step, so the loop stops early; out is left untouched on
        // failure.
        if (__builtin_mul_overflow(r, static_cast<Int>(10), &r) || !InRange(r)) return false;
    }
    out = r;
    return true;
}

// m / 10^k rounded half-up (away from zero).
Int RoundDown(Int m, int k) {
    if (k <= 0) return m;
    const Int p = PowerOfTen(std::min(k, 38));
    Int q = m / p;
    Int r = m % p;
    if (r < 0) r = -r;
    // Compares twice the remainder with the divisor, so a tie moves away from zero. For m = -2345
    // and k = 1, q is -234 and r is 5; 10 >= 10 holds and the result is -235.
    if (r * 2 >= p) q += m < 0 ? -1 : 1;
    return q;
}

int ClampDecimals(int d) { return std::clamp(d, 0, Scaled::kMaxDecimals); }

}  // namespace

Scaled::Scaled(long long value) : mantissa_(value), decimals_(0) {}

namespace {

// The usual text, a plain decimal of at most 18 digits and 18 decimals with
// no exponent, read straight into the mantissa; false for anything else.
bool PlainDecimal(std::string_view text, long long& mantissa, int& decimals) {
    bool negative;
    std::size_t i = kit::SkipBlanksAndSign(text, negative);
    const std::size_t n = text.size();
    long long m = 0;
    int digits = 0, scale = 0;
    bool any = false, point = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            any = true;
            if (m != 0 || c != '0') ++digits;
            if (digits > 18) return false;
            m = m * 10 + (c - '0');
            if (point) ++scale;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!any || scale > Scaled::kMaxDecimals || (i < n && (text[i] == 'e' || text[i] == 'E'))) return false;
    mantissa = negative ? -m : m;
    decimals = scale;
    return true;
}

}  // namespace

Scaled Scaled::FromText(std::string_view text) {
    long long plain = 0;
    int plainDecimals = 0;
    if (PlainDecimal(text, plain, plainDecimals)) return plain == 0 ? Scaled() : Scaled(plain, plainDecimals);
    bool negative;
    std::size_t i = kit::SkipBlanksAndSign(text, negative);
    const std::size_t n = text.size();
    std::string digits;  // significant digits, leading zeros dropped
    long long scale = 0;  // value = digits * 10^-scale
    bool any = false;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        if (!digits.empty() || text[i] != '0') digits += text[i];
        any = true;
        ++i;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            if (!digits.empty() || text[i] != '0') digits += text[i];
            ++scale;
            any = true;
            ++i;
        }
    }
    if (!any) return Scaled();
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < n && (text[j] == '+' || text[j] == '-')) {
            negativeExponent = text[j] == '-';
            ++j;
        }
        if (j < n && text[j] >= '0' && text[j] <= '9') {
            long long exponent = 0;
            while (j < n && text[j] >= '0' && text[j] <= '9') {
                if (exponent < 100000) exponent = exponent * 10 + (text[j] - '0');
                ++j;
            }
            scale += negativeExponent ? exponent : -exponent;
        }
    }
    if (digits.empty()) return Scaled();
    // Too many decimals: round half-up at the last kept one.
    if (scale > kMaxDecimals) {
        const long long drop = scale - kMaxDecimals;
        scale = kMaxDecimals;
        if (drop > static_cast<long long>(digits.size())) return Scaled();
        const bool up = digits[digits.size() - static_cast<std::size_t>(drop)] >= '5';
        digits.resize(digits.size() - static_cast<std::size_t>(drop));
        Int m = 0;
        if (digits.size() > kMaxDigits) return Scaled(negative ? -kLimit : kLimit, 0);
        for (char c : digits) m = m * 10 + (c - '0');
        if (up) m += 1;
        m = Clamp(m);
        return Scaled(negative ? -m : m, static_cast<int>(scale));
    }
    if (scale < 0) {
        if (static_cast<long long>(digits.size()) - scale > kMaxDigits)
            return Scaled(negative ? -kLimit : kLimit, 0);
        digits.append(static_cast<std::size_t>(-scale), '0');
        scale = 0;
    }
    if (digits.size() > kMaxDigits) return Scaled(negative ? -kLimit : kLimit, static_cast<int>(scale));
    Int m = 0;
    for (char c : digits) m = m * 10 + (c - '0');
    return Scaled(negative ? -m : m, static_cast<int>(scale));
}

Scaled Scaled::FromFloat(float value) {
    if (!std::isfinite(value)) return Scaled();
    // A whole number below 2^24: every float there is a whole number or
    // finer, so its shortest text is the number itself.
    if (value > -16777216.0f && value < 16777216.0f) {
        if (value == static_cast<float>(static_cast<int>(value))) return Scaled(static_cast<long long>(value));
        // Below 2^24 the shortest text has no fewer decimals than a whole
        // number; with up to 8 of them, value * 10^k is exact in a double and
        // the nearest k-decimal number reads back through one double
        // division (see ToFloat). The first k whose nearest number reads
        // back as value is the shortest text.
        constexpr double kTens[] = {1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
        for (int k = 0; k < 8; ++k) {
            const double r = std::nearbyint(static_cast<double>(value) * kTens[k]);
            if (static_cast<float>(r / kTens[k]) == value) return Scaled(static_cast<long long>(r), k + 1);
        }
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return FromText(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

Scaled Scaled::FromDouble(double value) {
    if (!std::isfinite(value)) return Scaled();
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return FromText(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

String Scaled::ToText() const {
    UInt magnitude = mantissa_ < 0 ? static_cast<UInt>(-mantissa_) : static_cast<UInt>(mantissa_);
    std::string digits;
    do {
        digits += static_cast<char>('0' + static_cast<int>(magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    while (static_cast<int>(digits.size()) <= decimals_) digits += '0';
    std::string text;
    if (mantissa_ < 0) text += '-';
    for (std::size_t i = digits.size(); i-- > 0;) {
        text += digits[i];
        if (decimals_ > 0 && i == static_cast<std::size_t>(decimals_)) text += '.';
    }
    return String(std::move(text));
}

namespace {

// The decimal text of m * 10^-decimals ("-12.50"), written backwards into
// the end of buffer; returns where it starts.
char* WriteDecimal(Int m, int decimals, char* end) {
    UInt magnitude = m < 0 ? static_cast<UInt>(-m) : static_cast<UInt>(m);
    char* p = end;
    int written = 0;
    do {
        *--p = static_cast<char>('0' + static_cast<int>(magnitude % 10));
        magnitude /= 10;
        if (++written == decimals) *--p = '.';
    } while (magnitude != 0 || written <= decimals);
    if (m < 0) *--p = '-';
    return p;
}

// Nearest binary value to the exact decimal, by reading its digits.
template <typename T>
T ParseDecimal(Int m, int decimals) {
    char buffer[64];
    char* end = buffer + sizeof buffer;
    char* begin = WriteDecimal(m, decimals, end);
    T value = 0;
    std::from_chars(begin, end, value);
    return value;
}

}  // namespace

double Scaled::ToDouble() const {
    // Both operands exact in a double: one correctly rounded division.
    constexpr Int kExact = Int{1} << 53;
    if (mantissa_ < kExact && mantissa_ > -kExact && decimals_ <= 22)
        return static_cast<double>(static_cast<long long>(mantissa_)) /
               static_cast<double>(static_cast<long long>(PowerOfTen(decimals_)));
    return ParseDecimal<double>(mantissa_, decimals_);
}

float Scaled::ToFloat() const {
    // Both operands exact in a float (10^10 = 5^10 * 2^10, 5^10 < 2^24):
    // one correctly rounded division.
    constexpr Int kExact = Int{1} << 24;
    if (mantissa_ < kExact && mantissa_ > -kExact && decimals_ <= 10)
        return static_cast<float>(static_cast<int>(mantissa_)) /
               static_cast<float>(static_cast<long long>(PowerOfTen(decimals_)));
    // A sum of money: the double quotient, rounded once more to a float.
    // With up to 8 decimals a decimal off a float's halfway point is further
    // from it than a double's rounding reaches (10^8 < 2^28), so the second
    // rounding cannot go the wrong way.
    constexpr Int kDoubleExact = Int{1} << 53;
    if (mantissa_ < kDoubleExact && mantissa_ > -kDoubleExact && decimals_ <= 8)
        return static_cast<float>(static_cast<double>(static_cast<long long>(mantissa_)) /
                                  static_cast<double>(static_cast<long long>(PowerOfTen(decimals_))));
    return ParseDecimal<float>(mantissa_, decimals_);
}

long long Scaled::ToLong() const {
    // Integer division drops the fraction toward zero, so -7.9 gives -7. Values outside long long
    // end at its nearest limit.
    const Int whole = mantissa_ / PowerOfTen(decimals_);
    constexpr Int kMax = std::numeric_limits<long long>::max();
    constexpr Int kMin = std::numeric_limits<long long>::min();
    return static_cast<long long>(std::clamp(whole, kMin, kMax));
}

Scaled Scaled::Round(int decimals) const {
    decimals = ClampDecimals(decimals);
    // Rounding does not add decimals: 1.2 rounded to 3 stays 1.2.
    if (decimals >= decimals_) return *this;
    return Scaled(RoundDown(mantissa_, decimals_ - decimals), decimals);
}

Scaled Scaled::Ceil() const {
    if (decimals_ == 0) return *this;
    const Int p = PowerOfTen(decimals_);
    Int q = mantissa_ / p;
    // Division truncates toward zero, which already is the ceiling for negatives: -2.5 gives -2
    // with remainder -5. Only a positive remainder needs the extra one, as 2.01 does to reach 3.
    if (mantissa_ % p > 0) q += 1;
    return Scaled(q, 0);
}

Scaled Scaled::operator-() const { return Scaled(-mantissa_, decimals_); }

namespace {

// Brings a and b to one number of decimals: the larger when that fits,
// otherwise fewer (rounding the more precise one) until it does.
bool Align(Int am, int ad, Int bm, int bd, Int& a, Int& b, int& d) {
    const int high = std::max(ad, bd);
    const int low = std::min(ad, bd);
    // Tries the most decimals first. With 10^35 and 0.25, scaling the large operand by 100 or by
    // 10 leaves the range, so d falls to 0 and 0.25 is rounded to 0. At the lower of the two
    // counts nothing is scaled up, so that attempt fits.
    for (d = high; d >= low; --d) {
        const Int ar = RoundDown(am, ad - d);
        const Int br = RoundDown(bm, bd - d);
        if (ad <= d && !ScaleUp(am, d - ad, a)) continue;
        if (bd <= d && !ScaleUp(bm, d - bd, b)) continue;
        if (ad > d) a = ar;
        if (bd > d) b = br;
        return true;
    }
    return false;
}

}  // namespace

Scaled operator+(const Scaled& x, const Scaled& y) {
    Int a = 0, b = 0;
    int d = 0;
    if (!Align(x.mantissa_, x.decimals_, y.mantissa_, y.decimals_, a, b, d)) {
        const bool positive = (x.mantissa_ > 0) || (x.mantissa_ == 0 && y.mantissa_ > 0);
        return Scaled(positive ? kLimit : -kLimit, 0);
    }
    // Both operands are below 10^36, so the sum fits in 128 bits before it is clamped.
    return Scaled(Clamp(a + b), d);
}

Scaled operator-(const Scaled& x, const Scaled& y) { return x + (-y); }

Scaled operator*(const Scaled& x, const Scaled& y) {
    Int a = x.mantissa_, b = y.mantissa_;
    int ad = x.decimals_, bd = y.decimals_;
    Int product = 0;
    // Drop decimals of the more precise factor until the product fits.
    while (__builtin_mul_overflow(a, b, &product) || !InRange(product)) {
        if (ad == 0 && bd == 0) {
            const bool negative = (a < 0) != (b < 0);
            return Scaled(negative ? -kLimit : kLimit, 0);
        }
        // Each pass removes one decimal, so the loop ends at the latest when both factors are
        // whole. Taking it from the factor with more decimals spares the digits of the coarser
        // one.
        if (ad >= bd) {
            a = RoundDown(a, 1);
            --ad;
        } else {
            b = RoundDown(b, 1);
            --bd;
        }
    }
    Scaled result(product, ad + bd);
    // The factors may bring up to twice the permitted decimals, so the product is rounded back.
    return result.Round(Scaled::kMaxDecimals);
}

Scaled operator/(const Scaled& x, const Scaled& y) {
    if (y.mantissa_ == 0) {
        GuiRuntimeError("Divide by zero");
        // Execution continues with zero after the message, so callers get a usable value.
        return Scaled();
    }
    const bool negative = (x.mantissa_ < 0) != (y.mantissa_ < 0);
    const UInt a = x.mantissa_ < 0 ? static_cast<UInt>(-x.mantissa_) : static_cast<UInt>(x.mantissa_);
    const UInt b = y.mantissa_ < 0 ? static_cast<UInt>(-y.mantissa_) : static_cast<UInt>(y.mantissa_);
    // result = trunc(a / b * 10^(yd - xd + kDivisionDecimals)), digit by digit.
    const int e = y.decimals_ - x.decimals_ + Scaled::kDivisionDecimals;
    const UInt limit = static_cast<UInt>(kLimit);
    int decimals = Scaled::kDivisionDecimals;
    // Usual case: a * 10^e fits and so does the whole quotient; the long
    // division below would give the same digits.
    if (e >= 0 && e <= 19) {
        const UInt p = static_cast<UInt>(PowerOfTen(e));
        // Tests the product without computing it, since unsigned overflow would wrap silently.
        if (a <= ~UInt{0} / p) {
            const UInt scaled = a * p;
            UInt whole;
            // When both operands fit in 64 bits, the much cheaper 64-bit division gives the same
            // quotient.
            if ((scaled >> 64) == 0 && (b >> 64) == 0)
                whole = static_cast<std::uint64_t>(scaled) / static_cast<std::uint64_t>(b);
            else
                whole = scaled / b;
            if (whole <= limit) {
                const Int m = static_cast<Int>(whole);
                return Scaled(negative ? -m : m, decimals);
            }
        }
    }
    UInt q = a / b;
    UInt r = a % b;
    if (e < 0) {
        // Truncating the already truncated quotient again gives the same result as one division by
        // b * 10^-e.
        q /= static_cast<UInt>(PowerOfTen(-e));
    } else {
        // After k digits q holds k + (xd - yd) decimals; a quotient too large
        // for all of them keeps fewer.
        int k = 0;
        for (; k < e; ++k) {
            const UInt digit = (r * 10) / b;
            // Checked before the digit is added, so q stays within the limit. A quotient with 29
            // whole digits has room for 7 decimals, and the loop stops there.
            if (q > (limit - digit) / 10) break;
            r = (r * 10) % b;
            q = q * 10 + digit;
        }
        decimals = k - e + Scaled::kDivisionDecimals;
    }
    Int m = q > limit ? kLimit : static_cast<Int>(q);
    // The quotient filled the range before y's decimals were made up for. 10^35 / 0.000001 stops
    // at k = 0 with e = 18, leaving -6 decimals; scaling up by 10^6 fails and the result
    // saturates.
    if (decimals < 0) {
        if (!ScaleUp(m, -decimals, m)) m = kLimit;
        decimals = 0;
    }
    return Scaled(negative ? -m : m, decimals);
}

std::strong_ordering operator<=>(const Scaled& a, const Scaled& b) {
    const Int pa = PowerOfTen(a.decimals_);
    const Int pb = PowerOfTen(b.decimals_);
    const Int ia = a.mantissa_ / pa;
    const Int ib = b.mantissa_ / pb;
    // Comparing whole parts first avoids scaling a large mantissa to the other operand's decimals,
    // which could overflow.
    if (ia != ib) return ia < ib ? std::strong_ordering::less : std::strong_ordering::greater;
    // The remainder has the sign of the mantissa, so negatives order correctly: -1.49 and -1.5
    // share the whole part -1, and -0.49 is the greater fraction. Scaling both to kMaxDecimals
    // makes 1.50 equal 1.5.
    const Int fa = (a.mantissa_ % pa) * PowerOfTen(Scaled::kMaxDecimals - a.decimals_);
    const Int fb = (b.mantissa_ % pb) * PowerOfTen(Scaled::kMaxDecimals - b.decimals_);
    if (fa != fb) return fa < fb ? std::strong_ordering::less : std::strong_ordering::greater;
    return std::strong_ordering::equal;
}

bool operator==(const Scaled& a, const Scaled& b) { return (a <=> b) == 0; }
