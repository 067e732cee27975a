// The skills' plug-in in a headless app on the playing screen: a flat open map 0 whose tile
// (50, 51) is safe, a loose line, the hero at (50, 50) on its tile's centre with 100 mana,
// a small book, and frames of 40 ms.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "assets/animated.hpp"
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

class SkillsApp : public ::testing::Test {
protected:
    engine::app::App app;
    net::Net::Loose loose = net::Net::loose();
    Entity hero;

    void SetUp() override {
        app.add_plugins(engine::app::HeadlessPlugins());
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(40)));
        app.insert_state(login::Screen::Playing);
        world::Map map;
        map.terrain.attr.assign(256 * 256, 0);
        map.terrain.attr[50 + 256 * 51] = 1;
        map.root = app.world().spawn(engine::render::Transform{});
        app.insert_resource(std::move(map));
        app.init_resource<actors::Actors>();
        hud::Stats stats;
        stats.name = "Ayla";
        stats.class_ = 1;
        stats.mana = stats.max_mana = 100;
        stats.stats[hud::Stats::ENERGY] = 500;
        app.insert_resource(std::move(stats));
        app.init_resource<menu::Menu>();
        app.init_resource<inventory::Inventory>();
        app.init_resource<inventory::Drinks>();
        app.init_resource<chat::ChatLog>();
        app.init_resource<hud::Casting>();
        loose.in_world->store(true);
        app.insert_resource(online::Server{std::move(loose.net)});
        app.add_plugins(skills::SkillsPlugin{});
        app.insert_resource(test_book());
        player::Player p;
        p.tile = {50, 50};
        assets::Animated anim;
        anim.action = 1;
        hero = w().spawn(std::move(p), engine::render::Transform::from_translation(player::tile_centre(50, 50, 0)), anim);
        frame();
        (void)sent();
    }

    engine::ecs::World& w() { return app.world(); }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) app.update();
    }
    float now() { return w().resource<engine::time::Time<>>().elapsed_secs(); }
    player::Player& hero_() { return *w().get_mut<player::Player>(hero); }
    assets::Animated& anim() { return *w().get_mut<assets::Animated>(hero); }
    skills::Skills& sk() { return w().resource<skills::Skills>(); }
    hud::Stats& stats() { return w().resource<hud::Stats>(); }
    void feed(net::Event e) { w().write_message(online::NetEvent{std::move(e)}); }
    // The hero moved to tile `t`, standing on its centre.
    void place_hero(player::Tile t) {
        hero_().tile = t;
        w().get_mut<engine::render::Transform>(hero)->translation = player::tile_centre(t.x, t.y, 0);
    }
    // An actor in view, registered by its id.
    Entity actor(actors::Actor a) {
        const player::Tile t = a.tile;
        const std::uint16_t id = a.id;
        const Entity e = w().spawn(std::move(a), engine::render::Transform::from_translation(player::tile_centre(t.x, t.y, 0)));
        w().resource<actors::Actors>().by_id[id] = e;
        return e;
    }
    static actors::Actor monster(std::uint16_t id, player::Tile tile) {
        actors::Actor a;
        a.id = id;
        a.kind = 3;
        a.name = "Bull";
        a.fighter = true;
        a.tile = tile;
        return a;
    }
    // Casts `skill` at `aim` this frame.
    void cast(std::uint16_t skill, Aim aim) {
        sk().current = skill;
        sk().aim = aim;
        frame();
    }
    template <class M>
    std::vector<M> messages() {
        std::vector<M> out;
        auto& q = w().resource<engine::ecs::Messages<M>>();
        for (auto& e : q.older()) out.push_back(e.value);
        for (auto& e : q.newer()) out.push_back(e.value);
        return out;
    }
    std::vector<Bytes> sent() {
        std::vector<Bytes> out;
        while (auto p = loose.packets.try_recv()) out.push_back(std::move(*p));
        return out;
    }
};

}  // namespace skills_test
