// The card's developer switches: where named players stand on screen, opening a card, pressing
// one of its buttons and picking commendations, all by environment variables.
#include <charconv>

#include <fmt/format.h>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "engine/render/camera.hpp"
#include "player_info/systems.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/wiki/class.hpp"

namespace player_info {

using namespace engine::ecs;
using cmdwin::Cmd;

namespace {

float seconds(const std::optional<std::string>& v) {
    if (!v) return 0;
    std::string_view s = *v;
    // std::from_chars does not accept a leading plus, so it is removed first.
    if (s.starts_with('+')) s.remove_prefix(1);
    float f = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), f);
    // The whole text must be a finite number. "3s", "inf" and an empty text all give 0, which
    // means no delay.
    return ec == std::errc{} && end == s.data() + s.size() && std::isfinite(f) ? f : 0;
}

struct Word {
    std::string_view word;
    Btn btn;
};
// The words a script may use for a button. Those left out, such as the stall, Buy and the guild
// master commands, cannot be pressed by script.
const std::array<Word, 12> WORDS = {{
    {"profile", {Btn::Profile{}}},
    {"gear", {Btn::Gear{}}},
    {"commend", {Btn::Commend{}}},
    {"report", {Btn::Report{}}},
    {"trade", {Cmd::Trade}},
    {"party", {Cmd::Party}},
    {"whisper", {Cmd::Whisper}},
    {"guild", {Cmd::Guild}},
    {"friend", {Cmd::Friend}},
    {"follow", {Cmd::Follow}},
    {"duel", {Cmd::Duel}},
    {"join", {Cmd::Join}},
}};

// The button of a word when the card offers it; logs a missing one.
std::optional<Btn> offered(std::string_view word, const Card& card, const Ctx& ctx) {
    const auto it = std::ranges::find(WORDS, word, &Word::word);
    // A word outside the table, the empty one included, ends here without a log line.
    if (it == WORDS.end()) return std::nullopt;
    const Btn& b = it->btn;
    // Profile needs no lookup because stack() puts it on every card.
    bool on = std::holds_alternative<Btn::Profile>(b.what);
    if (const Cmd* c = std::get_if<Cmd>(&b.what)) {
        const auto list = ctx.commands(card);
        // Only presence counts and the verdict is not looked at, so a greyed command is still
        // returned as offered.
        on = std::ranges::find(list, *c, &Entry::first) != list.end();
    } else if (!on) {
        const std::vector<Btn> offered = buttons(card.ours, card.public_);
        on = std::ranges::find(offered, b) != offered.end();
    }
    if (!on) {
        engine::log::info("player_info: VORN_PLAYER_CARD: no {} button on {}", word, text::debug(card.name));
        return std::nullopt;
    }
    return b;
}

void screen_report(const Query<const actors::Actor, const engine::render::GlobalTransform>& actors, const Cam& cam,
                   std::string_view names) {
    const engine::render::Camera* camera = nullptr;
    glm::mat4 world{1};
    // With several cameras the last one in the query is used, its matrix always taken along with
    // it.
    for (auto [c, g] : cam.cams) {
        camera = &c;
        world = g.matrix;
    }
    if (!camera) {
        engine::log::info("player_info: VORN_SCREEN_OF: no camera");
        return;
    }
    hud::Transform t;
    // Without a display or a window the transform keeps its defaults.
    if (cam.display)
        for (const auto& w : cam.window) t = hud::scale(w, **cam.display);
    // The lower bound keeps the divisions below away from a scale of zero.
    const float s = std::max(t.scale, 0.01f);
    const auto wanted = text::split(names, ',');
    for (auto [a, tr] : actors) {
        if (std::ranges::none_of(wanted, [&](std::string_view n) { return text::iequal_ascii(n, a.name); })) continue;
        // 60 units above the origin in the actor's own (map) space, then into the camera's.
        const glm::vec3 at{tr.matrix * glm::vec4(0, 0, 60, 1)};
        const auto p = engine::render::world_to_viewport(camera->computed_projection, world, camera->logical_viewport_size(), at);
        if (!p) {
            engine::log::info("player_info: {} not on screen ({})", text::debug(a.name), "behind the camera");
            continue;
        }
        // Undoes the HUD's offset and scale to report HUD coordinates: viewport x 500 with offset
        // 100 and scale 2 is logged as 200.
        engine::log::info("player_info: {} on screen at {:.0f},{:.0f}", text::debug(a.name), (p->x - t.x) / s, (p->y - t.y) / s);
    }
}

}  // namespace

// Advances by at most one stage per call and keeps its place in state: 0 waits for the named
// player and opens the card, 1 waits for the answer, 2 waits out the delay and presses the button,
// 3 goes on to the commendations. The screen report runs beside this at any stage.
void dev(Query<const actors::Actor, const engine::render::GlobalTransform> actors, Cam cam, ResMut<Card> card, ResMut<ui::Panes> panes,
         Log log, Ctx ctx, Web web, MessageWriter<cmdwin::Command> commands, Res<engine::time::Time<>> time,
         Local<DevState> state) {
    const float now = time->elapsed_secs();
    // Reports at most once every two seconds, so a call per frame does not flood the log.
    if (const auto names = env::text("VORN_SCREEN_OF"); names && now - state->reported_at >= 2) {
        state->reported_at = now;
        screen_report(actors, cam, *names);
    }
    const auto script = env::text("VORN_PLAYER_CARD");
    if (!script) return;
    const std::size_t comma = script->find(',');
    const std::string_view name = std::string_view(*script).substr(0, comma);
    // The script is "name,word", split at the first comma. Without a comma the word is empty and
    // matches nothing in WORDS, so the card opens and no button is pressed.
    const std::string_view word = comma == std::string::npos ? std::string_view{} : std::string_view(*script).substr(comma + 1);
    switch (state->stage) {
        case 0:
            for (auto [a, _] : actors) {
                // Skips actors with class 0 or a kind set, even if the name fits. While nobody
                // matches, the stage stays 0 and the search repeats on the next call.
                if (a.class_ == 0 || a.kind || !text::iequal_ascii(a.name, name)) continue;
                engine::log::info("player_info: VORN_PLAYER_CARD opens {}", text::debug(a.name));
                const Facts f = ctx.facts();
                show(*card, *panes, a.id, a.name, std::string(wiki::class_of(a)), f.guild.guild_name(a.id),
                     text::iequal_ascii(a.name, f.stats.name));
                state->stage = 1;
                break;
            }
            return;
        case 1:
            if (!card.read().answered) return;
            state->stage = 2;
            // The delay counts from the moment the answer is seen, not from the opening of the
            // card.
            state->press_at = now + seconds(env::text("VORN_PLAYER_CARD_AT"));
            return;
        case 2: {
            if (now < state->press_at) return;
            // Set before the button is looked up, so the press is tried once only, even when the
            // card does not offer it.
            state->stage = 3;
            if (const auto b = offered(word, card.read(), ctx)) {
                engine::log::info("player_info: VORN_PLAYER_CARD presses {}", text(*b));
                act(*b, *card, *panes, log ? &**log : nullptr, ctx, commands, web);
            }
            return;
        }
        default: break;
    }
    const Card& c = card.read();
    // Picks wait until the commend picker is open, its counts are loaded and nothing is in
    // progress. The script does not open the picker itself; a press of "commend" or the user has
    // to.
    if (c.pick != Pick::Commend || !c.kudos.loaded || c.kudos.busy) return;
    const auto kinds = env::text("VORN_PLAYER_KUDOS");
    if (!kinds) return;
    const auto items = text::split(*kinds, ',');
    if (state->next_kudos >= items.size()) return;
    // Zero means that no wait is running. The first pass sets the time four seconds ahead, a later
    // one picks, and the reset at the end gives the next entry its own wait.
    if (state->kudos_at == 0) {
        state->kudos_at = now + 4;
        return;
    }
    if (now < state->kudos_at) return;
    const std::string_view kind = items[state->next_kudos];
    if (std::ranges::any_of(KINDS, [&](const KindRow& k) { return k.pick == Pick::Commend && k.kind == kind; })) {
        engine::log::info("player_info: VORN_PLAYER_KUDOS picks {}", text::debug(kind));
        pick_kind(kind, *card, *panes, web);
    } else {
        engine::log::info("player_info: VORN_PLAYER_KUDOS: no Kudos {}", text::debug(kind));
    }
    // Moves on after an unknown kind too, so one bad word cannot hold up those after it.
    ++state->next_kudos;
    state->kudos_at = 0;
}

}  // namespace player_info
