// The chaos plug-in's systems in the order chaos::ChaosPlugin chains them, the components of
// its nodes and the helpers they share. For the plug-in and the module's tests.
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "chaos/chaos.hpp"
#include "engine/asset/assets.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/image.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "npc/npc.hpp"
#include "ui/asks.hpp"
#include "ui/paint.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/voveved/voveved.hpp"

namespace chaos {

namespace ecs = engine::ecs;

// [SECTION] Components and resources

struct MixButton {};  // the mix button of the window
struct Sparkle {};    // one sparkle sprite, alive for one tick

// Resource: the sparkles' fragment shader, installed at start.
struct Shader {
    std::string fragment;
};

inline constexpr std::string_view WINDOW = "chaos";
inline constexpr std::string_view MIX_ASK = "chaos mix";

using Line = std::optional<ecs::Res<online::Server>>;
using Log = std::optional<ecs::ResMut<chat::ChatLog>>;
using Stats = std::optional<ecs::Res<hud::Stats>>;
using Sounds = ecs::MessageWriter<audio::Sfx>;

void send(const Line& line, Bytes packet);
net::Net* line_of(const Line& line);

// [SECTION] The machine (machine.cpp)

// The chaos box is open: an NPC box named "chaos" with a grid.
bool box_open(const windows::Open& open);
// Opens the chaos box for a group.
void show(windows::Open& open, Mix& mix, std::uint8_t group);
// The items of the box in slot order; none while it is not open.
std::optional<std::vector<items::Item>> boxed(const windows::Open& open);
void sound(Sounds& sfx, std::string_view file, std::string_view reason);
// Handles one frame of the server (after the hold rule).
void handle(std::span<const std::uint8_t> f, Mix& mix, windows::Open& open, ui::Asks& asks, Log& log, Sounds& sfx, bool enhanced);

void packets(ecs::MessageReader<online::NetEvent> events, ecs::ResMut<Mix> mix, ecs::ResMut<windows::Open> open,
             ecs::ResMut<ui::Asks> asks, Log log, Sounds sfx, std::optional<ecs::Res<menu::Menu>> options);
using Pressed = ecs::Query<const engine::ui::Interaction, ecs::With<MixButton>, ecs::Changed<engine::ui::Interaction>>;
void mix_button(Pressed pressed, ecs::Res<Mix> mix, ecs::Res<windows::Open> open, Stats stats,
                std::optional<ecs::Res<inventory::Inventory>> inv, Log log, ecs::ResMut<ui::Asks> asks);

// [SECTION] NPC menus (menus.cpp)

void open_mix(ecs::MessageReader<online::NetEvent> events, ecs::ResMut<windows::Open> open, ecs::ResMut<Mix> mix,
              ecs::ResMut<npc::Choice> choice, ecs::ResMut<ui::Asks> asks, Stats stats, Line line);
void menus(ecs::MessageReader<npc::Chosen> chosen, ecs::MessageReader<ui::Answer> answers, ecs::ResMut<windows::Open> open,
           ecs::ResMut<Mix> mix, ecs::ResMut<npc::Choice> choice, ecs::ResMut<ui::Asks> asks,
           std::optional<ecs::Res<inventory::Inventory>> inv, Line line, Sounds sfx);
// The goblin's item line: text 1680 without the items the content switches hide.
std::string item_line(std::string_view text, bool horn, bool feather, bool crest);

// [SECTION] Window (window.cpp)

// What a drawing showed; the window is drawn again when it changes.
using Key = std::tuple<std::uint8_t, bool, bool, std::vector<items::Item>, bool, std::uint8_t>;
void draw(ui::Canvas canvas, ecs::Res<windows::Open> open, ecs::Res<Mix> mix, std::optional<ecs::Res<menu::Menu>> options,
          std::optional<ecs::Res<voveved::Voveved>> voveved, ecs::Local<std::optional<Key>> kept);
// The y of a lower bar in the panel layout for a pane of cell size `cell`.
float panel_y(float y, float cell);

// [SECTION] Sparkles (sparkles.cpp)

// Material i of the palette (0 to 23).
Color palette(std::size_t i);
// The additive material of a texture and colour.
engine::ui::UiMaterial additive(const std::string& fragment, engine::asset::Handle<engine::render::Image> image, Color colour);
// 32-bit xorshift, the state replaced by the result.
std::uint32_t next(std::uint32_t& state);

struct Glimmer {
    std::optional<std::vector<std::vector<engine::asset::Handle<engine::ui::UiMaterial>>>> materials;
    float next_tick = 0;
    std::optional<float> last_tick;
    float began = 0;
    std::uint32_t random = 0;
    bool logged = false;
};
using Sparkles = ecs::Query<ecs::Entity, ecs::With<Sparkle>>;
void install_shader(ecs::Commands commands);
void glimmer(ecs::Commands commands, std::optional<ecs::Res<engine::time::Time<>>> clock, ecs::ResMut<Mix> mix,
             ecs::Res<windows::Open> open, Sparkles sparkles, std::optional<ecs::ResMut<engine::asset::Assets<engine::render::Image>>> images,
             std::optional<ecs::ResMut<engine::asset::Assets<engine::ui::UiMaterial>>> materials, std::optional<ecs::Res<Shader>> shader,
             ecs::Local<Glimmer> state);

}  // namespace chaos
