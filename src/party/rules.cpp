// The party rules window: the party's money and join rules (the leader's to change, told to
// the server), the hero's automatic-acceptance preferences and join levels (saved to the
// character's file), and the leader's hand-over buttons. Drawn only when what it shows
// changed; the presses are judged by party::press.
#include <algorithm>

#include <fmt/format.h>

#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "party/systems.hpp"

namespace party {

using namespace engine::ecs;
using engine::render::Color;

namespace {

// Also the distance toggle_rules shifts the window to the left of its neighbour, so the frame
// drawn and the box opened keep the same width.
constexpr float WIDTH = 190;
constexpr float HEIGHT = 429;
// Texts and buttons on layer 6, over the frame's ground and borders (4 and 5), beside its title;
// their size is the painter's, as every window's.
constexpr std::int32_t DEPTH = 6;
constexpr Color GREY = Color::linear(0.7608f, 0.7608f, 0.7608f, 1.0f);
constexpr Color GREEN = Color::linear(0, 1, 0, 1);
constexpr Color WHITE = Color::linear(1, 1, 1, 1);

// The four rule rows' labels.
constexpr std::array<std::string_view, 4> ROW_LABELS = {"party.zen", "party.join_requests", "party.accept_requests",
                                                        "party.accept_invites"};

// Ask leaves the switch and shares the final return, which also covers a value outside the enum.
std::string_view mode_text(AcceptMode m) {
    switch (m) {
        case AcceptMode::Anyone: return i18n::tr("party.everyone");
        case AcceptMode::Friends: return i18n::tr("party.friends_guild");
        case AcceptMode::Ask: break;
    }
    return i18n::tr("party.ask");
}

// Level 0 means no limit at either end. Otherwise the lower bound gets a plus sign and the upper
// does not: 50 reads "50+" as the lowest level and "50" as the highest.
std::string level_text(std::uint16_t level, bool lowest) {
    if (level == 0) return std::string(i18n::tr("party.any_level"));
    return lowest ? fmt::format("{}+", level) : fmt::format("{}", level);
}

// A value that is not in the table counts as index 0, so cycling from it goes on from the start of
// the table.
template <std::size_t N>
std::size_t step_of(const std::array<std::uint16_t, N>& steps, std::uint16_t v) {
    const auto it = std::ranges::find(steps, v);
    return it == steps.end() ? 0 : std::size_t(it - steps.begin());
}

// The RuleBtn put on the entity is what rule_press queries for; when the painter returns no
// button, nothing is attached.
void button(ui::Paint& p, std::string_view label, ui::Line at, RuleBtn rule) {
    if (auto b = p.text_button(label, at, DEPTH)) p.entity(*b).insert(std::move(rule)).insert(ui::Clicks{});
}

// The four rule rows: money and join (greyed for a member who does not lead), then the modes.
void rule_rows(ui::Paint& p, float x, const RulesShown& s, bool greyed) {
    // Rows are 32 apart, so the labels stand at 54, 86, 118 and 150, and the level row at 182
    // continues the same pitch.
    for (std::size_t k = 0; k < ROW_LABELS.size(); ++k) p.text(i18n::tr(ROW_LABELS[k]), {x + 14, 54 + 32.0f * k, 80}, WHITE, ui::LEFT, DEPTH);
    // Values, KINDS and ROW_LABELS are matched by index, so a row moved in one must move in all
    // three.
    const std::array<std::string_view, 4> values = {
        i18n::tr(s.zen ? "party.shared_equally" : "party.picker_keeps"), i18n::tr(s.join ? "party.on" : "party.off"),
        mode_text(s.settings.requests), mode_text(s.settings.invites)};
    constexpr std::array<RuleBtn::Kind, 4> KINDS = {RuleBtn::Kind::Zen, RuleBtn::Kind::Join, RuleBtn::Kind::Requests,
                                                    RuleBtn::Kind::Invites};
    for (std::size_t k = 0; k < values.size(); ++k) {
        // Only the first two rows belong to the party. For a greyed member they are plain text
        // without a RuleBtn and cannot be pressed, while the two modes stay buttons because they
        // are the hero's own.
        if (greyed && k < 2) p.text(values[k], {x + 94, 54 + 32.0f * k, 86}, GREY, ui::CENTRE, DEPTH);
        else button(p, values[k], {x + 94, 45 + 32.0f * k, 86}, RuleBtn{KINDS[k], {}});
    }
}

void level_row(ui::Paint& p, float x, const Settings& s) {
    p.text(i18n::tr("party.join_level"), {x + 14, 182, 70}, WHITE, ui::LEFT, DEPTH);
    p.text("-", {x + 128, 182, 8}, WHITE, ui::CENTRE, DEPTH);
    button(p, level_text(s.min_level, true), {x + 84, 173, 46}, RuleBtn{RuleBtn::Kind::MinLevel, {}});
    button(p, level_text(s.max_level, false), {x + 136, 173, 46}, RuleBtn{RuleBtn::Kind::MaxLevel, {}});
}

// Below the rows: the solo notes, or the leader and, for the leader, the hand-over buttons.
void party_part(ui::Paint& p, float x, const RulesShown& s) {
    // An empty member list means the hero is in no party; returning here also keeps front() below
    // from being called on an empty vector.
    if (s.members.empty()) {
        p.text(i18n::tr("party.solo_rules_note"), {x, 214, 190}, GREY, ui::CENTRE, DEPTH);
        p.text(i18n::tr("party.level_note"), {x + 10, 232, 170}, GREY, ui::CENTRE, DEPTH);
        return;
    }
    p.text(i18n::fill(i18n::tr("party.leader_head"), {{"head", s.members.front()}}), {x + 18, 214, 160}, GREEN, ui::LEFT, DEPTH);
    if (s.members.front() != s.hero) {
        p.text(i18n::tr("party.only_the_leader_can_change"), {x, 240, 190}, GREY, ui::CENTRE, DEPTH);
        return;
    }
    p.text(i18n::tr("party.make_leader"), {x + 18, 235, 160}, WHITE, ui::LEFT, DEPTH);
    // Index 0 is the hero at this point, so the buttons start with the second member, at 252, then
    // 282, 312 and so on. Each carries the member's name, which press puts into the hand-over
    // command.
    for (std::size_t k = 1; k < s.members.size(); ++k)
        button(p, s.members[k], {x + 41, 252 + 30.0f * float(k - 1), 108}, RuleBtn{RuleBtn::Kind::Lead, s.members[k]});
}

void draw(ui::Paint& p, const RulesShown& s) {
    // The caller must have checked that left is set, as rules_window does; it is empty while the
    // window is closed.
    const float x = *s.left;
    p.frame_on({x, 0, WIDTH, HEIGHT}, i18n::tr("party.party_rules"));
    const bool greyed = !s.members.empty() && s.members.front() != s.hero;
    rule_rows(p, x, s, greyed);
    level_row(p, x, s.settings);
    party_part(p, x, s);
    if (auto close = p.img("newui_exit_00.OZT", {x + 13, 392, 36, 29}, DEPTH + 1))
        p.entity(*close).insert(ui::Close{RULES_WINDOW}).insert(engine::ui::Button{}).insert(ui::Clicks{});
}

}  // namespace

// [SECTION] Rules

std::uint16_t next_min(std::uint16_t min, std::uint16_t max) {
    // Steps forward with wrap-around and skips steps above the upper limit; a max of 0 sets no
    // limit. With steps 0, 50, 100 and max 50, a press at 50 passes over 100 and wraps to 0. The
    // last round of the loop comes back to the starting step.
    const std::size_t at = step_of(MIN_STEPS, min);
    for (std::size_t k = 1; k <= MIN_STEPS.size(); ++k) {
        const std::uint16_t v = MIN_STEPS[(at + k) % MIN_STEPS.size()];
        if (v == 0 || max == 0 || v <= max) return v;
    }
    return 0;
}

std::uint16_t next_max(std::uint16_t min, std::uint16_t max) {
    // Unlike next_min this does not wrap: it takes the first later step that is not below min, and
    // past the end of the table the result is 0, no upper limit.
    for (std::size_t k = step_of(MAX_STEPS, max) + 1; k < MAX_STEPS.size(); ++k)
        if (MAX_STEPS[k] >= min) return MAX_STEPS[k];
    return 0;
}

// Decides only and changes nothing itself: the new settings, chat commands and window toggle are
// returned for rule_press to carry out.
Press press(const RuleBtn& button, const Party& party, const Rules& rules, const Settings& settings, std::string_view hero) {
    using K = RuleBtn::Kind;
    Press p{settings, {}, std::nullopt, false};
    const bool in_party = !party.members.empty();
    const bool leader = party.led_by(hero);
    // Alone, the hero changes just the preferences; in a party only the leader may change the
    // money and join rules.
    const bool can_change = !in_party || leader;
    // In a party the flip starts from the party's rules, not from the preferences, so it inverts
    // the value the window shows.
    bool zen = in_party ? rules.zen_shared : settings.zen_shared;
    bool join = in_party ? rules.join_requests : settings.join_requests;
    switch (button.kind) {
        case K::Rules: p.toggle = true; return p;
        case K::Lead: p.commands.push_back(fmt::format("/partylead {}", button.name)); return p;
        case K::Zen: zen = can_change ? !zen : zen; break;
        case K::Join: join = can_change ? !join : join; break;
        case K::Requests:
            // For a member who does not lead, this join value is discarded below, while the mode
            // itself still changes.
            if (settings.requests != AcceptMode::Friends) join = true;  // the new mode accepts by itself
            p.settings.requests = next(settings.requests);
            break;
        case K::Invites: p.settings.invites = next(settings.invites); break;
        case K::MinLevel: p.settings.min_level = next_min(settings.min_level, settings.max_level); break;
        case K::MaxLevel: p.settings.max_level = next_max(settings.min_level, settings.max_level); break;
    }
    // A leader's preferences take over the party's current rules on every press that gets here,
    // even one that only changes a mode or level. With the preference off and the party's rule on,
    // pressing the invitations button turns the preference on too.
    if (can_change) {
        if (leader) p.commands = push_lines(rules.zen_shared, rules.join_requests, zen, join);
        p.settings.zen_shared = zen;
        p.settings.join_requests = join;
    }
    if (p.settings.zen_shared != settings.zen_shared || p.settings.join_requests != settings.join_requests)
        p.prefs = prefs_line(p.settings.zen_shared, p.settings.join_requests);
    return p;
}

bool toggle_rules(ui::Panes& panes, std::string_view beside) {
    if (panes.is_open(RULES_WINDOW)) {
        panes.close(RULES_WINDOW);
        engine::log::info("party: rules window closes");
        return false;
    }
    const std::optional<ui::Rect> at = panes.rect(beside);
    // Without a rectangle for the neighbour there is no place to open at, so nothing happens.
    if (!at) return false;
    // The right edge meets the neighbour's left edge: a neighbour at 450 puts this window at 260.
    panes.open(RULES_WINDOW, ui::Box{at->x0 - WIDTH, 0, WIDTH, HEIGHT});
    engine::log::info("party: rules window opens beside {}", beside);
    return true;
}

// [SECTION] Systems

void rule_press(RuleButtons buttons, ResMut<ui::Panes> panes, Res<Party> party, Res<Rules> rules, ResMut<Settings> settings,
                std::optional<Res<hud::Stats>> stats, Line line) {
    const std::string_view hero = hero_name(stats);
    net::Net* net = line_of(line);
    for (auto [interaction, rule] : buttons) {
        if (interaction != engine::ui::Interaction::Pressed) continue;
        // Settings are read afresh for each button, so a second press in the same run builds on
        // the first.
        const Press p = press(rule, *party, *rules, settings.read(), hero);
        if (p.toggle) {
            toggle_rules(*panes, WINDOW);
            continue;
        }
        for (const std::string& c : p.commands) {
            engine::log::info("party: {}", c);
            if (net) net->chat(hero, c);
        }
        // Commands are sent before this check because a hand-over changes no settings and would
        // otherwise be lost.
        if (p.settings == settings.read()) continue;
        engine::log::info("party: settings {}", p.settings.pairs());
        // The file is named after the owner, who is empty until load_settings has run for a hero.
        if (!p.settings.owner.empty()) save(p.settings);
        if (p.prefs && net) net->chat(hero, *p.prefs);
        *settings = p.settings;
    }
    const ui::Panes& open = panes.read();
    // The rules window may stay open only while the party window or the "command" pane is open.
    if (open.is_open(RULES_WINDOW) && !open.is_open(WINDOW) && !open.is_open("command")) panes->close(RULES_WINDOW);
}

void rules_window(ui::Canvas canvas, Res<ui::Panes> panes, Res<Party> party, Res<Rules> rules, Res<Settings> settings,
                  std::optional<Res<hud::Stats>> stats, Local<std::optional<RulesShown>> shown) {
    // The first run always passes, as nothing has been shown yet. A newly known hero name also
    // gets through, since load_settings writes the settings when it sees one.
    if (shown->has_value() && !panes.is_changed() && !party.is_changed() && !rules.is_changed() && !settings.is_changed())
        return;
    RulesShown now;
    if (const auto at = panes->rect(RULES_WINDOW)) now.left = at->x0;
    const bool in_party = !party->members.empty();
    now.zen = in_party ? rules->zen_shared : settings->zen_shared;
    now.join = in_party ? rules->join_requests : settings->join_requests;
    now.settings = *settings;
    for (const Member& m : party->members) now.members.push_back(m.name);
    now.hero = std::string(hero_name(stats));
    // A resource can change without altering anything shown here, such as a member's other data;
    // comparing the snapshots avoids a redraw then.
    if (*shown == now) return;
    *shown = now;
    // Reached on closing too, when left has become empty and nothing is drawn.
    ui::Paint p = canvas.paint(RULES_WINDOW);
    if (now.left) draw(p, now);
}

}  // namespace party
