// The skill bar's nodes (skills::setup) and their drawing: the ten slots five at a time in the
// 160-pixel strip (skills::hot_bar), the current skill's icon (skills::icon) and the touch
// pads' pictures (skills::slot_icons). Each compares a small view with its last before
// touching a node.
#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "skills/nodes.hpp"
#include "skills/systems.hpp"
#include "vocab/windows/on_top.hpp"

namespace skills {

using namespace engine::ecs;
namespace log = engine::log;
using engine::render::Color;
using engine::render::Visibility;
using hud::Virt;
using nodes::set;
using nodes::show;

// Gives an empty handle when the picture cannot be had, so setup can still spawn the digit nodes.
ImageHandle number_sheet(assets::Loader& loader) {
    auto tex = nodes::picture(loader, "newui_number1.OZT");
    return tex ? tex->image : ImageHandle{};
}

namespace {

// Most nodes start without display and stay out of the layout until a drawing system calls show on
// them.
eui::Node hidden() {
    eui::Node n = eui::Node::absolute();
    n.display = eui::Display::None;
    return n;
}

// Stretching makes the chosen part of the picture fill the node whatever its size. The drawing
// below relies on this when it cuts the node and the picture by the same fraction.
eui::ImageNode image(ImageHandle h, std::optional<eui::Rect> rect = std::nullopt) {
    eui::ImageNode i;
    i.image = h;
    i.rect = rect;
    i.image_mode = eui::NodeImageMode::stretch();
    return i;
}

ImageHandle or_default(assets::Loader& loader, std::string_view file) {
    auto tex = nodes::picture(loader, file);
    return tex ? tex->image : ImageHandle{};
}

// The last value is the alpha, so about half of the icon shows through the shade.
const Color COOL = Color::linear(1.0f, 0.502f, 0.502f, 0.502f);

// A picked raven command takes precedence over the current skill. The frame and the current icon
// both go through here, so they agree on what is current.
std::optional<std::uint16_t> current_of(const Skills& sk, const pet::Pets* pets) {
    if (pets && pets->pick) return std::uint16_t(FIRST_PET_COMMAND + *pets->pick);
    return sk.current;
}

}  // namespace

// The layers are set by z-index: backgrounds and the frame at 2, icons at 3, buttons and digits at
// 4, shades at 5, then the drag picture at 40 and the tooltip at 59. A new node has to fit into
// this order to be seen or clicked.
void setup(Commands commands, assets::Loader loader) {
    Commands& c = commands;
    const ImageHandle digits = number_sheet(loader);
    // This node is hidden by its visibility and not by its display, because icon() switches only
    // the visibility.
    c.spawn(eui::Node::absolute(), image({}), Virt{392, 437, 412, 465}, SkillIcon{}, eui::GlobalZIndex{3}, Visibility::Hidden);
    c.spawn(eui::Node::absolute(), eui::Button{}, eui::Interaction::None, Virt{386, 431, 418, 469}, CurrentBox{},
            hud::HudPart{}, eui::GlobalZIndex{4});
    c.spawn(hidden(), image(or_default(loader, "newui_menu02-03.OZJ")), Virt{222, 429, 382, 469}, HotPage{}, hud::HudPart{},
            eui::GlobalZIndex{2});
    c.spawn(hidden(), image(or_default(loader, "newui_skillbox2.ozj")), Virt{222, 431, 254, 469}, HotBox{}, hud::HudPart{},
            eui::GlobalZIndex{2});
    for (std::uint64_t i = 0; i < 10; ++i) {
        // Slots 5 to 9 start in the same five places as slots 0 to 4. The first run of hot_bar
        // finds its cache empty, so it moves them to their page or hides them.
        const float k = 32.0f * float(i % 5);
        c.spawn(eui::Node::absolute(), eui::Button{}, eui::Interaction::None, Virt{222 + k, 431, 254 + k, 469}, HotSlot{i},
                hud::HudPart{}, eui::GlobalZIndex{4});
        c.spawn(hidden(), image({}), Virt{228 + k, 437, 248 + k, 465}, HotIcon{i}, hud::HudPart{}, eui::GlobalZIndex{3});
        c.spawn(eui::Node::absolute(), image(digits, digit_cell(std::uint32_t(key_digit(i)))),
                Virt{243.8f + k, 457, 252.2f + k, 468.2f}, HotDigit{i}, hud::HudPart{}, eui::GlobalZIndex{4}, Visibility::Hidden);
        // The shade gets the left edge and the slot number of its icon; the current-skill box,
        // which has no slot, is marked with -1 below.
        c.spawn(hidden(), eui::BackgroundColor{COOL}, Virt{228 + k, 437, 248 + k, 465}, Cool{0, 0, 228 + k, float(i), 1.0f},
                hud::HudPart{}, eui::GlobalZIndex{5});
    }
    c.spawn(hidden(), eui::BackgroundColor{COOL}, Virt{392, 437, 412, 465}, Cool{0, 0, 392, -1, 1.0f}, hud::HudPart{},
            eui::GlobalZIndex{5});
    c.spawn(eui::Node::absolute(), image(digits, digit_cell(1)), Virt{407.8f, 457, 416.2f, 468.2f}, HotDigit{10},
            hud::HudPart{}, eui::GlobalZIndex{4}, Visibility::Hidden);
    eui::Node tip = hidden();
    tip.flex_direction = eui::FlexDirection::Column;
    c.spawn(tip, eui::BackgroundColor{Color::linear(0, 0, 0, 0.8f)},
            eui::Outline{eui::Val::px(1), eui::Val::px(0), Color::linear(0, 0, 0, 1)}, SkillTip{}, windows::OnTop{},
            eui::GlobalZIndex{59});
    // The drag picture has a fixed size in pixels and no Virt rectangle. It ignores picking, so it
    // does not block the pointer from the nodes beneath it.
    eui::Node ghost = hidden();
    ghost.width = eui::Val::px(48);
    ghost.height = eui::Val::px(48);
    c.spawn(ghost, image({}), eui::Outline{eui::Val::px(2), eui::Val::px(0), Color::linear(0.824f, 0.678f, 0.384f, 1.0f)},
            Ghost{}, hud::HudPart{}, Visibility::Inherited, eui::Pickable::ignore(), eui::GlobalZIndex{40});
}

namespace {

// The page background: the second page's picture, slid in from the right.
void draw_page(BarNodes& n, assets::Loader& loader, float p) {
    const auto tex = nodes::picture(loader, "newui_menu02-03.OZJ");
    // At page position 0 the picture starts at 382, just past the strip, and is hidden; at 1 it
    // fills the strip. At 0.5 it starts at 302 and only its left half is drawn, in the right half
    // of the strip.
    const float x = (1 - p) * 160 + STRIP_LEFT;
    const auto part = clip(x, x + 160);
    for (auto [node, virt, pic] : n.page) {
        if (!tex || !part) {
            show(node, false);
            continue;
        }
        const float w = 3.0f * float(tex->width), h = 3.0f * float(tex->height);
        pic->image = tex->image;
        pic->rect = eui::Rect{{(part->first - x) / 160 * w, 0}, {(part->second - x) / 160 * w, h}};
        set(virt, Virt{part->first, 429, part->second, 469});
        show(node, true);
    }
}

// The slot icons; false when a picture failed to load (the bar is then drawn again).
bool draw_icons(BarNodes& n, assets::Loader& loader, const Skills& sk, float p, std::array<bool, 10>& drawn) {
    bool all_loaded = true;
    for (auto [icon, node, virt, pic] : n.icons) {
        const std::uint64_t i = icon.slot;
        // The slot number indexes arrays of ten, so anything beyond is skipped before the first
        // access.
        if (i >= 10) continue;
        // Cleared before the early exits below, so a slot counts as drawn only when it gets to the
        // end of the loop.
        drawn[i] = false;
        if (!shown(sk, i)) {
            show(node, false);
            continue;
        }
        // shown has already made sure that the slot holds a skill.
        const std::uint16_t s = *sk.bar[i];
        const Icon want = skill_icon(s, sk.is_greyed(s));
        const auto tex = nodes::picture(loader, want.file);
        // Counted before the clip test, so a missing picture on the page out of sight also asks
        // for another drawing.
        if (!tex) all_loaded = false;
        const float left = slot_left(i, p) + 6;
        const auto part = clip(left, left + 20);
        if (!tex || !part) {
            show(node, false);
            continue;
        }
        const float cw = want.cell.max.x - want.cell.min.x;
        // The cut edges as fractions of the 20-unit icon, applied to the cell so that the picture
        // slides under the strip's edge and is not squeezed. At page position 0.05 slot 0's icon
        // runs from 220 to 240 and is cut at 222, so u0 is 0.1 and the first 6 of the cell's 60
        // pixels are left out.
        const float u0 = (part->first - left) / 20, u1 = (part->second - left) / 20;
        pic->image = tex->image;
        pic->rect = eui::Rect{{want.cell.min.x + u0 * cw, want.cell.min.y}, {want.cell.min.x + u1 * cw, want.cell.max.y}};
        set(virt, Virt{part->first, 437, part->second, 465});
        show(node, true);
        drawn[i] = true;
    }
    return all_loaded;
}

void draw_frame(BarNodes& n, assets::Loader& loader, const Skills& sk, std::optional<std::uint16_t> current, float p) {
    std::optional<std::uint64_t> at;
    // Without the test on current, an empty current would equal the first empty slot and frame it.
    // If a skill is on the bar twice, the lower slot gets the frame.
    for (std::uint64_t i = 0; current && i < 10 && !at; ++i)
        if (sk.bar[i] == current) at = i;
    // No frame either when the slot has slid out of the strip. Below, a set part implies that at
    // is set.
    const auto part = at ? clip(slot_left(*at, p), slot_left(*at, p) + 32) : std::nullopt;
    const auto tex = part ? nodes::picture(loader, "newui_skillbox2.ozj") : std::nullopt;
    for (auto [node, virt, pic] : n.frame) {
        if (!part || !tex) {
            show(node, false);
            continue;
        }
        // The texture width and height are scaled by 3 here as in draw_page, so the two source
        // rectangles are built alike.
        const float x = slot_left(*at, p), w = 3.0f * float(tex->width), h = 3.0f * float(tex->height);
        pic->image = tex->image;
        pic->rect = eui::Rect{{(part->first - x) / 32 * w, 0}, {(part->second - x) / 32 * w, h}};
        set(virt, Virt{part->first, 431, part->second, 469});
        show(node, true);
    }
}

// Digits of keys 1 to 5 show while whole inside the strip over a drawn icon.
void draw_digits(BarNodes& n, const std::array<bool, 10>& drawn, float p) {
    for (auto [digit, virt, pic, vis] : n.digits) {
        const std::uint64_t i = digit.slot;
        bool on = false;
        if (i < 5) {
            const float x = 243.8f + 32.0f * float(i) - 160 * p;
            // A digit is 8.4 wide and the test asks for more than 8.3, which leaves room for float
            // rounding. Unlike the icons, a digit is never cut: it disappears as soon as the
            // strip's edge takes more than that margin.
            const float x0 = std::max(x, STRIP_LEFT), x1 = std::min(x + 8.4f, STRIP_RIGHT);
            if (x1 - x0 > 8.3f && drawn[i]) {
                on = true;
                pic->rect = digit_cell(std::uint32_t(key_digit(i)));
                set(virt, Virt{x0, 457, x1, 468.2f});
            }
        }
        set(vis, on ? Visibility::Inherited : Visibility::Hidden);
    }
}

}  // namespace

void hot_bar(Res<Skills> skills, std::optional<Res<pet::Pets>> pets, ScreenState state, assets::Loader loader, BarNodes nodes,
             Local<std::optional<std::pair<BarView, login::Screen>>> cache) {
    const Skills& sk = *skills;
    const float p = sk.page_pos;
    std::array<std::optional<std::uint16_t>, 10> view{};
    // Only skills that are shown go into the view, so learning or losing a skill changes it even
    // when the bar itself stays the same.
    for (std::uint64_t i = 0; i < 10; ++i)
        if (shown(sk, i)) view[i] = sk.bar[i];
    const std::optional<std::uint16_t> current = current_of(sk, pets ? &**pets : nullptr);
    // The page position is part of the view, so every step of a slide draws again. The screen is
    // included so that a change of screen also forces a drawing.
    std::pair<BarView, login::Screen> now{BarView{view, current, sk.greyed, p}, state->current};
    if (*cache == now) return;
    log::debug("skills: bar keys show {} current {} greyed {} page {}", text::debug(view), text::debug(current),
               text::debug(sk.greyed), p);
    *cache = now;
    draw_page(nodes, loader, p);
    for (auto [slot, node, virt] : nodes.slots) {
        // The buttons are cut and hidden like the icons, so a slot of the other page cannot be
        // clicked through the visible one.
        const auto part = slot.slot < 10 ? clip(slot_left(slot.slot, p), slot_left(slot.slot, p) + 32) : std::nullopt;
        if (part) set(virt, Virt{part->first, 431, part->second, 469});
        show(node, part.has_value());
    }
    std::array<bool, 10> drawn{};
    // Must run before draw_digits, which shows a digit only where this call has marked the icon as
    // drawn.
    const bool loaded = draw_icons(nodes, loader, sk, p, drawn);
    draw_frame(nodes, loader, sk, current, p);
    draw_digits(nodes, drawn, p);
    // Forgetting the view makes the next run draw again, so an icon whose picture was not there
    // yet appears without any change to the bar.
    if (!loaded) cache->reset();
}

void icon(Res<Skills> skills, std::optional<Res<pet::Pets>> pets, ScreenState state, assets::Loader loader,
          Query<Mut<eui::ImageNode>, Mut<Visibility>, With<SkillIcon>> node, Local<std::optional<std::pair<std::uint16_t, bool>>> cache) {
    const std::optional<std::uint16_t> current = current_of(*skills, pets ? &**pets : nullptr);
    if (state->current == login::Screen::Playing && current) {
        const std::pair want{*current, skills->is_greyed(*current)};
        // The grey flag is compared along with the skill, so the picture also changes when only
        // the greying does.
        if (*cache == want) return;
        *cache = want;
        const Icon pick = skill_icon(want.first, want.second);
        const auto tex = nodes::picture(loader, pick.file);
        if (!tex) return;
        for (auto [pic, vis] : node) {
            pic->image = tex->image;
            pic->rect = pick.cell;
            set(vis, Visibility::Inherited);
        }
        return;
    }
    // An empty cache means the icon is already hidden. Clearing it here also makes the same skill
    // draw again on return to play.
    if (!*cache) return;
    cache->reset();
    for (auto [pic, vis] : node) set(vis, Visibility::Hidden);
}

void slot_icons(Res<Skills> skills, std::optional<Res<pet::Pets>> pets, assets::Loader loader, ResMut<SlotIcons> out,
                Local<std::optional<std::array<ClusterSlot, 4>>> cache) {
    const pet::Pets* p = pets ? &**pets : nullptr;
    // The pick is read only when there is one; otherwise a plain 0 goes along with the false flag.
    const auto [slots, now] = cluster_skills(*skills, p && p->pick, p && p->pick ? *p->pick : 0);
    // The first three entries are the pads and the fourth is the current skill, in the order
    // SlotIcons keeps them.
    const std::array<ClusterSlot, 4> want{slots[0], slots[1], slots[2], now};
    if (*cache == want) return;
    for (std::size_t i = 0; i < 4; ++i) {
        // Emptied first, so a pad without a skill or without a loaded picture does not keep its
        // previous one.
        out->icons[i].reset();
        if (!want[i]) continue;
        const Icon pick = skill_icon(want[i]->first, want[i]->second);
        if (const auto tex = nodes::picture(loader, pick.file)) out->icons[i] = SlotIcon{tex->image, pick.cell, false};
    }
    *cache = want;
}

}  // namespace skills
