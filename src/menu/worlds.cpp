// The front's world list, kept behind a lock because the login's world question fills it
// from its own thread.
#include "menu/menu.hpp"

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"

#include <mutex>

namespace menu {
namespace {
// Never freed: the world question's thread may still be running when the process exits.
struct Store {
    std::mutex lock;
    Worlds worlds;
};
Store& store() {
    static Store* s = new Store();
    return *s;
}
}  // namespace

void set_worlds(Worlds worlds) {
    engine::log::info("menu: the front's stages: {}", text::debug(worlds));
    Store& s = store();
    std::lock_guard g(s.lock);
    s.worlds = std::move(worlds);
}

Worlds worlds() {
    Store& s = store();
    std::lock_guard g(s.lock);
    return s.worlds;
}

}  // namespace menu
