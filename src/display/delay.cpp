/*
 * Measures elapsed ticks anew after each wait, so one that ends early cannot shorten the delay.
 */
#include "display/delay.h"

namespace vorla {

void Delay(const int16_t& ms, platform::TickSource& ticks, platform::EventPump& pump) {
    const uint32_t start = ticks.GetTickCount();
    for (;;) {
        const uint32_t elapsed = ticks.GetTickCount() - start;  // modulo 2^32
        if (static_cast<int64_t>(ms) <= static_cast<int64_t>(elapsed)) return;
        // Positive here: ms 40 with 15 elapsed waits 25.
        pump.WaitEvents(static_cast<uint32_t>(ms) - elapsed);
    }
}

}  // namespace vorla
