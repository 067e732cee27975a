// Query<Q...>: iterates the entities that match every term, in the dense order of the smallest
// required storage, so the same history of spawns, inserts and removals gives the same order.
//
// Data terms (what each item holds):
//   Entity         the entity id
//   const T        const T&              (the entity must have T)
//   Mut<T>         Mut<T>, marks T changed when written
//   Ref<T>         Ref<T>, read access that knows is_added / is_changed
//   Opt<const T>   const T*, null when absent (also Opt<Mut<T>>, Opt<Ref<T>>: empty when absent)
//   Has<T>         bool
// Filter terms (no item): With<T>, Without<T>, Added<T>, Changed<T>, Or<F...>.
// An item is the single data term itself, or a std::tuple of them for structured bindings:
//   for (auto [e, pos, vel] : q) ...
// Items are values (Mut, tuples) or const references: iterate with `auto` or `auto&&`.
// While a query lives, removals and despawns (say, in an exclusive system) leave holes instead
// of moving values: iteration neither skips nor repeats, and references to other entities'
// components stay valid. Entities that gain the components after the query was made are not
// visited. Inserting a component may move the values of that type (a growing storage), so an
// item must not be held across an insert of one of its types.
#pragma once

#include "engine/ecs/mut.hpp"
#include "engine/ecs/world.hpp"

#include <cstdint>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace engine::ecs {

template <class T> struct With {};
template <class T> struct Without {};
template <class T> struct Added {};
template <class T> struct Changed {};
template <class... F> struct Or {};
template <class Q> struct Opt {};
template <class T> struct Has {};

namespace internal {

using internal::NO_SLOT;

struct QueryCtx {
    Tick last_run;
    Tick this_run;
};

template <class Q>
struct Term {
    static_assert(std::is_const_v<Q>,
                  "query terms: write `const T` to read T, `Mut<T>` to write it (or a filter)");
};

// Every term works on a copy of what it reads (its storage's Columns, the current slot), held
// by the walk: stores through a component cannot make the compiler reload it per entity. The
// walk calls refresh() when the world's shape has moved on (a slot added, erased or moved).
//
// Term interface: init(world), align(driver), refresh(), required() (the storage that every match
// has, or null), is_aligned(), has_holes(), match(entity, driver slot, ctx) and
// match_at<Holes>(slot, ctx) for the two kinds of walk, and for data terms fetch(entity, ctx)
// after a match.

// Shared part of terms that look at one storage.
template <class T>
struct StorageTerm {
    Storage<T>* s = nullptr;
    Columns<T> col;
    std::size_t cur = NO_SLOT;  // wide: indexes without a widening move per entity
    bool aligned = false;  // same entities in the same slots as the driver
    void init(World& w) { s = &w.template storage<T>(); }
    void align(const StorageBase* driver) { aligned = driver && s->same_layout(*driver); }
    void refresh() { col = s->columns(); }
    StorageBase* required() const { return s; }
    bool is_aligned() const { return aligned; }
    bool find(Entity e, std::size_t driver_slot) {
        // An aligned slot may have become a hole since the query was made: check who is there.
        if (aligned && driver_slot < col.size && col.entities[driver_slot] == e) cur = driver_slot;
        else cur = col.slot(e.index);
        return cur != NO_SLOT;
    }
    // In aligned walks: take slot i when it still holds a value (a walk without Holes knows
    // that every storage it reads has none).
    template <bool Holes>
    bool take(std::size_t i) {
        cur = i;
        return !Holes || col.live(i);
    }
    bool has_holes() const { return col.holes; }
};

// Terms that hand out the component: matched by presence, read at the current slot.
template <class T>
struct DataTerm : StorageTerm<T> {
    static constexpr bool is_data = true;
    bool match(Entity e, std::size_t ds, const QueryCtx&) { return this->find(e, ds); }
    template <bool Holes>
    bool match_at(std::size_t i, const QueryCtx&) { return this->template take<Holes>(i); }
};

// Terms without a storage of their own ignore the driver and have nothing to refresh.
template <class T>
void align_term(T& t, const StorageBase* driver) {
    if constexpr (requires { t.align(driver); }) t.align(driver);
}
template <class T>
bool term_aligned(const T& t) {
    if constexpr (requires { t.is_aligned(); }) return t.is_aligned();
    else return true;
}
template <class T>
void refresh_term(T& t) {
    if constexpr (requires { t.refresh(); }) t.refresh();
}
template <class T>
bool term_holes(const T& t) {
    if constexpr (requires { t.has_holes(); }) return t.has_holes();
    else return false;
}

template <>
struct Term<Entity> {
    static constexpr bool is_data = true;
    using Item = Entity;
    void init(World&) {}
    StorageBase* required() const { return nullptr; }
    bool match(Entity, std::size_t, const QueryCtx&) { return true; }
    template <bool Holes>
    bool match_at(std::size_t, const QueryCtx&) { return true; }
    Item fetch(Entity e, const QueryCtx&) const { return e; }
};

template <class T>
struct Term<const T> : DataTerm<T> {
    using Item = const T&;
    Item fetch(Entity, const QueryCtx&) const { return this->col.values[this->cur]; }
};

template <class T>
struct Term<Mut<T>> : DataTerm<T> {
    using Item = Mut<T>;
    Item fetch(Entity, const QueryCtx& c) const {
        auto i = this->cur;
        return Mut<T>(this->col.values + i, this->col.changed + i, this->col.added + i, c.last_run, c.this_run);
    }
};

template <class T>
struct Term<Ref<T>> : DataTerm<T> {
    using Item = Ref<T>;
    Item fetch(Entity, const QueryCtx& c) const {
        auto i = this->cur;
        return Ref<T>(this->col.values + i, this->col.added[i], this->col.changed[i], c.last_run, c.this_run);
    }
};

template <class Q>
struct Term<Opt<Q>> {
    static constexpr bool is_data = true;
    using Inner = Term<Q>;
    using InnerItem = typename Inner::Item;
    using Item = std::conditional_t<std::is_reference_v<InnerItem>, std::remove_reference_t<InnerItem>*, InnerItem>;
    Inner inner;
    bool has = false;
    void init(World& w) { inner.init(w); }
    void align(const StorageBase* d) { align_term(inner, d); }
    void refresh() { refresh_term(inner); }
    bool has_holes() const { return term_holes(inner); }
    bool is_aligned() const { return term_aligned(inner); }
    StorageBase* required() const { return nullptr; }
    bool match(Entity e, std::size_t ds, const QueryCtx& c) {
        has = inner.match(e, ds, c);
        return true;
    }
    template <bool Holes>
    bool match_at(std::size_t i, const QueryCtx& c) {
        has = inner.template match_at<Holes>(i, c);
        return true;
    }
    Item fetch(Entity e, const QueryCtx& c) const {
        if constexpr (std::is_reference_v<InnerItem>) return has ? &inner.fetch(e, c) : nullptr;
        else return has ? inner.fetch(e, c) : Item{};
    }
};

template <class T>
struct Term<Has<T>> : StorageTerm<T> {
    static constexpr bool is_data = true;
    using Item = bool;
    bool has = false;
    StorageBase* required() const { return nullptr; }
    bool match(Entity e, std::size_t ds, const QueryCtx&) {
        has = this->find(e, ds);
        return true;
    }
    template <bool Holes>
    bool match_at(std::size_t i, const QueryCtx&) {
        has = this->template take<Holes>(i);
        return true;
    }
    Item fetch(Entity, const QueryCtx&) const { return has; }
};

template <class T>
struct Term<With<T>> : StorageTerm<T> {
    static constexpr bool is_data = false;
    bool match(Entity e, std::size_t ds, const QueryCtx&) { return this->find(e, ds); }
    template <bool Holes>
    bool match_at(std::size_t i, const QueryCtx&) { return this->template take<Holes>(i); }
};

template <class T>
struct Term<Without<T>> : StorageTerm<T> {
    static constexpr bool is_data = false;
    StorageBase* required() const { return nullptr; }
    bool match(Entity e, std::size_t ds, const QueryCtx&) { return !this->find(e, ds); }
    template <bool Holes>
    bool match_at(std::size_t i, const QueryCtx&) { return !this->template take<Holes>(i); }
};

template <class T>
struct Term<Added<T>> : StorageTerm<T> {
    static constexpr bool is_data = false;
    bool match(Entity e, std::size_t ds, const QueryCtx& c) {
        return this->find(e, ds) && newer(this->col.added[this->cur], c.last_run, c.this_run);
    }
    template <bool Holes>
    bool match_at(std::size_t i, const QueryCtx& c) {
        return this->template take<Holes>(i) && newer(this->col.added[i], c.last_run, c.this_run);
    }
};

template <class T>
struct Term<Changed<T>> : StorageTerm<T> {
    static constexpr bool is_data = false;
    bool match(Entity e, std::size_t ds, const QueryCtx& c) {
        return this->find(e, ds) && newer(this->col.changed[this->cur], c.last_run, c.this_run);
    }
    template <bool Holes>
    bool match_at(std::size_t i, const QueryCtx& c) {
        return this->template take<Holes>(i) && newer(this->col.changed[i], c.last_run, c.this_run);
    }
};

template <class... F>
struct Term<Or<F...>> {
    static constexpr bool is_data = false;
    std::tuple<Term<F>...> inner;
    void init(World& w) { std::apply([&](auto&... t) { (t.init(w), ...); }, inner); }
    void align(const StorageBase* d) { std::apply([&](auto&... t) { (align_term(t, d), ...); }, inner); }
    void refresh() { std::apply([&](auto&... t) { (refresh_term(t), ...); }, inner); }
    bool has_holes() const {
        return std::apply([&](const auto&... t) { return (term_holes(t) || ...); }, inner);
    }
    bool is_aligned() const {
        return std::apply([&](const auto&... t) { return (term_aligned(t) && ...); }, inner);
    }
    StorageBase* required() const { return nullptr; }
    bool match(Entity e, std::size_t ds, const QueryCtx& c) {
        return std::apply([&](auto&... t) { return (t.match(e, ds, c) || ...); }, inner);
    }
    template <bool Holes>
    bool match_at(std::size_t i, const QueryCtx& c) {
        return std::apply([&](auto&... t) { return (t.template match_at<Holes>(i, c) || ...); }, inner);
    }
};

template <class Tuple>
decltype(auto) unwrap_single(Tuple&& t) {
    if constexpr (std::tuple_size_v<std::remove_cvref_t<Tuple>> == 1) return std::get<0>(std::forward<Tuple>(t));
    else return std::forward<Tuple>(t);
}

template <class Q, bool = Term<Q>::is_data>
struct ItemPart {
    using type = std::tuple<typename Term<Q>::Item>;
};
template <class Q>
struct ItemPart<Q, false> {
    using type = std::tuple<>;
};

// The item type of a query: one data term alone, or a tuple of them.
template <class... Q>
struct ItemOf {
    using Tuple = decltype(std::tuple_cat(std::declval<typename ItemPart<Q>::type>()...));
    using type = std::conditional_t<std::tuple_size_v<Tuple> == 1, std::tuple_element_t<0, Tuple>, Tuple>;
};

[[noreturn]] void fail_query_get(Entity e);
[[noreturn]] void fail_query_single(bool none);

// What try_get() and try_single() hand back: a pointer for a lone `const T`, else an optional item.
template <class Item>
using Got = std::conditional_t<std::is_reference_v<Item>, std::remove_reference_t<Item>*, std::optional<Item>>;

}  // namespace internal

template <class... Q>
class Query {
    using Terms = std::tuple<internal::Term<Q>...>;
    static constexpr bool NEEDS_ENTITY = (std::is_same_v<Q, Entity> || ...);

public:
    using Item = typename internal::ItemOf<Q...>::type;
    using Got = internal::Got<Item>;

    // Precondition: `world` outlives the query. last_run/this_run bound Added and Changed.
    Query(World& world, Tick last_run, Tick this_run) : world_(&world), ctx_{last_run, this_run} {
        world.lock_queries();
        std::apply([&](auto&... t) { (t.init(world), ...); }, terms_);
        std::apply([&](auto&... t) { (pick(t.required()), ...); }, terms_);
        std::apply([&](auto&... t) { (internal::align_term(t, driver_), ...); }, terms_);
        aligned_ = driver_ && std::apply([&](const auto&... t) { return (internal::term_aligned(t) && ...); }, terms_);
        limit_ = driver_ ? driver_->size() : world.entity_slots();
    }

    Query(const Query& o)
        : world_(o.world_), ctx_(o.ctx_), terms_(o.terms_), driver_(o.driver_), aligned_(o.aligned_),
          limit_(o.limit_) {
        world_->lock_queries();
    }
    Query& operator=(const Query&) = delete;
    ~Query() { world_->unlock_queries(); }

    // Holds everything it reads per entity (the terms' columns, the slot, the bounds) as its own
    // members, so the loop keeps them in registers; it re-reads the storages only after the
    // world's shape moved on, which the loop body can do (spawning, removing, despawning).
    class iterator {
    public:
        [[gnu::always_inline]] iterator(const Query* q, std::size_t i)
            : q_(q), shape_(&q->world_->shape_version()), ctx_(q->ctx_), limit_(q->limit_),
              aligned_(q->aligned_), terms_(q->terms_), i_(i) {
            refresh();
            settle();
        }
        // Not const: an iterator kept across a spawn or insert re-reads the moved columns here.
        // Right after ++ the check folds away.
        [[gnu::always_inline]] Item operator*() {
            if (*shape_ != seen_) [[unlikely]] refresh();
            return make(terms_, current_, ctx_);
        }
        [[gnu::always_inline]] iterator& operator++() {
            ++i_;
            if (*shape_ != seen_) [[unlikely]] refresh();
            settle();
            return *this;
        }
        // Every finished walk equals end(); others compare by position.
        bool operator==(const iterator& o) const {
            bool done = i_ >= limit_, o_done = o.i_ >= o.limit_;
            return done || o_done ? done == o_done : i_ == o.i_;
        }

    private:
        friend class Query;
        struct EndTag {};
        explicit iterator(EndTag) : i_(0) {}

        [[gnu::always_inline]] void refresh() {
            seen_ = *shape_;
            driver_entities_ = q_->driver_ ? q_->driver_->entities().data() : nullptr;
            std::apply([](auto&... t) { (internal::refresh_term(t), ...); }, terms_);
            dense_ = aligned_ && !std::apply([](const auto&... t) { return (internal::term_holes(t) || ...); }, terms_);
        }
        template <bool Holes>
        [[gnu::always_inline]] void settle_aligned() {
            // Every storage holds the driver's entities in the driver's slots.
            // Storages never shrink while a query lives, and all had limit_ slots.
            for (; i_ < limit_; ++i_) {
                if (matches_at<Holes>(terms_, i_, ctx_)) {
                    if constexpr (NEEDS_ENTITY) current_ = driver_entities_[i_];
                    return;
                }
            }
        }
        [[gnu::always_inline]] void settle() {
            if (dense_) [[likely]] {
                settle_aligned<false>();
            } else if (aligned_) {
                settle_aligned<true>();
            } else {
                for (; i_ < limit_; ++i_) {
                    Entity e = driver_entities_ ? driver_entities_[i_] : q_->world_->entity_at(i_);
                    if (e.is_null()) continue;
                    if (matches(terms_, e, i_, ctx_)) {
                        current_ = e;
                        return;
                    }
                }
            }
        }

        const Query* q_ = nullptr;
        const std::uint64_t* shape_ = nullptr;  // the world's shape counter
        std::uint64_t seen_ = 0;                // its value when the columns were read
        const Entity* driver_entities_ = nullptr;
        internal::QueryCtx ctx_{};
        std::size_t limit_ = 0;
        bool aligned_ = false;
        bool dense_ = false;  // aligned and no storage has holes: every slot is live
        Terms terms_;
        std::size_t i_;
        Entity current_;
    };

    // Inlined so that the walk's iterator never has its address passed on: it then stays in
    // registers.
    [[gnu::always_inline]] iterator begin() const { return iterator(this, 0); }
    [[gnu::always_inline]] iterator end() const { return iterator(typename iterator::EndTag{}); }

    // The item of `e` when it is alive and matches; otherwise null / nullopt.
    [[nodiscard]] Got try_get(Entity e) const {
        if (!world_->alive(e)) return Got{};
        Terms t = terms_;
        std::apply([](auto&... term) { (internal::refresh_term(term), ...); }, t);
        std::size_t ds = driver_ ? driver_->slot(e.index) : internal::NO_SLOT;
        if (driver_ && ds == internal::NO_SLOT) return Got{};
        if (!matches(t, e, ds, ctx_)) return Got{};
        return wrap(make(t, e, ctx_));
    }
    // Precondition: `e` is alive and matches the query.
    Item get(Entity e) const {
        Got got = try_get(e);
        if (!got) internal::fail_query_get(e);
        if constexpr (std::is_reference_v<Item>) return *got;
        else return std::move(*got);
    }
    bool contains(Entity e) const {
        if constexpr (std::is_reference_v<Item>) return try_get(e) != nullptr;
        else return try_get(e).has_value();
    }
    // The item when exactly one entity matches; otherwise null / nullopt.
    [[nodiscard]] Got try_single() const {
        auto it = begin();
        if (it == end()) return Got{};
        auto next = it;
        ++next;
        if (next != end()) return Got{};
        return wrap(*it);
    }
    // Precondition: exactly one entity matches.
    Item single() const {
        auto it = begin();
        if (it == end()) internal::fail_query_single(true);
        auto next = it;
        ++next;
        if (next != end()) internal::fail_query_single(false);
        return *it;
    }
    std::size_t count() const {
        std::size_t n = 0;
        for (auto it = begin(); it != end(); ++it) ++n;
        return n;
    }
    bool empty() const { return begin() == end(); }

    // Calls fn(item) for every match.
    template <class F>
    void for_each(F&& fn) const {
        for (auto&& item : *this) fn(item);
    }

private:
    void pick(internal::StorageBase* s) {
        if (!s) return;
        if (!driver_ || s->size() < driver_->size()) driver_ = s;
    }
    template <bool Holes>
    [[gnu::always_inline]] static bool matches_at(Terms& t, std::size_t i, const internal::QueryCtx& c) {
        return std::apply([&](auto&... term) { return (term.template match_at<Holes>(i, c) && ...); }, t);
    }
    static bool matches(Terms& t, Entity e, std::size_t driver_slot, const internal::QueryCtx& c) {
        return std::apply([&](auto&... term) { return (term.match(e, driver_slot, c) && ...); }, t);
    }
    [[gnu::always_inline]] static Item make(const Terms& t, Entity e, const internal::QueryCtx& c) {
        return make_impl(t, e, c, std::index_sequence_for<Q...>{});
    }
    template <std::size_t... I>
    [[gnu::always_inline]] static Item make_impl(const Terms& t, Entity e, const internal::QueryCtx& c,
                                                 std::index_sequence<I...>) {
        return internal::unwrap_single(std::tuple_cat(part<I>(t, e, c)...));
    }
    template <std::size_t I>
    [[gnu::always_inline]] static auto part(const Terms& t, Entity e, const internal::QueryCtx& c) {
        using T = std::tuple_element_t<I, Terms>;
        if constexpr (T::is_data) return std::tuple<typename T::Item>(std::get<I>(t).fetch(e, c));
        else return std::tuple<>{};
    }
    static Got wrap(Item item) {
        if constexpr (std::is_reference_v<Item>) return &item;
        else return Got{std::move(item)};
    }

    World* world_;
    internal::QueryCtx ctx_;
    Terms terms_;  // matched against the driver; the columns are read by each walk
    internal::StorageBase* driver_ = nullptr;
    bool aligned_ = false;  // see StorageBase::same_layout
    std::uint32_t limit_ = 0;  // slots to visit: entities added later are not visited
};

template <class... Q>
Query<Q...> World::query() {
    return Query<Q...>(*this, 0, tick_);
}

}  // namespace engine::ecs
