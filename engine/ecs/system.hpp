// Systems are plain functions (or lambdas); the engine deduces what each parameter needs and
// hands it over. Parameters, by value:
//   Res<T>, ResMut<T>          a resource; the system is skipped when it is missing
//   std::optional<P>           any parameter P, empty instead of skipping
//   Query<...>                 see query.hpp
//   Single<...>                exactly one match; otherwise the system is skipped
//   Commands                   deferred changes, applied right after the system
//   MessageReader<T>           unread messages (own cursor); MessageWriter<T>; MessageMutator<T>
//   RemovedComponents<T>       entities that lost T (or were despawned) in the last two frames
//   Local<T>                   state kept by this system between runs (T default-constructed)
//   World&                     the whole world (an exclusive system)
//   Trigger<E>                 first parameter of an observer
//   a parameter struct         any type with `static Self from_params(P1, P2, ...)` where each
//                              Pn is a parameter above; the engine fetches them and calls it:
//     struct Loader {
//         Res<Cache> cache; Commands commands;
//         static Loader from_params(Res<Cache> c, Commands cmd) { return {c, cmd}; }
//     };
// A system returns void, bool (conditions) or std::expected<void, E> (an error value, passed to
// the world's error handler, which logs it as a warning by default).
#pragma once

#include "engine/ecs/commands.hpp"
#include "engine/ecs/messages.hpp"
#include "engine/ecs/mut.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system_base.hpp"
#include "engine/ecs/world.hpp"

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace engine::ecs {

// The usual error value of a system.
using Result = std::expected<void, std::string>;

// State kept by one system between its runs.
template <class T>
class Local {
public:
    explicit Local(T* v) : v_(v) {}
    T& operator*() const { return *v_; }
    T* operator->() const { return v_; }
    T& get() const { return *v_; }

private:
    T* v_;
};

template <class T>
class MessageReader {
public:
    MessageReader(const Messages<T>* m, std::uint64_t* cursor) : m_(m), cursor_(cursor) {}
    // The messages written since this system last read, oldest first; marks them read.
    internal::MessageRange<const Messages<T>> read() {
        internal::MessageRange<const Messages<T>> r(m_, *cursor_);
        *cursor_ = m_->next_id();
        return r;
    }
    // How many are unread (does not mark them read).
    std::size_t size() const {
        return internal::MessageRange<const Messages<T>>(m_, *cursor_).size();
    }
    bool empty() const { return size() == 0; }
    // Marks everything read.
    void clear() { *cursor_ = m_->next_id(); }

private:
    const Messages<T>* m_;
    std::uint64_t* cursor_;
};

// Like MessageReader, with write access to the messages, for editing them before later readers.
template <class T>
class MessageMutator {
public:
    MessageMutator(Messages<T>* m, std::uint64_t* cursor) : m_(m), cursor_(cursor) {}
    internal::MessageRange<Messages<T>> read() {
        internal::MessageRange<Messages<T>> r(m_, *cursor_);
        *cursor_ = m_->next_id();
        return r;
    }
    // Adds a message in the same frame (readers that have not read up to now see it).
    void write(T value) { m_->write(std::move(value)); }

private:
    Messages<T>* m_;
    std::uint64_t* cursor_;
};

template <class T>
class MessageWriter {
public:
    explicit MessageWriter(Messages<T>* m) : m_(m) {}
    void write(T value) { m_->write(std::move(value)); }
    template <class It>
    void write_batch(It first, It last) { m_->write_batch(first, last); }
    void write_default() { m_->write(T{}); }

private:
    Messages<T>* m_;
};

template <class T>
class RemovedComponents {
public:
    RemovedComponents(const Messages<Entity>* log, std::uint64_t* cursor) : r_(log, cursor) {}
    // Entities that lost T since this system last read, oldest first.
    auto read() { return r_.read(); }
    bool empty() const { return r_.empty(); }

private:
    MessageReader<Entity> r_;
};

// The one entity matching Q...; the system is skipped unless exactly one matches.
template <class... Q>
class Single {
public:
    using Item = typename Query<Q...>::Item;
    using Got = typename Query<Q...>::Got;
    explicit Single(Got got) : got_(std::move(got)) {}

    decltype(auto) operator*() { return *got_; }
    auto operator->() {
        if constexpr (std::is_reference_v<Item>) return got_;
        else if constexpr (requires(Item& i) { i.operator->(); }) return *got_;  // chains to Mut/Ref
        else return &*got_;
    }
    decltype(auto) get() { return *got_; }

private:
    Got got_;
};

namespace internal {

// Name of the function at `fn` from the program's symbol table; empty when unknown.
std::string function_name_at(const void* fn);

struct SystemMeta {
    const System* owner = nullptr;
    std::string_view name() const { return owner ? owner->name() : std::string_view("system"); }
    Tick last_run = 0;
    Tick this_run = 0;
    bool warned = false;
};

template <class... T>
struct TypeList {};

template <class F>
struct FnTraits : FnTraits<decltype(&F::operator())> {};
template <class R, class... A>
struct FnTraits<R (*)(A...)> {
    using Ret = R;
    using Args = TypeList<A...>;
};
template <class R, class... A>
struct FnTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};
template <class R, class... A>
struct FnTraits<R(A...)> : FnTraits<R (*)(A...)> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const> : FnTraits<R (*)(A...)> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...)> : FnTraits<R (*)(A...)> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const noexcept> : FnTraits<R (*)(A...)> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) noexcept> : FnTraits<R (*)(A...)> {};

template <class P>
concept ParamStruct = requires { &P::from_params; };

template <class P, class = void>
struct Param {
    static_assert(sizeof(P) == 0,
                  "not a system parameter: see engine/ecs/system.hpp for the list, or give the type a "
                  "static from_params(...) function");
};

template <class A>
using ParamOf = Param<std::remove_cvref_t<A>>;

template <>
struct Param<World> {
    struct State {};
    using Item = World&;
    static State init(World&, SystemMeta&) { return {}; }
    static bool ready(State&, World&, SystemMeta&) { return true; }
    static World& fetch(State&, World& w, SystemMeta&) { return w; }
    static void apply(State&, World&) {}
};

template <class T>
struct Param<Res<T>> {
    struct State {};
    using Item = Res<T>;
    static State init(World&, SystemMeta&) { return {}; }
    static bool ready(State&, World& w, SystemMeta&) { return w.has_resource<T>(); }
    static Item fetch(State&, World& w, SystemMeta& m) {
        auto* b = w.try_resource_box<T>();
        return Res<T>(&b->value, b->added, b->changed, m.last_run, m.this_run);
    }
    static void apply(State&, World&) {}
};

template <class T>
struct Param<ResMut<T>> {
    struct State {};
    using Item = ResMut<T>;
    static State init(World&, SystemMeta&) { return {}; }
    static bool ready(State&, World& w, SystemMeta&) { return w.has_resource<T>(); }
    static Item fetch(State&, World& w, SystemMeta& m) {
        auto* b = w.try_resource_box<T>();
        return ResMut<T>(&b->value, &b->changed, &b->added, m.last_run, m.this_run);
    }
    static void apply(State&, World&) {}
};

template <class P>
struct Param<std::optional<P>> {
    using Inner = Param<P>;
    using State = typename Inner::State;
    using Item = std::optional<P>;
    static State init(World& w, SystemMeta& m) { return Inner::init(w, m); }
    static bool ready(State&, World&, SystemMeta&) { return true; }
    static Item fetch(State& s, World& w, SystemMeta& m) {
        if (!Inner::ready(s, w, m)) return std::nullopt;
        return Item(Inner::fetch(s, w, m));
    }
    static void apply(State& s, World& w) { Inner::apply(s, w); }
};

template <class T>
struct Param<Local<T>> {
    using State = std::unique_ptr<T>;
    using Item = Local<T>;
    static State init(World&, SystemMeta&) { return std::make_unique<T>(); }
    static bool ready(State&, World&, SystemMeta&) { return true; }
    static Item fetch(State& s, World&, SystemMeta&) { return Local<T>(s.get()); }
    static void apply(State&, World&) {}
};

template <class... Q>
struct Param<Query<Q...>> {
    struct State {};
    using Item = Query<Q...>;
    static State init(World&, SystemMeta&) { return {}; }
    static bool ready(State&, World&, SystemMeta&) { return true; }
    static Item fetch(State&, World& w, SystemMeta& m) { return Query<Q...>(w, m.last_run, m.this_run); }
    static void apply(State&, World&) {}
};

template <class... Q>
struct Param<Single<Q...>> {
    struct State {
        std::optional<typename Single<Q...>::Got> got;
    };
    using Item = Single<Q...>;
    static State init(World&, SystemMeta&) { return {}; }
    static bool ready(State& s, World& w, SystemMeta& m) {
        auto got = Query<Q...>(w, m.last_run, m.this_run).try_single();
        if (!got) return false;
        s.got.emplace(std::move(got));
        return true;
    }
    static Item fetch(State& s, World&, SystemMeta&) {
        Item item(std::move(*s.got));
        s.got.reset();
        return item;
    }
    static void apply(State&, World&) {}
};

template <>
struct Param<Commands> {
    using State = std::unique_ptr<CommandQueue>;
    using Item = Commands;
    static State init(World&, SystemMeta&) { return std::make_unique<CommandQueue>(); }
    static bool ready(State&, World&, SystemMeta&) { return true; }
    static Item fetch(State& s, World& w, SystemMeta&) { return Commands(w, *s); }
    static void apply(State& s, World& w) { s->apply(w); }
};

void warn_skipped(std::string_view system, std::string_view message_type);

inline bool message_ready(bool present, std::string_view type, SystemMeta& m) {
    if (!present && !m.warned) {
        warn_skipped(m.name(), type);
        m.warned = true;
    }
    return present;
}

// Readers and mutators of messages: a per-system cursor into Messages<T>.
template <class T, class ItemT>
struct CursorParam {
    using State = std::unique_ptr<std::uint64_t>;
    using Item = ItemT;
    static State init(World&, SystemMeta&) { return std::make_unique<std::uint64_t>(0); }
    static bool ready(State&, World& w, SystemMeta& m) {
        return message_ready(w.has_resource<Messages<T>>(), type_name<T>(), m);
    }
    static Item fetch(State& s, World& w, SystemMeta&) { return Item(w.try_resource<Messages<T>>(), s.get()); }
    static void apply(State&, World&) {}
};

template <class T>
struct Param<MessageReader<T>> : CursorParam<T, MessageReader<T>> {};

template <class T>
struct Param<MessageMutator<T>> : CursorParam<T, MessageMutator<T>> {};

template <class T>
struct Param<MessageWriter<T>> {
    struct State {};
    using Item = MessageWriter<T>;
    static State init(World&, SystemMeta&) { return {}; }
    static bool ready(State&, World& w, SystemMeta& m) {
        return message_ready(w.has_resource<Messages<T>>(), type_name<T>(), m);
    }
    static Item fetch(State&, World& w, SystemMeta&) { return Item(w.try_resource<Messages<T>>()); }
    static void apply(State&, World&) {}
};

template <class T>
struct Param<RemovedComponents<T>> {
    using State = std::unique_ptr<std::uint64_t>;
    using Item = RemovedComponents<T>;
    static State init(World& w, SystemMeta&) {
        w.storage<T>().read_removals();  // from now on: a reader sees removals made after it
        return std::make_unique<std::uint64_t>(0);
    }
    static bool ready(State&, World&, SystemMeta&) { return true; }
    static Item fetch(State& s, World& w, SystemMeta&) { return Item(&w.storage<T>().removed(), s.get()); }
    static void apply(State&, World&) {}
};

template <class E>
struct Param<Trigger<E>> {
    struct State {};
    using Item = Trigger<E>;
    static State init(World&, SystemMeta&) { return {}; }
    static bool ready(State&, World& w, SystemMeta&) { return w.trigger_context().event != nullptr; }
    static Item fetch(State&, World& w, SystemMeta&) {
        auto& c = w.trigger_context();
        return Trigger<E>(static_cast<E*>(c.event), c.target, c.propagate);
    }
    static void apply(State&, World&) {}
};

// A parameter struct: fetches the parameters of P::from_params and calls it.
template <class List>
struct StructParams;
template <class... A>
struct StructParams<TypeList<A...>> {
    using State = std::tuple<typename ParamOf<A>::State...>;
    static State init(World& w, SystemMeta& m) { return State{ParamOf<A>::init(w, m)...}; }
    static bool ready(State& s, World& w, SystemMeta& m) {
        return std::apply([&](auto&... st) { return (ParamOf<A>::ready(st, w, m) && ...); }, s);
    }
    template <class P>
    static P fetch(State& s, World& w, SystemMeta& m) {
        return std::apply(
            [&](auto&... st) {
                std::tuple<typename ParamOf<A>::Item...> args{ParamOf<A>::fetch(st, w, m)...};
                return std::apply(P::from_params, args);
            },
            s);
    }
    static void apply(State& s, World& w) {
        std::apply([&](auto&... st) { (ParamOf<A>::apply(st, w), ...); }, s);
    }
};

template <ParamStruct P>
struct Param<P, void> {
    using Inner = StructParams<typename FnTraits<decltype(&P::from_params)>::Args>;
    using State = typename Inner::State;
    using Item = P;
    static State init(World& w, SystemMeta& m) { return Inner::init(w, m); }
    static bool ready(State& s, World& w, SystemMeta& m) { return Inner::ready(s, w, m); }
    static Item fetch(State& s, World& w, SystemMeta& m) { return Inner::template fetch<P>(s, w, m); }
    static void apply(State& s, World& w) { Inner::apply(s, w); }
};

template <class E>
std::string error_text(const E& e) {
    if constexpr (std::is_convertible_v<const E&, std::string>) return std::string(e);
    else return fmt::format("{}", e);
}

template <class R>
struct IsExpected : std::false_type {};
template <class V, class E>
struct IsExpected<std::expected<V, E>> : std::true_type {};

template <class F, class Ret, class List>
class FunctionSystem;

template <class F, class Ret, class... A>
class FunctionSystem<F, Ret, TypeList<A...>> final : public System {
    static_assert(std::is_void_v<Ret> || std::is_same_v<Ret, bool> || IsExpected<Ret>::value,
                  "a system returns void, bool or std::expected<void, E>");

public:
    FunctionSystem(F f, std::string_view name, const void* key) : f_(std::move(f)), name_(name), key_(key) {}

    std::string_view name() const override {
        // Plain functions get their own name, looked up once when first asked for.
        if (key_ && !looked_up_) {
            looked_up_ = true;
            if (auto n = function_name_at(key_); !n.empty()) name_ = std::move(n);
        }
        return name_;
    }
    const void* key() const override { return key_; }
    void init(World& w) override {
        meta_.owner = this;
        states_.emplace(ParamOf<A>::init(w, meta_)...);
        initialized_ = true;
    }
    void check_change_tick(Tick now) override {
        if (!first_) clamp_tick(meta_.last_run, now);
    }
    RunResult run(World& w) override {
        meta_.this_run = w.increment_change_tick();
        if (first_) meta_.last_run = meta_.this_run - MAX_CHANGE_AGE;
        RunResult r = run_inner(w, std::index_sequence_for<A...>{});
        if (r.ran) {
            // A system with the whole world writes at the world's tick, not at this_run: it
            // counts as seen up to that tick, so its own writes are not news to it next time.
            meta_.last_run = EXCLUSIVE ? w.increment_change_tick() : meta_.this_run;
            first_ = false;
        }
        return r;
    }

private:
    static constexpr bool EXCLUSIVE = (std::is_same_v<std::remove_cvref_t<A>, World> || ...);

    template <std::size_t... I>
    RunResult run_inner(World& w, std::index_sequence<I...>) {
        auto& st = *states_;
        bool ok = (ParamOf<A>::ready(std::get<I>(st), w, meta_) && ...);
        if (!ok) return RunResult{};
        RunResult r;
        r.ran = true;
        {
            std::tuple<typename ParamOf<A>::Item...> args{ParamOf<A>::fetch(std::get<I>(st), w, meta_)...};
            if constexpr (std::is_void_v<Ret>) {
                std::apply(f_, args);
            } else if constexpr (std::is_same_v<Ret, bool>) {
                r.value = std::apply(f_, args);
            } else {
                auto out = std::apply(f_, args);
                if (!out) r.error = error_text(out.error());
            }
        }
        (ParamOf<A>::apply(std::get<I>(st), w), ...);
        return r;
    }

    F f_;
    mutable std::string name_;
    mutable bool looked_up_ = false;
    const void* key_;
    SystemMeta meta_;
    std::optional<std::tuple<typename ParamOf<A>::State...>> states_;
    bool first_ = true;
};

template <class F>
using Decayed = std::conditional_t<std::is_function_v<std::remove_cvref_t<F>>, std::remove_cvref_t<F>*,
                                   std::remove_cvref_t<F>>;

template <class F>
const void* function_key(const F& f) {
    if constexpr (std::is_pointer_v<F> && std::is_function_v<std::remove_pointer_t<F>>)
        return reinterpret_cast<const void*>(f);
    else return nullptr;
}

template <class F>
std::string_view function_name() {
    return type_name<F>();
}

// Wraps a function or lambda as a System. `name` defaults to its type's name.
template <class F>
std::unique_ptr<System> make_system(F&& f, std::string_view name = {}) {
    using D = Decayed<F>;
    using Tr = FnTraits<D>;
    D d = std::forward<F>(f);
    const void* key = function_key(d);
    if (name.empty()) name = function_name<D>();
    return std::make_unique<FunctionSystem<D, typename Tr::Ret, typename Tr::Args>>(std::move(d), name, key);
}

template <class List>
struct FirstArg;
template <class A, class... R>
struct FirstArg<TypeList<A, R...>> {
    using type = std::remove_cvref_t<A>;
};

template <class T>
struct TriggerEvent {
    static_assert(sizeof(T) == 0, "an observer's first parameter is Trigger<E>");
};
template <class E>
struct TriggerEvent<Trigger<E>> {
    using type = E;
};

template <class E>
struct EventKey {
    static ObserverKey get() { return {EventKind::custom, type_id<E>()}; }
};
template <class T>
struct EventKey<OnAdd<T>> {
    static ObserverKey get() { return {EventKind::add, type_id<T>()}; }
};
template <class T>
struct EventKey<OnInsert<T>> {
    static ObserverKey get() { return {EventKind::insert, type_id<T>()}; }
};
template <class T>
struct EventKey<OnRemove<T>> {
    static ObserverKey get() { return {EventKind::remove, type_id<T>()}; }
};
template <>
struct EventKey<OnDespawn> {
    static ObserverKey get() { return {EventKind::despawn, 0}; }
};

template <class F>
ObserverKey observer_key() {
    using E = typename TriggerEvent<typename FirstArg<typename FnTraits<Decayed<F>>::Args>::type>::type;
    return EventKey<E>::get();
}

}  // namespace internal

template <class F>
ObserverId World::add_observer(F&& fn) {
    auto key = internal::observer_key<F>();
    return add_observer_entry(key, Entity::null(), internal::make_system(std::forward<F>(fn)));
}

template <class F>
ObserverId World::observe(Entity e, F&& fn) {
    auto key = internal::observer_key<F>();
    return add_observer_entry(key, e, internal::make_system(std::forward<F>(fn)));
}

template <class F>
EntityCommands& EntityCommands::observe(F fn) {
    c_.push([e = e_, f = std::move(fn)](World& w) mutable {
        if (!w.alive(e)) {
            w.report_gone("observe", {}, e);
            return;
        }
        w.observe(e, std::move(f));
    });
    return *this;
}

}  // namespace engine::ecs
