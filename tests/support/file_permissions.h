// File permissions that hold for the test, even for the superuser: while the
// object lives, the calling thread gives up the capabilities that let root
// read and write any file (it keeps them in reserve and takes them back at
// the end), so a read-only file is read-only to it. For an ordinary user it
// does nothing: permissions hold already.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vorla::test {

class ScopedFilePermissions {
public:
    ScopedFilePermissions() {
        if (::geteuid() != 0) {
            ok_ = true;
            return;
        }
        if (!Get(saved_)) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            reduced[cap / 32].effective &= ~(1u << (cap % 32));
        dropped_ = ok_ = Set(reduced);
    }
    ~ScopedFilePermissions() {
        if (dropped_) Set(saved_);
    }
    ScopedFilePermissions(const ScopedFilePermissions&) = delete;
    ScopedFilePermissions& operator=(const ScopedFilePermissions&) = delete;

    // False when the superuser's override could not be given up.
    bool ok() const { return ok_; }

private:
    static bool Get(__user_cap_data_struct (&data)[2]) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capget, &header, data) == 0;
    }
    static bool Set(__user_cap_data_struct (&data)[2]) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    __user_cap_data_struct saved_[2] = {};
    bool ok_ = false;
    bool dropped_ = false;
};

}  // namespace vorla::test
