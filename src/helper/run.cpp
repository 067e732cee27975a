// The helper's start and stop with the server: the requests and answers, the Z key and the
// helper::Play message (toggle), every server report the helper reads (status), the pauses
// while the player acts (manual) or a trading window is open (hold), the cost re-sending
// (price_sync), the default buffs (defaults) and the reset on leaving the game (leave).
#include "helper/run.hpp"

#include <fmt/format.h>

#include "engine/base/bytes.hpp"
#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/input/chord.hpp"
#include "engine/log/log.hpp"
#include "helper/geometry.hpp"
#include "i18n/i18n.hpp"
#include "net/ids.hpp"
#include "net/net.hpp"

namespace helper {

using namespace engine::ecs;
using engine::input::KeyCode;
using engine::input::MouseButton;
namespace log = engine::log;

// [SECTION] Requests and answers

void ask_start(net::Net* line) {
    if (line) line->send({0xC1, 0x05, 0xBF, 0x51, 0x00});
}

// Sends the stop request and leaves the client's Helper as it is; callers end the local run
// themselves, with stop() or by resetting the resource.
void ask(net::Net* line) {
    if (line) line->send({0xC1, 0x05, 0xBF, 0x51, 0x01});
}

// Byte 12 is tested first, so a stop wins over a payment in the same frame. The amount is the
// little-endian number in bytes 8 to 11, which the length test has already covered. With byte 4
// set and 10 27 00 00 there the answer is Paid(10000); with byte 4 or the amount zero it is Start.
std::optional<Status> status_of(std::span<const std::uint8_t> f) {
    if (f.size() <= 12 || f[0] != 0xC1 || f[2] != 0xBF || f[3] != 0x51) return std::nullopt;
    if (f[12] != 0) return Status{Status::Kind::Stop, 0};
    const std::uint32_t n = bytes::le<std::uint32_t>(f, 8).value_or(0);
    if (f[4] != 0 && n != 0) return Status{Status::Kind::Paid, n};
    return Status{Status::Kind::Start, 0};
}

std::string to_string(const Status& s) {
    switch (s.kind) {
        case Status::Kind::Start: return "Start";
        case Status::Kind::Paid: return fmt::format("Paid({})", s.paid);
        case Status::Kind::Stop: return "Stop";
    }
    return "Start";
}

// [SECTION] Stopping and texts

void cancel_cast(skills::Skills* skills) {
    if (!skills) return;
    skills->aim.reset();
    skills->request.reset();
}

// Does nothing for a helper that is not running, so a second call adds no second chat line. It
// sends nothing to the server and keeps `spent`, which answered() still reports afterwards.
void stop(Helper& helper, skills::Skills* skills, chat::ChatLog* log, std::string_view reason) {
    if (!helper.running) return;
    helper.running = false;
    cancel_cast(skills);
    if (log) log->push(std::string(i18n::tr("helper.kessa_helper_stopped")), SAID);
    log::info("helper: stopped ({})", reason);
}

void set_home(Helper& helper, std::int32_t x, std::int32_t y) {
    helper.home = {x, y};
    helper.away = 0;
    helper.returning = false;
    helper.home_timer = 0;
    log::info("helper: home set to {}", tile_text(helper.home));
}

// Death is told before the level: a dead hero of level 5 gets the text about being dead. Level 19
// is refused, level 20 is not.
std::optional<std::string> refusal(std::uint16_t level, bool dead) {
    if (!refuses(level, dead)) return std::nullopt;
    if (dead) return std::string(i18n::tr("helper.the_kessa_helper_can_t"));
    return i18n::fill(i18n::tr("helper.the_kessa_helper_can_be"), {{"MIN_LEVEL", MIN_LEVEL}});
}

// A comma goes before a digit when the digits left, itself included, are a multiple of three.
// 1234567 gets one at i = 1 (six left) and at i = 4 (three left); the i > 0 test keeps 123456 from
// starting with a comma.
std::string zen_text(std::uint32_t zen) {
    std::string digits = std::to_string(zen), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string cant_yet(std::string_view skill, std::uint16_t needs, std::uint16_t level) {
    if (needs > level) return fmt::format("helper: {} can't be cast yet (level {})", skill, needs);
    return fmt::format("helper: {} can't be cast yet (the bar greys it)", skill);
}

std::string lack_text(Lack lack) {
    // Indexed by the value of Lack, so the order here must follow the enumerators.
    constexpr std::string_view KEYS[] = {"helper.no_bow", "helper.no_arrows", "helper.no_bolts",
                                         "helper.out_of_mana_the_helper_waits", "helper.out_of_ag_the_helper_waits"};
    // Catches a missing or extra key as long as Ag stays the last enumerator; it does not notice
    // two keys swapped.
    static_assert(std::size(KEYS) == std::size_t(Lack::Ag) + 1);
    return std::string(i18n::tr(KEYS[std::size_t(lack)]));
}

std::string tile_text(Tile t) { return fmt::format("({}, {})", t.x, t.y); }

// Builds on a fresh Helper, so whatever is not set here, such as the zen spent and the attackers
// remembered, starts over with each run.
Helper started_at(Tile hero, std::uint16_t map, float now) {
    Helper h;
    h.home = hero;
    h.map = map;
    // Dated back, so the start itself does not read as a cast just made: at now = 100 the last
    // cast counts as made at 91.
    h.last_cast = now - 9;
    // No Heal yet: the hero's own need counts from the first run, however soon it comes.
    h.last_self_heal = now - 9;
    h.started = now;
    h.running = true;
    return h;
}

// A basic skill of 0 gives false whatever how() says of it. Setup keeps a copy of the answer,
// which the price and the gather check use, so it has to be worked out again when the skill or the
// book changes.
bool area_basic(const Config& c, const skills::SkillBook* book) {
    const skills::How h = skills::how(c.skills[0], book);
    return c.skills[0] != 0 && (h == skills::How::AroundUs || h == skills::How::AtSpot);
}

// [SECTION] toggle

std::optional<DevWalk> parse_walk(std::string_view v) {
    // "3:120,45" gives map 3 and tile (120, 45); "120,45" leaves the map empty, which dev_walk
    // takes as any map. A map number or coordinate that does not read rejects the whole value.
    DevWalk w;
    if (const auto colon = v.find(':'); colon != std::string_view::npos) {
        w.map = text::parse_uint<std::uint16_t>(v.substr(0, colon));
        if (!w.map) return std::nullopt;
        v.remove_prefix(colon + 1);
    }
    const auto comma = v.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto x = text::parse_int<std::int32_t>(v.substr(0, comma)), y = text::parse_int<std::int32_t>(v.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    w.to = {*x, *y};
    return w;
}

namespace {

float now_of(const ToggleIn& in) { return engine::time::now_of(in.time); }

// Z alone; Shift+Z is the settings window's. Shift is read from Z's own press, since a quick
// chord has let Shift go again by the time the frame's key state is read.
bool z_counts(const ToggleIn& in, const std::optional<engine::input::Modifiers>& z) {
    if (!in.keys || !(*in.keys)->just_pressed(KeyCode::KeyZ) || engine::input::modifiers_with(z, **in.keys).shift) return false;
    // Without a typing or menu resource nothing is held back here, while without the key resource
    // no press counts at all.
    if (in.typing && (*in.typing)->any()) return false;
    return !(in.menu && (*in.menu)->game_open);
}

// The developer walk of VORN_HELPER; true on the frame it arrives.
bool dev_walk(const ToggleIn& in, Walk& w, Mut<player::Player>* hero) {
    // The variable is read once. Step 0 waits, step 1 walks and step 2 is done, so the arrival is
    // reported on a single frame and the helper is not toggled again by standing there.
    if (!w.read) {
        w.read = true;
        if (const auto v = env::text("VORN_HELPER")) w.to = parse_walk(*v);
    }
    if (!w.to || !hero || !in.map || w.step >= 2) return false;
    const world::Map& map = **in.map;
    if (w.to->map && *w.to->map != map.number) {
        // Forgetting the start of the wait makes the full 8 seconds run from the hero's arrival on
        // the wanted map, not from an earlier visit.
        w.since.reset();
        return false;
    }
    const float now = now_of(in);
    player::Player& p = **hero;
    if (w.step == 0) {
        if (!w.since) w.since = now;
        if (now - *w.since < (w.to->map ? 8.0f : 2.0f)) return false;
        p.path = p.path_to(map, w.to->to.x, w.to->to.y);
        w.step = 1;
        log::info("helper: VORN_HELPER walking to {} from {}", tile_text(w.to->to), tile_text(p.tile));
        return false;
    }
    // An empty path means the walk has ended, at the goal or short of it. Short of it, the path is
    // planned again below from where the hero now stands.
    if (!p.path.empty()) return false;
    if (dist(p.tile, w.to->to) < 2) {
        w.step = 2;
        return true;
    }
    p.path = p.path_to(map, w.to->to.x, w.to->to.y);
    return false;
}

// Looks at the whole square around the tile, corners included: with GATHER_SAFE at 4 that is 9 x
// 9, or 81 tiles.
bool safe_near(const world::Map& map, Tile at) {
    for (std::int32_t dy = -GATHER_SAFE; dy <= GATHER_SAFE; ++dy)
        for (std::int32_t dx = -GATHER_SAFE; dx <= GATHER_SAFE; ++dx)
            if (safe(map, {at.x + dx, at.y + dy})) return true;
    return false;
}

// Goes round change detection, so fetching the pointer or cancelling a cast through it does not
// mark the skills as changed.
skills::Skills* skills_of(RunOut& out) { return out.skills ? &out.skills->bypass_change_detection() : nullptr; }
chat::ChatLog* log_of(RunOut& out) { return out.log ? &**out.log : nullptr; }

}  // namespace

void toggle(ToggleIn in, RunOut out, MessageReader<Play> play, MessageReader<engine::input::KeyboardInput> presses,
            HeroQuery hero, Local<Walk> walk) {
    // Both readers are read before any return, so a press or message from a frame that is turned
    // down is not left to act later.
    const bool asked = !play.read().empty();
    const auto z = engine::input::press_modifiers(presses.read(), KeyCode::KeyZ);
    auto h = hero.try_single();
    const bool arrived = dev_walk(in, *walk, h ? &*h : nullptr);
    // Runs on every frame, ahead of the return below, since the skill book may arrive after the
    // settings. The gather check and the price further down rely on it being current.
    if (const bool area = area_basic(out.setup.read().config, in.skill_book()); area != out.setup.read().area_basic)
        out.setup.bypass_change_detection().area_basic = area;
    if (!z_counts(in, z) && !asked && !arrived) return;
    Helper& helper = *out.helper;
    net::Net* line = line_of(in.server);
    if (helper.running) {
        // The client stops at once, without waiting for the answer. When the server's Stop
        // arrives, stop() finds nothing running, but answered() still reports the zen spent.
        ask(line);
        stop(helper, skills_of(out), log_of(out), "Z");
        return;
    }
    const hud::Stats stats = in.stats ? **in.stats : hud::Stats{};
    const player::Player* p = h ? &h->read() : nullptr;
    const Tile at = p ? p->tile : Tile{};
    const bool dead = p && p->dead;
    if (auto no = refusal(stats.level, dead)) {
        log::info("helper: refused at level {} on {}, dead {} ({})", stats.level, tile_text(at), dead, *no);
        if (chat::ChatLog* l = log_of(out)) l->push(std::move(*no), REFUSED);
        return;
    }
    Setup& setup = *out.setup;
    if (setup.config.gather && setup.area_basic && in.map && safe_near(**in.map, at)) {
        log::info("helper: gather refused at {}, a safe zone within {} tiles", tile_text(at), GATHER_SAFE);
        if (chat::ChatLog* l = log_of(out)) l->push(std::string(i18n::tr("helper.gather_needs_a_spot_away")), REFUSED);
        return;
    }
    // The save goes out ahead of the start request, so the server has it first. Nothing is marked
    // as running here: the run begins when the server's Start reaches answered().
    send_save(line, setup);
    setup.price = setup.config.rate(setup.area_basic);
    ask_start(line);
    log::info("helper: start asked at {}", tile_text(at));
}

// [SECTION] status

namespace {

// Lives for one run of status and holds references to its parameters, so it must not be kept
// beyond it.
struct Reading {
    ToggleIn& in;
    RunOut& out;
    Tile hero;    // where the hero stands
    Tile before;  // where he stood at the end of the last frame, before this frame's moves
    float now = 0;
    bool visible = false;  // something the helper shows changed

    // Writes through here do not flag the Helper as changed. A handler that alters something on
    // show sets `visible`, and status then flags the change once at its end.
    Helper& h() { return out.helper.bypass_change_detection(); }
    net::Net* line() const { return line_of(in.server); }
    std::uint16_t map() const { return in.map ? (*in.map)->number : 0; }
    void say(std::string_view key, chat::Colour colour) {
        if (chat::ChatLog* l = log_of(out)) l->push(std::string(i18n::tr(key)), colour);
    }
    void started() {
        h() = started_at(hero, map(), now);
        visible = true;
    }
};

// The caller must have checked that m.map is set. The jump is measured from `before`: 12 tiles on
// the same map keeps the hunt, 13 tiles or another map ends it.
void teleported(Reading& r, const net::Event::Moved& m) {
    Helper& h = r.h();
    const Tile to{m.x, m.y};
    if (cheb(r.before, to) > TELEPORT_KEEPS || *m.map != h.map) {
        ask(r.line());
        stop(h, skills_of(r.out), log_of(r.out), "moved elsewhere");
        r.visible = true;
        return;
    }
    // Home moves along with the hero, otherwise he would be seen as far from it and sent back. The
    // target goes too, as it was picked from the old place.
    h.home = to;
    h.away = 0;
    h.returning = false;
    h.home_timer = 0;
    h.target.reset();
    r.visible = true;
    log::info("helper: teleported {} tiles, still hunting, home now {}", cheb(r.before, to), tile_text(to));
}

// These two reports come as plain text, so they are known by their English wording; a server that
// words them differently goes unnoticed here.
void notice(Reading& r, std::string_view text) {
    Helper& h = r.h();
    if (h.running && text.find("Helper requires") != std::string_view::npos && text.find("zen") != std::string_view::npos) {
        // Cleared directly, not through stop(), so the chat shows the line about zen instead of
        // the ordinary stopped line.
        h.running = false;
        cancel_cast(skills_of(r.out));
        r.say("helper.out_of_zen_the_helper", REFUSED);
        log::info("helper: stopped (out of zen)");
        r.visible = true;
        return;
    }
    const bool still = text.find("Vorn Helper is already running") != std::string_view::npos ||
                       text.find("Kessa Helper is already running") != std::string_view::npos;
    if (h.running || !still) return;
    const Setup& setup = r.out.setup.read();
    const hud::Stats stats = r.in.stats ? **r.in.stats : hud::Stats{};
    // Widened to 64 bits first, since level x rate x 1600 can pass 32 bits. Level 100 at a rate of
    // 50 costs 100 x 50 x 1600 / 10000 = 800 zen, and a purse of exactly 800 is enough.
    const std::uint64_t cost = std::uint64_t(stats.level) * setup.config.rate(setup.area_basic) * 1600 / 10000;
    if (stats.zen >= cost) {
        r.started();
        log::info("helper: the server's helper was still running, taken up at {} on map {}", tile_text(r.hero), r.map());
        return;
    }
    log::info("helper: the server's helper still runs, not taken up: {} zen is under a minute's {}", stats.zen, cost);
    r.say("helper.out_of_zen_the_helper_2", REFUSED);
}

void start_line(const Helper& h, const Setup& s) {
    const Config& c = s.config;
    log::info("helper: started at {} on map {}, attack {}, roam {} size {}, basic attack out of mana {}, follow leader {}, "
              "gather {} (works {}) stack {}, price {} %",
              tile_text(h.home), h.map, text::debug(c.skills), c.roam, c.roam_size, c.swing, c.follow, c.gather, s.area_basic,
              c.stack, c.rate(s.area_basic));
}

void answered(Reading& r, const Status& st) {
    Helper& h = r.h();
    log::info("helper: server says {}", to_string(st));
    switch (st.kind) {
        case Status::Kind::Start:
            // A Start during a run is ignored; taking it would wipe the home, the zen count and
            // the fight's records.
            if (h.running) return;
            r.started();
            r.say("helper.kessa_helper_started", SAID);
            // The overrides come after the new state and before the log line, so that line shows
            // the settings really in force.
            start_env(*r.out.setup, r.in.skill_book());
            start_line(h, r.out.setup.read());
            return;
        case Status::Kind::Stop:
            stop(h, skills_of(r.out), log_of(r.out), "the server");
            r.visible = true;
            log::info("helper: {} zen spent in all", h.spent);
            if (h.spent != 0)
                if (chat::ChatLog* l = log_of(r.out))
                    l->push(i18n::fill(i18n::tr("helper.spent_zen_have_been_spent"), {{"spent", h.spent}}), SAID);
            return;
        case Status::Kind::Paid:
            h.spent += st.paid;
            log::info("helper: {} zen taken, {} in all", st.paid, h.spent);
            return;
    }
}

void settings_block(Reading& r, std::span<const std::uint8_t> f) {
    if (r.out.setup.read().sent) {
        log::info("helper: settings echo from the server ignored (the window's are newer)");
        return;
    }
    // Leaves Config::load at least 245 bytes once the four header bytes are cut off.
    if (f.size() < 249) {
        log::info("helper: a settings block of {} bytes is too short, ignored", f.size());
        return;
    }
    Setup& s = *r.out.setup;
    s.config = Config::load(f.subspan(4));
    s.settled = true;
    // Must follow the load, which would overwrite the switches; area_basic comes last because it
    // reads the skill just loaded.
    dev_obtaining(s.config);
    s.area_basic = area_basic(s.config, r.in.skill_book());
}

void raw(Reading& r, const std::vector<std::uint8_t>& f) {
    if (f.size() < 3) return;
    if (f[0] == 0xC2 && f.size() >= 5 && f[3] == 0xAE) return settings_block(r, f);
    if (f[0] != 0xC1) return;
    // Keeps the latest report for each id, with byte 6 and the time; 0xFF there is not recorded.
    // The frame then passes on to status_of, which turns it down by its third byte.
    if (f[2] == 0x1E && f.size() > 6 && f[6] != 0xFF && r.h().running)
        r.h().struck[net::id_le(f, 4)] = {f[6], r.now};
    if (const auto st = status_of(f)) answered(r, *st);
}

void event(Reading& r, const net::Event& e) {
    Helper& h = r.h();
    if (const auto* a = std::get_if<net::Event::Action>(&e)) {
        if (!h.running || a->target != HERO) return;
        // The latest blow overwrites the time here, while engaged_since keeps the first: actions
        // at 10 s and 14 s leave 14 here and 10 there.
        h.attackers[a->actor] = r.now;
        h.engaged_since.try_emplace(a->actor, r.now);
        h.last_attacker = {a->actor, r.now};
    } else if (const auto* hit = std::get_if<net::Event::Hit>(&e)) {
        if (!h.running) return;
        // A hit without a target is on the hero and does not name who struck, so it is put down to
        // the last attacker if that one acted under 2 seconds ago. After an action at 10.0 a hit
        // at 11.5 is counted, one at 12.0 is not.
        if (hit->target) h.struck[*hit->target] = {hit->detail, r.now};
        else if (h.last_attacker && r.now - h.last_attacker->second < 2.0f)
            h.hits.emplace_back(r.now, h.last_attacker->first, hit->amount);
    } else if (const auto* m = std::get_if<net::Event::Moved>(&e)) {
        // Without `who` the move is the hero's own. The map test here is what lets teleported()
        // read m.map unchecked.
        if (!m->who && m->map && h.running) teleported(r, *m);
    } else if (const auto* n = std::get_if<net::Event::Notice>(&e)) {
        notice(r, n->text);
    } else if (const auto* f = std::get_if<net::Event::Raw>(&e)) {
        raw(r, f->frame);
    }
}

}  // namespace

void status(MessageReader<online::NetEvent> events, MessageReader<world::MapSwitched> switched, ToggleIn in, RunOut out,
            HeroQuery hero, Local<std::optional<Tile>> seen) {
    auto h = hero.try_single();
    const Tile now_at = h ? h->read().tile : Tile{};
    // A teleport is measured from before this frame's moves: the hero's own systems may have
    // taken it in already.
    Reading r{in, out, now_at, seen->value_or(now_at), engine::time::now_of(in.time)};
    *seen = now_at;
    // The messages are read before the running test, so a switch seen while stopped does not end a
    // later run. This comes ahead of the events, so a Start in the same frame begins on a clean
    // state.
    if (!switched.read().empty() && r.h().running) {
        ask(r.line());
        stop(r.h(), skills_of(out), log_of(out), "a new world");
        r.h() = Helper{};
        r.visible = true;
    }
    for (const online::NetEvent& e : events.read()) event(r, e.event);
    if (r.visible) out.helper.set_changed();
}

// Each frame the player acts pushes the end of the pause on: a button held from 10 s to 12 s
// pauses the helper until 13.5 s. Clicks over the interface and a Space typed into text do not
// count.
void manual(ManualIn in, ResMut<Helper> helper) {
    if (!helper.read().running) return;
    const bool over = in.over_ui && (*in.over_ui)->over;
    bool acts = false;
    if (in.buttons && !over)
        for (MouseButton b : {MouseButton::Left, MouseButton::Right})
            acts = acts || (*in.buttons)->pressed(b) || (*in.buttons)->just_pressed(b);
    if (in.keys && (*in.keys)->just_pressed(KeyCode::Space) && !(in.typing && (*in.typing)->any())) acts = true;
    if (!acts) return;
    // Renewing the time on every frame of a held button is not flagged; only the step from playing
    // to paused is.
    Helper& h = helper.bypass_change_detection();
    if (!h.paused) {
        log::info("helper: paused, the player plays");
        helper.set_changed();
    }
    h.paused = true;
    h.paused_until = engine::time::now_of(in.time) + PAUSE_SECS;
}

namespace {

// A window kind missing from the list gives no label, and so does not pause the helper.
std::optional<std::string> window_label(const windows::Open& open) {
    if (!open.shop) return std::nullopt;
    constexpr std::pair<std::string_view, std::string_view> LABELS[] = {
        {"shop", "NPC shop"}, {"purchase", "store"}, {"store", "personal store"}, {"vault", "vault"}, {"chaos", "chaos mix"}};
    for (const auto& [kind, label] : LABELS)
        if (open.shop->name == kind) return std::string(label);
    return std::nullopt;
}

}  // namespace

// Acts when the label differs from the one held, so an open window is logged once and going
// straight from one to another logs both. A helper that is not running has no label, which also
// clears one left from its last run.
void hold(std::optional<Res<windows::Open>> open, ResMut<Helper> helper, HeroQuery hero) {
    const std::optional<std::string> label = helper.read().running && open ? window_label(**open) : std::nullopt;
    if (label == helper.read().held) return;
    if (helper.read().held) log::info("helper: resumed, the {} window closed", *helper.read().held);
    if (label) {
        log::info("helper: paused while the {} window is open", *label);
        // Drops the walk under way, so the hero does not stroll off from the window just opened.
        if (auto h = hero.try_single()) (*h)->path.clear();
    }
    helper->held = label;
}

void leave(std::optional<Res<online::Server>> server, ResMut<Helper> helper, ResMut<Setup> setup,
           std::optional<ResMut<RavenHold>> raven) {
    // Only the request depends on a running helper and a server; the resets below happen either
    // way, so no settings, home or raven order reach the next game.
    if (helper.read().running && server) {
        ask(line_of(server));
        log::info("helper: stopped on leaving the game, the server's too");
    }
    *helper = Helper{};
    *setup = Setup{};
    if (raven) **raven = RavenHold{};
}

}  // namespace helper
