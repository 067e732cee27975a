// The siege battle's systems: the frame's buttons and keys, its drawing with the mini-map,
// the orders given on the map, and the battle packets with the flags they keep.
#include "siege_war/systems.hpp"

#include <cmath>
#include <ranges>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "chat/chat.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "net/ids.hpp"
#include "ui/text.hpp"
#include "vocab/hud/screen.hpp"
#include "vorn/files.hpp"

namespace siege_war {

using namespace engine::ecs;
using engine::render::Color;
namespace eui = engine::ui;

namespace {

constexpr Color RED = Color::linear(1.0f, 30 / 255.0f, 0, 1);
// Top left corner of the 128 by 128 map in virtual screen units; the picture, the dots and the
// order icons are all placed from it.
constexpr glm::vec2 MAP_AT{511, 262};
constexpr ui::Box FRAME_BOX{456, 234, 184, 196};
constexpr float PROGRESS_WIDTH = 180;

net::Net* line_of(const Server& server) { return server && (*server)->line ? (*server)->line.get() : nullptr; }

// The span points into the Buffs resource's own list, so it holds only while that list is
// unchanged. A missing resource and an unlisted id both give an empty span.
std::span<const std::uint8_t> buffs_of(const std::optional<Res<effects::Buffs>>& buffs, std::uint16_t id) {
    if (!buffs) return {};
    const auto it = (*buffs)->lists.find(id);
    return it == (*buffs)->lists.end() ? std::span<const std::uint8_t>{} : std::span<const std::uint8_t>(it->second);
}

// Takes the first player the query yields. Callers replace nullopt with tile 128, 128, so the view
// still has a centre when no hero exists.
std::optional<player::Tile> hero_tile(const Hero& hero) {
    for (const player::Player& p : hero) return p.tile;
    return std::nullopt;
}

// Needs e.box to be set, since it is dereferenced unchecked; packets tests it first. The start
// time is moved back by box_back: at now = 50 with box_back = 2 the box counts as begun at 48.
void show_box(War& war, const Effects& e, float now) {
    std::vector<std::string> lines;
    for (const std::string& l : *e.box)
        for (std::string& piece : ui::wrap_px(l, PROGRESS_WIDTH, false)) lines.push_back(std::move(piece));
    engine::log::info("siege_war: box [{}] for {} s", fmt::join(*e.box | std::views::transform([](const std::string& s) {
                                                                 return text::debug(s);
                                                             }),
                                                             ", "),
                      e.box_secs);
    war.progress = Progress{std::move(lines), now - e.box_back, e.box_secs};
}

}  // namespace

// The log line is written before the line is tested, so a dropped request still shows in the log.
// A null line is accepted.
void send(net::Net* line, const Request& r) {
    engine::log::info("siege_war: {} ([{:02X}])", r.label, fmt::join(r.bytes, ", "));
    if (line && line->in_world()) line->send(r.bytes);
}

// [SECTION] Buttons and keys

void clicks(Buttons buttons, ResMut<War> war, Server server, std::optional<ResMut<ui::Panes>> panes) {
    for (auto [interaction, ctl] : buttons) {
        if (interaction != eui::Interaction::Pressed) continue;
        engine::log::info("siege_war: {}", describe(ctl));
        // Work is done on a copy and stored with set_if_neq, so a press that alters nothing does
        // not mark War as changed, which would make frame repaint. act sees the state as press
        // left it.
        War next = war.read();
        press(next, ctl);
        const std::optional<Request> r = act(next, ctl);
        war.set_if_neq(std::move(next));
        if (!r) continue;
        send(line_of(server), *r);
        // Any request other than a lever Toggle closes the catapult window, so a new control whose
        // act returns a request needs its own case here. The window closes even when send dropped
        // the request.
        if (panes) (*panes)->close(std::holds_alternative<Ctl::Toggle>(ctl.what) ? LEVER : CATAPULT);
    }
}

void frame_keys(std::optional<ResMut<engine::input::ButtonInput<engine::input::KeyCode>>> keys,
                std::optional<Res<hud::Typing>> typing, std::optional<Res<menu::Menu>> menu, std::optional<Res<Siege>> siege,
                std::optional<ResMut<ui::Panes>> panes, ResMut<War> war) {
    // Outside the battle's map the function leaves before touching Tab, so the key stays available
    // to other readers. The typing and menu tests below do the same.
    if (!keys || !panes || !siege || !(*siege)->here) return;
    if (typing && ((*typing)->chat || (*typing)->field)) return;
    if (menu && (*menu)->game_open) return;
    // Once accepted, the press is cleared so that systems running later in this frame do not react
    // to the same Tab.
    if (!keys->read().just_pressed(engine::input::KeyCode::Tab)) return;
    (void)(*keys)->clear_just_pressed(engine::input::KeyCode::Tab);
    // close reports whether the frame was open, which makes Tab a toggle: a successful close ends
    // here, otherwise the frame is opened below.
    if ((*panes)->close(FRAME)) return;
    // Zero stands for an opacity not yet chosen. Left at 0, it would be clamped by frame and drawn
    // at 50 percent instead of opaque.
    if (war.read().alpha == 0) war->alpha = 100;
    (*panes)->open(FRAME, FRAME_BOX);
    engine::log::info("siege_war: the siege frame opens");
}

// [SECTION] The frame

namespace {

struct Drawing {
    ui::Paint& p;
    float a;  // opacity
    View v;

    Color tinted(Color c) const { return Color::linear(c.r, c.g, c.b, a); }
    // A 3 by 3 square centred on the tile's map pixel: pixel 10, 20 gives a square from 520, 281
    // whose middle is 521, 282. Tiles for which pixel returns nothing are skipped.
    void dot(int x, int y, Color c, std::int32_t z) {
        if (const auto at = pixel(v, x, y))
            p.quad({MAP_AT.x + float(at->first) - 1, MAP_AT.y + float(at->second) - 1, 3, 3}, tinted(c), z);
    }
};

// The castle map in the frame: the view's part of "World31/map1.OZJ", each axis cut by its
// own size so that a picture that is not square still shows the right part. It lies over the
// frame's pictures (whose middle it fills anyway), so that the pointer reaches it.
void map_picture(ui::Canvas& canvas, const Drawing& d) {
    const auto tex = canvas.loader.load(vorn::data_dir() / "World31" / "map1.OZJ", false);
    // Without the picture no node carrying Ctl::Map is spawned, so frame_clicks has nothing to
    // receive a press from.
    if (!tex) return;
    const engine::render::Image* image = canvas.loader.images.try_get(tex->image);
    const float w = image ? float(image->width) : float(tex->width), h = image ? float(image->height) : float(tex->height);
    // fx and fy are picture pixels per tile on a 256 tile map. With a 512 wide picture, scale 1
    // and xoff 64, the cut runs from 128 to 384; at scale 2 the side is 256 tiles, the whole map.
    const float fx = w / 256.0f, fy = h / 256.0f, side = 128.0f * float(d.v.scale);
    eui::ImageNode node;
    node.image = tex->image;
    node.color = Color::srgb(1, 1, 1, d.a);
    node.image_mode = eui::NodeImageMode::stretch();
    node.rect = eui::Rect{{fx * float(d.v.xoff), fy * float(d.v.yoff)}, {fx * (float(d.v.xoff) + side), fy * (float(d.v.yoff) + side)}};
    canvas.commands.spawn(eui::Node::absolute(), hud::Virt{MAP_AT.x, MAP_AT.y, MAP_AT.x + 128, MAP_AT.y + 128}, std::move(node),
                          eui::GlobalZIndex{6}, eui::Button{}, Ctl{Ctl::Map{}}, ui::Part{FRAME});
}

// Every kind other than 0 and 1 gets the wait icon. order_size has the same fallback, and the two
// must stay in step or an icon is stretched to the wrong size.
std::string_view order_icon(std::uint8_t kind) { return kind == 0 ? "i_attack.OZT" : kind == 1 ? "i_defense.OZT" : "i_wait.OZT"; }
ui::Box order_size(std::uint8_t kind) { return kind == 0 ? ui::Box{0, 0, 13, 13} : kind == 1 ? ui::Box{0, 0, 18, 15} : ui::Box{0, 0, 11, 12}; }

// Requires a known side, role 128, and an alliance that is either empty or named like the entry
// itself; a member guild's leader inside another's alliance therefore does not count.
bool commander(const std::optional<Res<guild::Guild>>& guild, std::uint8_t side) {
    if (!guild || side == 0) return false;
    const auto me = (*guild)->siege_me();
    return me && me->role == 128 && (me->alliance.empty() || me->alliance == me->name);
}

}  // namespace

void frame(ui::Canvas canvas, std::optional<Res<ui::Panes>> panes, Res<War> war, std::optional<Res<engine::time::Time<>>> time,
           std::optional<Res<effects::Buffs>> buffs, std::optional<Res<guild::Guild>> guild, Hero hero, Actors actors,
           Local<FrameTick> tick) {
    const float now = time ? (*time)->elapsed_secs() : 0.0f;
    // Time in quarter seconds: 12.6 s gives 50. Actors move without changing War or Panes, so this
    // tick is what refreshes their dots and the blinking, at four paints a second rather than one
    // per frame.
    const std::uint32_t t = std::uint32_t(std::max(0.0f, std::floor(now * 4)));
    if (!(panes && (*panes).is_changed()) && !war.is_changed() && tick->at == t) return;
    tick->at = t;
    const bool open = panes && (*panes)->is_open(FRAME);
    if (!open && !tick->drawn) return;  // shut and already cleared: nothing to paint
    // Also reached once just after the frame shuts: a paint that adds nothing clears the old
    // nodes, and drawn = false then stops further empty paints.
    ui::Paint p = canvas.paint(FRAME);
    tick->drawn = open;
    if (!open) return;
    const War& w = *war;
    const player::Tile me = hero_tile(hero).value_or(player::Tile{128, 128});
    Drawing d{p, float(std::clamp<int>(w.alpha, 50, 100)) / 100.0f, view(w.whole_map, me.x, me.y)};
    const Color white = Color::srgb(1, 1, 1, d.a);

    map_picture(canvas, d);
    for (const auto& [name, box] : {std::pair{"newui_SW_Minimap_Frame.OZT", ui::Box{486, 234, 154, 162}},
                                    std::pair{"newui_SW_Time_Frame.OZT", ui::Box{506, 392, 134, 37}}})
        if (auto e = p.stretch(name, box, 5)) p.tint(*e, Color::linear(1, 1, 1, d.a));
    if (auto b = p.picture_button("newui_SW_MiniMap_Bt_clearness.OZJ", {544, 238, 38, 23}, 7)) p.entity(*b).insert(Ctl{Ctl::Alpha{}});
    p.bold(fmt::format("{}", std::lround(d.a * 100)), {544, 243, 38}, white, ui::CENTRE, 8);
    p.entity(p.quad({620, 241, 13, 12}, Color::linear(0, 0, 0, 0), 8)).insert(eui::Button{}).insert(Ctl{Ctl::Zoom{}});
    if (w.left && w.running) {
        // The minutes last heard are counted down locally from the moment they arrived: 90 minutes
        // heard at 100 s read 88.5 at 190 s, shown as 1:28. The floor of 0 keeps an overdue clock
        // from going negative.
        const int m = int(std::max(float(w.left->minutes) - (now - w.left->at) / 60.0f, 0.0f));
        const char* sep = int(std::floor(now * 2)) % 2 == 0 ? ":" : " ";
        p.entity(p.bold(fmt::format("{}{}{:02}", m / 60, sep, m % 60), {506, 402, 134}, white, ui::CENTRE, 8))
            .insert(hud::FontScale{14.0f / 12.0f});
    }
    // The side stored in War wins; the hero's own buffs are consulted only while it is 0.
    const std::uint8_t side = w.side != 0 ? w.side : side_of(buffs_of(buffs, net::HERO_ID));
    for (const actors::Actor& a : actors) {
        if (a.dead) continue;
        const bool fighter = !a.kind.has_value() || a.fighter;  // players and monsters; NPCs are neither
        // Non-fighters are green, fighters of our side blue, the rest red. The side != 0 test
        // matters: without it two unknown sides would compare equal and show as friends.
        const Color c = !fighter ? Color::linear8(80, 220, 80)
                        : side != 0 && side_of(buffs_of(buffs, a.id)) == side ? Color::linear8(80, 160, 255)
                                                                               : Color::linear8(255, 60, 40);
        d.dot(a.tile.x, a.tile.y, c, 7);
    }
    const bool leads = commander(guild, side);
    if (leads) {
        for (const Spot& s : w.members) d.dot(s.x, s.y, Color::linear8(80, 160, 255), 7);
        for (const BattleNpc& n : w.npcs) d.dot(n.x, n.y, Color::linear(1, 1, 1), 7);
    }
    for (const Order& o : w.orders) {
        const auto at = pixel(d.v, o.x, o.y);
        if (!at) continue;
        // A fresh order flashes for 4 seconds, switching colour each quarter second in step with
        // the repaint tick.
        const bool blink = now - o.at < 4 && t % 2 == 0;
        const Color c = blink ? Color::linear8(255, 80, 80) : Color::linear(1, 1, 1);
        ui::Box size = order_size(o.kind);
        size.x = MAP_AT.x + float(at->first) - 7, size.y = MAP_AT.y + float(at->second) - 7;
        if (auto e = p.stretch(order_icon(o.kind), size, 8)) p.tint(*e, c);
        p.bold(fmt::format("{}", o.group + 1), {MAP_AT.x + float(at->first) - 12, MAP_AT.y + float(at->second) - 5, 8}, c, ui::LEFT, 8);
    }
    d.dot(me.x, me.y, Color::linear(1, 1, 0), 9);
    if (!leads) return;
    for (std::uint8_t i = 0; i < 7; ++i) {
        // group keeps a number even when no group is chosen, so group_on must be tested with it.
        const bool on = w.group_on && w.group == i;
        const float y = 239 + 22 * float(i);
        if (auto b = p.crop("newui_SW_Minimap_Bt_group.OZT", {460, y, 26, 22}, on ? ui::Rect{0, 44, 26, 66} : ui::Rect{0, 0, 26, 22}, 8))
            p.entity(*b).insert(eui::Button{}).insert(Ctl{Ctl::Group{i}});
        p.bold(fmt::format("{}", i + 1), {460, y + 5, 26}, ui::WHITE, ui::CENTRE, 9);
    }
    // Once a command is picked its buttons vanish, and the next press on the map places the order.
    if (!w.group_on || w.order_pending) return;
    // The three command rows start beside the chosen group, but no lower than row 4: 239 + 88 =
    // 327, and 66 more ends at 393, level with the bottom of the seventh group button.
    const float y0 = 239 + 22 * float(std::min<std::uint8_t>(w.group, 4));
    const ui::Box icons[] = {{438, y0 + 5, 13, 13}, {436, y0 + 27, 18, 15}, {440, y0 + 49, 11, 12}};
    for (std::uint8_t k = 0; k < 3; ++k) {
        if (auto b = p.crop("newui_SW_Minimap_Bt_command.OZT", {430, y0 + 22 * float(k), 30, 22}, ui::Rect{0, 0, 30, 22}, 8))
            p.entity(*b).insert(eui::Button{}).insert(Ctl{Ctl::Order{k}});
        (void)p.stretch(order_icon(k), icons[k], 9);
    }
}

void frame_clicks(Buttons buttons, Window window, std::optional<Res<hud::Display>> display, ResMut<War> war, Hero hero,
                  Server server) {
    bool map = false;
    for (auto [interaction, ctl] : buttons)
        map = map || (interaction == eui::Interaction::Pressed && std::holds_alternative<Ctl::Map>(ctl.what));
    if (!map || !war.read().group_on || !war.read().order_pending) return;
    for (const engine::window::Window& win : window) {
        const auto cursor = win.physical_cursor_position();
        // A cursor outside the window leaves the order pending, so the player can click again.
        if (!cursor || cursor->x < 0 || cursor->y < 0 || cursor->x >= float(win.physical_width()) || cursor->y >= float(win.physical_height()))
            return;
        // Physical pixels become logical ones, then virtual ones, the units MAP_AT uses. The view
        // is built from the same zoom and hero tile, with the same fallback, as in frame;
        // otherwise the click would land on another tile than the one drawn.
        const glm::vec2 v = hud::scale(win, display ? **display : hud::Display{}).to_virtual(*cursor / win.scale_factor());
        const player::Tile me = hero_tile(hero).value_or(player::Tile{128, 128});
        const auto [x, y] = tile_at(view(war.read().whole_map, me.x, me.y), v.x, v.y);
        send(line_of(server), order(war.read().group, x, y, war.read().order_kind));
        // Cleared even if send dropped the order, so each order needs a new pick of its command.
        war->order_pending = false;
        return;
    }
}

// [SECTION] Packets

void packets(MessageReader<online::NetEvent> events, ResMut<War> war, std::optional<ResMut<Siege>> siege,
             std::optional<Res<world::Map>> map, std::optional<ResMut<ui::Panes>> panes,
             std::optional<Res<engine::time::Time<>>> time, std::optional<ResMut<chat::ChatLog>> log,
             std::optional<ResMut<chat::Notices>> notices, MessageWriter<audio::Sfx> sfx, Actors actors) {
    const float now = time ? (*time)->elapsed_secs() : 0.0f;
    const NameOf name_of = [&](std::uint16_t id) -> std::optional<std::string> {
        for (const actors::Actor& a : actors)
            if (a.id == id) return a.name;
        return std::nullopt;
    };
    for (const online::NetEvent& e : events.read()) {
        const auto* raw = std::get_if<net::Event::Raw>(&e.event);
        if (!raw) continue;
        const std::optional<W> w = decode(raw->frame);
        if (!w) continue;
        // Copied afresh for each event, so a packet builds on the results of those before it in
        // the same batch.
        War next = war.read();
        const Effects fx = apply(next, *w, now, name_of);
        if (fx.logged) engine::log::info("siege_war: {}", describe(*w));
        if (const auto* f = std::get_if<W::Fire>(&w->what); f && f->result != 0)
            engine::log::info("siege_war: our catapult ({}) fired at [{}, {}]", f->number, f->x, f->y);
        if (const auto* i = std::get_if<W::Incoming>(&w->what))
            engine::log::info("siege_war: a stone ({}) is coming down on [{}, {}]", i->stone, i->x, i->y);
        // Must come before next is moved into War, because show_box writes the progress into next.
        if (fx.box) show_box(next, fx, now);
        war.set_if_neq(std::move(next));
        if (fx.open && panes) (*panes)->side(*fx.open);
        if (fx.close_frame && panes) (*panes)->close(FRAME);
        if (fx.red_line && log) (*log)->push(*fx.red_line, RED);
        if (fx.notice && notices) (*notices)->push(*fx.notice, 1);
        if (fx.sound) sfx.write(audio::Sfx{std::string(*fx.sound)});
    }
    if (!siege) return;
    // Runs every frame, not only after a packet, because a change of map alone can turn here on or
    // off.
    const bool running = war.read().running;
    const bool here = running && map && (*map)->info.map == CASTLE_MAP;
    const Siege was = siege->read();
    // Starting from the old value preserves store_tax, which this function does not set.
    Siege next = was;
    next.running = running;
    next.here = here;
    next.crown_open = war.read().crown_open && here;
    if (was.here != here) {
        engine::log::info("siege_war: the siege frame {} TAB", here ? "takes" : "gives back");
        // Leaving the castle map or the end of the battle shuts the frame, since frame_keys
        // ignores Tab from then on and could not close it.
        if (!here && panes) (*panes)->close(FRAME);
    }
    siege->set_if_neq(next);
}

void reset(ResMut<War> war, std::optional<ResMut<Siege>> siege) {
    // Compared first so that an already empty War is not marked as changed.
    if (war.read() != War{}) *war = War{};
    if (!siege) return;
    Siege next = siege->read();
    // store_tax is deliberately absent from this list and survives the reset.
    next.running = next.here = next.crown_open = false;
    siege->set_if_neq(next);
}

}  // namespace siege_war
