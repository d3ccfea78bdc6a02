// Twips per pixel from the screen's dots per inch, and what follows from
// them: font sizes and the pixels of design measures.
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

TEST(ScaledPointsTest, RoundsTheScaledSizeDown) {
    struct Case {
        int tpp, n, points;
    };
    const Case cases[] = {
        {15, 12, 12}, {15, 11, 11},  // 96 dpi: as designed
        {12, 12, 9},  {12, 11, 8},   // 120 dpi: 9.6 and 8.8
        {10, 12, 8},  {10, 11, 7},   // 144 dpi
        {20, 12, 16}, {20, 11, 14},  // 72 dpi: 14.67
    };
    for (const Case& c : cases) EXPECT_EQ(ScaledPoints(c.tpp, c.n), c.points) << c.tpp << " " << c.n;
}

TEST(TwipsScaleTest, DesignTwipsToNearestPixelsByEachDirection) {
    const TwipsScale at96;
    EXPECT_EQ(at96.Rect(120, 480, 5535, 975), QRect(8, 32, 369, 65));
    const TwipsScale wide(TwipsPerPixel{12, 10});
    EXPECT_EQ(wide.X(5820), 485);
    EXPECT_EQ(wide.Y(3915), 392);  // 391.5, to the nearest up
    EXPECT_EQ(wide.X(90), 8);      // 7.5
    EXPECT_EQ(wide.X(84), 7);      // 7.0
    EXPECT_EQ(wide.Rect(3480, 2880, 1455, 255), QRect(290, 288, 121, 26));
}

}  // namespace
}  // namespace vorla::platform
