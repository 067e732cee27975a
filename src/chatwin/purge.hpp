// Chat purges: the web front's list of rules that remove chat lines after the fact. A rule
// list is asked for once a minute while a character is known (on the web client's background
// thread, one request at a time); each list removes matching lines from the model and the log's
// waiting entries, and each new rule rewrites the other characters' history files once.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "vocab/chatwin/model.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/sync/channel.hpp"
#include "engine/time/time.hpp"
#include "web/web.hpp"

namespace chat {
struct ChatLog;
}

namespace chatwin {

inline constexpr float PURGE_EVERY = 60.0f;  // seconds between requests
inline constexpr std::string_view PURGE_PATH = "/chat-purge";
inline constexpr std::size_t PURGE_ANSWER = 64u << 10;  // bytes of a rule list: a few hundred rules
inline constexpr std::size_t MOST_RULES = 512;          // rules of one list; the rest are not read
inline constexpr std::size_t MOST_DONE = 4096;          // rule ids "purged.txt" keeps
inline constexpr std::size_t MOST_FRESH = 32;           // new rules one list carries out in the files

// One rule.
struct Purge {
    std::string id;
    std::string chan;                // channel label in lower case without "#", or "all"
    std::vector<std::string> names;  // lower case; empty: any speaker
    std::string words;               // lower case; empty: any text
    std::uint64_t from = 0, to = 0;  // Unix seconds, both included

    bool takes(const Entry& e) const;
    friend bool operator==(const Purge&, const Purge&) = default;
};

// One rule per valid line of the front's answer, at most MOST_RULES.
std::vector<Purge> parse_purges(std::string_view text);
// Removes every entry any rule takes; the number removed.
std::size_t purge_lines(std::vector<Entry>& entries, std::span<const Purge> rules);
// A history file's text without the "L" lines the rule takes; none when it takes no line.
std::optional<std::string> purge_file_text(std::string_view text, const Purge& rule, std::size_t& removed);
// The rule ids of "chat/purged.txt", one a line, at most MOST_DONE of them.
std::set<std::string> done_ids(std::string_view text);

// Resource.
struct Purges {
    using List = std::vector<Purge>;
    engine::sync::Sender<List> sender;
    struct Inbox {
        std::mutex lock;
        engine::sync::Receiver<List> receiver;
    };
    std::shared_ptr<Inbox> inbox;
    std::optional<float> asked;                 // engine time of the last request
    std::optional<std::set<std::string>> done;  // ids in "purged.txt", loaded with the first list
    // The request itself (web::http by default; tests put their own).
    std::function<web::Result()> ask = [] { return web::http("GET", PURGE_PATH, "", PURGE_ANSWER); };
    // Set while a request runs: a slow front never piles requests up.
    std::shared_ptr<std::atomic<bool>> busy = std::make_shared<std::atomic<bool>>(false);

    Purges();

private:
    explicit Purges(std::pair<engine::sync::Sender<List>, engine::sync::Receiver<List>> ends);
};

// Starts a request when one is due (a character known, 60 s since the last).
void purge_ask(std::optional<engine::ecs::Res<engine::time::Time<>>> clock, engine::ecs::Res<ChatWin> win,
               engine::ecs::ResMut<Purges> purges);
// Applies the newest list that arrived; the other characters' files are rewritten once per rule.
void apply_list(const Purges::List& list, Purges& purges, ChatWin& win, chat::ChatLog& log);
void purge_apply(engine::ecs::ResMut<Purges> purges, engine::ecs::ResMut<ChatWin> win,
                 engine::ecs::ResMut<chat::ChatLog> log);

}  // namespace chatwin
