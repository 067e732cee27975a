// A chat room's window: its lines wrapped to the width left beside the member and invitation
// lists, the lists themselves, the input line and its buttons, in layers that keep the
// topmost room window above the others.
#include <cmath>

#include "friends/colours.hpp"
#include "friends/systems.hpp"
#include "tooltip/texts.hpp"
#include "ui/legacy.hpp"
#include "ui/text.hpp"
#include "vocab/friends/rooms.hpp"

namespace friends {

using K = Act::Kind;
using ui::Box;
using ui::legacy::label;

namespace {

// A list is 75 wide and takes 80 from the text, which leaves a gap of 5.
constexpr float ROW = 13, LIST_W = 75, LIST_STEP = 80;
constexpr Color SYSTEM_LINE = Color::linear(70 / 255.0f, 165 / 255.0f, 210 / 255.0f, 1);

// The name is a view into the room's or the friends' own strings, so entries must not outlive
// them. An entry without an index is shown but cannot be clicked.
struct Entry {
    std::string_view name;
    std::optional<std::size_t> index;
};

// Takes 44 off the height for the title and the input line. A height of 200 gives 156 / 13 = 12
// rows. The lower bound of 0 keeps a very small window from turning a negative number into a huge
// unsigned one.
std::size_t rows_of(float h) { return std::size_t(std::max(0.0f, std::floor((h - 26 - 18) / ROW))); }

// Draws as many entries as fit; the rest are left out, as the list does not scroll.
void side_list(ui::Paint& p, Box r, float px, std::span<const Entry> entries, std::optional<std::size_t> selected,
               std::int32_t b) {
    const float t = r.y + 21, hh = r.h - 26;
    p.quad({px - 5, t, 1, hh - 16}, LINE, b + 2);
    const std::size_t rows = rows_of(r.h);
    for (std::size_t i = 0; i < rows && i < entries.size(); ++i) {
        const float ry = t + 2 + ROW * float(i);
        const Entry& e = entries[i];
        // Testing `selected` first matters: in the member list both sides are empty, and two empty
        // optionals are equal, so every row would be highlighted.
        const bool on = selected && e.index == selected;
        if (on) p.quad({px - 4, ry, 79, ROW}, HIGHLIGHT, b + 1);
        label(p, e.name, {px, ry + 1, LIST_W}, on ? ON_HIGHLIGHT : TEXT, ui::LEFT, b + 3);
        if (e.index) hit(p, {px - 4, ry, 79, ROW}, {K::Invitee, std::int64_t(*e.index), p.id}, b);
    }
}

}  // namespace

// Base layer of a room window by the number of rooms above it: 33 for the topmost, then 27, 21,
// and 15 for three or more. Drawing in this file goes up to the base plus 3, so steps of 6 keep
// neighbouring windows apart.
std::int32_t room_layer(const ui::Panes& panes, std::string_view id) {
    std::size_t above = 0;
    bool seen = false;
    for (const ui::Pane& pane : panes.entries) {
        if (pane.id == id) seen = true;
        else if (seen && is_room(pane.id)) ++above;
    }
    return 33 - 6 * std::int32_t(std::min<std::size_t>(above, 3));
}

namespace {

// The newest `rows` wrapped rows, newest first, each with whether its line is a system line.
std::vector<std::pair<std::string, bool>> marked_rows(const Room& room, float width, std::size_t rows) {
    std::vector<std::pair<std::string, bool>> out;
    for (auto it = room.lines.rbegin(); it != room.lines.rend() && out.size() < rows; ++it) {
        const std::vector<std::string> pieces = ui::wrap_px(it->first, width, false);
        // The pieces are walked backwards too, as the result runs from the bottom up: a line
        // wrapped into "one" and "two" is stored as "two", "one". A long line may lose its first
        // pieces when the rows run out.
        for (auto piece = pieces.rbegin(); piece != pieces.rend() && out.size() < rows; ++piece)
            out.emplace_back(*piece, it->second);
    }
    return out;
}

}  // namespace

std::vector<std::string> room_rows(const Room& room, float width, std::size_t rows) {
    std::vector<std::string> out;
    for (auto& [text, system] : marked_rows(room, width, rows)) out.push_back(std::move(text));
    return out;
}

void room_window(ui::Paint& p, Box r, const Messenger& m, const Room& room, std::int32_t b) {
    const float x = r.x, y = r.y, w = r.w, h = r.h;
    frame(p, r, room_title(room), b, true);
    const engine::ecs::Entity all = p.quad(r, HIT, b + 1);
    p.entity(all).insert(engine::ui::Button{}).insert(Act{K::RoomFocus, 0, p.id});
    p.quad({x + 5, y + h - 21, w - 10, 1}, LINE, b + 2);
    p.quad({x + 5, y + h - 20, w - 10, 15}, DARK, b + 1);

    // `a` is the width still free, and each list takes its share from the right. With w = 400 it
    // starts at 390; while inviting, the friends stand at x + 320, the members at x + 240, and 230
    // is left for the text.
    float a = w - 10;
    if (room.inviting) {
        std::vector<Entry> offered;
        for (std::size_t i = 0; i < m.friends.size(); ++i) {
            const Friend& f = m.friends[i];
            const bool inside = std::ranges::any_of(room.members, [&](const auto& e) { return e.second == f.name; });
            // `i` is the position in m.friends, not in this filtered list, so room.invitee keeps
            // pointing at the same friend when the filter's result changes.
            if (f.state <= OFFLINE && !inside) offered.push_back({f.name, i});
        }
        side_list(p, r, x + 5 + a - LIST_W, offered, room.invitee, b);
        a -= LIST_STEP;
    }
    // In a talk between two the member list is left out, unless someone is being invited.
    if (room.members.size() > 2 || room.inviting) {
        std::vector<Entry> members;
        for (const auto& [index, name] : room.members) members.push_back({name, std::nullopt});
        side_list(p, r, x + 5 + a - LIST_W, members, std::nullopt, b);
        a -= LIST_STEP;
    }

    // The lists must be laid out before this, since the wrap width depends on what they left of
    // `a`.
    const auto rows = marked_rows(room, (a - 10) / ui::legacy::TEXT_SCALE, rows_of(h));
    // Row 0 is the newest and sits at the bottom; each older one goes 13 higher, so k = 2 is drawn
    // at y + h - 62.
    for (std::size_t k = 0; k < rows.size(); ++k)
        label(p, rows[k].first, {x + 9, y + h - 36 - ROW * float(k), a - 8}, rows[k].second ? SYSTEM_LINE : TEXT, ui::LEFT,
              b + 3);

    // Inviting shortens the field by 80 and moves the panel button left by the same amount, which
    // makes room for the invite button at the right. At w = 400 the field is 328 wide, or 248.
    p.field("line", {x + 8, y + h - 19, room.inviting ? w - 152 : w - 72, 12}, 149, false, b + 3);
    const Box panel{x + w - (room.inviting ? 139.0f : 59.0f), y + h - 19, 53, 13};
    ui::legacy::button(p, tooltip::gt(room.inviting ? 996 : 993), panel, b);
    hit(p, panel, {K::InvitePanel, 0, p.id}, b);
    if (room.inviting) {
        const Box send{x + w - 79, y + h - 19, 73, 13};
        ui::legacy::button(p, tooltip::gt(993), send, b);
        hit(p, send, {K::Invite, 0, p.id}, b);
    }
}

}  // namespace friends
