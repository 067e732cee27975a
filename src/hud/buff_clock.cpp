// hud::buff_clock: the clock of every buff on the hero from the buff frames (C1 2D with the
// time left, C1 07 for the hero), the buffs the hero cast on itself, the server's amounts, and
// the runs of long buffs in "buff-runs.txt", read once per process and rewritten on change.
#include <algorithm>
#include <filesystem>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "hud/buffs.hpp"
#include "net/event.hpp"
#include "server_host/server_host.hpp"
#include "vorn/files.hpp"

namespace hud {

using namespace engine::ecs;
namespace fs = std::filesystem;
namespace log = engine::log;

namespace {

constexpr std::uint16_t HERO_ID = 512;
constexpr double LOGIN_SECS = 20.0;

// One buff frame, read as far as its minimum length allows.
struct BuffFrame {
    std::uint8_t type = 0;
    bool on = false;
    std::uint32_t amount = 0;
    std::uint32_t left = 0;  // seconds, 0: not given
};

std::optional<BuffFrame> buff_frame(std::span<const std::uint8_t> f) {
    if (f.size() < 3 || f[0] != 0xC1) return std::nullopt;
    if ((f[2] == 0x2D && f.size() < 17) || (f[2] == 0x07 && f.size() < 7)) {
        log::info("hud: buff frame too short, dropped: {}", text::debug(f));
        return std::nullopt;
    }
    if (f[2] == 0x2D && f.size() >= 17) {
        const std::uint32_t left = std::uint32_t(f[12]) | std::uint32_t(f[13]) << 8 | std::uint32_t(f[14]) << 16 |
                                   std::uint32_t(f[15]) << 24;
        return BuffFrame{f[16], f[8] != 1, std::uint32_t(f[9] | f[10] << 8), left};
    }
    if (f[2] == 0x07 && f.size() >= 7) {
        const auto id = std::uint16_t((f[4] & 0x7F) << 8 | f[5]);
        if (id != HERO_ID) return std::nullopt;
        return BuffFrame{f[6], f[3] != 0, 0, 0};
    }
    return std::nullopt;
}

std::uint32_t own_bonus(std::uint8_t type, const Stats& s) {
    const std::uint32_t energy = s.stats[Stats::ENERGY];
    return type == 1 ? energy / 7 + 3 : energy / 8 + 2;
}

void log_ours(std::uint8_t type, const Stats& s) {
    log::info("hud: buff {} is ours, adds {} (energy {})", type, own_bonus(type, s), s.stats[Stats::ENERGY]);
}

void skill_used(BuffBooks b, const net::Event::SkillUsed& u, const BuffNow& n) {
    if (u.target != HERO_ID) return;
    const bool ours = u.caster == HERO_ID;
    b.last = LastSkill{u.skill, ours};
    if (!ours || (u.skill != 27 && u.skill != 28)) return;
    const std::uint8_t type = u.skill == 28 ? 1 : 2;
    const auto c = b.clock.clocks.find(type);
    if (c == b.clock.clocks.end()) return;
    if (n.now - c->second.started < 1.0) {
        b.own.types.insert(type);
        log_ours(type, *n.stats);
    } else if (b.own.types.contains(type)) {
        const BuffLength len = buff_secs(type, u.skill, 1, n.stats->stats);
        c->second = {n.now, len.secs};
        log::info("hud: buff {} re-cast by us, clock restarts at {} for {}s", type, n.now, len.secs);
    }
}

bool buff_frame_seen(BuffBooks b, const BuffFrame& f, const BuffNow& n) {
    const std::uint8_t type = f.type;
    if (!f.on) {
        b.clock.clocks.erase(type);
        b.own.types.erase(type);
        b.amounts.amounts.erase(type);
        log::info("hud: buff {} off at {:.1f}s", type, n.now);
        return false;
    }
    if (f.amount != 0) {
        b.amounts.amounts[type] = f.amount;
        log::info("hud: buff {} adds {} (server)", type, f.amount);
    } else {
        b.amounts.amounts.erase(type);
    }
    if (b.last && b.last->ours && effects::skill_effect(b.last->skill) == type) {
        b.own.types.insert(type);
        log_ours(type, *n.stats);
    } else {
        b.own.types.erase(type);
    }
    bool changed = false;
    BuffLength len;
    if (f.left != 0) {
        len = {true, f.left};
        if (lasting(type, true, f.left)) {
            load_runs(b.runs);
            const bool login = n.now - b.runs.login_at < LOGIN_SECS;
            const bool was_on = std::ranges::find(n.was_on, type) != n.was_on.end();
            changed = b.runs.seen({n.stats->name, type, f.left, n.unix, login, was_on});
            const Run* r = b.runs.find(n.stats->name, type);
            if (r)
                log::info("hud: buff {} kept run on {}: since {}, ends {}, uses {} (login {}, was on {})", type,
                          text::debug(n.stats->name),
                          r->since ? fmt::format("Some({})", text::debug(date_text(*r->since))) : std::string("None"),
                          date_text(r->ends), text::debug(r->uses), login, was_on);
        }
    } else {
        const std::uint8_t caster = !b.last ? 2 : b.last->ours ? 1 : 0;
        len = buff_secs(type, b.last ? b.last->skill : 0, caster, n.stats->stats);
    }
    b.clock.clocks[type] = {n.now, len.known ? std::optional(len.secs) : std::nullopt};
    if (len.known) log::info("hud: buff {} for {}s at {:.1f}s", type, len.secs, n.now);
    else log::info("hud: buff {} for unknown time", type);
    return changed;
}

// A name beside the runs file for a copy of it: ".broken", ".broken-1", ...
fs::path aside_name(const fs::path& from) {
    std::error_code ec;
    fs::path aside;
    for (unsigned n = 0; n < 1000; ++n) {
        aside = from;
        aside += n == 0 ? ".broken" : ".broken-" + std::to_string(n);
        if (!fs::exists(aside, ec) && !fs::is_symlink(aside, ec)) break;
    }
    return aside;
}

void keep_aside(const fs::path& from, bool move, std::string_view why) {
    const fs::path aside = aside_name(from);
    std::error_code ec;
    if (move) fs::rename(from, aside, ec);
    else fs::copy_file(from, aside, ec);
    if (ec) log::warn("hud: {} {}, and cannot be kept aside ({})", RUNS_FILE, why, ec.message());
    else log::warn("hud: {} {}; kept as {}", RUNS_FILE, why, aside.filename().string());
}

}  // namespace

// [SECTION] The runs file

fs::path runs_path() { return vorn::user_dir() / RUNS_FILE; }

void load_runs(Runs& runs) {
    if (runs.loaded) return;
    runs.loaded = true;
    const fs::path path = runs_path();
    std::error_code ec;
    auto got = vorn::read_user_file(RUNS_FILE);
    if (!got) {
        if (fs::exists(path, ec) || fs::is_symlink(path, ec))
            keep_aside(path, true, "cannot be read (" + got.error() + "), the runs start empty");
        runs.list.clear();
        return;
    }
    ParsedRuns parsed = parse_runs(std::string_view(reinterpret_cast<const char*>(got->data()), got->size()));
    // The next write drops what does not read: the player's file is copied aside first.
    if (parsed.skipped > 0)
        keep_aside(path, false, fmt::format("holds {} lines that are not runs", parsed.skipped));
    runs.list = std::move(parsed.list);
}

void save_runs(const Runs& runs) {
    if (auto w = vorn::write_user_file(RUNS_FILE, runs_text(runs.list)); !w)
        log::warn("hud: buff runs not saved: {}", w.error());
}

// [SECTION] Systems

bool buff_event(BuffBooks books, const net::Event& e, const BuffNow& now) {
    if (const auto* u = std::get_if<net::Event::SkillUsed>(&e)) {
        skill_used(books, *u, now);
        return false;
    }
    const auto* raw = std::get_if<net::Event::Raw>(&e);
    if (!raw) return false;
    const std::optional<BuffFrame> f = buff_frame(raw->frame);
    return f && buff_frame_seen(books, *f, now);
}

void buff_clock(MessageReader<online::NetEvent> events, ResMut<BuffClock> clock, ResMut<OwnBuffs> own,
                ResMut<BuffAmounts> amounts, ResMut<Runs> runs, Res<Stats> stats, std::optional<Res<engine::time::Time<>>> time,
                Local<std::optional<LastSkill>> last) {
    auto list = events.read();
    if (list.size() == 0) return;
    std::vector<std::uint8_t> was_on;
    for (const auto& [type, _] : clock.read().clocks) was_on.push_back(type);
    const BuffNow now{time ? (*time)->elapsed_secs_f64() : 0.0, vorn::unix_now().secs, &*stats, was_on};
    BuffBooks books{*clock, *own, *amounts, *runs, *last};
    bool changed = false;
    for (const online::NetEvent& ne : list) changed |= buff_event(books, ne.event, now);
    if (changed) save_runs(runs.read());
}

void stamp_runs(ResMut<Runs> runs, std::optional<Res<engine::time::Time<>>> time, std::optional<Res<net::World>> world) {
    runs->host = server_host(world ? (*world)->offset : 0);
    runs->login_at = time ? (*time)->elapsed_secs_f64() : 0.0;
}

}  // namespace hud
