// Thread start-up: naming, and the catch-all that keeps a failed job from ending the process.
#include "engine/sync/thread.hpp"

#include "engine/log/log.hpp"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <exception>

namespace engine::sync {

Thread& Thread::operator=(Thread&& o) noexcept {
    if (this != &o) {
        if (t_.joinable()) t_.detach();
        t_ = std::move(o.t_);
    }
    return *this;
}

Thread::~Thread() {
    if (t_.joinable()) t_.detach();
}

void Thread::join() {
    if (t_.joinable() && t_.get_id() != std::this_thread::get_id()) t_.join();
}

void Thread::detach() {
    if (t_.joinable()) t_.detach();
}

Thread spawn(std::string name, std::function<void()> job) {
    return Thread(std::thread([name = std::move(name), job = std::move(job)]() mutable {
        ::pthread_setname_np(::pthread_self(), name.substr(0, 15).c_str());
        try {
            job();
        } catch (const std::exception& e) {
            engine::log::error("sync: thread {} failed: {}", name, e.what());
        } catch (...) {
            engine::log::error("sync: thread {} failed", name);
        }
        // The job (and every channel end it captured) is destroyed here, on its own thread.
        job = nullptr;
    }));
}

void yield_to_frames() {
#ifdef __linux__
    // Linux takes a thread id where a process id is asked: the nice value is the thread's own.
    // Ten steps weigh about a tenth; the thread still has a free core, or what the frame leaves.
    const id_t self = id_t(::gettid());
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, self);
    if (errno == 0 && ::setpriority(PRIO_PROCESS, self, std::min(now + 10, 19)) != 0)
        engine::log::debug("sync: a background thread keeps its weight: errno {}", errno);
#endif
}

}  // namespace engine::sync
