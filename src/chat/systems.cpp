// The line's systems: keys to said lines, said lines to requests, macros on Alt and a digit.
#include "chat/systems.hpp"

#include "net/addr.hpp"

#include <glm/gtc/quaternion.hpp>
#include <numbers>

#include "vocab/actors/actor.hpp"
#include "chat/frames.hpp"
#include "chat/input.hpp"
#include "chat/macros.hpp"
#include "chat/say.hpp"
#include "chat/send.hpp"
#include "engine/input/chord.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/node.hpp"
#include "vocab/inventory/inventory.hpp"
#include "items/item_info/formulas.hpp"
#include "net/ids.hpp"
#include "net/net.hpp"
#include "vocab/player/player.hpp"
#include "ui/panes.hpp"
#include "vocab/windows/windows.hpp"
#include "worlds/worlds.hpp"

namespace chat {

using namespace engine::ecs;
using engine::time::now_of;
using engine::input::KeyCode;

namespace {

// The result lies between -pi and pi, so the difference of two headings can fall outside that
// range and scene_of wraps it before use. A quarter turn about Z (w and z about 0.707) gives
// atan2(1, 0), which is pi / 2.
float heading(const glm::quat& q) {
    // The angle about Z, the first angle of a Z-Y-X decomposition.
    return std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
}

// A tile is 100 world units wide. The floor comes before the cast because a cast alone rounds
// toward zero: x = 250 gives tile 2, and x = -50 gives tile -1, not 0.
glm::ivec2 tile_of(const engine::render::Transform& t) {
    return {static_cast<int>(std::floor(t.translation.x / 100.0f)), static_cast<int>(std::floor(t.translation.y / 100.0f))};
}

// Takes the bare item number, so the caller must have checked the group; scene_of fills
// Scene::mount from group 13 only.
bool mount(std::uint16_t n) { return n == 2 || n == 3 || n == 4 || n == 37; }

// What decide needs, gathered from the world.
Scene scene_of(SendWorld& w, const std::optional<Res<world::Map>>& map, const HeroMarks& marks) {
    // Nearly every source below is optional, and a missing one leaves the default of its Scene
    // field in place.
    Scene s;
    // The Move command's murderer refusal and game-master move look at these.
    if (marks.facts) s.pk = (*marks.facts)->pk;
    s.gm_buff = marks.buffs && (*marks.buffs)->has(net::HERO_ID, GM_BUFF);
    if (w.stats) {
        s.name = (*w.stats)->name;
        s.level = (*w.stats)->level;
        s.class_ = (*w.stats)->class_;
        s.zen = (*w.stats)->zen;
        // Zero life counts as death only when max_life is above 0, so stats that are still all
        // zero don't make the hero dead.
        s.dead = (*w.stats)->max_life > 0 && (*w.stats)->life == 0;
    }
    if (map) s.map = (*map)->info.map;
    // Compares the party's leader with the name copied from the stats above, so this must stay
    // after that block.
    s.party_not_leader = w.party && (*w.party)->count() > 0 && !(*w.party)->led_by(s.name);
    s.in_guild = w.guild && (*w.guild)->own.has_value();
    s.resets_answered = !w.world || (*w.world)->offset == 0;
    if (w.open && (*w.open)->npc) {
        // Talk windows of the vault, trade, chaos mixing and shops.
        const std::uint8_t t = (*w.open)->talk_window;
        s.shop_window = t == 0 || t == 2 || t == 3 || t == 4;
    }
    if (w.inventory) {
        const auto& items = (*w.inventory)->items;
        auto wings = items.find(7);
        auto pet = items.find(8);
        // The mount is noted whatever its durability, while the two wings tests below also want
        // durability above 0.
        if (pet != items.end() && pet->second.group == 13) s.mount = pet->second.number;
        if (wings != items.end() && wings->second.durability > 0) {
            const auto& i = wings->second;
            const std::uint16_t n = i.number;
            // Group 12 counts for numbers 0 to 6, 36 to 43, 49 and 50, so number 6 sets the flag
            // and number 7 does not.
            s.wings = (i.group == 13 && n == 30) ||
                      (i.group == 12 && (n <= 6 || (n >= 36 && n <= 43) || n == 49 || n == 50));
        }
        if (pet != items.end() && pet->second.group == 13 && pet->second.durability > 0 &&
            (pet->second.number == 3 || pet->second.number == 37))
            s.wings = true;
    }
    // Moves is borrowed mutably, and the bypass keeps this read from marking the list as changed
    // each time a line is said.
    if (w.moves) s.moves = w.moves->bypass_change_detection().list();
    s.world_known = [](std::uint16_t m) { return worlds::by_map(m).has_value(); };
    s.item_kind = [](std::string_view line) -> std::optional<std::pair<std::uint8_t, std::uint16_t>> {
        if (!line.starts_with('/')) return std::nullopt;
        return item_info::by_name(line);
    };
    const engine::render::Transform* hero = nullptr;
    // With no hero entity, may_gesture keeps its default of true and `hero` stays null, which
    // makes `beside` refuse everyone and leaves the target empty.
    for (auto [t, p] : w.heroes) {
        hero = &t;
        // A walking hero never gestures; a mounted one only on a safe tile.
        s.may_gesture = p.path.empty() && (p.safe || !(s.mount && mount(*s.mount)));
    }
    // The null entity is never alive, so it points at nobody.
    const Entity pointed = w.hovered ? (*w.hovered)->actor.value_or(Entity::null()) : Entity::null();
    // Holds for the hero's own tile and the eight around it: from (10, 10), an actor on (11, 11)
    // is beside and one on (12, 10) is not. The dead are refused, so they never become the target
    // but still enter `seen`.
    const auto beside = [&](const actors::Actor& actor) {
        if (!hero || actor.dead) return false;
        const glm::ivec2 a = tile_of(*hero);
        return std::max(std::abs(actor.tile.x - a.x), std::abs(actor.tile.y - a.y)) <= 1;
    };
    // The player under the pointer beside the hero is the target before anyone facing him.
    for (auto [e, actor, t] : w.players)
        if (actor.look && pointed == e && beside(actor)) s.target = Seen{actor.id, actor.name, actor.dead, true};
    // A second pass, because in a single one somebody facing the hero could take the target before
    // the pointed-at player was reached.
    for (auto [e, actor, t] : w.players) {
        if (!actor.look) continue;  // a monster has no look block
        s.seen.push_back(Seen{actor.id, actor.name, actor.dead, true});
        // The player is already in `seen` by now; this only ends the search for a target. The
        // first match in query order wins.
        if (s.target || !t || !beside(actor)) continue;
        constexpr float TAU = 2.0f * std::numbers::pi_v<float>;
        // Two who face each other have headings pi apart. fmod keeps the sign, hence the added
        // turn: -0.2 against the hero's 3.0 gives -3.2, then about 3.08, which is within 0.5 of
        // pi.
        float d = std::fmod(heading(t->rotation) - heading(hero->rotation), TAU);
        if (d < 0) d += TAU;
        if (std::abs(d - std::numbers::pi_v<float>) <= 0.5f) s.target = Seen{actor.id, actor.name, actor.dead, true};
    }
    return s;
}

}  // namespace

// [SECTION] The line's keys

bool takes_keys(bool started, const hud::Typing& typing, bool menu_open, bool cashshop_open) {
    return started && !typing.field && !typing.held && !menu_open && (typing.chat || !cashshop_open);
}

void input(MessageReader<engine::input::KeyboardInput> presses, MessageReader<SayTo> modes,
           MessageReader<social::Social> requests, ResMut<Chat> chat, ResMut<ChatLog> log, LineParams p,
           MessageWriter<Said> said, Local<bool> started) {
    hud::Typing none;
    hud::Typing& typing = p.typing ? p.typing->bypass_change_detection() : none;
    // Kept for the comparison at the end: edits go past change detection, and the resource is
    // flagged only if a value really differs.
    const hud::Typing before = typing;
    const chatwin::PostGate no_gate;
    std::vector<Said> out;
    LineState s{*chat, *log, typing, p.gate ? **p.gate : no_gate, now_of(p.clock), false, &out};
    s.chat_win_open = p.panes && (*p.panes)->is_open("chat_win");
    for (SayTo m : modes.read()) open_to(s, m);
    for (const social::Social& r : requests.read())
        if (auto w = std::get_if<social::Social::Whisper>(&r)) open_whisper(s, w->name);
    // Worked out once, after the open requests and before the first key, so a key that alters
    // `typing` doesn't change whether the rest of this frame's keys are taken.
    const bool gate = takes_keys(*started, typing, p.menu && (*p.menu)->game_open,
                                 p.panes && (*p.panes)->is_open("cashshop"));
    *started = true;
    const Keys none_held;
    for (const engine::input::KeyboardInput& e : presses.read()) {
        // The loop runs even when the gate is shut, so refused keys are read and dropped instead
        // of reaching the line in a later frame.
        if (!gate || e.state != engine::input::ButtonState::Pressed) continue;
        // Each key with its own modifiers: a quick chord has let them go by the key state.
        const engine::input::Modifiers held = engine::input::modifiers_with(e, p.keys ? **p.keys : none_held);
        // `press` stands first so that the key is handled even without the key resource. When it
        // returns true, Escape's fresh press is cleared, and systems that run later don't act on
        // it too.
        if (press(s, Press{e.logical_key, e.text, e.repeat, held.control || held.alt, held.super}) && p.keys)
            (*p.keys)->clear_just_pressed(KeyCode::Escape);
    }
    for (Said& x : out) said.write(std::move(x));
    if (p.typing && typing != before) p.typing->set_changed();
}

// [SECTION] Sending

namespace {

// What a decided line sets off in the client itself.
void carry_out(Outcome& o, const Scene& scene, SendOut& out) {
    for (social::Social& r : o.social) out.social.write(std::move(r));
    if (o.item_help) {
        // The item is set even without panes; only opening the window depends on them.
        out.help->kind = tooltip::ItemKind{o.item_help->first, o.item_help->second};
        if (out.panes) (*out.panes)->open("item help", glm::vec2(0), glm::vec2(0));
    }
    if (o.click) out.sounds.write(audio::Sfx{"Sound/iButtonClick.wav"});
    if (o.gesture) {
        const auto [action, code] = gesture_pose(*o.gesture, scene.class_);
        engine::log::info("chat: gesture {} (action {}, code {})", *o.gesture, action, code);
        out.gestures.write(player::Gesture{action, code});
    }
}

}  // namespace

void send(MessageReader<Said> said, ResMut<Chat> chat, ResMut<ChatLog> log, ResMut<Macros> macros, SendWorld w, SendOut out,
          std::optional<Res<world::Map>> map, HeroMarks marks) {
    std::optional<Scene> scene;
    for (const Said& line : said.read()) {
        // Built at the first line and shared by the others of the same run, so frames with nothing
        // said skip the gathering, and a later line doesn't see what an earlier one changed in the
        // world.
        if (!scene) scene = scene_of(w, map, marks);
        Outcome o = decide(line, *scene, *log, *chat, *macros);
        // Without a connection the line is still decided and its local effects still happen; only
        // the packets, direct lines, warp and public say are dropped.
        net::Net* net = w.server && (*w.server)->line ? (*w.server)->line.get() : nullptr;
        if (net) {
            for (auto& packet : o.packets) net->send(std::move(packet));
            for (const std::string& d : o.direct) net->chat(scene->name, d);
            if (o.warp) net->warp(*o.warp);
        }
        carry_out(o, *scene, out);
        if (o.say && net && w.gate) {
            hud::Stats hero;
            if (w.stats) hero = **w.stats;
            say_public(*net, hero, *o.say, **w.gate, *log, now_of(w.clock));
        }
    }
}

// [SECTION] Macros

void macros(std::optional<Res<Keys>> keys, MessageReader<engine::input::KeyboardInput> presses, std::optional<Res<hud::Typing>> typing, ResMut<Macros> m,
            std::optional<Res<world::Map>> map, SendWorld w, ResMut<ChatLog> log, MacroNodes nodes) {
    const float now = now_of(w.clock);
    MacroKeys held;
    if (keys) {
        const Keys& k = **keys;
        const auto events = presses.read();
        held.alt = engine::input::held_modifiers(k).alt;
        constexpr std::array<KeyCode, 10> DIGITS{KeyCode::Digit1, KeyCode::Digit2, KeyCode::Digit3, KeyCode::Digit4,
                                                 KeyCode::Digit5, KeyCode::Digit6, KeyCode::Digit7, KeyCode::Digit8,
                                                 KeyCode::Digit9, KeyCode::Digit0};
        // Slots follow the keyboard row, so index 0 is key 1 and index 9 is key 0; the log line
        // below turns the index back into the key with (slot + 1) % 10.
        for (std::size_t i = 0; i < DIGITS.size(); ++i) {
            // Held, or pressed and let go again within the frame with Alt (a quick Alt+digit).
            const bool quick = k.just_pressed(DIGITS[i]) && engine::input::chord(events, DIGITS[i], k).alt;
            held.digit[i] = k.pressed(DIGITS[i]) || quick;
            // By now Alt may already be up, so the quick chord has to switch it on as well, or the
            // digit would count as pressed alone.
            held.alt = held.alt || quick;
        }
    }
    const bool open = typing && (*typing)->chat;
    if (auto slot = macro_to_say(*m, held, open, now, map ? (*map)->info.map : 0)) {
        engine::log::info("chat: macro {} says {}", (*slot + 1) % 10, m->slots[*slot]);
        net::Net* net = w.server && (*w.server)->line ? (*w.server)->line.get() : nullptr;
        if (net && w.gate) {
            hud::Stats hero;
            if (w.stats) hero = **w.stats;
            say_public(*net, hero, m->slots[*slot], **w.gate, *log, now);
        }
        // The wait starts even when there was no connection or gate to say the macro through.
        m->last_sent = now;
    }
    // Read after last_sent is updated, so a macro said just now shows its wait in the same frame.
    const float left = macro_left(*m, now);
    for (auto [part, virt, node] : nodes) {
        const auto display = left > 0 ? engine::ui::Display::Flex : engine::ui::Display::None;
        // Written only on a difference, since writing through Mut would mark the node as changed
        // every frame.
        if (node->display != display) node->display = display;
        if (part.bar) {
            // The left edge stays put and the right edge moves toward it as the wait runs down,
            // meeting it at 0.
            const float right = virt->left + left * MACRO_BAR_UNIT;
            if (virt->right != right) virt->right = right;
        }
    }
}

}  // namespace chat
