// Surface treatments of overlay layers and the sampling of effect textures: the small value
// types that monster bodies, item shine passes and the material maker all name.
// No dependencies.
#pragma once

#include <cstdint>

namespace assets {

// How an effect texture is sampled.
enum class Sampling : std::uint8_t { Own = 0, LinearRepeat = 1, LinearClamp = 2, NearestClamp = 3 };

// The kind of an overlay layer. Shell carries the scale by which a skinned shell is blown up.
struct Over {
    enum class Kind : std::uint8_t {
        Chrome = 0, Pulse = 1, Metal = 2, Shiny02 = 3, Gild = 4, Chrome2 = 5, Flat = 6,
        Added = 7, Breathe = 8, LitChrome = 9, Chrome4 = 10, Opaque = 11, Color = 12, Shell = 13,
    };
    Kind kind = Kind::Chrome;
    float shell = 0.0f;  // Shell only; 0 for every other kind

    static constexpr Over Chrome() { return {Kind::Chrome}; }
    static constexpr Over Pulse() { return {Kind::Pulse}; }
    static constexpr Over Metal() { return {Kind::Metal}; }
    static constexpr Over Shiny02() { return {Kind::Shiny02}; }
    static constexpr Over Gild() { return {Kind::Gild}; }
    static constexpr Over Chrome2() { return {Kind::Chrome2}; }
    static constexpr Over Flat() { return {Kind::Flat}; }
    static constexpr Over Added() { return {Kind::Added}; }
    static constexpr Over Breathe() { return {Kind::Breathe}; }
    static constexpr Over LitChrome() { return {Kind::LitChrome}; }
    static constexpr Over Chrome4() { return {Kind::Chrome4}; }
    static constexpr Over Opaque() { return {Kind::Opaque}; }
    static constexpr Over Color() { return {Kind::Color}; }
    static constexpr Over Shell(float scale) { return {Kind::Shell, scale}; }

    // The environment-mapped kinds: their coordinates come from the normals, not the mesh.
    constexpr bool env_mapped() const {
        switch (kind) {
        case Kind::Chrome: case Kind::Pulse: case Kind::Metal: case Kind::Shiny02:
        case Kind::Gild: case Kind::Chrome2: case Kind::LitChrome: case Kind::Chrome4:
            return true;
        default:
            return false;
        }
    }

    friend constexpr bool operator==(const Over&, const Over&) = default;
};

}  // namespace assets
