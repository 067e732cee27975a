// Test fixture for code that reads how the screen is used: a fresh hud::Display per test
// (not a touch build, nothing set), passed to the pure functions or put into an app with
// put(), and windows of a given size made in one call.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "engine/app/app.hpp"
#include "engine/window/window.hpp"
#include "vocab/hud/display.hpp"

namespace support {

class ScreenState : public ::testing::Test {
protected:
    void SetUp() override { reset(); }

    // Back to a fresh display: not a touch build, nothing forced, nothing set.
    void reset() {
        display = hud::Display{};
        display.touch_build = false;
        display.two_panel.reset();
    }

    // Makes this a touch build or not, for the rest of the test (apps: after put()).
    void touch_build(bool on) { display.touch_build = on; }

    // Inserts this test's display into `app`, replacing the one its plug-ins made.
    void put(engine::app::App& app) const { app.insert_resource(display); }

    // A window `w` x `h` physical pixels at system scale `base`, with an optional override.
    static engine::window::Window window(std::uint32_t w, std::uint32_t h, float base = 1,
                                         std::optional<float> override_ = std::nullopt) {
        engine::window::Window win;
        win.resolution.physical_width = w;
        win.resolution.physical_height = h;
        win.resolution.base_scale = base;
        win.resolution.scale_override = override_;
        return win;
    }

    hud::Display display;
};

}  // namespace support
