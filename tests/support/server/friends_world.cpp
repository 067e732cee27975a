// The small world's post: friend lists and letter boxes per account, and the answers to the
// friend system's requests.
#include "support/server/friends_world.hpp"

#include <algorithm>

#include "net/frames.hpp"

namespace testserver {

namespace {

constexpr std::size_t NAME = 10;

// Writes exactly n bytes whatever the length of s: the rest is zero, and longer text is cut. Text
// that fills the field has no closing zero.
void put(Bytes& b, std::string_view s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) b.push_back(i < s.size() ? std::uint8_t(s[i]) : 0);
}
// Stops at the first zero, at the field's end or at the frame's end, so a short frame gives a
// shorter string instead of a read past it.
std::string field(const Bytes& f, std::size_t at, std::size_t n) {
    std::string s;
    for (std::size_t i = at; i < std::min(f.size(), at + n) && f[i] != 0; ++i) s.push_back(char(f[i]));
    return s;
}
Bytes named(std::initializer_list<std::uint8_t> head, std::string_view name, std::initializer_list<std::uint8_t> tail = {}) {
    Bytes body(head);
    put(body, name, NAME);
    body.insert(body.end(), tail);
    return frame(net::C1, body);
}
// Low byte first; callers check for six bytes beforehand. The key is the letter's index in the
// box.
std::uint16_t key_at(const Bytes& f) { return std::uint16_t(f[4] | f[5] << 8); }

// The shown items of a body's marker ("\x1Fs:14,30"), each with the item when still held.
Bytes shown_frame(std::uint16_t key, std::string_view body) {
    // The last marker counts if there are several. With "14,30" after it, the first pass takes 14
    // and leaves "30", the second takes 30 and leaves nothing. No marker gives empty bytes, which
    // the caller takes as no frame to send.
    const std::size_t at = body.rfind("\x1Fs:");
    if (at == std::string_view::npos) return {};
    std::vector<std::uint8_t> slots;
    std::string_view list = body.substr(at + 3);
    while (!list.empty()) {
        const std::size_t comma = std::min(list.find(','), list.size());
        slots.push_back(std::uint8_t(std::stoi(std::string(list.substr(0, comma)))));
        // The last number has no comma after it, so the cut is held to what is left; remove_prefix
        // must not go past the end.
        list.remove_prefix(std::min(comma + 1, list.size()));
    }
    Bytes b{0xF3, 0xE1, std::uint8_t(key), std::uint8_t(key >> 8), std::uint8_t(slots.size())};
    for (std::uint8_t s : slots) {
        // Only the slot POST_SHOWN_HELD still has its item. Entries therefore differ in length:
        // seven bytes with the item, two without.
        const bool held = s == POST_SHOWN_HELD;
        b.insert(b.end(), {s, std::uint8_t(held)});
        if (held) b.insert(b.end(), {0xE0, 13, 0, 1, 0});  // group 14, kind 13: a Jewel of Bless
    }
    return frame(net::C1, b);
}

std::string today() { return "2026-12-19 12:00"; }

}  // namespace

// One letter is read and one is not, so the first friend list reports one unread. POST_OFFLINE
// starts at 0xFF, which the room requests count as offline.
PostBox ServerPost::fresh() {
    PostBox b;
    b.friends = {{std::string(POST_FRIEND), 0}, {std::string(POST_OFFLINE), 0xFF}};
    b.letters = {
        {std::string(POST_FRIEND), "2026-12-18 21:40", "About those wings",
         "Are you still selling the wings? I can show you what I would trade.\x1Fs:14,30", true},
        {std::string(POST_STAFF), "2026-12-19 08:00", "Welcome", "Welcome to the small world. Mind the hounds.", false},
    };
    return b;
}

Bytes friend_list_frame(const PostBox& box) {
    const auto unread = std::ranges::count_if(box.letters, [](const PostLetter& l) { return !l.read; });
    Bytes body{0xC0, std::uint8_t(unread), POST_BOX, std::uint8_t(box.friends.size())};
    for (const auto& [name, state] : box.friends) {
        put(body, name, NAME);
        body.push_back(state);
    }
    return frame(net::C2, body);
}

// enter() sends state 0 for a read letter and 1 for an unread one; a letter that arrives during
// play goes out with 2.
Bytes letter_head_frame(std::uint16_t key, const PostLetter& l, std::uint8_t state) {
    Bytes body{0xC6, 0, std::uint8_t(key), std::uint8_t(key >> 8)};
    put(body, l.from, NAME);
    put(body, l.date, 30);
    put(body, l.subject, 32);
    body.push_back(state);
    return frame(net::C3, body);
}

Bytes letter_body_frame(std::uint16_t key, std::string_view text) {
    Bytes body{0xC7, std::uint8_t(key), std::uint8_t(key >> 8)};
    body.resize(47, 0);  // the frame's head and the fields before the body: 50 bytes in all
    body.insert(body.end(), text.begin(), text.end());
    body.push_back(0);
    return frame(net::C4, body);
}

// Room number and ticket go low byte first here, while the invitation request in rooms() carries
// its room and serial high byte first.
Bytes room_answer_frame(std::string_view with, RoomServer::Grant grant, std::uint8_t result) {
    Bytes body{0xCA};
    put(body, "127.0.0.1", 15);
    body.insert(body.end(), {std::uint8_t(grant.number), std::uint8_t(grant.number >> 8)});
    for (int i = 0; i < 4; ++i) body.push_back(std::uint8_t(grant.ticket >> (8 * i)));
    body.push_back(0);
    put(body, with, NAME);
    body.push_back(result);
    return frame(net::C3, body);
}

Bytes invite_answer_frame(std::uint32_t serial, std::uint8_t result) {
    return frame(net::C3, {0xCB, result, std::uint8_t(serial >> 24), std::uint8_t(serial >> 16), std::uint8_t(serial >> 8),
                           std::uint8_t(serial)});
}

// A room with a friend who is online; an invitation of a friend online into a granted room.
std::optional<Answer> FriendsPlay::rooms(const Bytes& f) {
    // Online means on the hero's list with a state below 0xFC; a name that is not on the list
    // counts as offline.
    const auto online = [&](const std::string& name) {
        return post_->with(account_, [&](PostBox& box) {
            return std::ranges::any_of(box.friends, [&](const auto& e) { return e.first == name && e.second < 0xFC; });
        });
    };
    if (f[2] == 0xCA && f.size() >= 13) {
        const std::string name = field(f, 3, NAME);
        // Result 0 when there is no room server, 2 when the friend is not online. The grant is
        // empty in both cases, so no room is opened for a refusal.
        if (!rooms_ || !online(name)) return Answer{{room_answer_frame(name, {}, rooms_ ? 2 : 0)}};
        return Answer{{room_answer_frame(name, rooms_->grant(hero_, name), 1)}};
    }
    if (f[2] == 0xCB && f.size() >= 19) {
        const std::string name = field(f, 3, NAME);
        const auto room = std::uint16_t(f[13] << 8 | f[14]);
        const std::uint32_t serial = std::uint32_t(f[15]) << 24 | std::uint32_t(f[16]) << 16 | std::uint32_t(f[17]) << 8 | f[18];
        // The order matters: the room server is asked only when there is one and the friend is
        // online. The serial goes back unchanged with either result.
        const bool in = rooms_ && online(name) && rooms_->invite(room, name);
        return Answer{{invite_answer_frame(serial, in ? 1 : 2)}};
    }
    return std::nullopt;
}

std::vector<Bytes> FriendsPlay::enter() {
    return post_->with(account_, [](PostBox& box) {
        std::vector<Bytes> out{friend_list_frame(box)};
        // The index is sent as the key, and later read and delete requests are looked up by it, so
        // the box must keep its order.
        for (std::size_t k = 0; k < box.letters.size(); ++k)
            out.push_back(letter_head_frame(std::uint16_t(k), box.letters[k], box.letters[k].read ? 0 : 1));
        return out;
    });
}

// Three kinds of result: nullopt means the frame is not for the post, an empty Answer means it was
// taken without a reply, and otherwise the frames are the reply. The letter is tested first
// because a C4 frame has its code at byte 3, one later than the C1 requests below.
std::optional<Answer> FriendsPlay::answer(const Bytes& f) {
    if (f.size() >= 4 && f[0] == net::C4 && f[3] == 0xC5) {
        if (f.size() < 82) return Answer{};
        const std::string to = field(f, 8, NAME), subject = field(f, 18, 60);
        // The length the frame states is held to the bytes that follow the 82 fixed ones: a frame
        // of 100 bytes that states 500 yields 18.
        const std::size_t n = std::min<std::size_t>(f[80] | f[81] << 8, f.size() - 82);
        const std::string text(f.begin() + 82, f.begin() + 82 + std::ptrdiff_t(n));
        const bool known = to == POST_FRIEND || to == POST_OFFLINE || to == POST_ASKER || to == hero_;
        if (!known) return Answer{{frame(net::C1, {0xC5, 2})}};
        Answer a{{frame(net::C1, {0xC5, 1})}};
        if (to == hero_)  // a letter to oneself lands in one's own box
            post_->with(account_, [&](PostBox& box) {
                // A full box replaces the success reply with result 3 and stores nothing. Letters
                // to the other known names are answered as sent but kept nowhere.
                if (box.letters.size() >= POST_BOX) {
                    a.frames = {frame(net::C1, {0xC5, 3})};
                    return;
                }
                box.letters.push_back({hero_, today(), subject, text, false});
                a.frames.push_back(letter_head_frame(std::uint16_t(box.letters.size() - 1), box.letters.back(), 2));
            });
        return a;
    }
    if (f.size() < 3 || f[0] != net::C1) return std::nullopt;
    const std::uint8_t code = f[2];
    if (std::optional<Answer> a = rooms(f)) return a;
    if (code == 0xC1 && f.size() >= 13) {  // add a friend
        const std::string name = field(f, 3, NAME);
        return post_->with(account_, [&](PostBox& box) {
            // The checks run in order: oneself (6), already a friend (4), unknown name (0). A new
            // friend is stored with state 2, the same value the reply carries.
            if (name == hero_) return Answer{{frame(net::C1, {0xC1, 6})}};
            if (std::ranges::any_of(box.friends, [&](const auto& e) { return e.first == name; }))
                return Answer{{named({0xC1, 4}, name)}};
            if (name != POST_ASKER && name != POST_FRIEND && name != POST_OFFLINE) return Answer{{named({0xC1, 0}, name)}};
            box.friends.emplace_back(name, 2);
            return Answer{{named({0xC1, 1}, name, {2})}};
        });
    }
    if (code == 0xC3 && f.size() >= 13) {  // remove a friend
        const std::string name = field(f, 3, NAME);
        return post_->with(account_, [&](PostBox& box) {
            const auto gone = std::erase_if(box.friends, [&](const auto& e) { return e.first == name; });
            return gone ? Answer{{named({0xC3, 1}, name)}} : Answer{{frame(net::C1, {0xC3, 0})}};
        });
    }
    if (code == 0xC2 && f.size() >= 14) {  // the answer to a friend request
        // The name starts one byte later than in the other requests, as byte 3 holds the yes or
        // no. A refusal, or a yes for someone already listed, gets no reply and changes nothing.
        const std::string name = field(f, 4, NAME);
        if (f[3] != 1 || name != POST_ASKER) return Answer{};
        return post_->with(account_, [&](PostBox& box) {
            if (std::ranges::any_of(box.friends, [&](const auto& e) { return e.first == name; })) return Answer{};
            box.friends.emplace_back(name, 0);
            return Answer{{named({0xC1, 1}, name, {0})}};
        });
    }
    if (code == 0xC4 && f.size() >= 4) return Answer{};  // chat refusal: taken
    if (code == 0xC7 && f.size() >= 6) {  // read a letter
        const std::uint16_t key = key_at(f);
        return post_->with(account_, [&](PostBox& box) {
            if (key >= box.letters.size()) return Answer{};
            // Kept in the box, so the next enter() sends this head as read and counts one unread
            // fewer.
            box.letters[key].read = true;
            Answer a{{letter_body_frame(key, box.letters[key].body)}};
            if (Bytes shown = shown_frame(key, box.letters[key].body); !shown.empty()) a.frames.push_back(std::move(shown));
            return a;
        });
    }
    if (code == 0xC8 && f.size() >= 6) {  // delete a letter: the ones above move down
        const std::uint16_t key = key_at(f);
        return post_->with(account_, [&](PostBox& box) {
            if (key >= box.letters.size()) return Answer{{frame(net::C1, {0xC8, 0})}};
            // No heads are sent again, so whoever holds keys must shift them too: after deleting
            // 0, the letter that was 1 is asked for as 0.
            box.letters.erase(box.letters.begin() + key);
            return Answer{{frame(net::C1, {0xC8, 1, std::uint8_t(key), std::uint8_t(key >> 8)})}};
        });
    }
    return std::nullopt;
}

void FriendsPlay::tick(std::chrono::milliseconds t, std::vector<Bytes>& out) {
    // Fires once, at the first tick at or after its time; a time of zero or less switches the
    // event off. The last line both sets the flag and returns true.
    const auto due = [&](std::chrono::milliseconds at, bool& done) {
        if (done || at.count() <= 0 || t < at) return false;
        return done = true;
    };
    if (due(times_.request, asked_)) out.push_back(named({0xC2}, POST_ASKER));
    if (due(times_.online, online_)) {
        post_->with(account_, [](PostBox& box) {
            // The state is stored as well as announced, so room requests for this friend succeed
            // from now on if he is on the list.
            for (auto& [name, state] : box.friends)
                if (name == POST_OFFLINE) state = 1;
        });
        out.push_back(named({0xC4}, POST_OFFLINE, {1}));
    }
    if (due(times_.letter, wrote_))
        post_->with(account_, [&](PostBox& box) {
            // The event is already marked as done, so a letter that meets a full box is dropped
            // and not tried again.
            if (box.letters.size() >= POST_BOX) return;
            box.letters.push_back({std::string(POST_FRIEND), today(), "Deal", "Deal. Meet me at the gate at dusk.", false});
            out.push_back(letter_head_frame(std::uint16_t(box.letters.size() - 1), box.letters.back(), 2));
        });
}

}  // namespace testserver
