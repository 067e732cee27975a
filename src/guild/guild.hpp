// The guild module's own types and pure functions: the mark's wire form and picture, the
// request packets, the decoding of the server's guild frames into guild::Guild with what the
// systems are to do about them, the guild war's tables, the maker's resources and checks, and
// the press areas of the guild windows.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/render/color.hpp"
#include "engine/render/image.hpp"
#include "vocab/guild/guild.hpp"

namespace guild {

using Bytes = std::vector<std::uint8_t>;
using Cells = std::array<std::uint8_t, 64>;

inline constexpr std::string_view WINDOW = "guild";
inline constexpr std::string_view MAKER = "guildmaster";
inline constexpr std::string_view CODE = "guildcode";
inline constexpr std::string_view RANK = "guildrank";
inline constexpr std::string_view SCORE = "guildscore";
inline constexpr std::string_view NAME_FIELD = "name";
inline constexpr std::string_view CODE_FIELD = "code";

inline constexpr engine::render::Color RED = engine::render::Color::linear8(255, 30, 0, 255);
inline constexpr engine::render::Color BLUE = engine::render::Color::linear8(100, 150, 255, 255);

// [SECTION] Marks

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};
// The 16 mark colours; index 0 is drawn transparent.
inline constexpr std::array<Rgb, 16> PALETTE = {{
    {0, 0, 0}, {0, 0, 0}, {128, 128, 128}, {255, 255, 255}, {255, 0, 0}, {255, 128, 0}, {255, 255, 0}, {128, 255, 0},
    {0, 255, 0}, {0, 255, 128}, {0, 255, 255}, {0, 128, 255}, {0, 0, 255}, {128, 0, 255}, {255, 0, 255}, {255, 0, 128},
}};

// Two cells a byte, the even cell in the high four bits.
Cells unpack_mark(std::span<const std::uint8_t, 32> packed);
std::array<std::uint8_t, 32> pack_mark(const Cells& cells);
// 8 x 8 RGBA, row by row: the palette colour of each cell's low four bits, alpha 0 only for a
// cell byte of 0. Sampled nearest.
engine::render::Image mark_image(const Cells& cells);
// The grey X on black shown for the transparent colour, 32 x 32.
engine::render::Image blank_image();

// [SECTION] Requests

Bytes info_request(std::uint32_t number);
Bytes list_request();
Bytes alliance_request();
Bytes relation();  // leave the alliance
Bytes invite(std::uint16_t key);
Bytes relation_request(std::uint8_t type, std::uint8_t kind, std::uint16_t key);
Bytes join_answer(bool yes, std::uint16_t id);
Bytes relation_answer(std::uint8_t type, std::uint8_t kind, bool yes, std::uint16_t id);
Bytes war_answer(bool yes);
Bytes assign(std::uint8_t kind, std::uint8_t role, std::string_view name);  // 1 appoint, 2 change, 3 dismiss
Bytes code_packet(std::string_view name, std::string_view code);            // kick or disband
Bytes ally_kick(std::string_view name);
Bytes create(std::string_view name, const Cells& cells);
Bytes master_answer(bool yes);

// The server direction toward a target dx, dy tiles away (0 on the hero's tile).
std::uint8_t direction_to(std::int32_t dx, std::int32_t dy);

// [SECTION] Server frames

struct Said {
    std::string text;
    engine::render::Color colour;
};
struct Question {
    std::string_view asker;
    std::uint32_t code = 0;
    std::string text;
};
struct Pose {
    bool end = false;  // the war's end pose (facing the hero's rotation either way)
    std::uint64_t action = 0;
    std::uint8_t code = 0;
};

// What the server's frames ask of the systems, in order per kind.
struct Out {
    std::vector<Said> chat;
    std::vector<std::string> notices;
    std::vector<Question> asks;
    std::vector<Bytes> send;
    std::vector<Pose> poses;
    bool close_window = false;  // "guild"
    bool close_maker = false;
    bool open_maker = false;    // reset the maker and open "guildmaster"
};

// What the decoder reads beyond the guild.
struct Ctx {
    float now = 0;
    bool window_open = false;  // "guild"
    std::function<std::string(std::uint16_t)> name_of;  // guild::actor_name
    std::function<Picture(const Cells&)> picture;        // a mark's picture in the image store
    std::uint32_t hero_kind = 0;                          // 3 picks the other war-end animations
};

// The mark pictures `before` held that `after` no longer does, for the image store to drop.
std::vector<Picture> dropped_pictures(const Guild& before, const Guild& after);

// One whole server frame; frames that are not the guild's are left alone.
void read_frame(std::span<const std::uint8_t> frame, Guild& g, const Ctx& ctx, Out& out);
// The info requests still owed: at least five seconds apart, five at most per guild.
// asks_due says whether ask_again would send one now.
bool asks_due(const Guild& g, float now);
void ask_again(Guild& g, float now, std::vector<Bytes>& send);
// The member rows in role order (128, 64, 32, the rest), the server's order within a rank.
void sort_members(std::vector<Member>& rows);

// The chat text of a relationship result.
std::uint32_t relation_text(std::uint8_t type, std::uint8_t kind, std::uint8_t result);

// War-end poses by result: (hero animation, server action), one higher animation for kind 3.
struct EndPose {
    std::uint8_t result = 0;
    std::uint16_t action = 0;
    std::uint8_t code = 0;
};
inline constexpr std::array<EndPose, 4> END_POSES = {{{1, 207, 141}, {2, 207, 141}, {3, 201, 137}, {4, 207, 141}}};
inline constexpr EndPose OTHER_END_POSE{0, 201, 137};

// Relationship results with a fixed text (1 and 21..26 are worked out).
struct ResultText {
    std::uint8_t result = 0;
    std::uint32_t text = 0;
};
inline constexpr std::array<ResultText, 8> RESULT_TEXTS = {
    {{0, 1328}, {16, 1637}, {17, 1386}, {27, 1333}, {28, 1329}, {29, 1331}, {30, 1287}, {32, 1268}}};

// [SECTION] The guild window and maker

// Press areas of the guild windows.
struct Btn {
    enum class Kind : std::uint8_t {
        Create = 0, Back = 1, Next = 2, Tab = 3, Row = 4, Out = 5, Position = 6, Dissolve = 7, Release = 8,
        AllyRow = 9, AllyKick = 10, AllyLeave = 11, Appoint = 12, RankCancel = 13, CodeOk = 14, CodeCancel = 15,
    };
    Kind kind = Kind::Create;
    std::uint32_t value = 0;  // the tab, row or role
    friend constexpr bool operator==(const Btn&, const Btn&) = default;
};

struct Maker {
    Cells mark{};
    std::optional<Picture> picture;
    std::uint8_t step = 1;  // 1 greeting, 2 editor, 3 confirmation
    std::uint8_t colour = 1;
    bool demo = false;
    friend bool operator==(const Maker&, const Maker&) = default;
};

struct FieldRef {
    std::string_view window, field;
    friend constexpr bool operator==(const FieldRef&, const FieldRef&) = default;
};
struct FocusNext {
    std::optional<FieldRef> field;
};

struct Blank {
    Picture picture;
};

// A coloured square of the maker: a grid cell, a palette square or the current colour.
struct Swatch {
    enum class Kind : std::uint8_t { Cell, Colour, Current };
    Kind kind = Kind::Cell;
    std::uint8_t index = 0;
};

// A guild name the maker takes: ASCII letters and digits, four bytes at least, and a mark with
// some colour. The global text that refuses it, or none.
std::optional<std::uint32_t> refuse_guild(std::string_view name, const Cells& mark);

// VORN_GUILD_MAKER: "name" or "name:row,row,...", every row one colour.
struct Demo {
    std::string name;
    Cells mark{};
};
Demo demo_of(std::string_view value);

// Members the hero's guild may hold: level / 10, plus command / 10 for class 5; at most 80.
std::uint32_t member_limit(std::uint16_t level, std::uint32_t class_, std::uint16_t command);

// The war score box's row colours by the team byte: (hero's row, enemy row).
std::pair<engine::render::Color, engine::render::Color> score_colours(std::uint8_t team);

// The rows the member page's scroll may reach.
std::size_t scroll_max(std::size_t count);

}  // namespace guild
