// Focus and picking: hit-tests the pointer (mouse, else the first finger) against the drawn
// nodes of window cameras, top first; updates Interaction, PointerOverUi and HoverMap; and sends
// Over, Out, Press, Release, Click, DragStart, Drag, DragEnd and Scroll to observers.
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <array>
#include <chrono>

#include "engine/input/button_input.hpp"
#include "engine/input/mouse.hpp"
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
struct PickState {
    std::vector<Entity> hovered;
    std::array<PressRecord, BUTTONS.size()> press;
    uint64_t wheel_cursor = 0;
    bool touch_down = false;
};

struct Hit {
    Entity entity;
    int32_t camera_order;
    uint32_t stack;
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

}  // namespace

void focus_system(ecs::World& w) {
    PickState& st = w.init_resource<PickState>();

    // The pointer: the mouse inside the primary window, else the first finger down.
    std::optional<glm::vec2> pointer;
    for (auto [e, wnd] : w.query<Entity, const window::Window, ecs::With<window::PrimaryWindow>>())
        pointer = wnd.cursor_position();
    input::ButtonInput<MouseButton> buttons;
    if (auto* b = w.try_resource<input::ButtonInput<MouseButton>>()) buttons = *b;
    if (auto* touches = w.try_resource<input::Touches>()) {
        bool down = !touches->iter().empty();
        if (down) pointer = touches->iter().front().position;
        else if (!touches->iter_just_released().empty()) pointer = touches->iter_just_released().front().position;
        if (down && !st.touch_down) buttons.press(MouseButton::Left);
        if (!down && st.touch_down) buttons.release(MouseButton::Left);
        st.touch_down = down;
    }

    // Hits, top first: later cameras draw above earlier ones, then the stacking order.
    std::vector<internal::UiCamera> cams = internal::ui_cameras(w);
    std::vector<Hit> hits;
    if (pointer) {
        for (auto [e, cn] : w.query<Entity, const ComputedNode>()) {
            if (!cn.visible) continue;
            const internal::UiCamera* c = internal::find_camera(cams, cn.camera);
            if (!c || !c->window) continue;
            if (inside(cn, *pointer - c->origin)) hits.push_back({e, c->order, cn.stack_index});
        }
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.camera_order != b.camera_order ? a.camera_order > b.camera_order : a.stack > b.stack;
    });

    std::vector<Entity> hovered;  // for pointer events
    for (const Hit& h : hits) {
        const Pickable* pk = w.try_get<Pickable>(h.entity);
        Pickable p = pk ? *pk : Pickable{};
        if (!p.is_hoverable) continue;
        hovered.push_back(h.entity);
        if (p.should_block_lower) break;
    }
    std::vector<Entity> focus;  // nodes whose Interaction is hovered
    for (const Hit& h : hits) {
        const Pickable* pk = w.try_get<Pickable>(h.entity);
        if (pk && !pk->is_hoverable) continue;
        if (w.has<Interaction>(h.entity)) focus.push_back(h.entity);
        const FocusPolicy* fp = w.try_get<FocusPolicy>(h.entity);
        bool block = fp ? *fp == FocusPolicy::Block : w.has<Button>(h.entity);
        if (block) break;
    }

    // Interaction: pressed from the press until the release, hovered while under the pointer.
    const bool pressed_now = buttons.just_pressed(MouseButton::Left);
    const bool released_now = buttons.just_released(MouseButton::Left);
    std::vector<std::pair<Entity, Interaction>> next;
    for (auto [e, it] : w.query<Entity, const Interaction>()) {
        Interaction v = it;
        bool over = contains(focus, e);
        if (released_now && v == Interaction::Pressed) v = Interaction::None;
        if (over) {
            if (pressed_now) v = Interaction::Pressed;
            else if (v == Interaction::None) v = Interaction::Hovered;
        } else if (v == Interaction::Hovered || !pointer) {
            if (v != Interaction::Pressed || !pointer) v = Interaction::None;
        }
        if (v != it) next.emplace_back(e, v);
    }
    for (auto& [e, v] : next)
        if (auto m = w.get_mut<Interaction>(e)) m.set_if_neq(v);

    if (auto over = w.resource_mut<PointerOverUi>()) over.set_if_neq(PointerOverUi{!hovered.empty()});
    if (auto map = w.resource_mut<HoverMap>(); map && map.read().hovered != hovered) map->hovered = hovered;

    // Events.
    glm::vec2 pos = pointer.value_or(glm::vec2(0));
    std::vector<Entity> before = std::move(st.hovered);
    st.hovered = hovered;
    for (Entity e : before)
        if (!contains(hovered, e)) send(w, e, pos, Out{});
    for (Entity e : hovered)
        if (!contains(before, e)) send(w, e, pos, Over{});
    auto now = std::chrono::steady_clock::now();
    for (size_t b = 0; b < BUTTONS.size(); ++b) {
        MouseButton btn = BUTTONS[b];
        PressRecord& pr = st.press[b];
        if (buttons.just_pressed(btn) && pointer) {
            pr = {hovered, pos, pos, now, true, false};
            for (Entity e : hovered) send(w, e, pos, Press{btn});
        }
        if (pr.down && buttons.pressed(btn) && pointer && pos != pr.last) {
            for (Entity e : pr.targets) {
                if (!pr.dragging) send(w, e, pos, DragStart{btn});
                send(w, e, pos, Drag{btn, pos - pr.at, pos - pr.last});
            }
            pr.dragging = true;
            pr.last = pos;
        }
        if (buttons.just_released(btn) && pr.down) {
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
    if (auto* wheel = w.try_resource<ecs::Messages<input::MouseWheel>>()) {
        std::vector<input::MouseWheel> moves;
        for (auto part : {wheel->older(), wheel->newer()})
            for (const auto& m : part)
                if (m.id >= st.wheel_cursor) moves.push_back(m.value);
        st.wheel_cursor = wheel->next_id();
        for (const input::MouseWheel& m : moves)
            for (Entity e : hovered) send(w, e, pos, Scroll{m.unit, m.x, m.y});
    }
}

}  // namespace engine::ui
