// The buffs of objects in view: the list rules, every buff frame the reader takes (and the
// short, overlong and foreign ones it leaves alone), the events that drop lists and stages,
// the bodies carrying buff 57, and the reader running in the effect chain.
#include <gtest/gtest.h>

#include <vector>

#include "effects/engine/buffs.hpp"
#include "effects/engine/fx.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/effects/fixture.hpp"
#include "tests/effects/logged.hpp"

namespace {

using namespace logged::effects;

using namespace effects;
using Bytes = std::vector<std::uint8_t>;
using List = std::vector<std::uint8_t>;
using E = net::Event;

// Pins the order rules of the lists. Adding 5 to {5, 7, 7} first takes the old 5 out and then
// appends, giving {7, 7, 5}, so an object holds an added buff once and the newest stands last.
TEST(BuffLists, AddMovesToTheEndRemoveTakesEveryCopyWholeListsMergeOnlyForTheHero) {
    Buffs b;
    EXPECT_FALSE(b.has(300, 5)) << "never named";
    b.lists[300] = {5, 7, 7};
    b.add(300, 5);
    EXPECT_EQ(b.lists[300], (List{7, 7, 5}));
    b.remove(300, 7);
    EXPECT_EQ(b.lists[300], (List{5}));
    // Removing from an object that has no list leaves an empty list behind, so the presence of a
    // key in lists does not mean that the object has a buff.
    b.remove(301, 1);
    EXPECT_TRUE(b.lists.contains(301)) << "a removal makes the list";
    b.lists[HERO] = {1, 10, 2};
    const Bytes some{10, 20};
    // 10 is both in the old list and in the new one: it leaves its old place and comes back with
    // the named ones, so {1, 10, 2} and {10, 20} give {1, 2, 10, 20}.
    b.whole(HERO, some);
    EXPECT_EQ(b.lists[HERO], (List{1, 2, 10, 20})) << "the hero keeps the ones not named";
    b.whole(300, some);
    EXPECT_EQ(b.lists[300], (List{10, 20}));
}

// A C1 or C3 frame of `code` with `body` after it, its length byte set.
Bytes c1(std::uint8_t head, std::uint8_t code, Bytes body) {
    Bytes f{head, 0, code};
    f.insert(f.end(), body.begin(), body.end());
    // The length counts the header too and can be set only once the body is in. It is one byte, so
    // it holds for frames of up to 255 bytes.
    f[1] = std::uint8_t(f.size());
    return f;
}
// The C2 header is four bytes with the length high byte first, so body[i] lands at frame offset i
// + 4. A character frame with two buffs has 4 + 50 + 2 = 56 bytes, written as 0 and 56.
Bytes c2(std::uint8_t code, Bytes body) {
    Bytes f{0xC2, 0, 0, code};
    f.insert(f.end(), body.begin(), body.end());
    f[1] = std::uint8_t(f.size() >> 8), f[2] = std::uint8_t(f.size());
    return f;
}

// C2 12: object low byte first at 4, the count at 53, the buffs from 54.
Bytes character(std::uint16_t id, Bytes buffs, std::size_t extra_count = 0) {
    // 50 bytes fill offsets 4 to 53, which puts body[49] at the count. extra_count raises the
    // count without adding buffs, to make a frame that promises more than it carries.
    Bytes body(50, 0);
    body[0] = std::uint8_t(id), body[1] = std::uint8_t(id >> 8);
    body[49] = std::uint8_t(buffs.size() + extra_count);
    body.insert(body.end(), buffs.begin(), buffs.end());
    return c2(0x12, body);
}
// C2 1F: records at 4, object high byte first at 5, the count at 24, the buffs from 25.
Bytes summon(std::uint8_t records, std::uint16_t id, Bytes buffs) {
    // 21 bytes fill offsets 4 to 24, so body[20] is the count. The id goes in high byte first
    // here, the reverse of character().
    Bytes body(21, 0);
    body[0] = records, body[1] = std::uint8_t(id >> 8), body[2] = std::uint8_t(id);
    body[20] = std::uint8_t(buffs.size());
    body.insert(body.end(), buffs.begin(), buffs.end());
    return c2(0x1F, body);
}
// A C1 header is three bytes, so the flag lands at offset 8 and the buff at 16. The frame carries
// no object id; its buff goes to HERO. In the rows below flags 0 and 2 put the buff on and 1 takes
// it off.
Bytes hero_buff(std::uint8_t flag, std::uint8_t buff) {
    Bytes body(14, 0);
    body[5] = flag, body[13] = buff;
    return c1(0xC1, 0x2D, body);
}

// Each row starts with empty Buffs and reads its frames in order, so a row with two frames shows
// what the second does to the state left by the first.
TEST(BuffFrames, EachRowAndTheFramesLeftAlone) {
    struct Row {
        const char* what;
        std::vector<Bytes> frames;
        std::uint16_t id;
        List want;  // the object's list afterwards; empty and absent alike
    };
    // In the 07 frames the id is high byte first: 0x01, 0x2C is 300, and 0x81, 0x2C is 300 again
    // without bit 15. The C1 12 row looks at 257 because a body of ones would give the id 0x0101,
    // where a list read by mistake would show up.
    const Row rows[] = {
        {"on twice is once", {c1(0xC1, 0x07, {1, 0x01, 0x2C, 9}), c1(0xC1, 0x07, {1, 0x01, 0x2C, 9})}, 300, {9}},
        {"off takes every copy", {character(300, {9, 4, 9}), c1(0xC1, 0x07, {0, 0x01, 0x2C, 9})}, 300, {4}},
        {"the id's top bit is cleared", {c1(0xC1, 0x07, {1, 0x81, 0x2C, 9})}, 300, {9}},
        {"a character's list replaces", {character(300, {1, 2}), character(300, {10, 20})}, 300, {10, 20}},
        {"the hero's list merges", {character(HERO, {1, 2}), character(HERO, {10, 2})}, HERO, {1, 10, 2}},
        {"a count past the end", {character(300, {1, 2}, 1)}, 300, {}},
        {"skill 38 ends buff 55", {c1(0xC1, 0x07, {1, 0x01, 0x2C, 55}), c1(0xC1, 0x1B, {0, 38, 0x01, 0x2C})}, 300, {}},
        {"skill 2 ends nothing", {c1(0xC1, 0x07, {1, 0x01, 0x2C, 55}), c1(0xC1, 0x1B, {0, 2, 0x01, 0x2C})}, 300, {55}},
        {"a summon's list", {summon(1, 300, {3, 3})}, 300, {3, 3}},
        {"a summon frame of no records", {summon(0, 300, {3})}, 300, {}},
        {"the hero's own buff on", {hero_buff(0, 7), hero_buff(2, 7)}, HERO, {7}},
        {"the hero's own buff off", {hero_buff(0, 7), hero_buff(1, 7)}, HERO, {}},
        {"too short a C1 07", {Bytes{0xC1, 6, 0x07, 1, 0x01, 0x2C}}, 300, {}},
        {"a C2 07 is no buff frame", {c2(0x07, {1, 0x01, 0x2C, 9})}, 300, {}},
        {"a C1 12 is no list", {c1(0xC1, 0x12, Bytes(60, 1))}, 257, {}},
        {"a frame of two bytes", {Bytes{0xC1, 0x02}}, 300, {}},
        {"an unknown head", {Bytes{0xC5, 7, 0x07, 1, 0x01, 0x2C, 9}}, 300, {}},
    };
    for (const Row& r : rows) {
        Buffs b;
        for (const Bytes& f : r.frames) read_buff_frame(b, f);
        // find instead of operator[], which would insert an empty list while looking.
        auto it = b.lists.find(r.id);
        EXPECT_EQ(it == b.lists.end() ? List{} : it->second, r.want) << r.what;
    }
}

// The same two bytes, 0x34 and 0x82, give two ids. For skill 58 they are low byte first, 0x8234,
// and 0x0234 without bit 15; for skill 40 they are high byte first, 0x3482. Skill 41 and the
// six-byte frame store no stage.
TEST(BuffFrames, NovaAndChargeStagesReadTheIdEachTheirWay) {
    Buffs b;
    support::LogCapture log;
    read_buff_frame(b, c1(0xC1, 0xBA, {0x34, 0x82, 58, 3}));
    read_buff_frame(b, c1(0xC3, 0xBA, {0x34, 0x82, 40, 4}));
    read_buff_frame(b, c1(0xC1, 0xBA, {0x34, 0x82, 41, 5}));
    read_buff_frame(b, Bytes{0xC1, 6, 0xBA, 0x34, 0x82, 58});
    EXPECT_EQ(b.stages, (std::unordered_map<std::uint16_t, std::uint8_t>{{0x0234, 3}, {0x3482, 4}}));
    EXPECT_EQ(log.count(SKILL_STAGE), 4) << "logged before the skill and length tests";
}

// Lists and stages have separate lives: leaving view or dying drops the list, while a stage goes
// when skill 58 is used by its owner. 300 has both, which shows that leaving view spares the
// stage.
TEST(BuffEvents, LeavingViewAndDeathDropListsNovaDropsTheStage) {
    Buffs b;
    b.lists = {{300, {1}}, {301, {2}}, {302, {3}}, {HERO, {4}}};
    b.stages = {{300, 2}, {303, 6}};
    read_buffs(b, E{E::LeftView{{300}}});
    read_buffs(b, E{E::Death{301, 5}});
    read_buffs(b, E{E::Death{std::nullopt, 5}});
    read_buffs(b, E{E::SkillUsed{57, 303, 1}});
    EXPECT_EQ(b.stages.size(), 2u) << "only skill 58 begins a Nova";
    read_buffs(b, E{E::SkillUsed{58, 303, 1}});
    EXPECT_FALSE(b.lists.contains(300));
    EXPECT_FALSE(b.lists.contains(301));
    EXPECT_TRUE(b.lists.contains(302));
    EXPECT_TRUE(b.lists.contains(HERO)) << "the hero's death names no victim";
    EXPECT_EQ(b.stages, (std::unordered_map<std::uint16_t, std::uint8_t>{{300, 2}})) << "a stage outlives the list";
}

// Of the three others, 300 has buff 57 and an entity, 301 has the buff but no entry in by_id, and
// 302 has an entry in neither sense, so one body is left without a hero and two with him.
TEST(IcedBodies, TheHeroByEntityOthersThroughTheActorsTheUnseenLeftOut) {
    Buffs b;
    b.lists = {{HERO, {57}}, {300, {1, 57}}, {301, {57}}, {302, {1}}};
    actors::Actors a;
    a.by_id[300] = engine::ecs::Entity{7, 0};
    // A stale entity is put in first: the call must empty out before filling it, or 99 would still
    // be there.
    std::vector<engine::ecs::Entity> out{engine::ecs::Entity{99, 0}};
    iced_bodies(b, &a, std::nullopt, out);
    EXPECT_EQ(out, (std::vector<engine::ecs::Entity>{{7, 0}})) << "no hero on the login screens";
    iced_bodies(b, &a, engine::ecs::Entity{1, 0}, out);
    EXPECT_EQ(out.size(), 2u);
}

struct Reader : fx_test::FxApp {};

// The id bytes 0x02, 0x00 make 512, which is HERO. The event is read during the update, so each
// check has to come after one.
TEST_F(Reader, FollowsTheServerInTheEffectChain) {
    event(E{E::Raw{c1(0xC1, 0x07, {1, 0x02, 0x00, 55})}});
    app.update();
    EXPECT_TRUE(buffs().has(HERO, 55));
    event(E{E::Raw{c1(0xC1, 0x07, {0, 0x02, 0x00, 55})}});
    app.update();
    EXPECT_FALSE(buffs().has(HERO, 55));
}

}  // namespace
