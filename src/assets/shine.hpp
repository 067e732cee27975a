// Shine of a model: how each mesh of an item (or shining monster or map) model is drawn and
// the extra passes drawn over it (level glow, chrome, excellent, ancient, scripted layers),
// with their colours and texture coordinates as pure functions of the clock (t in ms, f32).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/over.hpp"
#include "item_glow/glow.hpp"


namespace vorn {
struct BmdMesh;
}

namespace assets {

using Rgb = std::array<float, 3>;
using Vec3 = std::array<float, 3>;  // a world-space normal
using Uv = std::array<float, 2>;

struct Shine;

// The path of a pass texture that names no file: the material maker draws it untextured.
inline constexpr std::string_view UNTEXTURED = "fx:untextured";

// One overlay layer.
struct Layer {
    Over over{};
    std::optional<std::string_view> texture{};  // path under the game-data folder, e.g. "Effect/bab2.OZJ"
    Rgb colour{1.0f, 1.0f, 1.0f};
    std::optional<std::uint8_t> mesh{};          // the only mesh it is drawn on
};

// Texture motion of a scripted pass; speeds per millisecond.
struct UvMotion {
    enum class Kind : std::uint8_t { Still, Scroll, Sweep, Frames, Jitter, Wave };
    Kind kind = Kind::Still;
    float period = 0.0f;   // Sweep, Frames (ms)
    float speed_u = 0.0f;  // Scroll, Sweep
    float speed_v = 0.0f;  // Scroll, Sweep
    float offset_u = 0.0f; // Sweep
    float offset_v = 0.0f; // Sweep
    float rate = 0.0f;     // Wave
    std::uint8_t axis = 0; // Frames: 0 = u, 1 = v

    static constexpr UvMotion Still() { return {}; }
    static constexpr UvMotion Scroll(float su, float sv) { return {Kind::Scroll, 0, su, sv}; }
    static constexpr UvMotion Sweep(float period, float su, float sv, float ou, float ov) {
        return {Kind::Sweep, period, su, sv, ou, ov};
    }
    static constexpr UvMotion Frames(float period, std::uint8_t axis) {
        return {Kind::Frames, period, 0, 0, 0, 0, 0, axis};
    }
    static constexpr UvMotion Jitter() { return {Kind::Jitter}; }
    static constexpr UvMotion Wave(float rate) { return {Kind::Wave, 0, 0, 0, 0, 0, rate}; }
};

// How a scripted pass uses the base colour.
enum class Tone : std::uint8_t {
    Tinted,      // base colour times the level tint
    White,       // plain white
    Normalised,  // tinted, divided by its largest channel
};

// How one mesh of a shining model is drawn.
enum class DrawClass : std::uint8_t { Plain = 0, Glow = 1, Hidden = 2, Mapped = 3 };

// What a texture's file name says about its mesh.
struct TextureScript {
    bool glow = false;      // drawn blended
    bool hidden = false;    // not drawn
    bool no_shine = false;  // no level/chrome/ancient pass, no env-mapped layer, few scripted passes
    bool skin = false;      // a character's skin, hair or level texture

    // Flags of a texture name or path. Never fails.
    static TextureScript of(std::string_view name);
    friend constexpr bool operator==(const TextureScript&, const TextureScript&) = default;
};

// One extra drawing pass over a mesh.
struct Pass {
    enum class Kind : std::uint8_t {
        Scripted, LevelChrome, LevelShiny, HighChrome, TopChrome, Excellent, Ancient, Solid, Layer,
    };
    Kind kind = Kind::LevelChrome;
    assets::Layer layer{};     // Scripted, Layer
    UvMotion motion{};         // Scripted
    float pulse_speed = 0.0f;  // Scripted: colour times max(base + depth * sin(t * speed), 0)
    float pulse_depth = 0.0f;
    float pulse_base = 1.0f;
    bool pulse_abs = false;    // Scripted: |sin| instead of sin
    bool under = false;        // Scripted: drawn beneath the model's surface
    Tone tone = Tone::Tinted;  // Scripted

    static constexpr Pass LevelChrome() { return {Kind::LevelChrome}; }
    static constexpr Pass LevelShiny() { return {Kind::LevelShiny}; }
    static constexpr Pass HighChrome() { return {Kind::HighChrome}; }
    static constexpr Pass TopChrome() { return {Kind::TopChrome}; }
    static constexpr Pass Excellent() { return {Kind::Excellent}; }
    static constexpr Pass Ancient() { return {Kind::Ancient}; }
    static constexpr Pass Solid() { return {Kind::Solid}; }
    static constexpr Pass Layered(assets::Layer l) { return {Kind::Layer, l}; }

    // Whether the pass is drawn on a mesh; alone: the model is drawn by itself (not worn).
    bool draws(const Shine& shine, std::size_t mesh, std::string_view texture, bool alone) const;
    // Pass colour from the base colour b and t.
    Rgb color(const Shine& shine, Rgb b, float t) const;
    // Texture coordinates of one vertex from its world normal and own coordinates. Pure arithmetic.
    Uv uv(Vec3 n, Uv own, float t) const;
    Sampling sampler() const;
    // The texture file drawn by the pass, with the game-data folder given; UNTEXTURED names none.
    // folder: the model's folder; texture_name: the mesh's texture name as stored.
    std::string texture_in(std::string_view data_dir, std::string_view folder,
                           std::string_view texture_name) const;
    // The same under the game-data folder of this run.
    std::string texture(std::string_view folder, std::string_view texture_name) const;
    // Whether the pass draws the small separate pieces of a ".tga" mesh black (see cards).
    bool takes_cards(std::string_view texture_name, bool masked) const;
    // One flag per triangle of the mesh: drawn black in this pass. Empty when none is.
    std::vector<bool> cards(const vorn::BmdMesh& mesh, bool masked) const;

    // The layer kind of a pass that has one.
    std::optional<Over> over() const;
};

// A mesh number paired with a value; mesh -2 stands for every mesh where a list says so.
struct MeshAlpha {
    std::int8_t mesh;
    float alpha;
};
struct MeshColour {
    std::uint8_t mesh;
    Rgb colour;
};
struct MeshPath {
    std::int8_t mesh;
    std::string_view path;  // under the game-data folder
};

// How a script changes the model's base colour.
struct ScriptTint {
    enum class Kind : std::uint8_t { None, Scale, Fixed };
    Kind kind = Kind::None;
    float scale = 1.0f;  // Scale
    Rgb rgb{};           // Fixed

    static constexpr ScriptTint None() { return {}; }
    static constexpr ScriptTint Scale(float f) { return {Kind::Scale, f, {}}; }
    static constexpr ScriptTint Fixed(Rgb c) { return {Kind::Fixed, 1.0f, c}; }
};

// A constant, model-specific shine script.
struct ShineScript {
    ScriptTint tint{};
    std::span<const std::uint8_t> hidden{};  // meshes not drawn
    std::span<const std::uint8_t> mapped{};  // meshes drawn with the shiny mapping
    std::span<const Pass> passes{};
    std::span<const MeshAlpha> alphas{};
};

// Replaces every other pass by one Solid pass.
struct SolidRule {
    enum class Kind : std::uint8_t { None, Mesh, Off };
    Kind kind = Kind::None;
    std::uint8_t mesh = 0;
    Rgb colour{1.0f, 1.0f, 1.0f};
};

struct ItemKind {
    std::uint8_t group = 0;
    std::uint16_t index = 0;
    friend constexpr bool operator==(const ItemKind&, const ItemKind&) = default;
};

struct Breath {
    float depth = 0.0f;
    float base = 0.0f;
};

struct UvScroll {
    std::uint8_t mesh = 0;
    float speed_u = 0.0f;
    float speed_v = 0.0f;
};

struct ItemView;

// The shine of one model. Every list it refers to is constant data, so it is cheap to copy.
struct Shine {
    std::optional<float> brightness{};       // fixed brightness of the blended meshes
    std::optional<Rgb> light{};              // the model's own light colour
    std::optional<UvScroll> uv_scroll{};     // texture scroll of one mesh of a skinned model
    std::optional<float> pulse_speed{};      // speed of the breath pulse (0.001 when absent)
    std::optional<float> layer_brightness{}; // multiplies Chrome/Metal/Shiny02/Gild/Chrome2/Flat/Chrome4 layers
    std::optional<Rgb> layer_tint{};         // multiplies the same layer kinds
    std::optional<item_glow::Glow> glow{};   // the item's glow row; absent for non-items
    std::span<const Layer> layers{};       // each drawn as a Layer pass
    std::span<const MeshColour> mesh_colours{};
    std::span<const MeshPath> inventory_textures{};  // replace the own texture when drawn by itself
    const ShineScript* script = nullptr;   // constant; null: no script
    SolidRule solid{};
    std::optional<Breath> breath{};          // blended brightness base + depth * sin(t * pulse_speed)
    float blend_shift = 0.0f;              // added to u of blended meshes of a skinned model
    std::optional<ItemKind> kind{};          // the item kind the shine was made for
    std::optional<std::int8_t> glow_mesh{};  // this mesh (-2: every mesh) is drawn blended
    std::optional<std::int8_t> colour_gate{};
    bool excellent = false;
    bool ancient = false;
    bool wing = false;        // a wing part; dims the blended meshes of 13/0
    bool flat = false;        // meshes drawn in flat colour
    bool flicker = false;     // blended meshes flicker
    bool attack_glow = false; // blended meshes glow only while attacking
    std::uint8_t level = 0;   // the shine level

    // The shine of an item model. Never fails.
    static Shine make(std::uint8_t group, std::uint16_t index, std::uint8_t item_level,
                      bool excellent, bool ancient);

    // The passes in drawing order.
    std::vector<Pass> passes() const;
    // Draw class of one mesh.
    DrawClass base(std::size_t mesh, std::string_view texture) const;
    // Brightness of the blended meshes at t.
    float blend_light(float t) const;
    // The script, or the empty script.
    const ShineScript& script_or_empty() const;
    // The shine and view of the model drawn by itself (dropped, in a window, on a stand).
    std::pair<Shine, ItemView> as_item() const;
};

// What a model drawn by itself changes.
struct ItemView {
    std::span<const MeshPath> inventory_textures{};
    std::optional<std::span<const std::uint8_t>> meshes{};  // only these meshes are drawn

    // Whether a mesh is drawn at all when the model is drawn by itself.
    bool draws(const Shine& shine, std::size_t mesh, std::string_view texture) const;
};

// The script of a key at shine level s for an item kind; null when none applies.
const ShineScript* find_script(std::string_view key, std::uint8_t s, ItemKind kind);
// The script of kind 14/11 at item level 13.
const ShineScript& special_script();
// Every script of the table, in order.
std::span<const ShineScript> all_scripts();
// The 1-based number of a script of the table; 0 for none or a script from elsewhere.
std::size_t script_number(const ShineScript* script);

// The level tint at shine level s and t: white outside 3-15.
Rgb level_tint(std::uint8_t s, float t);

}  // namespace assets
