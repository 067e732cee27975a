// The duel's systems: the frames, the opponent the hero may attack, the score window and the
// result box.
#include "duel/systems.hpp"

#include <cmath>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "tooltip/texts.hpp"
#include "ui/asks.hpp"
#include "vocab/world/bridge.hpp"

namespace duel {

using namespace engine::ecs;

namespace {

constexpr chat::Colour BLUE = chat::NOTICE_BLUE;
constexpr engine::render::Color MINE = engine::render::Color::linear(0, 150 / 255.0f, 1, 1);
constexpr engine::render::Color THEIRS = engine::render::Color::linear(1, 25 / 255.0f, 25 / 255.0f, 1);
constexpr engine::render::Color YELLOW = engine::render::Color::linear(1, 1, 0, 1);

// The height the score window's rule counts: in the upright layout the game strip's.
float counted_height(const engine::window::Window& w, const hud::Display& d) {
    // Upright, the strip's height is a share of the width, capped at the window's: 400 wide
    // without `upright_tablet` counts as 225.
    if (!d.upright) return w.height();
    return std::min(w.height(), std::round(w.width() * (d.upright_tablet ? 0.75f : 0.5625f)));
}

}  // namespace

// Runs each event through `parse` and `apply`, then carries out what `apply` asked for: chat line,
// result pane, sound. It comes first in the chain, so the later systems see this pass's fight.
void packets(MessageReader<online::NetEvent> events, ResMut<Fight> fight, std::optional<ResMut<chat::ChatLog>> log,
             ResMut<ui::Panes> panes, MessageWriter<audio::Sfx> sfx, std::optional<Res<hud::Stats>> stats,
             Res<engine::time::Time<>> time) {
    const float now = time->elapsed_secs();
    const std::string hero = stats ? (*stats)->name : std::string{};
    for (const online::NetEvent& e : events.read()) {
        // A map move takes the score window away early, but only once the duel has finished;
        // during a running duel it changes nothing here.
        if (const auto c = world::carried(e.event); c && std::holds_alternative<net::Event::Moved>(e.event)) {
            if (fight.read().finished && fight.read().scoring) {
                engine::log::info("duel: moved to map {} after the result, score window gone", c->map);
                fight->scoring = fight->finished = false;
            }
            continue;
        }
        const auto* raw = std::get_if<net::Event::Raw>(&e.event);
        if (!raw) continue;
        const std::optional<Heard> heard = parse(raw->frame);
        if (!heard) {
            // `parse` gives none both for foreign frames and for short ones. Testing the header
            // again here limits the warning to duel frames that were cut short.
            const auto& f = raw->frame;
            const bool ours = f.size() >= 4 && f[0] == 0xC1 && f[2] == 0xAA &&
                              (f[3] == 0x01 || f[3] == 0x03 || f[3] == 0x04 || f[3] == 0x07 || f[3] == 0x0C);
            if (ours) engine::log::warn("duel: frame AA {:02X} of {} bytes is too short, dropped", f[3], f.size());
            continue;
        }
        // The frame is applied to a copy, and the resource is written only if something differs,
        // so a repeated score does not count as a change. The requests in `a` are carried out
        // either way.
        Fight next = fight.read();
        const Applied a = apply(next, *heard, hero, now);
        if (next != fight.read()) *fight = std::move(next);
        if (a.back_line && log)
            (*log)->push(i18n::fill(i18n::tr("duel.back"), {{"s", "10"}}), BLUE);
        if (a.open_result) panes->open(RESULT, ui::Box{205, 70, 230, 222});
        if (a.sound) sfx.write(audio::Sfx{std::string(*a.sound)});
    }
    // Stands outside the loop because the time must run out even when no event arrives. A duel
    // finished at second 100 loses its window on the first pass after 115; clearing both flags
    // makes this happen once.
    if (fight.read().finished && fight.read().scoring && now - fight.read().finished_at > SCORE_KEPT) {
        engine::log::warn("duel: score window gone after the result");
        fight->scoring = fight->finished = false;
    }
}

// Finds the opponent by name among the actors without a `kind` and hands the id to PkStates. When
// the duel is not running, `partner` stays empty and the checks below clear the old target.
void opponent(Res<Fight> fight, Query<const actors::Actor> actors, ResMut<combat::PkStates> pk) {
    std::optional<std::uint16_t> partner;
    if (fight->running) {
        for (const actors::Actor& a : actors)
            if (!a.kind && a.name == fight->them) {
                partner = a.id;
                break;
            }
        // With no actor of that name present, the key from the server's frames stands in for the
        // id.
        if (!partner && fight->known) partner = fight->key;
    }
    // Comparing first avoids writing PkStates on every pass and logs each change of target once.
    if (partner != pk.read().duel_id) {
        engine::log::info("duel: opponent target {} ({})", partner ? std::to_string(*partner) : "none", text::debug(fight->them));
        pk->duel_id = partner;
    }
    // The name is set only along with an id, so both are filled or both are empty.
    const std::optional<std::string> name = partner ? std::optional(fight->them) : std::nullopt;
    if (name != pk.read().duel_name) pk->duel_name = name;
}

void ok_button(Query<const engine::ui::Interaction, const OkButton, Changed<engine::ui::Interaction>> buttons,
               ResMut<ui::Panes> panes, ResMut<Fight> fight) {
    for (auto [i, _] : buttons)
        if (i == engine::ui::Interaction::Pressed) panes->close(RESULT);
    // Covers every way the pane can close, not just the button. It relies on `packets` opening the
    // pane in the same pass that sets the result; a result without an open pane is dropped here.
    if (fight.read().result && !panes.read().is_open(RESULT)) {
        engine::log::info("duel: result box closed");
        fight->result.reset();
    }
}

// Gathers all that the window shows into one key and repaints only when that key differs from the
// last one painted.
void score_window(ui::Canvas canvas, Res<Fight> fight, std::optional<Res<hud::Display>> display,
                  Query<const engine::window::Window, With<engine::window::PrimaryWindow>> window,
                  Local<std::optional<ScoreKey>> shown) {
    ScoreKey key;
    if (fight->scoring) {
        bool touch = false;
        // These defaults hold when there is no Display or primary window, and give a top edge of
        // 359.
        float height = 480;
        if (display)
            for (const auto& w : window) {
                touch = (*display)->touch;
                height = counted_height(w, **display);
            }
        key = {fight->me, fight->them, fight->my_score, fight->their_score, score_top(touch, height), true};
    }
    // `shown` starts empty, which equals no key, so the first pass goes on to paint even with no
    // duel.
    if (*shown == key) return;
    *shown = key;
    ui::Paint p = canvas.paint(SCORE);
    if (!key.on) return;
    const float y = key.top;
    p.stretch("newui_Figure_ground.OZT", {509, y, 131, 70}, 1);
    // Both rows hang from the top edge: at 359 the hero's text sits at 386 and the opponent's at
    // 409.
    p.bold(std::to_string(key.mine), {540, y + 27, 22}, MINE, ui::LEFT, 2);
    p.bold(key.me, {564, y + 27, 74}, MINE, ui::LEFT, 2);
    p.bold(std::to_string(key.theirs), {540, y + 50, 22}, THEIRS, ui::LEFT, 2);
    p.bold(key.them, {564, y + 50, 74}, THEIRS, ui::LEFT, 2);
}

// The outer optional tells whether anything was painted yet, the inner one whether there is a
// result. A single optional would confuse the first pass with an empty result.
void result_box(ui::Canvas canvas, Res<Fight> fight,
                Local<std::optional<std::optional<std::pair<std::string, std::string>>>> shown) {
    if (shown->has_value() && **shown == fight->result) return;
    *shown = fight->result;
    ui::Paint p = canvas.paint(RESULT);
    if (!fight->result) return;
    ui::duel_box(p);
    p.bold(tooltip::gt(2694), {205, 170, 230}, YELLOW, ui::CENTRE, 3);
    p.text(tooltip::fmt(2695, fight->result->first), {205, 190, 230}, ui::WHITE, ui::CENTRE, 3);
    p.text(tooltip::fmt(2696, fight->result->second), {205, 205, 230}, ui::WHITE, ui::CENTRE, 3);
    // The OkButton mark is what the query in `ok_button` looks for; without it a press would not
    // close the box.
    if (auto ok = p.picture_button("newui_button_ok.OZT", {293, 242, 54, 30}, 4))
        p.entity(*ok).insert(OkButton{}).insert(ui::Clicks{});
}

// `opponent` runs only while playing, so it could not clear the partner after leaving; it has to
// be done here.
void reset(ResMut<Fight> fight, std::optional<ResMut<combat::PkStates>> pk) {
    *fight = Fight{};
    if (pk) {
        (*pk)->duel_id.reset();
        (*pk)->duel_name.reset();
    }
}

}  // namespace duel
