// GUITIMER: an invisible control that notifies its owner every interval.
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "kit/components.h"
#include "window_internal.h"

namespace kit {

namespace {

constexpr int kDefaultInterval = 1000;

class TimerControl : public Control {
public:
    explicit TimerControl(const ControlContext& c) : Control(c) {
        holder_ = new QWidget(c.parent);
        holder_->setFocusPolicy(Qt::NoFocus);
        timer_ = new QTimer(holder_);
        // A coarse timer may fire 5 % early: a display of whole seconds
        // counted from the start would then show a second too few.
        timer_->setTimerType(Qt::PreciseTimer);
        int interval = kDefaultInterval;
        if (c.resource->data != nullptr && *c.resource->data != '\0') {
            long given = GuiVal(String(c.resource->data));
            if (given > 0) interval = static_cast<int>(std::min<long>(given, 0x7FFFFFFF));
        }
        timer_->setInterval(interval);
        running_ = !(c.resource->style & WS_DISABLED);
        SetWidget(holder_);
        QObject::connect(timer_, &QTimer::timeout, holder_, [this] { Notify(KIT_NOTIFY_TIMER_TICK, Handle()); });
    }
    // Runs once the window is built, so no tick reaches a half-loaded window.
    void Loaded() override {
        holder_->hide();
        holder_->setGeometry(0, 0, 0, 0);
        if (running_) timer_->start();
    }
    bool GetProperty(int property, long& value) const override {
        switch (property) {
            case KIT_PROP_TIMER_INTERVAL: value = timer_->interval(); return true;
            case KIT_PROP_ENABLED: value = running_ ? 1 : 0; return true;
            case KIT_PROP_VISIBLE: value = 0; return true;
            default: return Control::GetProperty(property, value);
        }
    }
    bool SetProperty(int property, long value) override {
        switch (property) {
            case KIT_PROP_TIMER_INTERVAL:
                // A running count starts anew with the new interval.
                timer_->setInterval(static_cast<int>(std::clamp<long>(value, 1, 0x7FFFFFFF)));
                return true;
            case KIT_PROP_ENABLED:
                running_ = value != 0;
                if (running_)
                    timer_->start();  // also restarts a running count
                else
                    timer_->stop();
                return true;
            case KIT_PROP_VISIBLE: return true;  // never shown
            default: return Control::SetProperty(property, value);
        }
    }

private:
    QWidget* holder_;
    QTimer* timer_;
    bool running_;
};

void RegisterTimer() {
    RegisterControlClass(WC_TIMER_KIT, [](const ControlContext& c) -> std::unique_ptr<Control> {
        return std::make_unique<TimerControl>(c);
    });
}

// Taking the address of GuiTimerWndProc (WinRegisterClass) links this file
// in; the class is entered when it is loaded.
[[maybe_unused]] const bool registered = (RegisterTimer(), true);

}  // namespace

}  // namespace kit

MRESULT GuiTimerWndProc(HWND, ULONG, MPARAM, MPARAM) {
    kit::RegisterTimer();
    return 0;
}
