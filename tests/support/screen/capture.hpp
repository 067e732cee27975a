// Offscreen drawing tests: a hidden window with the renderer, the window read back after one
// more frame, and that capture read in the virtual screen's units.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/app/app.hpp"
#include "engine/render/components.hpp"
#include "engine/render/plugin.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/window/native.hpp"
#include "engine/window/window.hpp"

namespace support {

// Adds a hidden 640 x 480 window with the renderer to `app`; false when no GL context can be
// made here (the test then skips).
inline bool open_window(engine::app::App& app, const char* title) {
    engine::window::Window win;
    win.title = title;
    win.resolution = engine::window::WindowResolution::logical(640, 480);
    win.visible = false;
    app.add_plugins(engine::render::HeadlessPlugins());
    app.add_plugins(engine::window::WindowPlugin{win});
    app.add_plugins(engine::render::RenderPlugin{});
    return engine::window::gl_context_current();
}

inline engine::render::Image capture(engine::app::App& app) {
    engine::render::Image image;
    const engine::ecs::Entity s = app.world().spawn(engine::render::Screenshot::primary_window());
    app.world().observe(s, [&image](engine::ecs::Trigger<engine::render::ScreenshotCaptured> t) { image = t->image; });
    app.update();
    return image;
}

using Rgb = std::array<int, 3>;

// A window capture read in the 640 x 480 virtual screen's units.
struct VirtualShot {
    const engine::render::Image& image;
    float sx = float(image.width) / 640, sy = float(image.height) / 480;

    Rgb px(float x, float y) const {
        const std::uint8_t* p = &image.rgba[(std::size_t(y * sy) * image.width + std::size_t(x * sx)) * 4];
        return Rgb{p[0], p[1], p[2]};
    }
    // The pixels of a rectangle that are near white (a text's glyphs on a dark ground).
    int bright(float x0, float y0, float x1, float y1) const {
        int n = 0;
        for (float y = y0; y < y1; y += 1 / sy)
            for (float x = x0; x < x1; x += 1 / sx)
                if (Rgb c = px(x, y); c[0] > 200 && c[1] > 200 && c[2] > 200) ++n;
        return n;
    }
};

// The summed colour (0 to 1 a channel) of the pixels in a square of `half` around `centre`,
// the parts outside the picture left out.
inline glm::vec3 box_sum(const engine::render::Image& im, glm::vec2 centre, int half) {
    glm::vec3 sum{0.0f};
    for (int y = int(centre.y) - half; y <= int(centre.y) + half; ++y)
        for (int x = int(centre.x) - half; x <= int(centre.x) + half; ++x) {
            if (x < 0 || y < 0 || x >= int(im.width) || y >= int(im.height)) continue;
            const std::uint8_t* p = &im.rgba[(std::size_t(y) * im.width + std::size_t(x)) * 4];
            sum += glm::vec3(p[0], p[1], p[2]) / 255.0f;
        }
    return sum;
}

// Which solid test picture a pixel shows, by its hue: the engine may map a picture's bytes
// through a colour curve, never across hues.
inline std::string hue(Rgb c) {
    auto on = [](int v) { return v > 40; };
    auto off = [](int v) { return v < 8; };
    if (off(c[0]) && off(c[1]) && off(c[2])) return "black";
    if (on(c[0]) && off(c[1]) && off(c[2])) return "red";
    if (off(c[0]) && on(c[1]) && off(c[2])) return "green";
    if (off(c[0]) && off(c[1]) && on(c[2])) return "blue";
    if (on(c[0]) && c[0] == c[1] && off(c[2])) return "yellow";
    if (c[0] == c[1] && c[1] == c[2] && c[0] < 150) return "grey";
    return "other";
}

}  // namespace support
