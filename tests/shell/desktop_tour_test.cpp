// Not run with the other tests: the whole program on a real X desktop with a
// window manager, run by tools/screenshot under Xvfb and Openbox at 96 and
// 120 dpi. It opens every window of the game in turn, saves the screen with
// each one up, and checks what the window manager makes of each window
// (xprop): the main window can be minimised but neither maximised nor
// resized; a secondary window offers none of the three, stays above the main
// window, and neither minimising it nor minimising the main window hides it.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "alert/form_alert.h"
#include "platform/assets.h"
#include "platform/message_box.h"
#include "platform/random.h"
#include "records/form_table.h"
#include "shell/form_free_mode.h"
#include "shell/startup.h"
#include "support/modal_windows.h"

namespace vorla::test {
namespace {

void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Window events go on while it waits.
bool PumpUntil(const std::function<bool()>& done, int ms = 5000) {
    for (int waited = 0; waited < ms; waited += 20) {
        if (done()) return true;
        Wait(20);
    }
    return done();
}

// What xprop prints for these properties of the window.
QString Xprop(WId window, const QStringList& properties) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), QStringList{"-id", QString::number(window)} + properties);
    xprop.waitForFinished(5000);
    return QString::fromLocal8Bit(xprop.readAllStandardOutput());
}

// The atoms of _NET_WM_ALLOWED_ACTIONS, without their common prefix.
QStringList AllowedActions(WId window) {
    const QString line = Xprop(window, {"_NET_WM_ALLOWED_ACTIONS"});
    const qsizetype equals = line.indexOf('=');
    if (equals < 0) return {};
    QStringList actions;
    for (QString atom : line.mid(equals + 1).split(',', Qt::SkipEmptyParts))
        actions << atom.trimmed().remove(QStringLiteral("_NET_WM_ACTION_"));
    return actions;
}

// "Normal", "Iconic" or "Withdrawn" (WM_STATE, set by the window manager).
QString WmState(WId window) {
    const QString text = Xprop(window, {"WM_STATE"});
    const qsizetype at = text.indexOf(QStringLiteral("window state: "));
    return at < 0 ? QString() : text.mid(at + 14).section('\n', 0, 0).trimmed();
}

// The windows the window manager manages, bottom to top.
QStringList Stacking() {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {"-root", "_NET_CLIENT_LIST_STACKING"});
    xprop.waitForFinished(5000);
    const QString line = QString::fromLocal8Bit(xprop.readAllStandardOutput());
    QStringList ids;
    for (const QString& part : line.mid(line.indexOf('#') + 1).split(',', Qt::SkipEmptyParts))
        ids << QString::number(part.trimmed().toULongLong(nullptr, 16));
    return ids;
}

struct Tour {
    QTemporaryDir programDir, tempDir;
    QString shots = QString::fromLocal8Bit(qgetenv("VORLA_SHOTS"));
    int shotNumber = 0;
    GameState state;
    platform::SteadyTicks ticks;
    platform::QtEventPump pump;
    platform::TimeSeededRandom random{8};
    platform::AudioOutput output;
    BasWave wave{output};
    Form_Main form{state, ticks, pump,
                   {.playWave = [this](int16_t id, uint32_t flags) { wave.PlayWaveRes(id, flags); },
                    .random = &random}};
    ScoreTableMemory tableMemory;
    Music music{[this] { return platform::MakeMusicEngine(output); }};
    ShellEnvironment env;
    std::unique_ptr<MainShell> shell;

    Tour() {
        env.programDir = programDir.path().toStdString();
        env.tempPath = tempDir.path().toStdString() + "/";
        env.instanceName = "vorla2-tour-" + std::to_string(::getpid());
        env.endProgram = [](int) {};
        shell = std::make_unique<MainShell>(state, form, wave, music, random, env);
    }

    WId Main() const { return form.winId(); }

    void Shot(const QString& name) {
        Wait(300);  // the window manager has drawn its frames
        const QString file =
            QDir(shots).filePath(QStringLiteral("%1-%2.png").arg(++shotNumber, 2, 10, QChar('0')).arg(name));
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(file)) << file.toStdString();
        std::printf("saved %s\n", qPrintable(file));
    }

    // Opens a modal window with `open` (which returns once it has closed),
    // checks it once the window manager has it on screen, then closes it
    // with `close`.
    void Visit(const QString& name, const std::function<void()>& open,
               const std::function<void(QWidget*)>& close) {
        ExpectWindow<QWidget> window([&](QWidget& modal) {
            EXPECT_TRUE(PumpUntil([&] { return WmState(modal.winId()) == "Normal"; }))
                << name.toStdString() << " never mapped";
            CheckSecondary(name, &modal);
            close(&modal);
        });
        open();
    }

    void CheckSecondary(const QString& name, QWidget* window) {
        SCOPED_TRACE(name.toStdString());
        const WId id = window->winId();
        Shot(name);
        std::printf("%s: %s", qPrintable(name),
                    qPrintable(Xprop(id, {"_NET_WM_WINDOW_TYPE", "_NET_WM_ALLOWED_ACTIONS",
                                          "WM_TRANSIENT_FOR", "_NET_WM_STATE"})));
        const QStringList actions = AllowedActions(id);
        EXPECT_TRUE(actions.contains("CLOSE")) << actions.join(' ').toStdString();
        EXPECT_TRUE(actions.contains("MOVE")) << actions.join(' ').toStdString();
        for (const char* refused : {"MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE", "FULLSCREEN"})
            EXPECT_FALSE(actions.contains(refused)) << refused;
        EXPECT_TRUE(Xprop(id, {"WM_TRANSIENT_FOR"}).contains(QString::number(Main(), 16)))
            << "owned by the main window";

        // Above the main window, and there whatever is minimised.
        const auto above = [&] {
            const QStringList order = Stacking();
            return order.indexOf(QString::number(id)) > order.indexOf(QString::number(Main()));
        };
        EXPECT_TRUE(above());
        window->showMinimized();
        Wait(500);
        EXPECT_EQ(WmState(id), "Normal") << "minimising the window itself";
        form.showMinimized();
        Wait(500);
        EXPECT_EQ(WmState(id), "Normal") << "minimising the main window below it";
        EXPECT_EQ(WmState(Main()), "Normal") << "the main window stays while it is blocked";
        EXPECT_TRUE(above());
        EXPECT_TRUE(window->isVisible() && !window->isMinimized());
    }

    static void PressButton(QWidget* window, const QString& caption) {
        for (QPushButton* button : window->findChildren<QPushButton*>())
            if (button->text() == caption) return button->click();
        ADD_FAILURE() << "no button " << caption.toStdString();
        window->close();
    }

    // A left press on the centre of the cell.
    void PressCell(int x, int y) {
        const QPointF at(state.game.OrgX + x * state.display.CellW + 12,
                         state.game.OrgY + y * state.display.CellH + 12);
        QMouseEvent press(QEvent::MouseButtonPress, at, form.Pic_Show->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form.Pic_Show, &press);
    }
};

TEST(DesktopTour, DISABLED_EveryWindowUnderTheWindowManager) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run by tools/screenshot";
    Tour t;
    ASSERT_FALSE(t.shots.isEmpty()) << "set VORLA_SHOTS to the folder for the pictures";
    ASSERT_TRUE(QDir().mkpath(t.shots));
    ASSERT_TRUE(t.shell->Form_Load());
    t.form.show();
    ASSERT_TRUE(PumpUntil([&] { return WmState(t.Main()) == "Normal"; }));
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    std::printf("screen %.0f dpi, twips per pixel %d x %d\n", dpi, t.state.display.TppX,
                t.state.display.TppY);
    // The resolution set with Xft.dpi reaches the game as twips per pixel.
    const std::pair<int, int> twipsAt[] = {{96, 15}, {120, 12}, {144, 10}};
    const int set = qEnvironmentVariableIntValue("VORLA_SCREEN_DPI");
    for (const auto& [at, tpp] : twipsAt)
        if (at == set) {
            EXPECT_EQ(dpi, at);
            EXPECT_EQ(t.state.display.TppX, tpp);
            EXPECT_EQ(t.state.display.TppY, tpp);
        }

    // The main window before a game: its client shows the background one
    // to one on the screen.
    t.Shot("main");
    std::printf("main: %s", qPrintable(Xprop(t.Main(), {"_NET_WM_WINDOW_TYPE", "_NET_WM_ALLOWED_ACTIONS"})));
    const QStringList actions = AllowedActions(t.Main());
    EXPECT_TRUE(actions.contains("MINIMIZE")) << actions.join(' ').toStdString();
    for (const char* refused : {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"})
        EXPECT_FALSE(actions.contains(refused)) << refused;
    EXPECT_EQ(t.form.Client()->size(), QSize(630, 530));
    const QPoint client = t.form.Client()->mapToGlobal(QPoint(0, 0));
    const QImage onScreen = QGuiApplication::primaryScreen()
                                ->grabWindow(0, client.x(), client.y(), 630, 530)
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(onScreen == platform::LoadPicture("main").convertToFormat(QImage::Format_RGB32))
        << "the background is on the screen pixel for pixel";

    // Level mode: the first level dealt, and the board on screen.
    t.shell->Menus.Mem_LevelGame->trigger();
    t.Shot("main-level-game");

    // The sound menu with the music off: a check mark at 音效 alone.
    t.shell->Menus.Mem_Music->trigger();
    t.shell->Menus.Mem_Option->popup(t.form.mapToGlobal(
        t.form.menuBar()->actionGeometry(t.shell->Menus.Mem_Option->menuAction()).bottomLeft()));
    ASSERT_TRUE(PumpUntil([&] { return t.shell->Menus.Mem_Option->isVisible(); }));
    t.Shot("menu-sound");
    t.shell->Menus.Mem_Option->hide();
    t.shell->Menus.Mem_Music->trigger();

    t.Visit("level-table", [&] { t.shell->Menus.Mem_Rl->trigger(); },
            [](QWidget* w) { Tour::PressButton(w, QStringLiteral("確定")); });
    t.Visit("free-viewer", [&] { t.shell->Menus.Mem_Rf->trigger(); },
            [](QWidget* w) { Tour::PressButton(w, QStringLiteral("離開")); });
    t.Visit("help", [&] { t.shell->Menus.Mem_About->trigger(); },
            [](QWidget* w) { Tour::PressButton(w, QStringLiteral("確定")); });
    t.state.game.EventType = 4;
    t.state.game.EventNum = 12;
    t.state.game.EventImg = {2, 5};
    t.Visit("alert",
            [&] { ShowAlert(t.state.game, t.state.display, t.random, t.form.windowIcon(), &t.form); },
            [](QWidget* w) { w->close(); });

    // A free game of the largest board, played to its end: the message box,
    // then the score table in insert mode.
    t.Visit("free-mode", [&] { t.shell->Menus.Mem_FreeGame->trigger(); },
            [](QWidget* w) {
                auto* dialog = qobject_cast<Form_FreeMode*>(w);
                ASSERT_NE(dialog, nullptr);
                dialog->Opt_Width[16]->click();
                dialog->Opt_Height[16]->click();
                dialog->Opt_Img[4]->click();
                dialog->Cmd_OK->click();
            });
    t.Shot("main-free-game");
    // Two balls left, side by side: the next press ends the game.
    for (int x = 0; x <= t.state.game.MaxX; ++x)
        for (int y = 0; y <= t.state.game.MaxY; ++y) t.state.game.Board[x][y].Occupied = kFalse;
    t.state.game.Board[0][t.state.game.MaxY] = BoardCell{kTrue, 0, 0, 4, 1};
    t.state.game.Board[1][t.state.game.MaxY] = BoardCell{kTrue, 0, 0, 4, 1};
    t.state.game.BallNum = 2;
    t.state.game.GroupNum = 1;
    t.form.DrawBoard();
    t.Visit("message-box", [&] { t.PressCell(0, t.state.game.MaxY); }, [](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->button(QMessageBox::Ok)->text(), QStringLiteral("確定"));
        box->button(QMessageBox::Ok)->click();
    });

    t.state.records.NewRecord = true;
    t.state.records.TableKind = 0;
    t.state.game.Score = 4321;
    t.state.records.RecordFile = t.tempDir.filePath("tour.HST").toStdString();
    t.Visit("score-table-insert",
            [&] {
                ShowScoreTable(t.state.records, t.state.game, t.state.shell, t.tableMemory,
                               t.form.windowIcon(), &t.form);
            },
            [](QWidget* w) { Tour::PressButton(w, QStringLiteral("確定")); });
}

}  // namespace
}  // namespace vorla::test
