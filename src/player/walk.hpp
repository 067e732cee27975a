// Walking the hero's path: the walking speed, the step sent for each tile, the echoes that
// measure the round trip (the player::Rtt resource), and what the server's
// position reports, respawns and map changes do to the hero (player::hear).
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "net/event.hpp"
#include "net/ids.hpp"
#include "vocab/player/player.hpp"
#include "vocab/player/rtt.hpp"

namespace assets {
struct Animated;
}
namespace net {
class Net;
}

namespace player {

// The server's key for the hero in every event.
using net::HERO_ID;

// player::Rtt and player::answer_wait: vocab/player/rtt.hpp.

// Walking speed: player::move_speed, vocab/player/stance.hpp.
// Whether the walk runs rather than walks at speed `s`.
bool runs(const net::WornSet& look, bool safe, float moving_for, float s);

// The hero plays an action that must not be cut: a one-shot attack or skill action before its end.
bool busy(const assets::Animated& anim);

// Whether a raw frame is the server's echo of one of our steps.
bool step_echo(const std::vector<std::uint8_t>& frame);
// The class step a C1 A3 frame about the hero names; none for other frames.
std::optional<std::uint8_t> class_step_of(const std::vector<std::uint8_t>& frame);
// Whether a raw C1 9B frame opens the event castle on this map.
bool castle_opens(const std::vector<std::uint8_t>& frame, std::uint16_t map);

// What one frame of walking did.
struct Walked {
    glm::vec3 start{0.0f};  // the figure's position before the frame
    bool moved = false;     // the figure moved along its way (the turn test of the walk)
    bool ran = false;       // the run, not the walk, is chosen
    bool changed = false;   // the ground position changed at all
};

// What the walk needs of the world besides the hero.
struct WalkWorld {
    const world::Map* map = nullptr;
    net::Net* line = nullptr;         // none: nothing is sent
    bool local_map = false;           // a developer map without a server: slide only
    bool slowed = false;              // buff 56
    bool busy = false;                // busy(), the hero's action
    float float_height = 0;           // the rider's float height
    std::size_t action = 0;           // the hero's action and frame, for the wait line
    float frame = 0;
    bool* waiting = nullptr;          // the walk-wait mark: a wait line was written
    Rtt* rtt = nullptr;               // the round-trip record; none: not measured
    bool may_throne = false;          // the castle throne seats the hero
};

// The per-frame timers of the walk (push, sword wait, refused tiles, death).
void walk_timers(Player& hero, float dt);
// The glide toward the reported tile; false when no glide runs this frame.
bool glide(Player& hero, glm::vec3& position, float dt, const WalkWorld& w);
// Walks the path for one frame: moves `position`, sends steps, turns `rotation` along the way.
Walked walk(Player& hero, glm::vec3& position, glm::quat& rotation, float dt, const WalkWorld& w);

// Puts the hero's figure on the centre of its tile (a far report, a map move, entering the world).
// `rtt` (may be none) forgets the steps still unanswered.
void place(Player& hero, glm::vec3& position, const world::Map* map, Rtt* rtt);

// One server event as the hero hears it. `position` and `anim` are the figure's; `scale` is
// written on entering the world.
struct Heard {
    Player& hero;
    glm::vec3& position;
    glm::quat& rotation;
    glm::vec3& scale;
    assets::Animated* anim;
    const world::Map* map;
    net::Net* line;
    Rtt* rtt = nullptr;  // the round-trip record; none: not measured
};
void hear(Heard& h, const net::Event& event);
// A new map is in place: walking state is dropped and a one-shot action gives way to the stance.
void map_switched(Heard& h);

}  // namespace player
