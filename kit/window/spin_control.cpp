// GUISPINBUTTON: a numeric spin field of digits, right-aligned, that spins
// faster while an arrow is held.
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <climits>

#include "kit/components.h"
#include "window_internal.h"

namespace kit {

namespace {

constexpr int kDefaultLow = 0;
constexpr int kDefaultHigh = 999;

// Where long is wider than int, a plain cast could wrap. Here 3000000000 becomes 2147483647
// instead.
int ClampToInt(long value) {
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// Digits only: no sign, no blanks, no other characters.
class DigitSpinBox : public QSpinBox {
public:
    explicit DigitSpinBox(QWidget* parent) : QSpinBox(parent) {}

protected:
    // Invalid makes Qt refuse the keystroke. An empty field is only Intermediate, so it can be
    // cleared before a new number is typed. Pure digits go on to the base class for the limits:
    // with 1 to 100, "25" passes and a further "0" is refused.
    QValidator::State validate(QString& input, int& pos) const override {
        for (QChar ch : input)
            if (!ch.isDigit()) return QValidator::Invalid;
        if (input.isEmpty()) return QValidator::Intermediate;
        return QSpinBox::validate(input, pos);
    }
    // Shown without leading zeros whatever was typed.
    QString textFromValue(int value) const override { return QString::number(value); }
};

class SpinControl : public Control {
public:
    explicit SpinControl(const ControlContext& c) : Control(c) {
        spin_ = new DigitSpinBox(c.parent);
        spin_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        spin_->setAccelerated(true);  // held arrows speed up
        spin_->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        // Text that is still unacceptable when editing ends goes to the nearest valid value, not
        // back to the previous one.
        spin_->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
        int low = kDefaultLow;
        int high = kDefaultHigh;
        if (c.resource->data != nullptr) {
            String data(c.resource->data);
            // The data reads "low high": for "1 100" the blank is at 1, so Left(1) is "1" and
            // Mid(2) is "100". Data without a blank, or starting with one, keeps the defaults.
            int blank = data.Find(' ');
            if (blank > 0) {
                low = ClampToInt(GuiVal(data.Left(blank)));
                high = ClampToInt(GuiVal(data.Mid(blank + 1)));
            }
        }
        // A high limit below the low one is raised to it, so "9 3" gives 9 to 9.
        spin_->setRange(low, std::max(low, high));
        spin_->setValue(low);
        SetWidget(spin_);
        // Connected after the range and value are set, so construction sends no notice.
        QObject::connect(spin_, qOverload<int>(&QSpinBox::valueChanged), spin_,
                         [this](int value) { Notify(SPBN_CHANGE, static_cast<MPARAM>(value)); });
    }

    bool GetProperty(int property, long& value) const override {
        switch (property) {
            case KIT_PROP_SPIN_LOW: value = spin_->minimum(); return true;
            case KIT_PROP_SPIN_HIGH: value = spin_->maximum(); return true;
            case KIT_PROP_SPIN_VALUE: value = spin_->value(); return true;
            default: return Control::GetProperty(property, value);
        }
    }
    // Setting a limit keeps the value inside; a value outside the limits is
    // taken to the nearest one. Changes of the value notify as typing does.
    bool SetProperty(int property, long value) override {
        switch (property) {
            case KIT_PROP_SPIN_LOW: {
                int low = ClampToInt(value);
                // A low limit above the high one lifts both: 60 against 1 to 50 gives 60 to 60.
                spin_->setRange(low, std::max(low, spin_->maximum()));
                return true;
            }
            case KIT_PROP_SPIN_HIGH: {
                int high = ClampToInt(value);
                // The mirror case: a high limit of 0 against 1 to 100 gives 0 to 0.
                spin_->setRange(std::min(high, spin_->minimum()), high);
                return true;
            }
            case KIT_PROP_SPIN_VALUE: spin_->setValue(ClampToInt(value)); return true;
            default: return Control::SetProperty(property, value);
        }
    }
    // This is the text as it stands in the field, which during typing may be "007" while the value
    // is already 7.
    bool GetText(int property, String& text) const override {
        if (property != KIT_PROP_TEXT) return false;
        text = FromQt(spin_->text());
        return true;
    }

private:
    DigitSpinBox* spin_;
};

}  // namespace

}  // namespace kit

// This binds the class name to a factory; a control is built only when that factory is called with
// a context.
bool GuiRegisterSpinButton(HAB) {
    kit::RegisterControlClass(WC_SPINBUTTON_KIT, [](const kit::ControlContext& c) -> std::unique_ptr<kit::Control> {
        return std::make_unique<kit::SpinControl>(c);
    });
    return true;
}
