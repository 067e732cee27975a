// A drawn app on the sample's interface pictures and texts, for tests that look at a whole
// window as the player sees it; frames from the server are fed as the network reader would.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/screenshot.hpp"
#include "support/sample/internal.hpp"
#include "tests/ui/toolkit.hpp"
#include "vocab/online/online.hpp"
#include "support/paths/paths.hpp"

namespace toolkit_test {

class SampleDrawn : public DrawnData {
protected:
    SampleDrawn(const char* folder, const char* pictures_folder) : DrawnData(folder), pictures(pictures_folder) {}
    // Writes the sample's interface and opens the drawn app; false (with a failure when the
    // writing failed) when it cannot be drawn here.
    [[nodiscard]] bool open_sample(const char* title) {
        sample::internal::Sink out(pictures.path());
        sample::internal::interface(out);
        if (out.error()) {
            ADD_FAILURE() << *out.error();
            return false;
        }
        data_env = std::make_unique<env::Scoped>("VORN_DATA", (pictures / "Data").string());
        return drawn_app(app, title);
    }
    void feed(const std::vector<std::uint8_t>& f) { app.world().write_message(online::NetEvent{net::Event{net::Event::Raw{f}}}); }
    // A shot, also kept in the build folder under `name` for a look.
    engine::render::Image kept(const char* name) {
        engine::render::Image im = shot();
        (void)engine::render::save_image(support::binary_dir() + "/" + name, im.width, im.height, im.rgba);
        return im;
    }

    support::TempDir pictures;
};

}  // namespace toolkit_test
