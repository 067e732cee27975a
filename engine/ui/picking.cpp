// Focus and picking: hit-tests the pointer (mouse, else the first finger) against the drawn
// nodes of window cameras, top first; updates Interaction, PointerOverUi and HoverMap; and sends
// Over, Out, Press, Release, Click, DragStart, Drag, DragEnd and Scroll to observers.
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <array>
#include <chrono>

#include "engine/input/button_input.hpp"
#include "engine/input/mouse.hpp"
#include "engine/input/touches_as_mouse.hpp"
#include "engine/ui/internal.hpp"
#include "engine/ui/plugin.hpp"
#include "engine/window/window.hpp"

namespace engine::ui {

using ecs::Entity;
using input::MouseButton;

namespace {

constexpr std::array<MouseButton, 3> BUTTONS = {MouseButton::Left, MouseButton::Right, MouseButton::Middle};

struct PressRecord {
    std::vector<Entity> targets;  // hovered when the button went down
    glm::vec2 at{0}, last{0};
    std::chrono::steady_clock::time_point when;
    bool down = false, dragging = false;
};

// Resource kept by the focus system between frames.
struct Hit {
    Entity entity;
    int32_t camera_order;
    uint32_t stack;
};

struct PickState {
    std::vector<Entity> hovered;
    // Lists of every frame, kept for their room.
    std::vector<internal::UiCamera> cams;
    std::vector<Hit> hits;
    std::array<PressRecord, BUTTONS.size()> press;
    uint64_t wheel_cursor = 0;
    bool touch_down = false;
};

bool inside(const ComputedNode& cn, glm::vec2 p) {
    if (cn.clip && !cn.clip->contains(p)) return false;
    if (cn.transform == glm::mat3(1.0f)) return cn.rect().contains(p);
    glm::vec3 local = glm::inverse(cn.transform) * glm::vec3(p, 1);
    return cn.rect().contains(glm::vec2(local));
}

template <class E>
void send(ecs::World& w, Entity target, glm::vec2 pos, E ev) {
    if (w.alive(target)) w.trigger_on(target, Pointer<E>{target, pos, ev});
}

bool contains(const std::vector<Entity>& v, Entity e) { return std::find(v.begin(), v.end(), e) != v.end(); }

struct PointerState {
    std::optional<glm::vec2> at;  // none when the pointer is neither in the window nor down
    input::ButtonInput<MouseButton> buttons;
};

// The pointer: the mouse inside the primary window, else the first finger down (a finger
// pressing and lifting counts as the left button), unless the app makes touches mouse input.
PointerState read_pointer(ecs::World& w, PickState& st) {
    PointerState p;
    for (auto [e, wnd] : w.query<Entity, const window::Window, ecs::With<window::PrimaryWindow>>())
        p.at = wnd.cursor_position();
    if (auto* b = w.try_resource<input::ButtonInput<MouseButton>>()) p.buttons = *b;
    if (auto* touches = w.try_resource<input::Touches>(); touches && !w.try_resource<input::TouchesAsMouse>()) {
        bool down = !touches->iter().empty();
        if (down) p.at = touches->iter().front().position;
        else if (!touches->iter_just_released().empty()) p.at = touches->iter_just_released().front().position;
        // The copy of the mouse's buttons knows nothing of the finger: held frames and the lift
        // are rebuilt from it, or a lift would never release (no click, no drag).
        if (down || st.touch_down) {
            p.buttons.press(MouseButton::Left);
            if (st.touch_down) p.buttons.clear_just_pressed(MouseButton::Left);
            if (!down) p.buttons.release(MouseButton::Left);
        }
        st.touch_down = down;
    }
    return p;
}

// Hits, top first: later cameras draw above earlier ones, then the stacking order.
const std::vector<Hit>& hits_at(ecs::World& w, PickState& st, std::optional<glm::vec2> pointer) {
    std::vector<internal::UiCamera>& cams = st.cams;
    internal::fill_cameras(w, cams);
    std::vector<Hit>& hits = st.hits;
    hits.clear();
    if (pointer) {
        for (auto [e, cn] : w.query<Entity, const ComputedNode>()) {
            if (!cn.visible) continue;
            const internal::UiCamera* c = internal::try_camera(cams, cn.camera);
            if (!c || !c->window) continue;
            if (inside(cn, *pointer - c->origin)) hits.push_back({e, c->order, cn.stack_index});
        }
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.camera_order != b.camera_order ? a.camera_order > b.camera_order : a.stack > b.stack;
    });
    return hits;
}

// The nodes that get pointer events: hoverable hits down to the first that blocks lower ones.
std::vector<Entity> hover_targets(ecs::World& w, const std::vector<Hit>& hits) {
    std::vector<Entity> hovered;
    for (const Hit& h : hits) {
        const Pickable* pk = w.try_get<Pickable>(h.entity);
        Pickable p = pk ? *pk : Pickable{};
        if (!p.is_hoverable) continue;
        hovered.push_back(h.entity);
        if (p.should_block_lower) break;
    }
    return hovered;
}

// The nodes whose Interaction is hovered: down to the first that blocks focus (a button
// unless its FocusPolicy says otherwise).
std::vector<Entity> focus_targets(ecs::World& w, const std::vector<Hit>& hits) {
    std::vector<Entity> focus;
    for (const Hit& h : hits) {
        const Pickable* pk = w.try_get<Pickable>(h.entity);
        if (pk && !pk->is_hoverable) continue;
        if (w.has<Interaction>(h.entity)) focus.push_back(h.entity);
        const FocusPolicy* fp = w.try_get<FocusPolicy>(h.entity);
        bool block = fp ? *fp == FocusPolicy::Block : w.has<Button>(h.entity);
        if (block) break;
    }
    return focus;
}

// Interaction: pressed from the press until the release, hovered while under the pointer.
void update_interactions(ecs::World& w, const std::vector<Entity>& focus, const PointerState& p) {
    const bool pressed_now = p.buttons.just_pressed(MouseButton::Left);
    const bool released_now = p.buttons.just_released(MouseButton::Left);
    std::vector<std::pair<Entity, Interaction>> next;
    for (auto [e, it] : w.query<Entity, const Interaction>()) {
        Interaction v = it;
        bool over = contains(focus, e);
        if (released_now && v == Interaction::Pressed) v = Interaction::None;
        if (over) {
            if (pressed_now) v = Interaction::Pressed;
            else if (v == Interaction::None) v = Interaction::Hovered;
        } else if (v == Interaction::Hovered || !p.at) {
            if (v != Interaction::Pressed || !p.at) v = Interaction::None;
        }
        if (v != it) next.emplace_back(e, v);
    }
    for (auto& [e, v] : next)
        if (auto m = w.try_get_mut<Interaction>(e)) m->set_if_neq(v);
}

// Out for the nodes left, Over for the nodes entered.
void send_hover_events(ecs::World& w, PickState& st, const std::vector<Entity>& hovered, glm::vec2 pos) {
    std::vector<Entity> before = std::move(st.hovered);
    st.hovered = hovered;
    for (Entity e : before)
        if (!contains(hovered, e)) send(w, e, pos, Out{});
    for (Entity e : hovered)
        if (!contains(before, e)) send(w, e, pos, Over{});
}

// Press, drags and release of one button; a release over a node that was pressed clicks it.
void send_button_events(ecs::World& w, PressRecord& pr, MouseButton btn, const PointerState& p,
                        const std::vector<Entity>& hovered, glm::vec2 pos, std::chrono::steady_clock::time_point now) {
    if (p.buttons.just_pressed(btn) && p.at) {
        pr = {hovered, pos, pos, now, true, false};
        for (Entity e : hovered) send(w, e, pos, Press{btn});
    }
    if (pr.down && p.buttons.pressed(btn) && p.at && pos != pr.last) {
        for (Entity e : pr.targets) {
            if (!pr.dragging) send(w, e, pos, DragStart{btn});
            send(w, e, pos, Drag{btn, pos - pr.at, pos - pr.last});
        }
        pr.dragging = true;
        pr.last = pos;
    }
    if (p.buttons.just_released(btn) && pr.down) {
        float secs = std::chrono::duration<float>(now - pr.when).count();
        for (Entity e : hovered) {
            send(w, e, pos, Release{btn});
            if (contains(pr.targets, e)) send(w, e, pos, Click{btn, secs});
        }
        if (pr.dragging)
            for (Entity e : pr.targets) send(w, e, pos, DragEnd{btn, pos - pr.at});
        pr = {};
    }
}

// Every wheel move since the last run, to the hovered nodes.
void send_scroll_events(ecs::World& w, PickState& st, const std::vector<Entity>& hovered, glm::vec2 pos) {
    auto* wheel = w.try_resource<ecs::Messages<input::MouseWheel>>();
    if (!wheel) return;
    std::vector<input::MouseWheel> moves;
    for (auto part : {wheel->older(), wheel->newer()})
        for (const auto& m : part)
            if (m.id >= st.wheel_cursor) moves.push_back(m.value);
    st.wheel_cursor = wheel->next_id();
    for (const input::MouseWheel& m : moves)
        for (Entity e : hovered) send(w, e, pos, Scroll{m.unit, m.x, m.y});
}

}  // namespace

void focus_system(ecs::World& w) {
    PickState& st = w.init_resource<PickState>();
    PointerState pointer = read_pointer(w, st);
    const std::vector<Hit>& hits = hits_at(w, st, pointer.at);
    std::vector<Entity> hovered = hover_targets(w, hits);
    update_interactions(w, focus_targets(w, hits), pointer);
    if (auto over = w.try_resource_mut<PointerOverUi>()) over->set_if_neq(PointerOverUi{!hovered.empty()});
    if (auto map = w.try_resource_mut<HoverMap>(); map && map->read().hovered != hovered) (*map)->hovered = hovered;

    const glm::vec2 pos = pointer.at.value_or(glm::vec2(0));
    send_hover_events(w, st, hovered, pos);
    auto now = std::chrono::steady_clock::now();
    for (size_t b = 0; b < BUTTONS.size(); ++b) send_button_events(w, st.press[b], BUTTONS[b], pointer, hovered, pos, now);
    send_scroll_events(w, st, hovered, pos);
}

}  // namespace engine::ui
