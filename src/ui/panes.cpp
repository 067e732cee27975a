// ui::Panes and the registry's free functions: the side column, hit tests, make_room,
// dialog_zoom, the pointer mapping and the drag system. Log lines print numbers in their
// shortest form (450, 609.5).
#include "ui/panes.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "vocab/friends/rooms.hpp"
#include "vocab/hud/screen.hpp"
#include "ui/asks.hpp"
#include "vocab/upright/upright.hpp"

namespace ui {

namespace {

using text::shortest;

constexpr float DEFAULT_SIDE_X = RIGHT_EDGE - SIDE_WIDTH;  // 450
// The height an enlarged dialog may reach; one already taller than this keeps factor 1.
constexpr float ZOOM_HEIGHT_CAP = 394.68f;
constexpr float ZOOM_MARGIN = 4;
constexpr float TITLE_STRIP = 21;
constexpr float GRIP = 12;
constexpr glm::vec2 MIN_SIZE{300, 200};

constexpr std::array<std::string_view, 10> NPC_SIDES = {
    "rena", "soldier", "ev_enter", "quest npc", "guildmaster",
    "siege_guard", "siege_lever", "siege_senior", "siege_trials", "siege_catapult",
};
static_assert(NPC_SIDES.size() == 10);
constexpr std::array<std::string_view, 4> DRAGGABLE = {"chat_win", "bugreport", "sidebar xp", "sidebar target"};
constexpr std::array<std::string_view, 7> TRADING = {"shop", "vault", "chaos", "trade", "store", "market", "purchase"};

bool is_side(const Pane& p) { return p.kind != Kind::Floating; }
bool column_member(const Pane& p) { return p.kind == Kind::Floating && (p.id == "quest" || p.id == "pet"); }

template <std::size_t N>
bool one_of(const std::array<std::string_view, N>& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

bool npc_side(std::string_view id) { return one_of(NPC_SIDES, id); }
// The Move list ("move") zooms itself.
bool never_zoomed(std::string_view id) { return id == "sidebar target" || id == "sidebar xp" || id == "move"; }
bool draggable(std::string_view id) { return one_of(DRAGGABLE, id); }
bool trading(std::string_view id) { return one_of(TRADING, id); }

// [SECTION] Opening and closing

float Panes::edge() const { return right_edge > 0 ? right_edge : RIGHT_EDGE; }

void Panes::open(std::string_view id, glm::vec2 at, glm::vec2 size) {
    // Erasing first keeps one entry per id, which the lookups that stop at the first match rely
    // on. The end of the list is the top, so opening an open window also raises it, and turns a
    // side window into a floating one.
    std::erase_if(entries, [&](const Pane& p) { return p.id == id; });
    entries.push_back({id, Rect{at.x, at.y, at.x + size.x, at.y + size.y}.normalised(), Kind::Floating});
}

bool Panes::close(std::string_view id) {
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Pane& p) { return p.id == id; });
    if (it == entries.end()) return false;
    if (is_side(*it)) engine::log::info("ui: {} closes", id);
    entries.erase(it);
    return true;
}

void Panes::side(std::string_view id) {
    for (const Pane& p : entries)
        if (is_side(p) && p.id != id) engine::log::info("ui: {} closes: {} takes the right column", p.id, id);
    // Besides the other side windows this drops a floating window with the same id, so the push
    // below cannot leave the id in the list twice.
    std::erase_if(entries, [&](const Pane& p) { return is_side(p) || p.id == id; });
    const Kind kind = npc_side(id) ? Kind::NpcSide : Kind::Side;
    // With right_edge 700 the window spans x 510 to 700. A right_edge below 190 gives a negative x
    // here; layout() then closes the window again at the end.
    const float x = right_edge > 0 ? right_edge - SIDE_WIDTH : DEFAULT_SIDE_X;
    engine::log::info("ui: {} opens in the right column at x {} (right edge {}){}", id, shortest(x), shortest(edge()),
                      kind == Kind::NpcSide ? ", an NPC's window" : "");
    entries.push_back({id, Rect{x, 0, x + SIDE_WIDTH, GAME_HEIGHT}, kind});
    ++sides_opened;
    layout();
}

bool Panes::toggle_side(std::string_view id) {
    if (close(id)) return false;
    side(id);
    return true;
}

bool Panes::span(std::string_view id, float width) {
    for (Pane& p : entries) {
        if (p.id != id || !is_side(p)) continue;
        // A window wider than the column's edge keeps its width from x 0 instead of starting off screen.
        const float x0 = std::max(edge() - width, 0.0f);
        // With the edge at 640, width 380 gives x 260 to 640 and width 700 gives x 0 to 700.
        const Rect next = Rect{x0, p.rect.y0, x0 + width, p.rect.y1}.normalised();
        if (next == p.rect) return false;
        engine::log::info("ui: {} spans x {} to {}", id, shortest(x0), shortest(x0 + width));
        p.rect = next;
        return true;
    }
    return false;
}

bool Panes::layout() {
    // No side window can stay, or open, while the column is narrower than one.
    if (right_edge > 0 && right_edge < SIDE_WIDTH) return close_sides();
    const float e = edge();
    bool moved = false;
    for (Pane& p : entries) {
        if (!is_side(p)) continue;
        // The width comes from the window, not from SIDE_WIDTH, so one stretched by span() stays
        // stretched: 380 wide, it goes from x 260 to x 320 when the edge moves from 640 to 700.
        const float w = p.rect.width();
        const float x0 = std::max(e - w, 0.0f);  // as span holds a wide one
        if (p.rect.x0 == x0) continue;
        engine::log::info("ui: {} moves to x {} in the right column (right edge {})", p.id, shortest(x0), shortest(e));
        p.rect = Rect{x0, p.rect.y0, x0 + w, p.rect.y1}.normalised();
        moved = true;
    }
    return moved;
}

bool Panes::close_sides() {
    std::string names;
    for (const Pane& p : entries) {
        if (!is_side(p)) continue;
        if (!names.empty()) names += ", ";
        names += p.id;
    }
    if (names.empty()) return false;
    engine::log::info("ui: {} closes (right column: right edge {})", names, shortest(edge()));
    std::erase_if(entries, is_side);
    return true;
}

std::optional<std::string_view> Panes::close_top(const hud::Display& display) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        // Copied out because close() erases the entry: `it` is invalid afterwards, and the id is
        // still needed for the return value.
        const std::string_view id = it->id;
        if (friends::is_room(id) || id == "bugreport") continue;
        if (id == "chat_win" && upright::in_view(display)) continue;
        close(id);
        return id;
    }
    return std::nullopt;
}

// [SECTION] Questions

Rect Panes::hit_rect(const Pane& p) const {
    // Zoom 0 or 1 leaves the stored rectangle in use, as do side windows, wide floating ones and
    // the ids in never_zoomed. For the rest the test must follow the enlarged dialog, or clicks
    // near its rim would miss.
    if (zoom > 1 && p.kind == Kind::Floating && p.rect.width() <= ZOOM_MAX_WIDTH && !never_zoomed(p.id)) {
        const DialogZoom z = dialog_zoom(p.rect, zoom);
        auto at = [&](glm::vec2 c) { return z.pivot + (c - z.pivot) * z.factor; };
        const glm::vec2 a = at(p.rect.min()), b = at(p.rect.max());
        return Rect{a.x, a.y, b.x, b.y}.normalised();
    }
    return p.rect;
}

bool Panes::covers(glm::vec2 p) const {
    return std::any_of(entries.begin(), entries.end(), [&](const Pane& e) { return hit_rect(e).contains(p); });
}

bool Panes::floating_covers(glm::vec2 p) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Pane& e) { return e.kind == Kind::Floating && hit_rect(e).contains(p); });
}

std::optional<std::string_view> Panes::under(glm::vec2 p) const {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (hit_rect(*it).contains(p)) return it->id;
    return std::nullopt;
}

std::optional<Rect> Panes::rect(std::string_view id) const {
    for (const Pane& p : entries)
        if (p.id == id) return p.rect;
    return std::nullopt;
}

bool Panes::is_open(std::string_view id) const { return rect(id).has_value(); }

glm::vec2 Panes::clear_spot(std::string_view id, glm::vec2 wanted, glm::vec2 size, std::span<const Rect> taken) const {
    auto clear = [&](glm::vec2 at) {
        const Rect r{at.x, at.y, at.x + size.x, at.y + size.y};
        auto overlaps = [&](const Rect& o) { return overlap(o, r); };
        // The window's own entry is passed over, so an open window can be placed again over its
        // old place. Stored rectangles are compared, without zoom.
        for (const Pane& p : entries)
            if (p.id != id && overlaps(p.rect)) return false;
        return std::ranges::none_of(taken, overlaps);
    };
    if (clear(wanted)) return wanted;
    constexpr float STEP = 10;
    std::optional<glm::vec2> best;
    float best_d = 0;
    // A 200 x 100 window tries y 0 to 320 and x 0 to 440. One larger than the game area gets no
    // try, and `wanted` comes back.
    for (float y = 0; y + size.y <= GAME_HEIGHT; y += STEP)
        for (float x = 0; x + size.x <= RIGHT_EDGE; x += STEP) {
            const glm::vec2 at{x, y};
            const float d = (at.x - wanted.x) * (at.x - wanted.x) + (at.y - wanted.y) * (at.y - wanted.y);
            // The cheap distance test goes first, so the overlap test runs only for places that
            // would beat the best so far. On a tie the strict comparison keeps the earlier place:
            // the upper one, then the left one.
            if ((!best || d < best_d) && clear(at)) best = at, best_d = d;
        }
    return best.value_or(wanted);
}

std::optional<std::string_view> Panes::top() const {
    if (entries.empty()) return std::nullopt;
    return entries.back().id;
}

std::vector<std::string_view> Panes::ids() const {
    std::vector<std::string_view> out;
    for (const Pane& p : entries) out.push_back(p.id);
    return out;
}

std::vector<std::string_view> Panes::beside() const {
    std::vector<std::string_view> out;
    for (const Pane& p : entries)
        if (column_member(p)) out.push_back(p.id);
    return out;
}

std::vector<std::string_view> Panes::column_ids() const {
    std::vector<std::string_view> out;
    for (const Pane& p : entries)
        if (is_side(p) || column_member(p)) out.push_back(p.id);
    return out;
}

// [SECTION] Making room

namespace {

// Whether opening `added` closes the open window `open`.
bool closes(std::string_view added, std::string_view open) {
    if (added == "pet") return one_of(std::array<std::string_view, 5>{"inventory", "command", "party", "guild", "quest"}, open);
    if (added == "quest") return one_of(std::array<std::string_view, 5>{"pet", "command", "inventory", "party", "guild"}, open);
    if (added == "character" || added == "inventory")
        return one_of(std::array<std::string_view, 3>{"command", "party", "guild"}, open);
    // A trading window shares the screen with the bag alone; an id that no rule here names closes
    // every other window.
    if (trading(added)) return open != "inventory";
    return true;
}

bool has(std::span<const std::string_view> list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

std::vector<std::string_view> make_room(std::span<const std::string_view> open, std::span<const std::string_view> added) {
    std::vector<std::string_view> result;
    for (std::string_view o : open) {
        // A window both open and added is not closed by the rules, but it still counts in `rest`
        // below.
        if (has(added, o)) continue;
        if (std::any_of(added.begin(), added.end(), [&](std::string_view a) { return closes(a, o); }))
            result.push_back(o);
    }
    std::vector<std::string_view> kept(added.begin(), added.end());
    for (std::string_view a : added)
        if (trading(a)) kept.push_back("inventory");
    std::vector<std::string_view> rest;
    for (std::string_view o : open)
        if (!has(result, o)) rest.push_back(o);
    // At most two old windows stay, unless the kept ones alone are more. Opening "quest" over
    // "character", "shop" and "vault": closes() spares all three, so the first in the list,
    // "character", goes and the other two stay.
    while (rest.size() >= 3) {
        std::optional<std::string_view> chosen;
        if (kept.empty()) chosen = rest.front();
        else
            for (std::string_view r : rest)
                if (!has(kept, r)) {
                    chosen = r;
                    break;
                }
        if (!chosen) break;  // every one left is kept
        std::erase(rest, *chosen);
        result.push_back(*chosen);
    }
    return result;
}

// [SECTION] Dialog zoom

DialogZoom dialog_zoom(Rect r, float wanted) {
    const float w = r.width(), h = r.height();
    const glm::vec2 c{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
    // With 1.5 wanted, height 100 gives 1.5, height 300 about 1.32, and height 420 gives 1,
    // because a dialog is not shrunk. A wanted 0 also gives 1.
    const float f = std::fmax(std::fmin(wanted, ZOOM_HEIGHT_CAP / h), 1.0f);  // fmin/fmax pass over NaN
    const float hw = w * f / 2, hh = h * f / 2;
    // The centre the enlarged dialog should get: its own, pushed inwards so that x stays within 4
    // to 636. The next line keeps y 4 from the top but lets it reach 429.
    const float tx = std::min(std::max(c.x, hw + ZOOM_MARGIN), RIGHT_EDGE - ZOOM_MARGIN - hw);
    const float ty = std::min(std::max(c.y, hh + ZOOM_MARGIN), std::max(GAME_HEIGHT - hh, hh + ZOOM_MARGIN));
    // Must come before the division by 1 - f. A dialog that is not enlarged is not pushed inwards
    // either.
    if (std::abs(f - 1) < 0.001f) return {c, f};
    // Solves pivot + (c - pivot) * f = t for the pivot, so one scaling both enlarges and shifts. A
    // 200 x 100 dialog at the origin with f 1.5 has centre (100, 50) and target (154, 79), so the
    // pivot is (-8, -8) and the result spans x 4 to 304, y 4 to 154.
    return {{(tx - f * c.x) / (1 - f), (ty - f * c.y) / (1 - f)}, f};
}

// [SECTION] Pointer

std::optional<glm::vec2> pointer(const engine::window::Window& window, const hud::Display& display) {
    const std::optional<glm::vec2> phys = window.physical_cursor_position();
    if (!phys) return std::nullopt;
    if (phys->x < 0 || phys->y < 0 || phys->x >= float(window.physical_width()) ||
        phys->y >= float(window.physical_height()))
        return std::nullopt;
    const glm::vec2 logical = *phys / window.scale_factor();
    const hud::Transform bar = hud::bar_scale(window, display);
    // The order matters: the general mapping may place a point of the bar elsewhere, so it is
    // asked only once the bar's own mapping has put the point above the bar.
    if (const glm::vec2 v = bar.to_virtual(logical); v.y >= hud::BAR_TOP) return v;
    const glm::vec2 v = hud::scale(window, display).to_virtual(logical);
    if (v.y >= hud::BAR_TOP) return std::nullopt;
    return v;
}

// [SECTION] Dragging

namespace {

// Moves the first entry with the id to the top, keeping its rectangle and kind.
void raise(Panes& panes, std::string_view id) {
    // The windows above move down one place in the same order: raising a in [a, b, c] gives [b, c,
    // a]. An unknown id changes nothing.
    auto it = std::find_if(panes.entries.begin(), panes.entries.end(), [&](const Pane& p) { return p.id == id; });
    if (it != panes.entries.end()) std::rotate(it, it + 1, panes.entries.end());
}

// A press on a window's title strip (or the chat window's grip) starts a drag and raises it;
// a press in the body of a floating window raises it (the one the player clicks comes to the
// front) and starts no drag.
void start_drag(engine::ecs::ResMut<Panes>& panes, engine::ecs::ResMut<Drag>& drag, glm::vec2 at, bool touch_build) {
    const std::vector<std::string_view> ids = panes.read().ids();
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        const Rect r = *panes.read().rect(*it);
        if (!r.contains(at)) continue;
        if (!draggable(*it)) {
            // Turns the reverse iterator into an index: with four windows the second from the top
            // gives 2. The top window needs no raising, and side windows keep their place. The
            // raise is only noted here; drag() carries it out after the release.
            if (it != ids.rbegin() && panes.read().entries[std::size_t(ids.rend() - it - 1)].kind == Kind::Floating)
                drag->raise = *it;
            return;
        }
        if (touch_build && *it == "chat_win") return;  // the phone chat is a sheet that places itself
        // The offset keeps the distance from pointer to corner, so the corner does not jump on the
        // first move: corner (400, 300) pressed at (394, 295) stores (6, 5). The new Drag also
        // clears a pending raise.
        if (*it == "chat_win" && at.x >= r.x1 - GRIP && at.y >= r.y1 - GRIP) *drag = {*it, r.max() - at, Drag::Mode::Resize, {}};
        else if (at.y < r.y0 + TITLE_STRIP) *drag = {*it, at - r.min(), Drag::Mode::Move, {}};
        else return;
        panes->open(*it, r.min(), r.max() - r.min());
        return;
    }
}

}  // namespace

Rect dragged_rect(const Drag& d, Rect now, glm::vec2 at, float right_edge) {
    float left = 0, right = RIGHT_EDGE;
    if (never_zoomed(d.id)) {  // the sidebar's two windows may go into the margins of wide screens
        // With right_edge 700 the range is x -60 to 700, the same margin on both sides; with 640
        // or less it is 0 to 640.
        const float m = std::max(right_edge, RIGHT_EDGE);
        left = RIGHT_EDGE - m;
        right = m;
    }
    if (d.mode == Drag::Mode::Resize) {
        glm::vec2 max = at + d.offset;
        max = glm::max(max, now.min() + MIN_SIZE);
        max = glm::min(max, glm::vec2(RIGHT_EDGE, GAME_HEIGHT));
        return Rect{now.x0, now.y0, max.x, max.y}.normalised();
    }
    const glm::vec2 size = now.max() - now.min();
    const glm::vec2 lower{left, 0};
    // A 200 x 100 window may have its corner at (440, 329) at most. The outer max keeps the upper
    // limit from falling below the lower one, which glm::clamp needs, when the window is larger
    // than the range.
    const glm::vec2 upper = glm::max(glm::vec2(right, GAME_HEIGHT) - size, lower);
    const glm::vec2 min = glm::clamp(at - d.offset, lower, upper);
    return Rect{min.x, min.y, min.x + size.x, min.y + size.y}.normalised();
}

void drag(engine::ecs::Res<engine::input::ButtonInput<engine::input::MouseButton>> mouse,
          engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>> window,
          engine::ecs::Res<hud::Display> display, engine::ecs::ResMut<Panes> panes, engine::ecs::ResMut<Drag> drag,
          engine::ecs::Res<Asks> asks, engine::ecs::MessageWriter<Placed> placed) {
    using engine::input::MouseButton;
    using Mode = Drag::Mode;
    // The release frame is waited out as well, so the click is over before the order changes. This
    // stands before the pointer lookup, so the raise still happens when the pointer has left the
    // window.
    if (!drag.read().raise.empty() && !mouse->pressed(MouseButton::Left) && !mouse->just_released(MouseButton::Left)) {
        engine::log::info("ui: {} comes to the front", drag.read().raise);
        raise(*panes, drag.read().raise);
        drag->raise = {};
    }
    const std::optional<glm::vec2> at = pointer(*window, *display);
    if (!at) return;  // a release outside the usable area is not seen: the drag goes on
    if (!mouse->pressed(MouseButton::Left)) {
        if (drag.read().mode != Mode::Idle) {
            drag->mode = Mode::Idle;
            placed.write({drag.read().id});
        }
        return;
    }
    if (drag.read().mode == Mode::Idle) {
        // Only the press itself starts a drag, so sliding onto a title strip with the button held
        // does nothing. A queued question or `swallow` blocks it. Movement begins with the next
        // run.
        if (mouse->just_pressed(MouseButton::Left) && asks->queue.empty() && !asks->swallow)
            start_drag(panes, drag, *at, display->touch_build);
        return;
    }
    const Drag d = drag.read();
    const std::optional<Rect> now = panes.read().rect(d.id);
    // The window was closed in mid-drag: the drag ends without a Placed message.
    if (!now) {
        drag->mode = Mode::Idle;
        return;
    }
    const Rect next = dragged_rect(d, *now, *at, panes.read().right_edge);
    // Leaves before the registry is opened for writing, so a pointer at rest does not count as a
    // change of it.
    if (next == *now) return;
    for (Pane& p : panes->entries)
        if (p.id == d.id && p.kind == Kind::Floating) {
            p.rect = next;
            break;
        }
}

}  // namespace ui
