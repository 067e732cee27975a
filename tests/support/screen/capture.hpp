// Reads the primary window back after one more frame, for offscreen drawing tests.
#pragma once

#include "engine/app/app.hpp"
#include "engine/render/screenshot.hpp"

namespace support {

inline engine::render::Image capture(engine::app::App& app) {
    engine::render::Image image;
    const engine::ecs::Entity s = app.world().spawn(engine::render::Screenshot::primary_window());
    app.world().observe(s, [&image](engine::ecs::Trigger<engine::render::ScreenshotCaptured> t) { image = t->image; });
    app.update();
    return image;
}

}  // namespace support
