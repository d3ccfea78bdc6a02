// Starts one program on the X display of $DISPLAY and measures it from the
// outside: the time from exec to the map of its first top-level window, its
// processor time in the first seconds, its threads and resident memory once
// started, and its processor time while it sits idle. Optionally measures the
// idle program a second time later on (its threads, memory and processor
// time from --late-ms on), switches the game's music off through its menu
// first, or plays the game (a level game started from the menu, clicks on the
// board, Return for the message boxes) and reads its resident memory and the
// processor time it took at the end. Prints one line of key=value.
//
//   bench_probe [--first-ms N] [--settle-ms N] [--idle-ms N] [--late-ms N]
//               [--music-off] [--play-ms N] -- program [args...]
//
// Processor time is read from /proc/<pid>/task/*/schedstat (nanoseconds, all
// threads; a thread that ends keeps the last value seen, sampled every 10 ms).
// Input goes through xdotool.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int firstMs = 2000;
    int settleMs = 3000;
    int idleMs = 10000;
    int lateMs = 0;
    bool musicOff = false;
    int playMs = 0;
    std::vector<char*> command;
};

class CpuMeter {
public:
    explicit CpuMeter(pid_t pid) : pid_(pid) {}
    // Nanoseconds of processor time of every thread seen so far.
    uint64_t Sample() {
        std::error_code ec;
        const std::string dir = "/proc/" + std::to_string(pid_) + "/task";
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            std::ifstream in(entry.path() / "schedstat");
            uint64_t ns = 0;
            if (in >> ns) seen_[entry.path().filename().string()] = ns;
        }
        uint64_t total = 0;
        for (const auto& [tid, ns] : seen_) total += ns;
        return total;
    }

private:
    pid_t pid_;
    std::map<std::string, uint64_t> seen_;
};

int Threads(pid_t pid) {
    std::error_code ec;
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        (void)entry;
        ++n;
    }
    return n;
}

long RssKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

void Run(const std::vector<std::string>& args) {
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

void Click(int x, int y) {
    Run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}
void Key(const std::string& key) { Run({"xdotool", "key", key}); }

struct Window {
    xcb_window_t id = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

Window Geometry(xcb_connection_t* conn, xcb_window_t root, xcb_window_t id) {
    Window w;
    w.id = id;
    auto* geo = xcb_get_geometry_reply(conn, xcb_get_geometry(conn, id), nullptr);
    if (geo != nullptr) {
        w.width = geo->width;
        w.height = geo->height;
        free(geo);
    }
    auto* pos = xcb_translate_coordinates_reply(conn, xcb_translate_coordinates(conn, id, root, 0, 0), nullptr);
    if (pos != nullptr) {
        w.x = pos->dst_x;
        w.y = pos->dst_y;
        free(pos);
    }
    return w;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto number = [&](int& out) {
            if (i + 1 >= argc) return false;
            out = std::atoi(argv[++i]);
            return true;
        };
        if (a == "--first-ms") {
            if (!number(o.firstMs)) return false;
        } else if (a == "--settle-ms") {
            if (!number(o.settleMs)) return false;
        } else if (a == "--idle-ms") {
            if (!number(o.idleMs)) return false;
        } else if (a == "--late-ms") {
            if (!number(o.lateMs)) return false;
        } else if (a == "--play-ms") {
            if (!number(o.playMs)) return false;
        } else if (a == "--music-off") {
            o.musicOff = true;
        } else if (a == "--") {
            for (++i; i < argc; ++i) o.command.push_back(argv[i]);
        } else {
            return false;
        }
    }
    o.command.push_back(nullptr);
    return o.command.size() > 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: %s [--first-ms N] [--settle-ms N] [--idle-ms N] [--late-ms N] [--music-off] "
                     "[--play-ms N] -- program [args]\n",
                     argv[0]);
        return 2;
    }
    xcb_connection_t* conn = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(conn)) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(conn, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(conn);

    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(o.command[0], o.command.data());
        _exit(127);
    }
    const auto since = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };

    CpuMeter cpu(pid);
    double mapMs = -1;
    xcb_window_t mapped = 0;
    double cpuFirstMs = -1;
    // Until the first seconds are over (and the window is mapped): watch the
    // X events and sample the processor time every 10 ms.
    const int fd = xcb_get_file_descriptor(conn);
    while (since() < o.firstMs || mapMs < 0) {
        if (since() > 30000) break;
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 10);
        while (xcb_generic_event_t* ev = xcb_poll_for_event(conn)) {
            if ((ev->response_type & 0x7F) == XCB_MAP_NOTIFY && mapMs < 0) {
                auto* map = reinterpret_cast<xcb_map_notify_event_t*>(ev);
                if (!map->override_redirect) {
                    mapMs = since();
                    mapped = map->window;
                }
            }
            free(ev);
        }
        const uint64_t ns = cpu.Sample();
        if (cpuFirstMs < 0 && since() >= o.firstMs) cpuFirstMs = static_cast<double>(ns) / 1e6;
    }
    if (cpuFirstMs < 0) cpuFirstMs = static_cast<double>(cpu.Sample()) / 1e6;

    const auto sleepUntil = [&](double ms) {
        while (since() < ms) {
            cpu.Sample();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    sleepUntil(o.settleMs);
    const int threads = Threads(pid);
    const long rss = RssKb(pid);

    const Window w = Geometry(conn, root, mapped);
    // The client area is the bottom 530 pixel rows; the menu bar is above it.
    const int menuY = w.y + (w.height - 530) / 2;
    const int clientY = w.y + (w.height - 530);

    double idleFrom = since();
    if (o.musicOff && mapped != 0) {
        Click(w.x + 95, menuY);  // 聲音設定
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Key("Down");
        Key("Return");  // 音樂: off
        idleFrom = since() + 1000;
        sleepUntil(idleFrom);
    }
    const uint64_t idleStart = cpu.Sample();
    sleepUntil(idleFrom + o.idleMs);
    const uint64_t idleEnd = cpu.Sample();
    const double idlePct = 100.0 * static_cast<double>(idleEnd - idleStart) / 1e6 / o.idleMs;
    const double runMs = since();
    const double cpuRunMs = static_cast<double>(idleEnd) / 1e6;

    // The same once more, later on.
    int lateThreads = -1;
    long lateRss = -1;
    double lateIdlePct = -1, cpuLateMs = -1;
    if (o.lateMs > 0) {
        sleepUntil(o.lateMs);
        lateThreads = Threads(pid);
        lateRss = RssKb(pid);
        const uint64_t lateStart = cpu.Sample();
        cpuLateMs = static_cast<double>(lateStart) / 1e6;
        sleepUntil(o.lateMs + o.idleMs);
        lateIdlePct = 100.0 * static_cast<double>(cpu.Sample() - lateStart) / 1e6 / o.idleMs;
    }

    long playRss = -1;
    double playCpuMs = -1;
    if (o.playMs > 0 && mapped != 0) {
        const double playFrom = since();
        const uint64_t playStart = cpu.Sample();
        Click(w.x + 30, menuY);  // 遊戲選擇
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Key("Down");
        Key("Down");
        Key("Return");  // 闖關模式
        std::mt19937 rng(12345);
        std::uniform_int_distribution<int> board(12, 488);
        int step = 0;
        while (since() < playFrom + o.playMs) {
            Click(w.x + board(rng), clientY + 30 + board(rng) - 10);
            if (++step % 6 == 0) Key("Return");  // a message box or an announcement
            sleepUntil(since() + 250);
        }
        playRss = RssKb(pid);
        playCpuMs = static_cast<double>(cpu.Sample() - playStart) / 1e6;
    }

    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    std::printf(
        "map_ms=%.1f cpu_first_ms=%.1f threads=%d rss_kb=%ld idle_pct=%.3f run_ms=%.0f cpu_run_ms=%.1f "
        "late_threads=%d late_rss_kb=%ld late_idle_pct=%.3f cpu_late_ms=%.1f play_rss_kb=%ld play_cpu_ms=%.1f\n",
        mapMs, cpuFirstMs, threads, rss, idlePct, runMs, cpuRunMs, lateThreads, lateRss, lateIdlePct, cpuLateMs,
        playRss, playCpuMs);
    xcb_disconnect(conn);
    return mapMs < 0 ? 1 : 0;
}
