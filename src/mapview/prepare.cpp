// The systems that make the window's pictures (the turned map picture with the world's marks,
// and the hunting range overlay) and the party refresh that keeps members' places fresh.
#include <fmt/format.h>

#include <algorithm>

#include "engine/log/log.hpp"
#include "mapview/picture.hpp"
#include "mapview/systems.hpp"
#include "vorn/files.hpp"
#include "vorn/texture.hpp"

namespace mapview {

namespace {

// A turned picture as an image of the store, sampled smoothly at every zoom.
ImageHandle add_turned(assets::Images& images, Bytes turned) {
    engine::render::Image image;
    image.width = image.height = TURNED;
    image.rgba = std::move(turned);
    image.sampler = {engine::render::Filter::Linear, engine::render::Wrap::Clamp, engine::render::Wrap::Clamp, true};
    return images.add(std::move(image));
}

// A picture this module made is dropped when it is replaced; the default image is the store's.
void drop(assets::Images& images, ImageHandle handle) {
    if (!handle.is_default()) (void)images.remove(handle);
}

}  // namespace

void prepare(Res<ui::Panes> panes, Res<world::Map> map, ResMut<MiniMap> minimap, ResMut<assets::Images> images) {
    if (!panes->is_open(PANE)) return;
    const std::uint32_t n = world_folder(*map);
    if (minimap.read().world == n) return;
    // Two worlds' own pictures do not fit their maps; their walk grid is drawn instead.
    std::optional<vorn::Texture> file;
    if (n != 34 && n != 3) file = vorn::load_texture(vorn::data_dir() / fmt::format("World{}", n) / "mini_map.OZT");
    const bool generated = !file;
    Bytes turned = file ? rotate(file->rgba, file->width, file->height)
                        : rotate(walk_picture(map->terrain.attr), GRID_PICTURE, GRID_PICTURE);
    file.reset();
    std::vector<Mark> marks = read_marks(n);
    std::erase_if(marks, [](const Mark& m) { return dropped(m.name); });
    engine::log::info("mapview: World{} {} ({} marks)", n, generated ? "generated" : "mini_map", marks.size());

    drop(*images, minimap.read().picture);
    drop(*images, minimap.read().roam);
    MiniMap next;
    next.marks = std::move(marks);
    next.picture = add_turned(*images, std::move(turned));
    next.world = n;
    next.generated = generated;
    *minimap = std::move(next);
}

void roam(Res<ui::Panes> panes, Res<world::Map> map, std::optional<Res<helper::Helper>> helper,
          ResMut<MiniMap> minimap, ResMut<assets::Images> images) {
    std::optional<RoamKey> key;
    if (helper) {
        const helper::Helper& h = **helper;
        if (h.area && h.area->cells && h.running && h.area->map == map->number)
            key = RoamKey{map->number, h.area->centre.x, h.area->centre.y, std::uint32_t(std::max(h.area->steps, 0))};
    }
    if (!panes->is_open(PANE) || key == minimap.read().roam_key) return;
    if (!key) {
        // The window shows no overlay while there is no key; the picture waits for the next one.
        minimap->roam_key.reset();
        return;
    }
    Bytes grid = roam_picture(*(*helper)->area->cells);
    Bytes turned = rotate(grid, GRID_PICTURE, GRID_PICTURE);
    grid = {};
    drop(*images, minimap.read().roam);
    minimap->roam = add_turned(*images, std::move(turned));
    engine::log::info("mapview: roam area round [{}, {}] drawn", key->x, key->y);
    minimap->roam_key = key;
}

void party_list(Res<Clock> clock, Res<ui::Panes> panes, std::optional<Res<party::Party>> party,
                std::optional<Res<online::Server>> server, Local<float> next_ask) {
    if (!panes->is_open(PANE) || !party || (*party)->members.empty()) return;
    const float now = clock->elapsed_secs();
    if (now < *next_ask) return;
    *next_ask = now + 2.0f;
    // The answer comes back as a member list, which the party module reads.
    if (server && (*server)->line) (*server)->get().send({0xC1, 0x03, 0x42});
}

}  // namespace mapview
