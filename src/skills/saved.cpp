// Greyed skills (skills::grey), the cooldown shades (skills::cooldowns), the bar stored on the
// server (skills::save_keys, skills::save), the raven orders the touch slots prepare
// (skills::raven_orders), the pending main skill sent on a way out (skills::save_before_leaving)
// and the reset on leaving the game (skills::reset).
#include <fmt/format.h>

#include "engine/app/app.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "skills/nodes.hpp"
#include "skills/systems.hpp"

namespace skills {

using namespace engine::ecs;
namespace log = engine::log;
using hud::Virt;
using nodes::set;
using nodes::show;

// Collects what grey_list needs. A missing resource leaves its default: map 0, no party, no buff.
// The skills are written and logged only when the new list differs from the old one.
void grey(ResMut<Skills> skills, Res<SkillBook> book, GreyRead in, Look hero) {
    GreyIn g;
    if (in.stats) {
        const hud::Stats& st = **in.stats;
        g.class_ = st.class_;
        g.energy = st.stats[hud::Stats::ENERGY];
        g.command = st.stats[hud::Stats::COMMAND];
        g.strength = st.stats[hud::Stats::STRENGTH];
        g.agility = st.stats[hud::Stats::AGILITY];
    }
    // Only the first match counts; without one the look stays at its default.
    for (const auto& p : hero) {
        g.look = p.look;
        break;
    }
    g.map = in.map ? (*in.map)->number : 0;
    g.in_party = in.party && !(*in.party)->members.empty();
    g.buff6 = in.buffs && (*in.buffs)->has(effects::HERO, 6);
    std::vector<std::uint16_t> now = grey_list(*skills, *book, g);
    if (now == skills.read().greyed) return;
    log::info("skills: grey {}", text::debug(now));
    skills->greyed = std::move(now);
}

// Gives each overlay its skill, then shows the shade only while that skill has a cooldown to draw.
// The overlay's own fields choose between an entry of the list, the current skill and a bar key.
void cooldowns(std::optional<Res<engine::time::Time<>>> time, Res<Skills> skills, std::optional<Res<pet::Pets>> pets,
               Res<SkillBook> book, Query<const Cool, Mut<eui::Node>, Mut<Virt>> overlays, Local<std::optional<std::uint16_t>> logged) {
    const Skills& sk = *skills;
    const float now = engine::time::now_of(time);
    const bool command_picked = pets && (*pets)->pick;
    std::optional<std::uint16_t> last_shown;
    for (auto [cool, node, virt] : overlays) {
        std::optional<std::uint16_t> skill;
        float y0 = 437;
        if (cool.listed != 0) {
            skill = cool.skill;
            y0 = cool.slot_or_top;
        } else if (cool.slot_or_top < 0) {
            // A negative slot means the current skill, which gets no shade while a raven command
            // is picked in its place.
            if (!command_picked) skill = sk.current;
        } else if (const auto i = std::size_t(cool.slot_or_top); i < 10) {
            // A key whose skill is not known now gets no shade, except a raven command while
            // commands are available.
            const auto& s = sk.bar[i];
            if (s && (sk.is_known(*s) || (sk.commands && raven_command(*s)))) skill = s;
        }
        // A skill without book data is given the end iterator, so data is never null where its
        // delay is read below.
        const SkillData* data = skill && *skill != 77 ? book->get(*skill) : nullptr;
        const auto end = data ? sk.cool_until.find(*skill) : sk.cool_until.end();
        float x0 = cool.left, x1 = cool.left + 20 * cool.scale;
        bool inside = true;
        if (cool.listed == 0 && cool.slot_or_top >= 0) {
            // Five keys make a page, and pages lie 160 apart. Slot 7 is on page 1: at page_pos 0
            // it is shifted by 160, at page_pos 1 by nothing, and in between it slides.
            const float x = cool.left + (std::floor(cool.slot_or_top / 5) - sk.page_pos) * 160;
            // Cut to the visible strip while the pages slide; half a unit or less left over counts
            // as outside.
            x0 = std::max(x, STRIP_LEFT);
            x1 = std::min(x + 20, STRIP_RIGHT);
            inside = x1 - x0 > 0.5f;
        }
        const std::optional<Virt> shade = end != sk.cool_until.end() && inside
                                              ? cool_shade(x0, x1, y0, cool.scale, end->second, data->delay, now)
                                              : std::nullopt;
        show(node, shade.has_value());
        if (!shade) continue;
        set(virt, *shade);
        last_shown = skill;
    }
    // The log speaks only when the last shaded skill changes. Clearing the memory here lets the
    // same skill be logged again at its next cooldown.
    if (!last_shown) {
        logged->reset();
        return;
    }
    if (*logged == last_shown) return;
    const auto end = sk.cool_until.find(*last_shown);
    log::info("skills: cooldown {} drawn, {:.1f} s left", *last_shown, end != sk.cool_until.end() ? end->second - now : 0.0f);
    *logged = last_shown;
}

// Stores the bar and the main skill together, then updates every saved copy, so save_keys finds no
// difference in the next frame. A null line is allowed and sends nothing.
void save(Skills& skills, net::Net* line, bool automatic_attack) {
    const auto frame = bar_frame(skills, automatic_attack);
    if (line && line->in_world()) line->send({frame.begin(), frame.end()});
    skills.saved_bar = skills.bar;
    skills.sent_main = skills.main;
    std::array<std::uint8_t, 30> raw{};
    // Bytes 4 to 33, the same stretch that take_bar keeps from a received frame.
    std::copy(frame.begin() + 4, frame.begin() + 34, raw.begin());
    skills.raw_bar = raw;
    skills.main_due.reset();
    log::debug("skills: key config saved {} main {}", bar_text(skills.bar), text::debug(skills.main));
}

namespace {

// Null without a server or a line. The server still owns the line, so the pointer is for use at
// once, not for keeping.
net::Net* line_of(const std::optional<Res<online::Server>>& server) {
    return server && (*server)->line ? (*server)->line.get() : nullptr;
}

bool auto_attack(const std::optional<Res<menu::Menu>>& menu) { return menu && (*menu)->auto_attack; }

// A new main skill not yet sent, once the server's bar is known.
bool main_pending(const Skills& sk) { return sk.saved_bar && sk.main != sk.sent_main; }

}  // namespace

// Runs every frame: first turns a newly picked current skill into the main one, then stores
// whatever differs from the server's copy.
void save_keys(std::optional<Res<engine::time::Time<>>> time, ResMut<Skills> skills, std::optional<Res<online::Server>> server,
               std::optional<Res<menu::Menu>> menu) {
    const float now = engine::time::now_of(time);
    const Skills& read = *skills;
    if (read.current != read.seen) {
        Skills& sk = *skills;
        sk.seen = sk.current;
        if (sk.current && sk.main != sk.current) {
            sk.main = sk.current;
            // Every new pick starts the wait again, so stepping through skills sends only the
            // last: picks at 10 s and 12 s are sent at 15 s, not at 13 s.
            sk.main_due = now + 3.0f;
        }
    }
    // Before the stored bar is known there is nothing to compare with, and sending now could
    // overwrite it.
    if (!read.saved_bar) return;
    const bool keys = read.bar != *read.saved_bar;
    // Only the main skill waits. A changed key is sent at once, and save then settles a waiting
    // main skill along with it.
    const bool main = read.main != read.sent_main && (!read.main_due || now >= *read.main_due);
    if (keys || main) save(*skills, line_of(server), auto_attack(menu));
}

void raven_orders(ResMut<Skills> skills, std::optional<Res<inventory::Inventory>> inventory,
                  std::optional<Res<online::Server>> server) {
    if (!skills.read().pet_order) return;
    // Taken out before the checks, so an order is tried once and dropped when no raven is worn,
    // not kept for later.
    const auto [command, target] = *std::exchange(skills->pet_order, std::nullopt);
    if (!inventory || !pet::raven_worn(**inventory)) return;
    if (net::Net* line = line_of(server)) pet::send(*line, command, target.value_or(0xFFFF));
}

// A waiting main skill must go out before the state is replaced, which would lose it.
void reset(ResMut<Skills> skills, std::optional<Res<online::Server>> server, std::optional<Res<menu::Menu>> menu) {
    if (main_pending(skills.read())) save(*skills, line_of(server), auto_attack(menu));
    *skills = Skills{};
}

// Sends the main skill without its three seconds, as no later frame may come. Once save has run
// nothing is pending, so further frames of the same exit send nothing.
void save_before_leaving(ResMut<Skills> skills, std::optional<Res<online::Server>> server, std::optional<Res<menu::Menu>> menu,
                         MessageReader<engine::window::WindowCloseRequested> closes,
                         MessageReader<engine::app::AppExit> exits) {
    const char* why = !closes.empty() ? "the window closes" : !exits.empty() ? "the game ends"
                      : menu && (*menu)->leave != menu::NO_LEAVE ? "the game is being left"
                                                                    : nullptr;
    // Emptied even when nothing is pending, so an old message is not taken for a new exit in a
    // later frame.
    closes.clear();
    exits.clear();
    if (!why || !main_pending(skills.read())) return;
    log::info("skills: main skill {} sent before its wait is over: {}", text::debug(skills.read().main), why);
    save(*skills, line_of(server), auto_attack(menu));
}

}  // namespace skills
