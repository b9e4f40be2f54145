#pragma once

#include <functional>
#include <thread>
#include <vector>

namespace quilmark {

// Starts a thread that runs work. The system may refuse one (std::system_error, e.g. when the
// user's processes or memory for stacks run out).
using ThreadStarter = std::function<std::thread(std::function<void()>)>;
std::thread StartThread(std::function<void()> work);

// Up to `count` threads, each running `work`, joined however the owner's scope is left. A thread
// that the system will not start leaves the pool smaller: Started() says how many run, and may
// be 0, when the owner has to do the work itself.
class WorkerThreads {
public:
    WorkerThreads(int count, const std::function<void()>& work, const ThreadStarter& start = StartThread);
    ~WorkerThreads();
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    int Started() const { return static_cast<int>(threads_.size()); }
    void JoinAll();

private:
    std::vector<std::thread> threads_;
};

}  // namespace quilmark
