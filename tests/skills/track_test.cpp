// The server's skill list and stored bar (skills::track), the hero's cast echoes
// (skills::echo) and the reset on leaving the game.
#include "engine/base/env.hpp"
#include "skills_app.hpp"
#include "vocab/world/world.hpp"

namespace skills_test {
namespace {

using SkillTrack = SkillsApp;
using List = std::vector<std::pair<std::uint8_t, std::uint16_t>>;

// The stored bar frame: key "0" first, then keys 1 to 9, option bytes, and the main skill
// when `main` is given.
Bytes bar_frame(const std::array<std::uint16_t, 10>& keys, std::optional<std::uint16_t> main, std::size_t size = 37) {
    // Zeroed bytes make any key left out of the array read as empty. The size must be at least 24,
    // since the ten keys below are written without a check.
    Bytes f(size, 0);
    f[0] = 0xC1;
    f[1] = std::uint8_t(size);
    f[2] = 0xF3;
    f[3] = 0x30;
    // Numbers go high byte first.
    const auto put = [&](std::size_t at, std::uint16_t v) {
        f[at] = std::uint8_t(v >> 8);
        f[at + 1] = std::uint8_t(v);
    };
    // Slot 9 is sent first, at offset 4; slots 0 to 8 follow from offset 6, so slot 4 lies at 14
    // and the keys end at byte 23.
    put(4, keys[9]);
    for (std::size_t i = 0; i < 9; ++i) put(6 + 2 * i, keys[i]);
    // The main skill fills bytes 35 and 36, so a shorter frame silently drops it. The 30-byte case
    // below relies on that.
    if (main && size >= 37) {
        f[34] = 77;
        put(35, *main);
    }
    return f;
}

TEST_F(SkillTrack, ListGivesKnownAndCurrent) {
    // Each pair is the entry's index in the server's list and the skill number. Skill 66 stays in
    // server_list and is only left out of known, and the first known skill becomes the current
    // one.
    feed(net::Event::Skills{{{0, 1}, {1, 66}, {2, 3}}});
    frame();
    EXPECT_EQ(sk().server_list, (List{{0, 1}, {1, 66}, {2, 3}}));
    EXPECT_EQ(sk().known, (List{{0, 1}, {2, 3}})) << "66 is never known";
    EXPECT_EQ(sk().current, 1);
    EXPECT_EQ(sk().seen, 1);
}

TEST_F(SkillTrack, AddedAndRemovedEntries) {
    // The four messages are taken in order within one frame. Index 3 already exists, so its 8
    // becomes 9; index 1 is new and goes in between 0 and 3; index 7 is not there, and its removal
    // does nothing.
    feed(net::Event::Skills{{{0, 1}, {3, 8}, {5, 2}}});
    feed(net::Event::SkillAdded{3, 9});
    feed(net::Event::SkillAdded{1, 4});
    feed(net::Event::SkillRemoved{7});
    frame();
    EXPECT_EQ(sk().server_list, (List{{0, 1}, {1, 4}, {3, 9}, {5, 2}}));
    // Removal goes by index, not by skill number: entry 0 held skill 1, the current one, so the
    // first entry left, skill 4, takes over.
    feed(net::Event::SkillRemoved{0});
    frame();
    EXPECT_EQ(sk().server_list, (List{{1, 4}, {3, 9}, {5, 2}}));
    EXPECT_EQ(sk().current, 4) << "the current skill went with its entry";
}

TEST_F(SkillTrack, StoredBarKeysAndMain) {
    struct Case {
        std::size_t size;
        std::optional<std::uint16_t> main;
        std::optional<std::uint16_t> want_main;
    } cases[] = {{37, 40, 40}, {37, std::nullopt, std::nullopt}, {30, 40, std::nullopt}, {37, 0xFFFF, std::nullopt}};
    // State carries over from case to case, so the second one also shows that a frame without a
    // main skill clears the 40 kept by the first.
    for (const Case& c : cases) {
        feed(net::Event::Raw{bar_frame({0x42, 0, 0xFFFF, 3, 0, 0, 0, 0, 0, 7}, c.main, c.size)});
        frame();
        const skills::Bar want{60, std::nullopt, std::nullopt, 3, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                               std::nullopt, 7};
        EXPECT_EQ(sk().bar, want) << "66 is read as 60, 0 and FFFF are empty";
        EXPECT_EQ(sk().saved_bar, want);
        EXPECT_EQ(sk().main, c.want_main) << c.size;
        EXPECT_EQ(sk().sent_main, c.want_main);
        ASSERT_TRUE(sk().raw_bar);
        EXPECT_EQ((*sk().raw_bar)[0], 0x00);
        EXPECT_EQ((*sk().raw_bar)[5], 0x00);
    }
    // Nothing of the short frame may be taken, so slot 9 still holds the 7 from the last case.
    feed(net::Event::Raw{Bytes{0xC1, 0x10, 0xF3, 0x30, 0, 1}});
    frame();
    EXPECT_EQ(sk().bar[9], 7) << "a frame shorter than 24 bytes is ignored";
}

TEST_F(SkillTrack, AnEmptyStoredBarGetsTheFirstFiveKnownSkills) {
    feed(net::Event::Skills{{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 7}, {6, 8}, {7, 9}}});
    feed(net::Event::Raw{bar_frame({}, std::nullopt)});
    frame();
    const skills::Bar want{1, 2, 3, 4, 5};
    EXPECT_EQ(sk().bar, want) << "keys 6 to 0 are never filled";
}

TEST_F(SkillTrack, AddedSkillsGoOnAFreeKey) {
    feed(net::Event::Skills{{{0, 1}}});
    // Slots 0 to 3 are taken, which leaves slot 4 as the one free key among the first five. Skill
    // 12 gets it; 13 then finds none and is not put on keys 6 to 0, though they are empty.
    feed(net::Event::Raw{bar_frame({1, 2, 3, 4}, std::nullopt)});
    frame();
    feed(net::Event::SkillAdded{4, 12});
    frame();
    EXPECT_EQ(sk().bar[4], 12);
    feed(net::Event::SkillAdded{5, 13});
    frame();
    EXPECT_EQ(std::ranges::count(sk().bar, std::optional<std::uint16_t>(13)), 0) << "keys 1 to 5 are all taken";
}

TEST_F(SkillTrack, HotkeysOverrideTheStoredBar) {
    // While the variable is set the stored bar does not count, and both automatic steps stay off:
    // filling an empty bar from the known skills and placing an added skill.
    env::Scoped keys("VORN_HOTKEYS", "");
    feed(net::Event::Skills{{{0, 1}, {1, 2}}});
    feed(net::Event::Raw{bar_frame({}, std::nullopt)});
    frame();
    feed(net::Event::SkillAdded{2, 3});
    frame();
    EXPECT_EQ(sk().bar, skills::Bar{}) << "never filled, never placed";
}

TEST_F(SkillTrack, SiegeSkillsAreKnownOnTheSiegeMap) {
    feed(net::Event::Skills{{{0, 44}, {1, 1}}});
    frame();
    EXPECT_EQ(sk().known, (List{{1, 1}}));
    // The map number is changed before the message goes out, so that the frame handling the switch
    // sees the new map. Skill 44 was kept in server_list, so it becomes known without a new list
    // from the server.
    w().resource<world::Map>().number = 30;
    sk().aim = Aim::me();
    w().write_message(world::MapSwitched{});
    frame();
    EXPECT_EQ(sk().known, (List{{0, 44}, {1, 1}}));
    EXPECT_EQ(sk().aim, std::nullopt) << "a map switch clears the aim";
}

TEST_F(SkillTrack, MainSkillChoosesTheCurrentWhenKnown) {
    feed(net::Event::Skills{{{0, 1}, {1, 3}}});
    frame();
    // The list made 1 current; 3 is chosen by hand so that a wrongly applied main skill would
    // show.
    sk().current = 3;
    feed(net::Event::Raw{bar_frame({1}, 9)});
    frame();
    EXPECT_EQ(sk().current, 3) << "main 9 is not known: the current one stays";
    feed(net::Event::Raw{bar_frame({1}, 1)});
    frame();
    EXPECT_EQ(sk().current, 1);
}

TEST_F(SkillTrack, DeathRespawnAndTeleportAnswers) {
    sk().aim = Aim::me();
    // The first field is who died, and an empty one stands for the hero. His own number, 512, is
    // in the second field here, so it must not be mistaken for the victim.
    feed(net::Event::Death{FOE, 512});
    frame();
    EXPECT_EQ(sk().aim, Aim::me()) << "another's death";
    feed(net::Event::Death{std::nullopt, FOE});
    frame();
    EXPECT_EQ(sk().aim, std::nullopt);
    sk().aim = Aim::me();
    feed(net::Event::Respawn{});
    frame();
    EXPECT_EQ(sk().aim, std::nullopt);
    sk().teleport_at = 1.0f;
    feed(net::Event::Raw{Bytes{0xC3, 0x09, 0x1C, 0x0F, 0, 0, 0, 60, 60}});
    frame();
    EXPECT_EQ(sk().teleport_at, std::nullopt);
}

TEST_F(SkillTrack, EchoOfASwordSkillStartsItsActionOnce) {
    feed(net::Event::SkillUsed{19, 512, FOE});
    frame();
    EXPECT_EQ(anim().action, 60u);
    EXPECT_FALSE(anim().looping);
    // Moving the animation on to frame 3 makes a restart visible: it would fall back to the start,
    // and one 40 ms frame could not bring it past 2 again.
    anim().frame = 3;
    feed(net::Event::SkillUsed{19, 512, FOE});
    frame();
    EXPECT_GT(anim().frame, 2.0f) << "the same action is left alone";
    // The hero is only the target of this cast, so his action must not change.
    feed(net::Event::SkillUsed{20, FOE, 512});
    frame();
    EXPECT_EQ(anim().action, 60u) << "another caster's echo";
}

TEST_F(SkillTrack, EchoEndsANovaChargeAndSounds) {
    feed(net::Event::SkillUsed{40, 512, 0});
    frame();
    EXPECT_EQ(anim().action, 1u) << "no charge runs";
    // Both flags are set, as when a charge is running and its release has been sent. The echo
    // clears them together and only then plays the release action.
    sk().nova = sk().nova_sent = true;
    feed(net::Event::SkillUsed{40, 512, 0});
    frame();
    EXPECT_FALSE(sk().nova || sk().nova_sent);
    EXPECT_EQ(anim().action, 73u);
    EXPECT_FLOAT_EQ(anim().speed, 7.5f);
    EXPECT_GT(hero_().cast_lock, 0.4f);
    feed(net::Event::SkillUsed{58, 512, 0});
    frame();
    // The last message is the one checked, because the earlier echoes may have left sounds of
    // their own.
    const auto sounds = messages<audio::SfxAt>();
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back().path, "Sound/eHellFire2_1.wav");
}

TEST_F(SkillTrack, APushLetsCastsSlide) {
    // An empty first field is the hero and an empty second one means no map is given, which makes
    // this a push. The tolerance of 0.05 s covers one frame of 40 ms.
    feed(net::Event::Moved{std::nullopt, std::nullopt, 51, 50});
    frame();
    EXPECT_NEAR(sk().slide_until, now() + 0.6f, 0.05f);
    sk().slide_until = 0;
    // The map field counts by being present, not by its value: the hero is already on map 0, and
    // the move is still no push.
    feed(net::Event::Moved{std::nullopt, std::uint16_t(0), 51, 50});
    frame();
    EXPECT_EQ(sk().slide_until, 0.0f) << "a map move is no push";
}

TEST_F(SkillTrack, LeavingTheGameResetsTheState) {
    feed(net::Event::Skills{{{0, 1}}});
    frame();
    // This only requests the new screen; the change and the reset happen in the frame that
    // follows.
    w().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Select);
    frame();
    EXPECT_TRUE(sk().server_list.empty());
    EXPECT_EQ(sk().current, std::nullopt);
}

}  // namespace
}  // namespace skills_test
