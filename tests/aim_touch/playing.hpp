// What the ground aim's tests run with: a manual 40 ms clock, the playing screen and the
// resources the aim reads.
#pragma once

#include <chrono>

#include "aim_touch/aim_touch.hpp"
#include "engine/app/app.hpp"
#include "engine/time/time.hpp"
#include "skills/skills.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/login/screen.hpp"

namespace aim_test {

inline void playing(engine::app::App& app) {
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(40)));
    app.insert_state(login::Screen::Playing);
    app.init_resource<hud::Display>();
    app.init_resource<aim_touch::Aiming>();
    app.init_resource<aim_touch::Ping>();
    app.init_resource<skills::Skills>();
}

}  // namespace aim_test
