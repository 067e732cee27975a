// daredor::packets: the server's C1 D1 frames, read by daredor::read_frame (frames.cpp), into
// daredor::Daredor and daredor::DaredorState, the entry dialog's pane, the answer boxes and the
// Zodo effects; a map switch first clears the dialog, the result picture and the machine's turn.
#include "daredor/systems.hpp"
#include "engine/log/log.hpp"
#include "tooltip/texts.hpp"

namespace daredor {

using namespace engine::ecs;
namespace log = engine::log;

namespace {

// Each run first clears what a map switch makes stale, then drops a result picture that has been
// up long enough, then applies the raw frames in the order they came. A frame goes through raw and
// read_frame to the on overload for its kind, and these handlers share one Run. They write Daredor
// directly, but DaredorState through a local copy that is stored only if it differs. With no
// switch, no picture due and no events the system returns early.
constexpr float RESULT_SECS = 8.6f;

// Holds references valid for one call of packets only. The member shared is the local copy, not
// the resource; line may be null, and map is 0 when there is no map.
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

// State, detail and the time limit outlive the switch. The dialog's info is cleared with its pane,
// so that the dialog system doesn't take this for a close by the player and end a talk.
void after_switch(Run& r) {
    r.ev.tower_applied = false;
    r.ev.result = RESULT_NONE;
    r.ev.result_at = 0;
    r.ev.info.reset();
    r.ev.turn = TURN_IDLE;
    // On a switch to the boss map both flags stay, so a report applied before the switch keeps its
    // effect.
    if (r.map != BOSS_MAP) r.ev.tower_open = false, r.ev.info_box = false;
    r.panes->close(DIALOG);
}

void on(Run& r, const Info& i) {
    // A late answer to a refresh would otherwise open the dialog again over the box or during the
    // turn.
    if (r.asks.read().busy() || r.ev.turn != TURN_IDLE) {
        log::info("daredor: state info {} ignored (a box is up or the machine turns)", debug(i));
        return;
    }
    const bool open = r.panes.read().is_open(DIALOG);
    // Remain is left out of the comparison, so the regular refreshes, where often only the time
    // differs, don't fill the log.
    const bool same = r.ev.info && r.ev.info->state == i.state && r.ev.info->detail == i.detail && r.ev.info->enter == i.enter &&
                      r.ev.info->users == i.users;
    if (!(same && open))
        log::info("daredor: state info state {} detail {} enter {} users {} remain {} s", i.state, i.detail, i.enter, i.users,
                  i.remain);
    r.ev.info = i;
    r.ev.info_at = r.now;
    if (!open) r.panes->open(DIALOG, {205, 20}, {230, 267});
}

// Undoes what Enter started: the machine goes back to its looping action 0 and turn to idle. A
// turn left at TURN_WAITING with the machine at rest would make the turn system send the request.
void on(Run& r, const Frame::Refused& refused) {
    const std::uint8_t code = refused.code;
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

void on(Run& r, const Frame::Report& report) {
    const auto [change, state, detail] = report;
    r.ev.state = state;
    r.ev.detail = detail;
    r.ev.tower_open = tower_open_for(state, detail);
    r.shared = DaredorState{r.ev.tower_open, state, detail};
    // A report of the current state updates the values but neither plays the explosion nor touches
    // the info box; only a change does.
    if (change) {
        if (state == 2 && detail == 16 && r.map == BOSS_MAP) r.fx.write(ZodoFx::Explode);
        r.ev.info_box = info_box_for(state, detail);
    }
    log::info("daredor: state {} detail {} ({}), info box {}, tower {}", state, detail, change ? "change" : "current",
              r.ev.info_box, r.ev.tower_open ? "open" : "closed");
}

void on(Run& r, const Frame::Battle& battle) {
    const std::uint8_t code = battle.code;
    // Code 0 is a failure in any state. Other codes count only in state 3, where 1 is a success
    // and the rest are failures; outside it they leave the result as it was.
    if (code == 0 || r.ev.state == 3) {
        r.ev.result = code == 1 ? RESULT_SUCCESS : RESULT_FAILURE;
        r.ev.result_at = r.now;
    }
    const std::string_view picture = r.ev.result == RESULT_SUCCESS   ? "Success_kantru"
                                     : r.ev.result == RESULT_FAILURE ? "Failure_kantru"
                                                                     : "none";
    log::info("daredor: battle result {} in state {}: {}", code, r.ev.state, picture);
}

// The limit is kept with its arrival time, the pair time_left needs to count down without further
// frames.
void on(Run& r, const Frame::Limit& limit) {
    r.ev.remain = limit.seconds;
    r.ev.remain_at = r.now;
    log::info("daredor: time limit {} s", r.ev.remain);
}

void on(Run& r, const Frame::Wide& wide) {
    log::info("daredor: Zodo's wide attack {}", wide.storm ? "storm" : "stone rain");
    // Off the boss map the attack is logged but no effect is started.
    if (r.map == BOSS_MAP) r.fx.write(wide.storm ? ZodoFx::Storm : ZodoFx::StoneRain);
}

void on(Run& r, const Frame::Count& count) {
    if (count.monsters != r.ev.monsters || count.players != r.ev.players)
        log::info("daredor: {} monsters, {} players", count.monsters, count.players);
    r.ev.monsters = count.monsters;
    r.ev.players = count.players;
}

void on(Run& r, const Frame::Walk&) {
    if (r.ev.tower_open) r.ev.tower_applied = false;
}

// A raw frame, read, then applied.
void raw(Run& r, std::span<const std::uint8_t> f) {
    const std::optional<Frame> read = read_frame(f);
    // The overload is picked by type, so a kind added to Frame without its own on doesn't compile.
    // Bytes that read_frame can't read are dropped.
    if (read) std::visit([&r](const auto& frame) { on(r, frame); }, static_cast<const Frame::variant&>(*read));
}

}  // namespace

void packets(MessageReader<online::NetEvent> net_events, MessageReader<world::MapSwitched> switched, ResMut<Daredor> ev,
             ResMut<DaredorState> shared, MessageWriter<ZodoFx> fx, ResMut<ui::Panes> panes, ResMut<ui::Asks> asks,
             Where where, Machines machines) {
    const auto& [line, clock, map] = where;
    bool map_switched = false;
    // Several switches in one frame count as one.
    for (const auto& m : switched.read()) (void)m, map_switched = true;
    auto incoming = net_events.read();
    const float now = clock ? (*clock)->elapsed_secs() : 0.0f;
    const bool result_due = ev.read().result != RESULT_NONE && now - ev.read().result_at > RESULT_SECS;
    if (!map_switched && !result_due && incoming.empty()) return;
    net::Net* net = line && (*line)->line ? (*line)->line.get() : nullptr;
    DaredorState state = shared.read();
    Run r{*ev, state, fx, panes, asks, net, now, map ? (*map)->number : std::uint16_t(0), machines};
    if (map_switched) after_switch(r);
    // Done before the frames, so that a result arriving in this run starts its full time and isn't
    // cleared with the old one.
    if (r.ev.result != RESULT_NONE && now - r.ev.result_at > RESULT_SECS) r.ev.result = RESULT_NONE, r.ev.result_at = 0;
    for (const online::NetEvent& e : incoming)
        if (const auto* frame = std::get_if<net::Event::Raw>(&e.event)) raw(r, frame->frame);
    if (shared.read() != state) *shared = state;
}

}  // namespace daredor
