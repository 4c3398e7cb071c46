// The Qt message backend: message boxes from any thread, and beeps.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

#include "kit/app.h"
#include "kit/test_hook.h"
#include "kit/tones.h"
#include "window_internal.h"

namespace kit {

namespace {

// Ties a Qt button to the number the caller gets back when it is clicked.
struct ButtonSpec {
    QMessageBox::StandardButton button;
    int answer;
};

// The buttons in the order of the style's definition. The order matters, because the default
// button is chosen by its position here. An unknown value in the low four bits gives a plain OK
// box.
std::vector<ButtonSpec> ButtonsOf(int style) {
    switch (style & 0x000F) {
        case MB_OKCANCEL: return {{QMessageBox::Ok, MBID_OK}, {QMessageBox::Cancel, MBID_CANCEL}};
        case 0x0002: return {{QMessageBox::Retry, 4}, {QMessageBox::Cancel, MBID_CANCEL}};
        case 0x0003:
            return {{QMessageBox::Abort, 3}, {QMessageBox::Retry, 4}, {QMessageBox::Ignore, 5}};
        case MB_YESNO: return {{QMessageBox::Yes, MBID_YES}, {QMessageBox::No, MBID_NO}};
        case MB_YESNOCANCEL:
            return {{QMessageBox::Yes, MBID_YES}, {QMessageBox::No, MBID_NO}, {QMessageBox::Cancel, MBID_CANCEL}};
        case MB_CANCEL: return {{QMessageBox::Cancel, MBID_CANCEL}};
        default: return {{QMessageBox::Ok, MBID_OK}};
    }
}

QMessageBox::Icon IconOf(int style) {
    switch (style & 0x00F0) {
        case MB_QUERY: return QMessageBox::Question;
        case MB_WARNING: return QMessageBox::Warning;
        case MB_INFORMATION: return QMessageBox::Information;
        case MB_ERROR: return QMessageBox::Critical;
        default: return QMessageBox::NoIcon;
    }
}

// Must run on the window thread, where ShowMessageBox sends it. Builds the box from the style
// bits, runs it and translates the clicked button back into an answer.
int ShowBox(const MessageBoxRequest& request) {
    UseProgramIcon();
    QWidget* parent = nullptr;
    // An owner that is absent, null or not a host window leaves the box without a parent, and it
    // then blocks the whole application further down.
    if (request.owner != nullptr && !request.owner->IsNull())
        if (HostWidget* host = HostFromHandle(request.owner->Handle())) parent = host->window();
    auto box = std::make_unique<QMessageBox>(IconOf(request.style), ToQt(request.title), ToQt(request.text),
                                             QMessageBox::NoButton, parent);
    // Texts carry file names and log lines: markup in them is not ours.
    box->setTextFormat(Qt::PlainText);
    SetShownText(box.get(), request.text);
    std::vector<ButtonSpec> buttons = ButtonsOf(request.style);
    // Runs parallel to buttons: made[i] is the widget of buttons[i], which the loops below depend
    // on.
    std::vector<QAbstractButton*> made;
    for (const ButtonSpec& spec : buttons) made.push_back(box->addButton(spec.button));
    // Two bits give the default button's position: 0x0100 makes it the second. A position beyond
    // the last button, such as 1 on an OK box, falls back to the first.
    std::size_t defaultIndex = (request.style & 0x0300) >> 8;
    if (defaultIndex >= made.size()) defaultIndex = 0;
    if (auto* push = qobject_cast<QPushButton*>(made[defaultIndex])) box->setDefaultButton(push);
    // Esc answers Cancel where there is one, OK on an OK box, else nothing.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].answer == MBID_CANCEL || (buttons.size() == 1 && buttons[i].answer == MBID_OK))
            box->setEscapeButton(made[i]);
    box->setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    // On false the function returns at once and does not touch the box again.
    if (!ExecUnlessTakenByOwner(box)) return MBID_ERROR;
    QAbstractButton* clicked = box->clickedButton();
    for (std::size_t i = 0; i < made.size(); ++i)
        if (made[i] == clicked) return buttons[i].answer;
    // Reached when the box closed without one of its buttons being clicked.
    return DefaultAnswer(request.style);
}

class QtMessageBackend : public MessageBackend {
public:
    // An active test hook answers in place of a box, so nothing is shown.
    int ShowMessageBox(const MessageBoxRequest& request) override {
        if (TestHook* hook = TestHook::Active()) return hook->TakeBox(request);
        // The lambda writes to this local by reference, so RunOnGuiThread has to finish the call
        // before it returns. MBID_ERROR stays if no box ran.
        int answer = MBID_ERROR;
        RunOnGuiThread([&] { answer = ShowBox(request); });
        return answer;
    }
    void Beep(int kind, int hertz, int milliseconds) override {
        if (TestHook* hook = TestHook::Active()) {
            hook->TakeBeep(kind, hertz, milliseconds);
            return;
        }
        // The bell is rung by the window thread without the tone thread
        // waiting for it: a DosBeep on the window thread waits for the tone.
        SoundTone(kind, hertz, milliseconds, [] { PostToGuiThread([] { QApplication::beep(); }); });
    }
};

// A function-local static is built on first use and lives until the program ends, so the address
// given to SetMessageBackend stays valid.
QtMessageBackend& Backend() {
    static QtMessageBackend backend;
    return backend;
}

}  // namespace

void InstallQtMessageBackend() { SetMessageBackend(&Backend()); }
void RemoveQtMessageBackend() { SetMessageBackend(nullptr); }

}  // namespace kit
