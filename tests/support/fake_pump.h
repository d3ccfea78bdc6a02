// The window's event pump for tests, over a fake clock: a wait moves the
// clock on instead of sleeping, so an animation of forty frames takes no time.
// It notes every wait, and can hand real window events on (for modal windows
// and menu commands that come during an animation).
#pragma once

#include <QCoreApplication>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "platform/ticks.h"

namespace vorla::test {

class FakePump final : public platform::EventPump {
public:
    // Each wait moves the clock on by what it asks for, at most `step` ms.
    explicit FakePump(platform::ManualTicks& ticks,
                      uint32_t step = std::numeric_limits<uint32_t>::max())
        : ticks_(ticks), step_(step) {}

    void DoEvents() override {
        ++doEvents;
        if (handleWindowEvents) QCoreApplication::processEvents();
    }
    void WaitEvents(uint32_t maxMs) override {
        waits.push_back(maxMs);
        if (handleWindowEvents) QCoreApplication::processEvents();
        ticks_.Advance(std::min(maxMs, step_));
        if (afterWait) afterWait();
    }

    // Real window events are handled in every call, too.
    bool handleWindowEvents = false;
    // Runs at the end of each wait, once the clock has moved: a frame of an
    // animation ends there (Delay waits right after DrawBoard).
    std::function<void()> afterWait;

    int doEvents = 0;
    std::vector<uint32_t> waits;

private:
    platform::ManualTicks& ticks_;
    uint32_t step_;
};

}  // namespace vorla::test
