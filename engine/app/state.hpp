// States: State<S> holds the current value of an enum state, NextState<S> a requested change.
// In the StateTransition schedule a requested change runs OnExit(old), despawns the entities
// marked DespawnOnExit<S>{old}, then runs OnTransition(old, new) and OnEnter(new); State<S>
// already holds the new value while they run. The initial value's OnEnter runs at start-up.
// Setting NextState to the current value re-enters it (OnExit and OnEnter both run).
#pragma once

#include "engine/app/labels.hpp"
#include "engine/ecs/ecs.hpp"

#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

namespace engine::app {

template <class S>
struct State {
    S current;
    const S& get() const { return current; }
    bool operator==(const S& s) const { return current == s; }
};

template <class S>
struct NextState {
    std::optional<S> pending;
    // Asks for a change at the next StateTransition (the last request of a frame wins).
    void set(S s) { pending = s; }
    void reset() { pending.reset(); }
};

// Despawns the entity (with its descendants) when the state `state` is left.
template <class S>
struct DespawnOnExit {
    S state;
};

// Written on every transition (also the initial one, with no `exited`).
template <class S>
struct StateTransitionEvent {
    std::optional<S> exited;
    S entered;
};

namespace internal {
template <class S>
constexpr std::int64_t state_value(S s) {
    static_assert(std::is_enum_v<S> || std::is_integral_v<S>, "states are enums (or integers)");
    return static_cast<std::int64_t>(s);
}
}  // namespace internal

template <class S>
ScheduleLabel OnEnter(S s) {
    return {"OnEnter", &ecs::internal::type_tag<S>, internal::state_value(s)};
}
template <class S>
ScheduleLabel OnExit(S s) {
    return {"OnExit", &ecs::internal::type_tag<S>, internal::state_value(s)};
}
template <class S>
ScheduleLabel OnTransition(S from, S to) {
    auto v = static_cast<std::int64_t>((static_cast<std::uint64_t>(internal::state_value(from)) << 32) ^
                                       static_cast<std::uint32_t>(internal::state_value(to)));
    return {"OnTransition", &ecs::internal::type_tag<S>, v};
}

// The state exists and equals `s`.
template <class S>
ecs::Condition in_state(S s) {
    return ecs::Condition([s](std::optional<ecs::Res<State<S>>> st) { return st && (*st)->current == s; });
}
// The state changed since the condition last ran (its first run counts).
template <class S>
ecs::Condition state_changed() {
    return ecs::resource_changed<State<S>>();
}
template <class S>
ecs::Condition state_exists() {
    return ecs::resource_exists<State<S>>();
}

namespace internal {

// The StateTransition system of S (exclusive).
template <class S>
void apply_state_transition(ecs::World& w, ecs::Local<bool> entered) {
    if (!w.has_resource<State<S>>()) return;
    if (!*entered) {
        *entered = true;
        S now = w.resource<State<S>>().current;
        w.write_message(StateTransitionEvent<S>{std::nullopt, now});
        w.run_schedule(OnEnter(now));
    }
    auto* next = w.try_resource<NextState<S>>();
    if (!next || !next->pending) return;
    S to = *next->pending;
    next->pending.reset();
    S from = w.resource<State<S>>().current;
    w.resource_mut<State<S>>()->current = to;
    w.write_message(StateTransitionEvent<S>{from, to});
    w.run_schedule(OnExit(from));
    std::vector<ecs::Entity> leaving;
    for (auto [e, tag] : w.query<ecs::Entity, const DespawnOnExit<S>>())
        if (tag.state == from) leaving.push_back(e);
    for (auto e : leaving)
        if (w.alive(e)) w.despawn(e);  // a parent in the list may have taken it already
    w.run_schedule(OnTransition(from, to));
    w.run_schedule(OnEnter(to));
}

}  // namespace internal

}  // namespace engine::app
