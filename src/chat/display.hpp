// What the chat box shows: the log's recent lines coloured by kind, the notice rows over the
// chat box, and the speech balloons over speakers (their rows fading and going, the balloon
// placed over its speaker on screen).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chat/chat.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/components.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/hud/world_text.hpp"
#include "engine/input/mouse.hpp"
#include "engine/input/button_input.hpp"
#include "social/social.hpp"
#include "engine/window/window.hpp"
#include "gold_look/name_colors.hpp"
#include "ui/panes.hpp"

namespace chat {

inline constexpr float RECENT_SECS = 15.0f;  // a line stays this long with the frame closed
inline constexpr float NOTICE_QUIET = 12.0f; // seconds of quiet before a blank notice row

// [SECTION] Components

struct LogBox {};
// The text node of a drawn chat line.
struct LogLine {
    std::string speaker;
    std::optional<Colour> name_colour;
    Kind kind;
};
// A part of the log's frame: the background, track piece 0 to 16, the thumb or the top strip.
struct FramePart {
    enum class Which : std::uint8_t { Back, Track, Thumb, Stretch };
    Which which = Which::Back;
    std::uint64_t piece = 0;
};
// Where a frame part goes with r rows, n shown lines and the view scrolled back by `scroll`;
// none when it is hidden whatever `frame_open` says.
std::optional<hud::Virt> frame_rect(const FramePart& part, std::size_t r, std::size_t n, std::size_t scroll);
// A row under the log box: row n shows the n-th drawn line. Kept and refilled in place, hidden
// when fewer lines show; its text node holds the LogLine and always one span child (the
// named speaker's " : text", else empty).
struct LogRow {};
// The text node of notice row n (0 is the top row).
struct NoticeRow {
    std::size_t n = 0;
};

struct SystemBox {};
// A row under the system strip box, kept like the log's rows; its child shows the line.
struct StripRow {};

// [SECTION] Colours

struct LineColours {
    Colour text;
    Colour back;
};
LineColours colours_of(Kind kind, bool frame_open);
inline constexpr Colour HOVER_TEXT = Colour::linear(1.0f, 128.0f / 255.0f, 1.0f, 1.0f);
inline constexpr Colour NOTICE_GREEN = Colour::linear(100.0f / 255.0f, 1.0f, 200.0f / 255.0f, 1.0f);
// Orange notice text blinks: dim for 0.2 s, bright for 0.2 s.
Colour notice_colour(std::uint8_t kind, float now);

// The log lines drawn with the frame closed: the newest ones younger than RECENT_SECS.
std::size_t recent_count(const ChatLog& log, Instant now);
// The page of shown lines to draw, oldest first (indices into the shown lines).
std::pair<std::size_t, std::size_t> page(std::size_t shown, std::size_t rows, std::size_t scroll);

// [SECTION] Systems

// Start-up: the log box and the six notice rows.
void setup(engine::ecs::Commands commands);

using LogBoxes = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<hud::Virt>, engine::ecs::Mut<engine::ui::Node>,
                                    engine::ecs::Opt<const engine::ecs::Children>, engine::ecs::With<LogBox>>;
// The log's rows, their text nodes and the spans under those.
struct LogRows {
    engine::ecs::Query<engine::ecs::Mut<engine::ui::Node>, engine::ecs::Opt<const engine::ecs::Children>,
                       engine::ecs::With<LogRow>, engine::ecs::Without<LogBox>>
        rows;
    engine::ecs::Query<engine::ecs::Mut<engine::ui::Text>, engine::ecs::Mut<engine::ui::TextFont>,
                       engine::ecs::Mut<engine::ui::TextColor>, engine::ecs::Mut<engine::ui::BackgroundColor>,
                       engine::ecs::Mut<LogLine>, engine::ecs::Opt<const engine::ecs::Children>>
        texts;
    engine::ecs::Query<engine::ecs::Mut<engine::ui::TextSpan>, engine::ecs::Mut<engine::ui::TextFont>,
                       engine::ecs::Mut<engine::ui::TextColor>, engine::ecs::Without<LogLine>>
        spans;
    static LogRows from_params(decltype(rows) rows, decltype(texts) texts, decltype(spans) spans) {
        return {rows, texts, spans};
    }
};
// What the log was last drawn with.
struct DrawnLog {
    std::optional<std::size_t> recent;
    float scale = 0;
    bool small = false;
};
// The log's drawing kept across frames: what it last drew with and the shown lines' room.
struct LogScratch {
    DrawnLog last;
    std::vector<const Line*> shown;
};
using FrameParts = engine::ecs::Query<const FramePart, engine::ecs::Mut<hud::Virt>, engine::ecs::Mut<engine::ui::Node>,
                                      engine::ecs::Mut<engine::ui::BackgroundColor>, engine::ecs::Without<LogBox>>;
using Windows = engine::ecs::Query<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;
// What the log's drawing reads beside the log: the line's open flag, the players' name colours,
// the bold font and the window.
struct LogView {
    std::optional<engine::ecs::Res<hud::Typing>> typing;
    std::optional<engine::ecs::Res<gold_look::NameColors>> names;
    std::optional<engine::ecs::Res<hud::BoldFont>> bold;
    Windows windows;
    std::optional<engine::ecs::Res<hud::Display>> display;
    static LogView from_params(std::optional<engine::ecs::Res<hud::Typing>> typing,
                               std::optional<engine::ecs::Res<gold_look::NameColors>> names,
                               std::optional<engine::ecs::Res<hud::BoldFont>> bold, Windows windows,
                               std::optional<engine::ecs::Res<hud::Display>> display) {
        return {typing, names, bold, windows, display};
    }
};
// Rows shown at most on a small screen (a touch screen whose game area is under 460 high,
// with the line open).
inline constexpr std::size_t SMALL_ROWS = 4;
bool small_screen(bool line_open, bool touch, float width, float height, bool upright, bool tablet);
std::size_t effective_rows(std::size_t rows, bool small);
void draw_log(engine::ecs::ResMut<ChatLog> log, LogBoxes boxes, LogRows rows, FrameParts frame,
              engine::ecs::Commands commands, engine::ecs::Local<LogScratch> scratch, LogView view);

// Phone: the recent page lines a tap can hit (newest back, at most `rows`, recent unless the
// frame is open), and whether a tap at a point of the chat view lands on them.
std::size_t tap_lines(const ChatLog& log, Instant now);
bool tap_opens(const ChatLog& log, glm::vec2 at, Instant now);
// A tap on the recent lines opens the chat window (phone mode, line closed, no window open).
void expand(std::optional<engine::ecs::ResMut<engine::input::ButtonInput<engine::input::MouseButton>>> mouse,
            engine::ecs::Res<ChatLog> log, std::optional<engine::ecs::Res<hud::Typing>> typing, Windows windows,
            std::optional<engine::ecs::Res<ui::Panes>> panes, engine::ecs::MessageWriter<social::Social> social,
            engine::ecs::Res<hud::Display> display);

using StripBoxes = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<engine::ui::Node>,
                                      engine::ecs::Opt<const engine::ecs::Children>, engine::ecs::With<SystemBox>>;
struct StripRows {
    engine::ecs::Query<engine::ecs::Mut<engine::ui::Node>, engine::ecs::Opt<const engine::ecs::Children>,
                       engine::ecs::With<StripRow>, engine::ecs::Without<SystemBox>>
        rows;
    engine::ecs::Query<engine::ecs::Mut<engine::ui::Text>, engine::ecs::Mut<engine::ui::TextFont>,
                       engine::ecs::Mut<engine::ui::TextColor>>
        texts;
    static StripRows from_params(decltype(rows) rows, decltype(texts) texts) { return {rows, texts}; }
};
// The system strip: its lines expire after RECENT_SECS; redrawn when it changed or the HUD's
// scale did (its rows sit under the strip's box, so the layout does not size their text).
void draw_system(engine::ecs::ResMut<ChatLog> log, StripBoxes boxes, StripRows rows, engine::ecs::Commands commands,
                 Windows windows, std::optional<engine::ecs::Res<hud::Display>> display,
                 engine::ecs::Local<float> drawn_scale);
// Drops strip lines RECENT_SECS old or older; true when any went.
bool expire_strip(ChatLog& log, Instant now);

// A press of button slot 0 to 9 of the line (slot 3 does nothing).
void press_button(std::size_t slot, Chat& chat, ChatLog& log);

// The mouse wheel over the log (virtual point): one line back or forward, whatever its size,
// while the line is open or the view is already scrolled back. True when it scrolled.
bool wheel_log(ChatLog& log, glm::vec2 at, float dy, bool line_open);
void wheel(engine::ecs::MessageReader<engine::input::MouseWheel> wheels, engine::ecs::ResMut<ChatLog> log,
           std::optional<engine::ecs::Res<hud::Typing>> typing, Windows windows, engine::ecs::Res<hud::Display> display);

// A right click on a log line: its speaker becomes the whisper partner; a player's name (not
// empty, not "[...]") also opens the chat window's whisper thread.
std::optional<social::Social> right_click(std::string_view speaker, Chat& chat);
// The colours of a drawn log line, hovered or not.
LineColours line_look(const LogLine& line, bool frame_open, bool hovered);
using HoverLines = engine::ecs::Query<const LogLine, const engine::ui::Interaction, engine::ecs::Mut<engine::ui::TextColor>,
                                      engine::ecs::Mut<engine::ui::BackgroundColor>>;
void hover_lines(std::optional<engine::ecs::Res<engine::input::ButtonInput<engine::input::MouseButton>>> mouse,
                 engine::ecs::Res<ChatLog> log, engine::ecs::ResMut<Chat> chat,
                 engine::ecs::MessageWriter<social::Social> social, HoverLines lines);

using NoticeTexts = engine::ecs::Query<const NoticeRow, engine::ecs::Mut<engine::ui::Text>,
                                       engine::ecs::Mut<engine::ui::TextColor>, engine::ecs::Mut<engine::ui::BackgroundColor>,
                                       engine::ecs::Mut<engine::ui::TextFont>>;
// The notice rows: texts and colours of the held rows, in the bold font (its size stays).
void notices(engine::ecs::ResMut<Notices> notices, std::optional<engine::ecs::Res<engine::time::Time<>>> clock,
             NoticeTexts rows, std::optional<engine::ecs::Res<hud::BoldFont>> bold);
// One frame of the notice clock: a blank row after NOTICE_QUIET seconds of quiet.
void tick_notices(Notices& n, float dt);

using BalloonRoots = engine::ecs::Query<engine::ecs::Entity, const Balloon, engine::ecs::Mut<hud::WorldText>,
                                        engine::ecs::Opt<const engine::ecs::Children>>;
using BalloonTexts = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Opt<const BalloonRow>,
                                        engine::ecs::Mut<engine::ui::TextColor>, engine::ecs::Mut<engine::ui::TextFont>,
                                        engine::ecs::Opt<engine::ecs::Mut<engine::ui::Node>>>;
// The children of a balloon's nodes, texts or not (the name row holds the name).
using BalloonKids = engine::ecs::Query<const engine::ecs::Children>;
// Balloon text is 10 virtual pixels high: 10 x the virtual screen's scale of the window.
void balloons(std::optional<engine::ecs::Res<engine::time::Time<>>> clock, BalloonRoots roots, BalloonTexts texts,
              BalloonKids kids, engine::ecs::Commands commands, Windows windows,
              std::optional<engine::ecs::Res<hud::Display>> display);


}  // namespace chat
