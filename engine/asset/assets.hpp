// Assets<T>: typed store of assets addressed by generational handles. Add, try_get/get,
// try_get_mut/get_mut (marks the asset modified; get forms assert presence), remove (tolerates
// absence), reserved handles; every change is queued as an AssetEvent that the asset plug-in
// writes out as messages. Each slot keeps a version so caches (the renderer's GPU copies) can
// tell when to refresh.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "engine/asset/handle.hpp"

namespace engine::asset {

template <class T>
class Assets {
public:
    Assets() { slots_.emplace_back(); }  // slot 0: the default asset, empty until set

    // Stores `value` in a new slot; queues Added.
    Handle<T> add(T value) {
        Handle<T> h = reserve_handle();
        (void)insert(h, std::move(value));  // a freshly reserved handle is always live
        return h;
    }

    // A handle whose asset comes later through insert(); it resolves to nothing until then.
    Handle<T> reserve_handle() {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = uint32_t(slots_.size());
            slots_.emplace_back();
        }
        slots_[index].reserved = true;
        return Handle<T>{index, slots_[index].generation};
    }

    // Puts `value` at `h` (a reserved handle, a live one to replace, or the default handle).
    // Queues Added or Modified. Returns false for a stale handle (slot removed since).
    [[nodiscard]] bool insert(Handle<T> h, T value) {
        if (!live_slot(h)) return false;
        Slot& s = slots_[h.index];
        bool had = s.value.has_value();
        s.value = std::move(value);
        s.reserved = false;
        s.version = ++clock_;
        events_.push_back({had ? AssetEvent<T>::Kind::Modified : AssetEvent<T>::Kind::Added, h});
        return true;
    }

    // Sets the default asset (slot 0), which every default handle resolves to.
    void set_default(T value) { (void)insert(Handle<T>{}, std::move(value)); }

    // Null when `h` is stale, reserved but not yet filled, or removed.
    [[nodiscard]] const T* try_get(Handle<T> h) const {
        if (!live_slot(h)) return nullptr;
        const Slot& s = slots_[h.index];
        return s.value ? &*s.value : nullptr;
    }
    // Precondition: `h` resolves (it came from add() and was not removed).
    const T& get(Handle<T> h) const {
        const T* p = try_get(h);
        if (!p) fail_missing(h);
        return *p;
    }

    // Mutable access; marks the asset modified (its version moves, a Modified event is queued).
    // Null as for try_get.
    [[nodiscard]] T* try_get_mut(Handle<T> h) {
        if (!live_slot(h)) return nullptr;
        Slot& s = slots_[h.index];
        if (!s.value) return nullptr;
        s.version = ++clock_;
        events_.push_back({AssetEvent<T>::Kind::Modified, h});
        return &*s.value;
    }
    // Precondition: `h` resolves. Marks the asset modified.
    T& get_mut(Handle<T> h) {
        T* p = try_get_mut(h);
        if (!p) fail_missing(h);
        return *p;
    }

    // Removes the asset; tolerates absence. The default slot is emptied but never recycled.
    std::optional<T> remove(Handle<T> h) {
        if (!live_slot(h)) return std::nullopt;
        Slot& s = slots_[h.index];
        std::optional<T> out = std::move(s.value);
        s.value.reset();
        s.reserved = false;
        if (h.index != 0) {
            ++s.generation;
            free_.push_back(h.index);
        }
        if (out) events_.push_back({AssetEvent<T>::Kind::Removed, h});
        return out;
    }

    bool contains(Handle<T> h) const { return try_get(h) != nullptr; }

    // Changes whenever the asset is inserted or mutably accessed; 0 when it does not resolve.
    uint64_t version(Handle<T> h) const {
        if (!live_slot(h) || !slots_[h.index].value) return 0;
        return slots_[h.index].version;
    }

    size_t len() const {
        size_t n = 0;
        for (const Slot& s : slots_) n += s.value.has_value();
        return n;
    }

    // Visits every stored asset in slot order.
    template <class F>
    void for_each(F&& f) const {
        for (uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].value) f(Handle<T>{i, slots_[i].generation}, *slots_[i].value);
    }

    // Changes queued since the last call, in the order they happened.
    std::vector<AssetEvent<T>> take_events() { return std::exchange(events_, {}); }
    // Hands each queued change to `f`, oldest first, and empties the queue keeping its room, so
    // a store changed every frame does not allocate for its queue every frame.
    template <class F>
    void drain_events(F&& f) {
        for (const AssetEvent<T>& e : events_) f(e);
        events_.clear();
    }

private:
    struct Slot {
        std::optional<T> value;
        uint32_t generation = 0;
        uint64_t version = 0;
        bool reserved = false;
    };

    // Header-only store: no log facade here, so the message goes straight to stderr.
    [[noreturn]] static void fail_missing(Handle<T> h) {
        std::fprintf(stderr, "asset: get(%u/%u): no asset at this handle; use try_get where it may be absent\n",
                     h.index, h.generation);
        std::abort();
    }

    bool live_slot(Handle<T> h) const {
        return h.index < slots_.size() && slots_[h.index].generation == h.generation;
    }

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<AssetEvent<T>> events_;
    uint64_t clock_ = 0;
};

}  // namespace engine::asset
