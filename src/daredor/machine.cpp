// The entry machine: daredor::dialog (the dialog's buttons, the 2 s refresh, the gear checks
// before Enter and the machine's turn) and daredor::turn (the entry request at the turning
// machine's frame 42).
#include "daredor/systems.hpp"
#include "engine/log/log.hpp"
#include "npc/npc.hpp"
#include "tooltip/texts.hpp"

namespace daredor {

using namespace engine::ecs;
namespace log = engine::log;

namespace {

// The dialog lives as long as Daredor holds info, which packets fills from the server's answers. A
// press on Enter that passes the gear check moves turn from TURN_IDLE to TURN_WAITING and starts
// the machine's animation. The turn system then watches that animation, sends ASK_ENTER at the
// right frame and moves to TURN_ASKED, and goes back to idle once the machine has stopped. A
// refusal from the server resets the same field in packets.
constexpr float REFRESH_SECS = 2.0f;
constexpr float ASK_AT_FRAME = 42, GIVE_UP_AT_FRAME = 50;

// Null when there is no server resource or its line is empty; send and the close calls here test
// for that.
net::Net* up(const std::optional<Res<online::Server>>& line) { return line && (*line)->line ? (*line)->line.get() : nullptr; }

void send(net::Net* line, std::span<const std::uint8_t> frame) {
    if (line) line->send({frame.begin(), frame.end()});
}

void end_talk(windows::Open& open, net::Net* line) {
    if (open.npc) npc::end_talk(open, line);
    else if (line) line->close_npc();
}

// Info goes together with the pane: a closed pane with info still set is what dialog takes for a
// close by the player, and it would then end the talk.
void close_dialog(Daredor& ev, ResMut<ui::Panes>& panes) {
    ev.info.reset();
    panes->close(DIALOG);
}

void enter(Daredor& ev, const Info& info, ResMut<ui::Panes>& panes, ResMut<ui::Asks>& asks, windows::Open& open, net::Net* line,
           const inventory::Inventory* inv, Machines& machines) {
    close_dialog(ev, panes);
    open.npc.reset();
    if (info.state != 4) {
        static const std::map<std::uint8_t, items::Item> NOTHING;
        // A missing inventory is checked as an empty one, which gear_refusal answers with 2176.
        if (const auto refused = gear_refusal(inv ? inv->items : NOTHING)) {
            log::info("daredor: Enter refused before asking: GlobalText {}", *refused);
            asks->tell(tooltip::gt(*refused));
            if (line) line->close_npc();
            return;
        }
    }
    // Set even if no machine is found below; turn then sends the request without waiting for a
    // frame.
    ev.turn = TURN_WAITING;
    for (auto [actor, anim] : machines)
        if (actor.kind == MACHINE_KIND) {
            play(*anim, 1, false);
            break;
        }
    log::info("daredor: the machine turns");
}

}  // namespace

void play(assets::Animated& a, std::size_t to, bool loop) {
    // Must come first, while action and frame still hold the old pose.
    a.previous = assets::ActionFrame{a.action, a.frame};
    a.action = to;
    a.frame = 0;
    a.looping = loop;
}

void dialog(ResMut<Daredor> ev, ResMut<ui::Panes> panes, ResMut<ui::Asks> asks, ResMut<windows::Open> open,
            std::optional<Res<online::Server>> line, std::optional<Res<Clock>> clock, std::optional<Res<inventory::Inventory>> inv,
            Buttons buttons, Machines machines) {
    if (!ev.read().info) return;
    net::Net* net = up(line);
    const float now = clock ? (*clock)->elapsed_secs() : 0.0f;
    Daredor& d = *ev;
    // Info without its pane means the pane was closed elsewhere, so the talk is ended just as with
    // the Close button.
    if (!panes.read().is_open(DIALOG)) {
        log::info("daredor: dialog closed");
        d.info.reset();
        end_talk(*open, net);
        return;
    }
    // The talk isn't ended here, because the one now open belongs to the other NPC.
    if (open.read().npc && open.read().npc->name != MACHINE_NAME) {
        log::info("daredor: another NPC's talk replaces the dialog");
        close_dialog(d, panes);
        return;
    }
    // The time is set on sending, so without an answer the next request still waits two seconds;
    // an answer accepted by packets restarts the wait.
    if (now - d.info_at > REFRESH_SECS) {
        d.info_at = now;
        send(net, ASK_INFO);
    }
    for (auto [interaction, btn] : buttons) {
        // Info is tested again for each button, since an earlier press in this loop may have
        // cleared it and the Enter case reads through it.
        if (interaction != engine::ui::Interaction::Pressed || !d.info) continue;
        log::info("daredor: {} pressed", name_of(btn));
        switch (btn) {
            case Btn::Refresh:
                d.info_at = now;
                send(net, ASK_INFO);
                break;
            case Btn::Enter:
                if (d.info->enter) enter(d, *d.info, panes, asks, *open, net, inv ? &**inv : nullptr, machines);
                break;
            case Btn::Close:
                close_dialog(d, panes);
                end_talk(*open, net);
                break;
        }
    }
}

void turn(ResMut<Daredor> ev, Query<const actors::Actor, const assets::Animated> machines, std::optional<Res<online::Server>> line,
          Query<const player::Player> heroes) {
    if (ev.read().turn == TURN_IDLE) return;
    net::Net* net = up(line);
    const assets::Animated* machine = nullptr;
    for (auto [actor, anim] : machines)
        if (actor.kind == MACHINE_KIND) {
            machine = &anim;
            break;
        }
    bool dead = false;
    for (const player::Player& p : heroes) dead = p.dead;
    Daredor& d = *ev;
    if (machine && machine->action == 1) {
        // After the request nothing more is sent while the machine keeps turning, so one turn asks
        // once.
        if (machine->frame < ASK_AT_FRAME || d.turn == TURN_ASKED) return;
        // A dead hero doesn't ask, but one alive again before frame 50 still can; from that frame
        // on the turn is given up and the talk closed.
        if (!dead) {
            log::info("daredor: enter request at frame {}", machine->frame);
            send(net, ASK_ENTER);
            d.turn = TURN_ASKED;
        } else if (machine->frame >= GIVE_UP_AT_FRAME) {
            log::info("daredor: the turn ended without an enter, talk closed");
            if (net) net->close_npc();
            d.turn = TURN_IDLE;
        }
        return;
    }
    // The machine is at rest or not found. A request already sent ends the turn; one still waiting
    // is sent now, and the next run comes back here to go idle.
    if (d.turn == TURN_ASKED) {
        d.turn = TURN_IDLE;
    } else {
        log::info("daredor: enter request (the machine isn't turning in view)");
        send(net, ASK_ENTER);
        d.turn = TURN_ASKED;
    }
}

}  // namespace daredor
