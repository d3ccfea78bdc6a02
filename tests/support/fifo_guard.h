// A named pipe where a file is expected, and a guard so that a test of code
// that wrongly waits on it fails instead of hanging: should anything still be
// waiting on the pipe after a few seconds, the guard opens its other end and
// feeds it a score file's worth of bytes, again and again, which lets every
// waiting call return.
// stuck() tells whether the guard had to step in.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorla::test {

class FifoGuard {
public:
    explicit FifoGuard(std::string path, std::chrono::milliseconds patience = std::chrono::seconds(5))
        : path_(std::move(path)) {
        made_ = ::mkfifo(path_.c_str(), 0666) == 0;
        if (!made_) return;
        thread_ = std::thread([this, patience] {
            std::unique_lock<std::mutex> lock(mutex_);
            if (done_cv_.wait_for(lock, patience, [this] { return done_; })) return;
            stuck_ = true;
            // Read-write never waits on a pipe; it wakes a reader waiting in
            // open, and the bytes end its wait in read. It goes on feeding
            // the pipe for every later wait until the test ends.
            fd_ = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd_ < 0) return;
            const std::string bytes(160, ' ');
            do {
                [[maybe_unused]] const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            } while (!done_cv_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; }));
        });
    }
    ~FifoGuard() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        done_cv_.notify_all();
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    bool made() const { return made_; }
    bool stuck() const { return stuck_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool made_ = false;
    std::atomic<bool> stuck_{false};
    int fd_ = -1;
    std::mutex mutex_;
    std::condition_variable done_cv_;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace vorla::test
