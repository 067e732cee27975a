// The party window: one block per member with its map, position, life and leader flag, a
// marker for a pin on another map, X buttons to kick or leave, and the Rules button; help
// lines with no party. Repainted whole when the panes, the party, the marks or the map change.
#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "party/systems.hpp"
#include "tooltip/texts.hpp"
#include "worlds/worlds.hpp"

namespace party {

using namespace engine::ecs;
using engine::render::Color;

namespace {

constexpr float WIDTH = 190, HEIGHT = 429;
constexpr float BLOCK = 71;  // a block's height and its gap
constexpr std::array<float, 7> HELP_ROWS = {60, 75, 90, 110, 125, 140, 155};
constexpr std::uint32_t TITLE_TEXT = 190, HELP_TEXT = 191, OF_TEXT = 2374;
constexpr Color WHITE = Color::linear(1, 1, 1, 1);
constexpr Color GREEN = Color::linear8(0, 255, 0);
constexpr Color GREY = Color::linear8(194, 194, 194);

// The first pin of the member's on another map.
const pings::Mark* pin_elsewhere(const std::optional<Res<pings::Marks>>& marks, std::string_view who, std::uint16_t map) {
    if (!marks) return nullptr;
    for (const pings::Mark& m : (*marks)->marks)
        if (m.pin && m.who == who && m.map != map) return &m;
    return nullptr;
}

void plates(ui::Paint& p, float x, float e) {
    p.quad({x + 13, e + 2, 62, 20}, Color::linear8(0, 0, 0, 230), 6);
    p.quad({x + 13, e + 22, 163, 43}, Color::linear(0, 0, 0, 0.6f), 6);
    for (const Piece& piece : FRAME_PIECES) p.img(piece.picture, {x + piece.x, e + piece.y, piece.w, piece.h}, 7);
}

void block(ui::Paint& p, float x, std::size_t i, const Member& m, bool leader_row, bool x_button, const pings::Mark* pin) {
    const float e = 40 + BLOCK * float(i);
    plates(p, x, e);
    p.bold(m.name, {x + 10, e + 7, 70}, leader_row ? GREEN : WHITE, ui::CENTRE, 8);
    if (leader_row) p.stretch("newui_Party_flag.OZT", {x + 146, e + 23, 10, 12}, 8);
    // The map name and the marker keep to one line: a second would fall under the life bar or
    // into the next block.
    p.fitted(worlds::server_map_name(m.map), {x + 20, e + 25, 75}, GREY, ui::LEFT, 8);
    p.text(fmt::format("({},{})", m.x, m.y), {x + 95, e + 25, 60}, GREY, ui::LEFT, 8);
    p.img("newui_Party_Lifebar01.OZJ", {x + 18, e + 39, 151, 8}, 8);
    if (const std::uint32_t w = life_fill(m.life, m.max_life); w >= 1)
        p.crop("newui_Party_Lifebar02.OZJ", {x + 20, e + 41, float(w), 4}, {0, 0, float(w), 4}, 9);
    p.text(fmt::format("{} {} {}", m.life, tooltip::gt(OF_TEXT), m.max_life), {x + 98, e + 50, 70}, GREY, ui::RIGHT, 8);
    if (pin) {
        // The marker line is in the member's party colour, as the map and the ground draw it.
        const pings::Rgb c = pings::party_colour(i);
        const std::string marker = i18n::fill(i18n::tr("party.marker_on"), {{"map", worlds::server_map_name(pin->map)}});
        p.fitted(marker, {x + 20, e + 50, 80}, Color::srgb8(c.r, c.g, c.b), ui::LEFT, 8);
        engine::log::info("party: {}'s row shows {}", m.name, text::debug(marker));
    }
    if (x_button)
        if (auto b = p.crop("newui_Party_X.OZT", {x + 159, e + 23, 13, 13}, {0, 0, 11, 11}, 9))
            p.entity(*b).insert(Kick{m.slot}).insert(engine::ui::Button{}).insert(ui::Clicks{});
}

void draw(ui::Paint& p, float x, const WindowWorld& w) {
    p.frame_on({x, 0, WIDTH, HEIGHT}, tooltip::gt(TITLE_TEXT));
    if (auto close = p.img("newui_exit_00.OZT", {x + 13, 392, 36, 29}, 8))
        p.entity(*close).insert(ui::Close{WINDOW}).insert(engine::ui::Button{}).insert(ui::Clicks{});
    if (auto rules = p.text_button(i18n::tr("party.rules"), {x + 70, 392, 108}, 8))
        p.entity(*rules).insert(RuleBtn{RuleBtn::Kind::Rules, {}}).insert(ui::Clicks{});
    const std::vector<Member>& members = w.party->members;
    if (members.empty()) {
        for (std::size_t k = 0; k < HELP_ROWS.size(); ++k)
            p.text(tooltip::gt(HELP_TEXT + std::uint32_t(k)), {x, HELP_ROWS[k], WIDTH}, WHITE, ui::CENTRE, 8);
        return;
    }
    const std::string_view hero = hero_name(w.stats);
    const bool leads = w.party->led_by(hero);
    const std::uint16_t map = w.map ? (*w.map)->number : 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const Member& m = members[i];
        block(p, x, i, m, i == 0, leads || m.name == hero, pin_elsewhere(w.marks, m.name, map));
    }
}

}  // namespace

std::uint32_t life_fill(std::uint32_t life, std::uint32_t max) {
    if (max == 0) return 0;
    return std::uint32_t(std::uint64_t(std::min(life, max)) * 147 / max);
}

void build(ui::Canvas canvas, WindowWorld w, Local<std::optional<std::uint16_t>> drawn_map) {
    // Of the map only its number is drawn: the map itself changes with every flicker of its lights.
    const std::optional<std::uint16_t> map = w.map ? std::optional((*w.map)->number) : std::nullopt;
    const bool changed = w.panes.is_changed() || w.party.is_changed() || (w.marks && w.marks->is_changed()) ||
                         map != *drawn_map;
    *drawn_map = map;
    if (!changed) return;
    ui::Paint p = canvas.paint(WINDOW);
    if (const std::optional<ui::Rect> at = w.panes->rect(WINDOW)) draw(p, at->x0, w);
}

}  // namespace party
