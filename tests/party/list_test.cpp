// The party list in the toolkit's app: what each card shows, when the list is rebuilt, where
// it stands beside the windows (and under the phone keys), the hovered card, phone taps, and
// the hover help of the party's windows.
#include <gtest/gtest.h>

#include "party_fixture.hpp"
#include "hud/parts.hpp"
#include "phone_app/keys.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/party/logged.hpp"

namespace party_test {

using namespace logged::party;
namespace {

using engine::ecs::Entity;
namespace eui = engine::ui;

// Feeds server frames to the party app, runs frames and checks the list's entities, log records,
// place and hover help. The usual path is feed(), then frame(), then a query: root() finds the
// list, card() a card by its position, and in_list() counts parts across the cards. Cards are
// linked to actors by name, so a test that needs a member in sight spawns one with actor() first.
// Distances are in units of a 640 x 480 screen: a card is 77 x 23 and the next one starts 24
// lower. ListSpot tests the placing function alone, without an app, and Help adds the look-up mode
// on top of the fixture.
class ListApp : public PartyApp {
protected:
    void SetUp() override {
        PartyApp::SetUp();
        frame();
    }
    // The id is what buffs and picks refer to, while the name must equal the one in the list frame
    // for the card to find this actor. A monster or a dead actor leaves its card "away" even when
    // the name fits.
    Entity actor(std::uint16_t id, std::string name, bool monster = false, bool dead = false) {
        actors::Actor a;
        a.id = id;
        a.name = std::move(name);
        if (monster) a.kind = 4;
        a.dead = dead;
        return w().spawn(std::move(a));
    }
    std::optional<Entity> root() {
        for (Entity e : w().query<Entity, engine::ecs::With<party::List>>()) return e;
        return std::nullopt;
    }
    // Only valid while a list exists; tests in which it may be gone ask root() first.
    const eui::Node& root_node() { return w().get<eui::Node>(*root()); }
    // An entity without a Children component yields an empty list, so callers can take size()
    // directly.
    std::vector<Entity> children(Entity e) {
        const auto* c = w().try_get<engine::ecs::Children>(e);
        return c ? c->list() : std::vector<Entity>{};
    }
    // The index is the place in the list counted from 0, not the server's slot number, which may
    // differ.
    std::optional<Entity> card(std::size_t i) {
        for (auto [e, c] : w().query<Entity, const party::Card>())
            if (c.index == i) return e;
        return std::nullopt;
    }
    // Counts only parts sitting directly under a card; a T parented to the root or nested deeper
    // is left out.
    template <class T>
    std::size_t in_list() {
        std::size_t n = 0;
        for (auto [e, t, parent] : w().query<Entity, const T, const engine::ecs::ChildOf>())
            if (w().has<party::Card>(parent.parent)) ++n;
        return n;
    }
    // Drops the unit, so pass only values known to be in pixels.
    float px(const eui::Val& v) { return v.value; }
};

TEST_F(ListApp, CardsShowSightLeadershipShieldAndLife) {
    actor(7, "Rosk");
    actor(8, "Mira", true);
    actor(9, "Tarn", false, true);
    w().init_resource<effects::Buffs>();
    // The buff is keyed by actor id: 7 is Rosk, whose card must then read "shielded".
    w().resource_mut<effects::Buffs>()->add(7, 2);
    support::LogCapture log;
    // The last two numbers are life and maximum, shown in tenths: 70 of 100 gives Rosk's 7. Three
    // members are away for different reasons: Mira's name belongs to a monster, Tarn is dead and
    // Lin has no actor.
    feed(list_frame({{"Ayla", 0, 0, 0, 0, 100, 100}, {"Rosk", 1, 0, 0, 0, 70, 100}, {"Mira", 2, 0, 0, 0, 50, 100},
                     {"Tarn", 3, 0, 0, 0, 50, 100}, {"Lin", 4, 0, 0, 0, 0, 100}}));
    frame();
    EXPECT_TRUE(log.has(CARDS, 5, "Ayla 10 leader, Rosk 7 shielded, Mira 5 away, Tarn 5 away, Lin 0 away"));
    EXPECT_EQ(in_list<party::Kick>(), 5u) << "the leader may remove anyone, himself included";
    EXPECT_EQ(in_list<party::CardGrey>(), 2u) << "away cards have no hover plate";
    EXPECT_EQ(children(*card(0)).size(), 7u) << "plate, hover plate, background, flag, name, life, X";
    EXPECT_EQ(children(*card(4)).size(), 5u) << "plate, away tint, background, name, X: no life bar at share 0";
    // Tops are a percentage of the list's height: five cards take 4 * 24 + 23 = 119 units, and the
    // second starts at 24.
    EXPECT_EQ(w().get<eui::Node>(*card(1)).top, eui::Val::percent(24.0f / 119 * 100));
}

TEST_F(ListApp, WhenAnotherLeadsOnlyTheHerosCardHasAnX) {
    // Rosk leads because he is listed first. The slots are out of order on purpose, so that the X
    // must carry the hero's slot 6 and not his position 1.
    feed(list_frame({{"Rosk", 1}, {"Ayla", 6}, {"Mira", 2}}));
    frame();
    std::vector<std::uint8_t> slots;
    for (const party::Kick& k : w().query<const party::Kick>()) slots.push_back(k.slot);
    EXPECT_EQ(slots, (std::vector<std::uint8_t>{6}));
}

TEST_F(ListApp, RebuiltOnlyWhenACardChanges) {
    support::LogCapture log;
    feed(list_frame({{"Ayla", 0, 0, 0, 0, 100, 100}, {"Rosk", 1, 0, 0, 0, 100, 100}}));
    // Several frames, one record: the cards are not built again while nothing changes.
    frame(3);
    EXPECT_EQ(log.count(CARDS, 2), 1);
    // Each byte holds the slot in its high nibble and the share in the low one: 0x1A is slot 1 at
    // 10, the full life it already had, and 0x15 further down is slot 1 at 5.
    feed(life_frame({0x0A, 0x1A}));
    frame();
    EXPECT_EQ(log.count(CARDS, 2), 1) << "an unchanged life step changes no card";
    feed(life_frame({0x0A, 0x15}));
    frame();
    EXPECT_EQ(log.count(CARDS, 2), 2);
    // The entity is copied out before the despawn, and the next frame must notice the loss
    // although the party data is the same.
    const Entity before = *root();
    (void)w().despawn(before);
    frame();
    ASSERT_TRUE(root());
    EXPECT_EQ(log.count(CARDS, 2), 3) << "a root despawned elsewhere comes back";
    // Slot 0 is the hero's own, and with him gone from the party no list may remain.
    feed(left_frame(0));
    frame();
    EXPECT_FALSE(root());
}

TEST_F(ListApp, StandsLeftOfTheWindowsAndComesBack) {
    feed(list_frame({{"Ayla", 0}, {"Rosk", 1}}));
    frame();
    EXPECT_EQ(root_node().display, eui::Display::Flex);
    // 561 + 77 = 638, which leaves 2 units to the screen's edge. The same gap is kept to a window,
    // hence the 79 subtracted below.
    EXPECT_EQ(root_node().left, eui::Val::px(561));
    EXPECT_EQ(root_node().top, eui::Val::px(14));
    EXPECT_EQ(root_node().width, eui::Val::px(77));
    EXPECT_EQ(root_node().height, eui::Val::px(47));
    // The changes made through this reference do not flag the resource as changed, so the list has
    // to follow the windows without relying on that flag.
    ui::Panes& panes = w().resource_mut<ui::Panes>().bypass_change_detection();
    panes.side("party");
    frame();
    EXPECT_EQ(root_node().left, eui::Val::px(450 - 79));
    // A Box is x, y, width, height: this one spans 260 to 450 and touches the side pane. The next
    // starts at y 300, far below the two cards, which end at 14 + 47 = 61.
    panes.open("party_rules", ui::Box{260, 0, 190, 429});
    panes.open("below", ui::Box{100, 300, 300, 50});
    frame();
    EXPECT_EQ(root_node().left, eui::Val::px(260 - 79)) << "past both, the pane below the band does not count";
    panes.close("party_rules");
    panes.close("party");
    frame();
    EXPECT_EQ(root_node().left, eui::Val::px(561));
    w().resource_mut<windows::Open>()->inventory = true;
    frame();
    EXPECT_EQ(root_node().left, eui::Val::px(450 - 79)) << "the docked inventory";
}

// A window over the whole screen (the cash shop) hides the list once, and it comes back where
// it stood when that window closes.
TEST_F(ListApp, HidesWhileAWindowCoversTheScreenAndComesBack) {
    support::LogCapture log;
    feed(list_frame({{"Ayla", 0}, {"Rosk", 1}}));
    frame();
    ASSERT_EQ(root_node().display, eui::Display::Flex);
    ui::Panes& panes = w().resource_mut<ui::Panes>().bypass_change_detection();
    panes.open("cashshop", ui::Box{0, 0, 640, 429});
    // Two frames under the window, so that the single HIDDEN record shows hiding is logged on the
    // change and not per frame.
    frame(2);
    EXPECT_EQ(root_node().display, eui::Display::None);
    EXPECT_EQ(log.count(logged::party::HIDDEN), 1);
    panes.close("cashshop");
    frame();
    EXPECT_EQ(root_node().display, eui::Display::Flex);
    EXPECT_EQ(root_node().left, eui::Val::px(561));
    EXPECT_TRUE(log.has(logged::party::AT, 561, 14, support::any_text, ""));
}

// Wide windows never push the list off the screen's left edge, under a window nor over the
// top-left HUD (the position box ends at x 211, its rows with a row of buffs under it at y 66,
// lower when the buff row stands under a pet frame):
// where the windows leave less than a card beside them, the cards shrink to the room, down to
// half a card; a window that leaves less than that (the full-screen cash shop) hides them.
TEST(ListSpot, WideWindowsLeaveTheListOnScreenClearOfTheWindowsAndTheTopLeftHud) {
    using Obstacles = std::vector<std::array<float, 4>>;
    // Obstacles are left, top, right, bottom, unlike the ui::Box used above. The list goes 79 left
    // of the windows: 450 gives 371, and 290 gives 211, just clear of the position box. 260 gives
    // 181, which would overlap that box, so the list drops to y 66. If the corner's foot moves
    // from 25 to 49, the row moves by the same 24, to 90.
    const struct {
        const char* what;
        Obstacles in_way;
        // fit scales the cards to the room left of a window after the gap of 2: 70 - 2 = 68 gives
        // 68 / 77, and 40.5 - 2 = 38.5 is exactly half a card. At 20 only 18 would remain, so the
        // list is hidden.
        float x0, y0, fit;
        bool shown = true;
        float corner = 25;  // the top-left column's foot
    } cases[] = {
        {"nothing open", {}, 561, 14, 1},
        {"the bag", {{450, 0, 640, 429}}, 371, 14, 1},
        {"the bag and a side window", {{450, 0, 640, 429}, {290, 0, 450, 429}}, 211, 14, 1},
        {"the chaos machine beside the bag", {{260, 0, 640, 429}}, 181, 66, 1},
        {"the same with a pet frame: under the buff row moved under it", {{260, 0, 640, 429}}, 181, 90, 1, true, 49},
        {"the Grand Market with the bag: 68 units of room", {{70, 0, 640, 429}}, 0, 66, 68.0f / 77},
        {"room for half a card", {{40.5f, 0, 640, 429}}, 0, 66, 0.5f},
        {"a window at the left edge: under it, so hidden", {{20, 0, 640, 429}}, 0, 66, 0.5f, false},
        {"the full-screen cash shop", {{0, 0, 640, 429}}, 0, 66, 0.5f, false},
        {"a wide window high up only", {{20, 0, 640, 50}}, 561, 66, 1},
    };
    for (const auto& c : cases) {
        // In the last case the window's foot at 50 blocks the row at y 14 but not the one at 66,
        // so the list returns to the right edge one row lower instead of hiding.
        const party::ListSpot at = party::list_spot(640, c.in_way, 2, hud::CornerBottom{c.corner});
        EXPECT_EQ(at.shown, c.shown) << c.what;
        // A hidden list has no meaningful place, so its numbers are not compared.
        if (!c.shown) continue;
        EXPECT_FLOAT_EQ(at.x0, c.x0) << c.what;
        EXPECT_FLOAT_EQ(at.y0, c.y0) << c.what;
        EXPECT_FLOAT_EQ(at.fit, c.fit) << c.what;
    }
}

TEST_F(ListApp, NamesFitTheirBoxAndFollowTheScale) {
    feed(list_frame({{"Ayla", 0}, {"WWWWWWWWWW", 1}}));
    frame();
    float fit = 0, size = 0;
    for (auto [name, font, text] : w().query<const party::CardName, const eui::TextFont, const eui::Text>())
        if (text.text == "WWWWWWWWWW") fit = name.fit, size = font.font_size;
    // Ten W's are 94.4 wide at size 10 and the box holds 58, so the name shrinks to about 0.614
    // and its font to about 6.1.
    EXPECT_NEAR(fit, 58.0f / 94.4f, 1e-4);
    EXPECT_FLOAT_EQ(size, 10 * fit);
    // Twice the window means twice the scale: the font becomes 20 * fit, about 12.3, with the same
    // fit as before, and the list 2 * 77 = 154 wide.
    w().get_mut<engine::window::Window>(window)->resolution = engine::window::WindowResolution::logical(1280, 960);
    frame();
    for (auto [name, font, text] : w().query<const party::CardName, const eui::TextFont, const eui::Text>())
        if (text.text == "WWWWWWWWWW") { EXPECT_FLOAT_EQ(font.font_size, 20 * fit); }
    EXPECT_EQ(root_node().width, eui::Val::px(154));
}

TEST_F(ListApp, HoverRecordsTheCardAndShowsItsPlate) {
    // Needed for the plate check: a member out of sight gets a card without a hover plate.
    actor(7, "Rosk");
    feed(list_frame({{"Ayla", 0}, {"Rosk", 1}}));
    frame(2);
    // The middle of the second card: half of 77 across, one step of 24 down and half of 23
    // further.
    pointer_at({561 + 38, 14 + 24 + 11});
    frame(2);
    EXPECT_EQ(w().resource<party::ListHover>().index, 1u);
    for (auto [g, vis] : w().query<const party::CardGrey, const engine::render::Visibility>())
        EXPECT_EQ(vis, g.index == 1 ? engine::render::Visibility::Inherited : engine::render::Visibility::Hidden) << g.index;
    pointer_at({300, 300});
    frame(2);
    EXPECT_FALSE(w().resource<party::ListHover>().index);
}

TEST_F(ListApp, OnPhonesTheListHangsUnderTheKeysAndATapPicksAMember) {
    w().resource_mut<hud::Display>()->touch_build = true;
    actor(7, "Rosk");
    feed(list_frame({{"Ayla", 0}, {"Rosk", 1}, {"Lin", 2}}));
    frame(2);
    EXPECT_EQ(in_list<party::Kick>(), 0u) << "no X buttons on phones";
    // The expected place is worked out from the key layout itself, so the test holds wherever the
    // More key is put.
    const auto keys = phone_app::placed_keys(w().get<engine::window::Window>(window), w().resource<hud::Display>(),
                                             std::nullopt, &w().resource<ui::Panes>());
    EXPECT_EQ(root_node().left, eui::Val::px(std::round(keys[phone_app::MORE].x0)));
    EXPECT_EQ(root_node().top, eui::Val::px(std::round(keys[phone_app::MORE].y1 + 8)));
    // Pixels per unit, taken from the list's real width; tap() uses it to aim 30 units into a card
    // and 10 below its top.
    const float k = px(root_node().width) / 77;
    auto tap = [&](std::size_t i) {
        click({px(root_node().left) + 30 * k, px(root_node().top) + (24 * float(i) + 10) * k});
        std::vector<std::uint16_t> ids;
        // A pick may be in either message buffer by the time the click is done, so both are read.
        // Clearing them keeps one tap's pick from being counted for the next.
        auto& m = w().resource_mut<engine::ecs::Messages<party::SupportPick>>().bypass_change_detection();
        for (const auto& e : m.older()) ids.push_back(e.value.id);
        for (const auto& e : m.newer()) ids.push_back(e.value.id);
        m.clear();
        return ids;
    };
    // The pick carries the actor's id 7, not the slot or index 1.
    EXPECT_EQ(tap(1), (std::vector<std::uint16_t>{7}));
    EXPECT_TRUE(tap(0).empty()) << "the hero's own card";
    EXPECT_TRUE(tap(2).empty()) << "a member out of sight";

    // A summon's frame lengthens the corner column and brings the More key lower; the list follows.
    w().resource_mut<hud::Stats>()->class_ = 3;
    w().resource_mut<hud::Summon>()->list.emplace_back(300, "Goblin");
    frame(2);
    const float foot = w().resource<hud::CornerBottom>().y;
    ASSERT_GT(foot, hud::CornerBottom{}.y);
    const auto lower = phone_app::placed_keys(w().get<engine::window::Window>(window), w().resource<hud::Display>(),
                                              std::nullopt, &w().resource<ui::Panes>(), foot);
    // Guards the check that follows: if the key had not moved, a list that stayed where it was
    // would pass as well.
    ASSERT_GT(lower[phone_app::MORE].y1, keys[phone_app::MORE].y1);
    EXPECT_EQ(root_node().top, eui::Val::px(std::round(lower[phone_app::MORE].y1 + 8))) << "not under the More key";
}

// [SECTION] Hover help

class Help : public ListApp {
protected:
    // Look-up mode is armed before the first hover, and the list has two members with the hero
    // first, so he leads unless a test feeds another list.
    void SetUp() override {
        ListApp::SetUp();
        w().insert_resource(wiki::Lookup{true});
        feed(list_frame({{"Ayla", 0}, {"Rosk", 1}}));
        frame();
    }
    // Moves the pointer, lets two frames pass and copies the party's entry, so the result stays
    // valid when later frames change the resource. Empty means the party explains nothing at that
    // point.
    std::optional<wiki::Entry> at(glm::vec2 p) {
        pointer_at(p);
        frame(2);
        const wiki::Entry* e = w().resource<wiki::Under>().try_get("party");
        return e ? std::optional(*e) : std::nullopt;
    }
    // "-" stands for no entry, which lets the tables expect a miss like any page. An entry that is
    // not a Guide makes std::get throw and fails the test.
    static std::string page(const std::optional<wiki::Entry>& e) {
        return e ? std::get<wiki::Thing::Guide>(e->thing.what).page : std::string("-");
    }
};

TEST_F(Help, WindowsExplainThemselves) {
    ui::Panes& panes = w().resource_mut<ui::Panes>().bypass_change_detection();
    panes.side("party");
    panes.open("party_rules", ui::Box{260, 0, 190, 429});
    struct Row {
        glm::vec2 at;
        std::string page;
        std::string label;
    };
    // Points are written as the pane's left edge plus an offset: 450 for the party window, 260 for
    // the rules.
    const Row rows[] = {
        {{450 + 100, 400}, "guide-party-rules.html", "Party Rules"},
        {{450 + 50, 60}, "guide-party-pk-and-commands.html#party-tools", "Ayla"},
        {{450 + 50, 150}, "guide-party-pk-and-commands.html#party-tools", "Rosk"},
        {{450 + 50, 110.5f}, "-", ""},  // the gap between two rows
        {{260 + 50, 77}, "guide-party-rules.html#zen-to-the-picker-or-shared-equally", "Zen rule"},
        {{260 + 50, 120}, "guide-party-rules.html#auto-accept-for-the-leader-who-steps-away", "Auto requests"},
        {{260 + 50, 190}, "guide-party-rules.html#auto-accept-for-the-leader-who-steps-away", "Join level"},
        {{260 + 50, 300}, "guide-party-rules.html#handing-on-the-lead", "Hand on the lead"},
    };
    for (const Row& r : rows) {
        const auto e = at(r.at);
        EXPECT_EQ(page(e), r.page) << r.at.x << "," << r.at.y;
        if (e) { EXPECT_EQ(e->label, r.label) << r.at.x << "," << r.at.y; }
    }
    // Same point as the first row, which did give an entry, so an empty result can only come from
    // the mode being off.
    w().resource_mut<wiki::Lookup>()->armed = false;
    EXPECT_FALSE(at({450 + 100, 400})) << "the look-up mode off leaves no stale entry";
}

TEST_F(Help, TheHandOverIsTheLeadersAndCardsOutOfSightStillHelp) {
    // Ayla keeps slot 0 but is listed second: the lead goes by order in the list, not by slot.
    feed(list_frame({{"Rosk", 1}, {"Ayla", 0}}));
    frame();
    w().resource_mut<ui::Panes>()->open("party_rules", ui::Box{260, 0, 190, 429});
    w().resource_mut<ui::Panes>()->side("party");
    EXPECT_EQ(page(at({260 + 50, 300})), "-");
    // Both panes must close before the card is hovered, as they push the list away from x 561.
    w().resource_mut<ui::Panes>()->close("party_rules");
    w().resource_mut<ui::Panes>()->close("party");
    const auto card = at({561 + 38, 14 + 11});
    EXPECT_EQ(page(card), "guide-party-pk-and-commands.html#party-tools");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->label, "Rosk");
    EXPECT_EQ(card->rect, (hud::Virt{561, 14, 638, 37}));
    // No actor was spawned for Rosk, so his card cannot be used to pick him, yet the help above
    // still names him.
    EXPECT_EQ(party::card_target(0, members(), "Ayla", w().query<const actors::Actor>()), party::CardTarget{party::OutOfSight{}});
}

}  // namespace
}  // namespace party_test
