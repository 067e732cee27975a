// The audio module's systems and their kept state, for the plug-in and the module's own files.
#pragma once

#include <map>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "vocab/actors/actor.hpp"
#include "assets/animated.hpp"
#include "audio/audio.hpp"
#include "engine/app/state.hpp"
#include "engine/audio/player.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/hud/hits.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "vocab/siege_war/siege_war.hpp"
#include "ui/ui.hpp"
#include "vocab/voveved/voveved.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/world/map.hpp"

namespace audio {

using Time = engine::time::Time<>;

struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// "Sound/<name>.wav", made without the heap when it fits a sound path's room.
SoundPath wav_of(std::string_view name);

// A panned copy's key as looked up, so a look-up makes no string.
struct PanKey {
    std::string_view path;
    std::int8_t step = 0;
};
struct PanLess {
    using is_transparent = void;
    static PanKey of(const PanKey& k) { return k; }
    static PanKey of(const std::pair<std::string, std::int8_t>& k) { return {k.first, k.second}; }
    bool operator()(const auto& a, const auto& b) const {
        const PanKey x = of(a), y = of(b);
        return x.path != y.path ? x.path < y.path : x.step < y.step;
    }
};

// One sound request of a frame as audio::play reads it; the path points into that frame's message.
struct Request {
    std::string_view path;
    std::optional<glm::vec3> pos;
    bool area = false;
};

// Kept by audio::play between frames, never shared.
struct PlayState {
    std::unordered_map<std::string, Voices, PathHash, std::equal_to<>> voices;  // per file
    std::map<std::pair<std::string, std::int8_t>, SoundHandle, PanLess> panned;  // (file, pan step) -> copy
    std::vector<Request> asked;  // this frame's requests; empty between frames, its room kept
};

// Kept by audio::music between frames.
struct MusicState {
    std::optional<login::Screen> screen;             // seen in the previous frame
    std::optional<std::string_view> logged;          // the track last logged
};

// Kept by audio::ui between frames.
struct UiState {
    std::set<std::string_view> open;  // window ids open in the previous frame
    float x_until = 0;                // a window change until then came from a close button
    float button_until = 0;           // a window change until then came from a button click
};

using HeroQuery = engine::ecs::Query<const engine::render::Transform, engine::ecs::With<player::Player>>;

// What audio::play plays with and where it reports what it did.
struct PlayParams {
    engine::ecs::Commands commands;
    engine::ecs::ResMut<Sounds> sounds;
    engine::ecs::ResMut<SoundAssets> assets;
    engine::ecs::Res<Time> time;
    std::optional<engine::ecs::Res<menu::Menu>> menu;
    engine::ecs::MessageWriter<Played> played;
    static PlayParams from_params(engine::ecs::Commands c, engine::ecs::ResMut<Sounds> s,
                                  engine::ecs::ResMut<SoundAssets> a, engine::ecs::Res<Time> t,
                                  std::optional<engine::ecs::Res<menu::Menu>> m, engine::ecs::MessageWriter<Played> played) {
        return {c, s, a, t, m, played};
    }
};
// The four kinds of sound request audio::play serves.
struct Requests {
    engine::ecs::MessageReader<Sfx> sfx;
    engine::ecs::MessageReader<SfxAt> at;
    engine::ecs::MessageReader<AreaAt> area;
    engine::ecs::MessageReader<AreaMix> mixes;
    static Requests from_params(engine::ecs::MessageReader<Sfx> sfx, engine::ecs::MessageReader<SfxAt> at,
                                engine::ecs::MessageReader<AreaAt> area, engine::ecs::MessageReader<AreaMix> mixes) {
        return {sfx, at, area, mixes};
    }
};
using OneShots = engine::ecs::Query<engine::ecs::Entity, const Inst>;
void play(PlayParams p, Requests requests, OneShots insts, HeroQuery hero, engine::ecs::Local<PlayState> state);

// Music: one parameter struct keeps the system's signature readable.
struct MusicParams {
    engine::ecs::Commands commands;
    engine::ecs::ResMut<Track> track;
    engine::ecs::ResMut<Sounds> sounds;
    engine::ecs::ResMut<SoundAssets> assets;
    engine::ecs::ResMut<Rng> rng;
    engine::ecs::Res<Time> time;
    std::optional<engine::ecs::Res<menu::Menu>> menu;
    std::optional<engine::ecs::Res<engine::app::State<login::Screen>>> screen;
    std::optional<engine::ecs::Res<world::Map>> map;
    std::optional<engine::ecs::Res<voveved::Voveved>> fortress;
    std::optional<engine::ecs::Res<siege_war::Siege>> siege;
    static MusicParams from_params(engine::ecs::Commands c, engine::ecs::ResMut<Track> t, engine::ecs::ResMut<Sounds> s,
                                   engine::ecs::ResMut<SoundAssets> a, engine::ecs::ResMut<Rng> r,
                                   engine::ecs::Res<Time> time, std::optional<engine::ecs::Res<menu::Menu>> m,
                                   std::optional<engine::ecs::Res<engine::app::State<login::Screen>>> screen,
                                   std::optional<engine::ecs::Res<world::Map>> map,
                                   std::optional<engine::ecs::Res<voveved::Voveved>> fortress,
                                   std::optional<engine::ecs::Res<siege_war::Siege>> siege) {
        return {c, t, s, a, r, time, m, screen, map, fortress, siege};
    }
};
using Playing = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Or<engine::ecs::With<Loop>, engine::ecs::With<Take>>>;
using Sinks = engine::ecs::Query<const engine::audio::AudioSink>;
void music(MusicParams p, HeroQuery hero, Playing playing, Sinks sinks, engine::ecs::Local<MusicState> state);

using Buttons = engine::ecs::Query<
    const engine::ui::Interaction, engine::ecs::Changed<engine::ui::Interaction>,
    engine::ecs::Or<engine::ecs::With<ui::Frames>, engine::ecs::With<windows::TwoFrames>, engine::ecs::With<ui::Clicks>>>;
using CloseButtons = engine::ecs::Query<const engine::ui::Interaction, engine::ecs::Changed<engine::ui::Interaction>,
                                        engine::ecs::Or<engine::ecs::With<ui::Close>, engine::ecs::With<windows::ExitButton>>>;
// What audio::ui reads of the windows: the drawn panes, the open flags, the server's answers.
struct WindowView {
    engine::ecs::Query<const ui::Part> parts;
    std::optional<engine::ecs::Res<ui::Panes>> panes;
    std::optional<engine::ecs::Res<windows::Open>> open;
    std::optional<engine::ecs::Res<Heard>> heard;
    static WindowView from_params(engine::ecs::Query<const ui::Part> parts,
                                  std::optional<engine::ecs::Res<ui::Panes>> panes,
                                  std::optional<engine::ecs::Res<windows::Open>> open,
                                  std::optional<engine::ecs::Res<Heard>> heard) {
        return {parts, panes, open, heard};
    }
};
void ui(engine::ecs::MessageWriter<Sfx> out, engine::ecs::Res<Time> time, Buttons buttons, CloseButtons closes,
        WindowView windows, engine::ecs::Local<UiState> state);

void uses(std::optional<engine::ecs::Res<online::Server>> server,
          std::optional<engine::ecs::Res<inventory::Inventory>> inventory, engine::ecs::MessageWriter<Sfx> out);

// Kept by audio::pickups: the frame's events and sounds, in the room of the last (cleared after use).
struct PickupScratch {
    std::vector<const net::Event*> frame;
    std::vector<std::string_view> paths;
};
void pickups(std::optional<engine::ecs::MessageReader<online::NetEvent>> events,
             std::optional<engine::ecs::MessageReader<hud::Looted>> looted, engine::ecs::MessageWriter<Sfx> out,
             engine::ecs::Local<PickupScratch> scratch);

// Kept by audio::on_server between frames.
struct Firecracker {
    float due = 0;  // game seconds of the second bang
    glm::vec3 at{0};
};
struct ServerState {
    std::map<std::uint16_t, std::optional<Voice>> voices;  // voice cache by remapped number
    std::vector<Firecracker> firecrackers;
};

using Figures = engine::ecs::Query<const actors::Actor, const engine::render::Transform, const assets::Animated>;
using Placed = engine::ecs::Query<const engine::render::Transform>;
using HeroRecord = engine::ecs::Query<const player::Player>;

struct ServerParams {
    std::optional<engine::ecs::MessageReader<online::NetEvent>> events;
    std::optional<engine::ecs::MessageReader<actors::Fell>> fell;
    std::optional<engine::ecs::MessageReader<hud::Struck>> struck;
    std::optional<engine::ecs::Res<actors::Actors>> actors;
    Figures figures;
    Placed placed;
    HeroRecord hero;
    std::optional<engine::ecs::Res<menu::Menu>> menu;
    std::optional<engine::ecs::Res<world::Map>> map;
    engine::ecs::Res<Time> time;
    engine::ecs::ResMut<Rng> rng;
    engine::ecs::ResMut<Heard> heard;
    engine::ecs::MessageWriter<Sfx> sfx;
    engine::ecs::MessageWriter<SfxAt> at;
    engine::ecs::MessageWriter<AreaAt> area;
    static ServerParams from_params(std::optional<engine::ecs::MessageReader<online::NetEvent>> events,
                                    std::optional<engine::ecs::MessageReader<actors::Fell>> fell,
                                    std::optional<engine::ecs::MessageReader<hud::Struck>> struck,
                                    std::optional<engine::ecs::Res<actors::Actors>> actors, Figures figures,
                                    Placed placed, HeroRecord hero, std::optional<engine::ecs::Res<menu::Menu>> menu,
                                    std::optional<engine::ecs::Res<world::Map>> map, engine::ecs::Res<Time> time,
                                    engine::ecs::ResMut<Rng> rng, engine::ecs::ResMut<Heard> heard,
                                    engine::ecs::MessageWriter<Sfx> sfx, engine::ecs::MessageWriter<SfxAt> at,
                                    engine::ecs::MessageWriter<AreaAt> area) {
        return {events, fell, struck, actors, figures, placed, hero, menu, map, time, rng, heard, sfx, at, area};
    }
};
void on_server(ServerParams p, engine::ecs::Local<ServerState> state);

// Kept by audio::footsteps: the hero's action and its frame within the cycle, last frame.
struct StepState {
    std::size_t action = 0;
    float frame = 0;
};
using HeroFigure = engine::ecs::Query<const engine::render::Transform, const assets::Animated, engine::ecs::With<player::Player>>;
void footsteps(std::optional<engine::ecs::Res<world::Map>> map, HeroFigure hero, engine::ecs::MessageWriter<Sfx> out,
               engine::ecs::Local<StepState> state);

}  // namespace audio

namespace audio {

// Kept by audio::creatures: the voice cache and each actor's action at its last visit.
struct CreatureState {
    std::map<std::uint16_t, std::optional<Voice>> voices;
    std::unordered_map<engine::ecs::Entity, std::size_t> actions;
};
using Creatures = engine::ecs::Query<engine::ecs::Entity, const actors::Actor, const engine::render::Transform,
                                     const assets::Animated>;
void creatures(engine::ecs::Res<Time> time, engine::ecs::ResMut<Rng> rng, Creatures actors,
               engine::ecs::MessageWriter<Sfx> sfx, engine::ecs::MessageWriter<SfxAt> at,
               engine::ecs::MessageWriter<SoundAhead> ahead, engine::ecs::Local<CreatureState> state);
// The files a voice may play, each once (a monster's cries, an NPC's work).
void voice_files(const Voice& v, const std::function<void(SoundPath)>& each);
// The sounds asked for ahead are read into the cache.
void read_ahead(engine::ecs::MessageReader<SoundAhead> asked, engine::ecs::ResMut<Sounds> sounds,
                engine::ecs::ResMut<SoundAssets> assets);

}  // namespace audio

namespace audio {

// Kept by audio::ambient: the wanted loop list and the heartbeat timer.
struct AmbientState {
    std::vector<std::string_view> wanted;
    std::vector<std::string_view> have;  // the wanted loops playing; this frame's, in the room of the last
    float heart = 0;
};
using Loops = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<Loop>, engine::ecs::Opt<const engine::audio::AudioSink>>;
struct AmbientParams {
    engine::ecs::Commands commands;
    engine::ecs::ResMut<Sounds> sounds;
    engine::ecs::ResMut<SoundAssets> assets;
    engine::ecs::Res<Time> time;
    engine::ecs::ResMut<Rng> rng;
    engine::ecs::ResMut<Heard> heard;
    std::optional<engine::ecs::Res<menu::Menu>> menu;
    std::optional<engine::ecs::Res<world::Map>> map;
    engine::ecs::MessageWriter<Sfx> sfx;
    static AmbientParams from_params(engine::ecs::Commands c, engine::ecs::ResMut<Sounds> s,
                                     engine::ecs::ResMut<SoundAssets> a, engine::ecs::Res<Time> t,
                                     engine::ecs::ResMut<Rng> r, engine::ecs::ResMut<Heard> h,
                                     std::optional<engine::ecs::Res<menu::Menu>> m,
                                     std::optional<engine::ecs::Res<world::Map>> map,
                                     engine::ecs::MessageWriter<Sfx> sfx) {
        return {c, s, a, t, r, h, m, map, sfx};
    }
};
void ambient(AmbientParams p, HeroQuery hero, Loops loops, engine::ecs::Local<AmbientState> state);

}  // namespace audio

namespace audio {

using Cameras = engine::ecs::Query<const engine::render::GlobalTransform, engine::ecs::With<player::OrbitCam>>;
struct BedParams {
    engine::ecs::Commands commands;
    engine::ecs::ResMut<Beds> beds;
    engine::ecs::ResMut<Sounds> sounds;
    engine::ecs::ResMut<SoundAssets> assets;
    engine::ecs::Res<Time> time;
    engine::ecs::Res<Track> track;
    engine::ecs::ResMut<Rng> rng;
    std::optional<engine::ecs::Res<menu::Menu>> menu;
    std::optional<engine::ecs::Res<world::Map>> map;
    Cameras camera;
    engine::ecs::MessageWriter<AreaMix> mixes;
    static BedParams from_params(engine::ecs::Commands c, engine::ecs::ResMut<Beds> b, engine::ecs::ResMut<Sounds> s,
                                 engine::ecs::ResMut<SoundAssets> a, engine::ecs::Res<Time> t, engine::ecs::Res<Track> tr,
                                 engine::ecs::ResMut<Rng> r, std::optional<engine::ecs::Res<menu::Menu>> m,
                                 std::optional<engine::ecs::Res<world::Map>> map, Cameras cam,
                                 engine::ecs::MessageWriter<AreaMix> mixes) {
        return {c, b, s, a, t, tr, r, m, map, cam, mixes};
    }
};
void beds(BedParams p, HeroQuery hero, Sinks sinks);

}  // namespace audio
