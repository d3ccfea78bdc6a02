/*
 * Builds the main window with chosen twips-per-pixel values and checks what InitLayout leaves
 * behind: pixel geometry, fonts, colours, visibility and the start-up values in the shared state.
 * The window writes into a GameState owned by the test, so each test makes its own pair and calls
 * InitLayout before looking at anything. The last test covers the board backgrounds, which are
 * loaded on request and then kept.
 */
#include <QMenuBar>
#include <gtest/gtest.h>

#include "display_fixture.h"
#include "platform/assets.h"

namespace vorla::test {
namespace {

// A scale and the font sizes expected at it. The pixel geometry is not part of the case because it
// must be the same at every scale.
struct LayoutCase {
    int tpp;
    int statusPoints;
    int infoPoints;
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, ClientAreaControlsAndFontSizes) {
    const LayoutCase c = GetParam();
    GameState state;
    platform::ManualTicks ticks;
    FakePump pump(ticks);
    Form_Main form(state, ticks, pump,
                   {.twipsSource = [&] { return platform::TwipsPerPixel{c.tpp, c.tpp}; }});
    form.menuBar()->addMenu("遊戲選擇");  // the client area lies below the menu bar
    form.InitLayout();
    // Showing the window settles the menu bar and the client area below it. It also shows child
    // widgets that were not hidden explicitly, so the isHidden checks below prove that InitLayout
    // hid them.
    form.show();

    EXPECT_EQ(state.display.TppX, c.tpp);
    EXPECT_EQ(state.display.TppY, c.tpp);
    EXPECT_EQ(form.Client()->size(), QSize(630, 530));
    // QRect::bottom() is the last row inside the rectangle, so the client area starts one below
    // it.
    EXPECT_EQ(form.Client()->geometry().top(), form.menuBar()->geometry().bottom() + 1);
    EXPECT_EQ(form.windowTitle(), "Vorla 2");
    EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "fixed size";

    EXPECT_EQ(form.Pic_Show->geometry(), QRect(10, 30, 480, 480));
    EXPECT_FALSE(form.Pic_Show->isEnabled());
    EXPECT_TRUE(form.Pic_Show->isHidden());
    EXPECT_EQ(form.Pic_Buffer->size(), QSize(480, 480));
    EXPECT_EQ(form.Pic_Mode->geometry(), QRect(518, 30, 81, 24));
    EXPECT_TRUE(form.Pic_Mode->isHidden());
    for (int i = 0; i < 4; ++i) {
        const QLabel* label = form.Lab_Show[i];
        // The four labels sit 55 pixels apart, with tops at 85, 140, 195 and 250.
        EXPECT_EQ(label->geometry(), QRect(498, 85 + 55 * i, 120, 22)) << i;
        EXPECT_EQ(label->text(), "");
        EXPECT_EQ(label->font().pointSize(), c.statusPoints);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
    }
    EXPECT_EQ(form.Lab_Info->geometry(), QRect(501, 312, 114, 90));
    EXPECT_TRUE(form.Lab_Info->isHidden());
    EXPECT_EQ(form.Lab_Info->font().pointSize(), c.infoPoints);
    EXPECT_TRUE(form.Lab_Info->autoFillBackground()) << "opaque";
    EXPECT_EQ(form.Lab_Info->palette().color(QPalette::Window), QColor(0, 0, 0));
}

// An inch has 1440 twips, so 15, 12 and 20 twips per pixel stand for 96, 120 and 72 DPI. The point
// sizes move with the scale to keep the text at roughly the same pixel height: 12 points at 96 DPI
// and 16 at 72 DPI are both 16 pixels.
INSTANTIATE_TEST_SUITE_P(TwipsPerPixel, LayoutTest,
                         ::testing::Values(LayoutCase{15, 12, 11}, LayoutCase{12, 9, 8},
                                           LayoutCase{20, 16, 14}));

TEST(InitLayout, SetsTheStartUpDefaults) {
    GameState state;
    // Each of these values differs from the default expected below, so a check on them passes only
    // if InitLayout really writes the field.
    state.shell.GameMode = 1;
    state.game.IntroType = 7;
    state.shell.FreeMaxX = 10;
    state.shell.ChkRecord = true;
    state.records.NewRecord = true;
    state.records.PlayerName = "someone";
    state.display.CellW = 0;
    platform::ManualTicks ticks;
    FakePump pump(ticks);
    Form_Main form(state, ticks, pump, {.twipsSource = At96Dpi});
    form.InitLayout();

    EXPECT_EQ(state.shell.GameMode, -1);
    EXPECT_EQ(state.display.CellW, 24);
    EXPECT_EQ(state.display.CellH, 24);
    EXPECT_EQ(state.display.BoardMaxX, 19);
    EXPECT_EQ(state.display.BoardMaxY, 19);
    EXPECT_EQ(state.game.IntroType, 0);
    EXPECT_EQ(state.game.EventBag,
              (std::array<int16_t, 13>{1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(state.records.NewRecord);
    EXPECT_FALSE(state.shell.ChkRecord);
    EXPECT_EQ(state.shell.FreeMaxX, 3);
    EXPECT_EQ(state.shell.FreeMaxY, 3);
    EXPECT_EQ(state.shell.FreeImgNum, 3);
    EXPECT_EQ(state.records.PlayerName, "Player");
}

// Each background is its own picture, kept in its picture box once a game
// has asked for it.
TEST(BoardBackground, EachIndexGivesItsOwnPictureAndKeepsIt) {
    GameState state;
    platform::ManualTicks ticks;
    FakePump pump(ticks);
    Form_Main form(state, ticks, pump, {.twipsSource = At96Dpi});
    form.InitLayout();
    for (size_t i = 0; i < form.Pic_Bgd.size(); ++i) {
        SCOPED_TRACE("board " + std::to_string(i));
        const QImage expected =
            platform::LoadPicture("board" + std::to_string(i)).convertToFormat(QImage::Format_RGB32);
        // A picture of another size, or one that failed to load, stops the test here before it can
        // be compared with itself.
        ASSERT_EQ(expected.size(), QSize(480, 480));
        const QImage first = form.BoardBackground(i);
        EXPECT_EQ(first, expected);
        EXPECT_EQ(form.Pic_Bgd[i]->picture(), expected);
        // A QImage copy shares its data and cache key with the original, while decoding again
        // would give a new key. Equal keys therefore mean that the second call returned the kept
        // picture.
        EXPECT_EQ(form.BoardBackground(i).cacheKey(), first.cacheKey()) << "decoded once";
    }
}

}  // namespace
}  // namespace vorla::test
