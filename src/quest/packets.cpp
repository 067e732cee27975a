// quest::packets: the server's quest frames (C1 01 refusal lines of the quest NPCs, C1 A0 to
// A4) into quest::Quests, the talk pane, the hero's points and class; quest::closes ends the
// talk when its pane or the NPC talk goes away.
#include <fmt/format.h>

#include <algorithm>

#include "engine/base/bytes.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "npc/npc.hpp"
#include "quest/systems.hpp"
#include "tooltip/texts.hpp"

namespace quest {

using namespace engine::ecs;
namespace log = engine::log;

namespace {

using Frame = std::span<const std::uint8_t>;
// Compared after reward has masked the id and joined its two bytes, low byte first.
constexpr std::uint16_t HERO_ID = 2;  // the reward's id that names the hero

// Bundles references to the parameters of packets, so a Run must not outlive that one call. stats,
// log and hero can be empty, so a handler tests them before use; open is null when the resource is
// absent.
struct Run {
    ResMut<Quests>& qs;
    ResMut<ui::Panes>& panes;
    MaybeMut<hud::Stats>& stats;
    MaybeMut<chat::ChatLog>& log;
    MaybeMut<windows::Hero>& hero;
    const windows::Open* open;
    Query<const actors::Actor>& actors;

    // Drops the two low bits of the class code: code 9 gives index 2. Without stats the code is 0,
    // and so is the index.
    std::uint8_t class_index() const {
        return std::uint8_t(class_code(stats ? &stats->read() : nullptr, hero ? &hero->read() : nullptr) >> 2);
    }
    // Clears the page because the old one belongs to the previous quest; an empty page means not
    // chosen yet. refused is written on each call, so an ordinary quest window also wipes the mark
    // left by an earlier refusal.
    void open_talk(std::uint8_t q, bool refused) {
        qs->talk = true;
        qs->quest = q;
        qs->page.reset();
        qs->refused = refused;
        panes->side(TALK);
    }
};

// An empty result means the code is not a quest frame, which lets frame drop it without a log
// line.
std::optional<std::size_t> min_len(std::uint8_t code) {
    for (const FrameCode& c : FRAME_CODES)
        if (c.code == code) return c.min_len;
    return std::nullopt;
}

// One byte carries the states of four neighbouring quests, two bits each, lowest quest in the
// lowest bits. The group starts at n rounded down to a multiple of 4: n = 6 with m = 0x24 writes
// quests 4 to 7 as 0, 1, 2, 0, so 5 is active and 6 complete. Growing the list fills the gap with
// 0, undefined.
void write_group(Quests& qs, std::uint8_t n, std::uint8_t m) {
    const std::size_t i = n & 0xFC;
    if (qs.states.size() < i + 4) qs.states.resize(i + 4, 0);
    for (std::size_t k = 0; k < 4; ++k) qs.states[i + k] = std::uint8_t(m >> (2 * k) & 3);
}

bool begins(std::string_view text, std::string_view with) { return text.size() >= with.size() && text.starts_with(with); }

// Turns an NPC's spoken refusal into a talk pane. The speaker must be a known actor of one of
// three kinds, the text must start with one of two phrases, and the table must hold a quest of
// that NPC for the hero's class; otherwise the line is ignored here.
void refusal(Run& r, Frame f) {
    if (!r.open || !r.open->npc) return;
    // High byte first, with the top bit masked off: bytes 81 02 give id 258. The reward frame
    // carries its id in the opposite order.
    const std::uint16_t id = std::uint16_t((f[3] & 0x7F) << 8 | f[4]);
    const Frame rest = f.subspan(5);
    // The text stops at the first zero byte, or at the frame's end when there is none.
    const auto end = std::ranges::find(rest, std::uint8_t{0});
    const std::string text = text::lossy(rest.first(std::size_t(end - rest.begin())));
    // Stays 0 when no actor has the id or the actor has no kind, and 0 fails the kind test below.
    std::uint16_t kind = 0;
    for (const actors::Actor& a : r.actors)
        if (a.id == id) {
            kind = a.kind.value_or(0);
            break;
        }
    if (!begins(text, "I have no quests for you") && !begins(text, "I have nothing to do for you")) return;
    if (kind != 229 && kind != 235 && kind != 406) return;
    const auto& list = quests();
    const std::uint8_t c = r.class_index();
    std::vector<std::size_t> candidates;
    // The bound of 0xFF is there because the chosen number is narrowed to one byte for open_talk.
    for (std::size_t q = 0; q < list.size() && q <= 0xFF; ++q)
        if (list[q].npc == std::int16_t(kind) && !acts_for(list[q], c).empty()) candidates.push_back(q);
    if (candidates.empty()) return;
    // Picks the first quest not yet complete, else the last one. With candidates 0, 1 and 2 and
    // only 0 complete it shows 1; with all three complete it shows 2.
    const auto open = std::ranges::find_if(candidates, [&](std::size_t q) { return r.qs->state(q) != COMPLETE; });
    const std::size_t chosen = open != candidates.end() ? *open : candidates.back();
    log::info("quests: refused by npc {} ({}), showing quest {}", kind, text::debug_cut(text), chosen);
    r.open_talk(std::uint8_t(chosen), true);
}

// Replaces the whole list, where write_group touches four entries. The states are packed four to a
// byte from offset 4: quest 5 sits in byte 5, bits 2 and 3.
void all_states(Run& r, Frame f) {
    const std::size_t n = f[3];
    std::vector<std::uint8_t> states(n, 0);
    std::string shown;
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t at = 4 + j / 4;
        // A count larger than the bytes that follow leaves the remaining quests at 0, undefined.
        if (at < f.size()) states[j] = std::uint8_t(f[at] >> (2 * (j % 4)) & 3);
        shown += fmt::format("{}{}={}", j ? " " : "", j, state_name(states[j]));
    }
    r.qs->states = std::move(states);
    log::info("quests: {}", shown);
}

// The group is stored before the log line and the talk, so both work with the state this frame
// brought.
void window_for(Run& r, Frame f) {
    const std::uint8_t n = f[3];
    write_group(*r.qs, n, f[4]);
    const auto& list = quests();
    log::info("quests: window for quest {} of npc {} (state {})", n, n < list.size() ? list[n].npc : 0,
              state_name(r.qs->state(n)));
    r.qs->highest = std::max(r.qs->highest, n);
    r.open_talk(n, false);
}

void set_answer(Run& r, Frame f) {
    const std::uint8_t n = f[3], result = f[4];
    log::info("quests: set quest {} -> result {}", n, result);
    // Any result but 0 is a refusal: the stored states and the talk stay as they were, and the
    // hero gets a red chat line if there is a chat log.
    if (result != 0) {
        if (r.log) (*r.log)->push(tooltip::gt(930), chat::Colour::linear8(255, 80, 80));
        return;
    }
    write_group(*r.qs, n, f[5]);
    r.qs->highest = std::max(r.qs->highest, n);
    // A talk under way moves on to the answered quest and has its page chosen afresh; a closed
    // talk is not opened by the answer.
    if (r.qs.read().talk) {
        r.qs->quest = n;
        r.qs->page.reset();
    }
}

// Kinds 200 and 202 add points, 201 and 204 change the class; other kinds, and rewards for someone
// else, change nothing.
void reward(Run& r, Frame f) {
    const std::uint16_t id = std::uint16_t((f[3] & 0x7F) | f[4] << 8);
    const std::uint8_t kind = f[5], amount = f[6];
    const bool ours = id == HERO_ID;
    log::debug("quests: reward {} x{} for {}", kind, amount, ours ? "us" : "someone");
    if (!ours) return;
    if ((kind == 200 || kind == 202) && r.stats) {
        (*r.stats)->points = std::uint16_t((*r.stats)->points + amount);
    } else if ((kind == 201 || kind == 204) && r.hero) {
        // promote takes the hero's name along with the class, and the name is empty without stats.
        // The class is amount >> 3, so an amount of 16 gives 2.
        const std::string name = r.stats ? r.stats->read().name : std::string{};
        (*r.hero)->promote(name, std::uint8_t(amount >> 3));
        log::debug("quests: class changed to {}", amount >> 3);
    }
}

void kills(Run& r, Frame f) {
    if (f[3] != 0) return;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    // Five slots of eight bytes from offset 8, each a little-endian monster kind and then its
    // count: slot 1 is read at 16 and 20. Slots past the frame's end read as 0, and kind 0 marks
    // an unused slot.
    for (std::size_t k = 0; k < 5; ++k) {
        const std::uint32_t a = bytes::le<std::uint32_t>(f, 8 + 8 * k).value_or(0);
        const std::uint32_t b = bytes::le<std::uint32_t>(f, 12 + 8 * k).value_or(0);
        if (a != 0) pairs.emplace_back(a, b);
    }
    std::string shown;
    for (std::size_t i = 0; i < pairs.size(); ++i) shown += fmt::format("{}({}, {})", i ? ", " : "", pairs[i].first, pairs[i].second);
    // The new list replaces the old one even when it is empty.
    r.qs->kills = std::move(pairs);
    log::info("quests: kills [{}] for quest {}", shown, f[5]);
}

void frame(Run& r, Frame f) {
    // The size test comes first because the code byte f[2] is read before the length for that code
    // is known.
    if (f.size() < 4 || f[0] != 0xC1) return;
    const auto need = min_len(f[2]);
    if (!need) return;
    // The handlers index fixed offsets without checks of their own and rely on the minimum length
    // from FRAME_CODES. A handler that reads further needs a larger minimum there.
    if (f.size() < *need) {
        // Speech lines of any length pass here; only a cut quest frame is worth a line.
        if (f[2] != 0x01) log::warn("quests: C1 {:02X} frame of {} bytes, shorter than {}: dropped", f[2], f.size(), *need);
        return;
    }
    switch (f[2]) {
        case 0x01: refusal(r, f); return;
        case 0xA0: all_states(r, f); return;
        case 0xA1: window_for(r, f); return;
        case 0xA2: set_answer(r, f); return;
        case 0xA3: reward(r, f); return;
        case 0xA4: kills(r, f); return;
        default: return;
    }
}

}  // namespace

// Without stats the answer is 0; without the hero resource the lookup runs on the stats and an
// empty class list.
std::uint8_t class_code(const hud::Stats* stats, const windows::Hero* hero) {
    if (!stats) return 0;
    return windows::class_code(*stats, hero ? std::span(hero->classes) : std::span<const std::pair<std::string, std::uint8_t>>{});
}

void packets(MessageReader<online::NetEvent> events, ResMut<Quests> qs, ResMut<ui::Panes> panes, MaybeMut<hud::Stats> stats,
             MaybeMut<chat::ChatLog> log, MaybeMut<windows::Hero> hero, Maybe<windows::Open> open,
             Query<const actors::Actor> actors) {
    // The values are matched to Run's fields by position, so both orders must change together.
    Run r{qs, panes, stats, log, hero, open ? &open->get() : nullptr, actors};
    // Frames are applied in the order they arrive, each on top of the state the one before it
    // left.
    for (const online::NetEvent& e : events.read())
        if (const auto* raw = std::get_if<net::Event::Raw>(&e.event)) frame(r, raw->frame);
}

// Keeps the pane and the NPC talk ending together, whichever goes first. Both branches clear talk,
// so the next run returns at once.
void closes(ResMut<Quests> qs, ResMut<windows::Open> open, ResMut<ui::Panes> panes, Line line) {
    if (!qs.read().talk) return;
    if (!open.read().npc) {
        panes->close(TALK);
        qs->talk = false;
    } else if (!panes.read().is_open(TALK)) {
        qs->talk = false;
        // The connection is passed only when the line holds one; otherwise end_talk gets null.
        npc::end_talk(*open, line && (*line)->line ? &(*line)->get() : nullptr);
    }
}

// Everything but the talk's quest number returns to its default, so states and kills do not carry
// over into the next game.
void reset(ResMut<Quests> qs) {
    const std::uint8_t keep = qs.read().quest;
    *qs = Quests{};
    qs->quest = keep;
}

}  // namespace quest
