// "sidebar.txt" (its line read and written in line.cpp), which keeps the shown panel, the
// placed panels and the strip's dock between runs; the O key and VORN_SIDEBAR that change the panel; writing the file after
// each change and the clean-up when play ends. A bad file gives defaults and is never lost:
// it is only replaced by a whole new line (written aside and renamed).
#include <cmath>
#include <ranges>
#include <vector>

#include <fmt/format.h>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "sidebar/systems.hpp"
#include "vorn/files.hpp"

namespace sidebar {

using namespace engine::ecs;

namespace {

constexpr std::string_view FILE_NAME = "sidebar.txt";

}  // namespace

std::filesystem::path file() { return vorn::user_dir() / FILE_NAME; }

Sidebar load() {
    if (env::present("VORN_USER") || env::present("VORN_OFFSCREEN")) {
        Sidebar none;
        none.no_save = true;
        return none;
    }
    // An unreadable or missing file simply gives the defaults.
    if (!vorn::exists(file())) return {};
    auto bytes = vorn::read_user_file(FILE_NAME);
    if (!bytes) return {};  // the reader has said why
    const std::string content = text::lossy(std::span<const std::uint8_t>(bytes->data(), bytes->size()));
    std::string problem;
    Sidebar s = parse(content, &problem);
    // The player's file is left as it is until the next change writes a whole new line.
    if (!problem.empty())
        engine::log::warn("sidebar: {} holds {}: {}, the rest taken as the defaults", FILE_NAME, problem,
                          text::debug(std::string_view(content).substr(0, 120)));
    return s;
}

void key(Res<engine::input::ButtonInput<engine::input::KeyCode>> keys, std::optional<Res<hud::Typing>> typing,
         std::optional<Res<menu::Menu>> menu, ResMut<Sidebar> sidebar) {
    if (!keys->just_pressed(engine::input::KeyCode::KeyO)) return;
    // A message box or an NPC talk does not hold the keyboard: only the chat line and text fields do.
    if ((typing && ((*typing)->chat || (*typing)->field)) || (menu && (*menu)->game_open)) return;
    sidebar->panel = sidebar.read().panel == Panel::Xp ? std::nullopt : std::optional(Panel::Xp);
    engine::log::info("sidebar: O, Hunting Tracker {}", sidebar.read().panel ? "shown" : "hidden");
}

void dev_open(Clock clock, ResMut<Sidebar> sidebar, Local<bool> done) {
    if (*done || clock.time->elapsed_secs() < 10.0f) return;
    *done = true;
    const std::optional<std::string> want = env::text("VORN_SIDEBAR");
    if (!want) return;
    if (*want == "xp") sidebar->panel = Panel::Xp;
    else if (*want == "target") sidebar->panel = Panel::Target;
    engine::log::info("sidebar: VORN_SIDEBAR opens {}", debug(sidebar.read().panel));
}

bool save_step(const Sidebar& s, std::optional<std::string>& last) {
    std::string line = line_of(s);
    if (!last) {
        last = std::move(line);
        return false;
    }
    if (line == *last) return false;
    bool wrote = false;
    if (!s.no_save) {
        if (auto done = vorn::write_user_file(FILE_NAME, line); !done)
            engine::log::warn("sidebar: not saved: {}", text::debug(done.error()));
        else
            wrote = true;
    }
    last = std::move(line);
    return wrote;
}

void save(Res<Sidebar> sidebar, Local<std::optional<std::string>> last) {
    if (!sidebar.is_changed() && *last) return;
    (void)save_step(*sidebar, *last);
}

void leave(Commands commands, Query<Entity, const ui::Part> parts, std::optional<ResMut<ui::Panes>> panes,
           ResMut<Sidebar> sidebar) {
    for (auto [e, part] : parts)
        if (part.id == STRIP_ID)
            commands.queue([e](World& w) {
                if (w.alive(e)) w.despawn(e);
            });
    if (panes)
        for (Panel p : PANELS) (*panes)->close(pane_id(p));
    sidebar.set_changed();
}

}  // namespace sidebar
