// Messages<T>: a double-buffered queue of values of one type, kept in the world as a resource.
// Written during a frame, swapped in First: a message lives through the frame it was written
// and the next one; every reader keeps its own cursor, so each reader sees each message once.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace engine::ecs {

template <class T>
class Messages {
public:
    struct Entry {
        std::uint64_t id;  // increasing, never reused; readers compare against their cursor
        T value;
    };

    // Appends a message; readers see it from now until the second swap after this one.
    void write(T value) { newer_.push_back(Entry{next_id_++, std::move(value)}); }
    template <class It>
    void write_batch(It first, It last) {
        for (; first != last; ++first) write(*first);
    }

    // Drops the older buffer and makes the newer one older (called once a frame, in First).
    void update() {
        std::swap(older_, newer_);  // both buffers keep their room: no allocation per frame
        newer_.clear();
    }
    // Forgets every message; readers skip what they had not read.
    void clear() {
        older_.clear();
        newer_.clear();
    }

    std::size_t size() const { return older_.size() + newer_.size(); }
    bool empty() const { return size() == 0; }
    // Id that the next written message will get; a reader at this cursor has read everything.
    std::uint64_t next_id() const { return next_id_; }

    // Both buffers, older first. Mutable access lets a system change or drop messages in place
    // before later readers see them.
    std::span<Entry> older() { return older_; }
    std::span<Entry> newer() { return newer_; }
    std::span<const Entry> older() const { return older_; }
    std::span<const Entry> newer() const { return newer_; }

    // Calls fn(T&) on every message still alive (older first).
    template <class F>
    void for_each_mut(F&& fn) {
        for (auto& e : older_) fn(e.value);
        for (auto& e : newer_) fn(e.value);
    }

private:
    std::vector<Entry> older_;
    std::vector<Entry> newer_;
    std::uint64_t next_id_ = 0;
};

namespace internal {

// Unread entries of a Messages<T> from a cursor on, as one range over both buffers. Indexes,
// not pointers, so writing more messages while walking the range is safe (the new ones are
// not part of it); a reference to one message is valid only until the next write.
// M is Messages<T> or const Messages<T>.
template <class M>
class MessageRange {
public:
    MessageRange(M* m, std::uint64_t from) : m_(m) {
        auto a = m->older();
        auto b = m->newer();
        a_from_ = start(a, from);
        a_n_ = a.size() - a_from_;
        b_from_ = start(b, from);
        b_n_ = b.size() - b_from_;
    }
    class iterator {
    public:
        iterator(const MessageRange* r, std::size_t i) : r_(r), i_(i) {}
        auto& operator*() const {
            return i_ < r_->a_n_ ? r_->m_->older()[r_->a_from_ + i_].value
                                 : r_->m_->newer()[r_->b_from_ + i_ - r_->a_n_].value;
        }
        auto* operator->() const { return &**this; }
        iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const iterator& o) const { return i_ == o.i_; }

    private:
        const MessageRange* r_;
        std::size_t i_;
    };
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, a_n_ + b_n_}; }
    std::size_t size() const { return a_n_ + b_n_; }
    bool empty() const { return size() == 0; }

private:
    template <class Span>
    static std::size_t start(Span s, std::uint64_t from) {
        // Ids within one buffer are consecutive.
        if (s.empty() || from <= s.front().id) return 0;
        std::uint64_t n = from - s.front().id;
        return n < s.size() ? static_cast<std::size_t>(n) : s.size();
    }
    M* m_;
    std::size_t a_from_ = 0, a_n_ = 0, b_from_ = 0, b_n_ = 0;
};

}  // namespace internal
}  // namespace engine::ecs
