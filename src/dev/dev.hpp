// Developer automation: switches (VORN_ environment variables) that let scripts and
// developers drive the client without a person: timed screenshots that end the run,
// scripted input, fake and raw server packets, a local map without a server, hero poses and
// the frame rate. Every switch does nothing while its variable is absent. The plug-in: plugin.hpp.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/app/fwd.hpp"
#include "engine/asset/handle.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/render/image.hpp"
#include "vocab/dev/offscreen.hpp"

namespace engine::input {
enum class KeyCode : std::uint16_t;
enum class MouseButton : std::uint8_t;
}  // namespace engine::input

namespace dev {

// Resource: the scripted pointer and the releases owed to the next frame.
struct FakeCursor {
    std::vector<std::pair<std::optional<engine::input::KeyCode>, std::optional<engine::input::MouseButton>>> pending;
    bool placed = false;
    glm::vec2 at{0};  // logical window pixels
    bool real_inside = false;
    glm::vec2 real_at{0};  // physical pixels
    bool lift = false;
    glm::vec2 lift_at{0};
    bool touch = false;
    glm::vec2 second_at{0};  // the scripted second finger, logical window pixels
    engine::input::Modifiers mods;  // the scripted modifier keys held, sent with every key event
};

// Resource without fields: the current map was switched locally (VORN_MAP); no steps go to
// the server.
struct LocalMap {};

// Resource: when the test bot first struck, in seconds since start; 0 until then. Relative
// script steps ("+2") are timed from it.
struct Strike {
    float time = 0;
};

}  // namespace dev
