#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "shared/rounding.h"

namespace vorla::platform {

void UseWholeScreenPixels() {
    // Floor: 1.25 and 1.5 (120 and 144 dpi) stay 1, and Qt reports the
    // resolution the scale leaves over as the logical dots per inch.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Floor);
}

int TwipsFromDpi(double logicalDpi) {
    constexpr int kDefault = 15;  // 96 dots per inch
    if (!std::isfinite(logicalDpi) || logicalDpi <= 0.0) return kDefault;
    const double exact = 1440.0 / logicalDpi;
    const double whole = NearestHalfEven(exact);
    // A pixel is never less than one twip, nor larger than an inch.
    if (whole < 1.0) return 1;
    if (whole > 1440.0) return 1440;
    return static_cast<int>(whole);
}

TwipsPerPixel ScreenTwipsPerPixel() {
    TwipsPerPixel tpp;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return tpp;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return tpp;
    tpp.x = TwipsFromDpi(screen->logicalDotsPerInchX());
    tpp.y = TwipsFromDpi(screen->logicalDotsPerInchY());
    return tpp;
}

int ScaledPoints(int32_t tpp, int n) {
    return static_cast<int>(std::floor(static_cast<double>(tpp * n) / 15.0));
}

}  // namespace vorla::platform
