// GUISTATUSBAR and GUISTATUSFIELD: a bar along the bottom of a window and
// the sunken text fields inside it.
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <vector>

#include "kit/components.h"
#include "window_internal.h"

namespace kit {

namespace {

// The bar keeps the full width of its window when it was loaded that wide,
// and its fields keep their share of the bar's width.
class StatusBarWidget : public QFrame {
public:
    explicit StatusBarWidget(QWidget* parent) : QFrame(parent) {
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        setLineWidth(1);
        setAutoFillBackground(true);
        setFocusPolicy(Qt::NoFocus);
    }

    // Records the loaded geometry that resizeEvent later scales from. Until this has run,
    // baseWidth_ is 0 and resizes leave the fields alone. Calling it again replaces the recorded
    // layout.
    void TakeLayout() {
        baseWidth_ = width();
        fields_.clear();
        for (QObject* child : children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget != nullptr) fields_.push_back({widget, widget->geometry()});
        }
        // resizeEvent adds up the widths from left to right, so the fields must be in order of x
        // whatever order they were created in.
        std::sort(fields_.begin(), fields_.end(),
                  [](const Field& a, const Field& b) { return a.base.x() < b.base.x(); });
        QWidget* window = parentWidget();
        // A bar one pixel short of the window's width still counts as full width.
        spans_ = window != nullptr && x() == 0 && width() >= window->width() - 1;
        if (window != nullptr) window->installEventFilter(this);
    }

protected:
    // Follows the window's width but keeps the bar's own height. Returning false lets the window
    // handle its resize as well.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (spans_ && watched == parentWidget() && event->type() == QEvent::Resize)
            resize(parentWidget()->width(), height());
        return false;
    }
    // The margins and the gaps between the fields stay; the fields share
    // the width gained or lost in proportion to their own widths.
    void resizeEvent(QResizeEvent* event) override {
        QFrame::resizeEvent(event);
        if (baseWidth_ <= 0) return;
        long total = 0;
        for (const Field& field : fields_) total += field.base.width();
        if (total <= 0) return;
        // Measured from the loaded width, not the previous one, so rounding does not build up over
        // many resizes.
        const long extra = width() - baseWidth_;
        long before = 0;  // base width of the fields left of this one
        for (const Field& field : fields_) {
            const QRect& r = field.base;
            // Each share is the difference of two running totals, so the rounded shares add up to
            // exactly extra. With widths 93, 94 and 93 and extra 28, the shifts are 0, 9 and 18
            // and the shares 9, 9 and 10.
            const long shift = extra * before / total;
            before += r.width();
            const long share = extra * before / total - shift;
            // Checked after before has grown, so a destroyed field still keeps its place and the
            // fields to its right do not close the gap.
            if (field.widget.isNull()) continue;
            field.widget->setGeometry(r.x() + static_cast<int>(shift), r.y(),
                                      std::max(0, r.width() + static_cast<int>(share)), r.height());
        }
    }

private:
    struct Field {
        // Becomes null when the field's widget is destroyed, which can happen while the bar lives
        // on.
        QPointer<QWidget> widget;
        QRect base;
    };
    int baseWidth_ = 0;
    bool spans_ = false;
    std::vector<Field> fields_;
};

class StatusBarControl : public Control {
public:
    explicit StatusBarControl(const ControlContext& c) : Control(c) {
        bar_ = new StatusBarWidget(c.parent);
        SetWidget(bar_);
    }
    void Loaded() override { bar_->TakeLayout(); }

private:
    StatusBarWidget* bar_;
};

// A field is one line of its font high, its frame included. The line's
// leading is left out: the text stands on the baseline that keeps its
// ascenders and descenders inside the frame.
class FieldLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override {
        const QRect inner = contentsRect();
        if (fontMetrics().height() <= inner.height()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter p(this);
        drawFrame(&p);
        const QRect ink = fontMetrics().tightBoundingRect(QStringLiteral("bdfhkltgjpqy"));
        const int baseline = inner.top() + (inner.height() - ink.height()) / 2 - ink.top();
        p.setClipRect(inner);
        p.setPen(palette().color(foregroundRole()));
        p.drawText(QPoint(inner.left() + std::max(0, indent()), baseline), text());
    }
};

class StatusFieldControl : public Control {
public:
    explicit StatusFieldControl(const ControlContext& c) : Control(c) {
        label_ = new FieldLabel(c.parent);
        label_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label_->setLineWidth(1);
        label_->setTextFormat(Qt::PlainText);
        label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label_->setIndent(2);
        label_->setWordWrap(false);
        label_->setFocusPolicy(Qt::NoFocus);
        SetWidget(label_);
        text_ = String(c.resource->text != nullptr ? c.resource->text : "");
        label_->setText(ToQt(text_));
    }
    bool GetText(int property, String& text) const override {
        if (property != KIT_PROP_TEXT) return false;
        text = text_;
        return true;
    }
    bool SetText(int property, const String& text) override {
        if (property != KIT_PROP_TEXT) return false;
        text_ = text.IsNull() ? String::Empty() : text;
        label_->setText(ToQt(text_));
        return true;
    }

private:
    QLabel* label_;
    String text_;
};

}  // namespace

}  // namespace kit

bool GuiRegisterStatusBar(HAB) {
    kit::RegisterControlClass(WC_STATUSBAR_KIT, [](const kit::ControlContext& c) -> std::unique_ptr<kit::Control> {
        return std::make_unique<kit::StatusBarControl>(c);
    });
    return true;
}

bool GuiRegisterStatusField(HAB) {
    kit::RegisterControlClass(WC_STATUSFIELD_KIT, [](const kit::ControlContext& c) -> std::unique_ptr<kit::Control> {
        return std::make_unique<kit::StatusFieldControl>(c);
    });
    return true;
}
