// Murderers' name colours and ground light, the gilded look and the crown picture.
#include "gold_look/gold_look.hpp"

#include <algorithm>
#include <string_view>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "net/ids.hpp"
#include "vocab/actors/actor.hpp"
#include "assets/animated.hpp"
#include "combat/pk.hpp"
#include "vocab/effects/effects.hpp"
#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "engine/asset/assets.hpp"
#include "engine/log/log.hpp"
#include "engine/render/image.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/player/player.hpp"

namespace gold_look {

namespace log = engine::log;
using namespace engine::ecs;

namespace {

// Each row must be CROWN_W characters long, because crown_pixels indexes it by x, while the assert
// below counts only the rows. '#' becomes bright gold, '+' the darker band at the foot, and '.' is
// left transparent.
constexpr std::string_view CROWN_ROWS[] = {"#...#...#", "#..###..#", "##.###.##", "#########", "#########", "+++++++++"};
static_assert(std::size(CROWN_ROWS) == CROWN_H);

// Used where the hero's figure has no Actor to take an id from: the buff lookup in gild and the
// log lines in murderer_light.
constexpr std::uint16_t HERO = net::HERO_ID;

// Without the Hero resource the level is 3, below both MURDERER and LIT, so the hero gets neither
// a name colour nor a light.
std::uint8_t hero_level(const std::optional<Res<windows::Hero>>& hero) { return hero ? (*hero)->pk : 3; }


bool set_val(engine::ui::Val& v, float px) {
    const engine::ui::Val next = engine::ui::Val::px(px);
    if (v == next) return false;
    v = next;
    return true;
}

}  // namespace

std::array<std::uint8_t, CROWN_W * CROWN_H * 4> crown_pixels() {
    // Zero-filled, so a '.' cell needs no branch: its alpha stays 0.
    std::array<std::uint8_t, CROWN_W * CROWN_H * 4> px{};
    for (std::uint32_t y = 0; y < CROWN_H; ++y)
        for (std::uint32_t x = 0; x < CROWN_W; ++x) {
            // Row-major, four bytes a pixel: x 2, y 1 starts at byte (1 * 9 + 2) * 4 = 44.
            std::uint8_t* p = &px[(y * CROWN_W + x) * 4];
            const char c = CROWN_ROWS[y][x];
            if (c == '#') p[0] = 255, p[1] = 204, p[2] = 26, p[3] = 255;
            else if (c == '+') p[0] = 190, p[1] = 130, p[2] = 0, p[3] = 255;
        }
    return px;
}

engine::render::Image crown_image() {
    const auto px = crown_pixels();
    // The array type ties the buffer's length to the two dimensions passed here; the result is
    // dereferenced on that footing.
    return *engine::render::Image::from_rgba(CROWN_W, CROWN_H, px, engine::render::Sampler::nearest_clamp());
}

void murderers_of(std::uint8_t hero_level, std::string_view hero_name,
                  std::span<const std::pair<std::uint16_t, std::string_view>> players, const combat::PkStates& pk,
                  std::vector<NamedColor>& out) {
    out.clear();
    // The hero goes in first, so a player of the same name sorts after it and wins the duplicate.
    if (hero_level >= MURDERER) out.emplace_back(hero_name, windows::pk_color(hero_level));
    for (const auto& [id, name] : players)
        if (auto level = pk.try_get(id); level && *level >= MURDERER) out.emplace_back(name, windows::pk_color(*level));
    // Stability keeps equal names in insertion order, which the last-wins pass below depends on.
    // The order by name also lets name_colors compare the result directly with its map.
    std::ranges::stable_sort(out, {}, &NamedColor::first);
    // Of a run of one name the last counts: keep it in the run's first place.
    auto keep = out.begin();
    // Compacts in place: A(4), A(6), B(5) becomes A(6), B(5). `keep` never overtakes `it`, and the
    // end of the run is found before anything is overwritten.
    for (auto it = out.begin(); it != out.end(); ++keep) {
        auto end = std::find_if(it, out.end(), [&](const NamedColor& n) { return n.first != it->first; });
        *keep = *(end - 1);
        it = end;
    }
    out.erase(keep, out.end());
}

void size_crowns(std::optional<Single<const engine::window::Window, With<engine::window::PrimaryWindow>>> window,
                 Query<Mut<engine::ui::Node>, With<CrownIcon>> icons, std::optional<Res<hud::Display>> display) {
    if (!window) return;
    // A missing Display is replaced by a default one, so the crowns still get a scale.
    const float s = hud::scale(**window, display ? **display : hud::Display{}).scale;
    for (auto node : icons) {
        // The lengths are changed on a copy that is assigned back only if one differs, so a frame
        // with an unchanged scale writes no node.
        engine::ui::Node n = node.read();
        // The crown keeps its 9 by 6 shape: at scale 2 it is 18 by 12 with 4 on either side. `|=`
        // evaluates every set_val call, where `||` would skip the later ones.
        bool changed = set_val(n.width, 9 * s);
        changed |= set_val(n.height, 6 * s);
        changed |= set_val(n.margin.left, 2 * s);
        changed |= set_val(n.margin.right, 2 * s);
        if (changed) *node = n;
    }
}

void name_colors(std::optional<Res<combat::PkStates>> pk, std::optional<Res<windows::Hero>> hero,
                 std::optional<Res<hud::Stats>> stats, Query<const actors::Actor> actors, ResMut<NameColors> colors,
                 Local<Murderers> murderers) {
    // Static because it is bound by reference in place of a missing PkStates resource;
    // murderers_of then needs no null case.
    static const combat::PkStates none;
    auto& [players, named] = *murderers;
    players.clear();
    // Actors without a look are passed over, the same test by which murderer_light skips monsters.
    for (const actors::Actor& a : actors)
        if (a.look) players.emplace_back(a.id, a.name);
    murderers_of(hero_level(hero), stats ? std::string_view((*stats)->name) : std::string_view{}, players,
                 pk ? pk->get() : none, named);
    players.clear();
    const auto& now = colors.read().by_name;
    // Both sides are sorted by name, so a pairwise comparison is enough. The sizes are compared
    // first because this form of std::equal would otherwise read past the end of a shorter map.
    const bool same = named.size() == now.size() &&
                      std::equal(named.begin(), named.end(), now.begin(),
                                 [](const auto& x, const auto& y) { return x.first == y.first && x.second == y.second; });
    if (!same) {
        // The map is rebuilt whole, so names no longer in the murderer list drop out. Its keys are
        // owned strings, which may outlive the actors that the views in `named` point into.
        NameColors fresh;
        std::vector<std::string_view> names;
        for (const auto& [name, c] : named) {
            fresh.by_name.emplace(name, c);
            names.push_back(name);
        }
        log::info("gold_look: name colours for {}", names);
        *colors = std::move(fresh);
    }
    // Drops the views before the actors can change but keeps the vector's capacity for the next
    // frame.
    named.clear();
}

void murderer_light(Commands commands, std::optional<Res<combat::PkStates>> pk, std::optional<Res<windows::Hero>> hero,
                    Query<Entity, Opt<const actors::Actor>, Has<MurdererLit>, Has<player::Player>, With<assets::Animated>> figures) {
    // Commands are issued only when the wanted state and the MurdererLit marker disagree. A level
    // going 5, 6, 7, 5 inserts once at 6, does nothing at 7 and removes once at the second 5.
    for (auto [e, actor, lit_now, is_hero] : figures) {
        std::uint16_t id = 0;
        std::uint8_t level = 3;
        if (actor) {
            if (!actor->look) continue;  // monsters are never murderers
            id = actor->id;
            // An id without a PK state counts as 3, which also puts out a light left from an
            // earlier state.
            level = pk ? (*pk)->try_get(id).value_or(3) : 3;
        } else if (is_hero) {
            id = HERO;
            level = hero_level(hero);
        } else {
            continue;
        }
        // Levels 4 and 5 colour the name but leave the ground unlit.
        const bool lit = level >= LIT;
        if (lit && !lit_now) {
            commands.entity(e).insert(MurdererLit{}).insert(assets::GroundLight{{1.0f, 0.1f, 0.1f}});
            log::info("gold_look: {} {} (PK state {})", id, "lit red as a murderer", level);
        } else if (!lit && lit_now) {
            // The marker and the light go together; a marker left behind would keep the light from
            // being inserted again.
            commands.entity(e).remove<MurdererLit>().remove<assets::GroundLight>();
            log::info("gold_look: {} {} (PK state {})", id, "no longer lit as a murderer", level);
        }
    }
}

void gild(Commands commands, std::optional<Res<effects::Buffs>> buffs,
          Query<Entity, Opt<const actors::Actor>, Has<Gilded>, Has<player::Player>> figures) {
    for (auto [e, actor, gilded_now, is_hero] : figures) {
        if (!actor && !is_hero) continue;
        const std::uint16_t id = actor ? actor->id : HERO;
        // With no Buffs resource this is false, so figures still gilded lose the look.
        const bool gilded = buffs && (*buffs)->has(id, GOLD_BUFF);
        if (gilded && !gilded_now) {
            commands.entity(e).insert(Gilded{});
            log::debug("gold_look: {} Gold Member look {}", id, "on (motes about its feet)");
        } else if (!gilded && gilded_now) {
            commands.entity(e).remove<Gilded>();
            log::info("gold_look: {} Gold Member look {}", id, "off");
        }
    }
}

}  // namespace gold_look
