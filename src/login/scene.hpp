// The 3D scenes behind the login and select screens: the ship scene and the camera places of
// both screens (scene_login.cpp), the select stage with its forest clearing (select_stage.cpp),
// and the select figures with their plates and lights, the glow under the picked character and
// the face preview of the create panel (select_figures.cpp). Registered by LoginScenesPlugin.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "assets/cache.hpp"
#include "engine/app/fwd.hpp"
#include "engine/ecs/fwd.hpp"
#include "engine/render/transform.hpp"
#include "vocab/login/screen.hpp"
#include "net/event.hpp"

namespace assets {
struct Loader;
}

namespace login {

// [SECTION] Components

struct ShipScene {};  // every entity of the login scene
// A glowing mesh whose texture scrolls: its material, which login::scroll slides.
struct Scroll {
    assets::MaterialHandle material;
};
struct Stage {};      // the select scene's root

// A character figure on the select stage.
struct SelectChar {
    std::size_t slot = 0;  // index into Front::chars (0 to 4)
};
// The face model of the create panel's preview.
struct Face {
    std::uint8_t class_ = 0;  // class index: the class code / 4 (0 to 4)
};
struct FaceCam {};
// One of the two glow quads under the picked character.
struct Aurora {
    assets::MaterialHandle material;  // the quad's own material
    float spin = 1;                   // +1 or -1, the turning direction
};

// [SECTION] Building blocks

// Places a static model of the data folder under `parent` in its rest pose, one child per mesh;
// none when the model file is missing or has no folder.
std::optional<engine::ecs::Entity> prop(engine::ecs::Commands& commands, assets::Loader& loader,
                                        engine::ecs::Entity parent, std::string_view path,
                                        const engine::render::Transform& transform, glm::vec3 tint, bool shade,
                                        bool glow, std::size_t glow_mesh, bool scroll);
// The material of a logo model's mesh: its texture on opaque white, unlit.
assets::MaterialHandle logo_material(assets::Loader& loader, const std::filesystem::path& texture);
// The baked light of a shaded prop's vertex whose normal, turned with the prop, is `normal`.
glm::vec3 shade_colour(glm::vec3 tint, glm::vec3 normal);

// Where the orbit camera stands on the login and select screens (map frame, z up).
struct Eye {
    glm::vec3 eye{0.0f};
    glm::vec3 target{0.0f};
};
// `login_cam` is VORN_LOGIN_CAM: six comma-separated numbers move the login camera.
Eye camera_place(Screen screen, std::optional<std::string_view> login_cam);

// Slot i's x on the stage (slot 2 in the middle, 140 apart).
float slot_x(std::size_t slot);
// Whether a character rides (its ninth worn slot holds a mount) and how much higher it stands.
bool rides(const net::CharInfo& c);
float lift(const net::CharInfo& c);
// "Zori Vazara" ... "Dark Lord" for classes 1 to 5, empty otherwise (class_name takes the
// class code of the character list instead).
std::string_view class_title(std::uint32_t class_);

// The light of figure `slot`: the target, and the value the figure is lit with.
struct Light {
    float target = 0;
    float value = 0;
};
Light slot_light(std::size_t slot, std::size_t picked, bool chosen, bool enhanced, float t);

// The face camera's viewport (x, y, width, height in physical pixels) for a window of logical
// size w x h at scale s, with the create panel slid in by `slide`; and whether it is on.
struct FaceView {
    std::array<std::uint32_t, 4> rect{};
    bool active = false;
};
FaceView face_view(float slide, bool create_open, float w, float h, float s);

}  // namespace login
