// The free-mode set-up dialog: it opens on the stored settings, OK stores the
// choice and the score file of the board type, every other way out stores
// nothing, and neither Escape nor Enter presses a button by itself.
#include "shell/form_free_mode.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>

#include "support/modal_windows.h"

namespace vorla {
namespace {

// Not null, so that a borrowed icon can be told from the released one that the closing test looks
// for.
QIcon SomeIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::blue);
    return QIcon(pixmap);
}

// RecordDir has no trailing slash, which is why the expected score files below start with one. The
// other settings keep the defaults of GameState.
GameState FreshState() {
    GameState state;
    state.shell.RecordDir = "/home/player/vorla/RECORD";
    return state;
}

void PressKey(QWidget* target, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// Nothing is chosen before OK, so the stored values come from the options the dialog opens on:
// index 0 in each frame, which stands for 3.
TEST(FreeModeDialog, FirstOpeningConfirmedAtOnceGivesTheSmallestBoard) {
    GameState state = FreshState();
    bool modal = false;
    QString message;
    bool borrowedIcon = false;
    test::ExpectWindow<Form_FreeMode> player([&](Form_FreeMode& dialog) {
        modal = dialog.isModal();
        message = dialog.Lab_Msg->text();
        borrowedIcon = !dialog.windowIcon().isNull();
        EXPECT_TRUE(dialog.Opt_Width[0]->isChecked());
        EXPECT_TRUE(dialog.Opt_Height[0]->isChecked());
        EXPECT_TRUE(dialog.Opt_Img[0]->isChecked());
        EXPECT_FALSE(dialog.Chk_Record->isChecked());
        dialog.Cmd_OK->click();
    });
    ShowFreeModeDialog(state.shell, state.records, SomeIcon());
    EXPECT_TRUE(modal);
    EXPECT_EQ(message, QString::fromUtf8("請選擇想要玩的型式："));
    EXPECT_TRUE(borrowedIcon);
    // These are highest cell indexes, not counts: 3 means four columns, 0 to 3.
    EXPECT_EQ(state.shell.FreeMaxX, 3);
    EXPECT_EQ(state.shell.FreeMaxY, 3);
    EXPECT_EQ(state.shell.FreeImgNum, 3);
    EXPECT_FALSE(state.shell.ChkRecord);
    EXPECT_EQ(state.records.RecordFile, "");
    EXPECT_TRUE(state.shell.FreeOk);
}

TEST(FreeModeDialog, OkStoresTheChoiceAndItsScoreFile) {
    struct Case {
        size_t width, height, colours;  // option indexes
        bool challenge;
        int32_t maxX, maxY;
        int16_t imgNum;
        const char* file;  // after RecordDir; "" for none
    };
    // An option index is the stored value less 3: width 16 gives 19, height 2 gives 5, colours 4
    // gives 7. The file name holds columns and rows in two digits each, then the colours: 19 + 1,
    // 5 + 1 and 7 make "20067", and 8 + 1, 11 + 1 and 5 make "09125".
    const Case cases[] = {
        {16, 2, 4, true, 19, 5, 7, "/20067.HST"},
        {5, 8, 2, true, 8, 11, 5, "/09125.HST"},
        {0, 16, 0, false, 3, 19, 3, ""},
        {16, 16, 4, false, 19, 19, 7, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        GameState state = FreshState();
        // Both fields start with something other than the expected result, so leaving them
        // untouched fails. Without the challenge, the old file name must be cleared, not kept.
        state.records.RecordFile = "/old/LEVEL.HST";
        state.shell.ChkRecord = !c.challenge;
        Form_FreeMode dialog(state.shell, state.records, SomeIcon());
        dialog.Opt_Width[c.width]->click();
        dialog.Opt_Height[c.height]->click();
        dialog.Opt_Img[c.colours]->click();
        // setChecked gives the wanted state whatever the box opened with; a click would only flip
        // it.
        dialog.Chk_Record->setChecked(c.challenge);
        dialog.Cmd_OK->click();
        EXPECT_EQ(state.shell.FreeMaxX, c.maxX);
        EXPECT_EQ(state.shell.FreeMaxY, c.maxY);
        EXPECT_EQ(state.shell.FreeImgNum, c.imgNum);
        EXPECT_EQ(state.shell.ChkRecord, c.challenge);
        // The first character of "" is the terminating zero, so such a row expects an empty name
        // without the folder in front.
        EXPECT_EQ(state.records.RecordFile, *c.file ? state.shell.RecordDir + c.file : "");
        EXPECT_TRUE(state.shell.FreeOk);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
}

// Starts from stored values away from the defaults, so the dialog has to turn them back into
// indexes: 10 - 3 = 7, 4 - 3 = 1, 6 - 3 = 3.
TEST(FreeModeDialog, OnlyOneOptionOfEachFrameStaysSelected) {
    GameState state = FreshState();
    state.shell.FreeMaxX = 10;
    state.shell.FreeMaxY = 4;
    state.shell.FreeImgNum = 6;
    Form_FreeMode dialog(state.shell, state.records, SomeIcon());
    EXPECT_TRUE(dialog.Opt_Width[7]->isChecked());
    EXPECT_TRUE(dialog.Opt_Height[1]->isChecked());
    EXPECT_TRUE(dialog.Opt_Img[3]->isChecked());
    dialog.Opt_Width[12]->click();
    int checked = 0;
    // isChecked() adds 1 or 0, so the sum is the number of selected widths. It must be 1 after the
    // selection moves from index 7 to 12.
    for (QRadioButton* option : dialog.Opt_Width) checked += option->isChecked();
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(dialog.Opt_Height[1]->isChecked());  // the other frames keep theirs
    EXPECT_TRUE(dialog.Opt_Img[3]->isChecked());
}

TEST(FreeModeDialog, EveryOtherWayOutStoresNothing) {
    // Each entry must end with the dialog closed, or ShowFreeModeDialog would not return. Escape
    // is expected to leave it open, so that entry closes it afterwards.
    const std::pair<const char*, std::function<void(Form_FreeMode*)>> ways[] = {
        {"Cancel", [](Form_FreeMode* d) { d->Cmd_Cancel->click(); }},
        {"close box", [](Form_FreeMode* d) { d->close(); }},
        {"Escape, then the close box",
         [](Form_FreeMode* d) {
             PressKey(d, Qt::Key_Escape);
             EXPECT_TRUE(d->isVisible());
             d->close();
         }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        GameState state = FreshState();
        // Stored values differ from the choices made below. If those leaked out, the state would
        // read 19, 19 and 7 with a file ending in "20207.HST".
        state.shell.FreeMaxX = 8;
        state.shell.FreeImgNum = 5;
        state.records.RecordFile = "/old/09045.HST";
        bool iconReleased = false;
        test::ExpectWindow<Form_FreeMode> player([&](Form_FreeMode& dialog) {
            dialog.Opt_Width[16]->click();
            dialog.Opt_Height[16]->click();
            dialog.Opt_Img[4]->click();
            dialog.Chk_Record->setChecked(true);
            leave(&dialog);
            // Read before the callback ends, while the dialog made by ShowFreeModeDialog still
            // exists.
            iconReleased = dialog.windowIcon().isNull();
        });
        ShowFreeModeDialog(state.shell, state.records, SomeIcon());
        EXPECT_TRUE(iconReleased);
        EXPECT_EQ(state.shell.FreeMaxX, 8);
        EXPECT_EQ(state.shell.FreeMaxY, 3);
        EXPECT_EQ(state.shell.FreeImgNum, 5);
        EXPECT_FALSE(state.shell.ChkRecord);
        EXPECT_EQ(state.records.RecordFile, "/old/09045.HST");
        EXPECT_FALSE(state.shell.FreeOk);

        // The next opening shows the stored settings again.
        Form_FreeMode again(state.shell, state.records, SomeIcon());
        // Stored 8 opens on index 5, 3 on index 0 and 5 on index 2, so the abandoned choices do
        // not come back.
        EXPECT_TRUE(again.Opt_Width[5]->isChecked());
        EXPECT_TRUE(again.Opt_Height[0]->isChecked());
        EXPECT_TRUE(again.Opt_Img[2]->isChecked());
        EXPECT_FALSE(again.Chk_Record->isChecked());
    }
}

TEST(FreeModeDialog, EnterPressesOnlyTheFocusedButton) {
    GameState state = FreshState();
    bool openAfterEnterOnOption = false;
    test::ExpectWindow<Form_FreeMode> player([&](Form_FreeMode& dialog) {
        dialog.Opt_Width[4]->click();
        // click() from code does not move the keyboard focus, so it is set explicitly before the
        // key is sent.
        dialog.Opt_Width[4]->setFocus();
        PressKey(dialog.Opt_Width[4], Qt::Key_Return);
        // Still visible means that neither button closed the dialog, and FreeOk still false means
        // that OK stored nothing.
        openAfterEnterOnOption = dialog.isVisible() && !state.shell.FreeOk;
        dialog.Cmd_OK->setFocus();
        PressKey(dialog.Cmd_OK, Qt::Key_Enter);
        if (dialog.isVisible()) dialog.close();  // Enter failed: do not hang
    });
    ShowFreeModeDialog(state.shell, state.records, SomeIcon());
    EXPECT_TRUE(openAfterEnterOnOption);
    EXPECT_TRUE(state.shell.FreeOk);
    // Option 4 stands for 7, so the choice made before the first Enter is the one stored.
    EXPECT_EQ(state.shell.FreeMaxX, 7);
}

TEST(FreeModeDialog, LayoutAndTabOrderAsDesigned) {
    GameState state = FreshState();
    Form_FreeMode dialog(state.shell, state.records, SomeIcon());
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("自由模式資料設定"));
    EXPECT_EQ(dialog.size(), QSize(388, 261));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_FALSE(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // Option 8 stands at x 328 and option 9 is back at x 8, 24 pixels lower: a row breaks after
    // nine options. The positions are relative to each option's own parent.
    EXPECT_EQ(dialog.Opt_Width[8]->geometry(), QRect(328, 16, 33, 17));
    EXPECT_EQ(dialog.Opt_Height[9]->geometry(), QRect(8, 40, 33, 17));
    EXPECT_EQ(dialog.Opt_Img[4]->text(), "7");
    EXPECT_EQ(dialog.Cmd_OK->geometry(), QRect(232, 224, 65, 25));
    EXPECT_EQ(dialog.Cmd_Cancel->geometry(), QRect(312, 224, 65, 25));
    for (QPushButton* button : {dialog.Cmd_OK, dialog.Cmd_Cancel}) {
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
    }

    // The Tab order wanted: widths, heights, colours, then OK and Cancel, with the check box last.
    std::vector<QWidget*> expected(dialog.Opt_Width.begin(), dialog.Opt_Width.end());
    expected.insert(expected.end(), dialog.Opt_Height.begin(), dialog.Opt_Height.end());
    expected.insert(expected.end(), dialog.Opt_Img.begin(), dialog.Opt_Img.end());
    expected.insert(expected.end(), {dialog.Cmd_OK, dialog.Cmd_Cancel, dialog.Chk_Record});
    std::vector<QWidget*> chain;
    QWidget* w = expected.front();
    // The focus chain is a ring that also holds widgets Tab skips, such as labels, so only those
    // accepting Tab focus are collected. The test comes after the step because the walk starts on
    // the widget that ends it.
    do {
        if (w->focusPolicy() & Qt::TabFocus) chain.push_back(w);
        w = w->nextInFocusChain();
    } while (w != expected.front());
    EXPECT_EQ(chain, expected);
}

}  // namespace
}  // namespace vorla
