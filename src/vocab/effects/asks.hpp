// What other subsystems ask of the effect engine beyond a bomb and the spirits (effects.hpp):
// flares, tanker shots, map flames, landed medals, castle smoke and mist puffs, each a message
// the effect plug-in registers; and the camera shake the effects and bosses raise.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace effects {

// Resource: the camera's tilt in degrees; 0 is still. Effects raise it by writing a larger
// value; only the camera shake lowers it (a fifth of itself every 0.04 s).
struct Quake {
    float degrees = 0;
};

// Message: a flare of the castle event's air at a world point.
struct Flare {
    glm::vec3 at{0.0f};
};

// Message: a fortress ballista shot at a target tile, with the shooter's byte.
struct TankerShot {
    std::uint8_t x = 0, y = 0;
    std::uint8_t shooter = 0;
};

// Message: a burning spot of the map flares up (a point of the map root's frame, a heading).
struct MapFlame {
    glm::vec3 at{0.0f};
    float degrees = 0;
};

// Message: a medal that landed on the ground at (x, y), the ground's height there.
struct MedalLands {
    float x = 0, y = 0;
    float ground = 0;
};

// Message: smoke of the castle event at a point; `shake` lets a camera shake follow.
struct CastleSmoke {
    glm::vec3 at{0.0f};
    bool shake = false;
};

// Message: one mist puff at a world point in a colour (linear r, g, b).
struct Mist {
    glm::vec3 at{0.0f};
    glm::vec3 colour{1.0f};
};

}  // namespace effects
