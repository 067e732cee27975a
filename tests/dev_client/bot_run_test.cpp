// The test bot in the built client on the sample world against the small world's server: in
// cast mode the hero kills a monster with his skills alone, never a plain swing; the summon
// casts cast their skills on the hero's own summon at their times.
#include <algorithm>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/sample_options.hpp"
#include "support/server/world.hpp"
#include "tests/dev/logged.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path BUILD = support::binary_dir();

// Ayla's offscreen run on a fresh sample folder against `server`, with `vars` on top; the
// log and the picture stay in the build folder as <name>.log and <name>.png.
support::Ran play(const std::string& name, const fs::path& sample_dir, const testserver::Server& server,
                  std::map<std::string, std::string> vars, std::string_view shot_at) {
    vars.merge(std::map<std::string, std::string>{{"VORN_CHAR", "Ayla"},
                                                  {"VORN_SHOT", (BUILD / (name + ".png")).string()},
                                                  {"VORN_SHOT_AT", std::string(shot_at)}});
    return sample::run_client(sample::client_env(sample_dir, server, std::move(vars)), BUILD / (name + ".log"));
}

// C2 1F: a creature of monster kind `kind` named after `owner` (a summon) standing at (x, y).
testserver::Bytes summon_frame(std::uint16_t id, std::uint16_t kind, std::uint8_t x, std::uint8_t y, std::string_view owner) {
    testserver::Bytes body{0x1F, 1, std::uint8_t(id >> 8), std::uint8_t(id), std::uint8_t(kind >> 8), std::uint8_t(kind), x, y, x, y, 0};
    body.resize(21, 0);
    std::copy_n(owner.begin(), std::min<std::size_t>(owner.size(), 10), body.begin() + 11);
    return testserver::frame(0xC2, body);
}

TEST(BotRun, TheCastBotKillsAMonsterWithSkillsAlone) {
    support::TempDir dir("vorn-bot-cast");
    ASSERT_TRUE(sample::write(dir / "sample"));
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), testserver::sample_options(true, false));
    ASSERT_TRUE(server);
    const support::Ran r = play("dev-bot-cast", dir.path(), *server, {{"VORN_BOT", "cast"}}, "16");
    ASSERT_EQ(r.code, 0) << r.output;
    // Casts at one target (C3 07 19) or at its tile (C3 0D 1E, the target at 10); swings are C1 .. 11.
    std::set<std::uint16_t> cast_at;
    std::size_t swings = 0;
    for (const testserver::Bytes& f : server->received()) {
        if (f.size() >= 7 && f[0] == 0xC3 && f[2] == 0x19) cast_at.insert(std::uint16_t(((f[5] << 8) | f[6]) & 0x7FFF));
        if (f.size() >= 13 && f[0] == 0xC3 && f[2] == 0x1E) cast_at.insert(std::uint16_t(((f[10] << 8) | f[11]) & 0x7FFF));
        swings += f.size() >= 7 && f[0] == 0xC1 && f[2] == 0x11;
    }
    EXPECT_EQ(swings, 0u) << "the cast bot never swings\n" << r.output;
    bool killed = false;
    for (const testserver::Dweller& d : testserver::WORLD_DWELLERS)
        killed |= cast_at.contains(d.id) && support::logged_in(r.output, logged::dev::ACTOR_DIES, d.id);
    EXPECT_TRUE(killed) << "a monster the bot cast at dies\n" << r.output;
}

// The hero's summon comes into view two seconds in; the casts due after it go at it, and a
// malformed entry between them is skipped.
TEST(BotRun, SummonCastsCastAtTheHerosOwnSummon) {
    constexpr std::uint16_t SUMMON = 0x0120;
    support::TempDir dir("vorn-summon-cast");
    ASSERT_TRUE(sample::write(dir / "sample"));
    testserver::WorldOptions world = testserver::sample_options(true, true);
    world.script.push_back({2s, summon_frame(SUMMON, 1, 131, 125, "Ayla")});
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    const support::Ran r = play("dev-summon-cast", dir.path(), *server, {{"VORN_CAST_SUMMON", "9 3; 9.5 x; 11 17"}}, "13");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::dev::CAST_ON_SUMMON, 3, SUMMON)) << r.output;
    std::map<std::uint8_t, std::size_t> at_summon;
    for (const testserver::Bytes& f : server->received())
        if (f.size() >= 7 && f[0] == 0xC3 && f[2] == 0x19 && f[3] == 0 && (((f[5] << 8) | f[6]) & 0x7FFF) == SUMMON)
            ++at_summon[f[4]];
    EXPECT_EQ(at_summon, (std::map<std::uint8_t, std::size_t>{{3, 1}, {17, 1}})) << "skills 3 and 17 cast at the summon\n" << r.output;
}

}  // namespace
