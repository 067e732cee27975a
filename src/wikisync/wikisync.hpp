// Sharing the character with the web wiki: when a character enters the world the web front is
// told which character plays and asked whether it is shared (wikisync::ask), its answer sets
// the options record's sharing state and the share tag (wikisync::receive) that every wiki
// address carries (wikisync::with_tag); leaving the world forgets it (wikisync::leave).
// Plug-in: wikisync/plugin.hpp.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ecs/system.hpp"
#include "engine/sync/channel.hpp"

namespace chat {
struct ChatLog;
}
namespace hud {
struct Stats;
}
namespace menu {
struct Menu;
}
namespace net {
struct LastLogin;
struct World;
}  // namespace net

namespace wikisync {

// [SECTION] Texts

// "50x" below world offset 1000, else "1x".
std::string_view rate(std::uint16_t world_offset);
// VORN_WIKISYNC exactly "on" or "off", else "status".
std::string_view mode();
// The request's five lines: account, password, rate, character, mode (no final line feed).
std::string body(std::string_view account, std::string_view password, std::string_view rate,
                 std::string_view name, std::string_view mode);
// A text as a query value: every byte but ASCII letters, digits, "-._~", ':' and '/'
// percent-encoded, so a name can never add a parameter or a fragment.
std::string query_value(std::string_view text);
// `address` with "sync={tag}" added as a query parameter before any "#" fragment; unchanged
// without a tag. The tag goes in as a query value.
std::string with_tag(std::string_view address, const std::optional<std::string>& tag);

// [SECTION] Requests

struct Answer {
    std::string name;
    std::string mode;
    struct Reply {
        std::uint16_t status = 0;
        std::string body;
    };
    std::expected<Reply, std::string> result;
};

// Resource: the channel of answers and the character last asked for.
struct Link {
    struct Inbox {
        std::mutex lock;
        engine::sync::Receiver<Answer> rx;
    };
    engine::sync::Sender<Answer> tx;  // cloned into every request thread
    std::optional<std::string> sent_for;
    std::shared_ptr<Inbox> inbox;  // shared so the resource stays movable

    Link();
    explicit Link(std::pair<engine::sync::Sender<Answer>, engine::sync::Receiver<Answer>> ends);
};

// What a taken answer does, as a pure step: the sharing state (none: undetermined), the tag
// when it changes, and whether to print the "shared" or "failed" line.
struct Taken {
    bool counts = false;                    // the answer is for the current character
    std::optional<std::optional<bool>> shared;  // set: the new sharing state
    std::optional<std::optional<std::string>> tag;  // set: the new share tag
    bool say_shared = false;
    bool say_failed = false;
};
Taken take(const Answer& answer, std::string_view current, std::uint16_t world_offset);

// [SECTION] Systems

void ask(engine::ecs::Res<hud::Stats> stats, engine::ecs::ResMut<menu::Menu> menu, engine::ecs::ResMut<Link> link,
         std::optional<engine::ecs::Res<net::LastLogin>> last, std::optional<engine::ecs::Res<net::World>> world);
void receive(engine::ecs::Res<Link> link, engine::ecs::Res<hud::Stats> stats, engine::ecs::ResMut<menu::Menu> menu,
             engine::ecs::ResMut<chat::ChatLog> log, std::optional<engine::ecs::Res<net::World>> world);
void leave(engine::ecs::ResMut<Link> link, std::optional<engine::ecs::ResMut<menu::Menu>> menu);

}  // namespace wikisync
