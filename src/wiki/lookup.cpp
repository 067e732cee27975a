// The look-up mode's keys, buttons and clicks, the highlight, the hint nodes' birth and end,
// and the developer switch that hides the hero and the HUD.
#include <fmt/format.h>

#include <cmath>

#include "combat/hovered.hpp"
#include "drops/drops.hpp"
#include "engine/base/env.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "ui/ui.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/guild/guild.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/player/player.hpp"
#include "vocab/windows/windows.hpp"
#include "wiki/open.hpp"
#include "wiki/wiki.hpp"

namespace wiki {

using engine::input::KeyCode;
using engine::input::MouseButton;
using namespace engine::ecs;

namespace {

// The same 255, 210, 100 as the gold of the hint for a thing with a page.
const chat::Colour GOLD = chat::Colour::linear(1.0f, 210 / 255.0f, 100 / 255.0f, 1.0f);

// Without a chat log the line is silently dropped.
void say(std::optional<ResMut<chat::ChatLog>>& log, std::string text) {
    if (log) (*log)->push(std::move(text), GOLD);
}

// A missing Typing resource counts as not typing, so the keys work then.
bool typing(const std::optional<Res<hud::Typing>>& t) { return t && ((*t)->chat || (*t)->field); }

// Folds A to Z only; all other bytes must match exactly. "Bob" equals "bOB", while accented
// letters that differ in case stay different.
bool ascii_iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto low = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (low(a[i]) != low(b[i])) return false;
    }
    return true;
}

}  // namespace

// [SECTION] Keys and buttons

void cancel_key(ResMut<engine::input::ButtonInput<KeyCode>> keys, std::optional<Res<hud::Typing>> typing_now,
                ResMut<Lookup> lookup) {
    // The checks go through read(), so a run that changes nothing does not mark the keys or the
    // look-up as changed. Escape pressed while typing is left to the text field.
    if (!keys.read().just_pressed(KeyCode::Escape) || typing(typing_now) || !lookup.read().armed) return;
    lookup->armed = false;
    // Takes the press away, so a system that runs later in the frame does not act on the same
    // Escape.
    keys->clear_just_pressed(KeyCode::Escape);
    engine::log::info("wiki: look-up cancelled");
}

void letters(MessageReader<OpenLetter> asked, std::optional<Res<menu::Menu>> menu, std::optional<ResMut<chat::ChatLog>> log) {
    for (const OpenLetter& l : asked.read()) {
        // Stands in when there is no chat log, so open_letter still gets one; lines written to it
        // are lost at the end of the pass.
        chat::ChatLog none;
        open_letter(l.from, l.date, log ? **log : none, menu ? (*menu)->wiki_tag : std::nullopt);
    }
}

void press(WikiButtons wiki_buttons, LookUpButtons look_buttons, Res<engine::input::ButtonInput<KeyCode>> keys,
           Res<engine::input::ButtonInput<MouseButton>> mouse, std::optional<Res<hud::Typing>> typing_now,
           std::optional<Res<menu::Menu>> menu, ResMut<Lookup> lookup, std::optional<ResMut<ui::CursorOverride>> cursor,
           std::optional<ResMut<chat::ChatLog>> log) {
    for (const engine::ui::Interaction i : wiki_buttons)
        if (i == engine::ui::Interaction::Pressed) {
            // The home page ends an armed look-up. This comes before the N key is read, so N in
            // the same frame arms it again.
            if (lookup.read().armed) lookup->armed = false;
            chat::ChatLog none;
            open(Thing{Thing::Home{}}, "", log ? **log : none, menu ? (*menu)->wiki_tag : std::nullopt);
            // Several buttons pressed in one frame still open one page.
            break;
        }
    // N does nothing while text is being typed or the game menu is open. The on-screen buttons
    // below are not held back by either.
    bool flip = keys->just_pressed(KeyCode::KeyN) && !typing(typing_now) && !(menu && (*menu)->game_open);
    if (!flip)
        for (const engine::ui::Interaction i : look_buttons)
            if (i == engine::ui::Interaction::Pressed) {
                // One flag for the key and all buttons: two of them in the same frame flip the
                // mode once instead of cancelling each other out.
                flip = true;
                break;
            }
    if (flip) {
        lookup->armed = !lookup.read().armed;
        engine::log::info("wiki: look-up {}", lookup.read().armed ? "armed" : "off");
        if (lookup.read().armed)
            say(log, env::present("VORN_PHONE")
                         ? "Tap an item, monster, NPC or player to open its wiki page. Double-tap bare ground to cancel."
                         : "Click an item, monster, NPC or player to open its wiki page. Double-click bare ground to cancel.");
    }
    // Checked after the flip, so a right click in the frame that arms the mode turns it off again.
    // The press is not taken away here; other systems still see it.
    if (lookup.read().armed && mouse->just_pressed(MouseButton::Right)) {
        lookup->armed = false;
        engine::log::info("wiki: look-up cancelled");
    }
    if (!cursor) return;
    // The cursor is brought in line with the mode on every run, which also covers changes made
    // elsewhere, such as by cancel_key or pick. On the way back just the eye is removed, so
    // another system's cursor stays.
    const bool eye = (*cursor).read().file == EYE_CURSOR;
    if (lookup.read().armed && !eye) (*cursor)->file = EYE_CURSOR;
    else if (!lookup.read().armed && eye) (*cursor)->file = std::nullopt;
}

// [SECTION] The click

namespace {

// A click on nothing keeps the look-up armed and is remembered; a second one soon after and close
// by ends it.
void empty_click(PickOut& out, Local<std::optional<Tap>>& memory, glm::vec2 at, float now) {
    // The memory is emptied before the test, so the tap that completes a pair is not kept as the
    // first of another.
    const std::optional<Tap> was = *memory;
    *memory = std::nullopt;
    // Both limits must hold. Taps at (100, 100) and (120, 110), 0.3 s apart, lie about 22 units
    // from each other and cancel; after 0.5 s the second would count as a new first tap.
    if (was && now - was->time <= 0.45f && glm::length(at - was->at) <= 40.0f) {
        out.lookup->armed = false;
        engine::log::info("wiki: look-up cancelled (double tap on empty ground)");
        return;
    }
    *memory = Tap{at, now};
    engine::log::info("wiki: nothing to look up there");
    say(out.log, std::string(i18n::tr("wiki.nothing_to_look_up_there")));
}

}  // namespace

void pick(SceneIn in, PickOut out, std::optional<Res<windows::PointerOverUi>> over, std::optional<Res<combat::Hovered>> hovered,
          std::optional<Res<guild::Guild>> guild, std::optional<Res<hud::Stats>> stats, Res<engine::time::Time<>> time,
          Local<std::optional<Tap>> memory) {
    // Asked through read(), so the frames without a click leave both resources unmarked.
    if (!out.lookup.read().armed || !out.mouse.read().just_pressed(MouseButton::Left)) return;
    const std::optional<Scene> scene = scene_of(in, hovered ? &**hovered : nullptr);
    if (!scene) return;  // outside the window, or on the strip beside the bar
    // Dereferenced without a check: this relies on scene_of having returned nothing for a pointer
    // outside the window, so it must stay below that test.
    const glm::vec2 cursor = *(*in.window)->cursor_position();
    const std::optional<Target> t = target(*scene);
    const bool on_screen = t && std::holds_alternative<Spot::Screen>(t->spot.at);
    // This return has to come before the click is cleared, otherwise a window under the pointer
    // would lose its own click.
    if (over && (*over)->over && !on_screen) return;  // the windows' click
    // From here on the click belongs to the look-up, whatever it hits, and later systems in the
    // frame no longer see it.
    out.mouse->clear_just_pressed(MouseButton::Left);
    if (out.press) (*out.press)->lock = true;
    const float now = time->elapsed_secs();
    if (!t) return empty_click(out, memory, cursor, now);
    if (std::holds_alternative<Spot::Tile>(t->spot.at) && !t->label.empty())
        engine::log::info("wiki: look up picked {} at {},{}", t->label, t->offset.x, t->offset.y);
    // Players are handled before the page test because they get a card instead of a page, whatever
    // has_page says.
    if (t->thing)
        if (const auto* p = std::get_if<Thing::Player>(&t->thing->what)) {
            // The mode ends even if no actor in the scene has this id; then no card is sent.
            out.lookup->armed = false;
            for (const ActorAt& a : scene->actors) {
                if (a.actor->id != p->key) continue;
                // The guild name is left empty without a Guild resource. The last field tells
                // whether this is the player's own name, compared without regard to case; it is
                // false when there are no Stats.
                ShowCard card{a.actor->id, a.actor->name, std::string(class_of(*a.actor)),
                              guild ? (*guild)->guild_name(a.actor->id) : std::nullopt,
                              stats && ascii_iequal(a.actor->name, (*stats)->name)};
                // Logged before the write, since the card is moved away there.
                engine::log::info("wiki: player card of {}", card.name);
                out.cards.write(std::move(card));
                break;
            }
            return;
        }
    if (t->thing && t->has_page) {
        out.lookup->armed = false;
        chat::ChatLog none;
        open(*t->thing, t->label, out.log ? **out.log : none, out.menu ? (*out.menu)->wiki_tag : std::nullopt);
        return;
    }
    // A thing with a name but no page also ends the mode, with a line in the chat, and does not
    // count as a tap on empty ground.
    if (!t->label.empty()) {
        out.lookup->armed = false;
        engine::log::info("wiki: {} has no page", t->label);
        say(out.log, i18n::fill(i18n::tr("wiki.name_has_no_wiki_page"), {{"name", t->label}}));
        return;
    }
    // Reached by a target that has neither a name nor a page to open: bare ground counts the same
    // as no target.
    empty_click(out, memory, cursor, now);
}

// [SECTION] The highlight

void light(SceneIn in, Res<Lookup> lookup, std::optional<Res<windows::PointerOverUi>> over, ResMut<combat::Hovered> hovered,
           ResMut<drops::HoveredDrop> drop) {
    // While the mode is off, or the pointer is over a window, both highlights keep the value other
    // systems gave them.
    if (!lookup->armed || (over && (*over)->over)) return;
    std::optional<Entity> actor;
    std::optional<drops::HoveredDrop::At> at;
    // On the strip beside the bar too: the world shows there, though a click is left to the game.
    if (const auto scene = scene_of(in, nullptr, true))
        if (const auto chosen = world_choice(*scene)) {
            const Choice& c = chosen->second;
            if (c.actor) {
                const ActorAt& a = scene->actors[*c.actor];
                // An actor without a page is not lit, and the drop is not tried in its place: the
                // choice was already the actor.
                if (has_page(*a.actor)) actor = a.entity;
            } else if (c.drop) {
                const drops::Drop& d = *scene->drops[*c.drop].drop;
                at = drops::HoveredDrop::At{d.id, d.tile};
            }
        }
    // Written even when nothing was chosen, so an armed look-up also clears a highlight set
    // earlier in the frame.
    hovered->actor = actor;
    drop->at = at;
}

// [SECTION] The hint nodes

// Both nodes stand over the windows they frame, however the windows stack.
void spawn_hint(Commands commands) {
    // Both nodes start hidden with a dummy rectangle; hover fills in place, colour and text before
    // it shows them. It expects one of each and does nothing for a target otherwise, so this must
    // not run twice without clean_up between.
    engine::ui::Node box = engine::ui::Node::absolute();
    box.border = engine::ui::UiRect::all(engine::ui::Val::px(2));
    // Ignored by picking, since the frame lies right over the element the pointer is on and would
    // otherwise catch the pointer itself.
    commands.spawn(box, hud::Virt{0, 0, 1, 1}, engine::ui::BorderColor::all(engine::render::Color::linear(0, 0, 0, 0)),
                   engine::ui::GlobalZIndex{40}, engine::render::Visibility::Hidden, engine::ui::Pickable::ignore(), HintBox{}, ui::OverWindows{});
    // One layer above the frame, 41 over 40, so the text stays readable where the two overlap.
    commands.spawn(engine::ui::Node::absolute(), hud::Virt{0, 0, 1, 1}, engine::ui::Text{},
                   engine::ui::TextFont{{}, 9.0f, {}}, engine::ui::TextColor{engine::render::Color::linear(1, 1, 1, 1)},
                   engine::ui::TextLayout{engine::ui::Justify::Center, engine::ui::LineBreak::WordBoundary},
                   engine::ui::BackgroundColor{engine::render::Color::linear(0, 0, 0, 0.6667f)},
                   engine::ui::GlobalZIndex{41}, engine::render::Visibility::Hidden, engine::ui::Pickable::ignore(),
                   HintText{}, ui::OverWindows{});
}

void clean_up(Commands commands, ResMut<Lookup> lookup, std::optional<ResMut<ui::CursorOverride>> cursor, HintNodes nodes) {
    // The mode must not outlive its hint nodes, so it is switched off together with them.
    lookup->armed = false;
    // Resets the cursor only if it is the look-up's eye; an override set by something else is left
    // alone.
    if (cursor && (*cursor).read().file == EYE_CURSOR) (*cursor)->file = std::nullopt;
    for (const Entity e : nodes) commands.entity(e).despawn();
}

// [SECTION] Hiding the hero

bool hide_hero_wanted() {
    const std::optional<std::string> v = env::text("VORN_HIDE_HERO");
    // An unset variable compares unequal to both words, so the answer is false.
    return v == "1" || v == "hud";
}

// Hides afresh on each run whatever the queries hold, so nodes that appear later are caught too;
// once limits just the log line.
void hide_hero(Commands commands, HideTargets targets, BareRoots bare, ItemPictures pictures, Local<bool> once) {
    const bool hud_only = env::text("VORN_HIDE_HERO") == "hud";
    for (const Entity e : bare) commands.entity(e).insert(engine::render::Visibility::Hidden);
    for (auto [vis, hero, child, node] : targets) {
        const bool picture = child && pictures.contains(child->parent);
        // Three kinds are hidden: the hero, unless the value is "hud"; interface nodes without a
        // parent, whose children go with them; and children of an item picture. A nested node of
        // any other kind is skipped.
        if (!(hero && !hud_only) && !(node && !child) && !picture) continue;
        if (*vis != engine::render::Visibility::Hidden) *vis = engine::render::Visibility::Hidden;
    }
    if (!*once) {
        *once = true;
        engine::log::info("wiki: {} hidden (VORN_HIDE_HERO)", hud_only ? "HUD" : "hero and HUD");
    }
}

}  // namespace wiki
