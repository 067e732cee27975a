// The hero's buffs on the HUD: the clocks kept from the buff frames (hud::buff_clock), the
// runs file, the buff text table (hud::buff_texts), the row of icons that wear out as their
// time runs down (hud::buff_icons, hud::buff_wear) and the tooltip over an icon
// (hud::buff_tip). hud::HudPlugin registers the systems; the pure rules are exposed for tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "assets/loader.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "hud/parts.hpp"
#include "net/addr.hpp"
#include "ui/panes.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/hud/buffs.hpp"
#include "vocab/hud/corner.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/online/online.hpp"
#include "vocab/tooltip/line.hpp"
#include "vocab/wiki/under.hpp"
#include "vocab/windows/windows.hpp"

namespace hud {

// [SECTION] Clocks and marks

// The last skill seen landing on the hero (private to buff_clock).
struct LastSkill {
    std::uint16_t skill = 0;
    bool ours = false;  // cast by the hero
};

// The books buff_clock keeps, for one event at a time.
struct BuffBooks {
    BuffClock& clock;
    OwnBuffs& own;
    BuffAmounts& amounts;
    Runs& runs;
    std::optional<LastSkill>& last;
};
// What an event's handling needs of the frame.
struct BuffNow {
    double now = 0;                          // engine seconds
    std::uint64_t unix = 0;                  // system clock
    const Stats* stats = nullptr;            // the hero's name and stats
    std::span<const std::uint8_t> was_on{};  // types on the clock before this frame
};
// One server event; true when a run changed (the runs file is to be written).
bool buff_event(BuffBooks books, const net::Event& event, const BuffNow& now);

// Reads the runs file into `runs` once per process: a missing file is no runs; a file that
// cannot be read, or holds lines that are not runs, is kept aside first (one warning).
void load_runs(Runs& runs);
// Writes the runs file; a failure is logged and the runs stay in memory.
void save_runs(const Runs& runs);
// Where the runs file lies.
std::filesystem::path runs_path();

// Update, playing, after buff_icons.
void buff_clock(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::ResMut<BuffClock> clock,
                engine::ecs::ResMut<OwnBuffs> own, engine::ecs::ResMut<BuffAmounts> amounts, engine::ecs::ResMut<Runs> runs,
                engine::ecs::Res<Stats> stats, std::optional<engine::ecs::Res<engine::time::Time<>>> time,
                engine::ecs::Local<std::optional<LastSkill>> last);

// On leaving the world: forgets the clocks, own marks and amounts.
void reset_buffs(engine::ecs::ResMut<BuffClock> clock, engine::ecs::ResMut<OwnBuffs> own,
                 engine::ecs::ResMut<BuffAmounts> amounts);

// On entering the world: the host and the time the runs are stamped with.
void stamp_runs(engine::ecs::ResMut<Runs> runs, std::optional<engine::ecs::Res<engine::time::Time<>>> time,
                std::optional<engine::ecs::Res<net::World>> world);

// [SECTION] Buff texts

struct BuffText {
    std::string name;
    std::vector<std::string> lines;
    std::uint8_t kind = 0;  // 0 front of the row, 1 back of the row, other: no icon
    friend bool operator==(const BuffText&, const BuffText&) = default;
};
using BuffTexts = std::unordered_map<std::uint8_t, BuffText>;

inline constexpr std::string_view BUFF_TEXT_FILE = "Local/Eng/BuffEffect_eng.bmd";
inline constexpr std::size_t BUFF_RECORD = 158;

// The records of the buff text file, unscrambled; a cut last record is ignored.
BuffTexts parse_buffs(std::span<const std::uint8_t> file);
// The file's entries completed with the built-in ones (Manna spelt Mana).
BuffTexts complete_buffs(BuffTexts from_file);
// The process-wide table, read from the game data on first use.
const BuffTexts& buff_texts();

// [SECTION] Timer looks

enum class TimerLook : std::uint8_t { Count, Shade, Blink, Bar };
// VORN_BUFF_TIMER's look: exact "count", "blink", "bar"; anything else Shade.
TimerLook timer_look_of(std::optional<std::string_view> value);
// Decided once per process.
TimerLook timer_look();

// [SECTION] The icon row

// Component: the buff an icon shows.
struct BuffIcon {
    std::uint8_t type = 0;
};
// Component of a wear-out part inside an icon.
struct BuffPart {
    enum class Kind : std::uint8_t { Track, Fill, Shade, CountBox, Digit };
    Kind kind = Kind::Track;
    std::uint8_t digit = 0;  // Digit: position 0 or 1
    std::uint8_t type = 0;   // the icon's buff
};

// Types that never get an icon, beside 83-85.
bool hidden_buff(std::uint8_t type);
// The row's order: kind-0 buffs at the front (so in reverse), kind-1 at the back.
std::vector<std::uint8_t> icon_order(std::span<const std::uint8_t> list, const BuffTexts& texts);
// The picture cell of a type: the sheet (ICONS or ICONS2) and its texture rectangle.
struct IconCell {
    std::size_t sheet = Sheets::ICONS;
    engine::ui::Rect rect;
};
IconCell icon_cell(std::uint8_t type);

// What the row remembers.
struct Row {
    std::vector<std::uint8_t> order;
    float x0 = -1, y0 = -1;
    bool phone = false;
    bool built = false;
};

struct IconIn {
    engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>> window;
    engine::ecs::Res<Display> display;
    std::optional<engine::ecs::Res<effects::Buffs>> buffs;
    engine::ecs::Res<Sheets> sheets;
    std::optional<engine::ecs::Res<windows::Open>> open;
    std::optional<engine::ecs::Res<ui::Panes>> panes;
    engine::ecs::Res<BuffClock> clock;
    std::optional<engine::ecs::Res<CornerBottom>> corner;
    static IconIn from_params(
        engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>> window,
        engine::ecs::Res<Display> display, std::optional<engine::ecs::Res<effects::Buffs>> buffs,
        engine::ecs::Res<Sheets> sheets, std::optional<engine::ecs::Res<windows::Open>> open,
        std::optional<engine::ecs::Res<ui::Panes>> panes, engine::ecs::Res<BuffClock> clock,
        std::optional<engine::ecs::Res<CornerBottom>> corner) {
        return {window, display, buffs, sheets, open, panes, clock, corner};
    }
};
// Update, playing, before buff_clock: rebuilds the icons when the row changes.
void buff_icons(IconIn in, engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<BuffIcon>> icons,
                engine::ecs::Commands commands, engine::ecs::Local<Row> row);

// How an icon wears out at one moment.
struct Wear {
    bool timed = false;
    bool warning = false;
    double left = 0;
    double fraction = 1;
};
Wear wear_of(std::optional<BuffTime> clock, std::uint8_t type, double t, TimerLook look);
// The digits of the count look (none, one or two), and whether they draw red.
struct Count {
    std::vector<std::uint8_t> digits;
    bool red = false;
};
Count count_of(const Wear& w);

// What buff_wear last logged.
struct WearLog {
    std::unordered_map<std::uint8_t, std::pair<std::uint64_t, bool>> logged;
    std::unordered_set<std::uint8_t> breathing;
};
using WearIcons = engine::ecs::Query<const BuffIcon, engine::ecs::Mut<engine::ui::ImageNode>>;
using WearParts = engine::ecs::Query<const BuffPart, engine::ecs::Mut<engine::ui::Node>,
                                     engine::ecs::Opt<engine::ecs::Mut<engine::ui::ImageNode>>>;
// Update, playing, after buff_tip.
void buff_wear(WearIcons icons, WearParts parts, engine::ecs::Res<BuffClock> clock,
               std::optional<engine::ecs::Res<engine::time::Time<>>> time, engine::ecs::Local<WearLog> log);

// [SECTION] The tooltip

// The bonus a tooltip shows for types 1 and 2.
std::optional<std::uint32_t> buff_bonus(std::uint8_t type, const BuffAmounts& amounts, const OwnBuffs& own, const Stats& stats);
// The wiki page of a buff type.
wiki::Thing buff_thing(std::uint8_t type);
// The tooltip's lines for a buff with `left` seconds left and its run, if any.
struct TipState {
    std::uint8_t type = 0;
    std::uint32_t scale_bits = 0;
    std::optional<std::uint32_t> left;
    std::optional<std::uint32_t> bonus;
    std::optional<Run> run;
    friend bool operator==(const TipState&, const TipState&) = default;
};
std::vector<tooltip::Line> buff_lines(const BuffText& text, const TipState& state);
// What the tooltip shows now (private to buff_tip); forgotten when it hides.
struct TipKept {
    std::optional<TipState> state;
    float width = 0;  // the box's width in logical pixels
};

struct TipIn {
    engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>> window;
    engine::ecs::Res<Display> display;
    engine::ecs::Res<BoldFont> bold;
    engine::ecs::Res<BuffClock> clock;
    std::optional<engine::ecs::Res<engine::time::Time<>>> time;
    engine::ecs::Res<Stats> stats;
    engine::ecs::Res<OwnBuffs> own;
    engine::ecs::Res<BuffAmounts> amounts;
    engine::ecs::Res<Runs> runs;
    static TipIn from_params(
        engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>> window,
        engine::ecs::Res<Display> display, engine::ecs::Res<BoldFont> bold, engine::ecs::Res<BuffClock> clock,
        std::optional<engine::ecs::Res<engine::time::Time<>>> time, engine::ecs::Res<Stats> stats,
        engine::ecs::Res<OwnBuffs> own, engine::ecs::Res<BuffAmounts> amounts, engine::ecs::Res<Runs> runs) {
        return {window, display, bold, clock, time, stats, own, amounts, runs};
    }
};
using TipIcons = engine::ecs::Query<const engine::ui::Interaction, const BuffIcon, const Virt>;
using TipBoxes = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<engine::ui::Node>,
                                   engine::ecs::Mut<engine::render::Visibility>, engine::ecs::With<BuffTip>>;
// Update, playing, after buff_clock.
void buff_tip(TipIn in, TipIcons icons, TipBoxes boxes, std::optional<engine::ecs::ResMut<wiki::Under>> under,
              engine::ecs::Commands commands, engine::ecs::Local<TipKept> kept);

}  // namespace hud
