// The main window: the board picture on the left; on the right the mode
// banner, the four status figures and the information box, all over a fixed
// background picture. Owns the drawing of the board.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <array>
#include <functional>

#include "platform/picture_box.h"
#include "platform/screen.h"
#include "platform/ticks.h"
#include "rules/intro_plans.h"
#include "shared/game_state.h"
#include "shared/random.h"

namespace vorla {

// What the main window is given by the program when it is made.
struct MainWindowServices {
    // Plays sound effect id with flags (nothing plays while it is empty).
    // Callers test SoundOn first.
    std::function<void(int16_t id, uint32_t flags)> playWave{};
    // The random source of the shuffled intro; without one its cells come on
    // in reading order.
    RandomSource* random = nullptr;
    // Where the screen's twips per pixel come from.
    std::function<platform::TwipsPerPixel()> twipsSource = platform::ScreenTwipsPerPixel;
};

class Form_Main : public QMainWindow {
    Q_OBJECT
public:
    Form_Main(GameState& state, platform::TickSource& ticks, platform::EventPump& pump,
              MainWindowServices services = {}, QWidget* parent = nullptr);

    // The client area below the menu bar: exactly 630 x 530 pixels.
    QWidget* Client() const { return client_; }

    // The picture of board background Pic_Bgd(index) (0 free mode, 1..6 the
    // levels). A background is decoded the first time a game or a level
    // asks for it, not while the window is made; then it stays.
    const QImage& BoardBackground(size_t index);

    // Window size, caption, the places of the board display's controls and the
    // start-up defaults of the shared state. Runs once, last in the start-up.
    void InitLayout();

    // One animation frame: the balls of the used area over the background,
    // then every growing or shrinking ball steps once. Shown at once.
    void DrawBoard();
    // Waits ms milliseconds while window events go on being handled.
    void Delay(const int16_t& ms);
    // Handles every pending window event, through the window's event pump.
    void DoEvents();

    // Paints the free-mode (0) or level-mode (1) banner into Pic_Mode.
    void DrawModeBanner(int16_t mode);
    // The four status figures: level (level mode only), score, groups, balls.
    void ShowStatus();
    // End of a game: empty figures; information box, board and banner hidden.
    void HideGameView();

    // The intro animations of a new deal: the balls of the used area come on
    // screen and grow to full size, each in its own pattern. PlayIntro runs
    // the one with this index (0..10); any other index plays nothing. Each
    // plays its plan (rules/intro_plans.h) through PlayIntroPlan.
    void PlayIntro(int16_t index);
    void PlayIntroPlan(const IntroPlan& plan);
    void IntroAll();
    void IntroRowsUp();
    void IntroRowsDown();
    void IntroColsRight();
    void IntroColsLeft();
    void IntroRandom();
    void IntroByColour();
    void IntroDiagUpRight();
    void IntroDiagUpLeft();
    void IntroDiagDownRight();
    void IntroDiagDownLeft();

    // Controls.
    platform::PictureBox* Pic_Show = nullptr;    // the visible board, takes clicks
    platform::PictureBox* Pic_Buffer = nullptr;  // off-screen board; its picture the background
    platform::PictureBox* Pic_Ball = nullptr;    // the sprite sheet
    platform::PictureBox* Pic_Mode = nullptr;    // the mode banner
    std::array<platform::PictureBox*, 7> Pic_Bgd{};  // board backgrounds: 0 free, 1..6 levels (BoardBackground)
    std::array<QLabel*, 4> Lab_Show{};  // level, score, removable groups, balls left
    QLabel* Lab_Info = nullptr;         // the level's target or the free-mode type

signals:
    // The window is asked to close (its close box, or close()); closing is
    // never refused.
    void QueryUnload();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    GameState& state_;
    platform::TickSource& ticks_;
    platform::EventPump& pump_;
    const MainWindowServices services_;
    QWidget* client_ = nullptr;
};

}  // namespace vorla
