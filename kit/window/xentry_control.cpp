// GUIXENTRYFLD: an entry field that shows its text left-aligned while it is
// edited and trimmed, right-aligned otherwise.
#include <QFocusEvent>
#include <QLineEdit>

#include "kit/components.h"
#include "window_internal.h"

namespace kit {

namespace {

// Declared ahead because the two classes need each other: the widget keeps a pointer to its
// control, and the control's constructor creates the widget.
class XEntryControl;

class XEntryWidget : public QLineEdit {
public:
    XEntryWidget(QWidget* parent, XEntryControl* control) : QLineEdit(parent), control_(control) {}

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    XEntryControl* control_;
};

class XEntryControl : public Control {
public:
    explicit XEntryControl(const ControlContext& c) : Control(c) {
        edit_ = new XEntryWidget(c.parent, this);
        const unsigned long style = c.resource->style;
        readOnly_ = (style & ES_READONLY) != 0;
        edit_->setReadOnly(readOnly_);
        // The resource's data holds the length limit as text. Missing data, zero or a negative
        // number falls back to 32767, which is also QLineEdit's default.
        int limit = c.resource->data != nullptr ? static_cast<int>(GuiVal(String(c.resource->data))) : 0;
        edit_->setMaxLength(limit > 0 ? limit : 32767);
        // A read-only field keeps this alignment for good, since Reformat leaves it alone. It
        // stands left unless ES_RIGHT is set; an editable field starts on the right.
        edit_->setAlignment((readOnly_ && !(style & ES_RIGHT) ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        SetEditText(edit_, String(c.resource->text != nullptr ? c.resource->text : ""));
        SetWidget(edit_);
        // textEdited comes from the user's edits and not from setText, so SetText and Reformat
        // send their own EN_CHANGE and no change is reported twice.
        QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this] { Notify(EN_CHANGE, Handle()); });
    }

    bool GetProperty(int property, long& value) const override {
        if (property == KIT_PROP_STATE) {
            value = state_;
            return true;
        }
        return Control::GetProperty(property, value);
    }
    bool GetText(int property, String& text) const override {
        if (property != KIT_PROP_TEXT) return false;
        text = EditText(edit_);
        return true;
    }
    // A text set by the program reports a change like typing does.
    bool SetText(int property, const String& text) override {
        if (property != KIT_PROP_TEXT) return false;
        SetEditText(edit_, text);
        edit_->setCursorPosition(edit_->hasFocus() ? edit_->text().size() : 0);
        Notify(EN_CHANGE, Handle());
        return true;
    }

    // Focus changes rewrite the text; the change notice of a rewrite comes
    // with the reformatting flag set.
    void Reformat(bool editing) {
        if (readOnly_) return;
        // The flag stays up until Notify has returned, so a handler running inside that call can
        // read KIT_PROP_STATE and tell a rewrite from typing.
        state_ |= XENTRY_STATE_REFORMATTING;
        const QString text = edit_->text().trimmed();
        edit_->setAlignment((editing ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        // setText drops the selection and moves the cursor, so both are set after it.
        edit_->setText(text);
        if (editing)
            edit_->selectAll();
        else
            edit_->setCursorPosition(0);
        Notify(EN_CHANGE, Handle());
        state_ &= ~XENTRY_STATE_REFORMATTING;
    }

private:
    XEntryWidget* edit_;
    bool readOnly_ = false;
    long state_ = 0;
};

void XEntryWidget::focusInEvent(QFocusEvent* event) {
    // QLineEdit handles the focus first; the selection made by Reformat then has the last word.
    QLineEdit::focusInEvent(event);
    control_->Reformat(true);
}

void XEntryWidget::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    control_->Reformat(false);
}

}  // namespace

}  // namespace kit

bool GuiRegisterXEntryField(HAB) {
    kit::RegisterControlClass(WC_XENTRYFIELD_KIT, [](const kit::ControlContext& c) -> std::unique_ptr<kit::Control> {
        return std::make_unique<kit::XEntryControl>(c);
    });
    return true;
}
