// Twips per pixel for the tests' main windows: 15, as at 96 dpi, whatever the
// screen the tests run on.
#pragma once

#include "platform/screen.h"

namespace vorla::test {

inline platform::TwipsPerPixel At96Dpi() { return {15, 15}; }

}  // namespace vorla::test
