// Name tags over actors: the rule of which tags show, and in a headless app the tag of each
// actor: anchored to its actor (so it follows it), its name as plain text with bad bytes
// replaced, murderers' colours, the crown of Gold Members and hiding while a balloon speaks or
// a store sign shows.
#include <gtest/gtest.h>

#include "vocab/actors/actor.hpp"
#include "actors/plugin.hpp"
#include "actors/tags.hpp"
#include "logged.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/time/time.hpp"
#include "vocab/online/online.hpp"

namespace {

using engine::ecs::Entity;
using engine::render::Color;
using engine::render::Visibility;
using E = net::Event;

// tag_visible is a pure function of TagFacts, so the order in which the facts overrule each other
// can be checked without an app.
TEST(TagRule, WhichTagsShow) {
    struct Row {
        const char* what;
        actors::TagFacts f;
        bool visible;
    };
    // Each row starts from default facts and changes only what it names. The defaults matter:
    // names_on must start true, or the plain player row would be hidden like the "names off" one.
    auto facts = [](bool player, auto&& set) {
        actors::TagFacts f;
        f.player = player;
        set(f);
        return f;
    };
    // Hovering overrules death and switched-off names, but not a store: a hovered player at one
    // stays hidden. Speaking overrules special. Zeruz hides a plain player yet leaves a special
    // monster's tag, and a monster that is neither special nor hovered has none to show.
    const Row rows[] = {
        {"monster", facts(false, [](auto&) {}), false},
        {"monster hovered", facts(false, [](auto& f) { f.hovered = true; }), true},
        {"special monster", facts(false, [](auto& f) { f.special = true; }), true},
        {"special monster speaking", facts(false, [](auto& f) { f.special = f.speaking = true; }), false},
        {"player", facts(true, [](auto&) {}), true},
        {"dead player", facts(true, [](auto& f) { f.dead = true; }), false},
        {"dead player hovered", facts(true, [](auto& f) { f.dead = f.hovered = true; }), true},
        {"player at a store, hovered", facts(true, [](auto& f) { f.store = f.hovered = true; }), false},
        {"player speaking", facts(true, [](auto& f) { f.speaking = true; }), false},
        {"names off", facts(true, [](auto& f) { f.names_on = false; }), false},
        {"names off, hovered", facts(true, [](auto& f) { f.names_on = false, f.hovered = true; }), true},
        {"player in Zeruz Ozedar", facts(true, [](auto& f) { f.zeruz = true; }), false},
        {"special in Zeruz Ozedar", facts(false, [](auto& f) { f.zeruz = f.special = true; }), true},
        {"gone", facts(true, [](auto& f) { f.gone = true; }), false},
    };
    for (const Row& r : rows) EXPECT_EQ(actors::tag_visible(r.f), r.visible) << r.what;
}

// The byte FF can never occur in UTF-8, so it becomes U+FFFD, the bytes EF BF BD, and the letters
// around it survive. The third name is 14 bytes and 13 characters long, with its two-byte letter
// on bytes 10 and 11, so a cut at ten bytes would split that letter.
TEST(TagRule, ServerNamesAreTextOnly) {
    EXPECT_EQ(actors::shown_name("Rosk"), "Rosk");
    EXPECT_EQ(actors::shown_name("Ro\xFFsk"), "Ro\xEF\xBF\xBDsk") << "a bad byte shows as a replacement character";
    EXPECT_EQ(actors::shown_name("abcdefghi\xC3\xA9xyz"), "abcdefghi\xC3\xA9xyz") << "never cut";
    EXPECT_EQ(actors::shown_name("<b>x</b>"), "<b>x</b>") << "never interpreted";
}

struct Tags : ::testing::Test {
    engine::App app;

    // The tests reach NameColors and Hovered through resource_mut, so both must exist before the
    // first of them runs.
    void SetUp() override {
        app.add_plugins(engine::app::HeadlessPlugins());
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(100)));
        app.add_plugins(actors::ActorsPlugin{});
        app.init_resource<gold_look::NameColors>();
        app.init_resource<combat::Hovered>();
        app.update();
    }
    // Actors enter as the server would send them, through an InView message, so nothing exists
    // until the next update. The worn set is what makes this one a player; monster() leaves it out
    // and gives a kind instead.
    void player(std::uint16_t id, std::string name) {
        E::InView v;
        v.id = id, v.name = std::move(name), v.class_ = 1, v.stage = 1, v.worn = net::WornSet{};
        v.x = 10, v.y = 10, v.more = {10, 10};
        app.world().write_message(online::NetEvent{E{v}});
    }
    void monster(std::uint16_t id, std::uint16_t kind) {
        E::InView v;
        v.id = id, v.kind = kind, v.x = 12, v.y = 12, v.more = {12, 12};
        app.world().write_message(online::NetEvent{E{v}});
    }
    // Throws if the id is not in view yet, so a test has to run an update after player() or
    // monster() before it calls this or a helper built on it.
    Entity entity(std::uint16_t id) { return app.world().resource<actors::Actors>().by_id.at(id); }
    // A tag is found by its anchor, not by a link from the actor. WorldText with another sort of
    // anchor is passed over. If none matches, the test is marked failed and an empty Entity comes
    // back, so the lookups that follow do not find a real tag.
    Entity tag(std::uint16_t id) {
        for (auto [e, w] : app.world().query<Entity, const hud::WorldText>())
            if (auto* a = std::get_if<hud::WorldText::Entity>(&w.anchor); a && a->entity == entity(id)) return e;
        ADD_FAILURE() << "no tag for " << id;
        return {};
    }
    // Returns the first direct child that the predicate accepts, or an empty Entity. It does not
    // look at grandchildren, so the helpers below go down one level at a time: tag, name row, then
    // name or badge.
    Entity child(Entity parent, auto pick) {
        for (auto [e, c] : app.world().query<Entity, const engine::ecs::ChildOf>())
            if (c.parent == parent && pick(e)) return e;
        return {};
    }
    Entity row(std::uint16_t id) { return child(tag(id), [&](Entity e) { return app.world().try_get<actors::NameRow>(e); }); }
    Entity name(std::uint16_t id) { return child(row(id), [&](Entity e) { return app.world().try_get<actors::TagName>(e); }); }
    Entity badge(std::uint16_t id) { return child(row(id), [&](Entity e) { return app.world().try_get<actors::Badge>(e); }); }
    // Read from the tag's root, while text and colour come from the name entity two levels further
    // down.
    Visibility shown(std::uint16_t id) { return app.world().get<Visibility>(tag(id)); }
    std::string text(std::uint16_t id) { return app.world().get<engine::ui::Text>(name(id)).text; }
    Color colour(std::uint16_t id) { return app.world().get<engine::ui::TextColor>(name(id)).color; }
};

// The actor is in by_id after one update, and the tag is read after the second. A change to
// Hovered needs only one update to reach the tag.
TEST_F(Tags, EachActorsTagFollowsItAndReadsItsName) {
    player(0x10, "Ro\xFFsk");
    monster(0x11, 240);
    monster(0x12, 152);
    app.update();
    app.update();
    EXPECT_EQ(text(0x10), "Ro\xEF\xBF\xBDsk");
    EXPECT_EQ(shown(0x10), Visibility::Inherited);
    EXPECT_EQ(shown(0x11), Visibility::Hidden) << "an NPC shows its tag only when hovered";
    EXPECT_EQ(shown(0x12), Visibility::Inherited) << "monsters 152 to 158 always do";
    app.world().resource_mut<combat::Hovered>()->actor = entity(0x11);
    app.update();
    EXPECT_EQ(shown(0x11), Visibility::Inherited);
    // The colour is compared in linear space: 200/255 and 220/255 go in as they are, about 0.78
    // and 0.86, without an sRGB conversion.
    EXPECT_EQ(colour(0x10), Color::linear(200 / 255.0f, 220 / 255.0f, 1.0f));
    EXPECT_EQ(app.world().get<engine::ui::TextFont>(name(0x10)).font_size, 10.0f) << "10 at scale 1 (no window)";
}

// A tag floats at its actor's label height, where his speech balloons are anchored too.
TEST_F(Tags, ATagFloatsAtItsActorsLabelHeight) {
    player(0x10, "Rosk");
    monster(0x11, 240);
    app.update();
    app.update();
    for (std::uint16_t id : {0x10, 0x11}) {
        const auto* a = std::get_if<hud::WorldText::Entity>(&app.world().get<hud::WorldText>(tag(id)).anchor);
        ASSERT_TRUE(a) << id;
        EXPECT_EQ(a->height, app.world().get<actors::LabelHeight>(entity(id)).height) << id;
        EXPECT_GT(a->height, 0.0f) << id << ": over the head, not at the feet";
    }
}

TEST_F(Tags, AnNpcsTagReadsItsWholeName) {
    // monster() sends no name, so the text can only come from the kind, 251. At 20 characters it
    // also shows that the tag does not shorten it.
    monster(0x13, 251);
    app.update();
    app.world().resource_mut<combat::Hovered>()->actor = entity(0x13);
    app.update();
    EXPECT_EQ(text(0x13), "Hanzo The Blacksmith") << "the monster table's name, longer than a player's";
    EXPECT_EQ(shown(0x13), Visibility::Inherited);
}

// The two marks come from different places: the colour is looked up by name in NameColors, the
// crown depends on a Gilded component on the actor's own entity. Both are set and later taken
// away, so the test also covers the way back.
TEST_F(Tags, MurdererColourAndGoldCrown) {
    player(0x10, "Rosk");
    monster(0x11, 240);
    app.update();
    // Monster 240 shows its tag only under the pointer, so it is hovered to have both tags on
    // screen while they are compared.
    app.world().resource_mut<combat::Hovered>()->actor = entity(0x11);
    app.world().resource_mut<gold_look::NameColors>()->by_name["Rosk"] = Color::linear(1, 0, 0);
    app.world().insert(entity(0x10), gold_look::Gilded{});
    app.update();
    app.update();
    EXPECT_EQ(colour(0x10), Color::linear(1, 0, 0));
    EXPECT_EQ(app.world().get<engine::ui::Node>(badge(0x10)).display, engine::ui::Display::Flex);
    // The monster's tag has a badge entity as well. The crown is switched through display and not
    // by spawning it, and Display::None also takes it out of the row's layout.
    EXPECT_EQ(app.world().get<engine::ui::Node>(badge(0x11)).display, engine::ui::Display::None);
    const Color monster_colour = colour(0x11);
    // The name "Rosk" is still listed as red at this point, so a lookup by name alone would
    // recolour the monster. The colour has to depend on the actor being a player too.
    app.world().get_mut<actors::Actor>(entity(0x11))->name = "Rosk";
    app.update();
    EXPECT_EQ(colour(0x11), monster_colour) << "a monster keeps its own colour";
    app.world().resource_mut<gold_look::NameColors>()->by_name.clear();
    app.world().remove<gold_look::Gilded>(entity(0x10));
    app.update();
    EXPECT_EQ(colour(0x10), Color::linear(200 / 255.0f, 220 / 255.0f, 1.0f));
    EXPECT_EQ(app.world().get<engine::ui::Node>(badge(0x10)).display, engine::ui::Display::None);
}

// A balloon counts for as long as an entity with that speaker exists. Nothing on the actor itself
// changes, so despawning the balloon is enough to end its effect.
TEST_F(Tags, ABalloonOrDeathHidesAPlayersTag) {
    player(0x10, "Rosk");
    app.update();
    app.update();
    ASSERT_EQ(shown(0x10), Visibility::Inherited);
    chat::Balloon b;
    b.speaker = entity(0x10);
    const Entity balloon = app.world().spawn(std::move(b));
    app.update();
    EXPECT_EQ(shown(0x10), Visibility::Hidden);
    // The balloon goes and the death comes before the same update, so the tag stays hidden for a
    // new reason: with the balloon gone, only death can explain the next check.
    app.world().despawn(balloon);
    app.world().get_mut<actors::Actor>(entity(0x10))->dead = true;
    app.update();
    EXPECT_EQ(shown(0x10), Visibility::Hidden);
    app.world().resource_mut<combat::Hovered>()->actor = entity(0x10);
    app.update();
    EXPECT_EQ(shown(0x10), Visibility::Inherited) << "a dead player shows while hovered";
}

// A seller's store sign carries his name: while the titles show, his tag gives way to it,
// hovered or not; the player beside him keeps his.
TEST_F(Tags, AStoreTitleHidesItsSellersTagEvenHovered) {
    // The capture has to live before the first update to hear the lines written by the tag system
    // during the whole test.
    support::LogCapture log;
    player(0x10, "Rosk");
    player(0x14, "Mira");
    app.insert_resource(trade::Store{});
    app.update();
    app.update();
    app.world().resource_mut<combat::Hovered>()->actor = entity(0x10);
    app.update();
    ASSERT_EQ(shown(0x10), Visibility::Inherited);
    // Titles are keyed by actor id, so Mira, 0x14, is untouched. show_titles is not set here, and
    // the hidden tag below relies on it being on by default.
    app.world().resource_mut<trade::Store>()->titles[0x10] = "Jewels, fair prices";
    app.update();
    EXPECT_EQ(shown(0x10), Visibility::Hidden);
    EXPECT_EQ(shown(0x14), Visibility::Inherited);
    // The pointer was on the seller before the title appeared, so the line is written when the
    // outcome of the hover changes, and once only.
    EXPECT_EQ(log.count(logged::actors::TAG_HOVERED, "hidden, a store title shows", 0x10), 1);
    // The title is still in the store. Death alone makes it stop counting, and the hover then
    // shows the tag as for other dead players.
    app.world().get_mut<actors::Actor>(entity(0x10))->dead = true;
    app.update();
    EXPECT_EQ(shown(0x10), Visibility::Inherited) << "a dead seller has no sign: hovered, his tag names him";
    // The seller is alive again and his title still listed, so switching the titles off is the
    // only thing that can bring the tag back here.
    app.world().get_mut<actors::Actor>(entity(0x10))->dead = false;
    app.world().resource_mut<trade::Store>()->show_titles = false;
    app.update();
    EXPECT_EQ(shown(0x10), Visibility::Inherited) << "no sign shows: the tag is back";
}

// A player's tag already shows when the pointer comes onto him: the hover is still told, once.
TEST_F(Tags, AHoverOnAnAlreadyShownTagIsToldOnce) {
    support::LogCapture log;
    player(0x10, "Rosk");
    app.update();
    app.update();
    ASSERT_EQ(shown(0x10), Visibility::Inherited);
    app.world().resource_mut<combat::Hovered>()->actor = entity(0x10);
    app.update();
    app.update();
    EXPECT_EQ(log.count(logged::actors::TAG_HOVERED, "shown", 0x10), 1);
}

TEST_F(Tags, TagCentredOnItsNameRow) {
    player(0x10, "Rosk");
    app.update();
    app.update();
    // The sizes the UI laid out last frame: a guild line wider than the name row.
    engine::ui::ComputedNode root, name_row;
    root.size = {120, 40};
    name_row.size = {60, 14};
    // The sizes are put in by hand so that the expected offset is known. One update then turns
    // them into an offset.
    app.world().insert(tag(0x10), root);
    app.world().insert(row(0x10), name_row);
    app.update();
    // The shift is half the name row, 60 / 2 = 30 to the left. Centring the whole tag would give
    // -60, and a long guild line would then push the name off its actor.
    EXPECT_FLOAT_EQ(app.world().get<hud::WorldText>(tag(0x10)).offset.x, -30.0f);
}

}  // namespace
