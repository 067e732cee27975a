// The console's systems in the order the plug-in chains them (open, dev, lines, clicks,
// wheel, typed, run, answers, ask_who, build_frame, build_body, pictures), the reset on
// leaving the playing screen, and the pure steps they are built from, for tests.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cmdwin/cmdwin.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/mouse.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "gm/console.hpp"
#include "gm/gm.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/chat/chat.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/online/online.hpp"
#include "vocab/windows/windows.hpp"

namespace gm {

namespace ecs = engine::ecs;

// [SECTION] Constants

inline constexpr std::uint8_t GM_MARK = 28;        // the game-master buff
inline constexpr std::uint16_t HERO = 512;          // the hero's object id in effects::Buffs
inline constexpr double WHO_LOST = 6;               // s: an unanswered /who is lost
inline constexpr double WHO_OLD = 10;               // s: the Players tab asks again
inline constexpr double ANSWER_WINDOW = 4;          // s: notices after a command are its answer
inline constexpr std::uint32_t VISIBLE_PLAYERS = 15, VISIBLE_COMMANDS = 20, VISIBLE_ITEMS = 9;

inline constexpr engine::render::Color rgb(float r, float g, float b, float a = 255) {
    return engine::render::Color::linear(r / 255, g / 255, b / 255, a / 255);
}
inline constexpr engine::render::Color SENT = rgb(230, 220, 200), ERROR = rgb(255, 90, 60),
                                       CANCELLED = rgb(140, 140, 140), ANSWER = rgb(100, 150, 255);

// [SECTION] Pure steps

// The text of a server notice of type 1 (C1 .. 0D 01, longer than 13 bytes).
std::optional<std::string> notice_text(std::span<const std::uint8_t> frame);

namespace who {
struct Begin { std::uint8_t server = 0; std::uint64_t count = 0; };
struct End {};
}  // namespace who
using WhoLine = std::variant<who::Begin, Who, who::End>;
// A "#who " notice read; none for any other text or shape.
std::optional<WhoLine> read_who(std::string_view text);
// One notice applied to the console at game time `now`; the log lines come with it. A /who
// answer counts only while a /who this console sent waits (asked_at) or is being received.
void take_notice(Console& c, std::string_view text, double now);

// Where an argument's value comes from.
using Values = std::function<std::string(std::string_view name)>;
// A template filled word by word: an empty optional argument ends the line, an empty required
// one is the error "{label} is needed", a line over 60 bytes "too long for chat (n of 60
// characters)". Values are trimmed; one with blanks inside is the error "{label} takes one
// word", so that a typed value cannot add arguments to the command.
std::expected<std::string, std::string> fill(std::string_view line, const Values& values);

// One step of VORN_GM at game time `now`: what it asks, or why it is not run.
struct DevOut {
    std::vector<Act> acts;
    std::optional<std::pair<std::string_view, std::string>> field;  // (field id, text)
    bool understood = true;
    bool unknown_field = false;
    std::string id;  // the unknown field's id
};
// The non-empty steps of a script, trimmed.
std::vector<std::string_view> dev_steps(std::string_view script);
DevOut dev_step(std::string_view action, const Console& c, bool open);

// [SECTION] Systems

struct Sending {
    std::optional<ecs::Res<online::Server>> server;
    std::optional<ecs::Res<hud::Stats>> stats;
    static Sending from_params(std::optional<ecs::Res<online::Server>> s, std::optional<ecs::Res<hud::Stats>> h) {
        return {s, h};
    }
    std::string_view hero() const { return stats ? std::string_view((*stats)->name) : std::string_view(); }
    // Sends one chat line of the hero; false without a line.
    bool chat(std::string_view line) const;
};
// Logs, sends and reports a command line in the console's answer line.
void send(const Sending& out, Console& c, std::string_view label, std::string_view line, double now);

using ConsoleButtons = ecs::Query<const engine::ui::Interaction, const cmdwin::ConsoleButton,
                                  ecs::Changed<engine::ui::Interaction>>;
void open(ecs::MessageReader<chat::Said> said, ConsoleButtons buttons, std::optional<ecs::Res<effects::Buffs>> buffs,
          ecs::ResMut<ui::Panes> panes, std::optional<ecs::ResMut<chat::ChatLog>> log, ecs::ResMut<Skin> skin,
          ecs::MessageWriter<Act> acts);
void dev(ecs::Res<engine::time::Time<>> time, ecs::Local<std::uint32_t> counter, ecs::Res<ui::Panes> panes,
         ecs::Res<Console> console, ecs::ResMut<ui::Fields> fields, ecs::MessageWriter<Act> acts);
void lines(ecs::MessageReader<online::NetEvent> events, ecs::ResMut<Console> console,
           ecs::Res<engine::time::Time<>> time);
using Hits = ecs::Query<const engine::ui::Interaction, const Hit, ecs::Changed<engine::ui::Interaction>>;
void clicks(Hits hits, ecs::MessageWriter<Act> acts);
using PrimaryWindow = ecs::Query<const engine::window::Window, ecs::With<engine::window::PrimaryWindow>>;
void wheel(ecs::MessageReader<engine::input::MouseWheel> wheels, PrimaryWindow window,
           std::optional<ecs::Res<hud::Display>> display, ecs::Res<ui::Panes> panes, ecs::Res<Console> console,
           ecs::MessageWriter<Act> acts);
// The body shows what the other fields hold (previews, the receiver's name), so any change of
// the console's texts rebuilds it; the filter and search also move their lists to the top.
void typed(ecs::Res<ui::Fields> fields, ecs::ResMut<Console> console, ecs::Local<std::string> texts);
void run(ecs::MessageReader<Act> acts, ecs::ResMut<Console> console, ecs::ResMut<ui::Fields> fields,
         ecs::ResMut<ui::Panes> panes, ecs::ResMut<ui::Asks> asks, Sending out, ecs::Res<engine::time::Time<>> time);
void answers(ecs::MessageReader<ui::Answer> answers, ecs::ResMut<Console> console, Sending out,
             ecs::Res<engine::time::Time<>> time);
void ask_who(ecs::ResMut<Console> console, ecs::Res<ui::Panes> panes, Sending out, ecs::Res<engine::time::Time<>> time);
void build_frame(ui::Canvas canvas, ecs::Res<ui::Panes> panes, ecs::ResMut<Console> console);
struct BodyState {
    double last_tick = -1;
    std::optional<ui::Panes> panes;
};
void build_body(ui::Canvas canvas, ecs::Res<ui::Panes> panes, ecs::ResMut<Console> console, ecs::Res<ui::Fields> fields,
                std::optional<ecs::Res<hud::Stats>> stats, ecs::Res<engine::time::Time<>> time,
                ecs::Local<BodyState> state);
void pictures(ecs::Res<ui::Panes> panes, ecs::Res<Console> console, ecs::Res<ui::Fields> fields,
              std::optional<ecs::ResMut<windows::Pictures>> pictures);
void reset(ecs::ResMut<Skin> skin, ecs::ResMut<Console> console, std::optional<ecs::ResMut<windows::Pictures>> pictures);

// Whether the hero carries the game-master mark.
bool is_gm(const std::optional<ecs::Res<effects::Buffs>>& buffs);
// A field's number 0..255 (0 when empty or not such a number).
std::uint8_t byte_field(std::string_view text);
// The count field: at most 20, 1 when empty, 0 or no number.
std::uint8_t count_field(std::string_view text);

}  // namespace gm
