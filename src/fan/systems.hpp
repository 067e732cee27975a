// The fan's systems in the order the plug-in chains them.
#pragma once

#include "engine/asset/assets.hpp"
#include "fan/fan.hpp"
#include "vocab/hud/corner.hpp"

namespace fan {

using PrimaryWindow = engine::ecs::Single<engine::ecs::Entity, const engine::window::Window,
                                          engine::ecs::With<engine::window::PrimaryWindow>>;
using MouseButtons = engine::input::ButtonInput<engine::input::MouseButton>;
using Keys = engine::input::ButtonInput<engine::input::KeyCode>;
// Wraps shared access to a resource in an optional, so a system taking it must test for a value
// before reading. Dereferencing an empty one is undefined behaviour.
template <class T>
using Maybe = std::optional<engine::ecs::Res<T>>;
// The writing counterpart of Maybe. The same test applies before any change is made through it.
template <class T>
using MaybeMut = std::optional<engine::ecs::ResMut<T>>;

// The phone keys' rectangles (Chat, fan key) in logical pixels.
struct PhoneKeys {
    Maybe<hud::Display> display;
    Maybe<windows::Open> open;
    Maybe<ui::Panes> panes;
    Maybe<hud::CornerBottom> corner;
    // The braces fill the members in declaration order, so the parameters, the members and the
    // returned list must keep one common order. A new member has to be added in all three places.
    static PhoneKeys from_params(Maybe<hud::Display> display, Maybe<windows::Open> open, Maybe<ui::Panes> panes,
                                 Maybe<hud::CornerBottom> corner) {
        return {display, open, panes, corner};
    }
    // Returns a reference although `display` may be empty, so whatever it refers to has to outlive
    // the call in both cases.
    const hud::Display& shown() const;
    // The window is passed in rather than kept. control, build and place each receive a
    // PrimaryWindow beside their PhoneKeys, so they can all ask for the same pair.
    std::pair<ui::Rect, ui::Rect> rects(const engine::window::Window& window) const;
};

// Can write both message types: a Press is what ControlIn reads and a Do is what apply reads, so
// this system can feed the chain at either point.
void dev(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::ResMut<Fan> fan,
         engine::ecs::MessageWriter<Press> press, engine::ecs::MessageWriter<Do> out);

using KeyPresses = engine::ecs::Query<const engine::ui::Interaction, const FanKey, engine::ecs::Changed<engine::ui::Interaction>>;
using RowPresses = engine::ecs::Query<const engine::ui::Interaction, const MenuRow, engine::ecs::Changed<engine::ui::Interaction>>;
using AllPressed = engine::ecs::Query<const engine::ui::Interaction, engine::ecs::Or<engine::ecs::With<FanKey>, engine::ecs::With<MenuRow>>>;
// The buttons are shared access here, while ApplyOut holds the same MouseButtons as ResMut:
// control can only read them, and apply can change them.
struct ControlIn {
    engine::ecs::MessageReader<Held> held;
    engine::ecs::MessageReader<Press> press;
    engine::ecs::MessageReader<Lifted> lifted;
    engine::ecs::Res<MouseButtons> mouse;
    engine::ecs::Res<Keys> keys;
    Maybe<hud::Typing> typing;
    static ControlIn from_params(engine::ecs::MessageReader<Held> held, engine::ecs::MessageReader<Press> press,
                                 engine::ecs::MessageReader<Lifted> lifted, engine::ecs::Res<MouseButtons> mouse,
                                 engine::ecs::Res<Keys> keys, Maybe<hud::Typing> typing) {
        return {held, press, lifted, mouse, keys, typing};
    }
};
// Shared by control and track. Either resource may be absent independently of the other, so each
// needs its own test.
struct Armables {
    MaybeMut<wiki::Lookup> lookup;
    MaybeMut<cmdwin::Armed> armed;
    static Armables from_params(MaybeMut<wiki::Lookup> lookup, MaybeMut<cmdwin::Armed> armed) { return {lookup, armed}; }
};
// Turns input into Do messages, which apply reads. `key_presses` and `row_presses` carry a Changed
// filter and so yield an entity only when its Interaction changed, while `all` has no such filter
// and also covers a key or row that is simply still held.
void control(ControlIn in, PrimaryWindow window, PhoneKeys keys, Armables arms, KeyPresses key_presses,
             RowPresses row_presses, AllPressed all, engine::ecs::ResMut<Fan> fan, engine::ecs::MessageWriter<Do> out);

// What apply can affect outside the Fan. The writers are plain members, but `lookup` and `log` are
// optional and need a test before use.
struct ApplyOut {
    engine::ecs::MessageWriter<engine::input::KeyboardInput> keys;
    engine::ecs::MessageWriter<chat::SayTo> say;
    engine::ecs::MessageWriter<social::Social> social;
    engine::ecs::MessageWriter<cmdwin::Arm> arm;
    MaybeMut<wiki::Lookup> lookup;
    MaybeMut<chat::ChatLog> log;
    engine::ecs::ResMut<MouseButtons> mouse;
    static ApplyOut from_params(engine::ecs::MessageWriter<engine::input::KeyboardInput> keys,
                                engine::ecs::MessageWriter<chat::SayTo> say,
                                engine::ecs::MessageWriter<social::Social> social,
                                engine::ecs::MessageWriter<cmdwin::Arm> arm, MaybeMut<wiki::Lookup> lookup,
                                MaybeMut<chat::ChatLog> log, engine::ecs::ResMut<MouseButtons> mouse) {
        return {keys, say, social, arm, lookup, log, mouse};
    }
};
// `held` is a Local, so its key codes last from one run to the next and belong to this system
// alone.
void apply(engine::ecs::MessageReader<Do> chosen, PrimaryWindow window, ApplyOut out, engine::ecs::ResMut<Fan> fan,
           engine::ecs::Local<std::vector<engine::input::KeyCode>> held);
// `slow` is optional, so "no value yet" stays distinct from a stored 0.
void tick(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::ResMut<Fan> fan,
          engine::ecs::Local<std::optional<float>> slow);
void make_icons(engine::ecs::Commands commands, Maybe<touch_hud::Icons> icons,
                engine::ecs::ResMut<engine::asset::Assets<engine::render::Image>> images);
// Sees the Fan read-only, so any change to the Fan's state has to come from another system.
// `built` starts as two false values and persists between runs.
void build(engine::ecs::Commands commands, engine::ecs::Res<Fan> fan, Maybe<touch_hud::Icons> icons, PrimaryWindow window,
           PhoneKeys keys, engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<FanPart>> parts,
           engine::ecs::Local<std::pair<bool, bool>> built);
using KeyNodes = engine::ecs::Query<const FanKey, engine::ecs::Mut<engine::ui::Node>>;
using LabelNodes = engine::ecs::Query<const FanLabel, engine::ecs::Mut<engine::ui::Node>>;
using RowNodes = engine::ecs::Query<const MenuRow, engine::ecs::Mut<engine::ui::Node>>;
// The three queries all write Node and tell their entities apart by the component each one reads.
void place(PrimaryWindow window, PhoneKeys keys, engine::ecs::ResMut<Fan> fan, KeyNodes key_nodes,
           LabelNodes label_nodes, RowNodes row_nodes);
using KeyLooks = engine::ecs::Query<const FanKey, const engine::ui::Interaction, engine::ecs::Mut<engine::ui::UiTransform>,
                                    engine::ecs::Mut<engine::render::Visibility>>;
using LabelLooks = engine::ecs::Query<const FanLabel, engine::ecs::Mut<engine::ui::UiTransform>,
                                      engine::ecs::Mut<engine::render::Visibility>, engine::ecs::Mut<engine::ui::BackgroundColor>,
                                      engine::ecs::Mut<engine::ui::TextColor>, engine::ecs::Mut<engine::ui::TextShadow>>;
// Writes transforms, visibility and colours but has no access to Node, so layout stays with place.
void animate(engine::ecs::Res<Fan> fan, KeyLooks keys, LabelLooks labels);
void track(Armables arms, engine::ecs::ResMut<Fan> fan, engine::ecs::ResMut<Face> face);
void reset(engine::ecs::ResMut<Fan> fan, engine::ecs::ResMut<Face> face);

}  // namespace fan
