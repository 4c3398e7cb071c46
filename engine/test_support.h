// Shows kit strings readably in test failures.
#pragma once

#include <ostream>

#include "kit/string.h"

inline void PrintTo(const String& text, std::ostream* out) {
    if (text.IsNull()) {
        *out << "(null)";
        return;
    }
    *out << '"';
    for (const char c : text.View()) {
        // Other bytes print as hex, so 10 gives \x0a; the & 15 keeps both indexes within 0 to 15
        // even for a negative char.
        if (c >= 32 && c < 127)
            *out << c;
        else
            *out << "\\x" << "0123456789abcdef"[(c >> 4) & 15] << "0123456789abcdef"[c & 15];
    }
    *out << '"';
}
