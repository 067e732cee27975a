// The cash shop's drawing routines: picture buttons, the standard button, page numbers, text
// cutting, notice lines, the flat pictures of a few goods with the seal's sparkles, and the
// system that blinks the sparkles.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "cashshop/window.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/text.hpp"
#include "ui/text.hpp"

namespace cashshop {

namespace eui = engine::ui;

namespace {

// Goods shown as a flat picture. `bit` is the card's mask in cards.logged, so two cards must not
// share one.
struct Card {
    std::uint8_t group;
    std::uint16_t index;
    std::string_view picture;
    std::uint8_t bit;
};
constexpr std::array<Card, 2> CARDS = {{{14, 162, "kessa_backpack.OZJ", 1}, {14, 163, "kessa_vault.OZJ", 2}}};

constexpr std::array<std::uint8_t, 3> GLOW{255, 215, 90}, BAR{255, 240, 170}, DOT{255, 255, 235};

// Leaves 7 free above and below and takes the width from the height. A place 96 by 60 with aspect
// 60 / 84 gives a picture 46 high and about 32.9 wide.
ui::Box centred(windows::Rect c, float aspect) {
    const float h = c.y1 - c.y0 - 14, w = h * aspect;
    return {(c.x0 + c.x1) / 2 - w / 2, c.y0 + 7, w, h};
}

}  // namespace

// [SECTION] Buttons and texts

void Pen::button(engine::ecs::Entity e, Click action) {
    // The action is stored on the entity as a component, beside the engine's button parts and
    // ui::Clicks.
    p.entity(e).insert(eui::Button{}).insert(eui::Interaction{}).insert(std::move(action)).insert(ui::Clicks{});
}

void Pen::picture_button(std::string_view texture, ui::Box at, Click action) {
    // Paint::picture_button is exactly this: the top-left cell, the engine's button and Frames.
    if (const auto e = p.picture_button(texture, at, 6)) button(*e, std::move(action));
}

void Pen::bt03(std::string_view label, std::int32_t z, Click action, float x, float y) {
    const auto e = p.picture_button("InGameShop/ingame_Bt03.OZT", {x, y, 52, 26}, z);
    // With no picture there is no entity to carry the action, so the label is left out too.
    if (!e) return;
    button(*e, std::move(action));
    // A child, as the toolkit's text buttons have it: the press stays the button's.
    eui::Node label_node;
    // Full width together with centred text puts the label in the middle of the button, whatever
    // its length.
    label_node.width = eui::Val::percent(100);
    label_node.align_self = eui::AlignSelf::Center;
    p.entity(*e).with_child(label_node, eui::Text{std::string(label)}, eui::TextFont{{}, 9, {}}, eui::TextColor{WHITE},
                            eui::TextLayout{eui::Justify::Center, eui::LineBreak::WordBoundary});
}

// The current page ends at the right edge of `box` and the count starts at count_x, so longer
// numbers grow away from the slash between them.
void Pen::page_text(ui::Line box, std::size_t current, std::size_t count, float slash_x, float count_x) {
    p.bold(fmt::format("{}", current), box, WHITE, ui::RIGHT, 7);
    p.bold("/", {slash_x, box.y, 10}, WHITE, ui::CENTRE, 7);
    p.bold(fmt::format("{}", count), {count_x, box.y, box.w}, WHITE, ui::LEFT, 7);
}

std::string fit(std::string_view text, bool bold, float width) { return ui::ellipsize(text, bold, width); }

// '#' is the line break in notice texts. box_size and the drawing of a notice both call this, so
// the height matches the lines drawn.
std::vector<std::string> notice_lines(std::string_view text) {
    std::string broken(text);
    std::ranges::replace(broken, '#', '\n');
    return ui::wrap_px(broken, 170, false);
}

std::uint32_t percent_off(std::uint32_t list_price, std::uint32_t price) {
    // Returning early avoids a division by zero and an unsigned subtraction that would wrap.
    // Otherwise 300 down to 200 gives 33.
    if (list_price == 0 || list_price <= price) return 0;
    return std::uint32_t(std::round(double(list_price - price) * 100.0 / double(list_price)));
}

// [SECTION] Item pictures

std::optional<Picture> Pen::show(const items::Item& item, windows::Rect c, std::int32_t z, bool sparkles) {
    // An empty result tells the caller that the goods are already painted; a Picture leaves the
    // drawing to it.
    for (const Card& card : CARDS) {
        if (item.group != card.group || item.number != card.index) continue;
        // If the card's picture cannot be drawn, the loop ends and the item falls through to the
        // Picture at the bottom.
        if (!p.crop(card.picture, centred(c, 60.0f / 84.0f), {0, 0, 60, 84}, z)) break;
        // show runs again on later draws, so the bit limits the log to one message per card for as
        // long as `cards` keeps it.
        if (!(cards.logged & card.bit)) {
            cards.logged |= card.bit;
            engine::log::info("cashshop: painted card {} for {}/{}", card.picture, card.group, card.index);
        }
        return std::nullopt;
    }
    if (item.group == 13 && item.number == 44) {
        const ui::Box icon = centred(c, 20.0f / 28.0f);
        p.crop("newui_statusicon.OZJ", icon, {0, 112, 20, 140}, z);
        if (sparkles) {
            // The quads start at alpha 0 and get their Twinkle data here; the twinkle system gives
            // them their visible alpha. The glow lies one layer above the icon and the stars two.
            const auto glow = p.quad(icon, rgb(GLOW[0], GLOW[1], GLOW[2], 0), z + 1);
            p.entity(glow).insert(Twinkle{120, 1.3f, 0, GLOW, false});
            // `s` scales the star offsets and arms, which are given for a place 58 high, to the
            // actual height.
            const float cx = (c.x0 + c.x1) / 2, cy = (c.y0 + c.y1) / 2, s = (c.y1 - c.y0) / 58;
            for (const Star& st : STARS) {
                const float px = cx + s * st.dx, py = cy + s * st.dy, a = s * st.arm;
                // One star is a horizontal and a vertical bar, both 1 thick, crossing under a dot
                // of 2 by 2.
                const std::array<std::pair<ui::Box, std::array<std::uint8_t, 3>>, 3> parts{{
                    {{px - a, py - 0.5f, 2 * a, 1}, BAR}, {{px - 0.5f, py - a, 1, 2 * a}, BAR}, {{px - 1, py - 1, 2, 2}, DOT}}};
                for (const auto& [box, col] : parts) {
                    const auto e = p.quad(box, rgb(col[0], col[1], col[2], 0), z + 2);
                    p.entity(e).insert(Twinkle{255, st.speed, st.phase, col, true});
                }
            }
        }
        return std::nullopt;
    }
    return Picture{item, c};
}

// [SECTION] Sparkles

std::uint8_t twinkle_alpha(const Twinkle& tw, double t) {
    // Brings the sine from -1..1 to 0..1. At the midpoint of 0.5, a peak of 120 gives alpha 60.
    // The sixth power of a sharp one shrinks 0.5 to about 0.016, so a peak of 255 gives 3 and the
    // star shows as a short flash.
    double v = 0.5 + 0.5 * std::sin(t * double(tw.speed) + double(tw.phase));
    if (tw.sharp) v = std::pow(v, 6);
    return std::uint8_t(std::clamp(std::floor(double(tw.peak) * v), 0.0, 255.0));
}

void twinkle(ecs::Query<const Twinkle, ecs::Mut<eui::BackgroundColor>> nodes, ecs::Res<engine::time::Time<>> time) {
    const double t = time->elapsed_secs_f64();
    for (auto [tw, bg] : nodes) {
        const Color want = rgb(tw.rgb[0], tw.rgb[1], tw.rgb[2], twinkle_alpha(tw, t));
        // Compares through read() first, so a node whose colour has not changed is not written to.
        if (!(bg.read().color == want)) bg->color = want;
    }
}

}  // namespace cashshop
