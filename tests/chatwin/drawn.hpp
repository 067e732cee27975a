// The chat window drawn offscreen by the engine: the toolkit's drawn app with the chat
// window's plug-in, a chat log, the hero Ayla and a web front that answers nothing; pictures
// are kept in the build folder for a look, and `lit` counts the lit pixels of a region.
#pragma once

#include <algorithm>
#include <string>

#include "chatwin/plugin.hpp"
#include "chatwin/purge.hpp"
#include "engine/render/screenshot.hpp"
#include "ui/toolkit.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/chatwin/model.hpp"
#include "vocab/hud/stats.hpp"
#include "support/paths/paths.hpp"

namespace chatwin_test {

class DrawnChat : public toolkit_test::DrawnData {
protected:
    explicit DrawnChat(const char* folder) : DrawnData(folder) {}
    // Opens the drawn app with the chat window; false when no GL context can be made here.
    [[nodiscard]] bool open_chat(const char* title) {
        if (!open(title)) return false;
        chatwin::Purges quiet;
        quiet.ask = [] { return web::Result(std::unexpected(std::string("offline"))); };
        app.insert_resource(std::move(quiet));
        app.init_resource<chat::ChatLog>();
        app.insert_resource(hud::Stats{});
        app.world().resource_mut<hud::Stats>()->name = "Ayla";
        return true;
    }
    chatwin::ChatWin& chat() { return app.world().resource_mut<chatwin::ChatWin>().bypass_change_detection(); }
    engine::render::Image kept(const char* name) {
        engine::render::Image im = shot();
        (void)engine::render::save_image(support::binary_dir() + "/" + name, im.width, im.height, im.rgba);
        return im;
    }
};

// Pixels of a region whose brightest channel passes `above` (text on the dark panels).
inline int lit(const support::VirtualShot& v, float x0, float y0, float x1, float y1, int above = 90) {
    int n = 0;
    for (float y = y0; y < y1; y += 1 / v.sy)
        for (float x = x0; x < x1; x += 1 / v.sx) {
            const auto c = v.px(x, y);
            n += std::max({c[0], c[1], c[2]}) > above;
        }
    return n;
}

}  // namespace chatwin_test
