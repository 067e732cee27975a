// daredor::packets: the server's C1 D1 frames into daredor::Daredor and daredor::DaredorState,
// the entry dialog's pane, the answer boxes and the Zodo effects; a map switch first clears the
// dialog, the result picture and the machine's turn.
#include <fmt/format.h>

#include "daredor/systems.hpp"
#include "engine/base/bytes.hpp"
#include "engine/log/log.hpp"
#include "tooltip/texts.hpp"

namespace daredor {

using namespace engine::ecs;
namespace log = engine::log;

namespace {

constexpr float RESULT_SECS = 8.6f;

struct Run {
    Daredor& ev;
    DaredorState& shared;
    MessageWriter<ZodoFx>& fx;
    ResMut<ui::Panes>& panes;
    ResMut<ui::Asks>& asks;
    net::Net* line;
    float now;
    std::uint16_t map;
    Machines& machines;
};

// Callers checked the frame's length.
std::uint32_t le32(std::span<const std::uint8_t> f, std::size_t at) { return bytes::le<std::uint32_t>(f, at).value_or(0); }

void after_switch(Run& r) {
    r.ev.tower_applied = false;
    r.ev.result = RESULT_NONE;
    r.ev.result_at = 0;
    r.ev.info.reset();
    r.ev.turn = TURN_IDLE;
    if (r.map != BOSS_MAP) r.ev.tower_open = false, r.ev.info_box = false;
    r.panes->close(DIALOG);
}

void state_info(Run& r, std::span<const std::uint8_t> f) {
    const Info i{f[4], f[5], f[6] == 1, f[7], le32(f, 8)};
    if (r.asks.read().busy() || r.ev.turn != TURN_IDLE) {
        log::info("daredor: state info {} ignored (a box is up or the machine turns)", debug(i));
        return;
    }
    const bool open = r.panes.read().is_open(DIALOG);
    const bool same = r.ev.info && r.ev.info->state == i.state && r.ev.info->detail == i.detail && r.ev.info->enter == i.enter &&
                      r.ev.info->users == i.users;
    if (!(same && open))
        log::info("daredor: state info state {} detail {} enter {} users {} remain {} s", i.state, i.detail, i.enter, i.users,
                  i.remain);
    r.ev.info = i;
    r.ev.info_at = r.now;
    if (!open) r.panes->open(DIALOG, {205, 20}, {230, 267});
}

void entry_answer(Run& r, std::uint8_t code) {
    const std::uint32_t id = answer_text(code);
    log::info("daredor: enter refused ({}): GlobalText {}", code, id);
    r.asks->tell(tooltip::gt(id));
    r.ev.turn = TURN_IDLE;
    for (auto [actor, anim] : r.machines)
        if (actor.kind == MACHINE_KIND) {
            play(*anim, 0, true);
            break;
        }
    r.ev.info.reset();
    r.panes->close(DIALOG);
    if (r.line) r.line->close_npc();
}

void state_report(Run& r, bool change, std::uint8_t state, std::uint8_t detail) {
    r.ev.state = state;
    r.ev.detail = detail;
    r.ev.tower_open = tower_open_for(state, detail);
    r.shared = DaredorState{r.ev.tower_open, state, detail};
    if (change) {
        if (state == 2 && detail == 16 && r.map == BOSS_MAP) r.fx.write(ZodoFx::Explode);
        r.ev.info_box = info_box_for(state, detail);
    }
    log::info("daredor: state {} detail {} ({}), info box {}, tower {}", state, detail, change ? "change" : "current",
              r.ev.info_box, r.ev.tower_open ? "open" : "closed");
}

void battle_result(Run& r, std::uint8_t code) {
    if (code == 0 || r.ev.state == 3) {
        r.ev.result = code == 1 ? RESULT_SUCCESS : RESULT_FAILURE;
        r.ev.result_at = r.now;
    }
    const std::string_view picture = r.ev.result == RESULT_SUCCESS   ? "Success_kantru"
                                     : r.ev.result == RESULT_FAILURE ? "Failure_kantru"
                                                                     : "none";
    log::info("daredor: battle result {} in state {}: {}", code, r.ev.state, picture);
}

// One C1 D1 frame; frames too short for their sub-code are dropped.
void d1(Run& r, std::span<const std::uint8_t> f) {
    constexpr std::array<std::size_t, 8> MIN{12, 5, 6, 6, 5, 8, 7, 6};
    const std::uint8_t sub = f[3];
    if (sub >= MIN.size() || f.size() < MIN[sub]) return;
    switch (sub) {
        case 0: return state_info(r, f);
        case 1: return entry_answer(r, f[4]);
        case 2:
        case 3: return state_report(r, sub == 3, f[4], f[5]);
        case 4: return battle_result(r, f[4]);
        case 5:
            r.ev.remain = le32(f, 4) / 1000;
            r.ev.remain_at = r.now;
            log::info("daredor: time limit {} s", r.ev.remain);
            return;
        case 6: {
            const bool storm = f[6] == 0;
            log::info("daredor: Zodo's wide attack {}", storm ? "storm" : "stone rain");
            if (r.map == BOSS_MAP) r.fx.write(storm ? ZodoFx::Storm : ZodoFx::StoneRain);
            return;
        }
        case 7:
            if (f[4] != r.ev.monsters || f[5] != r.ev.players) log::info("daredor: {} monsters, {} players", f[4], f[5]);
            r.ev.monsters = f[4];
            r.ev.players = f[5];
            return;
        default: return;
    }
}

void raw(Run& r, std::span<const std::uint8_t> f) {
    if (f.size() < 3 || f[0] != 0xC1) return;
    if (f[2] == 0x46 && r.ev.tower_open) r.ev.tower_applied = false;
    if (f[2] == 0xD1 && f.size() >= 4) d1(r, f);
}

}  // namespace

void packets(MessageReader<online::NetEvent> net_events, MessageReader<world::MapSwitched> switched, ResMut<Daredor> ev,
             ResMut<DaredorState> shared, MessageWriter<ZodoFx> fx, ResMut<ui::Panes> panes, ResMut<ui::Asks> asks,
             Where where, Machines machines) {
    const auto& [line, clock, map] = where;
    bool map_switched = false;
    for (const auto& m : switched.read()) (void)m, map_switched = true;
    auto incoming = net_events.read();
    const float now = clock ? (*clock)->elapsed_secs() : 0.0f;
    const bool result_due = ev.read().result != RESULT_NONE && now - ev.read().result_at > RESULT_SECS;
    if (!map_switched && !result_due && incoming.empty()) return;
    net::Net* net = line && (*line)->line ? (*line)->line.get() : nullptr;
    DaredorState state = shared.read();
    Run r{*ev, state, fx, panes, asks, net, now, map ? (*map)->number : std::uint16_t(0), machines};
    if (map_switched) after_switch(r);
    if (r.ev.result != RESULT_NONE && now - r.ev.result_at > RESULT_SECS) r.ev.result = RESULT_NONE, r.ev.result_at = 0;
    for (const online::NetEvent& e : incoming)
        if (const auto* frame = std::get_if<net::Event::Raw>(&e.event)) raw(r, frame->frame);
    if (shared.read() != state) *shared = state;
}

}  // namespace daredor
