// What the hero does towards a party: the server's party frames carried out (party::packets),
// the per-character preferences loaded from their file, the party window's key, invitations
// and join requests asked for, boxes answered, members kicked, and a newly formed party's
// rules set to the hero's preferences.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "party/systems.hpp"
#include "vocab/wiki/class.hpp"
#include "vorn/files.hpp"

namespace party {

using namespace engine::ecs;

namespace {

constexpr std::string_view OLD_SWITCH_FILE = "party-auto-accept.txt";
constexpr double FORMING_WAIT = 2.0;  // seconds before a new party's rules are set
constexpr std::size_t BAD_SHOWN = 5;  // unreadable pieces a warning quotes
constexpr std::size_t MAX_BOXES = 5;  // party boxes waiting at once

// The text of a user file, or none when it is missing or cannot be read (then kept aside).
std::optional<std::string> user_text(const std::filesystem::path& relative) {
    auto bytes = vorn::read_user_or_aside("party", relative);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// Unreadable pieces are said and the file as it was copied aside: the next save writes only
// what was read.
void warn_bad(std::string_view file, const std::vector<std::string>& bad) {
    if (bad.empty()) return;
    std::vector<std::string> quoted;
    for (std::size_t i = 0; i < bad.size() && i < BAD_SHOWN; ++i) quoted.push_back(text::debug_cut(bad[i], 40));
    const std::string why = fmt::format("holds {} unreadable entr{}, skipped ({}{})", bad.size(), bad.size() == 1 ? "y" : "ies",
                                        fmt::join(quoted, ", "), bad.size() > BAD_SHOWN ? ", ..." : "");
    (void)vorn::keep_aside("party", file, why, vorn::Aside::Copy);
}

void chat_line(net::Net* net, std::string_view hero, const std::string& line) {
    if (net) net->chat(hero, line);
}

// Queues the box of a request: one per player, and only a few at a time, so that a server
// repeating requests cannot pile boxes up.
void ask(ResMut<ui::Asks>& asks, std::uint16_t id, std::string text) {
    std::size_t waiting = 0;
    for (const ui::Ask& a : asks.read().queue) {
        if (a.asker != ASKER) continue;
        if (a.code == id) {
            engine::log::info("party: a request from {} already waits for an answer", id);
            return;
        }
        ++waiting;
    }
    if (waiting >= MAX_BOXES) {
        engine::log::warn("party: {} requests already wait for an answer; the one from {} is dropped", waiting, id);
        return;
    }
    asks->invite(ASKER, id, std::move(text));
}

}  // namespace

net::Net* line_of(const Line& line) { return line && (*line)->line ? (*line)->line.get() : nullptr; }

std::string_view hero_name(const std::optional<Res<hud::Stats>>& stats) {
    return stats ? std::string_view((*stats)->name) : std::string_view();
}

// [SECTION] Preferences

Loaded load(std::string_view name, const std::optional<std::string>& own, const std::optional<std::string>& old_switch,
            const std::optional<std::string>& dev) {
    Loaded l;
    l.settings.owner = std::string(name);
    if (own) {
        l.bad = l.settings.read(*own);
    } else if (old_switch && text::trim(*old_switch) == "on") {
        l.settings.join_requests = true;
        l.settings.requests = AcceptMode::Anyone;
        l.old_switch = true;
    }
    if (dev) (void)l.settings.read(*dev);  // a developer's malformed pieces are dropped silently
    return l;
}

void load_settings(std::optional<Res<hud::Stats>> stats, ResMut<Settings> settings, Line line) {
    const std::string_view name = hero_name(stats);
    if (name.empty() || name == settings.read().owner) return;
    const std::string file = Settings::file_name(name);
    const Loaded l = load(name, user_text(file), user_text(OLD_SWITCH_FILE), env::raw("VORN_PARTY_SET"));
    warn_bad(file, l.bad);
    engine::log::debug("party: settings {} for {}", l.settings.pairs(), shown(name));
    if (l.settings.zen_shared || l.settings.join_requests)
        chat_line(line_of(line), name, prefs_line(l.settings.zen_shared, l.settings.join_requests));
    *settings = l.settings;
}

// Writes the preferences to their owner's file; a failure is logged and the old file stays.
void save(const Settings& s) {
    if (auto done = vorn::write_user_file(Settings::file_name(s.owner), s.file_text()); !done)
        engine::log::warn("party: settings not saved: {}", done.error());
}

// [SECTION] Server frames

void packets(Incoming in, ResMut<Party> party, ResMut<Rules> rules, ResMut<ui::Asks> asks,
             std::optional<ResMut<chat::ChatLog>> log, Line line) {
    const std::string_view hero = hero_name(in.stats);
    const Judge judge{
        hero,
        *in.settings,
        [&](std::uint16_t id) -> std::optional<Seen> {
            for (const actors::Actor& a : in.actors)
                if (a.id == id && !a.kind) return Seen{a.name, wiki::class_of(a)};
            return std::nullopt;
        },
        [&](std::uint16_t id, std::string_view name) {
            if (in.friends)
                for (const friends::Friend& f : (*in.friends)->friends)
                    if (text::iequal_ascii(f.name, name)) return true;
            return in.guild && (*in.guild)->mate(id, name);
        },
    };
    net::Net* net = line_of(line);
    for (const online::NetEvent& e : in.events.read()) {
        const auto* raw = std::get_if<net::Event::Raw>(&e.event);
        if (!raw) continue;
        Party p = party.read();
        Rules r = rules.read();
        Out out;
        read_frame(raw->frame, p, r, judge, out);
        party.set_if_neq(std::move(p));
        rules.set_if_neq(std::move(r));
        for (const std::string& c : out.chat)
            if (log) (*log)->push(c, RED);
        for (auto& [code, text] : out.asks) ask(asks, code, std::move(text));
        for (Bytes& f : out.send)
            if (net) net->send(std::move(f));
    }
}

// [SECTION] The player's requests

void keys(Res<engine::input::ButtonInput<engine::input::KeyCode>> pressed, std::optional<Res<hud::Typing>> typing,
          std::optional<Res<menu::Menu>> menu, ResMut<ui::Panes> panes, Line line) {
    if ((typing && (*typing)->any()) || (menu && (*menu)->game_open)) return;
    if (!pressed->just_pressed(engine::input::KeyCode::KeyP)) return;
    if (panes.read().is_open(WINDOW)) {
        panes->close(WINDOW);
        return;
    }
    panes->side(WINDOW);
    if (net::Net* net = line_of(line)) net->send(list_request_frame());
}

void social(MessageReader<social::Social> requests, std::optional<Res<hud::Stats>> stats, Line line) {
    net::Net* net = line_of(line);
    for (const social::Social& r : requests.read()) {
        if (const auto* invite = std::get_if<social::Social::Party>(&r)) {
            engine::log::info("party: invite {}", invite->key);
            if (net) net->send(invite_frame(invite->key));
        } else if (const auto* join = std::get_if<social::Social::Join>(&r)) {
            engine::log::info("party: asking {}'s party to join", shown(join->name));
            chat_line(net, hero_name(stats), fmt::format("/partyjoin {}", join->name));
        }
    }
}

void answers(MessageReader<ui::Answer> answered, Line line) {
    net::Net* net = line_of(line);
    for (const ui::Answer& a : answered.read()) {
        if (a.id != ASKER) continue;
        engine::log::info("party: {} {}", a.yes ? "accept" : "refuse", a.code);
        if (net) net->send(answer_frame(a.yes, std::uint16_t(a.code & 0xFFFF)));
    }
}

void kicks(KickButtons buttons, Line line) {
    net::Net* net = line_of(line);
    for (auto [interaction, kick] : buttons) {
        if (interaction != engine::ui::Interaction::Pressed) continue;
        engine::log::info("party: kick {}", kick.slot);
        if (net) net->send(leave_frame(kick.slot));
    }
}

void push_on_forming(Clock clock, Res<Party> party, Res<Rules> rules, Res<Settings> settings,
                     std::optional<Res<hud::Stats>> stats, Line line, Local<Forming> state) {
    const double now = clock ? (*clock)->elapsed_secs_f64() : 0.0;
    const std::string_view hero = hero_name(stats);
    const bool leading = party->led_by(hero);
    if (leading && !state->had_members) state->deadline = now + FORMING_WAIT;
    state->had_members = !party->members.empty();
    if (!state->deadline || now < *state->deadline) return;
    state->deadline.reset();
    if (!party->led_by(hero)) return;
    for (const std::string& c : push_lines(rules->zen_shared, rules->join_requests, settings->zen_shared, settings->join_requests)) {
        engine::log::info("party: our rules for the new party: {}", c);
        chat_line(line_of(line), hero, c);
    }
}

// [SECTION] Reset

void reset(ResMut<Party> party, ResMut<Rules> rules, ResMut<Settings> settings, ResMut<ListHover> hover) {
    party.set_if_neq(Party{});
    rules.set_if_neq(Rules{});
    settings.set_if_neq(Settings{});
    hover.set_if_neq(ListHover{});
}

}  // namespace party
