// The skill bar, the skill list and the skill tooltip as data: the node markers the systems
// find their nodes by, the touch pads' pictures (skills::SlotIcons), the icon picture of a
// skill (skills::skill_icon), the bar's page geometry, the list's cells, the moves of a drag
// on the bar, the grey rule, the bar frame the server stores, the cooldown shade and the
// tooltip's lines. Pure functions; the systems are in systems.hpp.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/asset/handle.hpp"
#include "engine/ui/components.hpp"
#include "net/event.hpp"
#include "skills/book.hpp"
#include "skills/skills.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/tooltip/line.hpp"

namespace engine::render {
struct Image;
}

namespace skills {

// [SECTION] Nodes

struct HotSlot {  // the button of a bar slot
    std::uint64_t slot = 0;
};
struct HotIcon {  // the icon of a bar slot
    std::uint64_t slot = 0;
};
struct HotDigit {  // a key digit; 10 is the current-skill box's
    std::uint64_t slot = 0;
};
struct HotBox {};      // the frame around the current skill's slot
struct HotPage {};     // the second page's background
struct CurrentBox {};  // the current-skill box button
struct SkillIcon {};   // the current-skill icon
// A cooldown shade: on the bar (listed 0) over slot `slot_or_top` (-1: the current-skill
// box), or on a list entry (listed 1) of `skill` whose icon's top is `slot_or_top`.
struct Cool {
    std::uint16_t listed = 0;
    std::uint16_t skill = 0;
    float left = 0;
    float slot_or_top = 0;
    float scale = 1;
};
struct Ghost {};     // the picture that follows a drag
struct SkillTip {};  // the tooltip box
struct ListedSkill {
    std::uint16_t skill = 0;
};
struct ListedCommand {
    std::uint8_t command = 0;
};
struct ListPart {};  // every node of the open list

using ImageHandle = engine::asset::Handle<engine::render::Image>;

// One picture of a touch pad.
struct SlotIcon {
    ImageHandle image;
    engine::ui::Rect rect;
    bool round = false;
    friend bool operator==(const SlotIcon&, const SlotIcon&) = default;
};
// Resource: the pictures of the touch cluster pads 0..2 (bar slots 5..7) and of the current skill.
struct SlotIcons {
    std::array<std::optional<SlotIcon>, 4> icons{};
};

// [SECTION] Pictures

inline constexpr float SHEET_W = 60, SHEET_H = 84;  // a cell of a skill sheet, texture pixels

struct Icon {
    std::string_view file;  // under "Interface"
    engine::ui::Rect cell;
    friend bool operator==(const Icon&, const Icon&) = default;
};
// Cell n of an eight-across sheet.
engine::ui::Rect sheet_cell(std::uint32_t n);
// The cell of digit d on the digit sheet.
engine::ui::Rect digit_cell(std::uint32_t d);
// The picture of a skill with the two card flags (KessaSkill37, KessaSkill29 readable).
Icon skill_icon_with(std::uint16_t skill, bool greyed, std::pair<bool, bool> cards);
// The same with this run's card flags.
Icon skill_icon(std::uint16_t skill, bool greyed);

// [SECTION] The bar's pages

inline constexpr float STRIP_LEFT = 222, STRIP_RIGHT = 382;

// Left edge of slot i's cell at page position p.
float slot_left(std::uint64_t i, float p);
// [x0, x1] of [left, right] inside the strip; none when 0.5 wide or less.
std::optional<std::pair<float, float>> clip(float left, float right);
// Slot i shows its skill: set, and known or a raven command with the raven flag.
bool shown(const Skills& skills, std::uint64_t i);
bool raven_command(std::uint16_t skill);
// The pet slot holds the raven.
bool holds_raven(const net::WornSet& look);
// "0" for slot 9, else slot + 1.
std::uint64_t key_digit(std::uint64_t slot);

// [SECTION] The list

// Top-left of the list cell of the n-th known skill on a desktop.
glm::vec2 list_cell(std::size_t n);
// Top-left of raven command c's cell on a desktop.
glm::vec2 command_cell(std::uint8_t c);
// Where the list's cells go on a small phone, window pixels: rows of 48-pixel cells between
// `left` and `right`, the lowest row's top at `base`, each row stacked 56 higher and filled
// from the cell nearest `centre` outwards.
struct PhoneRoom {
    float left = 0, right = 0, centre = 0, base = 0;
};
// Top-left of cell `n` of `total` (the skills, then the raven commands).
glm::vec2 phone_cell(std::size_t n, std::size_t total, const PhoneRoom& room);

// A slot dragged onto slot t of the bar: swap across pages or with an empty slot, else a
// move with the slots between shifting toward i. False when nothing moved (t = i).
bool drop_slot(Bar& bar, std::uint64_t i, std::uint64_t t);

// [SECTION] Greyed skills

// What the grey rule reads besides the skills and the book.
struct GreyIn {
    std::uint32_t class_ = 0;
    std::uint16_t energy = 0, command = 0, strength = 0, agility = 0;
    net::WornSet look{};  // right hand, left hand, .. pet in slot 8
    std::uint16_t map = 0;
    bool in_party = false;
    bool buff6 = false;  // the hero has buff 6
};
// The energy a skill needs from a hero of `class_`.
std::int64_t energy_needed(const SkillData& data, std::uint32_t class_);
// The known skills that cannot be cast now, in known order.
std::vector<std::uint16_t> grey_list(const Skills& skills, const SkillBook& book, const GreyIn& in);

// [SECTION] The stored bar

inline constexpr std::size_t SENT_BAR = 37;
// The skill-bar frame C1 25 F3 30 of the bar, the main skill and the kept bytes.
std::array<std::uint8_t, SENT_BAR> bar_frame(const Skills& skills, bool automatic_attack);

// [SECTION] Cooldowns

// The shade over an icon whose top is y0, from x0 to x1, for a cooldown that ends at `end`
// of `delay` ms, at `now`: covers the lower fraction still to run; none once run out.
std::optional<hud::Virt> cool_shade(float x0, float x1, float y0, float scale, float end, std::uint32_t delay, float now);

// [SECTION] The tooltip

// Damage ranges of the character sheet: A the plain damage, B the wizardry.
struct Damage {
    std::uint32_t a_min = 0, a_max = 0, b_min = 0, b_max = 0;
    friend bool operator==(const Damage&, const Damage&) = default;
};
// Appends the tooltip lines of `skill`. `wields_66`: skill 60 with a weapon that carries skill 66.
void tip_lines(std::vector<tooltip::Line>& lines, std::uint16_t skill, const SkillData& data, const hud::Stats& stats,
               const Damage& damage, bool wields_66);
// The five lines of raven command c (0..3).
void command_lines(std::vector<tooltip::Line>& lines, std::uint8_t c);

}  // namespace skills
