// Runs a job on a thread of its own. The handle can be joined; dropping it detaches the
// thread. An exception escaping the job is logged and ends only that thread, so the
// channels it holds close and its partners notice.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace engine::sync {

class Thread {
public:
    Thread() = default;
    explicit Thread(std::thread t) : t_(std::move(t)) {}
    Thread(Thread&&) noexcept = default;
    Thread& operator=(Thread&& o) noexcept;
    ~Thread();

    bool joinable() const { return t_.joinable(); }
    // Waits for the job to end; no-op when already joined or detached.
    void join();
    void detach();

private:
    std::thread t_;
};

// Starts `job` on a new thread named `name` (the system keeps its first 15 bytes).
Thread spawn(std::string name, std::function<void()> job);

// Lowers the calling thread's scheduling weight, for work no frame waits on. The system
// splits a busy machine's cores between sessions, and a session's share between its threads:
// at an even weight such a thread takes its part of the share from the main thread.
void yield_to_frames();

}  // namespace engine::sync
