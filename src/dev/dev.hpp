// Developer automation's share of the client so far: the resource of offscreen developer runs
// that other subsystems look for. Here VORN_OFFSCREEN draws into SDL's offscreen window, so
// nothing inserts it yet; the render scale still follows it when it is there.
#pragma once

#include "engine/asset/handle.hpp"
#include "engine/render/image.hpp"

namespace dev {

// Resource, present only in offscreen runs that draw into an image: the image that stands in
// for the window (its size is the screen size).
struct Offscreen {
    engine::asset::Handle<engine::render::Image> image;
};

}  // namespace dev
