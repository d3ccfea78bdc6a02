// Speed of the board's group rules on the largest board (20 x 20).
// CountGroups runs after every removal; it should stay well under 0.5 ms.
#include <benchmark/benchmark.h>

#include <random>

#include "rules/group_rules.h"
#include "shared/game_state.h"

namespace {

using namespace vorla;

constexpr int kSeed = 12345;

void FillFull(GameInProgress& s, int colours) {
    std::mt19937 rng(kSeed);
    std::uniform_int_distribution<int> colour(0, colours - 1);
    s.MaxX = kBoardColumns - 1;
    s.MaxY = kBoardRows - 1;
    for (auto& column : s.Board)
        for (auto& c : column) c = BoardCell{kTrue, kFalse, 0, 4, static_cast<int16_t>(colour(rng))};
}

// A 7-colour board after a few removals: groups taken out as a move would,
// leaving empty cells that keep their colour.
GameInProgress BoardWithHoles() {
    GameInProgress s;
    FillFull(s, 7);
    std::mt19937 rng(kSeed + 1);
    std::uniform_int_distribution<int> pick(0, kBoardColumns - 1);
    for (int removed = 0; removed < 30;) {
        int16_t count = 0;
        const int x = pick(rng), y = pick(rng);
        if (s.Board[x][y].Occupied != kTrue) continue;
        FindGroup(s, static_cast<float>(x), static_cast<float>(y), count);
        if (count < 2) continue;
        for (auto& column : s.Board)
            for (auto& c : column)
                if (c.Mark == kTrue) c.Occupied = kFalse, c.Mark = kFalse, c.Stage = 0;
        ++removed;
    }
    return s;
}

// A full 20 x 20 board of random colours: 7 colours, or 1 (one group).
void BM_CountGroups(benchmark::State& state) {
    GameInProgress s;
    FillFull(s, static_cast<int>(state.range(0)));
    int16_t n = 0;
    for (auto _ : state) {
        CountGroups(s, n);
        benchmark::DoNotOptimize(n);
    }
    state.counters["groups"] = n;
}
BENCHMARK(BM_CountGroups)->ArgName("colours")->Arg(7)->Arg(1);

void BM_FindGroup(benchmark::State& state) {
    GameInProgress s;
    FillFull(s, static_cast<int>(state.range(0)));
    int16_t n = 0;
    for (auto _ : state) {
        FindGroup(s, 0.0f, 0.0f, n);
        benchmark::DoNotOptimize(n);
    }
    state.counters["count"] = n;
}
BENCHMARK(BM_FindGroup)->ArgName("colours")->Arg(7)->Arg(1);

void BM_CountBalls(benchmark::State& state) {
    const GameInProgress prepared = BoardWithHoles();
    GameInProgress s;
    s.Board = prepared.Board;
    s.MaxX = prepared.MaxX;
    s.MaxY = prepared.MaxY;
    int16_t n = 0;
    for (auto _ : state) {
        CountBalls(s, n);
        benchmark::DoNotOptimize(n);
    }
    state.counters["balls"] = n;
}
BENCHMARK(BM_CountBalls);

// The bare board copy that the collapse benchmark makes each iteration.
void BM_CopyBoard(benchmark::State& state) {
    const GameInProgress prepared = BoardWithHoles();
    GameInProgress s;
    for (auto _ : state) {
        s.Board = prepared.Board;
        benchmark::DoNotOptimize(s.Board);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyBoard);

// Copy of the prepared board plus the collapse; subtract BM_CopyBoard.
void BM_CollapseBoard_Holes(benchmark::State& state) {
    const GameInProgress prepared = BoardWithHoles();
    GameInProgress s;
    s.MaxX = prepared.MaxX;
    s.MaxY = prepared.MaxY;
    int16_t balls = 0;
    for (auto _ : state) {
        s.Board = prepared.Board;
        benchmark::DoNotOptimize(s.Board);
        CollapseBoard(s);
        benchmark::DoNotOptimize(s.Board);
        benchmark::ClobberMemory();
    }
    CountBalls(s, balls);
    state.counters["balls"] = balls;
}
BENCHMARK(BM_CollapseBoard_Holes);

}  // namespace

BENCHMARK_MAIN();
