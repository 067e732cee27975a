// Sparse-set storage of one component type: a dense array of values with their entities and
// added/changed ticks, and a sparse array from entity index to dense slot. Removal moves the
// last value into the hole, so the order stays deterministic for a given history. Every change
// of shape (a slot added, erased or moved) moves the world's shape counter on.
#pragma once

#include "engine/ecs/entity.hpp"
#include "engine/ecs/messages.hpp"
#include "engine/ecs/type_id.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::ecs::internal {

inline constexpr std::uint32_t NO_SLOT = UINT32_MAX;

// What a query walk reads of one storage, copied out so the walk holds it in registers.
// Valid until the world's shape counter moves (see World::shape_version).
template <class T>
struct Columns {
    T* values = nullptr;
    Tick* added = nullptr;
    Tick* changed = nullptr;
    const Entity* entities = nullptr;
    const std::uint32_t* sparse = nullptr;
    std::uint32_t sparse_size = 0;
    std::uint32_t size = 0;
    bool holes = false;  // some slot below size is a hole (entity null)

    // Dense slot of the entity at `index`, or NO_SLOT.
    std::uint32_t slot(std::uint32_t index) const { return index < sparse_size ? sparse[index] : NO_SLOT; }
    // Slot i (< size) still holds a value.
    bool live(std::uint32_t i) const { return !holes || !entities[i].is_null(); }
};

class StorageBase {
public:
    // `shape` is the world's shape counter: it outlives the storage and is moved on at every
    // change of shape of any storage.
    StorageBase(TypeId type, std::string_view name, std::uint64_t* shape)
        : type_(type), name_(name), shape_(shape) {}
    virtual ~StorageBase() = default;
    StorageBase(const StorageBase&) = delete;
    StorageBase& operator=(const StorageBase&) = delete;

    TypeId type() const { return type_; }
    std::string_view name() const { return name_; }
    std::uint32_t size() const { return static_cast<std::uint32_t>(entities_.size()); }

    // Dense slot of the entity at `index`, or NO_SLOT.
    std::uint32_t slot(std::uint32_t index) const {
        return index < sparse_.size() ? sparse_[index] : NO_SLOT;
    }
    bool contains(std::uint32_t index) const { return slot(index) != NO_SLOT; }

    const std::vector<Entity>& entities() const { return entities_; }
    Tick* added() { return added_.data(); }
    Tick* changed() { return changed_.data(); }

    // Removes the value at `slot`. While a query is alive the world passes `defer`: the slot
    // becomes a hole (entity null, value kept) so nothing moves; compact() closes the holes
    // later. Otherwise the last value takes its place. Precondition: slot < size(), live slot.
    void erase(std::uint32_t slot, bool defer) {
        if (defer) {
            Entity gone = entities_[slot];
            entities_[slot] = Entity::null();
            sparse_[gone.index] = NO_SLOT;
            if (removals_read_) removed_.write(gone);
            ++holes_;
            reshaped();
            return;
        }
        std::uint32_t last = size() - 1;
        Entity gone = entities_[slot];
        if (slot != last) {
            Entity moved = entities_[last];
            entities_[slot] = moved;
            added_[slot] = added_[last];
            changed_[slot] = changed_[last];
            sparse_[moved.index] = slot;
        }
        move_value(slot, last);
        entities_.pop_back();
        added_.pop_back();
        changed_.pop_back();
        sparse_[gone.index] = NO_SLOT;
        if (removals_read_) removed_.write(gone);
        reshaped();
    }

    // True when `other` holds the same entities in the same slots (so a query over both can
    // skip the sparse look-up). Cached until either storage changes shape.
    bool same_layout(const StorageBase& other) const {
        if (&other == this) return true;
        if (other.size() != size()) return false;
        if (cmp_with_ != &other || cmp_mine_ != layout_version_ || cmp_theirs_ != other.layout_version_) {
            cmp_with_ = &other;
            cmp_mine_ = layout_version_;
            cmp_theirs_ = other.layout_version_;
            cmp_same_ = std::equal(entities_.begin(), entities_.end(), other.entities_.begin());
        }
        return cmp_same_;
    }

    std::uint32_t holes() const { return holes_; }
    void check_change_ticks(Tick now) {
        for (auto& t : added_) clamp_tick(t, now);
        for (auto& t : changed_) clamp_tick(t, now);
    }
    // Closes the holes left by deferred erases, keeping the order of the rest.
    virtual void compact() = 0;

    // Entities whose component was removed, for RemovedComponents readers. Kept only once a
    // reader asked for them (read_removals): nobody reads most kinds' removals, and a despawn
    // that wrote them would grow their buffers in the frame of the first despawns of a kind.
    Messages<Entity>& removed() { return removed_; }
    void read_removals() { removals_read_ = true; }

protected:
    // Moves value `from` to `to` (unless equal) and drops the last value.
    virtual void move_value(std::uint32_t to, std::uint32_t from) = 0;

    std::uint32_t push_slot(Entity e, Tick tick) {
        if (e.index >= sparse_.size()) sparse_.resize(std::size_t{e.index} + 1 + sparse_.size() / 2, NO_SLOT);
        std::uint32_t s = size();
        sparse_[e.index] = s;
        entities_.push_back(e);
        added_.push_back(tick);
        changed_.push_back(tick);
        reshaped();
        return s;
    }
    void reshaped() {
        ++layout_version_;
        ++*shape_;
    }

    TypeId type_;
    std::string_view name_;
    std::uint32_t holes_ = 0;
    std::vector<std::uint32_t> sparse_;
    std::vector<Entity> entities_;
    std::vector<Tick> added_;
    std::vector<Tick> changed_;
    Messages<Entity> removed_;
    bool removals_read_ = false;
    std::uint64_t layout_version_ = 0;
    std::uint64_t* shape_;  // the world's; see the constructor

private:
    mutable const StorageBase* cmp_with_ = nullptr;
    mutable std::uint64_t cmp_mine_ = 0, cmp_theirs_ = 0;
    mutable bool cmp_same_ = false;
};

template <class T>
class Storage final : public StorageBase {
public:
    explicit Storage(std::uint64_t* shape) : StorageBase(type_id<T>(), type_name<T>(), shape) {}

    T* values() { return values_.data(); }
    Columns<T> columns() {
        return {values_.data(), added_.data(), changed_.data(), entities_.data(), sparse_.data(),
                static_cast<std::uint32_t>(sparse_.size()), size(), holes_ != 0};
    }
    T& at(std::uint32_t slot) { return values_[slot]; }

    // Replaces the value at `slot` (types need not be assignable). Precondition: live slot.
    void replace(std::uint32_t slot, T&& value) {
        if constexpr (std::is_move_assignable_v<T>) {
            values_[slot] = std::move(value);
        } else {
            std::destroy_at(&values_[slot]);
            std::construct_at(&values_[slot], std::move(value));
        }
    }

    // Adds a value for an entity that has none. Precondition: !contains(e.index).
    std::uint32_t push(Entity e, T&& value, Tick tick) {
        values_.push_back(std::move(value));
        return push_slot(e, tick);
    }

    void compact() override {
        if (holes_ == 0) return;
        std::uint32_t w = 0;
        const std::uint32_t n = size();
        for (std::uint32_t r = 0; r < n; ++r) {
            if (entities_[r].is_null()) continue;
            if (w != r) {
                entities_[w] = entities_[r];
                added_[w] = added_[r];
                changed_[w] = changed_[r];
                relocate(w, r);
                sparse_[entities_[w].index] = w;
            }
            ++w;
        }
        entities_.resize(w);
        added_.resize(w);
        changed_.resize(w);
        while (values_.size() > w) values_.pop_back();
        holes_ = 0;
        reshaped();
    }

private:
    // Rebuilt in place so component types need only be move-constructible.
    void relocate(std::uint32_t to, std::uint32_t from) {
        std::destroy_at(&values_[to]);
        std::construct_at(&values_[to], std::move(values_[from]));
    }
    void move_value(std::uint32_t to, std::uint32_t from) override {
        if (to != from) relocate(to, from);
        values_.pop_back();
    }
    std::vector<T> values_;
};

}  // namespace engine::ecs::internal
