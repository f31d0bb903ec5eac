#include "layout_document/side_by_side.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The kept threads and the run they serve. Every thread of a run, the caller's included, takes the
// next piece no one has taken until none is left, so a thread that wakes late (or not at all before
// the end) holds nothing up: the others do its share.
class KeptThreads {
   public:
    ~KeptThreads() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        start_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    void Run(int32_t count, const std::function<void(int32_t)>& task) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            const int32_t helpers = std::min(count, SideBySideThreads()) - 1;
            while (static_cast<int32_t>(threads_.size()) < helpers) threads_.emplace_back([this] { Serve(); });
            task_ = &task;
            count_ = count;
            next_.store(0);
            finished_ = 0;
            ++run_;
        }
        start_.notify_all();
        TakePieces();
        std::unique_lock<std::mutex> lock(mutex_);
        allDone_.wait(lock, [this] { return finished_ == count_ && busy_ == 0; });
        task_ = nullptr;
    }

   private:
    // Runs pieces until none is left untaken.
    void TakePieces() {
        int32_t done = 0;
        for (int32_t k = next_.fetch_add(1); k < count_; k = next_.fetch_add(1)) {
            (*task_)(k);
            ++done;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ += done;
        if (finished_ == count_ && busy_ == 0) allDone_.notify_one();
    }

    void Serve() {
        uint64_t served = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            start_.wait(lock, [&] { return stopping_ || run_ != served; });
            if (stopping_) return;
            served = run_;
            if (task_ == nullptr) continue;  // woken after its run ended
            // The run stays open (Run waits) while a thread that joined it may still take a piece, so
            // the run's task and count stay as they are.
            ++busy_;
            lock.unlock();
            TakePieces();
            lock.lock();
            --busy_;
            if (finished_ == count_ && busy_ == 0) allDone_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable start_;
    std::condition_variable allDone_;
    std::vector<std::thread> threads_;
    const std::function<void(int32_t)>* task_ = nullptr;
    std::atomic<int32_t> next_{0};
    int32_t count_ = 0;
    int32_t finished_ = 0;
    int32_t busy_ = 0;  // kept threads inside TakePieces
    uint64_t run_ = 0;
    bool stopping_ = false;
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

void RunSideBySide(int32_t count, const std::function<void(int32_t)>& task) {
    if (count <= 1) {
        if (count == 1) task(0);
        return;
    }
    static KeptThreads threads;
    threads.Run(count, task);
}
