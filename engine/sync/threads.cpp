// The capped threads: a place is counted before its thread starts and given back when the
// job ends, whatever way it ends.
#include "engine/sync/threads.hpp"

#include <system_error>

#include "engine/log/log.hpp"
#include "engine/sync/thread.hpp"

namespace engine::sync {

Threads::Place& Threads::Place::operator=(Place&& o) noexcept {
    if (this != &o) {
        if (n_) --*n_;
        n_ = std::move(o.n_);
    }
    return *this;
}

Threads::Place::~Place() {
    if (n_) --*n_;
}

Threads::Threads(std::string name, std::size_t most) : name_(std::move(name)), most_(most) {}

std::optional<Threads::Place> Threads::take(std::string_view name) {
    // Counted before any thread starts, so a burst of calls cannot all slip under the cap.
    for (std::size_t n = running_->load();;) {
        if (n >= most_) {
            engine::log::warn("sync: {} {} threads run already; {} is not started", most_, name_, name);
            return std::nullopt;
        }
        if (running_->compare_exchange_weak(n, n + 1)) return Place(running_);
    }
}

bool Threads::spawn(Place place, std::string name, std::function<void()> job) {
    auto held = std::make_shared<Place>(std::move(place));  // std::function copies its job
    try {
        sync::spawn(name, [held, job = std::move(job)]() mutable {
            job();
            job = nullptr;  // what it captured goes before the place is given back
            held.reset();
        }).detach();
    } catch (const std::system_error& e) {
        engine::log::warn("sync: no thread for {} of {}: {}", name, name_, e.what());
        return false;
    }
    return true;
}

bool Threads::spawn(std::string name, std::function<void()> job) {
    std::optional<Place> place = take(name);
    return place && spawn(std::move(*place), std::move(name), std::move(job));
}

}  // namespace engine::sync
