// Actors entering view: a repeated monster record only moves its actor; otherwise the old
// entity of the id (and a player's ghosts under older ids) goes, and a new one is placed on
// its tile, given its model (a monster's look, a player-shaped NPC's gear, a player's outfit
// or ring skin), its action set, maybe a first walk, a fade-in with a cry, and its name tag.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "actors/frame.hpp"
#include "vocab/actors/head_turn.hpp"
#include "actors/rules.hpp"
#include "actors/systems.hpp"
#include "actors/tags.hpp"
#include "assets/shadow.hpp"
#include "engine/log/log.hpp"
#include "engine/render/components.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "gold_look/gold_look.hpp"
#include "vocab/hud/world_text.hpp"
#include "monsters/gear.hpp"
#include "monsters/look.hpp"
#include "monsters/rules.hpp"
#include "monsters/speeds.hpp"
#include "monsters/worn_gear.hpp"
#include "actors/outfit.hpp"
#include "vocab/player/stance.hpp"
#include "items/seasons/seasons.hpp"
#include "vorn/bmd.hpp"
#include "vorn/files.hpp"
#include "vocab/world/map.hpp"
#include "worlds/worlds.hpp"

namespace actors {

using namespace engine::ecs;
using engine::render::Transform;
namespace log = engine::log;

namespace {

constexpr float FADE_RATE = 1.25f;
constexpr float DEFAULT_LABEL = 220.0f;

// Monsters shown only while their season's content is on.
struct SeasonRow {
    std::uint16_t lo, hi;
    std::uint8_t season;
};
constexpr std::array<SeasonRow, 5> SEASONAL = {{{256, 256, 2}, {406, 412, 6}, {434, 440, 7}, {426, 427, 8}, {428, 433, 9}}};

std::optional<std::uint8_t> season_of(std::uint16_t kind) {
    for (const SeasonRow& r : SEASONAL)
        if (kind >= r.lo && kind <= r.hi) return r.season;
    return std::nullopt;
}

bool among(std::uint16_t k, std::initializer_list<std::uint16_t> set) {
    return std::find(set.begin(), set.end(), k) != set.end();
}

float player_scale(std::uint32_t class_) {
    switch (class_) {
    case 3: return 0.88f;
    case 4: return 0.95f;
    case 5: return 0.92f;
    default: return 0.9f;
    }
}

std::optional<std::string_view> cry_of(std::uint16_t k) {
    if (k == 53 || k == 54) return std::nullopt;
    if (k == 21) return "Sound/mAssassin1.wav";
    if (among(k, {85, 91, 97, 114, 120, 126, 139})) return "Sound/mOrcCapAttack1.wav";
    return "Sound/mBullAttack1.wav";
}

// The tag floats at the actor's label height, where his speech balloons stand too.
Entity name_tag(Commands& commands, Entity actor, bool player, float height) {
    using namespace engine::ui;
    using engine::render::Color;
    Node root = Node::absolute();
    root.flex_direction = FlexDirection::Column;
    root.align_items = AlignItems::Center;
    auto r = commands.spawn(root, engine::render::Visibility::Hidden, hud::WorldText::over(actor, height, {0, 0}, 0), NameTag{});
    const TextFont font{{}, 11, {}};
    // The guild's two lines, shown once the guild of a player is known.
    Node line;
    line.display = Display::None;
    for (std::uint8_t i : {0, 1})
        r.with_child(line, Text{}, font, TextColor{engine::render::WHITE}, BackgroundColor{PLATE_BACK}, GuildLine{i});
    Node row;
    row.flex_direction = FlexDirection::Row;
    const Color name = player ? PLAYER_NAME : NPC_NAME;
    auto name_row = r.with_child(row, BackgroundColor{PLATE_BACK}, NameRow{});
    Node badge;
    badge.display = Display::None;  // the crown shows for Gold Members only
    name_row.with_child(badge, ImageNode{}, Badge{}, gold_look::CrownIcon{});
    name_row.with_child(Node{}, Text{}, font, TextColor{name}, TagName{});
    return r.id();
}

}  // namespace

std::optional<float> model_top(const assets::Animated& anim, float floor) {
    const std::vector<glm::mat4> bones = anim.pose();
    bool any = false;
    float top = floor;
    for (const assets::PartMeshes& pm : anim.parts) {
        if (pm.part.bone || !pm.part.model) continue;
        for (const vorn::BmdMesh& mesh : pm.part.model->meshes) {
            if (mesh.hidden) continue;
            for (const glm::vec3& p : vorn::skin(mesh, bones).positions) top = std::max(top, p.z), any = true;
        }
    }
    if (!any) return std::nullopt;
    return top;
}

// [SECTION] The steps of a spawn

namespace {

// Who spawns and where, as the steps read it.
struct Arrival {
    std::uint16_t id = 0;
    std::uint16_t kind = 0;  // 0 for players
    std::uint16_t map_no = 0;
    bool monster = false;
    Tile tile, target;
};

// Where the root stands and which way it faces.
struct Placement {
    glm::vec2 at;
    float yaw = 0;
    float z = 0;
};

// The drawn body: its model path, scale, animation and the height of its top.
struct Body {
    std::optional<assets::Animated> anim;
    std::optional<float> top;
    std::string model;
    float scale = 1.0f;
};

// Who arrives; none for an id out of range or a record that names nobody.
std::optional<Arrival> arrival_of(const net::Event::InView& v, std::uint16_t map_no) {
    if (!in_range(v.id)) {
        log::debug("actors: an actor entering view with id {} is out of range, dropped", v.id);
        return std::nullopt;
    }
    Arrival in{std::uint16_t(v.id & 0x7FFF), 0, map_no, !v.name, {v.x, v.y}, {v.more[0], v.more[1]}};
    if (in.monster && !v.kind) {
        log::debug("actors: a record of {} with neither name nor monster number, dropped", in.id);
        return std::nullopt;
    }
    if (in.monster) in.kind = *v.kind;
    return in;
}

// A monster sent again while alive keeps its entity and only moves; true when it did.
bool moved_again(Frame& f, const Arrival& in) {
    auto old = f.find(in.id);
    if (!old || old->a->kind != in.kind || old->a->dead) return false;
    f.state.owners.erase(in.id);
    if (old->a->tile != in.tile) {
        old->a->tile = in.tile;
        old->a->path.clear();
        const glm::vec2 c = centre_of(in.tile);
        old->t->translation = {c.x, c.y, f.ground_at(c)};
    }
    log::info("actors: monster {} ({}) sent again at {},{}: kept, no fade", in.id, in.kind, in.tile.x, in.tile.y);
    return true;
}

// Flagged fresh, it fades in; a summon back within 3 s of leaving does not.
bool takes_fade(Intake& state, std::uint16_t id, float now) {
    bool fade = false;
    if (auto it = std::find(state.fresh.begin(), state.fresh.end(), id); it != state.fresh.end()) {
        state.fresh.erase(it);
        fade = true;
    }
    if (auto it = state.left.find(id); it != state.left.end()) {
        if (now - it->second < 3.0f) fade = false;
        state.left.erase(it);
    }
    return fade;
}

void take_owner(Intake& state, Actor& a) {
    if (auto it = state.owners.find(a.id); it != state.owners.end()) {
        a.owner = std::move(it->second);
        state.owners.erase(it);
    }
}

void note_monster(Actor& a, const Arrival& in, std::uint8_t dir) {
    a.kind = in.kind;
    log::debug("actors: monster {} ({}) at {},{} target {},{} dir {}", in.id, in.kind, in.tile.x, in.tile.y,
              in.target.x, in.target.y, dir);
    a.lift = monsters::tweak(in.kind);
    if (a.lift != 0) log::info("actors: monster {} ({}) stands {} up", in.id, in.kind, a.lift);
}

// A player under a new id: the actors of the same name under other ids are its ghosts.
void drop_ghosts(Frame& f, std::uint16_t id, const std::string& name) {
    std::vector<std::uint16_t> ghosts;
    for (auto& [other, e] : f.actors.by_id)
        if (auto g = f.find_entity(e); g && g->a->look && g->a->name == name && other != id) ghosts.push_back(other);
    for (auto [other, e] : f.actors.forget(ghosts)) {
        f.drop(e);
        log::info("actors: player {} came into view as {}, old actor {} removed (a ghost)", name, id, other);
    }
}

// The new record, with the owner that waited for its id; the old entity of the id goes, and
// a player's ghosts under other ids.
Actor make_room(Frame& f, const Arrival& in, const net::Event::InView& v) {
    Actor a;
    a.id = in.id;
    take_owner(f.state, a);
    if (auto old = f.actors.try_get(in.id)) {
        f.actors.by_id.erase(in.id);
        f.drop(*old);
    }
    if (in.monster) note_monster(a, in, v.dir);
    else drop_ghosts(f, in.id, *v.name);
    return a;
}

// The tile's centre facing the server's direction, but for the few monsters that stand
// their own way: the castle gate's fixed yaw, 367 on the ground and 368 hovering, off-tile.
Placement place(const Frame& f, Actor& a, const Arrival& in, std::uint8_t dir) {
    Placement p{centre_of(in.tile), yaw_of(dir), 0};
    p.z = f.ground_at(p.at);
    a.place_mode = 2;
    if (in.kind == 236 && in.map_no == worlds::MAP_DODIDUZE) p.yaw = 90;
    else if (in.kind == 236 && in.map_no == worlds::MAP_DEVIAS) p.yaw = 0;
    if (in.kind == 367) {
        a.place_mode = 0;
        a.place_offset[0] = -20, a.place_offset[1] = -200;
        a.place_yaw = float(int(dir % 8) - 1) * 90.0f;
        p.at += glm::vec2(-20, -200);
        p.yaw = a.place_yaw;
        p.z = f.ground_at(p.at);
    } else if (in.kind == 368) {
        a.place_mode = 1;
        a.place_offset[0] = 100, a.place_offset[1] = -100;
        a.place_yaw = 0;
        p.at += glm::vec2(100, -100);
        p.yaw = 0;
        p.z = a.hover_height;
    }
    if (in.kind == 367 || in.kind == 368)
        log::debug("actors: monster {} ({}) stands at angle {} offset ({}, {}) height {}", in.id, in.kind, a.place_yaw,
                  a.place_offset[0], a.place_offset[1], p.z);
    return p;
}

// The look row a monster is drawn by: some numbers borrow another's, and half of the
// paired monsters (by id) draw as their twin.
std::uint16_t model_key(std::uint16_t kind, std::uint16_t id) {
    if (among(kind, {163, 165, 167, 169, 171, 173}) && (std::uint16_t(id * 0x9E37u) & 0x8000)) return kind + 1000;
    if (kind == 721) return 19;
    if (kind == 722) return 23;
    if (kind == 723) return 20;
    return kind;
}

// The winged flyers 700 and 701 fly over Vazeri.
bool flies(std::uint16_t kind, std::uint16_t map_no) { return (kind == 700 || kind == 701) && map_no == worlds::MAP_VAZERI; }

// A player-shaped NPC: worn gear and a player's stance.
void dress_npc(Frame& f, Actor& a, Body& b, Entity e, const monsters::NpcGear& gear, const Arrival& in) {
    b.scale = in.kind == 34 && in.map_no == worlds::MAP_VADUR_UVUROR ? 1.0f : gear.scale;
    a.safe = f.map && safe_at(f.map->terrain.attr, in.tile);
    a.look = gear.worn;
    a.class_ = 1;
    a.player_shaped = true;
    if (f.loader) b.anim = actors::outfit(f.commands, *f.loader, e, a.class_, a.step, gear.worn, false);
    const player::Stance s = player::stance_on(in.map_no, a.class_, gear.worn, a.safe, false);
    set_actions(a, {s.idle, s.walk, s.run, s.attack, {231, 11.0f}});
    log::info("actors: monster {} dressed, stands in {} (safe {})", in.kind, b.model, a.safe);
}

// A monster's own model and parts, the flyers' wings among them.
void monster_model(Frame& f, Actor& a, Body& b, Entity e, std::uint16_t key,
                   const std::optional<std::shared_ptr<const vorn::Bmd>>& bmd, const Arrival& in) {
    set_actions(a, acts_of(in.kind, b.model));
    a.player_shaped = b.model == PLAYER_MODEL;
    // The winged flyers keep their flight height even when their wings cannot load.
    if (flies(in.kind, in.map_no)) a.lift = in.kind == 700 ? 180.0f : 260.0f;
    if (!f.loader || !bmd) return;
    std::vector<assets::Part> parts = f.loader->monster_parts(key);
    if (flies(in.kind, in.map_no)) {
        if (auto wings = f.loader->monster_wings(**bmd, 19, {0, 26, -24}, 12, 12, 22, 1.3f))
            parts.push_back(std::move(*wings));
        log::info("actors: monster {} ({}) wears wings 12,12 in Vazeri, flying {} up, its legs tucked", in.id, in.kind,
                  a.lift);
    }
    b.anim = f.loader->skinned_parts(f.commands, e, *bmd, std::move(parts));
    b.anim->action = std::size_t(a.idle.action);
    b.anim->frame = 0;
    b.top = model_top(*b.anim, 0.0f);
}

// A monster's body; none when its model is missing.
std::optional<Body> monster_body(Frame& f, Actor& a, Entity e, const Arrival& in) {
    const std::uint16_t key = model_key(in.kind, in.id);
    const auto look = monsters::look(key);
    std::optional<std::shared_ptr<const vorn::Bmd>> bmd;
    if (look && f.loader) bmd = f.loader->bmd(look->model);
    if (!look || (f.loader && !bmd)) {
        if (f.state.no_model.insert(key).second) log::warn("actors: no model for monster type {}; not shown", key);
        return std::nullopt;
    }
    Body b;
    b.model = std::string(look->model);
    b.scale = look->scale;
    a.name = std::string(look->name);
    a.fighter = fights(in.kind, b.model, f.crown_open);
    if (auto gear = monsters::npc_gear(in.kind)) dress_npc(f, a, b, e, *gear, in);
    else monster_model(f, a, b, e, key, bmd, in);
    return b;
}

// A ringed player: the ring's monster body on an entity of its own that follows the
// player's bare skeleton; none when either model is missing.
std::optional<assets::Animated> ring_skin(Frame& f, const Actor& a, Entity e, const Transform& t) {
    const auto ring = monsters::look(a.ring_kind);
    const auto body = ring ? f.loader->bmd(ring->model) : std::nullopt;
    const auto skeleton = f.loader->bmd(PLAYER_MODEL);
    if (!body || !skeleton) return std::nullopt;
    Transform st = t;
    st.scale = glm::vec3(ring->scale);
    auto skin = f.commands.spawn(SkinOf{e, std::string(ring->model), 0, 0, a.ring_kind}, st,
                                 engine::render::Visibility::Inherited, assets::Shadow{});
    if (f.map) skin.insert(ChildOf{f.map->root});
    assets::Animated body_anim =
        f.loader->skinned_parts(f.commands, skin.id(), *body, f.loader->monster_parts(a.ring_kind));
    skin.insert(std::move(body_anim));
    log::info("actors: a ringed player drawn as monster {} ({}, {})", a.ring_kind, a.name, a.id);
    return f.loader->skinned_parts(f.commands, e, *skeleton, {});
}

// A player's record, stance and outfit (or ring skin).
Body player_body(Frame& f, Actor& a, Entity e, const Transform& t, const net::Event::InView& v, const Arrival& in) {
    Body b;
    a.name = *v.name;
    a.class_ = v.class_;
    a.step = std::clamp<std::uint8_t>(v.stage, 1, 3);
    a.attack_speed = std::uint16_t(v.value & 0xFFFF);
    a.magic_speed = std::uint16_t(v.value >> 16);
    a.look = v.worn;
    a.player_shaped = true;
    b.scale = player_scale(a.class_);
    if (v.look_as) {
        a.ringed = 1;
        a.ring_kind = *v.look_as;
        (*a.look)[player::WINGS].reset();
        (*a.look)[player::PET].reset();
    }
    a.safe = f.map && safe_at(f.map->terrain.attr, in.tile);
    const bool town = player::unarmed_on(in.map_no, a.safe);
    const player::Stance s = player::stance_on(in.map_no, a.class_, *a.look, a.safe, town);
    set_actions(a, {s.idle, s.walk, s.run, s.attack, {231, 11.25f}});
    a.stowed = stowed_rule(in.map_no, s.idle.action, a.safe);
    b.model = std::string(PLAYER_MODEL);
    if (!f.loader) return b;
    if (a.ringed) b.anim = ring_skin(f, a, e, t);
    if (!b.anim) {
        const net::WornSet look = worlds::is_event_map(in.map_no) ? uniform_look(a.class_, *a.look) : *a.look;
        b.anim = actors::outfit(f.commands, *f.loader, e, a.class_, a.step, look, a.stowed);
    }
    return b;
}

// Starts the idle action; the Yeti King sits on his throne instead.
void first_action(assets::Animated& anim, Actor& a, const Arrival& in) {
    anim.previous.reset();
    anim.action = std::size_t(a.idle.action);
    anim.speed = a.idle.speed;
    anim.frame = 0;
    anim.looping = true;
    if (in.kind == 704 && anim.model && anim.model->actions.size() > 7) {
        anim.action = 7;
        anim.speed = 25.0f;
        a.pose = 7;
        log::info("actors: the Yeti King {} sits on his throne", in.id);
    }
}

// A fresh monster appears with its cry; a few rise at once instead of fading in. Whether it
// still fades in.
bool appear(Frame& f, assets::Animated* anim, const Arrival& in, const Body& b, glm::vec2 at) {
    bool fades_in = true, stop2 = false;
    if (among(in.kind, {21, 44, 53, 54, 703})) {
        fades_in = false;
        if (anim && anim->model && anim->model->actions.size() >= 2) {
            switch_to(*anim, 1, monsters::speeds(b.model)[1] * 25.0f, false);
            stop2 = true;
        }
    }
    if (among(in.kind, {85, 91, 97, 114, 120, 126, 139})) fades_in = false;
    log::info("actors: monster {} appears (fade {}, stop2 {})", in.id, fades_in, stop2);
    if (auto cry = cry_of(in.kind)) f.sfx.write(audio::SfxAt{*cry, {at.x, at.y, f.ground_at(at)}});
    return fades_in;
}

// The flyers' tucked legs and wings.
Flying flying(const Arrival& in, glm::vec2 at) {
    Flying fly;
    fly.legs = {{3, -35.0f}, {10, -35.0f}, {4, 75.0f}, {11, 75.0f}};
    fly.wing_bone = 19;
    fly.wing_kind = 12;
    fly.wing_offset[0] = 0, fly.wing_offset[1] = 26, fly.wing_offset[2] = -24, fly.wing_offset[3] = 22;
    fly.wing_scale = 1.3f;
    fly.height = in.kind == 700 ? 180.0f : 260.0f;
    fly.pivot = 110;
    fly.previous[0] = at.x, fly.previous[1] = at.y;
    fly.phase = float(in.id);
    return fly;
}

// The supply stall beside monsters 376 and 377, turned its own way.
void spawn_stall(Frame& f, Entity e, const Arrival& in, const Placement& p) {
    auto box = f.loader->bmd("NPC/box.bmd");
    if (!box) return;
    // A child that cancels the actor's turn, so the stall keeps its own.
    const float stall_yaw = in.kind == 376 ? 0.0f : 90.0f;
    Transform st;
    st.rotation = glm::inverse(turn(p.yaw)) * turn(stall_yaw);
    const Entity stall = f.commands.spawn(st, engine::render::Visibility::Inherited, ChildOf{e}).id();
    const auto rest = (*box)->pose_bent(std::nullopt, 0, std::nullopt, {}, 0.0f);
    const glm::vec3 light = f.map ? f.map->light_at(p.at.x, p.at.y) : glm::vec3(1.0f);
    f.loader->lit_item(f.commands, stall, **box, vorn::data_dir() / "NPC", rest, assets::Shine{}, light,
                       turn(stall_yaw));
    log::info("actors: supply stall (NPC/box.bmd) beside monster {} ({}), yaw {}", in.id, in.kind, stall_yaw);
}

// What some monster numbers carry beyond their model: flight, a partial fade, the ball,
// the stall, a tint or a murderer's ground light.
std::optional<Ball> add_extras(Frame& f, Entity e, const Arrival& in, const Placement& p, bool fades_in) {
    auto fade_to = [&](float from, float to) {
        f.commands.entity(e).insert(assets::Fade{from, to, FADE_RATE});
        log::debug("actors: {} fades from {} toward alpha {}", in.id, from, to);
    };
    if (flies(in.kind, in.map_no)) f.commands.entity(e).insert(flying(in, p.at));
    std::optional<Ball> ball;
    if (in.kind == 760 || in.kind == 761) fade_to(fades_in ? 0.0f : 1.0f, 0.9f);
    else if (in.kind == 11) fade_to(fades_in ? 0.0f : 1.0f, 0.4f);
    else if (fades_in) fade_to(0.0f, 1.0f);
    if (in.kind == 200) {
        ball = Ball{};
        ball->spin_angle = (p.yaw + 90.0f) * std::numbers::pi_v<float> / 180.0f;
    }
    if ((in.kind == 376 || in.kind == 377) && f.loader) spawn_stall(f, e, in, p);
    if (in.kind == 8) f.commands.entity(e).insert(assets::Tint{{0.3f, 1.0f, 0.5f}});
    if (in.kind == 34) {
        f.commands.entity(e).insert(assets::GroundLight{{1.0f, 0.1f, 0.1f}});
        log::info("actors: Cursed Wizard {} lit as a murderer", in.id);
    }
    return ball;
}

// The head that turns toward the camera and the height of the name label, which it returns.
float head_and_label(Commands& commands, Entity e, const Actor& a, const Body& b) {
    if (auto head = monsters::head_bone(a.look ? PLAYER_MODEL : std::string_view(b.model)))
        commands.entity(e).insert(HeadTurn{*head});
    const float label = b.top && *b.top > 0 ? *b.top * b.scale + 10.0f : DEFAULT_LABEL;
    commands.entity(e).insert(LabelHeight{label, false}).insert(WeaponHide{});
    return label;
}

}  // namespace

// [SECTION] Spawn

bool fights(std::uint16_t kind, std::string_view model, bool crown_open) {
    const bool trap = trap_like(kind, crown_open) || kind == 204;
    return kind < 201 ? !(kind >= 152 && kind <= 158) && !trap : kind > 259 && model.starts_with("Monster/") && !trap;
}

// A newcomer when the view already holds MAX_IN_VIEW actors is not taken, nor its fresh mark
// kept for a later arrival; one warning per flood.
bool view_full(Actors& actors, Intake& state, std::uint16_t id) {
    if (actors.by_id.size() < MAX_IN_VIEW) {
        actors.full_warned = false;
        return false;
    }
    if (actors.by_id.contains(id)) return false;
    if (!actors.full_warned) log::warn("actors: {} actors in view already; newcomers are not shown", MAX_IN_VIEW);
    actors.full_warned = true;
    std::erase(state.fresh, id);
    return true;
}

void Frame::spawn(const net::Event::InView& v) {
    const std::optional<Arrival> arrived = arrival_of(v, map_number());
    if (!arrived || (arrived->monster && moved_again(*this, *arrived))) return;
    const Arrival& in = *arrived;
    if (view_full(actors, state, in.id)) return;
    const bool fade = takes_fade(state, in.id, now);
    Actor a = make_room(*this, in, v);
    const Placement p = place(*this, a, in, v.dir);
    // Seasonal monsters show only while their season is on.
    if (in.monster)
        if (auto season = season_of(in.kind); season && !seasons::on(*season)) return;

    Transform t = Transform::from_translation({p.at.x, p.at.y, p.z});
    t.rotation = turn(p.yaw);
    auto root = commands.spawn(engine::render::Visibility::Inherited, assets::Shadow{});
    const Entity e = root.id();
    if (map) root.insert(ChildOf{map->root});
    a.tile = in.tile;
    a.step = 1;
    std::optional<Body> body = in.monster ? monster_body(*this, a, e, in) : player_body(*this, a, e, t, v, in);
    if (!body) {
        commands.entity(e).despawn();
        return;
    }
    assets::Animated* anim = body->anim ? &*body->anim : nullptr;
    if (anim) first_action(*anim, a, in);
    // The cry comes from the tile's centre, also for the monsters that stand off it.
    const bool fades_in = in.monster && fade ? appear(*this, anim, in, *body, centre_of(in.tile)) : fade;
    // A monster already on its way.
    if (in.monster && !trap_like(in.kind, crown_open) && in.target != in.tile) {
        const std::vector<Tile> steps = tile_path(in.tile, in.target);
        a.path.assign(steps.begin(), steps.end());
    }
    const std::optional<Ball> ball = add_extras(*this, e, in, p, fades_in);
    const float label = head_and_label(commands, e, a, *body);

    // The record goes in after the frame's events.
    t.scale = glm::vec3(body->scale);
    // A fighter has no tag: the target bar names him while the pointer is on him.
    if (!a.fighter) name_tag(commands, e, !in.monster, label);
    staged.emplace(e.bits(), Staged{std::move(a), t, std::move(body->anim), ball});
    actors.by_id[in.id] = e;
}

}  // namespace actors
