// effects::gm_marks: characters carrying the game-master buff show an animated mark model over
// the head, a child of the character kept on its head bone and hidden while it is faded out.
// effects::cloth_lights: every light of a glowing cloth becomes a one-tick flare.
#include "effects/looks/marks.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "vorn/files.hpp"

namespace effects {

using namespace engine::ecs;
using engine::render::Transform;
using engine::render::Visibility;
namespace log = engine::log;

namespace {

// The mark of the character `owner`: loaded once per file by the loader, spawned under it.
void spawn_mark(Commands& commands, assets::Loader& loader, Entity owner, const std::string& who) {
    const auto bmd = loader.bmd(GM_MARK_MODEL);
    // Without the model no mark exists, so gm_marks tries again on its next run while the buff
    // lasts.
    if (!bmd) return;
    const Entity m = commands
                         .spawn(Transform::from_translation(GM_MARK_REST), Visibility::Inherited,
                                assets::GroundLight{glm::vec3(1.0f)}, GmMark{owner}, ChildOf{owner})
                         .id();
    assets::Part part;
    part.folder = vorn::data_dir() / "Skill";
    part.model = *bmd;
    assets::Animated a = loader.skinned_parts(commands, m, *bmd, {std::move(part)});
    a.change_action(0, 12.5f, true);
    a.frame = 0;
    commands.entity(m).insert(std::move(a));
    log::debug("effects: gm mark on {} ({})", owner, who);
}

}  // namespace

std::optional<std::uint16_t> gm_id(const player::Player* hero, const actors::Actor* actor) {
    if (hero) return std::uint16_t(512);
    if (actor && actor->look) return actor->id;
    return std::nullopt;
}

// The first loop updates or removes existing marks and records their owners; the second spawns
// marks for buffed characters not recorded. The order matters: without the filled set each run
// would add another mark.
void gm_marks(Commands commands, assets::Loader loader, Res<Buffs> buffs, GmOwners owners, GmMarks marks,
              Local<GmLocals> locals) {
    GmLocals& l = *locals;
    l.seen.clear();
    for (auto [m, mark, transform, visibility] : marks) {
        // An owner that is gone or no longer fits the query gives no id, so its mark is removed
        // just as when the buff ends.
        const auto owner = owners.try_get(mark.owner);
        const auto id = owner ? gm_id(std::get<2>(*owner), std::get<3>(*owner)) : std::nullopt;
        if (!id || !buffs->has(*id, GM_BUFF)) {
            commands.queue([m](World& w) {
                // The removal runs later, when the mark may already be gone, so it checks again.
                if (w.alive(m)) w.despawn(m);
            });
            log::info("effects: gm mark off {}", mark.owner);
            continue;
        }
        const auto& [e, animated, hero, actor, fade] = *owner;
        l.seen.insert(e);
        animated.pose_into(l.pose);
        // Bone 20 needs a pose of at least 21 bones. The w of 1 makes the bone's translation count
        // as well as its rotation.
        const glm::vec3 at = l.pose.size() > GM_MARK_BONE ? glm::vec3(l.pose[GM_MARK_BONE] * glm::vec4(GM_MARK_OFFSET, 1))
                                                         : GM_MARK_REST;
        // Written only when the point has moved, so a resting owner's mark is left untouched.
        if (transform.read().translation != at) transform->translation = at;
        (void)visibility.set_if_neq(fade && fade->alpha < 0.01f ? Visibility::Hidden : Visibility::Inherited);
    }
    for (auto [e, animated, hero, actor, fade] : owners) {
        if (l.seen.contains(e)) continue;
        const auto id = gm_id(hero, actor);
        if (!id || !buffs->has(*id, GM_BUFF)) continue;
        // A new mark starts at the rest point and visible; the first loop of a later run moves it
        // to the head and applies the fade.
        spawn_mark(commands, loader, e, hero ? std::string("us") : text::debug(actor->name));
    }
}

Particle cloth_light(const cloth::LightPoint& l) {
    Particle p;
    p.texture = "Effect/flare01.OZJ";
    p.life = 1;
    p.pos = l.pos;
    p.size = l.size;
    p.colour = glm::vec3(l.brightness);
    return p;
}

void cloth_lights(Res<Clock> clock, ResMut<Scene> scene, Cloths cloths) {
    // Each flare lives one tick, so every elapsed tick adds a full set: 3 ticks and 2 lights push
    // 6 particles.
    for (std::uint32_t k = 0; k < clock->ticks; ++k)
        for (const cloth::Cloth& c : cloths)
            for (const cloth::LightPoint& l : c.lights) (void)scene->push(cloth_light(l));
}

}  // namespace effects
