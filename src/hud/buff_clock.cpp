// hud::buff_clock: the clock of every buff on the hero from the buff frames (read in
// readers.cpp), and the runs of long buffs in "buff-runs.txt", read once per process and
// rewritten on change.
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

void keep_aside(const fs::path& from, bool move, std::string_view why) {
    const auto aside = vorn::set_aside(from, move ? vorn::Aside::Move : vorn::Aside::Copy);
    if (!aside) log::warn("hud: {} {}, and cannot be kept aside ({})", RUNS_FILE, why, aside.error());
    else log::warn("hud: {} {}; kept as {}", RUNS_FILE, why, aside->filename().string());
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
