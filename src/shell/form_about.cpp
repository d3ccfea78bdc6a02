/*
 * Builds the help window and its text. The constructor lays out a label and two buttons in twips,
 * connects the buttons and calls Form_Load last, which fills in the icon, the text and the web
 * button's caption. One button hands the page address to the stored opener, the other accepts the
 * dialog and so ends the modal loop in ShowAbout.
 */
#include "shell/form_about.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "platform/fonts.h"
#include "platform/system.h"
#include "shared/constants.h"

namespace vorla {

namespace {

// The client, 312 x 241 pixels at 15 twips per pixel.
constexpr int kClientWidth = 4680;
constexpr int kClientHeight = 3615;

QPushButton* Button(const char* caption, int left, int top, int width,
                    const platform::TwipsScale& twips, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setGeometry(twips.Rect(left, top, width, 375));
    // Qt makes push buttons in a dialog auto-default; with both settings off, Enter is not passed
    // to this button as the dialog's default.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

}  // namespace

std::string VersionLine(const std::string& product, int major, int minor, int revision) {
    return "版本：" + product + " v" + std::to_string(major) + "." + std::to_string(revision) +
           std::to_string(minor);
}

std::string HelpText() {
    const std::string lines[] = {
        "本遊戲規則很簡單，只要點選有兩顆或兩顆以上相連的相同顏色球即可消除此相連群組球而獲取得分。",
        "",
        "有兩種模式供選擇",
        "自由模式：可以任選型式來練習及記錄。",
        "闖關模式：以通過各關卡所設定的條件為主。",
        "",
        "得高分的要訣為單次所消除的球越多，單次得分也就越多。",
        "",
        "",
        VersionLine(kProductName, kVersionMajor, kVersionMinor, kVersionRevision),
        std::string("製作者：") + kMakerName,
    };
    std::string text;
    for (const std::string& line : lines) {
        // The address tells the first line from the rest, so the loop must take each line by
        // reference; with a copy the text would begin with a line break.
        if (&line != &lines[0]) text += kLineBreak;
        text += line;
    }
    return text;
}

Form_About::Form_About(const QIcon& mainIcon, WebPageOpener openPage, QWidget* parent)
    : platform::GameDialog(parent),
      mainIcon_(mainIcon),
      openPage_(openPage ? std::move(openPage) : WebPageOpener(platform::OpenWebPage)) {
    setWindowTitle(QString::fromUtf8("說明"));
    const platform::TwipsScale& twips = Twips();
    setFixedSize(twips.X(kClientWidth), twips.Y(kClientHeight));

    Lab_About = new QLabel(this);
    Lab_About->setGeometry(twips.Rect(120, 120, 4335, 2775));
    Lab_About->setAutoFillBackground(true);
    Lab_About->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Lab_About->setWordWrap(true);
    // Plain text keeps Qt from guessing at markup, so the line breaks and characters show as
    // written.
    Lab_About->setTextFormat(Qt::PlainText);
    Lab_About->setFont(platform::GameFont(platform::kFontMingLiu, 9.75));

    // The caption stays empty until Form_Load sets it.
    Cmd_Url = Button("", 120, 3120, 2655, twips, this);
    Command_Quit = Button("確定", 3480, 3120, 975, twips, this);
    setTabOrder(Cmd_Url, Command_Quit);
    Cmd_Url->setFocus();

    connect(Cmd_Url, &QPushButton::clicked, this, &Form_About::Cmd_Url_Click);
    connect(Command_Quit, &QPushButton::clicked, this, &Form_About::Command_Quit_Click);

    Form_Load();
}

void Form_About::Form_Load() {
    setWindowIcon(mainIcon_);
    Lab_About->setText(QString::fromStdString(HelpText()));
    Cmd_Url->setText(QString::fromUtf8("參觀網站並獲得最新訊息"));
}

void Form_About::Cmd_Url_Click() {
    // A page that does not open is not reported; the window stays as it was.
    (void)openPage_(kWebPage);
}

void Form_About::Command_Quit_Click() { accept(); }

void ShowAbout(const QIcon& icon, QWidget* parent) {
    // The empty opener makes the constructor fall back on platform::OpenWebPage.
    Form_About window(icon, {}, parent);
    window.CentreOnScreen();
    window.exec();
}

}  // namespace vorla
