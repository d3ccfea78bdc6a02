// A picture box: a widget that keeps its drawing in a persistent image, with a
// background picture that clearing brings back, and the three raster blits the
// board drawing needs.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

namespace vorla::platform {

// Raster operations of a blit, on 24-bit colour (the alpha byte stays opaque).
enum class RasterOp {
    SrcCopy,   // destination := source
    SrcAnd,    // destination := destination AND source
    SrcPaint,  // destination := destination OR source
};

// The pixels of an RGB32 picture as plain memory, for drawing many blocks in
// a row without asking the picture for its properties each time. Valid while
// the picture is neither resized, reassigned nor shared anew.
struct PixelView {
    uchar* bits = nullptr;
    qsizetype stride = 0;  // bytes from one pixel row to the next
    int width = 0;
    int height = 0;
};
struct ConstPixelView {
    const uchar* bits = nullptr;
    qsizetype stride = 0;
    int width = 0;
    int height = 0;
};

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The background picture; an empty image releases it. With auto-size the
    // box takes the picture's size.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    void setAutoSize(bool on) { autoSize_ = on; }

    void setBackColor(const QColor& colour);
    QColor backColor() const { return backColor_; }

    // Clear the kept drawing: the back colour, with the picture over it.
    void clear();
    // Show the kept drawing on the screen now.
    void refresh();

    // The kept drawing, always the widget's size, format RGB32.
    QImage& image() { syncSize(); return image_; }
    const QImage& image() const { syncSize(); return image_; }
    // The kept drawing as plain pixels; the writable view detaches it first.
    PixelView pixels();
    ConstPixelView constPixels() const;

signals:
    // A mouse button was pressed: button 1 left, 2 right, 4 middle; shift the
    // state of shift (1), ctrl (2) and alt (4); x, y in pixels.
    void mouseDown(int button, int shift, float x, float y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The kept drawing follows the box's size, shown or not: what fits stays,
    // the rest is the back colour.
    void syncSize() const;

    QImage picture_;
    mutable QImage image_;
    QColor backColor_{0, 0, 0};
    bool autoSize_ = false;
};

// Copy a w x h block from (sx, sy) of src onto (x, y) of dst with op. The block
// is clipped to both images. Returns false when nothing could be copied.
bool BitBlt(QImage& dst, int x, int y, int w, int h, const QImage& src, int sx, int sy,
            RasterOp op);
bool BitBlt(PictureBox& dst, int x, int y, int w, int h, const PictureBox& src, int sx,
            int sy, RasterOp op);
// The same on plain pixels; source and destination must not overlap.
bool BitBlt(const PixelView& dst, int x, int y, int w, int h, const ConstPixelView& src, int sx,
            int sy, RasterOp op);
// A sprite drawn through its mask, both blocks of one sheet: the same pixels
// as a SrcAnd blit of the mask followed by a SrcPaint blit of the sprite, in
// one pass over the destination.
bool BitBltMasked(const PixelView& dst, int x, int y, int w, int h, const ConstPixelView& src,
                  int maskX, int maskY, int sx, int sy);

}  // namespace vorla::platform
