/*
 * Checks the side panel: the four figures, the mode banner, and hiding the game view. Tests write
 * mode and figures into the shared state, call ShowStatus, DrawModeBanner or HideGameView, and
 * read the widgets back. Hiding must touch the widgets only, so the state is compared afterwards
 * too.
 */
#include <gtest/gtest.h>

#include "display_fixture.h"

namespace vorla::test {
namespace {

class StatusTest : public ::testing::Test, public DisplayFixture {
protected:
    // The texts come in label order: level, score, groups, balls.
    QStringList Figures() const {
        QStringList texts;
        for (const QLabel* label : form.Lab_Show) texts << label->text();
        return texts;
    }
};

TEST_F(StatusTest, FiguresByMode) {
    struct Case {
        int16_t mode, level;
        int32_t score;
        int16_t groups, balls;
        QStringList expected;
    };
    const Case cases[] = {
        {0, 0, 0, 3, 16, {"", "0", "3", "16"}},             // free mode: no level figure
        {1, 7, 12345, 0, 20, {"7", "12345", "0", "20"}},    // finale: level 7 shows
        {1, 1, 1000, 42, 100, {"1", "1000", "42", "100"}},  // four digits, no separators
        {1, 3, -25, 5, 9, {"3", "-25", "5", "9"}},
    };
    // All cases run on one window, so each call has to replace the figures left by the case
    // before.
    for (const Case& c : cases) {
        state.shell.GameMode = c.mode;
        state.game.Level = c.level;
        state.game.Score = c.score;
        state.game.GroupNum = c.groups;
        state.game.BallNum = c.balls;
        form.ShowStatus();
        EXPECT_EQ(Figures(), c.expected) << "mode " << c.mode << " score " << c.score;
    }
}

TEST_F(StatusTest, HideGameViewEmptiesFiguresAndHidesTheGameButKeepsTheRest) {
    state.shell.GameMode = 1;
    state.game.Level = 2;
    state.game.Score = 50;
    form.ShowStatus();
    form.Lab_Info->setText("target");
    form.Lab_Info->show();
    form.Pic_Show->show();
    // The layout starts with the picture disabled. Enabling it here lets the later check tell
    // whether hiding changed that.
    form.Pic_Show->setEnabled(true);
    form.Pic_Mode->show();
    form.DrawModeBanner(1);
    // A copy, so that the comparison after hiding is with the earlier pixels and not with the
    // widget's own image.
    const QImage banner = form.Pic_Mode->image().copy();

    form.HideGameView();
    EXPECT_EQ(Figures(), (QStringList{"", "", "", ""}));
    EXPECT_TRUE(form.Lab_Info->isHidden());
    EXPECT_EQ(form.Lab_Info->text(), "target");
    EXPECT_TRUE(form.Pic_Show->isHidden());
    EXPECT_TRUE(form.Pic_Show->isEnabled());
    EXPECT_TRUE(form.Pic_Mode->isHidden());
    EXPECT_EQ(form.Pic_Mode->image(), banner);
    EXPECT_EQ(state.shell.GameMode, 1);
    EXPECT_EQ(state.game.Score, 50);

    form.HideGameView();  // already hidden: only the figures are emptied again
    EXPECT_TRUE(form.Pic_Show->isHidden());
}

TEST_F(StatusTest, BannerIsTheSheetBlockOfItsModeOrStaysCleared) {
    form.DrawModeBanner(0);
    // The banners lie below the ball tiles at y = 192 + 24 * mode, each 81 by 24 pixels.
    EXPECT_EQ(form.Pic_Mode->image(), sheet.copy(0, 192, 81, 24));
    form.DrawModeBanner(1);
    EXPECT_EQ(form.Pic_Mode->image(), sheet.copy(0, 216, 81, 24));
    // By the same formula mode 2 would start at 240, just past the sheet, and -1 at 168, in the
    // row of masks. Both must give the plain back colour, which also shows that the banner drawn
    // before is wiped.
    for (int16_t other : {int16_t{2}, int16_t{-1}}) {
        form.DrawModeBanner(other);
        QImage cleared(81, 24, QImage::Format_RGB32);
        cleared.fill(form.Pic_Mode->backColor());
        EXPECT_EQ(form.Pic_Mode->image(), cleared) << other;
    }
}

}  // namespace
}  // namespace vorla::test
