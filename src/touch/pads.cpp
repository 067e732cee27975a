// touch::draw_pads and its pure parts: tints, the weapon word, potion counts and the dressing
// of each pad (face, glyph, card, caption); touch::round_slots, the slot pads' round pictures.
#include "touch/pads.hpp"

#include <cmath>
#include <limits>
#include <numbers>

#include <glm/geometric.hpp>

#include "drops/drops.hpp"
#include "engine/ecs/hierarchy.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "items/item_info/info.hpp"
#include "pet/pet.hpp"
#include "touch/placed.hpp"
#include "touch_hud/touch_hud.hpp"
#include "ui/panes.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/menu/cover.hpp"
#include "vocab/safe/areas.hpp"
#include "vocab/windows/windows.hpp"

namespace touch {

namespace eui = engine::ui;
namespace log = engine::log;
using engine::ecs::Entity;
using engine::render::Visibility;
using Kind = Pad::Kind;

// [SECTION] Tints

Color tint(Tint t) {
    // A row's numbers are read as sRGB or as linear light according to its own flag. A tint with
    // no row in TINTS comes out white.
    for (const TintRow& row : TINTS)
        if (row.tint == t) return row.srgb ? Color::srgb8(row.r, row.g, row.b) : Color::linear8(row.r, row.g, row.b);
    return engine::render::WHITE;
}

// [SECTION] Weapon word

std::optional<std::string_view> weapon_of(std::uint8_t group, std::string_view name) {
    // The search is case sensitive, so "Crossbow" does not count as containing "Bow".
    const auto has = [&](std::string_view part) { return name.find(part) != std::string_view::npos; };
    if (group == 4) {
        // Ammunition gives no word, which lets weapon_word go on to the other hand. A name with
        // both "Arrow" and "Bow" in it is still a bow.
        if ((has("Arrow") && !has("Bow")) || name == "Bolt") return std::nullopt;
        if (has("Crossbow") || name == "Arquebus") return "crossbow";
        return "bow";
    }
    // Words in the name outrank the group, so a group 2 item named as a scepter gives "scepter"
    // and not "mace". The group decides only when none of the three words is found.
    if (has("Scepter")) return "scepter";
    if (has("Sword")) return "sword";
    if (has("Axe")) return "axe";
    switch (group) {
        case 0: return "sword";
        case 1: return "axe";
        case 2: return "mace";
        case 3: return has("Berdysh") || has("Scythe") || has("Bill of") ? "scythe" : "spear";
        case 5: return "staff";
        default: return std::nullopt;
    }
}

// Slot 0 is asked before slot 1, and a slot is passed over when it is empty, its item has no info
// or weapon_of has no word for it. Bare hands therefore show the sword.
std::string_view weapon_word(const inventory::Inventory* inventory) {
    if (!inventory) return "sword";
    for (const std::uint8_t slot : {std::uint8_t{0}, std::uint8_t{1}}) {
        const auto it = inventory->items.find(slot);
        if (it == inventory->items.end()) continue;
        const std::optional<item_info::Info> info = item_info::info(it->second.group, it->second.number);
        if (!info) continue;
        // The returned view points at a string literal inside weapon_of. It must never point into
        // `info->name`, since `info` ends with this pass of the loop.
        if (auto word = weapon_of(it->second.group, info->name)) return *word;
    }
    return "sword";
}

std::uint8_t weapon_share(std::string_view word) {
    for (const ShareRow& row : WEAPON_SHARES)
        if (row.word == word) return row.share;
    return OTHER_SHARE;
}

// [SECTION] Potions

PotionKinds potion_kinds(std::uint8_t key, const std::optional<inventory::QuickKind>& quick) {
    // Lists the numbers from high to low, so run(6, 4, 0) gives 6, 5, 4. The counter is a signed
    // int because an unsigned one could never fall below a low of 0 and the loop would not end.
    const auto run = [](std::uint16_t high, std::uint16_t low, std::uint8_t level) {
        PotionKinds out;
        out.level = level;
        for (int n = high; n >= int(low); --n) out.kinds[out.count++] = {14, std::uint16_t(n)};
        return out;
    };
    // A key with nothing assigned falls back to a default family at level 0: 3 to 0 for the first
    // key, 6 to 4 for any other.
    if (!quick) return key == 0 ? run(3, 0, 0) : run(6, 4, 0);
    const std::uint16_t n = quick->number;
    // A number inside a family stands for the whole family at the assigned level: 36 gives 37, 36,
    // 35. Numbers outside the four ranges, such as 7, drop through to the single kind below.
    if (quick->group == 14) {
        if (n <= 3) return run(3, 0, quick->level);
        if (n >= 4 && n <= 6) return run(6, 4, quick->level);
        if (n >= 35 && n <= 37) return run(37, 35, quick->level);
        if (n >= 38 && n <= 40) return run(40, 38, quick->level);
    }
    PotionKinds one;
    one.kinds[0] = {quick->group, n};
    one.count = 1;
    one.level = quick->level;
    return one;
}

std::uint32_t potion_count(const inventory::Inventory* inventory, std::uint8_t key) {
    // The key is checked before it indexes quick_kinds; a key past the end counts as no potions,
    // as does a missing inventory.
    if (!inventory || key >= inventory->quick_kinds.size()) return 0;
    const PotionKinds k = potion_kinds(key, inventory->quick_kinds[key]);
    return inventory->pick(k.list(), k.level).count;
}

// [SECTION] Dressing

namespace {

// The glyph of a skill picture: the round ones fill d - 8s, the square ones d - 10s.
void skill_glyph(Look& l, const skills::SlotIcon& icon, float d, float s) {
    l.glyph = Look::Glyph::Skill;
    l.skill = icon;
    l.glyph_size = icon.round ? d - 8 * s : d - 10 * s;
    l.glyph_tint = engine::render::WHITE;
}

void weapon_glyph(Look& l, const PadState& st, float d) {
    l.glyph = Look::Glyph::Picture;
    l.picture = st.weapon;
    // The share is in 72nds of the pad's diameter: a share of 54 on a pad 88 across gives a glyph
    // of 66.
    l.glyph_size = d * float(weapon_share(st.weapon)) / 72;
    l.glyph_tint = tint(st.pvp ? Tint::PvpWeapon : Tint::Calm);
}

void picture(Look& l, std::string_view name, float size, Color c) {
    l.glyph = Look::Glyph::Picture;
    l.picture = name;
    l.glyph_size = size;
    l.glyph_tint = c;
}

}  // namespace

// Depends only on its arguments, and draw_pads calls it for each pad on every frame of play. `d`
// is the diameter with the scale already in it, so sizes given as a fraction of `d` must not be
// multiplied by `s` again; fixed sizes, such as the caption's 9, must be.
Look look(Pad pad, float d, const PadState& st) {
    Look l;
    const Color pad_tint = tint(st.pvp ? Tint::Pvp : Tint::Calm);
    const float s = st.s;
    // Attack and Target switch to a face picture of their own in PvP, so they stay untinted; the
    // other pads keep their picture and are coloured instead.
    const bool white_face = pad.kind == Kind::Attack || pad.kind == Kind::Target;
    l.face_tint = st.pvp && !white_face ? tint(Tint::PvpFace) : tint(Tint::White);
    switch (pad.kind) {
        case Kind::Attack:
            l.face = st.pvp ? "face_88_pvp" : "face_88";
            // The main skill and the weapon trade places. With a main skill, Attack shows the
            // skill and the Skill pad the weapon; without one, Attack shows the weapon and the
            // Skill pad keeps an empty face.
            if (st.main_skill) skill_glyph(l, *st.main_skill, d, s);
            else weapon_glyph(l, st, d);
            break;
        case Kind::Skill:
            l.face = "face_54";
            if (st.main_skill) weapon_glyph(l, st, d);
            break;
        case Kind::Slot: {
            l.face = st.programming == pad.index ? "face_50_held" : "face_50";
            // The conditional makes a temporary optional, and binding it to a const reference
            // keeps it alive to the end of this case. An index past the slots reads as an empty
            // slot and gets the plus.
            const auto& icon = pad.index < st.slots.size() ? st.slots[pad.index] : std::nullopt;
            if (icon) skill_glyph(l, *icon, d, s);
            else picture(l, "plus", 0.44f * d, pad_tint);
            break;
        }
        case Kind::Target: {
            l.face = st.pvp ? "face_38_pvp" : "face_38";
            // A lock outranks the fight mode for the tint, the glyph and the caption, so a locked
            // target in PvP reads LOCK with the crosshair. The face above still follows the mode
            // alone.
            const Tint t = st.locked ? Tint::Lock : st.pvp ? Tint::Pvp : Tint::Calm;
            picture(l, st.locked || !st.pvp ? "crosshair" : "swords", 0.46f * d, tint(t));
            l.caption = Look::Text{st.locked ? "LOCK" : st.pvp ? "PVP" : "PVE", tint(t), 9 * s};
            break;
        }
        case Kind::Pick:
            l.face = "face_44";
            picture(l, "hand", 0.5f * d, pad_tint);
            break;
        case Kind::Ping:
            l.face = "face_soft";
            picture(l, "pin", 0.56f * d, pad_tint);
            break;
        case Kind::Names:
            l.face = st.names ? "face_soft_lit" : "face_soft";
            picture(l, "tag", 0.56f * d, st.names ? tint(Tint::Lock) : pad_tint);
            break;
        case Kind::Potion: {
            l.face = "face_44";
            picture(l, pad.index == 0 ? "potion_red" : "potion_blue", 0.5f * d, tint(Tint::White));
            // An index without a count shows 0, so a potion pad always has a caption.
            const std::uint32_t n = pad.index < st.potions.size() ? st.potions[pad.index] : 0;
            l.caption = Look::Text{std::to_string(n), tint(Tint::White), (st.upright_phone ? 15.0f : 12.0f) * s};
            break;
        }
    }
    return l;
}

std::string pad_label(Pad pad) {
    switch (pad.kind) {
        case Kind::Attack: return "Attack";
        case Kind::Skill: return "Skill";
        // Slot indices start at 0 and the label counts from 1, so index 2 is shown as 3.
        case Kind::Slot: return i18n::fill(i18n::tr("touch.slot_k"), {{"k", pad.index + 1}});
        case Kind::Target: return "Target";
        case Kind::Pick: return "Pick";
        case Kind::Ping: return "Ping";
        case Kind::Names: return "Names";
        case Kind::Potion: return i18n::fill(i18n::tr("touch.potion_k"), {{"k", pad.index == 0 ? "Q" : "W"}});
    }
    // Reached only by a kind outside the enumerators handled above.
    return "pad";
}

// Tests the centre first, then 24 points on the rim, 15 degrees apart. One hit is enough, so a
// window reaching over part of the rim hides the whole pad. For r = 27 neighbouring points lie
// about 7 pixels apart.
bool covered(const engine::window::Window& window, const hud::Display& display, const windows::Open& open,
             const ui::Panes& panes, const menu::Cover* cover, glm::vec2 at, float r) {
    if (under_window(window, display, open, panes, cover, at)) return true;
    for (int k = 0; k < 24; ++k) {
        const float a = 2 * std::numbers::pi_v<float> * float(k) / 24;
        if (under_window(window, display, open, panes, cover, at + r * glm::vec2{std::cos(a), std::sin(a)})) return true;
    }
    return false;
}

// [SECTION] The system

namespace {

eui::Val px(float v) { return eui::Val::px(v); }

// Builds one tree for each pad: the root holds face, glyph and caption, and the card hangs below
// the glyph. Pictures, sizes and texts are left blank here, because the dress functions fill them
// in on a later run.
void spawn_pads(engine::ecs::Commands& commands, const touch_hud::Icons& icons) {
    for (const Pad& pad : PADS) {
        eui::Node node = eui::Node::absolute();
        node.flex_direction = eui::FlexDirection::Column;
        node.justify_content = eui::JustifyContent::Center;
        node.align_items = eui::AlignItems::Center;
        // The root starts hidden so that an undressed pad is not seen; draw_pads sets the
        // visibility once it has placed it.
        const Entity e = commands.spawn(pad, eui::GlobalZIndex{4}, node, Visibility::Hidden).id();
        const touch_hud::FaceNode f = touch_hud::face({}, 0, 1);
        const Entity face = commands.spawn(Face{}, f.node, f.image, eui::BorderRadius{}, engine::ecs::ChildOf{e}).id();
        eui::Node glyph_node;
        glyph_node.display = eui::Display::None;
        glyph_node.justify_content = eui::JustifyContent::Center;
        glyph_node.align_items = eui::AlignItems::Center;
        // Without this the column layout could squeeze the glyph below the size look() chose when
        // a caption shares the pad.
        glyph_node.flex_shrink = 0;
        eui::ImageNode blank;
        blank.image_mode = eui::NodeImageMode::stretch();
        const Entity glyph = commands.spawn(Glyph{}, glyph_node, blank, eui::BorderRadius{}, engine::ecs::ChildOf{e}).id();
        eui::Node card_node;
        card_node.display = eui::Display::None;
        const Entity card = commands.spawn(GlyphCard{}, card_node, blank, eui::BorderRadius{}, engine::ecs::ChildOf{glyph}).id();
        eui::Node caption_node;
        caption_node.display = eui::Display::None;
        // The potion count is taken out of the column so that it can sit at the pad's corner
        // without pushing the glyph off centre. Other captions stay in the column, after the
        // glyph.
        if (pad.kind == Kind::Potion) caption_node.position_type = eui::PositionType::Absolute;
        const Entity caption =
            commands
                .spawn(Caption{}, caption_node, eui::Text{}, eui::TextFont{icons.font, 9, {}}, eui::TextColor{tint(Tint::Calm)},
                       eui::TextShadow{{0, 1}, Color::linear(0, 0, 0, 1)},
                       eui::TextLayout{eui::Justify::Center, eui::LineBreak::NoWrap}, engine::ecs::ChildOf{e})
                .id();
        // The child ids go onto the root last, once all four exist; the dress functions reach the
        // children through them.
        commands.entity(e).insert(PadParts{face, glyph, card, caption});
    }
}

template <class T>
void set(engine::ecs::Mut<T>& m, const T& v) {
    m.set_if_neq(v);
}

// The glyph and its card as `l` wants them.
void dress_glyph(PadImages& images, const PadParts& parts, const Look& l, const touch_hud::Icons& icons) {
    auto [image, node, radius] = images.get(parts.glyph);
    auto [card_image, card_node, card_radius] = images.get(parts.card);
    (void)card_radius;
    // The new state is built in copies and written back at the end through set(), which leaves
    // equal values alone, so change detection fires only on real differences. The radius and the
    // card's display start from their plain values, which undoes what an earlier square skill left
    // behind.
    eui::Node gn = node.read();
    eui::ImageNode gi = image.read();
    eui::BorderRadius gr{};
    eui::Node cn = card_node.read();
    eui::ImageNode ci = card_image.read();
    cn.display = eui::Display::None;
    if (l.glyph == Look::Glyph::None) {
        gn.display = eui::Display::None;
    } else {
        gn.display = eui::Display::Flex;
        gn.width = gn.height = px(l.glyph_size);
        gi.color = l.glyph_tint;
        if (l.glyph == Look::Glyph::Picture) {
            gi.image = icons.get(l.picture);
            // The same node may have shown a skill before, and that skill's crop would cut into a
            // picture that has its own file.
            gi.rect.reset();
        } else {
            gi.image = l.skill.image;
            if (l.skill.round) {
                gi.rect = l.skill.rect;
            } else {
                // A square skill picture: its central square made round and dimmed, under its
                // whole card.
                const glm::vec2 size = l.skill.rect.size(), c = (l.skill.rect.min + l.skill.rect.max) * 0.5f;
                // Half the shorter side gives the largest centred square: a 20 by 28 rectangle
                // keeps its full width and loses 4 at the top and at the bottom.
                const float half = std::min(size.x, size.y) / 2;
                gi.rect = eui::Rect{c - half, c + half};
                gi.color = Color::srgb(0.42f, 0.42f, 0.42f);
                gr = eui::BorderRadius::max();
                cn.display = eui::Display::Flex;
                // The card is as large as the glyph but keeps the uncropped rectangle and full
                // brightness, so the whole skill picture stands out against the dimmed disc.
                cn.width = cn.height = px(l.glyph_size);
                ci.image = l.skill.image;
                ci.rect = l.skill.rect;
                ci.color = engine::render::WHITE;
            }
        }
    }
    set(node, gn);
    set(image, gi);
    set(radius, gr);
    set(card_node, cn);
    set(card_image, ci);
}

void dress_caption(PadTexts& texts, const PadParts& parts, Pad pad, const Look& l, float s) {
    auto [text, color, font, node] = texts.get(parts.caption);
    eui::Node n = node.read();
    if (!l.caption) {
        // Only the node is hidden; the old text, colour and font stay until a caption is wanted
        // again.
        n.display = eui::Display::None;
        set(node, n);
        return;
    }
    n.display = eui::Display::Flex;
    if (pad.kind == Kind::Potion) {
        // Negative insets push the count past the pad's lower right corner: at s = 2 it sticks out
        // by 6 to the right and 8 below.
        n.right = px(-3 * s);
        n.bottom = px(-4 * s);
    }
    set(node, n);
    set(text, eui::Text{l.caption->text});
    set(color, eui::TextColor{l.caption->color});
    // The font is copied from the node and only its size replaced, so the face given in spawn_pads
    // is kept.
    eui::TextFont f = font.read();
    f.font_size = l.caption->size;
    set(font, f);
}

void log_layout(const engine::window::Window& win, const hud::Display& display, float s) {
    const float w = win.width(), h = game_height(w, win.height(), display);
    const safe::Insets insets = safe::controls(display.safe, display.upright);
    const hud::Transform bar = hud::bar_rest(win, display);
    const auto at = [&](Kind k) { return spot({k}, insets, bar, w, h, display); };
    const glm::vec2 attack = at(Kind::Attack), pick = at(Kind::Pick), target = at(Kind::Target);
    // Each gap is the distance between the two centres less a fixed span times the scale: centres
    // 80 apart at s = 1 leave 9 for Skill. The spans are written out here and not taken from
    // Pad::radius, so a change of radius does not reach them.
    const float skill_gap = glm::distance(at(Kind::Skill), attack) - 71 * s;
    const float pick_gap = glm::distance(pick, attack) - (upright_phone(display) ? 71.5f : 66.0f) * s;
    log::info("touch: Pick low left of Attack at {:.0f},{:.0f}, PvE/PvP up the column at {:.0f},{:.0f}; gaps to Attack: "
              "skill {:.0f} px, Pick {:.0f} px (halved)",
              pick.x, pick.y, target.x, target.y, skill_gap, pick_gap);
}

// What the pads show this frame: the scale, the fight mode and lock, the names, the slot being
// programmed, the weapon, the main and slot skills and the potion counts.
PadState pad_state(const Fingers& fingers, const PadGame& game, const hud::Display& d, float s) {
    // A missing inventory is passed on as null; weapon_word then answers "sword" and potion_count
    // 0.
    const inventory::Inventory* inv = game.inventory ? &**game.inventory : nullptr;
    PadState st;
    st.s = s;
    st.upright_phone = upright_phone(d);
    st.pvp = fingers.ctrl == 1;
    st.locked = fingers.lock.tag == 1;
    st.names = game.names && (*game.names)->on;
    st.programming = fingers.programming;
    st.weapon = weapon_word(inv);
    const skills::SlotIcons* slot_icons = game.slot_icons ? &**game.slot_icons : nullptr;
    bool bar_icon = false;
    // Only the first bar icon is looked at. If there is none, `bar_icon` stays false and no main
    // skill is shown.
    for (const Visibility& v : game.bar_icons) {
        bar_icon = v != Visibility::Hidden;
        break;
    }
    // Entry 3 of the icons is the main skill and entries 0 to 2 belong to the slot pads. The main
    // skill also needs the bar's icon to be not hidden, while the slots do not.
    if (bar_icon && slot_icons) st.main_skill = slot_icons->icons[3];
    if (slot_icons)
        for (std::size_t i = 0; i < 3; ++i) st.slots[i] = slot_icons->icons[i];
    st.potions = {potion_count(inv, 0), potion_count(inv, 1)};
    return st;
}

// A pad's round face, at its diameter.
void dress_face(PadImages& images, const PadParts& parts, const Look& l, const touch_hud::Icons& icons, float dia, float s) {
    auto [image, fnode, radius] = images.get(parts.face);
    (void)radius;
    const touch_hud::FaceNode f = touch_hud::face(icons.get(l.face), dia, s);
    eui::ImageNode fi = image.read();
    // Just the picture is taken from the freshly made face; the node's other image settings stay
    // as they were spawned.
    fi.image = f.image.image;
    fi.color = l.face_tint;
    image.set_if_neq(fi);
    fnode.set_if_neq(f.node);
}

}  // namespace

// Each run does one of three things: spawns the pads when there are none and play is on, despawns
// them when play is off, or places and dresses the existing ones. Without icons or a single
// primary window it leaves everything as it is.
void draw_pads(engine::ecs::Commands commands, engine::ecs::Res<Fingers> fingers,
               std::optional<engine::ecs::Res<touch_hud::Icons>> icons, engine::ecs::Res<hud::Display> display,
               PadWindow window, PadGame game, PadNodes pads, PadImages images, PadTexts texts,
               engine::ecs::Local<std::optional<glm::vec2>> logged_size) {
    if (!icons) return;
    const engine::window::Window* win = window.try_single();
    if (!win) return;
    const hud::Display& d = *display;
    const bool active = fingers->touch_seen && game.screen && (*game.screen)->current == login::Screen::Playing;
    const float width = win->width(), height = game_height(width, win->height(), d);
    const float s = layout_scale(height);
    // The remembered size starts empty, which differs from any size, so the first active run logs
    // the layout; after that only a resized window does.
    if (active && *logged_size != glm::vec2{width, win->height()}) {
        *logged_size = glm::vec2{width, win->height()};
        log_layout(*win, d, s);
    }
    if (pads.empty()) {
        if (active) spawn_pads(commands, **icons);
        // The spawned pads are not in this run's query, so placing them waits for a later run.
        return;
    }
    if (!active) {
        for (auto [e, pad, parts, node, vis] : pads) commands.entity(e).despawn();
        return;
    }

    const PadState st = pad_state(*fingers, game, d, s);
    // Smoothstep easing of the bar's slide: 0.25 becomes 0.0625 * 2.5 = 0.156, while 0, 0.5 and 1
    // map to themselves. The potion pads therefore appear when the slide reaches the halfway
    // point.
    const float b = d.bar_slid, eased = b * b * (3 - 2 * b);
    // Both resources are needed for the cover test. When either is missing the test is skipped and
    // the pads stay visible, apart from potions hidden by the bar.
    const bool windows_known = game.open && game.panes;
    const menu::Cover* cover = game.cover ? &**game.cover : nullptr;
    for (auto [e, pad, parts, node, vis] : pads) {
        (void)e;
        const glm::vec2 at = placed(*win, d, pad, game.open ? &**game.open : nullptr);
        const float r = Pad::radius(pad.kind, st.upright_phone) * s, dia = 2 * r;
        Visibility want = Visibility::Inherited;
        bool under = false;
        // The bar's rule comes first, so a potion pad hidden by it is not tested for cover and not
        // reported as lying under a window.
        if (pad.kind == Kind::Potion && eased < 0.5f) want = Visibility::Hidden;
        else if (windows_known && covered(*win, d, **game.open, **game.panes, cover, at, r)) {
            want = Visibility::Hidden;
            under = true;
        }
        // This must run before the visibility is written: comparing with the old value gives one
        // log line when the pad goes under, not one every frame.
        if (under && vis.read() != Visibility::Hidden) log::info("touch: {} button hidden under a window", pad_label(pad));
        vis.set_if_neq(want);
        eui::Node n = node.read();
        // `at` is the pad's centre and the node is placed by its top left corner: centre 400,300
        // with radius 27 gives 373,273 and a size of 54.
        n.left = px(at.x - r);
        n.top = px(at.y - r);
        n.width = n.height = px(dia);
        node.set_if_neq(n);
        const Look l = look(pad, dia, st);
        dress_face(images, parts, l, **icons, dia, s);
        dress_glyph(images, parts, l, **icons);
        dress_caption(texts, parts, pad, l, s);
    }
}

}  // namespace touch

namespace touch {

// [SECTION] Round slot pictures

void round_slots(engine::ecs::Res<skills::Skills> skills, std::optional<engine::ecs::Res<pet::Pets>> pets,
                 engine::ecs::ResMut<skills::SlotIcons> icons, engine::ecs::ResMut<touch_hud::RoundIcons> round,
                 engine::ecs::ResMut<engine::asset::Assets<engine::render::Image>> images) {
    const pet::Pets* p = pets ? &**pets : nullptr;
    // The pet's pick is passed as a flag and a value; the 0 only fills the argument when there is
    // no pick.
    const auto slots = skills::cluster_skills(*skills, p && p->pick, p && p->pick ? *p->pick : 0).first;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i]) continue;
        // Both resources are reached past change detection, since a mutable access on every run
        // would otherwise mark them changed even when nothing new was drawn.
        const auto got = round.bypass_change_detection().get(images.bypass_change_detection(), slots[i]->first, slots[i]->second);
        // With no round picture to be had, the slot keeps the icon it already has, and the next
        // run asks again.
        if (!got) continue;
        // The last field marks the icon as round, so skill_glyph sizes it at d - 8s and
        // dress_glyph shows it without the dimmed disc and card.
        const skills::SlotIcon want{got->first, got->second, true};
        // Compared through read() before the write, so SlotIcons counts as changed only when a
        // slot really gets another picture.
        if (icons.read().icons[i] != want) icons->icons[i] = want;
    }
}

}  // namespace touch
