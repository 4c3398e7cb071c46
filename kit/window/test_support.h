// Helpers for tests of windows: one application for the whole test program,
// event pumping without clocks, widgets of window objects and screenshots.
// Usable by every folder's tests (include "kit/window/test_support.h").
#pragma once

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>

#include "kit/app.h"
#include "kit/window.h"
#include "graph_labels.h"

namespace kit {
QWidget* WidgetFromHandle(HWND handle);
String ShownHelpPanel();  // the panel the help window shows, or null
}  // namespace kit

namespace kit::test {

// Creates the application and the GUI thread (the caller's) once.
inline void EnsureGui() {
    static const bool ready = [] {
        GuiInitWindows(&GuiAppInfo());
        return true;
    }();
    (void)ready;
}

// Runs queued events (posted messages, commands of menus and keys).
inline void ProcessEvents(int rounds = 3) {
    for (int i = 0; i < rounds; ++i) QApplication::processEvents(QEventLoop::AllEvents);
}

// Pumps events until done() holds, at most the given rounds.
template <typename Predicate>
inline bool ProcessEventsUntil(Predicate done, int rounds = 100000) {
    for (int i = 0; i < rounds && !done(); ++i) QApplication::processEvents(QEventLoop::AllEvents);
    return done();
}

// Serves the GUI thread until done() holds, for work of other threads that
// posts back to it; false after a minute (a safeguard only).
template <typename Predicate>
bool WaitUntil(Predicate done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        QApplication::processEvents(QEventLoop::AllEvents);
        std::this_thread::yield();
    }
    return true;
}

// Runs steps once, from inside its loop, when a real file dialog is shown
// (see TestHook::ShowNextFileDialog); a person's answer to it.
inline void WhenFileDialogShown(std::function<void()> steps) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, steps = std::move(steps)] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->inherits("QFileDialog") && top->isVisible()) {
                timer->stop();
                timer->deleteLater();
                steps();
                return;
            }
    });
    timer->start(10);
}

// Saves the command line main is given: the program's name and, unless
// null, one argument.
inline void SaveCommandLine(const char* program, const char* argument = nullptr) {
    std::string name = program;
    std::string first = argument != nullptr ? argument : "";
    char* argv[] = {name.data(), first.data(), nullptr};
    GuiSaveCmdLine(argument != nullptr ? 2 : 1, argv);
}

// The Qt widget of a loaded window or control (GUI thread).
inline QWidget* WidgetOf(const _WINDOW& window) { return kit::WidgetFromHandle(window.Handle()); }

// Saves a picture of a loaded window as PNG; true when written.
inline bool SavePicture(const _WINDOW& window, const char* path) {
    QWidget* widget = WidgetOf(window);
    if (widget == nullptr) return false;
    return widget->grab().save(QString::fromLocal8Bit(path), "PNG");
}

// The width a label's text takes on one line, and the room the label gives
// it inside its frame, margin and indent: a text wider than its room is cut.
inline int LabelTextWidth(const QLabel* label) {
    QString text = label->text();
    if (label->buddy() != nullptr) text.remove(u'&');  // the mnemonic's mark is not drawn
    return static_cast<int>(std::ceil(QFontMetricsF(label->font()).horizontalAdvance(text)));
}
inline int LabelRoom(const QLabel* label) {
    int indent = label->indent();
    if (indent < 0) indent = label->frameWidth() > 0 ? QFontMetrics(label->font()).horizontalAdvance(u'x') / 2 : 0;
    const bool centred = (label->alignment() & Qt::AlignHCenter) != 0;
    return label->contentsRect().width() - 2 * label->margin() - (centred ? 0 : indent);
}

}  // namespace kit::test
