#include "platform/picture_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <optional>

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

bool IsOpaque32(QImage::Format f) {
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32;
}

PixelView WritablePixels(QImage& image) {
    uchar* bits = image.bits();  // detaches a shared picture
    return {bits, image.bytesPerLine(), image.width(), image.height()};
}

ConstPixelView PixelsOf(const QImage& image) {
    return {image.constBits(), image.bytesPerLine(), image.width(), image.height()};
}

// The pixel rows of one blit. Source and destination never overlap here (a
// blit within one picture copies its source first), which lets the compiler
// work on several pixels at a time.
template <RasterOp Op>
inline void BlitRowsOf(uchar* dst, qsizetype dstStride, const uchar* src, qsizetype srcStride,
                       int w, int h) {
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

// On x86-64 the rows are also built for AVX2 and AVX-512, picked when the
// processor has them; a ball tile's rows (24 pixels) get a loop of their own
// width that the compiler lays out without a remainder.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VORLA_BLIT_TARGETS __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define VORLA_BLIT_TARGETS
#endif

template <RasterOp Op>
VORLA_BLIT_TARGETS void BlitRows(uchar* dst, qsizetype dstStride, const uchar* src,
                                 qsizetype srcStride, int w, int h) {
    if (w == 24)
        BlitRowsOf<Op>(dst, dstStride, src, srcStride, 24, h);
    else
        BlitRowsOf<Op>(dst, dstStride, src, srcStride, w, h);
}

// A sprite through its mask: destination AND mask, then OR the sprite.
inline void MaskedRowsOf(uchar* dst, qsizetype dstStride, const uchar* mask, const uchar* sprite,
                         qsizetype srcStride, int w, int h) {
    constexpr uint32_t kOpaque = 0xff000000u;
    for (int row = 0; row < h; ++row) {
        auto* __restrict d = reinterpret_cast<uint32_t*>(dst + row * dstStride);
        const auto* __restrict m = reinterpret_cast<const uint32_t*>(mask + row * srcStride);
        const auto* __restrict s = reinterpret_cast<const uint32_t*>(sprite + row * srcStride);
        for (int i = 0; i < w; ++i) d[i] = (d[i] & m[i]) | s[i] | kOpaque;
    }
}

VORLA_BLIT_TARGETS void MaskedRows(uchar* dst, qsizetype dstStride, const uchar* mask,
                                   const uchar* sprite, qsizetype srcStride, int w, int h) {
    if (w == 24)
        MaskedRowsOf(dst, dstStride, mask, sprite, srcStride, 24, h);
    else
        MaskedRowsOf(dst, dstStride, mask, sprite, srcStride, w, h);
}

bool Inside(const ConstPixelView& src, int sx, int sy, int w, int h) {
    return sx >= 0 && sy >= 0 && w <= src.width - sx && h <= src.height - sy;
}

}  // namespace

bool BitBltMasked(const PixelView& dst, int x, int y, int w, int h, const ConstPixelView& src,
                  int maskX, int maskY, int sx, int sy) {
    if (w <= 0 || h <= 0 || dst.bits == nullptr || src.bits == nullptr) return false;
    // Both blocks wholly inside the sheet clip alike against the destination;
    // otherwise each blit clips on its own.
    if (!Inside(src, maskX, maskY, w, h) || !Inside(src, sx, sy, w, h)) {
        const bool masked = BitBlt(dst, x, y, w, h, src, maskX, maskY, RasterOp::SrcAnd);
        const bool painted = BitBlt(dst, x, y, w, h, src, sx, sy, RasterOp::SrcPaint);
        return masked || painted;
    }
    if (x < 0) { maskX -= x; sx -= x; w += x; x = 0; }
    if (y < 0) { maskY -= y; sy -= y; h += y; y = 0; }
    w = std::min(w, dst.width - x);
    h = std::min(h, dst.height - y);
    if (w <= 0 || h <= 0) return false;
    MaskedRows(dst.bits + y * dst.stride + x * 4, dst.stride,
               src.bits + maskY * src.stride + maskX * 4, src.bits + sy * src.stride + sx * 4,
               src.stride, w, h);
    return true;
}

bool BitBlt(const PixelView& dst, int x, int y, int w, int h, const ConstPixelView& src, int sx,
            int sy, RasterOp op) {
    // Every ball of every frame comes through here.
    if (w <= 0 || h <= 0 || dst.bits == nullptr || src.bits == nullptr) return false;

    // Clip against the source and the destination.
    if (sx < 0) { x -= sx; w += sx; sx = 0; }
    if (sy < 0) { y -= sy; h += sy; sy = 0; }
    if (x < 0) { sx -= x; w += x; x = 0; }
    if (y < 0) { sy -= y; h += y; y = 0; }
    w = std::min({w, src.width - sx, dst.width - x});
    h = std::min({h, src.height - sy, dst.height - y});
    if (w <= 0 || h <= 0) return false;

    uchar* to = dst.bits + y * dst.stride + x * 4;
    const uchar* from = src.bits + sy * src.stride + sx * 4;
    switch (op) {
    case RasterOp::SrcCopy:
        BlitRows<RasterOp::SrcCopy>(to, dst.stride, from, src.stride, w, h);
        break;
    case RasterOp::SrcAnd:
        BlitRows<RasterOp::SrcAnd>(to, dst.stride, from, src.stride, w, h);
        break;
    case RasterOp::SrcPaint:
        BlitRows<RasterOp::SrcPaint>(to, dst.stride, from, src.stride, w, h);
        break;
    }
    return true;
}

bool BitBlt(QImage& dst, int x, int y, int w, int h, const QImage& src, int sx, int sy,
            RasterOp op) {
    if (w <= 0 || h <= 0 || dst.isNull() || src.isNull()) return false;
    if (!IsOpaque32(dst.format())) dst = dst.convertToFormat(QImage::Format_RGB32);
    std::optional<QImage> converted;
    if (!IsOpaque32(src.format())) {
        converted.emplace(src.convertToFormat(QImage::Format_RGB32));
    } else if (&src == &dst) {
        // A copy within one picture reads the source as it was before.
        converted.emplace(src.copy());
    }
    const QImage& from = converted ? *converted : src;

    // Whole-picture copy of an equal-sized RGB32 picture: the destination
    // shares the source's pixels until either side draws again (the board's
    // buffer is cleared from its background anyway before the next frame).
    if (op == RasterOp::SrcCopy && !converted && x == 0 && y == 0 && sx == 0 && sy == 0 &&
        w >= dst.width() && h >= dst.height() && src.size() == dst.size() &&
        src.format() == QImage::Format_RGB32 && dst.format() == QImage::Format_RGB32) {
        dst = src;
        return true;
    }

    return BitBlt(WritablePixels(dst), x, y, w, h, PixelsOf(from), sx, sy, op);
}

PixelView PictureBox::pixels() {
    syncSize();
    return WritablePixels(image_);
}

ConstPixelView PictureBox::constPixels() const {
    syncSize();
    return PixelsOf(image_);
}

bool BitBlt(PictureBox& dst, int x, int y, int w, int h, const PictureBox& src, int sx,
            int sy, RasterOp op) {
    return BitBlt(dst.image(), x, y, w, h, src.image(), sx, sy, op);
}

}  // namespace vorla::platform
