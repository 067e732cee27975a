// combat::cursor and combat::edge: the pointer's picture by what lies under it, loaded once per
// name (turned by 45 degrees for "#45" names, cut to the current frame for the animated
// sheets), and the outline around the hovered actor.
#include "combat/cursor.hpp"

#include <cmath>

#include "combat/rules.hpp"
#include "engine/log/log.hpp"
#include "vorn/files.hpp"

namespace combat {

using namespace engine::ecs;
namespace log = engine::log;
using engine::window::CursorImage;

namespace {

// The sine and cosine of 45 degrees, and also half the diagonal of a unit square, which is how
// turned45 finds how far a turned picture reaches from its centre.
constexpr float HALF_SQRT2 = 0.70710677f;

bool is_npc(const actors::Actor& a) { return !a.fighter && !a.look; }
bool animated_name(std::string_view n) { return n == "CursorTalk.ozt" || n == "CursorEye.ozt"; }

// The "#45" suffix is not part of the file name, so it is cut before loading. A missing or
// zero-sized picture gives nothing, and the caller caches that answer as well.
std::optional<CursorImage> load_cursor(const std::string& name) {
    const bool turn = name.ends_with("#45");
    const std::string file = turn ? name.substr(0, name.size() - 3) : name;
    auto t = vorn::load_texture(vorn::data_dir() / "Interface" / file);
    if (!t || t->width == 0 || t->height == 0) return std::nullopt;
    if (turn) return turned45(*t);
    return CursorImage{t->width, t->height, std::move(t->rgba), {2, 2}};
}

// Copies the 32 x 32 frame whose top-left corner is `at`. Pixels beyond the sheet's edge are
// skipped and stay transparent, so a sheet smaller than expected still gives a full-sized picture.
CursorImage crop(const CursorImage& sheet, glm::uvec2 at) {
    CursorImage out{32, 32, std::vector<std::uint8_t>(32 * 32 * 4, 0), sheet.hot_spot};
    for (std::uint32_t y = 0; y < 32; ++y)
        for (std::uint32_t x = 0; x < 32; ++x) {
            const std::uint32_t sx = at.x + x, sy = at.y + y;
            if (sx >= sheet.width || sy >= sheet.height) continue;
            for (int c = 0; c < 4; ++c) out.rgba[(y * 32 + x) * 4 + c] = sheet.rgba[(std::size_t(sy) * sheet.width + sx) * 4 + c];
        }
    return out;
}

}  // namespace

// [SECTION] Choosing

CursorPick choose_cursor(const CursorScene& s) {
    // The order of the tests is the priority: a forced picture beats everything, even the
    // interface, then actor, drop, seat and the held button. Over the interface, actors and drops
    // are ignored, but a seat still counts.
    if (s.forced) return {std::string(*s.forced), animated_name(*s.forced)};
    if (s.actor && !s.over_ui) {
        if (s.attack) return {"CursorAttack.ozt", false};
        // An actor without a kind compares unequal to 750 and gets the talk picture. Kind 750
        // falls through to the rules below, as does an actor that can be neither attacked nor
        // talked to.
        if (is_npc(*s.actor) && s.actor->kind != std::optional<std::uint16_t>(750)) return {"CursorTalk.ozt", true};
    }
    if (s.drop && !s.over_ui) return {"CursorGet.ozt", false};
    if (s.seat) return {std::string(*s.seat), false};
    if (s.left_held) return {s.over_ui ? "Cursor.ozt" : "CursorPush.ozt", false};
    return {"Cursor.ozt", false};
}

// Ten steps a second through a cycle of six that runs forward over four frames and back: 0.35 s is
// step 3, the frame at (32, 32), and 0.45 s is step 4, back at (0, 32). The range test sends a
// negative or NaN remainder to the first frame.
glm::uvec2 sheet_frame(float seconds) {
    static constexpr glm::uvec2 FRAMES[6] = {{0, 0}, {32, 0}, {0, 32}, {32, 32}, {0, 32}, {32, 0}};
    const double k = std::fmod(std::floor(double(seconds) * 10.0), 6.0);
    return FRAMES[k >= 0 && k < 6 ? std::size_t(k) : 0];
}

// Works backwards: each output pixel is turned back into the source and blended from its four
// neighbours there, so the result has no holes. The source's centre lands on m + d, where d is the
// shift that keeps the turned picture from going below zero. With a 24 x 24 source, s is 16.97, m
// is (5, 18) and d is (12, 0), which gives a 34 x 35 picture with its hot spot at (12, 0).
CursorImage turned45(const vorn::Texture& t) {
    const float w = float(t.width), h = float(t.height);
    const float s = std::max(w, h) * HALF_SQRT2;
    const glm::vec2 m(5.0f * w / 24.0f, 18.0f * w / 24.0f);
    const glm::vec2 d(std::max(std::ceil(s - m.x), 0.0f), std::max(std::ceil(s - m.y), 0.0f));
    const auto nw = std::uint32_t(std::min(std::ceil(s + m.x + d.x), 65535.0f));
    const auto nh = std::uint32_t(std::min(std::ceil(s + m.y + d.y), 65535.0f));
    CursorImage out{nw, nh, std::vector<std::uint8_t>(std::size_t(nw) * nh * 4, 0),
                    {std::uint32_t(std::min(d.x, 65535.0f)), std::uint32_t(std::min(d.y, 65535.0f))}};
    // Outside the source every channel reads 0, alpha included, so the turned edges fade out and
    // no index leaves the buffer.
    const auto px = [&](int x, int y, int c) -> float {
        if (x < 0 || y < 0 || x >= int(t.width) || y >= int(t.height)) return 0.0f;
        return t.rgba[(std::size_t(y) * t.width + std::size_t(x)) * 4 + std::size_t(c)];
    };
    for (std::uint32_t i = 0; i < nh; ++i)
        for (std::uint32_t j = 0; j < nw; ++j) {
            // Offsets are taken from pixel centres, hence the added half; the next line takes it
            // off again to return to pixel indices.
            const float u = float(j) + 0.5f - (m.x + d.x), v = float(i) + 0.5f - (m.y + d.y);
            const float sx = w / 2 + (u - v) * HALF_SQRT2 - 0.5f, sy = h / 2 + (u + v) * HALF_SQRT2 - 0.5f;
            const float x0 = std::floor(sx), y0 = std::floor(sy), fx = sx - x0, fy = sy - y0;
            float sum = 0, col[3] = {0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                const int x = int(x0) + (k & 1), y = int(y0) + (k >> 1);
                // Bit 0 of k picks the column and bit 1 the row. The weight includes the
                // neighbour's alpha, so the colour of transparent pixels does not bleed into the
                // edge.
                const float wt = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy) * px(x, y, 3) / 255.0f;
                sum += wt;
                for (int c = 0; c < 3; ++c) col[c] += wt * px(x, y, c);
            }
            std::uint8_t* o = &out.rgba[(std::size_t(i) * nw + j) * 4];
            // The colour is divided by the summed weight to undo the alpha factor. A sum of zero
            // means full transparency; the colour then stays 0 and the division is avoided.
            if (sum > 0)
                for (int c = 0; c < 3; ++c) o[c] = std::uint8_t(std::clamp(std::round(col[c] / sum), 0.0f, 255.0f));
            o[3] = std::uint8_t(std::clamp(std::round(sum * 255.0f), 0.0f, 255.0f));
        }
    return out;
}

// [SECTION] Systems

void cursor(CursorIn in, Res<world::Map> map, Res<Hovered> hovered, Query<const actors::Actor> actors,
            Query<const player::Player, Without<actors::Actor>> hero, Query<Mut<engine::window::Window>, With<engine::window::PrimaryWindow>> window,
            Local<CursorState> state) {
    CursorScene s;
    if (in.forced && (*in.forced)->file) s.forced = *(*in.forced)->file;
    s.over_ui = in.over_ui && (*in.over_ui)->over;
    s.drop = in.drop && (*in.drop)->at.has_value();
    if (in.seat && (*in.seat)->hovered) s.seat = (*in.seat)->hovered->second;
    s.left_held = in.buttons && (*in.buttons)->pressed(engine::input::MouseButton::Left);
    if (hovered->actor) s.actor = actors.try_get(*hovered->actor);
    if (s.actor) {
        const player::Player* me = hero.try_single();
        const bool ctrl = in.keys && (*in.keys)->any_pressed({engine::input::KeyCode::ControlLeft, engine::input::KeyCode::ControlRight});
        static const PkStates none;
        // The attack picture uses the same attackable rule as the fight loop, with Ctrl held or
        // not, so the pointer agrees with what a click can do. Without a hero it stays false.
        s.attack = me && !safe_tile(*map, me->tile) && attackable(*s.actor, ctrl, in.pk ? **in.pk : none, *map, me->tile);
    }
    const CursorPick pick = choose_cursor(s);
    const std::optional<std::uint16_t> player = s.actor && s.actor->look ? std::optional(s.actor->id) : std::nullopt;
    // Logs only when the picture or the player under the pointer changes, not on each frame.
    if (!state->logged || state->logged->first != pick.name || state->logged->second != player) {
        log::debug("combat: cursor {}{}", pick.name, player ? fmt::format(" over {} ({})", *player, s.actor->name) : "");
        state->logged = std::pair{pick.name, player};
    }
    const std::optional<glm::uvec2> frame =
        pick.animated ? std::optional(sheet_frame(in.time ? (*in.time)->elapsed_secs() : 0.0f)) : std::nullopt;
    // The window is written only when the name or the frame differs from what is shown; a still
    // picture has no frame and is set once.
    if (state->set && state->set->first == pick.name && state->set->second == frame) return;
    auto it = state->cache.find(pick.name);
    // A failed load is cached too, so the file is tried once. The return below then leaves the
    // previous picture on the window.
    if (it == state->cache.end()) it = state->cache.emplace(pick.name, load_cursor(pick.name)).first;
    if (!it->second) return;
    auto w = window.try_single();
    if (!w) return;
    (*w)->cursor_image = frame ? crop(*it->second, *frame) : *it->second;
    // Recorded only after the window was written, so a frame without a primary window is tried
    // again.
    state->set = std::pair{pick.name, frame};
}

void edge(Commands commands, Res<Hovered> hovered, std::optional<Res<wiki::Lookup>> lookup,
          std::optional<assets::Loader> loader, Query<const actors::Actor, const assets::Animated, const engine::render::Transform> actors,
          Query<const assets::Edge> edges, Local<EdgeState> state) {
    const bool armed = lookup && (*lookup)->armed;
    // Work is done only when the hovered actor or the look-up state changes; `first` lets the
    // initial run through.
    if (!state->first && state->on == hovered->actor && state->armed == armed) return;
    state->first = false;
    if (state->on)
        if (const assets::Edge* old = edges.try_get(*state->on)) {
            // The shells are entities of their own, so they are despawned before the component
            // that lists them is removed.
            for (const assets::EdgeShell& s : old->shells) commands.entity(s.entity).despawn();
            commands.entity(*state->on).remove<assets::Edge>();
        }
    state->on = hovered->actor;
    state->armed = armed;
    if (!hovered->actor || !loader) return;
    auto got = actors.try_get(*hovered->actor);
    if (!got) return;
    const auto& [a, anim, t] = *got;
    // The outline kinds are 0 for fighters and players, 1 for NPCs, and 2 for any actor while the
    // look-up is armed.
    std::uint8_t kind = is_npc(a) ? 1 : 0;
    if (armed) {
        kind = 2;
        log::info("combat: hover edge gold (look-up) on {}", a.id);
    }
    commands.entity(*hovered->actor).insert(assets::Edge{loader->edge(commands, *hovered->actor, anim, kind, t.scale.x)});
}

}  // namespace combat
