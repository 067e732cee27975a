// Offscreen runs (VORN_OFFSCREEN): every camera that would draw to the window draws into an
// image of the window's logical size instead, drawn as the window is (Image::window_stand_in),
// and the screenshots read that image. Two companions stand in for the missing pointer: the
// UI's hover and press states from the scripted pointer, and the window's cursor picture drawn
// into the image.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/ecs/fwd.hpp"
#include "vocab/dev/offscreen.hpp"

namespace dev {

// Component without data: the one UI node that shows the cursor picture in offscreen runs.
struct ShotCursor {};

// These run only with VORN_OFFSCREEN (the plug-in adds them then).
// PostStartup: makes the offscreen image, points the cameras at it and inserts dev::Offscreen.
void offscreen(engine::ecs::World& world);
// PostUpdate, before the camera update: cameras made later that draw to the window are
// pointed at the offscreen image as well.
void offscreen_cameras(engine::ecs::World& world);
// PreUpdate, after the UI focus step: every Interaction from the scripted pointer.
void offscreen_focus(engine::ecs::World& world);
// Last: keeps the dev::ShotCursor node on the scripted pointer.
void shot_cursor(engine::ecs::World& world);

}  // namespace dev
