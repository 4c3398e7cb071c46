// GUIGRAPH: bars with axes or a pie of up to 20 slices, painted with QPainter.
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>

#include "graph_labels.h"
#include "kit/components.h"
#include "window_internal.h"

namespace kit {

namespace {

// Only the two axis titles are cut to this length, in SetText; item labels are kept whole and
// fitted when painted.
constexpr int kTitleLimit = 30;
constexpr int kValueLimit = 32767;  // items hold 16-bit values
constexpr double kBarContrast = 2.0;

// The index arrives unchecked from KIT_PROP_GRAPH_COLOUR, so the default branch also takes
// negative and unknown values.
QColor BarColour(int index) {
    switch (index) {
        case 0: return QColor(0x2E, 0xA0, 0x44);   // green
        case 1: return QColor(0xD0, 0x3A, 0x30);   // red
        case 2: return QColor(0x2B, 0x6C, 0xD0);   // blue
        case 3: return QColor(0xE8, 0xC2, 0x2A);   // yellow
        case 4: return QColor(0xC8, 0xC8, 0xC8);   // pale grey
        case 5: return QColor(0x2A, 0xB5, 0xC0);   // cyan
        case 6: return QColor(0xB0, 0x3C, 0xB8);   // magenta
        default: return QColor(0x70, 0x70, 0x70);  // dark grey
    }
}

// Slice colours: neighbours differ clearly.
const std::array<QColor, kGraphMaxSlices> kSliceColours = {
    QColor(0x2B, 0x6C, 0xD0), QColor(0xE0, 0x8A, 0x1E), QColor(0x2E, 0xA0, 0x44), QColor(0xD0, 0x3A, 0x30),
    QColor(0x8E, 0x5C, 0xC8), QColor(0x8C, 0x56, 0x3C), QColor(0xE3, 0x77, 0xC2), QColor(0x7F, 0x7F, 0x7F),
    QColor(0xBC, 0xBD, 0x22), QColor(0x17, 0xBE, 0xCF), QColor(0x9E, 0xC5, 0xF0), QColor(0xFF, 0xBB, 0x78),
    QColor(0x98, 0xDF, 0x8A), QColor(0xFF, 0x98, 0x96), QColor(0xC5, 0xB0, 0xD5), QColor(0xC4, 0x9C, 0x94),
    QColor(0xF7, 0xB6, 0xD2), QColor(0xC7, 0xC7, 0xC7), QColor(0xDB, 0xDB, 0x8D), QColor(0x9E, 0xDA, 0xE5),
};

// A round step for about `lines` grid lines up to top.
int NiceStep(int top, int lines) {
    // Works on the raw distance between lines, at least 1, so the logarithm below is never
    // negative. It takes the first of 1, 2, 2.5, 5 or 10 times a power of ten that reaches this
    // distance. With top 100 and 8 lines raw is 12.5, the power is 10 and the step becomes 20.
    const double raw = std::max(1.0, static_cast<double>(top) / lines);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        // Rounding up keeps the step a whole number: 2.5 times 1 gives 3. The result is at least
        // 1, which the division and the grid loop in PaintBars rely on.
        if (m * power >= raw) return std::max(1, static_cast<int>(std::ceil(m * power)));
    }
    return static_cast<int>(10 * power);
}

// Relative luminance of a colour, to tell whether two colours stand apart.
double Luminance(const QColor& c) {
    // Undoes the sRGB transfer curve, so the weighted sum below runs from 0 for black to 1 for
    // white.
    auto linear = [](int v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The order of the arguments does not matter. The ratio runs from 1 for equal luminance to 21
    // for black on white; the added 0.05 keeps the divisor above zero for black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The window's own background, unless the bars would hardly show on it
// (pale grey bars on a pale grey page): then white or a dark slate,
// whichever sets them off more.
QColor PlotBackground(const QColor& base, const QColor& bar) {
    // Pale grey bars on a white base reach a contrast of only about 1.7, below the limit of 2, so
    // the base is given up. White would be no better, and the slate, at about 5.7, is taken.
    if (Contrast(base, bar) >= kBarContrast) return base;
    const QColor light(0xFF, 0xFF, 0xFF);
    const QColor dark(0x3C, 0x46, 0x50);
    return Contrast(light, bar) >= Contrast(dark, bar) ? light : dark;
}

// Moves the grid away from the background in whichever direction has room: darker lines on a light
// plot, lighter ones on a dark plot such as the slate.
QColor GridColour(const QColor& back) { return Luminance(back) > 0.3 ? back.darker(135) : back.lighter(170); }

// Holds the whole state of the graph and draws it anew on every paint. GraphControl writes the
// fields directly and then calls update(); the widget itself changes nothing but shownLabels.
class GraphWidget : public QWidget {
public:
    explicit GraphWidget(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        setAutoFillBackground(false);
    }

    // SetProperty admits only 1 to kGraphMaxItems, and the painting code clamps again before it
    // indexes the arrays. Entries past a reduced count stay stored and show again when the count
    // grows.
    int count = 1;
    int type = 0;
    int colour = 0;
    int scale = 1;
    // No value exceeds scale: SetValue raises the scale with the value, and setting a lower scale
    // clears the values.
    std::array<int, kGraphMaxItems> values{};
    std::array<QString, kGraphMaxItems> labels;
    QString xTitle;
    QString yTitle;
    std::vector<ShownGraphLabel> shownLabels;  // under the bars, as last painted

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), palette().color(QPalette::Base));
        p.setPen(palette().color(QPalette::Mid));
        // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so
        // without the adjustment the right and bottom edges would fall outside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        // Cleared before either painter runs, because PaintBars may return early. A pie adds no
        // entries, so the list is empty after one.
        shownLabels.clear();
        if (type == 1)
            PaintPie(p);
        else
            PaintBars(p);
    }

private:
    QColor Ink() const { return palette().color(QPalette::Text); }

    // Where the labels go under the bars: level or turned upright, and
    // every n-th one when they cannot all be shown whole.
    struct LabelPlan {
        bool upright = false;
        int every = 1;
    };

    // The left edge of a level label centred under its bar, kept inside
    // the window.
    double LevelLeft(double centre, double textWidth) const {
        // In a window 200 wide, a label of 60 centred at 20 would start at -10 and is moved to 0;
        // centred at 190 it starts at 140 instead of 160. A label wider than the window starts at
        // 0.
        return std::max(0.0, std::min(centre - textWidth / 2, width() - textWidth));
    }

    // Every `every`-th level label, whole, without touching its neighbour.
    bool LevelFits(const QFontMetrics& fm, int n, double left, double slot, int every) const {
        const double gap = std::max(4, fm.horizontalAdvance(QLatin1Char(' ')));
        // Far to the left of any window, so the first label never counts as touching a neighbour.
        // Hence a single label always fits, even one wider than the window, and PaintBars has to
        // cut that one.
        double lastRight = -1e9;
        for (int i = 0; i < n; i += every) {
            // An empty label takes no room and leaves lastRight alone, so labels set only on some
            // items can use the space between them.
            if (labels[i].isEmpty()) continue;
            const double w = fm.horizontalAdvance(labels[i]);
            const double at = LevelLeft(left + slot * i + slot / 2, w);
            if (at < lastRight + gap) return false;
            lastRight = at + w;
        }
        return true;
    }

    static int LabelsShown(const std::array<QString, kGraphMaxItems>& all, int n, int every) {
        int shown = 0;
        for (int i = 0; i < n; i += every)
            if (!all[i].isEmpty()) ++shown;
        // Counts only labels with text, since a program may label just some items and a smaller
        // interval need not show more of them.
        return shown;
    }

    // Prefers level labels for all bars. Failing that, it compares the smallest level interval
    // that fits with upright labels and takes the layout that shows more labels; a tie stays
    // level.
    LabelPlan PlanLabels(const QFontMetrics& fm, int n, double left, double slot, int widest, int room) const {
        LabelPlan plan;
        if (widest == 0 || LevelFits(fm, n, left, slot, 1)) return plan;
        // An interval of 1 has just failed, so the search starts at 2. It ends at n at the latest,
        // where only the first label is left.
        int levelEvery = 2;
        while (levelEvery < n && !LevelFits(fm, n, left, slot, levelEvery)) ++levelEvery;
        // Turned labels stand one line height apart and take their length
        // from the plot's height, which keeps more than half of it.
        const int uprightEvery = std::max(1, static_cast<int>(std::ceil((fm.height() + 1) / std::max(slot, 0.1))));
        const bool uprightFits = widest + 4 <= room * 0.45;
        if (uprightFits && LabelsShown(labels, n, uprightEvery) > LabelsShown(labels, n, levelEvery)) {
            plan.upright = true;
            plan.every = uprightEvery;
        } else {
            plan.every = levelEvery;
        }
        return plan;
    }

    // Lays out in a fixed order: the axis range gives the width of the numbers, that gives the
    // plot's width and the slots, these decide the label layout, and only then is the plot's
    // bottom known.
    void PaintBars(QPainter& p) {
        const QFontMetrics fm(font());
        const int n = std::clamp(count, 1, kGraphMaxItems);
        int top = std::max(scale, 1);
        // The axis covers the largest value as well as the scale, and a scale of 0 counts as 1, so
        // axisTop is never zero as a divisor.
        for (int i = 0; i < n; ++i) top = std::max(top, values[i]);
        // Asks for about one grid line per two text heights, between 2 and 8, so that the numbers
        // do not run into each other.
        const int step = NiceStep(top, std::max(2, std::min(8, height() / (fm.height() * 2))));
        // Rounds up to a whole number of steps, so the topmost grid line is the end of the axis:
        // 32767 with a step of 5000 gives 35000.
        const int axisTop = ((top + step - 1) / step) * step;

        // Room for the y title (turned), the numbers, the labels and x title.
        const int margin = 6;
        const int yTitleWidth = yTitle.isEmpty() ? 0 : fm.height() + 4;
        const int numberWidth = fm.horizontalAdvance(QString::number(axisTop)) + 6;
        // Starts half a text line below the margin, because the topmost number is centred on its
        // grid line. The size is filled in by setRight and setBottom, which keep the top left
        // corner.
        QRect plot(margin + yTitleWidth + numberWidth, margin + fm.height() / 2, 0, 0);
        plot.setRight(width() - margin - 1);

        const double slot = static_cast<double>(plot.width()) / n;
        int widest = 0;
        for (int i = 0; i < n; ++i) widest = std::max(widest, fm.horizontalAdvance(labels[i]));
        const int xTitleHeight = xTitle.isEmpty() ? 0 : fm.height() + 2;
        // The height that plot and labels share; PlanLabels allows upright labels at most 45 per
        // cent of it.
        const int room = height() - margin - xTitleHeight - plot.top();
        const LabelPlan plan = PlanLabels(fm, n, plot.left(), slot, widest, room);
        const int labelSpace = widest == 0 ? 0 : (plan.upright ? widest : fm.height()) + 4;
        plot.setBottom(height() - margin - xTitleHeight - labelSpace - 1);
        // Too small for a readable plot, so only the background and border painted by paintEvent
        // remain.
        if (plot.width() < 10 || plot.height() < 10) return;

        // The plot gets a background the bars stand out on.
        const QColor fill = BarColour(colour);
        const QColor plotBack = PlotBackground(palette().color(QPalette::Base), fill);
        p.fillRect(plot, plotBack);

        // Grid and numbers.
        p.setFont(font());
        for (int v = 0; v <= axisTop; v += step) {
            // Qt counts y downwards, so values are subtracted from the bottom. Rounding each line
            // by itself keeps errors from adding up over the grid.
            const int y = plot.bottom() - static_cast<int>(std::lround(static_cast<double>(v) * plot.height() / axisTop));
            p.setPen(QPen(GridColour(plotBack), 1, Qt::DotLine));
            // The line for 0 is left out because the horizontal axis is drawn there; its number is
            // still written.
            if (v > 0) p.drawLine(plot.left(), y, plot.right(), y);
            p.setPen(Ink());
            p.drawText(QRect(plot.left() - numberWidth, y - fm.height() / 2, numberWidth - 4, fm.height()),
                       Qt::AlignRight | Qt::AlignVCenter, QString::number(v));
        }

        // Bars.
        const double barWidth = std::max(1.0, slot * 0.7);
        for (int i = 0; i < n; ++i) {
            const double h = static_cast<double>(values[i]) * plot.height() / axisTop;
            const QRectF bar(plot.left() + slot * i + (slot - barWidth) / 2, plot.bottom() - h, barWidth, h);
            if (h > 0) {
                // Bars of 3 pixels or less go without an outline, which would cover most of their
                // fill.
                p.setPen(barWidth > 3 ? QPen(fill.darker(140), 1) : Qt::NoPen);
                p.setBrush(fill);
                p.drawRect(bar);
            }
        }

        // Axes.
        p.setPen(QPen(Ink(), 1));
        p.drawLine(plot.left(), plot.top(), plot.left(), plot.bottom());
        p.drawLine(plot.left(), plot.bottom(), plot.right(), plot.bottom());

        // Labels under the bars, each whole.
        for (int i = 0; i < n; i += plan.every) {
            if (labels[i].isEmpty()) continue;
            const double centre = plot.left() + slot * i + slot / 2;
            const double w = fm.horizontalAdvance(labels[i]);
            if (!plan.upright) {
                // Only a label wider than the whole window is cut.
                const QString text = w > width() ? fm.elidedText(labels[i], Qt::ElideRight, width()) : labels[i];
                const QRectF box(LevelLeft(centre, std::min<double>(w, width())), plot.bottom() + 3,
                                 std::min<double>(w, width()), fm.height());
                p.drawText(box, Qt::AlignCenter | Qt::TextDontClip, text);
                shownLabels.push_back({i, text, box, false});
            } else {
                // The baseline of the turned text. Moving it right of the centre by half the
                // ascent puts the letters themselves in the middle of the bar.
                const double x = centre + fm.ascent() / 2.0 - 1;
                // Each turned label has its own translation and rotation; without the restore they
                // would pile up and displace everything drawn after it.
                p.save();
                p.translate(x, plot.bottom() + 3);
                p.rotate(-90);
                // After the turn by -90 degrees local x points up the screen, so the box from -w
                // to 0 hangs below the axis. The text reads upwards and its end touches the axis.
                p.drawText(QRectF(-w, -fm.ascent(), w, fm.height()), Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip,
                           labels[i]);
                p.restore();
                // Records the box in widget coordinates, with the text's height as its width and
                // the text's length as its height, because the painter's box above is in turned
                // coordinates.
                shownLabels.push_back({i, labels[i], QRectF(x - fm.ascent(), plot.bottom() + 3, fm.height(), w), true});
            }
        }

        // Titles.
        if (!xTitle.isEmpty())
            p.drawText(QRect(plot.left(), height() - margin - fm.height(), plot.width(), fm.height()), Qt::AlignCenter,
                       xTitle);
        if (!yTitle.isEmpty()) {
            p.save();
            // With the origin at the plot's lower left and local x pointing up, a box as long as
            // the plot's height centres the title beside the plot.
            p.translate(margin, plot.bottom());
            p.rotate(-90);
            p.drawText(QRect(0, 0, plot.height(), fm.height()), Qt::AlignCenter, yTitle);
            p.restore();
        }
    }

    void PaintPie(QPainter& p) {
        const QFontMetrics fm(font());
        // A pie stops at kGraphMaxSlices even when the count is higher. Further items are neither
        // drawn nor part of the total, so the visible slices always make up the full circle.
        const int n = std::min(std::clamp(count, 1, kGraphMaxItems), kGraphMaxSlices);
        long total = 0;
        int widest = 0;
        for (int i = 0; i < n; ++i) {
            if (values[i] <= 0) continue;
            total += values[i];
            widest = std::max(widest, fm.horizontalAdvance(labels[i]));
        }
        // With no positive value there is nothing to share out, and the division by total below
        // must not be reached.
        if (total <= 0) return;
        // The pie leaves room on both sides for the labels.
        const int sideRoom = std::min(widest + 14, width() / 3);
        // For a window of 300 by 200, labels up to 60 wide and a line height of 15, sideRoom is
        // 74. The width leaves 144 and the height 162, so the diameter is 144.
        const int diameter = std::max(10, std::min(width() - 2 * sideRoom - 8, height() - 2 * fm.height() - 8));
        const QRectF pie((width() - diameter) / 2.0, (height() - diameter) / 2.0, diameter, diameter);
        const QPointF centre = pie.center();
        const double radius = diameter / 2.0;

        double angle = 90.0;  // from the top, clockwise
        // The anchor lies 10 pixels outside the rim and the edge on it; a line joins the two once
        // the label has its final height.
        struct Placed {
            QPointF anchor;
            QPointF edge;
            bool right;
            QString text;
        };
        std::vector<Placed> placed;
        for (int i = 0; i < n; ++i) {
            if (values[i] <= 0) continue;
            const double span = 360.0 * values[i] / total;
            p.setPen(QPen(palette().color(QPalette::Base), 1.5));
            p.setBrush(kSliceColours[static_cast<size_t>(i) % kSliceColours.size()]);
            // drawPie counts in sixteenths of a degree, anticlockwise from three o'clock, so a
            // negative span runs clockwise. A first value of 25 out of 100 starts at 1440 and
            // spans -1440, the upper right quarter.
            p.drawPie(pie, static_cast<int>(std::lround(angle * 16)), -static_cast<int>(std::lround(span * 16)));
            const double middle = qDegreesToRadians(angle - span / 2);
            // The sine is negated because Qt's y grows downwards; the middle of that first
            // quarter, 45 degrees, then points up and to the right.
            const QPointF direction(std::cos(middle), -std::sin(middle));
            placed.push_back({centre + direction * (radius + 10), centre + direction * radius, direction.x() >= 0,
                              labels[i]});
            angle -= span;
        }

        // Labels at the rim, pushed apart vertically on each side.
        p.setFont(font());
        for (bool right : {false, true}) {
            // Points into placed, which no longer grows at this stage, so the pointers stay valid.
            std::vector<Placed*> side;
            for (Placed& l : placed)
                if (l.right == right && !l.text.isEmpty()) side.push_back(&l);
            // From top to bottom, since each label below is pushed down only by the one placed
            // before it.
            std::sort(side.begin(), side.end(), [](Placed* a, Placed* b) { return a->anchor.y() < b->anchor.y(); });
            double lastBottom = -1e9;
            for (Placed* l : side) {
                // The two half heights make one full line between the centres of neighbouring
                // labels.
                double y = std::max(l->anchor.y(), lastBottom + fm.height() / 2.0 + fm.height() / 2.0);
                y = std::min(y, height() - fm.height() / 2.0 - 1);
                lastBottom = y;
                const QPointF at(l->anchor.x() + (right ? 3 : -3), y);
                p.setPen(QPen(palette().color(QPalette::Mid), 1));
                p.drawLine(l->edge, QPointF(l->anchor.x(), y));
                p.setPen(Ink());
                // The space from the label to the window's edge on its side, less 2 pixels. Longer
                // labels are cut with an ellipsis, which can happen because sideRoom is limited to
                // a third of the width.
                const int room = right ? width() - static_cast<int>(at.x()) - 2 : static_cast<int>(at.x()) - 2;
                const QString text = fm.elidedText(l->text, Qt::ElideRight, std::max(room, 8));
                const QRectF box = right ? QRectF(at.x(), y - fm.height() / 2.0, room, fm.height())
                                         : QRectF(at.x() - room, y - fm.height() / 2.0, room, fm.height());
                p.drawText(box, (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, text);
            }
        }
    }
};

// Checks what the program sets, stores it in the widget and asks for a repaint. Properties and
// titles come through the Control interface; values and labels come from the Graph functions at
// the end, by way of GraphOf.
class GraphControl : public Control {
public:
    explicit GraphControl(const ControlContext& c) : Control(c) {
        graph_ = new GraphWidget(c.parent);
        SetWidget(graph_);
    }

    bool GetProperty(int property, long& value) const override {
        switch (property) {
            case KIT_PROP_GRAPH_COLOUR: value = graph_->colour; return true;
            case KIT_PROP_GRAPH_TYPE: value = graph_->type; return true;
            case KIT_PROP_GRAPH_COUNT: value = graph_->count; return true;
            case KIT_PROP_GRAPH_SCALE: value = graph_->scale; return true;
            default: return Control::GetProperty(property, value);
        }
    }
    bool SetProperty(int property, long value) override {
        switch (property) {
            case KIT_PROP_GRAPH_COLOUR: graph_->colour = static_cast<int>(value); break;
            // Any type other than 1 means bars.
            case KIT_PROP_GRAPH_TYPE: graph_->type = value == 1 ? 1 : 0; break;
            case KIT_PROP_GRAPH_COUNT:
                // A count out of range is ignored and the old one stays, yet the property still
                // counts as handled.
                if (value >= 1 && value <= kGraphMaxItems) graph_->count = static_cast<int>(value);
                break;
            case KIT_PROP_GRAPH_SCALE:
                // Must be compared before the new scale is stored. Going from 500 to 100 clears
                // every item, while going up keeps them; labels stay in both cases.
                if (value < graph_->scale) graph_->values.fill(0);
                graph_->scale = static_cast<int>(std::clamp<long>(value, 0, kValueLimit));
                break;
            default: return Control::SetProperty(property, value);
        }
        graph_->update();
        return true;
    }
    bool GetText(int property, String& text) const override {
        if (property == KIT_PROP_GRAPH_XTITLE || property == KIT_PROP_GRAPH_YTITLE) {
            text = FromQt(property == KIT_PROP_GRAPH_XTITLE ? graph_->xTitle : graph_->yTitle);
            return true;
        }
        return Control::GetText(property, text);
    }
    bool SetText(int property, const String& text) override {
        if (property != KIT_PROP_GRAPH_XTITLE && property != KIT_PROP_GRAPH_YTITLE)
            return Control::SetText(property, text);
        (property == KIT_PROP_GRAPH_XTITLE ? graph_->xTitle : graph_->yTitle) = ToQt(text.Left(kTitleLimit));
        graph_->update();
        return true;
    }

    // Items at or beyond the count are dropped, so the count has to be set before the values.
    // Negative values are ignored and leave the old one in place, while 40000 is stored as 32767.
    void SetValue(int item, int value) {
        if (value < 0 || item < 0 || item >= graph_->count) return;
        value = std::min(value, kValueLimit);
        graph_->values[static_cast<size_t>(item)] = value;
        // The scale grows with the largest value and does not shrink when that item falls again;
        // only KIT_PROP_GRAPH_SCALE lowers it.
        graph_->scale = std::max(graph_->scale, value);
        graph_->update();
    }
    void SetLabel(int item, const String& text) {
        if (item < 0 || item >= graph_->count) return;
        graph_->labels[static_cast<size_t>(item)] = ToQt(text);
        graph_->update();
    }
    int Value(int item) const {
        return item >= 0 && item < graph_->count ? graph_->values[static_cast<size_t>(item)] : 0;
    }
    String Label(int item) const {
        return item >= 0 && item < graph_->count ? FromQt(graph_->labels[static_cast<size_t>(item)]) : String();
    }
    void Show() { graph_->setVisible(true); }
    const std::vector<ShownGraphLabel>& Shown() const { return graph_->shownLabels; }

private:
    GraphWidget* graph_;
};

// Gives nullptr both for an unknown handle and for a control of another class, so callers test the
// result. GUI thread only, like ControlFromHandle.
GraphControl* GraphOf(HWND graph) { return dynamic_cast<GraphControl*>(ControlFromHandle(graph)); }
GraphControl* GraphOf(const _WINDOW& graph) { return GraphOf(graph.Handle()); }

void RegisterGraph() {
    RegisterControlClass(WC_GRAPH_KIT, [](const ControlContext& c) -> std::unique_ptr<Control> {
        return std::make_unique<GraphControl>(c);
    });
}

// Registers the class during static initialisation when this object file is linked in. Registering
// again through GuiGraphWndProc merely replaces the factory with the same one.
[[maybe_unused]] const bool registered = (RegisterGraph(), true);

}  // namespace

// Returns a copy of the labels as of the last paint, so changes show only after a repaint. It does
// not switch threads itself and must be called on the GUI thread.
std::vector<ShownGraphLabel> GraphLabelsShown(HWND graph) {
    const GraphControl* g = GraphOf(graph);
    return g != nullptr ? g->Shown() : std::vector<ShownGraphLabel>();
}

}  // namespace kit

// Serves as the entry function whose use in a program links this component in. It handles no
// messages: the arguments are ignored and the result is 0.
MRESULT GuiGraphWndProc(HWND, ULONG, MPARAM, MPARAM) {
    kit::RegisterGraph();
    return 0;
}

void GraphSetValue(const _WINDOW& graph, int item, int value) {
    // Capturing by reference is possible because RunOnGuiThread returns only after the function
    // has run. A handle that is not a graph makes the call do nothing.
    kit::RunOnGuiThread([&] {
        if (auto* g = kit::GraphOf(graph)) g->SetValue(item, value);
    });
}

void GraphSetLabel(const _WINDOW& graph, int item, const String& text) {
    kit::RunOnGuiThread([&] {
        if (auto* g = kit::GraphOf(graph)) g->SetLabel(item, text);
    });
}

void GraphShow(const _WINDOW& graph) {
    kit::RunOnGuiThread([&] {
        if (auto* g = kit::GraphOf(graph)) g->Show();
    });
}

int GraphValue(const _WINDOW& graph, int item) {
    // The result for a handle that is not a graph, and also for an item out of range, so callers
    // cannot tell these from a stored 0.
    int value = 0;
    kit::RunOnGuiThread([&] {
        if (auto* g = kit::GraphOf(graph)) value = g->Value(item);
    });
    return value;
}

String GraphLabel(const _WINDOW& graph, int item) {
    // Stays empty when the handle is not a graph; an item out of range gives an empty label too.
    String label;
    kit::RunOnGuiThread([&] {
        if (auto* g = kit::GraphOf(graph)) label = g->Label(item);
    });
    return label;
}
