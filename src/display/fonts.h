// The game's fonts and the faces that stand in for them on this system.
#pragma once

#include <QFont>

namespace vorla {

inline constexpr const char* kFontArialBlack = "Arial Black";
inline constexpr const char* kFontMingLiu = "細明體";
inline constexpr const char* kFontPMingLiu = "新細明體";

// Registers the stand-in faces once: a heavy sans face for "Arial Black" and
// a Ming face for "細明體" and "新細明體".
void InstallFontSubstitutes();

// A font of the family at a whole number of points.
QFont GameFont(const char* family, int points);

// floor(tppY * n / 15): the point size at the screen's twips per pixel of a
// font whose size is n points at 15 twips per pixel.
int ScaledPoints(int32_t tppY, int n);

}  // namespace vorla
