// The server's skill list, its changes and the stored skill bar read into the hero's skills,
// and what they change: the usable skills of the map, the current skill and new skills put on
// free keys. Pure: skills::track feeds it the frame's events.
#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "items/seasons/seasons.hpp"
#include "skills/book.hpp"
#include "skills/cast.hpp"
#include "skills/list_frames.hpp"

namespace skills {

namespace log = engine::log;

namespace {

// A bar frame needs 24 bytes because the last key read sits at 6 + 2 * 8 = 22 and 23. From 37
// bytes on it can also carry the main skill, in bytes 35 and 36.
constexpr std::size_t BAR_FRAME = 24, BAR_FRAME_MAIN = 37;
// New skills waiting for a free key in one frame: the server's slots are one byte.
constexpr std::size_t MOST_QUEUED = 256;
constexpr std::uint8_t MAIN_MARK = 77;
constexpr std::uint16_t SIEGE_MAP = 30;

// skill_set indexes its names by these values, so both must keep the same order.
enum class Set { Never, Base, Siege, Later };

// A number in none of the lists counts as Later: 0, 25, 50, 59 and 75 do, and so does everything
// above 78.
Set set_of(std::uint16_t s) {
    if (s == 66) return Set::Never;
    const bool base = (s >= 1 && s <= 24) || (s >= 26 && s <= 43) || s == 47 || s == 48 || s == 49 || s == 51 || s == 52 ||
                      s == 55 || s == 56 || (s >= 60 && s <= 65) || (s >= 76 && s <= 78);
    if (base) return Set::Base;
    if ((s >= 44 && s <= 46) || s == 57 || (s >= 67 && s <= 74)) return Set::Siege;
    return Set::Later;
}

// 0 and 0xFFFF both stand for an empty key. 66, which set_of never allows, is read as 60, so the
// key holds a number that can become known.
std::optional<std::uint16_t> key_value(std::uint16_t v) {
    if (v == 0 || v == 0xFFFF) return std::nullopt;
    return v == 66 ? std::uint16_t(60) : v;
}

// High byte first: 0x01, 0x2C gives 300. The caller must have checked that at + 1 lies inside the
// frame.
std::uint16_t be16(const std::vector<std::uint8_t>& f, std::size_t at) { return std::uint16_t(f[at] << 8 | f[at + 1]); }

// The stored bar frame (C1 F3 30); `fill_all` when it holds no key at all.
void take_bar(Skills& sk, const std::vector<std::uint8_t>& f, bool hotkeys_set, bool& fill_all) {
    Bar bar{};
    // The first value of the frame belongs to the last key, index 9; the nine after it fill
    // indexes 0 to 8.
    bar[9] = key_value(be16(f, 4));
    for (std::size_t i = 0; i < 9; ++i) bar[i] = key_value(be16(f, 6 + 2 * i));
    sk.bar = bar;
    sk.saved_bar = bar;
    std::array<std::uint8_t, 30> raw{};
    // A frame of 24 bytes fills only 20 of the 30, and the rest stay zero. The subtraction cannot
    // wrap, since hear passes no frame shorter than 24 bytes.
    std::copy_n(f.begin() + 4, std::min<std::size_t>(30, f.size() - 4), raw.begin());
    sk.raw_bar = raw;
    if (f.size() >= BAR_FRAME_MAIN && f[34] == MAIN_MARK) {
        const std::uint16_t m = be16(f, 35);
        sk.main = m == 0xFFFF ? std::nullopt : std::optional<std::uint16_t>(m);
    } else {
        sk.main.reset();
    }
    // What the server stores counts as already sent, so save_keys does not send it straight back.
    sk.sent_main = sk.main;
    log::debug("skills: key config {} main {}", bar_text(sk.bar), text::debug(sk.main));
    // Judged before test_keys changes the keys, so it tells whether the stored bar itself was
    // empty.
    if (!hotkeys_set && std::ranges::all_of(sk.bar, [](const auto& k) { return !k.has_value(); })) fill_all = true;
    // Runs after saved_bar is taken: keys set here differ from it, and save_keys then sends them.
    sk.test_keys();
}

void log_rules(const Skills& sk, const SkillBook& book) {
    for (const auto& [pos, s] : sk.server_list) {
        const SkillData* rec = book.get(s);
        log::debug("skills: rule {} {} goes {} (TypeSkill {})", s, book.log_name(s), name_of(goes(how(s, &book))),
                  rec ? rec->kind : 255);
    }
}

// Puts the candidates that no key holds on the first free key of 1 to 5.
void place(Skills& sk, const SkillBook& book, const std::vector<std::uint16_t>& candidates) {
    // Candidates go in order, so with keys 1 and 3 held, two new skills land on keys 2 and 4. A
    // repeated candidate is skipped, because its first copy is found on the bar by then.
    for (std::uint16_t s : candidates) {
        if (!sk.is_known(s)) continue;
        if (std::ranges::find(sk.bar, std::optional<std::uint16_t>(s)) != sk.bar.end()) continue;
        const auto free = std::find_if(sk.bar.begin(), sk.bar.begin() + 5, [](const auto& k) { return !k.has_value(); });
        // With the first five keys full, no later candidate can find a place either.
        if (free == sk.bar.begin() + 5) return;
        *free = s;
        log::debug("skills: {} ({}) put on key {} (no key held it)", book.log_name(s), s, (free - sk.bar.begin()) + 1);
    }
}

}  // namespace

std::string_view skill_set(std::uint16_t skill) {
    constexpr std::string_view NAMES[] = {"never", "base", "siege", "later"};
    return NAMES[std::size_t(set_of(skill))];
}

bool known_on(std::uint16_t skill, std::uint16_t map) {
    switch (set_of(skill)) {
    case Set::Never: return false;
    case Set::Base: return seasons::on(0);
    case Set::Siege: return map == SIEGE_MAP || seasons::on(4);
    case Set::Later: return seasons::on(3);
    }
    return false;
}

// The known list is rebuilt from the whole server list, never edited, so a change of map can bring
// a skill back as well as hide it.
void recompute(Skills& sk, const SkillBook& book, std::uint16_t map, const Heard& heard) {
    const bool fill_all = heard.fill_all;
    const std::vector<std::uint16_t>& queued = heard.queued;
    sk.known.clear();
    for (const auto& e : sk.server_list)
        if (known_on(e.second, map)) sk.known.push_back(e);
    // Without a stored bar the present one becomes the baseline. From then on save_keys may send
    // and hear may queue new skills.
    if (!sk.saved_bar) {
        sk.saved_bar = sk.bar;
        sk.test_keys();
    }
    const auto before = sk.current;
    // A known main skill wins; otherwise the current one stays while it is known, and failing that
    // the first known skill is taken. With current 5 and known skills 4 and 9, in that order, the
    // current skill becomes 4.
    if (sk.main && sk.is_known(*sk.main)) {
        sk.current = sk.main;
    } else if (sk.known.empty()) {
        sk.current.reset();
    } else if (!sk.current || !sk.is_known(*sk.current)) {
        sk.current = sk.known.front().second;
    }
    if (auto v = env::text("VORN_SKILL"))
        if (auto s = parse_skill(*v); s && sk.is_known(*s)) sk.current = *s;
    // Marks this choice as seen; otherwise save_keys would take it for a new pick and make it the
    // main skill.
    sk.seen = sk.current;
    if (sk.current != before || sk.main)
        log::debug("skills: current {} (main {}) on map {}", text::debug(sk.current), text::debug(sk.main), map);
    // Must follow the rebuilding of the known list, since place skips skills that are not in it.
    place(sk, book, fill_all ? sk.listed() : queued);
}

// True only when the list or the bar was read. Deaths, respawns and the teleport frame may touch
// the state, yet they ask for no recompute.
bool hear(Skills& sk, const SkillBook& book, const net::Event& e, Heard& h) {
    if (const auto* list = std::get_if<net::Event::Skills>(&e)) {
        sk.server_list = list->list;
        log::debug("skills: {}", text::debug(sk.server_list));
    } else if (const auto* add = std::get_if<net::Event::SkillAdded>(&e)) {
        // A slot sent again replaces its old entry, so no slot is held twice.
        std::erase_if(sk.server_list, [&](const auto& x) { return x.first == add->slot; });
        sk.server_list.emplace_back(add->slot, add->skill);
        // Pairs sort by slot first, which keeps the lowest slot at the front, where recompute
        // looks for its fallback skill.
        std::ranges::stable_sort(sk.server_list);
        log::info("skills: {}", fmt::format("added {} ({}) at index {}", book.log_name(add->skill), add->skill, add->slot));
        // Until a bar is known nobody can say which keys are free, so nothing is queued; with
        // VORN_HOTKEYS the keys are left as they were set.
        if (!h.hotkeys_set && sk.saved_bar && h.queued.size() < MOST_QUEUED) h.queued.push_back(add->skill);
    } else if (const auto* gone = std::get_if<net::Event::SkillRemoved>(&e)) {
        const auto it = std::ranges::find_if(sk.server_list, [&](const auto& x) { return x.first == gone->slot; });
        if (it != sk.server_list.end()) {
            // Copied before the erase, which invalidates the iterator, because the log line still
            // needs it.
            const std::uint16_t s = it->second;
            std::erase_if(sk.server_list, [&](const auto& x) { return x.first == gone->slot; });
            log::info("skills: {}", fmt::format("removed {} ({}) from index {}", book.log_name(s), s, gone->slot));
        } else {
            log::info("skills: {}", fmt::format("removed index {}, which held nothing", gone->slot));
        }
    } else if (const auto* d = std::get_if<net::Event::Death>(&e)) {
        // Only a death that names no victim drops the aim.
        if (!d->victim) sk.aim.reset();
        return false;
    } else if (std::holds_alternative<net::Event::Respawn>(e)) {
        sk.aim.reset();
        return false;
    } else if (const auto* raw = std::get_if<net::Event::Raw>(&e)) {
        const auto& f = raw->frame;
        if (f.size() >= 9 && f[0] == 0xC3 && f[2] == 0x1C && f[3] == 0x0F) sk.teleport_at.reset();
        if (f.size() >= BAR_FRAME && f[0] == 0xC1 && f[2] == 0xF3 && f[3] == 0x30) {
            take_bar(sk, f, h.hotkeys_set, h.fill_all);
            h.changed = true;
            return true;
        }
        return false;
    } else {
        return false;
    }
    // Reached only by the three list events; the bar frame has returned above.
    log_rules(sk, book);
    h.changed = true;
    return true;
}

}  // namespace skills
