// Small pieces of the frame-procedure pattern shared by Quorvant's windows.
#pragma once

#include <optional>

#include "kit/window.h"

// WM_WINDOWPOSCHANGED: does the new position (the first SWP) change the size?
inline bool WindowSizeChanged(MPARAM mp1, MPARAM) {
    const auto* swp = reinterpret_cast<const SWP*>(mp1);
    return swp != nullptr && (swp[0].fl & SWP_SIZE) != 0;
}

// The frame procedure of a dialog or page bound to object: the kit's
// queries, default processing until the object holds its window, a size
// change relayed to the children, init() at KIT_MSG_INIT_WINDOW and help
// from the program's help file. Any other message goes to
// answer(message, mp1, mp2) first; std::nullopt leaves it to default
// processing.
template <typename Init, typename Answer>
MRESULT FrameProcedure(_WINDOW& object, HWND window, ULONG message, MPARAM mp1, MPARAM mp2, Init init,
                       Answer answer) {
    switch (message) {
        case KIT_MSG_QUERY_WINDOW: return reinterpret_cast<MRESULT>(&object);
        case KIT_MSG_QUERY_MODULE: return reinterpret_cast<MRESULT>(object.Module());
        default: break;
    }
    if (object.Handle() == 0) return GuiDefFrameProc(window, message, mp1, mp2, WinDefDlgProc);
    switch (message) {
        case WM_WINDOWPOSCHANGED:
            if (WindowSizeChanged(mp1, mp2)) GuiBroadcastMsg(object, KIT_MSG_RELAYOUT, 0, 0);
            break;
        case KIT_MSG_INIT_WINDOW:
            init();
            return 0;
        case KIT_MSG_SELECT_HELP:
            GuiSetHlpFile(0, nullptr);
            return 1;
        default:
            if (const std::optional<MRESULT> answered = answer(message, mp1, mp2)) return *answered;
            break;
    }
    return GuiDefFrameProc(window, message, mp1, mp2, WinDefDlgProc);
}

// A notebook page: command(id) for WM_COMMAND, answered 0 so that no button
// closes the page; control(id, code, mp2) for WM_CONTROL, answered 0 when it
// returns true and left to default processing otherwise.
template <typename Init, typename Command, typename Control>
MRESULT PageProcedure(_WINDOW& page, HWND window, ULONG message, MPARAM mp1, MPARAM mp2, Init init,
                      Command command, Control control) {
    return FrameProcedure(page, window, message, mp1, mp2, init,
                          [&](ULONG kind, MPARAM first, MPARAM second) -> std::optional<MRESULT> {
                              if (kind == WM_COMMAND) {
                                  command(SHORT1FROMMP(first));
                                  return 0;
                              }
                              if (kind == WM_CONTROL && control(SHORT1FROMMP(first), SHORT2FROMMP(first), second))
                                  return 0;
                              return std::nullopt;
                          });
}
