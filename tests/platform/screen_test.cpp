// Twips per pixel from the screen's dots per inch.
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <limits>

namespace vorla::platform {
namespace {

TEST(TwipsFromDpiTest, RoundsToNearestHalfToEven) {
    struct Case {
        double dpi;
        int twips;
    };
    const Case cases[] = {
        {96, 15},  {120, 12}, {72, 20}, {144, 10},
        {192, 8},    // 7.5: to the even 8
        {576, 2},    // 2.5: to the even 2
        {1440.0 / 3.5, 4},  // 3.5: to the even 4
        {110, 13},   // 13.09
        {100, 14},   // 14.4
        {1440, 1},
        {2880, 1},   // 0.5 would be 0: a pixel takes at least one twip
        {10000, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(TwipsFromDpi(c.dpi), c.twips) << "dpi " << c.dpi;
}

TEST(TwipsFromDpiTest, NoUsableDpiGivesFifteen) {
    for (double dpi : {0.0, -96.0, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()})
        EXPECT_EQ(TwipsFromDpi(dpi), 15) << dpi;
}

TEST(ScreenTwipsPerPixelTest, FollowsThePrimaryScreen) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const TwipsPerPixel tpp = ScreenTwipsPerPixel();
    EXPECT_EQ(tpp.x, TwipsFromDpi(screen->logicalDotsPerInchX()));
    EXPECT_EQ(tpp.y, TwipsFromDpi(screen->logicalDotsPerInchY()));
    EXPECT_GE(tpp.x, 1);
    EXPECT_GE(tpp.y, 1);
}

}  // namespace
}  // namespace vorla::platform
