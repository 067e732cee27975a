// Developer switches of the chat window: the demo conversation (VORN_CHAT_DEMO) and the timed
// feeds that send whispers (VORN_WHISPER), make whispers arrive (VORN_WHISPER_IN) and switch
// tabs (VORN_CHAT_VIEW). Nothing happens without the variables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vocab/chat/chat.hpp"
#include "chatwin/files.hpp"
#include "vocab/chatwin/model.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/time/time.hpp"
#include "vocab/hud/stats.hpp"
#include "ui/panes.hpp"

namespace chatwin {

// [SECTION] Demo conversation

inline constexpr std::string_view DEMO_PARTNER = "Liora";
inline constexpr float DEMO_AFTER = 8.0f;  // engine seconds before the demo may run

// The switch's value split into the key and its two suffixes (taken off the end: "+all", then
// "+closed").
struct DemoSwitch {
    std::string key;
    bool closed = false;
    bool all = false;
};
DemoSwitch demo_switch(std::string_view value);

// The set's lines, oldest first; "Me" lines are spoken by `me`.
std::vector<Entry> demo_lines(std::string_view key, std::string_view me, std::uint64_t now);

// Fills the model with the demo and picks a tab; the window is opened unless closed.
void run_demo(const DemoSwitch& s, std::string_view me, std::uint64_t now, ChatWin& win, ui::Panes& panes,
              const Place& place, bool phone);
void dev_demo(std::optional<engine::ecs::Res<engine::time::Time<>>> clock,
              std::optional<engine::ecs::Res<hud::Stats>> stats, std::optional<engine::ecs::Res<Place>> place,
              engine::ecs::ResMut<ChatWin> win, std::optional<engine::ecs::ResMut<ui::Panes>> panes,
              engine::ecs::Local<bool> done);

// [SECTION] Timed feeds

struct FeedItem {
    float at = 0;
    std::string name;  // whisper feeds: the player; the view feed: the tab title
    std::string text;
    friend bool operator==(const FeedItem&, const FeedItem&) = default;
};
// Items "time name: text" split at ";"; without `time_optional` an item needs its time, with it
// a missing time is 6 s and the whole item is the rest.
std::vector<FeedItem> whisper_items(std::string_view value, bool time_optional);
// Items "time title".
std::vector<FeedItem> view_items(std::string_view value);

// A feed's state: its items (read from the variable on the first run) and how many went.
struct Feed {
    std::optional<std::vector<FeedItem>> items;
    std::size_t released = 0;
};

// Releases due items in order from `released` on; `need_name` holds them while the hero is
// nameless. Gives the items released now.
std::vector<FeedItem> release(const std::vector<FeedItem>& items, std::size_t& released, float now, bool need_name,
                              bool named);

void dev_whisper(std::optional<engine::ecs::Res<engine::time::Time<>>> clock,
                 std::optional<engine::ecs::Res<hud::Stats>> stats, engine::ecs::MessageWriter<chat::Said> said,
                 engine::ecs::Local<Feed> feed);
void dev_whisper_in(std::optional<engine::ecs::Res<engine::time::Time<>>> clock,
                    std::optional<engine::ecs::Res<hud::Stats>> stats, engine::ecs::ResMut<chat::ChatLog> log,
                    engine::ecs::Local<Feed> feed);
void dev_view(std::optional<engine::ecs::Res<engine::time::Time<>>> clock, engine::ecs::ResMut<ChatWin> win,
              engine::ecs::Local<Feed> feed);

}  // namespace chatwin
