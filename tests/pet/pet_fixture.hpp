// The pet plug-in in the toolkit's headless app: the pet window's pictures (each a solid colour
// of its stored size) and its texts in the data folder, the inventory, the hero's numbers and
// the game windows' open flags, and pet frames fed as the server line's raw frames.
#pragma once

#include <cstdint>
#include <vector>

#include "vocab/inventory/inventory.hpp"
#include "vocab/hud/stats.hpp"
#include "net/event.hpp"
#include "vocab/online/online.hpp"
#include "pet/pet.hpp"
#include "pet/plugin.hpp"
#include "support/texts/texts.hpp"
#include "tests/ui/toolkit.hpp"
#include "vocab/windows/windows.hpp"

namespace pet_test {

using Bytes = std::vector<std::uint8_t>;

// clang-format off
inline const std::vector<toolkit_test::Picture> PET_PICTURES = {
    {"newui_item_back04.OZT", 190, 64, 120, 0, 0},
    {"newui_exit_00.OZT", 36, 29, 200, 0, 0},
    {"newui_guild_tab04.OZT", 56, 44, 0, 0, 160},
    {"Newui_Pet_Lifebar01.OZJ", 151, 12, 60, 60, 60},
    {"Newui_Pet_Lifebar02.OZJ", 147, 8, 220, 0, 0},
    {"newui_skillbox.OZJ", 32, 38, 0, 0, 150},
    {"newui_skillbox2.ozj", 32, 38, 0, 180, 0},
    {"newui_command.OZJ", 80, 27, 200, 200, 0},
};
// clang-format on

inline const std::vector<test_texts::Record> PET_TEXTS = {
    {1217, "Pet"}, {1187, "Revi Raraz"}, {1214, "Dark Raven"}, {1169, "No raven"}, {1233, "No %s"},
    {200, "Level %d"}, {358, "Life %d/%d"}, {357, "Exp %d/%d"}, {203, "Damage %d~%d rate %d"},
    {64, "Speed %d"}, {698, "Range %d"}, {1218, "Commands"}, {1219, "Basic"}, {1220, "Random"},
    {1221, "Owner"}, {1222, "Target"},
};

// A pet info frame (A9) as the server sends it.
inline Bytes info_frame(std::uint8_t type, std::uint8_t inv, std::uint8_t pos, std::uint8_t level, std::uint32_t exp,
                        std::uint8_t life) {
    Bytes f(13, 0);
    f[0] = 0xC1, f[1] = 13, f[2] = 0xA9;
    f[3] = type, f[4] = inv, f[5] = pos, f[6] = level;
    for (int i = 0; i < 4; ++i) f[8 + i] = std::uint8_t(exp >> (8 * i));
    f[12] = life;
    return f;
}

inline void write_pet_data(const std::filesystem::path& data) {
    toolkit_test::write_pictures(data, PET_PICTURES);
    toolkit_test::write_pictures(data, toolkit_test::TABLE_PICTURES);
    test_formats::write(data / "Local" / "Eng" / "text_eng.bmd", test_texts::text_table(PET_TEXTS));
}

class WindowApp : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        write_pet_data(data.path());
        app.init_resource<windows::Open>();
        app.add_plugins(pet::PetPlugin{});
    }

    void wear(std::uint8_t slot, std::uint8_t group, std::uint16_t number, std::uint8_t durability) {
        items::Item i;
        i.group = group;
        i.number = number;
        i.durability = durability;
        w().resource<inventory::Inventory>().items[slot] = i;
    }
    void stats(std::uint16_t command, std::uint16_t strength) {
        auto& s = w().resource<hud::Stats>();
        s.stats[hud::Stats::COMMAND] = command;
        s.stats[hud::Stats::STRENGTH] = strength;
    }
    void feed(const Bytes& frame) { w().write_message(online::NetEvent{net::Event{net::Event::Raw{frame}}}); }
};

}  // namespace pet_test
