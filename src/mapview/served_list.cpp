// The web front's NPC lists read: lines "npc" and "gate" into marks, the labels of gates to
// known maps, the names a list may not show. Pure: the request's thread calls it.
#include <algorithm>

#include "engine/base/text.hpp"
#include "i18n/i18n.hpp"
#include "mapview/picture.hpp"
#include "mapview/served.hpp"
#include "worlds/worlds.hpp"

namespace mapview {

namespace {

// Splits at every `sep`; empty pieces count, a text ending in `sep` has an empty piece last.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = s.find(sep, from);
        if (at == std::string_view::npos) break;
        out.push_back(s.substr(from, at - from));
        from = at + 1;
    }
    out.push_back(s.substr(from));
    return out;
}

// A line's mark before it is filtered: the label is worked out later.
struct Line {
    bool gate = false;
    std::string_view name;
    std::optional<std::int32_t> x, y;
    std::optional<std::uint16_t> target;  // a gate's map, when it reads as a number
};

std::optional<Line> read_line(std::string_view line) {
    const auto fields = split(line, '\t');
    Line l;
    if (fields.size() == 4 && fields[0] == "npc") {
        l.gate = false;
    } else if (fields.size() == 5 && fields[0] == "gate") {
        l.gate = true;
        l.target = text::parse_uint<std::uint16_t>(fields[4]);
    } else {
        return std::nullopt;
    }
    l.name = fields[1];
    l.x = text::parse_int<std::int32_t>(fields[2]);
    l.y = text::parse_int<std::int32_t>(fields[3]);
    return l;
}

bool hidden_target(std::uint16_t map) { return std::ranges::find(HIDDEN_TARGETS, map) != HIDDEN_TARGETS.end(); }

// "To {name}" for a gate to a known map, else the line's own name (cut and made valid text).
std::string label_of(const Line& l) {
    if (l.gate && l.target)
        if (const auto world = worlds::record_of(*l.target))
            return i18n::fill(i18n::tr("mapview.to_name"), {{"name", world->name}});
    return text::lossy(text::cut_bytes(l.name, SERVED_NAME_BYTES));
}

}  // namespace

ServedList parse_served(std::string_view body, bool later_content) {
    ServedList out;
    // Line by line without a list of them: a body of nothing but line ends stays cheap.
    for (std::size_t from = 0; from < body.size();) {
        const std::size_t end = std::min(body.find('\n', from), body.size());
        std::string_view line = body.substr(from, end - from);
        from = end + 1;
        if (line.ends_with('\r')) line.remove_suffix(1);
        const auto l = read_line(line);
        if (!l) continue;
        if (l->gate && !later_content && l->target && hidden_target(*l->target)) continue;
        std::string label = label_of(*l);
        if (!l->x || !l->y || dropped(label)) continue;
        if (out.marks.size() >= SERVED_MOST) {
            ++out.cut;
            continue;
        }
        Mark m;
        m.name = std::move(label);
        m.x = float(*l->x) + 0.5f;
        m.y = float(*l->y) + 0.5f;
        m.target = l->gate ? l->target : std::nullopt;
        m.gate = l->gate;
        ++(m.gate ? out.gates : out.npcs);
        out.marks.push_back(std::move(m));
    }
    return out;
}

}  // namespace mapview
