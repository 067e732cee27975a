// voveved::packets: the state question on arriving on map 34 and every C1 BD frame into
// voveved::Voveved, with the result's sound, the contract answers' boxes and the ballista shots.
// read_frame is the pure decoder the system feeds.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

#include "engine/base/bytes.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "net/ids.hpp"
#include "tooltip/texts.hpp"
#include "voveved/systems.hpp"

namespace voveved {

using namespace engine::ecs;
namespace log = engine::log;

namespace {

constexpr std::uint8_t C1 = 0xC1, HEAD = 0xBD;

// Least frame length per sub-code; 0: not a sub-code this client reads.
constexpr std::uint8_t MIN_LENGTH[13] = {6, 0, 13, 8, 6, 9, 0, 12, 5, 5, 0, 0, 10};
static_assert(std::size(MIN_LENGTH) == 13);

// Records are 20 bytes apart, though only the first 17 of each are read.
constexpr std::size_t MAX_HEROES = 5, HERO_RECORD = 20;

// An offset past the end reads as 0 instead of failing, so the length checks in read_frame and
// heroes are what tell a real zero from missing bytes.
std::int32_t i32le(std::span<const std::uint8_t> f, std::size_t at) { return bytes::le<std::int32_t>(f, at).value_or(0); }
std::uint32_t u32le(std::span<const std::uint8_t> f, std::size_t at) { return std::uint32_t(i32le(f, at)); }

// A `result` of 2 means undecided, 1 won and 0 lost. The old occupation and state are compared for
// the log before being overwritten at the end.
void state(Voveved& v, std::uint8_t o, std::uint8_t s, float now, Heard& out) {
    if (o != v.occupation || s != v.state) log::info("voveved: occupation {} state {}", o, s);
    if (s == 5) {
        // Only an undecided result is settled, so a repeated state 5 frame neither restarts
        // result_at nor plays the sound again. With occupation 2 the result stays undecided until
        // a later frame names another occupation.
        if (o != 2 && v.result == 2) {
            v.result = o == 0 ? 1 : 0;
            v.result_at = now;
            log::info("voveved: the battle is {}", o == 0 ? "won" : "lost");
            out.sounds.emplace_back(o == 0 ? WIN_SOUND : LOSE_SOUND);
        }
    } else if (s <= 4) {  // a state byte past the event's six leaves the result board alone
        v.result = 2;
        v.result_at = 0;
        // State 3 drops what the previous battle left behind: rank, heroes, boss life, elves and
        // timer. -1 marks the boss life as not known yet.
        if (s == 3) {
            v.our_rank.reset();
            v.heroes.clear();
            v.vidazoz = -1;
            v.dark_elves = 0;
            v.timer.reset();
        }
    }
    // A contract lives only through states 3 and 4; any other state ends it, including values
    // above 5.
    if (s != 3 && s != 4) v.contract.reset();
    v.occupation = o;
    v.state = s;
}

// Shield in bytes 4 to 7, the five altar bytes in 8 to 12, which is why this sub-code needs 13
// bytes. Frames that change nothing are stored without a log line.
void statue(Voveved& v, std::span<const std::uint8_t> f) {
    const std::int32_t shield = i32le(f, 4);
    std::uint8_t altars[5];
    std::copy_n(f.begin() + 8, 5, altars);
    if (shield != v.shield || !std::equal(altars, altars + 5, v.altars))
        log::info("voveved: statue shield {} %, altars {}", shield, fmt::format("[{}]", fmt::join(altars, ", ")));
    v.shield = shield;
    std::copy_n(altars, 5, v.altars);
}

void answer(Voveved& v, std::span<const std::uint8_t> f, std::uint16_t level, Heard& out) {
    const bool made = f[4] == 1;
    const std::uint16_t id = net::id_be(f, 6);
    log::info("voveved: contract with altar {}: {} (altar state {})", id, made ? "made" : "refused", f[5]);
    if (made) {
        out.boxes.push_back(tooltip::gt(1953) + "\n" + tooltip::gt(1954));
        // The contract takes its tile from the pending click, as the frame has none. If `pending`
        // was cleared meanwhile, for instance by a map switch, the contract ends up empty too.
        v.contract = v.pending;
    } else if (level >= CONTRACT_LEVEL) {
        out.boxes.push_back(tooltip::gt(2008));
    } else {
        out.boxes.push_back(tooltip::gt(2004) + "\nOnly level 260 and above can make a contract.");
    }
    // Cleared after either answer, so one click can serve one answer only.
    v.pending.reset();
}

// Bytes 4 and 5 are hours and minutes: 2 and 5 give 125. `repeats` counts further frames in a row
// with the same total and goes back to 0 when it changes; it stops at 255, where a byte would
// otherwise wrap to 0.
void time_left(Voveved& v, std::span<const std::uint8_t> f, float now) {
    const std::uint32_t minutes = std::uint32_t(f[4]) * 60 + f[5];
    std::uint8_t repeats = 0;
    if (v.timer && v.timer->minutes == minutes) repeats = std::uint8_t(std::min(v.timer->repeats + 1, 255));
    v.timer = Timer{minutes, repeats, now};
}

void boss(Voveved& v, std::span<const std::uint8_t> f) {
    const std::int32_t life = i32le(f, 4);
    const std::uint8_t elves = f[8];
    // Logs only when the life crosses between below 1 and 1 or more, or the elf count changes: a
    // drop from 80 to 79 is stored silently.
    if ((life >= 1) != (v.vidazoz >= 1) || elves != v.dark_elves) log::info("voveved: Vidazoz {} %, {} dark elves", life, elves);
    v.vidazoz = life;
    v.dark_elves = elves;
}

// Each record holds the rank at 0, a ten-byte name at 1, the score at 12 and the class at 16. A
// count above 5 is cut to 5. The list is built aside and moved in at the end, so a cut frame
// leaves the former heroes in place.
void heroes(Voveved& v, std::span<const std::uint8_t> f) {
    const std::size_t count = std::min<std::size_t>(f[4], MAX_HEROES);
    std::vector<Hero> list;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 5 + HERO_RECORD * i;
        if (f.size() < at + 17) return;  // a cut record: the whole list is dropped
        const auto name = f.subspan(at + 1, 10);
        // A name that fills all ten bytes has no zero; find then returns the end and the whole
        // field is used.
        const auto end = std::ranges::find(name, std::uint8_t{0});
        Hero h;
        h.rank = f[at];
        h.name = ::text::lossy(name.first(std::size_t(end - name.begin())));
        h.score = u32le(f, at + 12);
        h.class_ = f[at + 16];
        list.push_back(std::move(h));
    }
    std::string pairs;
    for (const Hero& h : list) pairs += fmt::format("{}({}, {})", pairs.empty() ? "" : ", ", ::text::debug(h.name), h.score);
    log::info("voveved: heroes {}", "[" + pairs + "]");
    v.heroes = std::move(list);
}

}  // namespace

std::string_view rank_letter(std::uint8_t rank) {
    constexpr std::string_view LETTERS[] = {"D", "C", "B", "A", "S"};
    static_assert(std::size(LETTERS) == 5);
    return rank < std::size(LETTERS) ? LETTERS[rank] : "?";
}

void read_frame(Voveved& v, std::span<const std::uint8_t> f, float now, std::uint16_t level, Heard& out) {
    // The size test comes first, as the three head bytes and the sub-code are read without further
    // checks.
    if (f.size() < 4 || f[0] != C1 || f[2] != HEAD) return;
    const std::uint8_t sub = f[3];
    // This is what lets the handlers index their fixed offsets directly. The range test has to
    // precede the table lookups. Sub-code 1 has length 0 and is dropped; sub-code 2 with 12 bytes
    // is dropped as one short of 13.
    if (sub >= std::size(MIN_LENGTH) || MIN_LENGTH[sub] == 0 || f.size() < MIN_LENGTH[sub]) return;
    switch (sub) {
        case 0: state(v, f[4], f[5], now, out); break;
        case 2: statue(v, f); break;
        case 3: answer(v, f, level, out); break;
        case 4: time_left(v, f, now); break;
        case 5: boss(v, f); break;
        case 7:
            log::info("voveved: our rank {} with {} experience", rank_letter(f[4]), u32le(f, 8));
            v.our_rank = Rank{f[4], u32le(f, 8)};
            break;
        case 8: heroes(v, f); break;
        case 9:
            log::info("voveved: chaos machine bonus +{} %", f[4]);
            v.chaos_bonus = f[4];
            break;
        case 12: {
            // High byte first, so 1 and 2 give 258.
            const std::uint16_t id = std::uint16_t(f[4] << 8 | f[5]);
            log::info("voveved: ballista {} shoots from ({}, {}) at ({}, {})", id, f[6], f[7], f[8], f[9]);
            out.shots.push_back(effects::TankerShot{f[8], f[9], f[6]});
            break;
        }
        default: break;
    }
}

void packets(ResMut<Voveved> v, MessageReader<online::NetEvent> net_events, MessageReader<world::MapSwitched> switched,
             std::optional<Res<world::Map>> map, Line line, Clock clock, ResMut<ui::Asks> asks,
             std::optional<Res<hud::Stats>> stats, MessageWriter<audio::Sfx> sfx, MessageWriter<effects::TankerShot> shots) {
    // Both the pending click and the contract name a tile of the map just left. Clearing
    // walk_applied makes the walk map load again.
    if (!switched.read().empty()) {
        v->walk_applied = false;
        v->pending.reset();
        v->contract.reset();
    }
    const std::uint16_t number = map ? (*map)->number : 0;
    net::Net* net = line && (*line)->line ? (*line)->line.get() : nullptr;
    // Asks once per arrival. The number is recorded for other maps as well, so leaving the
    // fortress and coming back asks again.
    if (!v.read().asked || v.read().asked_map != number) {
        v->asked = true;
        v->asked_map = number;
        if (number == MAP) {
            log::info("voveved: entered the fortress, asking the state (BD 00)");
            if (net) net->send({C1, 0x04, HEAD, 0x00});
        }
    }
    auto incoming = net_events.read();
    // Has to come after the map handling above, which must run in frames without any network
    // event.
    if (incoming.empty()) return;
    const float now = clock ? (*clock)->elapsed_secs() : 0.0f;
    const std::uint16_t level = stats ? (*stats)->level : 0;
    // Gathers the effects of all frames first, so read_frame itself needs no sound, box or shot
    // writers; they are handed on below in the order they arose.
    Heard out;
    for (const online::NetEvent& e : incoming)
        if (const auto* raw = std::get_if<net::Event::Raw>(&e.event)) read_frame(*v, raw->frame, now, level, out);
    for (std::string& s : out.sounds) sfx.write(audio::Sfx{std::move(s)});
    for (std::string& b : out.boxes) asks->tell(std::move(b));
    for (const effects::TankerShot& s : out.shots) shots.write(s);
}

}  // namespace voveved
