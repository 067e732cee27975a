// The raven's orders in the toolkit's app: Shift with a digit picks a command unless the game
// menu is open; a right click sends the picked command, unless the hero is dead or the map
// takes no orders, and command 3 goes only at a living fighter or player-shaped actor under
// the pointer. A click the raven takes is consumed; one it refuses is left to the others.
#include <gtest/gtest.h>

#include "combat/hovered.hpp"
#include "engine/input/input.hpp"
#include "engine/render/transform.hpp"
#include "net/net.hpp"
#include "pet_fixture.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/player/player.hpp"
#include "vocab/world/map.hpp"

namespace pet_test {
namespace {

namespace input = engine::input;

class Orders : public WindowApp {
protected:
    void SetUp() override {
        WindowApp::SetUp();
        line.emplace(net::Net::loose());
        line->in_world->store(true);
        app.insert_resource(online::Server{std::move(line->net)});
        app.init_resource<menu::Menu>();
        app.init_resource<combat::Hovered>();
        app.init_resource<world::Map>();
        wear(1, 13, 5, 255);
        hero = w().spawn(player::Player{});
        pointer_at({320, 200});
        frame();
    }
    pet::Pets& pets() { return w().resource<pet::Pets>(); }
    // The raven commands queued on the line since the last call.
    std::vector<Bytes> orders() {
        std::vector<Bytes> out;
        while (auto p = line->packets.try_recv())
            if (p->size() > 2 && (*p)[2] == 0xA7) out.push_back(std::move(*p));
        return out;
    }
    // One right click; whether the press was still there for others after the frame.
    bool right_click() {
        w().write_message(input::MouseButtonInput{input::MouseButton::Right, input::ButtonState::Pressed, window});
        frame();
        const bool left_for_others = w().resource<input::ButtonInput<input::MouseButton>>().just_pressed(input::MouseButton::Right);
        w().write_message(input::MouseButtonInput{input::MouseButton::Right, input::ButtonState::Released, window});
        frame();
        return left_for_others;
    }
    engine::ecs::Entity actor(std::uint16_t id, bool fighter, bool dead, bool player_shape) {
        actors::Actor a;
        a.id = id;
        a.fighter = fighter;
        a.dead = dead;
        if (player_shape) a.look = net::WornSet{};
        return w().spawn(std::move(a));
    }

    std::optional<net::Net::Loose> line;
    engine::ecs::Entity hero;
};

TEST_F(Orders, ShiftDigitPicksUnlessTheGameMenuIsOpen) {
    // `quick`: the chord as a key tool types it, Shift down, 2 down, 2 up, Shift up within one
    // frame, each event with the modifiers the window gives it; Shift is up by the key state.
    struct Row { const char* name; bool menu_open; bool quick; std::optional<std::uint8_t> want; };
    const Row rows[] = {{"menu closed", false, false, 1}, {"menu open", true, false, std::nullopt},
                        {"a chord within one frame", false, true, 1}};
    const auto with = [&](bool shift, input::Key logical, input::KeyCode code, input::ButtonState s) {
        input::KeyboardInput k{code, std::move(logical), s, std::nullopt, false, window};
        k.modifiers.shift = shift;
        w().write_message(std::move(k));
    };
    const input::Key shift_key = input::Key::of(input::NamedKey::Shift), two = input::Key::character("2");
    for (const Row& r : rows) {
        pets().pick.reset();
        w().resource<menu::Menu>().game_open = r.menu_open;
        // The slow rows carry no modifiers, as synthesized keys do: the key state tells.
        with(r.quick, shift_key, input::KeyCode::ShiftLeft, input::ButtonState::Pressed);
        with(r.quick, two, input::KeyCode::Digit2, input::ButtonState::Pressed);
        if (!r.quick) frame();
        with(r.quick, two, input::KeyCode::Digit2, input::ButtonState::Released);
        with(false, shift_key, input::KeyCode::ShiftLeft, input::ButtonState::Released);
        frame();
        EXPECT_EQ(pets().pick, r.want) << r.name;
    }
}

TEST_F(Orders, RightClickSendsThePickedCommandWhereTheHeroMay) {
    const engine::ecs::Entity fighter = actor(0x42, true, false, false);
    const engine::ecs::Entity player = actor(0x1234, false, false, true);
    const engine::ecs::Entity corpse = actor(0x43, true, true, false);
    const engine::ecs::Entity npc = actor(0x44, false, false, false);
    struct Row {
        const char* name;
        std::uint8_t pick;
        bool dead;
        std::uint16_t map;
        std::optional<engine::ecs::Entity> hovered;
        std::vector<Bytes> want;
        bool left_for_others;
    };
    const Row rows[] = {
        {"plain command", 1, false, 0, std::nullopt, {{0xC1, 0x07, 0xA7, 0x00, 0x01, 0xFF, 0xFF}}, false},
        {"hero dead", 1, true, 0, std::nullopt, {}, true},
        {"map 20", 0, false, 20, std::nullopt, {}, true},
        {"map 53", 0, false, 53, std::nullopt, {}, true},
        {"attack a fighter", 3, false, 0, fighter, {{0xC1, 0x07, 0xA7, 0x00, 0x03, 0x00, 0x42}}, false},
        {"attack a player", 3, false, 0, player, {{0xC1, 0x07, 0xA7, 0x00, 0x03, 0x12, 0x34}}, false},
        {"attack a corpse", 3, false, 0, corpse, {}, false},
        {"attack an NPC", 3, false, 0, npc, {}, false},
        {"attack nothing", 3, false, 0, std::nullopt, {}, false},
        {"attack while dead", 3, true, 0, fighter, {}, true},
    };
    for (const Row& r : rows) {
        pets().pick = r.pick;
        w().get_mut<player::Player>(hero)->dead = r.dead;
        w().resource<world::Map>().number = r.map;
        w().resource<combat::Hovered>().actor = r.hovered;
        (void)orders();
        EXPECT_EQ(right_click(), r.left_for_others) << r.name;
        EXPECT_EQ(orders(), r.want) << r.name;
        EXPECT_EQ(pets().pick, r.pick) << r.name << ": the command stays picked";
    }
}

}  // namespace
}  // namespace pet_test
