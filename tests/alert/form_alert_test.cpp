// The sudden-event announcement: its text for every kind, the reference
// number drawn only where the text shows one, the font by twips per pixel,
// the fixed client over the background picture, and its modal life.
#include "alert/form_alert.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <functional>
#include <gtest/gtest.h>

#include "platform/assets.h"
#include "rules/colour_name.h"
#include "shared/random.h"
#include "support/modal_windows.h"

namespace vorla {
namespace {

// The display at 15 twips per pixel.
const DisplayState kDisplay;

// 0.3565 * 1000 = 356.5: the reference number 357.
constexpr double kDraw357 = 0.3565;

// The default colours 2 and 5 read as yellow and cyan-blue in the texts. Kinds 4 and 5 name the
// first colour, kind 6 names both.
GameInProgress EventState(int16_t kind, int16_t count = 12, int16_t colour0 = 2,
                          int16_t colour1 = 5) {
    GameInProgress game;
    game.EventType = kind;
    game.EventNum = count;
    game.EventImg = {colour0, colour1};
    return game;
}

// Any icon that is not null will do: the tests only ask whether the window has one.
QIcon SomeIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::green);
    return QIcon(pixmap);
}

TEST(AlertText, EveryKindReadsAsAnnounced) {
    struct Case {
        int16_t kind;
        const char* text;
        // How many random numbers building the text may use up.
        size_t draws;
    };
    // Kinds 2 to 5 show a reference number and so draw once. The 1001 of kind 1 is fixed text and
    // costs no draw. Kinds outside 1 to 7 give an empty text and leave the random source alone.
    const Case cases[] = {
        {1, "突發狀況：1\r\n第1001類反應產生變化，所有花色球基因突變。", 0},
        {2, "突發狀況：2\r\n357號波動條件微變化，突然增加12顆隨機色基因球。", 1},
        {3, "突發狀況：3\r\n357號分配控制失誤，突然減少12顆隨機色基因球。", 1},
        {4, "突發狀況：4\r\n357號能量控制微變化，突然增加12顆黃色基因球。", 1},
        {5, "突發狀況：5\r\n357號環境控制微變化，突然減少12顆黃色基因球。", 1},
        {6, "突發狀況：6\r\n黃色球受電子磁場干擾，產生質變反應，全轉變為青藍色球。", 0},
        {7, "突發狀況：7\r\n微分離作業程序失控，基因球迅速繁殖填滿所有空洞。", 0},
        {0, "", 0},
        {8, "", 0},
        {-1, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A new source for each case, so that Drawn() counts that case alone.
        ScriptedRandom random({kDraw357});
        EXPECT_EQ(AlertText(EventState(c.kind), random), c.text);
        EXPECT_EQ(random.Drawn(), c.draws);
    }
}

TEST(AlertText, ReferenceNumberSpansOneToThousand) {
    // The expected numbers fit floor(u * 1000) + 1: 0.0 gives 1, 0.9999 gives 999 + 1 = 1000, and
    // 0.0015 gives 1 + 1 = 2. Plain rounding would turn the first into 0.
    for (const auto& [u, r] : {std::pair{0.0, "1"}, {0.9999, "1000"}, {0.0015, "2"}}) {
        ScriptedRandom random({u});
        const std::string text = AlertText(EventState(3), random);
        // Skips the two bytes of the line break and takes the digits plus three bytes, the UTF-8
        // length of the sign after them. Including that sign keeps an expected 1 from matching the
        // start of 1000.
        EXPECT_EQ(text.substr(text.find("\r\n") + 2, std::string(r).size() + 3),
                  std::string(r) + "號")
            << u;
    }
}

TEST(AlertText, UnknownColourLeavesItsNameOut) {
    // One scripted value is enough for both texts, since kind 6 draws nothing.
    ScriptedRandom random({kDraw357});
    EXPECT_EQ(AlertText(EventState(4, 3, 7), random),
              "突發狀況：4\r\n357號能量控制微變化，突然增加3顆色基因球。");
    EXPECT_EQ(AlertText(EventState(6, 3, -1, 0), random),
              "突發狀況：6\r\n色球受電子磁場干擾，產生質變反應，全轉變為紅色球。");
}

// The codes outside 0 to 6 include both limits of int16_t, so a lookup without a range check on
// either side would show up here.
TEST(ColourName, SevenNamesAndNothingElse) {
    const std::pair<int16_t, const char*> cases[] = {
        {0, "紅"}, {1, "藍"}, {2, "黃"}, {3, "綠"}, {4, "橙"}, {5, "青藍"}, {6, "紫"},
        {7, ""},   {-1, ""}, {32767, ""}, {-32768, ""}};
    for (const auto& [code, name] : cases) EXPECT_EQ(ColourName(code), name) << code;
}

TEST(FormAlert, FontFollowsTwipsPerPixelClientStaysFixed) {
    const std::pair<int32_t, int> cases[] = {{12, 8}, {15, 11}, {20, 14}};
    for (const auto& [tpp, points] : cases) {
        SCOPED_TRACE(tpp);
        const GameInProgress game = EventState(2);
        DisplayState display;
        display.TppX = tpp;
        display.TppY = tpp;
        ScriptedRandom random({kDraw357});
        Form_Alert window(game, display, random, SomeIcon());
        EXPECT_EQ(window.Lab_Alert->font().pointSize(), points);
        EXPECT_EQ(window.size(), QSize(240, 150));
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        EXPECT_EQ(window.minimumSize(), window.maximumSize());
        // The same rectangle that AlertPanelIsBlackUnderTheLabel checks for black in the picture.
        EXPECT_EQ(window.Lab_Alert->geometry(), QRect(7, 28, 226, 104));
    }
}

TEST(FormAlert, LoadWritesRedWrappedTextWithOneLineBreak) {
    const GameInProgress game = EventState(2);
    ScriptedRandom random({kDraw357});
    Form_Alert window(game, kDisplay, random, SomeIcon());
    const QString text = window.Lab_Alert->text();
    EXPECT_EQ(text, QString::fromUtf8("突發狀況：2\r\n357號波動條件微變化，突然增加12顆隨機色基因球。"));
    // One of each: the break is a single CR LF pair, and further lines come from word wrap.
    EXPECT_EQ(text.count(QStringLiteral("\n")), 1);
    EXPECT_EQ(text.count(QStringLiteral("\r")), 1);
    EXPECT_TRUE(window.Lab_Alert->wordWrap());
    EXPECT_EQ(window.Lab_Alert->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The label must not paint a background of its own, or it would cover the picture.
    EXPECT_FALSE(window.Lab_Alert->autoFillBackground());
    EXPECT_EQ(window.Lab_Alert->font().family(), QString::fromUtf8("細明體"));
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("警告"));
    EXPECT_FALSE(window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window.windowIcon().isNull());
}

TEST(FormAlert, UnknownKindStillOpensSizedAndEmpty) {
    // The nearest kinds on either side of the valid range 1 to 7.
    for (int16_t kind : {0, 8}) {
        const GameInProgress game = EventState(kind);
        ScriptedRandom random({kDraw357});
        Form_Alert window(game, kDisplay, random, SomeIcon());
        EXPECT_TRUE(window.Lab_Alert->text().isEmpty());
        EXPECT_EQ(window.size(), QSize(240, 150));
        EXPECT_FALSE(window.windowIcon().isNull());
        EXPECT_EQ(random.Drawn(), 0u);
    }
}

TEST(FormAlert, BackgroundPictureFillsTheClient) {
    const QImage picture = platform::LoadPicture("alert");
    // Stops here if the picture did not load, before its pixels are read.
    ASSERT_EQ(picture.size(), QSize(240, 150));
    const GameInProgress game = EventState(0);  // no text over the panel
    ScriptedRandom random;
    Form_Alert window(game, kDisplay, random, SomeIcon());
    const QImage shot = window.grab().toImage();
    // Two opposite corners show that the picture spans the client. The point 120,80 lies inside
    // the label, so it also shows that the label is transparent.
    for (const QPoint p : {QPoint(0, 0), QPoint(239, 149), QPoint(120, 80)})
        EXPECT_EQ(shot.pixelColor(p).rgb(), picture.pixelColor(p).rgb()) << p.x() << "," << p.y();
}

TEST(ShowAlert, ModalUntilClosedWithAFreshNumberEachTime) {
    const GameInProgress game = EventState(5);
    // The two draws give the ends of the range: 0.5 becomes 0 + 1 = 1, and 999.5 becomes 999 + 1 =
    // 1000.
    ScriptedRandom random({0.0005, 0.9995});
    QStringList shown;
    for (int i = 0; i < 2; ++i) {
        bool wasModal = false;
        bool escapeKeptItOpen = false;
        bool iconReleased = false;
        // Has to be set up before ShowAlert, which does not return until the window is closed; the
        // checks run in this callback meanwhile.
        test::ExpectWindow<Form_Alert> player([&](Form_Alert& window) {
            wasModal = window.isModal() && window.parentWidget() == nullptr;
            shown << window.Lab_Alert->text();
            // A QDialog closes on Escape by default, so the key is sent straight to the window to
            // show that this one stays.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&window, &escape);
            escapeKeptItOpen = window.isVisible();
            window.close();  // the close box, or Close of the system menu
            // Read after close() but inside the callback, while the window object still exists.
            iconReleased = window.windowIcon().isNull();
        });
        ShowAlert(game, kDisplay, random, SomeIcon());
        EXPECT_TRUE(wasModal);
        EXPECT_TRUE(escapeKeptItOpen);
        EXPECT_TRUE(iconReleased);
    }
    // Guards the two index accesses that follow.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains(QString::fromUtf8("\r\n1號")));
    EXPECT_TRUE(shown[1].contains(QString::fromUtf8("\r\n1000號")));
    EXPECT_EQ(random.Drawn(), 2u);
}

}  // namespace
}  // namespace vorla
