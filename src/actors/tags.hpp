// The name tags over actors (internal to the actors module): the rule of which tags show and
// the inputs and nodes actors::name_tags reads and writes.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vocab/actors/actor.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/color.hpp"
#include "engine/render/transform.hpp"
#include "vocab/chat/chat.hpp"
#include "vocab/guild/guild.hpp"
#include "combat/hovered.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "gold_look/gold_look.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/world/map.hpp"
#include "vocab/hud/world_text.hpp"
#include "vocab/hud/display.hpp"
#include "trade/trade.hpp"


namespace actors {

// Name tag colours: a player's name, an NPC's name and the plate behind the name row.
inline constexpr engine::render::Color PLAYER_NAME = engine::render::Color::linear(200 / 255.0f, 220 / 255.0f, 1.0f);
inline constexpr engine::render::Color NPC_NAME = engine::render::Color::linear(150 / 255.0f, 1.0f, 240 / 255.0f);
inline constexpr engine::render::Color PLATE_BACK = engine::render::Color::linear(20 / 255.0f, 50 / 255.0f, 80 / 255.0f);

// What decides whether one tag shows.
struct TagFacts {
    bool gone = false, zeruz = false, names_on = true, player = false, dead = false;
    bool store = false, speaking = false, special = false, hovered = false;
};
bool tag_visible(const TagFacts& f);
// Monsters 152 to 158 always show their tags.
bool special_tag(const Actor& a);
// A name as shown, whole (the monster table's names are longer than a player's): invalid
// bytes as U+FFFD.
std::string shown_name(std::string_view raw);

// One tag's frame: its actor and what its plate shows.
struct TagState {
    const Actor* actor = nullptr;
    bool gilded = false;
    engine::render::Color text = engine::render::WHITE, back = PLATE_BACK;
    std::array<std::optional<std::string>, 2> lines;
};

// Lists by entity, sorted by it, each refilled every frame in the room of the last.
template <class V>
using ByEntity = std::vector<std::pair<engine::ecs::Entity, V>>;

struct TagMemory {
    std::optional<engine::ecs::Entity> hovered;
    std::optional<engine::ecs::Entity> told;  // the hovered actor whose tag was logged
    // Kept between frames, so a steady frame allocates nothing.
    std::vector<engine::ecs::Entity> speaking;     // sorted
    ByEntity<TagState> states;                     // by tag root, for the tags whose actor is there
    ByEntity<engine::ecs::Entity> row_tag;         // name row -> tag root
    ByEntity<float> row_width;                     // by tag root
};

namespace tag_terms {
template <class... T>
using Q = engine::ecs::Query<T...>;
template <class T>
using M = engine::ecs::Mut<T>;
}  // namespace tag_terms

struct TagInputs {
    std::optional<engine::ecs::Res<combat::Hovered>> hovered;
    std::optional<engine::ecs::Res<world::Map>> map;
    std::optional<engine::ecs::Res<gold_look::NameColors>> colors;
    std::optional<engine::ecs::Res<gold_look::Crown>> crown;
    std::optional<engine::ecs::Res<menu::Menu>> menu;
    std::optional<engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>> window;
    std::optional<engine::ecs::Res<hud::Display>> display;
    std::optional<engine::ecs::Res<guild::Guild>> guild;
    std::optional<engine::ecs::Res<trade::Store>> store;  // the store titles over players
    static TagInputs from_params(
        std::optional<engine::ecs::Res<combat::Hovered>> hovered, std::optional<engine::ecs::Res<world::Map>> map,
        std::optional<engine::ecs::Res<gold_look::NameColors>> colors,
        std::optional<engine::ecs::Res<gold_look::Crown>> crown, std::optional<engine::ecs::Res<menu::Menu>> menu,
        std::optional<engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>>
            window,
        std::optional<engine::ecs::Res<hud::Display>> display, std::optional<engine::ecs::Res<guild::Guild>> guild,
        std::optional<engine::ecs::Res<trade::Store>> store) {
        return {hovered, map, colors, crown, menu, window, display, guild, store};
    }
};

struct TagNodes {
    template <class... T>
    using Q = tag_terms::Q<T...>;
    template <class T>
    using M = tag_terms::M<T>;
    using Actors = Q<const Actor, engine::ecs::Has<gold_look::Gilded>>;
    using Balloons = Q<const chat::Balloon>;
    using Tags = Q<engine::ecs::Entity, M<hud::WorldText>, M<engine::render::Visibility>, engine::ecs::With<NameTag>>;
    using Rows = Q<engine::ecs::Entity, M<engine::ui::BackgroundColor>, M<engine::ui::Node>,
                   engine::ecs::Opt<const engine::ui::ComputedNode>, const engine::ecs::ChildOf, engine::ecs::With<NameRow>>;
    using Lines = Q<M<engine::ui::Node>, M<engine::ui::Text>, M<engine::ui::TextColor>, M<engine::ui::TextFont>,
                    M<engine::ui::BackgroundColor>, const GuildLine, const engine::ecs::ChildOf>;
    using Names = Q<M<engine::ui::Text>, M<engine::ui::TextColor>, M<engine::ui::TextFont>, const engine::ecs::ChildOf,
                    engine::ecs::With<TagName>>;
    using Badges = Q<M<engine::ui::Node>, M<engine::ui::ImageNode>, const engine::ecs::ChildOf, engine::ecs::With<Badge>>;
    using Offsets = Q<engine::ecs::Entity, M<hud::WorldText>, engine::ecs::Opt<const engine::ui::ComputedNode>,
                      engine::ecs::With<NameTag>>;
    Actors actors;
    Balloons balloons;
    Tags tags;
    Rows rows;
    Lines lines;
    Names names;
    Badges badges;
    Offsets offsets;
    static TagNodes from_params(Actors actors, Balloons balloons, Tags tags, Rows rows, Lines lines, Names names,
                                Badges badges, Offsets offsets) {
        return {actors, balloons, tags, rows, lines, names, badges, offsets};
    }
};

// Every frame: shows, fills, sizes and centres the name tags.
void name_tags(TagInputs in, TagNodes nodes, engine::ecs::Local<TagMemory> memory);

}  // namespace actors
