// The on-screen keyboard's rule: taps on entries and chat lines raise it, taps elsewhere lower
// it, the chat line opening and closing moves it, Return in a field lowers it, a second idle
// with nothing to type into lowers it, a lower reason beats every raise and PutAway beats all.
#include "phone_app/board.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace phone_app {

bool Area::contains(glm::vec2 p) const {
    return std::abs(p.x - centre.x) <= half.x && std::abs(p.y - centre.y) <= half.y;
}

namespace {

bool in_any(const std::vector<Area>& areas, glm::vec2 p) {
    return std::ranges::any_of(areas, [p](const Area& a) { return a.contains(p); });
}

// A left release: a field tap, a tap outside, or nothing (a press on a Stay node went first).
struct Release {
    bool field = false, outside = false;
};
Release released(Board& b, const BoardIn& in) {
    if (!in.left_released || !in.cursor) return {};
    if (std::exchange(b.stay, false)) return {};
    const glm::vec2 p = *in.cursor;
    // Pressed keeps the rectangles of a field hidden between press and release.
    const bool field = in_any(b.fields, p) || in_any(in.lines, p) || in_any(b.pressed, p);
    return {field, !field};
}

// Whether a Return ends the typing now (true) or starts the short look for a field (wait).
bool returned(Board& b, const BoardIn& in) {
    if (in.returns > 0 && b.up && !in.chat_window_line && !in.chat_open) {
        if (in.field_focus) return true;
        b.wait = RETURN_WAIT;
        return false;
    }
    if (b.wait <= 0) return false;
    b.wait -= in.dt;
    if (b.wait > 0) return false;
    b.wait = 0;
    return !in.field_focus && !in.focused_text;
}

}  // namespace

std::optional<std::string_view> decide(Board& b, Asks& asks, const BoardIn& in) {
    if (!in.any_entry) b.fields.clear();
    else if (!in.entries.empty()) b.fields = in.entries;
    b.idle = in.chat_open || in.focused_text ? 0 : b.idle + in.dt;

    if (in.left_pressed) {
        b.pressed = b.fields;
        b.pressed.insert(b.pressed.end(), in.lines.begin(), in.lines.end());
        if (in.cursor && !in_any(b.pressed, *in.cursor) && in_any(in.stays, *in.cursor)) b.stay = true;
    }
    const Release tap = released(b, in);
    const bool was = std::exchange(b.was_open, in.chat_open);
    const bool r = returned(b, in);
    const std::optional<std::string_view> raise = std::exchange(asks.raise, std::nullopt);
    const std::optional<std::string_view> lower = std::exchange(asks.lower, std::nullopt);

    bool next = b.up;
    std::string_view why;
    if (in.put_away) {
        next = false;
        why = "login sent";
    } else {
        const bool opened = !was && in.chat_open, closed = was && !in.chat_open;
        const bool asked = tap.field || raise || lower;
        const bool change = opened || closed || asked;
        if (tap.outside || r || change) {
            next = lower.has_value() != (opened || asked);
            if (change && asked) why = lower ? *lower : raise ? *raise : std::string_view("field tapped");
            else if (change) why = opened ? "chat line opened" : "chat line closed";
            else why = r ? "Return" : "tap outside";
        } else {
            next = b.up && b.idle < IDLE;
            why = "idle";
        }
    }
    if (next == b.up) return std::nullopt;
    b.up = next;
    return why;
}

std::optional<std::string> focused(std::span<const EntryView> entries) {
    for (const EntryView& e : entries) {
        if (!e.visible) continue;
        if (e.has_full) {
            if (e.full) return std::string(*e.full);
            continue;
        }
        if (e.first_child_text && e.first_child_text->ends_with('_')) return std::string(*e.first_child_text);
    }
    return std::nullopt;
}

}  // namespace phone_app
