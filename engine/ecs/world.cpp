// World: entity slots, despawn with descendants, parent links, observer dispatch and the
// per-frame swap of message queues.
#include "engine/ecs/world.hpp"

#include "engine/log/log.hpp"

#include <algorithm>
#include <atomic>

namespace engine::ecs {

namespace internal {
// The post-increment is one atomic step that yields the old value, so the first caller gets 0 and
// no two callers share a number. Component and resource types draw from this one sequence, so the
// world's per-type vectors can have gaps.
TypeId next_type_id() {
    static std::atomic<TypeId> next{0};
    return next++;
}
}  // namespace internal

void error_handler::warn(const SystemError& e) { log::warn("ecs: {} failed: {}", e.source, e.message); }
void error_handler::error(const SystemError& e) { log::error("ecs: {} failed: {}", e.source, e.message); }
void error_handler::ignore(const SystemError&) {}

// Starting with a real handler means report_error has something to call before set_error_handler
// is used.
World::World() : error_handler_(error_handler::warn) {}

World::~World() = default;

// [SECTION] Entities

Entity World::spawn() {
    std::uint32_t index;
    if (!free_.empty()) {
        // A freed index is reused with the generation that despawn_tree has already raised. If {5,
        // 0} was despawned, this spawn returns {5, 1}, and alive() still rejects the old {5, 0}.
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(meta_.size());
        meta_.push_back({});
    }
    meta_[index].alive = true;
    ++live_;
    return {index, meta_[index].generation};
}

bool World::despawn(Entity e) {
    if (!alive(e)) {
        log::warn("ecs: despawn of {}: the entity does not exist", e);
        return false;
    }
    // Descendants go through despawn_tree directly, so the warning above concerns just the entity
    // the caller named.
    despawn_tree(e);
    return true;
}

void World::despawn_tree(Entity e) {
    bool propagate = false;
    // Observers run first, while the entity is still alive with its components in place. Children
    // go next, and only then are the entity's own parent link, components, observers and slot
    // released. Each stage that can run observers may end with `e` already gone.
    if (despawn_watchers_ > 0) {
        OnDespawn ev{e};
        run_observers({internal::EventKind::despawn, 0}, e, &ev, &propagate);
        if (!alive(e)) return;  // an observer despawned it already
    }
    // By index: an observer may create storages.
    for (std::size_t i = 0; i < storage_list_.size(); ++i) {
        auto* s = storage_list_[i];
        if (!s->contains(e.index) || !watched(s->type(), internal::WATCH_REMOVE)) continue;
        // The hook runs OnRemove observers but erases nothing; the value stays readable until
        // erase_components.
        remove_hooks_[s->type()](*this, e);
        if (!alive(e)) return;
    }
    despawning_.push_back(e);  // its children need not leave its list one by one
    // By index, the list looked up again each time: while `e` is despawning its list only grows
    // (an observer may link a child to it), and a despawn may move the storage.
    for (std::size_t i = 0;; ++i) {
        auto* kids = try_get<Children>(e);
        if (!kids || i >= kids->size()) break;
        const Entity c = kids->list()[i];
        // The parent test skips stale entries. A child moved elsewhere while `e` is despawning
        // stays in this list, because unlink_parent leaves the lists of despawning parents alone.
        if (alive(c) && parent(c) == e) despawn_tree(c);
    }
    despawning_.pop_back();
    if (!alive(e)) return;
    // This has to come before erase_components, since unlink_parent finds the parent through the
    // ChildOf still stored on `e`.
    unlink_parent(e);
    erase_components(e);
    if (auto it = entity_observers_.find(e.bits()); it != entity_observers_.end()) {
        // The ids are moved out and the map entry erased first, because remove_observer also
        // erases from that map's list and would otherwise change the vector being walked.
        std::vector<ObserverId> drop = std::move(it->second);
        entity_observers_.erase(it);
        for (auto id : drop) remove_observer(id);
    }
    auto& m = meta_[e.index];
    m.alive = false;
    // Raising the generation before the index is freed makes every handle to the old entity fail
    // alive(), even once the slot is reused.
    ++m.generation;
    --live_;
    free_.push_back(e.index);
}

void World::erase_components(Entity e) {
    // No observers are called from here; despawn_tree has run the remove hooks by now. With a
    // query alive, erase_slot leaves holes instead of moving values.
    for (auto* s : storage_list_) {
        std::uint32_t slot = s->slot(e.index);
        if (slot != internal::NO_SLOT) erase_slot(*s, slot);
    }
}

void World::compact_storages() {
    // Taking the list first leaves dirty_ empty for the next round. A storage enters it when its
    // first hole appears, so it is listed once however many holes it has.
    auto list = std::move(dirty_);
    dirty_.clear();
    for (auto* s : list) s->compact();
}

// [SECTION] Hierarchy

bool World::link_parent(Entity child, Entity parent) {
    // insert calls this before it stores the new ChildOf, so parent(child) still gives the old
    // link throughout, and a refusal leaves the hierarchy as it was.
    if (!alive(parent) || parent == child) {
        report_error("commands", fmt::format("ChildOf({}) on {}: the parent is not a live other entity", parent, child));
        return false;
    }
    // Walks the ancestors of the new parent. With A above B above C, putting A under C visits B,
    // then A, which is the child itself, so the link is refused.
    for (Entity up = this->parent(parent); !up.is_null(); up = this->parent(up)) {
        if (up == child) {
            report_error("commands", fmt::format("ChildOf({}) on {}: would make a loop", parent, child));
            return false;
        }
    }
    Entity old = this->parent(child);
    // The child is already in this parent's list; going on would add it twice.
    if (old == parent) return true;
    if (!old.is_null()) unlink_parent(child);
    auto& kids = storage<Children>();
    // Looked up after unlink_parent, which may erase the old parent's Children from this same
    // storage and so move slots.
    std::uint32_t slot = kids.slot(parent.index);
    if (slot == internal::NO_SLOT) {
        slot = kids.push(parent, Children{}, tick_);
        // The child is added before the observers run, so OnAdd<Children> sees a list that already
        // holds it.
        kids.at(slot).list_.push_back(child);
        if (watched(kids.type(), internal::WATCH_ADD)) lifecycle<Children>(internal::EventKind::add, parent);
    } else {
        kids.at(slot).list_.push_back(child);
        kids.changed()[slot] = tick_;
    }
    if (watched(kids.type(), internal::WATCH_INSERT)) lifecycle<Children>(internal::EventKind::insert, parent);
    return true;
}

void World::unlink_parent(Entity child) {
    Entity p = parent(child);
    if (p.is_null()) return;
    // despawn_tree is walking this parent's list by index; erasing from it would shift later
    // children and make the walk skip some.
    if (std::find(despawning_.begin(), despawning_.end(), p) != despawning_.end()) return;
    auto* kids = find_storage<Children>();
    if (!kids || !alive(p)) return;
    std::uint32_t slot = kids->slot(p.index);
    if (slot == internal::NO_SLOT) return;
    auto& list = kids->at(slot).list_;
    list.erase(std::remove(list.begin(), list.end(), child), list.end());
    kids->changed()[slot] = tick_;
    // An entity without children holds no Children component, so the last child leaving removes
    // it. Observers run before the erase, hence the fresh alive check and slot look-up after them.
    if (list.empty()) {
        if (watched(kids->type(), internal::WATCH_REMOVE)) lifecycle<Children>(internal::EventKind::remove, p);
        if (!alive(p)) return;
        slot = kids->slot(p.index);
        if (slot != internal::NO_SLOT) erase_slot(*kids, slot);
    }
}

void World::orphan_children(Entity parent) {
    auto* c = try_get<Children>(parent);
    if (!c) return;
    // A copy, since observers called in the loop may change or move the parent's list.
    std::vector<Entity> list = c->list();
    auto* links = find_storage<ChildOf>();
    for (Entity k : list) {
        if (!links) break;
        std::uint32_t slot = links->slot(k.index);
        if (slot == internal::NO_SLOT) continue;
        if (watched(links->type(), internal::WATCH_REMOVE)) lifecycle<ChildOf>(internal::EventKind::remove, k);
        if (!alive(k)) continue;  // an observer despawned it; its index may be another's now
        slot = links->slot(k.index);
        // Erases the link directly rather than through remove<ChildOf>, which would edit the
        // parent's list for each child; the caller erases that whole component afterwards.
        if (slot != internal::NO_SLOT) erase_slot(*links, slot);
    }
}

// [SECTION] Messages

void World::update_messages() {
    // Each updater looks its queue up again, so a queue whose resource was removed is skipped.
    for (auto& up : message_updaters_) up(*this);
    for (auto* s : storage_list_) s->removed().update();
}

// [SECTION] Observers

ObserverId World::add_observer_entry(internal::ObserverKey key, Entity watched, std::unique_ptr<System> sys) {
    // Shared ownership lets the snapshot in run_observers keep an entry alive after
    // remove_observer drops it.
    auto entry = std::make_shared<internal::ObserverEntry>();
    entry->id = next_observer_++;
    entry->watched = watched;
    entry->system = std::move(sys);
    entry->system->init(*this);
    switch (key.kind) {
        case internal::EventKind::add:
        case internal::EventKind::insert:
        case internal::EventKind::remove: {
            // Grown on demand: a first observer of type 5 makes the size 6. watched() takes a type
            // beyond the end as unwatched.
            if (key.type >= watch_.size()) watch_.resize(key.type + 1, 0);
            std::uint8_t bit = key.kind == internal::EventKind::add      ? internal::WATCH_ADD
                               : key.kind == internal::EventKind::insert ? internal::WATCH_INSERT
                                                                         : internal::WATCH_REMOVE;
            watch_[key.type] |= bit;
            break;
        }
        // A count rather than a bit, lowered again by remove_observer; at zero, despawn_tree skips
        // the OnDespawn dispatch.
        case internal::EventKind::despawn: ++despawn_watchers_; break;
        case internal::EventKind::custom: break;
    }
    ObserverId id = entry->id;
    if (!watched.is_null()) entity_observers_[watched.bits()].push_back(id);
    observers_[key].push_back(std::move(entry));
    return id;
}

void World::remove_observer(ObserverId id) {
    // An id does not tell its key, so the lists are searched in turn until it is found. An unknown
    // id changes nothing.
    for (auto& [key, list] : observers_) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& o) { return o->id == id; });
        if (it == list.end()) continue;
        if (Entity watched = (*it)->watched; !watched.is_null()) {
            if (auto e = entity_observers_.find(watched.bits()); e != entity_observers_.end())
                std::erase(e->second, id);
        }
        if (key.kind == internal::EventKind::despawn) --despawn_watchers_;
        list.erase(it);
        // Watch bits stay set: a stale bit only costs a look-up.
        return;
    }
}

void World::run_observers(internal::ObserverKey key, Entity target, void* event, bool* propagate) {
    auto it = observers_.find(key);
    if (it == observers_.end() || it->second.empty()) return;
    // A snapshot: observers may add or remove observers while they run.
    std::vector<std::shared_ptr<internal::ObserverEntry>> run;
    for (auto& o : it->second)
        if (o->watched.is_null()) run.push_back(o);
    // Without this test a null target would match the global observers' null `watched` and run
    // them twice.
    if (!target.is_null())
        for (auto& o : it->second)
            if (o->watched == target) run.push_back(o);
    // An observer may trigger further events, which nest here. Restoring the saved context at the
    // end gives the outer observer its own event and target back.
    internal::TriggerContext saved = trigger_;
    trigger_ = {event, target, propagate};
    for (auto& o : run) {
        RunResult r = o->system->run(*this);
        // An error is reported and the remaining observers still run.
        if (r.error) report_error(o->system->name(), std::move(*r.error));
        trigger_ = {event, target, propagate};
    }
    trigger_ = saved;
}

void World::report_gone(std::string_view what, std::string_view type, Entity e) {
    report_error("commands", type.empty() ? fmt::format("{} on {}: the entity does not exist", what, e)
                                          : fmt::format("{} of {} on {}: the entity does not exist", what, type, e));
}

void World::warn_unadded(std::string_view type) { log::warn("ecs: message {} written but never added", type); }

[[noreturn]] void World::fail_missing(std::string_view verb, std::string_view type, Entity e) {
    // `verb` fills both places, so "get" gives the advice to use try_get. The abort is what lets
    // callers dereference right after their check.
    log::error("ecs: {}<{}>({}): the entity is gone or has no such component; use try_{} where it may be absent",
               verb, type, e, verb);
    std::abort();
}

namespace internal {
[[noreturn]] void fail_query_get(Entity e) {
    log::error("ecs: Query::get({}): the entity is gone or does not match; use try_get", e);
    std::abort();
}
[[noreturn]] void fail_query_single(bool none) {
    log::error("ecs: Query::single: {} entities match, not exactly one; use try_single where that may be",
               none ? "no" : "several");
    std::abort();
}
}  // namespace internal

[[noreturn]] void World::fail_missing_resource(std::string_view verb, std::string_view type) {
    log::error("ecs: {}<{}>: missing; insert or init it in the plug-in's build step, or use try_{}", verb, type,
               verb);
    std::abort();
}

}  // namespace engine::ecs
