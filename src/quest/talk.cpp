// The quest talk: quest::turn chooses the page for the quest's state and follows the replies
// (clicked or picked by number), sending the set-quest request where a reply accepts or
// reports the quest; quest::quest_key turns a digit key into a reply; quest::proceed sends the
// request from the talk pane's proceed button.
#include "engine/log/log.hpp"
#include "npc/systems.hpp"
#include "quest/systems.hpp"

namespace quest {

using namespace engine::ecs;
namespace log = engine::log;
using engine::render::Color;

namespace {

constexpr Color REPLY = Color::linear8(223, 191, 103);
constexpr Color REPLY_HOT = Color::linear8(255, 0, 0);

// Null when the server resource is absent or holds no connection; callers must check before
// sending.
net::Net* line_of(const Line& line) { return line && (*line)->line ? &(*line)->get() : nullptr; }

// The log line is written even when there is no connection and nothing is sent.
void send_set(const Line& line, std::uint8_t q) {
    log::info("quests: A2 {} 1", q);
    if (net::Net* l = line_of(line)) l->send(set_quest_packet(q));
}

// The class index is the class code without its two low bits, so code 13 gives 3. Without stats,
// level and zen are 0.
Hero hero_of(const Maybe<hud::Stats>& stats, const Maybe<windows::Hero>& hero) {
    const hud::Stats* s = stats ? &stats->get() : nullptr;
    return {std::uint8_t(class_code(s, hero ? &hero->get() : nullptr) >> 2), s ? s->level : std::uint16_t(0),
            s ? s->zen : 0u};
}

// Acts on one reply; false when the talk closes and no further reply is handled this frame.
bool answer(ResMut<Quests>& qs, ResMut<ui::Panes>& panes, const ReplyButton& reply, const Hero& hero,
            const inventory::Inventory* inv, const Line& line) {
    log::info("quests: answer code {} link {}", reply.code, reply.link);
    const std::uint8_t q = qs.read().quest;
    const auto& list = quests();
    switch (reply.code) {
        case 1: {
            // Accepting first asks start_page where the talk would go. If that is the page of one
            // of the quest's requests and the quest is neither active nor complete, the talk turns
            // to it, and neither the request is sent nor the reply's link followed.
            const std::int16_t p = start_page(list, q, qs.read(), hero, inv, true, false);
            const std::uint8_t s = qs.read().state(q);
            const bool request_page = q < list.size() && std::ranges::any_of(list[q].requests, [&](const Request& r) {
                return r.page == p;
            });
            if (s != ACTIVE && s != COMPLETE && request_page) {
                qs->page = p;
                return true;
            }
            // A refused quest is not requested again, but the reply's link is still followed
            // below.
            if (!qs.read().refused) send_set(line, q);
            break;
        }
        case 2: panes->close(TALK); return false;
        case 3:
            if (!qs.read().refused) send_set(line, q);
            break;
        default: break;
    }
    // A link below 1 leaves the page as it is. Larger ones are capped because the page number has
    // 16 bits: 40000 becomes 32767 instead of wrapping to -25536.
    if (reply.link >= 1) qs->page = std::int16_t(std::min<std::int32_t>(reply.link, 0x7FFF));
    return true;
}

}  // namespace

void turn(ResMut<Quests> qs, ReplyPresses presses, ReplyColours colours, ResMut<ui::Panes> panes, Maybe<hud::Stats> stats,
          Maybe<windows::Hero> hero, Maybe<inventory::Inventory> inv, Line line) {
    // Runs before the talk check, so reply colours follow the pointer regardless of the talk's
    // state.
    for (auto [colour, state] : colours) colour->color = state == Pressed::None ? REPLY : REPLY_HOT;
    if (!qs.read().talk) return;
    const Hero h = hero_of(stats, hero);
    const inventory::Inventory* items = inv ? &inv->get() : nullptr;
    // The start page is chosen only while none is set; after that, replies alone move the talk
    // within this function.
    if (!qs.read().page) {
        const std::uint8_t q = qs.read().quest;
        const std::int16_t p = start_page(quests(), q, qs.read(), h, items, false, qs.read().refused);
        log::info("quests: npc window quest {} page {}", q, p);
        qs->page = p;
    }
    const Page shown = page(*qs.read().page);
    std::optional<ReplyButton> queued;
    if (const auto n = qs.read().digit) {
        // The digit is used up even when no reply has that number. It is matched here, before
        // clicks are handled, so it means the reply on the page shown at the start of the frame.
        qs->digit.reset();
        if (*n >= 1 && *n <= shown.replies.size()) queued = ReplyButton{shown.replies[*n - 1].link, shown.replies[*n - 1].code};
    }
    for (auto [e, reply, state] : presses) {
        (void)e;
        // The query also yields buttons whose state changed to something other than pressed.
        if (state != Pressed::Pressed) continue;
        // Once a reply closes the talk, remaining clicks and the queued digit are dropped.
        if (!answer(qs, panes, reply, h, items, line)) return;
    }
    if (queued) (void)answer(qs, panes, *queued, h, items, line);
}

void quest_key(MaybeMut<Keys> keys, Maybe<hud::Typing> typing, Maybe<menu::Menu> menu, ResMut<Quests> qs, Res<ui::Panes> panes) {
    const Quests& now = qs.read();
    if (!now.talk || !now.page || !panes->is_open(TALK)) return;
    std::optional<std::uint8_t> n;
    // With the game menu open n stays empty, so the assignment below also clears a digit that turn
    // has not taken yet.
    if (keys && !(menu && (*menu)->game_open)) n = npc::digit(**keys, typing ? &typing->get() : nullptr);
    if (now.digit != n) qs->digit = n;
}

void proceed(ProceedPresses presses, Line line) {
    // The quest number comes from the button itself, not from the talk's current quest.
    for (auto [button, state] : presses)
        if (state == Pressed::Pressed) send_set(line, button.quest);
}

}  // namespace quest
