// What main takes from the self-update: before anything else the hand-over to a newer
// downloaded release, run before logging exists (anything it has to say goes to standard
// error); then the plug-in, which keeps the updater's record, starts the first update check,
// folds the jobs' messages into the record each frame, asks again at the login and restarts
// into an installed update. The update screen (update_ui) joins its Update chain in SCREEN.
#pragma once

#include "engine/app/fwd.hpp"
#include "engine/ecs/schedule.hpp"

#include <expected>
#include <filesystem>
#include <span>
#include <string>

namespace update {

struct UpdatePlugin {
    void build(engine::app::App& app) const;
};

// Update: the updater's chain runs back_at_login, receive, then this set (the screen, its
// hover and its presses), then restart.
inline constexpr engine::ecs::SystemSet SCREEN{"update::Screen"};

// Makes the newest verified release on disk the one that runs: a newer copy installs itself
// into the installed folder and starts it, the installed folder clears the user copies that
// are not newer, and a newer signed user copy is started in place of this program. `args` are
// the program's arguments but its name; they pass on unchanged. Returns when this program is
// to go on starting; starting another program replaces the process.
void hand_over(std::span<char* const> args);

// Replaces the release folder `target` by `next`, moving the game data of `target` into it;
// on a failure puts the folders back as far as renames allow and says what failed.
[[nodiscard]] std::expected<void, std::string> swap_in_place(const std::filesystem::path& target,
                                                             const std::filesystem::path& next);

}  // namespace update
