// Shared pieces of the sample writer: the file sink that counts and checks every write, and
// the picture and model makers the sections draw with.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/formats/formats.hpp"
#include "support/sample/sample.hpp"
#include "support/texts/texts.hpp"

namespace sample::internal {

namespace tf = test_formats;

// Writes files below a root; the first failure is kept and later writes are skipped.
class Sink {
public:
    explicit Sink(std::filesystem::path root) : root_(std::move(root)) {}
    void put(const std::filesystem::path& relative, std::span<const std::uint8_t> bytes);
    const std::optional<std::string>& error() const { return error_; }
    Written written() const { return written_; }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
    std::optional<std::string> error_;
    Written written_;
    std::map<std::string, std::size_t> seen_;  // path -> hash of its bytes
};

// [SECTION] Pictures

tf::Pic filled(std::uint32_t w, std::uint32_t h, Rgb c, std::uint8_t a = 255);
// A panel: a light rim, a dark line inside it and a vertical shade of `c`.
tf::Pic panel(std::uint32_t w, std::uint32_t h, Rgb c, std::uint8_t a = 255);
// `frames` button faces of w x h stacked downwards: normal, hovered (lighter), pressed
// (darker, sunk) and disabled (grey).
tf::Pic buttons(std::uint32_t w, std::uint32_t h, std::uint32_t frames, Rgb c);
// A speckled ground texture of `c`.
tf::Pic speckled(std::uint32_t size, Rgb c, std::uint32_t seed);
// A panel of `c` with `label` centred on it in the block font (capitals, digits, < > - +).
tf::Pic lettered(std::uint32_t w, std::uint32_t h, std::string_view label, Rgb c, std::uint8_t a = 255);
// A round soft spot (white, alpha falling off to the rim), for glows and light sprites.
tf::Pic spot(std::uint32_t size);

// [SECTION] Models

struct Box {
    float x0, y0, z0, x1, y1, z1;
};
// One mesh of boxes in one texture, every vertex on `bone`.
tf::Mesh boxes(std::span<const Box> parts, const std::string& texture, std::int16_t bone = 0);
// A model of the given meshes on a skeleton of `bones` bones (bone 0 the root, the others
// its children) with `actions` actions of two keys; the root bobs in every second key.
tf::Model rigged(std::string name, std::vector<tf::Mesh> meshes, std::int16_t bones, std::int16_t actions,
                 float bob = 4.0f);
// Puts `bone` of `m` at `at` in every key of every action (rigged leaves bones at the root).
void stand_bone(tf::Model& m, std::size_t bone, glm::vec3 at);

// [SECTION] Figures (shapes.cpp)

// The silhouettes a figure is built from, and for standing figures what they wear and hold.
enum class Outline : std::uint8_t { Humanoid, Hound, Bull, Spider, Dragon, Larva, Machine, Statue, Lever, Catapult, Gate, Crystal };
enum class Head : std::uint8_t { Hair, Bare, Hood, Helm, Pointed, Crown, Horns, Ears };
enum class Held : std::uint8_t { Nothing, Lance, Hammer, Staff, Club, Sword, Key, Bag, Pot };
struct Build {
    Outline shape = Outline::Humanoid;
    Head head = Head::Hair;
    Held held = Held::Nothing;
    float bulk = 1;  // how broad, 1 a townsman
    bool robe = false, apron = false, cape = false, wings = false, shield = false, beard = false;
};
// Monsters are drawn in warm tones, townsfolk in cool ones; each side has four tones.
enum class Side : std::uint8_t { Monster, Npc };
enum class Tone : std::uint8_t { Main, Dark, Light, Skin };
// The meshes of `build` standing `height` model units tall (one mesh per tone, in the side's
// textures, every vertex on bone 0).
std::vector<tf::Mesh> shaped(const Build& build, float height, Side side);
std::string tone_texture(Side side, Tone tone);
// The two sides' tone textures, written into Data/<folder>.
void tone_textures(Sink& out, const std::string& folder);

// [SECTION] Sections

void world(Sink& out);
// The small world folder of `map` round (x, y); its folder number, or why there is none.
std::expected<std::uint32_t, std::string> small_world(Sink& out, std::uint16_t map, std::uint8_t x, std::uint8_t y);
void figures(Sink& out);
// The crowd's realistic figure (CROWD).
void crowd(Sink& out);
void item_models(Sink& out);
// The sample's wording of the item options' numbered texts: the excellent options of weapons
// and armour, and the wings' and capes' options.
std::vector<test_texts::Record> option_texts();
// The fortress archer's Voveved bow, with bones along it for its lights.
void weapon_looks(Sink& out);
void interface(Sink& out);
// The touch HUD's pictures, "<name>.png" at the sink's root, and the round skill sheets in
// hd/Interface (touch_pictures.cpp).
void touch_pictures(Sink& out);
void round_sheets(Sink& out);
// The party window's and party list's pictures, and the sample's own wording of the party's
// numbered texts.
void party_pictures(Sink& out);
std::vector<test_texts::Record> party_texts();
// The letter list's envelopes and the sample's wording of the friend system's numbered texts.
void friends_pictures(Sink& out);
std::vector<test_texts::Record> friends_texts();
// The guild windows' pictures beyond the toolkit's, and the sample's wording of the guild's texts.
void guild_pictures(Sink& out);
std::vector<test_texts::Record> guild_texts();
// The hunting helper window's pictures and its corner buttons'.
void helper_pictures(Sink& out);
// The trade and store windows' pictures and the sample's wording of the trade's texts.
void trade_pictures(Sink& out);
std::vector<test_texts::Record> trade_texts();
// The sample's wording of the command window's and the duel's numbered texts.
std::vector<test_texts::Record> cards_texts();
// The chaos machine's recipe file and mix button, and the sample's wording of its texts.
void chaos_pictures(Sink& out);
std::vector<test_texts::Record> chaos_texts();
// The event maps: the castle timer's picture, a small world folder of one map of each event
// (where the test server's warps put the hero) and the sample's wording of the panes' texts.
struct EventMap {
    std::uint16_t map = 0;
    std::uint8_t x = 0, y = 0;
};
inline constexpr EventMap EVENT_MAPS[] = {{9, 120, 130}, {11, 128, 128}, {18, 34, 92}, {24, 128, 128}};
void events_pictures(Sink& out);
// The tower event of Daredor: the boss map's folder, the Gateway Machine, the tower windows'
// pictures and texts (tower.cpp).
void tower_world(Sink& out);
std::vector<test_texts::Record> tower_texts();
// The quest table and dialogue pages of Sevina's quests, the quest window's pictures and the
// sample's wording of the quests' texts.
void quest_files(Sink& out);
std::vector<test_texts::Record> quest_texts();
void event_maps(Sink& out);
// The map effects' models and sprites, and the small worlds of the places with weather (map_fx.cpp).
struct MapFxPlace {
    std::uint16_t map = 0;
    std::uint8_t x = 0, y = 0;
};
inline constexpr MapFxPlace MAP_FX_PLACES[] = {{4, 128, 128}, {7, 128, 128}, {10, 128, 128}};
void map_fx(Sink& out);
// Objects a small world of `world` adds round its start (x, y): Lost Tower's burning spots,
// Revavo's bubble springs, Vazeri's spark source, Dizizi's lamp, the smoke vents of a small map 0.
struct MapFxObject {
    std::int16_t type = 0;
    int x = 0, y = 0;
    float turn = 0;
};
std::vector<MapFxObject> map_fx_objects(std::uint32_t world, int x, int y);
// The model of such an object where it needs bones of its own (the spark source, the lamp).
std::optional<tf::Model> map_fx_model(const std::string& file);
// Zeruz Ozedar's floors, pillars, warded monster and gate, and the sky's and wards' models
// (zeruz.cpp): objects small_world adds on `map`, whether it lays the map flat without a safe
// square, the models of
// those objects, and the other files.
struct ExtraObject {
    std::int16_t type;
    int x, y;
    float turn = 0, scale = 1;
};
std::vector<ExtraObject> extra_objects(std::uint16_t map);
// The floors of the maps that draw no ground (tower.cpp): slabs round the hero's tile, over the
// tower's void and under Dizizi's sea, and the models of their types (none for other files).
inline constexpr std::uint16_t TOWER_MAP = 39, DIZIZI_MAP = 24;
std::vector<ExtraObject> floor_objects(std::uint16_t map);
std::optional<tf::Model> floor_model(const std::string& file);
bool flat_map(std::uint16_t map);
std::optional<tf::Model> event_object_model(const std::string& file);
void zeruz_models(Sink& out);
std::vector<test_texts::Record> events_texts();
// The fortress map 34, its walk maps and monster skills, and the fortress event's texts.
void fortress_map(Sink& out);
std::vector<test_texts::Record> fortress_texts();
// The fortress HUD's pictures, the opening scene's monsters and the altar circle (fortress_hud.cpp).
void fortress_hud(Sink& out);
std::vector<test_texts::Record> fortress_hud_texts();
// The castle map's small world folder, round the tile where the test server's castle puts the
// hero, and the sample's wording of the siege windows' numbered texts.
inline constexpr EventMap CASTLE{30, 100, 100};
void castle_map(Sink& out);
// The castle's figures beside the Senior and the Guardsman: the gate's lever, a catapult, the
// gate, a life stone and the Vido ve Zuzeze's gatekeeper (a guard).
inline constexpr std::array<std::uint16_t, 5> CASTLE_FIGURES{219, 220, 221, 277, 278};
// The siege frame's pictures: its frame, time box and buttons and the order icons.
void siege_pictures(Sink& out);
std::vector<test_texts::Record> siege_texts();
void sounds(Sink& out);
// The skill book: the test server's hero's skills and an area cast.
test_texts::Bytes skill_book();
// The ball the developer server kicks (monster 200), a small white block.
void ball(Sink& out);
// The explosion's sheet and the spark of its embers.
void effect_sprites(Sink& out);
// The game-master mark and the click-to-move marker models.
void mark_models(Sink& out);
// The sprites of the flying and bursting effect kinds (fireworks, pops, fire, the crater).
void kind_sprites(Sink& out);
// The ambient scenery's bird and butterfly models and leaf sprites.
void ambience(Sink& out);
// The models and sprites of the falling projectiles and the self-steering flights.
void fall_models(Sink& out);
// The models of the monsters, NPCs and mounts with model looks (model_looks.cpp).
void model_looks(Sink& out);
// The Rirevo boss: his body, pieces and ghost, his attacks' models and sprites.
void rirevo(Sink& out);
// The twin bosses' bodies and effect sprites (twins.cpp).
void twins(Sink& out);
// The pictures and block models of the ribbon, decal, bolt and flier effect kinds.
void glow_kinds(Sink& out);
// The pictures and box models of the ground spells, circles and weapon sweeps.
void ground_fx(Sink& out);
// The title showcase's "loader.txt" (showcase.cpp).
void showcase_scene(Sink& out);

}  // namespace sample::internal
