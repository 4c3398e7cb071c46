// Decimal numbers with sign, digits and a number of decimals.
#pragma once

#include <compare>
#include <cstdint>

#include "kit/string.h"

// Exact decimal arithmetic for money and time units. Rounding (to fewer
// decimals) is half-up, away from zero; division is truncating long division
// that keeps kDivisionDecimals decimals. Division by zero is reported through
// the runtime-error hook ("Divide by zero") and gives 0.
class Scaled {
public:
    static constexpr int kMaxDecimals = 18;
    static constexpr int kDivisionDecimals = 12;

    Scaled() = default;
    Scaled(int value) : Scaled(static_cast<long long>(value)) {}
    Scaled(long value) : Scaled(static_cast<long long>(value)) {}
    Scaled(long long value);
    // From a binary float: the shortest decimal text that reads back as the
    // same float (so 0.1f becomes 0.1, not 0.100000001490116).
    static Scaled FromFloat(float value);
    static Scaled FromDouble(double value);
    // GuiVal's reading rules, kept exact.
    static Scaled FromText(std::string_view text);

    int Decimals() const { return decimals_; }
    bool IsZero() const { return mantissa_ == 0; }
    int Sign() const { return mantissa_ > 0 ? 1 : (mantissa_ < 0 ? -1 : 0); }

    float ToFloat() const;
    double ToDouble() const;
    long long ToLong() const;  // truncated toward zero
    String ToText() const;     // "-12.50" keeps its decimals

    // Half-up to the given number of decimals.
    Scaled Round(int decimals) const;
    // Next whole number when there is a fraction (toward +infinity).
    Scaled Ceil() const;

    friend Scaled operator+(const Scaled& a, const Scaled& b);
    friend Scaled operator-(const Scaled& a, const Scaled& b);
    friend Scaled operator*(const Scaled& a, const Scaled& b);
    friend Scaled operator/(const Scaled& a, const Scaled& b);
    Scaled operator-() const;
    Scaled& operator+=(const Scaled& b) { return *this = *this + b; }

    friend bool operator==(const Scaled& a, const Scaled& b);
    friend std::strong_ordering operator<=>(const Scaled& a, const Scaled& b);

private:
    Scaled(__int128 mantissa, int decimals) : mantissa_(mantissa), decimals_(decimals) {}
    __int128 mantissa_ = 0;
    int decimals_ = 0;
};

inline Scaled GuiCeil(const Scaled& value) { return value.Ceil(); }
inline Scaled GuiValScaled(const String& text) { return Scaled::FromText(text.View()); }
