// The seven sudden events of level mode. Each tests its condition on the
// board first and, when it fails, does nothing at all; otherwise it sounds the
// alarm, shows the announcement (built from EventType, EventNum, EventImg) and
// changes the board with its animation. The caller collapses, recounts and
// shows the board afterwards.
#pragma once

#include <cstdint>

#include "rules/game_host.h"
#include "shared/game_state.h"
#include "shared/random.h"

namespace vorla {

// How many of k empty cells an adding event fills (draws at most one value).
int16_t AddCount(int16_t k, RandomSource& random);
// How many of k candidate balls a removing event takes away (k >= 2).
int16_t RemoveCount(int16_t k, RandomSource& random);

void EventMutateAll(GameState& s, GameHost& host, RandomSource& random);     // 1
void EventAddRandom(GameState& s, GameHost& host, RandomSource& random);     // 2
void EventRemoveRandom(GameState& s, GameHost& host, RandomSource& random);  // 3
void EventAddColour(GameState& s, GameHost& host, RandomSource& random);     // 4
void EventRemoveColour(GameState& s, GameHost& host, RandomSource& random);  // 5
void EventChangeColour(GameState& s, GameHost& host, RandomSource& random);  // 6
void EventFillHoles(GameState& s, GameHost& host, RandomSource& random);     // 7

}  // namespace vorla
