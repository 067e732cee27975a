// drops::on_server and the drops' lifetime: the server's reports made into labels and lit
// models, the view cleared, drops gone; the hop of a drop the bag cannot take, the fall and
// landing, and forgetting every drop on a map switch.
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "assets/shine.hpp"
#include "drops/systems.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "items/look.hpp"
#include "items/seasons/seasons.hpp"
#include "net/frames.hpp"
#include "vorn/files.hpp"

namespace drops {

using namespace engine::ecs;
namespace er = engine::render;
namespace eui = engine::ui;
namespace log = engine::log;

namespace {

std::string tile_text(glm::ivec2 t) { return fmt::format("({}, {})", t.x, t.y); }

void despawn(Commands& commands, const std::pair<Entity, std::optional<Entity>>& e) {
    commands.entity(e.first).despawn();
    if (e.second) commands.entity(*e.second).despawn();
}

// The entities go before the map is emptied, as it holds the only record here of which label and
// model belong to an id. Resetting `full` lets the warning about too many drops be given once
// more.
void clear(Commands& commands, Drops& drops) {
    for (const auto& [id, e] : drops.by_id) despawn(commands, e);
    drops.by_id.clear();
    drops.full = false;
}

bool raw_is(const std::vector<std::uint8_t>& f, std::uint8_t kind, std::uint8_t head) {
    // In a C2 frame the head code sits one byte later than in the other kinds, at index 3 instead
    // of 2. The size is tested before that byte is read.
    const std::size_t at = kind == net::C2 ? 3 : 2;
    return !f.empty() && f[0] == kind && f.size() > at && f[at] == head;
}

// The model's bones at rest: armour lies posed on the player's skeleton.
std::optional<std::vector<glm::mat4>> rest_bones(assets::Loader& loader, const vorn::Bmd& model,
                                                 const std::optional<items::Item>& item) {
    // These groups take their bones from the player's body file instead of their own model. If
    // that file does not load there are no bones, and the drop stays without a model.
    if (item && item->group >= 7 && item->group <= 11) {
        auto body = loader.bmd("Player/player.bmd");
        if (!body) return std::nullopt;
        return (*body)->pose_bent(std::nullopt, 0, std::nullopt, {}, 0.0f);
    }
    return model.pose_bent(std::nullopt, 0, std::nullopt, {}, 0.0f);
}

// A ground report as it came, before any check: `bytes` is the item still undecoded, `money` the
// amount when the drop is a pile.
struct Seen {
    std::uint16_t id = 0;
    glm::ivec2 tile{0};
    std::optional<std::vector<std::uint8_t>> bytes;
    std::optional<std::uint32_t> money;
};

Entity spawn_label(Commands& commands, const MakeIn& in, const Drop& d, const Look& look, bool bold, bool set) {
    eui::Node node = eui::Node::absolute();
    node.padding = eui::UiRect{eui::Val::px(3), eui::Val::px(3), eui::Val::px(1), eui::Val::px(1)};
    eui::TextFont font;
    // The bold face is used only once its resource exists; until then the label keeps the default
    // font.
    if (bold && in.bold) font.font = (*in.bold)->font;
    font.font_size = 13;
    hud::WorldText place;
    // The same point that drops::names works out for a label that is not hovered, so it finds
    // nothing to change there at first.
    place.anchor = hud::WorldText::World{glm::vec3(d.pos.x, d.z + 30.0f, -d.pos.y)};
    place.size = 13;
    const er::Color back = set ? er::Color::linear(60.0f / 255, 60.0f / 255, 200.0f / 255, 1) : er::Color::linear(0, 0, 0, 0.7f);
    const er::Color text = er::Color::linear(look.colour.r / 255.0f, look.colour.g / 255.0f, look.colour.b / 255.0f, 1);
    // The label starts hidden and drops::names decides when it shows. The Drop goes on this entity
    // and not on the model, so a drop without a model can still be hovered and picked up.
    return commands
        .spawn(node, eui::Text{look.name}, font, eui::TextColor{text}, eui::BackgroundColor{back},
               er::Visibility::Hidden, place, d)
        .id();
}

// What a drop's model is and how it arrives: its item kind, the ground under it, whether it
// falls in and whether it lands as a medal.
struct Arrival {
    std::uint8_t group = 0;
    std::uint16_t index = 0;
    // The terrain's height under the tile's centre, not the rest height; the starts of a fall are
    // counted from it.
    float ground = 0;
    bool fresh = false;
    // Set only together with `fresh`, since it merely chooses between the two ways of falling in.
    bool medal = false;
};

// The model root with its copies; none when the model cannot be drawn.
std::optional<Entity> spawn_model(Commands& commands, assets::Loader& loader, const world::Map& map, const Seen& s,
                                  const Drop& d, const Look& look, Arrival arrival) {
    const auto [group, index, ground, fresh, medal] = arrival;
    // Every test that can fail comes before the first spawn, so giving up leaves no half-built
    // model behind.
    if (!look.model) return std::nullopt;
    const std::filesystem::path path(*look.model);
    if (!path.has_parent_path()) return std::nullopt;
    auto bmd = loader.bmd(path.native());
    if (!bmd) return std::nullopt;
    auto bones = rest_bones(loader, **bmd, d.item);
    if (!bones) return std::nullopt;
    // With an item the look can depend on the whole item, otherwise on the kind alone; make passes
    // 14 and 15 for drops without one.
    const item_display::GroundPose g = d.item ? items::ground_look(*d.item) : item_display::ground(group, index);
    Lying lying{d.pos, d.z, {g.rot_x, g.rot_y, g.rot_z}, g.scale.value_or(kind_scale(group, index)), g.pivot,
                group == 6};
    const glm::quat q = rest_rotation(lying.angles);
    // The light is read once, at the spot where the drop lies, and raised by 0.3 in each channel.
    const glm::vec3 light = map.light_at(d.pos.x, d.pos.y) + glm::vec3(0.3f);
    // Only the low six bits of `excellent` count for the shine; a drop without an item gets the
    // plain one.
    const assets::Shine shine =
        d.item ? assets::Shine::make(group, index, d.item->level, (d.item->excellent & 0x3F) != 0, d.item->ancient != 0)
               : assets::Shine{};
    const std::filesystem::path folder = vorn::data_dir() / path.parent_path();
    // The root is made first, still empty, because the copies need it as their parent; its pose,
    // Lying and place under the map follow at the end.
    const Entity root = commands.spawn(er::Transform{}, er::Visibility::Visible).id();
    for (const glm::vec2 off : coin_offsets(s.id, copies(s.money))) {
        // The offsets are meant for the flat ground, but a copy inherits the root's rotation and
        // scale. Turning back by q and dividing by the scale cancels both: at scale 0.8 an offset
        // of 20 is stored as 25 and drawn as 20.
        er::Transform t = er::Transform::from_translation(glm::inverse(q) * glm::vec3(off, 0.0f) / lying.scale);
        const Entity copy = commands.spawn(t, er::Visibility::Inherited, ChildOf{root}).id();
        loader.lit_item(commands, copy, **bmd, folder, *bones, shine, light, q);
    }
    er::Transform rest;
    rest.rotation = q;
    rest.scale = glm::vec3(lying.scale);
    std::optional<Fall> air;
    // A common fresh drop starts 180 above the ground, rises to 224 and, with a rest height of 30,
    // lands on the 12th step, about half a second later. A medal leaps from near the ground, as in
    // drops::hop.
    if (fresh) air = medal ? Fall{ground + 3, 50, 0} : Fall{ground + 180, 20, 0};
    // The first pose is already the start of the fall; otherwise the model would show at rest
    // before jumping up.
    rest.translation = pose_at(lying, air ? air->z : lying.rest, q);
    auto r = commands.entity(root);
    r.insert(rest).insert(lying).insert(ChildOf{map.root});
    if (air) r.insert(*air);
    return root;
}

void make(Commands& commands, const MakeIn& in, std::optional<assets::Loader>& loader, Drops& drops,
          MessageWriter<effects::MedalLands>& medals, std::vector<std::uint16_t>& fresh_ids, const Seen& s) {
    // Without a map there is no ground to lie on, and the report is dropped, not kept for later.
    if (!in.map) return;
    const world::Map& map = **in.map;
    std::optional<items::Item> item;
    if (s.bytes) item = items::decode(*s.bytes);
    if (item && !seasons::on(seasons::item(item->group, item->number))) {
        log::info("drops: {} hidden (later content)", s.id);
        return;
    }
    const Look look = look_of(item, s.money);
    // An id listed again replaces its old label and model, so none are left without an owner. This
    // comes before the limit, so a known id can be renewed even with the view full.
    if (auto it = drops.by_id.find(s.id); it != drops.by_id.end()) {
        despawn(commands, it->second);
        drops.by_id.erase(it);
    } else if (drops.by_id.size() >= MAX_DROPS) {
        // The exchange gives back the old value, so the warning is said for the first drop turned
        // away and then not until the view is cleared.
        if (!std::exchange(drops.full, true))
            log::warn("drops: {} drops lie in view already; {} ({}) and later ones are not shown", drops.by_id.size(), s.id,
                      text::debug(look.name));
        return;
    }
    // Money and unreadable items take kind 14, 15, which gives them a rest height of 30.
    const std::uint8_t group = item ? item->group : 14;
    const std::uint16_t index = item ? item->number : 15;
    Drop d;
    d.item = item;
    d.tile = s.tile;
    d.id = s.id;
    d.pos = {(s.tile.x + 0.5f) * 100.0f, (s.tile.y + 0.5f) * 100.0f};
    const float ground = map.terrain.height_at(d.pos.x, d.pos.y);
    d.z = ground + rest_above(group);
    const bool set = item && set_item(*item);
    const bool bold = set || (item && bold_kind(group, index));
    // The mark comes from the raw frame, so that event has to be handled before the drop's own
    // report. It is used up here: the same id listed later lies still instead of falling in again.
    const auto f = std::ranges::find(fresh_ids, s.id);
    const bool fresh = f != fresh_ids.end();
    if (fresh) fresh_ids.erase(f);
    // The line's test takes bytes, so the tile is clamped first; a cast alone would turn 300 into
    // 44, another tile.
    d.ours = fresh && in.server && (*in.server)->line &&
             (*in.server)->line->ours(std::uint8_t(std::clamp(s.tile.x, 0, 255)), std::uint8_t(std::clamp(s.tile.y, 0, 255)));
    const Entity label = spawn_label(commands, in, d, look, bold, set);
    const bool medal = fresh && item && item->group == 14 && item->number == 11 && (item->level == 5 || item->level == 6);
    std::optional<Entity> root;
    // Without a loader the drop still gets its label, just no model.
    if (loader) root = spawn_model(commands, *loader, map, s, d, look, {group, index, ground, fresh, medal});
    log::debug("drop {} at {}: {}{}{}", s.id, tile_text(s.tile), look.name, fresh ? ", falling in" : "",
              d.ours ? ", ours (the helper leaves it)" : "");
    if (medal) medals.write(effects::MedalLands{d.pos.x, d.pos.y, ground});
    // Recorded even when no model was made, since removal, the click and the limit all go by this
    // map.
    drops.by_id[s.id] = {label, root};
}

// The notices' light blue, as "Inventory is full." is said.
const chat::Colour NOTICE = chat::Colour::linear(210.0f / 255, 230.0f / 255, 1.0f, 1.0f);

// Reads byte 3 at once, so the caller must have checked that the frame has at least 4 bytes.
void pick_answer(const std::vector<std::uint8_t>& f, std::optional<ResMut<chat::ChatLog>>& chat) {
    switch (f[3]) {
        case 0xFD: log::info("drops: picked up onto a stack"); return;
        case 0xFE: {
            // The total is four bytes, highest first: 00 01 86 A0 is 100000. The casts come before
            // the shifts, so a high first byte does not run into the sign of an int.
            const std::string total = f.size() >= 8 ? fmt::format("Some({})", std::uint32_t(f[4]) << 24 | std::uint32_t(f[5]) << 16 |
                                                                                  std::uint32_t(f[6]) << 8 | f[7])
                                                     : "None";
            log::info("drops: zen now {} (C3 22 FE: a pick-up or a purchase)", total);
            return;
        }
        case 0xFF:
            log::info("drops: pick up refused");
            // The server gives no reason (taken by someone first, not yours, no room it sees).
            if (chat) (*chat)->push(std::string(i18n::tr("drops.that_item_cannot_be_picked_up")), NOTICE);
            return;
        default: log::info("drops: picked up into slot {}", f[3]); return;
    }
}

std::string id_list(const std::vector<std::uint16_t>& ids) {
    return fmt::format("[{}]", fmt::join(ids, ", "));
}

}  // namespace

// Raw frames and decoded events come through the same reader: the raw ones give the fresh marks,
// the decoded ones the drops. `fresh` is kept between runs, so a mark still counts when its drop
// is reported on a later frame.
void on_server(Commands commands, MessageReader<online::NetEvent> events, MakeIn in, std::optional<assets::Loader> loader,
               ResMut<Drops> drops, MessageWriter<effects::MedalLands> medals, std::optional<ResMut<chat::ChatLog>> chat,
               Local<std::vector<std::uint16_t>> fresh) {
    for (const online::NetEvent& ev : events.read()) {
        const net::Event& e = ev.event;
        if (const auto* raw = std::get_if<net::Event::Raw>(&e)) {
            const auto& f = raw->frame;
            // Of the 1C frames only this form empties the view; the size test covers the bytes
            // read after it.
            if (raw_is(f, net::C3, 0x1C) && f.size() >= 7 && f[3] == 0x0F && f[4] == 0x01) {
                log::info("drops: view cleared ({} forgotten)", drops.read().by_id.size());
                clear(commands, *drops);
            } else if (raw_is(f, net::C3, 0x22) && f.size() >= 4) {
                pick_answer(f, chat);
            } else if (raw_is(f, net::C2, 0x20) && f.size() >= 5 && f[4] != 0) {
                for (std::uint16_t id : fresh_items(f)) fresh->push_back(id);
            } else if (raw_is(f, net::C1, 0x2F)) {
                if (auto id = fresh_money(f)) fresh->push_back(*id);
            }
            // A server that never sends the drops it marks fresh must not grow the list.
            if (fresh->size() > 256) fresh->erase(fresh->begin(), fresh->end() - 256);
        } else if (std::holds_alternative<net::Event::Respawn>(e)) {
            log::info("drops: view cleared ({} forgotten)", drops.read().by_id.size());
            clear(commands, *drops);
        } else if (const auto* gone = std::get_if<net::Event::GroundGone>(&e)) {
            log::info("drops: gone {}", id_list(gone->ids));
            // Ids that are not kept are skipped, for example drops hidden as later content or
            // turned away at the limit.
            for (std::uint16_t id : gone->ids)
                if (auto it = drops->by_id.find(id); it != drops->by_id.end()) {
                    despawn(commands, it->second);
                    drops->by_id.erase(it);
                }
        } else if (const auto* a = std::get_if<net::Event::PickUp>(&e)) {
            // Logged only: a label is made by an OnGround event and by nothing else here.
            log::info("drops: drop of slot {} {}", a->byte, a->accepted ? "accepted" : "refused");
        } else if (const auto* g = std::get_if<net::Event::OnGround>(&e)) {
            make(commands, in, loader, *drops, medals, *fresh, Seen{g->id, {g->x, g->y}, g->item, g->money});
        }
    }
}

void hop(MessageReader<Hop> hops, Commands commands, Res<Drops> drops, std::optional<Res<world::Map>> map,
         std::optional<ResMut<chat::ChatLog>> chat, Query<const Drop, const eui::Text> labels,
         Query<Entity, With<Lying>, Without<Fall>> lying) {
    for (const Hop& h : hops.read()) {
        const auto it = drops->by_id.find(h.id);
        // The drop may have left the view between the request and this run; then there is neither
        // a hop nor a notice.
        if (it == drops->by_id.end()) continue;
        auto label = labels.try_get(it->second.first);
        if (!label) continue;
        const auto& [d, text] = *label;
        if (chat)
            (*chat)->push(std::string(i18n::tr("drops.inventory_is_full")), NOTICE);
        // A model already in the air is left to finish its fall, because the query takes only
        // those without Fall. The notice is given either way.
        if (it->second.second && lying.contains(*it->second.second) && map) {
            const float ground = (*map)->terrain.height_at(d.pos.x, d.pos.y);
            // Starts 3 above the ground at speed 50: it peaks at 237 above the ground after 9
            // steps and, with a rest height of 30, lands on the 18th, after 0.72 s.
            commands.entity(*it->second.second).insert(Fall{ground + 3, 50, 0});
        }
        log::info("drops: {} hops, inventory full", text.text);
    }
}

void fall(Commands commands, std::optional<Res<engine::time::Time<>>> time,
          Query<Entity, Mut<er::Transform>, const Lying, Mut<Fall>> falling) {
    // Without a clock no time passes, so drops in the air keep their height.
    const float dt = time ? (*time)->delta_secs() : 0.0f;
    for (auto [e, t, l, f] : falling) {
        Fall air = f.read();
        const bool landed = fall_step(air, l.rest, dt);
        *f = air;
        // The last step usually ends below the rest height, in the hop's case at -15 instead of
        // 30, so height and angles are set exactly here. Removing Fall also lets the drop hop
        // again.
        if (landed) {
            const glm::quat q = rest_rotation(l.angles);
            t->rotation = q;
            t->translation = pose_at(l, l.rest, q);
            commands.entity(e).remove<Fall>();
            continue;
        }
        // The tilt follows the speed, which changes by 6 per step, so the model turns 60 degrees a
        // step: -200 degrees at speed 20, 400 at speed -40.
        const float tilt = -10.0f * air.speed;
        // The tilt replaces the rest angle about its axis instead of adding to it; the other two
        // angles stay as at rest.
        const glm::vec3 a = l.shield ? glm::vec3(l.angles.x, tilt, l.angles.z) : glm::vec3(tilt, l.angles.y, l.angles.z);
        const glm::quat q = rest_rotation(a);
        t->rotation = q;
        // The tilted rotation goes in here too, so the lift turns with the model.
        t->translation = pose_at(l, air.z, q);
    }
}

void forget_map(Commands commands, MessageReader<world::MapSwitched> switched, ResMut<Drops> drops) {
    bool any = false;
    // Reads every waiting message, so none is left to clear the drops again on a later run;
    // several switches at once count as one.
    for (const auto& s : switched.read()) (void)s, any = true;
    // This runs before drops::on_server in the chain, so drops of the new map reported in the same
    // frame are added after the clearing and stay.
    if (any && !drops.read().by_id.empty()) clear(commands, *drops);
}

}  // namespace drops
