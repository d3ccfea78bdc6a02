/*
 * Renders small boards through DrawBoard and compares the frame in Pic_Show, pixel by pixel, with
 * what the fixture's sheet and background predict. A test sets the used area and fills cells in
 * the shared state, then calls DrawBoard once per frame. Each call also steps growing and
 * shrinking balls, so the tests read the board as well as the picture. Balls are checked through
 * ExpectBallAt, bare areas against the background itself.
 */
#include <gtest/gtest.h>

#include "display_fixture.h"

namespace vorla::test {
namespace {

class DrawBoardTest : public ::testing::Test, public DisplayFixture {
protected:
    const QImage& Shown() const { return form.Pic_Show->image(); }

    // Every pixel of the cell (x, y) shows the ball's tile over the background.
    void ExpectBallAt(int x, int y, int16_t stage, int16_t colour) {
        // Cells are 24 pixels square and offset by the origin: with origin (12, 36), cell (6, 4)
        // starts at pixel (156, 132).
        const int left = state.game.OrgX + x * 24, top = state.game.OrgY + y * 24;
        for (int py = 0; py < 24; ++py)
            for (int px = 0; px < 24; ++px)
                ASSERT_EQ(Shown().pixel(left + px, top + py),
                          Composite(px, py, left, top, stage, colour))
                    << "cell " << x << "," << y << " pixel " << px << "," << py;
    }
};

TEST_F(DrawBoardTest, EmptyUsedAreaShowsTheBareBackground) {
    UseArea(9, 9, 120, 120);
    state.game.Board[3][3].Colour = 2;  // leftovers in empty cells are not drawn
    state.game.Board[3][3].Stage = 4;
    form.DrawBoard();
    EXPECT_EQ(Shown(), background.convertToFormat(QImage::Format_RGB32));
}

TEST_F(DrawBoardTest, EachSizeAndColourMatchesItsTileOverTheBackground) {
    // Seven colours across by five sizes down put every tile on one board. The origin is not a
    // multiple of 24, so a frame that ignored it would not match.
    UseArea(6, 4, 12, 36);
    for (int16_t c = 0; c < 7; ++c)
        for (int16_t s = 0; s < 5; ++s) PutBall(c, s, c, s);
    form.DrawBoard();
    for (int16_t c = 0; c < 7; ++c)
        for (int16_t s = 0; s < 5; ++s) ExpectBallAt(c, s, s, c);
}

TEST_F(DrawBoardTest, StillBallsDrawTheSameFrameAndDoNotChange) {
    UseArea(3, 3, 192, 192);
    PutBall(0, 3, 1);
    PutBall(2, 1, 5);
    const GameState before = state;
    form.DrawBoard();
    // Shown() only refers to the widget's image, so a copy is needed to hold the first frame while
    // the second is drawn.
    const QImage first = Shown().copy();
    form.DrawBoard();
    EXPECT_EQ(Shown(), first);
    EXPECT_EQ(state.game.Board, before.game.Board);
}

TEST_F(DrawBoardTest, GrowingBallIsDrawnAtSizesZeroToThreeThenStandsStill) {
    UseArea(3, 3);
    PutBall(1, 2, 3, /*stage=*/0, /*anim=*/1);
    // Drawing comes before stepping: the first call draws size 0 and leaves Stage 1, the fourth
    // draws size 3 and leaves Stage 4 with Anim back at 0.
    for (int16_t frame = 0; frame < 4; ++frame) {
        form.DrawBoard();
        ExpectBallAt(1, 2, frame, 3);
    }
    EXPECT_EQ(state.game.Board[1][2], (BoardCell{kTrue, 0, 0, 4, 3}));
    form.DrawBoard();
    ExpectBallAt(1, 2, 4, 3);
}

TEST_F(DrawBoardTest, ShrinkingBallIsDrawnAtSizesFourToOneThenLeavesItsCell) {
    UseArea(3, 3);
    PutBall(2, 0, 6, 4, 2);
    for (int16_t frame = 0; frame < 4; ++frame) {
        form.DrawBoard();
        ExpectBallAt(2, 0, static_cast<int16_t>(4 - frame), 6);
    }
    // The fourth call draws size 1 and then steps to 0, which empties the cell, so size 0 is never
    // drawn while shrinking.
    EXPECT_EQ(state.game.Board[2][0].Occupied, kFalse);
    EXPECT_EQ(state.game.Board[2][0].Anim, 0);
    EXPECT_EQ(state.game.Board[2][0].Stage, 0);
    form.DrawBoard();  // the fifth frame shows the hole
    EXPECT_EQ(Shown().copy(48, 0, 24, 24), background.copy(48, 0, 24, 24));
}

TEST_F(DrawBoardTest, CornerBallsOfAFullBoardLieInsideThePicture) {
    // Twenty cells of 24 pixels fill the 480-pixel picture exactly; cell 19 covers pixels 456 to
    // 479.
    UseArea(19, 19);
    PutBall(0, 0, 0);
    PutBall(19, 19, 1);
    PutBall(19, 0, 2);
    PutBall(0, 19, 3);
    form.DrawBoard();
    ExpectBallAt(0, 0, 4, 0);
    ExpectBallAt(19, 19, 4, 1);
    ExpectBallAt(19, 0, 4, 2);
    ExpectBallAt(0, 19, 4, 3);
}

TEST_F(DrawBoardTest, CellsOutsideTheUsedAreaAreNeitherDrawnNorStepped) {
    // MaxX and MaxY are inclusive, so 3 means columns and rows 0 to 3 and index 4 is the first one
    // outside.
    UseArea(3, 3);
    PutBall(4, 0, 1, 0, 1);  // just right of the used area, growing
    PutBall(0, 4, 2, 4, 2);  // just below it, shrinking
    const BoardCell right = state.game.Board[4][0], below = state.game.Board[0][4];
    form.DrawBoard();
    EXPECT_EQ(state.game.Board[4][0], right);
    EXPECT_EQ(state.game.Board[0][4], below);
    EXPECT_EQ(Shown(), background.convertToFormat(QImage::Format_RGB32));
}

TEST_F(DrawBoardTest, DrawingDoesNotWearTheBackgroundPicture) {
    UseArea(19, 19);
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y) PutBall(x, y, static_cast<int16_t>((x + y) % 7));
    form.DrawBoard();
    EXPECT_EQ(form.Pic_Buffer->picture(), background.convertToFormat(QImage::Format_RGB32));
    // With the board emptied, balls painted into the background picture by the first call would
    // still show in this frame.
    state.game.Board = {};
    form.DrawBoard();
    EXPECT_EQ(Shown(), background.convertToFormat(QImage::Format_RGB32));
}

}  // namespace
}  // namespace vorla::test
