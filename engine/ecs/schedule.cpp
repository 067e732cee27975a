// Schedule building (sets, chains, before/after into one graph, sorted stably by insertion
// order) and running (conditions, systems, error reports), plus World::run_schedule.
#include "engine/ecs/schedule.hpp"

#include "engine/log/log.hpp"

#include <algorithm>
#include <queue>

namespace engine::ecs {

void internal::warn_skipped(std::string_view system, std::string_view message_type) {
    log::warn("ecs: {} skipped: message {} was never added", system, message_type);
}

// [SECTION] Conditions

bool Condition::eval(Node& n, World& w) {
    // A leaf is initialized on its first evaluation, since build() only initializes the systems of
    // nodes. A leaf that did not run counts as false, so its negation is true.
    switch (n.op) {
        case Op::leaf: {
            if (!n.system->initialized()) n.system->init(w);
            RunResult r = n.system->run(w);
            return r.ran && r.value;
        }
        case Op::not_: return !eval(*n.a, w);
        // The right operand is not run at all when the left one decides the result, so a condition
        // system with side effects or change tracking may be passed over in some runs.
        case Op::and_: return eval(*n.a, w) && eval(*n.b, w);
        case Op::or_: return eval(*n.a, w) || eval(*n.b, w);
    }
    return false;
}

bool Condition::evaluate(World& world) { return eval(*node_, world); }

// Takes over the operand's node tree, leaving the argument empty; combine() does the same with
// both of its operands.
Condition Condition::negate(Condition c) {
    auto n = std::make_unique<Node>();
    n->op = Op::not_;
    n->a = std::move(c.node_);
    return Condition(std::move(n));
}

Condition Condition::combine(bool all, Condition a, Condition b) {
    auto n = std::make_unique<Node>();
    n->op = all ? Op::and_ : Op::or_;
    n->a = std::move(a.node_);
    n->b = std::move(b.node_);
    return Condition(std::move(n));
}

namespace {
// Renames a function system for log lines.
class NamedSystem final : public System {
public:
    NamedSystem(std::unique_ptr<System> inner, std::string_view name) : inner_(std::move(inner)), name_(name) {}
    std::string_view name() const override { return name_; }
    // Forwarded so that the renamed system still joins the "fn" set of its function, and ordering
    // against that function keeps working.
    const void* key() const override { return inner_->key(); }
    void init(World& w) override {
        inner_->init(w);
        // The wrapper has its own flag, and it is the one build() and Condition::eval look at;
        // without this line they would call init again.
        initialized_ = true;
    }
    RunResult run(World& w) override { return inner_->run(w); }
    void check_change_tick(Tick now) override { inner_->check_change_tick(now); }

private:
    std::unique_ptr<System> inner_;
    std::string name_;
};
}  // namespace

// Renames a lone system, or the only member of a group by recursion. A group with any other number
// of members comes back with its names unchanged.
SystemConfigs SystemConfigs::named(std::string_view name) && {
    if (system_) system_ = std::make_unique<NamedSystem>(std::move(system_), name);
    else if (members_.size() == 1) members_[0] = std::move(members_[0]).named(name);
    return std::move(*this);
}

// [SECTION] Adding

std::size_t Schedule::set_index(SystemSet s) {
    for (std::size_t i = 0; i < sets_.size(); ++i)
        if (sets_[i].set == s) return i;
    sets_.push_back(SetInfo{s, {}, {}, {}, {}});
    return sets_.size() - 1;
}

void Schedule::add(SystemConfigs configs) {
    add_inner(std::move(configs), {});
    dirty_ = true;
}

// Adds one system or, recursively, a group, and returns the unit that a surrounding chain orders:
// a node index for a system, a set index for a group. `parents` holds the sets that enclose the
// unit directly.
Schedule::Unit Schedule::add_inner(SystemConfigs&& c, std::vector<std::size_t> parents) {
    for (auto s : c.sets_) parents.push_back(set_index(s));
    if (c.system_) {
        Node n;
        // A system with a key also belongs to a set made from that key, so others can be ordered
        // against the function itself. Adding the same function twice puts both nodes in that one
        // set.
        if (const void* key = c.system_->key()) parents.push_back(set_index(SystemSet("fn", key, 0)));
        n.system = std::move(c.system_);
        n.sets = std::move(parents);
        n.before = std::move(c.before_);
        n.after = std::move(c.after_);
        n.conditions = std::move(c.conditions_);
        n.seq = nodes_.size();
        nodes_.push_back(std::move(n));
        return {false, nodes_.size() - 1};
    }
    // A group is an anonymous set holding its conditions and ordering.
    std::size_t g = set_index(SystemSet("group", nullptr, next_anon_++));
    sets_[g].parents = parents;
    sets_[g].before = std::move(c.before_);
    sets_[g].after = std::move(c.after_);
    sets_[g].conditions = std::move(c.conditions_);
    std::vector<Unit> units;
    // Members get only the group as parent; outer sets reach them through the group's own parents,
    // both for ordering and in set_allows().
    for (auto& m : c.members_) units.push_back(add_inner(std::move(m), {g}));
    // Links neighbours only, as order is transitive: members A, B, C give A-B and B-C.
    if (c.chained_)
        for (std::size_t i = 1; i < units.size(); ++i) chains_.push_back({units[i - 1], units[i]});
    return {true, g};
}

void Schedule::configure(SetConfig config) {
    std::size_t i = set_index(config.set_);
    for (auto p : config.parents_) {
        std::size_t pi = set_index(p);
        sets_[i].parents.push_back(pi);
    }
    // Taken only after the loop above, whose set_index() calls may move the elements of sets_.
    auto& s = sets_[i];
    s.before.insert(s.before.end(), config.before_.begin(), config.before_.end());
    s.after.insert(s.after.end(), config.after_.begin(), config.after_.end());
    for (auto& c : config.conditions_) s.conditions.push_back(std::move(c));
    dirty_ = true;
}

// Each set is placed before the next one in the list; a list of zero or one sets changes nothing.
void Schedule::chain_sets(std::initializer_list<SystemSet> list) {
    const SystemSet* prev = nullptr;
    for (const auto& s : list) {
        if (prev) configure(set(*prev).before(s));
        prev = &s;
    }
}

void Schedule::merge(Schedule&& other) {
    // Re-add the other's systems with their set memberships translated to our indexes.
    std::vector<std::size_t> map(other.sets_.size());
    // The whole map is filled before anything is copied: a parent may have a higher index than its
    // child, and `dst` below must not be moved by a growing sets_.
    for (std::size_t i = 0; i < other.sets_.size(); ++i) {
        SystemSet s = other.sets_[i].set;
        // Renumbered so that a group of the other schedule cannot coincide with one of ours. Sets
        // that are equal by value do fuse, and then the conditions of both sides must hold.
        if (s.anon) s.anon = next_anon_++;
        map[i] = set_index(s);
    }
    for (std::size_t i = 0; i < other.sets_.size(); ++i) {
        auto& src = other.sets_[i];
        auto& dst = sets_[map[i]];
        for (auto p : src.parents) dst.parents.push_back(map[p]);
        // These lists hold set values, not indexes, so they are copied without going through the
        // map.
        dst.before.insert(dst.before.end(), src.before.begin(), src.before.end());
        dst.after.insert(dst.after.end(), src.after.begin(), src.after.end());
        for (auto& c : src.conditions) dst.conditions.push_back(std::move(c));
    }
    // Offset for the other's node indexes in its chains: with 3 systems here, its system 1 becomes
    // 4.
    std::size_t base = nodes_.size();
    for (auto& n : other.nodes_) {
        for (auto& s : n.sets) s = map[s];
        n.seq = nodes_.size();
        nodes_.push_back(std::move(n));
    }
    for (auto [a, b] : other.chains_) {
        a.index = a.is_set ? map[a.index] : a.index + base;
        b.index = b.is_set ? map[b.index] : b.index + base;
        chains_.push_back({a, b});
    }
    dirty_ = true;
}

// [SECTION] Building

// Systems are vertices [0, N); each set has a begin [N + 2i] and an end [N + 2i + 1] marker,
// so "before a set" means before its begin and "after a set" after its end.
struct internal::OrderGraph {
    std::size_t systems = 0;
    std::vector<std::vector<std::size_t>> out;
    std::vector<std::size_t> indegree;

    OrderGraph(std::size_t systems, std::size_t sets)
        : systems(systems), out(systems + 2 * sets), indegree(systems + 2 * sets, 0) {}
    // With 3 systems and 2 sets, set 1 begins at vertex 5 and ends at vertex 6, the last of 7.
    std::size_t begin_of(std::size_t set) const { return systems + 2 * set; }
    std::size_t end_of(std::size_t set) const { return systems + 2 * set + 1; }
    // Duplicate edges are harmless: each raises the indegree once and is counted down once in the
    // sort.
    void edge(std::size_t a, std::size_t b) {
        out[a].push_back(b);
        ++indegree[b];
    }
};

namespace {

// Kahn's sort; set markers go first, systems by `seq` (their insertion order). The systems in
// order; one caught in an ordering loop is left out.
std::vector<std::size_t> sort_systems(internal::OrderGraph g, const std::vector<std::size_t>& seq) {
    auto rank = [&](std::size_t v) -> std::int64_t { return v < g.systems ? static_cast<std::int64_t>(seq[v]) : -1; };
    // priority_queue puts the largest element on top, so the comparison is reversed to pop the
    // lowest rank. With systems 0, 1, 2 and the single rule "2 before 0", the result is 1, 2, 0.
    auto cmp = [&](std::size_t a, std::size_t b) {
        auto ra = rank(a), rb = rank(b);
        return ra != rb ? ra > rb : a > b;
    };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(cmp)> ready(cmp);
    for (std::size_t v = 0; v < g.out.size(); ++v)
        if (g.indegree[v] == 0) ready.push(v);
    std::vector<std::size_t> order;
    while (!ready.empty()) {
        std::size_t v = ready.top();
        ready.pop();
        if (v < g.systems) order.push_back(v);
        for (auto w : g.out[v])
            if (--g.indegree[w] == 0) ready.push(w);
    }
    return order;
}

}  // namespace

internal::OrderGraph Schedule::ordering_graph() const {
    internal::OrderGraph g(nodes_.size(), sets_.size());
    // Unlike set_index() this registers nothing: ordering against a set this schedule does not
    // know adds no edge.
    auto find_set = [&](SystemSet s) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < sets_.size(); ++i)
            if (sets_[i].set == s) return i;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < sets_.size(); ++i) {
        // Keeps order flowing through a set without members: in a chain A, empty group, B, A still
        // comes before B.
        g.edge(g.begin_of(i), g.end_of(i));
        for (auto p : sets_[i].parents) {
            // A child's markers lie inside its parent's, so whatever is ordered against the parent
            // also holds for systems in nested sets.
            g.edge(g.begin_of(p), g.begin_of(i));
            g.edge(g.end_of(i), g.end_of(p));
        }
        for (auto& b : sets_[i].before)
            if (auto j = find_set(b)) g.edge(g.end_of(i), g.begin_of(*j));
        for (auto& a : sets_[i].after)
            if (auto j = find_set(a)) g.edge(g.end_of(*j), g.begin_of(i));
    }
    for (std::size_t n = 0; n < nodes_.size(); ++n) {
        for (auto s : nodes_[n].sets) {
            g.edge(g.begin_of(s), n);
            g.edge(n, g.end_of(s));
        }
        for (auto& b : nodes_[n].before)
            if (auto j = find_set(b)) g.edge(n, g.begin_of(*j));
        for (auto& a : nodes_[n].after)
            if (auto j = find_set(a)) g.edge(g.end_of(*j), n);
    }
    // A lone system is its own begin and end; a group is entered at its begin marker and left at
    // its end marker.
    auto unit_begin = [&](Unit u) { return u.is_set ? g.begin_of(u.index) : u.index; };
    auto unit_end = [&](Unit u) { return u.is_set ? g.end_of(u.index) : u.index; };
    for (auto& [a, b] : chains_) g.edge(unit_end(a), unit_begin(b));
    return g;
}

// Run whenever the schedule is dirty. Systems that are already initialized keep their state; only
// new ones get init.
void Schedule::build(World& world) {
    for (auto& n : nodes_)
        if (!n.system->initialized()) n.system->init(world);
    std::vector<std::size_t> seq;
    seq.reserve(nodes_.size());
    for (auto& n : nodes_) seq.push_back(n.seq);
    order_ = sort_systems(ordering_graph(), seq);
    if (order_.size() < nodes_.size()) {
        std::vector<bool> done(nodes_.size(), false);
        for (auto n : order_) done[n] = true;
        std::string names;
        for (std::size_t n = 0; n < nodes_.size(); ++n) {
            if (done[n]) continue;
            if (!names.empty()) names += ", ";
            names += nodes_[n].system->name();
            order_.push_back(n);  // run anyway, in insertion order
        }
        log::error("ecs: schedule {} has an ordering loop among: {}", label_.kind, names);
    }
    // Sized here because sets may have been added; run() only resets the values.
    set_state_.assign(sets_.size(), -1);
    dirty_ = false;
}

std::vector<std::string_view> Schedule::order(World& world) {
    if (dirty_) build(world);
    std::vector<std::string_view> names;
    for (auto i : order_) names.push_back(nodes_[i].system->name());
    return names;
}

// [SECTION] Running

bool Schedule::set_allows(std::size_t set, World& world) {
    auto& st = set_state_[set];
    if (st >= 0) return st == 1;
    bool ok = true;
    for (auto p : sets_[set].parents)
        if (!set_allows(p, world)) ok = false;
    if (ok)
        for (auto& c : sets_[set].conditions)
            if (!c.evaluate(world)) {
                ok = false;
                break;
            }
    st = ok ? 1 : 0;
    return ok;
}

// Builds if needed, then runs the systems in order. A system's own conditions are evaluated only
// once all its sets allow it, and an error is reported without stopping the systems after it.
void Schedule::run(World& world) {
    if (dirty_) build(world);
    std::fill(set_state_.begin(), set_state_.end(), std::int8_t{-1});
    for (std::size_t k = 0; k < order_.size(); ++k) {
        Node& n = nodes_[order_[k]];
        bool ok = true;
        for (auto s : n.sets)
            if (!set_allows(s, world)) {
                ok = false;
                break;
            }
        if (ok)
            for (auto& c : n.conditions)
                if (!c.evaluate(world)) {
                    ok = false;
                    break;
                }
        if (!ok) continue;
        RunResult r = n.system->run(world);
        if (r.error) world.report_error(n.system->name(), std::move(*r.error));
    }
}

void Schedule::check_change_ticks(Tick now) {
    for (auto& n : nodes_) {
        n.system->check_change_tick(now);
        for (auto& c : n.conditions) c.check_change_ticks(now);
    }
    for (auto& s : sets_)
        for (auto& c : s.conditions) c.check_change_ticks(now);
}

// [SECTION] Schedules

Schedule& Schedules::entry(const ScheduleLabel& label) {
    auto& slot = map_[label];
    // The slot can exist but be empty while its schedule is taken out to run; systems added
    // meanwhile collect in a new schedule, which insert() merges.
    if (!slot) slot = std::make_unique<Schedule>(label);
    return *slot;
}

Schedule* Schedules::try_get(const ScheduleLabel& label) {
    auto it = map_.find(label);
    return it == map_.end() ? nullptr : it->second.get();
}

// The map keeps the emptied slot, so running a schedule each frame allocates nothing.
std::unique_ptr<Schedule> Schedules::remove(const ScheduleLabel& label) {
    auto it = map_.find(label);
    if (it == map_.end()) return nullptr;
    return std::move(it->second);
}

void Schedules::insert(std::unique_ptr<Schedule> schedule) {
    auto& slot = map_[schedule->label()];
    // The incoming schedule absorbs what gathered in the slot, so its own systems keep their
    // earlier insertion order. The merge marks it dirty, and the next run sorts again.
    if (slot) schedule->merge(std::move(*slot));
    slot = std::move(schedule);
}

void World::check_change_ticks() {
    // Most calls end here; the full pass happens only once CHECK_TICK_THRESHOLD ticks have gone by
    // since the last one.
    if (static_cast<Tick>(tick_ - last_check_) < CHECK_TICK_THRESHOLD) return;
    last_check_ = tick_;
    for (auto* s : storage_list_) s->check_change_ticks(tick_);
    for (auto& r : resources_) {
        if (!r) continue;
        clamp_tick(r->added, tick_);
        clamp_tick(r->changed, tick_);
    }
    for (auto& [key, list] : observers_)
        for (auto& o : list) o->system->check_change_tick(tick_);
    if (auto* all = try_resource<Schedules>()) all->check_change_ticks(tick_);
}

// Returns false when there is no Schedules resource or no schedule under the label, which includes
// a label that is already running, as its slot is empty then.
bool World::run_schedule(const ScheduleLabel& label) {
    auto* all = try_resource<Schedules>();
    if (!all) return false;
    // Owned by this call while it runs, so systems can change or replace the Schedules resource
    // without destroying the schedule they run in.
    auto s = all->remove(label);
    if (!s) return false;
    s->run(*this);
    // Re-fetch: a system may have replaced the resource.
    init_resource<Schedules>().insert(std::move(s));
    return true;
}

}  // namespace engine::ecs
