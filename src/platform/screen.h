// The screen's twips per pixel (1440 twips to the inch).
#pragma once

namespace vorla::platform {

struct TwipsPerPixel {
    int x = 15;
    int y = 15;
};

// 1440 / dpi, rounded to the nearest integer, half to even.
int TwipsFromDpi(double logicalDpi);

// Of the primary screen, from its logical dots per inch.
TwipsPerPixel ScreenTwipsPerPixel();

}  // namespace vorla::platform
