// Picking drops up: Space asks for the lowest-id drop within three tiles without walking
// (drops::space); a click on the hovered drop gives the hero a pick-up order, walked to until
// within reach (drops::pick_up). Both ask through drops::ask, which checks the bag first.
#include "drops/systems.hpp"
#include "engine/log/log.hpp"
#include "vocab/hud/screen.hpp"

namespace drops {

using namespace engine::ecs;
namespace log = engine::log;

namespace {

glm::vec2 hero_at(const engine::render::Transform& t) { return {t.translation.x, t.translation.y}; }
// Tiles are 100 units wide, so tile 10 has its centre at 1050, the same rule that gives Drop::pos.
glm::vec2 centre(glm::ivec2 tile) { return {(tile.x + 0.5f) * 100.0f, (tile.y + 0.5f) * 100.0f}; }

}  // namespace

// Money and items that did not decode carry no `item`, so they skip the bag test and are asked for
// at once. Each call ends in either a request with its message or a hop, not both.
void ask(const Drop& drop, const inventory::Inventory* bag, net::Net& net, MessageWriter<hud::PickupAsked>& asked,
         MessageWriter<Hop>& hops) {
    // Without a known bag the server decides.
    if (!drop.item || !bag || bag->free_slot(*drop.item, std::nullopt)) {
        asked.write(hud::PickupAsked{drop.id});
        net.pickup(drop.id);
    } else {
        // Nothing goes to the server here. The drops::hop system stands earlier in the Update
        // chain, so it answers on a later run.
        hops.write(Hop{drop.id});
    }
}

bool busy(const assets::Animated& a) {
    if (a.looping) return false;
    const bool attack = (a.action >= 38 && a.action <= 156) || a.action == 230;
    // A one-shot attack resting on its last frame no longer counts as busy, so clicks on drops are
    // taken again.
    return attack && a.frame < a.last_frame();
}

namespace {

// An NPC, trade, mix or market dialog holds Space.
bool dialog_open(const windows::Open& open) {
    if (open.npc || open.mixing) return true;
    // Without an open shop the name is empty and matches none of the three below.
    const std::string_view name = open.shop ? std::string_view(open.shop->name) : std::string_view();
    return name == "trade" || name == "chaos" || name == "market";
}

}  // namespace

void space(SpaceIn in, Res<world::Map> map, Res<online::Server> server, Labels labels, HeroQuery hero,
           MessageWriter<hud::PickupAsked> asked, MessageWriter<Hop> hops,
           std::optional<Res<engine::app::State<login::Screen>>> screen) {
    (void)map;
    auto h = hero.try_single();
    // The key is tested before the other conditions, so their debug lines appear once per press
    // and not every frame.
    if (!in.keys || !(*in.keys)->just_pressed(engine::input::KeyCode::Space)) return;
    if (screen && (*screen)->current != login::Screen::Playing) return log::debug("drops: Space, not in the world");
    if (!h || !server->line) return log::debug("drops: Space, no hero or no line");
    if (in.typing && ((*in.typing)->chat || (*in.typing)->field)) return log::debug("drops: Space, a text field has the keyboard");
    if (in.open && dialog_open(**in.open)) return log::debug("drops: Space, a dialog is open");
    if (in.window) {
        const engine::window::Window& w = **in.window;
        if (auto at = w.cursor_position()) {
            const hud::Transform bar = hud::bar_scale(w, in.display ? **in.display : hud::Display{});
            // Brings the pointer's height into the bar's own units. With the bar at y 100 and
            // scale 1.5, a pointer at 750 gives 433.3 and Space is ignored; x is not looked at.
            if ((at->y - bar.y) / bar.scale >= 429.0f) return log::debug("drops: Space, the pointer rests on the main bar");
        }
    }
    auto& [p, t, anim] = *h;
    std::vector<std::pair<std::uint16_t, glm::vec2>> near;
    for (auto [e, d] : labels) near.emplace_back(d.id, centre(d.tile));
    const player::Tile from = p.read().tile;
    // Distances run from the hero's exact place to the centres of the tiles, not from tile to
    // tile.
    const auto id = nearest(hero_at(t), near);
    if (!id) {
        log::info("drops: Space, nothing within 3 tiles of ({}, {}) ({} lying in view)", from.x, from.y, near.size());
        return;
    }
    // nearest gives back only an id, so the labels are gone through again for the drop itself,
    // whose item ask needs.
    for (auto [e, d] : labels)
        if (d.id == *id) {
            log::info("drops: pick up {} at ({}, {}) (Space, from ({}, {}))", d.id, d.tile.x, d.tile.y, from.x, from.y);
            ask(d, in.bag ? &**in.bag : nullptr, *server->line, asked, hops);
            return;
        }
}

void pick_up(std::optional<Res<Buttons>> buttons, Res<HoveredDrop> hovered, Res<world::Map> map,
             Res<online::Server> server, std::optional<Res<inventory::Inventory>> bag, Labels labels, HeroQuery hero,
             MessageWriter<hud::PickupAsked> asked, MessageWriter<Hop> hops) {
    auto h = hero.try_single();
    // An order already given is not cleared here; it goes on once the hero and the line are there
    // again.
    if (!h || !server->line) return;
    auto& [p, t, anim] = *h;
    // A click during an unfinished attack is ignored, not kept for later. A hero without an
    // animation is never busy.
    if (buttons && (*buttons)->just_pressed(engine::input::MouseButton::Left) && !(anim && busy(*anim)) && hovered->at) {
        p->pick = std::pair{hovered->at->id, player::Tile{hovered->at->tile.x, hovered->at->tile.y}};
        // The pick-up takes the place of an attack order, so the hero does not follow both.
        p->attack.reset();
    }
    // The rest runs on each frame while the order stands, so one click is enough for the whole
    // walk.
    if (!p.read().pick) return;
    const auto [id, tile] = *p.read().pick;
    const player::Tile from = p.read().tile;
    const glm::vec2 d = centre({tile.x, tile.y}) - hero_at(t);
    // Reach is 150 units to the tile's centre, inclusive: from the centre of a diagonal neighbour
    // it is about 141 and close enough, two tiles straight away is 200 and not.
    if (double(d.x) * d.x + double(d.y) * d.y <= 150.0 * 150.0) {
        log::info("drops: pick up {} at ({}, {}) (click, from ({}, {}))", id, tile.x, tile.y, from.x, from.y);
        bool found = false;
        for (auto [e, drop] : labels)
            if (drop.id == id) {
                ask(drop, bag ? &**bag : nullptr, *server->line, asked, hops);
                found = true;
                break;
            }
        // Gone while the hero walked: the server answers with a refusal.
        if (!found) {
            asked.write(hud::PickupAsked{id});
            server->line->pickup(id);
        }
        // The order ends with the request whatever the answer will be; left standing, it would ask
        // again every frame.
        p->pick.reset();
        return;
    }
    // Already on the way there, so no new path is sought. If the path runs out early or the goal
    // was changed elsewhere, the search below runs again.
    if (p.read().goal == tile && !p.read().path.empty()) return;
    std::deque<player::Tile> path = p.read().path_to(*map, tile.x, tile.y);
    // Dropping the order here keeps an unreachable drop from starting a new search every frame.
    if (path.empty()) {
        log::info("drops: no way to {} at ({}, {})", id, tile.x, tile.y);
        p->pick.reset();
        return;
    }
    // Path and goal are set together, as the test above needs both to know this walk on the next
    // frame.
    p->path = std::move(path);
    p->goal = tile;
}

}  // namespace drops
