// The card in the toolkit's headless app: opened by a look-up click on a player, drawn with its
// buttons, a greyed command explained in the chat and an allowed one handed to the command
// window.
#include <gtest/gtest.h>

#include "cmdwin/plugin.hpp"
#include "player_info/plugin.hpp"
#include "player_info/systems.hpp"
#include "engine/base/env.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/sandbox/wait.hpp"
#include "tests/player_info/logged.hpp"
#include "tests/ui/toolkit.hpp"
#include "ui/text.hpp"
#include "vocab/tooltip/item_lines.hpp"

namespace {

using namespace logged::player_info;

using engine::ecs::Entity;
using namespace player_info;

struct Aimed {
    std::vector<cmdwin::Command> commands;
};

class CardApp : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        app.init_resource<combat::Hovered>().init_resource<chat::ChatLog>().init_resource<wiki::Lookup>();
        app.init_resource<Aimed>();
        app.add_plugins(PlayerInfoPlugin{});
        app.add_message<cmdwin::Command>();
        app.add_systems(engine::app::Update, [](engine::ecs::MessageReader<cmdwin::Command> r, engine::ecs::ResMut<Aimed> a) {
            for (const cmdwin::Command& c : r.read()) a->commands.push_back(c);
        });
        w().resource_mut<hud::Stats>()->name = "Ayla";
        w().resource_mut<hud::Stats>()->level = 20;
        actors::Actor rosk;
        rosk.id = 0x104;
        rosk.name = "Rosk";
        rosk.class_ = 1;
        rosk_entity = w().spawn(std::move(rosk), engine::render::Transform{});
        frame();
    }
    Card& card() { return w().resource<Card>(); }
    // The failed profile request answers from a worker, and its answer redraws the card with
    // new buttons: a click made while it lands may miss them.
    bool answered() {
        return support::eventually([&] {
            frame();
            return card().answered;
        });
    }
    std::optional<glm::vec2> button(const Btn& b) {
        for (auto [c, v] : w().query<const CardButton, const hud::Virt>())
            if (c.btn == b) return glm::vec2{(v.left + v.right) / 2, (v.top + v.bottom) / 2};
        return std::nullopt;
    }
    Entity rosk_entity;
    env::Scoped no_front{"VORN_FRONT", "127.0.0.1:9"};  // the profile request fails at once
};

TEST_F(CardApp, ALookUpClickOnAPlayerOpensHisCardAndItsButtonsAct) {
    // The wiki's look-up click asks for the card of the player it hit.
    w().write_message(wiki::ShowCard{0x104, "Rosk", "Dark Wizard", std::nullopt, false});
    frame();
    EXPECT_EQ(card().name, "Rosk");
    ASSERT_TRUE(w().resource<ui::Panes>().is_open(CARD));
    ASSERT_TRUE(answered());
    frame(2);
    EXPECT_EQ(w().resource<ui::Panes>().rect(CARD)->height(), 356) << "no profile: 88 + 7 x 31 + 51";

    const auto duel = button({cmdwin::Cmd::Duel});
    ASSERT_TRUE(duel) << "a greyed command keeps its button";
    w().resource<combat::Hovered>().actor.reset();
    click(*duel);
    EXPECT_TRUE(w().resource<Aimed>().commands.empty());
    ASSERT_FALSE(w().resource<chat::ChatLog>().strip.empty());
    EXPECT_EQ(w().resource<chat::ChatLog>().strip.back().text, cmdwin::name(cmdwin::Cmd::Duel) + ": level 30 needed");
    EXPECT_TRUE(w().resource<ui::Panes>().is_open(CARD));

    const auto whisper = button({cmdwin::Cmd::Whisper});
    ASSERT_TRUE(whisper);
    click(*whisper);
    ASSERT_EQ(w().resource<Aimed>().commands.size(), 1u);
    EXPECT_EQ(w().resource<Aimed>().commands[0].cmd, cmdwin::Cmd::Whisper);
    EXPECT_EQ(w().resource<Aimed>().commands[0].key, 0x104);
    EXPECT_FALSE(w().resource<ui::Panes>().is_open(CARD));
}

// A long item name keeps to its one line in the equipment list: a second line would cover the
// slot label under it.
TEST_F(CardApp, ALongItemNameKeepsToItsLine) {
    items::Item sword;
    sword.number = 16;
    sword.level = 13;
    sword.excellent = 1;
    Public shown;
    shown.shows_equipment = true;
    shown.worn = {{sword, 0}};
    w().resource_mut<Card>()->name = "Rosk";
    w().resource_mut<Card>()->public_ = shown;
    w().resource_mut<ui::Panes>()->open(GEAR, {374, 30}, {190, 290});
    frame(2);
    const std::string name = tooltip::name_line(sword).text;
    std::size_t seen = 0;
    for (auto [part, text, v, scale] :
         w().query<const ui::Part, const engine::ui::Text, const hud::Virt, engine::ecs::Opt<const hud::FontScale>>()) {
        if (part.id != GEAR || text.text != name) continue;
        ++seen;
        EXPECT_LE(ui::text_width(name, false) * (scale ? scale->factor : 1.0f), v.width() + 0.01f) << name;
    }
    EXPECT_EQ(seen, 1u) << name;
}

struct Script {
    const char* script;
    support::Logged logged;
    const char* value;
    bool pressed;
};
class CardScript : public CardApp, public ::testing::WithParamInterface<Script> {};

TEST_P(CardScript, OpensByNameAndPressesOnlyWordsItKnows) {
    const Script& c = GetParam();
    env::Scoped script("VORN_PLAYER_CARD", c.script);
    support::LogCapture log;
    ASSERT_TRUE(answered()) << "the failed profile request answers too";
    frame(3);
    EXPECT_TRUE(log.has(c.logged, c.value));
    EXPECT_EQ(!w().resource<Aimed>().commands.empty(), c.pressed);
}

INSTANTIATE_TEST_SUITE_P(Words, CardScript,
                         ::testing::Values(Script{"ROSK,DUEL", CARD_OPENS, "\"Rosk\"", false},
                                           Script{"rosk,gear", CARD_NO_BUTTON, "gear", false},
                                           Script{"rosk,whisper", CARD_PRESSES, "Cmd(Whisper)", true},
                                           Script{"rosk", CARD_OPENS, "\"Rosk\"", false}));

}  // namespace
