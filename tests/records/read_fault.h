// A disk that fails part-way through a file: while a ReadFault lives, reads
// of that one file (found by its device and inode, whatever descriptor reads
// it) fail with EIO from the given byte on, as a bad sector would. Every
// other read in the program goes on as usual.
//
// It works on the system call the game's file code makes: the records tests
// are linked with --wrap=read, which sends the game's calls of read() through
// the hook in read_fault.cpp.
#pragma once

#include <string>

namespace vorla::testing {

class ReadFault {
public:
    ReadFault(const std::string& path, long failFromByte);
    ~ReadFault();
    ReadFault(const ReadFault&) = delete;
    ReadFault& operator=(const ReadFault&) = delete;

    bool armed() const { return armed_; }
    int failures() const;  // reads refused so far

private:
    bool armed_ = false;
};

}  // namespace vorla::testing
