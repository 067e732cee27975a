// Schedules: ordered lists of systems that run one after another on the calling thread.
// Order is insertion order unless .chain(), .before(), .after() or system sets say otherwise;
// run conditions decide per run whether a system (or a whole set) runs. A schedule is named
// by a ScheduleLabel and kept in the world's Schedules resource, from which it can be taken
// out and run on demand.
//
//   app.add_systems(Update, systems(read_input, move_hero).chain().run_if(in_state(Screen::Play)));
//   app.add_systems(PostUpdate, systems(animate).in_set(sets::Animation).after(pose));
//   app.configure_sets(PostUpdate, set(MySet).before(sets::TransformPropagate));
#pragma once

#include "engine/ecs/system.hpp"
#include "engine/ecs/system_base.hpp"
#include "engine/ecs/type_id.hpp"
#include "engine/ecs/world.hpp"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::ecs {

// Names a schedule: a kind ("Update") and, for state schedules, the state type and value.
struct ScheduleLabel {
    std::string_view kind;
    const void* type = nullptr;
    std::int64_t value = 0;
    constexpr bool operator==(const ScheduleLabel& o) const {
        return kind == o.kind && type == o.type && value == o.value;
    }
};

struct ScheduleLabelHash {
    std::size_t operator()(const ScheduleLabel& l) const {
        return std::hash<std::string_view>{}(l.kind) ^ (std::hash<const void*>{}(l.type) << 1) ^
               (std::hash<std::int64_t>{}(l.value) << 2);
    }
};

// A named group of systems to order against. Declare one as a constant:
//   inline constexpr SystemSet Pump{"online::Pump"};
// A system made from a plain function is also in the set of that function, so
// `.after(assets::animate)` orders after it.
struct SystemSet {
    std::string_view name;
    const void* fn = nullptr;
    std::uint64_t anon = 0;  // groups made by systems(...); never written by hand

    constexpr SystemSet(std::string_view n) : name(n) {}
    constexpr SystemSet(const char* n) : name(n) {}
    template <class R, class... A>
    SystemSet(R (*f)(A...)) : name("fn"), fn(reinterpret_cast<const void*>(f)) {}
    template <class R, class... A>
    SystemSet(R (*f)(A...) noexcept) : name("fn"), fn(reinterpret_cast<const void*>(f)) {}
    constexpr SystemSet(std::string_view n, const void* f, std::uint64_t a) : name(n), fn(f), anon(a) {}

    constexpr bool operator==(const SystemSet& o) const {
        if (fn || o.fn) return fn == o.fn;
        if (anon || o.anon) return anon == o.anon;
        return name == o.name;
    }
};

// A run condition: any function returning bool whose parameters are system parameters, or a
// combination with !, && and || (evaluated left to right, short-circuit). A condition whose
// parameters are missing (a resource not there) counts as false.
class Condition {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Condition>)
    Condition(F&& f) : node_(std::make_unique<Node>()) {
        node_->op = Op::leaf;
        node_->system = internal::make_system(std::forward<F>(f), "condition");
    }
    Condition(Condition&&) = default;
    Condition& operator=(Condition&&) = default;

    // Precondition: none. Initialises its systems on first use.
    bool evaluate(World& world);
    void check_change_ticks(Tick now) { check(*node_, now); }

    // Templates so that nothing converts into a Condition just to use these operators.
    template <std::same_as<Condition> C>
    friend Condition operator!(C c) { return negate(std::move(c)); }
    template <std::same_as<Condition> C>
    friend Condition operator&&(C a, C b) { return combine(true, std::move(a), std::move(b)); }
    template <std::same_as<Condition> C>
    friend Condition operator||(C a, C b) { return combine(false, std::move(a), std::move(b)); }

private:
    enum class Op { leaf, not_, and_, or_ };
    struct Node {
        Op op = Op::leaf;
        std::unique_ptr<System> system;
        std::unique_ptr<Node> a, b;
    };
    explicit Condition(std::unique_ptr<Node> n) : node_(std::move(n)) {}
    static Condition negate(Condition c);
    static Condition combine(bool all, Condition a, Condition b);
    static bool eval(Node& n, World& w);
    static void check(Node& n, Tick now) {
        if (n.system) n.system->check_change_tick(now);
        if (n.a) check(*n.a, now);
        if (n.b) check(*n.b, now);
    }
    std::unique_ptr<Node> node_;
};

inline Condition not_(Condition c) { return !std::move(c); }
inline Condition and_(Condition a, Condition b) { return std::move(a) && std::move(b); }
inline Condition or_(Condition a, Condition b) { return std::move(a) || std::move(b); }

// [SECTION] Built-in conditions

// The resource exists.
template <class R>
Condition resource_exists() {
    return Condition([](std::optional<Res<R>> r) { return r.has_value(); });
}
// The resource was added or changed since the condition last ran (its first run counts);
// false while it is missing.
template <class R>
Condition resource_changed() {
    return Condition([](std::optional<Res<R>> r) { return r && r->is_changed(); });
}
// A message of type M arrived that this condition has not seen yet.
template <class M>
Condition on_message() {
    return Condition([](std::optional<MessageReader<M>> r) {
        if (!r) return false;
        bool any = !r->empty();
        r->clear();
        return any;
    });
}
// At least one entity has T.
template <class T>
Condition any_with_component() {
    return Condition([](Query<Entity, With<T>> q) { return !q.empty(); });
}

// [SECTION] System configuration

// One system or a group of them, with ordering and conditions. Build with systems(...).
class SystemConfigs {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, SystemConfigs>)
    SystemConfigs(F&& f) : system_(internal::make_system(std::forward<F>(f))) {}
    SystemConfigs(SystemConfigs&&) = default;
    SystemConfigs& operator=(SystemConfigs&&) = default;

    // Runs the members in the order given, each seeing the commands of the one before.
    SystemConfigs chain() && { chained_ = true; return std::move(*this); }
    // Runs only while the condition holds (for a group: evaluated once, before its first system).
    SystemConfigs run_if(Condition c) && { conditions_.push_back(std::move(c)); return std::move(*this); }
    SystemConfigs in_set(SystemSet s) && { sets_.push_back(s); return std::move(*this); }
    SystemConfigs before(SystemSet s) && { before_.push_back(s); return std::move(*this); }
    SystemConfigs after(SystemSet s) && { after_.push_back(s); return std::move(*this); }
    // Names a single system for log lines (the default name is its C++ type).
    // Precondition: one function, or systems(f) of one.
    SystemConfigs named(std::string_view name) &&;

    template <class... F>
    friend SystemConfigs systems(F&&... f);

private:
    friend class Schedule;
    SystemConfigs() = default;
    std::unique_ptr<System> system_;     // a single system, or
    std::vector<SystemConfigs> members_;  // a group
    bool chained_ = false;
    std::vector<Condition> conditions_;
    std::vector<SystemSet> sets_, before_, after_;
};

// A group of systems (functions, lambdas or nested groups), in insertion order.
template <class... F>
SystemConfigs systems(F&&... f) {
    SystemConfigs g;
    (g.members_.push_back(SystemConfigs(std::forward<F>(f))), ...);
    return g;
}
// Shorthand for systems(f...).chain().
template <class... F>
SystemConfigs chain(F&&... f) {
    return systems(std::forward<F>(f)...).chain();
}

// Ordering and conditions of a named set in one schedule.
class SetConfig {
public:
    SetConfig(SystemSet s) : set_(s) {}
    SetConfig before(SystemSet s) && { before_.push_back(s); return std::move(*this); }
    SetConfig after(SystemSet s) && { after_.push_back(s); return std::move(*this); }
    SetConfig in_set(SystemSet s) && { parents_.push_back(s); return std::move(*this); }
    SetConfig run_if(Condition c) && { conditions_.push_back(std::move(c)); return std::move(*this); }

private:
    friend class Schedule;
    SystemSet set_;
    std::vector<SystemSet> before_, after_, parents_;
    std::vector<Condition> conditions_;
};
inline SetConfig set(SystemSet s) { return SetConfig(s); }

// [SECTION] Schedule

namespace internal {
struct OrderGraph;  // the graph a schedule sorts its systems by (schedule.cpp)
}

class Schedule {
public:
    explicit Schedule(ScheduleLabel label) : label_(label) {}
    const ScheduleLabel& label() const { return label_; }

    void add(SystemConfigs configs);
    void configure(SetConfig config);
    // Sets run one after another: each before the next.
    void chain_sets(std::initializer_list<SystemSet> sets);
    // Runs every system once in order (building the order first when systems were added).
    void run(World& world);
    std::size_t size() const { return nodes_.size(); }
    // Names of the systems in run order (builds the order). For tests and diagnostics.
    std::vector<std::string_view> order(World& world);
    // Moves the systems and sets of `other` (added while this one was out running) in.
    void merge(Schedule&& other);
    void check_change_ticks(Tick now);

private:
    struct Node {
        std::unique_ptr<System> system;
        std::vector<std::size_t> sets;      // direct memberships (set indexes)
        std::vector<SystemSet> before, after;
        std::vector<Condition> conditions;
        std::size_t seq;
    };
    struct SetInfo {
        SystemSet set;
        std::vector<std::size_t> parents;
        std::vector<SystemSet> before, after;
        std::vector<Condition> conditions;
    };
    struct ChainLink {
        std::vector<std::size_t> from_nodes, to_nodes;  // single systems
        std::vector<std::size_t> from_sets, to_sets;    // groups
    };
    struct Unit {  // a chained member: one system or a group's set
        bool is_set;
        std::size_t index;
    };

    std::size_t set_index(SystemSet s);
    Unit add_inner(SystemConfigs&& c, std::vector<std::size_t> parents);
    internal::OrderGraph ordering_graph() const;
    void build(World& world);
    bool set_allows(std::size_t set, World& world);

    ScheduleLabel label_;
    std::vector<Node> nodes_;
    std::vector<SetInfo> sets_;
    std::vector<std::pair<Unit, Unit>> chains_;
    std::vector<std::size_t> order_;
    std::vector<std::int8_t> set_state_;  // per run: -1 unknown, 0 no, 1 yes
    std::uint64_t next_anon_ = 1;
    bool dirty_ = true;
};

// All schedules of a world, as a resource.
class Schedules {
public:
    // The schedule with this label, made empty when missing.
    Schedule& entry(const ScheduleLabel& label);
    // The schedule with this label; null when missing (or taken out to run).
    [[nodiscard]] Schedule* try_get(const ScheduleLabel& label);
    bool contains(const ScheduleLabel& label) const {
        auto it = map_.find(label);
        return it != map_.end() && it->second;
    }
    // Takes the schedule out (null when missing); put it back with insert.
    std::unique_ptr<Schedule> remove(const ScheduleLabel& label);
    // Puts a schedule in; merges with one of the same label added meanwhile.
    void insert(std::unique_ptr<Schedule> schedule);
    void check_change_ticks(Tick now) {
        for (auto& [label, s] : map_)
            if (s) s->check_change_ticks(now);
    }

private:
    std::unordered_map<ScheduleLabel, std::unique_ptr<Schedule>, ScheduleLabelHash> map_;
};

}  // namespace engine::ecs
