#include "tests/support/bounded_wait.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

// One watcher for the whole program, started by the first step it watches. Steps are watched one at
// a time, each with its own number, so a step that ends just as its time is up is never taken for the
// next one.
class Watcher {
   public:
    ~Watcher() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    uint64_t Arm(const char* what, std::chrono::milliseconds bound) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!thread_.joinable()) thread_ = std::thread([this] { Watch(); });
        what_ = what;
        until_ = std::chrono::steady_clock::now() + bound;
        bound_ = bound;
        watched_ = ++steps_;
        changed_.notify_all();
        return watched_;
    }

    void Disarm(uint64_t step) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (watched_ == step) watched_ = 0;
        changed_.notify_all();
    }

   private:
    void Watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return stopping_ || watched_ != 0; });
            if (stopping_) return;
            const uint64_t step = watched_;
            if (changed_.wait_until(lock, until_, [&] { return stopping_ || watched_ != step; })) continue;
            ADD_FAILURE() << what_ << " did not return within " << bound_.count()
                          << " ms: a piece of work was never handed over or never finished; the test "
                             "program ends here, as the threads it waits on cannot be joined";
            std::fflush(stdout);
            std::fflush(stderr);
            std::_Exit(1);
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
    bool stopping_ = false;
    uint64_t steps_ = 0;
    uint64_t watched_ = 0;  // the step being watched, 0 for none
    std::string what_;
    std::chrono::steady_clock::time_point until_;
    std::chrono::milliseconds bound_{0};
};

Watcher& TheWatcher() {
    static Watcher watcher;
    return watcher;
}

}  // namespace

void WithinBound(const char* what, const std::function<void()>& step, std::chrono::milliseconds bound) {
    struct Armed {
        Watcher& watcher;
        const uint64_t step;
        ~Armed() { watcher.Disarm(step); }
    } armed{TheWatcher(), TheWatcher().Arm(what, bound)};
    step();
}
