// libFuzzer target for the HUD's readers beyond the numbers (hud_fuzz): the first byte picks the
// road. Odd: a run of server frames (each its length byte, then that many bytes), each handed
// over raw and as its decoded events to the buff clocks and runs, the ale and the summons;
// even: the rest is "buff-runs.txt" read and written back, then a buff texts file read. Built
// only with clang (target hud_readers_fuzz). A crash, a sanitizer report or a broken promise (a
// trap) is a finding.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "hud/buffs.hpp"
#include "hud/extras.hpp"
#include "net/parse.hpp"
#include "tests/support/fuzz/runs.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

void frames(std::span<const std::uint8_t> in) {
    hud::BuffClock clock;
    hud::OwnBuffs own;
    hud::BuffAmounts amounts;
    hud::Runs runs;
    runs.host = "127.0.0.1";
    std::optional<hud::LastSkill> last;
    hud::Stats stats;
    stats.name = "Hero";
    hud::Ale ale;
    ale.slots = {{12, 3}, {13, 1}};
    double now = 0;
    fuzz_runs::each_frame(in.data(), in.size(), [&](std::span<const std::uint8_t> f) {
        now += 0.5;
        std::vector<online::NetEvent> events{online::NetEvent{net::Event{net::Event::Raw{std::vector<std::uint8_t>(f.begin(), f.end())}}}};
        for (net::Event& e : net::parse(f)) events.push_back(online::NetEvent{std::move(e)});
        for (const online::NetEvent& e : events)
            (void)hud::buff_event({clock, own, amounts, runs, last}, e.event, {now, 1'700'000'000 + std::uint64_t(now), &stats, {}});
        hud::ale_events(ale, events, float(now));
        check(ale.until <= float(now) + 256);
        check(runs.list.size() <= hud::MAX_RUNS && clock.clocks.size() <= 256);
        if (const auto s = hud::summon_of(f, "Hero")) check(s->first <= 0x7FFF && s->second != 700 && s->second != 701);
    });
}

void files(std::span<const std::uint8_t> in) {
    const std::string_view text(reinterpret_cast<const char*>(in.data()), in.size());
    const hud::ParsedRuns parsed = hud::parse_runs(text);
    check(parsed.list.size() <= in.size() / 4 + 1);
    const hud::ParsedRuns again = hud::parse_runs(hud::runs_text(parsed.list));
    check(again.skipped == 0 && again.list == parsed.list);  // what is read writes back the same
    const hud::BuffTexts texts = hud::parse_buffs(in);
    check(texts.size() <= 256);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> in(data + 1, size - 1);
    if (data[0] & 1) frames(in);
    else files(in);
    return 0;
}
