// The help window: the rules in brief, the two modes, a hint for a high
// score, the version and the maker, and a button to the game's web page.
#pragma once

#include "platform/game_dialog.h"

#include <QDialog>
#include <QIcon>
#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace vorla {

// The program's version record.
inline constexpr const char* kProductName = "Vorla";
inline constexpr int kVersionMajor = 2;
inline constexpr int kVersionMinor = 1;
inline constexpr int kVersionRevision = 0;

// Settings of this build: who made it and where its web page is.
inline constexpr const char* kMakerName = "Vorla 2 開發小組";
inline constexpr const char* kWebPage = "https://vorla.example.org/";

// "版本：" + product + " v" + major + "." + revision + minor: the revision
// stands before the minor number, so 2.1.0 reads v2.01.
std::string VersionLine(const std::string& product, int major, int minor, int revision);

// The help text: eleven lines joined by "\r\n", nothing after the last.
std::string HelpText();

// Opens a web page in the user's browser; false when nothing opened it.
using WebPageOpener = std::function<bool(const std::string&)>;

class Form_About : public platform::GameDialog {
    Q_OBJECT

public:
    // Builds the window and loads it. `openPage` opens the web page (the
    // user's browser unless a test gives another).
    explicit Form_About(const QIcon& mainIcon, WebPageOpener openPage = {},
                        QWidget* parent = nullptr);

    // Opens the game's web page; the window stays open, whatever the result.
    void Cmd_Url_Click();
    // Closes the window.
    void Command_Quit_Click();

    QLabel* Lab_About = nullptr;
    QPushButton* Cmd_Url = nullptr;
    QPushButton* Command_Quit = nullptr;

private:
    void Form_Load();

    QIcon mainIcon_;
    WebPageOpener openPage_;
};

// Shows the help window modally, centred on the screen; returns once it has
// closed.
void ShowAbout(const QIcon& icon, QWidget* parent = nullptr);

}  // namespace vorla
