/*
 * Builds the main window, lays out its controls and draws the board. The constructor makes the
 * controls with provisional fonts; InitLayout then reads the twips per pixel, places the controls
 * and fills start-up values of the shared state. A frame is composed in Pic_Buffer from the
 * sprites in Pic_Ball and copied to Pic_Show in one piece. DrawBoard needs the cell size from
 * InitLayout, and it advances the balls as well as showing them, so each call is one animation
 * step.
 */
#include "display/form_main.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLayout>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <utility>

#include "display/delay.h"
#include "platform/assets.h"
#include "platform/fonts.h"
#include "platform/secondary_window.h"
#include "rules/ball_step.h"
#include "rules/helpers.h"

namespace vorla {

using platform::GameFont;
using platform::kFontArialBlack;
using platform::kFontMingLiu;
using platform::ScaledPoints;

namespace {

constexpr int kClientWidth = 630;
constexpr int kClientHeight = 530;
const QColor kTextYellow(255, 255, 0);

// The box starts hidden and serves as a source of pixels; its Qt parent deletes it.
platform::PictureBox* HiddenPicture(QWidget* parent, const QImage& picture) {
    auto* box = new platform::PictureBox(parent);
    box->setAutoSize(true);
    box->setPicture(picture);
    box->hide();
    return box;
}

// A null back leaves the label unfilled, so the window's background picture shows through behind
// the text.
void PaintText(QLabel* label, const QColor& text, const QColor* back) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, text);
    if (back) {
        palette.setColor(QPalette::Window, *back);
        label->setAutoFillBackground(true);
    } else {
        label->setAutoFillBackground(false);
        label->setAttribute(Qt::WA_TranslucentBackground);
    }
    label->setPalette(palette);
}

}  // namespace

Form_Main::Form_Main(GameState& state, platform::TickSource& ticks,
                     platform::EventPump& pump, MainWindowServices services, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                              Qt::MSWindowsFixedSizeDialogHint),
      state_(state),
      ticks_(ticks),
      pump_(pump),
      services_(std::move(services)) {
    client_ = new QWidget(this);
    client_->setFixedSize(kClientWidth, kClientHeight);
    const QImage background = platform::LoadPicture("main");
    if (!background.isNull()) {
        QPalette palette = client_->palette();
        palette.setBrush(QPalette::Window, QBrush(QPixmap::fromImage(background)));
        client_->setPalette(palette);
        client_->setAutoFillBackground(true);
    }
    setCentralWidget(client_);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // The window's icon is the program's, which the start-up gives every
    // window (SetUpApplication).

    Pic_Show = new platform::PictureBox(client_);
    Pic_Show->setBackColor(Qt::black);
    Pic_Buffer = new platform::PictureBox(client_);
    Pic_Buffer->setBackColor(Qt::black);
    Pic_Buffer->hide();
    Pic_Ball = HiddenPicture(client_, platform::LoadPicture("sprites"));
    Pic_Mode = new platform::PictureBox(client_);
    Pic_Mode->setBackColor(Qt::black);
    for (auto*& box : Pic_Bgd) box = HiddenPicture(client_, QImage());

    for (auto*& label : Lab_Show) {
        label = new QLabel(client_);
        label->setAlignment(Qt::AlignCenter);
        PaintText(label, kTextYellow, nullptr);
        // Provisional size: InitLayout sets it again once the twips per pixel are known.
        label->setFont(GameFont(kFontArialBlack, 12));
    }
    Lab_Info = new QLabel(client_);
    Lab_Info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Lab_Info->setWordWrap(true);
    const QColor black(0, 0, 0);
    PaintText(Lab_Info, kTextYellow, &black);
    Lab_Info->setFont(GameFont(kFontMingLiu, 9.75));
}

// A null picture marks a background not loaded yet, so one that fails to load is tried again at
// the next call. An index above 6 makes at() throw std::out_of_range.
const QImage& Form_Main::BoardBackground(size_t index) {
    platform::PictureBox* box = Pic_Bgd.at(index);
    if (box->picture().isNull()) box->setPicture(platform::LoadPicture("board" + std::to_string(index)));
    return box->picture();
}

void Form_Main::InitLayout() {
    const platform::TwipsPerPixel tpp =
        services_.twipsSource ? services_.twipsSource() : platform::TwipsPerPixel{};
    // Must come before the fonts below, whose sizes are computed from TppY.
    state_.display.TppX = tpp.x;
    state_.display.TppY = tpp.y;

    // The client area is fixed at 630 x 530 pixels whatever the display;
    // the window around it takes the size of border, caption and menu bar.
    client_->setFixedSize(kClientWidth, kClientHeight);
    adjustSize();
    setWindowTitle("Vorla 2");

    Pic_Show->setGeometry(10, 30, 480, 480);
    Pic_Show->setEnabled(false);
    Pic_Show->hide();

    Pic_Buffer->resize(Pic_Show->size());

    Pic_Mode->setGeometry(518, 30, 81, 24);
    Pic_Mode->hide();

    state_.shell.GameMode = -1;

    for (size_t i = 0; i < Lab_Show.size(); ++i) {
        Lab_Show[i]->setGeometry(498, 85 + 55 * static_cast<int>(i), 120, 22);
        Lab_Show[i]->setText("");
        Lab_Show[i]->setFont(GameFont(kFontArialBlack, ScaledPoints(state_.display.TppY, 12)));
    }

    Lab_Info->setGeometry(501, 312, 114, 90);
    Lab_Info->hide();
    Lab_Info->setFont(GameFont(kFontMingLiu, ScaledPoints(state_.display.TppY, 11)));

    state_.display.BoardMaxX = static_cast<int32_t>(state_.game.Board.size()) - 1;
    state_.display.BoardMaxY = static_cast<int32_t>(state_.game.Board[0].size()) - 1;
    // The 480-pixel board holds 20 cells of 24 pixels each way.
    state_.display.CellW = 24;
    state_.display.CellH = 24;
    state_.game.IntroType = 0;

    // Fills both halves in one pass: 1 to 6 at indices 0 to 5 and again at 6 to 11. With the 7 at
    // index 12 the bag has 13 entries, where 7 occurs once and the others twice.
    for (int16_t i = 0; i < 6; ++i) {
        state_.game.EventBag[i] = static_cast<int16_t>(i + 1);
        state_.game.EventBag[i + 6] = static_cast<int16_t>(i + 1);
    }
    state_.game.EventBag[12] = 7;

    state_.records.NewRecord = false;
    state_.shell.ChkRecord = false;
    state_.shell.FreeMaxX = 3;
    state_.shell.FreeMaxY = 3;
    state_.shell.FreeImgNum = 3;
    state_.records.PlayerName = "Player";

    // Centred on the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The frame is measured, not the client, so caption and borders count. In an area 1920
        // wide starting at 0, a frame 640 wide goes to x = 640.
        const QSize outer = frameGeometry().size();
        move(area.x() + (area.width() - outer.width()) / 2,
             area.y() + (area.height() - outer.height()) / 2);
    }
}

void Form_Main::DrawBoard() {
    using platform::BitBlt;
    using platform::RasterOp;
    // Without this, balls of the last frame would remain where they have since shrunk or gone.
    Pic_Buffer->clear();
    // The pixels of both pictures are fetched once for the whole frame.
    const platform::PixelView buffer = Pic_Buffer->pixels();
    const platform::ConstPixelView sheet = Pic_Ball->constPixels();
    GameInProgress& game = state_.game;
    const int32_t w = state_.display.CellW;
    const int32_t h = state_.display.CellH;
    const Area area = UsedArea(game);
    for (int32_t x = 0; x < area.cols; ++x) {
        for (int32_t y = 0; y < area.rows; ++y) {
            const BoardCell& cell = game.Board[x][y];
            if (cell.Occupied != kTrue) continue;
            // With OrgX 0 and cells of 24 pixels, column 3 starts at 72. In the sheet Stage picks
            // the column and Colour the row: Stage 2 with Colour 3 is taken from (48, 72), its
            // mask from (48, 168).
            const int32_t left = game.OrgX + x * w;
            const int32_t top = game.OrgY + y * h;
            // The mask (row 7) cuts the ball's shape out, the ball fills it.
            platform::BitBltMasked(buffer, left, top, w, h, sheet, cell.Stage * w, 7 * h,
                                   cell.Stage * w, cell.Colour * h);
        }
    }
    // Each ball was drawn at the size it had when the frame began.
    StepBalls(game);
    // One copy of the finished frame keeps half-drawn boards off the screen.
    BitBlt(Pic_Show->image(), 0, 0, Pic_Show->width(), Pic_Show->height(), Pic_Buffer->image(),
           0, 0, RasterOp::SrcCopy);
    Pic_Show->refresh();
}

// The vorla:: is needed, since plain Delay would find this member. Event handlers can run during
// the wait, so state read before it may have changed afterwards.
void Form_Main::Delay(const int16_t& ms) { vorla::Delay(ms, ticks_, pump_); }

void Form_Main::DoEvents() { pump_.DoEvents(); }

void Form_Main::DrawModeBanner(int16_t mode) {
    Pic_Mode->clear();
    if (mode == 0 || mode == 1) {
        // The banners lie below the mask row of the sheet, which ends at 7 * 24 + 24 = 192; each
        // is 24 pixels high, so the second starts at 216.
        const int sourceTop = mode == 0 ? 192 : 216;
        platform::BitBlt(*Pic_Mode, 0, 0, Pic_Mode->width(), Pic_Mode->height(), *Pic_Ball, 0,
                         sourceTop, platform::RasterOp::SrcCopy);
    }
    Pic_Mode->refresh();
}

void Form_Main::ShowStatus() {
    // The figures only read the state.
    const GameInProgress& game = state_.game;
    const bool levelMode = state_.shell.GameMode == 1;
    Lab_Show[0]->setText(levelMode ? QString::number(game.Level) : QString());
    Lab_Show[1]->setText(QString::number(game.Score));
    Lab_Show[2]->setText(QString::number(game.GroupNum));
    Lab_Show[3]->setText(QString::number(game.BallNum));
}

void Form_Main::HideGameView() {
    for (QLabel* label : Lab_Show) label->setText("");
    Lab_Info->hide();
    // isHidden reads the box's own flag. isVisible is also false while the whole window is hidden,
    // and testing that would skip the hide and let the box reappear with the window.
    if (!Pic_Show->isHidden()) Pic_Show->hide();
    if (!Pic_Mode->isHidden()) Pic_Mode->hide();
}

void Form_Main::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A modal window that went with this one comes back with it.
    if ((event->type() == QEvent::WindowStateChange && !isMinimized()) ||
        (event->type() == QEvent::ActivationChange && isActiveWindow()))
        platform::BringBackModalWindow();
}

// The event is accepted before the signal goes out, so directly connected receivers run with the
// closing already settled.
void Form_Main::closeEvent(QCloseEvent* event) {
    event->accept();
    emit QueryUnload();
}

}  // namespace vorla
