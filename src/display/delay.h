// The frame delay of every animation.
#pragma once

#include <cstdint>

#include "platform/ticks.h"

namespace vorla {

// Returns once at least ms milliseconds have passed on the tick counter (right
// across its 32-bit wrap), handling window events while it waits and sleeping
// in between. ms of 0 or less returns at once without handling any event.
void Delay(const int16_t& ms, platform::TickSource& ticks, platform::EventPump& pump);

}  // namespace vorla
