// The small world's friends and letters. Each account keeps its friend list and its letter
// box on the server (ServerPost, shared by every connection, so a letter written before a
// reconnect is still there after it); a connection's FriendsPlay serves it: on entering the
// list and the box come, the hero's requests (add, remove, answer, read, delete, send, chat
// refusal) are answered as a game server would, and at set times a player asks to become a
// friend, a friend comes online and a new letter arrives.
//
//     options.post = std::make_shared<testserver::ServerPost>();
//     options.friend_request_after = 3s;
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/server/rooms_world.hpp"
#include "support/server/test_server.hpp"

namespace testserver {

// Who the world's post knows: the two friends every account starts with, the player who asks
// to be a friend, and the box size.
inline constexpr std::string_view POST_FRIEND = "Rosk";     // online on server 1 (state 0)
inline constexpr std::string_view POST_OFFLINE = "Mira";    // offline (0xFF) until she comes online
inline constexpr std::string_view POST_ASKER = "Tarn";      // asks to become a friend
inline constexpr std::string_view POST_STAFF = "Kessa Team";
inline constexpr std::uint8_t POST_BOX = 20;
// The bag slots Rosk's first letter shows: the first is still with him (a Jewel of Bless).
inline constexpr std::uint8_t POST_SHOWN_HELD = 14, POST_SHOWN_GONE = 30;

struct PostLetter {
    std::string from, date, subject, body;
    bool read = false;
};
struct PostBox {
    std::vector<std::pair<std::string, std::uint8_t>> friends;  // name, state
    std::vector<PostLetter> letters;                             // key = index
};

// Every account's friends and letters; safe to share between servers and threads.
class ServerPost {
public:
    // Runs `f` on the account's box under the lock, making the box on first use.
    template <class F>
    auto with(const std::string& account, F&& f) {
        std::lock_guard g(lock_);
        auto it = boxes_.find(account);
        if (it == boxes_.end()) it = boxes_.emplace(account, fresh()).first;
        return f(it->second);
    }

private:
    static PostBox fresh();
    std::mutex lock_;
    std::map<std::string, PostBox> boxes_;
};

// One connection's side of the post.
class FriendsPlay {
public:
    struct Times {
        std::chrono::milliseconds request{0}, online{0}, letter{0};  // 0: never
    };
    // With `rooms` a friend online grants a chat room on it; without, room requests are refused.
    FriendsPlay(std::shared_ptr<ServerPost> post, std::string account, std::string hero, Times times,
                std::shared_ptr<RoomServer> rooms = nullptr)
        : post_(std::move(post)), rooms_(std::move(rooms)), account_(std::move(account)), hero_(std::move(hero)),
          times_(times) {}

    // The friend list and every letter of the box, sent on entering.
    std::vector<Bytes> enter();
    // The answer to one of the client's friend or letter requests; none for other frames.
    std::optional<Answer> answer(const Bytes& frame);
    // Frames of its own at `t` after entering.
    void tick(std::chrono::milliseconds t, std::vector<Bytes>& out);

private:
    std::optional<Answer> rooms(const Bytes& frame);

    std::shared_ptr<ServerPost> post_;
    std::shared_ptr<RoomServer> rooms_;
    std::string account_, hero_;
    Times times_;
    bool asked_ = false, online_ = false, wrote_ = false;
};

// The post's frames, for tests.
Bytes friend_list_frame(const PostBox& box);
Bytes letter_head_frame(std::uint16_t key, const PostLetter& l, std::uint8_t state);
Bytes letter_body_frame(std::uint16_t key, std::string_view body);
// The answer to a room request (C3 CA) and to an invitation (C3 CB).
Bytes room_answer_frame(std::string_view with, RoomServer::Grant grant, std::uint8_t result);
Bytes invite_answer_frame(std::uint32_t serial, std::uint8_t result);

}  // namespace testserver
