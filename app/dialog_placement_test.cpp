#include "app/dialog_placement.h"

#include <gtest/gtest.h>

namespace {

struct CentreCase {
    long position, size, dialogSize;
    CentreArithmetic arithmetic;
    long expected;
};

TEST(DialogPlacement, CentresEachWayItsNumbersAreCarried) {
    using enum CentreArithmetic;
    const CentreCase cases[] = {
        {100, 641, 313, Long, 100 + 320 - 156},
        {100, 641, 313, ShortInputs, 264},
        {100, 641, 313, ShortThrough, 264},
        // Odd negative sizes halve toward zero, not down.
        {0, -5, -3, Long, -2 + 1},
        {0, -5, -3, ShortThrough, -1},
        // A place past 16 bits: cut before the sum, and again after it.
        {70000, 0, 0, Long, 70000},
        {70000, 0, 0, ShortInputs, 70000 - 65536},
        {32767, 2, 0, ShortInputs, 32768},
        {32767, 2, 0, ShortThrough, -32768},
        {10, 65538, 0, ShortInputs, 11},
        {10, 65538, 0, Long, 32779},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CentredOver(c.position, c.size, c.dialogSize, c.arithmetic), c.expected)
            << c.position << " " << c.size << " " << c.dialogSize << " " << static_cast<int>(c.arithmetic);
}

}  // namespace
