// The client's sound: the area messages, the sound cache over the data folder, and the take
// record and routines that music and beds share (the Sfx requests are vocab/audio/sfx.hpp; the
// plug-in, audio/plugin.hpp, chains music, the frame's audio systems, then audio::play). Plays
// through the engine's mixer (engine/audio).
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "audio/frames.hpp"
#include "audio/sound_bytes.hpp"
#include "vocab/audio/sfx.hpp"
#include "engine/app/fwd.hpp"
#include "engine/asset/fwd.hpp"
#include "engine/asset/handle.hpp"
#include "engine/audio/fwd.hpp"
#include "engine/ecs/entity.hpp"
#include "engine/ecs/fwd.hpp"
#include "net/event.hpp"

namespace audio {

using SoundHandle = engine::asset::Handle<engine::audio::AudioSource>;
using SoundAssets = engine::asset::Assets<engine::audio::AudioSource>;

// ============================================================================================
// [SECTION] Messages
// Paths are relative to the game-data folder ("Sound/eThunder.wav"); positions are world
// positions (x and y across the ground, 100 units to a tile; z the height).
// ============================================================================================

// audio::Sfx (no position) and audio::SfxAt (heard from a position) are in vocab/audio/sfx.hpp,
// the light header every other module includes.
// As SfxAt, always in the area category.
struct AreaAt {
    SoundPath path;
    glm::vec3 pos{0};
};
// Play the file in the area category as a stereo copy panned to `pan` (-1 left, 0 centre, +1
// right), at speed `speed`, with the linear gain `gain` before the volume options.
struct AreaMix {
    SoundPath path;
    float pan = 0;
    float speed = 1;
    float gain = 1;
};

// What audio::play made of one request (Sfx, SfxAt, AreaAt or AreaMix), written in the order it
// handled them, so a watcher of the mix (a test, a tool) reads data rather than the log.
struct Played {
    enum class Outcome : std::uint8_t {
        Played,   // took a voice of its file; `started` says whether a sound entity was spawned
        Busy,     // dropped: every voice of the file is busy
        Stopped,  // the file's playing copies were ended: it restarts instead of waiting
        Refused,  // an area mix whose speed is no positive number
    };
    SoundPath path;
    Outcome outcome = Outcome::Played;
    bool area = false;                // the area category, else effects
    std::optional<float> distance{};  // units from the hero across the ground; none when not positioned
    float gain = 0;                   // after the volume options and the distance
    float pan = 0;                    // area mixes: -1 left .. +1 right
    float speed = 1;                  // area mixes: the playback speed
    bool muted = false;               // the master volume or the category's is 0
    bool started = false;             // a sound entity was spawned (not when muted, offscreen or without the file)
};

// ============================================================================================
// [SECTION] Resources and components
// ============================================================================================

// Resource: the sound cache. An entry without a handle records a file that could not be read;
// it is never asked for again in this run.
struct Sounds {
    std::map<std::string, std::optional<SoundHandle>, std::less<>> cache;
    bool missed = false;  // a sound was missing: the next misses are said at debug level only

    // The cached handle of `path`, reading the file on first use ("Synth/ping.wav" is made in
    // memory); none for a file that cannot be read (logged once: "audio: missing {}", at info
    // level for the first such file, so a data folder without sounds says so in one line).
    std::optional<SoundHandle> get(SoundAssets& assets, std::string_view path);
};

// Resource: the audio module's one random state (32-bit xorshift, fixed seed).
struct Rng {
    std::uint32_t state = 0x2545F491;
    std::uint32_t next();
};

// One take of a crossfaded playlist (music) or of an ambient bed.
struct Play {
    std::string_view track;                       // static: the track or bed the take belongs to
    std::string_view file;                        // static: the variant file it plays
    std::optional<engine::ecs::Entity> entity;    // the playing entity, once spawned
    float elapsed = 0;                            // seconds since the take started
    float length = std::numeric_limits<float>::infinity();  // playing time of `file`; infinite when unknown
    float level = 0;                              // fade level, 0 silent to 1 full
    float fade = 0;                               // seconds a full fade takes
    bool ending = false;                          // fading out for good
};

// Resource: the music state.
struct Track {
    std::vector<Play> plays;                            // takes of the playlist, oldest first
    std::map<std::string_view, std::size_t> last_variant;  // variant last started per track
    std::optional<std::string_view> key;                // the variant track the playlist serves
    float gap = 0;                                      // seconds before the next take may start
    float away = 0;                                     // how long the wanted key has differed from key
    std::optional<std::string_view> current;            // the chosen track
    std::optional<engine::ecs::Entity> loop_entity;     // the plain loop's entity
    std::string_view loop_path;                         // the track the plain loop plays
    float loop_gain = 0;                                // the gain last applied to the plain loop
};

// Resource: audio facts learned from server events, kept for the whole run. Filled by the
// server-driven sounds; the ambient loops read the event loops, the rain and the life, the
// interface sounds window_until.
struct Heard {
    std::vector<std::uint16_t> pending_drops;              // ground drops whose appearance should sound once
    std::set<std::uint16_t> bleeding;                      // objects whose bleeding sound has played
    std::uint32_t life = 0;                                // the hero's life
    std::uint32_t max_life = 0;                            // and its maximum
    std::optional<std::vector<std::string_view>> event_loops;  // loop list of a running castle event
    float window_until = 0;                                // game seconds until which an opening window is the server's
    bool rain = false;                                     // it rains
};

// Distance in tiles from every cell of a 256 x 256 map to its nearest source cell, and that
// cell's index; (infinity, u32 max) when there is none.
using Field = std::vector<std::pair<float, std::uint32_t>>;
// The distance fields of the bed map: to shore water and to camp cells.
struct Fields {
    Field surf;
    Field camp;
    std::uint16_t map = 0;
};

// One ambient bed and its takes.
struct Bed {
    std::optional<std::size_t> pick;  // the variant chosen last
    std::vector<Play> plays;          // oldest first
    std::string_view path;            // static: names the bed
    float gain = 0;                   // how far the bed is faded in, 0..1

    // One frame of the bed towards `target`: gain and take levels move, seams start successors.
    // Entities of removed takes are appended to `gone`; true when a take was added (the newest,
    // still to be started).
    bool step(float target, float dt, Rng& rng, std::vector<engine::ecs::Entity>& gone);
};

// Resource: the ambient sound beds; reset to empty when the playing screen is left.
struct Beds {
    std::optional<std::size_t> last_gull;  // variant of the last gull cry
    std::vector<Bed> beds;                 // in the order they were created
    float logged_at = 0;                   // game time of the last mix log line
    std::vector<std::int32_t> signature;   // mix signature of that line
    std::optional<Fields> fields;          // of the bed map; none off it
};

// Component of every one-shot sound audio::play spawns.
struct Inst {
    SoundPath path;    // the file played
    float started = 0; // the engine clock's elapsed seconds at spawn
};

// Component, no data: a take entity spawned by spawn_take.
struct Take {};

// Component of an ambient loop entity.
struct Loop {
    std::string path;
    float gain = 0;  // the volume last set
};

// ============================================================================================
// [SECTION] Shared routines
// ============================================================================================

// Starts the take's file silently (despawned at its end), records its entity and length.
// False, with nothing spawned and the take unchanged, when the file cannot be had.
bool spawn_take(engine::ecs::Commands& commands, Sounds& sounds, SoundAssets& assets, Play& take);
// The variant files of a track or bed, the path itself first; empty for any other path.
std::span<const std::string_view> variants(std::string_view path);
// The variant table: one row per track or bed, the path itself first.
inline constexpr std::size_t VARIANT_COUNT = 7;
extern const std::array<std::span<const std::string_view>, VARIANT_COUNT> VARIANTS;
// False when VORN_OFFSCREEN is present (read once): no one-shot sound is spawned then, and music,
// beds and ambient loops play at volume 0.
bool speakers();
// The pick-up sound of an item's bytes: the gem for jewels (14/13, 14/14, 14/16, 14/22, 14/31,
// 12/15), "Sound/Jewel_Sound.wav" for 14/41, else `fallback` (also when they do not decode).
std::string_view item_sound(std::span<const std::uint8_t> item, std::string_view fallback);

// ============================================================================================
// [SECTION] Voices, cries and footsteps
// ============================================================================================

// A creature's voice. Monster: five names (idle 1, idle 2, attack 1, attack 2, death), each
// played as "Sound/{name}.wav", an empty name playing nothing.
struct Voice {
    enum class Kind : std::uint8_t { Monster, Bones, Smith, Mixer, Harper };
    Kind kind = Kind::Monster;
    std::array<std::string_view, 5> names{};
    bool operator==(const Voice&) const = default;
};
inline constexpr std::size_t IDLE1 = 0, IDLE2 = 1, ATTACK1 = 2, ATTACK2 = 3, DEATH = 4;

// The voice table of the numbered monster models: the row key and its five names separated by
// single spaces, "-" for an empty name.
struct VoiceRow {
    std::uint32_t model = 0;
    std::string_view names;
};
inline constexpr std::size_t VOICE_ROWS = 73;
extern const std::array<VoiceRow, VOICE_ROWS> VOICE_TABLE;

// The voice of a model path and its extra parts (pure); none for a model without one.
std::optional<Voice> voice_of_model(std::string_view model, std::size_t extra_parts);
// The voice of a monster number, through the monster look table.
std::optional<Voice> voice(std::uint16_t number);
// The number whose voice an actor of monster number `kind` and object id `id` speaks with.
std::uint16_t remap(std::uint16_t kind, std::uint16_t id);

// The one voice sound of a player class, dying or in pain; draws from `rng`.
std::string_view voice_of(std::uint32_t class_, Rng& rng, bool dying);
// A player's cries (none, one or two paths): the wolf mount has its own.
std::vector<std::string_view> cries(std::uint32_t class_, const net::WornSet& look, Rng& rng, bool dying);
// The swing of a player's weapons (right, left hand); draws once first; empty when both hands
// are empty.
std::string_view swing(const std::optional<net::Worn>& right, const std::optional<net::Worn>& left, Rng& rng);

// The hero's step actions: 15 to 37 except the winged 34 and 35, and 143, 144.
bool step_action(std::size_t action);
// Whether the frame moving from `prev` to `now` (same action, not wrapped) crosses a footfall.
bool footfall(float prev, float now);
// The ground sound on `map` for first-layer texture `texture` and safe bit `safe`.
std::string_view ground_sound(std::uint16_t map, std::uint8_t texture, bool safe);

// The loops of a map by the first-layer texture under the hero and the rain flag.
std::span<const std::string_view> loops_of(std::uint16_t map, std::uint8_t texture, bool rain);
// The loops wanted now: a castle event's own list on its maps, else the map's; clears the
// event list off the event maps.
std::span<const std::string_view> wanted_loops(std::uint16_t map, std::uint8_t texture, Heard& heard);
// Advances the heartbeat timer by `dt`; true when a beat is due (life below a fifth).
bool heartbeat(float& timer, float dt, std::uint32_t life, std::uint32_t max_life);

// Beds: how loud a full bed is against the others, and the perceived level of a fade value.
float bed_weight(std::string_view path);
float perceived(float v);
// A two-pass chamfer distance over the 256 x 256 cells from the cells `source` accepts.
template <class F>
Field distance_field(F&& source);
Field distance_field_of(const std::vector<bool>& sources);
// The shore-water and camp fields of a map's planes (second layer, alpha, walk attributes).
Fields fields(const std::vector<std::uint8_t>& layer2, const std::vector<std::uint8_t>& alpha,
              const std::vector<std::uint8_t>& attr);
// The zone of any tile of the bed map: 0 coast, 1 meadow, 2 desert.
int zone(std::int32_t x, std::int32_t y);
// The bed map's targets at hero tile (hx, hy), in bed order (surf, meadow, desert, torch).
inline constexpr std::array<std::string_view, 4> BED_PATHS{"Sound/aPromiseSurf.wav", "Sound/aPromiseMeadow.wav",
                                                           "Sound/aPromiseDesert.wav", "Sound/aPromiseTorch.wav"};
std::array<float, 4> targets(const Fields& f, std::int32_t hx, std::int32_t hy);
// The loudness scale of the beds together: 1 / sqrt(E) when the sum E of their squared
// weighted levels exceeds 1, else 1.
float bed_norm(std::span<const Bed> beds);
// The pan of a gull cry (dx, dy) tiles from the hero, heard with the camera's right axis.
float gull_pan(glm::vec3 right, float dx, float dy);

template <class F>
Field distance_field(F&& source) {
    std::vector<bool> s(65536);
    for (std::uint32_t i = 0; i < 65536; ++i) s[i] = source(i);
    return distance_field_of(s);
}

// ============================================================================================
// [SECTION] Pure parts, for tests
// ============================================================================================

// A file's voices: two busy-until times (only the first for one-voice files), and whether the
// busy line was logged since the file last played.
struct Voices {
    std::array<float, 2> busy{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    bool logged = false;
};
// How many voices a file has: 2 for the bow, crossbow, meteorite and aqua flash sounds, else 1.
int voice_count(std::string_view path);
// Takes a free voice for `d` seconds from `now`; false when none is free.
bool take_voice(Voices& v, int count, float now, float d);

// A request's category: area (base 0.3, the area-sound volume) or effects (base 0.6).
struct Category {
    bool area = false;
    float base = 0.6f;
    std::string_view label = "effects";
};
Category category(std::string_view path, bool area_flag);
// Full loudness within 250 units, then 250 / dist.
float attenuation(float dist);
// (percent / 100) squared.
float volume_gain(std::uint8_t percent);
// round(pan x 10), halves away from zero, clamped to -128..127.
std::int8_t pan_step(float pan);

// The music's 30 tracks; every allowed list is a run of consecutive entries.
inline constexpr std::size_t TRACK_COUNT = 30;
extern const std::array<std::string_view, TRACK_COUNT> TRACKS;
inline constexpr std::string_view LOGIN_THEME = "Music/login_theme.mp3";

// What the place rule chooses: a track (or none), and the entries of TRACKS that may go on
// playing when none is chosen (first and last, both included).
struct Place {
    std::optional<std::string_view> chosen;
    std::optional<std::pair<std::uint8_t, std::uint8_t>> allowed;
};
// The music for the hero's tile on a map. `pub`: the tile's first texture layer is 4; `safe`:
// the tile is in the safe zone; `siege`: the castle siege runs; `fortress`: the fortress
// event's state.
Place place(std::uint16_t map, std::int32_t tx, std::int32_t ty, bool pub, bool safe, bool siege, std::uint8_t fortress);
// The variant of a playlist's next take among `count` (at least 1) from the draw `r`: never
// `last`, the one played before, when there is another.
std::size_t pick_variant(std::size_t count, std::optional<std::size_t> last, std::uint32_t r);
// The chosen track after the place rule: `place.chosen` when there is one, else `current`
// when it is one of the allowed entries, else none.
std::optional<std::string_view> choose(const Place& place, std::optional<std::string_view> current);

}  // namespace audio
