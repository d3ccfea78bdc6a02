/*
 * Turns the current sudden event into a sentence and shows it in a small modal window. ShowAlert
 * builds the window on the stack; the constructor prepares the background and the label, then runs
 * Form_Load and SetupAlert, which sizes the window and fetches the sentence from AlertText. The
 * text is therefore complete before the window appears, and the game state is only read.
 */
#include "alert/form_alert.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QScreen>

#include "platform/assets.h"
#include "platform/fonts.h"
#include "platform/screen.h"
#include "rules/colour_name.h"
#include "shared/constants.h"

namespace vorla {

namespace {

constexpr int kClientWidth = 240;   // the size of the background picture
constexpr int kClientHeight = 150;

}  // namespace

std::string AlertText(const GameInProgress& game, RandomSource& random) {
    const int kind = game.EventType;
    // Leaving here keeps an unknown kind from drawing a random number or reading EventImg.
    if (kind < 1 || kind > 7) return {};

    std::string body;
    std::string r;
    // The draw is limited to the kinds whose sentence uses it, because each extra draw would shift
    // the random sequence for later users.
    if (kind >= 2 && kind <= 5) r = std::to_string(random.Range(1000, 1));
    const std::string n = std::to_string(game.EventNum);
    const std::string c0 = ColourName(game.EventImg[0]);
    const std::string c1 = ColourName(game.EventImg[1]);
    switch (kind) {
    case 1: body = "第1001類反應產生變化，所有花色球基因突變。"; break;
    case 2: body = r + "號波動條件微變化，突然增加" + n + "顆隨機色基因球。"; break;
    case 3: body = r + "號分配控制失誤，突然減少" + n + "顆隨機色基因球。"; break;
    case 4: body = r + "號能量控制微變化，突然增加" + n + "顆" + c0 + "色基因球。"; break;
    case 5: body = r + "號環境控制微變化，突然減少" + n + "顆" + c0 + "色基因球。"; break;
    case 6: body = c0 + "色球受電子磁場干擾，產生質變反應，全轉變為" + c1 + "色球。"; break;
    case 7: body = "微分離作業程序失控，基因球迅速繁殖填滿所有空洞。"; break;
    }
    // With kind 3, a drawn 512 and EventNum 4, the head line ends in 3 and the body starts with
    // 512 and names 4 balls.
    return "突發狀況：" + std::to_string(kind) + kLineBreak + body;
}

Form_Alert::Form_Alert(const GameInProgress& game, const DisplayState& display,
                       RandomSource& random, const QIcon& mainIcon, QWidget* parent)
    : platform::GameDialog(parent),
      game_(game),
      display_(display),
      random_(random),
      mainIcon_(mainIcon) {
    setWindowTitle(QStringLiteral("警告"));

    // The metal frame and its black panel, at the top left of the client.
    const QImage background = platform::LoadPicture("alert");
    // Without the picture the window keeps its default background and still shows the text.
    if (!background.isNull()) {
        QPalette palette = this->palette();
        palette.setBrush(QPalette::Window, QBrush(QPixmap::fromImage(background)));
        setPalette(palette);
        setAutoFillBackground(true);
    }

    // Red text straight on the picture.
    Lab_Alert = new QLabel(this);
    Lab_Alert->setAutoFillBackground(false);
    QPalette palette = Lab_Alert->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Lab_Alert->setPalette(palette);
    Lab_Alert->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Lab_Alert->setWordWrap(true);
    Lab_Alert->setTextFormat(Qt::PlainText);

    // Must come last, since SetupAlert uses Lab_Alert without checking it.
    Form_Load();
}

void Form_Alert::Form_Load() { SetupAlert(); }

void Form_Alert::SetupAlert() {
    // The client is the size of the picture at any twips per pixel; Qt
    // measures the client in pixels, without border and caption.
    setFixedSize(kClientWidth, kClientHeight);
    setWindowIcon(mainIcon_);

    // Leaves 7 pixels free on each side (7 + 226 = 233 of 240) and 18 below (28 + 104 = 132 of
    // 150).
    Lab_Alert->setGeometry(7, 28, 226, 104);
    Lab_Alert->setFont(
        platform::GameFont(platform::kFontMingLiu, platform::ScaledPoints(display_.TppY, 11)));
    // Running SetupAlert again would draw a new number for kinds 2 to 5 and so change the
    // sentence.
    Lab_Alert->setText(QString::fromStdString(AlertText(game_, random_)));
}

void ShowAlert(const GameInProgress& game, const DisplayState& display, RandomSource& random,
               const QIcon& icon, QWidget* owner) {
    // The window holds references to the game, display and random source; exec blocks until it
    // closes, so they outlive it.
    Form_Alert window(game, display, random, icon, owner);
    window.CentreOnScreen();
    window.exec();
}

}  // namespace vorla
