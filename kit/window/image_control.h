// Internals of images shared by the components (Qt allowed here).
#pragma once

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "kit/image.h"

struct Image::Data {
    QImage image;  // ARGB32, transparent where the icon is
};

namespace kit {

Image ImageFromQImage(const QImage& image);
const QImage* QImageOf(const Image& image);
QPixmap PixmapOf(const Image& image, int size = 0);
// The picture greyed out (disabled buttons).
QImage Halftoned(const QImage& image);
// Decodes OS/2 icon and bitmap files (and arrays of them); a null image
// when the bytes are not one.
QImage DecodeOs2Icon(const QByteArray& bytes);

// A presentation space handed to owner drawing: HPS is its address while
// it is registered (between the constructor and the destructor).
class PaintSpace {
public:
    PaintSpace(QPainter& painter, int height);
    ~PaintSpace();
    PaintSpace(const PaintSpace&) = delete;
    PaintSpace& operator=(const PaintSpace&) = delete;
    HPS Handle() const { return reinterpret_cast<HPS>(this); }
    static PaintSpace* FromHandle(HPS ps);
    QPainter& Painter() const { return painter_; }
    int Height() const { return height_; }

private:
    QPainter& painter_;
    int height_;
};

}  // namespace kit
