// effects::twins::waves: the flat rings the twins send racing over the ground, one ground
// sprite a tick, growing fast at first and fading to nothing at their end.
#include <algorithm>

#include "effects/events/twins.hpp"

namespace effects::twins {

void add_wave(std::vector<Wave>& waves, const Wave& w) {
    if (waves.size() < MAX_WAVES) waves.push_back(w);
}

void waves(Scene& scene, std::vector<Wave>& list, bool draw) {
    std::erase_if(list, [&](Wave& w) {
        if (w.life == 0) return true;
        w.age += 1;
        const float o = 1.0f - float(w.age) / float(w.life);
        if (draw) {
            const float size = std::max(w.from + (w.to - w.from) * (1.0f - o * o), 1.0f);
            scene.mark(GroundMark{"Effect/ring_of_gradation.OZJ", scene.tick, w.centre, size, w.colour * o, 0});
        }
        return w.age >= w.life;
    });
}

}  // namespace effects::twins
