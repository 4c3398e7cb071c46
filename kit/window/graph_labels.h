// The labels a graph's last painting showed, for tests that look at them.
#pragma once

#include <QRectF>
#include <QString>

#include <vector>

#include "kit/window.h"

namespace kit {

struct ShownGraphLabel {
    int item;
    QString text;  // as drawn
    QRectF box;    // in the graph's pixels, origin top left
    bool upright;  // turned to read upwards
};
std::vector<ShownGraphLabel> GraphLabelsShown(HWND graph);

}  // namespace kit
