// The web front's NPC lists: the answer's line format, the request thread, and the two systems
// that ask for the current map's list once and take the answers the threads hand back.
#include "mapview/served.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "items/seasons/seasons.hpp"
#include "mapview/picture.hpp"
#include "mapview/systems.hpp"
#include "web/web.hpp"
#include "worlds/worlds.hpp"

namespace mapview {

// [SECTION] The answer

namespace {

// Splits at every `sep`; empty pieces count, and a text ending in `sep` has no piece after it
// only when `drop_last_empty` (lines), otherwise it does (fields).
std::vector<std::string_view> split(std::string_view s, char sep, bool drop_last_empty) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = s.find(sep, from);
        if (at == std::string_view::npos) break;
        out.push_back(s.substr(from, at - from));
        from = at + 1;
    }
    if (!(drop_last_empty && from == s.size())) out.push_back(s.substr(from));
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
    const auto fields = split(line, '\t', false);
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
    for (std::string_view line : split(body, '\n', true)) {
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

// [SECTION] Asking

void fetch(Res<ui::Panes> panes, Res<world::Map> map, std::optional<Res<wiki::Lookup>> lookup,
           std::optional<Res<net::World>> world, Res<Clock> clock, ResMut<MiniMap> minimap, ResMut<Served> served) {
    if (!panes->is_open(PANE) && !(lookup && (*lookup)->armed)) return;
    const std::uint16_t m = map->number;
    if (minimap.read().fetched != m) {
        const auto list = served.read().lists.find(m);
        minimap->fetched = m;
        minimap->served = list == served.read().lists.end() ? std::nullopt : std::optional(list->second);
    }
    if (served.read().lists.contains(m) || served.read().asked.contains(m)) return;
    // A failed map waits a little before it is asked again: a front that is down answers at
    // once, and every frame would start a thread and a log line.
    if (const auto wait = served.read().retry_at.find(m);
        wait != served.read().retry_at.end() && clock->elapsed_secs() < wait->second)
        return;
    served->asked.insert(m);
    const std::uint16_t offset = world ? (*world)->offset : 0;
    web::background("npcs", [m, offset, tx = served.read().tx] {
        auto got = web::http("GET", fmt::format("/npcs?map={}&world={}", m, offset), "");
        std::expected<std::string, std::string> result =
            !got ? std::unexpected(got.error())
                 : got->status == 200 ? std::expected<std::string, std::string>(std::move(got->body))
                                      : std::unexpected(fmt::format("HTTP {}", got->status));
        (void)tx.send({m, std::move(result)});  // nobody receiving: the client is gone
    });
}

// [SECTION] Taking

namespace {

void take(std::uint16_t m, const std::string& body, ResMut<MiniMap>& minimap, ResMut<Served>& served) {
    ServedList list = parse_served(body, seasons::on(3));
    engine::log::info("mapview: {} NPC marks from the server, {} warp marks (map {})", list.npcs, list.gates, m);
    if (list.cut)
        engine::log::warn("mapview: map {} list holds {} more marks than the {} kept; the rest is left out", m,
                          list.cut, SERVED_MOST);
    if (minimap.read().fetched == m) minimap->served = list.marks;
    served->lists[m] = std::move(list.marks);
    served->retry_at.erase(m);
}

}  // namespace

void receive(Res<Clock> clock, ResMut<MiniMap> minimap, ResMut<Served> served) {
    std::vector<Served::Answer> answers;
    {
        const std::shared_ptr<Served::Inbox> inbox = served.read().inbox;
        std::lock_guard hold(inbox->lock);
        while (auto a = inbox->rx.try_recv()) answers.push_back(std::move(*a));
    }
    for (auto& [m, result] : answers) {
        if (!result) {
            engine::log::info("mapview: map {} marks from vanilla's list: {}", m, result.error());
            served->asked.erase(m);
            served->retry_at[m] = clock->elapsed_secs() + RETRY_AFTER;
            continue;
        }
        take(m, *result, minimap, served);
    }
}

void reset(ResMut<Served> served, ResMut<MiniMap> minimap) {
    served->lists.clear();
    served->asked.clear();
    served->retry_at.clear();
    minimap->fetched.reset();
    minimap->served.reset();
}

}  // namespace mapview
