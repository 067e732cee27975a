// voveved_intro::run: the opening scene of the fortress battle. While the event is in state 2 on
// map 34 it waits 5 s, then holds the hero, flies the camera over the field and plays the
// script, feeding made-up server frames into the client's event stream so the actors summon,
// walk and remove the staged monsters as they would real ones. Runs after the hero's control so
// its camera wins. Staged monsters never take an id a real object in view holds, and the vanish
// frame never names one a real object has taken since.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include <glm/geometric.hpp>

#include "engine/log/log.hpp"
#include "net/parse.hpp"
#include "vorn/terrain.hpp"
#include "voveved_intro/intro.hpp"

namespace voveved_intro {

using namespace engine::ecs;
using engine::render::Transform;
namespace log = engine::log;

namespace {

constexpr std::string_view SPAWN_SOUND = "Sound/w35/spawn_single.wav";
constexpr std::size_t MOST_IDS = 255;  // the vanish frame's count is one byte

glm::vec3 ground_centre(const world::Map* map, std::uint8_t x, std::uint8_t y) {
    const glm::vec3 c = player::tile_centre(x, y, 0);
    return {c.x, c.y, map ? map->terrain.height_at(c.x, c.y) : 0.0f};
}

void vanish(Intro& in, MessageWriter<online::NetEvent>& events, const actors::Actors* in_view) {
    const std::vector<std::uint16_t> ids = own_ids(in.staged, in_view);
    if (ids.size() < in.staged.size())
        log::warn("voveved: intro leaves {} ids alone that real objects hold now", in.staged.size() - ids.size());
    if (!ids.empty()) packet(events, gone(ids));
    in.staged.clear();
}

// The world and the frame's writers the steps use.
struct Frame {
    Intro& in;
    const world::Map* map;
    float dt;
    MessageWriter<online::NetEvent>& events;
    MessageWriter<audio::SfxAt>& sounds;
    MessageWriter<effects::TankerShot>& shots;
    const actors::Actors* in_view;
    Monsters& monsters;
};

// Each step's frame: true when the step is complete, false when it goes on next frame.
struct Play {
    Frame& f;

    bool operator()(const Camera& c) const {
        const glm::vec3 target = ground_centre(f.map, c.x, c.y);
        const float m = c.speed * 25 * f.dt;
        const glm::vec3 to = target - f.in.focus;
        const float d = glm::length(to);
        if (d > m) {
            f.in.focus += to / d * m;
            return false;
        }
        f.in.focus = target;
        return true;
    }
    bool operator()(const Summon& s) const {
        const std::uint16_t id = next_id(f.in.staged, f.in_view);
        f.in.staged.push_back({id, s.x, s.y});
        packet(f.events, summon_frame(id, s.kind, s.x, s.y));
        if (s.sound) f.sounds.write(audio::SfxAt{std::string(SPAWN_SOUND), ground_centre(f.map, s.x, s.y)});
        return true;
    }
    bool operator()(const Wait& w) const {
        f.in.step_time += f.dt;
        return f.in.step_time >= w.secs;
    }
    bool operator()(const Walk& w) const {
        if (f.in.step_time == 0) {
            std::int32_t longest = 0;
            for (const Move& m : w.moves) {
                if (m.staged >= f.in.staged.size()) continue;
                Staged& s = f.in.staged[m.staged];
                packet(f.events, walk_frame(s.id, s.x, s.y, m.x, m.y));
                longest = std::max({longest, std::abs(m.x - s.x), std::abs(m.y - s.y)});
                s.x = m.x, s.y = m.y;
            }
            f.in.walk_time = float(longest) / 3;
        }
        f.in.step_time += f.dt;
        return f.in.step_time >= std::max(f.in.walk_time, f.dt);
    }
    bool operator()(const Act& a) const {
        if (a.staged >= f.in.staged.size()) return true;
        const Staged& s = f.in.staged[a.staged];
        const auto e = f.in_view ? f.in_view->try_get(s.id) : std::nullopt;
        auto got = e ? f.monsters.try_get(*e) : std::nullopt;
        if (!got) return true;  // not spawned yet
        auto& [actor, anim] = *got;
        assets::Animated& m = *anim;
        m.previous = assets::ActionFrame{m.action, m.frame};
        m.action = a.action;
        m.frame = 0;
        m.looping = false;
        m.speed = actor.attack.speed > 0 ? actor.attack.speed : m.speed;
        if (a.shot) f.shots.write(effects::TankerShot{s.x, std::uint8_t(s.y < 8 ? 0 : s.y - 8), s.x});
        return true;
    }
    bool operator()(const Level&) const {
        f.in.level = std::uint8_t(std::min(f.in.level + 1, 4));
        return true;
    }
    bool operator()(const Clear&) const {
        vanish(f.in, f.events, f.in_view);
        return true;
    }
};

void steps(Frame& f) {
    Intro& in = f.in;
    for (std::size_t n = 0; n < STEPS_A_FRAME && in.step < STEPS; ++n) {
        if (!std::visit(Play{f}, SCRIPT[std::size_t(in.step)])) return;
        ++in.step;
        in.step_time = 0;
        log::info("voveved: intro step {} {}", in.step, in.step < STEPS ? "Some(" + debug(SCRIPT[std::size_t(in.step)]) + ")" : "None");
    }
    if (in.step >= STEPS) {
        log::info("voveved: intro done");
        in.started = false;
        in.done = true;
    }
}

// Each staged monster's actor, once the actors made one of it.
void note_actors(Intro& in, const actors::Actors* in_view) {
    if (!in_view) return;
    for (Staged& s : in.staged)
        if (!s.actor) s.actor = in_view->try_get(s.id);
}

}  // namespace

// [SECTION] Frames

Bytes summon_frame(std::uint16_t id, std::uint16_t kind, std::uint8_t x, std::uint8_t y) {
    return {0xC2, 0x00, 0x0F, 0x13, 0x01, std::uint8_t(id >> 8), std::uint8_t(id), std::uint8_t(kind >> 8), std::uint8_t(kind),
            x,    y,    x,    y,    0x00, 0x00};
}

Bytes walk_frame(std::uint16_t id, std::uint8_t fx, std::uint8_t fy, std::uint8_t tx, std::uint8_t ty) {
    return {0xC1, 0x09, 0xD4, std::uint8_t(id >> 8), std::uint8_t(id), fx, fy, tx, ty};
}

Bytes gone(std::span<const std::uint16_t> ids) {
    const std::size_t n = std::min(ids.size(), MOST_IDS);
    Bytes f{0xC1, std::uint8_t(4 + 2 * n), 0x14, std::uint8_t(n)};
    for (std::size_t i = 0; i < n; ++i) f.insert(f.end(), {std::uint8_t(ids[i] >> 8), std::uint8_t(ids[i])});
    return f;
}

void packet(MessageWriter<online::NetEvent>& out, const Bytes& frame) {
    out.write(online::NetEvent{net::Event{net::Event::Raw{frame}}});
    for (net::Event& e : net::parse(frame)) out.write(online::NetEvent{std::move(e)});
}

std::uint16_t next_id(const std::vector<Staged>& staged, const actors::Actors* in_view) {
    std::unordered_set<std::uint16_t> taken;
    for (const Staged& s : staged) taken.insert(s.id);
    std::uint16_t id = std::uint16_t(FIRST_ID + staged.size());
    // Server ids keep the top bit clear; the walk wraps within them.
    while (taken.contains(id) || (in_view && in_view->try_get(id))) id = std::uint16_t((id + 1) & 0x7FFF);
    return id;
}

std::vector<std::uint16_t> own_ids(const std::vector<Staged>& staged, const actors::Actors* in_view) {
    std::vector<std::uint16_t> ids;
    for (const Staged& s : staged) {
        const auto now = in_view ? in_view->try_get(s.id) : std::nullopt;
        // In view under another actor than the one the summon made: a real object holds it.
        if (now && s.actor && *now != *s.actor) continue;
        if (now && !s.actor) continue;  // taken by a real object before the summon reached the actors
        ids.push_back(s.id);
    }
    return ids;
}

// [SECTION] The system

void run(Res<voveved::Voveved> v, std::optional<Res<world::Map>> map_res, std::optional<Res<engine::time::Time<>>> clock,
         ResMut<Intro> intro, Staging out, Heroes heroes, Cams cams, ResMut<ui::Panes> panes,
         std::optional<Res<actors::Actors>> view_res, Monsters monsters) {
    auto& [events, sounds, shots] = out;
    const world::Map* map = map_res ? &**map_res : nullptr;
    const actors::Actors* in_view = view_res ? &**view_res : nullptr;
    const bool active = map && map->number == voveved::MAP && v->state == 2;
    if (!intro.read().staged.empty()) note_actors(*intro, in_view);
    if (!active) {
        const Intro& seen = intro.read();
        if (!seen.started && seen.staged.empty() && !seen.seen_at && seen.step == 0 && !seen.done) return;
        if (seen.started || !seen.staged.empty()) {
            log::info("voveved: intro ends ({} staged monsters go)", seen.staged.size());
            vanish(*intro, events, in_view);
        }
        *intro = Intro{};
        return;
    }
    Intro& in = *intro;
    if (in.done) return;
    const float now = clock ? (*clock)->elapsed_secs() : 0.0f;
    if (!in.seen_at) in.seen_at = now;
    auto hero = heroes.try_single();
    if (!in.started) {
        if (now - *in.seen_at < START_AFTER) return;
        log::info("voveved: intro starts");
        in.started = true;
        if (hero) in.focus = std::get<1>(*hero).translation;
        (void)panes->close_sides();
    }
    if (hero) {
        player::Player& p = *std::get<0>(*hero);
        p.click_lock = std::max(p.click_lock, 0.5f);
        p.path.clear();
    }
    Frame f{in, map, clock ? (*clock)->delta_secs() : 0.0f, events, sounds, shots, in_view, monsters};
    steps(f);
    if (!in.started) return;
    if (auto cam = cams.try_single()) {
        auto& [t, orbit] = *cam;
        t.set_if_neq(player::cam_at(in.focus, orbit.yaw, orbit.distance * (1 + 0.15f * float(in.level))));
    }
}

}  // namespace voveved_intro
