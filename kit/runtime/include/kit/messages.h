// Message boxes, beeps and the runtime error box, through a replaceable backend.
#pragma once

#include <functional>
#include <vector>

#include "kit/string.h"

class _WINDOW;

// Message box styles (bits as the programs pass them).
enum : int {
    MB_OK = 0x0000,
    MB_OKCANCEL = 0x0001,
    MB_CANCEL = 0x0006,
    MB_YESNO = 0x0004,
    MB_YESNOCANCEL = 0x0005,
    MB_DEFBUTTON2 = 0x0100,
    MB_QUERY = 0x0010,
    MB_WARNING = 0x0020,
    MB_INFORMATION = 0x0030,
    MB_ERROR = 0x0040,
    MB_MOVEABLE = 0x4000,
};
// Answers.
enum : int { MBID_OK = 1, MBID_CANCEL = 2, MBID_YES = 6, MBID_NO = 7, MBID_ERROR = 0xFFFF };

struct MessageBoxRequest {
    String title;
    String text;
    int id = 0;      // the message number
    int style = 0;
    const _WINDOW* owner = nullptr;
};

namespace kit {
// What shows boxes and sounds beeps. The window library installs a Qt one;
// without it boxes go to standard error and are answered with the default.
class MessageBackend {
public:
    virtual ~MessageBackend() = default;
    virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;  // any thread
    virtual void Beep(int kind, int hertz, int milliseconds) = 0;
};
void SetMessageBackend(MessageBackend* backend);  // nullptr: the default
MessageBackend& CurrentMessageBackend();
// The default answer of a style: Yes for Yes/No boxes unless MB_DEFBUTTON2,
// OK for OK boxes, Cancel for Cancel boxes.
int DefaultAnswer(int style);
}  // namespace kit

// Text from the message file; the title is the application's title.
int GuiInvokeMsg(int number, int style, const _WINDOW* owner = nullptr);
// Own text; the number only identifies the box.
int GuiShowMsg(int number, int style, const _WINDOW* owner, const String& title, const String& text);
int WinMessageBox(const _WINDOW* parent, const _WINDOW* owner, const String& text,
                  const String& title, int id, int style);

// 1 note, 2 error (the system alarms).
void GuiBeep(int kind);
void DosBeep(int hertz, int milliseconds);

// Shows "Runtime Error" with the cause (Scaled's "Divide by zero").
void GuiRuntimeError(const String& cause);
