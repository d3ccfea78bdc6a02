#include "platform/system.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QString>
#include <QSocketNotifier>
#include <QUrl>
#include <csignal>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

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

// The folder of the lock file: the user's runtime folder when there is one,
// else the temporary folder.
std::string LockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder = IsFolder(runtime) ? std::string(runtime) : TempPath();
    if (folder.empty() || folder.back() != '/') folder.push_back('/');
    return folder;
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

SingleInstance::~SingleInstance() {
    if (fd_ >= 0) ::close(fd_);  // closing the file releases the lock
}

bool SingleInstance::Acquire() {
    if (fd_ >= 0) return true;
    const std::string path = LockFolder() + name_ + ".lock";
    // O_NOFOLLOW: a link planted under the lock's name is not followed.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        // No lock file can be had (someone else's file, a planted link, a
        // read-only folder): nothing says another copy runs, so this one goes
        // on rather than refusing to start at all.
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        return true;
    }
    const int error = errno;
    ::close(fd);
    // Held by another copy; any other failure of flock says nothing of one.
    return error != EWOULDBLOCK;
}

bool OpenWebPage(const std::string& url) {
    const QUrl address(QString::fromStdString(url));
    if (!address.isValid() || address.isEmpty()) return false;
    return QDesktopServices::openUrl(address);
}

namespace {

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
