// Chat from the server: what the chat frames (decoded in chat/frames.hpp) do to the chat log,
// the notice rows and the game-master names, and the speech balloons they ask for. The pure
// parts stand apart from the system chat::receive so tests and benchmarks can drive them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vocab/actors/actor.hpp"
#include "chat/chat.hpp"
#include "chat/frames.hpp"
#include "engine/ecs/fwd.hpp"
#include "engine/ecs/messages.hpp"
#include "engine/ecs/query.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/text.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/guild/guild.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "gold_look/gold_look.hpp"

namespace chat {

// [SECTION] Taking frames

inline constexpr std::uint32_t LONG_BALLOON = 1000;  // "#" lines of players: 40 s
inline constexpr std::uint32_t NOTICE_TEXT = 483;    // global text that frames type-2 notices
inline constexpr std::string_view WHISPER_SOUND = "Sound/iWhisper.wav";

// Balloon duration in 25ths of a second: 160 + 2 per character of the shown text.
std::uint32_t balloon_duration(std::string_view text);

// A balloon a frame asks for: over a named speaker, or over an object id (C1 01).
struct BalloonAsk {
    std::string speaker;
    std::optional<std::uint16_t> id;
    std::string text;
    bool gm = false;
    std::uint32_t duration = 0;
};

// What a frame asks beyond the chat state.
struct Heard {
    std::vector<BalloonAsk> balloons;
    std::size_t sounds = 0;  // times to play WHISPER_SOUND
};

// The chat state a frame changes and what it consults.
struct Scene {
    ChatLog& log;
    Notices& notices;
    Gms& gms;
    bool blocked = false;        // incoming whispers are refused
    std::string_view hero;       // the hero's name, possibly empty
    bool hero_marked = false;    // the hero carries the game-master mark
    bool whisper_sound = false;  // the whisper sound option
};

void take(const ChatFrame& frame, Scene& scene, Heard& out);

// [SECTION] Balloons

namespace colours {
inline constexpr Colour GM_NAME = Colour::linear(100 / 255.0f, 250 / 255.0f, 250 / 255.0f, 1);
inline constexpr Colour MONSTER_NAME = Colour::linear(150 / 255.0f, 1, 240 / 255.0f, 1);
inline constexpr Colour PLAYER_NAME = Colour::linear(200 / 255.0f, 220 / 255.0f, 1, 1);
inline constexpr Colour GM_ROW = Colour::linear(250 / 255.0f, 200 / 255.0f, 50 / 255.0f, 1);
inline constexpr Colour ROW = Colour::linear(230 / 255.0f, 220 / 255.0f, 200 / 255.0f, 1);
inline constexpr Colour GUILD_BACK = Colour::linear(30 / 255.0f, 50 / 255.0f, 0, 150 / 255.0f);
inline constexpr Colour ALLIANCE_BACK = Colour::linear(50 / 255.0f, 0, 0, 150 / 255.0f);
inline constexpr Colour OTHER_BACK = Colour::linear(10 / 255.0f, 30 / 255.0f, 50 / 255.0f, 150 / 255.0f);
}  // namespace colours

inline constexpr float ANCHOR_HEIGHT = 220;  // over a speaker without a label height
inline constexpr float BALLOON_TEXT = 10;    // virtual pixels: balloon text grows with the screen's scale

// The rows of a new balloon: two halves of a long text, or the row still showing of the
// speaker's previous balloon (if any) followed by the whole text.
std::vector<Balloon::Row> balloon_rows(std::optional<Balloon::Row> carried, std::string_view text, float end);
// The same into `out`, whose rows keep their room.
void balloon_rows_into(const Balloon::Row* carried, std::string_view text, float end, std::vector<Balloon::Row>& out);

// Resource: balloon trees without guild lines or a crown put aside when they end, hidden and out of the
// world's places, so a new balloon of as many rows takes one instead of spawning its nodes:
// their texts, glyph lists and layout entries keep their room. At most SPARE_BALLOONS wait.
struct BalloonSpares {
    struct Tree {
        engine::ecs::Entity root;
        std::size_t rows = 0;
    };
    // What a tree taken in this run of chat::receive is to show; its command copies it in.
    struct Fill {
        engine::ecs::Entity root, speaker;
        std::string name;
        std::vector<Balloon::Row> rows;
        float anchor = 0, lift = 0;
        bool gm = false;
        engine::ui::TextFont name_font;
        Colour name_colour, plate_back, row_back;
    };
    // Balloons spawned or taken earlier in a run: their speaker and newest row.
    struct Fresh {
        engine::ecs::Entity root, speaker;
        Balloon::Row last;
        bool has_last = false;
    };
    std::vector<Tree> trees;
    std::vector<Fill> fills;
    std::size_t filled = 0;          // fills in use in this run
    std::vector<Fresh> fresh;
    std::size_t fresh_count = 0;
    std::vector<engine::ecs::Entity> gone;  // balloons retired in this run
    std::vector<Balloon::Row> rows;  // a new balloon's rows
};
inline constexpr std::size_t SPARE_BALLOONS = 32;

// Ends the balloon at `root`: put aside for a later balloon, or despawned when it carries
// guild lines or a crown, or the spares are full. For a command.
void retire_balloon(engine::ecs::World& world, engine::ecs::Entity root);
// Shows fill `index` of the spares in its tree. For a command.
void refill_balloon(engine::ecs::World& world, std::size_t index);
// Row background by the speaker's guild relation: 1 own guild, 2 alliance.
Colour row_background(std::uint8_t team);
// The balloon's newest rows are exactly these, each with more than a second to live.
bool still_showing(const Balloon& balloon, std::span<const std::string_view> parts, float now);

// Who a speaker name is: the hero's entity for the hero's name, else the first living actor
// of that name that is a player character, else the first living actor of that name.
struct Candidate {
    engine::ecs::Entity entity;
    std::string_view name;
    bool dead = false;
    bool monster = false;  // look byte 255
};
std::optional<engine::ecs::Entity> find_speaker(std::string_view name, std::string_view hero_name,
                                                std::optional<engine::ecs::Entity> hero,
                                                std::span<const Candidate> in_view);

// [SECTION] The system

using InView = engine::ecs::Query<engine::ecs::Entity, const actors::Actor,
                                  engine::ecs::Opt<const actors::LabelHeight>>;
using Heroes = engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<player::Player>>;
using Balloons = engine::ecs::Query<engine::ecs::Entity, const Balloon>;
using Gilded = engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<gold_look::Gilded>>;

// Where the server's chat lines go: the log, the notices, the game masters' names and the
// whisper sound (played when the options' whisper sound is on); the hero's game-master mark.
struct Logs {
    engine::ecs::ResMut<ChatLog> log;
    engine::ecs::ResMut<Notices> notices;
    engine::ecs::ResMut<Gms> gms;
    engine::ecs::Res<Chat> chat;
    std::optional<engine::ecs::Res<hud::Stats>> stats;
    std::optional<engine::ecs::Res<menu::Menu>> menu;
    std::optional<engine::ecs::Res<effects::Buffs>> buffs;
    engine::ecs::MessageWriter<audio::Sfx> sounds;
    static Logs from_params(engine::ecs::ResMut<ChatLog> log, engine::ecs::ResMut<Notices> notices,
                            engine::ecs::ResMut<Gms> gms, engine::ecs::Res<Chat> chat,
                            std::optional<engine::ecs::Res<hud::Stats>> stats,
                            std::optional<engine::ecs::Res<menu::Menu>> menu,
                            std::optional<engine::ecs::Res<effects::Buffs>> buffs,
                            engine::ecs::MessageWriter<audio::Sfx> sounds) {
        return {log, notices, gms, chat, stats, menu, buffs, sounds};
    }
};
// The players' name colours and the Gold Members' crown, for the balloons' name rows.
struct NameLooks {
    std::optional<engine::ecs::Res<gold_look::NameColors>> colours;
    std::optional<engine::ecs::Res<gold_look::Crown>> crown;
    Gilded gilded;
    static NameLooks from_params(std::optional<engine::ecs::Res<gold_look::NameColors>> colours,
                                 std::optional<engine::ecs::Res<gold_look::Crown>> crown, Gilded gilded) {
        return {colours, crown, gilded};
    }
};
// What the balloons over speakers need.
struct BalloonsIn {
    std::optional<engine::ecs::Res<engine::time::Time<>>> time;
    std::optional<engine::ecs::Res<hud::BoldFont>> bold;
    std::optional<engine::ecs::Res<actors::Actors>> actors;
    std::optional<engine::ecs::Res<guild::Guild>> guild;
    InView in_view;
    Heroes heroes;
    Balloons balloons;
    engine::ecs::ResMut<BalloonSpares> spares;
    engine::ecs::Commands commands;
    NameLooks looks;
    static BalloonsIn from_params(std::optional<engine::ecs::Res<engine::time::Time<>>> time,
                                  std::optional<engine::ecs::Res<hud::BoldFont>> bold,
                                  std::optional<engine::ecs::Res<actors::Actors>> actors,
                                  std::optional<engine::ecs::Res<guild::Guild>> guild, InView in_view, Heroes heroes,
                                  Balloons balloons, engine::ecs::ResMut<BalloonSpares> spares,
                                  engine::ecs::Commands commands, NameLooks looks) {
        return {time, bold, actors, guild, in_view, heroes, balloons, spares, commands, looks};
    }
};

// Every frame while playing: the server's chat events in order, then NPC lines as balloons.
void receive(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::MessageReader<NpcSay> npc_lines, Logs logs,
             BalloonsIn in);

}  // namespace chat
