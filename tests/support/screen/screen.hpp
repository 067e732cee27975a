// Test fixture for code that reads the screen's process-wide state: every flag of the
// virtual screen, the upright layout, the tablet layout choice and the safe areas is reset
// before and after each test, VORN_PHONE can be switched for one test, and windows of a
// given size are made in one call.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/base/env.hpp"
#include "engine/window/window.hpp"
#include "hud/flags.hpp"
#include "pad_layout/pad.hpp"
#include "safe/safe.hpp"
#include "upright/upright.hpp"

namespace support {

class ScreenState : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        touch_build(false);
    }
    void TearDown() override {
        phone_.reset();
        hud::internal::forget_touch_build();
        reset();
    }

    // Makes this a touch build (VORN_PHONE present) or not, for the rest of the test.
    void touch_build(bool on) {
        phone_.reset();
        phone_ = std::make_unique<env::Scoped>("VORN_PHONE", on ? std::optional<std::string_view>("") : std::nullopt);
        hud::internal::forget_touch_build();
    }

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

    static void reset() {
        hud::TOUCH = false;
        hud::WORLD = false;
        hud::BAR_SLID = 0;
        hud::BAR_DOWN = false;
        upright::ON = false;
        upright::TABLET = false;
        upright::FACTOR = 1.0f;
        upright::STAY = false;
        pad_layout::CHOSEN = pad_layout::Pad::Tablet;
        pad_layout::RATIO = 1;
        safe::INSETS.write({});
        safe::SPLIT.write(0);
        safe::KEYBOARD.write(0);
        safe::LIVE.write({});
        safe::MOVE.write(std::nullopt);
    }

private:
    std::unique_ptr<env::Scoped> phone_;
};

}  // namespace support
