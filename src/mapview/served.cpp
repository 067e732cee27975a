// The web front's NPC lists: the request thread, which reads the answer (served_list.cpp), and
// the two systems that ask for the current map's list once and take the lists the threads hand
// back.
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
    const bool later = seasons::on(3);
    // Read on the request's thread: the frame loop only takes the marks.
    web::background("npcs", [m, offset, later, tx = served.read().tx] {
        auto got = web::http("GET", fmt::format("/npcs?map={}&world={}", m, offset), "", SERVED_ANSWER);
        std::expected<ServedList, std::string> result =
            !got ? std::unexpected(got.error())
                 : got->status == 200 ? std::expected<ServedList, std::string>(parse_served(got->body, later))
                                      : std::unexpected(fmt::format("HTTP {}", got->status));
        (void)tx.send({m, std::move(result)});  // nobody receiving: the client is gone
    });
}

// [SECTION] Taking

namespace {

void take(std::uint16_t m, ServedList list, ResMut<MiniMap>& minimap, ResMut<Served>& served) {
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
        take(m, std::move(*result), minimap, served);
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
