// The help window: its text line by line, the version line's odd order of
// numbers, the web button that opens the page every time it is pressed
// while the window stays, and every way of closing it.
#include "shell/form_about.h"

#include <QApplication>
#include <algorithm>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "support/modal_windows.h"

namespace vorla {
namespace {

// The red fill makes the icon non-null. The tests expect a window to have an icon once built and
// none once closed, and a null icon could not tell the two apart.
QIcon SomeIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

// Delivers the press directly to the target and returns once it has been handled, so the caller
// can check the effect on the next line. No release follows.
void PressKey(QWidget* target, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// Cuts at "\r\n" only and keeps empty pieces. The rest after the last break is added even when
// empty, so n breaks give n + 1 lines: "a\r\n\r\nb" gives "a", "", "b".
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    lines.push_back(text.substr(start));
    return lines;
}

TEST(AboutVersionLine, RevisionStandsBeforeTheMinorNumber) {
    struct Case {
        int major, minor, revision;
        const char* line;
    };
    // The revision and the minor number are joined without separator or padding: 2, 10, 3 gives
    // "2." + "3" + "10" = "2.310". The row 1, 0, 0 would pass in either order; the others would
    // not.
    const Case cases[] = {
        {2, 1, 0, "版本：Vorla v2.01"},
        {2, 10, 3, "版本：Vorla v2.310"},
        {1, 0, 0, "版本：Vorla v1.00"},
        {3, 5, 12, "版本：Vorla v3.125"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersionLine("Vorla", c.major, c.minor, c.revision), c.line) << c.line;
}

TEST(AboutHelpText, ElevenLinesTenBreaks) {
    const std::string text = HelpText();
    const std::vector<std::string> expected = {
        "本遊戲規則很簡單，只要點選有兩顆或兩顆以上相連的相同顏色球即可消除此相連群組球而獲取得分。",
        "",
        "有兩種模式供選擇",
        "自由模式：可以任選型式來練習及記錄。",
        "闖關模式：以通過各關卡所設定的條件為主。",
        "",
        "得高分的要訣為單次所消除的球越多，單次得分也就越多。",
        "",
        "",
        "版本：Vorla v2.01",
        std::string("製作者：") + kMakerName,
    };
    EXPECT_EQ(SplitLines(text), expected);
    // SplitLines leaves a lone '\n' or '\r' inside a line, and one in kMakerName would stand on
    // both sides of the comparison above. Ten of each rules that out.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 10);
    // An empty name would also pass the comparison above, since both sides use the same constant.
    EXPECT_NE(std::string(kMakerName), "");
}

TEST(FormAbout, LoadsTheTextIntoAFixedWindow) {
    // The window is never shown here, so these are the values it has straight after construction.
    Form_About window(SomeIcon(), [](const std::string&) { return true; });
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("說明"));
    EXPECT_EQ(window.size(), QSize(312, 241));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_EQ(window.Lab_About->text().toStdString(), HelpText());
    EXPECT_EQ(window.Lab_About->geometry(), QRect(8, 8, 289, 185));
    EXPECT_TRUE(window.Lab_About->autoFillBackground());
    // QFont::family() returns the family asked for, not the one the system substitutes, so this
    // holds without the font installed.
    EXPECT_EQ(window.Lab_About->font().family(), QString::fromUtf8("細明體"));
    // The first line is wider than the label and wraps inside it.
    EXPECT_TRUE(window.Lab_About->wordWrap());
    const QString first = window.Lab_About->text().section(QStringLiteral("\r\n"), 0, 0);
    EXPECT_GT(QFontMetrics(window.Lab_About->font()).horizontalAdvance(first),
              window.Lab_About->width());
    EXPECT_EQ(window.Cmd_Url->text(), QString::fromUtf8("參觀網站並獲得最新訊息"));
    EXPECT_EQ(window.Cmd_Url->geometry(), QRect(8, 208, 177, 25));
    EXPECT_EQ(window.Command_Quit->text(), QString::fromUtf8("確定"));
    EXPECT_EQ(window.Command_Quit->geometry(), QRect(232, 208, 65, 25));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one that does not have the focus.
    for (QPushButton* button : {window.Cmd_Url, window.Command_Quit}) {
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
    }
    EXPECT_EQ(window.Cmd_Url->nextInFocusChain(), window.Command_Quit);
    EXPECT_EQ(window.Lab_About->focusPolicy(), Qt::NoFocus);
}

TEST(FormAbout, WebButtonOpensThePageEveryTimeAndTheWindowStays) {
    std::vector<std::string> opened;
    Form_About window(SomeIcon(), [&](const std::string& url) {
        opened.push_back(url);
        return false;  // no browser: nothing is said
    });
    // Set while exec() runs and read after it returns. They start false, so the test fails if the
    // callback never runs.
    bool focusOnWebButton = false;
    bool stayedOpen = false;
    bool escapeKeptItOpen = false;
    bool iconReleased = false;
    test::ExpectWindow<Form_About> player([&](Form_About& shown) {
        focusOnWebButton = shown.focusWidget() == shown.Cmd_Url;
        shown.Cmd_Url->click();
        shown.Cmd_Url->click();
        PressKey(shown.Cmd_Url, Qt::Key_Return);  // the focused button
        stayedOpen = shown.isVisible() && shown.Lab_About->text().toStdString() == HelpText();
        // Sent to the dialog itself, where a plain QDialog would reject and close.
        PressKey(&shown, Qt::Key_Escape);
        escapeKeptItOpen = shown.isVisible();
        // This has to come last, since it closes the window and lets exec() return. The window
        // lives on the test's stack, so its icon can still be read afterwards.
        shown.Command_Quit->click();
        iconReleased = shown.windowIcon().isNull();
    });
    window.exec();
    EXPECT_TRUE(focusOnWebButton);
    // Two clicks and one Return make exactly three openings; Escape and the quit button add none.
    EXPECT_EQ(opened, std::vector<std::string>(3, kWebPage));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(escapeKeptItOpen);
    EXPECT_TRUE(iconReleased);
}

TEST(ShowAbout, ModalUntilClosedEveryWay) {
    // ShowAbout blocks until its window closes, so an entry that left the window open would hang
    // the test.
    const std::pair<const char*, std::function<void(Form_About*)>> ways[] = {
        {"OK", [](Form_About* w) { w->Command_Quit->click(); }},
        {"close box", [](Form_About* w) { w->close(); }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        bool modal = false;
        bool closed = false;
        test::ExpectWindow<Form_About> player([&](Form_About& window) {
            modal = window.isModal();
            leave(&window);
            // Read inside the callback, because the window is made within ShowAbout and must not
            // be used after that call returns.
            closed = !window.isVisible() && window.windowIcon().isNull();
        });
        ShowAbout(SomeIcon());
        EXPECT_TRUE(modal);
        EXPECT_TRUE(closed);
    }
}

}  // namespace
}  // namespace vorla
