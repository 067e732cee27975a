// libFuzzer target for the reading of the server's event-map frames: frames as a server may
// send them, each read by events::read_frame on one of the maps the frames are tested against,
// with the texts the read frames raise (results, entry answers, opening times, the Archangel's
// messages), and by the tower event's daredor::read_frame, as both systems see every frame.
// Built only with clang (target events_frames_fuzz).
// Input: [map: an index into MAPS]([length][frame])... A crash, a sanitizer report or a broken
// promise (a trap) is a finding.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <variant>

#include "daredor/daredor.hpp"
#include "engine/base/text.hpp"
#include "events/events.hpp"
#include "tests/support/fuzz/runs.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

// A town, Vadur Uvuror's two, Zuzid Ezazod's first and last, Zeruz Ozedar's first and last, Dizizi.
constexpr std::array<std::uint16_t, 8> MAPS = {0, 9, 32, 11, 52, 18, 53, 24};

constexpr std::size_t NAME_MOST = 10 * 3;  // ten bytes made valid UTF-8

struct Checks {
    std::span<const std::uint8_t> f;
    std::uint16_t map;

    void operator()(const events::Frame::Sky&) const {}
    void operator()(const events::Frame::Countdown&) const {}
    void operator()(const events::Frame::Tiles& t) const {
        check(t.rects.size() <= t.named && (t.rects.empty() || 7 + 4 * t.rects.size() <= f.size()));
    }
    void operator()(const events::Frame::Result& r) const {
        check(text::is_utf8(events::debug(r.outcome)));
        if (const auto* square = std::get_if<events::Square>(&r.outcome)) {
            check(worlds::is_vadur_uvuror_map(map) && square->rows.size() <= 10);
            for (const events::Row& row : square->rows) check(text::is_utf8(row.name) && row.name.size() <= NAME_MOST);
        } else {
            check(events::is_castle_map(map));
        }
        if (std::holds_alternative<events::Chaos>(r.outcome)) check(worlds::is_event_map(map));
    }
    void operator()(const events::Frame::Castle& c) const {
        check(events::is_castle_map(map));
        if (c.carrier) check(worlds::is_zuzid_map(map) && c.carrier->first < 0x8000 && c.carrier->second >= 1 && c.carrier->second <= 3);
    }
    void operator()(const events::Frame::Gate& g) const {
        check(g.kind >= 1 && g.kind <= 7 && g.id < 0x8000);
        check(text::is_utf8(g.owner) && g.owner.size() <= NAME_MOST && g.owner.find('\0') == std::string::npos);
    }
    void operator()(const events::Frame::Entry& e) const {
        check(e.event <= 2);
        if (const auto box = events::entry_box(e.event, e.result)) check(text::is_utf8(*box));
    }
    void operator()(const events::Frame::Opening& o) const {
        if (o.shown) check(text::is_utf8(o.shown->text));
    }
    void operator()(const events::Frame::Archangel& a) const { check(text::is_utf8(events::archangel(a.message))); }
};

// The tower event's frames: a C1 D1 frame by its sub-code, a walk frame as a walk frame.
void check_tower(std::span<const std::uint8_t> f) {
    const auto read = daredor::read_frame(f);
    if (!read) return;
    check(daredor::read_frame(f) == read && f[0] == 0xC1);
    if (std::holds_alternative<daredor::Frame::Walk>(*read)) check(f[2] == 0x46);
    else check(f[2] == 0xD1 && f[3] < 8);
    if (const auto* limit = std::get_if<daredor::Frame::Limit>(&*read)) check(limit->seconds <= 0xFFFFFFFFu / 1000);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint16_t map = MAPS[data[0] % MAPS.size()];
    fuzz_runs::each_frame(data + 1, size - 1, [map](std::span<const std::uint8_t> f) {
        check_tower(f);
        const auto read = events::read_frame(f, map);
        if (!read) return;
        check(events::read_frame(f, map) == read);  // the same bytes read the same
        std::visit(Checks{f, map}, static_cast<const events::Frame::variant&>(*read));
    });
    return 0;
}
