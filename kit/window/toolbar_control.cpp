// GUITOOLBAR: a raised bar holding picture buttons at fixed places.
#include <QEvent>
#include <QFrame>

#include "kit/components.h"
#include "window_internal.h"

namespace kit {

namespace {

// Loaded as wide as its window, the bar keeps that width when the window
// is sized; its buttons stay where they are.
class ToolBarWidget : public QFrame {
public:
    explicit ToolBarWidget(QWidget* parent) : QFrame(parent) {
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        setLineWidth(1);
        setAutoFillBackground(true);
        setFocusPolicy(Qt::NoFocus);
    }
    void FollowWindow() {
        QWidget* window = parentWidget();
        if (window == nullptr || x() != 0 || width() < window->width() - 1) return;
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize) resize(parentWidget()->width(), height());
        return false;
    }
};

class ToolBarControl : public Control {
public:
    explicit ToolBarControl(const ControlContext& c) : Control(c) {
        bar_ = new ToolBarWidget(c.parent);
        SetWidget(bar_);
    }
    void Loaded() override { bar_->FollowWindow(); }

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
