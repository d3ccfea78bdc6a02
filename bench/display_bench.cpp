// Cost of one board frame against a plain copy of the 480 x 480 picture.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstring>
#include <random>

#include "display/form_main.h"
#include "platform/picture_box.h"

namespace {

using vorla::platform::BitBlt;
using vorla::platform::RasterOp;

QImage Background() {
    QImage bg(480, 480, QImage::Format_RGB32);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 480; ++x) bg.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 127));
    return bg;
}

// The yardstick: a plain copy of the whole picture, pixel rows one by one.
void BM_PlainPictureCopy(benchmark::State& st) {
    const QImage src = Background();
    QImage dst(480, 480, QImage::Format_RGB32);
    for (auto _ : st) {
        for (int y = 0; y < 480; ++y)
            std::memcpy(dst.scanLine(y), src.constScanLine(y), 480 * 4);
        benchmark::DoNotOptimize(dst.bits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainPictureCopy);

// One DrawBoard frame of a full 20 x 20 board of still balls, shown.
void BM_DrawBoardFull(benchmark::State& st) {
    vorla::GameState state;
    vorla::platform::SteadyTicks ticks;
    vorla::platform::QtEventPump pump;
    vorla::Form_Main form(state, ticks, pump);
    form.InitLayout();
    form.Pic_Buffer->setPicture(form.Pic_Bgd[0]->picture().isNull() ? Background()
                                                                    : form.Pic_Bgd[0]->picture());
    std::mt19937 rng(7);
    state.game.MaxX = state.game.MaxY = 19;
    for (auto& column : state.game.Board)
        for (auto& cell : column)
            cell = vorla::BoardCell{-1, 0, 0, 4, static_cast<int16_t>(rng() % 7)};
    form.show();
    form.Pic_Show->show();
    QApplication::processEvents();
    for (auto _ : st) {
        form.DrawBoard();
        benchmark::DoNotOptimize(form.Pic_Show->image().constBits());
    }
}
BENCHMARK(BM_DrawBoardFull);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
