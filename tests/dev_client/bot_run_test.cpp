// The test bot in the built client on the sample world against the small world's server: in
// cast mode the hero kills a monster with his skills alone, never a plain swing.
#include <gtest/gtest.h>

#include <filesystem>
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

TEST(BotRun, TheCastBotKillsAMonsterWithSkillsAlone) {
    const fs::path build = support::binary_dir();
    support::TempDir dir("vorn-bot-cast");
    ASSERT_TRUE(sample::write(dir / "sample"));
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), testserver::sample_options(true, false));
    ASSERT_TRUE(server);
    const support::Ran r = support::run_logged({(build / "vorn-client").string()},
                                               sample::client_env(dir.path(), *server,
                                                                  {{"VORN_CHAR", "Ayla"},
                                                                   {"VORN_BOT", "cast"},
                                                                   {"VORN_SHOT", (build / "dev-bot-cast.png").string()},
                                                                   {"VORN_SHOT_AT", "16"}}),
                                               build / "dev-bot-cast.log", 240s);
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

}  // namespace
