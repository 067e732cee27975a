// The requests the client sends about event maps: the opening-time question of a used ticket
// (events::tickets), the yes to the Zeruz Ozedar question (events::answers), a level button of
// the entry pane (events::enter_clicks) and the one unattended entry of VORN_ENTER
// (events::auto_enter). Frames for a line that is down are dropped.
#include <fmt/format.h>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "events/systems.hpp"
#include "tooltip/texts.hpp"
#include "vorn/files.hpp"

namespace events {

using namespace engine::ecs;

namespace {

// A frame is dropped without a queue or a retry when there is no server resource or its line is
// empty, so callers need no check of their own.
void send(const std::optional<Res<online::Server>>& line, Bytes frame) {
    if (line && (*line)->line) (*line)->line->send(std::move(frame));
}

// The hero stands on a safe-zone cell.
bool safe(const world::Map* map, const player::Player* hero) {
    // The range test comes before the casts because a negative tile would turn into a huge index.
    // A missing map or hero counts as not safe.
    if (!map || !hero || hero->tile.x < 0 || hero->tile.y < 0 || hero->tile.x >= 256 || hero->tile.y >= 256) return false;
    // Cells lie row by row, 256 to a row: tile (10, 2) is cell 10 + 512 = 522. The size test below
    // covers an attribute table shorter than the full grid.
    const std::size_t i = std::size_t(hero->tile.x) + 256 * std::size_t(hero->tile.y);
    return i < map->terrain.attr.size() && (map->terrain.attr[i] & 1);
}

}  // namespace

std::optional<Bytes> auto_request(std::string_view value, std::uint64_t secs_past_hour, bool& sent) {
    const auto kl = parse_enter(value);
    if (!kl || sent || secs_past_hour < 3 || secs_past_hour >= 50) return std::nullopt;
    sent = true;
    const auto [k, l] = *kl;
    // The second byte equals the frame's length, 5 here. The level goes out unchanged for event 4
    // but one higher for event 6, so a parsed level 2 is sent as 3.
    if (k == 4) return Bytes{0xC1, 0x05, 0x90, l, 0xFF};
    if (k == 6) return Bytes{0xC1, 0x05, 0x9A, std::uint8_t(l + 1), 0xFF};
    return std::nullopt;
}

void tickets(MessageReader<windows::UseItem> used, std::optional<Res<inventory::Inventory>> inv,
             std::optional<Res<world::Map>> map, Query<const player::Player> heroes, ResMut<ui::Asks> asks, ResMut<Events> events,
             std::optional<Res<online::Server>> line) {
    for (const windows::UseItem& u : used.read()) {
        if (!inv) continue;
        // The message carries only slot, group and number, so the item's level has to come from
        // the inventory. A slot that has been emptied meanwhile is skipped.
        const auto it = (*inv)->items.find(u.slot);
        if (it == (*inv)->items.end()) continue;
        auto q = ticket_question(u.group, u.number, it->second.level);
        if (!q) continue;
        if (q->first == 4) {
            const player::Player* hero = nullptr;
            for (const player::Player& p : heroes) hero = &p;
            // Only event 4 needs the hero in a safe zone; elsewhere he gets a notice and neither
            // the ticket is noted nor the question sent.
            if (!safe(map ? &**map : nullptr, hero)) {
                asks->tell(tooltip::gt(2330));
                continue;
            }
            // Slot and level are kept because the yes reaches events::answers later, when this
            // message is gone. A later ticket of event 4 replaces them.
            events->chaos_ticket = std::pair{u.slot, it->second.level};
        }
        engine::log::info("events: asking when event {} opens (level {})", q->first, q->second);
        send(line, {0xC1, 0x05, 0x91, q->first, q->second});
    }
}

void answers(MessageReader<ui::Answer> answered, Res<Events> events, std::optional<Res<online::Server>> line) {
    for (const ui::Answer& a : answered.read()) {
        // Answers to other boxes come through the same messages, hence the id test.
        if (a.id != ZERUZ_ASK || !a.yes || !events->chaos_ticket) continue;
        const auto [slot, level] = *events->chaos_ticket;
        engine::log::info("events: entering Zeruz Ozedar with the armour in slot {}", slot);
        send(line, {0xC1, 0x06, 0xAF, 0x01, level, slot});
    }
}

void enter_clicks(Query<const engine::ui::Interaction, const EnterButton, Changed<engine::ui::Interaction>> buttons,
                  Res<Events> events, ResMut<ui::Panes> panes, std::optional<Res<online::Server>> line) {
    for (auto [interaction, button] : buttons) {
        // Changed also lets through a button that is merely hovered or released, so the state is
        // tested as well.
        if (interaction != engine::ui::Interaction::Pressed || !events->entry) continue;
        auto frame = entry_request(*events->entry, button.index);
        // A button that yields no request leaves the pane open; it closes only after a frame has
        // been handed on.
        if (!frame) continue;
        send(line, std::move(*frame));
        engine::log::info("events: enter request {} {}", text::debug(events->entry), button.index);
        panes->close(ENTER);
    }
}

void auto_enter(std::optional<Res<online::Server>> line, Local<bool> sent) {
    if (*sent) return;
    const auto value = env::text("VORN_ENTER");
    if (!value) return;
    // Seconds since the last full hour in UTC: 7205 gives 5, which lies inside the window of
    // auto_request.
    const std::uint64_t secs = vorn::unix_now().secs % 3600;
    auto frame = auto_request(*value, secs, *sent);
    if (!frame) return;
    // The result needs no test, since auto_request returns a frame only for a value that
    // parse_enter accepts.
    const auto kl = parse_enter(*value);
    send(line, std::move(*frame));
    engine::log::info("events: VORN_ENTER request {} {} at {} s past the hour", kl->first, kl->second, secs);
}

}  // namespace events
