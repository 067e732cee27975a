// The command queue: commands kept in place in blocks against the plain queue that boxes each
// one, the same scripts run on both; and a steady frame of spawns and despawns that allocates
// nothing once the blocks and the storages have grown.
#include "engine/ecs/ecs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Every plain form of operator new counts (support::ALLOCATIONS), for this whole test program.
#include "support/alloc/counting_new.hpp"

namespace {

using namespace engine::ecs;
using internal::CommandQueue;

// What the commands saw: the order they ran in, and how many of their captures are alive.
struct Trace {
    std::vector<std::string> log;
    int live = 0;
};

// Counts itself alive in its trace, copies and moved-from shells too, so a capture that is
// never destroyed, or destroyed twice, leaves the count off zero.
struct Probe {
    Trace* trace;
    explicit Probe(Trace* t) : trace(t) { ++trace->live; }
    Probe(const Probe& o) : trace(o.trace) { ++trace->live; }
    Probe(Probe&& o) noexcept : trace(o.trace) { ++trace->live; }
    Probe& operator=(const Probe&) = delete;
    ~Probe() { --trace->live; }
};

template <std::size_t N, std::size_t A>
struct alignas(A) Load {
    unsigned char bytes[N] = {};
};

enum class Kind {
    Log,        // logs its name
    Follow,     // logs, then queues two more: they run after the rest of this batch
    ReEnter,    // logs, queues one and applies the queue itself: that one runs before the rest
    Throw,      // throws: the rest of the batch is dropped, what it queued stays
};

struct Step {
    Kind kind;
    std::size_t size;  // bytes the capture carries beside its probe
};

// Bytes a capture carries beside its probe: steps of 8 (so some record fills a block exactly),
// then up to past the largest block; WIDE is an over-aligned capture.
constexpr std::size_t SIZES[] = {1, 8, 16, 24, 32, 40, 48, 56, 100, 900, 5000, 100'000};
constexpr std::size_t TINY = 1, SMALL = 100, MID = 900, BIG = 5000, HUGE = 100'000, WIDE = 0;

void push(CommandQueue& q, Trace& t, std::string name, Step s);

template <std::size_t N, std::size_t A>
void push_sized(CommandQueue& q, Trace& t, std::string name, Kind kind) {
    q.push([&q, &t, name, kind, probe = Probe(&t), load = Load<N, A>{}](World& w) {
        t.log.push_back(name);
        if (load.bytes[N - 1] != 0) t.log.push_back("capture overwritten");
        switch (kind) {
            case Kind::Log: break;
            case Kind::Follow:
                push(q, t, name + ".a", {Kind::Log, BIG});
                push(q, t, name + ".b", {Kind::Log, TINY});
                break;
            case Kind::ReEnter:
                push(q, t, name + ".inner", {Kind::Follow, MID});
                q.apply(w);
                break;
            case Kind::Throw: throw std::runtime_error(name);
        }
    });
}

template <std::size_t... I>
void push_any(CommandQueue& q, Trace& t, std::string name, Step s, std::index_sequence<I...>) {
    if (s.size == WIDE) return push_sized<8, 64>(q, t, std::move(name), s.kind);
    bool done = false;
    ((!done && s.size == SIZES[I] ? (push_sized<SIZES[I], 8>(q, t, name, s.kind), done = true) : false), ...);
    ASSERT_TRUE(done) << "add " << s.size << " to SIZES";
}

void push(CommandQueue& q, Trace& t, std::string name, Step s) {
    push_any(q, t, std::move(name), s, std::make_index_sequence<std::size(SIZES)>{});
}

// Frames of commands: each frame's steps queued, then applied (again after a throw).
struct Script {
    const char* name;
    std::vector<std::vector<Step>> frames;
};

Trace run(CommandQueue q, const Script& script) {
    World w;
    Trace t;
    for (std::size_t f = 0; f < script.frames.size(); ++f) {
        const auto& steps = script.frames[f];
        for (std::size_t i = 0; i < steps.size(); ++i)
            push(q, t, std::to_string(f) + "." + std::to_string(i), steps[i]);
        for (int tries = 0; tries < 3 && !q.empty(); ++tries) {
            try {
                q.apply(w);
            } catch (const std::runtime_error& e) {
                t.log.push_back(std::string("threw ") + e.what());
            }
        }
        t.log.push_back(q.empty() && t.live == 0 ? "done" : "left " + std::to_string(t.live));
    }
    return t;
}

std::vector<Step> many(std::size_t n, Step s) { return std::vector<Step>(n, s); }

TEST(CommandQueue, RunsAsThePlainQueueDoes) {
    const Script scripts[] = {
        {"small ones fill a block and spill into the next", {many(40, {Kind::Log, SMALL}), many(40, {Kind::Log, SMALL})}},
        {"one larger than any block, between small ones",
         {{{Kind::Log, TINY}, {Kind::Log, HUGE}, {Kind::Log, TINY}}, many(5, {Kind::Log, SMALL})}},
        {"sizes that leave blocks partly empty",
         {{{Kind::Log, MID}, {Kind::Log, MID}, {Kind::Log, BIG}, {Kind::Log, MID}, {Kind::Log, BIG}},
          {{Kind::Log, BIG}, {Kind::Log, MID}, {Kind::Log, MID}}}},
        {"an over-aligned capture", {{{Kind::Log, WIDE}, {Kind::Log, TINY}, {Kind::Log, WIDE}}}},
        {"commands queued while applying run after the batch",
         {{{Kind::Follow, SMALL}, {Kind::Log, TINY}, {Kind::Follow, BIG}, {Kind::Log, MID}}}},
        {"a command applying its own queue runs the new ones first",
         {{{Kind::Log, TINY}, {Kind::ReEnter, SMALL}, {Kind::Log, BIG}, {Kind::ReEnter, TINY}},
          many(3, {Kind::Log, MID})}},
        {"a throw drops the rest of its batch and keeps what was queued",
         {{{Kind::Follow, SMALL}, {Kind::Throw, TINY}, {Kind::Log, BIG}}, {{Kind::Log, TINY}}}},
        {"a throw inside a re-entered apply",
         {{{Kind::ReEnter, SMALL}, {Kind::Log, TINY}}, {{Kind::Throw, MID}, {Kind::Log, TINY}}, many(2, {Kind::Log, SMALL})}},
    };
    // Blocks filled exactly (by one of the steps of 8), a batch ending where one is full.
    Script exact{"blocks filled exactly", {}};
    for (std::size_t i = 1; i <= 7; ++i) {
        const std::size_t pad = SIZES[i];
        auto frame = many(7, {Kind::Log, pad});
        frame.push_back({Kind::Follow, pad});
        exact.frames.push_back(many(30, {Kind::Log, pad}));
        exact.frames.push_back(frame);
    }
    std::vector<Script> all(std::begin(scripts), std::end(scripts));
    all.push_back(exact);
    for (const Script& s : all) {
        SCOPED_TRACE(s.name);
        const Trace plain = run(CommandQueue::plain(), s);
        const Trace blocks = run(CommandQueue(), s);
        EXPECT_EQ(blocks.log, plain.log);
        EXPECT_EQ(blocks.live, 0);
        EXPECT_EQ(std::count(plain.log.begin(), plain.log.end(), "done"), std::ptrdiff_t(s.frames.size()));
    }
}

TEST(CommandQueue, ADroppedQueueDestroysItsCommandsUnrun) {
    for (bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain" : "blocks");
        Trace t;
        {
            CommandQueue q = plain ? CommandQueue::plain() : CommandQueue();
            push(q, t, "a", {Kind::Log, TINY});
            push(q, t, "b", {Kind::Log, HUGE});
            push(q, t, "c", {Kind::Log, MID});
            CommandQueue moved = std::move(q);
            EXPECT_EQ(t.live, 3);
        }
        EXPECT_EQ(t.live, 0);
        EXPECT_TRUE(t.log.empty());
    }
}

// [SECTION] The commands' contracts on both queues

struct Hp {
    int v = 0;
};
struct Name {
    std::string text;
};
// Larger than a std::move_only_function keeps inline.
struct Body {
    float m[16] = {};
    int tag = 0;
};

// The world after a script of commands that hits every contract: order, inserts on an entity
// gone by then, despawns of one gone, children, resources, and what observers see.
std::vector<std::string> contracts(CommandQueue q) {
    World w;
    std::vector<std::string> seen;
    w.set_error_handler([&](const SystemError& e) { seen.push_back("error " + e.message); });
    w.add_observer([&](Trigger<OnAdd<Hp>> t, World& world) {
        const Name* n = world.try_get<Name>(t->entity);
        seen.push_back("hp added, name " + (n ? n->text : std::string("not yet")));
    });
    const Entity keep = w.spawn(Hp{1});
    Commands c(w, q);
    const Entity a = c.spawn(Name{"a"}, Hp{2}, Body{{}, 7}).id();
    const Entity b = c.spawn(Hp{3}, Name{"b"}).id();
    c.entity(keep).insert(Hp{4}).insert_if_new(Hp{5}).insert(Name{"keep"}).remove<Name>().insert(Body{{}, 1});
    c.entity(b).despawn();
    c.entity(b).insert(Hp{6}).insert_if_new(Name{"late"});
    c.entity(b).despawn();
    const Entity kid = c.entity(a).with_child(Name{"kid"}).id();
    c.entity(keep).add_child(a);
    c.insert_resource(Hp{8});
    c.queue([&](World& world) { seen.push_back("queued sees a's hp " + std::to_string(world.get<Hp>(a).v)); });
    q.apply(w);
    for (auto [e, hp, name, body] : w.query<Entity, Opt<const Hp>, Opt<const Name>, Opt<const Body>>())
        seen.push_back(fmt::format("{}: hp {} name {} body {} parent {} children {}", e, hp ? hp->v : -1,
                                   name ? name->text : "-", body ? body->tag : -1, w.parent(e), w.children(e).size()));
    seen.push_back(fmt::format("resource {}, kid {} alive {}", w.resource<Hp>().v, kid, w.alive(kid)));
    return seen;
}

TEST(CommandQueue, CommandsKeepTheirContractsAsOnThePlainQueue) {
    const auto plain = contracts(CommandQueue::plain());
    EXPECT_EQ(contracts(CommandQueue()), plain);
    // The script reaches what it means to: gone entities and the spawn's order of inserts.
    EXPECT_EQ(std::count_if(plain.begin(), plain.end(), [](const std::string& s) { return s.starts_with("error"); }), 2);
    EXPECT_NE(std::find(plain.begin(), plain.end(), "hp added, name a"), plain.end());
    EXPECT_NE(std::find(plain.begin(), plain.end(), "hp added, name not yet"), plain.end());
}

// [SECTION] Steady frames

struct Spark {
    int age = 0;
};
struct Sparks {
    std::vector<Entity> last;
};

TEST(CommandQueue, SteadySpawnsInsertsAndDespawnsAllocateNothing) {
    World w;
    const Entity holder = w.spawn();
    w.spawn(ChildOf{holder});  // keeps the holder's list of children between frames
    w.insert_resource(Sparks{});
    Schedule frame(ScheduleLabel{"frame"});
    frame.add(chain(
        [](Commands c, ResMut<Sparks> s) {
            for (Entity e : s->last) c.entity(e).despawn();
            s->last.clear();
        },
        [holder](Commands c, ResMut<Sparks> s) {
            for (int i = 0; i < 60; ++i) {
                auto e = c.spawn(Spark{i}, Body{{}, i}, ChildOf{holder});
                if (i % 3 == 0) e.insert(Hp{i}).remove<Spark>();
                s->last.push_back(e.id());
            }
        }));
    const auto step = [&] {
        frame.run(w);
        w.update_messages();
        w.check_change_ticks();
    };
    for (int i = 0; i < 3; ++i) step();
    std::uint64_t allocs = 0;
    for (int i = 0; i < 20; ++i) allocs += support::allocations_during(step);
    EXPECT_EQ(allocs, 0u);
    EXPECT_EQ(w.children(holder).size(), 61u);
    EXPECT_EQ(w.query<const Body>().count(), 60u);
}

// A balloon or a notice that fades is often the first of its kind to go: kinds whose removals
// nobody reads keep no removal messages, whose buffers would grow in that frame.
TEST(CommandQueue, TheFirstDespawnsOfAKindAllocateNothing) {
    World w;
    std::vector<Entity> made;
    for (int i = 0; i < 8; ++i) made.push_back(w.spawn());
    for (Entity e : made) w.despawn(e);  // the world's own list of free entities has room
    made.clear();
    for (int i = 0; i < 4; ++i) made.push_back(w.spawn(Spark{i}, Body{{}, i}, Hp{i}));
    w.update_messages();
    for (Entity e : made) EXPECT_EQ(support::allocations_during([&] { w.despawn(e); }), 0u);
}

}  // namespace
