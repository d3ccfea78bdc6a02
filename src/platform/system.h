// The program's place in the system: its folder, the temporary folder, the
// single-copy rule and the user's web browser.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace vorla::platform {

// The folder of the running program, without a trailing separator (unless it
// is the root folder).
std::string ProgramDir();

// The system's temporary folder, ending in the separator.
std::string TempPath();

// Holds the locks that keep a second copy of the program from running while
// this one runs. Two places are locked:
//  - a lock file in the user's runtime folder (in the temporary folder when
//    there is none, under a name of the user's own), one copy per user;
//  - the score folder itself, so that two copies never share one score
//    folder, whoever started them. Any copy that can use the folder can
//    take this lock: a folder cannot be made unopenable the way a lock file
//    left by another user can.
// A place that cannot be locked at all (a folder or someone else's file where
// the lock file should be, no score folder) says nothing of another copy; only
// a lock another copy holds does. The system releases the locks when the
// process ends, so a crashed copy leaves nothing stuck.
class SingleInstance {
public:
    explicit SingleInstance(std::string name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when no other copy holds either lock: the locks that could be
    // taken are now held (a call again later takes what it could not before,
    // such as a score folder made since). False when another copy runs; this
    // one then holds nothing.
    bool Acquire(const std::string& scoreFolder = std::string());

private:
    void Release();

    std::string name_;
    int fileFd_ = -1;
    int folderFd_ = -1;
};

// Opens the page in the user's browser; false when nothing could open it.
bool OpenWebPage(const std::string& url);

// Losing the main window from outside ends the program as closing it does.
// While the watch lives, `handler` (which closes the window, and with it the
// program) runs when
//  - another program destroys the window (an X client calling
//    XDestroyWindow on it, as `xdotool windowclose` does), which Qt passes
//    over in silence and which would leave the program running without a
//    window;
//  - the display goes away: Qt's X11 platform then calls exit() itself, and
//    the handler runs from that exit, before the process ends.
// One watch at a time.
class WindowLossWatch {
public:
    WindowLossWatch(QWidget& window, std::function<void()> handler);
    ~WindowLossWatch();
    WindowLossWatch(const WindowLossWatch&) = delete;
    WindowLossWatch& operator=(const WindowLossWatch&) = delete;

private:
    class Filter;
    std::unique_ptr<Filter> filter_;
};

// When the system asks the program to end (SIGTERM, SIGINT, SIGHUP: a
// logout, a shutdown, Ctrl+C), `handler` runs on the window's thread from the
// event loop, as a close of the main window would. Installed once.
void OnTerminationRequest(std::function<void()> handler);

}  // namespace vorla::platform
