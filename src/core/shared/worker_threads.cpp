/*
 * Runs one job on several threads and joins them when the pool is destroyed. JoinAll may be called
 * earlier and repeatedly, since threads already joined are skipped.
 */
#include "shared/worker_threads.h"

#include <algorithm>
#include <system_error>

namespace quilmark {

std::thread StartThread(std::function<void()> work) { return std::thread(std::move(work)); }

WorkerThreads::WorkerThreads(int count, const std::function<void()>& work, const ThreadStarter& start) {
    // Room is reserved first so that push_back need not allocate while holding a running thread.
    threads_.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int t = 0; t < count; ++t) {
        try {
            threads_.push_back(start(work));
        } catch (const std::system_error&) {
            break;  // the ones started do all the work
        }
    }
}

WorkerThreads::~WorkerThreads() { JoinAll(); }

void WorkerThreads::JoinAll() {
    for (std::thread& thread : threads_) {
        if (thread.joinable()) thread.join();
    }
}

}  // namespace quilmark
