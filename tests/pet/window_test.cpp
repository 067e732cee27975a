// The pet window in an app with the UI toolkit: the figures a pet frame brings, what each tab
// draws, redrawing only on a change, closing by its button and with the character window, the
// tabs and command buttons, and the info requests that follow the window's pane.
#include "pet/window.hpp"

#include <map>
#include <string>

#include "engine/base/env.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/hud/stats.hpp"
#include "net/event.hpp"
#include "vocab/online/online.hpp"
#include "pet/pet.hpp"
#include "pet_fixture.hpp"
#include "vocab/windows/windows.hpp"

namespace pet_test {
namespace {

using engine::ecs::Entity;
namespace input = engine::input;

// Feeds pet frames, worn items, clicks and environment settings into a whole app, runs frame() and
// reads back the nodes tagged "pet". A test changes a resource or queues a message first and
// checks afterwards, because the window follows such changes when a frame runs. open() places the
// pane 190 wide, so x = 260 spans 260 to 450, and the expected positions are that left edge plus a
// fixed offset. texts() and at() find nodes by content or corner, so no test holds an entity from
// before a redraw.
class PetWindow : public WindowApp {
protected:
    void open(float x = 260) {
        w().resource<ui::Panes>().open(pet::WINDOW, {x, 0}, {190, 429});
    }
    pet::Pets& pets() { return w().resource<pet::Pets>(); }
    ui::Panes& panes() { return w().resource<ui::Panes>(); }

    // The window's texts by their text: rectangle and colour of the first node with it.
    struct Shown {
        hud::Virt at;
        engine::render::Color colour;
        int count = 0;
    };
    std::map<std::string, Shown> texts() {
        std::map<std::string, Shown> out;
        for (Entity e : nodes_of("pet"))
            if (const auto* t = w().try_get<engine::ui::Text>(e)) {
                Shown& s = out[t->text];
                // The first node with a text fills the entry and sets the count to 1; later ones
                // only raise the count. A text drawn twice therefore reports the place and colour
                // of its first node.
                if (s.count++ == 0) s = {get<hud::Virt>(e), get<engine::ui::TextColor>(e).color, 1};
            }
        return out;
    }
    // Picture nodes standing at (x, y).
    std::vector<Entity> at(float x, float y) {
        std::vector<Entity> out;
        for (Entity e : nodes_of("pet")) {
            const auto& v = get<hud::Virt>(e);
            // The corner is compared exactly, so a picture that is off by a fraction is not found,
            // and text nodes on the same corner are left out.
            if (v.left == x && v.top == y && w().has<engine::ui::ImageNode>(e)) out.push_back(e);
        }
        return out;
    }
};

constexpr engine::render::Color WHITE = engine::render::Color::linear(1, 1, 1, 1);
constexpr engine::render::Color YELLOW = engine::render::Color::linear(1, 1, 0, 1);
constexpr engine::render::Color RED = engine::render::Color::linear(1, 0, 0, 1);
constexpr engine::render::Color GREY = engine::render::Color::linear(181 / 255.0f, 181 / 255.0f, 181 / 255.0f, 1);

TEST_F(PetWindow, HorseTabShowsTheFiguresOfItsPetFrame) {
    wear(8, 13, 4, 255);
    stats(100, 50);
    open();
    // The frame brings 77 as its last figure while the worn item has durability 255. The two
    // differ on purpose, so that "Life 255/255" can only come from the item.
    feed(info_frame(1, 0, 8, 10, 1234, 77));
    frame();
    const auto t = texts();
    ASSERT_TRUE(t.contains("Level 10"));
    // Life is the worn item's durability; 11^3 x 2100 to the next level; Q = 5 + 10 + 50.
    const std::pair<const char*, hud::Virt> lines[] = {
        {"Life 255/255", {282, 103, 432, 115}},
        {"Exp 1234/2795100", {282, 134, 432, 146}},
        {"Damage 65~97 rate 1160", {282, 147, 432, 159}},
        {"Speed 30", {282, 160, 432, 172}},
    };
    for (const auto& [text, where] : lines) {
        ASSERT_TRUE(t.contains(text)) << text;
        EXPECT_EQ(t.at(text).at, where) << text;
        EXPECT_EQ(t.at(text).colour, WHITE) << text;
    }
    EXPECT_EQ(t.at("Level 10").colour, YELLOW);
    EXPECT_EQ(t.at("Pet").at, (hud::Virt{320, 13, 390, 25}));
    EXPECT_EQ(t.at("Revi Raraz").count, 2) << "tab label and the pet's name";
    EXPECT_EQ(t.at("Dark Raven").colour, GREY) << "the other tab";
    EXPECT_FALSE(t.contains("Commands"));
    EXPECT_EQ(count<pet::Command>(), 0u);
    // The full life bar fills 147 pixels.
    const auto fill = at(281, 117);
    ASSERT_EQ(fill.size(), 1u);
    // The bar starts at 281, 21 right of the window's edge, so a full one ends at 428.
    EXPECT_EQ(get<hud::Virt>(fill[0]).right, 281 + 147);
    EXPECT_EQ(count<pet::Tab>(), 2u);
    EXPECT_EQ(count<ui::Close>(), 1u);
}

// The horse's skill from the book adds to its damage: N = 20 gives 65 + 20 to 65 + 20 + 10 + 32.
TEST_F(PetWindow, HorseDamageTakesItsSkillFromTheBook) {
    app.insert_resource(pet::HorseSkill{20});
    wear(8, 13, 4, 255);
    stats(100, 50);
    open();
    feed(info_frame(1, 0, 8, 10, 1234, 77));
    frame();
    // Against the test without the skill, the lower figure rises by 20 (65 to 85) and the upper by
    // 30 (97 to 127); the rate stays 1160.
    EXPECT_TRUE(texts().contains("Damage 85~127 rate 1160"));
}

TEST_F(PetWindow, RavenTabShowsCommandsWithThePickedOneAndTheMode) {
    wear(1, 13, 5, 1);
    open();
    pets().tab = 1;
    // The pick and the mode are shown apart: the pick changes the skin of button 2, while the mode
    // colours a label yellow. Neither may follow the other.
    pets().pick = 2;
    feed(info_frame(0, 0, 1, 1, 0, 200));
    feed({0xC1, 7, 0xA7, 0, 3, 0xFF, 0xFF});
    frame();
    const auto t = texts();
    for (const char* text : {"Damage 195~215 rate 1001", "Speed 20", "Range 200", "Life 1/255", "Commands"})
        EXPECT_TRUE(t.contains(text)) << text;
    EXPECT_EQ(t.at("Target").colour, YELLOW) << "the raven's mode";
    EXPECT_EQ(t.at("Owner").colour, WHITE);
    EXPECT_EQ(t.at("Basic").at, (hud::Virt{324, 241, 444, 253}));
    // A life of 1 out of 255 is 147 / 255, about 0.58 of a pixel, and then no fill node is made at
    // all.
    EXPECT_TRUE(at(281, 117).empty()) << "life 1 fills nothing";
    std::map<std::uint8_t, Entity> buttons;
    for (auto [e, c] : w().query<Entity, const pet::Command>()) buttons[c.number] = e;
    // This has to stop the test before the lookups below, since operator[] would quietly add an
    // empty entity for a number that has no button.
    ASSERT_EQ(buttons.size(), 4u);
    // Command buttons stand 40 apart from y = 224, so number 2 begins at 224 + 2 x 40 = 304, and
    // at x = 260 + 22.
    EXPECT_EQ(get<hud::Virt>(buttons[2]), (hud::Virt{282, 304, 314, 342}));
    auto image = [&](std::uint8_t k) { return get<engine::ui::ImageNode>(buttons[k]).image; };
    EXPECT_NE(image(2), image(0)) << "the picked command's own skin";
    EXPECT_EQ(image(1), image(0));
    EXPECT_EQ(image(3), image(0));
}

TEST_F(PetWindow, WithoutThePetOnlyFrameTabsAndMessage) {
    open();
    frame();
    // Twelve nodes on both tabs: a leftover figure, bar or command button from the other tab would
    // break the sum.
    EXPECT_EQ(nodes_of("pet").size(), 7u + 4u + 1u);
    EXPECT_EQ(texts().at("No Revi Raraz").colour, RED);
    pets().tab = 1;
    frame();
    EXPECT_EQ(nodes_of("pet").size(), 7u + 4u + 1u);
    EXPECT_EQ(texts().at("No raven").at, (hud::Virt{275, 100, 435, 112}));
}

TEST_F(PetWindow, RedrawsOnlyWhenWhatItShowsChanges) {
    wear(8, 13, 4, 255);
    open();
    feed(info_frame(1, 0, 8, 3, 10, 200));
    frame();
    // A redraw makes new entities, so comparing the entity lists tells whether the window was
    // rebuilt, even where the picture would look the same.
    const auto first = nodes_of("pet");
    feed(info_frame(1, 0, 8, 3, 10, 200));  // the same values
    frame();
    EXPECT_EQ(nodes_of("pet"), first);
    feed(info_frame(1, 0, 8, 3, 11, 200));  // only the experience
    frame();
    const auto second = nodes_of("pet");
    EXPECT_NE(second, first);
    // Level 3 needs 4^3 x 1400 = 89600, against 11^3 x 2100 at level 10, so the second factor
    // grows with the level too.
    EXPECT_TRUE(texts().contains("Exp 11/89600"));
    frame();
    EXPECT_EQ(nodes_of("pet"), second);
    // Opening a pane that is already open moves it. The figures are unchanged here, so the
    // position alone must cause the redraw, and the texts land at 300 + 22.
    open(300);  // moved
    frame();
    EXPECT_EQ(texts().at("Speed 22").at.left, 322);
}

TEST_F(PetWindow, CloseButtonRemovesTheWindow) {
    open();
    frame();
    ASSERT_FALSE(nodes_of("pet").empty());
    click({280, 400});
    EXPECT_FALSE(panes().is_open(pet::WINDOW));
    frame();
    EXPECT_TRUE(nodes_of("pet").empty());
    // One more frame shows that a closed window is not drawn again.
    frame();
    EXPECT_TRUE(nodes_of("pet").empty());
}

TEST_F(PetWindow, ClosesWithTheCharacterWindowOnly) {
    open();
    frame();
    EXPECT_TRUE(panes().is_open(pet::WINDOW)) << "open while the character window is closed";
    w().resource<windows::Open>().character = true;
    frame();
    EXPECT_TRUE(panes().is_open(pet::WINDOW));
    // What closes the pet window is the character window going from open to closed, not its being
    // closed: the first frame above had it closed and the pet window stayed. The frame run with it
    // open is needed for the change to be seen.
    w().resource<windows::Open>().character = false;
    frame();
    EXPECT_FALSE(panes().is_open(pet::WINDOW));
    frame();
    EXPECT_TRUE(nodes_of("pet").empty());
}

TEST_F(PetWindow, TabsAndCommandButtons) {
    wear(1, 13, 5, 100);
    open();
    frame();
    // The second tab begins 69 right of the window's edge and the first 12, and the clicks go 20
    // further in. The frame before the click is needed, as the tabs must be drawn before they can
    // be hit.
    click({260 + 69 + 20, 58});
    EXPECT_EQ(pets().tab, 1);
    click({260 + 69 + 20, 58});  // already current
    EXPECT_EQ(pets().tab, 1);
    feed(info_frame(0, 0, 1, 1, 0, 200));
    frame();
    click({260 + 22 + 10, 264 + 10});
    EXPECT_EQ(pets().pick, 1);
    w().resource<inventory::Inventory>().items.erase(1);  // no raven: the buttons pick nothing
    // The pick is cleared by hand so that the click below starts from nothing. It is an optional,
    // so a wrongly picked command 0 would still count as set and fail the check.
    pets().pick.reset();
    frame();
    click({260 + 22 + 10, 224 + 10});
    EXPECT_FALSE(pets().pick);
    click({260 + 12 + 20, 58});
    EXPECT_EQ(pets().tab, 0);
}

TEST_F(PetWindow, InfoIsAskedForWhenTheWindowOpens) {
    wear(8, 13, 4, 255);
    frame();
    // window_was_open holds the pane's state as the last frame saw it. Comparing it with the pane
    // is what tells an opening from a window that simply stays open, so it must fall back to false
    // after a close.
    EXPECT_FALSE(pets().window_was_open);
    open();
    frame();
    EXPECT_TRUE(pets().window_was_open);
    panes().close(pet::WINDOW);
    frame();
    EXPECT_FALSE(pets().window_was_open);
}

TEST_F(PetWindow, DeveloperSwitchOpensItOnEnteringTheWorld) {
    // The variable is a comma-separated list and is set before the first frame the test runs; that
    // single frame opens the window at its usual place without a call to open().
    const env::Scoped wanted("VORN_OPEN", "inventory,pet");
    frame();
    EXPECT_EQ(panes().rect(pet::WINDOW), (ui::Rect{260, 0, 450, 429}));
}

TEST_F(PetWindow, DeveloperSwitchWithoutPetLeavesItClosed) {
    const env::Scoped wanted("VORN_OPEN", "inventory");
    frame();
    EXPECT_FALSE(panes().is_open(pet::WINDOW));
}

// A right click with a picked command is the raven's order, unless a window takes it.
TEST_F(PetWindow, RightClickOverAWindowIsLeftToTheWindow) {
    wear(1, 13, 5, 100);
    open();
    pets().pick = 0;
    auto right_click = [&](glm::vec2 at) {
        pointer_at(at);
        w().write_message(input::MouseButtonInput{input::MouseButton::Right, input::ButtonState::Pressed, window});
        frame();
        // Read this before the release and its frame, because just_pressed holds for one frame
        // only. True means the press was left for others, false that the raven's order consumed
        // it.
        const bool left_over = w().resource<input::ButtonInput<input::MouseButton>>().just_pressed(input::MouseButton::Right);
        w().write_message(input::MouseButtonInput{input::MouseButton::Right, input::ButtonState::Released, window});
        frame();
        return left_over;
    };
    EXPECT_TRUE(right_click({300, 200})) << "over the pet window";
    EXPECT_FALSE(right_click({100, 200})) << "over the ground: the order takes the click";
    // An empty optional does not equal 0, so this also proves that the order did not clear the
    // pick.
    EXPECT_EQ(pets().pick, 0) << "stays picked";
}

// toggle() needs nothing but the panes, so no app is built.
TEST(PetWindowToggle, OpensAtItsPlaceAndCloses) {
    ui::Panes panes;
    pet::toggle(panes);
    EXPECT_EQ(panes.rect(pet::WINDOW), (ui::Rect{260, 0, 450, 429}));
    pet::toggle(panes);
    EXPECT_FALSE(panes.is_open(pet::WINDOW));
}

}  // namespace
}  // namespace pet_test
