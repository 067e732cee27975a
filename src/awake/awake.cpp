// The keep-awake hold and its one system. The switch is the platform's (SDL's screen-saver
// switch here, in place of a child process that ends with the client).
#include "awake/awake.hpp"

#include "engine/ecs/ecs.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/platform.hpp"
#include "vocab/menu/menu.hpp"

namespace awake {

std::expected<Hold, std::string> Hold::start() {
    if (auto r = engine::platform::keep_screen_awake(true); !r) return std::unexpected(r.error());
    return Hold{};
}

Hold::~Hold() {
    if (live_) (void)engine::platform::keep_screen_awake(false);  // nothing to do when SDL video is gone
}

void hold(engine::ecs::Res<menu::Menu> options, engine::ecs::Local<Keeper> keeper) {
    const bool wanted = options->awake;
    if (keeper->first) {
        keeper->first = false;
        // SDL keeps the screen awake by default; with the option off the computer may sleep.
        if (!wanted) (void)engine::platform::keep_screen_awake(false);
    }
    if (wanted == keeper->acted) return;
    keeper->acted = wanted;
    keeper->hold.reset();  // the old hold, if any, lets go
    if (wanted) {
        auto h = Hold::start();
        if (h)
            keeper->hold.emplace(std::move(*h));
        else
            engine::log::warn("awake: {}", h.error());
    }
    engine::log::info("awake: {}", keeper->hold ? "the computer stays awake" : "the computer may sleep");
}

}  // namespace awake
