// ui::UiPlugin's build step (the toolkit's table of contents) and the pointer-feedback systems.
#include "ui/plugin.hpp"

#include <cmath>

#include <fmt/ranges.h>

#include "engine/app/app.hpp"
#include "engine/base/env.hpp"
#include "engine/log/log.hpp"
#include "vocab/login/screen.hpp"
#include "social/social.hpp"
#include "ui/stacking.hpp"
#include "ui/ui.hpp"

namespace ui {

using engine::ecs::Entity;
using engine::ui::Interaction;

// [SECTION] Plug-in

void UiPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    using engine::ecs::systems;
    engine::ecs::World& w = app.world();
    // A resource the app has set up beforehand is kept; only an absent one is created.
    if (!w.has_resource<Panes>()) app.init_resource<Panes>();
    if (!w.has_resource<Asks>()) app.init_resource<Asks>();
    if (!w.has_resource<Fields>()) app.init_resource<Fields>();
    app.add_message<Answer>();
    app.add_message<Submit>();
    app.add_message<social::Social>();
    if (!w.has_resource<CursorOverride>()) app.init_resource<CursorOverride>();
    if (!w.has_resource<Drag>()) app.init_resource<Drag>();
    app.add_message<Placed>();
    app.add_message<ScrollTo>();
    // What the toolkit's systems read of other plug-ins, for apps without them.
    if (!w.has_resource<hud::Typing>()) app.init_resource<hud::Typing>();
    app.init_resource<hud::Display>();

    auto playing = [] { return in_state(login::Screen::Playing); };
    app.add_systems(Update, systems(drag, scroll_grips).run_if(playing()));
    app.add_systems(PostUpdate, systems(zoom_dialogs).before(hud::HudLayout));
    app.add_systems(PostUpdate, systems(stack, stack_in_panes, stack_over).before(sets::UiLayout));
    // Grant runs once input and interface focus are settled, and `keys` runs after Grant, so keys
    // are handled with the focus decided in the same frame.
    app.configure_sets(PreUpdate, engine::ecs::set(Grant).after(sets::InputRead).after(sets::UiFocus));
    app.add_systems(PreUpdate, systems(focus).in_set(Grant).run_if(playing()));
    app.add_systems(PreUpdate, systems(keys).after(Grant).after(sets::InputRead).run_if(playing()));
    app.add_systems(Update, systems(frames, closes, ask_box, ask_buttons).chain().run_if(playing()));
    app.add_systems(PostUpdate, systems(keep_hover).before(sets::UiLayout).run_if(playing()));
    app.add_systems(PostUpdate, systems(hover_trace).after(keep_hover).before(sets::UiLayout).run_if(playing()));
    app.add_systems(PostUpdate, systems(show_fields).before(sets::UiLayout).run_if(playing()));
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

// [SECTION] Three-state buttons

RectKey rect_key(const hud::Virt& v) {
    // The casts drop the fraction, so a button rebuilt at the same place gives the same key. Two
    // buttons with equal whole-number corners share one.
    return {std::int32_t(v.left), std::int32_t(v.top), std::int32_t(v.right), std::int32_t(v.bottom)};
}

// The rows lie one under another, three image pixels to each unit of w and h: w 64, h 20, row 1
// gives (0, 60) to (192, 120).
engine::ui::Rect frame_row(const Frames& f, std::uint32_t row) {
    const float r = float(row);
    return {{0, 3 * r * f.h}, {3 * f.w, 3 * (r + 1) * f.h}};
}

namespace {

std::uint32_t row_of(Interaction i) { return i == Interaction::Pressed ? 2 : i == Interaction::Hovered ? 1 : 0; }

void show_row(engine::ecs::Mut<engine::ui::ImageNode>& image, const Frames& f, std::uint32_t row) {
    const engine::ui::Rect r = frame_row(f, row);
    // Written only when different, so an unchanged image is not touched every frame.
    if (image.read().rect != r) image->rect = r;
}

}  // namespace

void frames(FrameButtons buttons) {
    for (auto [interaction, f, image] : buttons) show_row(image, f, row_of(interaction));
}

void keep_hover(HoverButtons buttons, engine::ecs::Local<KeepHover> state) {
    // Looked up on the first run and then kept, so a later change of the variable has no effect
    // here, unlike in hover_trace.
    if (!state->disabled) state->disabled = env::text("VORN_HOVER_TRACE") == std::optional<std::string>("nokeep");
    if (*state->disabled) return;
    for (auto [f, virt, interaction, image] : buttons) {
        // A button just built or changed may have no interaction yet though the pointer rests on
        // it. If one at the same place was hovered or pressed at the last run, the hover row is
        // shown at once and the button does not flash back to normal.
        if (!f.is_added() && !f.is_changed()) continue;
        if (interaction.read() != Interaction::None || !state->hovered.contains(rect_key(virt))) continue;
        *interaction = Interaction::Hovered;
        show_row(image, *f, 1);
    }
    // Cleared only after the pass above, which needs the places of the last run. Buttons just set
    // to Hovered are put in again.
    state->hovered.clear();
    for (auto [f, virt, interaction, image] : buttons)
        if (interaction.read() != Interaction::None) state->hovered.insert(rect_key(virt));
}

void hover_trace(TracedButtons buttons,
                 std::optional<engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>> window,
                 engine::ecs::Res<hud::Display> display, engine::ecs::Res<engine::time::Time<>> time,
                 engine::ecs::Local<HoverTrace> state) {
    // Read every frame, so a developer's switch takes effect while the client runs.
    if (!env::present("VORN_HOVER_TRACE")) return;
    const std::optional<glm::vec2> at = window ? pointer(**window, *display) : std::nullopt;
    std::map<RectKey, std::uint32_t> rows;
    std::optional<std::uint32_t> under;
    for (auto [f, virt, image] : buttons) {
        const float y0 = image.rect ? image.rect->min.y : 0;
        // The inverse of frame_row: top 60 with h 20 is row 1. An image without a rectangle counts
        // as row 0, and h 0 skips the division.
        const auto row = std::uint32_t(std::lround(f.h > 0 ? y0 / 3 / f.h : 0));
        rows[rect_key(virt)] = row;
        if (at && Rect{virt.left, virt.top, virt.right, virt.bottom}.contains(*at)) under = row;
    }
    const float now = time->elapsed_secs();
    // Compared with the rows of the last run; a button with no entry there is new and logs
    // nothing.
    for (const auto& [key, row] : rows) {
        auto it = state->rows.find(key);
        if (it != state->rows.end() && it->second != row)
            engine::log::info("ui: hover trace: button at [{}, {}, {}, {}] drawn {} -> {} at {:.3f}", key[0], key[1],
                              key[2], key[3], it->second, row, now);
    }
    state->rows = std::move(rows);
    if (under) {
        ++state->on_button;
        if (*under == 0) ++state->drawn_normal;
    }
    ++state->frames;
    if (now - state->last_summary >= 1.0f) {
        if (state->on_button != 0)
            engine::log::info("ui: hover trace: {} frames with the pointer on a button, {} mismatch (drawn normal) of {} frames",
                              state->on_button, state->drawn_normal, state->frames);
        state->on_button = state->drawn_normal = state->frames = 0;
        state->last_summary = now;
    }
}

// [SECTION] Stacking

std::int32_t stack_lift(const Panes& panes, std::string_view id) {
    // Counts down from the top, testing before the decrement so that the unsigned index does not
    // wrap inside the loop. The lowest window gets one step, the next two.
    for (std::size_t i = panes.entries.size(); i-- > 0;)
        if (panes.entries[i].id == id) return STACK_STEP * std::int32_t(i + 1);
    if (trading(id)) return 0;  // docked beside the bag, under every window as the bag is
    // An id that is not open goes level with the top window, or to 0 when none is open.
    return STACK_STEP * std::int32_t(panes.entries.size());
}

namespace {

void lift(engine::ecs::Commands& commands, engine::ecs::Entity e, engine::ecs::Mut<engine::ui::GlobalZIndex>& z,
          const Stacked* stacked, std::int32_t by) {
    // The depth from before the first lift is kept in Stacked, and later lifts start from it.
    // Depth 5 lifted by 200 stays 205 in every frame; adding to the current value would give 405
    // in the next.
    const std::int32_t own = stacked ? stacked->depth : z.read().value;
    if (!stacked) commands.entity(e).insert(Stacked{own});
    if (z.read().value != own + by) z->value = own + by;
}

}  // namespace

void stack(engine::ecs::Res<Panes> panes, StackNodes nodes, engine::ecs::Commands commands) {
    // One step more than the top window gets: with three windows, four steps against its three.
    const std::int32_t over_all = STACK_STEP * std::int32_t(panes->entries.size() + 1);
    for (auto [e, part, z, stacked, on_top] : nodes) lift(commands, e, z, stacked, on_top ? over_all : stack_lift(*panes, part.id));
}

void stack_in_panes(engine::ecs::Res<Panes> panes, PaneNodes nodes, engine::ecs::Commands commands,
                    engine::ecs::Local<std::vector<std::string_view>> logged) {
    for (auto [e, in, z, stacked] : nodes) lift(commands, e, z, stacked, stack_lift(*panes, in.id));
    if (std::vector<std::string_view> now = panes->ids(); now != *logged) {
        engine::log::info("ui: windows bottom to top [{}]", fmt::join(now, ", "));
        *logged = std::move(now);
    }
}

void stack_over(engine::ecs::Res<Panes> panes, OverNodes nodes, engine::ecs::Commands commands) {
    const std::size_t n = panes->entries.size();
    // With no window open these nodes keep their own depth; otherwise they go one step above the
    // top window.
    const std::int32_t by = n == 0 ? 0 : STACK_STEP * std::int32_t(n + 1);
    for (auto [e, z, stacked] : nodes) lift(commands, e, z, stacked, by);
}

// [SECTION] Scroll bars and close buttons

namespace {

glm::vec2 unzoomed(glm::vec2 p, const hud::Zoom* z) {
    if (!z || z->factor == 0) return p;
    // Undoes a scaling about (x, y), so the pointer can be compared with a grip's unzoomed
    // rectangle: with x 100 and factor 1.5, a pointer at 160 becomes 140.
    return {z->x + (p.x - z->x) / z->factor, z->y + (p.y - z->y) / z->factor};
}

constexpr float THUMB = 30;

}  // namespace

void scroll_grips(engine::ecs::Res<Mouse> mouse,
                  std::optional<engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>> window,
                  engine::ecs::Res<hud::Display> display, Grips grips, engine::ecs::Local<GripDrag> held, engine::ecs::MessageWriter<ScrollTo> scrolls) {
    using engine::input::MouseButton;
    if (!mouse->pressed(MouseButton::Left)) {
        held->reset();
        return;
    }
    const std::optional<glm::vec2> at = window ? pointer(**window, *display) : std::nullopt;
    if (!at) return;  // the drag is kept
    const bool pressed_now = mouse->just_pressed(MouseButton::Left);
    if (pressed_now) {
        held->reset();
        for (auto [grip, zoom] : grips) {
            const glm::vec2 p = unzoomed(*at, zoom);
            if (!grip.rect.contains(p)) continue;
            const float top = grip.rect.y0 + (grip.rect.height() - THUMB) * grip.value;
            // A press on the thumb holds it where it was taken; a press elsewhere on the bar holds
            // it by its middle, 15 down, so the thumb jumps to the pointer. With height 230 and
            // value 0.5 the thumb covers 100 to 130 below the bar's top.
            const float offset = p.y >= top && p.y < top + THUMB ? p.y - top : THUMB / 2;
            *held = std::pair{grip.id, offset};
            break;
        }
    }
    if (!*held) return;
    for (auto [grip, zoom] : grips) {
        if (grip.id != (*held)->first) continue;
        const float y = unzoomed(*at, zoom).y;
        // With top 50, height 230, offset 10 and the pointer at 160 the value is 100 / 200 = 0.5.
        // The least divisor of 1 covers a bar no longer than its thumb, where the difference is
        // zero or negative.
        const float value =
            std::clamp((y - (*held)->second - grip.rect.y0) / std::max(grip.rect.height() - THUMB, 1.0f), 0.0f, 1.0f);
        if (pressed_now)
            engine::log::info("ui: scroll bar {} taken, held {:.0f} px down the thumb, page at {:.2f}", grip.id,
                              (*held)->second, value);
        scrolls.write({grip.id, value});
        return;
    }
}

void closes(CloseButtons buttons, engine::ecs::ResMut<Panes> panes) {
    // Counting down is bookkeeping, not a change of the open windows.
    if (panes.read().close_countdown > 0) --panes.bypass_change_detection().close_countdown;
    // Pressed can last several frames, so this may run again for a window already gone; close()
    // then finds no entry and changes nothing.
    for (auto [interaction, close] : buttons)
        if (interaction == Interaction::Pressed) panes->close(close.id);
}

void reset(engine::ecs::Commands commands, AllWindowNodes nodes, engine::ecs::ResMut<Panes> panes,
           engine::ecs::ResMut<Asks> asks, engine::ecs::ResMut<Fields> fields, engine::ecs::ResMut<hud::Typing> typing) {
    for (Entity e : nodes)
        commands.queue([e](engine::ecs::World& w) {
            // Queued commands run later, and an earlier one may have removed this node by then, so
            // it is checked at that time.
            if (w.alive(e)) w.despawn(e);
        });
    *panes = Panes{};
    asks->queue.clear();
    asks->swallow = false;
    *fields = Fields{};
    if (typing.read().field) typing->field = false;
}

}  // namespace ui
