/*
 * Formats a number as text by laying its digits into a mask of up to three sections. The sign
 * picks the section, and std::to_chars rounds the magnitude to as many decimals as that section
 * has placeholders behind its point. The whole part then fills the mask from right to left and the
 * fraction from left to right, while other characters are copied as they stand.
 */
#include "kit/mask.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kMaxMaskDecimals = 60;

bool IsPlaceholder(char c) { return c == '#' || c == '0'; }

// The order is positive, negative, zero, and a missing or empty section falls back to the first.
// Even an empty mask yields one section, so sections[0] exists. The result is a view into the
// mask.
std::string_view PickSection(std::string_view mask, double value) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    while (sections.size() < 3) {
        const auto end = mask.find(';', start);
        sections.push_back(mask.substr(start, end == std::string_view::npos ? mask.npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    std::size_t index = 2;
    if (value > 0) index = 0;
    else if (value < 0) index = 1;
    if (index < sections.size() && !sections[index].empty()) return sections[index];
    return sections[0];
}

}  // namespace

String FormatDoubleWithMask(double value, const String& mask) {
    // NaN and the infinities are shown as zero, through the zero section.
    if (!std::isfinite(value)) value = 0.0;
    const std::string_view section = PickSection(mask.View(), value);

    const auto point = section.find('.');
    const std::string_view wholeMask = section.substr(0, point);
    const std::string_view fractionMask =
        point == std::string_view::npos ? std::string_view() : section.substr(point + 1);
    const int decimals = std::min<int>(
        kMaxMaskDecimals,
        static_cast<int>(std::count_if(fractionMask.begin(), fractionMask.end(), IsPlaceholder)));

    // Fixed-point text of the exact binary value, without its sign (a sign is
    // shown only where the section has a "-").
    char buffer[400 + kMaxMaskDecimals];
    // The largest double has 309 whole digits, so with the point and 60 decimals the text needs
    // 370 characters at most and fits the buffer.
    const auto converted = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                         std::chars_format::fixed, decimals);
    const std::string_view number(buffer, static_cast<std::size_t>(converted.ptr - buffer));
    const auto numberPoint = number.find('.');
    std::string_view whole = number.substr(0, numberPoint);
    const std::string_view fraction =
        numberPoint == std::string_view::npos ? std::string_view() : number.substr(numberPoint + 1);
    // "#" places only significant digits, so a zero whole part has none.
    const auto firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string_view::npos ? std::string_view() : whole.substr(firstNonZero);

    // Whole part, right to left; digits beyond the mask go in front of its
    // leftmost placeholder so that nothing is cut.
    const auto leftmost = std::find_if(wholeMask.begin(), wholeMask.end(), IsPlaceholder);
    std::string reversed;
    std::size_t next = whole.size();
    // With "$#0" and 123456 the "0" takes the 6, the "#" takes the 5 and then 4321 as the leftmost
    // placeholder, and "$" comes last.
    for (auto it = wholeMask.rbegin(); it != wholeMask.rend(); ++it) {
        const char c = *it;
        if (!IsPlaceholder(c)) {
            reversed += c;
            continue;
        }
        if (next > 0)
            reversed += whole[--next];
        else if (c == '0')
            reversed += '0';
        if (it.base() - 1 == leftmost)
            while (next > 0) reversed += whole[--next];
    }
    std::string text(reversed.rbegin(), reversed.rend());

    if (point != std::string_view::npos) {
        text += '.';
        std::size_t digit = 0;
        for (const char c : fractionMask) {
            if (IsPlaceholder(c)) {
                // In the fraction "#" and "0" act alike, so trailing zeros stay: "#.##" turns 0.5
                // into ".50". Placeholders past the 60th add nothing.
                if (digit < fraction.size()) text += fraction[digit++];
            } else {
                text += c;
            }
        }
    }
    return String(std::move(text));
}
