#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <optional>

#include "display/display_fixture.h"
#include "platform/assets.h"
#include "platform/files.h"
#include "platform/random.h"
#include "shell/startup.h"
#include "support/scoped_env.h"
#include "support/twips.h"
#include "support/wait_for.h"

namespace vorla::test {
namespace {


std::string UniqueInstanceName() {
    static std::atomic<int> n{0};
    return "vorla2-test-" + std::to_string(::getpid()) + "-" + std::to_string(n++);
}

void WriteBytes(const std::string& path, size_t size, char byte) {
    std::ofstream(path, std::ios::binary) << std::string(size, byte);
}

// The shell over a program folder and a temporary folder of its own.
struct ShellFixture {
    QTemporaryDir programDir;
    QTemporaryDir tempDir;
    GameState state;
    platform::ManualTicks ticks;
    FakePump pump{ticks};
    platform::AudioOutput output;
    BasWave wave{output};
    ScriptedRandom random;
    Form_Main form{state, ticks, pump,
                   {.playWave = [this](int16_t id, uint32_t flags) { wave.PlayWaveRes(id, flags); },
                    .random = &random,
                    .twipsSource = At96Dpi}};
    QStringList messages;
    Music music{[this] { return platform::MakeMusicEngine(output); }, [this](const QString& text) { messages << text; }};
    int seeded = 0;
    std::vector<int> endedWith;
    ShellEnvironment env;

    ShellFixture() {
        env.programDir = programDir.path().toStdString();
        env.tempPath = tempDir.path().toStdString() + "/";
        env.instanceName = UniqueInstanceName();
        env.seedRandom = [this] { ++seeded; };
        env.endProgram = [this](int status) { endedWith.push_back(status); };
    }
    std::string TempFile() const { return env.tempPath + "tempxxxx.mid"; }
    std::string RecordPath() const { return env.programDir + "/RECORD"; }
};

TEST(RecordDirFor, JoinsWithoutADoubledSeparator) {
    EXPECT_EQ(RecordDirFor("/opt/vorla"), "/opt/vorla/RECORD");
    EXPECT_EQ(RecordDirFor("/"), "/RECORD");
    EXPECT_EQ(RecordDirFor("/home/me/games/"), "/home/me/games/RECORD");
}

TEST(Startup, WithAWaveDeviceSoundAndMusicAreOnAndTheTemporaryTuneIsGone) {
    ShellFixture f;
    MainShell shell(f.state, f.form, f.wave, f.music, f.random, f.env);
    ASSERT_TRUE(shell.Form_Load());

    EXPECT_TRUE(f.state.shell.HasWave);
    EXPECT_TRUE(f.state.shell.SoundOn);
    EXPECT_TRUE(shell.Menus.Mem_Sound->isChecked());
    EXPECT_TRUE(shell.Menus.Mem_Music->isChecked());
    EXPECT_TRUE(shell.Menus.Mem_Option->isEnabled());
    EXPECT_TRUE(f.music.TimerEnabled());
    EXPECT_EQ(f.music.Timer_PlayMidi.interval(), 50);
    EXPECT_TRUE(f.messages.isEmpty()) << f.messages.join("; ").toStdString();
    EXPECT_EQ(f.state.shell.TempDir, f.env.tempPath);
    EXPECT_EQ(f.state.shell.MidiPath, f.TempFile());
    EXPECT_FALSE(platform::Exists(f.TempFile()));
    EXPECT_EQ(f.state.shell.RecordDir, f.RecordPath());
    EXPECT_TRUE(QFileInfo(QString::fromStdString(f.RecordPath())).isDir());
    EXPECT_EQ(f.seeded, 1);
    EXPECT_EQ(f.state.shell.GameMode, -1) << "the layout ran last";
    EXPECT_EQ(f.form.windowTitle(), "Vorla 2");
}

TEST(Startup, WithoutAWaveDeviceTheSoundMenuIsOffAndNothingIsWritten) {
    ScopedEnv driver("SDL_AUDIODRIVER", "nosuchdriver");
    ShellFixture f;
    MainShell shell(f.state, f.form, f.wave, f.music, f.random, f.env);
    ASSERT_TRUE(shell.Form_Load());

    EXPECT_FALSE(f.state.shell.HasWave);
    EXPECT_FALSE(f.state.shell.SoundOn);
    EXPECT_FALSE(shell.Menus.Mem_Option->isEnabled());
    EXPECT_FALSE(shell.Menus.Mem_Sound->isChecked());
    EXPECT_FALSE(shell.Menus.Mem_Music->isChecked());
    EXPECT_FALSE(f.music.TimerEnabled());
    EXPECT_TRUE(f.state.shell.MidiPath.empty());
    EXPECT_TRUE(QDir(f.tempDir.path()).isEmpty());
    EXPECT_TRUE(f.messages.isEmpty());

    // The shutdown deletes nothing: a file of that name is not the game's.
    WriteBytes(f.TempFile(), 10, 'x');
    shell.Form_QueryUnload();
    EXPECT_TRUE(platform::Exists(f.TempFile()));
    EXPECT_EQ(f.endedWith, std::vector<int>{0});
}

TEST(Startup, ATuneLeftByAnEarlierRunIsWrittenOverAndDeleted) {
    ShellFixture f;
    WriteBytes(f.TempFile(), 200000, '\x7f');
    MainShell shell(f.state, f.form, f.wave, f.music, f.random, f.env);
    ASSERT_TRUE(shell.Form_Load());
    EXPECT_FALSE(platform::Exists(f.TempFile()));
    EXPECT_TRUE(f.messages.isEmpty()) << "the tune loaded";
    EXPECT_TRUE(shell.Menus.Mem_Music->isChecked());
}

TEST(Startup, AnExistingScoreFolderOrFileOfThatNameIsLeftAsItIs) {
    {
        ShellFixture f;
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(f.RecordPath())));
        WriteBytes(f.RecordPath() + "/LEVEL.HST", 160, ' ');
        MainShell shell(f.state, f.form, f.wave, f.music, f.random, f.env);
        ASSERT_TRUE(shell.Form_Load());
        EXPECT_EQ(QFileInfo(QString::fromStdString(f.RecordPath() + "/LEVEL.HST")).size(), 160);
    }
    {
        ShellFixture f;
        WriteBytes(f.RecordPath(), 3, 'r');
        MainShell shell(f.state, f.form, f.wave, f.music, f.random, f.env);
        ASSERT_TRUE(shell.Form_Load());
        const QFileInfo record(QString::fromStdString(f.RecordPath()));
        EXPECT_TRUE(record.isFile());
        EXPECT_EQ(record.size(), 3);
        EXPECT_EQ(f.state.shell.RecordDir, f.RecordPath());
    }
}

TEST(Startup, ASecondCopyEndsAtOnceAndTouchesNothing) {
    ShellFixture first;
    MainShell shell1(first.state, first.form, first.wave, first.music, first.random, first.env);
    ASSERT_TRUE(shell1.Form_Load());

    ShellFixture second;
    second.env.instanceName = first.env.instanceName;
    second.state.shell.GameMode = 5;
    MainShell shell2(second.state, second.form, second.wave, second.music, second.random, second.env);
    EXPECT_FALSE(shell2.Form_Load());
    EXPECT_TRUE(second.state.shell.RecordDir.empty());
    EXPECT_FALSE(second.state.shell.HasWave);
    EXPECT_EQ(second.state.shell.GameMode, 5) << "no layout";
    EXPECT_EQ(second.seeded, 0);
    EXPECT_FALSE(platform::Exists(second.RecordPath()));
    EXPECT_TRUE(first.music.TimerEnabled()) << "the first copy is not disturbed";
}

// The lock file made unopenable (here a folder stands where it should be;
// another user's file of mode 600 does the same): a second copy with the same
// score folder still ends at once. Only where no lock at all can be had, the
// score folder being a plain file too, does a copy start anyway.
TEST(Startup, ALockMadeUnopenableStillKeepsASecondCopyOut) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.path().toStdString());
    ShellFixture first;
    ASSERT_TRUE(QDir(runtime.path()).mkdir(QString::fromStdString(first.env.instanceName + ".lock")));
    MainShell shell1(first.state, first.form, first.wave, first.music, first.random, first.env);
    ASSERT_TRUE(shell1.Form_Load());

    ShellFixture second;
    second.env.instanceName = first.env.instanceName;
    second.env.programDir = first.env.programDir;
    MainShell shell2(second.state, second.form, second.wave, second.music, second.random, second.env);
    EXPECT_FALSE(shell2.Form_Load());
    EXPECT_EQ(second.seeded, 0);

    ShellFixture noLocks;
    noLocks.env.instanceName = first.env.instanceName;
    WriteBytes(noLocks.RecordPath(), 3, 'r');
    MainShell shell3(noLocks.state, noLocks.form, noLocks.wave, noLocks.music, noLocks.random, noLocks.env);
    EXPECT_TRUE(shell3.Form_Load());
}

TEST(Shutdown, ClosesMusicDeletesTheTuneReleasesPicturesAndEnds) {
    ShellFixture f;
    MainShell shell(f.state, f.form, f.wave, f.music, f.random, f.env);
    ASSERT_TRUE(shell.Form_Load());
    f.form.Pic_Buffer->setPicture(f.form.BoardBackground(0));
    WriteBytes(f.TempFile(), 10, 'x');  // as a failed write of the tune leaves it

    f.form.close();  // the close box
    EXPECT_EQ(f.endedWith, std::vector<int>{0});
    EXPECT_FALSE(f.music.TimerEnabled());
    EXPECT_FALSE(platform::Exists(f.TempFile()));
    EXPECT_TRUE(f.form.Pic_Buffer->picture().isNull());
    QImage black(f.form.Pic_Show->size(), QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_EQ(f.form.Pic_Show->image(), black);
}

// The menus and the board stay on the window after its shell has gone; none
// of them, nor the close box, reaches that shell any more.
TEST(Shutdown, AShellThatIsGoneHearsNeitherItsMenusNorTheBoardNorTheCloseBox) {
    ShellFixture f;
    MainMenus menus;
    {
        MainShell shell(f.state, f.form, f.wave, f.music, f.random, f.env);
        ASSERT_TRUE(shell.Form_Load());
        menus = shell.Menus;
        f.state.shell.GameMode = 1;
    }
    const bool soundOn = f.state.shell.SoundOn;
    menus.Mem_Sound->trigger();
    EXPECT_EQ(f.state.shell.SoundOn, soundOn);
    EXPECT_NE(menus.Mem_Sound->isChecked(), soundOn) << "the item itself still toggles";
    menus.Mem_LevelGame->trigger();
    EXPECT_EQ(f.state.game.Level, 0) << "no level was dealt";
    emit f.form.Pic_Show->mouseDown(1, 0, 100.0f, 100.0f);
    EXPECT_EQ(f.state.game.Busy, 0);
    menus.Mem_Exit->trigger();
    f.form.close();
    EXPECT_TRUE(f.endedWith.empty());
}

// Closing the window in the middle of a removal's shrink frames ends the
// program there: none of the animation runs afterwards.
void CloseDuringAnimation(const std::string& programDir, const std::string& tempPath) {
    GameState state;
    platform::SteadyTicks ticks;
    platform::QtEventPump pump;
    platform::AudioOutput output;
    BasWave wave(output);
    platform::TimeSeededRandom random;
    Form_Main form(state, ticks, pump,
                   {.playWave = [&wave](int16_t id, uint32_t flags) { wave.PlayWaveRes(id, flags); },
                    .random = &random});
    Music music([&output] { return platform::MakeMusicEngine(output); });
    ShellEnvironment env;  // the real end of the program
    env.programDir = programDir;
    env.tempPath = tempPath;
    env.instanceName = UniqueInstanceName();
    MainShell shell(state, form, wave, music, random, env);
    if (!shell.Form_Load()) std::exit(3);
    form.show();
    state.game.MaxX = state.game.MaxY = 9;
    for (int x = 0; x <= 9; ++x)
        for (int y = 0; y <= 9; ++y) state.game.Board[x][y] = BoardCell{kTrue, 0, 2, 4, 1};
    QTimer::singleShot(100, &form, &QWidget::close);
    for (int frame = 0; frame < 5; ++frame) {
        form.DrawBoard();
        form.Delay(75);
        std::fprintf(stderr, "frame %d done\n", frame);
    }
    std::fprintf(stderr, "animation went on\n");
    std::exit(2);
}

TEST(ShutdownDeathTest, ClosingDuringAnAnimationEndsTheProgramAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir programDir, tempDir;
    const std::string temp = tempDir.path().toStdString() + "/";
    EXPECT_EXIT(CloseDuringAnimation(programDir.path().toStdString(), temp),
                ::testing::ExitedWithCode(0),
                ::testing::AllOf(::testing::HasSubstr("frame 0 done"),
                                 ::testing::Not(::testing::HasSubstr("frame 4 done")),
                                 ::testing::Not(::testing::HasSubstr("animation went on"))));
    EXPECT_TRUE(QDir(tempDir.path()).isEmpty()) << "no temporary tune left behind";
}

#ifdef VORLA2_BINARY
// Whether the process handles SIGTERM itself (its caught-signals mask).
bool CatchesSigterm(qint64 pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1u;
    return false;
}

// The real program in a folder of its own, so that its score folder (RECORD
// beside it, locked while it runs) is its own too.
struct ProgramCopy {
    QTemporaryDir dir;
    QString path;
    ProgramCopy() : path(dir.path() + "/vorla2") {
        if (::link(VORLA2_BINARY, path.toLocal8Bit().constData()) != 0) QFile::copy(VORLA2_BINARY, path);
    }
    bool ok() const { return QFileInfo(path).isExecutable(); }
};

// The real program: a second start ends at once with status 0 and leaves the
// first running; the first leaves no temporary tune behind, and ends cleanly
// when the system asks it to.
TEST(Program, ASecondStartEndsAtOnceAndSilently) {
    ProgramCopy program;
    ASSERT_TRUE(program.ok());
    QTemporaryDir tempDir, runtimeDir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("SDL_AUDIODRIVER", "dummy");
    env.insert("TMPDIR", tempDir.path());
    env.insert("XDG_RUNTIME_DIR", runtimeDir.path());

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program.path, {});
    ASSERT_TRUE(first.waitForStarted(5000));
    // The first copy has finished its start-up (it holds its lock, and the
    // tune is loaded) once it listens for the system's request to end.
    ASSERT_TRUE(WaitFor([&] { return CatchesSigterm(first.processId()); }, 20000))
        << first.readAllStandardError().toStdString();
    ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program.path, {});
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_FALSE(QFile::exists(tempDir.path() + "/tempxxxx.mid"));

    // A request from the system to end (a logout) closes the game as its
    // close box does.
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(5000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

// An X server of the test's own; Xvfb picks a free display number itself.
class PrivateDisplay {
public:
    PrivateDisplay() {
        xvfb_.setProgram("Xvfb");
        xvfb_.setArguments({"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"});
        xvfb_.setStandardErrorFile(QProcess::nullDevice());
        xvfb_.start();
        if (!xvfb_.waitForStarted(5000)) return;
        QByteArray number;
        while (!number.contains('\n') && xvfb_.waitForReadyRead(20000)) number += xvfb_.readAllStandardOutput();
        if (number.trimmed().isEmpty()) return;
        name_ = ":" + QString::fromLatin1(number.trimmed());
    }
    ~PrivateDisplay() { Stop(); }
    void Stop() {
        if (xvfb_.state() == QProcess::NotRunning) return;
        xvfb_.terminate();  // it closes every connection and removes its lock
        if (!xvfb_.waitForFinished(5000)) {
            xvfb_.kill();
            xvfb_.waitForFinished(5000);
        }
    }
    const QString& name() const { return name_; }

private:
    QProcess xvfb_;
    QString name_;
};

bool HaveTool(const char* name) { return !QStandardPaths::findExecutable(name).isEmpty(); }

// The real game on a display of its own, with a temporary tune left for the
// shutdown to delete: files may grow to 100 bytes at most, so the tune cannot
// be written whole, the music stays off and the part that was written stays
// until the shutdown (as when the temporary folder fills up).
class GameOnDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(HaveTool("Xvfb") && HaveTool("xdotool")) << "tools/deps.sh installs xvfb and xdotool";
        display_.emplace();
        ASSERT_FALSE(display_->name().isEmpty()) << "Xvfb did not start";
        ASSERT_TRUE(program_.ok());
        ASSERT_TRUE(Start()) << "the game's window never showed";
        ASSERT_TRUE(QFile::exists(Tune())) << "a part of the tune stays until the shutdown";
    }

    QString Tune() const { return tempDir_.path() + "/tempxxxx.mid"; }

    // A program run against the display, with its output.
    QByteArray RunOnDisplay(const QString& tool, const QStringList& arguments, int* exitCode = nullptr) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_->name());
        process.setProcessEnvironment(env);
        process.start(tool, arguments);
        process.waitForFinished(10000);
        if (exitCode != nullptr) *exitCode = process.exitCode();
        return process.readAllStandardOutput();
    }

    // Waits for the end; false when the game still runs (it is then killed).
    bool Ended() {
        if (game_.waitForFinished(20000)) return true;
        game_.kill();
        game_.waitForFinished(5000);
        return false;
    }

    std::optional<PrivateDisplay> display_;
    ProgramCopy program_;
    QTemporaryDir tempDir_, runtimeDir_;
    QProcess game_;
    QString windowId_;

private:
    // Starts the game and waits until its window is shown.
    bool Start() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", display_->name());
        env.insert("SDL_AUDIODRIVER", "dummy");
        env.insert("TMPDIR", tempDir_.path());
        env.insert("XDG_RUNTIME_DIR", runtimeDir_.path());
        game_.setProcessEnvironment(env);
        game_.setChildProcessModifier([] {
            const rlimit small{100, 100};
            ::setrlimit(RLIMIT_FSIZE, &small);
            ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
        });
        game_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        game_.start(program_.path, {});
        if (!game_.waitForStarted(5000)) return false;
        return WaitFor(
            [this] {
                windowId_ = QString::fromLatin1(RunOnDisplay("xdotool", {"search", "--onlyvisible", "--pid",
                                                                         QString::number(game_.processId())}))
                                .trimmed();
                return !windowId_.isEmpty() && !windowId_.contains('\n');
            },
            30000);
    }
};

// Another program destroys the main window (xdotool windowclose, an
// XDestroyWindow from another client): the game ends as its close box would
// end it, with its shutdown, which deletes the temporary tune.
TEST_F(GameOnDisplay, AWindowDestroyedFromOutsideEndsTheGame) {
    int closed = -1;
    RunOnDisplay("xdotool", {"windowclose", windowId_}, &closed);
    ASSERT_EQ(closed, 0);
    ASSERT_TRUE(Ended()) << "the game ran on without its window";
    EXPECT_EQ(game_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game_.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(Tune())) << "the temporary tune was left";
}

// The display goes away under the game (the X server ends): Qt's X11
// platform ends the program itself, and the game's shutdown runs first, so
// the temporary tune is deleted and the game ends with its own status 0.
TEST_F(GameOnDisplay, LosingTheDisplayEndsTheGameAsClosingDoes) {
    display_->Stop();
    ASSERT_TRUE(Ended()) << "the game ran on without its display";
    EXPECT_EQ(game_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game_.exitCode(), 0) << "ended without the game's shutdown";
    EXPECT_FALSE(QFile::exists(Tune())) << "the temporary tune was left";
}
#endif

}  // namespace
}  // namespace vorla::test
