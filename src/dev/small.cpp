// The small switches: a local map without the server (VORN_MAP), the frame rate (VORN_FPS),
// windows open at start (VORN_OPEN) and a pinned hero pose and camera distance (VORN_POSE,
// VORN_ZOOM).
#include "dev/script.hpp"
#include "dev/systems.hpp"
#include "engine/log/log.hpp"

namespace dev {

using namespace engine::ecs;
using engine::time::now_of;

namespace {

// Both waits must be over, counted in seconds on the game clock. With the Playing screen first
// seen at 3 s the request goes out after 6 s; first seen at 10 s, it goes out after 12 s.
constexpr float MAP_AFTER_START = 6.0f;
constexpr float MAP_AFTER_WORLD = 2.0f;
constexpr std::int32_t MAP_TILE = 128;  // where the hero stands on a local map

}  // namespace

// Runs in three stages kept in the local state: 0 asks for the map, 1 waits until the world holds
// a map of that number, 2 is the end. The hero is placed in stage 1 and not when asking, because
// the height under it comes from the new map's terrain.
void show_map(Commands commands, std::optional<Res<engine::time::Time<>>> time,
              std::optional<Res<engine::app::State<login::Screen>>> screen, MessageWriter<world::ShowMap> ask,
              std::optional<Res<world::Map>> map, Query<Mut<player::Player>, Mut<engine::render::Transform>> hero,
              Local<MapStage> stage) {
    if (!stage->read) {
        stage->read = true;
        if (auto v = var("VORN_MAP"))
            if (auto n = whole(*v, 0xFFFF)) stage->map = std::uint16_t(*n);
    }
    if (!stage->map || !screen || (*screen)->current != login::Screen::Playing) return;
    const float now = now_of(time);
    // Set once and kept, so leaving the Playing screen and coming back does not start the wait
    // again.
    if (!stage->first_seen) stage->first_seen = now;
    if (stage->stage == 0 && now > MAP_AFTER_START && now - *stage->first_seen > MAP_AFTER_WORLD) {
        ask.write({*stage->map});
        stage->stage = 1;
    } else if (stage->stage == 1 && map && (*map)->number == *stage->map) {
        stage->stage = 2;
        const player::Tile tile = goto_for(*stage->map).value_or(player::Tile{MAP_TILE, MAP_TILE});
        for (auto [p, t] : hero) {
            p->tile = tile;
            p->path.clear();
            const float x = (tile.x + 0.5f) * 100, y = (tile.y + 0.5f) * 100;
            // Tiles are 100 units wide and the hero stands in the middle: tile 128 gives (128 +
            // 0.5) * 100 = 12850.
            t->translation = glm::vec3(x, y, (*map)->terrain.height_at(x, y));
        }
        commands.insert_resource(LocalMap{});
        engine::log::info("dev: map {} shown locally at [{}, {}]; no steps go to the server", *stage->map, tile.x,
                          tile.y);
    }
}

void fps(std::optional<Res<engine::time::Time<engine::time::Real>>> time,
         std::optional<Res<engine::render::FrameStats>> drawn, Local<Frames> frames) {
    if (!frames->read) {
        frames->read = true;
        frames->on = var("VORN_FPS").has_value();
    }
    if (!frames->on || !time) return;
    // The wall clock: the game clock counts a frame longer than 250 ms as 250 ms.
    frames->secs += (*time)->delta_secs_f64();
    ++frames->frames;
    if (drawn) {
        frames->draws += (*drawn)->draws;
        frames->upload_bytes += (*drawn)->upload_bytes;
        frames->triangles += (*drawn)->triangles;
    }
    // The averages cover at least 5 s and one frame, so neither division meets a zero: 300 frames
    // in 5.0 s give 60.00 fps. The sums then start afresh, with the two flags kept true so that
    // the variable is not read again.
    if (frames->secs >= 5.0) {
        const double n = frames->frames;
        engine::log::info(
            "{} frames in {:.3f} s: {:.2f} fps, {:.1f} draws and {:.1f} KB uploaded a frame, {:.0f} triangles drawn",
            frames->frames, frames->secs, n / frames->secs, double(frames->draws) / n,
            double(frames->upload_bytes) / 1024.0 / n, double(frames->triangles) / n);
        *frames = Frames{true, true};
    }
}

// Waits for the window state to exist, then acts a single time, so the player can open and close
// windows freely afterwards. With the variable unset, all three flags are set to false.
void open_windows(std::optional<ResMut<windows::Open>> open, Local<bool> done) {
    if (*done || !open) return;
    *done = true;
    // Matching is by substring: "invext" also contains "inv", so it alone opens the inventory and
    // its extension.
    const std::string text = var("VORN_OPEN").value_or("");
    (*open)->inventory = text.find("inv") != std::string::npos;
    (*open)->character = text.find("char") != std::string::npos;
    (*open)->expanded = (*open)->inventory && text.find("invext") != std::string::npos;
    // An item taken from an extension bag cannot stay on the pointer with the bags hidden.
    const auto& held = (*open)->held;
    if (!(*open)->expanded && held && held->kind == 0 && held->cell >= 76 && held->cell <= 203) (*open)->held.reset();
}

void pose(Query<Mut<assets::Animated>, With<player::Player>> hero, Query<Mut<player::OrbitCam>> cams,
          Local<Pose> state) {
    if (!state->read) {
        state->read = true;
        if (auto z = var("VORN_ZOOM"))
            if (auto d = decimal(*z)) state->zoom = float(*d);
        // "3:12.5" pins action 3 at frame 12.5. Both halves must parse, otherwise no pose is kept
        // and the hero animates as usual.
        if (auto p = var("VORN_POSE"))
            if (auto colon = p->find(':'); colon != std::string::npos) {
                auto action = whole(std::string_view(*p).substr(0, colon), 1u << 20);
                auto frame = decimal(std::string_view(*p).substr(colon + 1));
                if (action && frame) state->pose = std::pair(std::size_t(*action), float(*frame));
            }
    }
    // Needs exactly one hero and one orbit camera, even when just one of the two switches is set.
    if (hero.count() != 1 || cams.count() != 1) return;
    if (state->zoom)
        for (auto cam : cams)
            if (cam.read().distance != *state->zoom) cam->distance = *state->zoom;
    if (state->pose)
        for (auto anim : hero) {
            anim->action = state->pose->first;
            anim->frame = state->pose->second;
            // Without speed 0 the animation could run on from the pinned frame.
            anim->speed = 0;
        }
}

}  // namespace dev
