// Observer events: what an observer function receives as its first parameter, Trigger<E>.
// Lifecycle events OnAdd<T>, OnInsert<T>, OnRemove<T> and OnDespawn are raised by the world;
// custom events are raised by World::trigger / trigger_on or the same Commands. An event type
// with `static constexpr bool propagate = true;` bubbles from its target up the ChildOf chain
// until an observer calls Trigger::propagate(false).
#pragma once

#include "engine/ecs/entity.hpp"

#include <cstdint>

namespace engine::ecs {

// Component T was added to an entity that did not have it (after the value is in place).
template <class T>
struct OnAdd { Entity entity; };
// Component T was inserted, new or replacing a value (after OnAdd when new).
template <class T>
struct OnInsert { Entity entity; };
// Component T is about to be removed (also on despawn); the value is still readable.
template <class T>
struct OnRemove { Entity entity; };
// The entity is about to be despawned; its components are still readable.
struct OnDespawn { Entity entity; };

using ObserverId = std::uint64_t;

namespace internal {

enum class EventKind : std::uint8_t { custom, add, insert, remove, despawn };

struct TriggerContext {
    void* event = nullptr;
    Entity target = Entity::null();
    bool* propagate = nullptr;
};

template <class E>
constexpr bool default_propagate() {
    if constexpr (requires { E::propagate; }) return E::propagate;
    else return false;
}

}  // namespace internal

// First parameter of an observer. Valid only during the observer call.
template <class E>
class Trigger {
public:
    Trigger(E* event, Entity target, bool* propagate)
        : event_(event), target_(target), propagate_(propagate) {}

    E& event() const { return *event_; }
    E* operator->() const { return event_; }
    E& operator*() const { return *event_; }
    // The entity the event is at now (the parent while bubbling); null for a global trigger.
    Entity target() const { return target_; }
    // Whether the event goes on to the target's parent after this target's observers.
    void propagate(bool on) const { if (propagate_) *propagate_ = on; }

private:
    E* event_;
    Entity target_;
    bool* propagate_;
};

}  // namespace engine::ecs
