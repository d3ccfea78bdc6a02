/*
 * Wraps the system's file calls, reporting failure by return value and refusing empty paths.
 * BinaryFile::Open goes through OpenPlainFile, which lets only regular files pass; Read and Write
 * then hand the descriptor to ReadAll and WriteAll, which repeat until the whole size is moved or
 * the call fails. A BinaryFile owns one descriptor and closes it when destroyed or opened again.
 */
#include "platform/files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorla::platform {

bool Exists(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a link whose target is gone still exists here.
    return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

bool MakeDir(const std::string& path) { return !path.empty() && ::mkdir(path.c_str(), 0777) == 0; }

bool DeleteFile(const std::string& path) {
    // unlink refuses folders, so only a file can go.
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

BinaryFile::~BinaryFile() { Close(); }

int OpenPlainFile(const std::string& path, int flags, mode_t mode, struct stat* info) {
    if (path.empty()) return -1;
    // O_NONBLOCK: opening a pipe (or a device) returns at once instead of
    // waiting for its other end; the check below then refuses it.
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    struct stat status {};
    // Becomes -1 when fstat fails or the path is no regular file, so one test below covers these
    // refusals too.
    const int fileFlags = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) ? ::fcntl(fd, F_GETFL) : -1;
    if (fileFlags < 0 || ::fcntl(fd, F_SETFL, fileFlags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    if (info != nullptr) *info = status;
    return fd;
}

bool BinaryFile::Open(const std::string& path, Mode mode) {
    if (IsOpen()) Close();
    // O_CREAT without O_TRUNC: made when missing, never shortened.
    fd_ = OpenPlainFile(path, (mode == Mode::Read ? O_RDONLY : O_RDWR) | O_CREAT, 0666);
    return IsOpen();
}

BinaryFile::ReadResult BinaryFile::Read(void* data, size_t size) {
    return IsOpen() ? ReadAll(fd_, data, size) : ReadResult::Failed;
}

BinaryFile::ReadResult ReadAll(int fd, void* data, size_t size) {
    using ReadResult = BinaryFile::ReadResult;
    auto* out = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, out, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return ReadResult::Failed;
        }
        // Bytes read before the end stay in data: asked for 10 with 4 left, it fills 4 and returns
        // EndOfFile.
        if (n == 0) return ReadResult::EndOfFile;
        out += n;
        size -= static_cast<size_t>(n);
    }
    return ReadResult::Complete;
}

bool WriteAll(int fd, const void* data, size_t size) {
    const auto* in = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, in, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write that moves nothing could otherwise repeat forever.
        if (n == 0) return false;
        in += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool BinaryFile::Write(const void* data, size_t size) { return IsOpen() && WriteAll(fd_, data, size); }

bool BinaryFile::Close() {
    if (!IsOpen()) return false;
    const bool closed = ::close(fd_) == 0;
    // Cleared even when close reports an error, because the number may already belong to another
    // file.
    fd_ = -1;
    return closed;
}

}  // namespace vorla::platform
