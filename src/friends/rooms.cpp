// The chat rooms: a room answer of the game server opens a room in one of eight window slots
// (or rejoins the room kept for that friend), each frame every room takes in what its link
// heard, and rooms are hidden, shown and left.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "friends/friends.hpp"
#include "tooltip/texts.hpp"
#include "vocab/friends/rooms.hpp"

namespace friends {

namespace {

// Keeps the list of chat rooms and their windows in step, with the window id as the key between
// them. A granted room comes in through join, which asks seat for a room to take up again or for a
// free window id and corner, and then lets show open the window. Each frame follow copies the
// windows' rectangles back into the rooms and feeds what every link heard to hear. A hidden room
// stays in the list with its link, its window id and its corner; leave is what takes it out.
constexpr std::array<std::string_view, 4> PLACED = {FRIENDS, FRIEND_ADD, LETTER_WRITE, LETTER_READ};
constexpr int START = 100, STEP = 20, RIGHT = int(ui::RIGHT_EDGE), BOTTOM = int(ui::GAME_HEIGHT), TRIES = 400;

// With system true the line is a notice such as a join; false marks something a member said.
void push_line(Room& room, std::string text, bool system) { room.lines.emplace_back(std::move(text), system); }

std::string named(std::string_view name, std::uint32_t text) { return fmt::format("{} {}", name, tooltip::gt(text)); }

// The topmost open chat-room window, if any.
std::optional<std::string_view> top_room(const ui::Panes& panes) {
    // The last entry lies on top, so the walk runs from the back.
    for (auto it = panes.entries.rbegin(); it != panes.entries.rend(); ++it)
        if (is_room(it->id)) return it->id;
    return std::nullopt;
}

// Called after a window has closed, so that the focus does not stay on a line that is gone; with
// no room window open there is no focus at all.
void focus_top_room(Messenger& m, const ui::Panes& panes) {
    if (const auto id = top_room(panes)) m.focus = {{*id, "line"}};
    else m.focus.reset();
}

// Whether the room is full; the first member turned away is said, escaped.
bool turned_away(Room& room, std::string_view who) {
    if (room.members.size() < ROOM_MEMBERS) return false;
    // The flag makes this one warning per room however many are turned away; join clears it when
    // the room is rejoined.
    if (!std::exchange(room.crowded, true))
        engine::log::warn("friends: room {} already has {} members; {} and later ones are not kept", room.number,
                          ROOM_MEMBERS, text::debug(who));
    return true;
}

}  // namespace

// The one other person in a room. Without a member list, as before the first one arrives or after
// the link closed, it is the name the room was opened with. A room of three or more has no
// partner, so it never counts as the chat with one friend. The view points into the room and must
// not outlive a change to it.
std::optional<std::string_view> partner(const Room& room) {
    if (room.members.empty()) return room.with;
    if (room.members.size() > 2) return std::nullopt;
    for (const auto& [index, name] : room.members)
        if (name != room.me) return name;
    return std::nullopt;
}

// Corners are cut to whole numbers because place_room looks for exact matches. Rooms are read from
// their stored rectangles, not from the panes, so hidden ones keep their place.
std::vector<std::pair<int, int>> taken(const Messenger& m, const ui::Panes& panes) {
    std::vector<std::pair<int, int>> out;
    for (std::string_view id : PLACED)
        if (const auto r = panes.rect(id)) out.emplace_back(int(r->x0), int(r->y0));
    for (const Room& room : m.rooms) out.emplace_back(int(room.rect.x0), int(room.rect.y0));
    return out;
}

// Only an identical top-left corner counts as used; windows may overlap.
std::optional<std::pair<int, int>> place_room(std::span<const std::pair<int, int>> used) {
    int x = START, y = START;
    for (int i = 0; i < TRIES; ++i) {
        if (std::ranges::find(used, std::pair{x, y}) == used.end()) return std::pair{x, y};
        // Each axis stops on its own at the edge: once x can go no further, y still steps down,
        // and the other way round.
        const bool right = x + ROOM_W + STEP <= RIGHT, down = y + ROOM_H + STEP <= BOTTOM;
        if (right) x += STEP;
        if (down) y += STEP;
        if (x + ROOM_W + STEP > RIGHT && y + ROOM_H + STEP > BOTTOM) {
            // Steps of 20 keep the last digit, so it tells which pass this is. The first pass
            // starts at 100 and ends with digit 0, the next starts at (1, 1), then (2, 2), up to
            // (9, 9); after digit 9 there is no place.
            const int m = y % 10;
            if (m == 9) return std::nullopt;
            x = y = m + 1;
        }
    }
    return std::nullopt;
}

// Changes nothing, so it can be asked ahead of join. The rejoin pointer aims into m.rooms and
// holds only until that list changes.
std::optional<Seat> seat(Messenger& m, const ui::Panes& panes, std::string_view with, std::uint16_t number) {
    for (Room& room : m.rooms)
        if (partner(room) == with) return Seat{&room, room.window, {}};
    // A hidden room still owns its window id, so it uses up a slot.
    const auto free = std::ranges::find_if(ROOM_IDS, [&](std::string_view id) { return !m.room_in(id); });
    if (free == ROOM_IDS.end()) {
        engine::log::info("friends: no free window for room {} with {}", number, text::debug(with));
        return std::nullopt;
    }
    // A rejoined room has returned above and keeps its place, even when the screen has no free
    // corner left.
    const auto at = place_room(taken(m, panes));
    if (!at) {
        engine::log::info("friends: no room on the screen for a window for room {} with {}", number, text::debug(with));
        return std::nullopt;
    }
    return Seat{nullptr, *free, *at};
}

// Returns the window id, or an empty view when there is no seat; the link passed in is then
// destroyed on return.
std::string_view join(Messenger& m, ui::Panes& panes, std::string_view with, std::uint16_t number, chatroom::Link link,
                      std::string me) {
    const std::optional<Seat> s = seat(m, panes, with, number);
    if (!s) return {};
    // The window, its place and the lines already said stay; only the connection's side is
    // renewed. The old members go because the new link brings its own list.
    if (Room* room = s->rejoin) {
        engine::log::info("friends: window {} rejoins: room {} -> {}", room->window, room->number, number);
        room->number = number;
        room->link = std::move(link);
        room->members.clear();
        room->crowded = false;
        show(m, panes, room->window);
        return room->window;
    }
    Room room;
    room.link = std::move(link);
    room.with = std::string(with);
    room.me = std::move(me);
    room.window = s->window;
    // The corner becomes a full rectangle here, since show derives the window's size from it.
    const auto [x, y] = s->at;
    room.rect = {float(x), float(y), float(x + ROOM_W), float(y + ROOM_H)};
    room.number = number;
    // This may move every room in memory, so pointers into the list end here. It has to come
    // before show, which finds the room by its window id.
    m.rooms.push_back(std::move(room));
    show(m, panes, s->window);
    return s->window;
}

// Names at most three others: with A, B, C and D besides the player it reads "A, B, C...". While
// nobody else is known it falls back to the name the room was opened with, plus a closing text.
std::string room_title(const Room& room) {
    std::vector<std::string_view> others;
    for (const auto& [index, name] : room.members)
        if (name != room.me) others.push_back(name);
    std::string s, tail;
    if (!others.empty()) {
        for (std::size_t i = 0; i < others.size() && i < 3; ++i) s += (i ? ", " : "") + std::string(others[i]);
        if (others.size() > 3) s += "...";
    } else {
        s = room.with;
        tail = tooltip::gt(995);
    }
    return tooltip::gt(994) + s + tail;
}

void hear(Room& room, const chatroom::Heard& h) {
    using H = chatroom::Heard;
    // The last branch takes whatever the ones before it do not name, so a new kind of event needs
    // its own branch or it would empty the member list.
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, H::Members>) {
                std::vector<std::string> names;
                for (const auto& who : v.list) names.push_back(text::debug(who.name));
                engine::log::info("friends: room {} members {}", room.number, fmt::join(names, ", "));
                // The list replaces what was known and puts no line in the chat.
                room.members.clear();
                for (const auto& who : v.list)
                    if (!turned_away(room, who.name)) room.members.emplace_back(who.index, who.name);
            } else if constexpr (std::is_same_v<T, H::Joined>) {
                engine::log::info("friends: room {}: {} joined", room.number, text::debug(v.who.name));
                // Must come before the size checks: a member announced twice would otherwise count
                // twice and could be turned away from a seat already held.
                std::erase_if(room.members, [&](const auto& e) { return e.second == v.who.name; });
                if (turned_away(room, v.who.name)) return;
                // Counted before the newcomer is added, so the first two arrive silently and the
                // third is announced.
                if (room.members.size() >= 2) push_line(room, named(v.who.name, 1059), true);
                room.members.emplace_back(v.who.index, v.who.name);
            } else if constexpr (std::is_same_v<T, H::Left>) {
                engine::log::info("friends: room {}: {} left", room.number, text::debug(v.who.name));
                // Counted before the removal: one of three leaving is announced, one of two is
                // not.
                if (room.members.size() > 2) push_line(room, named(v.who.name, 1060), true);
                std::erase_if(room.members, [&](const auto& e) { return e.second == v.who.name; });
            } else if constexpr (std::is_same_v<T, H::Said>) {
                // Speech carries only an index; if no member has it, the line starts with an empty
                // name.
                const auto it = std::ranges::find(room.members, v.index, &std::pair<std::uint8_t, std::string>::first);
                const std::string speaker = it == room.members.end() ? std::string() : it->second;
                push_line(room, fmt::format("{}: {}", speaker, v.text), false);
                engine::log::info("friends: room {}: {}: {}", room.number, text::debug(speaker), text::debug(v.text));
            } else {
                engine::log::info("friends: room {} connection closed", room.number);
                // The room and its lines stay, so a later grant can still rejoin it.
                room.members.clear();
            }
        },
        static_cast<const chatroom::HeardVariant&>(h));
}

// True when a window moved or something was heard, so the caller can leave quiet frames unmarked.
bool follow(Messenger& m, const ui::Panes& panes) {
    bool changed = false;
    // A hidden room has no pane and keeps its last rectangle.
    for (Room& room : m.rooms)
        if (const auto r = panes.rect(room.window)) {
            const Rect now{r->x0, r->y0, r->x1, r->y1};
            if (now != room.rect) room.rect = now, changed = true;
        }
    for (Room& room : m.rooms) {
        const std::vector<chatroom::Heard> heard = room.link.heard(ROOM_EVENTS);
        for (const chatroom::Heard& h : heard) hear(room, h);
        changed = changed || !heard.empty();
        // Drops the oldest lines. The size check is needed: with fewer lines the end of the range
        // would lie before the beginning.
        if (room.lines.size() > ROOM_LINES)
            room.lines.erase(room.lines.begin(), room.lines.end() - std::ptrdiff_t(ROOM_LINES));
    }
    return changed;
}

// An id without a room is ignored, so callers may run through every window id.
void leave(Messenger& m, ui::Panes& panes, std::string_view id) {
    const auto it = std::ranges::find(m.rooms, id, &Room::window);
    if (it == m.rooms.end()) return;
    // Copied out first, because the iterator is dead after the erase.
    const std::string_view window = it->window;
    const std::uint16_t number = it->number;
    {
        Room gone = std::move(*it);  // its link goes at the end of this block: the leave frame and the close
        m.rooms.erase(it);
    }
    engine::log::info("friends: left room {}", number);
    panes.close(window);
    // The window id can go to another room later, so invitations and the picked row tied to it
    // must go now.
    std::erase_if(m.invites, [&](const Invite& i) { return i.window == window; });
    if (m.room_row == window) m.room_row.reset();
    focus_top_room(m, panes);
}

void hide(Messenger& m, ui::Panes& panes, std::string_view id) {
    Room* room = m.room_in(id);
    if (!room) return;
    room->hidden = true;
    // Read before the close, while the pane still has a rectangle to remember.
    if (const auto r = panes.rect(id)) room->rect = {r->x0, r->y0, r->x1, r->y1};
    panes.close(id);
    focus_top_room(m, panes);
}

void show(Messenger& m, ui::Panes& panes, std::string_view id) {
    Room* room = m.room_in(id);
    if (!room) return;
    room->hidden = false;
    // A window already open is reopened where it stands now; a hidden one comes back at its stored
    // place and size.
    if (const auto r = panes.rect(id)) room->rect = {r->x0, r->y0, r->x1, r->y1};
    const Rect r = room->rect;
    panes.open(room->window, {r.x0, r.y0}, {r.x1 - r.x0, r.y1 - r.y0});
    m.focus = {{room->window, "line"}};
}

}  // namespace friends
