// Top-level windows keep the programs' place: KIT_PROP_X to KIT_PROP_HEIGHT
// are those of the whole frame, decorations included, with y up from the
// screen's bottom edge. The window manager tells the frame's size only once
// it has framed the mapped window, so a place given before then is kept as
// given and applied again when the frame is known.
#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

#include "window_internal.h"

namespace kit {

namespace {

// A frame given a smaller size (a profile holding 0 by 0) is shown at this
// size: smaller, a window shows nothing one could use.
constexpr int kMinimumFrameWidth = 240;
constexpr int kMinimumFrameHeight = 180;
// So much of the frame's top edge must lie on a screen for the title bar to
// be reached with the mouse.
constexpr int kReachableWidth = 48;
constexpr int kReachableHeight = 8;
// How long a shown window waits for its frame before it takes it that there
// is none (no window manager), and how often it looks.
constexpr int kFrameWaitMs = 2000;
constexpr int kFramePollMs = 15;

struct Simulation {
    bool on = false;
    bool known = true;
    QMargins margins;
};
Simulation& Simulated() {
    static Simulation simulation;
    return simulation;
}

// The frame of the last window the window manager framed: the best guess
// for a window not yet framed.
QMargins& LastFrame() {
    static QMargins margins;
    return margins;
}

QRect Desktop() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry() : QRect(0, 0, 0, 0);
}

bool Sizeable(const HostWidget* host) { return host->minimumSize() != host->maximumSize(); }

// The frame the window manager drew around a shown window; none while it
// has not framed it yet.
std::optional<QMargins> LiveFrame(HostWidget* host) {
    if (!host->isVisible()) {
        // A platform that frames windows before they are mapped tells it
        // already (not X: there the window manager frames the mapped window).
        QWindow* window = host->windowHandle();
        if (Simulated().on || window == nullptr || window->handle() == nullptr) return std::nullopt;
        const QMargins margins = window->frameMargins();
        if (margins.isNull()) return std::nullopt;
        host->frameMargins = margins;
        return margins;
    }
    QMargins margins;
    if (Simulated().on) {
        if (!Simulated().known && !host->frameKnown) return std::nullopt;
        margins = Simulated().margins;
    } else {
        QWindow* window = host->windowHandle();
        if (window == nullptr) return std::nullopt;
        margins = window->frameMargins();
    }
    if (margins.isNull() && !host->frameKnown) return std::nullopt;
    if (!margins.isNull()) {
        host->frameMargins = margins;
        LastFrame() = margins;
    }
    host->frameKnown = true;
    return margins;
}

QMargins FrameOf(HostWidget* host) {
    if (std::optional<QMargins> live = LiveFrame(host)) return *live;
    if (host->frameKnown || !host->frameMargins.isNull()) return host->frameMargins;
    return LastFrame();
}

// Where the frame is now, in the programs' terms.
HostWidget::FramePlace CurrentPlace(HostWidget* host, const QMargins& frame) {
    const QRect outer = host->geometry().marginsAdded(frame);
    const QRect desktop = Desktop();
    HostWidget::FramePlace place;
    place.x = outer.x() - desktop.x();
    place.y = desktop.y() + desktop.height() - (outer.y() + outer.height());
    place.width = outer.width();
    place.height = outer.height();
    return place;
}

long Width(HostWidget* host, const HostWidget::FramePlace& place, const QMargins& frame) {
    return place.width ? *place.width : host->width() + frame.left() + frame.right();
}
long Height(HostWidget* host, const HostWidget::FramePlace& place, const QMargins& frame) {
    return place.height ? *place.height : host->height() + frame.top() + frame.bottom();
}

bool Reachable(const QRect& outer) {
    const QRect title(outer.x(), outer.y(), outer.width(), kReachableHeight);
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect on = title.intersected(screen->geometry());
        if (on.width() >= std::min(kReachableWidth, outer.width()) && on.height() >= std::min(kReachableHeight, outer.height()))
            return true;
    }
    return false;
}

// A place that would leave the window where no one can reach or use it is
// brought onto the screen.
void BringOnScreen(HostWidget* host, HostWidget::FramePlace& place, const QMargins& frame) {
    if (place.width && *place.width < kMinimumFrameWidth) place.width = kMinimumFrameWidth;
    if (place.height && *place.height < kMinimumFrameHeight) place.height = kMinimumFrameHeight;
    const QRect desktop = Desktop();
    if (desktop.isEmpty()) return;
    long width = Width(host, place, frame);
    long height = Height(host, place, frame);
    QRect outer(static_cast<int>(desktop.x() + place.x), static_cast<int>(desktop.y() + desktop.height() - place.y - height),
                static_cast<int>(width), static_cast<int>(height));
    if (Reachable(outer)) return;
    if (Sizeable(host)) {
        if (width > desktop.width()) place.width = width = desktop.width();
        if (height > desktop.height()) place.height = height = desktop.height();
    }
    // Too large to fit: the left and top edges (title bar, menu) on screen.
    place.x = width > desktop.width() ? 0 : std::clamp<long>(place.x, 0, desktop.width() - width);
    place.y = height > desktop.height() ? desktop.height() - height : std::clamp<long>(place.y, 0, desktop.height() - height);
}

// Puts the client where the place wants the frame; the place is kept until
// it was applied with the frame's real size.
void Apply(HostWidget* host, bool onScreen) {
    if (!host->wantedPlace) return;
    const bool framed = LiveFrame(host).has_value();
    const QMargins frame = FrameOf(host);
    HostWidget::FramePlace& place = *host->wantedPlace;
    if (onScreen) BringOnScreen(host, place, frame);
    const QRect desktop = Desktop();
    const long width = Width(host, place, frame);
    const long height = Height(host, place, frame);
    QRect outer(static_cast<int>(desktop.x() + place.x), static_cast<int>(desktop.y() + desktop.height() - place.y - height),
                static_cast<int>(width), static_cast<int>(height));
    QRect inner = outer.marginsRemoved(frame);
    inner.setWidth(std::max(1, inner.width()));
    inner.setHeight(std::max(1, inner.height()));
    if (!Sizeable(host))
        host->setFixedSize(inner.size());
    else
        host->setMinimumSize(std::max(1, kMinimumFrameWidth - frame.left() - frame.right()),
                             std::max(1, kMinimumFrameHeight - frame.top() - frame.bottom()));
    host->setGeometry(inner);
    if (framed) host->wantedPlace.reset();
}

// One look at a shown window waiting for its frame.
void LookForFrame(HostWidget* host) {
    if (!host->isWindow() || !host->isVisible() || !host->wantedPlace) {
        host->frameWait->stop();
        return;
    }
    if (!LiveFrame(host) && host->frameWaitStarted.elapsed() < kFrameWaitMs) return;
    host->frameWait->stop();
    host->frameKnown = true;  // framed now, or never: no window manager
    Apply(host, true);
}

void WaitForFrame(HostWidget* host) {
    if (host->frameWait == nullptr) {
        host->frameWait = new QTimer(host);
        host->frameWait->setInterval(kFramePollMs);
        QObject::connect(host->frameWait, &QTimer::timeout, host, [host] { LookForFrame(host); });
    }
    host->frameWaitStarted.start();
    host->frameWait->start();
}

}  // namespace

long FrameProperty(HostWidget* host, int property) {
    const QMargins frame = FrameOf(host);
    HostWidget::FramePlace place = host->wantedPlace ? *host->wantedPlace : CurrentPlace(host, frame);
    switch (property) {
        case KIT_PROP_X: return place.x;
        case KIT_PROP_Y: return place.y;
        case KIT_PROP_WIDTH: return Width(host, place, frame);
        case KIT_PROP_HEIGHT: return Height(host, place, frame);
        default: return 0;
    }
}

void SetFrameProperty(HostWidget* host, int property, long value) {
    if (!host->wantedPlace) {
        // The size follows the client until one is given.
        HostWidget::FramePlace now = CurrentPlace(host, FrameOf(host));
        host->wantedPlace = HostWidget::FramePlace{now.x, now.y, std::nullopt, std::nullopt};
    }
    HostWidget::FramePlace& place = *host->wantedPlace;
    switch (property) {
        case KIT_PROP_X: place.x = value; break;
        case KIT_PROP_Y: place.y = value; break;
        case KIT_PROP_WIDTH: place.width = value; break;
        case KIT_PROP_HEIGHT: place.height = value; break;
        default: return;
    }
    Apply(host, host->isVisible());
    if (host->isVisible() && host->wantedPlace) WaitForFrame(host);
}

void PlaceOnShow(HostWidget* host) {
    if (!host->isWindow()) return;
    host->frameKnown = false;
    if (!host->wantedPlace) {
        HostWidget::FramePlace now = CurrentPlace(host, FrameOf(host));
        host->wantedPlace = HostWidget::FramePlace{now.x, now.y, std::nullopt, std::nullopt};
    }
    Apply(host, true);
    if (host->wantedPlace) WaitForFrame(host);
}

void ForgetPlace(HostWidget* host) {
    host->wantedPlace.reset();
    if (host->frameWait != nullptr) host->frameWait->stop();
}

void SimulateWindowFrames(bool on, int left, int top, int right, int bottom) {
    Simulated().on = on;
    Simulated().known = true;
    Simulated().margins = QMargins(left, top, right, bottom);
    LastFrame() = QMargins();
}

void SimulatedFramesKnown(bool known) {
    Simulated().known = known;
    if (!known) return;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* host = qobject_cast<HostWidget*>(window); host != nullptr && host->frameWait != nullptr &&
                                                           host->frameWait->isActive())
            LookForFrame(host);
}

}  // namespace kit
