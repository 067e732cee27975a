// The phone chat sheet in a headless app: the chat window's fixture with VORN_PHONE's
// per-frame switch on, 20 ms frames, the panel layout and a landscape phone of 844 x 390
// logical px; helpers tap a hit by its act, wait, and hold and move the pointer.
#pragma once

#include <chrono>
#include <cmath>

#include "engine/time/time.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/menu/menu.hpp"
#include "window.hpp"

namespace chatwin_test {

using engine::window::WindowResolution;

class PhoneSheet : public chatwin_test::Window {
protected:
    void SetUp() override {
        chatwin_test::Window::SetUp();
        w().insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(20)));
        hud::Display& d = *w().resource_mut<hud::Display>();
        d.touch_build = true;
        menu::Menu panel;
        panel.set_chat_layout(0);
        w().insert_resource(panel);
        screen(844, 390);
    }
    void screen(float width, float height) {
        w().get_mut<engine::window::Window>(window)->resolution = WindowResolution::logical(width, height);
    }
    hud::Display& display() { return w().resource_mut<hud::Display>().bypass_change_detection(); }
    menu::Menu& options() { return w().resource_mut<menu::Menu>().bypass_change_detection(); }
    const engine::window::Window& win() { return w().get<engine::window::Window>(window); }
    void show() {
        chatwin::show(w().resource_mut<ui::Panes>().bypass_change_detection(), std::nullopt, true);
        frame();
    }
    std::optional<ui::Rect> pane() { return w().resource<ui::Panes>().rect("chat_win"); }
    // The pane in logical px of the window.
    ui::Rect logical() {
        const hud::Transform t = hud::scale(win(), display());
        const ui::Rect r = *pane();
        return {r.x0 * t.scale + t.x, r.y0 * t.scale + t.y, r.x1 * t.scale + t.x, r.y1 * t.scale + t.y};
    }
    // Clicks the middle of the (topmost) hit with that act, mapped onto the window.
    void tap_act(const chatwin::Act& act) {
        const auto found = hits(act);
        ASSERT_FALSE(found.empty()) << "no hit " << chatwin::act_name(act);
        const hud::Transform t = hud::scale(win(), display());
        click(t.to_window(middle(found.back())));
    }
    void wait(float secs) { frame(static_cast<int>(std::ceil(secs / 0.02f))); }
    // The pointer at a logical point (the window is at scale 1).
    void press_hold(glm::vec2 p) {
        pointer_at(p);
        mouse(engine::input::ButtonState::Pressed);
        frame();
    }
    void move_to(glm::vec2 p, int frames = 1) {
        const glm::vec2 from = *win().physical_cursor;
        for (int i = 1; i <= frames; ++i) {
            pointer_at(from + (p - from) * (float(i) / float(frames)));
            frame();
        }
    }
};

}  // namespace chatwin_test
