// The screen's resolution reaches the game through the platform, as on a
// desktop set to 125 % or 150 %: the test program runs itself again on Qt's
// offscreen platform with a screen of that resolution (or with QT_FONT_DPI),
// set up as the game sets itself up, and the main window, the announcement
// and a dialog are made there as the game makes them, with the twips per
// pixel the screen gives.
#include <QCoreApplication>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

#include "alert/form_alert.h"
#include "display/display_fixture.h"
#include "platform/assets.h"
#include "shell/form_free_mode.h"

namespace vorla::test {
namespace {

struct Resolution {
    const char* how;
    int dpi;
    bool fontDpi;  // QT_FONT_DPI rather than the screen's own resolution
};

class ScreenResolution : public ::testing::TestWithParam<Resolution> {};

TEST_P(ScreenResolution, ReachesTheGameThroughThePlatform) {
    const Resolution r = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VORLA_EXPECTED_DPI", QString::number(r.dpi));
    env.insert("XDG_RUNTIME_DIR", dir.path());
    if (r.fontDpi) {
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QT_FONT_DPI", QString::number(r.dpi));
    } else {
        const QString config = dir.filePath("screen.json");
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1024,
            "height": 768, "logicalDpi": %1, "logicalBaseDpi": 96, "dpr": 1}]})")
                       .arg(r.dpi)
                       .toUtf8());
        file.close();
        env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
        env.remove("QT_FONT_DPI");
    }
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=ScreenResolutionChild.*", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenResolution,
                         ::testing::Values(Resolution{"screen", 96, false},
                                           Resolution{"screen", 120, false},
                                           Resolution{"screen", 144, false},
                                           Resolution{"QT_FONT_DPI", 120, true}),
                         [](const auto& info) {
                             return std::string(info.param.fontDpi ? "FontDpi" : "Screen") +
                                    std::to_string(info.param.dpi);
                         });

// What the game must show at each resolution: twips per pixel, the status
// figures' and the information box's points and pixels, and the client of
// the free-mode dialog (its design size in twips).
struct Expected {
    int dpi, tpp;
    int statusPoints, statusPixels;
    int infoPoints, infoPixels;
    QSize freeModeClient;
};
constexpr Expected kExpected[] = {
    {96, 15, 12, 16, 11, 15, {388, 261}},
    {120, 12, 9, 15, 8, 13, {485, 326}},
    {144, 10, 8, 16, 7, 14, {582, 392}},
};

// Run by the test above in a process of its own.
TEST(ScreenResolutionChild, DISABLED_TheGameFollowsTheScreen) {
    const char* wanted = std::getenv("VORLA_EXPECTED_DPI");
    ASSERT_NE(wanted, nullptr);
    const Expected* e = nullptr;
    for (const Expected& row : kExpected)
        if (row.dpi == std::atoi(wanted)) e = &row;
    ASSERT_NE(e, nullptr) << wanted;

    const QScreen* screen = QGuiApplication::primaryScreen();
    EXPECT_EQ(screen->devicePixelRatio(), 1.0) << "one screen pixel to a pixel of the game";
    EXPECT_EQ(screen->logicalDotsPerInchY(), e->dpi);

    // The main window as the program makes it, twips from the screen.
    GameState state;
    platform::ManualTicks ticks;
    FakePump pump(ticks);
    Form_Main form(state, ticks, pump);
    form.menuBar()->addMenu(QStringLiteral("遊戲選擇"));
    form.InitLayout();
    form.show();
    EXPECT_EQ(state.display.TppX, e->tpp);
    EXPECT_EQ(state.display.TppY, e->tpp);

    const QImage client = form.Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(client.size(), QSize(630, 530));
    EXPECT_TRUE(client == platform::LoadPicture("main").convertToFormat(QImage::Format_RGB32))
        << "the background one to one";

    for (const QLabel* figure : form.Lab_Show) {
        EXPECT_EQ(figure->font().pointSize(), e->statusPoints);
        EXPECT_EQ(QFontInfo(figure->font()).pixelSize(), e->statusPixels);
    }
    EXPECT_EQ(form.Lab_Info->font().pointSize(), e->infoPoints);
    EXPECT_EQ(QFontInfo(form.Lab_Info->font()).pixelSize(), e->infoPixels);

    // The announcement keeps its picture's client; its text follows the
    // twips per pixel as the information box does.
    state.game.EventType = 1;
    ScriptedRandom random;
    Form_Alert alert(state.game, state.display, random, QIcon());
    EXPECT_EQ(alert.grab().size(), QSize(240, 150));
    EXPECT_EQ(alert.Lab_Alert->font().pointSize(), e->infoPoints);

    // A dialog keeps its design size in twips.
    Form_FreeMode dialog(state.shell, state.records, QIcon());
    EXPECT_EQ(dialog.size(), e->freeModeClient);
}

}  // namespace
}  // namespace vorla::test
