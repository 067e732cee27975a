// dev::Offscreen: the picture that stands in for the window in offscreen runs, for everything
// that takes screenshots (the developer runs, the HUD's print-screen key).
#pragma once

#include <cstdint>
#include <span>

#include "engine/asset/handle.hpp"
#include "engine/render/image.hpp"

namespace dev {

// Resource, present only in offscreen runs (VORN_OFFSCREEN): the image that stands in for the
// window, of the window's logical size; every camera that would draw to the window draws here.
struct Offscreen {
    engine::asset::Handle<engine::render::Image> image;
};

// The offscreen image holds linear values: turns captured RGBA8 pixels into the sRGB a
// window would show, in place.
void encode_shown(std::span<std::uint8_t> rgba);

}  // namespace dev
