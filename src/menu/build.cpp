// menu::build: decides each frame whether anything the overlays show may have changed and
// then rebuilds them all; keeps menu::Cover (open flags, zooms, placement) and the Move list's
// stage in step. Also the painter of the overlays (menu::Draw) and the zooms of small touch screens.
#include <algorithm>
#include <cmath>

#include "engine/ecs/world.hpp"
#include "engine/log/log.hpp"
#include "layout/layout.hpp"
#include "menu/systems.hpp"
#include "ui/stacking.hpp"
#include "ui/text.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/safe/areas.hpp"
#include "vorn/files.hpp"

namespace menu {

using namespace engine::ecs;
namespace eui = engine::ui;

namespace {

constexpr float TEXT_HEIGHT = 12;
constexpr int TEXT_Z = 34;    // 40 + 34 = global z 74
constexpr int SHADOW_Z = 36;  // global z 76
constexpr float GAME_BASE = 40;

}  // namespace

// [SECTION] The painter

Entity Draw::keep(Entity e) {
    // The overlays are found by MenuPart, not by the painter's window id: nodes with an id
    // have their zoom managed by the toolkit's dialog zoom, and the menu sets its own.
    p_.entity(e).insert(MenuPart{}).remove<ui::Part>();
    // Nodes kept while a pane is set carry its id; in_pane with none ends that for the nodes that
    // follow.
    if (pane) p_.entity(e).insert(ui::InPane{*pane});
    spawned.push_back(e);
    return e;
}

void Draw::in_pane(std::optional<std::string_view> id) {
    pane = id;
    p_.on_top = !id;
}

// Returns none when the picture does not load; nothing is then spawned or kept. A region is
// cropped directly, while a whole picture is loaded first because its size decides how it is
// drawn.
std::optional<Entity> Draw::pic(std::string_view name, ui::Box rect, std::optional<ui::Rect> region, int layer) {
    const int z = int(GAME_BASE) + layer;
    std::optional<Entity> e;
    if (region) {
        e = p_.crop(name, rect, *region, z);
    } else if (auto tex = loader_.load(vorn::data_dir() / "Interface" / name, false)) {
        const ui::Rect r = rect.rect();
        // A box larger than the picture in either direction repeats it, otherwise the picture is
        // stretched. The half pixel absorbs rounding: at a tile of 1, a 64-wide picture is
        // stretched over 64.4 but repeated over 200.
        const bool tiled = r.width() / tile > float(tex->width) + 0.5f || r.height() / tile > float(tex->height) + 0.5f;
        e = tiled ? p_.img(name, rect, z) : p_.stretch(name, rect, z);
    }
    if (e) keep(*e);
    return e;
}

namespace {

// A text longer than its box is made smaller to fit on its one line.
void fit(ui::Paint& p, Entity e, std::string_view s, bool bold, float width, float size, ui::Align align) {
    // Widths are measured at size 10 and scaled to the wanted size. A text measuring 125 in a box
    // of 100 gets the font scale 0.8. A width of zero or less means no limit.
    const float wide = ui::text_width(s, bold) * size / 10;
    if (wide <= width || width <= 0) {
        if (size != 10) p.entity(e).insert(hud::FontScale{size / 10});
        return;
    }
    // NoWrap keeps the shrunk text on one line even if rounding leaves it slightly wider than the
    // box.
    p.entity(e)
        .insert(hud::FontScale{size / 10 * width / wide})
        .insert(eui::TextLayout{static_cast<eui::Justify>(align), eui::LineBreak::NoWrap});
}

}  // namespace

Entity Draw::text(bool bold, std::string_view s, ui::Line at, engine::render::Color c, ui::Align align) {
    const int z = int(GAME_BASE) + TEXT_Z;
    const Entity e = bold ? p_.bold(s, at, c, align, z) : p_.text(s, at, c, align, z);
    fit(p_, e, s, bold, at.w, 10, align);
    return keep(e);
}

Entity Draw::shadow(bool bold, std::string_view s, ui::Line at, float size, engine::render::Color c, ui::Align align) {
    const int z = int(GAME_BASE) + SHADOW_Z;
    const Entity e = bold ? p_.bold(s, at, c, align, z) : p_.text(s, at, c, align, z);
    // The box is made to follow the font size: at y 100 and size 20 it ends at 126.
    p_.entity(e)
        .insert(hud::Virt{at.x, at.y, at.x + at.w, at.y + 1.3f * size})
        .insert(eui::TextShadow{{1, 1}, engine::render::Color::linear(0, 0, 0, 0.8f)});
    fit(p_, e, s, bold, at.w, size, align);
    return keep(e);
}

Entity Draw::box(ui::Box rect, engine::render::Color c, int layer) {
    return keep(p_.quad(rect, c, int(GAME_BASE) + layer));
}

void Draw::button(Entity e, Btn action) { p_.entity(e).insert(eui::Button{}).insert(action); }

// [SECTION] Zooms

Zooms zooms(const Window& window, const hud::Display& display, std::optional<Placement> placed) {
    Zooms z;
    const hud::Transform s = hud::scale(window, display);
    // Set before the return below, so the placed options get their zoom on tall screens too.
    if (placed) z.cover[PHONE_OPTIONS] = Zoom{true, 0, 0, placed->zoom};
    const float h = hud::screen(window, display).game;
    if (!display.touch || h >= 460) return z;
    z.menu_zoomed = true;
    // Enlarges until 30 units measure 44 pixels, but stops where 282 units would fill the height,
    // and never shrinks. At scale 0.8 and height 400 the limits are 1.83 and 1.77, so 1.77 is
    // taken.
    z.menu = std::max(1.0f, std::min(44 / (s.scale * 30), h / (s.scale * 282)));
    z.cy = (h / 2 - safe::insets(display.safe, display.upright).top) / s.scale;
    const hud::Transform rest = hud::bar_rest(window, display);
    const float top = rest.y + rest.scale * 429 - 8;
    const safe::Insets c = safe::controls(display.safe, display.upright);
    const float y0 = display.touch_build ? 264 : 304;
    // The same pattern: 20 units grow towards 40 pixels, limited by the room between the top inset
    // and the resting bar for the units from y0 to 430.
    const float z2 = std::max(1.0f, std::min(40 / (s.scale * 20), (top - c.top - 8) / (s.scale * (430 - y0))));
    Zoom bar{true, 640, 430, z2};
    // Zooming by z about x moves a point p to z * p + (1 - z) * x. Solved for x, this puts 640 and
    // 430 on their wanted places: for z 2 and a target of 620, x is 660. At a zoom of 1 the
    // division has no answer, so the plain centre stays.
    if (std::abs(z2 - 1) >= 0.001f) {
        bar.x = ((window.width() - c.right - 14 - s.x) / s.scale - z2 * 640) / (1 - z2);
        bar.y = ((top - s.y) / s.scale - z2 * 430) / (1 - z2);
    }
    z.cover[BAR_MENU] = bar;
    z.cover[MOVE_LIST] = Zoom{true, 1, 1, 1.25f};
    return z;
}

// [SECTION] Signature

std::uint16_t shown_level(std::uint16_t level, std::uint32_t class_) {
    // Classes 4 and 5 show two thirds of the level, rounded down, so 100 shows as 66. Level 400 is
    // shown as it is.
    if ((class_ & ~1u) != 4 || level == 400) return level;
    return std::uint16_t(std::uint32_t(level & 0x7FFF) * 2 / 3);
}

Signature signature_of(StageKey step, const hud::Stats& stats, const inventory::Inventory& inv, std::uint8_t pk) {
    auto slot8 = inv.items.find(8);
    const bool riding = slot8 != inv.items.end() && slot8->second.group == 13 &&
                        (slot8->second.number == 2 || slot8->second.number == 3);
    // Only whether pk is above 4 is kept, so a change from 2 to 3 causes no rebuild.
    return {step, map_refusal(10, inv.items), riding, stats.zen, stats.level, pk > 4};
}

// [SECTION] System

namespace {

// What a frame compares before it decides to rebuild.
struct Decision {
    Signature signature;
    Zooms zooms;
    std::optional<Placement> placed;
    glm::vec2 size;
    std::uint8_t mana_at = 0;
};

// Each overlay's own inputs count only while it is open, which spares rebuilds for values nobody
// sees.
bool rebuild_needed(const Decision& d, const Menu& m, bool menu_changed, bool news_changed, const Cover& cover,
                    const BuildMemo& memo) {
    if (menu_changed) return true;
    if (m.move_open && memo.signature != d.signature) return true;
    if (m.options_open && memo.mana_at != d.mana_at) return true;
    if (m.game_open && (news_changed || memo.size != d.size)) return true;
    // Checked even with all overlays closed, because build stores new zooms and placement in Cover
    // only when it goes on to rebuild.
    return cover.zooms != d.zooms.cover || cover.placed != d.placed;
}

void draw_all(Draw& d, const Scene& s) {
    const Menu& m = s.menu;
    if (m.game_open) {
        // While a leave is under way, the banner takes the place of the game menu.
        if (m.leave != NO_LEAVE) draw_banner(d, s);
        else draw_game_menu(d, s);
    }
    if (m.options_open) {
        if (s.placed) draw_phone_options(d, s);
        else draw_desktop_options(d, s);
    }
    if (m.bar_menu) draw_bar_menu(d, s);
    if (m.move_open) draw_moves(d, s);
}

}  // namespace

void build(Res<Menu> menu, ResMut<Moves> moves, ResMut<Cover> cover, Hero hero, PrimaryWindow window,
           Res<hud::Display> display, Build out) {
    const Menu& m = *menu;
    // Cover and Moves are written every frame past change detection, so these writes alone do not
    // mark them as changed.
    Cover& c = cover.bypass_change_detection();
    // The open flags and the step are refreshed before the early return, so they are current even
    // in frames without a rebuild.
    c.open = Open{m.game_open, m.options_open, m.move_open, m.bar_menu};
    Moves& mv = moves.bypass_change_detection();
    mv.step = world_step(mv.road, mv.stage_env, hero.world ? (*hero.world)->offset : 0,
                         hero.worlds ? std::span((*hero.worlds)->lines) : std::span<const std::pair<std::string, std::string>>{});
    static const hud::Stats no_stats;
    static const inventory::Inventory no_items;
    const hud::Stats& stats = hero.stats ? **hero.stats : no_stats;
    const inventory::Inventory& inv = hero.inventory ? **hero.inventory : no_items;
    const std::uint8_t pk = hero.hero ? (*hero.hero)->pk : 3;
    Decision d;
    d.signature = signature_of(mv.step, stats, inv, pk);
    // The placement comes first because zooms needs it for the phone options.
    d.placed = plan(*window, *display, c.phone);
    d.zooms = zooms(*window, *display, d.placed);
    d.size = {window->width(), window->height()};
    d.mana_at = hero.helper ? (*hero.helper)->config.mana_at : 0;
    const bool news_changed = out.news && out.news->is_changed();
    if (!rebuild_needed(d, m, menu.is_changed(), news_changed, c, *out.memo)) return;
    *out.memo = BuildMemo{d.signature, d.mana_at, d.size};
    c.placed = d.placed;
    c.zooms = d.zooms.cover;
    // The old nodes are removed through the command queue. Each is checked when its command runs,
    // since it may be gone by then.
    for (Entity e : out.parts)
        out.canvas.commands.queue([e](World& w) {
            if (w.alive(e)) w.despawn(e);
        });
    ui::Paint paint = out.canvas.paint("menu");
    paint.on_top = true;
    Draw draw(paint, out.canvas.loader);
    const Scene scene{m, mv, stats, inv, pk, d.mana_at, out.news ? (*out.news)->unread() : 0, out.news.has_value(),
                      *window, *display, d.zooms, d.placed};
    draw_all(draw, scene);
}

}  // namespace menu
