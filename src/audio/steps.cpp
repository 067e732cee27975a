// The hero's footsteps: two footfalls per walk cycle, sounding the ground under the hero (grass,
// soil, snow, or water to swim through on the sea maps). Other characters' steps are silent.
#include <cmath>

#include "audio/internal.hpp"

namespace audio {

using namespace engine::ecs;

void footsteps(std::optional<Res<world::Map>> map, HeroFigure hero, MessageWriter<Sfx> out, Local<StepState> state) {
    auto got = hero.try_single();
    if (!got || !map) return;  // no ground to sound yet
    auto [tf, anim] = *got;
    StepState last = *state;
    // The footfalls lie in every cycle: the frame within it, not the ever-growing frame.
    const float frame = anim.cycle_frame();
    *state = {anim.action, frame};
    if (!step_action(anim.action)) return;
    // A new action or a wrapped cycle counts from 0.
    float prev = last.action == anim.action && last.frame <= frame ? last.frame : 0.0f;
    if (!footfall(prev, frame)) return;
    std::uint16_t number = 0;
    std::uint8_t texture = 0;
    bool safe = false;
    {
        const world::Map& m = **map;
        number = m.number;
        auto x = std::int64_t(std::floor(tf.translation.x / 100.0f));
        auto y = std::int64_t(std::floor(tf.translation.y / 100.0f));
        std::int64_t i = y * 256 + x;
        std::size_t at = std::size_t(std::max<std::int64_t>(i, 0));
        if (at < m.terrain.layer1.size()) texture = m.terrain.layer1[at];
        if (x >= 0 && x < 256 && y >= 0 && y < 256 && std::size_t(i) < m.terrain.attr.size())
            safe = (m.terrain.attr[std::size_t(i)] & 1) != 0;
    }
    out.write(Sfx{std::string(ground_sound(number, texture, safe))});
}

}  // namespace audio
