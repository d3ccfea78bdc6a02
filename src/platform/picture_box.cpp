#include "platform/picture_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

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
        image_ = picture_;  // shared until the first drawing detaches it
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

bool BitBlt(QImage& dst, int x, int y, int w, int h, const QImage& src, int sx, int sy,
            RasterOp op) {
    if (dst.isNull() || src.isNull() || w <= 0 || h <= 0) return false;
    if (dst.format() != QImage::Format_RGB32 && dst.format() != QImage::Format_ARGB32)
        dst = dst.convertToFormat(QImage::Format_RGB32);
    const QImage* from = &src;
    QImage converted;
    if (src.format() != QImage::Format_RGB32 && src.format() != QImage::Format_ARGB32) {
        converted = src.convertToFormat(QImage::Format_RGB32);
        from = &converted;
    } else if (&src == &dst || src.constBits() == dst.constBits()) {
        // A copy within one picture reads the source as it was before.
        converted = src.copy();
        from = &converted;
    }
    // Clip against the source and the destination.
    if (sx < 0) { x -= sx; w += sx; sx = 0; }
    if (sy < 0) { y -= sy; h += sy; sy = 0; }
    if (x < 0) { sx -= x; w += x; x = 0; }
    if (y < 0) { sy -= y; h += y; y = 0; }
    w = std::min({w, from->width() - sx, dst.width() - x});
    h = std::min({h, from->height() - sy, dst.height() - y});
    if (w <= 0 || h <= 0) return false;

    // Whole-picture copy of an equal-sized picture: share it.
    if (op == RasterOp::SrcCopy && x == 0 && y == 0 && sx == 0 && sy == 0 &&
        w == dst.width() && h == dst.height() && from->size() == dst.size() && from == &src &&
        src.format() == QImage::Format_RGB32 && dst.format() == QImage::Format_RGB32) {
        dst = src;
        return true;
    }

    constexpr uint32_t kOpaque = 0xff000000u;
    // One detach and one address computation per blit, not per row.
    uchar* dstBits = dst.bits();
    const uchar* srcBits = from->constBits();
    const qsizetype dstStride = dst.bytesPerLine();
    const qsizetype srcStride = from->bytesPerLine();
    for (int row = 0; row < h; ++row) {
        const auto* s = reinterpret_cast<const uint32_t*>(srcBits + (sy + row) * srcStride) + sx;
        auto* d = reinterpret_cast<uint32_t*>(dstBits + (y + row) * dstStride) + x;
        switch (op) {
        case RasterOp::SrcCopy:
            for (int i = 0; i < w; ++i) d[i] = s[i] | kOpaque;
            break;
        case RasterOp::SrcAnd:
            for (int i = 0; i < w; ++i) d[i] = (d[i] & s[i]) | kOpaque;
            break;
        case RasterOp::SrcPaint:
            for (int i = 0; i < w; ++i) d[i] = d[i] | s[i] | kOpaque;
            break;
        }
    }
    return true;
}

bool BitBlt(PictureBox& dst, int x, int y, int w, int h, const PictureBox& src, int sx,
            int sy, RasterOp op) {
    return BitBlt(dst.image(), x, y, w, h, src.image(), sx, sy, op);
}

}  // namespace vorla::platform
