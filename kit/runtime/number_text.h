// The start of a number in a text, as the decimal readers take it.
#pragma once

#include <cstddef>
#include <string_view>

namespace kit {

// Where a number's digits begin: past leading blanks and tabs and one sign.
inline std::size_t SkipBlanksAndSign(std::string_view text, bool& negative) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    return i;
}

}  // namespace kit
