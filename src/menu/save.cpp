// menu::save: "options.txt" follows every change of a saved option during play.
#include "menu/systems.hpp"
#include "vorn/files.hpp"

namespace menu {

using namespace engine::ecs;

void write_options(const Saved& saved) {
    // A failed write is logged by the writer; the next change tries again.
    (void)vorn::write_user_file("options.txt", options_line(saved));
}

void save(Res<Menu> menu, Local<std::optional<Saved>> last) {
    const Saved now = saved_of(*menu, handheld());
    // The first run takes the record as loaded as already saved.
    const bool write = *last && **last != now && !menu->no_save;
    *last = now;
    if (write) write_options(now);
}

}  // namespace menu
