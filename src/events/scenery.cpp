// The event maps' scenery: events::castle_air (flares in Zuzid Ezazod's air), events::carrier
// (the Archangel's weapon slung on its carrier's back) and events::gate_names (Dizizi gates
// named after their owners, rising when fresh and then resting on their last frame).
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/log/log.hpp"
#include "events/systems.hpp"
#include "items/kinds.hpp"
#include "net/ids.hpp"
#include "vorn/bmd.hpp"
#include "vorn/files.hpp"

namespace events {

using namespace engine::ecs;
using engine::render::Transform;
using engine::render::Visibility;

namespace {

constexpr std::string_view SKELETON = "Player/player.bmd";
constexpr std::size_t BACK_BONE = 47;
constexpr std::uint16_t HERO_ID = net::HERO_ID;

// [SECTION] The Archangel's weapons
// clang-format off
constexpr std::array<SlungWeapon, 3> SLUNG = {{
    {1, 5, 10, {1.2217305f, 0, 1.5707964f}, {-20, 5, 40}},   // 1
    {2, 0, 19, {1.2217305f, 0, 1.5707964f}, {-20, 5, 40}},   // 2
    {3, 4, 18, {0, 0.34906587f, 3.1415927f}, {-10, 8, 40}},  // 3
}};
// clang-format on
static_assert(SLUNG.size() == 3, "weapon kinds 1 to 3");

// The weapon model as a child of the carrier; false when anything it needs is missing.
bool sling(Commands& commands, assets::Loader& loader, Entity carrier, const SlungWeapon& w) {
    // Everything that can fail is looked up before the spawn, so a false return leaves no
    // half-built entity behind.
    const auto kind = items::item(w.group, w.index);
    if (!kind || kind->model.empty()) return false;
    const auto model = loader.bmd(kind->model);
    const auto skeleton = loader.bmd(SKELETON);
    if (!model || !*model || !skeleton || !*skeleton) return false;
    // The rotation applies first and the shift second, so the table's offset is measured along the
    // bone's axes and not along the turned weapon's.
    const glm::mat4 offset = glm::translate(glm::mat4(1.0f), w.offset) * glm::mat4_cast(vorn::angle_quat(w.rotation));
    assets::Part part;
    part.bone = BACK_BONE;
    part.offset = offset;
    part.folder = (vorn::data_dir() / kind->model).parent_path();
    part.shine = assets::Shine::make(w.group, w.index, 0, false, false);
    part.model = *model;
    effects::Held held;
    // Held gets the same matrix and bone as the drawn part; the two must agree for effects to sit
    // on the visible weapon.
    held.attach = offset;
    held.bone = BACK_BONE;
    held.rest = (*model)->pose_bent(std::nullopt, 0, std::nullopt, {}, 0.0f);
    held.group = w.group;
    held.index = w.index;
    // Slung is the mark by which events::carrier finds this entity again, to despawn it or to copy
    // the pose. GroundLight starts white and is recoloured there.
    const Entity e = commands
                         .spawn(Transform{}, Visibility::Inherited, Slung{}, std::move(held), assets::GroundLight{glm::vec3(1.0f)},
                                ChildOf{carrier})
                         .id();
    // The entity is animated on the player skeleton, with the weapon as its only part. That is why
    // the carrier's action and frame numbers can be copied to it as they are.
    commands.entity(e).insert(loader.skinned_parts(commands, e, *skeleton, {std::move(part)}));
    return true;
}

// A server-made text with its control bytes shown as '?', for a log line.
std::string printable(std::string_view s) {
    // The bytes are compared unsigned, so those from 0x80 up, as in UTF-8 text, stay as they are
    // instead of counting as negative and below 0x20.
    std::string out(s);
    for (char& c : out)
        if (std::uint8_t(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

}  // namespace

// The pointer leads into a constant table and stays valid for the whole run.
const SlungWeapon* slung_weapon(std::uint8_t kind) {
    for (const SlungWeapon& w : SLUNG)
        if (w.kind == kind) return &w;
    return nullptr;
}
std::span<const SlungWeapon> slung_weapons() { return SLUNG; }

// [SECTION] Zuzid Ezazod

void castle_air(std::optional<Res<effects::Clock>> clock, std::optional<Res<world::Map>> map,
                Query<const Transform, With<player::Player>> heroes, ecs::MessageWriter<effects::Flare> flares,
                ResMut<effects::Roll> roll) {
    const Transform* hero = heroes.try_single();
    if (!clock || !map || !hero || !worlds::is_zuzid_map((*map)->number)) return;
    const glm::vec3 h = hero->translation;
    // One trial per clock tick and not per frame keeps the flare rate independent of the frame
    // rate: a frame with 0 ticks makes none, one with 3 ticks up to three.
    for (std::uint32_t t = 0; t < (*clock)->ticks; ++t) {
        if (roll->draw() >= 0.25f) continue;
        const float x = roll->draw(), y = roll->draw(), z = roll->draw();
        // With draws from 0 to 1 the flare lies 300 below to 600 above the hero's x and y, and 250
        // to 300 over him. A draw of 0.5 gives +150.
        flares.write({{h.x + 900 * x - 300, h.y + 900 * y - 300, h.z + 50 * z + 250}});
    }
}

void carrier(Commands commands, assets::Loader loader, Res<Events> events, std::optional<Res<world::Map>> map,
             std::optional<Res<actors::Actors>> actors, Query<Entity, With<player::Player>> heroes,
             Query<const assets::Animated, const Transform, Without<Slung>> bodies,
             Query<Entity, const ChildOf, Mut<assets::Animated>, Mut<assets::GroundLight>, With<Slung>> slung,
             Local<std::optional<std::pair<Entity, std::uint8_t>>> kept) {
    // Stays empty without a reported carrier, off the Zuzid Ezazod maps, or while the carrier's id
    // has no entity; an empty value takes the weapon down below.
    std::optional<std::pair<Entity, std::uint8_t>> wanted;
    if (events->carrier && map && worlds::is_zuzid_map((*map)->number)) {
        const auto [id, kind] = *events->carrier;
        std::optional<Entity> who;
        // The hero is found through his own query, any other carrier through the actor table.
        if (id == HERO_ID) {
            if (auto hero = heroes.try_single()) who = *hero;
        } else if (actors) who = (*actors)->try_get(id);
        if (who) wanted = std::pair{*who, kind};
    }
    // Rebuilds when carrier or kind changes, and also when both match but the weapon entity is
    // gone.
    if (!(wanted == *kept && !slung.empty())) {
        for (auto [e, parent, anim, light] : slung) commands.entity(e).despawn();
        // Cleared before the early returns, so a carrier without a body yet or a model that fails
        // to load is tried again on the next run.
        kept->reset();
        if (!wanted || !bodies.contains(wanted->first)) return;
        const SlungWeapon* w = slung_weapon(wanted->second);
        if (!w || !sling(commands, loader, wanted->first, *w)) return;
        engine::log::info("events: the Archangel's weapon {} hangs on {}", w->kind, wanted->first);
        *kept = wanted;
        return;
    }
    // The weapon repeats its parent's animation state on each run, previous pose included, so that
    // it follows the back through blends too.
    for (auto [e, parent, anim, light] : slung) {
        const auto body = bodies.try_get(parent.parent);
        if (!body) continue;
        const auto& [from, t] = *body;
        anim->action = from.action;
        anim->frame = from.frame;
        anim->speed = from.speed;
        anim->looping = from.looping;
        anim->previous = from.previous;
        // Light is read at the carrier's position, because the weapon's own transform is only the
        // identity relative to its parent.
        if (map) light->colour = (*map)->light_at(t.translation.x, t.translation.y);
    }
}

// [SECTION] Dizizi gates

float gate_last_frame(const vorn::Bmd* model) {
    // An unlocked action of 20 keys rests on 18.99, a locked one on 17.99. The floor of one key
    // keeps an empty action at -0.01.
    if (!model || model->actions.empty()) return -0.01f;
    const auto& a = model->actions[0];
    const std::int64_t keys = std::max<std::int64_t>(std::int64_t(a.keys) - (a.lock ? 1 : 0), 1);
    return float(keys) - 1 - 0.01f;
}

void gate_names(Commands commands, ResMut<Events> events, std::optional<Res<engine::time::Time<>>> clock,
                Query<Entity, Mut<actors::Actor>, Mut<assets::Animated>, Has<GateUp>> gates) {
    // Without a clock the time is 0 and no note with a time of 0 or later expires.
    const float now = clock ? (*clock)->elapsed_secs() : 0.0f;
    for (auto [e, actor, anim, up] : gates) {
        if (!actor.read().kind || *actor.read().kind < 152 || *actor.read().kind > 158) continue;
        const float last = gate_last_frame(anim.read().model.get());
        // GateUp is missing only until a gate's first pass, so the name, the tint and the rise are
        // dealt with once per gate.
        if (!up) {
            auto& notes = events->gate_notes;
            const auto note = std::ranges::find(notes, actor.read().id, &GateNote::id);
            const bool found = note != notes.end();
            bool fresh = false;
            if (found) {
                fresh = note->fresh;
                engine::log::info("events: {}{}", printable(note->text), fresh ? " rises" : "");
                actor->name = note->text;
                // The text and the fresh flag are taken out before this, as erasing invalidates
                // the iterator.
                notes.erase(note);
                if (fresh) {
                    // The old action and frame must be saved before they are overwritten below;
                    // they are the pose the rise starts from.
                    anim->previous = assets::ActionFrame{anim.read().action, anim.read().frame};
                    anim->action = 0;
                    anim->frame = 0;
                    anim->speed = 3.75f;
                    anim->looping = false;
                }
            }
            // Set with or without a note, so an unnamed gate also goes straight to its resting
            // frame.
            commands.entity(e).insert(GateUp{});
            if (*actor.read().kind == 158) commands.entity(e).insert(assets::Tint{{1.0f, 0.1f, 0.1f}});
            // A gate that has just begun to rise is left alone for this run.
            if (found && anim.read().action == 0 && !anim.read().looping) continue;
        }
        const assets::Animated& a = anim.read();
        // A resting gate also meets the frame >= last test below; this check spares it being
        // written again on each run.
        const bool held = a.action == 0 && !a.looping && a.frame == last && a.speed == 0 && !a.previous;
        // With last at 18.99, a rising gate at frame 12 plays on, and one at 19.2 is set back to
        // 18.99 and stopped. Any other action or a loop is cut off at once.
        if (!held && (a.action != 0 || a.looping || a.frame >= last)) {
            anim->action = 0;
            anim->frame = last;
            anim->speed = 0;
            anim->looping = false;
            anim->previous.reset();
        }
    }
    // Drops notes whose gate never came: one noted at 10 s goes at 15 s.
    std::erase_if(events->gate_notes, [&](const GateNote& n) { return now - n.noted >= NOTE_SECS; });
}

}  // namespace events
