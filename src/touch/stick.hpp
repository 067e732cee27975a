// The fingers' visible feedback: touch::draw_stick, the floating move stick (a ring where the
// main finger came down and a knob that follows it to the ring's edge), and touch::draw_aim,
// the aim wheel that opens round the pad a skill aim or a Target-pad drag started from and
// springs back when the finger lets go. The wheel's animation is a pure step (aim_step).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include <glm/vec2.hpp>

#include "engine/ecs/commands.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/color.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/node.hpp"
#include "engine/window/window.hpp"
#include "touch/fingers.hpp"
#include "vocab/touch/layout.hpp"
#include "vocab/aim_touch/aim.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/touch_hud/icons.hpp"

namespace touch {

// [SECTION] The move stick

// Component of a stick part: the knob (set) or the ring.
struct StickPart {
    bool knob = false;
};
inline constexpr float RING_RADIUS = 46, KNOB_RADIUS = 18;  // layout units

// The knob's offset from where the finger came down: the pull, held to the ring's radius.
glm::vec2 knob_offset(glm::vec2 pull, float s);

using StickWindow = engine::ecs::Query<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;
using StickParts = engine::ecs::Query<engine::ecs::Entity, const StickPart, engine::ecs::Mut<engine::ui::Node>>;

// Update: the stick's two parts while the main finger is the stick; removed otherwise.
void draw_stick(engine::ecs::Commands commands, engine::ecs::Res<Fingers> fingers, engine::ecs::Res<hud::Display> display,
                StickWindow window, StickParts parts);

// [SECTION] The aim wheel

// Component of an aim-wheel part: 0 wheel, 1 halo, 2 dead zone, 3 knob.
struct AimPart {
    std::uint8_t kind = 0;
};
struct AimPartRow {
    std::uint8_t kind;
    std::string_view picture;
    std::int32_t z;    // global z-order
    float base;        // the disc the picture shows, logical pixels (plus a 16-pixel margin a side)
    float alpha;       // times the opening or closing weight; the knob's alpha is its own
};
inline constexpr AimPartRow AIM_PARTS[] = {
    {0, "aim_wheel", 3, 120, 0.8f},
    {1, "aim_halo", 5, 44, 1.0f},
    {2, "aim_dead", 5, 44, 0.7f},
    {3, "aim_knob", 5, 30, 1.0f},
};
static_assert(std::size(AIM_PARTS) == 4, "the aim wheel has four parts");

inline constexpr engine::render::Color SKILL_AIM = engine::render::Color::srgb(1.0f, 0.78f, 0.3f);
inline constexpr engine::render::Color TARGET_DRAG = engine::render::Color::srgb8(255, 207, 90);

// The pad an opening belongs to: its kind and, for a Slot, its index.
using AimKey = std::pair<Pad::Kind, std::uint32_t>;

// What the wheel shows this frame, when anything.
struct AimMode {
    AimKey key;
    glm::vec2 centre{0};
    glm::vec2 target{0};
    float reach = 92;  // R: 92 for a skill aim, 58 for a Target-pad drag
    engine::render::Color colour = SKILL_AIM;
};

// The wheel's memory between frames.
struct AimDrawn {
    std::optional<AimKey> key;    // of the current opening; cleared while closing
    std::optional<AimKey> drawn;  // what the parts show, kept while closing
    glm::vec2 centre{0};
    engine::render::Color colour = SKILL_AIM;
    glm::vec2 knob{0};  // smoothed
    float progress = 0;
    bool closing = false;
    float close_start = 0;
    glm::vec2 close_knob{0};
};

// One part as drawn: shown or not, its disc's centre and diameter, its colour with alpha.
struct AimPartDraw {
    bool shown = false;
    glm::vec2 at{0};
    float diameter = 0;
    engine::render::Color colour;
};

// One frame of the wheel: `mode` none closes it. `dt` the frame delta, `now` the elapsed
// seconds, `s` the layout scale.
std::array<AimPartDraw, 4> aim_step(AimDrawn& memory, const std::optional<AimMode>& mode, float dt, float now, float s,
                                    bool upright_phone);

// The wheel's mode from the gesture state and the skill aim; none when nothing is aimed.
std::optional<AimMode> aim_mode(const Fingers& fingers, const aim_touch::Aiming& aiming, glm::vec2 target_pad);

using AimNodes = engine::ecs::Query<const AimPart, engine::ecs::Mut<engine::ui::Node>, engine::ecs::Mut<engine::ui::ImageNode>,
                                    engine::ecs::Mut<engine::render::Visibility>>;

// Update: creates the four parts once (with pictures and time), then opens, follows and
// closes the wheel.
void draw_aim(engine::ecs::Commands commands, engine::ecs::Res<Fingers> fingers,
              engine::ecs::Res<aim_touch::Aiming> aiming, std::optional<engine::ecs::Res<touch_hud::Icons>> icons,
              engine::ecs::Res<hud::Display> display, std::optional<engine::ecs::Res<engine::time::Time<>>> time,
              StickWindow window, AimNodes parts, engine::ecs::Local<AimDrawn> memory);

}  // namespace touch
