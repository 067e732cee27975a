// The friend system's frame systems: the server's frames carried out, friend requests from
// other parts of the client, the presses on the windows' areas, the answers to the yes/no
// boxes and the reset on leaving the world.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "friends/colours.hpp"
#include "friends/systems.hpp"
#include "i18n/i18n.hpp"
#include "net/frames.hpp"
#include "net/net.hpp"
#include "server_host/server_host.hpp"
#include "tooltip/texts.hpp"
#include "vocab/friends/rooms.hpp"

namespace friends {

using namespace engine::ecs;
using K = Act::Kind;

namespace {

// Carries friend, letter and chat-room traffic between the server, the shared Messenger and the
// windows. packets applies incoming frames and spreads the outcome to the chat log, the boxes, the
// windows and new room links. clicks turns each press into an Act that is offered to the list,
// letter and room handlers in turn. Steps that need a yes are only asked there; answers finishes
// them later, matching the box by its id and using what Messenger kept meanwhile, such as the name
// to delete or the ticked letters. Requests go out through the server line and are dropped when
// there is none.
constexpr std::uint32_t REPLY_TITLE = 1016, SUBJECT_CHARS = 32;
constexpr std::size_t MAX_BOXES = 5;
constexpr float FRIENDS_X = 390, FRIENDS_Y = 259, FRIENDS_W = 250, FRIENDS_H = 170;

// Callers need not check for a line; without one the packet is discarded.
void send(net::Net* net, Bytes packet) {
    if (net) net->send(std::move(packet));
}

// The length of the list on the current tab, which bounds scrolling: 1 is letters, 2 is rooms,
// anything else friends.
std::size_t entries(const Messenger& m) {
    return m.tab == 1 ? m.letters.size() : m.tab == 2 ? m.rooms.size() : m.friends.size();
}

// Starts a letter from scratch: item picks left from an earlier one are cleared, so they cannot go
// out with this one.
void open_write(Messenger& m, ui::Panes& panes, ui::Fields& fields, std::string to, std::string title) {
    m.show_slots = {};
    m.armed_slot.reset();
    // Noted before the strings are moved into the fields, after which their contents can no longer
    // be relied on.
    const bool no_to = to.empty(), no_title = title.empty();
    fields.set(LETTER_WRITE, "to", std::move(to));
    fields.set(LETTER_WRITE, "title", std::move(title));
    fields.set(LETTER_WRITE, "body", "");
    // Beside the letter it answers and the friend window, not over them.
    const glm::vec2 size{250, 268};
    panes.open(LETTER_WRITE, panes.clear_spot(LETTER_WRITE, {100, 100}, size), size);
    // The cursor goes to the first part still empty: a new letter starts at the recipient, one to
    // a picked friend at the title, a reply at the body.
    m.focus = {LETTER_WRITE, no_to ? "to" : no_title ? "title" : "body"};
    fields.focus = m.focus;
}

void reply(Messenger& m, ui::Panes& panes, ui::Fields& fields, const Letter& l) {
    const std::string title = tooltip::fmt(REPLY_TITLE, l.subject);
    // The title is cut after the reply text is put around the old subject, so a long subject loses
    // its end.
    open_write(m, panes, fields, l.from, std::string(text::cut_chars(title, SUBJECT_CHARS)));
}

// The bag slots whose items are still the ones picked, each once.
std::vector<std::uint8_t> still_shown(const Messenger& m, const inventory::Inventory* inv) {
    std::vector<std::uint8_t> out;
    // A pick counts only while its bag slot holds the same item. With slots 14, 14 and 20 picked
    // and the item in 20 since swapped, the result is just 14. Without an inventory nothing is
    // shown.
    for (const auto& s : m.show_slots) {
        if (!s || !inv) continue;
        const auto it = inv->items.find(s->bag);
        if (it == inv->items.end() || it->second != s->item) continue;
        if (std::ranges::find(out, s->bag) == out.end()) out.push_back(s->bag);
    }
    return out;
}

// Checks the fields in order and stops at the first blank one with a message and the cursor in it,
// before a serial is drawn. The window stays open after sending; packets closes it when a report
// says so.
void send_letter(Messenger& m, ui::Asks* asks, ui::Fields& fields, const inventory::Inventory* inv, net::Net* net) {
    const std::string to(fields.get(LETTER_WRITE, "to")), title(fields.get(LETTER_WRITE, "title")),
        body(fields.get(LETTER_WRITE, "body"));
    for (const auto& [text, field, warn] : {std::tuple{&to, "to", 1006u}, {&title, "title", 1007u}, {&body, "body", 1008u}})
        if (text::trim(*text).empty()) {
            // Spaces alone count as blank, but the text itself is sent untrimmed.
            if (asks) asks->tell(tooltip::gt(warn));
            m.focus = {LETTER_WRITE, field};
            fields.focus = m.focus;
            return;
        }
    const std::uint32_t serial = m.next_serial();
    m.armed_slot.reset();
    const std::vector<std::uint8_t> slots = still_shown(m, inv);
    engine::log::info("friends: send letter to {}: {}, showing bag slots [{}]", text::debug(to), text::debug(title),
                      fmt::join(slots, ", "));
    post(net, letter(serial, to, title, body, slots), env::raw("VORN_LETTER_DRY") == "1");
}

// Reads the letter next to the one being read: below (-1) or above (+1).
void step_letter(Messenger& m, net::Net* net, int dir) {
    // Letters are ordered by key, and the search works even if the one being read has left the
    // list. Reading 7 among 3, 7 and 9, below gives 3 and above gives 9, with or without 7 itself.
    if (!m.reading) return;
    const std::uint16_t key = m.reading->key;
    std::optional<std::uint16_t> next;
    if (dir < 0) {
        auto it = m.letters.lower_bound(key);
        if (it != m.letters.begin()) next = std::prev(it)->first;
    } else if (auto it = m.letters.upper_bound(key); it != m.letters.end()) {
        next = it->first;
    }
    // At either end of the list nothing is asked.
    if (!next) return;
    // Only the picked row moves at once; the letter's text has to be requested from the server.
    m.letter_row = *next;
    send(net, read_request(*next));
}

// What one press may touch, built afresh for each. The pointers can be null and are checked where
// used. clicks fills the first members by position, so their order matters.
struct Press {
    Messenger& m;
    ui::Panes& panes;
    ui::Fields& fields;
    ui::Asks* asks;
    const inventory::Inventory* inv;
    net::Net* net;
    chat::ChatLog* log = nullptr;
    windows::Open* open = nullptr;
    MessageWriter<wiki::OpenLetter>* wiki = nullptr;
    bool twice = false;  // a double press
};

// Opens the room already held with this friend, or asks the server for one. The row may be out of
// date, hence the range check.
void chat_with(Messenger& m, ui::Panes& panes, net::Net* net, std::size_t row) {
    if (row >= m.friends.size()) return;
    const Friend f = m.friends[row];
    if (f.state >= 0xFD) return;
    // A room that has grown past two people has no partner, so it does not stand in for a private
    // chat and a new room is asked for.
    for (const Room& room : m.rooms)
        if (partner(room) == std::string_view(f.name)) return show(m, panes, room.window);
    // A friend already in the asked list is not asked again, so repeated double presses send one
    // request.
    if (m.refuse_chat || std::ranges::find(m.asked, f.name) != m.asked.end()) return;
    engine::log::info("friends: chat room with {} asked", text::debug(f.name));
    send(net, room_request(f.name));
    m.asked.push_back(f.name);
}

// Needs a picked friend still within the list and at least two members in the room; otherwise
// nothing happens.
void invite(Messenger& m, net::Net* net, std::string_view id) {
    Room* room = m.room_in(id);
    if (!room || !room->invitee || *room->invitee >= m.friends.size() || room->members.size() < 2) return;
    const std::string name = m.friends[*room->invitee].name;
    const std::uint32_t serial = m.next_serial();
    engine::log::info("friends: invite {} into room {}", text::debug(name), room->number);
    send(net, invite_request(name, room->number, serial));
    // The serial sent is kept with the window and the name, to tie a later result to this
    // invitation. leave drops the entries of its window.
    m.invites.push_back({serial, room->window, name});
}

// Opens or closes the panel by widening or narrowing the window by 80, and forgets the friend
// picked in it either way.
void invite_panel(Messenger& m, ui::Panes& panes, std::string_view id) {
    Room* room = m.room_in(id);
    const std::optional<ui::Rect> at = panes.rect(id);
    if (!room || !at) return;
    const bool was = room->inviting;
    room->inviting = !was;
    room->invitee.reset();
    const float w = at->width() + (was ? -80.0f : 80.0f);
    // Shifted left if the wider window would pass x 640: one at 400 that grows from 180 to 260
    // moves to 380. Closing the panel again leaves it at 380.
    panes.open(room->window, {std::min(at->x0, 640 - w), at->y0}, {w, at->height()});
}

// A press on a filled slot empties it, on the armed slot disarms it, and on any other empty slot
// arms that one. Only one slot can be armed, so arming a second releases the first.
void show_slot(Press& p, std::size_t i) {
    Messenger& m = p.m;
    if (i >= SHOW_SLOTS) return;
    if (const auto& s = m.show_slots[i]) {
        engine::log::info("friends: show slot {} emptied (bag slot {}, {}/{})", i, s->bag, s->item.group, s->item.number);
        m.show_slots[i].reset();
        return;
    }
    if (m.armed_slot == i) {
        m.armed_slot.reset();
        return;
    }
    m.armed_slot = i;
    engine::log::info("friends: show slot {} armed", i);
    // The hint is given only when the bag had to be opened for the player.
    if (p.open && !p.open->inventory) {
        p.open->inventory = true;
        if (p.log) p.log->push(std::string(i18n::tr("friends.show_pick")), SYSTEM);
    }
}

// The room list being pressed is in the friend window itself, so that window is passed over when
// asking which one is in front.
std::optional<std::string_view> top_but_friends(const ui::Panes& panes) {
    for (auto it = panes.entries.rbegin(); it != panes.entries.rend(); ++it)
        if (it->id != FRIENDS) return it->id;
    return std::nullopt;
}

// The friend list's buttons and rows and the add-friend box; false when the action is not one of them.
bool list_act(const Act& a, Press& p) {
    Messenger& m = p.m;
    // The picked row is an index and the list may have shrunk, so it is checked on each press.
    const Friend* picked = m.friend_row && *m.friend_row < m.friends.size() ? &m.friends[*m.friend_row] : nullptr;
    switch (a.kind) {
        case K::Tab:
            m.tab = std::uint8_t(std::clamp<std::int64_t>(a.n, 0, 2));
            // The lists differ in length, so an old scroll position could lie beyond the new one.
            m.first_row = 0;
            break;
        case K::RefuseChat:
            // Accepting chats again takes effect at once. Refusing them is asked first, because a
            // yes leaves every open room.
            if (m.refuse_chat) {
                engine::log::info("friends: online state 1");
                send(p.net, refuse_request(1));
                m.refuse_chat = false;
            } else if (p.asks) {
                p.asks->ask("refuse_chat", 0, tooltip::gt(1036));
            }
            break;
        case K::PickFriend:
            m.friend_row = std::size_t(std::max<std::int64_t>(a.n, 0));
            // The row is not checked here; chat_with does that.
            if (p.twice) chat_with(m, p.panes, p.net, *m.friend_row);
            break;
        case K::Scroll: {
            // The comparison keeps the unsigned subtraction from wrapping on a short list. With
            // three entries more than LIST_ROWS the first row stays within 0 to 3.
            const std::size_t rows = entries(m), last = rows < LIST_ROWS ? 0 : rows - LIST_ROWS;
            m.first_row = std::size_t(std::clamp<std::int64_t>(std::int64_t(m.first_row) + a.n, 0, std::int64_t(last)));
            break;
        }
        case K::AddFriend:
            p.fields.set(FRIEND_ADD, "name", "");
            p.panes.open(FRIEND_ADD, {0, 329}, {150, 100});
            m.focus = {FRIEND_ADD, "name"};
            p.fields.focus = m.focus;
            break;
        case K::DeleteFriend:
            if (!picked) break;
            if (p.asks) p.asks->ask("friend_del", 0, fmt::format("{} {}", tooltip::gt(1024), picked->name));
            // The name is kept, not the row, so a list that changes while the box waits cannot
            // turn the deletion onto someone else.
            m.deleting = picked->name;
            break;
        case K::AddOk: {
            const std::string name(text::trim(p.fields.take(FRIEND_ADD, "name")));
            // A blank name sends nothing, but the box closes all the same.
            if (!name.empty()) add(p.net, name);
            p.panes.close(FRIEND_ADD);
            break;
        }
        case K::AddCancel: p.panes.close(FRIEND_ADD); break;
        case K::ChatFriend:
            if (m.friend_row) chat_with(m, p.panes, p.net, *m.friend_row);
            break;
        case K::ShowSlot: show_slot(p, std::size_t(std::max<std::int64_t>(a.n, 0))); break;
        case K::Close: p.panes.close(a.id); break;
        // Tells act to offer the press to the next handler.
        default: return false;
    }
    return true;
}

// The letter box, the letter-write and the letter-read windows; false when the action is not one of them.
bool letter_act(const Act& a, Press& p) {
    Messenger& m = p.m;
    const Friend* picked = m.friend_row && *m.friend_row < m.friends.size() ? &m.friends[*m.friend_row] : nullptr;
    // The picked key may belong to a letter since removed; chosen is then null and a reply does
    // nothing.
    const auto letter_it = m.letter_row ? m.letters.find(*m.letter_row) : m.letters.end();
    const Letter* chosen = letter_it == m.letters.end() ? nullptr : &letter_it->second;
    switch (a.kind) {
        case K::PickLetter:
            m.letter_row = std::uint16_t(a.n);
            if (p.twice) send(p.net, read_request(std::uint16_t(a.n)));
            break;
        case K::Tick:
            // erase returns 0 when the key was not ticked, and only then is it added, which makes
            // this a toggle.
            if (!m.ticked.erase(std::uint16_t(a.n))) m.ticked.insert(std::uint16_t(a.n));
            break;
        case K::TickAll:
            // With 2 of 5 ticked all 5 become ticked; the next press clears them.
            if (m.ticked.size() != m.letters.size()) {
                m.ticked.clear();
                for (const auto& [key, l] : m.letters) m.ticked.insert(key);
            } else {
                m.ticked.clear();
            }
            break;
        // The picked friend becomes the recipient only on the friend tab; from the other tabs the
        // letter starts without one.
        case K::Write: open_write(m, p.panes, p.fields, m.tab == 0 && picked ? picked->name : std::string(), {}); break;
        case K::Read:
            if (m.letter_row) send(p.net, read_request(*m.letter_row));
            break;
        case K::Reply:
            if (chosen) reply(m, p.panes, p.fields, *chosen);
            break;
        case K::DeleteTicked:
            if (!p.asks) break;
            // Nothing is deleted yet: the ticks stay in Messenger until the answer comes. With
            // none ticked the player is only told so.
            if (!m.ticked.empty()) p.asks->ask("letter_del", 0, tooltip::gt(1017));
            else p.asks->tell(tooltip::gt(1031));
            break;
        case K::Send: send_letter(m, p.asks, p.fields, p.inv, p.net); break;
        case K::CloseWrite: {
            const bool typed = !p.fields.get(LETTER_WRITE, "to").empty() || !p.fields.get(LETTER_WRITE, "title").empty() ||
                               !p.fields.get(LETTER_WRITE, "body").empty();
            // Anything in a field, even a space, calls for a confirmation. An untouched letter
            // closes directly, as does any letter when there are no boxes to ask with.
            if (typed && p.asks) p.asks->ask("letter_quit", 0, tooltip::gt(1009));
            else p.panes.close(LETTER_WRITE);
            break;
        }
        case K::Previous: step_letter(m, p.net, -1); break;
        case K::Next: step_letter(m, p.net, 1); break;
        case K::ReplyRead:
            // The sender and subject come from the letter list, so a letter no longer in it cannot
            // be answered from here.
            if (m.reading)
                if (auto it = m.letters.find(m.reading->key); it != m.letters.end()) reply(m, p.panes, p.fields, it->second);
            break;
        case K::DeleteRead:
            if (p.asks) p.asks->ask("letter_del_one", 0, tooltip::gt(1017));
            break;
        case K::LetterWiki:
            if (m.reading)
                if (auto it = m.letters.find(m.reading->key); it != m.letters.end()) {
                    engine::log::info("friends: letter from {} on the wiki", text::debug(it->second.from));
                    if (p.wiki) p.wiki->write({it->second.from, it->second.date});
                }
            break;
        default: return false;
    }
    return true;
}

// The chat rooms' windows and their invitation panels; false when the action is not one of them.
bool room_act(const Act& a, Press& p) {
    Messenger& m = p.m;
    switch (a.kind) {
        case K::InvitePanel: invite_panel(m, p.panes, a.id); break;
        case K::Invitee:
            if (Room* room = m.room_in(a.id)) {
                // Stored unchecked; invite tests it against the friend list before use.
                room->invitee = std::size_t(std::max<std::int64_t>(a.n, 0));
                if (p.twice) invite(m, p.net, a.id);
            }
            break;
        case K::Invite: invite(m, p.net, a.id); break;
        // Claimed here with nothing to do; act sets the focus afterwards.
        case K::RoomFocus: break;
        case K::HideRoom: hide(m, p.panes, a.id); break;
        case K::LeaveRoom: leave(m, p.panes, a.id); break;
        case K::PickRoom:
            m.room_row = a.id;
            if (p.twice) {
                // A double press hides the room if it is in front, and otherwise brings it up,
                // whether it was hidden or merely covered.
                if (top_but_friends(p.panes) == a.id) hide(m, p.panes, a.id);
                else show(m, p.panes, a.id);
            }
            break;
        case K::HideRooms:
            // Walks the fixed ids, since hide closes panes and would disturb a walk over the open
            // ones.
            for (const std::string_view id : ROOM_IDS)
                if (p.panes.is_open(id)) hide(m, p.panes, id);
            break;
        default: return false;
    }
    return true;
}

void act(const Act& a, Press& p) {
    Messenger& m = p.m;
    // The handlers run in turn until one claims the act, so a kind handled in two of them would
    // only reach the first.
    if (!list_act(a, p) && !letter_act(a, p)) room_act(a, p);
    switch (a.kind) {
        case K::InvitePanel:
        case K::Invitee:
        case K::Invite:
        case K::RoomFocus:
            // Done after the handlers, and only for a window still open. Hiding, leaving and
            // showing a room are absent because those routines settle the focus themselves.
            if (p.panes.is_open(a.id)) m.focus = {{a.id, "line"}};
            break;
        default: break;
    }
}

// Queues a friend request's box unless many already wait, so that a server repeating
// requests cannot pile boxes up.
void ask(ui::Asks& asks, std::uint32_t code, const std::string& text) {
    // Only friend requests are counted, so other boxes do not use up the limit. With five waiting,
    // a sixth is logged and dropped.
    const auto waiting = std::ranges::count_if(asks.queue, [](const ui::Ask& a) { return a.asker == FRIEND_REQ; });
    if (std::size_t(waiting) >= MAX_BOXES) {
        engine::log::warn("friends: {} friend requests already wait for an answer; request {} is not asked", waiting, code);
        return;
    }
    asks.invite(FRIEND_REQ, code, text);
}

}  // namespace

void open_friends(ui::Panes& panes, const windows::Open* docked) {
    std::vector<ui::Rect> taken;
    // The docked windows are treated as one block over the full height of the screen, for the
    // friend window to keep clear of.
    if (docked)
        if (const std::optional<float> left = docked->left_edge()) taken.push_back({*left, 0, docked->right(), ui::GAME_HEIGHT});
    const glm::vec2 size{FRIENDS_W, FRIENDS_H};
    panes.open(FRIENDS, panes.clear_spot(FRIENDS, {FRIENDS_X, FRIENDS_Y}, size, taken), size);
}

// Null when there is no server or its line is not open. The pointer is borrowed and is fetched
// anew by each system that needs it.
net::Net* line_of(const Line& line) { return line && (*line)->line ? (*line)->line.get() : nullptr; }

void open_room(Messenger& m, ui::Panes& panes, const ChangeKinds::Room& granted, const Joining& j) {
    const std::uint16_t offset = j.world ? (*j.world)->offset : 0;
    // The address joined is worked out from the world's offset, 0 when no world is known; the host
    // named by the server only goes to the log.
    const std::string host = net::addr(server_host(offset)).first;
    const std::uint16_t port = chatroom::port_for(offset);
    engine::log::info("friends: room {} with {}: server says {}, joining {}:{}", granted.number, text::debug(granted.with),
                      text::debug(granted.host), text::debug(host), port);
    // Only a room that has a window gets a connection: a server granting rooms unasked would
    // otherwise open a socket and two threads for each.
    if (!seat(m, panes, granted.with, granted.number)) return;
    net::Net* net = line_of(j.line);
    std::optional<chatroom::Link> link =
        m.links.open(host, port, granted.number, granted.ticket, net && net->shared().kessa());
    if (!link) {
        // Warned once, then silent until a connection succeeds again.
        if (!std::exchange(m.links_full, true))
            engine::log::warn("friends: {} room connections still open; room {} with {} is not joined", m.links.running(),
                              granted.number, text::debug(granted.with));
        return;
    }
    // join works out the seat a second time; nothing since the check above has changed the rooms
    // or the panes, so it finds the same one.
    m.links_full = false;
    (void)join(m, panes, granted.with, granted.number, std::move(*link), j.stats ? (*j.stats)->name : std::string());
}

void packets(MessageReader<online::NetEvent> events, ResMut<Messenger> messenger, Screen s, Joining joining) {
    const float now = s.clock ? (*s.clock)->elapsed_secs() : 0.0f;
    for (const online::NetEvent& e : events.read()) {
        const auto* raw = std::get_if<net::Event::Raw>(&e.event);
        if (!raw || !ours(raw->frame)) continue;
        // Messenger is updated first, and the report is then drawn from the updated state. A frame
        // that yields no change has no further effect here.
        std::optional<Change> c = friends::apply(*messenger, raw->frame);
        if (!c) continue;
        const Report r = report(*messenger, *c, now, s.panes.read().is_open(FRIENDS));
        for (const std::string& line : r.lines)
            if (s.log) (*s.log)->push(line, SYSTEM);
        for (const std::string& t : r.tells) s.asks->tell(t);
        // Goes through the limit on waiting boxes, unlike the plain messages above.
        for (const auto& [code, text] : r.asks) ask(*s.asks, code, text);
        if (r.close_write) s.panes->close(LETTER_WRITE);
        if (r.read_height) place_read(*s.panes, *messenger, *r.read_height);
        if (r.join) open_room(*messenger, *s.panes, *r.join, joining);
    }
}

void room(ResMut<Messenger> messenger, Res<ui::Panes> panes) {
    // Runs every frame, so Messenger is marked changed only when a room really moved or heard
    // something.
    if (follow(messenger.bypass_change_detection(), *panes)) messenger.set_changed();
}

void social(MessageReader<social::Social> requests, Line line) {
    // Other kinds of social request are passed over here.
    for (const social::Social& r : requests.read())
        if (const auto* f = std::get_if<social::Social::Friend>(&r)) add(line_of(line), f->name);
}

bool LastPress::twice(const Act& a, float now) {
    const bool again = act == a && now - at < DOUBLE_PRESS;
    at = now;
    act = a;
    return again;
}

void clicks(ActButtons buttons, ResMut<Messenger> messenger, ResMut<ui::Panes> panes, Typed typed, Line line, Around around,
            Local<LastPress> last) {
    for (auto [interaction, a] : buttons) {
        // The query also delivers buttons that changed to another state, such as being let go;
        // those must not act.
        if (interaction != engine::ui::Interaction::Pressed) continue;
        Press p{*messenger, *panes, *typed.fields, nullptr, typed.inventory ? &**typed.inventory : nullptr, line_of(line)};
        p.asks = typed.asks ? &**typed.asks : nullptr;
        p.log = around.log ? &**around.log : nullptr;
        p.open = around.open ? &**around.open : nullptr;
        p.wiki = &around.wiki;
        // Called exactly once for each press, because the call itself records it.
        p.twice = last->twice(a, around.clock ? (*around.clock)->elapsed_secs() : 0.0f);
        act(a, p);
    }
}

void answers(MessageReader<ui::Answer> answered, ResMut<Messenger> messenger, ResMut<ui::Panes> panes, Line line) {
    net::Net* net = line_of(line);
    for (const ui::Answer& a : answered.read()) {
        Messenger& m = *messenger;
        if (a.id == FRIEND_REQ) {
            // The box's code is an index into the requests; one that no longer fits is skipped.
            // Both yes and no are sent to the server.
            if (a.code >= m.requests.size()) continue;
            const std::string& name = m.requests[a.code];
            engine::log::info("friends: {} {}", a.yes ? "accept" : "refuse", text::debug(name));
            send(net, answer_request(a.yes, name));
        } else if (a.id == "friend_del") {
            // Emptied on either answer, so a refused deletion leaves no name behind for a later
            // box.
            std::optional<std::string> name = std::exchange(m.deleting, std::nullopt);
            if (a.yes && name) send(net, delete_request(*name));
        } else if (a.id == "letter_del_one" && a.yes) {
            // Deletes the letter being read at the time of the answer; the window closes in any
            // case.
            if (m.reading) send(net, delete_letter_request(m.reading->key));
            panes->close(LETTER_READ);
        } else if (a.id == "letter_del" && a.yes) {
            // The ticks are taken out and cleared in one step, then one request goes out per
            // letter, from the highest key down.
            const std::set<std::uint16_t> keys = std::exchange(m.ticked, {});
            for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
                engine::log::info("friends: delete letter {}", *it);
                send(net, delete_letter_request(*it));
            }
        } else if (a.id == "letter_quit" && a.yes) {
            panes->close(LETTER_WRITE);
        } else if (a.id == "refuse_chat" && a.yes) {
            engine::log::info("friends: online state 0");
            send(net, refuse_request(0));
            m.refuse_chat = true;
            // Goes by the fixed ids because leave removes rooms from the list while this runs; ids
            // without a room are ignored.
            for (const std::string_view id : ROOM_IDS) leave(m, *panes, id);
        }
    }
}

void reset(ResMut<Messenger> messenger) {
    Messenger fresh;
    // The links object is carried over, so its count of running connections does not start again.
    // It must be moved out before the assignment below replaces everything else, the rooms
    // included.
    fresh.links = std::move(messenger->links);
    *messenger = std::move(fresh);
}

}  // namespace friends
