// The game windows' plug-in in the toolkit's headless app (640 x 480 at scale 1, so virtual
// units are window pixels): a data folder with every window picture, each a solid colour of
// its own so a node's picture can be told by its pixels, the hero's numbers and inventory,
// and helpers that find the window nodes by picture, place and marker.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/asset/assets.hpp"
#include "engine/render/image.hpp"
#include "support/items/item.hpp"
#include "tests/ui/toolkit.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/windows/windows.hpp"
#include "windows/plugin.hpp"

namespace windows_test {

using engine::ecs::Entity;
using toolkit_test::Picture;

// clang-format off
inline const std::vector<Picture> WINDOW_PICTURES = {
    {"newui_msgbox_back.OZJ", 190, 429, 20, 20, 28},
    {"newui_item_back01.OZT", 190, 64, 90, 10, 10},     {"newui_item_back04.OZT", 190, 64, 100, 10, 10},
    {"newui_item_back02-L.OZT", 21, 320, 60, 40, 20},   {"newui_item_back02-R.OZT", 21, 320, 60, 40, 30},
    {"newui_item_back03.OZT", 190, 45, 60, 40, 40},     {"newui_item_box.OZT", 21, 21, 70, 70, 80},
    {"newui_item_table01(L).OZT", 14, 14, 150, 150, 1}, {"newui_item_table01(R).OZT", 14, 14, 150, 150, 2},
    {"newui_item_table02(L).OZT", 14, 14, 150, 150, 3}, {"newui_item_table02(R).OZT", 14, 14, 150, 150, 4},
    {"newui_item_table03(Up).OZT", 8, 14, 150, 150, 5}, {"newui_item_table03(Dw).OZT", 8, 14, 150, 150, 6},
    {"newui_item_table03(L).OZT", 14, 8, 150, 150, 7},  {"newui_item_table03(R).OZT", 14, 8, 150, 150, 8},
    {"newui_exit_00.OZT", 36, 58, 200, 0, 1},           {"newui_repair_00.OZT", 36, 58, 200, 0, 2},
    {"newui_Bt_money01.OZT", 36, 58, 200, 0, 3},        {"newui_Bt_money02.OZT", 36, 58, 200, 0, 4},
    {"newui_Bt_lock.OZT", 36, 58, 200, 0, 5},           {"newui_Bt_lock02.OZT", 36, 58, 200, 0, 6},
    {"newui_expansion_btn.OZT", 36, 58, 200, 0, 7},     {"newui_Bt_openshop.OZT", 36, 58, 200, 0, 8},
    {"newui_Bt_closeshop.OZT", 36, 58, 200, 0, 9},      {"newui_chainfo_btn_quest.OZT", 36, 58, 200, 0, 10},
    {"newui_chainfo_btn_pet.OZT", 36, 58, 200, 0, 11},  {"newui_chainfo_btn_master.OZT", 36, 58, 200, 0, 12},
    {"newui_chainfo_btn_level.OZT", 16, 30, 200, 0, 13}, {"newui_guild_tab04.OZT", 56, 44, 200, 0, 14},
    {"newui_btn_empty.OZT", 108, 87, 200, 0, 15},
    {"newui_item_money.OZT", 170, 26, 0, 200, 1},       {"newui_item_money2.OZT", 170, 24, 0, 200, 2},
    {"newui_item_money3.OZT", 170, 46, 0, 200, 3},      {"newui_item_add_table.OZT", 173, 87, 0, 200, 4},
    {"newui_item_add_marking_non.OZJ", 161, 81, 0, 200, 200},
    {"newui_item_add_marking_no01.OZT", 25, 28, 0, 200, 6}, {"newui_item_add_marking_no02.OZT", 25, 28, 0, 200, 7},
    {"newui_item_add_marking_no03.OZT", 25, 28, 0, 200, 8}, {"newui_item_add_marking_no04.OZT", 25, 28, 0, 200, 9},
    {"newui_item_weapon(L).OZT", 46, 66, 0, 0, 101},    {"newui_item_weapon(R).OZT", 46, 66, 0, 0, 102},
    {"newui_item_cap.OZT", 46, 46, 0, 0, 103},          {"newui_item_upper.OZT", 46, 66, 0, 0, 104},
    {"newui_item_lower.OZT", 46, 46, 0, 0, 105},        {"newui_item_gloves.OZT", 46, 46, 0, 0, 106},
    {"newui_item_boots.OZT", 46, 46, 0, 0, 107},        {"newui_item_wing.OZT", 61, 46, 0, 0, 108},
    {"newui_item_fairy.OZT", 46, 46, 0, 0, 109},        {"newui_item_necklace.OZT", 28, 28, 0, 0, 110},
    {"newui_item_ring.OZT", 28, 28, 0, 0, 111},
};
// clang-format on

class Windows : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        toolkit_test::write_pictures(data.path(), WINDOW_PICTURES);
        app.add_plugins(windows::WindowsPlugin{});
        frame();
    }

    // Each marks its resource changed, as a system writing it would.
    windows::Open& open() { return *w().resource_mut<windows::Open>(); }
    hud::Stats& stats() { return *w().resource_mut<hud::Stats>(); }
    inventory::Inventory& inv() { return *w().resource_mut<inventory::Inventory>(); }
    hud::Display& display() { return *w().resource_mut<hud::Display>(); }

    // The window nodes, with a marker among them.
    std::vector<Entity> parts() {
        std::vector<Entity> out;
        for (Entity e : w().query<Entity, engine::ecs::With<windows::WinPart>>()) out.push_back(e);
        return out;
    }
    template <class T>
    std::vector<Entity> with() {
        std::vector<Entity> out;
        for (Entity e : parts())
            if (w().has<T>(e)) out.push_back(e);
        return out;
    }
    hud::Virt at(Entity e) { return get<hud::Virt>(e); }

    // The picture a node shows, told by its pixels' colour; empty for a node without one.
    std::string picture(Entity e) {
        const auto* image = w().try_get<engine::ui::ImageNode>(e);
        if (!image) return {};
        const auto* pic = w().resource<engine::asset::Assets<engine::render::Image>>().try_get(image->image);
        if (!pic || pic->rgba.size() < 4) return {};
        const int r = pic->rgba[0], g = pic->rgba[1], b = pic->rgba[2];
        const Picture* best = nullptr;
        int best_d = 1 << 30;
        for (const Picture& p : WINDOW_PICTURES) {
            const int d = std::abs(p.r - r) + std::abs(p.g - g) + std::abs(p.b - b);
            if (d < best_d) best_d = d, best = &p;
        }
        return best && best_d < 12 ? best->name : "";
    }
    // The nodes showing a picture, with their rectangles.
    std::vector<hud::Virt> placed(std::string_view name) {
        std::vector<hud::Virt> out;
        for (Entity e : parts())
            if (picture(e) == name) out.push_back(at(e));
        return out;
    }
    // The first node showing the picture whose top-left corner is (x, y).
    std::optional<Entity> picture_at(std::string_view name, float x, float y) {
        for (Entity e : parts())
            if (picture(e) == name && std::abs(at(e).left - x) < 0.01f && std::abs(at(e).top - y) < 0.01f) return e;
        return std::nullopt;
    }
};

}  // namespace windows_test
