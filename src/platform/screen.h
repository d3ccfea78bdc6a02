// The screen's twips per pixel (1440 twips to the inch).
#pragma once

namespace vorla::platform {

struct TwipsPerPixel {
    int x = 15;
    int y = 15;
};

// 1440 / dpi, rounded to the nearest integer, half to even; at least 1. A dpi
// that is not a positive number gives the usual 15.
int TwipsFromDpi(double logicalDpi);

// Of the primary screen, from its logical dots per inch; 15 and 15 when there
// is no screen.
TwipsPerPixel ScreenTwipsPerPixel();

}  // namespace vorla::platform
