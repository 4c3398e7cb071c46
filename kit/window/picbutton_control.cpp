// GUIPICBUTTON: a push button showing one of several pictures; the owner
// may draw the picture itself (WM_DRAWITEM, item 4).
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPicture>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QWidget>

#include <vector>

#include "image_control.h"
#include "kit/components.h"
#include "window_internal.h"

namespace kit {

namespace {

// Bit in the fsState of OWNERITEM that tells a drawing owner the button is enabled.
constexpr ULONG kOwnerStateEnabled = 1;

class PicButtonControl;

// Tracks the mouse and leaves drawing and notices to its PicButtonControl. The methods that call
// the control are defined after that class, as only its name is known here.
class PicButtonWidget : public QWidget {
public:
    PicButtonWidget(QWidget* parent, PicButtonControl* control) : QWidget(parent), control_(control) {
        setMouseTracking(true);  // pointer movements without a button held
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
    }
    // The button looks sunken only while the left button is held and the pointer is over it:
    // dragging out raises it, dragging back sinks it again.
    bool Pressed() const { return pressed_ && under_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        pressed_ = true;
        under_ = true;
        update();
    }
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A disabled widget gets no mouse events, so the release of a held button could go missing;
    // without this reset the button would still look pressed once enabled again.
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::EnabledChange) {
            pressed_ = false;
            update();
        }
        QWidget::changeEvent(event);
    }

private:
    PicButtonControl* control_;
    bool pressed_ = false;
    bool under_ = false;
};

class PicButtonControl : public Control {
public:
    explicit PicButtonControl(const ControlContext& c) : Control(c) {
        // The icons come from the module of the window being loaded (its
        // handle is not known yet, its widget is).
        int module = 0;
        // Climbs to the nearest HostWidget and stops there, even if it has no window yet; the
        // module then stays 0.
        for (QWidget* w = c.parent; w != nullptr; w = w->parentWidget()) {
            if (auto* host = dynamic_cast<HostWidget*>(w)) {
                if (host->Window() != nullptr) module = host->Window()->moduleNumber;
                break;
            }
        }
        // The text names the icon resources of the pictures, blank-separated.
        String text(c.resource->text != nullptr ? c.resource->text : "");
        // A text such as "101 102" loads two pictures with the indexes 0 and 1. Repeated blanks
        // don't produce empty entries.
        for (const QString& id : ToQt(text).split(u' ', Qt::SkipEmptyParts))
            pictures_.push_back(GuiLoadIcon(module, id.toInt()));
        button_ = new PicButtonWidget(c.parent, this);
        SetWidget(button_);
    }

    bool GetProperty(int property, long& value) const override {
        if (property == KIT_PROP_PICTURE_INDEX) {
            value = index_;
            return true;
        }
        return Control::GetProperty(property, value);
    }
    bool SetProperty(int property, long value) override {
        if (property == KIT_PROP_PICTURE_INDEX) {
            // An index outside the list leaves the current picture in place, yet the property
            // still counts as handled. Keeping index_ from going negative here is what lets
            // Picture() test only the upper bound.
            if (value >= 0 && value < static_cast<long>(pictures_.size()) && value != index_) {
                index_ = static_cast<int>(value);
                button_->update();
            }
            return true;
        }
        return Control::SetProperty(property, value);
    }
    // Sets the picture again: the button redraws (its owner may draw anew).
    void SetItemHandle(int, long) override { button_->update(); }

    // Puts a copy of the image behind mp2 at index mp1, from 0 to 63, and answers 1, or 0 if
    // refused. The list grows as needed: index 5 with two pictures makes it six long, with empty
    // images at 2 to 4. The range is tested before the cast, since a negative value would become a
    // huge size_t.
    MRESULT Message(ULONG message, MPARAM mp1, MPARAM mp2, bool& handled) override {
        if (message != KIT_MSG_SET_PICTURE) return Control::Message(message, mp1, mp2, handled);
        handled = true;
        const auto* image = reinterpret_cast<const Image*>(mp2);
        if (mp1 < 0 || mp1 >= 64 || image == nullptr) return 0;
        auto index = static_cast<size_t>(mp1);
        if (pictures_.size() <= index) pictures_.resize(index + 1);
        pictures_[index] = *image;
        button_->update();
        return 1;
    }

    // Falls back to a shared empty image, as index_ is 0 even when the list has no pictures.
    const Image& Picture() const {
        static const Image none;
        return index_ < static_cast<int>(pictures_.size()) ? pictures_[static_cast<size_t>(index_)] : none;
    }

    // Draws the bevel, then offers the picture to the owner, and draws the button's own picture
    // only if the owner declines.
    void Paint(QPainter& painter, bool pressed) {
        const QRect area = button_->rect();
        QStyleOptionButton option;
        option.initFrom(button_);
        option.rect = area;
        option.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
        button_->style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, button_);

        const QImage* picture = QImageOf(Picture());
        // Without a picture of its own the button assumes 32 x 32, so that the owner still gets a
        // sensible position.
        QSize size = picture != nullptr ? picture->size() : QSize(32, 32);
        // A picture larger than the button is shown scaled down to fit it.
        const QSize room = area.adjusted(2, 2, -2, -2).size();
        // A 40 x 30 button has room for 36 x 26, so a 32 x 32 picture shrinks to 26 x 26 and sits
        // at left 7, top 2.
        if (size.width() > room.width() || size.height() > room.height())
            size = size.scaled(room, Qt::KeepAspectRatio);
        const int shift = pressed ? 1 : 0;
        const int left = (area.width() - size.width()) / 2 + shift;
        const int top = (area.height() - size.height()) / 2 + shift;

        // The owner draws into a recording, so that whatever size its
        // picture has (a program's 32 x 32 icon where the button's own is
        // 16 x 16) it is shown whole and centred like the button's own.
        QPicture drawing;
        bool drawn = false;
        {
            // The inner block ends the recorder before the recording is played; a QPicture is
            // complete only once its painter has finished.
            QPainter recorder(&drawing);
            PaintSpace space(recorder, area.height());
            OWNERITEM item;
            item.hwnd = Handle();
            item.hps = space.Handle();
            item.fsState = button_->isEnabled() ? kOwnerStateEnabled : 0;
            item.idItem = PICBUTTON_ITEM_PICTURE;
            item.x = left;
            // The owner counts y from the bottom edge: height 30, top 2 and picture height 26 give
            // y = 2.
            item.y = area.height() - top - size.height();
            item.rclItem = {0, 0, area.width(), area.height()};
            // A nonzero answer means the owner has drawn. On 0 the recording is dropped, whatever
            // it holds.
            drawn = SendKitMessage(Owner(), WM_DRAWITEM, Id(), reinterpret_cast<MPARAM>(&item)) != 0;
        }
        if (drawn) {
            ShowCentred(painter, drawing, room, shift);
            return;
        }
        if (picture == nullptr) return;
        QImage shown = picture->size() == size ? *picture
                                                : picture->scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Only the button's own picture is greyed here; an owner learns of the disabled state
        // through fsState.
        if (!button_->isEnabled()) shown = Halftoned(shown);
        painter.drawImage(QPoint(left, top), shown);
    }

    // Plays the owner's drawing scaled down to fit the room when larger,
    // centred in the button.
    void ShowCentred(QPainter& painter, const QPicture& drawing, QSize room, int shift) {
        const QRect bounds = drawing.boundingRect();
        if (bounds.isEmpty()) return;
        const QSize fitted = bounds.width() > room.width() || bounds.height() > room.height()
                                 ? bounds.size().scaled(room, Qt::KeepAspectRatio)
                                 : bounds.size();
        // One factor serves both directions because the scaling keeps the proportions: a 64 x 32
        // drawing in a room of 36 x 26 becomes 36 x 18, factor 0.5625.
        const double factor = static_cast<double>(fitted.width()) / bounds.width();
        const QRect area = button_->rect();
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The painter applies these steps to the drawing in reverse: its corner moves to the
        // origin, then it is scaled, then centred. In another order the offset of the bounds would
        // be scaled wrongly.
        painter.translate((area.width() - fitted.width()) / 2 + shift, (area.height() - fitted.height()) / 2 + shift);
        painter.scale(factor, factor);
        painter.translate(-bounds.left(), -bounds.top());
        painter.drawPicture(0, 0, drawing);
        painter.restore();
    }

    // Sent for every mouse move inside the button, not just on entering it.
    void PointerOver() { Notify(PICBUTTON_POINTER_OVER, Handle()); }
    void Clicked() { Notify(PICBUTTON_CLICKED, Handle()); }

private:
    PicButtonWidget* button_;
    std::vector<Image> pictures_;
    int index_ = 0;
};

void PicButtonWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    control_->Paint(painter, Pressed());
}

// While the button is held, Qt keeps sending moves from outside the widget too, which is how
// leaving and coming back are noticed.
void PicButtonWidget::mouseMoveEvent(QMouseEvent* event) {
    const bool inside = rect().contains(event->position().toPoint());
    if (pressed_ && inside != under_) {
        under_ = inside;
        update();
    }
    if (inside) control_->PointerOver();
}

// Counts as a click only if the press began here and the release falls inside. The notice goes out
// last, when the pressed state is already cleared, so nothing of the widget is touched after the
// owner has reacted.
void PicButtonWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return;
    const bool click = rect().contains(event->position().toPoint());
    pressed_ = false;
    update();
    if (click) control_->Clicked();
}

}  // namespace

}  // namespace kit

// Registers a factory that builds a new control from each context it is given; the HAB is not used
// and the result is always true.
bool GuiRegisterPicButton(HAB) {
    kit::RegisterControlClass(WC_PICBUTTON_KIT, [](const kit::ControlContext& c) -> std::unique_ptr<kit::Control> {
        return std::make_unique<kit::PicButtonControl>(c);
    });
    return true;
}
