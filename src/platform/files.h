// Files and folders: existence, folders, deleting, and binary files read and
// written a block at a time from the current position.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace vorla::platform {

// The native path separator.
inline constexpr char kSeparator = '/';

bool Exists(const std::string& path);      // a file or a folder of that name
bool MakeDir(const std::string& path);     // true when the folder was made
bool DeleteFile(const std::string& path);  // true when the file was deleted

// A file opened for binary reading and writing, created when missing and never
// truncated; the position starts at byte 0. Reads and writes may follow one
// another in any order on the same open file.
class BinaryFile {
public:
    BinaryFile() = default;
    ~BinaryFile();
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    bool Open(const std::string& path);
    bool IsOpen() const { return file_ != nullptr; }
    // Read exactly size bytes at the current position. A short read fills what
    // it got and returns false.
    bool Read(void* data, size_t size);
    // Write exactly size bytes at the current position.
    bool Write(const void* data, size_t size);
    // Flush and close; false when the data could not be written out (or no
    // file was open).
    bool Close();

private:
    enum class LastOp { None, Read, Write };
    bool Switch(LastOp next);

    std::FILE* file_ = nullptr;
    LastOp lastOp_ = LastOp::None;
};

}  // namespace vorla::platform
