// The world's screens: the loading screen (a black backdrop with the loading picture twice,
// dimmed to cover the window and sharp to fit it), its progress bar, the arrival fade of a
// map switch, and the stop screen shown when a map cannot be loaded and the client must end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "assets/loader.hpp"
#include "engine/ecs/commands.hpp"

namespace online {
struct Server;
}

namespace world {

// [SECTION] Components

// On the loading screen's root: seconds since it went up (counted while nothing holds it)
// and seconds of them spent playing.
struct Loading {
    float shown_for = 0;
    float playing_for = 0;
};
// On a picture layer: cover the window (true) or fit inside it (false).
struct Fit {
    bool cover = false;
};
// On a picture tile: its brightness.
struct Dim {
    float value = 1;
};
// On caption texts whose font size follows the window.
struct PictureLine {};
// On the map-fetch screen's bar and caption, and on its fill.
struct FetchBar {};
struct FetchFill {};
// On the arrival fade of a map switch: seconds since it was spawned.
struct Arrival {
    float elapsed = 0;
};
// On the stop screen: seconds shown, and the exit code the client ends with.
struct Stopping {
    float shown_for = 0;
    int code = 1;
};

// The loading picture: four tiles "Interface/LSBg0{1..4}.OZJ" in an 800 x 600 frame.
struct PictureTile {
    float x, y, width, height;
};
inline constexpr PictureTile PICTURE_TILES[] = {
    {0, 0, 400, 512},    // 1
    {400, 0, 400, 512},  // 2
    {0, 512, 400, 88},   // 3
    {400, 512, 400, 88}, // 4
};
static_assert(std::size(PICTURE_TILES) == 4);

// Global z-indices of the screens: the loading screen above everything, the fade just below.
inline constexpr std::int32_t LOADING_Z = 2147483647;
inline constexpr std::int32_t ARRIVAL_Z = 2147483646;

// How long the stop screen stays before the client ends, in seconds.
inline constexpr float STOP_SECONDS = 5.0f;

// [SECTION] Building

// Puts the loading screen up; (its root, the fitted picture layer).
std::pair<engine::ecs::Entity, engine::ecs::Entity> show_loading(engine::ecs::Commands& commands,
                                                                 assets::Loader& loader);
// The two picture layers under `parent`; the fitted layer.
engine::ecs::Entity loading_picture(engine::ecs::Commands& commands, assets::Loader& loader,
                                    engine::ecs::Entity parent);

struct LoadingBar {
    engine::ecs::Entity fill, caption, bar;
};
// A progress bar with its caption under `parent`; with `z`, all three get that global z-index.
LoadingBar loading_bar(engine::ecs::Commands& commands, assets::Loader& loader, engine::ecs::Entity parent,
                       std::optional<std::int32_t> z);

// The arrival fade: a black full-window node that clears over 0.6 s.
engine::ecs::Entity spawn_arrival(engine::ecs::Commands& commands);

// Ends the client over a map that cannot be loaded: logs `log_line` at error level, sends the
// logout when the line is up, and shows `screen_text` for STOP_SECONDS before the exit (code 1).
void stop_client(engine::ecs::Commands& commands, const online::Server* server, std::string_view log_line,
                 std::string screen_text);

// [SECTION] Pure parts

// Alpha of the loading screen after `playing_for` seconds of play: opaque for 0.3 s, then
// fading over 0.45 s.
float loading_alpha(float playing_for);
// Alpha of the arrival fade after `elapsed` seconds: black for 0.15 s, then clearing over 0.45 s.
float arrival_alpha(float elapsed);

// The scale of a picture layer in a window of W x H logical pixels.
struct PictureScales {
    float cover = 1, fit = 1;
};
PictureScales picture_scales(float w, float h);
// A caption's font size for a fit scale.
float caption_size(float fit);

}  // namespace world
