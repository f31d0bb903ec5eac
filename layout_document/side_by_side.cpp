#include "layout_document/side_by_side.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// The kept threads and the run they serve. Every thread of a run, the caller's included, takes the
// next piece no one has taken until none is left, so a thread that wakes late (or not at all before
// the end) holds nothing up: the others do its share.
//
// Nothing on the way into or out of a run takes a lock: a woken thread goes straight to the pieces.
// The run's number is odd while it is open. A kept thread joins a run by counting itself in `active_`
// and then finding the same open run still there; the caller changes the run's task and count only
// once the run is closed and no thread counts itself in, so a thread that wakes late sees a closed
// run and goes back to waiting, and one that joined sees the whole run it joined.
class KeptThreads {
   public:
    ~KeptThreads() {
        stopping_.store(true);
        run_.fetch_add(2);
        run_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    // Wakes every kept thread (starting those not started yet) to look for a run until `window` has
    // passed: the run's number moves on and stays closed.
    void Wake(std::chrono::microseconds window) {
        StartThreads(SideBySideThreads() - 1);
        lookUntil_.store((std::chrono::steady_clock::now() + window).time_since_epoch(), std::memory_order_relaxed);
        run_.fetch_add(2);
        run_.notify_all();
    }

    void Run(int32_t count, const std::function<void(int32_t)>& task) {
        const int32_t helpers = std::min(count, SideBySideThreads()) - 1;
        StartThreads(helpers);
        // No thread still looks at the last run's count.
        while (active_.load() != 0) std::this_thread::yield();
        task_ = &task;
        count_ = count;
        wanted_ = helpers;
        joined_.store(0, std::memory_order_relaxed);
        next_.store(0, std::memory_order_relaxed);
        done_.store(0, std::memory_order_relaxed);
        run_.fetch_add(1);  // open
        // One thread is woken here and it wakes the others the run can use, so the caller starts on the
        // pieces without waiting for every wake-up.
        run_.notify_one();
        TakePieces();
        for (int32_t done = done_.load(std::memory_order_acquire); done != count;
             done = done_.load(std::memory_order_acquire))
            done_.wait(done, std::memory_order_acquire);
        run_.fetch_add(1);  // closed
    }

   private:
    // Runs pieces until none is left untaken.
    void TakePieces() {
        for (int32_t k = next_.fetch_add(1, std::memory_order_relaxed); k < count_;
             k = next_.fetch_add(1, std::memory_order_relaxed)) {
            (*task_)(k);
            if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == count_) done_.notify_one();
        }
    }

    void Serve() {
        uint32_t served = 0;
        for (;;) {
            const uint32_t run = LookForRun(served);
            if (stopping_.load()) return;
            if (run == served || (run & 1) == 0) {
                run_.wait(run);  // until a run opens, or the threads are woken ahead of one
                continue;
            }
            served = run;
            active_.fetch_add(1);
            if (run_.load() == run) {
                if (joined_.fetch_add(1, std::memory_order_relaxed) == 0 && wanted_ > 1) run_.notify_all();
                TakePieces();
            }
            active_.fetch_sub(1);
        }
    }

    // A run that opens soon after the last one (an open of a file runs several in a row) is joined at
    // once: waking a sleeping thread can take a tenth of a millisecond on a virtual machine. The run's
    // number once one has opened, or as it stands after a short while. Between looks the thread
    // yields, so it takes no processor time another thread (the program's own) could use; a pause
    // instruction instead would let a virtual machine's host take the processor away.
    uint32_t LookForRun(uint32_t served) const {
        const auto until = std::max(std::chrono::steady_clock::now() + kLookForRun,
                                    std::chrono::steady_clock::time_point(lookUntil_.load(std::memory_order_relaxed)));
        uint32_t run = run_.load();
        while ((run == served || (run & 1) == 0) && !stopping_.load(std::memory_order_relaxed) &&
               std::chrono::steady_clock::now() < until) {
            std::this_thread::yield();
            run = run_.load();
        }
        return run;
    }
    static constexpr std::chrono::microseconds kLookForRun{200};

    void StartThreads(int32_t helpers) {
        while (static_cast<int32_t>(threads_.size()) < helpers) threads_.emplace_back([this] { Serve(); });
    }

    std::vector<std::thread> threads_;
    std::atomic<uint32_t> run_{0};
    std::atomic<bool> stopping_{false};
    std::atomic<int32_t> active_{0};  // kept threads inside a run
    std::atomic<int32_t> joined_{0};  // kept threads that joined the open run
    std::atomic<int32_t> next_{0};
    std::atomic<int32_t> done_{0};
    std::atomic<std::chrono::steady_clock::duration> lookUntil_{};  // set by Wake
    const std::function<void(int32_t)>* task_ = nullptr;
    int32_t count_ = 0;
    int32_t wanted_ = 0;  // kept threads the open run can use
};

}  // namespace

int32_t SideBySideThreads() {
    constexpr int kMostThreads = 8;
    // The processors this process may run on (a process held to some of them has only those).
    int processors = static_cast<int>(std::thread::hardware_concurrency());
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) processors = CPU_COUNT(&allowed);
    return std::clamp(processors, 1, kMostThreads);
}

namespace {

KeptThreads& TheKeptThreads() {
    static KeptThreads threads;
    return threads;
}

}  // namespace

void RunSideBySide(int32_t count, const std::function<void(int32_t)>& task) {
    if (count <= 1) {
        if (count == 1) task(0);
        return;
    }
    TheKeptThreads().Run(count, task);
}

void WakeSideBySideThreads(std::chrono::microseconds window) {
    if (SideBySideThreads() > 1) TheKeptThreads().Wake(window);
}
