// Time for the frame delay: a 32-bit millisecond tick counter that wraps
// modulo 2^32, and a way to wait for window events.
#pragma once

#include <cstdint>

namespace vorla::platform {

class TickSource {
public:
    virtual ~TickSource() = default;
    // Milliseconds since some fixed moment, modulo 2^32.
    virtual uint32_t GetTickCount() = 0;
};

// The program's tick counter: a steady clock.
class SteadyTicks final : public TickSource {
public:
    uint32_t GetTickCount() override;
};

// A clock that moves only when told; for tests.
class ManualTicks final : public TickSource {
public:
    explicit ManualTicks(uint32_t start = 0) : now_(start) {}
    uint32_t GetTickCount() override { return now_; }
    void Advance(uint32_t ms) { now_ += ms; }
    void Set(uint32_t now) { now_ = now; }

private:
    uint32_t now_;
};

// Processing of window events.
class EventPump {
public:
    virtual ~EventPump() = default;
    // Handle every pending window event, then return.
    virtual void DoEvents() = 0;
    // Handle window events as they come, for at most maxMs milliseconds,
    // sleeping while none is pending.
    virtual void WaitEvents(uint32_t maxMs) = 0;
};

// The program's event pump: Qt's event loop.
class QtEventPump final : public EventPump {
public:
    void DoEvents() override;
    void WaitEvents(uint32_t maxMs) override;
};

}  // namespace vorla::platform
