// Commands: world changes a system asks for, applied in order right after the system (so the
// next system sees them). Spawn hands out the entity id at once; its components arrive when
// the commands apply. A command that cannot apply (entity gone) goes to the error handler;
// despawning an entity that is already gone is a warning.
#pragma once

#include "engine/ecs/hierarchy.hpp"
#include "engine/ecs/world.hpp"

#include <functional>
#include <utility>
#include <vector>

namespace engine::ecs {

namespace internal {

// Deferred world changes in the order they were asked for.
class CommandQueue {
public:
    void push(std::move_only_function<void(World&)> fn) { list_.push_back(std::move(fn)); }
    // Applies and empties the queue; commands queued while applying run too, after.
    // Re-entrant: a command may run the same system again (an observer whose command raises
    // its own event), which applies its new commands on this queue before ours go on.
    void apply(World& world) {
        while (!list_.empty()) {
            std::vector<std::move_only_function<void(World&)>> batch;
            batch.swap(list_);
            for (auto& fn : batch) fn(world);
            batch.clear();
            if (list_.empty()) list_.swap(batch);  // keeps the capacity for the next frame
        }
    }
    bool empty() const { return list_.empty(); }

private:
    std::vector<std::move_only_function<void(World&)>> list_;
};

}  // namespace internal

class EntityCommands;

class Commands {
public:
    // Precondition: both outlive the Commands (true for a system parameter).
    Commands(World& world, internal::CommandQueue& queue) : world_(&world), queue_(&queue) {}

    // A new entity now; the components are inserted when the commands apply.
    template <class... C>
    EntityCommands spawn(C... components);
    // Commands for an existing entity (checked when they apply).
    EntityCommands entity(Entity e);

    template <class R>
    void insert_resource(R value) {
        push([v = std::move(value)](World& w) mutable { w.insert_resource(std::move(v)); });
    }
    template <class R>
    void init_resource() {
        push([](World& w) { w.init_resource<R>(); });
    }
    template <class R>
    void remove_resource() {
        push([](World& w) { w.remove_resource<R>(); });
    }
    template <class M>
    void write_message(M message) {
        push([m = std::move(message)](World& w) mutable { w.write_message(std::move(m)); });
    }
    template <class E>
    void trigger(E event) {
        push([ev = std::move(event)](World& w) mutable { w.trigger(std::move(ev)); });
    }
    template <class E>
    void trigger_on(Entity target, E event) {
        push([target, ev = std::move(event)](World& w) mutable { w.trigger_on(target, std::move(ev)); });
    }
    // Any world change, in order with the others.
    void queue(std::move_only_function<void(World&)> fn) { push(std::move(fn)); }

    World& world_unsafe() const { return *world_; }

private:
    friend class EntityCommands;
    void push(std::move_only_function<void(World&)> fn) { queue_->push(std::move(fn)); }
    World* world_;
    internal::CommandQueue* queue_;
};

class EntityCommands {
public:
    EntityCommands(Commands c, Entity e) : c_(c), e_(e) {}
    Entity id() const { return e_; }

    // Adds or replaces T.
    template <class T>
    EntityCommands& insert(T value) {
        c_.push([e = e_, v = std::move(value)](World& w) mutable { w.insert(e, std::move(v)); });
        return *this;
    }
    // Adds T unless the entity has one by then.
    template <class T>
    EntityCommands& insert_if_new(T value) {
        c_.push([e = e_, v = std::move(value)](World& w) mutable {
            if (!w.alive(e)) {
                w.report_gone("insert_if_new", internal::type_name<T>(), e);
                return;
            }
            w.insert_if_new(e, std::move(v));
        });
        return *this;
    }
    // Removes T if present.
    template <class T>
    EntityCommands& remove() {
        c_.push([e = e_](World& w) { w.remove<T>(e); });
        return *this;
    }
    // Despawns with all descendants; a gone entity logs a warning.
    void despawn() {
        c_.push([e = e_](World& w) { w.despawn(e); });
    }
    // Makes this entity a child of `parent`.
    EntityCommands& set_parent(Entity parent) { return insert(ChildOf{parent}); }
    EntityCommands& add_child(Entity child) {
        c_.entity(child).insert(ChildOf{e_});
        return *this;
    }
    // Spawns a child carrying the components; returns the child's commands.
    template <class... C>
    EntityCommands with_child(C... components) {
        EntityCommands kid = c_.spawn(std::move(components)...);
        kid.insert(ChildOf{e_});
        return kid;
    }
    // An observer of events aimed at this entity (see World::observe).
    template <class F>
    EntityCommands& observe(F fn);

private:
    Commands c_;
    Entity e_;
};

template <class... C>
EntityCommands Commands::spawn(C... components) {
    Entity e = world_->spawn();
    EntityCommands ec(*this, e);
    (ec.insert(std::move(components)), ...);
    return ec;
}

inline EntityCommands Commands::entity(Entity e) { return EntityCommands(*this, e); }

}  // namespace engine::ecs
