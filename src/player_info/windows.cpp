// The windows that hang off the card: the equipment list and the commend/report picker.
#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "player_info/systems.hpp"
#include "vocab/tooltip/item_lines.hpp"
#include "wiki/open.hpp"

namespace player_info {

using namespace engine::ecs;

namespace {

// The channels are 8-bit values over 255 taken as linear, with no sRGB conversion: 210 becomes
// about 0.82.
constexpr engine::render::Color AMBER = engine::render::Color::linear(1, 210 / 255.0f, 100 / 255.0f, 1);
constexpr engine::render::Color GREY = engine::render::Color::linear(170 / 255.0f, 170 / 255.0f, 170 / 255.0f, 1);
constexpr engine::render::Color HINT = engine::render::Color::linear(200 / 255.0f, 200 / 255.0f, 220 / 255.0f, 1);

}  // namespace

// The equipment list's name colours by colour index, 8-bit linear.
const std::array<std::array<std::uint8_t, 3>, 13> NAME_COLOURS = {{
    {255, 255, 255}, {128, 179, 255}, {255, 51, 26},  {255, 204, 26},  {26, 255, 128}, {102, 102, 102}, {255, 26, 255},
    {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {0, 255, 0},    {204, 128, 204}, {255, 140, 40},
}};

// Gives the i18n key of a slot's label. Slots 0 and 1 share a key, as do 10 and 11; a slot of 12
// or more gives an empty view. The views point at string literals, so they outlive the local
// table.
std::string_view slot_key(std::uint8_t slot, const items::Item& item) {
    constexpr std::array<std::string_view, 12> KEYS = {
        "player_info.weapon", "player_info.weapon", "player_info.helm",    "player_info.armor",
        "player_info.pants",  "player_info.gloves", "player_info.boots",   "player_info.wings",
        "player_info.pet",    "player_info.pendant", "player_info.ring",   "player_info.ring"};
    // Must come before the table look-up, which would call slot 1 a weapon. Slot 0 keeps the
    // weapon label whatever the item's group.
    if (slot == 1 && item.group == 6) return "player_info.shield";
    return slot < KEYS.size() ? KEYS[slot] : std::string_view{};
}

// Joins class and level, or gives whichever is known; with neither the line is empty. Both are
// tested for presence, not value, so a level of 0 is still printed.
std::string class_line(const Public& p) {
    if (p.class_name && p.level)
        return i18n::fill(i18n::tr("player_info.class_level"), {{"class", *p.class_name}, {"level", std::to_string(*p.level)}});
    if (p.class_name) return *p.class_name;
    if (p.level) return i18n::fill(i18n::tr("player_info.level_n"), {{"level", std::to_string(*p.level)}});
    return {};
}

void gear_window(ui::Canvas canvas, Res<ui::Panes> panes, Res<Card> card, ResMut<windows::Pictures> pictures, Local<bool> once) {
    // The once flag forces the first draw; after that an unchanged card and unchanged panes leave
    // the drawing and the pictures as they are.
    if (*once && !panes.is_changed() && !card.is_changed()) return;
    *once = true;
    ui::Paint p = canvas.paint(GEAR);
    p.z = depth_of(panes->ids(), GEAR);
    // Stays empty when the window is closed or the player's equipment isn't shown, and the merge
    // at the end then drops the old GEAR pictures.
    std::vector<windows::Pictures::Entry> asked;
    const std::optional<ui::Rect> r = panes->rect(GEAR);
    if (r && card->public_ && card->public_->shows_equipment) {
        const Public& pub = *card->public_;
        const float x0 = r->x0, y0 = r->y0, w = r->width();
        p.frame_on({x0, y0, w, r->height()}, i18n::fill(i18n::tr("player_info.player_name"), {{"name", card->name}}));
        p.text(class_line(pub), {x0, y0 + 36, w}, AMBER, ui::CENTRE, 8);
        if (pub.worn.empty()) p.text(i18n::tr("player_info.nothing_worn"), {x0, y0 + 64, w}, GREY, ui::CENTRE, 8);
        for (std::size_t i = 0; i < pub.worn.size(); ++i) {
            const Worn& worn = pub.worn[i];
            // Rows are 30 apart: i = 2 starts at y0 + 116, and its 28 x 28 picture spans y0 + 117
            // to y0 + 145, 2 short of the next one.
            const float row = y0 + 56 + 30 * float(i);
            asked.push_back({worn.item, GEAR, {x0 + 24, row + 1, x0 + 52, row + 29}});
            const tooltip::Line name = tooltip::name_line(worn.item);
            // An index past the table takes the last entry, so 40 uses colour 12 and at() can't
            // throw.
            const auto& c = NAME_COLOURS.at(std::min<std::size_t>(std::size_t(name.color), 12));
            // One line: a long name broken in two would run over the slot label under it.
            p.fitted(name.text, {x0 + 58, row + 3, w - 80},
                     engine::render::Color::linear(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1), ui::LEFT, 8);
            const Entity slot = p.text(i18n::tr(slot_key(worn.slot, worn.item)), {x0 + 58, row + 16, w - 80}, GREY, ui::LEFT, 8);
            p.entity(slot).insert(hud::FontScale{0.8f});
        }
        // FullDetails is the marker gear_press queries for; without it a press would go unnoticed
        // there.
        if (auto b = p.text_button(i18n::tr("player_info.full_details"), {x0 + (w - 160) / 2, r->y1 - 78, 160}, 7))
            p.entity(*b).insert(FullDetails{}).insert(ui::Clicks{});
        if (auto close = p.picture_button("newui_exit_00.OZT", {x0 + (w - 36) / 2, r->y1 - 37, 36, 29}, 8))
            p.entity(*close).insert(ui::Close{GEAR}).insert(ui::Clicks{});
        engine::log::info("player_info: equipment list of {} drawn, {} rows", text::debug(card->name), pub.worn.size());
    }
    // The picture list is shared, so entries from other sources are carried over first and this
    // window's new ones follow.
    std::vector<windows::Pictures::Entry> next;
    for (const auto& e : pictures.read().entries)
        if (e.source != GEAR) next.push_back(e);
    next.insert(next.end(), asked.begin(), asked.end());
    // The list is written only when it differs. The comparison minds order: GEAR entries that
    // stood before another source's move behind them, which counts as a difference.
    if (next != pictures.read().entries) pictures->entries = std::move(next);
}

void gear_press(Query<const engine::ui::Interaction, const FullDetails, Changed<engine::ui::Interaction>> buttons, Res<Card> card,
                Web web, Log log) {
    for (auto [i, _] : buttons)
        if (i == engine::ui::Interaction::Pressed && log)
            wiki::open({wiki::Thing::Profile{fmt::format("{}:{}", realm(web.offset()), card->name)}}, card->name, **log, web.tag());
}

void pick_window(ui::Canvas canvas, Res<ui::Panes> panes, Res<Card> card, Local<bool> once) {
    if (*once && !panes.is_changed() && !card.is_changed()) return;
    *once = true;
    ui::Paint p = canvas.paint(PICK);
    p.z = depth_of(panes->ids(), PICK);
    const std::optional<ui::Rect> r = panes->rect(PICK);
    if (!r || !card->pick) return;
    const float x0 = r->x0, y0 = r->y0, w = r->width(), bx = x0 + (w - 140) / 2;
    const Kudos& k = card->kudos;
    const bool commend = *card->pick == Pick::Commend;
    float y = y0 + 52;
    if (commend) {
        p.frame_on({x0, y0, w, r->height()}, i18n::fill(i18n::tr("player_info.commend_name"), {{"name", card->name}}));
        // The asking text needs a request under way and no counts yet; counts already loaded keep
        // the normal hint even while busy.
        const std::string_view hint = k.loaded ? "player_info.kudos_hint" : k.busy ? "player_info.kudos_asking" : "player_info.kudos_hint";
        const Entity h = p.text(i18n::tr(hint), {x0, y0 + 40, w}, HINT, ui::CENTRE, 8);
        p.entity(h).insert(hud::FontScale{0.8f});
        y = y0 + 56;
    } else {
        p.frame_on({x0, y0, w, r->height()}, i18n::fill(i18n::tr("player_info.report_name"), {{"name", card->name}}));
    }
    for (const KindRow& row : KINDS) {
        // Skipped before y moves on, so kinds of the other pick leave no gap.
        if (row.pick != *card->pick) continue;
        std::string label = kind_label(row.pick, row.kind);
        if (commend && k.loaded) {
            // A loaded kind that is missing from counts shows 0; before loading, the label carries
            // no number at all.
            std::uint32_t n = 0;
            for (const auto& [kind, count] : k.counts)
                if (kind == row.kind) {
                    n = count;
                    break;
                }
            label = i18n::fill(i18n::tr("player_info.kudos_count"), {{"kind", label}, {"n", std::to_string(n)}});
        }
        const bool gold = commend && std::ranges::find(k.mine, row.kind) != k.mine.end();
        std::optional<Entity> e;
        if (gold) {
            e = p.crop("newui_btn_empty.OZT", {bx, y, 140, 29}, {0, 58, 108, 87}, 7);
            // The crop doesn't come from text_button, so it gets its Button and Interaction here;
            // pick_press finds buttons by their Interaction.
            if (e) p.entity(*e).insert(engine::ui::Button{}).insert(engine::ui::Interaction{});
            p.bold(label, {bx, y + 9, 140}, AMBER, ui::CENTRE, 8);
        } else {
            e = p.text_button(label, {bx, y, 140}, 7);
        }
        if (e) {
            // The tint changes the look alone: PickButton is inserted either way, so a press while
            // busy still reaches pick_kind.
            if (commend && k.busy) p.tint(*e, engine::render::Color::srgb(0.5f, 0.5f, 0.5f, 1));
            p.entity(*e).insert(PickButton{row.kind}).insert(ui::Clicks{});
        }
        // A gold button is 29 high, which leaves 2 between rows: commend rows start at 56, 87 and
        // 118 below y0.
        y += 31;
    }
    if (auto close = p.picture_button("newui_exit_00.OZT", {x0 + (w - 36) / 2, r->y1 - 37, 36, 29}, 8))
        p.entity(*close).insert(ui::Close{PICK}).insert(ui::Clicks{});
}

void pick_press(Query<const engine::ui::Interaction, const PickButton, Changed<engine::ui::Interaction>> buttons, ResMut<Card> card,
                ResMut<ui::Panes> panes, Web web) {
    for (auto [i, b] : buttons) {
        if (i != engine::ui::Interaction::Pressed) continue;
        pick_kind(b.kind, *card, *panes, web);
        // One choice is handled per run; pick_kind gets the card and panes for writing, and
        // further presses in the same run are dropped.
        return;
    }
}

}  // namespace player_info
