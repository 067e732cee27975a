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
        older_ = std::move(newer_);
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

// Unread entries of a Messages<T> from a cursor on, as one range over both buffers.
template <class T, class EntryT>
class MessageRange {
public:
    MessageRange(std::span<EntryT> a, std::span<EntryT> b, std::uint64_t from) : a_(a), b_(b) {
        skip(a_, from);
        skip(b_, from);
    }
    class iterator {
    public:
        iterator(std::span<EntryT> a, std::span<EntryT> b, std::size_t i) : a_(a), b_(b), i_(i) {}
        auto& operator*() const { return i_ < a_.size() ? a_[i_].value : b_[i_ - a_.size()].value; }
        auto* operator->() const { return &**this; }
        iterator& operator++() { ++i_; return *this; }
        bool operator==(const iterator& o) const { return i_ == o.i_; }
    private:
        std::span<EntryT> a_, b_;
        std::size_t i_;
    };
    iterator begin() const { return {a_, b_, 0}; }
    iterator end() const { return {a_, b_, a_.size() + b_.size()}; }
    std::size_t size() const { return a_.size() + b_.size(); }
    bool empty() const { return size() == 0; }

private:
    static void skip(std::span<EntryT>& s, std::uint64_t from) {
        // Ids within one buffer are consecutive.
        if (s.empty() || from <= s.front().id) return;
        std::uint64_t n = from - s.front().id;
        s = s.subspan(n < s.size() ? static_cast<std::size_t>(n) : s.size());
    }
    std::span<EntryT> a_, b_;
};

}  // namespace internal
}  // namespace engine::ecs
