// Channel between threads: cloneable Sender ends and one Receiver end, unbounded.
// A send reports when the receiver is gone; a receive reports when every sender is gone,
// which is how worker threads notice that their partner has ended.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace engine::sync {

enum class RecvError {
    empty,         // nothing queued right now, senders still alive (try_recv)
    timeout,       // nothing arrived in time, senders still alive (recv_timeout)
    disconnected,  // nothing queued and every sender is gone
};

namespace internal {

template <class T>
struct Shared {
    std::mutex lock;
    std::condition_variable ready;
    std::deque<T> queue;
    std::size_t senders = 1;
    bool receiver = true;
};

}  // namespace internal

template <class T>
class Receiver;

// Copy to get another sender; the receiver sees "disconnected" once every copy is destroyed.
template <class T>
class Sender {
public:
    Sender(const Sender& o) : s_(o.s_) { attach(); }
    Sender(Sender&& o) noexcept = default;
    Sender& operator=(const Sender& o) {
        if (this != &o) {
            detach();
            s_ = o.s_;
            attach();
        }
        return *this;
    }
    Sender& operator=(Sender&& o) noexcept {
        if (this != &o) {
            detach();
            s_ = std::move(o.s_);
        }
        return *this;
    }
    ~Sender() { detach(); }

    // Queues a value; false (and the value dropped) when the receiver is gone.
    bool send(T value) const {
        if (!s_) return false;
        {
            std::lock_guard g(s_->lock);
            if (!s_->receiver) return false;
            s_->queue.push_back(std::move(value));
        }
        s_->ready.notify_one();
        return true;
    }

    // True once the receiver has been destroyed.
    bool closed() const {
        if (!s_) return true;
        std::lock_guard g(s_->lock);
        return !s_->receiver;
    }

private:
    template <class U>
    friend std::pair<Sender<U>, Receiver<U>> channel();
    explicit Sender(std::shared_ptr<internal::Shared<T>> s) : s_(std::move(s)) {}

    void attach() {
        if (!s_) return;
        std::lock_guard g(s_->lock);
        ++s_->senders;
    }
    void detach() {
        if (!s_) return;
        bool last;
        {
            std::lock_guard g(s_->lock);
            last = --s_->senders == 0;
        }
        if (last) s_->ready.notify_all();
        s_.reset();
    }

    std::shared_ptr<internal::Shared<T>> s_;
};

// The one receiving end; move-only (a moved-from receiver must not be used). Destroying it
// drops what is queued and makes sends fail.
template <class T>
class Receiver {
public:
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver&& o) noexcept {
        if (this != &o) {
            close();
            s_ = std::move(o.s_);
        }
        return *this;
    }
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;
    ~Receiver() { close(); }

    // Waits for a value; nullopt once the queue is empty and every sender is gone.
    std::optional<T> recv() {
        std::unique_lock g(s_->lock);
        s_->ready.wait(g, [&] { return !s_->queue.empty() || s_->senders == 0; });
        return pop();
    }

    // Never waits.
    [[nodiscard]] std::expected<T, RecvError> try_recv() {
        std::lock_guard g(s_->lock);
        if (auto v = pop()) return std::move(*v);
        return std::unexpected(s_->senders == 0 ? RecvError::disconnected : RecvError::empty);
    }

    // Waits at most `wait` for a value (a wait of a century or more, such as duration::max(),
    // waits as long as recv).
    template <class Rep, class Period>
    [[nodiscard]] std::expected<T, RecvError> recv_timeout(std::chrono::duration<Rep, Period> wait) {
        std::unique_lock g(s_->lock);
        auto done = [&] { return !s_->queue.empty() || s_->senders == 0; };
        // Converting a huge wait to the clock's nanoseconds would overflow and not wait at all.
        using Years = std::chrono::duration<double, std::ratio<31'556'952>>;
        if (std::chrono::duration_cast<Years>(wait).count() >= 100.0) s_->ready.wait(g, done);
        else s_->ready.wait_for(g, wait, done);
        if (auto v = pop()) return std::move(*v);
        return std::unexpected(s_->senders == 0 ? RecvError::disconnected : RecvError::timeout);
    }

    // Everything queued right now, in order, without waiting (the per-frame drain).
    std::vector<T> drain() {
        std::lock_guard g(s_->lock);
        std::vector<T> out;
        out.reserve(s_->queue.size());
        for (auto& v : s_->queue) out.push_back(std::move(v));
        s_->queue.clear();
        return out;
    }

    // True when every sender is gone (values may still be queued).
    bool disconnected() const {
        std::lock_guard g(s_->lock);
        return s_->senders == 0;
    }

private:
    template <class U>
    friend std::pair<Sender<U>, Receiver<U>> channel();
    explicit Receiver(std::shared_ptr<internal::Shared<T>> s) : s_(std::move(s)) {}

    // Caller holds the lock.
    std::optional<T> pop() {
        if (s_->queue.empty()) return std::nullopt;
        T v = std::move(s_->queue.front());
        s_->queue.pop_front();
        return v;
    }
    void close() {
        if (!s_) return;
        std::deque<T> dropped;
        {
            std::lock_guard g(s_->lock);
            s_->receiver = false;
            dropped.swap(s_->queue);  // destroyed outside the lock
        }
        s_.reset();
    }

    std::shared_ptr<internal::Shared<T>> s_;
};

template <class T>
std::pair<Sender<T>, Receiver<T>> channel() {
    auto s = std::make_shared<internal::Shared<T>>();
    return {Sender<T>(s), Receiver<T>(s)};
}

}  // namespace engine::sync
