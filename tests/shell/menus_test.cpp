// The menu bar and its handlers, and the press on the board, on the whole
// program: what each item starts, what a cancelled dialog or a viewed table
// leaves alone, when the banner is painted, and the items that stay at the
// player's hand while a board is dealt.
#include "shell/menus.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "records/form_table.h"
#include "records/score_files.h"
#include "shell/form_free_mode.h"
#include "shell/program_fixture.h"
#include "support/modal_windows.h"

namespace vorla::test {
namespace {

// Reads in binary mode so that two readings compare byte for byte. A file that cannot be opened
// gives an empty string rather than an error.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Hands out the values a test pushes, then a seeded generator's, and counts
// every draw.
class TestRandom final : public RandomSource {
public:
    // The count goes up before the source is chosen, so scripted and seeded draws both show in it.
    // A scripted draw does not advance the seeded generator, whose sequence starts only once the
    // script has run out.
    double Next() override {
        ++drawn;
        if (script.empty()) return seeded.Next();
        const double value = script.front();
        script.pop_front();
        return value;
    }
    // Values are handed out in the order pushed, each push joining the end of what is still
    // waiting. Push(0.0, 16) therefore covers sixteen draws in a row.
    void Push(double value, size_t times = 1) { script.insert(script.end(), times, value); }
    std::deque<double> script;
    platform::TimeSeededRandom seeded{424242};
    size_t drawn = 0;
};

class MenuTest : public ::testing::Test {
protected:
    // Must stay declared before the program, which takes a reference to it on construction and is
    // destroyed first.
    TestRandom random;
    Program p{random, NoMusicEngine};

    // A fatal failure here keeps the test body from running, so no test works on a shell that did
    // not load. The sound tests count on the first trigger of the sound item switching the effects
    // off.
    void SetUp() override {
        ASSERT_TRUE(p.shell->Form_Load());
        ASSERT_TRUE(p.state.shell.SoundOn) << "the tests need the sound effects on";
        p.form.show();
    }

    // The free-mode item, the dialog answered with OK after `choose`.
    void StartFreeGame(const std::function<void(Form_FreeMode&)>& choose = {}) {
        // The answer has to be in place before the item is triggered: the dialog opens, is
        // answered and closes inside trigger(), and the board is dealt before it returns.
        ExpectWindow<Form_FreeMode> dialog([&](Form_FreeMode& d) {
            // Without an argument `choose` is an empty function, and calling that would throw. The
            // dialog then keeps the settings it opened with.
            if (choose) choose(d);
            d.Cmd_OK->click();
        });
        p.menus().Mem_FreeGame->trigger();
    }

    // The next free deal of 4 x 4 balls is all red, one group, brought on by
    // the intro that follows IntroType.
    void PushOneColourFourByFour() {
        // A fill draws once for each ball, so 4 x 4 takes sixteen values and the seventeenth goes
        // to the intro. On a board of another size the values would fall out of step. Push them
        // before the game is started.
        random.Push(0.0, 16);
        random.Push(0.0);  // the intro: IntroType + 1
    }

    // Takes the texts in label order as a copy, so a list kept from before an action can be
    // compared with one taken after it. Entry 3 is the number of balls left.
    QStringList Figures() const {
        QStringList out;
        for (QLabel* label : p.form.Lab_Show) out << label->text();
        return out;
    }
};

// ---- the bar --------------------------------------------------------------

struct Item {
    // Items are plain unless the table says otherwise, so only the two sound settings carry
    // `true`.
    QString caption;  // "-" for a separator
    bool checkable = false;
};
struct Menu {
    QString caption;
    std::vector<Item> items;  // none: an item of the bar itself
};

// The bar is built here with no shell behind it, so these are the states before start-up has
// touched them. That is why even the two checkable items are expected unchecked, while in the
// running program the sound item is checked when the effects are on.
TEST(MenuBar, CaptionsOrderAndStatesAsBuilt) {
    const std::vector<Menu> want = {
        {"遊戲選擇", {{"自由模式"}, {"闖關模式"}, {"-"}, {"結束離開"}}},
        {"聲音設定", {{"音樂", true}, {"音效", true}}},
        {"成績記錄", {{"自由模式"}, {"闖關模式"}}},
        {"說明", {}},
    };
    QMenuBar bar;
    const MainMenus m = BuildMenuBar(&bar);

    const QList<QAction*> top = bar.actions();
    // Fatal, because the loop below indexes the actions by the rows of the table. The same holds
    // for the count of items in each menu.
    ASSERT_EQ(top.size(), static_cast<qsizetype>(want.size()));
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].caption.toStdString());
        QAction* entry = top[static_cast<qsizetype>(i)];
        EXPECT_EQ(entry->text(), want[i].caption);
        EXPECT_TRUE(entry->isEnabled());
        EXPECT_TRUE(entry->shortcut().isEmpty());
        QMenu* menu = entry->menu();
        // The help entry acts directly and has no menu, so the checks on menu items, which need
        // one, are passed over.
        if (want[i].items.empty()) {
            EXPECT_EQ(menu, nullptr);
            EXPECT_FALSE(entry->isCheckable());
            continue;
        }
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> items = menu->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(want[i].items.size()));
        for (size_t j = 0; j < want[i].items.size(); ++j) {
            const Item& w = want[i].items[j];
            QAction* item = items[static_cast<qsizetype>(j)];
            SCOPED_TRACE(w.caption.toStdString());
            EXPECT_EQ(item->isSeparator(), w.caption == "-");
            // The "-" only marks a separator in the table and is not its text, so the text is not
            // compared.
            if (!item->isSeparator()) {
                EXPECT_EQ(item->text(), w.caption);
            }
            EXPECT_TRUE(item->isEnabled());
            EXPECT_EQ(item->isCheckable(), w.checkable);
            EXPECT_FALSE(item->isChecked());
            EXPECT_TRUE(item->shortcut().isEmpty());
            EXPECT_EQ(item->menu(), nullptr);
        }
    }

    // The handles the handlers use are those items.
    EXPECT_EQ(m.Mem_Game, top[0]->menu());
    EXPECT_EQ(m.Mem_Option, top[1]->menu());
    EXPECT_EQ(m.Mem_Record, top[2]->menu());
    EXPECT_EQ(m.Mem_About, top[3]);
    // The captions 自由模式 and 闖關模式 each stand in both the first and the third menu. Comparing the
    // actions themselves shows a mix-up, such as Mem_FreeGame with Mem_Rf, that captions would
    // not, and fixes their order too.
    EXPECT_EQ(m.Mem_Game->actions(),
              (QList<QAction*>{m.Mem_FreeGame, m.Mem_LevelGame, m.Mem_Line01, m.Mem_Exit}));
    EXPECT_EQ(m.Mem_Option->actions(), (QList<QAction*>{m.Mem_Music, m.Mem_Sound}));
    EXPECT_EQ(m.Mem_Record->actions(), (QList<QAction*>{m.Mem_Rf, m.Mem_Rl}));
}

// ---- the press on the board -----------------------------------------------

TEST_F(MenuTest, OnlyTheLeftButtonPlaysWhateverTheShiftKeys) {
    // On a board of one colour every cell belongs to a group, so any press that counted would
    // clear it. An unchanged board then means that the button was ignored, not that the ball had
    // no partner.
    PushOneColourFourByFour();
    StartFreeGame();
    ASSERT_EQ(p.state.game.GroupNum, 1);
    const BoardGrid dealt = p.state.game.Board;
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        p.Press(1, 1, button);
        p.Press(2, 2, button, Qt::ShiftModifier);
        EXPECT_EQ(p.state.game.Board, dealt) << button;
        EXPECT_EQ(p.state.game.Score, 0) << button;
        EXPECT_FALSE(p.form.Pic_Show->isHidden()) << button;
    }
    {
        MessageBoxAnswerer end;  // the one group was the whole board
        // The message box opens while this press is still being handled, so the answerer must
        // already exist.
        p.Press(1, 1, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    }
    EXPECT_EQ(p.state.game.BallNum, 0);
    EXPECT_GT(p.state.game.Score, 0);
}

// ---- the free-mode item ---------------------------------------------------

TEST_F(MenuTest, CancellingOrClosingTheFreeModeDialogLeavesTheGameInProgress) {
    // Both ways out run against the same game, one after the other, with a new snapshot taken
    // before each.
    const std::pair<const char*, std::function<void(Form_FreeMode&)>> ways[] = {
        {"Cancel", [](Form_FreeMode& d) { d.Cmd_Cancel->click(); }},
        {"close box", [](Form_FreeMode& d) { d.close(); }},
    };
    // The choices count up from 4 wide, 4 high and 3 colours, so index 2 gives 6 wide. MaxX and
    // MaxY hold the last index rather than the size, hence the 5 and 4 expected below.
    StartFreeGame([](Form_FreeMode& d) {
        d.Opt_Width[2]->click();   // 6 wide
        d.Opt_Height[1]->click();  // 5 high
        d.Opt_Img[1]->click();     // 4 colours
    });
    // One move takes the board and score away from their freshly dealt state, so a restart of the
    // same game could not pass for the game left alone.
    ASSERT_TRUE(p.PlayOneMove());
    ASSERT_GT(p.state.game.GroupNum, 0) << "the game goes on";

    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        // Everything is copied before the dialog opens: the state, the number of draws, the
        // pictures and the texts.
        const GameState before = p.state;
        const size_t drawn = random.drawn;
        const QImage board = p.form.Pic_Show->image().copy();
        const QImage banner = p.form.Pic_Mode->image().copy();
        const QImage background = p.form.Pic_Buffer->picture().copy();
        const QStringList figures = Figures();
        const QString info = p.form.Lab_Info->text();
        {
            // Each choice differs from the game in progress, so one that leaked through would
            // show. Width index 16, for example, means 20 balls and would turn FreeMaxX from 5
            // into 19.
            ExpectWindow<Form_FreeMode> dialog([&](Form_FreeMode& d) {
                d.Opt_Width[16]->click();
                d.Opt_Height[16]->click();
                d.Opt_Img[4]->click();
                d.Chk_Record->setChecked(true);
                leave(d);
            });
            p.menus().Mem_FreeGame->trigger();
        }
        EXPECT_FALSE(p.state.shell.FreeOk);
        EXPECT_EQ(random.drawn, drawn) << "nothing was dealt";
        EXPECT_EQ(p.state.game.Board, before.game.Board);
        EXPECT_EQ(p.state.game.Score, before.game.Score);
        EXPECT_EQ(p.state.game.GroupNum, before.game.GroupNum);
        EXPECT_EQ(p.state.game.BallNum, before.game.BallNum);
        EXPECT_EQ(p.state.game.MaxX, 5);
        EXPECT_EQ(p.state.game.MaxY, 4);
        EXPECT_EQ(p.state.game.ImgNum, 4);
        EXPECT_EQ(p.state.shell.FreeMaxX, 5);
        EXPECT_EQ(p.state.shell.FreeMaxY, 4);
        EXPECT_EQ(p.state.shell.FreeImgNum, 4);
        EXPECT_FALSE(p.state.shell.ChkRecord);
        EXPECT_EQ(p.state.records.RecordFile, before.records.RecordFile);
        EXPECT_EQ(p.state.shell.GameMode, 0);
        EXPECT_EQ(p.state.game.IntroType, before.game.IntroType);
        EXPECT_EQ(p.form.Pic_Show->image(), board);
        EXPECT_EQ(p.form.Pic_Mode->image(), banner);
        EXPECT_EQ(p.form.Pic_Buffer->picture(), background);
        EXPECT_EQ(Figures(), figures);
        EXPECT_EQ(p.form.Lab_Info->text(), info);
        EXPECT_TRUE(p.form.Pic_Show->isEnabled());
        EXPECT_TRUE(p.menus().Mem_FreeGame->isEnabled());
    }
    EXPECT_TRUE(p.PlayOneMove()) << "and it can be played on";
}

TEST_F(MenuTest, TheBannerIsPaintedOnlyWhenTheModeChanges) {
    // Magenta serves as a marker: if it is still there after a start, the banner was not painted,
    // which comparing two equal banners could not tell.
    const auto paintOver = [this] { p.form.Pic_Mode->image().fill(Qt::magenta); };
    // QImage compares the format as well as the pixels, so this reference has to be in the
    // banner's own format for the equalities below to hold.
    QImage over(p.form.Pic_Mode->image().size(), QImage::Format_RGB32);
    over.fill(Qt::magenta);

    StartFreeGame();
    const QImage freeBanner = p.form.Pic_Mode->image().copy();
    ASSERT_NE(freeBanner, over);
    paintOver();
    StartFreeGame();
    EXPECT_EQ(p.form.Pic_Mode->image(), over) << "a free game after a free game";

    p.menus().Mem_LevelGame->trigger();
    const QImage levelBanner = p.form.Pic_Mode->image().copy();
    EXPECT_NE(levelBanner, over) << "level mode after a free game";
    EXPECT_NE(levelBanner, freeBanner);
    paintOver();
    p.menus().Mem_LevelGame->trigger();
    EXPECT_EQ(p.form.Pic_Mode->image(), over) << "level mode after level mode";

    StartFreeGame();
    EXPECT_EQ(p.form.Pic_Mode->image(), freeBanner) << "a free game after level mode";
}

// ---- viewing the level-mode table -----------------------------------------

TEST_F(MenuTest, LevelTableViewedDuringAFreeGamePutsTheFreeTableAndItsFileBack) {
    const std::string levelFile = p.state.shell.RecordDir + "/LEVEL.HST";
    ScoreTable levels{};
    // Names are padded with spaces to eight characters, which is why the labels are trimmed before
    // they are compared. The high score makes this row easy to tell from the free table.
    levels[0] = ScoreRecord{"Levels  ", 99999, 3, 4};
    ASSERT_TRUE(WriteScoreFile(levelFile, levels));
    const std::string levelBytes = FileBytes(levelFile);

    PushOneColourFourByFour();
    StartFreeGame([](Form_FreeMode& d) { d.Chk_Record->setChecked(true); });
    // The name carries the board type: 04, 04 and 3 for 4 x 4 balls in three colours, the dialog's
    // first settings.
    const std::string freeFile = p.state.shell.RecordDir + "/04043.HST";
    ASSERT_EQ(p.state.records.RecordFile, freeFile);
    const ScoreTable freeTable = p.state.records.Record;
    ASSERT_EQ(freeTable, ScoreTable{}) << "a new file of empty rows";

    QString title, firstName;
    {
        ExpectWindow<Form_Table> view([&](Form_Table& t) {
            title = t.windowTitle();
            firstName = t.Lab_Name(0)->text();
            t.Cmd_OK()->click();
        });
        p.menus().Mem_Rl->trigger();
    }
    EXPECT_EQ(title, QString::fromUtf8("闖關模式：記錄表單"));
    EXPECT_EQ(firstName.trimmed(), "Levels");
    // The running game will enter its result through this pair, so both must be back once the view
    // closes. Otherwise the result would be ranked against the 99999 of the level table.
    EXPECT_EQ(p.state.records.RecordFile, freeFile);
    EXPECT_EQ(p.state.records.Record, freeTable);

    // The game ends with a result that earns a place: it enters the free
    // table of its board type, and that type's file is written.
    QStringList names;
    {
        MessageBoxAnswerer end;
        ExpectWindow<Form_Table> entry([&](Form_Table& t) {
            title = t.windowTitle();
            // The second row is read as well: blank, it shows that the result went into a table
            // that was empty before.
            for (int r = 0; r < 2; ++r) names << t.Lab_Name(r)->text().trimmed();
            t.Cmd_OK()->click();
        });
        // Clears all sixteen balls at once. The end message and the table both open inside this
        // call, so both answers are set up first.
        p.Press(0, 0);
    }
    EXPECT_EQ(title, QString::fromUtf8("自由模式：04043型式記錄表單"));
    EXPECT_EQ(names, (QStringList{"Player", ""}));
    ScoreTable onDisk;
    ASSERT_TRUE(ReadScoreFile(freeFile, onDisk));
    EXPECT_EQ(onDisk[0].Name, "Player  ");
    EXPECT_EQ(onDisk[0].Score, p.state.game.Score);
    EXPECT_EQ(onDisk[1], ScoreRecord{});
    EXPECT_EQ(FileBytes(levelFile), levelBytes) << "the level table is left alone";
}

// ---- while a board is dealt -------------------------------------------------

// What the player could reach at the end of one frame of an intro.
struct FrameView {
    // Filled by position in the test below. The flags are all bool, so a changed order here would
    // mix them up without a compile error.
    bool board, freeGame, levelGame, sound, freeTable, levelTable, help;
    QStringList figures;
};

TEST_F(MenuTest, WhileABoardIsDealtOnlyTheGameItemsAndTheBoardAreOffAndTheFiguresBlank) {
    const std::pair<const char*, std::function<void()>> starts[] = {
        {"free game", [this] { StartFreeGame(); }},
        {"level mode", [this] { p.menus().Mem_LevelGame->trigger(); }},
    };
    for (const auto& [name, start] : starts) {
        SCOPED_TRACE(name);
        StartFreeGame();  // a game in play, its figures shown
        ASSERT_FALSE(Figures()[1].isEmpty());
        std::vector<FrameView> frames;
        // Set only after the preparing game has been dealt, so that the frames of its intro are
        // not collected.
        p.pump.afterWait = [&] {
            const MainMenus& m = p.menus();
            frames.push_back({p.form.Pic_Show->isEnabled(), m.Mem_FreeGame->isEnabled(),
                              m.Mem_LevelGame->isEnabled(),
                              m.Mem_Sound->isEnabled() && m.Mem_Option->menuAction()->isEnabled(),
                              m.Mem_Rf->isEnabled(), m.Mem_Rl->isEnabled(),
                              m.Mem_About->isEnabled(), Figures()});
        };
        start();
        // The hook refers to `frames`, which ends with this pass of the loop, and the next pass
        // deals a game before setting a new hook.
        p.pump.afterWait = nullptr;

        // Without this, an intro that never ran would leave the loop below nothing to check and
        // the test would pass.
        ASSERT_GE(frames.size(), 5u) << "an intro ran";
        for (size_t f = 0; f < frames.size(); ++f) {
            SCOPED_TRACE("frame " + std::to_string(f + 1));
            const FrameView& v = frames[f];
            EXPECT_FALSE(v.board);
            EXPECT_FALSE(v.freeGame);
            EXPECT_FALSE(v.levelGame);
            EXPECT_TRUE(v.sound);
            EXPECT_TRUE(v.freeTable);
            EXPECT_TRUE(v.levelTable);
            EXPECT_TRUE(v.help);
            EXPECT_EQ(v.figures, QStringList(4, QString()));
        }
        EXPECT_TRUE(p.form.Pic_Show->isEnabled());
        EXPECT_TRUE(p.menus().Mem_FreeGame->isEnabled());
        EXPECT_TRUE(p.menus().Mem_LevelGame->isEnabled());
        EXPECT_EQ(Figures()[3], QString::number(p.state.game.BallNum));
    }
}

TEST_F(MenuTest, ADealHandsWindowEventsOnThroughTheWindowsPumpAfterEachFill) {
    // A 4 x 4 chequerboard of red and blue holds no group, so the board is
    // filled again: all red, one group.
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) random.Push((x + y) % 2 == 0 ? 0.0 : 0.4);
    PushOneColourFourByFour();
    // -1 means not yet noted. Only the first frame sets it, which fixes the count at the point
    // where dealing is over and the intro begins.
    int handledDuringDeal = -1;
    p.pump.afterWait = [&] {
        if (handledDuringDeal < 0) handledDuringDeal = p.pump.doEvents;  // the intro's first frame
    };
    // Events handled during start-up may already be in the counter, so only the difference is
    // judged.
    const int before = p.pump.doEvents;

    StartFreeGame();

    p.pump.afterWait = nullptr;
    EXPECT_EQ(handledDuringDeal - before, 2);  // once after each of the two fills
    // The same total after the whole start shows that the intro added nothing to this counter.
    EXPECT_EQ(p.pump.doEvents - before, 2);
    EXPECT_EQ(p.state.game.GroupNum, 1);
}

TEST_F(MenuTest, SoundEffectsSwitchedDuringAnIntroCountFromItsNextSoundFrame) {
    std::vector<int> soundFrames;
    int frame = 0;
    p.heard = [&](int16_t id) {
        // `frame` goes up only after a frame's wait, and the sound comes before it, so the frame
        // being shown is one more than the count. Other effects are left out.
        if (id == 101) soundFrames.push_back(frame + 1);
    };
    p.pump.afterWait = [&] {
        ++frame;
        // The switch falls between two frames: off after frame 2 silences 3 and 5, and on after
        // frame 6 lets 7 sound.
        if (frame == 2 || frame == 6) p.menus().Mem_Sound->trigger();
    };
    PushOneColourFourByFour();  // the intro from the bottom row up: 9 frames

    StartFreeGame();

    // The frame numbers expected below hold only for an intro of this length, so a different one
    // stops the test here.
    ASSERT_EQ(frame, 9);
    // Frames 1, 3, 5, 7 and 9 sound; off after frame 2, on again after 6.
    EXPECT_EQ(soundFrames, (std::vector<int>{1, 7, 9}));
    EXPECT_TRUE(p.state.shell.SoundOn);
    EXPECT_TRUE(p.menus().Mem_Sound->isChecked());
}

}  // namespace
}  // namespace vorla::test
