// libFuzzer target for the hero's walk and map switch as the server drives them: a run of
// server frames (each its length byte, then that many bytes) decoded into events that the hero
// hears one by one, on a map of open ground, with a map switch after every frame that moves
// him to another map; the hero's step echoes, class steps and castle calls read from the raw
// frames. Built only with clang (target player_fuzz). A crash, a sanitizer report or a broken
// promise (a trap) is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "assets/animated.hpp"
#include "net/parse.hpp"
#include "player/walk.hpp"
#include "tests/support/fuzz/runs.hpp"
#include "vocab/world/map.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    player::Player hero;
    glm::vec3 position{12850, 12750, 0}, scale{1};
    glm::quat rotation{1, 0, 0, 0};
    world::Map map;
    map.terrain.attr.assign(256 * 256, 0);
    map.terrain.height.assign(256 * 256, 0.0f);
    assets::Animated anim;
    player::Heard heard{hero, position, rotation, scale, &anim, &map, nullptr};
    fuzz_runs::each_frame(data, size, [&](std::span<const std::uint8_t> f) {
        const std::vector<std::uint8_t> frame(f.begin(), f.end());
        (void)player::step_echo(frame);
        (void)player::class_step_of(frame);
        (void)player::castle_opens(frame, map.number);
        const std::uint16_t was = map.number;
        for (const net::Event& e : net::parse(f)) {
            player::hear(heard, e);
            if (const auto* m = std::get_if<net::Event::Moved>(&e); m && m->map) map.number = *m->map;
        }
        if (map.number != was) player::map_switched(heard);
        check(finite(position) && std::isfinite(rotation.w) && finite(scale));
        check(hero.path.size() <= 256 * 256);
    });
    return 0;
}
