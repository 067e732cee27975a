// The item help window's system and its nodes: a dark box of lines at the top left of the
// virtual screen, with the table's cells placed over it.
#include "item_help/window.hpp"

#include <bit>
#include <cmath>

#include "engine/ecs/hierarchy.hpp"
#include "engine/ecs/world.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "ui/veil.hpp"
#include "vocab/hud/screen.hpp"

namespace tooltip {

namespace eui = engine::ui;
using engine::ecs::Entity;
using engine::ecs::World;

// Comparing bits makes a NaN scale equal to itself; with == it would never match and the window
// would be rebuilt on every run.
bool HelpShown::same(ItemKind k, float s) const {
    return kind == k && std::bit_cast<std::uint32_t>(scale) == std::bit_cast<std::uint32_t>(s);
}

namespace {

// Sizes are scaled to pixels here, so the box fits only the scale it was built for. At scale 2 a
// half width of 110 gives 2 * (220 + 4) = 448 pixels.
Entity spawn_box(ui::Paint& p, const Explain& e, float s, float ox, float oy) {
    eui::Node box = eui::Node::absolute();
    box.left = eui::Val::px(std::round(ox));
    box.top = eui::Val::px(std::round(oy + s));  // the virtual point (0, 1)
    box.width = eui::Val::px(s * (2 * e.half_width + 4));
    box.padding.left = box.padding.right = eui::Val::px(s);
    box.flex_direction = eui::FlexDirection::Column;
    eui::Outline outline{eui::Val::px(1), eui::ZERO, engine::render::Color::linear(0, 0, 0, 1)};
    const Entity b = p.commands()
                         .spawn(box, eui::BackgroundColor{ui::veil(0.8f)}, outline,
                                eui::GlobalZIndex{BOX_DEPTH})
                         .id();
    return p.tag(b);
}

// The cell's x is its centre: the text is centred in a field 60 units wide around it, 11 high like
// one table row. The position stays in virtual units, but the font size is multiplied by the scale
// here, which is one reason a new scale needs a rebuild.
void spawn_cell(ui::Paint& p, const Cell& c, float s) {
    const Entity e = p.commands()
                         .spawn(eui::Node::absolute(), hud::Virt{c.x - 30, c.y, c.x + 30, c.y + 11}, eui::Text{c.text},
                                eui::TextFont{{}, s * TEXT_SIZE, {}}, eui::TextColor{text_color(c.color)},
                                eui::TextLayout{eui::Justify::Center, eui::LineBreak::WordBoundary},
                                eui::GlobalZIndex{CELL_DEPTH})
                         .id();
    p.tag(e);
}

// The rows spawn_lines made are the window's nodes too.
void tag_rows(ui::Paint& p, Entity box) {
    // Runs later with access to the world, after the rows have been spawned, so it must be queued
    // after spawn_lines. The box and the id are captured by value because `p` may be gone by then.
    p.commands().queue([box, id = p.id](World& w) {
        // The box can be removed before the queued step runs.
        if (!w.alive(box)) return;
        // Walks all descendants with an explicit stack. The box itself is not tagged here, since
        // spawn_box has done it.
        std::vector<Entity> todo{box};
        while (!todo.empty()) {
            const Entity e = todo.back();
            todo.pop_back();
            if (const auto* kids = w.try_get<engine::ecs::Children>(e))
                for (Entity k : *kids) {
                    w.insert(k, ui::Part{id});
                    todo.push_back(k);
                }
        }
    });
}

// Without a hero the class list is empty, and class_code falls back to the class number in the
// stats.
std::uint8_t hero_tier(const hud::Stats& stats, const windows::Hero* hero) {
    using Classes = std::span<const std::pair<std::string, std::uint8_t>>;
    return class_tier(class_code(stats, hero ? Classes(hero->classes) : Classes{}));
}

}  // namespace

void spawn_help(ui::Paint& p, const Explain& e, float s, float ox, float oy) {
    p.on_top = true;  // over every game window, whenever it opened
    const Entity box = spawn_box(p, e, s, ox, oy);
    spawn_lines(p.commands(), box, e.lines, p.font, s);
    tag_rows(p, box);
    for (const Cell& c : e.cells) spawn_cell(p, c, s);
}

// Compares what should be shown with what `shown` remembers from the last run. Nothing on either
// side, or the same kind and scale on both, returns early; every other case clears the window and,
// if a kind is wanted, builds it anew.
void item_help_window(engine::ecs::Res<ItemHelp> help, std::optional<engine::ecs::Res<hud::Stats>> stats,
                      std::optional<engine::ecs::Res<windows::Hero>> hero,
                      engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>> window,
                      std::optional<engine::ecs::Res<hud::Display>> display, engine::ecs::ResMut<ui::Panes> panes,
                      ui::Canvas canvas, engine::ecs::Local<std::optional<HelpShown>> shown) {
    // A closed pane counts as no kind, even while ItemHelp still holds one.
    const std::optional<ItemKind> kind = panes.read().is_open(ITEM_HELP) ? help->kind : std::nullopt;
    const hud::Display no_display;
    const hud::Transform t = hud::scale(*window, display ? **display : no_display);
    if (!*shown && !kind) return;
    // The hero's stats are not compared: red levels and class lines stay as they were when the
    // window was built.
    if (*shown && kind && (*shown)->same(*kind, t.scale)) return;
    if (*shown && !kind) engine::log::info("tooltip: item help closed");
    *shown = kind ? std::optional<HelpShown>(HelpShown{*kind, t.scale}) : std::nullopt;
    // Must stay behind the early returns: painting on an unchanged run would empty a window that
    // is not rebuilt.
    ui::Paint p = canvas.paint(ITEM_HELP);  // removes what the window showed
    if (!kind) return;
    const hud::Stats nobody;
    const hud::Stats& hero_stats = stats ? **stats : nobody;
    const std::optional<Explain> e = explain(*kind, hero_stats, hero_tier(hero_stats, hero ? &**hero : nullptr));
    if (!e) {
        engine::log::info("tooltip: item help {}/{}: no window for this kind of item (vanilla hides it)", kind->group,
                          kind->index);
        // With the pane closed and the memory cleared, the next run stops at the first check, and
        // opening the pane again is handled as new.
        panes->close(ITEM_HELP);
        shown->reset();
        return;
    }
    spawn_help(p, *e, t.scale, t.x, t.y);
    engine::log::info("tooltip: item help {}/{}: {} rows of {} columns, box {} wide", kind->group, kind->index,
                      e->cells.size(), e->headers, 2 * e->half_width + 4);
}

}  // namespace tooltip
