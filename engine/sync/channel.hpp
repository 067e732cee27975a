// Channel between threads: cloneable Sender ends and one Receiver end, unbounded (channel)
// or holding at most a fixed number of values (bounded), where a send waits for room, so a
// fast producer is slowed down to the pace of its consumer instead of filling memory.
// A send reports when the receiver is gone; a receive reports when every sender is gone,
// which is how worker threads notice that their partner has ended.
#pragma once

#include <algorithm>
#include <cassert>
#include <chrono>
#include <condition_variable>
#include <cstddef>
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

enum class SendError {
    full,          // no room came in time (send_timeout on a bounded channel)
    disconnected,  // the receiver is gone
};

namespace internal {

// The queue of a channel: a ring over storage it keeps, doubling when full. A deque frees and
// makes a block every few values that pass through it, so a steady stream of messages would
// allocate all along; this allocates only when more are queued at once than ever before.
template <class T>
class Ring {
public:
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    void push_back(T v) {
        if (count_ == slots_.size()) grow();
        slots_[(head_ + count_) % slots_.size()].emplace(std::move(v));
        ++count_;
    }
    T& front() { return *slots_[head_]; }
    void pop_front() {
        slots_[head_].reset();
        head_ = (head_ + 1) % slots_.size();
        --count_;
    }
    // The i-th queued value, oldest first.
    T& operator[](std::size_t i) { return *slots_[(head_ + i) % slots_.size()]; }
    void clear() {
        while (!empty()) pop_front();
        head_ = 0;
    }
    void swap(Ring& o) noexcept {
        slots_.swap(o.slots_);
        std::swap(head_, o.head_);
        std::swap(count_, o.count_);
    }

private:
    void grow() {
        std::vector<std::optional<T>> bigger(std::max<std::size_t>(8, 2 * slots_.size()));
        for (std::size_t i = 0; i < count_; ++i) bigger[i] = std::move(slots_[(head_ + i) % slots_.size()]);
        slots_.swap(bigger);
        head_ = 0;
    }
    std::vector<std::optional<T>> slots_;
    std::size_t head_ = 0, count_ = 0;
};

template <class T>
struct Shared {
    std::mutex lock;
    std::condition_variable ready;  // a value queued or the last sender gone (receiver waits)
    std::condition_variable room;   // a value taken or the receiver gone (bounded senders wait)
    Ring<T> queue;
    std::size_t capacity = 0;  // 0: no bound; never changes
    std::size_t senders = 1;
    bool receiver = true;

    bool full() const { return capacity != 0 && queue.size() >= capacity; }
};

// Waits on `cv` until `done` holds or `wait` has passed; whether `done` holds. A wait of a
// century or more (duration::max() and the like) waits without a limit: converted to the
// clock's nanoseconds it would overflow and not wait at all.
template <class Rep, class Period, class Done>
bool wait_up_to(std::condition_variable& cv, std::unique_lock<std::mutex>& g, std::chrono::duration<Rep, Period> wait,
                Done done) {
    using Years = std::chrono::duration<double, std::ratio<31'556'952>>;
    if (std::chrono::duration_cast<Years>(wait).count() >= 100.0) {
        cv.wait(g, done);
        return true;
    }
    return cv.wait_for(g, wait, done);
}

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

    // Queues a value, first waiting for room while a bounded channel is full; false (and the
    // value dropped) when the receiver is gone, also while waiting.
    bool send(T value) const {
        if (!s_) return false;
        {
            std::unique_lock g(s_->lock);
            s_->room.wait(g, [&] { return !s_->receiver || !s_->full(); });
            if (!s_->receiver) return false;
            s_->queue.push_back(std::move(value));
        }
        s_->ready.notify_one();
        return true;
    }

    // Like send, waiting at most `wait` for room. `value` is moved into the queue only on
    // success; on an error it is left with the caller.
    template <class Rep, class Period>
    [[nodiscard]] std::expected<void, SendError> send_timeout(T& value, std::chrono::duration<Rep, Period> wait) const {
        if (!s_) return std::unexpected(SendError::disconnected);
        {
            std::unique_lock g(s_->lock);
            const bool room = internal::wait_up_to(s_->room, g, wait, [&] { return !s_->receiver || !s_->full(); });
            if (!s_->receiver) return std::unexpected(SendError::disconnected);
            if (!room) return std::unexpected(SendError::full);
            s_->queue.push_back(std::move(value));
        }
        s_->ready.notify_one();
        return {};
    }

    // Queues a value even past the bound, never waiting; false when the receiver is gone. For
    // the last word of a sender that is about to end (the bound stays a bound because such a
    // sender sends nothing more).
    bool force_send(T value) const {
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
    template <class U>
    friend std::pair<Sender<U>, Receiver<U>> bounded(std::size_t capacity);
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
// drops what is queued and makes sends fail, waiting ones included.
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
    [[nodiscard]] std::optional<T> recv() {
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
        internal::wait_up_to(s_->ready, g, wait, [&] { return !s_->queue.empty() || s_->senders == 0; });
        if (auto v = pop()) return std::move(*v);
        return std::unexpected(s_->senders == 0 ? RecvError::disconnected : RecvError::timeout);
    }

    // Everything queued right now, in order, without waiting (the per-frame drain).
    std::vector<T> drain() {
        std::lock_guard g(s_->lock);
        std::vector<T> out;
        out.reserve(s_->queue.size());
        for (std::size_t i = 0; i < s_->queue.size(); ++i) out.push_back(std::move(s_->queue[i]));
        s_->queue.clear();
        if (s_->capacity != 0) s_->room.notify_all();
        return out;
    }

    // How many values are queued right now.
    std::size_t queued() const {
        std::lock_guard g(s_->lock);
        return s_->queue.size();
    }

    // The bound of a bounded channel; nothing for an unbounded one.
    std::optional<std::size_t> capacity() const {
        if (s_->capacity == 0) return std::nullopt;
        return s_->capacity;
    }

    // True when every sender is gone (values may still be queued).
    bool disconnected() const {
        std::lock_guard g(s_->lock);
        return s_->senders == 0;
    }

private:
    template <class U>
    friend std::pair<Sender<U>, Receiver<U>> channel();
    template <class U>
    friend std::pair<Sender<U>, Receiver<U>> bounded(std::size_t capacity);
    explicit Receiver(std::shared_ptr<internal::Shared<T>> s) : s_(std::move(s)) {}

    // Caller holds the lock.
    std::optional<T> pop() {
        if (s_->queue.empty()) return std::nullopt;
        T v = std::move(s_->queue.front());
        s_->queue.pop_front();
        if (s_->capacity != 0) s_->room.notify_one();
        return v;
    }
    void close() {
        if (!s_) return;
        internal::Ring<T> dropped;
        {
            std::lock_guard g(s_->lock);
            s_->receiver = false;
            dropped.swap(s_->queue);  // destroyed outside the lock
        }
        s_->room.notify_all();  // waiting senders give up
        s_.reset();
    }

    std::shared_ptr<internal::Shared<T>> s_;
};

template <class T>
std::pair<Sender<T>, Receiver<T>> channel() {
    auto s = std::make_shared<internal::Shared<T>>();
    return {Sender<T>(s), Receiver<T>(s)};
}

// A channel that holds at most `capacity` values (1 or more): send waits while it is full.
template <class T>
std::pair<Sender<T>, Receiver<T>> bounded(std::size_t capacity) {
    assert(capacity > 0 && "a bounded channel needs room for one value; use channel() for no bound");
    auto s = std::make_shared<internal::Shared<T>>();
    s->capacity = capacity;
    return {Sender<T>(s), Receiver<T>(s)};
}

}  // namespace engine::sync
