// The window following the world: the picture placed by the view around the hero, pins hidden
// at the map area's edges, party members following the actor in view and then the party list,
// pings pulsing and fading, pins' distances in their labels and the legend, and the hover label
// naming the pin or the close button under the pointer.
#include <gtest/gtest.h>

#include "fixture.hpp"

namespace mapview_test {
namespace {

using engine::render::Visibility;
using mapview::PinKind;

// Each test changes one source (the hero's transform, the view, the served marks, the party or the
// pings), runs a frame so that the map's systems carry the change over, and then reads the
// resulting components back. Nothing is checked between a change and its frame, because the pins
// still hold the old values there.
class Follow : public MapApp {
protected:
    mapview::MiniMap& mini() { return w().resource<mapview::MiniMap>(); }
    mapview::View& view() { return w().resource<mapview::View>(); }
    // The pin of `kind` named `name`: its entity.
    Entity pin(PinKind::Kind kind, std::string_view name = {}) {
        // An empty `name` matches any pin of the kind, and the first one in query order is
        // returned. A miss is a non-fatal failure, so the test runs on with a default Entity.
        for (auto& [e, p] : pins())
            if (p.kind.kind == kind && (name.empty() || p.name == name)) return e;
        ADD_FAILURE() << "no such pin";
        return {};
    }
    const hud::Virt& rect(Entity e) { return get<hud::Virt>(e); }
    Visibility vis(Entity e) { return get<Visibility>(e); }
    pings::Marks& marks() {
        // Inserted on first use only, so that later calls keep the marks already set.
        if (!w().has_resource<pings::Marks>()) w().insert_resource(pings::Marks{});
        return w().resource<pings::Marks>();
    }
    // Empty both when there is no label node and when the label is there but has Display::None.
    // The text comes from the node's first child, so that child has to be the text node.
    std::optional<std::string> label() {
        for (auto [node, children] : w().query<const engine::ui::Node, const engine::ecs::Children,
                                               engine::ecs::With<mapview::MapLabel>>()) {
            if (node.display == engine::ui::Display::None) return std::nullopt;
            return get<engine::ui::Text>(children[0]).text;
        }
        return std::nullopt;
    }
    hud::Virt label_rect() {
        for (const hud::Virt& v : w().query<const hud::Virt, engine::ecs::With<mapview::MapLabel>>()) return v;
        return {};
    }
};

// The picture is a square box around the turned map. With the hero on (128, 128), tile (0, 0) lies
// 256 steps to the left of the middle: 256 x STEP = 565.6854, half of the width 1131.3708. That
// corner is the box's left edge at half its height, which is why `top` is the same distance above
// 240.
TEST_F(Follow, ThePictureStandsWhereTheViewPutsIt) {
    hero_at({128, 128});
    open_ready();
    const auto quad = [&] {
        for (const engine::ui::Node& n : w().query<const engine::ui::Node, engine::ecs::With<mapview::MapQuad>>()) return n;
        return engine::ui::Node{};
    };
    EXPECT_NEAR(quad().left.value, 320 - 565.6854f, 1e-3f);
    EXPECT_NEAR(quad().top.value, 240 - 565.6854f, 1e-3f);
    EXPECT_NEAR(quad().width.value, 1131.3708f, 1e-3f);
    EXPECT_EQ(quad().height, quad().width);
    // The pan moves the middle to (330, 235) and zoom 2 doubles each distance from it, so both the
    // offset and the scale are seen in one step.
    view() = {{10, -5}, 2};
    frame();
    EXPECT_NEAR(quad().left.value, 330 - 2 * mapview::STEP * 256, 1e-2f) << "through tile (0, 0)";
    EXPECT_NEAR(quad().top.value, 235 - 1131.3708f, 1e-2f) << "its middle at that point's height";
    EXPECT_NEAR(quad().width.value, 2 * 1131.3708f, 1e-2f);
}

// The guard stands on the hero's own point, so at zoom 1 it is drawn at (320 + pan.x, 240 + pan.y)
// and the pan alone picks the edge. Pan 320 puts it at x 640 and pan 190 at y 430, and both are
// hidden: for pins the far edges are already outside, while the pointer still finds a tile there.
TEST_F(Follow, PinsAtTheAreaEdgesAreHidden) {
    hero_at({128, 128});
    mini().marks = {{"Guard", 128, 128, std::nullopt, 0, false}};
    open_ready();
    const Entity guard = pin(PinKind::Npc);
    const struct {
        glm::vec2 pan;
        Visibility want;
    } cases[] = {
        {{0, 0}, Visibility::Inherited},    {{320, 0}, Visibility::Hidden},    {{319.9f, 0}, Visibility::Inherited},
        {{0, 190}, Visibility::Hidden},     {{0, 189.9f}, Visibility::Inherited}, {{-320.1f, 0}, Visibility::Hidden},
    };
    for (const auto& c : cases) {
        view().pan = c.pan;
        frame();
        EXPECT_EQ(vis(guard), c.want) << c.pan.x << "," << c.pan.y;
    }
    view().pan = {};
    frame();
    // The guard's picture is 15 x 15, so half of it, 7.5, lies on each side of the point. The
    // hero's 12 x 12 picture is centred only across and has its bottom edge on the point.
    EXPECT_EQ(rect(guard), (hud::Virt{320 - 7.5f, 240 - 7.5f, 320 + 7.5f, 240 + 7.5f})) << "marks are centred";
    const hud::Virt hero = rect(pin(PinKind::Hero));
    EXPECT_EQ(hero, (hud::Virt{314, 228, 326, 240})) << "the hero stands on its point";
}

// A list entry holds whole tiles, so its pin goes to the tile's middle: (100, 90) becomes (100.5,
// 90.5). An actor in view with the member's name wins over the list, but only one without a
// `kind`.
TEST_F(Follow, MembersFollowTheActorInViewThenTheList) {
    w().insert_resource(party::Party{{member("Ayla", 0, 128, 128), member("Rosk", 0, 100, 90)}});
    open_ready();
    const Entity rosk = pin(PinKind::Member, "Rosk");
    EXPECT_EQ(get<mapview::Pin>(rosk).pos, glm::vec2(100.5f, 90.5f)) << "out of view: where the list says";
    actor(0x40, "Rosk", 126, 127, std::nullopt);
    actor(0x41, "Rosk", 10, 10, 7);  // a monster of that name is not the player
    frame();
    EXPECT_EQ(get<mapview::Pin>(rosk).pos, glm::vec2(126.5f, 127.5f));
    for (auto [e, a] : w().query<Entity, const actors::Actor>())
        if (!a.kind) (void)w().despawn(e);
    frame();
    EXPECT_EQ(get<mapview::Pin>(rosk).pos, glm::vec2(100.5f, 90.5f)) << "left view: back to the list";
    // The hero's place comes from its transform, which already has fractions, so adding 0.5 as for
    // listed tiles would put the pin off.
    hero_at({140.25f, 17.5f});
    frame();
    EXPECT_EQ(get<mapview::Pin>(pin(PinKind::Hero)).pos, glm::vec2(140.25f, 17.5f)) << "no half-tile offset";
}

// In the samples below 1 s size and alpha move together: size is 13.8 + 18.2e and alpha 1 - 0.4e,
// with e = 0.5 at 0.5 s and 0.7 at 0.9 s. From 1 s on the size stays 32 and alpha is (4 - age) /
// 3, so 2.5 s gives 0.5; past 4 s it stays at 0 and does not go negative.
TEST(PingLook, PulsesThenFades) {
    const struct {
        float age, size, alpha;
    } cases[] = {
        {0, 13.8f, 1}, {0.5f, 22.9f, 0.8f}, {0.9f, 26.54f, 0.72f}, {1, 32, 1}, {2.5f, 32, 0.5f}, {4, 32, 0}, {9, 32, 0},
    };
    for (const auto& c : cases) {
        const auto [size, alpha] = mapview::ping_look(c.age);
        EXPECT_NEAR(size, c.size, 1e-3f) << c.age;
        EXPECT_NEAR(alpha, c.alpha, 1e-3f) << c.age;
    }
}

TEST_F(Follow, APingIsDrawnAtItsAgesSize) {
    hero_at({128.5f, 128.5f});
    open_ready();
    // The next frame moves the clock on by 0.1 s before the ping is drawn. Adding that step here
    // makes its age exactly 0.5 s at the check.
    marks().marks = {{"Ayla", 128, 128, now() + 0.1f - 0.5f, 0, false}};
    frame();
    const Entity ping = pin(PinKind::Shared);
    EXPECT_NEAR(rect(ping).width(), 22.9f, 0.05f);
    EXPECT_NEAR(get<engine::ui::BorderColor>(ping).top.a, 0.8f, 0.01f);
    EXPECT_EQ(get<engine::ui::BorderColor>(ping).left, get<engine::ui::BorderColor>(ping).top);
    EXPECT_NEAR(rect(ping).left + rect(ping).width() / 2, 320, 1e-3f) << "centred on its tile";
    // Age 0.5 + 2.0 = 2.5 s, halfway through the fade; the 1.6 s further down bring it to 4.1 s.
    step(std::chrono::milliseconds(2000));
    EXPECT_NEAR(rect(ping).width(), 32, 1e-3f);
    EXPECT_NEAR(get<engine::ui::BorderColor>(ping).top.a, 0.5f, 0.01f);
    step(std::chrono::milliseconds(1600));
    EXPECT_EQ(count<mapview::Pin>(), 1u) << "past 4 s the ping is gone, the hero stays";
}

TEST_F(Follow, PinsShowTheirDistance) {
    // Chosen for an exact half: the pin on tile (140, 128) has its middle at (140.5, 128.5), 12.5
    // tiles from here. Rounding halves to even would show 12.
    hero_at({128, 128.5f});
    w().insert_resource(party::Party{{member("Ayla", 0, 128, 128), member("Rosk", 0, 100, 90)}});
    marks().marks = {{"Rosk", 140, 128, now(), 0, true}};
    open_ready();
    EXPECT_TRUE(shows_text("Rosk 13m")) << "12.5 tiles, halves away from zero";
    EXPECT_TRUE(shows_text("pin 13m")) << "the sender's slot in the legend";
    EXPECT_EQ(get<mapview::Pin>(pin(PinKind::Shared)).name, "Rosk 13m");
    marks().marks.clear();  // the pin expired
    frame();
    EXPECT_FALSE(shows_text("Rosk 13m"));
    EXPECT_FALSE(shows_text("pin 13m"));
}

TEST_F(Follow, TheLabelNamesThePinUnderThePointer) {
    hero_at({128.5f, 128.5f});
    mini().marks = {{"Smith", 128.5f, 128.5f, std::nullopt, 0, false}, {"Baker", 128.6f, 128.5f, std::nullopt, 0, false}};
    w().insert_resource(party::Party{{member("Ayla", 0, 128, 128), member("Rosk", 0, 100, 90)}});
    marks().marks = {{"Rosk", 140, 100, now(), 0, true}, {"Ayla", 100, 140, now(), 0, false}};
    open_ready();
    // Smith's picture covers x 312.5 to 327.5 and y 232.5 to 247.5, Baker's lies about 0.2 units
    // further right and down, and the hero's covers 314 to 326 by 228 to 240. The pointer is
    // inside all three.
    pointer_at({320.1f, 236});  // on both pictures and the hero's
    frame();
    std::string last;
    Entity met;
    // The expected name is taken from the same query order instead of being written out, so the
    // test does not depend on which pin was spawned last.
    for (auto& [e, p] : pins())
        if (p.kind.kind == PinKind::Npc || p.kind.kind == PinKind::Hero) last = p.name, met = e;
    EXPECT_EQ(label(), last) << "the last match in query order";
    EXPECT_EQ(label_rect().bottom, rect(met).top - 2);

    const glm::vec2 at_pin = mapview::screen_point({}, {128.5f, 128.5f}, {140.5f, 100.5f});
    pointer_at(at_pin);
    frame();
    EXPECT_FALSE(label()) << "a pin carries its own text";
    const glm::vec2 at_ping = mapview::screen_point({}, {128.5f, 128.5f}, {100.5f, 140.5f});
    pointer_at(at_ping);
    frame();
    EXPECT_EQ(label(), "Ayla") << "a ping is named by its sender";
    const hud::Virt r = label_rect();
    // Four letters of 5 units each plus 6 units around them. "Close" in the next test gives 5 x 5
    // + 6 = 31 by the same sum.
    EXPECT_EQ(r.width(), 5 * 4 + 6);
    EXPECT_NEAR((r.left + r.right) / 2, at_ping.x, 1e-3f);
}

TEST_F(Follow, TheCloseButtonLightsAndNamesItself) {
    mini().marks = {{"Smith", 0, 0, std::nullopt, 0, false}};
    open_ready();
    const auto art_rect = [&] {
        // Dividing by `per_pixel` turns the image's rows back into those of the stored picture,
        // where the frames are rows 0 to 87 and 87 to 174.
        for (auto [image, art] : w().query<const engine::ui::ImageNode, const mapview::MapCloseArt>())
            return std::pair{image.rect->min.y / art.per_pixel, image.rect->max.y / art.per_pixel};
        return std::pair{-1.0f, -1.0f};
    };
    EXPECT_EQ(art_rect(), (std::pair{0.0f, 87.0f})) << "the first frame";
    // A pin under the close button too.
    view().pan = glm::vec2(628, 15) - mapview::screen_point({}, HERO, {0, 0});
    // Smith's pin on tile (0, 0) has been panned to this very point, so the label check below also
    // proves that the button goes before a pin.
    pointer_at({628, 15});
    frame(3);
    EXPECT_EQ(art_rect(), (std::pair{87.0f, 174.0f})) << "the second frame while hovered";
    EXPECT_EQ(label(), "Close");
    EXPECT_EQ(label_rect(), (hud::Virt{609, 30, 640, 42})) << "just below the button, kept on the screen";
    pointer_at({300, 300});
    frame(2);
    EXPECT_EQ(art_rect(), (std::pair{0.0f, 87.0f}));
}

}  // namespace
}  // namespace mapview_test
