// The lever and catapult windows, their closing together with the NPC talk, and the castle
// gates' movement and sound.
#include <fmt/format.h>

#include "engine/log/log.hpp"
#include "npc/npc.hpp"
#include "siege_war/systems.hpp"
#include "tooltip/texts.hpp"

namespace siege_war {

using namespace engine::ecs;
using engine::render::Color;
namespace eui = engine::ui;

namespace {

constexpr std::uint16_t GATE_KIND = 277;
// Stands in for the server's word: a gate with no entry in War::gates counts as open while its
// actor carries this buff.
constexpr std::uint8_t OPEN_BUFF = 13;
constexpr std::size_t OPEN_ACTION = 1;
constexpr Color GREY = Color::linear(130 / 255.0f, 130 / 255.0f, 130 / 255.0f, 1);

// Centres the text between x and x + w. The default z of 7 goes with panels drawn at 6; a label on
// a button passes 8 because the button's picture is at 7.
void line(ui::Paint& p, std::uint32_t text, float x, float y, float w, Color c = ui::WHITE, std::int32_t z = 7) {
    p.text(tooltip::gt(text), {x, y, w}, c, ui::CENTRE, z);
}

// The 108 x 29 button of both windows; a live one answers hover and press.
void wide_button(ui::Paint& p, float x, float y, std::uint32_t label, std::optional<Ctl> ctl) {
    // Without a ctl the picture is still drawn but gets no Button, Clicks or Ctl, so a press on it
    // carries nothing, and the label turns grey.
    if (auto b = p.crop("newui_btn_empty.OZT", {x, y, 108, 29}, ui::Rect{0, 0, 108, 29}, 7); b && ctl)
        p.entity(*b).insert(eui::Button{}).insert(ui::Frames{108, 29}).insert(Ctl{*ctl}).insert(ui::Clicks{});
    line(p, label, x, y + 8, 108, ctl ? ui::WHITE : GREY, 8);
}

// Borrowed pointer, null without a server or a connection; the server resource keeps ownership.
net::Net* line_of(const Server& server) { return server && (*server)->line ? (*server)->line.get() : nullptr; }

}  // namespace

void lever_window(ui::Canvas canvas, std::optional<Res<ui::Panes>> panes, Res<War> war) {
    // Redraws only after a change of the panes or of War. War holds the gate states too, so a gate
    // packet that arrives while the window is open swaps the picture and the label.
    if (!(panes && (*panes).is_changed()) && !war.is_changed()) return;
    ui::Paint p = canvas.paint(LEVER);
    const auto rect = panes ? (*panes)->rect(LEVER) : std::nullopt;
    if (!rect || !war->lever) return;
    const float x = rect->x0;
    // A gate with no entry is shown as closed.
    const auto it = war->gates.find(*war->lever);
    const bool open = it != war->gates.end() && it->second;
    p.frame_on({x, 0, 190, 429}, tooltip::gt(1475));
    line(p, 1476, x, 50, 190);
    line(p, 1477, x, 64, 190);
    p.quad({x + 10, 77, 170, 13}, Color::srgb(0.6f, 0, 0, 0.6f), 6);
    // Starting 10 to the left with a width of 210 keeps the centre at x + 95, the same as the
    // 190-wide lines above.
    line(p, 1478, x - 10, 78, 210, Color::linear(1.0f, 0.8235f, 0.8235f, 1.0f));
    p.quad({x + 14, 120, 162, 159}, Color::srgb(0, 0, 0, 0.5f), 6);
    (void)p.stretch(open ? "doorOP.OZJ" : "doorCL.OZJ", {x + 17.5f, 120, 155, 159}, 7);
    // Live in both states. Toggle names neither the gate nor the direction; those stay in War.
    wide_button(p, x + 41, 320, open ? 1002 : 1479, Ctl{Ctl::Toggle{}});
}

void catapult_window(ui::Canvas canvas, std::optional<Res<ui::Panes>> panes, Res<War> war) {
    if (!(panes && (*panes).is_changed()) && !war.is_changed()) return;
    ui::Paint p = canvas.paint(CATAPULT);
    const auto rect = panes ? (*panes)->rect(CATAPULT) : std::nullopt;
    if (!rect || !war->machine) return;
    const float x = rect->x0;
    const std::uint8_t kind = war->machine->kind;
    p.frame_on({x, 0, 190, 429}, tooltip::gt(kind == 1 ? 1400 : 1401));
    // Texts 1409, 1410 and 1411 at heights 50, 64 and 78.
    for (std::uint32_t i = 0; i < 3; ++i) line(p, 1409 + i, x, 50 + 14 * float(i), 190);
    p.quad({x + 14, 120, 162, 100}, Color::srgb(0, 0, 0, 0.5f), 6);
    for (const Area& a : areas_of(kind)) {
        const float w = a.gate_button ? 46 : 77, h = a.gate_button ? 36 : 47;
        // Row of the button picture: the chosen area shows the third row, the others the first.
        // For a gate button (h = 36) the chosen crop runs from 72 to 108.
        const float r = war->area == a.area ? 2 : 0;
        const char* pic = a.gate_button ? "newui_Btn_gate.OZT" : "newui_Btn_round.OZT";
        if (auto b = p.crop(pic, {x + a.dx, a.y, w, h}, ui::Rect{0, r * h, w, (r + 1) * h}, 7))
            p.entity(*b).insert(eui::Button{}).insert(Ctl{Ctl::Area{a.area}}).insert(ui::Clicks{});
        // Widened by 10 on both sides, so a label broader than its button stays centred on it.
        line(p, a.label, x + a.dx - 10, a.y + h / 2 - 5, w + 20, ui::WHITE, 8);
    }
    // Shoot goes live once a target area is picked; with area 0 the button is grey and carries no
    // Ctl.
    wide_button(p, x + 41, 250, 1499, war->area != 0 ? std::optional(Ctl{Ctl::Shoot{}}) : std::nullopt);
}

// Keeps window and talk in step both ways: the end of the talk closes the window, and closing the
// window ends the talk. was_open holds the state of the previous run, so each side reacts to a
// change and not to a lasting state.
void closing(std::optional<ResMut<windows::Open>> open, Server server, std::optional<ResMut<ui::Panes>> panes,
             ResMut<War> war, Local<bool> was_open) {
    const bool now = panes && (panes->read().is_open(LEVER) || panes->read().is_open(CATAPULT));
    const bool talking = open && open->read().npc.has_value();
    // Tests through read() first, so War is written only when there is something to clear; a
    // change of War makes both windows redraw.
    const auto forget = [&] {
        if (war.read().lever) war->lever.reset();
        if (war.read().machine) war->machine.reset();
    };
    // Needs the window to have been open on the previous run, so one that has just opened survives
    // its first run even if no talk is recorded yet.
    if (now && *was_open && !talking) {
        engine::log::info("siege_war: the talk ended, the window closes");
        (*panes)->close(LEVER);
        (*panes)->close(CATAPULT);
        forget();
        *was_open = false;
        // Leaves with was_open already false. Otherwise the next run would take the branch below
        // and could end a new talk begun in between.
        return;
    }
    if (!now && *was_open) {
        forget();
        if (talking) {
            engine::log::info("siege_war: window closed, the talk ends");
            npc::end_talk(**open, line_of(server));
        }
    }
    *was_open = now;
}

void gates(Res<War> war, std::optional<Res<effects::Buffs>> buffs, GateActors actors, MessageWriter<audio::SfxAt> sfx,
           Local<std::unordered_map<std::uint16_t, bool>> seen) {
    for (auto [actor, t, anim] : actors) {
        const actors::Actor& a = actor.read();
        if (a.kind != GATE_KIND || a.dead) continue;
        const auto known = war->gates.find(a.id);
        // The server's gate record wins; the buff is asked only when there is none.
        const bool open = known != war->gates.end() ? known->second : buffs && (*buffs)->has(a.id, OPEN_BUFF);
        const auto [at, fresh] = seen->try_emplace(a.id, open);
        // A gate seen for the first time goes on even if it is closed, so its pose and animation
        // are set once; after that only a change of state passes.
        if (!fresh && at->second == open) continue;
        at->second = open;
        engine::log::info("siege_war: gate {} {}", a.id, open ? "opens" : "closes");
        const float speed = a.idle.speed;
        const std::size_t standing = a.idle.action;
        if (open) {
            actor->pose = OPEN_ACTION;
            // Opening plays once without looping, while the standing action below loops.
            if (anim) anim->change_action(OPEN_ACTION, speed, false);
        } else {
            actor->pose.reset();
            // If the gate already plays its standing action, only speed and looping are restored
            // and the action is not changed again.
            if (anim && anim.read().action != standing) anim->change_action(standing, speed, true);
            else if (anim) anim->speed = speed, anim->looping = true;
        }
        sfx.write(audio::SfxAt{"Sound/BattleCastle/oCDoorMove.wav", t.translation});
    }
}

}  // namespace siege_war
