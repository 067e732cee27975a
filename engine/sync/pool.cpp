// The worker pool: each worker takes the oldest job, runs it outside the lock and catches
// what escapes it, so one failed job ends neither the worker nor the process.
#include "engine/sync/pool.hpp"

#include "engine/log/log.hpp"
#include "engine/sync/thread.hpp"

#include <pthread.h>

#include <exception>
#include <thread>

namespace engine::sync {

namespace {

// Runs jobs on threads that start with the first call to run, not with the pool. Callers and
// workers meet in one locked state holding the job queue, the running count and the ending flag.
// Destruction drops queued jobs, then waits for those already running.
void run_one(const std::string& name, std::function<void()>& job) {
    try {
        job();
    } catch (const std::exception& e) {
        engine::log::error("sync: a job of {} failed: {}", name, e.what());
    } catch (...) {
        engine::log::error("sync: a job of {} failed", name);
    }
    job = nullptr;  // what it captured goes here, on the worker
}

}  // namespace

// A request for zero workers becomes one.
Pool::Pool(std::string name, std::size_t workers, std::size_t waiting, Weight weight)
    : name_(std::move(name)), workers_(workers == 0 ? 1 : workers), waiting_(waiting), weight_(weight) {}

Pool::~Pool() {
    {
        std::lock_guard g(state_->lock);
        state_->ending = true;
        state_->jobs.clear();
    }
    state_->ready.notify_all();
    for (std::thread& t : threads_)
        if (t.joinable()) t.join();
}

void Pool::start_workers() {
    for (std::size_t i = 0; i < workers_; ++i) {
        try {
            threads_.emplace_back([state = state_, name = name_ + "-" + std::to_string(i + 1), behind = weight_ == Weight::Behind] {
                ::pthread_setname_np(::pthread_self(), name.substr(0, 15).c_str());
                if (behind) yield_to_frames();
                std::unique_lock g(state->lock);
                for (;;) {
                    state->ready.wait(g, [&] { return state->ending || !state->jobs.empty(); });
                    if (state->ending) return;
                    std::function<void()> job = std::move(state->jobs.front());
                    state->jobs.pop_front();
                    // Counted under the same lock that popped the job, so queued plus running
                    // never dips in between.
                    ++state->running;
                    g.unlock();
                    // Runs unlocked, so a job may itself call run or busy without deadlock.
                    run_one(name, job);
                    g.lock();
                    --state->running;
                }
            });
        } catch (const std::system_error& e) {
            // Threads already started keep serving; if none started, run refuses every job.
            engine::log::warn("sync: {} has {} of {} workers: {}", name_, threads_.size(), workers_, e.what());
            break;
        }
    }
}

bool Pool::run(std::function<void()> job) {
    // Concurrent first callers block here until threads_ is filled, and it stays unchanged until
    // destruction.
    std::call_once(started_, [this] { start_workers(); });
    {
        std::lock_guard g(state_->lock);
        // With 2 workers and 3 waiting, a sixth job is refused while five are queued or running.
        // The limit uses the requested worker count, even if fewer threads started.
        if (threads_.empty() || state_->ending || state_->jobs.size() + state_->running >= workers_ + waiting_) return false;
        state_->jobs.push_back(std::move(job));
    }
    state_->ready.notify_one();
    return true;
}

std::size_t Pool::busy() const {
    std::lock_guard g(state_->lock);
    return state_->jobs.size() + state_->running;
}

}  // namespace engine::sync
