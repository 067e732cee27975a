// freeze::watch: a press on the world starts a pending click; the hero changing tile or
// action, starting its action over or beginning to talk to an NPC (one beside him opens his
// window with no step) answers it; one left unanswered for 1.5 s is logged,
// counted and kept. Also the freeze line and the pending click's rules.
#include "freeze/freeze.hpp"
#include "freeze/systems.hpp"

#include "assets/animated.hpp"
#include "combat/hovered.hpp"
#include "combat/pacing.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/mouse.hpp"
#include "engine/log/log.hpp"
#include "engine/window/window.hpp"
#include "net/frames.hpp"
#include "net/net.hpp"
#include "vocab/freeze/record.hpp"
#include "vocab/helper/helper.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "vocab/windows/windows.hpp"

#include <fmt/core.h>

#include <cmath>

namespace freeze {
namespace {

using namespace engine::ecs;

std::string flag(bool b) { return b ? "true" : "false"; }

std::string tile_text(const std::optional<player::Tile>& t) {
    return t ? fmt::format("({}, {})", t->x, t->y) : "none";
}

}  // namespace

// [SECTION] Rules

std::string label(bool right, std::optional<std::pair<float, float>> pointer) {
    // Rounding comes before the one-decimal format, so 512.4 prints as "512.0"; without a pointer
    // the place reads "none".
    const std::string at = pointer ? fmt::format("({:.1f}, {:.1f})", std::round(pointer->first), std::round(pointer->second))
                                   : "none";
    return fmt::format("{} at {}", right ? "right click" : "click", at);
}

Verdict judge(Pending& p, const Hero& hero, double now, float dt) {
    // Updated ahead of the verdict, so the frame that ends the wait is counted in the longest
    // frame too.
    p.longest = std::max(p.longest, dt);
    // A frame number that fell, say from 7.2 to 0.4, means the same action began again; the 0.01
    // margin ignores tiny differences.
    if (hero.tile != p.tile || hero.action != p.action || hero.frame < p.frame - 0.01f) return Verdict::answered;
    // Only the start of a talk answers; a hero already talking at the click has to show some other
    // change.
    if (hero.talking && !p.talking) return Verdict::answered;
    // Answers are tested first, so a hero who reacts on the very frame the time runs out still
    // counts. A click at 10.0 s is waiting at 11.4 s and unanswered at 11.5 s.
    return now - p.at < WAIT ? Verdict::waiting : Verdict::unanswered;
}

bool strike_action(std::size_t action) { return action == 230 || (action >= 38 && action <= 156); }

// The arguments must keep the order of the placeholders: two swapped flags would still compile and
// print under each other's names. watch cuts the leading "freeze: " off again, so that prefix must
// stay in step with it.
std::string line(const Pending& p, const Facts& f) {
    return fmt::format(
        "freeze: a {} did nothing for {} s: focus {}, over ui {}, typing {} npc {}, menu {}, dead {}, action {} frame "
        "{:.1f} acting {} striking {}, unechoed {} for {:.1f} s, push hold {:.1f} s, glide {:.1f} s, sword moves {} for "
        "{:.1f} s, path {} goal {}, target {} hovered {}, swing cd {:.2f} s, tokens {:.1f} awaiting {}, helper on {} "
        "paused {}, in world {}, warp {}, server unanswered {:.1f} s quiet {}, longest frame {:.0f} ms",
        p.label, WAIT, flag(f.focus), flag(f.over_ui), flag(f.typing), flag(f.npc), flag(f.menu), flag(f.dead), f.action,
        f.frame, flag(f.acting), flag(f.striking), f.unechoed, f.echo_wait, f.push, f.glide, f.sword_moves, f.sword_wait,
        f.path, tile_text(f.goal), f.target ? std::to_string(*f.target) : "none", flag(f.hovered), f.swing_cd, f.tokens,
        f.awaiting, flag(f.helper_on), flag(f.paused), flag(f.in_world), flag(f.warp), f.unanswered,
        f.quiet ? fmt::format("{:.1f} s", *f.quiet) : "never", double(p.longest) * 1000.0);
}

// [SECTION] System

void watch(const Inputs& in, ResMut<Watch> w) {
    using engine::input::MouseButton;
    // With no hero to read, a pending click is left as it is, and its time keeps running.
    const auto hero = in.hero.try_single();
    if (!hero) return;
    const player::Player& player = std::get<0>(*hero);
    const assets::Animated& anim = std::get<1>(*hero);
    const Hero now{player.tile, anim.action, anim.frame, in.typing->npc};
    const double t = in.time->elapsed_secs_f64();

    // One click is judged at a time: presses made while one is pending, including on the frame of
    // its verdict, are not looked at.
    if (!w->pending) {
        const bool right = in.mouse->just_pressed(MouseButton::Right);
        const bool press = right || in.mouse->just_pressed(MouseButton::Left) || in.touches->any_just_pressed();
        if (!press || in.over_ui->over) return;
        std::optional<std::pair<float, float>> at;
        if (const auto* win = in.window.try_single())
            if (auto c = win->cursor_position()) at = std::pair{c->x, c->y};
        // Click-to-move has already run this frame, so the snapshot holds whatever it changed at
        // once, and only changes in later frames count as an answer. The values follow the field
        // order of Pending.
        w->pending = Pending{label(right, at), t, now.tile, now.action, now.frame, 0, now.talking};
        return;
    }
    Pending& p = *w->pending;
    const Verdict v = judge(p, now, t, in.time->delta_secs());
    if (v == Verdict::waiting) return;
    if (v == Verdict::unanswered) {
        // The facts describe the moment the wait ran out, not the moment of the click.
        Facts f;
        if (const auto* win = in.window.try_single()) f.focus = win->focused;
        f.over_ui = in.over_ui->over;
        f.typing = in.typing->field;
        f.npc = in.typing->npc;
        f.menu = in.menu && (*in.menu)->game_open;
        f.dead = player.dead;
        f.action = anim.action;
        f.frame = anim.frame;
        // Acting means a one-shot animation still under way; striking builds on it, so a strike
        // that has finished playing does not count.
        f.acting = !anim.looping && !anim.finished();
        f.striking = f.acting && strike_action(anim.action);
        f.unechoed = player.unechoed;
        f.echo_wait = player.echo_wait;
        f.push = player.push;
        f.glide = player.glide;
        f.sword_moves = player.sword_moves.size();
        f.sword_wait = player.sword_wait;
        f.path = player.path.size();
        f.goal = player.goal;
        f.target = player.attack;
        f.hovered = in.hovered && (*in.hovered)->actor.has_value();
        f.swing_cd = player.cooldown;
        // The token, helper and server resources may be absent; their facts then keep the defaults
        // and print as 0, false or "never".
        if (in.tokens) {
            f.tokens = (*in.tokens)->tokens;
            f.awaiting = (*in.tokens)->sent.size();
        }
        if (in.helper) {
            f.helper_on = (*in.helper)->running;
            // A pause is reported only while the helper runs.
            f.paused = f.helper_on && (*in.helper)->paused;
        }
        if (in.server && (*in.server)->line) {
            net::Net& line_ = (*in.server)->get();
            f.in_world = line_.in_world();
            f.warp = line_.zone_moving();
            f.unanswered = line_.silence();
            // Without a time of last hearing, quiet stays empty and prints as "never".
            if (auto heard = line_.shared().heard_at())
                f.quiet = std::chrono::duration<double>(std::chrono::steady_clock::now() - *heard).count();
        }
        const std::string text = line(p, f);
        engine::log::info("{}", text);
        COUNT.fetch_add(1);
        // The kept copy swaps the prefix for the time of the verdict, as in "12.3 s: a click at
        // ...".
        keep(fmt::format("{:.1f} s: {}", t, std::string_view(text).substr(std::string_view("freeze: ").size())));
    }
    // Answered and unanswered clicks both end here, which lets the next frame take a new press.
    w->pending.reset();
}

// watch does not run outside play, so a click left pending would be judged on return against an
// old time and an old hero state.
void drop(ResMut<Watch> w) { w->pending.reset(); }

}  // namespace freeze
