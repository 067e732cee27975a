// World: entities, their components (one sparse set per type), resources, message queues,
// observers and the schedules. Direct use is for exclusive systems, plug-in set-up and tests;
// ordinary systems reach it through their parameters.
//
// Verbs: get, get_mut, resource and resource_mut assert presence; their try_ forms return null
// or nullopt instead. remove tolerates absence; despawn of an entity that is gone logs a
// warning and returns false. Functions that state no precondition accept anything (gone
// entities, missing resources) and say so in their result.
// A pointer or reference to a component stays valid until the next insert of that type, or
// the next removal of that type while no query is alive (removals under a query leave holes).
// Single-threaded: the world belongs to the loop thread.
#pragma once

#include "engine/ecs/entity.hpp"
#include "engine/ecs/hierarchy.hpp"
#include "engine/ecs/messages.hpp"
#include "engine/ecs/mut.hpp"
#include "engine/ecs/observer.hpp"
#include "engine/ecs/storage.hpp"
#include "engine/ecs/system_base.hpp"
#include "engine/ecs/type_id.hpp"
#include "engine/log/log.hpp"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::ecs {

struct ScheduleLabel;
template <class... Q> class Query;

namespace internal {

class ResourceBase {
public:
    virtual ~ResourceBase() = default;
    Tick added = 0;
    Tick changed = 0;
};
template <class T>
class Resource final : public ResourceBase {
public:
    explicit Resource(T&& v) : value(std::move(v)) {}
    T value;
};

struct ObserverEntry {
    ObserverId id = 0;
    Entity watched = Entity::null();  // null: every target
    std::unique_ptr<System> system;
};

struct ObserverKey {
    EventKind kind;
    TypeId type;
    bool operator==(const ObserverKey&) const = default;
};
struct ObserverKeyHash {
    std::size_t operator()(const ObserverKey& k) const {
        return (std::size_t{k.type} << 3) ^ static_cast<std::size_t>(k.kind);
    }
};

// Bits per component type telling whether any lifecycle observer listens.
enum : std::uint8_t { WATCH_ADD = 1, WATCH_INSERT = 2, WATCH_REMOVE = 4 };

template <class R>
concept FromWorld = requires(World& w) {
    { R::from_world(w) } -> std::convertible_to<R>;
};

}  // namespace internal

class World {
public:
    using ErrorHandler = std::function<void(const SystemError&)>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // [SECTION] Entities

    // A new entity with no components.
    Entity spawn();
    // A new entity with the given components, inserted in order (observers see each).
    template <class... C>
    Entity spawn(C&&... components) {
        Entity e = spawn();
        (insert(e, std::forward<C>(components)), ...);
        return e;
    }
    bool alive(Entity e) const {
        return e.index < meta_.size() && meta_[e.index].alive && meta_[e.index].generation == e.generation;
    }
    // Despawns `e` and all its descendants (OnDespawn and OnRemove observers run first).
    // An entity that is already gone logs a warning and returns false.
    bool despawn(Entity e);
    std::size_t entity_count() const { return live_; }
    // The live entity at `index`, or null. For code that kept only the 32-bit index.
    Entity entity_at(std::uint32_t index) const {
        if (index >= meta_.size() || !meta_[index].alive) return Entity::null();
        return {index, meta_[index].generation};
    }

    // [SECTION] Components

    // Adds or replaces T on `e`. Returns false (and reports an error) when `e` is not alive or,
    // for ChildOf, when the parent is invalid.
    template <class T>
    bool insert(Entity e, T&& value);
    // Adds T only when `e` has none; returns whether it did.
    template <class T>
    bool insert_if_new(Entity e, T&& value) {
        using C = std::remove_cvref_t<T>;
        if (has<C>(e)) return false;
        return insert(e, std::forward<T>(value));
    }
    // Removes T from `e` when present; returns whether it was.
    template <class T>
    bool remove(Entity e);
    template <class T>
    bool has(Entity e) const {
        auto* s = find_storage<T>();
        return s && alive(e) && s->contains(e.index);
    }
    // Null when `e` is gone or has no T. Reading does not mark anything.
    template <class T>
    [[nodiscard]] const T* try_get(Entity e) const {
        auto* s = find_storage<T>();
        if (!s || !alive(e)) return nullptr;
        std::uint32_t slot = s->slot(e.index);
        return slot == internal::NO_SLOT ? nullptr : &s->at(slot);
    }
    // Precondition: `e` is alive and has T.
    template <class T>
    const T& get(Entity e) const {
        const T* p = try_get<T>(e);
        if (!p) fail_missing("get", internal::type_name<T>(), e);
        return *p;
    }
    // Change-detected write access; nullopt when `e` is gone or has no T.
    template <class T>
    [[nodiscard]] std::optional<Mut<T>> try_get_mut(Entity e) {
        auto* s = find_storage<T>();
        if (!s || !alive(e)) return std::nullopt;
        std::uint32_t slot = s->slot(e.index);
        if (slot == internal::NO_SLOT) return std::nullopt;
        return Mut<T>(&s->at(slot), s->changed() + slot, s->added() + slot, 0, tick_);
    }
    // Change-detected write access. Precondition: `e` is alive and has T.
    template <class T>
    Mut<T> get_mut(Entity e) {
        std::optional<Mut<T>> m = try_get_mut<T>(e);
        if (!m) fail_missing("get_mut", internal::type_name<T>(), e);
        return *m;
    }

    // Hierarchy shortcuts. Null when `e` has no parent (or is gone).
    Entity parent(Entity e) const {
        auto* c = try_get<ChildOf>(e);
        return c ? c->parent : Entity::null();
    }
    // Empty when `e` has no children.
    std::span<const Entity> children(Entity e) const {
        auto* c = try_get<Children>(e);
        return c ? std::span<const Entity>(c->list()) : std::span<const Entity>();
    }

    // [SECTION] Resources

    // Inserts or replaces the resource; marks it changed (and added when new).
    template <class R>
    R& insert_resource(R value);
    // Inserts R{} (or R::from_world(world) when R has it) unless present; returns it.
    template <class R>
    R& init_resource() {
        if (R* r = try_resource<R>()) return *r;
        if constexpr (internal::FromWorld<R>) return insert_resource<R>(R::from_world(*this));
        else return insert_resource<R>(R{});
    }
    template <class R>
    bool remove_resource() {
        auto id = internal::type_id<R>();
        if (id >= resources_.size() || !resources_[id]) return false;
        resources_[id].reset();
        return true;
    }
    template <class R>
    bool has_resource() const { return try_resource_box<R>() != nullptr; }
    // Plain access: does not mark the resource changed. Null when missing.
    template <class R>
    [[nodiscard]] R* try_resource() {
        auto* b = try_resource_box<R>();
        return b ? &b->value : nullptr;
    }
    template <class R>
    [[nodiscard]] const R* try_resource() const {
        auto* b = try_resource_box<R>();
        return b ? &b->value : nullptr;
    }
    // Precondition: the resource exists (insert or init it in the plug-in's build step).
    template <class R>
    R& resource() {
        R* r = try_resource<R>();
        if (!r) fail_missing_resource("resource", internal::type_name<R>());
        return *r;
    }
    // Change-detected access; nullopt when missing.
    template <class R>
    [[nodiscard]] std::optional<Mut<R>> try_resource_mut() {
        auto* b = try_resource_box<R>();
        if (!b) return std::nullopt;
        return Mut<R>(&b->value, &b->changed, &b->added, 0, tick_);
    }
    // Change-detected access. Precondition: the resource exists.
    template <class R>
    Mut<R> resource_mut() {
        std::optional<Mut<R>> m = try_resource_mut<R>();
        if (!m) fail_missing_resource("resource_mut", internal::type_name<R>());
        return *m;
    }

    // [SECTION] Messages

    // Registers Messages<M> (idempotent); the app swaps it every frame in First.
    template <class M>
    Messages<M>& add_message();
    // Writes a message; returns false (with a warning) when M was never added.
    template <class M>
    bool write_message(M message) {
        auto* q = try_resource<Messages<M>>();
        if (!q) {
            warn_unadded(internal::type_name<M>());
            return false;
        }
        q->write(std::move(message));
        return true;
    }
    // Swaps every registered message queue and removed-component log (once a frame).
    void update_messages();

    // [SECTION] Observers

    // A global observer: `fn` takes Trigger<E> first, then any system parameters.
    template <class F>
    ObserverId add_observer(F&& fn);
    // An observer of events aimed at `e` (and bubbling through it); dropped when `e` despawns.
    template <class F>
    ObserverId observe(Entity e, F&& fn);
    void remove_observer(ObserverId id);
    // Runs every global observer of E now.
    template <class E>
    void trigger(E event) {
        bool propagate = false;
        run_observers({internal::EventKind::custom, internal::type_id<E>()}, Entity::null(), &event,
                      &propagate);
    }
    // Runs the observers of E for `target` (global ones first, then the target's own), then,
    // while propagating, for each ancestor in turn.
    template <class E>
    void trigger_on(Entity target, E event);

    // [SECTION] Schedules

    // Runs the schedule once, to completion; false when there is no such schedule.
    // The schedule is taken out while it runs, so a system may run other schedules.
    bool run_schedule(const ScheduleLabel& label);

    // [SECTION] Queries

    // A query for exclusive systems and tests; everything counts as changed.
    template <class... Q>
    Query<Q...> query();

    // [SECTION] Change ticks and errors

    Tick change_tick() const { return tick_; }
    // Returns the current tick and moves the world on; each system run takes one.
    Tick increment_change_tick() { return tick_++; }
    // Clamps every stored tick (components, resources, systems, observers) when due; the app
    // calls it once a frame. Cheap when not due.
    void check_change_ticks();

    // Receives errors returned by systems and failed commands. Default: log at warn.
    void set_error_handler(ErrorHandler handler) { error_handler_ = std::move(handler); }
    void report_error(std::string_view source, std::string message) {
        error_handler_(SystemError{source, std::move(message)});
    }
    // "<what> of <type> on <entity>: the entity does not exist", to the error handler.
    void report_gone(std::string_view what, std::string_view type, Entity e);

    // [SECTION] Internal: used by queries, system parameters and schedules.

    template <class T>
    internal::Storage<T>& storage() {
        auto id = internal::type_id<T>();
        if (id >= storages_.size()) storages_.resize(id + 1);
        if (!storages_[id]) {
            storages_[id] = std::make_unique<internal::Storage<T>>(&shape_);
            storage_list_.push_back(storages_[id].get());
            if (id >= remove_hooks_.size()) remove_hooks_.resize(id + 1, nullptr);
            remove_hooks_[id] = [](World& w, Entity e) { w.lifecycle<T>(internal::EventKind::remove, e); };
        }
        return static_cast<internal::Storage<T>&>(*storages_[id]);
    }
    template <class T>
    internal::Storage<T>* find_storage() const {
        auto id = internal::type_id<T>();
        if (id >= storages_.size() || !storages_[id]) return nullptr;
        return static_cast<internal::Storage<T>*>(storages_[id].get());
    }
    template <class R>
    [[nodiscard]] internal::Resource<R>* try_resource_box() const {
        auto id = internal::type_id<R>();
        if (id >= resources_.size() || !resources_[id]) return nullptr;
        return static_cast<internal::Resource<R>*>(resources_[id].get());
    }
    std::uint32_t entity_slots() const { return static_cast<std::uint32_t>(meta_.size()); }
    // Moves on whenever a storage adds, erases or moves a slot (values may have moved): a query
    // walk re-reads the storages' arrays only then.
    const std::uint64_t& shape_version() const { return shape_; }
    // Queries hold the world while they live: removals then leave holes instead of moving
    // values, so iteration and references stay valid; the holes close when the last goes.
    void lock_queries() { ++query_locks_; }
    void unlock_queries() {
        if (--query_locks_ == 0 && !dirty_.empty()) compact_storages();
    }
    void erase_slot(internal::StorageBase& s, std::uint32_t slot) {
        bool defer = query_locks_ > 0;
        if (defer && s.holes() == 0) dirty_.push_back(&s);
        s.erase(slot, defer);
    }
    const internal::TriggerContext& trigger_context() const { return trigger_; }

private:
    struct Meta {
        std::uint32_t generation = 0;
        bool alive = false;
    };

    // `verb` is the asserting call that failed; the message names its try_ form.
    [[noreturn]] static void fail_missing(std::string_view verb, std::string_view type, Entity e);
    [[noreturn]] static void fail_missing_resource(std::string_view verb, std::string_view type);
    static void warn_unadded(std::string_view type);

    void run_observers(internal::ObserverKey key, Entity target, void* event, bool* propagate);
    bool watched(std::uint32_t type, std::uint8_t bit) const {
        return type < watch_.size() && (watch_[type] & bit);
    }
    template <class T>
    void lifecycle(internal::EventKind kind, Entity e) {
        auto id = internal::type_id<T>();
        bool propagate = false;
        if (kind == internal::EventKind::add) {
            OnAdd<T> ev{e};
            run_observers({kind, id}, e, &ev, &propagate);
        } else if (kind == internal::EventKind::insert) {
            OnInsert<T> ev{e};
            run_observers({kind, id}, e, &ev, &propagate);
        } else {
            OnRemove<T> ev{e};
            run_observers({kind, id}, e, &ev, &propagate);
        }
    }
    ObserverId add_observer_entry(internal::ObserverKey key, Entity watched, std::unique_ptr<System> sys);
    void despawn_tree(Entity e);
    bool link_parent(Entity child, Entity parent);
    void unlink_parent(Entity child);
    void orphan_children(Entity parent);
    void erase_components(Entity e);
    void compact_storages();

    std::vector<Meta> meta_;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
    std::vector<std::unique_ptr<internal::StorageBase>> storages_;  // by component type id
    std::vector<internal::StorageBase*> storage_list_;              // in order of creation
    std::vector<std::unique_ptr<internal::ResourceBase>> resources_;
    std::vector<std::function<void(World&)>> message_updaters_;
    std::vector<internal::TypeId> message_types_;
    std::unordered_map<internal::ObserverKey, std::vector<std::shared_ptr<internal::ObserverEntry>>,
                       internal::ObserverKeyHash>
        observers_;
    std::vector<void (*)(World&, Entity)> remove_hooks_;  // per component type: OnRemove<T>
    std::vector<std::uint8_t> watch_;  // per component type: WATCH_* bits
    std::size_t despawn_watchers_ = 0;
    std::unordered_map<std::uint64_t, std::vector<ObserverId>> entity_observers_;  // by entity bits
    ObserverId next_observer_ = 1;
    internal::TriggerContext trigger_;
    Tick tick_ = 1;
    std::uint64_t shape_ = 0;  // see shape_version
    ErrorHandler error_handler_;
    Tick last_check_ = 0;
    std::uint32_t query_locks_ = 0;
    std::vector<Entity> despawning_;  // parents whose children are being despawned
    std::vector<internal::StorageBase*> dirty_;  // storages with holes
};

// [SECTION] Template definitions

template <class T>
bool World::insert(Entity e, T&& value) {
    using C = std::remove_cvref_t<T>;
    static_assert(std::is_move_constructible_v<C>, "components must be movable");
    if (!alive(e)) {
        report_gone("insert", internal::type_name<C>(), e);
        return false;
    }
    if constexpr (std::is_same_v<C, ChildOf>) {
        if (!link_parent(e, value.parent)) return false;
    }
    if constexpr (std::is_same_v<C, Children>) {
        static_assert(!std::is_same_v<C, Children>, "Children is kept by the world: insert ChildOf on the child");
    }
    auto& s = storage<C>();
    std::uint32_t slot = s.slot(e.index);
    bool added = slot == internal::NO_SLOT;
    if (added) {
        s.push(e, C(std::forward<T>(value)), tick_);
    } else {
        s.replace(slot, C(std::forward<T>(value)));
        s.changed()[slot] = tick_;
    }
    auto id = s.type();
    if (added && watched(id, internal::WATCH_ADD)) lifecycle<C>(internal::EventKind::add, e);
    if (watched(id, internal::WATCH_INSERT)) lifecycle<C>(internal::EventKind::insert, e);
    return true;
}

template <class T>
bool World::remove(Entity e) {
    using C = std::remove_cvref_t<T>;
    auto* s = find_storage<C>();
    if (!s || !alive(e) || !s->contains(e.index)) return false;
    if (watched(s->type(), internal::WATCH_REMOVE)) lifecycle<C>(internal::EventKind::remove, e);
    if constexpr (std::is_same_v<C, ChildOf>) unlink_parent(e);
    if constexpr (std::is_same_v<C, Children>) orphan_children(e);
    // An observer may have despawned it (and a new entity may have its index by now).
    if (!alive(e)) return true;
    std::uint32_t slot = s->slot(e.index);  // an observer may have moved it
    if (slot == internal::NO_SLOT) return true;
    erase_slot(*s, slot);
    return true;
}

template <class R>
R& World::insert_resource(R value) {
    auto id = internal::type_id<R>();
    if (id >= resources_.size()) resources_.resize(id + 1);
    if (auto* b = try_resource_box<R>()) {
        if constexpr (std::is_move_assignable_v<R>) {
            b->value = std::move(value);
            b->changed = tick_;
            return b->value;
        } else {
            Tick added = b->added;
            auto box = std::make_unique<internal::Resource<R>>(std::move(value));
            box->added = added;
            box->changed = tick_;
            auto* raw = box.get();
            resources_[id] = std::move(box);
            return raw->value;
        }
    }
    auto box = std::make_unique<internal::Resource<R>>(std::move(value));
    box->added = box->changed = tick_;
    auto* raw = box.get();
    resources_[id] = std::move(box);
    return raw->value;
}

template <class M>
Messages<M>& World::add_message() {
    if (auto* q = try_resource<Messages<M>>()) return *q;
    message_types_.push_back(internal::type_id<M>());
    message_updaters_.push_back([](World& w) {
        if (auto* q = w.try_resource<Messages<M>>()) q->update();
    });
    return insert_resource(Messages<M>{});
}

template <class E>
void World::trigger_on(Entity target, E event) {
    bool propagate = internal::default_propagate<E>();
    internal::ObserverKey key{internal::EventKind::custom, internal::type_id<E>()};
    Entity at = target;
    // Bounded by the number of entities, in case a bad link ever formed a loop.
    for (std::size_t hops = 0; hops <= meta_.size(); ++hops) {
        run_observers(key, at, &event, &propagate);
        if (!propagate) break;
        Entity up = parent(at);
        if (up.is_null()) break;
        at = up;
    }
}

}  // namespace engine::ecs
