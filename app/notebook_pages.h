// Putting loaded pages into a notebook control, shared by the report
// notebook and the settings notebook's page sets.
#pragma once

#include <cstdint>
#include <span>

#include "kit/window.h"

// One loaded page: its insertion style, its tab and status-line texts
// (nullptr: none) and where its page id is kept (nullptr: not kept).
struct NotebookPage {
    _WINDOW* page;
    USHORT style;
    const char* tab;
    const char* status;
    std::uint32_t* id = nullptr;
};

// Inserts the pages into notebook, the first page first and each later one
// right after the last one inserted, each holding its window and, as page
// data, its window object. A page the notebook refuses is left out; its kept
// id is 0.
void InsertNotebookPages(const _WINDOW& notebook, std::span<const NotebookPage> pages);

// The size a page of notebook gets: the notebook's own size less its tabs,
// borders and status line.
struct PageSize {
    long width;
    long height;
};
PageSize NotebookPageSize(const _WINDOW& notebook);
