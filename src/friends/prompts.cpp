// The friend system's answers to the player beyond its buttons: Enter in its fields, the F
// key, the gate that keeps the friend window from low-level heroes, and the developer
// switches that send a letter or open the letter box by themselves.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "friends/colours.hpp"
#include "friends/systems.hpp"
#include "tooltip/texts.hpp"
#include "vocab/friends/rooms.hpp"

namespace friends {

using namespace engine::ecs;

namespace {

// The highest level still refused: a hero of level 5 is turned away, one of level 6 gets in.
constexpr std::uint16_t GATE_LEVEL = 5;
constexpr std::uint32_t TOO_LOW = 1067;
// Seconds counted from the first run of hooks that finds a mailbox, not from the program's start.
constexpr float LETTER_AFTER = 5, MAILBOX_AFTER = 3;

// Takes the text out of the field first, so Enter empties the line even when nothing is sent.
// Blank text, a repeat of the last line sent, and a room with fewer than two members are dropped.
// The text goes out as typed, since trimming serves the blank test alone.
void say(Messenger& m, ui::Fields& fields, std::string_view id) {
    const std::string typed = fields.take(id, "line");
    Room* found = m.room_in(id);
    if (!found) return;
    Room& room = *found;
    if (text::trim(typed).empty() || typed == room.said || room.members.size() < 2) return;
    engine::log::info("friends: room {} say {}", room.number, text::debug(typed));
    room.link.say(typed);
    room.said = typed;
}

}  // namespace

// Splits "to|title|body" at the first two bars; later bars belong to the body. "Hero|Hi|one|two"
// gives to = Hero, title = Hi, body = one|two. Parts left out stay empty.
LetterSwitch letter_switch(std::string_view value) {
    LetterSwitch l;
    const std::size_t a = value.find('|');
    l.to = std::string(value.substr(0, a));
    if (a == std::string_view::npos) return l;
    const std::string_view rest = value.substr(a + 1);
    const std::size_t b = rest.find('|');
    l.title = std::string(rest.substr(0, b));
    if (b != std::string_view::npos) l.body = std::string(rest.substr(b + 1));
    return l;
}

// Reads a comma-separated list of bag slots and skips pieces that are no number, so "x, 12" gives
// just 12. The limit counts accepted numbers, not pieces.
std::vector<std::uint8_t> show_switch(std::string_view value) {
    std::vector<std::uint8_t> out;
    for (std::string_view piece : text::split(value, ','))
        if (out.size() < SHOW_SLOTS)
            if (const auto n = text::parse_uint<std::uint8_t>(text::trim(piece))) out.push_back(*n);
    return out;
}

// Enter leads through the letter's fields from `to` to `title` to `body`, where it adds a line
// break. In a room it sends the line, and in the add window it asks for the friend.
void submits(MessageReader<ui::Submit> entered, ResMut<ui::Fields> fields, Line line, ResMut<ui::Panes> panes,
             ResMut<Messenger> messenger) {
    for (const ui::Submit& s : entered.read()) {
        if (s.window == LETTER_WRITE) {
            if (s.field == "to") fields->focus = {{LETTER_WRITE, "title"}};
            else if (s.field == "title") fields->focus = {{LETTER_WRITE, "body"}};
            else if (s.field == "body") {
                const std::string body(fields->get(LETTER_WRITE, "body"));
                // Tested before the break is added, so the body grows to MAX_TEXT characters at
                // most.
                if (text::char_count(body) < MAX_TEXT) fields->set(LETTER_WRITE, "body", body + '\n');
            }
        } else if (is_room(s.window)) {
            say(*messenger, *fields, s.window);
        } else if (s.window == FRIEND_ADD) {
            const std::string name(text::trim(fields->take(FRIEND_ADD, "name")));
            if (!name.empty()) add(line_of(line), name);
            // Closes on Enter even if the name was blank and no request went out.
            panes->close(FRIEND_ADD);
        }
    }
}

void keys(Res<engine::input::ButtonInput<engine::input::KeyCode>> pressed, std::optional<Res<hud::Typing>> typing,
          std::optional<Res<menu::Menu>> menu, ResMut<ui::Panes> panes, std::optional<Res<windows::Open>> docked) {
    // While a field has the keyboard, F is a letter being typed and must not toggle the window.
    if ((typing && (*typing)->any()) || (menu && (*menu)->game_open)) return;
    if (!pressed->just_pressed(engine::input::KeyCode::KeyF)) return;
    if (panes.read().is_open(FRIENDS)) panes->close(FRIENDS);
    else open_friends(*panes, docked ? &**docked : nullptr);
}

// Acts on the step from closed to open, which it finds by comparing with `was_open` from the
// previous run. A window that is already open is left alone.
void gate(std::optional<Res<hud::Stats>> stats, ResMut<Messenger> messenger, ResMut<ui::Panes> panes,
          std::optional<ResMut<chat::ChatLog>> log, Local<bool> was_open) {
    const bool open = panes.read().is_open(FRIENDS);
    const bool by_request = messenger.read().by_request;
    // Level 0: the hero's figures have not come yet, so there is nothing to gate on.
    const std::uint16_t level = stats ? (*stats)->level : 0;
    if (open && !*was_open && !by_request && level > 0 && level <= GATE_LEVEL) {
        panes->close(FRIENDS);
        if (log) (*log)->push(tooltip::gt(TOO_LOW), SYSTEM);
    }
    // The exemption holds for one run. The state stored next is read again after a possible close,
    // so a refused window counts as closed and the next attempt is checked as well.
    if (by_request) messenger->by_request = false;
    *was_open = panes.read().is_open(FRIENDS);
}

void hooks(ResMut<Messenger> messenger, ResMut<ui::Panes> panes, Line line, std::optional<Res<engine::time::Time<>>> clock,
           Local<Hooks> local, std::optional<Res<windows::Open>> docked) {
    // Until the server has given a mailbox nothing here runs, and the waiting times have not
    // begun.
    if (messenger.read().mailbox == 0) return;
    const float now = clock ? (*clock)->elapsed_secs() : 0.0f;
    if (!local->start) {
        local->start = now;
        local->mailbox = env::raw("VORN_MAILBOX") != "1";  // read once: without it there is nothing to open
    }
    const float since = now - *local->start;
    if (!local->letter && since > LETTER_AFTER) {
        // Marked as done before the variable is looked up, so the switch is tried once, whether it
        // is set or not.
        local->letter = true;
        if (const std::optional<std::string> value = env::text("VORN_LETTER")) {
            const LetterSwitch l = letter_switch(*value);
            const std::uint32_t serial = messenger->next_serial();
            const std::vector<std::uint8_t> slots = show_switch(env::text("VORN_LETTER_SHOW").value_or(""));
            engine::log::info("friends: send letter to {}: {} (VORN_LETTER), showing bag slots [{}]", text::debug(l.to),
                              text::debug(l.title), fmt::join(slots, ", "));
            post(line_of(line), letter(serial, l.to, l.title, l.body, slots), env::raw("VORN_LETTER_DRY") == "1");
        }
    }
    // Waits past the delay for as long as no letter has arrived, then opens the last one in key
    // order.
    if (!local->mailbox && since > MAILBOX_AFTER && !messenger.read().letters.empty()) {
        local->mailbox = true;
        Messenger& m = *messenger;
        const std::uint16_t key = m.letters.rbegin()->first;
        // Without this the gate would close the window again for a hero of low level.
        m.by_request = true;
        m.tab = 1;
        m.letter_row = key;
        open_friends(*panes, docked ? &**docked : nullptr);
        engine::log::info("friends: letter box open on letter {} (VORN_MAILBOX)", key);
        if (net::Net* net = line_of(line)) net->send(read_request(key));
    }
}

}  // namespace friends
