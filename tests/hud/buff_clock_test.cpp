// The hero's buff clocks from the server's buff frames and skills, the own-buff marks and
// amounts, and the runs file on disk (read once, kept aside when it does not read back).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "hud/buffs.hpp"
#include "net/event.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/sandbox/temp_user_dir.hpp"
#include "tests/hud/logged.hpp"
#include "vorn/files.hpp"

namespace hud {

using namespace logged::hud;
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint16_t HERO = 512;

// C1 2D: the buff's state (1: ended), its amount and seconds left.
net::Event timed(std::uint8_t type, std::uint32_t secs, bool ended = false, std::uint16_t amount = 0) {
    Bytes f(17, 0);
    f[0] = 0xC1;
    f[1] = 17;
    f[2] = 0x2D;
    f[8] = ended ? 1 : 0;
    f[9] = std::uint8_t(amount);
    f[10] = std::uint8_t(amount >> 8);
    for (int i = 0; i < 4; ++i) f[12 + i] = std::uint8_t(secs >> (8 * i));
    f[16] = type;
    return net::Event::Raw{f};
}
// C1 07: a buff on or off for an object.
net::Event on_object(std::uint8_t type, bool on, std::uint16_t id = HERO) {
    return net::Event::Raw{Bytes{0xC1, 7, 0x07, std::uint8_t(on), std::uint8_t(id >> 8 | 0x80), std::uint8_t(id), type}};
}
net::Event skill(std::uint16_t s, std::uint16_t caster, std::uint16_t target = HERO) {
    return net::Event::SkillUsed{s, caster, target};
}

struct Books {
    BuffClock clock;
    OwnBuffs own;
    BuffAmounts amounts;
    Runs runs;
    std::optional<LastSkill> last;
    Stats stats;
    Books() {
        stats.name = "Ayla";
        stats.stats[Stats::ENERGY] = 700;
        runs.host = "srv";
        runs.loaded = true;  // no file unless a test says so
        runs.login_at = -100;
    }
    bool at(double now, const net::Event& e, std::uint64_t unix = 1'000'000) {
        std::vector<std::uint8_t> was;
        for (const auto& [t, _] : clock.clocks) was.push_back(t);
        return buff_event({clock, own, amounts, runs, last}, e, {now, unix, &stats, was});
    }
};

TEST(BuffClock, OurOwnCastAndItsRecast) {
    Books b;
    b.at(10.0, skill(28, HERO));
    b.at(10.2, timed(1, 0));
    EXPECT_TRUE(b.own.types.contains(1));
    EXPECT_EQ(b.clock.clocks.at(1), (BuffTime{10.2, 70}));  // 60 + 700 x 15 / 1000
    // Cast again later: the clock restarts at the skill.
    b.at(30.0, skill(28, HERO));
    EXPECT_EQ(b.clock.clocks.at(1), (BuffTime{30.0, 70}));
    // Someone else's cast: not ours, the plain length.
    b.at(40.0, skill(28, 7));
    b.at(40.1, timed(1, 0));
    EXPECT_FALSE(b.own.types.contains(1));
    EXPECT_EQ(b.clock.clocks.at(1), (BuffTime{40.1, 60}));
}

TEST(BuffClock, LengthsAmountsAndEnds) {
    Books b;
    b.at(1, timed(3, 0));
    EXPECT_EQ(b.clock.clocks.at(3).secs, 3600u) << "the built-in length";
    b.at(1, timed(12, 0));
    EXPECT_EQ(b.clock.clocks.at(12).secs, std::nullopt) << "no known length";
    b.at(1, timed(8, 95, false, 25));
    EXPECT_EQ(b.clock.clocks.at(8).secs, 95u) << "the server's seconds";
    EXPECT_EQ(b.amounts.amounts.at(8), 25u);
    b.at(2, on_object(8, true));
    EXPECT_FALSE(b.amounts.amounts.contains(8)) << "C1 07 carries no amount";
    b.at(3, on_object(8, false));
    EXPECT_FALSE(b.clock.clocks.contains(8));
    b.at(3, timed(99, 0, true));  // never on: still no harm
    b.at(4, on_object(20, true, 77));
    EXPECT_FALSE(b.clock.clocks.contains(20)) << "another object's buff";
    // Frames too short for their layout are skipped.
    b.at(5, net::Event::Raw{Bytes{0xC1, 6, 0x07, 1, 0x82, 0x00}});
    b.at(5, net::Event::Raw{Bytes(16, 0xC1)});
    EXPECT_EQ(b.clock.clocks.size(), 2u);
}

TEST(BuffClock, TheServersAmountKeepsBothBytes) {
    Books b;
    for (const std::uint16_t amount : {std::uint16_t(1), std::uint16_t(255), std::uint16_t(256), std::uint16_t(300),
                                       std::uint16_t(0xABCD), std::uint16_t(0xFFFF)}) {
        b.at(1, timed(1, 60, false, amount));
        EXPECT_EQ(b.amounts.amounts.at(1), amount) << "the bonus the buff's tip shows";
    }
}

TEST(BuffClock, LongBuffsKeepTheirRuns) {
    Books b;
    b.runs.login_at = 0;
    // Within 20 s of entering: the run started unseen.
    EXPECT_TRUE(b.at(5, timed(41, 7200)));
    ASSERT_EQ(b.runs.list.size(), 1u);
    EXPECT_EQ(b.runs.list[0].run.since, std::nullopt);
    EXPECT_EQ(b.runs.list[0].run.uses, std::nullopt);
    EXPECT_EQ(runs_text(b.runs.list), "srv\tAyla\t41\t-\t1007220\t-\n");  // 1,007,230 to the minute
    // The same end reported again writes nothing.
    EXPECT_FALSE(b.at(60, timed(41, 7200 - 55), 1'000'055));
    // A short buff has no run.
    EXPECT_FALSE(b.at(60, timed(8, 90)));
}

TEST(RunsFileOnDisk, ReadOnceAndKeptAsideWhenOdd) {
    const auto path = runs_path();
    std::filesystem::create_directories(path.parent_path());
    {
        std::ofstream(path) << "srv\tAyla\t41\t5\t2000000\t2\nnot a run\n";
    }
    support::LogCapture log;
    Runs r;
    load_runs(r);
    ASSERT_EQ(r.list.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(path.string() + ".broken")) << "the player's file is copied aside";
    EXPECT_EQ(log.count(RUNS_BAD_LINES, "buff-runs.txt", 1), 1);
    r.list.clear();
    load_runs(r);  // once per process
    EXPECT_TRUE(r.list.empty());

    // An unreadable file is moved aside and the runs start empty.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    Runs dir;
    load_runs(dir);
    EXPECT_TRUE(dir.list.empty());
    EXPECT_FALSE(std::filesystem::is_directory(path));
    save_runs(r);
    EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace hud
