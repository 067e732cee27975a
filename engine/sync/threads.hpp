// Long-lived jobs on threads of their own, their number capped.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::sync {

// Long-lived jobs (a connection's reader, say) on threads of their own, at most `most` of
// them running at once: work that would hold a pool's few workers for minutes, kept from
// growing a thread per request of a peer that asks for more and more.
class Threads {
public:
    // One of the `most` places, held until a job that took it ends (or it is dropped): taken
    // ahead by work that starts a second thread later and must not find the places gone.
    class Place {
    public:
        Place(Place&& o) noexcept : n_(std::move(o.n_)) {}
        Place& operator=(Place&& o) noexcept;
        Place(const Place&) = delete;
        Place& operator=(const Place&) = delete;
        ~Place();

    private:
        friend class Threads;
        explicit Place(std::shared_ptr<std::atomic<std::size_t>> n) : n_(std::move(n)) {}
        std::shared_ptr<std::atomic<std::size_t>> n_;
    };

    Threads(std::string name, std::size_t most);

    // A place for `name`; none (logged) while `most` are held already.
    std::optional<Place> take(std::string_view name);
    // Starts `job` on a detached thread named `name` that holds `place` while it runs; false
    // (logged, the job dropped, the place given back) when the system gives no thread.
    bool spawn(Place place, std::string name, std::function<void()> job);
    // take and spawn: false while `most` places are held.
    [[nodiscard]] bool spawn(std::string name, std::function<void()> job);
    // Places held now: jobs started and not ended, and places taken ahead.
    std::size_t running() const { return running_->load(); }
    std::size_t most() const { return most_; }

private:
    std::string name_;
    std::size_t most_;
    std::shared_ptr<std::atomic<std::size_t>> running_ = std::make_shared<std::atomic<std::size_t>>(0);
};

}  // namespace engine::sync
