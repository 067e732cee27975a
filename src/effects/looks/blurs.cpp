// effects::blur_style and effects::blurs: which swings leave a ribbon and how it is laid.
#include <algorithm>
#include <cmath>

#include "effects/engine/poses.hpp"
#include "effects/looks/blurs.hpp"
#include "effects/looks/looks.hpp"
#include "engine/log/log.hpp"
#include "monsters/gear.hpp"
#include "monsters/look.hpp"

namespace effects {

using namespace engine::ecs;
using engine::render::Transform;
namespace log = engine::log;

namespace {

// Gives swinging characters their weapon ribbons in two stages: choosing a style, then keeping a
// trail of blade-edge points. A run gathers the hero and the actors that have a style at their
// current frame and matches existing ribbons to them by owner: a match is sampled further, the
// others drain and are despawned. A styled character without a ribbon gets an empty one, which
// takes its first samples in a later run. The last action and frame are kept on the ribbon, so
// sampling resumes where it stopped.
constexpr float EDGE_B = -120.0f;
constexpr glm::vec3 RED{1.0f, 0.2f, 0.2f}, VIOLET{0.3f, 0.2f, 1.0f};

bool in(std::size_t a, std::size_t lo, std::size_t hi) { return a >= lo && a <= hi; }
bool holds(const std::optional<net::Worn>& w, std::uint8_t group, std::uint16_t index) {
    return w && w->group == group && w->index == index;
}
bool holds_group(const std::optional<net::Worn>& w, std::uint8_t group) { return w && w->group == group; }

// The colour of a texture-0 ribbon by item level.
glm::vec3 by_level(std::uint8_t level) {
    // Has to precede the ranges, which would give 99 the orange of level 7 and up.
    if (level == 99) return VIOLET;
    if (level <= 2) return glm::vec3(0.8f);
    if (level <= 4) return RED;
    if (level <= 6) return {0.2f, 0.4f, 1.0f};
    return {1.0f, 0.6f, 0.2f};
}

// Texture index and edge offset A, or none; `special` when the bare-hand style applies.
struct Pick {
    std::size_t texture = 0;
    float offset_a = -20;
    bool special = false;
};
// The order of the tests is the rule: single items come ahead of their whole group. In action 40
// the group 0 item of index 17 gets texture 6, other group 0 items get texture 0, and another
// group or an empty hand gets no ribbon.
std::optional<Pick> pick(std::size_t a, const std::optional<net::Worn>& h) {
    const bool g0 = holds_group(h, 0);
    if (in(a, 39, 45) && holds(h, 0, 17)) return Pick{6};
    if (in(a, 39, 44)) return g0 ? std::optional(Pick{0}) : std::nullopt;
    if (a == 45) return g0 ? std::optional(Pick{holds(h, 0, 25) ? 2u : 1u}) : std::nullopt;
    if (in(a, 46, 49)) {
        if (holds(h, 3, 10)) return Pick{0};
        // Starting at -100 instead of -20, with the far edge at -120, leaves a strip 20 wide
        // instead of 100.
        if (holds_group(h, 3)) return Pick{a == 49 ? 1u : 0u, -100};
        return std::nullopt;
    }
    if (in(a, 60, 63)) {
        // blur_style has already turned away characters with both hands empty, so here the other
        // hand holds something.
        if (!h) return Pick{2, -20, true};
        return Pick{g0 && (h->index == 14 || h->index == 21 || h->index == 31) ? 1u : 2u};
    }
    if (a == 64 || a == 80 || a == 136 || a == 137) {
        if (!h) return Pick{2, -20, true};
        return Pick{a == 64 && holds(h, 2, 5) ? 1u : 2u};
    }
    if (a == 145) {
        if (holds(h, 0, 17)) return Pick{6};
        if (holds(h, 0, 25)) return Pick{2};
        if (g0) return Pick{1};
    }
    return std::nullopt;
}

std::optional<Style> monster_style(const actors::Actor& actor, std::uint16_t k, std::size_t action, float frame) {
    const monsters::Held held = monsters::weapons(k);
    const auto worn = [](const std::optional<monsters::HeldItem>& h) -> std::optional<net::Worn> {
        if (!h) return std::nullopt;
        return net::Worn{h->index, h->group, h->level};
    };
    // A kind whose own model is the player's goes through blur_style, its held items laid out as
    // worn gear. Actions 3 and 4 below concern the other models.
    if (const auto own = monsters::look(k); own && own->model == "Player/player.bmd") {
        net::WornSet block{};
        block[0] = worn(held.main);
        block[1] = worn(held.off);
        return blur_style(action, block, frame);
    }
    if ((action != 3 && action != 4) || frame < 3) return std::nullopt;
    const auto look = monsters::look(look_kind(k, actor.id));
    if (!look) return std::nullopt;
    const auto [a, b] = monsters::link_bones(look->model);
    constexpr std::uint16_t VIOLET_LONG[] = {145, 175, 183, 191, 261, 269};
    constexpr std::uint16_t WHITE_PAIR[] = {147, 177, 185, 193, 263, 271, 331};
    constexpr std::uint16_t VIOLET_SHORT[] = {160, 180, 188, 196, 266, 274};
    // The three lists are tested before the held weapon, so their kinds need nothing in hand for a
    // ribbon.
    if (std::ranges::find(VIOLET_LONG, k) != std::end(VIOLET_LONG)) return Style{BLUR_TEXTURES[0], a, a, 0, -200, 10, VIOLET};
    if (std::ranges::find(WHITE_PAIR, k) != std::end(WHITE_PAIR))
        return Style{BLUR_TEXTURES[2], a, b, 0, -20, 10, glm::vec3(1.0f)};
    if (std::ranges::find(VIOLET_SHORT, k) != std::end(VIOLET_SHORT))
        return Style{BLUR_TEXTURES[0], a, a, -20, EDGE_B, 10, VIOLET};
    if (!held.main || held.main->group != 0) return std::nullopt;
    return Style{BLUR_TEXTURES[0], a, a, -20, EDGE_B, 1, held.main->index == 13 ? RED : by_level(held.main->level)};
}

// A trail's room: its samples and the most one run lays before trimming.
constexpr std::size_t BLUR_ROOM = BLUR_SAMPLES + 20;

// The frame one tick before `frame` at `speed` frames a second, not below 0.
float tick_before(float frame, float speed) { return std::max(frame - speed / 25, 0.0f); }

void sample(Blur& blur, const Swinger& s, std::uint32_t ticks) {
    const assets::Animated& an = *s.animated;
    const float f = an.frame, speed = an.speed;
    // After a change of action the stored frame belongs to another animation, so the span starts
    // one tick back instead: at speed 12.5 and frame 4, from 3.5.
    const float last = blur.action == an.action ? blur.last_frame : tick_before(f, speed);
    std::uint32_t m = 0;
    if (s.style.samples == 1) {
        m = ticks >= 1 ? 1 : 0;
    } else {
        // The count follows the animation's progress, not the frame rate: at speed 12.5 a tick is
        // 0.5 frames, so going from 3.5 to 4 at 10 samples a tick gives 10, and half that way
        // gives 5. The 0.01 floor prevents a division by zero at speed 0.
        const float want = (f - last) / std::max(speed / 25, 0.01f) * float(s.style.samples);
        // A frame that stood still or jumped back still gives one sample, at the current frame.
        // The cap of 20 is the 20 in BLUR_ROOM: raise both together, or the trail can outgrow its
        // reserved room.
        m = std::uint32_t(std::clamp(want, 1.0f, 20.0f));
    }
    // Only the two edge bones are posed, along their parent chains (the same matrices as the
    // whole pose gives them).
    const bool posable = an.model && std::max(s.style.bone_a, s.style.bone_b) < an.model->bones.size();
    for (std::uint32_t j = 1; j <= m && posable; ++j) {
        // Steps begin just after the last frame, which is already laid, and end on the current
        // one: 3.55, 3.6 and so on up to 4.
        const float at = last + (f - last) * float(j) / float(m);
        // The body's own transform too, as the drawn blade has it.
        const glm::mat4 a = an.base * chain_matrix(*an.model, s.style.bone_a, an.action, at);
        const glm::mat4 b = s.style.bone_b == s.style.bone_a ? a : an.base * chain_matrix(*an.model, s.style.bone_b, an.action, at);
        blur.trail.push_front({through(*s.transform, a, {0, s.style.offset_a, 0}), through(*s.transform, b, {0, s.style.offset_b, 0})});
    }
    blur.trail.trim(BLUR_SAMPLES);
    blur.texture = s.style.texture;
    blur.colour = s.style.colour;
    blur.action = an.action;
    blur.last_frame = f;
    // Sizes are unsigned, so the cut is capped at what is there: 3 samples less 5 ticks would
    // otherwise wrap to a huge length.
    blur.trail.trim(blur.trail.size() - std::min<std::size_t>(blur.trail.size(), ticks));
}

}  // namespace

std::optional<Style> blur_style(std::size_t a, const net::WornSet& look, float f) {
    if (f < 3 && a != 145) return std::nullopt;
    // Actions 41 and 42 trail bone 42 and read slot 1. Bone and item must switch together, or one
    // hand's ribbon would be styled by the other's item.
    const bool left = f >= 3 && (a == 41 || a == 42);
    const std::size_t bone = left ? 42 : 33;
    if (!look[0] && !look[1]) return std::nullopt;
    const std::optional<net::Worn>& h = look[left ? 1 : 0];
    const auto p = pick(a, h);
    if (!p) return std::nullopt;
    if (p->special) return Style{BLUR_TEXTURES[2], bone, bone, -20, EDGE_B, 10, glm::vec3(1.0f)};
    Style s{BLUR_TEXTURES[p->texture], bone, bone, p->offset_a, EDGE_B, 10, glm::vec3(1.0f)};
    if (h && ((h->group == 0 && (h->index == 3 || h->index == 6 || h->index == 9 || h->index == 11)) ||
              (h->group == 3 && h->index == 4)))
        s.samples = 1;
    const std::uint8_t level = h ? h->level : 0;
    // The first match wins: these three items stay red even at level 99, and the level colours are
    // left for texture 0. A group 0 item of index 1 and level 5 in action 40 comes out blue.
    if (holds(h, 3, 9) || holds(h, 2, 6) || holds(h, 0, 13)) s.colour = RED;
    else if (level == 99) s.colour = VIOLET;
    else if (p->texture != 0) s.colour = glm::vec3(1.0f);
    else s.colour = by_level(level);
    return s;
}

std::optional<Style> actor_style(const actors::Actor& actor, std::size_t action, float frame) {
    if (actor.look) return blur_style(action, *actor.look, frame);
    if (!actor.kind) return std::nullopt;
    return monster_style(actor, *actor.kind, action, frame);
}

void blurs(Res<Clock> clock, Commands commands, BlurHero hero, BlurActors actors, Blurs ribbons, Local<BlurLocals> locals) {
    BlurLocals& l = *locals;
    // The entries point at components seen by an earlier run, so they must go before anything
    // reads them.
    l.styled.clear();
    for (auto [e, an, t, p] : hero)
        if (auto s = blur_style(an.action, p.look, an.frame)) l.styled.push_back({e, *s, &an, &t});
    for (auto [e, an, t, a] : actors)
        if (auto s = actor_style(a, an.action, an.frame)) l.styled.push_back({e, *s, &an, &t});
    const std::uint32_t ticks = clock->ticks;
    for (auto [e, blur] : ribbons) {
        const auto s = std::ranges::find(l.styled, blur.read().owner, &Swinger::e);
        if (s != l.styled.end()) {
            sample(*blur, *s, ticks);
            continue;
        }
        Blur& b = *blur;
        // Without a swing the trail loses two samples a tick: 12 go to 10, 8, 6, 4, 2, 0. One
        // sample alone spans no strip, so the ribbon ends there.
        b.trail.trim(b.trail.size() - std::min<std::size_t>(b.trail.size(), 2 * std::size_t(ticks)));
        if (b.trail.size() > 1) continue;
        // The trail's room goes to the next ribbon: swings end and start again all the time.
        if (l.spare.size() < 64) l.spare.push_back(std::move(b.trail));
        b.trail.clear();  // drawn empty until it goes
        commands.entity(e).despawn();
    }
    for (const Swinger& s : l.styled) {
        bool has = false;
        // Without this test a swinging character would gain another ribbon every run.
        for (auto [e, blur] : ribbons) has = has || blur.read().owner == s.e;
        if (has) continue;
        Blur b;
        if (!l.spare.empty()) {
            b.trail = std::move(l.spare.back());
            b.trail.clear();
            l.spare.pop_back();
        }
        b.trail.reserve(BLUR_ROOM);
        b.owner = s.e;
        b.texture = s.style.texture;
        b.colour = s.style.colour;
        b.action = s.animated->action;
        // One tick back, so the first sampling has a stretch to cover.
        b.last_frame = tick_before(s.animated->frame, s.animated->speed);
        log::debug("effects: {} trails {} on action {} ({} a tick)", s.e, s.style.texture, b.action, s.style.samples);
        commands.spawn(std::move(b));
    }
}

}  // namespace effects
