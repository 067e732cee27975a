// The helper's plug-in in the fighting's headless app on the playing screen: an open map 0
// whose tiles within two of (40, 40) are safe, a loose line, the hero "Ayla" at level 50 on
// (100, 100) with 1,000,000 zen and full life and mana, the keyboard and mouse, and frames of
// 40 ms. Keys go in as a player's.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "combat/combat_app.hpp"
#include "combat/pacing.hpp"
#include "helper/plugin.hpp"
#include "inventory/track.hpp"
#include "skills/book.hpp"
#include "trade/trade.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/party/party.hpp"
#include "helper/run.hpp"
#include "net/net.hpp"
#include "skills/skills.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/helper/helper.hpp"
#include "vocab/helper/setup.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/world/map.hpp"
#include "vocab/world/world.hpp"

namespace helper_test {

using combat_test::Bytes;
using engine::ecs::Entity;
namespace input = engine::input;

inline const Bytes START = {0xC1, 0x05, 0xBF, 0x51, 0x00};
inline const Bytes STOP = {0xC1, 0x05, 0xBF, 0x51, 0x01};

// The server's C1 0D BF 51 answer with its bytes 4 to 12.
inline Bytes answer(std::uint8_t b4, std::uint32_t paid, std::uint8_t b12) {
    return {0xC1, 0x0D, 0xBF, 0x51, b4, 0, 0, 0, std::uint8_t(paid), std::uint8_t(paid >> 8), std::uint8_t(paid >> 16),
            std::uint8_t(paid >> 24), b12};
}

// The fighting's app (its flat map, loose line, input states and hero) with the helper's
// plug-in, the hero moved to (100, 100) and a square of safe tiles round (40, 40).
class HelperApp : public combat_test::CombatApp {
protected:
    void SetUp() override {
        stage();
        auto& attr = res<world::Map>().terrain.attr;
        attr[50 + 256 * 51] = 0;
        for (int y = 38; y <= 42; ++y)
            for (int x = 38; x <= 42; ++x) attr[std::size_t(x + 256 * y)] = 1;
        hud::Stats& stats = res<hud::Stats>();
        stats.name = "Ayla";
        stats.level = 50;
        stats.zen = 1000000;
        stats.life = stats.max_life = 100;
        stats.mana = stats.max_mana = 100;
        app.init_resource<hud::Typing>();
        app.init_resource<windows::PointerOverUi>();
        app.init_resource<skills::Skills>();
        app.init_resource<chat::ChatLog>();
        app.init_resource<inventory::Drinks>();
        app.init_resource<party::Party>();
        app.init_resource<effects::Buffs>();
        app.init_resource<combat::Stuck>();
        app.init_resource<trade::Trade>();
        app.insert_resource(book());
        app.add_plugins(helper::HelperPlugin{});
        enter();
        hero_().tile = {100, 100};
        frame();
        (void)sent();
    }

    // Skills of the test book: 3 a bolt at one foe (range 6, 10 mana), 9 an area skill (range 4,
    // 20 mana), 26 Heal (30 mana), 27 and 28 party buffs (20 mana), 30 a summon (40 mana).
    static skills::SkillBook book() {
        skills::SkillBook b;
        b.skills.resize(80);
        b.skills[3] = {.name = "Lightning", .range = 6, .mana = 10};
        b.skills[9] = {.name = "Evil Spirit", .range = 4, .mana = 20};
        b.skills[26] = {.name = "Heal", .range = 6, .mana = 30};
        b.skills[27] = {.name = "Greater Defense", .range = 5, .mana = 20};
        b.skills[28] = {.name = "Greater Damage", .range = 5, .mana = 20};
        b.skills[30] = {.name = "Call Goblin", .range = 0, .mana = 40};
        return b;
    }
    helper::Helper& h() { return res<helper::Helper>(); }
    // Runs of the tick: six frames of 40 ms each (five add up to a hair under 0.2 s).
    void tick(int runs = 1) { frame(6 * runs); }
    // Drinks allowed again, as after a while without one.
    void drinks_rested() { res<inventory::Drinks>().tick(5.0f, res<hud::Stats>()); }
    void carry(std::uint8_t slot, std::uint8_t group, std::uint16_t number, std::uint8_t durability = 1,
               std::uint8_t level = 0) {
        items::Item i;
        i.group = group, i.number = number, i.durability = durability, i.level = level;
        res<inventory::Inventory>().items[slot] = i;
    }
    helper::Setup& setup() { return res<helper::Setup>(); }
    void feed_frame(Bytes f) { feed(net::Event{net::Event::Raw{std::move(f)}}); }
    // A key pressed for one frame (with Shift held when asked).
    void key(input::KeyCode k, bool shift = false) {
        auto& keys = res<input::ButtonInput<input::KeyCode>>();
        if (shift) keys.press(input::KeyCode::ShiftLeft);
        keys.press(k);
        frame();
        keys.release(k);
        keys.release(input::KeyCode::ShiftLeft);
        keys.clear();
    }
    // The helper started by Z and the server's start answer.
    void run() {
        key(input::KeyCode::KeyZ);
        feed_frame(answer(0, 0, 0));
        frame();
        (void)sent();
    }
    // The system lines printed, oldest first (the strip keeps the last six).
    std::vector<std::string> chat() {
        std::vector<std::string> out;
        for (const auto& l : res<chat::ChatLog>().strip) out.push_back(l.text);
        return out;
    }
    chat::Colour last_colour() { return res<chat::ChatLog>().strip.back().colour; }
    void knows(std::initializer_list<std::uint16_t> skills) {
        std::uint8_t i = std::uint8_t(res<skills::Skills>().known.size());
        for (std::uint16_t s : skills) res<skills::Skills>().known.emplace_back(i++, s);
    }
    // A player in view: a player's shape, named.
    Entity player(std::uint16_t id, std::string name, player::Tile t) {
        actors::Actor a;
        a.id = id;
        a.name = std::move(name);
        a.look = net::WornSet{};
        a.player_shaped = true;
        a.tile = t;
        return actor(std::move(a));
    }
    // The cast the tick asked for last; none when it asked for none.
    std::optional<std::pair<std::uint32_t, skills::Aim>> asked_cast() { return res<skills::Skills>().request; }
    // The skill queue emptied, as the hero's casting does once the cast went out.
    void cast_done() {
        res<skills::Skills>().aim.reset();
        res<skills::Skills>().request.reset();
    }
};

}  // namespace helper_test
