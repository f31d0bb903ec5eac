#include "layout_document/side_by_side.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The kept threads and the run they serve. Thread k (1-based) runs piece k of each run that has one.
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
            while (static_cast<int32_t>(threads_.size()) < count - 1) {
                const auto piece = static_cast<int32_t>(threads_.size()) + 1;
                threads_.emplace_back([this, piece] { Serve(piece); });
            }
            task_ = &task;
            count_ = count;
            left_ = count - 1;
            ++run_;
        }
        start_.notify_all();
        task(0);
        std::unique_lock<std::mutex> lock(mutex_);
        finished_.wait(lock, [this] { return left_ == 0; });
        task_ = nullptr;
    }

   private:
    void Serve(int32_t piece) {
        uint64_t served = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            start_.wait(lock, [&] { return stopping_ || run_ != served; });
            if (stopping_) return;
            served = run_;
            if (piece >= count_) continue;
            const std::function<void(int32_t)>* task = task_;
            lock.unlock();
            (*task)(piece);
            lock.lock();
            if (--left_ == 0) finished_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable start_;
    std::condition_variable finished_;
    std::vector<std::thread> threads_;
    const std::function<void(int32_t)>* task_ = nullptr;
    int32_t count_ = 0;
    int32_t left_ = 0;
    uint64_t run_ = 0;
    bool stopping_ = false;
};

}  // namespace

int32_t SideBySideThreads() {
    constexpr unsigned kMostThreads = 8;
    return static_cast<int32_t>(std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads));
}

void RunSideBySide(int32_t count, const std::function<void(int32_t)>& task) {
    if (count <= 1) {
        if (count == 1) task(0);
        return;
    }
    static KeptThreads threads;
    threads.Run(count, task);
}
