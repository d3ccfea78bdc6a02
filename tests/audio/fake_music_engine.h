// Test doubles of the music engine: a fake that writes down every call made
// on it and fails the operations a test names, and the real engine with a
// look at the performance it made.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/music_engine.h"
#include "platform/sound.h"

namespace vorla::testing {

// Stands in for the music engine so that a test can see which calls were made and make chosen ones
// fail. One EngineScript is shared by reference: the factory passes it to the engine, the engine
// to its performance and loader, and the loader to its segments, so it must outlive them all.
// Their operations go through Call, which logs the call and decides whether it succeeds;
// operations that create an object answer a failure with null. ObservedEngine forwards to the real
// engine instead.
struct EngineScript {
    std::vector<std::string> calls;
    std::set<std::string> failing;  // operations that fail, by name
    bool playing = true;            // what IsPlaying answers
    int plays = 0;                  // states handed out so far

    // The entry is logged before the outcome is decided, so failed calls are counted too. Only the
    // bare name is looked up in failing: SetPort(-1, 80) logs "SetPort -1 80" but fails on
    // "SetPort", whatever its arguments.
    bool Call(const std::string& name, const std::string& detail = {}) {
        calls.push_back(detail.empty() ? name : name + " " + detail);
        return failing.count(name) == 0;
    }
    // rfind from position 0 matches only at the start of an entry, so "Stop" also counts "Stop
    // tune play#1", and an empty prefix counts every call.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& call : calls) n += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

class FakeSegment final : public platform::MusicSegment {
public:
    explicit FakeSegment(EngineScript& script) : script_(script) {}
    bool SetStandardMidiFile() override { return script_.Call("SetStandardMidiFile"); }

private:
    EngineScript& script_;
};

class FakeState final : public platform::MusicSegmentState {
public:
    explicit FakeState(int number) : number(number) {}
    const int number;
};

// The cast gives null for a null state and for one that is no FakeState, so both read "none".
inline std::string StateName(platform::MusicSegmentState* state) {
    auto* fake = dynamic_cast<FakeState*>(state);
    return fake ? "play#" + std::to_string(fake->number) : "none";
}

class FakePerformance final : public platform::MusicPerformance {
public:
    explicit FakePerformance(EngineScript& script) : script_(script) {}
    bool Init() override { return script_.Call("Init"); }
    bool SetPort(int32_t port, int32_t groups) override {
        return script_.Call("SetPort", std::to_string(port) + " " + std::to_string(groups));
    }
    bool SetMasterAutoDownload(bool on) override { return script_.Call("SetMasterAutoDownload", on ? "on" : "off"); }
    bool SetMasterVolume(int32_t v) override { return script_.Call("SetMasterVolume", std::to_string(v)); }
    std::unique_ptr<platform::MusicSegmentState> PlaySegment(platform::MusicSegment&, int32_t flags,
                                                             int64_t start) override {
        // A refused play returns before the counter moves, so it uses up no number; the first one
        // that succeeds is play#1.
        if (!script_.Call("PlaySegment", std::to_string(flags) + " " + std::to_string(start))) return nullptr;
        return std::make_unique<FakeState>(++script_.plays);
    }
    // Only the log changes here: playing keeps its value, so a test that wants silence after a
    // stop sets it itself.
    bool Stop(platform::MusicSegment* segment, platform::MusicSegmentState* state, int64_t, int32_t) override {
        return script_.Call("Stop", std::string(segment ? "tune " : "none ") + StateName(state));
    }
    std::optional<bool> IsPlaying(platform::MusicSegment* segment, platform::MusicSegmentState* state) override {
        // A failing query gives nullopt, which differs from false; otherwise the answer is the
        // script's flag, whichever segment or state is asked about.
        if (!script_.Call("IsPlaying", std::string(segment ? "tune " : "none ") + StateName(state))) return std::nullopt;
        return script_.playing;
    }
    bool CloseDown() override { return script_.Call("CloseDown"); }

private:
    EngineScript& script_;
};

class FakeLoader final : public platform::MusicLoader {
public:
    explicit FakeLoader(EngineScript& script) : script_(script) {}
    std::unique_ptr<platform::MusicSegment> LoadSegment(const std::string& path) override {
        if (!script_.Call("LoadSegment", path)) return nullptr;
        return std::make_unique<FakeSegment>(script_);
    }

private:
    EngineScript& script_;
};

class FakeEngine final : public platform::MusicEngine {
public:
    explicit FakeEngine(EngineScript& script) : script_(script) {}
    std::unique_ptr<platform::MusicPerformance> DirectMusicPerformanceCreate() override {
        if (!script_.Call("CreatePerformance")) return nullptr;
        return std::make_unique<FakePerformance>(script_);
    }
    std::unique_ptr<platform::MusicLoader> DirectMusicLoaderCreate() override {
        if (!script_.Call("CreateLoader")) return nullptr;
        return std::make_unique<FakeLoader>(script_);
    }

private:
    EngineScript& script_;
};

// The factory the music object makes its engine with.
inline auto FakeEngineFactory(EngineScript& script) {
    // Engines made by repeated calls share the one script, so play numbers run on across them.
    return [&script]() -> std::unique_ptr<platform::MusicEngine> {
        if (!script.Call("CreateEngine")) return nullptr;
        return std::make_unique<FakeEngine>(script);
    };
}

// The engine on SDL2_mixer; the performance it makes is shown through seen
// (owned by whoever asked for it).
class ObservedEngine final : public platform::MusicEngine {
public:
    ObservedEngine(platform::MusicPerformance** seen, platform::AudioOutput& output)
        : inner_(platform::MakeMusicEngine(output)), seen_(seen) {}
    std::unique_ptr<platform::MusicPerformance> DirectMusicPerformanceCreate() override {
        // The raw pointer is taken before ownership passes to the caller. It dangles once that
        // owner destroys the performance, and a later creation overwrites it.
        auto perf = inner_->DirectMusicPerformanceCreate();
        *seen_ = perf.get();
        return perf;
    }
    std::unique_ptr<platform::MusicLoader> DirectMusicLoaderCreate() override {
        return inner_->DirectMusicLoaderCreate();
    }

private:
    std::unique_ptr<platform::MusicEngine> inner_;
    platform::MusicPerformance** seen_;
};

}  // namespace vorla::testing
