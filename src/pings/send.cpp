// Requests become marks and party chat lines (pings::send), with the hero's pin kept announced
// to the party; the party's tag lines become marks (pings::receive), and old marks expire.
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "pings/systems.hpp"

namespace pings {

namespace {

constexpr float LINE_GAP = 1.0f;  // one tag line a second
constexpr std::int32_t TAKE_OFF = 2;  // a pin asked for this near the own one takes it off

// A list with a single name counts as alone: its marks are placed locally and no line goes out.
bool is_party(std::size_t members) { return members >= 2; }

bool is_ping(const Tag& t) { return std::holds_alternative<Ping>(t); }

// Sends the tag as a party chat line unless one went out less than a second ago.
bool send_line(Marks& marks, const Line& line, std::string_view hero, const Tag& tag, float now) {
    // Written as a negated >= so that an age that is NaN holds the line back too. With the last
    // line at 10.0 s, a call at 10.9 s is refused and one at 11.0 s goes through.
    if (marks.last_line && !(now - *marks.last_line >= LINE_GAP)) return false;
    // Stamped before the server is looked at, so the one-second rule runs the same way with no
    // server line.
    marks.last_line = now;
    const std::string text = encode(tag);
    engine::log::info("pings: sent {}", text);
    if (line.server && (*line.server)->line) (*line.server)->line->chat(hero, chat_line(tag));
    return true;
}

// Keeps the party told of the hero's pin, or of its going; a line held back by the one-second
// rule is tried again in a later frame.
void keep_announced(Marks& marks, const Line& line, std::string_view hero, bool party, bool newcomer, float now) {
    if (!party) {
        // Forgetting the announcement here means a pin still standing when a party forms is
        // announced afresh, and one taken off while alone causes no Off line.
        marks.announced.reset();
        return;
    }
    const auto pin = marks.mine(hero);
    if (pin && newcomer) {
        // Cleared before sending: if the one-second rule holds this line back, later frames no
        // longer have newcomer set, and only the mismatch with the pin makes them try again.
        marks.announced.reset();
        if (send_line(marks, line, hero, Pin{std::get<0>(*pin), std::get<1>(*pin), std::get<2>(*pin)}, now))
            marks.announced = pin;
    } else if (pin) {
        // Map and tile are compared, so a pin moved from (10, 20) to (14, 20) is announced again,
        // while one left in place costs no further lines.
        if (marks.announced == pin) return;
        if (send_line(marks, line, hero, Pin{std::get<0>(*pin), std::get<1>(*pin), std::get<2>(*pin)}, now))
            marks.announced = pin;
    } else if (marks.announced) {
        // The old announcement is kept until the Off line has gone out, which is what brings a
        // held-back Off round again next frame.
        if (send_line(marks, line, hero, Off{}, now)) marks.announced.reset();
    }
}

std::string names_text(const std::vector<std::string>& names) {
    std::string out = "[";
    for (std::size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + text::debug(names[i]);
    return out + "]";
}

}  // namespace

// Without a party resource the list is empty, which the callers treat like having no party.
std::vector<std::string> names_of(const std::optional<Res<party::Party>>& party) {
    std::vector<std::string> out;
    if (party)
        for (const party::Member& m : (*party)->members) out.push_back(m.name);
    return out;
}

// Works in three steps whose order matters: requests become marks, then a changed member list is
// applied, then keep_announced compares the resulting pin with what the party was last told. Pings
// are sent from the loop; pins and their removal are left to keep_announced, which can retry them.
void send(Line line, ResMut<Marks> marks_res, MessageReader<Place> places, MessageWriter<audio::Sfx> sfx,
          Local<std::vector<std::string>> seen) {
    // Marked changed only when something may have changed: the party window and the map
    // marks redraw on a change of the marks.
    Marks& marks = marks_res.bypass_change_detection();
    const auto footprint = [&] { return std::tuple(marks.marks.size(), marks.announced, marks.last_line); };
    const auto before = footprint();
    // Taken before the loop reads the messages. Any request counts as a change, even one that is
    // then refused, because a pin that replaces another may leave the footprint's mark count as it
    // was.
    bool wrote = !places.empty();
    const float now = line.clock->elapsed_secs();
    const std::uint16_t map = line.map->number;
    const std::string_view hero = line.stats ? std::string_view((*line.stats)->name) : std::string_view();
    const std::vector<std::string> members = names_of(line.party);
    const bool party = is_party(members.size());
    const std::string_view alone = party ? "" : ", alone: shown only to us";
    for (const Place& p : places.read()) {
        // Requests outside tiles 0 to 255 on either axis are skipped without a log line.
        if (p.x < 0 || p.x > 255 || p.y < 0 || p.y > 255) continue;
        Tag tag = Ping{map, p.x, p.y};
        if (p.pin) {
            const auto mine = marks.mine(hero);
            // The larger of the two axis distances counts, and only on the same map. With the own
            // pin at (100, 100), a request at (102, 98) is 2 away and takes it off; one at (103,
            // 100) is 3 away and asks for a pin there.
            const bool near = mine && std::get<0>(*mine) == map &&
                              std::max(std::abs(std::get<1>(*mine) - p.x), std::abs(std::get<2>(*mine) - p.y)) <= TAKE_OFF;
            tag = near ? Tag{Off{}} : Tag{Pin{map, p.x, p.y}};
        }
        // Checked before apply, so that the hero never sees a ping the party was not sent. Pins
        // pass, since their line can wait for a later frame. A second ping in the same frame has
        // an age of 0 and is dropped here.
        if (party && !p.pin && marks.last_line && now - *marks.last_line < LINE_GAP) {
            engine::log::info("pings: ping dropped (one chat line a second)");
            continue;
        }
        if (!marks.apply(hero, tag, false, now)) {
            engine::log::info("pings: {} throttled (one per {} s)", p.pin ? "pin" : "ping", 2);
            continue;
        }
        engine::log::info("pings: placed {}{}", encode(tag), alone);
        if (!is_ping(tag)) continue;
        sfx.write({std::string(CHIME)});
        // The result can be ignored because the check at the top of the loop has already let this
        // ping past the one-second rule.
        if (party) (void)send_line(marks, line, hero, tag, now);
    }
    bool newcomer = false;
    // The comparison includes list order, so a mere reshuffle also enters here, but it yields no
    // newcomer.
    if (members != *seen) {
        // Needs the previous names, as does the newcomer test, so seen is overwritten only after
        // both.
        const std::size_t dropped = marks.party_changed(hero, members, *seen);
        if (dropped > 0) engine::log::info("pings: party now {}: {} marks went with it", names_text(members), dropped);
        newcomer = std::ranges::any_of(members, [&](const std::string& n) { return std::ranges::find(*seen, n) == seen->end(); });
        *seen = members;
        wrote = true;
    }
    // Called every frame, not only on requests, because that is how held-back lines get their
    // retry. A ping sent above uses up this second, so a pin changed in the same frame is
    // announced later.
    keep_announced(marks, line, hero, party, newcomer, now);
    if (wrote || footprint() != before) marks_res.set_changed();
}

std::optional<ChatLine> chat_packet(std::span<const std::uint8_t> f) {
    // The minimum of 14 bytes keeps both subspans below in range and leaves at least one byte of
    // text.
    if (f.size() < 14 || f[0] != 0xC1 || f[2] != 0x00) return std::nullopt;
    // With no zero byte the whole span is kept, so a name that fills all ten bytes is read in
    // full.
    const auto upto_zero = [](std::span<const std::uint8_t> b) {
        return b.first(std::size_t(std::find(b.begin(), b.end(), std::uint8_t{0}) - b.begin()));
    };
    return ChatLine{text::lossy(upto_zero(f.subspan(3, 10))), text::lossy(upto_zero(f.subspan(13)))};
}

void receive(Line line, ResMut<Marks> marks_res, MessageReader<online::NetEvent> events, MessageWriter<audio::Sfx> sfx) {
    Marks& marks = marks_res.bypass_change_detection();
    bool wrote = false;
    const float now = line.clock->elapsed_secs();
    const std::uint16_t map = line.map->number;
    const std::string_view hero = line.stats ? std::string_view((*line.stats)->name) : std::string_view();
    const std::vector<std::string> members = names_of(line.party);
    for (const online::NetEvent& e : events.read()) {
        const auto* raw = std::get_if<net::Event::Raw>(&e.event);
        if (!raw) continue;
        const auto chat = chat_packet(raw->frame);
        if (!chat) continue;
        const auto tag = tag_of_line(chat->text);
        if (!tag) continue;
        const std::string text = encode(*tag);
        // The hero's own mark was already placed by send, so the echo is only logged and not
        // applied a second time.
        if (chat->name == hero) {
            engine::log::info("pings: our own {} came back", text);
            continue;
        }
        const std::string who = text::debug(chat->name);
        if (std::ranges::find(members, chat->name) == members.end()) {
            engine::log::info("pings: {} from {}, not in our party: ignored", text, who);
            continue;
        }
        // Set before apply, so a throttled tag also marks the resource changed.
        wrote = true;
        if (!marks.apply(chat->name, *tag, true, now)) {
            engine::log::info("pings: {}'s {} throttled", who, text);
            continue;
        }
        engine::log::info("pings: received {} from {}", text, who);
        // Chimes only for a ping on the hero's current map; pins and pings for other maps are
        // applied silently.
        if (const auto* p = std::get_if<Ping>(&*tag); p && p->map == map) sfx.write({std::string(CHIME)});
        if (const auto* p = std::get_if<Pin>(&*tag))
            engine::log::info("pings: marker from {} at {},{} on {}", who, p->x, p->y,
                              p->map == map ? std::string("this map") : fmt::format("map {}", p->map));
    }
    // Outside the message loop, so marks run out in frames without any chat as well.
    if (marks.expire(now) > 0) {
        engine::log::info("pings: marks past their time let go");
        wrote = true;
    }
    if (wrote) marks_res.set_changed();
}

}  // namespace pings
