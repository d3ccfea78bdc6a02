#include "platform/picture_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace vorla::platform {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    clear();
}

void PictureBox::setPicture(const QImage& picture) {
    picture_ = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
    if (autoSize_ && !picture_.isNull()) resize(picture_.size());
    clear();
}

void PictureBox::setBackColor(const QColor& colour) {
    backColor_ = colour;
    clear();
}

void PictureBox::clear() {
    const QSize size = this->size();
    if (!picture_.isNull() && picture_.size() == size) {
        if (image_.size() == size && image_.format() == picture_.format() && image_.isDetached()) {
            // Into the kept image itself: no new image for every frame.
            std::memcpy(image_.bits(), picture_.constBits(), picture_.sizeInBytes());
        } else {
            image_ = picture_;  // shared until the first drawing detaches it
        }
        return;
    }
    QImage fresh(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    fresh.fill(backColor_.rgb());
    if (!picture_.isNull()) {
        QPainter painter(&fresh);
        painter.drawImage(0, 0, picture_);
    }
    image_ = fresh;
}

void PictureBox::refresh() {
    if (isVisible()) repaint();
}

void PictureBox::syncSize() const {
    const QSize size = this->size().expandedTo(QSize(1, 1));
    if (image_.size() == size) return;
    QImage fresh(size, QImage::Format_RGB32);
    fresh.fill(backColor_.rgb());
    BitBlt(fresh, 0, 0, image_.width(), image_.height(), image_, 0, 0, RasterOp::SrcCopy);
    image_ = fresh;
}

void PictureBox::paintEvent(QPaintEvent*) {
    syncSize();
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    int button = 0;
    switch (event->button()) {
    case Qt::LeftButton: button = 1; break;
    case Qt::RightButton: button = 2; break;
    case Qt::MiddleButton: button = 4; break;
    default: break;
    }
    int shift = 0;
    const auto mods = event->modifiers();
    if (mods & Qt::ShiftModifier) shift |= 1;
    if (mods & Qt::ControlModifier) shift |= 2;
    if (mods & Qt::AltModifier) shift |= 4;
    const QPointF pos = event->position();
    emit mouseDown(button, shift, static_cast<float>(static_cast<int>(pos.x())),
                   static_cast<float>(static_cast<int>(pos.y())));
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    syncSize();
}

namespace {

// The pixel rows of one blit. Source and destination never overlap here (a
// blit within one picture copies its source first), which lets the compiler
// work on several pixels at a time.
template <RasterOp Op>
void BlitRows(uchar* dst, qsizetype dstStride, const uchar* src, qsizetype srcStride, int w,
              int h) {
    constexpr uint32_t kOpaque = 0xff000000u;
    for (int row = 0; row < h; ++row) {
        auto* __restrict d = reinterpret_cast<uint32_t*>(dst + row * dstStride);
        const auto* __restrict s = reinterpret_cast<const uint32_t*>(src + row * srcStride);
        for (int i = 0; i < w; ++i) {
            if constexpr (Op == RasterOp::SrcCopy) d[i] = s[i] | kOpaque;
            else if constexpr (Op == RasterOp::SrcAnd) d[i] = (d[i] & s[i]) | kOpaque;
            else d[i] = d[i] | s[i] | kOpaque;
        }
    }
}

}  // namespace

bool BitBlt(QImage& dst, int x, int y, int w, int h, const QImage& src, int sx, int sy,
            RasterOp op) {
    // Every ball of every frame comes through here: each property of the two
    // pictures is asked once.
    if (w <= 0 || h <= 0) return false;
    const auto opaque32 = [](QImage::Format f) {
        return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32;
    };
    if (dst.isNull() || src.isNull()) return false;
    if (!opaque32(dst.format())) dst = dst.convertToFormat(QImage::Format_RGB32);
    const QImage* from = &src;
    QImage converted;
    const QImage::Format srcFormat = src.format();
    if (!opaque32(srcFormat)) {
        converted = src.convertToFormat(QImage::Format_RGB32);
        from = &converted;
    } else if (&src == &dst) {
        // A copy within one picture reads the source as it was before.
        converted = src.copy();
        from = &converted;
    }
    const int fromW = from->width(), fromH = from->height();
    const int dstW = dst.width(), dstH = dst.height();

    // Clip against the source and the destination.
    if (sx < 0) { x -= sx; w += sx; sx = 0; }
    if (sy < 0) { y -= sy; h += sy; sy = 0; }
    if (x < 0) { sx -= x; w += x; x = 0; }
    if (y < 0) { sy -= y; h += y; y = 0; }
    w = std::min({w, fromW - sx, dstW - x});
    h = std::min({h, fromH - sy, dstH - y});
    if (w <= 0 || h <= 0) return false;

    // Whole-picture copy of an equal-sized opaque picture: one block copy
    // into the kept image, or share the picture when the kept image is
    // shared itself (it would have to be copied before drawing anyway).
    if (op == RasterOp::SrcCopy && from == &src && x == 0 && y == 0 && sx == 0 && sy == 0 &&
        w == dstW && h == dstH && fromW == dstW && fromH == dstH &&
        srcFormat == QImage::Format_RGB32 && dst.format() == QImage::Format_RGB32) {
        if (dst.isDetached() && dst.bytesPerLine() == src.bytesPerLine())
            std::memcpy(dst.bits(), src.constBits(), src.sizeInBytes());
        else
            dst = src;
        return true;
    }

    uchar* dstBits = dst.bits();  // detaches a shared picture, once
    const uchar* srcBits = from->constBits();
    const qsizetype dstStride = dst.bytesPerLine();
    const qsizetype srcStride = from->bytesPerLine();
    dstBits += y * dstStride + x * 4;
    srcBits += sy * srcStride + sx * 4;
    switch (op) {
    case RasterOp::SrcCopy:
        BlitRows<RasterOp::SrcCopy>(dstBits, dstStride, srcBits, srcStride, w, h);
        break;
    case RasterOp::SrcAnd:
        BlitRows<RasterOp::SrcAnd>(dstBits, dstStride, srcBits, srcStride, w, h);
        break;
    case RasterOp::SrcPaint:
        BlitRows<RasterOp::SrcPaint>(dstBits, dstStride, srcBits, srcStride, w, h);
        break;
    }
    return true;
}

bool BitBlt(PictureBox& dst, int x, int y, int w, int h, const PictureBox& src, int sx,
            int sy, RasterOp op) {
    return BitBlt(dst.image(), x, y, w, h, src.image(), sx, sy, op);
}

}  // namespace vorla::platform
