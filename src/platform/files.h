// Files and folders: existence, folders, deleting, and binary files read and
// written a block at a time from the current position.
#pragma once

#include <cstddef>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace vorla::platform {

// The native path separator.
inline constexpr char kSeparator = '/';

// A file, a folder or a link of that name (a link counts even when it leads
// nowhere: the name is taken).
bool Exists(const std::string& path);
bool MakeDir(const std::string& path);     // true when the folder was made
bool DeleteFile(const std::string& path);  // true when the file was deleted

// Opens path as a plain file: flags is O_RDONLY, O_WRONLY or O_RDWR, with
// O_CREAT when a missing file may be made (with the permissions mode). A link
// at the path is not followed, not even to make its target, and a pipe, a
// folder or a device there is refused without waiting on it. The descriptor
// (blocking, closed on exec; the caller closes it), or -1. When info is
// given, it receives the open file's status.
int OpenPlainFile(const std::string& path, int flags, mode_t mode = 0, struct stat* info = nullptr);

// Writes exactly size bytes to the open file fd, going on after an
// interrupted or partial write; false when the system refuses a write or
// takes no byte.
bool WriteAll(int fd, const void* data, size_t size);

// A plain file opened for binary reading (and writing), created when missing
// and never truncated; the position starts at byte 0. Reads and writes may
// follow one another in any order on the same open file.
//
// Only a plain file is ever opened: a link at the path is not followed, and a
// pipe, a folder or a device there is refused without waiting on it, so such a
// name fails as a file that cannot be read or written does.
class BinaryFile {
public:
    enum class Mode { Read, ReadWrite };
    enum class ReadResult {
        Complete,   // every byte asked for
        EndOfFile,  // the file ended first; the bytes before its end are filled in
        Failed,     // a read error; what came before it is filled in
    };

    BinaryFile() = default;
    ~BinaryFile();
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    // Read mode opens a file that can be read but not written.
    bool Open(const std::string& path, Mode mode = Mode::ReadWrite);
    bool IsOpen() const { return fd_ >= 0; }
    // Reads size bytes at the current position.
    ReadResult Read(void* data, size_t size);
    // Writes exactly size bytes at the current position.
    bool Write(const void* data, size_t size);
    // Closes the file; false when the system reports that what was written
    // could not be kept (or no file was open).
    bool Close();

private:
    int fd_ = -1;
};

// Reads size bytes from the open file fd, going on after an interrupted or
// partial read.
BinaryFile::ReadResult ReadAll(int fd, void* data, size_t size);

}  // namespace vorla::platform
