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

Entity name_tag(Commands& commands, Entity actor, bool player) {
    using namespace engine::ui;
    using engine::render::Color;
    Node root = Node::absolute();
    root.flex_direction = FlexDirection::Column;
    root.align_items = AlignItems::Center;
    auto r = commands.spawn(root, engine::render::Visibility::Hidden, hud::WorldText::over(actor, 0, {0, 0}, 0), NameTag{});
    const TextFont font{{}, 11, {}};
    r.with_child(Node{}, Text{}, font, GuildLine{0});
    r.with_child(Node{}, Text{}, font, GuildLine{1});
    Node row;
    row.flex_direction = FlexDirection::Row;
    const Color name = player ? Color::linear(200 / 255.0f, 220 / 255.0f, 1) : Color::linear(150 / 255.0f, 1, 240 / 255.0f);
    auto name_row = r.with_child(row, BackgroundColor{Color::linear(20 / 255.0f, 50 / 255.0f, 80 / 255.0f)}, NameRow{});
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

void Frame::spawn(const net::Event::InView& v) {
    if (!in_range(v.id)) {
        log::debug("actors: an actor entering view with id {} is out of range, dropped", v.id);
        return;
    }
    const std::uint16_t id = v.id & 0x7FFF;
    const bool monster = !v.name;
    if (monster && !v.kind) {
        log::debug("actors: a record of {} with neither name nor monster number, dropped", id);
        return;
    }
    const Tile tile{v.x, v.y}, target{v.more[0], v.more[1]};

    // 1. A monster sent again only moves.
    if (monster)
        if (auto old = find(id); old && old->a->kind == v.kind && !old->a->dead) {
            state.owners.erase(id);
            if (old->a->tile != tile) {
                old->a->tile = tile;
                old->a->path.clear();
                const glm::vec2 c = centre_of(tile);
                old->t->translation = {c.x, c.y, ground_at(c)};
            }
            log::info("actors: monster {} ({}) sent again at {},{}: kept, no fade", id, *v.kind, tile.x, tile.y);
            return;
        }

    // 2. and 3. Fade and owner.
    bool fade = false;
    if (auto it = std::find(state.fresh.begin(), state.fresh.end(), id); it != state.fresh.end()) {
        state.fresh.erase(it);
        fade = true;
    }
    if (auto it = state.left.find(id); it != state.left.end()) {
        if (now - it->second < 3.0f) fade = false;
        state.left.erase(it);
    }
    Actor a;
    a.id = id;
    if (auto it = state.owners.find(id); it != state.owners.end()) {
        a.owner = std::move(it->second);
        state.owners.erase(it);
    }

    // 4. The old entity of the id goes.
    if (auto old = actors.try_get(id)) {
        actors.by_id.erase(id);
        drop(*old);
    }

    const std::uint16_t map_no = map_number();
    const std::uint16_t kind = monster ? *v.kind : 0;
    if (monster) {
        a.kind = kind;
        log::info("actors: monster {} ({}) at {},{} target {},{} dir {}", id, kind, tile.x, tile.y, target.x, target.y,
                  v.dir);
        a.lift = monsters::tweak(kind);
        if (a.lift != 0) log::info("actors: monster {} ({}) stands {} up", id, kind, a.lift);
    } else {
        // 6. A player under a new id replaces its ghosts.
        std::vector<std::uint16_t> ghosts;
        for (auto& [other, e] : actors.by_id)
            if (auto g = find_entity(e); g && g->a->look && g->a->name == *v.name && other != id) ghosts.push_back(other);
        for (auto [other, e] : actors.forget(ghosts)) {
            drop(e);
            log::info("actors: player {} came into view as {}, old actor {} removed (a ghost)", *v.name, id, other);
        }
    }

    // 7. Placement.
    glm::vec2 at = centre_of(tile);
    float yaw = yaw_of(v.dir);
    float z_at = ground_at(at);
    a.place_mode = 2;
    if (kind == 236 && map_no == worlds::MAP_DODIDUZE) yaw = 90;
    else if (kind == 236 && map_no == worlds::MAP_DEVIAS) yaw = 0;
    if (kind == 367) {
        a.place_mode = 0;
        a.place_offset[0] = -20, a.place_offset[1] = -200;
        a.place_yaw = float(int(v.dir % 8) - 1) * 90.0f;
        at += glm::vec2(-20, -200);
        yaw = a.place_yaw;
        z_at = ground_at(at);
    } else if (kind == 368) {
        a.place_mode = 1;
        a.place_offset[0] = 100, a.place_offset[1] = -100;
        a.place_yaw = 0;
        at += glm::vec2(100, -100);
        yaw = 0;
        z_at = a.hover_height;
    }
    if (kind == 367 || kind == 368)
        log::info("actors: monster {} ({}) stands at angle {} offset ({}, {}) height {}", id, kind, a.place_yaw,
                  a.place_offset[0], a.place_offset[1], z_at);

    // 9. Seasonal monsters.
    if (monster)
        if (auto season = season_of(kind); season && !seasons::on(*season)) return;

    // 8. The root entity under the map.
    Transform t = Transform::from_translation({at.x, at.y, z_at});
    t.rotation = turn(yaw);
    auto root = commands.spawn(engine::render::Visibility::Inherited, assets::Shadow{});
    const Entity e = root.id();
    if (map) root.insert(ChildOf{map->root});

    std::optional<assets::Animated> anim;
    std::optional<float> top;
    std::string model;
    float scale = 1.0f;
    a.tile = tile;
    a.step = 1;
    if (monster) {
        // 10. Which model.
        std::uint16_t key = kind;
        if (among(kind, {163, 165, 167, 169, 171, 173}) && (std::uint16_t(id * 0x9E37u) & 0x8000)) key = kind + 1000;
        else if (kind == 721) key = 19;
        else if (kind == 722) key = 23;
        else if (kind == 723) key = 20;
        const auto look = monsters::look(key);
        std::optional<std::shared_ptr<const vorn::Bmd>> bmd;
        if (look && loader) bmd = loader->bmd(std::string(look->model));
        if (!look || (loader && !bmd)) {
            log::warn("no model for monster type {}", key);
            commands.entity(e).despawn();
            return;
        }
        model = std::string(look->model);
        scale = look->scale;
        a.name = std::string(look->name);
        // 11. Who gets a name tag.
        const bool trap = trap_like(kind, crown_open) || kind == 204;
        a.fighter = kind < 201 ? !(kind >= 152 && kind <= 158) && !trap
                               : kind > 259 && model.starts_with("Monster/") && !trap;
        // 12. Dressing.
        if (auto gear = monsters::npc_gear(kind)) {
            scale = kind == 34 && map_no == worlds::MAP_VADUR_UVUROR ? 1.0f : gear->scale;
            a.safe = map && safe_at(map->terrain.attr, tile);
            a.look = gear->worn;
            a.class_ = 1;
            a.player_shaped = true;
            if (loader) anim = actors::outfit(commands, *loader, e, a.class_, a.step, gear->worn, false);
            const player::Stance s = player::stance_on(map_no, a.class_, gear->worn, a.safe, false);
            set_actions(a, {s.idle, s.walk, s.run, s.attack, {231, 11.0f}});
            log::info("actors: monster {} dressed, stands in {} (safe {})", kind, model, a.safe);
        } else {
            set_actions(a, acts_of(kind, model));
            a.player_shaped = model == PLAYER_MODEL;
            // The winged flyers keep their flight height even when their wings cannot load.
            if ((kind == 700 || kind == 701) && map_no == worlds::MAP_VAZERI) a.lift = kind == 700 ? 180.0f : 260.0f;
            if (loader && bmd) {
                std::vector<assets::Part> parts = loader->monster_parts(key);
                if ((kind == 700 || kind == 701) && map_no == worlds::MAP_VAZERI) {
                    if (auto wings = loader->monster_wings(**bmd, 19, {0, 26, -24}, 12, 12, 22, 1.3f))
                        parts.push_back(std::move(*wings));
                    log::info("actors: monster {} ({}) wears wings 12,12 in Vazeri, flying {} up, its legs tucked", id,
                              kind, a.lift);
                }
                anim = loader->skinned_parts(commands, e, *bmd, std::move(parts));
                anim->action = std::size_t(a.idle.action);
                anim->frame = 0;
                top = model_top(*anim, 0.0f);
            }
        }
    } else {
        // 13. A player.
        a.name = *v.name;
        a.class_ = v.class_;
        a.step = std::clamp<std::uint8_t>(v.stage, 1, 3);
        a.attack_speed = std::uint16_t(v.value & 0xFFFF);
        a.magic_speed = std::uint16_t(v.value >> 16);
        a.look = v.worn;
        a.player_shaped = true;
        scale = player_scale(a.class_);
        if (v.look_as) {
            a.ringed = 1;
            a.ring_kind = *v.look_as;
            (*a.look)[player::WINGS].reset();
            (*a.look)[player::PET].reset();
        }
        a.safe = map && safe_at(map->terrain.attr, tile);
        const bool town = player::unarmed_on(map_no, a.safe);
        const player::Stance s = player::stance_on(map_no, a.class_, *a.look, a.safe, town);
        set_actions(a, {s.idle, s.walk, s.run, s.attack, {231, 11.25f}});
        a.stowed = stowed_rule(map_no, s.idle.action, a.safe);
        model = std::string(PLAYER_MODEL);
        if (loader) {
            bool skinned = false;
            if (a.ringed) {
                const auto ring = monsters::look(a.ring_kind);
                const auto body = ring ? loader->bmd(std::string(ring->model)) : std::nullopt;
                const auto skeleton = loader->bmd(std::string(PLAYER_MODEL));
                if (body && skeleton) {
                    Transform st = t;
                    st.scale = glm::vec3(ring->scale);
                    auto skin = commands.spawn(SkinOf{e, std::string(ring->model), 0, 0, a.ring_kind}, st,
                                               engine::render::Visibility::Inherited, assets::Shadow{});
                    if (map) skin.insert(ChildOf{map->root});
                    assets::Animated body_anim = loader->skinned_parts(commands, skin.id(), *body,
                                                                       loader->monster_parts(a.ring_kind));
                    skin.insert(std::move(body_anim));
                    anim = loader->skinned_parts(commands, e, *skeleton, {});
                    skinned = true;
                    log::info("actors: a ringed player drawn as monster {} ({}, {})", a.ring_kind, a.name, id);
                }
            }
            if (!skinned) {
                const net::WornSet look = worlds::is_event_map(map_no) ? uniform_look(a.class_, *a.look) : *a.look;
                anim = actors::outfit(commands, *loader, e, a.class_, a.step, look, a.stowed);
            }
        }
    }

    // 14. First action.
    if (anim) {
        anim->previous.reset();
        anim->action = std::size_t(a.idle.action);
        anim->speed = a.idle.speed;
        anim->frame = 0;
        anim->looping = true;
        if (kind == 704 && anim->model && anim->model->actions.size() > 7) {
            anim->action = 7;
            anim->speed = 25.0f;
            a.pose = 7;
            log::info("actors: the Yeti King {} sits on his throne", id);
        }
    }

    // 15. A fresh monster appears with a cry.
    bool fades_in = fade;
    if (monster && fade) {
        bool stop2 = false;
        if (among(kind, {21, 44, 53, 54, 703})) {
            fades_in = false;
            if (anim && anim->model && anim->model->actions.size() >= 2) {
                switch_to(*anim, 1, monsters::speeds(model)[1] * 25.0f, false);
                stop2 = true;
            }
        }
        if (among(kind, {85, 91, 97, 114, 120, 126, 139})) fades_in = false;
        log::info("actors: monster {} appears (fade {}, stop2 {})", id, fades_in, stop2);
        if (auto cry = cry_of(kind)) sfx.write(audio::SfxAt{std::string(*cry), {at.x, at.y, ground_at(at)}});
    }

    // 16. A monster already on its way.
    if (monster && !trap_like(kind, crown_open) && target != tile) {
        const std::vector<Tile> steps = tile_path(tile, target);
        a.path.assign(steps.begin(), steps.end());
    }

    // 18. Extras by number.
    auto fade_to = [&](float from, float to) {
        commands.entity(e).insert(assets::Fade{from, to, FADE_RATE});
        log::info("actors: {} fades from {} toward alpha {}", id, from, to);
    };
    if ((kind == 700 || kind == 701) && map_no == worlds::MAP_VAZERI) {
        Flying fly;
        fly.legs = {{3, -35.0f}, {10, -35.0f}, {4, 75.0f}, {11, 75.0f}};
        fly.wing_bone = 19;
        fly.wing_kind = 12;
        fly.wing_offset[0] = 0, fly.wing_offset[1] = 26, fly.wing_offset[2] = -24, fly.wing_offset[3] = 22;
        fly.wing_scale = 1.3f;
        fly.height = kind == 700 ? 180.0f : 260.0f;
        fly.pivot = 110;
        fly.previous[0] = at.x, fly.previous[1] = at.y;
        fly.phase = float(id);
        commands.entity(e).insert(std::move(fly));
    }
    std::optional<Ball> ball;
    if (kind == 760 || kind == 761) fade_to(fades_in ? 0.0f : 1.0f, 0.9f);
    else if (kind == 11) fade_to(fades_in ? 0.0f : 1.0f, 0.4f);
    else if (fades_in) fade_to(0.0f, 1.0f);
    if (kind == 200) {
        ball = Ball{};
        ball->spin_angle = (yaw + 90.0f) * std::numbers::pi_v<float> / 180.0f;
    }
    if ((kind == 376 || kind == 377) && loader)
        if (auto box = loader->bmd("NPC/box.bmd")) {
            // A child that cancels the actor's turn, so the stall keeps its own.
            const float stall_yaw = kind == 376 ? 0.0f : 90.0f;
            Transform st;
            st.rotation = glm::inverse(turn(yaw)) * turn(stall_yaw);
            const Entity stall = commands.spawn(st, engine::render::Visibility::Inherited, ChildOf{e}).id();
            const auto rest = (*box)->pose_bent(std::nullopt, 0, std::nullopt, {}, 0.0f);
            const glm::vec3 light = map ? map->light_at(at.x, at.y) : glm::vec3(1.0f);
            loader->lit_item(commands, stall, **box, vorn::data_dir() / "NPC", rest, assets::Shine{}, light,
                             turn(stall_yaw));
            log::info("actors: supply stall (NPC/box.bmd) beside monster {} ({}), yaw {}", id, kind, stall_yaw);
        }
    if (kind == 8) commands.entity(e).insert(assets::Tint{{0.3f, 1.0f, 0.5f}});
    if (kind == 34) {
        commands.entity(e).insert(assets::GroundLight{{1.0f, 0.1f, 0.1f}});
        log::info("actors: Cursed Wizard {} lit as a murderer", id);
    }

    // 19. Head and label.
    if (auto head = monsters::head_bone(a.look ? PLAYER_MODEL : std::string_view(model)))
        commands.entity(e).insert(HeadTurn{*head});
    const float label = top && *top > 0 ? *top * scale + 10.0f : DEFAULT_LABEL;
    commands.entity(e).insert(LabelHeight{label, false}).insert(WeaponHide{});

    // 17. The record goes in after the frame's events; 20. the name tag.
    t.scale = glm::vec3(scale);
    if (!a.fighter) name_tag(commands, e, !monster);
    staged.emplace(e.bits(), Staged{std::move(a), t, std::move(anim), ball});
    actors.by_id[id] = e;
}

}  // namespace actors
