#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <map>
#include <memory>

#include "platform/timers.h"

namespace platform {

namespace {

std::map<int32_t, std::unique_ptr<QTimer>>& Timers() {
    static std::map<int32_t, std::unique_ptr<QTimer>> timers;
    return timers;
}

int32_t g_nextId = 1;
double (*g_clockSource)() = nullptr;

}  // namespace

int32_t StartTimer(int32_t intervalMs, bool repeating, std::function<void()> callback) {
    const int32_t id = g_nextId++;
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(intervalMs < 0 ? 0 : intervalMs);
    timer->setSingleShot(!repeating);
    QObject::connect(timer.get(), &QTimer::timeout, [id, repeating, callback = std::move(callback)]() {
        // A single-shot timer is over once it fired; drop it before the callback may start another.
        const std::function<void()> run = callback;
        if (!repeating) StopTimer(id);
        run();
    });
    if (QCoreApplication::instance() != nullptr) timer->start();
    Timers().emplace(id, std::move(timer));
    return id;
}

void StopTimer(int32_t id) {
    auto it = Timers().find(id);
    if (it == Timers().end()) return;
    it->second->stop();
    // The event loop destroys it: the callback that stops its own timer is still running inside it.
    if (QCoreApplication::instance() != nullptr) {
        it->second.release()->deleteLater();
    }
    Timers().erase(it);
}

bool IsTimerRunning(int32_t id) {
    return Timers().count(id) != 0;
}

double MonotonicSeconds() {
    if (g_clockSource != nullptr) return g_clockSource();
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

void SetClockSourceForTests(double (*source)()) {
    g_clockSource = source;
}

}  // namespace platform
