// End to end: the built client on the sample folder against the test server's small world, played
// through its scripted input. The hero sets the automatic mana potion to 50% in the options
// window, which saves the helper's settings on the server; Z starts the helper, the server
// consents and takes a minute's zen twice; Z stops it. In the next run the server's copy of
// the settings comes back on entering and is what the client saves with its next start. On
// the hunting ground of another map the hero walks out of town and starts the helper, which
// fights the ground's monsters by itself, drinks a healing potion when they bite his life
// down, and stands aside when the player clicks. There, with Tovin leading a party, the helper
// heals the hero and Tovin, follows Tovin as he walks on, and picks up the drops its settings
// want while it says why it leaves the plain sword lying; with the Dark Raven worn it orders the
// raven, and it summons the hero's creature again and buffs it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <regex>
#include <string>

#include "support/sample/client_run.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/cards_world.hpp"
#include "support/server/helper_world.hpp"
#include "support/server/hunt_world.hpp"
#include "support/server/world.hpp"
#include "support/paths/paths.hpp"
#include "tests/helper/logged.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Bytes = testserver::Bytes;

const fs::path BUILD = support::binary_dir();

bool has(const std::string& out, const std::string& pattern) { return std::regex_search(out, std::regex(pattern)); }

// The settings blocks the client saved, in order.
std::vector<Bytes> blocks(const testserver::Server& server) {
    std::vector<Bytes> out;
    for (const Bytes& f : server.received())
        if (f.size() == testserver::HELPER_BLOCK_FRAME && f[0] == 0xC2 && f[3] == 0xAE) out.push_back(f);
    return out;
}

class HelperClient : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sample::write(dir / "sample")); }

    // One run until its screenshot at `end` seconds, with `input` as the player's; its log and
    // last picture stay in the build folder as helper-<name>.log and .png. With `reached`, the
    // run ends as soon as its log shows what the test waits for.
    support::Ran play(const testserver::Server& server, const std::string& name, const std::string& input,
                      const std::string& end, std::map<std::string, std::string> more = {},
                      const std::function<bool(const std::string&)>& reached = {}) {
        more.merge(std::map<std::string, std::string>{{"VORN_INPUT", input},
                                                      {"VORN_SHOT", (BUILD / ("helper-" + name + ".png")).string()},
                                                      {"VORN_SHOT_AT", end}});
        return sample::run_client(sample::client_env(dir.path(), server, more), BUILD / ("helper-" + name + ".log"), reached);
    }

    support::TempDir dir{"vorn-helper"};
};

TEST_F(HelperClient, TheServerConsentsChargesAndKeepsTheSettings) {
    auto accounts = std::make_shared<testserver::Accounts>("Ayla");
    testserver::WorldOptions world;
    world.appear_after = 24h;  // nobody about
    world.helper_charge_every = 2s;
    world.script.push_back({500ms, testserver::level_up_frame(30)});
    auto server = sample::small_server(accounts, world);
    ASSERT_TRUE(server);

    // Esc, "Option", the mana potion's step (30% becomes 50%), Close; then Z and Z again.
    // At most 25 frames of 40 ms a second (as in the hunt below): what takes real time (the
    // server's answers) keeps pace with the client's clock, which the charges keep to.
    const support::Ran first =
        play(*server, "consent", "6 key Escape; 6.5 click 320,227; 7 click 369,106; 7.5 click 320,288; 8 key z; 14 key z", "15",
             {{"VORN_FPS_CAP", "25"}});
    ASSERT_EQ(first.code, 0) << first.output;
    // Level 30 at the base rate, not a Golden Member: 20 zen a level.
    for (const char* step : {"helper: mana potion level 50%\n", "helper: start asked at", "helper: server says Start",
                             "helper: server says Paid\\(600\\)", "helper: 600 zen taken, 1200 in all",
                             "helper: stopped \\(Z\\)"})
        EXPECT_TRUE(has(first.output, step)) << step << "\n" << first.output;
    auto saved = blocks(*server);
    ASSERT_GE(saved.size(), 2u) << "the options window's save and the start's";
    EXPECT_EQ(saved[0][4 + 40], 6) << "mana potion at 50%";
    std::size_t starts = 0, stops = 0;
    for (const Bytes& f : server->received()) {
        starts += f == Bytes{0xC1, 0x05, 0xBF, 0x51, 0x00};
        stops += f == Bytes{0xC1, 0x05, 0xBF, 0x51, 0x01};
    }
    EXPECT_EQ(starts, 1u);
    EXPECT_EQ(stops, 1u);

    // The next client, served as the tool serves them: the same accounts and kept settings.
    server->stop();
    auto next = sample::small_server(accounts, world);
    ASSERT_TRUE(next);
    const support::Ran second = play(*next, "kept", "8 key z", "10");
    ASSERT_EQ(second.code, 0) << second.output;
    EXPECT_TRUE(has(second.output, "helper: settings from the server: hunt 6 pick 8")) << second.output;
    saved = blocks(*next);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved[0][4 + 40], 6) << "the server's copy came back and was saved again as it was";
}

// Shift+Z as a key tool types it (Shift down, Z down, Z up, Shift up, all within a frame)
// opens the settings and leaves the helper alone; the price the window shows is what the server
// takes, at a level and with a setting where a fixed price would differ.
TEST_F(HelperClient, AQuickShiftZOpensTheSettingsAndTheWindowsPriceIsWhatIsCharged) {
    testserver::WorldOptions world;
    world.appear_after = 24h;  // nobody about
    world.helper_charge_every = 2s;
    world.script.push_back({500ms, testserver::level_up_frame(std::uint32_t{40})});
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    // The chord; then "Repair" on the Obtaining tab (the tab at L+67, 48, its tick at L+102, 79
    // with L = 450) makes it an extra; then Z starts the helper and Z stops it two charges on.
    const support::Ran r = play(*server, "chord", "7 qkey Shift+z; 8 click 545,59; 8.6 click 556,86; 9.5 key z; 15 key z", "16",
                                {{"VORN_FPS_CAP", "25"}});
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(has(r.output, "helper: Shift\\+Z, settings open")) << r.output;
    std::size_t starts = 0;
    for (const Bytes& f : server->received()) starts += f == Bytes{0xC1, 0x05, 0xBF, 0x51, 0x00};
    EXPECT_EQ(starts, 1u) << "only the Z at 9.5 s starts it, not the chord\n" << r.output;
    std::smatch paid;
    std::string last_price;
    const std::regex priced("the window prices a minute at (\\d+) zen");
    for (auto it = std::sregex_iterator(r.output.begin(), r.output.end(), priced); it != std::sregex_iterator(); ++it)
        last_price = (*it)[1];
    ASSERT_FALSE(last_price.empty()) << r.output;
    ASSERT_TRUE(std::regex_search(r.output, paid, std::regex("helper: server says Paid\\((\\d+)\\)"))) << r.output;
    EXPECT_EQ(paid[1].str(), last_price) << "the window's price is what was charged\n" << r.output;
    EXPECT_NE(last_price, "800") << "the repair extra counts (level 40 alone is 800 a minute)\n" << r.output;
}

TEST_F(HelperClient, TheHeroHuntsByHimselfDrinksWhenBittenAndStandsAsideForAClick) {
    ASSERT_TRUE(sample::write_map(dir / "sample", 1, 108, 242));
    testserver::WorldOptions world;
    world.enter = {1, 108, 242};
    world.hunt = true;
    world.hunt_company = false;  // nothing but the monsters
    world.script.push_back({500ms, testserver::level_up_frame(30)});
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    // A click east of the hero walks him out of town; Z; much later a click takes over.
    // At most 25 frames a second, as above.
    const support::Ran r = play(*server, "hunt", "6 click 520,160; 10 key z; 22 click 250,300", "24",
                                {{"VORN_LOG", "debug"}, {"VORN_FPS_CAP", "25"}});
    ASSERT_EQ(r.code, 0) << r.output;
    for (const char* step : {"helper: server says Start", "helper: attacking 30[4-7] ", "helper: healing potion, slot 1[23], life",
                             "helper: paused, the player plays"})
        EXPECT_TRUE(has(r.output, step)) << step << "\n" << r.output;
    std::size_t swings = 0, drinks = 0;
    for (const Bytes& f : server->received()) {
        swings += f.size() >= 7 && f[0] == 0xC1 && f[2] == 0x11 && f[4] >= 0x30 && f[4] <= 0x33;
        drinks += f.size() >= 4 && f[0] == 0xC3 && f[2] == 0x26;
    }
    EXPECT_GT(swings, 3u) << "the hero fought the ground's monsters";
    EXPECT_GE(drinks, 1u);
}

// What the helper sent the server while it supported the party: heals cast on the leader,
// drops of the hunt picked up that the settings want, and the plain sword picked up.
struct Support {
    std::size_t heals_on_leader = 0, wanted_picked = 0, plain_picked = 0;
};

Support support_sent(const testserver::Server& server) {
    const testserver::HuntDrop plain = testserver::HUNT_DROPS.back();
    Support s;
    for (const Bytes& f : server.received()) {
        s.heals_on_leader += f.size() >= 7 && f[0] == 0xC3 && f[2] == 0x19 && f[4] == testserver::HUNT_HEAL_SKILL &&
                             ((f[5] << 8 | f[6]) & 0x7FFF) == testserver::HUNT_LEADER_ID;
        if (f.size() >= 5 && f[0] == 0xC3 && f[2] == 0x22) {
            const std::uint16_t id = std::uint16_t((f[3] << 8 | f[4]) & 0x7FFF);
            s.wanted_picked += id != plain.id && std::ranges::any_of(testserver::HUNT_DROPS, [&](const auto& d) { return d.id == id; });
            s.plain_picked += id == plain.id;
        }
    }
    return s;
}

bool followed(const std::string& out) {
    return support::logged_in(out, logged::helper::FOLLOW_ON, testserver::HUNT_LEADER, support::any_text) &&
           support::logged_in(out, logged::helper::FOLLOW_WALK);
}
bool healed(const std::string& out) {
    return support::logged_in(out, logged::helper::HEAL_US, support::any_text) &&
           support::logged_in(out, logged::helper::HEAL_PARTY, testserver::HUNT_LEADER, testserver::HUNT_LEADER_ID,
                              10 * testserver::HUNT_HURT_SHARE);
}
bool left_the_sword(const std::string& out) {
    return support::logged_in(out, logged::helper::DROP, testserver::HUNT_DROPS.back().id, support::any_text,
                              support::any_text, support::any_text, "not wanted by the settings");
}

TEST_F(HelperClient, TheHelperHealsFollowsTheLeaderAndPicksUpWhatItsSettingsWant) {
    ASSERT_TRUE(sample::write_map(dir / "sample", 1, 108, 242));
    testserver::WorldOptions world;
    world.enter = {1, 108, 242};
    world.hunt = true;
    world.script.push_back({500ms, testserver::level_up_frame(30)});
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    // Out of town, then Z; the helper follows the leader and heals the hero at 60%, the party at
    // 50%. The leader walks, bleeds and drops on the world's timeline, which keeps to the
    // client's clock, and the run ends once all of it was seen. The pickups come first and may
    // take the helper past one of the leader's walks: the run lasts for several more of them.
    const auto done = [&](const std::string& out) {
        const Support sent = support_sent(*server);
        return followed(out) && healed(out) && left_the_sword(out) && sent.heals_on_leader > 0 && sent.wanted_picked > 0;
    };
    const support::Ran r = play(*server, "support", "6 click 520,160; 10 key z", "48",
                                {{"VORN_LOG", "debug"}, {"VORN_FPS_CAP", "25"}, {"VORN_HELPER_FOLLOW", "6"},
                                 {"VORN_HELPER_HEAL", "60,50"}},
                                done);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(followed(r.output)) << "the helper followed the leader as he walked on\n" << r.output;
    EXPECT_TRUE(healed(r.output)) << r.output;
    EXPECT_TRUE(left_the_sword(r.output)) << r.output;
    const Support sent = support_sent(*server);
    EXPECT_GE(sent.heals_on_leader, 1u);
    EXPECT_GE(sent.wanted_picked, 1u);
    EXPECT_EQ(sent.plain_picked, 0u);
}

// The hero wears the Dark Raven (slot 1) and knows a summon: the running helper gives the raven
// the settings' order (1, random attack), which the server's state answer confirms, summons
// the creature while none is out, and then buffs it with the settings' buff.
TEST_F(HelperClient, TheHelperOrdersTheRavenSummonsAgainAndBuffsTheSummon) {
    ASSERT_TRUE(sample::write_map(dir / "sample", 1, 108, 242));
    testserver::WorldOptions world;
    world.enter = {1, 108, 242};
    world.hunt = true;
    world.items.push_back({1, 13, 5, 0, 255});  // the Dark Raven in the left hand
    world.script.push_back({500ms, testserver::level_up_frame(30)});
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    const std::string summon = std::to_string(testserver::HUNT_SUMMON_SKILL), buff = std::to_string(testserver::HUNT_SUMMON_BUFF);
    const support::Ran r = play(*server, "summoner", "6 click 520,160; 10 key z", "26",
                                {{"VORN_LOG", "debug"}, {"VORN_HELPER_RAVEN", "1"}, {"VORN_HELPER_SUMMON", summon},
                                 {"VORN_HELPER_BUFFS", buff}});
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::helper::RAVEN_ORDER, 1, support::any_text, 1)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::helper::RAVEN_HOLDS, 1, support::any_text)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::helper::AUTO_SUMMON, summon)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::helper::BUFF_SUMMON, buff, testserver::HUNT_SUMMON_ID)) << r.output;
    std::size_t orders = 0, summons = 0, buffs_on_summon = 0;
    for (const Bytes& f : server->received()) {
        orders += f.size() >= 7 && f[0] == 0xC1 && f[2] == 0xA7 && f[3] == 0x00 && f[4] == 1;
        const bool cast = f.size() >= 7 && f[0] == 0xC3 && f[2] == 0x19;
        summons += cast && f[4] == testserver::HUNT_SUMMON_SKILL;
        buffs_on_summon += cast && f[4] == testserver::HUNT_SUMMON_BUFF && ((f[5] << 8 | f[6]) & 0x7FFF) == testserver::HUNT_SUMMON_ID;
    }
    EXPECT_GE(orders, 1u);
    EXPECT_EQ(summons, 1u) << "once out, the creature is not summoned again";
    EXPECT_GE(buffs_on_summon, 1u);
}

}  // namespace
