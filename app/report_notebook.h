// The report notebook's page plumbing: inserting the pages and reading the
// notebook's notices.
#pragma once

#include <cstdint>

#include "kit/window.h"

struct PageSelection {
    std::uint32_t previousPage = 0;
    std::uint32_t newPage = 0;
};
// BKN_PAGESELECTED's data.
PageSelection PageSelectionOf(MPARAM mp2);
