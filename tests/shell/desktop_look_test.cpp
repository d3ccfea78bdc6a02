// How the game's windows look on a desktop, as set up at start-up: the
// message box at the end of a free game in the game's own face and icon with
// Qt's Traditional Chinese button, coloured text in its full colour, frames
// with their caption in the frame's line, a menu item that is not checked
// drawn without a box, and a modal window that comes back when minimised.
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTimer>
#include <gtest/gtest.h>

#include "alert/form_alert.h"
#include "display/display_fixture.h"
#include "platform/application.h"
#include "platform/game_dialog.h"
#include "platform/random.h"
#include "records/form_free_table.h"
#include "records/form_table.h"
#include "rules/deal.h"
#include "rules/moves.h"
#include "shell/form_free_mode.h"
#include "shell/main_game_host.h"
#include "support/modal_windows.h"

namespace vorla::test {
namespace {

// Compared with what QFontInfo reports, which is the face actually matched and not the one asked
// for, so this face has to be installed where the tests run.
constexpr const char* kMingFace = "AR PL UMing TW";

// The main window and the rules' host on it, at 15 twips per pixel.
struct Game {
    // Members are built in this order and destroyed in reverse, and the later ones are handed the
    // earlier ones: the form needs the state, ticks and pump, the menus need the form's menu bar,
    // and the host needs nearly all of them. Keep the order when adding a member.
    GameState state;
    platform::ManualTicks ticks;
    FakePump pump{ticks};
    platform::AudioOutput output;
    BasWave wave{output};
    platform::TimeSeededRandom random{42};
    // The playWave lambda holds this, so a Game has to stay where it was built; in a copy the
    // lambda would still play through the first object's wave.
    Form_Main form{state, ticks, pump,
                   {.playWave = [this](int16_t id, uint32_t flags) { wave.PlayWaveRes(id, flags); },
                    .random = &random,
                    .twipsSource = At96Dpi}};
    MainMenus menus = BuildMenuBar(form.menuBar());
    ScoreTableMemory tableMemory;
    MainGameHost host{state, form, menus, wave, random, tableMemory};

    Game() {
        form.InitLayout();
        form.show();
    }
};

// QIcon has no equality operator, so icons are compared as 16 x 16 pixel images.
QImage Image(const QIcon& icon) { return icon.pixmap(16, 16).toImage(); }

TEST(FreeGameEnd, TheMessageBoxReadsInTheGamesFaceWithItsIcon) {
    Game g;
    // A free game with two balls left side by side: the press on them ends it.
    g.state.shell.GameMode = 0;
    g.state.game.MaxX = g.state.game.MaxY = 3;
    // Column 0, row 3 and its right-hand neighbour, both of colour 1, so they form a group.
    // BallNum and GroupNum below are written by hand to agree with these two cells.
    g.state.game.Board[0][3] = BoardCell{kTrue, 0, 0, 4, 1};
    g.state.game.Board[1][3] = BoardCell{kTrue, 0, 0, 4, 1};
    g.state.game.BallNum = 2;
    g.state.game.GroupNum = 1;
    // Shown first, so that the isHidden() check at the end says something about the move.
    g.form.Pic_Show->show();
    g.form.Pic_Show->setEnabled(true);

    QString button, buttonFace, textFace, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool gameIcon = false, ownedByTheGame = false;
    // Has to be in place before the move, which does not return until the box is answered. The
    // callback copies what it sees into locals for the checks afterwards, and the click on OK lets
    // the move go on.
    ExpectWindow<QMessageBox> answer([&](QMessageBox& box) {
        QAbstractButton* ok = box.button(QMessageBox::Ok);
        button = ok->text();
        buttonFace = QFontInfo(ok->font()).family();
        // QMessageBox offers no accessor for its text label, so it is found by the object name Qt
        // gives it internally.
        textFace = QFontInfo(box.findChild<QLabel*>("qt_msgbox_label")->font()).family();
        title = box.windowTitle();
        icon = box.icon();
        gameIcon = Image(box.windowIcon()) == Image(platform::ProgramIcon());
        ownedByTheGame = box.parentWidget() == &g.form;
        ok->click();
    });
    // The press is in pixels: x = 12 is half of a 24-pixel cell, y = 3 * 24 + 12 = 84 the middle
    // of row 3, so it hits the left ball.
    FreeGameMove(g.state, g.host, 12, 3 * 24 + 12);

    // Fatal, because the locals below hold real values only if the callback ran.
    ASSERT_EQ(answer.answered(), 1);
    EXPECT_EQ(title, QStringLiteral("遊戲結束"));
    EXPECT_EQ(button, QStringLiteral("確定")) << "Qt's own Traditional Chinese";
    EXPECT_EQ(buttonFace, kMingFace);
    EXPECT_EQ(textFace, kMingFace);
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_TRUE(gameIcon);
    EXPECT_TRUE(ownedByTheGame);
    EXPECT_TRUE(g.form.Pic_Show->isHidden()) << "the game is over";
}

// The share of a label's ink (the pixels of its window that its text
// changes) that stands exactly in the colour; -1 when it has almost none.
double FullColourShare(QLabel* label, const QColor& colour) {
    // The label's area is grabbed from its window twice, with and without the text. The background
    // is the same in both pictures, so the pixels that differ are the ink, whatever lies behind
    // the label.
    QWidget* window = label->window();
    const QRect area(label->mapTo(window, QPoint(0, 0)), label->size());
    const auto shot = [&] { return window->grab(area).toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage with = shot();
    const QString text = label->text();
    label->setText(QString());
    const QImage without = shot();
    // Put back before returning: the caller prints the text in its failure message.
    label->setText(text);
    int ink = 0, full = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y)) continue;
            ++ink;
            // Both sides carry an alpha of 255, as RGB32 pixels and an opaque colour do, so whole
            // values can be compared.
            if (with.pixel(x, y) == colour.rgb()) ++full;
        }
    // With 200 ink pixels, 120 of them exactly in the colour, the share is 0.6; smoothed edges
    // make up the rest. The -1 for under 40 pixels fails the caller's "> 0.5", so a label that
    // shows nothing cannot pass.
    return ink < 40 ? -1 : static_cast<double>(full) / ink;
}

TEST(ColouredText, StandsInItsFullColour) {
    Game g;
    g.state.game.Level = 0;
    NextLevel(g.state, g.host, g.random);  // deals level 1: target and figures
    g.form.Lab_Info->show();
    g.form.ShowStatus();
    ASSERT_FALSE(g.form.Lab_Info->text().isEmpty());

    g.state.game.EventType = 2;
    g.state.game.EventNum = 12;
    ScriptedRandom draw({0.5});
    Form_Alert alert(g.state.game, g.state.display, draw, QIcon(), &g.form);

    g.state.game.Score = 98765;
    g.state.records.NewRecord = true;
    g.state.records.PlayerName = "Player";
    ScoreTableMemory memory;
    Form_Table table(g.state.records, g.state.game, g.state.shell, memory, QIcon(), &g.form);

    const QColor yellow(255, 255, 0), red(255, 0, 0);
    const struct {
        const char* what;
        QLabel* label;
        QColor colour;
    } cases[] = {
        {"資訊 after a deal", g.form.Lab_Info, yellow},
        {"balls left", g.form.Lab_Show[3], yellow},
        {"removable groups", g.form.Lab_Show[2], yellow},
        {"警告", alert.Lab_Alert, red},
        {"score table: the new name", table.Lab_Name(0), yellow},
        {"score table: the new score", table.Lab_Time(0), yellow},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.label, nullptr) << c.what;
        const double share = FullColourShare(c.label, c.colour);
        EXPECT_GT(share, 0.5) << c.what << ": " << c.label->text().toStdString();
    }
}

// The frame's top line runs through its caption; every control of the frame
// stands below the caption and inside the frame.
void ExpectCaptionInTheLine(QGroupBox* box) {
    SCOPED_TRACE(box->title().toStdString());
    // initFrom copies only the general widget state, such as rectangle, palette and font. The
    // caption, its alignment and the parts to lay out are filled in by hand, since QGroupBox keeps
    // its own initialiser protected.
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect caption =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const QRect frame =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box);
    // Strictly between the two edges: with a caption from 0 to 15, a frame top of 7 passes, while
    // 0 (caption inside the frame) and 15 (caption above it) fail.
    EXPECT_GT(frame.top(), caption.top());
    EXPECT_LT(frame.top(), caption.bottom());
    // Direct children only, because geometry() is relative to the parent and only theirs is in the
    // same coordinates as caption and frame.
    const QList<QWidget*> controls = box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Without any control the loop below would check nothing and still pass.
    EXPECT_FALSE(controls.isEmpty());
    for (const QWidget* control : controls) {
        EXPECT_GT(control->geometry().top(), caption.bottom()) << control->metaObject()->className();
        EXPECT_TRUE(frame.contains(control->geometry())) << control->metaObject()->className();
    }
}

TEST(Frames, CaptionsSitInTheFramesLineAboveTheirOptions) {
    GameState state;
    Form_FreeMode freeMode(state.shell, state.records, QIcon());
    for (QGroupBox* box : {freeMode.Frame_Width, freeMode.Frame_Height, freeMode.Frame_Img})
        ExpectCaptionInTheLine(box);
    // This form's frames are searched for and not named, so one added later is checked too.
    Form_FreeTable viewer(state.shell, QIcon());
    for (QGroupBox* box : viewer.findChildren<QGroupBox*>()) ExpectCaptionInTheLine(box);
}

TEST(SoundMenu, AnItemNotCheckedShowsNoBox) {
    Game g;
    QMenu* menu = g.menus.Mem_Option;
    QAction* music = g.menus.Mem_Music;
    const auto item = [&] {
        // Laid out again for each picture, since the item's rectangle may change with its check
        // state.
        menu->adjustSize();
        return menu->grab(menu->actionGeometry(music)).toImage();
    };
    // One item is drawn in three states, so its text is the same in each picture and only the
    // check column can differ.
    music->setChecked(false);
    const QImage unchecked = item();
    music->setCheckable(false);
    const QImage plain = item();
    music->setCheckable(true);
    music->setChecked(true);
    const QImage checked = item();
    EXPECT_TRUE(unchecked == plain) << "drawn as an item that cannot be checked";
    // Guards the comparison above: if every grab came out blank, the first two pictures would
    // match and prove nothing.
    EXPECT_FALSE(checked == plain) << "a check mark when checked";
}

TEST(ModalWindow, MinimisedItComesBackAndItsOwnerWithIt) {
    QWidget owner;
    owner.resize(200, 100);
    owner.show();
    platform::GameDialog dialog(&owner);
    dialog.setFixedSize(100, 50);
    bool minimised = false, back = false, ownerBack = false;
    // Queued before exec(), which blocks; the timer fires once the dialog's own event loop runs.
    QTimer::singleShot(0, [&] {
        owner.showMinimized();
        dialog.showMinimized();
        // Read at once, before control goes back to the event loop, then the windows get 50 ms to
        // return.
        minimised = dialog.isMinimized() && owner.isMinimized();
        QTimer::singleShot(50, [&] {
            back = dialog.isVisible() && !dialog.isMinimized();
            ownerBack = !owner.isMinimized();
            // Ends exec(), so the checks after it run with all three flags filled in.
            dialog.done(0);
        });
    });
    dialog.exec();
    // If the platform ignored the request, the windows would count as back without ever having
    // been away.
    EXPECT_TRUE(minimised) << "the platform took the request";
    EXPECT_TRUE(back);
    EXPECT_TRUE(ownerBack);
}

}  // namespace
}  // namespace vorla::test
