// The vault: the zen box through which zen goes into or out of the vault (windows::vault_prompt),
// the vault's protection and zen answers (windows::vault_packets), and the hero facts read from
// the character list and the hero's frames (windows::hero_packets: classes, vault extension,
// fruit counters, murderer level, promotions). The checks and frame readers are pure
// functions so they can be tried without the engine.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/ui/components.hpp"
#include "phone_app/keys.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/windows/windows.hpp"

namespace online {
struct NetEvent;
struct Server;
}

namespace windows {

inline constexpr std::string_view ZEN_PANE = "vault zen", ZEN_FIELD = "amount";
inline constexpr std::uint32_t MOST_CARRIED = 2'000'000'000;  // zen the hero may carry

// Component: true on the zen box's OK button, false on its Cancel.
struct ZenAnswer {
    bool ok = false;
};

// [SECTION] The zen box's rules

// The amount typed: digits only, an optional leading "+", 1 to 4,294,967,295, white space
// round it ignored; none otherwise.
std::optional<std::uint32_t> zen_amount(std::string_view typed);
// Whether a deposit (asking 3) or withdrawal (4) of `v` may go: the hero must carry it, or the
// vault hold it without the hero carrying more than 2,000,000,000 after.
bool zen_allowed(std::uint8_t asking, std::uint32_t v, std::uint32_t carried, std::uint32_t kept);
// The 8-byte zen request.
std::vector<std::uint8_t> zen_request(bool withdraw, std::uint32_t v);
// Opens the zen box for the Deposit or Withdraw button: the empty field with the focus, the
// phone keyboard asked up, the pane.
void open_zen_box(WinButton which, Vault& vault, ui::Fields& fields, ui::Panes& panes, phone_app::Asks* keyboard);

// [SECTION] Frames

// A vault frame (C1 83, C1 81) applied to the vault and the hero's zen; whether it was one.
bool vault_frame(std::span<const std::uint8_t> f, Vault& vault, hud::Stats& stats);
// A hero frame (character list, entering, level-up, murderer level, promotion) applied to the
// hero facts; whether it was one. `forced_ext`: VORN_VAULT_EXT asks for the extension.
bool hero_frame(std::span<const std::uint8_t> f, Hero& hero, const hud::Stats& stats, bool forced_ext);
// VORN_VAULT_EXT is set to anything but "0".
bool forced_vault_ext();

// [SECTION] Systems

using ZenPresses = engine::ecs::Query<const engine::ui::Interaction, const ZenAnswer, engine::ecs::Changed<engine::ui::Interaction>>;

struct ZenBox {
    engine::ecs::ResMut<Vault> vault;
    engine::ecs::ResMut<ui::Fields> fields;
    engine::ecs::ResMut<ui::Panes> panes;
    engine::ecs::ResMut<ui::Asks> asks;
    engine::ecs::Res<Open> open;
    engine::ecs::Res<hud::Stats> stats;
    std::optional<engine::ecs::Res<online::Server>> server;
    static ZenBox from_params(engine::ecs::ResMut<Vault> vault, engine::ecs::ResMut<ui::Fields> fields,
                              engine::ecs::ResMut<ui::Panes> panes, engine::ecs::ResMut<ui::Asks> asks,
                              engine::ecs::Res<Open> open, engine::ecs::Res<hud::Stats> stats,
                              std::optional<engine::ecs::Res<online::Server>> server) {
        return {vault, fields, panes, asks, open, stats, server};
    }
};

// Update, in the window chain: the zen box's OK, Enter and Cancel, and its nodes whenever the
// box opened or closed.
void vault_prompt(ui::Canvas canvas, ZenBox box, engine::ecs::MessageReader<ui::Submit> submits, ZenPresses presses,
                  engine::ecs::Local<std::optional<std::uint8_t>> drawn);

// Update, in the window chain: the vault's protection and zen answers.
void vault_packets(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::ResMut<Vault> vault,
                   engine::ecs::ResMut<Open> open, engine::ecs::ResMut<hud::Stats> stats);

// Update, always (the character list comes on the selection screen): the hero facts.
void hero_packets(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::ResMut<Hero> hero,
                  engine::ecs::Res<hud::Stats> stats);

}  // namespace windows
