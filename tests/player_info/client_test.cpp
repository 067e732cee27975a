// End to end against the small world's duellist: her player card opens (by the developer
// switch), fills from the test web front over HTTPS with her equipment and showcase, its equipment
// window and commend picker open from its buttons, and its Duel button walks through the
// command window to the trade module's request; she takes the duel, the score window follows
// the server's scores and the result box ends it. The pictures are kept as cards-client-*.png
// in the build folder; the commands' labels on the card and in the command window, and the
// result box's lines, are looked for on them. Skipped when no GL context can be made.
#include <algorithm>

#include "actors/plugin.hpp"
#include "chat/plugin.hpp"
#include "cmdwin/cmdwin.hpp"
#include "cmdwin/plugin.hpp"
#include "duel/plugin.hpp"
#include "engine/base/env.hpp"
#include "engine/input/input.hpp"
#include "hud/plugin.hpp"
#include "player_info/plugin.hpp"
#include "player_info/systems.hpp"
#include "duel/systems.hpp"
#include "support/client/client.hpp"
#include "support/client/pointer.hpp"
#include "support/http/test_http.hpp"
#include "support/sample/internal.hpp"
#include "support/server/cards_world.hpp"
#include "support/server/small_server.hpp"
#include "support/server/world.hpp"
#include "tooltip/texts.hpp"
#include "trade/plugin.hpp"
#include "ui/plugin.hpp"
#include "vocab/hud/screen.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace world_test;
using namespace std::chrono_literals;
using engine::input::ButtonState;
using engine::input::MouseButton;

// The pixels in `box` (virtual units) that `lit` takes for a letter's.
template <class Lit>
int letters(const engine::render::Image& shot, const hud::Virt& box, Lit lit) {
    const support::VirtualShot s{shot};
    int n = 0;
    for (float y = box.top; y < box.bottom; ++y)
        for (float x = box.left; x < box.right; ++x) n += lit(s.px(x, y));
    return n;
}
// A label's letters: light and without the bronze of a button's face or the red of the duel's
// box; white, or the grey of a greyed command.
bool pale(const support::Rgb& c) { return std::ranges::min(c) > 110 && std::ranges::max(c) - std::ranges::min(c) <= 12; }
bool yellow(const support::Rgb& c) { return c[0] > 200 && c[1] > 200 && c[2] < 120; }

class CardsClient : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        write_grass_world();
        sample::internal::Sink sink(data().parent_path());
        sample::internal::interface(sink);
        sample::internal::item_models(sink);
        ASSERT_FALSE(sink.error()) << *sink.error();
        front = testhttp::Server::start(testserver::card_routes()).value();
        front_env.emplace(*front);
    }

    bool enter() {
        testserver::WorldOptions world;
        world.appear_after = 200ms;
        world.walk_every = 600s;
        world.duellist = true;
        world.script = {{300ms, testserver::level_up_frame(testserver::DUEL_LEVEL)}};
        server = testserver::start_small_world(world);
        if (!support::client_app(app, "cards end to end", 640, 480, *server, [](engine::app::App& a) {
                a.add_plugins(ui::UiPlugin{});
                a.add_plugins(actors::ActorsPlugin{});
                a.add_plugins(hud::HudPlugin{});
                a.add_plugins(chat::ChatPlugin{});
                a.add_plugins(trade::TradePlugin{});
                a.add_plugins(cmdwin::CommandPlugin{});
                a.add_plugins(duel::DuelPlugin{});
                a.add_plugins(player_info::PlayerInfoPlugin{});
            }))
            return false;
        return support::until(app, [&] {
            return support::playing(app) && !support::loading(app) &&
                   app.world().resource<actors::Actors>().try_get(testserver::DUELLIST_ID) &&
                   app.world().resource<hud::Stats>().level == testserver::DUEL_LEVEL;
        }, 30s);
    }
    // The text table is read once a process: after another test of this program in the same
    // process (ctest gives each its own), the labels would be that test's folder's.
    bool own_texts() {
        const std::string file = slurp(data() / tooltip::TEXT_TABLE_FILE);
        return tooltip::read_text_table({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()}) ==
               tooltip::text_table();
    }
    engine::ecs::Entity window() { return support::primary_window(app); }
    void click(glm::vec2 virt) { support::click_at(app, virt); }
    bool press(const player_info::Btn& btn) {
        std::optional<glm::vec2> at;
        for (auto [b, v] : app.world().query<const player_info::CardButton, const hud::Virt>())
            if (b.btn == btn) at = glm::vec2{(v.left + v.right) / 2, (v.top + v.bottom) / 2};
        if (!at) return false;
        click(*at);
        return true;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app.update();
    }
    const player_info::Card& card() { return app.world().resource<player_info::Card>(); }
    const duel::Fight& fight() { return app.world().resource<duel::Fight>(); }

    engine::app::App app;
    std::unique_ptr<testserver::Server> server;
    std::unique_ptr<testhttp::Server> front;
    std::optional<testhttp::OverHttps> front_env;
};

TEST_F(CardsClient, HerCardFillsFromTheFrontAndItsDuelButtonStartsADuel) {
    if (!own_texts()) GTEST_SKIP() << "another test read the text table first; run this one alone";
    env::Scoped script("VORN_PLAYER_CARD", "veyla,duel");
    env::Scoped at("VORN_PLAYER_CARD_AT", "3");
    if (!enter()) {
        if (!engine::window::gl_context_current()) GTEST_SKIP() << "no GL context can be created here";
        FAIL() << "the hero did not get into the world with Veyla in view";
    }
    ASSERT_TRUE(support::until(app, [&] { return card().answered; }, 10s)) << "her profile from the front";
    ASSERT_TRUE(card().public_);
    EXPECT_EQ(card().public_->worn.size(), 5u);
    EXPECT_EQ(card().public_->showcase, 3u);
    EXPECT_EQ(card().name, testserver::DUELLIST_NAME);
    frames(6);
    const engine::render::Image shot = support::capture_kept(app, "cards-client-card");
    int commands = 0;
    for (auto [b, v] : app.world().query<const player_info::CardButton, const hud::Virt>())
        if (const auto* c = std::get_if<cmdwin::Cmd>(&b.btn.what)) {
            ++commands;
            EXPECT_GT(letters(shot, v, pale), 20) << cmdwin::word(*c) << " has no label on the card";
        }
    EXPECT_EQ(commands, 8);

    ASSERT_TRUE(press({player_info::Btn::Gear{}}));
    frames(6);
    EXPECT_EQ(app.world().resource<windows::Pictures>().entries.size(), 5u) << "one picture a worn item";
    (void)support::capture_kept(app, "cards-client-gear");
    ASSERT_TRUE(press({player_info::Btn::Commend{}}));
    ASSERT_TRUE(support::until(app, [&] { return card().kudos.loaded; }, 10s)) << "the counts from the front";
    frames(6);
    (void)support::capture_kept(app, "cards-client-commend");

    ASSERT_TRUE(support::until(app, [&] { return fight().running; }, 10s)) << "the Duel button after 3 s, and her yes";
    EXPECT_EQ(fight().them, testserver::DUELLIST_NAME);
    EXPECT_EQ(app.world().resource<combat::PkStates>().duel_id, testserver::DUELLIST_ID) << "she may be attacked";
    ASSERT_TRUE(support::until(app, [&] { return fight().my_score == 2 && fight().their_score == 1; }, 10s));
    frames(4);
    (void)support::capture_kept(app, "cards-client-score");
    ASSERT_TRUE(support::until(app, [&] { return fight().result.has_value(); }, 10s)) << "the result box";
    EXPECT_EQ(fight().result->first, "Knight");
    EXPECT_FALSE(app.world().resource<combat::PkStates>().duel_id) << "no partner once the duel is over";
    frames(4);
    const engine::render::Image result = support::capture_kept(app, "cards-client-result");
    EXPECT_GT(letters(result, {205, 170, 435, 184}, yellow), 50) << "the box's title";
    EXPECT_GT(letters(result, {205, 190, 435, 203}, pale), 50) << "who won";
    EXPECT_GT(letters(result, {205, 205, 435, 218}, pale), 50) << "who lost";
}

TEST_F(CardsClient, TheCommandWindowOpensWithD) {
    if (!own_texts()) GTEST_SKIP() << "another test read the text table first; run this one alone";
    if (!enter()) {
        if (!engine::window::gl_context_current()) GTEST_SKIP() << "no GL context can be created here";
        FAIL() << "the hero did not get into the world with Veyla in view";
    }
    support::press(app, {.key_code = engine::input::KeyCode::KeyD, .logical_key = engine::input::Key::character("d")});
    ASSERT_TRUE(support::until(app, [&] { return app.world().resource<ui::Panes>().is_open(cmdwin::WINDOW); }, 5s));
    frames(6);
    const engine::render::Image shot = support::capture_kept(app, "cards-client-command");
    int commands = 0;
    for (auto [b, v] : app.world().query<const cmdwin::CmdButton, const hud::Virt>()) {
        ++commands;
        EXPECT_GT(letters(shot, v, pale), 20) << cmdwin::word(b.cmd) << " has no label in the window";
    }
    EXPECT_EQ(commands, 6) << "the Player page's commands";
}

}  // namespace
