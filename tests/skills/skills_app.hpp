// The skills' plug-in in the fighting's headless app on the playing screen (a flat open map 0
// whose tile (50, 51) is safe, a loose line, the hero at (50, 50) on its tile's centre,
// frames of 40 ms), with 100 mana and a small book.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "assets/animated.hpp"
#include "assets/cache.hpp"
#include "assets/loader.hpp"
#include "combat/combat_app.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/app/state.hpp"
#include "engine/render/transform.hpp"
#include "hud/parts.hpp"
#include "inventory/track.hpp"
#include "net/net.hpp"
#include "skills/book.hpp"
#include "skills/plugin.hpp"
#include "skills/skills.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "vocab/world/map.hpp"

namespace skills_test {

using Bytes = std::vector<std::uint8_t>;
using engine::ecs::Entity;
using skills::Aim;

inline constexpr std::uint16_t FOE = 0x0101;

// Skills of the test book: number, name, mana, range, delay.
inline skills::SkillBook test_book() {
    skills::SkillBook b;
    b.skills.resize(80);
    const auto put = [&](std::uint16_t n, std::string name, std::uint16_t mana, std::uint32_t range, std::uint32_t delay = 0) {
        b.skills[n].name = std::move(name);
        b.skills[n].mana = mana;
        b.skills[n].range = range;
        b.skills[n].delay = delay;
    };
    put(1, "Poison", 10, 3);
    put(3, "Lightning", 15, 6, 2000);
    put(5, "Flame", 12, 6);
    put(6, "Teleport", 5, 8);
    put(8, "Twister", 14, 3);
    put(16, "Soul Barrier", 20, 5);
    put(19, "Falling Slash", 9, 3);
    put(24, "Triple Shot", 5, 6);
    put(40, "Nova", 0, 6);
    return b;
}

// The fighting's app (its flat map, loose line and hero) with the skills' plug-in instead of
// the fighting's, a hero of class 1 with 100 mana and 500 energy, and the test book.
class SkillsApp : public combat_test::CombatApp {
protected:
    void SetUp() override {
        stage();
        hud::Stats stats;
        stats.name = "Ayla";
        stats.class_ = 1;
        stats.mana = stats.max_mana = 100;
        stats.stats[hud::Stats::ENERGY] = 500;
        app.insert_resource(std::move(stats));
        app.init_resource<inventory::Drinks>();
        app.init_resource<chat::ChatLog>();
        app.init_resource<hud::Casting>();
        app.init_resource<assets::Meshes>();  // the bar's pictures
        app.init_resource<assets::Materials>();
        app.init_resource<assets::Images>();
        app.init_resource<assets::Cache>();
        app.add_plugins(skills::SkillsPlugin{});
        app.insert_resource(test_book());
        enter();
    }

    float now() { return w().resource<engine::time::Time<>>().elapsed_secs(); }
    skills::Skills& sk() { return w().resource<skills::Skills>(); }
    hud::Stats& stats() { return w().resource<hud::Stats>(); }
    // The hero moved to tile `t`, standing on its centre.
    void place_hero(player::Tile t) {
        hero_().tile = t;
        w().get_mut<engine::render::Transform>(hero)->translation = player::tile_centre(t.x, t.y, 0);
    }
    // Casts `skill` at `aim` this frame.
    void cast(std::uint16_t skill, Aim aim) {
        sk().current = skill;
        sk().aim = aim;
        frame();
    }
};

}  // namespace skills_test
