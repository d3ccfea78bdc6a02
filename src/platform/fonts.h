// The game's typefaces: the Windows faces the windows name, the faces that
// stand in for them on this system, and how their text is drawn.
#pragma once

#include <QFont>
#include <thread>

namespace vorla::platform {

inline constexpr const char* kFontArialBlack = "Arial Black";  // the status figures
inline constexpr const char* kFontArial = "Arial";             // the score table's rows
inline constexpr const char* kFontMingLiu = "細明體";
inline constexpr const char* kFontPMingLiu = "新細明體";       // every window's own face

// The size in points of every window's own face: its menus, captions,
// buttons, frames, lists and message boxes.
inline constexpr double kWindowFontPoints = 9;

// Once at start-up: the stand-in faces (Lato Black for "Arial Black", Lato
// for "Arial", AR PL UMing TW for "細明體" and "新細明體") and "新細明體" 9
// points as the face of every window.
void InstallGameFonts();

// A font of the family at this size in points, drawn as the game draws all
// its text: without smoothing, so that every stroke stands in its full colour
// (the Ming face then comes from its own bitmaps at the small sizes).
QFont GameFont(const char* family, double points);

// Reads the system's font configuration and its caches (fontconfig) on a
// thread of its own, while the start-up goes on with what needs no text; the
// first font the game asks for then finds them read. Wait() returns once
// they are read (and so does the destructor).
class FontConfigurationReader {
public:
    FontConfigurationReader();
    ~FontConfigurationReader();
    FontConfigurationReader(const FontConfigurationReader&) = delete;
    FontConfigurationReader& operator=(const FontConfigurationReader&) = delete;

    void Wait();

private:
    std::thread thread_;
};

}  // namespace vorla::platform
