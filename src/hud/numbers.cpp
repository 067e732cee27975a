// hud::damage_numbers: the server's hit frames become numbers flying up from the struck
// object, held back while the hero's own swing is early or a spell is still flying to the
// target, so the number shows when the blow visibly lands. hud::number: bar digit rows.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/log/log.hpp"
#include "hud/play.hpp"
#include "items/seasons/seasons.hpp"
#include "net/ids.hpp"

namespace hud {

using namespace engine::ecs;
namespace eui = engine::ui;

namespace {

using net::HERO_ID;
constexpr float HOLD_SECS = 2.0f;
constexpr float STREAK_SECS = 1.0f;
constexpr std::uint8_t SHIELD_SEASON = 11;
// Actions during which a swing never holds a hit back.
constexpr std::array<std::size_t, 6> FREE_ACTIONS{106, 107, 108, 109, 230, 231};

struct Colour {
    float r, g, b;
};
// Colours of damage kinds 1 to 6; kind 0 depends on the target, 7 to 15 are white.
constexpr std::array<Colour, 6> KIND_COLOURS{{{0.0f, 1.0f, 1.0f},
                                              {0.0f, 1.0f, 0.6f},
                                              {0.0f, 0.6f, 1.0f},
                                              {1.0f, 0.0f, 1.0f},
                                              {0.0f, 1.0f, 0.0f},
                                              {0.7f, 0.4f, 1.0f}}};
constexpr std::array<float, 6> KIND_SIZES{50, 50, 50, 15, 15, 15};

// The hero is early in a swing whose number should wait for the blow.
bool swinging(const HitIn& in) {
    for (auto [e, anim] : in.hero) {
        if (!anim) return false;
        if (anim->looping || anim->finished() || anim->frame >= 5.0f) return false;
        return std::find(FREE_ACTIONS.begin(), FREE_ACTIONS.end(), anim->action) == FREE_ACTIONS.end();
    }
    return false;
}

std::pair<std::size_t, float> hero_pose(const HitIn& in) {
    for (auto [e, anim] : in.hero)
        if (anim) return {anim->action, anim->frame};
    return {0, 0};
}

struct Pass {
    const HitIn& in;
    HitOut& out;
    Hits& memory;
    float now;
    std::size_t points = 0;  // on screen, with those spawned this run
};

// Whether `more` numbers fit under MAX_POINTS; says once per flood that they do not.
bool room_for(Pass& f, std::size_t more) {
    if (f.points + more <= MAX_POINTS) {
        f.points += more;
        return true;
    }
    if (!f.memory.full_warned) engine::log::warn("hud: {} damage numbers show already; more hits show none", MAX_POINTS);
    f.memory.full_warned = true;
    return false;
}

void show(Pass& f, const HitFrame& hit) {
    const std::uint16_t t = hit.target;
    f.out.struck.write(Struck{t != HERO_ID, t, hit.damage + hit.sd});
    std::optional<Entity> entity;
    if (t == HERO_ID) {
        for (auto [e, anim] : f.in.hero) entity = e;
    } else if (f.in.actors) {
        entity = (*f.in.actors)->try_get(t);
        if (entity) {
            if (hit.life == 255) f.out.health->life.erase(t);
            else f.out.health->life[t] = hit.life;
        }
    }
    if (f.in.summon && (*f.in.summon)->has(t))
        return;  // the hero's own summons show no number
    if (!entity || !f.in.sheets) return;
    const engine::render::GlobalTransform* g = f.in.placed.try_get(*entity);
    if (!g) return;

    std::uint32_t k = 0;
    if (hit.flags & 0x30) {
        auto [it, fresh] = f.memory.streaks.try_emplace(t, 0u, f.now);
        if (f.now - it->second.second > STREAK_SECS) it->second.first = 0;
        k = it->second.first;
        engine::log::info("hud: streak hit {} on {}", k, t);
        it->second = {(hit.flags & 0x20) ? 0u : k + 1, f.now};
    }
    glm::vec3 base = g->translation();
    base.y -= 20.0f * float(k);
    if (k % 2 == 1) base.z += 40;

    const Look look = hit_look(hit);
    const std::vector<Layer> layers = hit_layers(hit);
    const bool shield = hit.sd != 0 && seasons::on(SHIELD_SEASON);
    if (!room_for(f, layers.size() + (shield ? 1 : 0))) return;
    engine::log::debug("hud: {} points for hit {}", layers.size(), t);
    for (const Layer& l : layers) {
        const glm::vec3 c = glm::max(look.colour - glm::vec3(l.darken), glm::vec3(0));
        spawn_point(f.out.commands, **f.in.sheets, {base.x, base.y + 140 + l.rise, base.z}, hit.damage != 0,
                    hit.damage, c, look.size + l.grow);
    }
    if (shield)
        spawn_point(f.out.commands, **f.in.sheets, {base.x, base.y + 165, base.z}, true, hit.sd, {0.8f, 1.0f, 0.0f}, 15);
    const char* more = (hit.flags & 0x40) ? ", double" : (hit.flags & 0x80) ? ", triple" : "";
    engine::log::debug("hud: hit {} for {} (kind {}){}", t, hit.damage, hit.kind(), more);
}

}  // namespace

// [SECTION] Rules

Look hit_look(const HitFrame& hit) {
    const bool hero = hit.target == HERO_ID;
    if (hit.damage == 0) return {hero ? glm::vec3(1) : glm::vec3(0.5f), 15};
    const std::uint8_t kind = hit.kind();
    if (hit.flags & 0x80) {  // a triple hit is large whatever its kind
        Look l = hit_look(HitFrame{std::uint8_t(hit.flags & 0x7F), hit.target, hit.life, hit.damage, hit.sd});
        l.size = 50;
        return l;
    }
    if (kind == 0) return {hero ? glm::vec3(1, 0, 0) : glm::vec3(1, 0.6f, 0), 15};
    if (kind <= 6) {
        const Colour c = KIND_COLOURS[kind - 1];
        return {{c.r, c.g, c.b}, KIND_SIZES[kind - 1]};
    }
    return {glm::vec3(1), 15};
}

std::vector<Layer> hit_layers(const HitFrame& hit) {
    if (hit.damage != 0 && (hit.flags & 0x80)) return {{0.4f, 0, 0}, {0.2f, 10, 5}, {0, 20, 10}, {0, 0, 0}};
    if (hit.damage != 0 && (hit.flags & 0x40)) return {{0.4f, 0, 0}, {0.2f, 10, 5}, {0, 0, 0}};
    return {{0, 0, 0}};
}

// [SECTION] Bar digits

std::vector<Entity> number(Commands& commands, const Sheets& sheets, std::uint32_t value, float centre_x, float top_y) {
    constexpr float DIGIT_W = 8.4f, DIGIT_H = 11.2f;
    // Neighbouring numbers stand 36 pixels apart: five digits and more are drawn smaller, in
    // the room of four, so they never run into each other.
    constexpr std::size_t ROOM = 4;
    const std::string digits = std::to_string(value);
    const float scale = digits.size() > ROOM ? float(ROOM) / float(digits.size()) : 1.0f;
    const float w = DIGIT_W * scale, h = DIGIT_H * scale;
    const float top = top_y + (DIGIT_H - h) / 2;
    std::vector<Entity> out;
    float x = centre_x - w / 2 * float(digits.size());
    for (char ch : digits) {
        const float d = float(ch - '0');
        eui::Node n = eui::Node::absolute();
        eui::ImageNode img;
        img.image = sheets.sheet[Sheets::DIGITS];
        img.rect = eui::Rect{{36 * d, 0}, {36 * d + 36, 42}};
        img.image_mode = eui::NodeImageMode::stretch();
        out.push_back(commands.spawn(n, img, Virt{x, top, x + w, top + h}).id());
        x += w;
    }
    return out;
}

// [SECTION] System

namespace {

// Targets with fewer spells on their way than last frame: a spell landed on each.
std::vector<std::uint16_t> landed_on(const Hits& memory, const effects::Inbound& inbound) {
    std::vector<std::uint16_t> landed;
    for (const auto& [t, n] : memory.counts) {
        auto it = inbound.counts.find(t);
        if (it == inbound.counts.end() || it->second < n) landed.push_back(t);
    }
    return landed;
}

// Takes one landing on `t` off the list; true when there was one.
bool take_landing(std::vector<std::uint16_t>& landed, std::uint16_t t) {
    auto it = std::find(landed.begin(), landed.end(), t);
    if (it == landed.end()) return false;
    landed.erase(it);
    return true;
}

// A held hit shows once its spell lands (or the swing is over for another target), and after
// two seconds at the latest; a hit no longer waiting for anything shows at once.
bool releases(Held::Hit& h, const effects::Inbound& inbound, bool busy, float now, std::vector<std::uint16_t>& landed) {
    h.ready = h.ready || !busy || inbound.stamp > h.stamp;
    const float waited = now - h.since;
    if (inbound.counts.contains(h.target)) return (h.ready && take_landing(landed, h.target)) || waited > HOLD_SECS;
    if (h.target != HERO_ID && busy)
        return (h.ready && take_landing(landed, h.target)) || inbound.stamp > h.stamp || waited > HOLD_SECS;
    take_landing(landed, h.target);
    return true;
}

// The held hits that show this frame go to `queue`; the rest stay held.
void release_held(const HitIn& in, Held& held, const effects::Inbound& inbound, bool busy, float now,
                  std::vector<std::uint16_t>& landed, std::vector<HitFrame>& queue) {
    const auto [action, frame] = hero_pose(in);
    std::vector<Held::Hit> kept;
    for (Held::Hit& h : held.hits) {
        if (!releases(h, inbound, busy, now, landed)) {
            kept.push_back(std::move(h));
            continue;
        }
        engine::log::debug("hud: held hit {} shown after {:.2f}s (action {} frame {:.1f})", h.target, now - h.since,
                          action, frame);
        if (auto hit = HitFrame::read(h.frame)) queue.push_back(*hit);
    }
    held.hits = std::move(kept);
}

// This frame's hit frames: held while a spell flies to the target or the hero is busy with
// another target, else queued to show.
void take_new_hits(MessageReader<online::NetEvent>& events, Held& held, const effects::Inbound& inbound, bool busy,
                   float now, std::vector<HitFrame>& queue) {
    for (const online::NetEvent& e : events.read()) {
        const auto* raw = std::get_if<net::Event::Raw>(&e.event);
        if (!raw) continue;
        std::optional<HitFrame> hit = HitFrame::read(raw->frame);
        if (!hit) continue;
        if (inbound.counts.contains(hit->target) || (hit->target != HERO_ID && busy)) {
            held.hits.push_back({hit->target, raw->frame, now, !busy, inbound.stamp});
            engine::log::debug("hud: hit {} held for the spell", hit->target);
        } else {
            queue.push_back(*hit);
        }
    }
}

}  // namespace

void damage_numbers(HitIn in, HitOut out, Query<const Point> points, Local<Hits> memory) {
    const float now = engine::time::now_of(in.time);
    static const effects::Inbound NONE;
    const effects::Inbound& inbound = in.inbound ? **in.inbound : NONE;
    if (inbound.ours) out.casting->until = 0;
    const bool busy = swinging(in) || inbound.ours || now < out.casting->until;
    std::vector<std::uint16_t> landed = landed_on(*memory, inbound);
    memory->counts = inbound.counts;
    std::vector<HitFrame> queue;
    release_held(in, *out.held, inbound, busy, now, landed, queue);
    take_new_hits(in.events, *out.held, inbound, busy, now, queue);
    Pass f{in, out, *memory, now};
    for (auto p : points) (void)p, ++f.points;
    if (f.points < MAX_POINTS) memory->full_warned = false;
    for (const HitFrame& hit : queue) show(f, hit);
}

}  // namespace hud
