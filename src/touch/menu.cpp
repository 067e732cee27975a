// touch::draw_menu and touch::menu_rows: the touch menu of player commands, built once per
// target beside the player a finger was held on, and its rows turned into cmdwin::Command.
#include "touch/menu.hpp"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <glm/vec4.hpp>

#include "engine/ecs/commands.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/text.hpp"
#include "tooltip/texts.hpp"
#include "vocab/touch/layout.hpp"
#include "vocab/windows/on_top.hpp"

namespace touch {

using namespace engine::ecs;
namespace eui = engine::ui;
using engine::render::Color;

namespace {

// The first row starts BORDER + TITLE_BAR = 22 px below the menu's corner. menu_centres counts
// from MENU_TITLE instead, so a change here has to keep the two in agreement.
constexpr float TITLE_BAR = 20, BORDER = 2;
constexpr Color FRAME = Color::srgb(0.91f, 0.77f, 0.42f, 0.75f);
constexpr Color GROUND = Color::srgb(0.09f, 0.07f, 0.05f, 0.94f);
constexpr Color TITLE_GROUND = Color::srgb(0.3f, 0.22f, 0.1f, 0.9f);
constexpr Color ROW_LINE = Color::srgb(0.5f, 0.4f, 0.2f, 0.6f);
constexpr Color GREY = Color::srgb(0.5f, 0.48f, 0.44f, 1.0f);

// A full-width bar of the column, its content centred; it never shrinks, so the rows stand
// where MenuRows says.
eui::Node bar(float height) {
    eui::Node n;
    n.width = eui::Val::percent(100);
    n.height = eui::Val::px(height);
    n.flex_shrink = 0;
    n.justify_content = eui::JustifyContent::Center;
    n.align_items = eui::AlignItems::Center;
    return n;
}

eui::TextLayout centred() { return {eui::Justify::Center, eui::LineBreak::NoWrap}; }

// Everything spawn_menu needs, worked out once by draw_menu. `near` only decides the colour of the
// Trade row.
struct Built {
    glm::vec2 corner{0};
    float height = 0;
    std::string name;
    std::vector<MenuEntry> entries;
    bool near = false;
};

// Places the column at the corner and height that draw_menu also stores in menu_rect, then adds
// the title bar and one button per entry, in entry order.
void spawn_menu(Commands& commands, const Built& b) {
    eui::Node root = eui::Node::absolute();
    root.left = eui::Val::px(b.corner.x);
    root.top = eui::Val::px(b.corner.y);
    root.width = eui::Val::px(MENU_W);
    root.height = eui::Val::px(b.height);
    root.flex_direction = eui::FlexDirection::Column;
    root.border = eui::UiRect::all(eui::Val::px(BORDER));
    auto menu = commands.spawn(MenuPart{}, windows::OnTop{}, eui::GlobalZIndex{62}, root, eui::BorderColor::all(FRAME),
                               eui::BackgroundColor{GROUND});
    menu.with_child(bar(TITLE_BAR), eui::BackgroundColor{TITLE_GROUND})
        .with_child(eui::Node{}, eui::Text{b.name}, eui::TextFont{{}, 11, {}}, eui::TextColor{engine::render::WHITE},
                    centred());
    for (const MenuEntry& e : b.entries) {
        eui::Node row = bar(MENU_ROW);
        row.border.top = eui::Val::px(1);
        // Grey is only a look: the row is still a button, and pressing it writes its command like
        // the others. Distance is measured when the menu is built, so the colour doesn't follow
        // later steps of either player.
        const bool grey = e.cmd == cmdwin::Cmd::Trade && !b.near;
        // MenuRow carries the command's number, not the row's position, since the position shifts
        // when store-only entries are left out. menu_rows casts it back to a Cmd.
        menu.with_child(eui::Button{}, eui::Interaction::None, MenuRow{std::size_t(e.cmd)}, row,
                        eui::BorderColor{ROW_LINE, engine::render::NONE, engine::render::NONE, engine::render::NONE},
                        eui::BackgroundColor{engine::render::NONE})
            .with_child(eui::Node{}, eui::Text{tooltip::gt(e.label)}, eui::TextFont{{}, 13, {}},
                        eui::TextColor{grey ? GREY : engine::render::WHITE}, centred());
    }
}

// The anchor: 60 units above the actor's origin on the screen, else the game view's middle.
glm::vec2 anchor_of(const engine::render::Camera& cam, const engine::render::GlobalTransform& cam_at,
                    const engine::render::GlobalTransform& actor_at, glm::vec2 middle) {
    // The offset is applied in the actor's own space, so its rotation and scale affect the point
    // too.
    const glm::vec3 up{actor_at.matrix * glm::vec4(0, 0, MENU_ANCHOR_UP, 1)};
    const auto p = engine::render::world_to_viewport(cam.computed_projection, cam_at.matrix, cam.logical_viewport_size(), up);
    // A point that can't be projected, or projects to a non-finite value, would spoil the corner
    // arithmetic, so the middle stands in for it.
    return p && std::isfinite(p->x) && std::isfinite(p->y) ? *p : middle;
}

}  // namespace

std::vector<MenuEntry> menu_entries(bool store) {
    std::vector<MenuEntry> out;
    for (const MenuEntry& e : MENU_ENTRIES)
        if (store || !e.store_only) out.push_back(e);
    return out;
}

// The menu goes right of the anchor if it fits in the width, else left of it, but not past the
// left edge. Vertically it is centred and then clamped: with h = 200 and a game height of 720, an
// anchor at y = 50 gives top 0 and one at y = 700 gives 520. A menu taller than the game view
// starts at 0.
glm::vec2 menu_corner(glm::vec2 anchor, std::size_t n, float width, float game_height) {
    const float h = menu_height(n);
    const float right = anchor.x + MENU_GAP;
    const float left = right + MENU_W <= width ? right : std::max(anchor.x - MENU_GAP - MENU_W, 0.0f);
    const float top = std::min(std::max(anchor.y - h / 2, 0.0f), std::max(game_height - h, 0.0f));
    return {left, top};
}

// Row i is centred i + 0.5 rows below the title, so the first lies half a row down. The entries
// must be the same list, in the same order, that spawn_menu gets.
std::vector<std::pair<std::size_t, glm::vec2>> menu_centres(glm::vec2 corner, const std::vector<MenuEntry>& entries) {
    std::vector<std::pair<std::size_t, glm::vec2>> out;
    for (std::size_t i = 0; i < entries.size(); ++i)
        out.emplace_back(std::size_t(entries[i].cmd),
                         glm::vec2{corner.x + MENU_W / 2, corner.y + MENU_TITLE + (float(i) + 0.5f) * MENU_ROW});
    return out;
}

// Requires an actor with no kind set that isn't dead. The limit is strict: a reach of exactly 3 is
// too far.
bool trade_near(const actors::Actor& actor, player::Tile hero) {
    return !actor.kind && !actor.dead && cmdwin::reach(actor.tile.x, actor.tile.y, hero.x, hero.y) < 3;
}

// Compares the wanted target with the one last handled and works only when they differ. Other code
// opens or closes the menu by setting menu_for alone; the entities, rows and rectangle follow from
// here.
void draw_menu(ResMut<Fingers> fingers, MenuScene scene, MenuParts parts, ResMut<MenuRows> rows,
               Local<std::optional<std::uint16_t>> built, Commands commands) {
    const Tagged want = fingers.read().menu_for;
    const std::optional<std::uint16_t> target = want.tag != 0 ? std::optional(want.id) : std::nullopt;
    // An open menu is therefore not moved or refreshed while its target stays the same, even if
    // the actor walks on.
    if (target == *built) return;
    *built = target;
    // The old menu goes first in every case, so switching straight from one player to another
    // doesn't leave two menus.
    for (Entity e : parts) commands.entity(e).despawn();
    // Read before writing, so the resource is not opened for change when there is nothing to
    // clear. The same goes for menu_rect below.
    if (!rows.read().rows.empty()) rows->rows.clear();
    if (!target) {
        if (fingers.read().menu_rect) fingers->menu_rect.reset();
        return;
    }
    const engine::window::Window* win = nullptr;
    for (const engine::window::Window& w : scene.window) win = &w;
    const player::Player* hero = nullptr;
    for (const player::Player& p : scene.heroes) hero = &p;
    const engine::render::Camera* cam = nullptr;
    const engine::render::GlobalTransform* cam_at = nullptr;
    for (auto [c, g] : scene.cams) {
        cam = &c;
        cam_at = &g;
        break;
    }
    if (!cam || !hero || !win) return;  // not tried again until the target changes
    const actors::Actor* actor = nullptr;
    const engine::render::GlobalTransform* actor_at = nullptr;
    for (auto [a, g] : scene.actors)
        if (a.id == *target) {
            actor = &a;
            actor_at = &g;
            break;
        }
    if (!actor) {
        // The target is gone from the scene. Clearing the request makes the next run see no
        // target, which also resets `built`, so the same player can be asked for again later.
        fingers->menu_for = {};
        return;
    }
    const float width = win->width();
    const float height = game_height(width, win->height(), scene.display ? **scene.display : hud::Display{});
    const glm::vec2 anchor = anchor_of(*cam, *cam_at, *actor_at, {width / 2, height / 2});
    Built b;
    b.near = trade_near(*actor, hero->tile);
    b.entries = menu_entries(scene.store && (*scene.store)->titles.contains(*target));
    b.height = menu_height(b.entries.size());
    b.corner = menu_corner(anchor, b.entries.size(), width, height);
    b.name = actor->name;
    // The rectangle and the row centres come from the same corner and entries as the spawned
    // nodes, so all three describe one layout.
    fingers->menu_rect = std::pair{b.corner, b.corner + glm::vec2{MENU_W, b.height}};
    rows->rows = menu_centres(b.corner, b.entries);
    std::vector<std::size_t> commands_of;
    for (const auto& [c, at] : rows.read().rows) commands_of.push_back(c);
    engine::log::info("touch: menu for player {} at {:.0f},{:.0f}, rows [{}]", *target, b.corner.x, b.corner.y,
                      fmt::join(commands_of, ", "));
    spawn_menu(commands, b);
}

// Turns a pressed row into a command for the menu's player. The request is copied first, so its id
// stays valid after menu_for is cleared.
void menu_rows(MenuButtons buttons, ResMut<Fingers> fingers, std::optional<MessageWriter<cmdwin::Command>> out) {
    const Tagged open = fingers.read().menu_for;
    if (open.tag == 0) return;
    for (auto [row, interaction] : buttons) {
        // Only the change to Pressed counts, so a finger resting on a row doesn't send the command
        // every frame.
        if (!interaction.is_changed() || *interaction != eui::Interaction::Pressed) continue;
        engine::log::info("touch: menu picks command {} on player {}", row.command, open.id);
        if (out) out->write(cmdwin::Command{cmdwin::Cmd(row.command), open.id});
        // Clearing the request closes the menu through draw_menu, and does so even when there is
        // no writer to take the command.
        fingers->menu_for = {};
    }
}

}  // namespace touch
