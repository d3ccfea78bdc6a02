/*
 * Arms a read error by storing one file's identity and a byte limit in globals, which the wrapped
 * read() consults until the ReadFault is destroyed. There is a single set of globals, so two
 * faults cannot be in force at once.
 */
#include "records/read_fault.h"

#include <atomic>
#include <cerrno>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

extern "C" ssize_t __real_read(int fd, void* buffer, size_t count);

namespace {

std::atomic<bool> active{false};
dev_t faultDevice = 0;
ino_t faultInode = 0;
off_t failFrom = 0;
std::atomic<int> refused{0};

bool IsTheFaultyFile(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && info.st_dev == faultDevice && info.st_ino == faultInode;
}

}  // namespace

extern "C" ssize_t __wrap_read(int fd, void* buffer, size_t count) {
    if (active.load() && IsTheFaultyFile(fd)) {
        // Seeking by zero only reports the position. With a limit of 53, a read of 160 bytes from
        // 0 is cut to 53, and the next one, at 53, gets EIO.
        const off_t at = ::lseek(fd, 0, SEEK_CUR);
        if (at >= failFrom) {
            ++refused;
            errno = EIO;
            return -1;
        }
        // Up to the bad place, and no further.
        if (static_cast<off_t>(at + count) > failFrom) count = static_cast<size_t>(failFrom - at);
    }
    return __real_read(fd, buffer, count);
}

namespace vorla::testing {

ReadFault::ReadFault(const std::string& path, long failFromByte) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return;
    faultDevice = info.st_dev;
    faultInode = info.st_ino;
    failFrom = failFromByte;
    refused = 0;
    active = true;
    armed_ = true;
}

ReadFault::~ReadFault() {
    if (armed_) active = false;
}

int ReadFault::failures() const { return refused.load(); }

}  // namespace vorla::testing
