// The front's world list, kept behind a lock because the login's world question fills it
// from its own thread.
#include "menu/menu.hpp"

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"

#include <mutex>

namespace menu {
namespace {
std::mutex LOCK;
Worlds WORLDS;
}  // namespace

void set_worlds(Worlds worlds) {
    engine::log::info("menu: the front's stages: {}", text::debug(worlds));
    std::lock_guard g(LOCK);
    WORLDS = std::move(worlds);
}

Worlds worlds() {
    std::lock_guard g(LOCK);
    return WORLDS;
}

}  // namespace menu
