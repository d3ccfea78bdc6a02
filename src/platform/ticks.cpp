/*
 * Supplies the time as a 32-bit millisecond count and runs Qt's event loop, either for what is
 * pending or for a bounded wait.
 */
#include "platform/ticks.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <limits>

namespace vorla::platform {

uint32_t SteadyTicks::GetTickCount() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

void QtEventPump::DoEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void QtEventPump::WaitEvents(uint32_t maxMs) {
    // A nested loop that sleeps until an event comes or the time is up.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // QTimer takes an int, so a longer wait is cut to 2147483647 ms instead of turning negative in
    // the cast.
    timer.start(static_cast<int>(std::min<uint32_t>(maxMs, std::numeric_limits<int>::max())));
    loop.exec();
}

}  // namespace vorla::platform
