// A small pool of worker threads that the caller joins for one batch of jobs at a time: the
// animation system spreads the skinning of a frame's meshes over it. Jobs of one batch must
// not touch the same data; the pool itself never runs outside run().
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace assets {

class Workers {
public:
    // `extra` threads besides the caller's.
    explicit Workers(std::size_t extra);
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // Calls fn(job, slot) once for every job in [0, count), on the caller and the workers;
    // slot (below size()) names the thread, for scratch of its own. Returns when all are done.
    void run(std::size_t count, const std::function<void(std::size_t job, std::size_t slot)>& fn);
    // Threads that run jobs, the caller included.
    std::size_t size() const { return threads_.size() + 1; }

private:
    void work(std::size_t slot);
    void drain(std::size_t slot);

    std::mutex lock_;
    std::condition_variable wake_, done_;
    std::uint64_t generation_ = 0;
    std::size_t busy_ = 0;
    bool stop_ = false;
    const std::function<void(std::size_t, std::size_t)>* fn_ = nullptr;
    std::size_t count_ = 0;
    std::atomic<std::size_t> next_{0};
    std::vector<std::thread> threads_;
};

}  // namespace assets
