// A small pool of worker threads for short blocking jobs (web requests): a fixed number of
// threads and a cap on the jobs waiting, so a flood of jobs can neither start a thread each
// nor grow a queue without end. A job past the cap is refused, and the caller says so.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine::sync {

// How a pool's workers weigh against the frame: Behind for jobs no frame waits on.
enum class Weight : std::uint8_t { Even, Behind };

class Pool {
public:
    // `workers` threads named "<name>-N", started on the first job; at most `workers` +
    // `waiting` jobs are in flight (running or queued).
    Pool(std::string name, std::size_t workers, std::size_t waiting, Weight weight = Weight::Even);
    // Lets the queued jobs go and waits for the running ones to end.
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // Queues `job`; false when the queue is full (the job is dropped). Never blocks.
    [[nodiscard]] bool run(std::function<void()> job);

    // Jobs queued or running now.
    std::size_t busy() const;

private:
    struct State {
        mutable std::mutex lock;
        std::condition_variable ready;
        std::deque<std::function<void()>> jobs;
        std::size_t running = 0;
        bool ending = false;
    };
    void start_workers();

    std::string name_;
    std::size_t workers_, waiting_;
    Weight weight_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::vector<std::thread> threads_;
    std::once_flag started_;
};

}  // namespace engine::sync
