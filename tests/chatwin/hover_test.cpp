// The chat window's hover tips and button faces over a bare app of hand-made nodes: a tip
// shows while any hit of an equal act is hovered or pressed (never on the phone), a face
// lights while its hit is pressed, or hovered with a finger down; unchanged nodes are not
// written again.
#include <gtest/gtest.h>

#include "chatwin/hover.hpp"
#include "engine/app/app.hpp"

namespace {

using chatwin::Act;
using engine::ecs::Entity;
using engine::render::Visibility;
using engine::ui::Interaction;

// Running totals that are never set back, so a test compares them with a value it read earlier.
struct Writes {
    int tips = 0, faces = 0;
};

class Hover : public ::testing::Test {
protected:
    void SetUp() override {
        app.init_resource<Writes>();
        app.insert_resource(hud::Display{});
        // The order matters: count_writes comes last, so it sees what tips and faces wrote in the
        // same update. Run earlier, it would count those writes one update late.
        app.add_systems(engine::app::Update, engine::ecs::chain(chatwin::tips, chatwin::faces, count_writes));
    }
    // Counts nodes whose component is marked changed, not nodes whose value differs. A system that
    // wrote an equal value would still raise the total, and that is what the tests guard against.
    // The With filters keep other nodes out of the count.
    static void count_writes(engine::ecs::Query<Entity, engine::ecs::Changed<Visibility>, engine::ecs::With<chatwin::TipFor>> tips,
                             engine::ecs::Query<Entity, engine::ecs::Changed<engine::ui::BackgroundColor>,
                                                engine::ecs::With<chatwin::Face>> faces,
                             engine::ecs::ResMut<Writes> writes) {
        writes->tips += static_cast<int>(tips.count());
        writes->faces += static_cast<int>(faces.count());
    }
    engine::ecs::World& w() { return app.world(); }
    Entity hit(Act act, Interaction state = Interaction::None) { return w().spawn(state, chatwin::Hit{std::move(act)}); }
    void set(Entity e, Interaction state) { *w().get_mut<Interaction>(e) = state; }
    // Starts Hidden, so a tip that shows has been turned on by the tips system.
    Entity tip(Act act) { return w().spawn(chatwin::TipFor{std::move(act)}, Visibility::Hidden); }
    bool shown(Entity e) { return w().get<Visibility>(e) != Visibility::Hidden; }
    // The starting colour may differ from REST, which lets a test check that the system corrects a
    // face nobody touches.
    Entity face(Act act, engine::render::Color now) {
        return w().spawn(chatwin::Face{std::move(act), REST, LIT}, engine::ui::BackgroundColor{now});
    }
    engine::render::Color colour(Entity e) { return w().get<engine::ui::BackgroundColor>(e).color; }
    Writes& writes() { return *w().resource_mut<Writes>(); }
    // Both phases carry the same values apart from the phase, so the Ended event lifts the very
    // touch that Started put down. The Touches resource must exist first; the test that calls this
    // adds it.
    void finger(bool down) {
        auto& t = *w().resource_mut<engine::input::Touches>();
        t.apply(engine::input::TouchInput{down ? engine::input::TouchPhase::Started : engine::input::TouchPhase::Ended,
                                          {600, 400}, 7, Entity{}});
    }

    static constexpr engine::render::Color REST = engine::render::Color::linear(0.1f, 0.1f, 0.1f, 1);
    static constexpr engine::render::Color LIT = engine::render::Color::linear(0.3f, 0.2f, 0.1f, 1);
    engine::app::App app;
};

TEST_F(Hover, ATipShowsWhileAnyHitOfItsActIsHoveredOrPressed) {
    const Entity a = hit(Act::Opacity{}), b = hit(Act::Opacity{}), s = hit(Act::Settings{});
    const Entity opacity = tip(Act::Opacity{}), settings = tip(Act::Settings{});
    const Entity named = tip(Act::SpeakerMenu{"Tarn", 10, 20});
    hit(Act::SpeakerMenu{"Tarn", 10, 21}, Interaction::Hovered);  // another place: another act
    app.update();
    EXPECT_FALSE(shown(opacity));
    EXPECT_FALSE(shown(named)) << "payloads are compared exactly";
    set(a, Interaction::Hovered);
    app.update();
    EXPECT_TRUE(shown(opacity));
    EXPECT_FALSE(shown(settings));
    // Pressed over the other node of the same act: still shown, and not written again.
    const int before = writes().tips;
    set(a, Interaction::None);
    set(b, Interaction::Pressed);
    // The first update takes the handover from one hit to the other, the second has no new input
    // at all. Neither may write the tip.
    app.update();
    app.update();
    EXPECT_TRUE(shown(opacity));
    EXPECT_EQ(writes().tips, before) << "an unchanged tip is left alone";
    set(b, Interaction::None);
    set(s, Interaction::Hovered);
    app.update();
    EXPECT_FALSE(shown(opacity));
    EXPECT_TRUE(shown(settings));
    // On the phone no tip ever shows.
    w().resource_mut<hud::Display>()->touch_build = true;
    // The settings hit is still hovered here, so only touch_build can have hidden its tip.
    app.update();
    EXPECT_FALSE(shown(settings));
}

TEST_F(Hover, AFaceLightsWhilePressedOrHoveredWithAFingerDown) {
    // Needed by finger(). The tip test above runs the same systems without this resource, so they
    // must cope with its absence.
    w().init_resource<engine::input::Touches>();
    const Entity tray = hit(Act::Tray{}), also = hit(Act::Tray{});
    const Entity f = face(Act::Tray{}, REST), other = face(Act::Send{}, REST);
    // Starts lit with no hit to light it, so the first update has to write REST.
    const Entity lonely = face(Act::PostSaved{7}, LIT);  // no hit carries its act
    app.update();
    EXPECT_EQ(colour(lonely), REST) << "put at rest";
    // Read after the first update, so the spawned colours and the correction of the lonely face
    // stay out of the later count.
    const int settled = writes().faces;
    set(tray, Interaction::Hovered);
    app.update();
    EXPECT_EQ(colour(f), REST) << "a mouse hovering lights nothing";
    set(tray, Interaction::Pressed);
    app.update();
    EXPECT_EQ(colour(f), LIT);
    EXPECT_EQ(colour(other), REST);
    set(tray, Interaction::None);
    app.update();
    EXPECT_EQ(colour(f), REST) << "released: at rest in the next frame";
    set(also, Interaction::Pressed);
    app.update();
    EXPECT_EQ(colour(f), LIT) << "either hit of the act lights it";
    set(also, Interaction::Hovered);
    // The hit goes from pressed to hovered in the same frame as the finger comes down, so the face
    // stays lit without a write.
    finger(true);
    app.update();
    EXPECT_EQ(colour(f), LIT) << "hovered with a finger on the screen";
    // The hit stays hovered; the lifted finger alone puts the face out.
    finger(false);
    app.update();
    EXPECT_EQ(colour(f), REST);
    // The four are: lit by the first hit, at rest on its release, lit by the second hit, at rest
    // when the finger lifts.
    EXPECT_EQ(writes().faces - settled, 4) << "one write per change, the lonely face never again";
}

}  // namespace
