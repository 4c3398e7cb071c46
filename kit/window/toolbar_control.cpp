// GUITOOLBAR: a raised bar along the top of its window, holding picture
// buttons at fixed places.
#include <QEvent>
#include <QFrame>
#include <QMoveEvent>

#include "kit/components.h"
#include "window_internal.h"

namespace kit {

namespace {

// The bar lies along the top edge of its window and spans its width, also
// when the window is sized (the window's children otherwise keep their
// distance from the bottom); its buttons stay where they are in it.
class ToolBarWidget : public QFrame {
public:
    explicit ToolBarWidget(QWidget* parent) : QFrame(parent) {
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        setLineWidth(1);
        setAutoFillBackground(true);
        setFocusPolicy(Qt::NoFocus);
    }
    void Dock() {
        docked_ = true;
        if (QWidget* window = parentWidget()) {
            window->installEventFilter(this);
            Place();
        }
    }
    void SetHeight(int height) {
        resize(width(), height);
        Place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize) Place();
        return false;
    }
    void moveEvent(QMoveEvent* event) override {
        QFrame::moveEvent(event);
        Place();
    }

private:
    void Place() {
        QWidget* window = parentWidget();
        if (!docked_ || window == nullptr) return;
        const QRect target(0, 0, window->width(), height());
        if (geometry() != target) setGeometry(target);
    }
    bool docked_ = false;
};

class ToolBarControl : public Control {
public:
    explicit ToolBarControl(const ControlContext& c) : Control(c) {
        bar_ = new ToolBarWidget(c.parent);
        SetWidget(bar_);
    }
    void Loaded() override { bar_->Dock(); }
    bool SetProperty(int property, long value) override {
        if (property == KIT_PROP_HEIGHT) {
            bar_->SetHeight(static_cast<int>(value));  // the top edge stays
            return true;
        }
        return Control::SetProperty(property, value);
    }

private:
    ToolBarWidget* bar_;
};

}  // namespace

}  // namespace kit

bool GuiRegisterToolBar(HAB) {
    kit::RegisterControlClass(WC_TOOLBAR_KIT, [](const kit::ControlContext& c) -> std::unique_ptr<kit::Control> {
        return std::make_unique<kit::ToolBarControl>(c);
    });
    return true;
}
