// The battle over the world: side marks over the fighters' heads, level bars over the castle's
// stones, the foes handed to the fighting code, the progress box and the battle's monsters.
#include <cmath>
#include <unordered_set>

#include <fmt/format.h>

#include "engine/log/log.hpp"
#include "net/ids.hpp"
#include "siege_war/systems.hpp"
#include "vorn/files.hpp"

namespace siege_war {

using namespace engine::ecs;
using engine::render::Color;
namespace eui = engine::ui;

namespace {

constexpr std::uint16_t STONE_KIND = 278;
constexpr std::uint8_t MAX_STONE_LEVEL = 4;
// Actor kinds that peace_hidden() shows during a battle and hides outside it.
constexpr std::array<std::uint16_t, 4> BATTLE_MONSTERS = {217, 218, 283, 288};

// The result is a view into the resource's own list, not a copy, so it must not outlive a change
// to that list. A missing resource or an unlisted id gives an empty view, which side_of() reads as
// side 0.
std::span<const std::uint8_t> buffs_of(const std::optional<Res<effects::Buffs>>& buffs, std::uint16_t id) {
    if (!buffs) return {};
    const auto it = (*buffs)->lists.find(id);
    return it == (*buffs)->lists.end() ? std::span<const std::uint8_t>{} : std::span<const std::uint8_t>(it->second);
}

std::uint8_t our_side(const War& w, const std::optional<Res<effects::Buffs>>& buffs) {
    // A side set in War wins; while it is 0 the hero's own buffs decide.
    return w.side != 0 ? w.side : side_of(buffs_of(buffs, net::HERO_ID));
}

bool on_castle(const std::optional<Res<world::Map>>& map) { return map && (*map)->info.map == CASTLE_MAP; }

// The camera's view and projection as the window sees them; none without a camera or window.
struct Eye {
    glm::mat4 proj, view;
    glm::vec2 size;
    // The camera's up direction in world space, used by place_marks() to measure how large a
    // length appears at the fighter's distance.
    glm::vec3 up;
    std::optional<glm::vec2> project(glm::vec3 p) const { return engine::render::world_to_viewport(proj, view, size, p); }
};
// Takes the first window together with the first camera and returns at once, so further ones are
// ignored.
std::optional<Eye> eye_of(const Window& window, const Cams& cams) {
    for (const engine::window::Window& w : window)
        for (auto [t, proj] : cams) {
            const glm::vec2 size(w.width(), w.height());
            return Eye{proj.matrix(size), t.matrix(), size, glm::normalize(t.rotation * glm::vec3(0, 1, 0))};
        }
    return std::nullopt;
}

// Node fields are written only when they change, so that the layout is not redone each frame.
void place(Mut<eui::Node>& n, Mut<engine::render::Visibility>& vis, std::optional<std::array<float, 4>> box) {
    using engine::render::Visibility;
    const Visibility want = box ? Visibility::Inherited : Visibility::Hidden;
    if (vis.read() != want) *vis = want;
    // A hidden node keeps its last position; it is written again when a box returns.
    if (!box) return;
    eui::Node next = n.read();
    next.left = eui::Val::px((*box)[0]);
    next.top = eui::Val::px((*box)[1]);
    next.width = eui::Val::px((*box)[2]);
    next.height = eui::Val::px((*box)[3]);
    // The whole node is compared after filling in the four fields, so one write covers whatever
    // moved.
    if (!(next == n.read())) *n = next;
}

}  // namespace

namespace {

using Wanted = std::unordered_map<Entity, std::pair<std::uint8_t, glm::vec3>>;
using HeldMarks = std::unordered_map<Entity, std::pair<Entity, std::uint8_t>>;

// The mark each fighter should carry, with where he stands: none outside a battle on the castle map.
Wanted wanted_marks(const MarkSides& s, HeroAt& hero, InView& actors) {
    Wanted wanted;
    if (!s.war->running || !on_castle(s.map)) return wanted;
    for (auto [e, t, me_] : hero) {
        const auto me = s.guild ? (*s.guild)->siege_me() : std::nullopt;
        // Role 128 alone is not enough: the guild must also stand without an alliance or be the
        // one the alliance is named after.
        const bool head = me && me->role == 128 && (me->alliance.empty() || me->alliance == me->name);
        // Side 0 gives no mark kind, so a hero without a side gets no entry and loses a mark he
        // had.
        if (const auto k = mark_kind(our_side(*s.war, s.buffs), head)) wanted[e] = {*k, t.translation};
    }
    for (auto [e, a, t] : actors) {
        // Actors that have a kind are skipped, as are those without a look and the dead; stones
        // and battle monsters are told apart by kind elsewhere.
        if (a.kind || !a.look || a.dead) continue;
        const bool head = s.guild && (*s.guild)->siege_king(a.id);
        if (const auto k = mark_kind(side_of(buffs_of(s.buffs, a.id)), head)) wanted[e] = {*k, t.translation};
    }
    return wanted;
}

// Each held mark over its fighter's head, hidden where the head is off screen.
void place_marks(MarkNodes& nodes, const HeldMarks& held, const Wanted& wanted, const std::optional<Eye>& eye) {
    for (auto [e, n, vis] : nodes) {
        for (const auto& [actor, m] : held) {
            if (m.first != e) continue;
            const auto w = wanted.find(actor);
            std::optional<std::array<float, 4>> box;
            if (eye && w != wanted.end()) {
                // The mark is anchored 300 units above the fighter's position along z.
                const glm::vec3 head = w->second.second + glm::vec3(0, 0, 300);
                // A second point 64 units further along the camera's up shows how many pixels that
                // length covers at this depth, so marks shrink with distance.
                const auto a = eye->project(head), b = eye->project(head + eye->up * 64.0f);
                if (a && b) {
                    const float size = glm::distance(*a, *b);
                    // Centred on the anchor and rounded to whole pixels: an anchor at (400, 200)
                    // with a size of 32 gives left 384, top 184.
                    box = std::array{std::round(a->x - size / 2), std::round(a->y - size / 2), std::round(size), std::round(size)};
                }
            }
            place(n, vis, box);
        }
    }
}

}  // namespace

// Brings the mark nodes in line with wanted_marks(): forget nodes that are gone, remove those no
// longer wanted, spawn missing ones, then place them. held remembers the node and kind for each
// fighter between runs.
void marks(ui::Canvas canvas, MarkSides sides, HeroAt hero, InView actors, Window window, Cams cams, MarkNodes nodes,
           Local<HeldMarks> held) {
    // Nodes removed on leaving the game are forgotten.
    std::unordered_set<Entity> live;
    for (auto [e, n, vis] : nodes) live.insert(e);
    // Has to come before the despawn loop, which would otherwise address nodes that no longer
    // exist.
    std::erase_if(*held, [&](const auto& kv) { return !live.contains(kv.second.first); });
    const Wanted wanted = wanted_marks(sides, hero, actors);
    for (auto it = held->begin(); it != held->end();) {
        const auto w = wanted.find(it->first);
        // A changed kind counts as unwanted too: the picture is cut out at spawning, so the node
        // is replaced rather than altered.
        if (w != wanted.end() && w->second.first == it->second.second) {
            ++it;
            continue;
        }
        canvas.commands.entity(it->second.first).despawn();
        it = held->erase(it);
    }
    for (const auto& [actor, want] : wanted) {
        if (held->contains(actor)) continue;
        const auto tex = canvas.loader.load(vorn::data_dir() / "Effect" / "FormationMark.OZT", true);
        // The fighter is not entered in held, so the next run tries to load the picture again.
        if (!tex) return;
        const std::uint8_t k = want.first;
        eui::ImageNode img;
        img.image = tex->image;
        const float w = float(tex->width), h = float(tex->height);
        // The kind picks a cell, three to a row, each 0.33 of the picture wide and high. Kind 4 is
        // column 1, row 1; in a picture 256 wide it starts at 84.48.
        const float cx = float(k % 3) * 0.33f * w, cy = float(k / 3) * 0.33f * h;
        img.rect = eui::Rect{{cx, cy}, {cx + 0.33f * w, cy + 0.33f * h}};
        img.image_mode = eui::NodeImageMode::stretch();
        const Entity node = canvas.commands
                                .spawn(eui::Node::absolute(), std::move(img), engine::render::Visibility::Hidden,
                                       eui::Pickable::pass_through(), eui::GlobalZIndex{1}, Mark{})
                                .id();
        engine::log::info("siege_war: side mark {} over {}", k, actor);
        (*held)[actor] = {node, k};
    }
    place_marks(nodes, *held, wanted, eye_of(window, cams));
}

// Works like marks(), with one bar per stone that has a known level. The bar is a dark node with a
// red child whose width bar_fills() sets.
void stone_bars(Commands commands, Res<War> war, InView actors, Window window, Cams cams,
                std::optional<Res<hud::Display>> display, BarNodes nodes, Local<std::unordered_map<Entity, Entity>> held) {
    std::unordered_set<Entity> live;
    for (auto [e, n, vis, kids] : nodes) live.insert(e);
    std::erase_if(*held, [&](const auto& kv) { return !live.contains(kv.second); });
    std::unordered_map<Entity, std::pair<std::uint8_t, glm::vec3>> wanted;
    if (!war->builds.empty())
        for (auto [e, a, t] : actors) {
            if (a.kind != STONE_KIND || a.dead) continue;
            // Levels are keyed by the id without its top bit, as the Build packet stores them, and
            // must match the actor's id.
            const auto b = war->builds.find(a.id);
            if (b != war->builds.end() && b->second <= MAX_STONE_LEVEL) wanted[e] = {b->second, t.translation};
        }
    for (auto it = held->begin(); it != held->end();) {
        // Unlike a side mark, a bar survives a change of level, because the level reaches the
        // child through BarFill.
        if (wanted.contains(it->first)) {
            ++it;
            continue;
        }
        commands.entity(it->second).despawn();
        it = held->erase(it);
    }
    for (const auto& [actor, want] : wanted) {
        if (held->contains(actor)) continue;
        const Entity bar = commands
                               .spawn(eui::Node::absolute(), eui::BackgroundColor{Color::srgb(0, 0, 0, 0.6f)},
                                      engine::render::Visibility::Hidden, eui::Pickable::pass_through(), eui::GlobalZIndex{1},
                                      StoneBar{})
                               .id();
        eui::Node fill;
        fill.height = eui::Val::percent(100);
        // Starts empty; the width comes later from the BarFill put on this child.
        fill.width = eui::Val::percent(0);
        commands.spawn(fill, eui::BackgroundColor{Color::linear(1, 0, 0, 1)}, ChildOf{bar});
        (*held)[actor] = bar;
    }
    const std::optional<Eye> eye = eye_of(window, cams);
    float s = 1;
    // With several windows the last one sets the scale; without a Display resource a default one
    // is used.
    for (const engine::window::Window& w : window) s = hud::scale(w, display ? **display : hud::Display{}).scale;
    for (auto [e, n, vis, kids] : nodes) {
        for (const auto& [actor, bar] : *held) {
            if (bar != e) continue;
            // Cannot miss: the loops above removed the held stones that are not wanted and added
            // only wanted ones.
            const auto& want = wanted.at(actor);
            const auto at = eye ? eye->project(want.second + glm::vec3(0, 0, 250)) : std::nullopt;
            // The bar is 50 by 2 before scaling and centred sideways on a point 250 units above
            // the stone.
            place(n, vis, at ? std::optional(std::array{at->x - 25 * s, at->y, 50 * s, 2 * s}) : std::nullopt);
            if (kids)
                for (Entity child : *kids) commands.entity(child).insert(BarFill{float(want.first) / 5.0f});
        }
    }
}

void bar_fills(Query<Mut<eui::Node>, const BarFill, Changed<BarFill>> fills) {
    // The fraction is level / 5, so level 4 fills 80 percent. The comparison avoids a layout
    // change when the same BarFill was inserted again.
    for (auto [n, f] : fills)
        if (n.read().width != eui::Val::percent(f.fraction * 100)) n->width = eui::Val::percent(f.fraction * 100);
}

void foes(Res<War> war, std::optional<Res<world::Map>> map, std::optional<Res<effects::Buffs>> buffs, InView actors,
          std::optional<ResMut<combat::PkStates>> pk) {
    if (!pk) return;
    const std::uint8_t side = our_side(*war, buffs);
    // True marks a foe and false a cloaked one; fighters who are neither are left out.
    std::unordered_map<std::uint16_t, bool> next;
    // Outside a battle, off the castle map or without a side the table stays empty, which clears
    // what an earlier battle left in PkStates.
    if (war->running && side != 0 && on_castle(map))
        for (auto [e, a, t] : actors) {
            if (a.kind || !a.look || a.dead) continue;
            const std::uint8_t target = siege_target(side, buffs_of(buffs, a.id));
            if (target != 2) next[a.id] = target == 1;
        }
    // Equal tables end here, so the log line and the write happen only on a change.
    if (next == pk->read().sides) return;
    const auto foes_n = std::ranges::count(next, true, &std::pair<const std::uint16_t, bool>::second);
    engine::log::info("siege_war: {} foes, {} cloaked (our side {})", foes_n, next.size() - std::size_t(foes_n), side);
    (*pk)->sides = std::move(next);
}

void progress_box(ui::Canvas canvas, ResMut<War> war, std::optional<Res<engine::time::Time<>>> time,
                  Local<std::optional<std::pair<float, std::uint32_t>>> drawn) {
    const float now = time ? (*time)->elapsed_secs() : 0.0f;
    // The box ends by the clock: once start plus duration is reached, progress is dropped and the
    // branch below clears the drawing.
    if (war.read().progress && now >= war.read().progress->start + war.read().progress->duration) war->progress.reset();
    if (!war.read().progress) {
        // drawn tells whether something is still on the canvas, so the empty paint that wipes it
        // happens once and not in each frame.
        if (*drawn) {
            drawn->reset();
            (void)canvas.paint(BOX);
        }
        return;
    }
    const Progress& pr = *war.read().progress;
    // Time is cut into tenths of a second, and the box is repainted when the tenth or the start
    // time changes.
    const auto tick = std::uint32_t(std::max(0.0f, (now - pr.start) * 10));
    if (*drawn && (*drawn)->first == pr.start && (*drawn)->second == tick) return;
    *drawn = std::pair{pr.start, tick};
    ui::Paint p = canvas.paint(BOX);
    // Two lines fit the basic box and each further one adds 15 to its height: four lines give n =
    // 2, a back 137 high and a bottom piece at 197.
    const float n = float(pr.lines.size() > 2 ? pr.lines.size() - 2 : 0);
    (void)p.stretch("newui_msgbox_back.OZJ", {205, 102, 222, 107 + 15 * n}, 80);
    (void)p.stretch("newui_msgbox_top.OZT", {205, 100, 230, 67}, 81);
    for (std::size_t i = 0; float(i) < n; ++i) (void)p.stretch("newui_msgbox_middle.OZT", {205, 167 + 15 * float(i), 230, 15}, 81);
    (void)p.stretch("newui_msgbox_bottom.OZT", {205, 167 + 15 * n, 230, 50}, 81);
    for (std::size_t i = 0; i < pr.lines.size(); ++i) p.text(pr.lines[i], {205, 135 + 16 * float(i), 230}, ui::WHITE, ui::CENTRE, 82);
    (void)p.stretch("Progress_Back.OZJ", {240, 167 + 15 * n, 160, 18}, 82);
    // The lower bound of 0.1 prevents a division by zero for a duration of 0. Halfway through, the
    // bar is 75 of 150 wide.
    const float f = std::clamp((now - pr.start) / std::max(pr.duration, 0.1f), 0.0f, 1.0f);
    if (f > 0) (void)p.stretch("Progress.OZJ", {245, 172 + 15 * n, 150 * f, 8}, 83);
}

// Leaves the held tables of marks() and stone_bars() alone; they drop the removed nodes themselves
// on their next run.
void clear_overlays(ui::Canvas canvas, Query<Entity, With<Mark>> marks, Query<Entity, With<StoneBar>> bars) {
    for (Entity e : marks) canvas.commands.entity(e).despawn();
    for (Entity e : bars) canvas.commands.entity(e).despawn();
    (void)canvas.paint(BOX);
}

void peace_hidden(Res<War> war, Query<const actors::Actor, Mut<engine::render::Visibility>> actors) {
    const auto want = war->running ? engine::render::Visibility::Inherited : engine::render::Visibility::Hidden;
    for (auto [a, vis] : actors) {
        // Other actors are passed over, so their visibility stays with whoever sets it.
        if (!a.kind || std::ranges::find(BATTLE_MONSTERS, *a.kind) == BATTLE_MONSTERS.end()) continue;
        if (vis.read() != want) *vis = want;
    }
}

}  // namespace siege_war
