#include "platform/system.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QString>
#include <QSocketNotifier>
#include <QUrl>
#include <QPointer>
#include <QWidget>
#include <csignal>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace vorla::platform {

namespace {

// The running program's own file, from the kernel.
std::string SelfExe() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return {};
        if (static_cast<size_t>(n) < buffer.size()) return std::string(buffer.data(), n);
        buffer.resize(buffer.size() * 2);
    }
}

std::string WithoutLastPart(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool IsFolder(const char* path) {
    struct stat info {};
    return path != nullptr && *path != '\0' && ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// The lock file: in the user's runtime folder when there is one, which only
// the user can write; else in the shared temporary folder, under a name that
// carries the user's id, so another user's lock file never stands in its way.
std::string LockPath(const std::string& name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (IsFolder(runtime)) {
        std::string folder(runtime);
        if (folder.back() != '/') folder.push_back('/');
        return folder + name + ".lock";
    }
    return TempPath() + name + "-" + std::to_string(::geteuid()) + ".lock";
}

enum class Lock { Taken, HeldByAnother, Unavailable };

// Takes the lock on an open file or folder; closes it unless taken.
Lock TakeLock(int fd) {
    if (fd < 0) return Lock::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Lock::Taken;
    const int error = errno;
    ::close(fd);
    // Held by another copy; any other failure of flock says nothing of one.
    return error == EWOULDBLOCK ? Lock::HeldByAnother : Lock::Unavailable;
}

}  // namespace

std::string ProgramDir() {
    std::string dir = WithoutLastPart(SelfExe());
    if (dir.empty() && QCoreApplication::instance() != nullptr)
        dir = QCoreApplication::applicationDirPath().toStdString();
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

std::string TempPath() {
    // QDir::tempPath() is $TMPDIR when it is set, else /tmp, without the
    // trailing separator; it is empty when $TMPDIR names no folder, and then
    // the system's own temporary folder stands in.
    std::string path = QDir::tempPath().toStdString();
    if (path.empty()) path = "/tmp";
    if (path.empty() || path.back() != '/') path.push_back('/');
    return path;
}

SingleInstance::SingleInstance(std::string name) : name_(std::move(name)) {
    // The name is one file name inside the lock folder.
    for (char& c : name_)
        if (c == '/') c = '_';
    if (name_.empty()) name_.push_back('_');
}

SingleInstance::~SingleInstance() { Release(); }

void SingleInstance::Release() {
    // Closing a file releases its lock.
    if (fileFd_ >= 0) ::close(fileFd_);
    if (folderFd_ >= 0) ::close(folderFd_);
    fileFd_ = folderFd_ = -1;
}

bool SingleInstance::Acquire(const std::string& scoreFolder) {
    if (fileFd_ < 0) {
        // O_NOFOLLOW: a link planted under the lock's name is not followed.
        // A lock file that cannot be had (someone else's file, a planted link
        // or folder, a read-only folder) leaves it to the score folder's lock.
        const std::string path = LockPath(name_);
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        switch (TakeLock(fd)) {
        case Lock::Taken: fileFd_ = fd; break;
        case Lock::HeldByAnother: Release(); return false;
        case Lock::Unavailable: break;
        }
    }
    if (folderFd_ < 0 && !scoreFolder.empty()) {
        // Reading a folder is all its lock needs.
        const int fd = ::open(scoreFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        switch (TakeLock(fd)) {
        case Lock::Taken: folderFd_ = fd; break;
        case Lock::HeldByAnother: Release(); return false;
        case Lock::Unavailable: break;
        }
    }
    // With neither lock to be had, nothing says another copy runs: this one
    // goes on rather than refusing to start at all.
    return true;
}

bool OpenWebPage(const std::string& url) {
    const QUrl address(QString::fromStdString(url));
    if (!address.isValid() || address.isEmpty()) return false;
    return QDesktopServices::openUrl(address);
}

namespace {

// What the exit hook reaches. The C library calls an exit hook with no
// argument at all, as the system calls a signal handler, so the hook can
// only find the watch that is on through this one global. The hook is
// registered with the first watch and does nothing while no watch is on.
struct ExitHook {
    bool registered = false;
    std::function<void()>* handler = nullptr;  // of the watch that is on
};
ExitHook exitHook;

void RunLossHandlerAtExit() {
    if (exitHook.handler == nullptr) return;
    std::function<void()> handler = std::move(*exitHook.handler);
    exitHook.handler = nullptr;
    if (handler) handler();
}

}  // namespace

class WindowLossWatch::Filter final : public QAbstractNativeEventFilter {
public:
    Filter(QWidget& window, std::function<void()> handler)
        : window_(&window), handler_(std::move(handler)) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || message == nullptr || window_ == nullptr) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) != XCB_DESTROY_NOTIFY) return false;
        const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        // The window as it is now: one that Qt itself made anew has another id.
        const WId id = window_->internalWinId();
        if (id == 0 || destroyed->window != static_cast<xcb_window_t>(id)) return false;
        if (handler_) handler_();
        return false;
    }

    std::function<void()>& handler() { return handler_; }

private:
    QPointer<QWidget> window_;
    std::function<void()> handler_;
};

WindowLossWatch::WindowLossWatch(QWidget& window, std::function<void()> handler)
    : filter_(std::make_unique<Filter>(window, std::move(handler))) {
    QCoreApplication::instance()->installNativeEventFilter(filter_.get());
    if (!exitHook.registered) exitHook.registered = std::atexit(RunLossHandlerAtExit) == 0;
    if (exitHook.registered) exitHook.handler = &filter_->handler();
}

WindowLossWatch::~WindowLossWatch() {
    if (exitHook.handler == &filter_->handler()) exitHook.handler = nullptr;
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(filter_.get());
}

namespace {

// The signal handler gets nothing but the signal's number, so the pipe it
// writes to is a global; its read end wakes the event loop. Made once, by the
// first OnTerminationRequest.
int terminationPipe[2] = {-1, -1};

void WriteTerminationByte(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(terminationPipe[1], &byte, 1);
}

}  // namespace

void OnTerminationRequest(std::function<void()> handler) {
    if (terminationPipe[0] >= 0) return;
    if (::pipe2(terminationPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read,
                                         QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [handler = std::move(handler)] {
                         char bytes[16];
                         while (::read(terminationPipe[0], bytes, sizeof bytes) > 0) {
                         }
                         if (handler) handler();
                     });
    struct sigaction action {};
    action.sa_handler = WriteTerminationByte;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

}  // namespace vorla::platform
