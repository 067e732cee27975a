// The small world's game masters: the GM mark, the answers to the console's commands and the
// players request.
#include "support/server/gm_world.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/text.hpp"
#include "net/frames.hpp"
#include "support/server/cards_world.hpp"
#include "support/server/marks_world.hpp"
#include "support/server/people.hpp"
#include "support/server/world.hpp"

namespace testserver {

namespace {

constexpr std::uint8_t SERVER = 1;

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    // Empty pieces are dropped so that doubled spaces do not shift the arguments. The views point
    // into `line`.
    for (std::string_view w : text::split(line, ' '))
        if (!w.empty()) out.push_back(w);
    return out;
}

// The name and account are copied, but `kind` is kept as a view, so pass a literal or something
// else that outlives the list.
GmListed row(const Person& p, std::uint16_t map, std::uint8_t x, std::uint8_t y, std::string_view kind, std::uint8_t pk) {
    return {std::string(p.name), std::string(p.account), p.level, p.class_code, map, x, y, kind, pk};
}

}  // namespace

Bytes gm_notice(std::string_view text) {
    Bytes body{0x0D, 0x01};
    // Zeroes fill the body up to 11 bytes, so the text starts at the same offset whatever its
    // length.
    body.resize(11, 0);
    body.insert(body.end(), text.begin(), text.end());
    body.push_back(0);
    return frame(net::C1, body);
}

void GmPlay::enter(std::string hero, std::string account, std::uint16_t map, std::uint8_t x, std::uint8_t y) {
    // The whole list is replaced, which undoes earlier /move commands. The hero must stay first:
    // players_frame takes the front entry as him.
    listed_ = {
        {std::move(hero), std::move(account), 50, 0, map, x, y, "gm", 0},
        row(ROSK, WORLD_MAP, WORLD_PLAYER_X, WORLD_PLAYER_Y, "real", 3),
        row(VEYLA, WORLD_MAP, DUELLIST_X, DUELLIST_Y, "real", 0),
        row(MIRA, 3, 175, 112, "real", 0),
        row(TOVIN, 3, 170, 108, "ai", 0),
    };
}

std::vector<Bytes> GmPlay::marks() const { return {object_buff_frame(WORLD_HERO_ID, GM_BUFF, true)}; }

std::optional<Answer> GmPlay::answer(const Bytes& f) {
    if (f.size() == 4 && f[0] == net::C1 && f[2] == 0x7D && f[3] == 0x00) return Answer{{players_frame()}};
    // The text of a chat frame starts at byte 13, so 14 bytes is the least that holds any.
    if (f.size() < 14 || f[0] != net::C1 || f[2] != 0x00 || listed_.empty()) return std::nullopt;
    const auto tail = std::span(f).subspan(13);
    // The text ends at the first zero byte, or at the end of the frame when there is none, as find
    // then returns the end.
    const std::string line = text::lossy(tail.first(std::size_t(std::ranges::find(tail, 0) - tail.begin())));
    if (!line.starts_with("/")) return std::nullopt;
    return command(line);
}

// `line` starts with "/", as answer has checked, so there is at least one word and w[0] exists.
Answer GmPlay::command(std::string_view line) {
    const std::vector<std::string_view> w = words(line);
    const auto find = [&](std::string_view name) {
        return std::ranges::find_if(listed_, [&](const GmListed& l) { return text::iequal_ascii(l.name, name); });
    };
    if (w[0] == "/who") {
        // The count includes the hero. With the five entries of enter this is "#who begin 1 5",
        // then five rows and the end, seven notices in all.
        Answer a{{gm_notice(fmt::format("#who begin {} {}", SERVER, listed_.size()))}};
        for (const GmListed& l : listed_)
            a.frames.push_back(gm_notice(fmt::format("#who {} {} {} {} {} {} {} {} {}", l.name, l.account, l.level, l.class_,
                                                     l.map, l.x, l.y, l.kind, l.pk)));
        a.frames.push_back(gm_notice("#who end"));
        return a;
    }
    if (w[0] == "/move" && w.size() >= 3) {
        const auto who = find(w[1]);
        const auto map = text::parse_uint<std::uint16_t>(w[2]);
        if (who == listed_.end() || !map) return {{gm_notice(fmt::format("{} is not online", w[1]))}};
        // `who` points into listed_, so the move shows in the next /who and in players_frame.
        who->map = *map;
        const auto x = w.size() >= 4 ? text::parse_uint<std::uint8_t>(w[3]) : std::nullopt;
        const auto y = w.size() >= 5 ? text::parse_uint<std::uint8_t>(w[4]) : std::nullopt;
        // Each coordinate falls back on its own: "/move Mira 0 150" puts her at 150,120.
        who->x = x.value_or(130);
        who->y = y.value_or(120);
        return {{gm_notice(fmt::format("{} moved to map {} at {},{}", who->name, who->map, who->x, who->y))}};
    }
    if (w[0] == "/item" && w.size() >= 3) return {{gm_notice(fmt::format("Item {}/{} dropped at your feet", w[1], w[2]))}};
    if (w[0] == "/give" && w.size() >= 4) return {{gm_notice(fmt::format("Item {}/{} dropped at {}'s feet", w[2], w[3], w[1]))}};
    // Commands with too few words, such as a bare "/move", end up here as well.
    return {{gm_notice(fmt::format("Done: {}", line.substr(0, 40)))}};
}

Bytes GmPlay::players_frame() const {
    const std::uint16_t map = listed_.front().map;
    // The map goes low byte first. The last two bytes hold the place of the count, which is known
    // only after the loop.
    Bytes body{0x7D, 0x00, std::uint8_t(map), std::uint8_t(map >> 8), 0, 0};
    std::uint16_t n = 0;
    for (const GmListed& l : listed_) {
        // The hero is skipped by the address of his entry, not by name, so the loop has to go by
        // reference.
        if (l.map != map || &l == &listed_.front()) continue;
        body.insert(body.end(), {l.x, l.y, std::uint8_t(l.kind == "ai" ? 1 : 0)});
        // Names take ten bytes, padded with zeroes or cut, which makes each row 13 bytes. Two
        // players on the hero's map give a body of 6 + 26 = 32 bytes.
        Bytes name(10, 0);
        std::copy_n(l.name.begin(), std::min<std::size_t>(10, l.name.size()), name.begin());
        body.insert(body.end(), name.begin(), name.end());
        ++n;
    }
    body[4] = std::uint8_t(n), body[5] = std::uint8_t(n >> 8);
    return frame(net::C2, body);
}

}  // namespace testserver
