#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorla::platform {

bool Exists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

bool MakeDir(const std::string& path) { return !path.empty() && ::mkdir(path.c_str(), 0777) == 0; }

bool DeleteFile(const std::string& path) {
    // unlink refuses folders, so only a file can go.
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

BinaryFile::~BinaryFile() { Close(); }

bool BinaryFile::Open(const std::string& path) {
    if (IsOpen()) Close();
    if (path.empty()) return false;
    // O_CREAT without O_TRUNC: made when missing, never shortened.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    file_ = ::fdopen(fd, "r+b");
    if (file_ == nullptr) {
        ::close(fd);
        return false;
    }
    lastOp_ = LastOp::None;
    return true;
}

bool BinaryFile::Switch(LastOp next) {
    // A stream opened for update must be flushed or positioned between a write
    // and a read that follows it (and the other way round).
    if (lastOp_ != LastOp::None && lastOp_ != next) {
        if (std::fseek(file_, 0, SEEK_CUR) != 0) return false;
    }
    lastOp_ = next;
    return true;
}

bool BinaryFile::Read(void* data, size_t size) {
    if (!IsOpen()) return false;
    if (size == 0) return true;
    if (!Switch(LastOp::Read)) return false;
    return std::fread(data, 1, size, file_) == size;
}

bool BinaryFile::Write(const void* data, size_t size) {
    if (!IsOpen()) return false;
    if (size == 0) return true;
    if (!Switch(LastOp::Write)) return false;
    return std::fwrite(data, 1, size, file_) == size;
}

bool BinaryFile::Close() {
    if (!IsOpen()) return false;
    const bool flushed = std::fflush(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    lastOp_ = LastOp::None;
    return flushed && closed;
}

}  // namespace vorla::platform
