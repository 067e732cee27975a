// Small scripted actions, each once at its time: say a chat line (VORN_SAY), talk to an NPC
// (VORN_TALK), move inventory items (VORN_MOVE), grant free points (VORN_POINTS) and glide
// the hero over a local map (VORN_GLIDE). They act through the game's own requests.
#include <cmath>

#include "dev/script.hpp"
#include "dev/systems.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"

namespace dev {

using namespace engine::ecs;
using engine::time::now_of;

namespace {

// An empty hero name counts as not being in the world yet.
bool in_world(const std::optional<Res<hud::Stats>>& stats) { return stats && !(*stats)->name.empty(); }

// Empty pieces are kept: "a;;b" gives "a", "" and "b", and an empty text gives one empty piece.
// When no separator is left, min turns npos into the end of the text, and from then passes the
// size and ends the loop.
std::vector<std::string_view> split(std::string_view s, char at) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    while (from <= s.size()) {
        const std::size_t end = std::min(s.find(at, from), s.size());
        out.push_back(s.substr(from, end - from));
        from = end + 1;
    }
    return out;
}

// When both are scripted, talking waits until 7 s so that the chat line, due after 5 s, goes
// first.
constexpr float SAY_AFTER = 5.0f, TALK_AFTER_SAY = 7.0f;
constexpr float FIRST_MOVE = 6.0f, MOVE_GAP = 3.0f;

}  // namespace

// [SECTION] Parsing

std::vector<std::pair<std::uint8_t, std::uint8_t>> move_list(std::string_view text) {
    std::vector<std::pair<std::uint8_t, std::uint8_t>> out;
    for (std::string_view piece : split(text, ';')) {
        const auto parts = split(piece, ',');
        // Skips anything that is not a pair, including the empty piece after a trailing semicolon:
        // "12,0;13;" yields only (12, 0).
        if (parts.size() != 2) continue;
        // The limit of 255 is what makes the narrowing to eight bits below lossless.
        auto from = whole(parts[0], 255), to = whole(parts[1], 255);
        if (from && to) out.emplace_back(std::uint8_t(*from), std::uint8_t(*to));
    }
    return out;
}

std::vector<GlidePoint> glide_points(std::string_view text, std::uint16_t map) {
    std::vector<GlidePoint> out;
    for (const std::string& piece : steps(text)) {
        // A piece may carry a pause after a plus sign: "130,120+2" is tile (130,120) with a stop
        // of 2 s. Without a plus, npos makes substr take the whole piece. Because the first plus
        // splits, a coordinate cannot be written with one.
        const std::size_t plus = piece.find('+');
        // goto_in also refuses a piece whose "map:" prefix names another map, so one text can hold
        // routes for several maps.
        auto tile = goto_in(std::string_view(piece).substr(0, plus), map);
        if (!tile) continue;
        float pause = 0;
        if (plus != std::string::npos) pause = float(decimal(std::string_view(piece).substr(plus + 1)).value_or(0.0));
        // Adding a half aims at the middle of the tile and not its corner.
        out.push_back({glm::vec2(tile->x + 0.5f, tile->y + 0.5f), pause});
    }
    return out;
}

// [SECTION] Systems

void say(std::optional<Res<engine::time::Time<>>> time, std::optional<Res<hud::Stats>> stats,
         MessageWriter<chat::Said> said, Local<Once> once) {
    if (!once->load("VORN_SAY") || once->done) return;
    if (now_of(time) <= SAY_AFTER || !in_world(stats)) return;
    once->done = true;
    said.write(chat::Said{*once->text, std::nullopt});
}

// The text is a time and an amount: "10 500" sets the free points to 500 once 10 s have passed.
// The amount replaces the current value. A text that does not parse never sets done, so it is
// looked at again on each run without effect.
void points(std::optional<Res<engine::time::Time<>>> time, std::optional<ResMut<hud::Stats>> stats, Local<Once> once) {
    if (!once->load("VORN_POINTS") || once->done || !stats || (*stats)->name.empty()) return;
    const std::string& v = *once->text;
    const std::size_t space = v.find(' ');
    if (space == std::string::npos) return;
    auto at = decimal(std::string_view(v).substr(0, space));
    auto n = whole(std::string_view(v).substr(space + 1), 0xFFFF);
    if (!at || !n || now_of(time) < *at) return;
    once->done = true;
    (*stats)->points = std::uint16_t(*n);
    engine::log::info("dev: VORN_POINTS gives {} free points", *n);
}

// Waits for a quiet moment, then sets the hero's talk to the first actor with a listed name, or
// walks to the VORN_GOTO tile while none is there. It runs again until done, so a talk that came
// to nothing is tried anew.
void talk(TalkIn in, Query<Mut<player::Player>> heroes, Local<Once> once) {
    if (!once->load("VORN_TALK") || once->done) return;
    const std::vector<std::string_view> names = split(*once->text, '|');
    const bool npc_open = in.windows && (*in.windows)->npc.has_value();
    // With a single name, an open NPC window proves the talk worked. With several names split by
    // '|' the script goes on, and an open window only makes it wait further down.
    if (names.size() == 1 && npc_open) {
        once->done = true;
        return;
    }
    const float t = now_of(in.time);
    if (auto at = var("VORN_TALK_AT"))
        if (auto when = decimal(*at); when && t < *when) return;
    if (npc_open) return;
    if (var("VORN_SAY") && t < TALK_AFTER_SAY) return;
    // Nothing is started while the connection is moving between zones.
    if (in.server && (*in.server)->line && (*in.server)->line->zone_moving()) return;
    for (auto hero : heroes) {
        if (hero.read().talk) return;
        for (const actors::Actor& a : in.actors)
            for (std::string_view n : names)
                if (a.name == n) {
                    engine::log::info("dev: talking to {} at [{}, {}]", *once->text, a.tile.x, a.tile.y);
                    hero->talk = a.id;
                    // For kinds 205 to 209 the request itself ends the script, without waiting for
                    // a window.
                    if (a.kind && *a.kind >= 205 && *a.kind <= 209) once->done = true;
                    return;
                }
        // A walk under way is left to finish; a new path is only set for a standing hero.
        if (!hero.read().path.empty() || !in.map) return;
        if (auto tile = goto_for((*in.map)->number)) hero->path = hero.read().path_to(**in.map, tile->x, tile->y);
    }
}

void moves(std::optional<Res<engine::time::Time<>>> time, std::optional<ResMut<inventory::Inventory>> inventory,
           std::optional<Res<online::Server>> server, Local<Moves> state) {
    if (!state->read) {
        state->read = true;
        if (auto v = var("VORN_MOVE")) state->list = move_list(*v);
    }
    if (state->next >= state->list.size()) return;
    const float t = now_of(time);
    // Move number n, counted from 0, is due at 6 + 3n seconds, so the third goes at 12 s. If
    // several are overdue, each run still sends just one.
    if (t < FIRST_MOVE || std::floor((t - FIRST_MOVE) / MOVE_GAP) < float(state->next)) return;
    // The counter advances before the move is sent, so a move is tried once, whatever becomes of
    // it.
    auto [from, to] = state->list[state->next++];
    // Target 0 asks for a free slot that fits the item. It stays 0 when the source slot is empty
    // or nothing is free.
    if (to == 0 && inventory)
        if (auto it = (*inventory)->items.find(from); it != (*inventory)->items.end())
            to = (*inventory)->free_slot(it->second, std::nullopt).value_or(0);
    engine::log::info("moving {} -> {}", from, to);
    if (server && (*server)->line) (*server)->line->move_item(0, from, 0, to);
    if (inventory) (*inventory)->pending.push_back(from);
}

void glide(std::optional<Res<engine::time::Time<>>> time, std::optional<Res<LocalMap>> local,
           std::optional<Res<world::Map>> map, Query<Mut<player::Player>, Mut<engine::render::Transform>> hero,
           Local<Glide> state) {
    if (!local || !map) return;
    // Read only after the map exists, because the points are filtered by its number. They are not
    // read again, so the route belongs to the map present at that moment.
    if (!state->read) {
        state->read = true;
        if (auto v = var("VORN_GLIDE")) state->points = glide_points(*v, (*map)->number);
        if (auto s = var("VORN_GLIDE_SPEED")) state->speed = float(decimal(*s).value_or(5.0));
    }
    if (state->points.empty()) return;
    if (!state->at) {
        state->at = GlideAt{0, state->points[0].tile, state->points[0].pause};
        engine::log::info("dev: glide from ({:.0f},{:.0f}) over {} points at {} tiles/s", state->at->position.x,
                          state->at->position.y, state->points.size(), state->speed);
    }
    float dt = time ? (*time)->delta_secs() : 0.0f;
    // Caps a long frame at 0.2 s, so at 5 tiles a second the hero moves at most one tile per run.
    // A time step that is not finite is taken as the same 0.2 s.
    dt = std::isfinite(dt) ? std::min(dt, 0.2f) : 0.2f;
    GlideAt& at = *state->at;
    // A pause uses up the whole frame; time left over when it ends is not turned into movement.
    if (at.pause > 0) {
        at.pause -= dt;
    } else if (at.index + 1 < state->points.size()) {
        const GlidePoint& next = state->points[at.index + 1];
        const float step = dt * state->speed, d = glm::length(next.tile - at.position);
        // Landing exactly on the point avoids overshooting it. It also covers two equal points in
        // a row, where d is 0 and the division below must not be reached.
        if (step >= d) {
            at = {at.index + 1, next.tile, next.pause};
            engine::log::info("dev: glide reached ({:.0f},{:.0f}) t={:.1f}", next.tile.x, next.tile.y, now_of(time));
        } else {
            at.position += (next.tile - at.position) / d * step;
        }
    }
    // Runs even during pauses and after the last point, which holds the hero in place. Clearing
    // the path keeps a walk from pulling against the glide. A tile is 100 units wide, and the
    // height is taken from the terrain under the new position.
    for (auto [p, t] : hero) {
        p->tile = {std::int32_t(std::floor(at.position.x)), std::int32_t(std::floor(at.position.y))};
        p->path.clear();
        const float x = at.position.x * 100, y = at.position.y * 100;
        t->translation = glm::vec3(x, y, (*map)->terrain.height_at(x, y));
    }
}

// The variable is looked up on the first call only; later calls just tell whether it was set.
bool Once::load(const char* name) {
    if (!read) {
        read = true;
        text = var(name);
    }
    return text.has_value();
}

}  // namespace dev
