// The picture box that keeps its drawing, and the three blits of the board.
#include "platform/picture_box.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace vorla::platform {
namespace {

// Checks the blits that draw the board and the PictureBox that keeps the result. The blit tests
// use small images whose pixels encode their own position and compare the outcome with a picture
// worked out pixel by pixel or by simpler blits, so even a shift by one shows. The widget tests
// follow a drawing through the box: clear lays down back colour and picture, blits change the kept
// image, and refresh shows it. Qt images share their pixels until one is written to, so several
// tests also check that the source of a drawing stays unchanged.
constexpr QRgb kOpaque = 0xFF000000u;

// A w x h picture whose pixel (x, y) is 0xRRGGBB with R = 16 + x, G = 32 + y,
// B = tag, so every pixel tells where it came from.
QImage Numbered(int w, int h, int tag) {
    // Pixel (2, 1) with tag 0x99 is 0x122199. Positions stay distinct up to 240 x 224 pixels;
    // beyond that 16 + x or 32 + y passes 255 and qRgb wraps it.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(16 + x, 32 + y, tag));
    return image;
}

// "" when the images are equal, else where and how they first differ.
std::string FirstDifference(const QImage& got, const QImage& want) {
    // Sizes are compared first because pixel() may only be asked for positions inside an image.
    if (got.size() != want.size())
        return "size " + std::to_string(got.width()) + "x" + std::to_string(got.height());
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (got.pixel(x, y) != want.pixel(x, y)) {
                char text[80];
                std::snprintf(text, sizeof text, "(%d,%d) is %08X, want %08X", x, y,
                              got.pixel(x, y), want.pixel(x, y));
                return text;
            }
    return "";
}

QImage Filled(int w, int h, QRgb colour) {
    // QImage leaves the pixels of a new image uninitialised, so the fill is needed before a test
    // may compare them.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(BitBltTest, RasterOperationsBitForBit) {
    struct Case {
        RasterOp op;
        QRgb dst, src, expected;
    };
    // The operations work on each bit. For 0x12 and 0x0F, AND gives 0x02 and OR gives 0x1F; the
    // bytes 0x34 and 0x56 go the same way, hence 0x020406 and 0x1F3F5F.
    const Case cases[] = {
        {RasterOp::SrcCopy, 0x123456, 0x0F0F0F, 0x0F0F0F},
        {RasterOp::SrcAnd, 0x123456, 0x0F0F0F, 0x020406},
        {RasterOp::SrcPaint, 0x123456, 0x0F0F0F, 0x1F3F5F},
        // The sprite masks: white keeps the background under AND, black
        // adds nothing under OR.
        {RasterOp::SrcAnd, 0xA1B2C3, 0xFFFFFF, 0xA1B2C3},
        {RasterOp::SrcAnd, 0xA1B2C3, 0x000000, 0x000000},
        {RasterOp::SrcPaint, 0xA1B2C3, 0x000000, 0xA1B2C3},
        {RasterOp::SrcPaint, 0x000000, 0x5A6B7C, 0x5A6B7C},
    };
    for (const Case& c : cases) {
        QImage dst = Filled(3, 2, kOpaque | c.dst);
        const QImage src = Filled(3, 2, kOpaque | c.src);
        // A single pixel at (1, 0) is drawn, so its neighbours to the left, to the right and below
        // can show any spill.
        ASSERT_TRUE(BitBlt(dst, 1, 0, 1, 1, src, 0, 0, c.op));
        EXPECT_EQ(dst.pixel(1, 0), kOpaque | c.expected) << std::hex << c.dst << " " << c.src;
        // Only the block changed.
        EXPECT_EQ(dst.pixel(0, 0), kOpaque | c.dst);
        EXPECT_EQ(dst.pixel(2, 0), kOpaque | c.dst);
        EXPECT_EQ(dst.pixel(1, 1), kOpaque | c.dst);
    }
}

TEST(BitBltTest, ResultStaysOpaqueWhateverTheSourceAlpha) {
    // ARGB32 is used because it stores alpha as written. With a source alpha of 0, a plain copy or
    // AND would leave the result transparent; the blit has to set it to 0xFF.
    QImage src(1, 1, QImage::Format_ARGB32);
    src.setPixel(0, 0, 0x00123456u);  // fully transparent
    struct Case {
        RasterOp op;
        QRgb dst;
    };
    // Each destination makes the result the source's colour.
    for (const Case& c : {Case{RasterOp::SrcCopy, 0xFFFFFFFFu}, Case{RasterOp::SrcAnd, 0xFFFFFFFFu},
                          Case{RasterOp::SrcPaint, 0xFF000000u}}) {
        QImage dst(1, 1, QImage::Format_ARGB32);
        dst.setPixel(0, 0, c.dst);
        ASSERT_TRUE(BitBlt(dst, 0, 0, 1, 1, src, 0, 0, c.op));
        EXPECT_EQ(dst.pixel(0, 0), 0xFF123456u) << static_cast<int>(c.op);
    }
}

TEST(BitBltTest, OtherImageFormatsAreConverted) {
    QImage dst = Filled(2, 2, 0xFF000000u).convertToFormat(QImage::Format_RGB888);
    QImage src = Filled(2, 2, 0xFF102030u).convertToFormat(QImage::Format_RGB16);
    ASSERT_TRUE(BitBlt(dst, 0, 0, 1, 1, src, 0, 0, RasterOp::SrcCopy));
    // The expected value is read back from src, since 16-bit pixels can't hold every 24-bit colour
    // exactly.
    EXPECT_EQ(dst.pixel(0, 0), src.pixel(0, 0));
    EXPECT_EQ(dst.pixel(1, 1), 0xFF000000u);
}

// Clipping at the edges of both images: the expected picture is built pixel by
// pixel from what the block would cover.
struct ClipCase {
    const char* label;
    // The block's corner and size in the destination, then its corner in the source.
    int x, y, w, h, sx, sy;
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.label; }

class BitBltClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(BitBltClip, CopiesWhatLiesInsideBothImages) {
    const ClipCase& c = GetParam();
    // The tags 0xAA and 0x55 tell source from destination pixels even where both have the same
    // coordinates.
    const QImage src = Numbered(3, 3, 0xAA);
    const QImage before = Numbered(5, 4, 0x55);
    // Shares its pixels with before, so the blit must detach dst before writing; the last check of
    // this test would fail otherwise.
    QImage dst = before;

    QImage expected = before.copy();
    // BitBlt must return true exactly when at least one pixel was covered. A zero or negative size
    // never enters the loops and so expects false.
    bool any = false;
    for (int j = 0; j < c.h; ++j)
        for (int i = 0; i < c.w; ++i) {
            // Clipping in one image must shift the start in the other too. In "negative_source"
            // the source corner is (-1, -2), so the first pixel that exists is source (0, 0) at i
            // = 1, j = 2, and it lands on (3, 3), not on (2, 1).
            const int dx = c.x + i, dy = c.y + j, sx = c.sx + i, sy = c.sy + j;
            if (dx < 0 || dy < 0 || dx >= dst.width() || dy >= dst.height()) continue;
            if (sx < 0 || sy < 0 || sx >= src.width() || sy >= src.height()) continue;
            expected.setPixel(dx, dy, src.pixel(sx, sy));
            any = true;
        }

    EXPECT_EQ(BitBlt(dst, c.x, c.y, c.w, c.h, src, c.sx, c.sy, RasterOp::SrcCopy), any);
    EXPECT_EQ(FirstDifference(dst, expected), "");
    EXPECT_EQ(FirstDifference(before, Numbered(5, 4, 0x55)), "");  // the image shared before the blit is untouched
}

INSTANTIATE_TEST_SUITE_P(
    Edges, BitBltClip,
    ::testing::Values(ClipCase{"inside", 1, 1, 2, 2, 1, 0},
                      ClipCase{"negative_destination", -1, -2, 3, 3, 0, 0},
                      ClipCase{"past_right_and_bottom", 4, 3, 3, 3, 0, 0},
                      ClipCase{"larger_than_both", -1, -1, 10, 10, 0, 0},
                      ClipCase{"negative_source", 2, 1, 3, 3, -1, -2},
                      ClipCase{"source_past_its_edge", 0, 0, 3, 3, 2, 2},
                      ClipCase{"wholly_left", -3, 0, 3, 3, 0, 0},
                      ClipCase{"wholly_below", 0, 4, 3, 3, 0, 0},
                      ClipCase{"source_wholly_outside", 0, 0, 2, 2, 3, 0},
                      ClipCase{"empty_block", 1, 1, 0, 2, 0, 0},
                      ClipCase{"negative_size", 1, 1, -2, 2, 0, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(BitBltTest, NullImagesCopyNothing) {
    QImage dst = Filled(2, 2, 0xFF000000u);
    QImage none;
    EXPECT_FALSE(BitBlt(dst, 0, 0, 2, 2, none, 0, 0, RasterOp::SrcCopy));
    // A null destination must stay null; the blit may not allocate an image for it.
    EXPECT_FALSE(BitBlt(none, 0, 0, 2, 2, dst, 0, 0, RasterOp::SrcCopy));
    EXPECT_TRUE(none.isNull());
}

TEST(BitBltTest, WholeCopyThenDrawingLeavesTheSourceAlone) {
    const QImage src = Numbered(4, 4, 0x11);
    QImage dst = Filled(4, 4, 0xFF000000u);
    // A full copy between equal images could be done by sharing the pixels. The drawing that
    // follows must then not reach src.
    ASSERT_TRUE(BitBlt(dst, 0, 0, 4, 4, src, 0, 0, RasterOp::SrcCopy));
    EXPECT_EQ(FirstDifference(dst, src), "");
    ASSERT_TRUE(BitBlt(dst, 0, 0, 2, 2, Filled(2, 2, 0xFFFFFFFFu), 0, 0, RasterOp::SrcPaint));
    EXPECT_EQ(FirstDifference(src, Numbered(4, 4, 0x11)), "");
    EXPECT_EQ(dst.pixel(1, 1), 0xFFFFFFFFu);
}

// A block moved within one image overlaps itself; the copy must take the
// block as it was before the blit began.
TEST(BitBltTest, OverlappingCopyWithinOneImage) {
    struct Case {
        int x, y, sx, sy;
    };
    // Moves right, left, down and diagonally. No single copying order suits them all: moving right
    // by one while copying left to right in place would smear column 0 along the row.
    for (const Case& c : {Case{1, 0, 0, 0}, Case{0, 0, 1, 0}, Case{0, 1, 0, 0}, Case{1, 1, 0, 0}}) {
        QImage image = Numbered(4, 4, 0x33);
        // A deep copy: the expected pixels are written here while they are read from the still
        // unchanged image.
        QImage expected = image.copy();
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                expected.setPixel(c.x + i, c.y + j, image.pixel(c.sx + i, c.sy + j));
        ASSERT_TRUE(BitBlt(image, c.x, c.y, 3, 3, image, c.sx, c.sy, RasterOp::SrcCopy));
        EXPECT_EQ(FirstDifference(image, expected), "") << "to " << c.x << "," << c.y << " from " << c.sx << "," << c.sy;
    }
}

class PictureBoxTest : public ::testing::Test {
protected:
    // The ASSERT leaves only this helper, so the first wrong pixel is reported and the calling
    // test goes on.
    static void ExpectAll(const QImage& image, QRgb colour) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(image.pixel(x, y), colour) << x << "," << y;
    }
    PictureBox box_;
};

TEST_F(PictureBoxTest, ClearGivesTheBackColour) {
    box_.resize(6, 5);
    box_.setBackColor(QColor(0x12, 0x34, 0x56));
    // Qt holds back the resize event of a hidden widget until it is shown, so image() must have
    // the new size without relying on that event.
    EXPECT_EQ(box_.image().size(), QSize(6, 5));
    EXPECT_EQ(box_.image().format(), QImage::Format_RGB32);
    ExpectAll(box_.image(), 0xFF123456u);
    box_.image().setPixel(2, 2, 0xFFFFFFFFu);  // drawing is kept ...
    EXPECT_EQ(box_.image().pixel(2, 2), 0xFFFFFFFFu);
    box_.clear();  // ... until cleared
    ExpectAll(box_.image(), 0xFF123456u);
}

TEST_F(PictureBoxTest, ClearBringsBackASmallerPictureOverTheBackColour) {
    box_.resize(5, 4);
    box_.setBackColor(QColor(0, 0, 0xFF));
    // No clear() follows: setting a picture redraws the box by itself, as setting the back colour
    // does.
    box_.setPicture(Numbered(2, 3, 0x77));
    const QImage& image = box_.image();
    ASSERT_EQ(image.size(), QSize(5, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            // The 2 x 3 picture lies unscaled in the top left corner; columns 2 to 4 and row 3
            // show the back colour.
            const QRgb want = (x < 2 && y < 3) ? qRgb(16 + x, 32 + y, 0x77) : 0xFF0000FFu;
            EXPECT_EQ(image.pixel(x, y), want) << x << "," << y;
        }
    box_.setPicture(QImage());  // released: the back colour alone
    EXPECT_TRUE(box_.picture().isNull());
    ExpectAll(box_.image(), 0xFF0000FFu);
}

TEST_F(PictureBoxTest, AutoSizeTakesThePicturesSize) {
    box_.setAutoSize(true);
    box_.setPicture(Numbered(7, 3, 1));
    EXPECT_EQ(box_.size(), QSize(7, 3));
    EXPECT_EQ(FirstDifference(box_.image(), Numbered(7, 3, 1)), "");
}

TEST_F(PictureBoxTest, DrawingOnAClearedBoxLeavesItsPictureIntact) {
    const QImage original = Numbered(4, 4, 0x42);
    box_.resize(4, 4);
    box_.setPicture(original);
    ASSERT_EQ(FirstDifference(box_.image(), original), "");

    // A blit from the picture onto the kept drawing that shares it.
    ASSERT_TRUE(BitBlt(box_.image(), 0, 0, 2, 2, box_.picture(), 2, 2, RasterOp::SrcCopy));
    EXPECT_EQ(FirstDifference(box_.picture(), original), "");
    EXPECT_EQ(box_.image().pixel(0, 0), original.pixel(2, 2));

    // A blit of the box onto itself.
    box_.clear();
    // Source and destination are the same box, so its kept drawing is read and written in one
    // call, while the picture it may still share must stay as it was.
    ASSERT_TRUE(BitBlt(box_, 1, 1, 2, 2, box_, 0, 0, RasterOp::SrcPaint));
    EXPECT_EQ(FirstDifference(box_.picture(), original), "");
    EXPECT_EQ(box_.image().pixel(1, 1), original.pixel(1, 1) | original.pixel(0, 0));

    // clear() rebuilds the drawing from the picture, so any damage done to the picture by the
    // blits above would show here.
    box_.clear();
    EXPECT_EQ(FirstDifference(box_.image(), original), "");
}

TEST_F(PictureBoxTest, BlitsBetweenBoxes) {
    PictureBox sheet;
    sheet.setAutoSize(true);
    sheet.setPicture(Numbered(3, 3, 0x99));
    box_.resize(3, 3);
    // White has all colour bits set, so AND leaves exactly the sheet's pixel at (0, 0).
    box_.setBackColor(QColor(0xFF, 0xFF, 0xFF));
    ASSERT_TRUE(BitBlt(box_, 0, 0, 1, 1, sheet, 2, 2, RasterOp::SrcAnd));
    EXPECT_EQ(box_.image().pixel(0, 0), sheet.image().pixel(2, 2));
    EXPECT_EQ(box_.image().pixel(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(FirstDifference(sheet.image(), Numbered(3, 3, 0x99)), "");
}

// The board draws its balls through plain pixel views: a view of a box whose
// drawing still shares its picture must not write into the picture, and a
// ball-wide (24 pixel) block goes through its own loop.
TEST_F(PictureBoxTest, PixelViewsDrawOnTheKeptDrawingAlone) {
    const QImage original = Numbered(30, 4, 0x24);
    box_.resize(30, 4);
    box_.setPicture(original);
    box_.clear();
    PictureBox sheet;
    sheet.setAutoSize(true);
    sheet.setPicture(Numbered(26, 3, 0x81));

    // The block goes to (3, 1) and comes from (1, 0), so destination (x, y) takes sheet pixel (x -
    // 2, y - 1). Columns 1 to 24 all exist in the 26 pixel wide sheet, so nothing is clipped and
    // the full 24 pixels are copied.
    ASSERT_TRUE(BitBlt(box_.pixels(), 3, 1, 24, 3, sheet.constPixels(), 1, 0, RasterOp::SrcPaint));
    EXPECT_EQ(FirstDifference(box_.picture(), original), "");
    QImage want = original.copy();
    for (int y = 1; y < 4; ++y)
        for (int x = 3; x < 27; ++x)
            want.setPixel(x, y, original.pixel(x, y) | sheet.image().pixel(x - 2, y - 1));
    EXPECT_EQ(FirstDifference(box_.image(), want), "");
    // Clipped at the right-hand edge: 24 asked, 3 fit.
    ASSERT_TRUE(BitBlt(box_.pixels(), 27, 0, 24, 1, sheet.constPixels(), 0, 0, RasterOp::SrcAnd));
    for (int x = 27; x < 30; ++x)
        EXPECT_EQ(box_.image().pixel(x, 0), want.pixel(x, 0) & sheet.image().pixel(x - 27, 0)) << x;
    // A default view has no pixels and is refused with false, as a null image is.
    EXPECT_FALSE(BitBlt(PixelView{}, 0, 0, 1, 1, sheet.constPixels(), 0, 0, RasterOp::SrcCopy));
}

// A ball through its mask in one pass gives the pixels of the two blits,
// wherever the block lies: inside, across any edge of the destination, or
// reaching past the sheet.
TEST(BitBltTest, MaskedSpriteMatchesTheTwoBlits) {
    // Rows 0 to 9 hold the sprite colours and rows 10 to 19 the mask, in one sheet.
    QImage sheet = Numbered(30, 20, 0);
    for (int y = 10; y < 20; ++y)  // a mask row: a silhouette on white
        for (int x = 0; x < 30; ++x)
            sheet.setPixel(x, y, (x + y) % 3 == 0 ? 0xFF000000u : 0xFFFFFFFFu);
    struct Case {
        int x, y, w, h, maskX, maskY, sx, sy;
    };
    // Mask and sprite are clipped separately. In the fourth case only 3 x 3 of the 5 x 4 mask
    // block lies on the sheet, while the sprite block lies there whole; outside the mask the AND
    // is skipped but the OR still applies. The last case does the same with a mask that starts two
    // columns left of the sheet. The second and third cross the edges of the destination.
    for (const Case& c : {Case{2, 3, 24, 8, 0, 10, 1, 0}, Case{-5, -2, 24, 8, 3, 11, 4, 1},
                          Case{20, 9, 24, 8, 0, 10, 0, 0}, Case{1, 1, 5, 4, 27, 17, 0, 0},
                          Case{0, 0, 6, 6, -2, 10, 0, 0}}) {
        QImage want = Numbered(32, 12, 0x5A);
        BitBlt(want, c.x, c.y, c.w, c.h, sheet, c.maskX, c.maskY, RasterOp::SrcAnd);
        BitBlt(want, c.x, c.y, c.w, c.h, sheet, c.sx, c.sy, RasterOp::SrcPaint);
        QImage got = Numbered(32, 12, 0x5A);
        // The view is given a bare pointer and sizes but no pixel format. The sheet must therefore
        // outlive it, must not be changed or reallocated meanwhile, and must have 32-bit pixels as
        // Numbered makes them.
        const ConstPixelView from{sheet.constBits(), sheet.bytesPerLine(), sheet.width(),
                                  sheet.height()};
        EXPECT_TRUE(BitBltMasked(PixelView{got.bits(), got.bytesPerLine(), got.width(),
                                           got.height()},
                                 c.x, c.y, c.w, c.h, from, c.maskX, c.maskY, c.sx, c.sy));
        EXPECT_EQ(FirstDifference(got, want), "") << "at " << c.x << "," << c.y;
    }
}

TEST_F(PictureBoxTest, ResizingKeepsWhatFits) {
    box_.resize(4, 4);
    box_.setBackColor(QColor(0x10, 0x10, 0x10));
    box_.image().setPixel(1, 1, 0xFFABCDEFu);
    box_.image().setPixel(3, 3, 0xFFABCDEFu);
    // From 4 x 4 to 2 x 6 the box gets narrower and taller at once: pixel (3, 3) is cut off, (1,
    // 1) stays, and the new rows 4 and 5 take the back colour.
    box_.resize(2, 6);
    ASSERT_EQ(box_.image().size(), QSize(2, 6));
    EXPECT_EQ(box_.image().pixel(1, 1), 0xFFABCDEFu);
    EXPECT_EQ(box_.image().pixel(1, 5), 0xFF101010u);
    EXPECT_EQ(box_.image().pixel(0, 0), 0xFF101010u);
}

TEST_F(PictureBoxTest, RefreshShowsTheKeptDrawingAndIsHarmlessWhenHidden) {
    box_.resize(4, 3);
    box_.setBackColor(QColor(0x20, 0x40, 0x60));
    box_.image().setPixel(2, 1, 0xFFFF0000u);
    // A deep copy, so later changes to the kept drawing can't change the picture it is compared
    // with.
    const QImage drawn = box_.image().copy();

    box_.refresh();  // hidden: nothing to show, nothing changes
    EXPECT_FALSE(box_.isVisible());
    EXPECT_EQ(FirstDifference(box_.image(), drawn), "");

    box_.show();
    box_.refresh();
    // grab() paints the widget into a pixmap, so this checks what the paint code shows, not just
    // the kept image.
    const QImage shown = box_.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(FirstDifference(shown.copy(0, 0, 4, 3), drawn), "");
    EXPECT_EQ(FirstDifference(box_.image(), drawn), "");
}

TEST_F(PictureBoxTest, MouseDownReportsButtonShiftAndPixel) {
    struct Press {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        QPointF pos;
        int wantButton, wantShift;
        float wantX, wantY;
    };
    // Buttons are 1 for left, 2 for right and 4 for middle. Shift adds up 1 for Shift, 2 for
    // Control and 4 for Alt, so Control with Alt is 6 and all three are 7. Positions are cut to
    // whole pixels, not rounded: 5.7 becomes 5.
    const Press presses[] = {
        {Qt::LeftButton, Qt::NoModifier, {5.7, 9.2}, 1, 0, 5, 9},
        {Qt::RightButton, Qt::ShiftModifier, {0, 0}, 2, 1, 0, 0},
        {Qt::MiddleButton, Qt::ControlModifier | Qt::AltModifier, {23, 47}, 4, 6, 23, 47},
        {Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, {1, 2}, 1, 7, 1,
         2},
    };
    box_.resize(48, 48);
    struct Seen {
        int button, shift;
        float x, y;
    };
    std::vector<Seen> seen;
    QObject::connect(&box_, &PictureBox::mouseDown,
                     [&](int button, int shift, float x, float y) { seen.push_back({button, shift, x, y}); });
    for (const Press& p : presses) {
        // Sent straight to the box, which handles it before sendEvent returns, so the box need not
        // be visible and no event loop has to run.
        QMouseEvent event(QEvent::MouseButtonPress, p.pos, box_.mapToGlobal(p.pos), p.button, p.button,
                          p.modifiers);
        QCoreApplication::sendEvent(&box_, &event);
    }
    // Stops the test if a press was lost or reported twice, since the loop below pairs the two
    // lists by index.
    ASSERT_EQ(seen.size(), std::size(presses));
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].button, presses[i].wantButton) << i;
        EXPECT_EQ(seen[i].shift, presses[i].wantShift) << i;
        EXPECT_EQ(seen[i].x, presses[i].wantX) << i;
        EXPECT_EQ(seen[i].y, presses[i].wantY) << i;
    }
}

}  // namespace
}  // namespace vorla::platform
