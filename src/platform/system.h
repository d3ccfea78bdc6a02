// The program's place in the system: its folder, the temporary folder, the
// single-copy rule and the user's web browser.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vorla::platform {

// The folder of the running program, without a trailing separator (unless it
// is the root folder).
std::string ProgramDir();

// The system's temporary folder, ending in the separator.
std::string TempPath();

// Holds a lock while another copy of the program must not run. The lock lives
// in the runtime or temporary folder and is released by the system when the
// process ends, so a crashed copy leaves nothing stuck.
class SingleInstance {
public:
    explicit SingleInstance(std::string name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this is the only copy (the lock is now held).
    bool Acquire();

private:
    std::string name_;
    int fd_ = -1;
};

// Opens the page in the user's browser; false when nothing could open it.
bool OpenWebPage(const std::string& url);

// When the system asks the program to end (SIGTERM, SIGINT, SIGHUP: a
// logout, a shutdown, Ctrl+C), `handler` runs on the window's thread from the
// event loop, as a close of the main window would. Installed once.
void OnTerminationRequest(std::function<void()> handler);

}  // namespace vorla::platform
