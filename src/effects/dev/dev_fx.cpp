// The developer's effect runs: the hero casts the skills of VORN_FX in turn.
#include "effects/dev/dev_fx.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "combat/combat.hpp"
#include "effects/engine/fx.hpp"
#include "effects/engine/queue.hpp"
#include "effects/engine/routines.hpp"
#include "engine/base/env.hpp"
#include "engine/log/log.hpp"
#include "skills/cast.hpp"

namespace effects {

using namespace engine::ecs;
using engine::render::Transform;

namespace {

// Reads the skill list from the environment on each run and, once a cast is due, takes the next
// skill, the nearest living target and the fitting action, then plays the sound and lays the
// effects. DevFx carries the due time and the cast count from frame to frame, which is how the
// list is walked in order and begun again. Pieces that can't be read are dropped, and an empty
// list ends the run before the hero is touched.
constexpr float START_AFTER = 12;  // seconds: the world is up and the hero stands
constexpr float REACH = 600;

// Strips spaces and tabs but no other blanks. The result points into the caller's text and must
// not outlive it.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

// The first row that lists the skill wins. Skill 40 gives the empty NO_SOUND, 24 gives the
// WEAPON_SOUND marker, and 6, which is in no row, gives MAGIC_SOUND.
std::string_view cast_sound(std::uint16_t skill) {
    for (const CastSound& r : CAST_SOUNDS)
        for (std::uint16_t s : r.skills)
            if (s == skill) return r.sound;
    return MAGIC_SOUND;
}

std::optional<std::string_view> weapon_sound(const net::WornSet& look) {
    // 0 picks the first of the two plain swings.
    return combat::swing_sound(look, 0.0f);
}

// Repeats are kept, so a skill can be cast twice in a row. "7, 70000,x,7" gives 7 and 7: 70000
// doesn't fit 16 bits and x is no number.
std::vector<std::uint16_t> fx_list(std::string_view text) {
    std::vector<std::uint16_t> out;
    while (true) {
        const auto comma = text.find(',');
        const std::string_view piece = trimmed(text.substr(0, comma));
        std::uint16_t v = 0;
        const auto [end, err] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
        if (!piece.empty() && err == std::errc{} && end == piece.data() + piece.size()) out.push_back(v);
        // The last piece must leave here, since npos + 1 wraps to 0 and the loop would read the
        // same piece forever.
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return out;
}

float fx_every(std::optional<std::string_view> text) {
    if (!text) return 2.0f;
    const std::string_view s = trimmed(*text);
    float v = 0;
    const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), v);
    // A negative or endless pause would cast every frame or never again.
    if (s.empty() || err != std::errc{} || end != s.data() + s.size() || !std::isfinite(v) || v < 0) return 2.0f;
    return v;
}

void dev_fx(Res<engine::time::Time<>> time, Local<DevFx> state, Fxs fxs, std::optional<Res<hud::Stats>> stats, DevHero hero,
            Others others, MessageWriter<audio::SfxAt> sounds, ResMut<Roll> roll) {
    const auto text = env::raw("VORN_FX");
    if (!text) return;
    const std::vector<std::uint16_t> list = fx_list(*text);
    const float t = time->elapsed_secs();
    DevFx& s = *state;
    // The empty check also guards the modulo below against a division by zero.
    if (t < START_AFTER || list.empty() || t < s.next) return;
    const std::uint16_t skill = list[s.count % list.size()];
    const auto every = env::raw("VORN_FX_EVERY");
    // The pause counts from this frame, not from the missed due time, so a long frame delays later
    // casts instead of bunching them.
    s.next = t + fx_every(every ? std::optional<std::string_view>(*every) : std::nullopt);
    s.count += 1;

    auto [me, at, animated, player] = *hero;
    std::optional<Entity> target;
    float best = std::numeric_limits<float>::infinity();
    for (auto [e, there, actor] : others) {
        if (actor.dead) continue;
        const float d = glm::distance(there.translation, at.translation);
        if (d < REACH && d < best) best = d, target = e;
    }
    const hud::Stats numbers = stats ? stats->get() : hud::Stats{};
    const auto [action, speed] = skills::action_on(skill, numbers.class_ ? numbers.class_ : player.class_, player.look,
                                                   player.safe, numbers.attack_speed, numbers.magic_speed,
                                                   fxs.map.number, *roll);
    // The same action again starts over too, blending from where it stood.
    if (animated->action == action) {
        animated->previous = assets::ActionFrame{animated->action, animated->frame};
        animated->frame = 0;
    }
    animated->change_action(action, speed, skill == 52);
    std::string_view sound = cast_sound(skill);
    // The marker is no file path and has to be replaced before the sound is written; empty hands
    // end in NO_SOUND, which writes nothing.
    if (sound == WEAPON_SOUND) sound = weapon_sound(player.look).value_or(NO_SOUND);
    if (!sound.empty()) sounds.write(audio::SfxAt{std::string(sound), at.translation});
    if (skill == 6) {
        (void)spawn_fx(fxs, kinds::SparkPillar{}, 10, at.translation, {0, -1, 0});
        fxs.commands.entity(me).insert(Vanish{});
        fxs.commands.entity(me).insert(assets::Fade{1.0f, 0.0f, 3.75f});
    }
    (void)practice(fxs, skill, me, at, target, player.look);
    engine::log::info("effects: developer cast {} at {}", skill, target ? "the nearest actor" : "the point ahead");
}

}  // namespace effects
