/*
 * Carries message boxes and beeps from the Gui, Win and Dos calls to whatever answers them.
 * Requests run through ShowBox or Sound, which offer them first to an active TestHook, then to the
 * installed backend, and to the standard error backend when none is installed. The installed
 * backend is one atomic pointer for the whole process, so a change applies from the next request
 * on.
 */
#include "kit/messages.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>

#include "kit/app.h"
#include "kit/test_hook.h"
#include "kit/tones.h"

namespace kit {
namespace {

// Without a window library: boxes are written to standard error and
// answered with their default; beeps sound through the sound library, else
// ring the terminal's bell.
class StandardErrorBackend : public MessageBackend {
public:
    int ShowMessageBox(const MessageBoxRequest& request) override {
        // Held over the print so that boxes from several threads come out one after another.
        std::lock_guard lock(mutex_);
        std::fprintf(stderr, "%s: %s\n", request.title.c_str(), request.text.c_str());
        return DefaultAnswer(request.style);
    }
    void Beep(int kind, int hertz, int milliseconds) override {
        SoundTone(kind, hertz, milliseconds, [] {
            // The bell goes out only to a terminal, so redirected error output gets no stray
            // control byte.
            if (isatty(STDERR_FILENO)) {
                std::fputc('\a', stderr);
                std::fflush(stderr);
            }
        });
    }

private:
    std::mutex mutex_;
};

StandardErrorBackend& DefaultBackend() {
    static StandardErrorBackend backend;
    return backend;
}

// Not owned: a backend must outlive its stay here. Null selects the default one.
std::atomic<MessageBackend*> installed{nullptr};

int ShowBox(const MessageBoxRequest& request) {
    if (TestHook* hook = TestHook::Active()) return hook->TakeBox(request);
    return CurrentMessageBackend().ShowMessageBox(request);
}

void Sound(int kind, int hertz, int milliseconds) {
    if (TestHook* hook = TestHook::Active()) {
        hook->TakeBeep(kind, hertz, milliseconds);
        return;
    }
    CurrentMessageBackend().Beep(kind, hertz, milliseconds);
}

}  // namespace

void SetMessageBackend(MessageBackend* backend) { installed.store(backend); }

MessageBackend& CurrentMessageBackend() {
    // Loaded once, so the pointer tested is the pointer used even if another thread stores null in
    // between.
    MessageBackend* backend = installed.load();
    return backend != nullptr ? *backend : DefaultBackend();
}

int DefaultAnswer(int style) {
    const bool second = (style & MB_DEFBUTTON2) != 0;
    // The low four bits of style pick the button set: MB_YESNO with MB_DEFBUTTON2 gives MBID_NO.
    switch (style & 0x000F) {
        case MB_OKCANCEL: return second ? MBID_CANCEL : MBID_OK;
        case MB_YESNO:
        case MB_YESNOCANCEL: return second ? MBID_NO : MBID_YES;
        case MB_CANCEL: return MBID_CANCEL;
        default: return MBID_OK;
    }
}

}  // namespace kit

int GuiInvokeMsg(int number, int style, const _WINDOW* owner) {
    String text = GuiMessageText(number);
    if (text.IsNull()) text = "Message " + GuiStr(number) + " not found.";
    return GuiShowMsg(number, style, owner, GuiAppInfo().title, text);
}

int GuiShowMsg(int number, int style, const _WINDOW* owner, const String& title, const String& text) {
    MessageBoxRequest request;
    request.title = title;
    request.text = text;
    request.id = number;
    request.style = style;
    request.owner = owner;
    return kit::ShowBox(request);
}

int WinMessageBox(const _WINDOW* parent, const _WINDOW* owner, const String& text,
                  const String& title, int id, int style) {
    (void)parent;
    return GuiShowMsg(id, style, owner, title, text);
}

void GuiBeep(int kind) { kit::Sound(kind, 0, 0); }

void DosBeep(int hertz, int milliseconds) { kit::Sound(0, hertz, milliseconds); }

// The answer is dropped and control returns to the caller; a division by zero in Scaled then
// yields zero.
void GuiRuntimeError(const String& cause) {
    GuiShowMsg(0, MB_OK | MB_ERROR | MB_MOVEABLE, nullptr, "Runtime Error", cause);
}
