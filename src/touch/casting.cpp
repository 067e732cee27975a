// The bar's cells, the spot ahead and the slot cast.
#include "touch/casting.hpp"

#include <cmath>
#include <string>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/log/log.hpp"
#include "skills/skills.hpp"

namespace touch {

namespace log = engine::log;
using skills::How;

namespace {

constexpr float AHEAD = 300;
// In the order of the potion cells from left to right, since slot() indexes this array with the
// cell number.
constexpr engine::input::KeyCode POTIONS[] = {engine::input::KeyCode::KeyQ, engine::input::KeyCode::KeyW,
                                              engine::input::KeyCode::KeyE, engine::input::KeyCode::KeyR};

}  // namespace

std::string some(std::optional<std::uint16_t> id) { return id ? fmt::format("Some({})", *id) : "None"; }
std::string some(const std::optional<Foe>& t) { return some(t ? std::optional(t->id) : std::nullopt); }

bool wants_target(How h) { return h == How::Target || h == How::AroundUs || h == How::AtSpot; }

// Writes the same place in three forms. The tile is derived from the point, so aim and ground
// cannot disagree.
void place_at(skills::Skills& sk, const Spot& at) {
    sk.aim = skills::Aim::ground(at.tile());
    sk.ground = std::pair{at.point.x, at.point.y};
    sk.aim_dir = std::pair{at.dir.x, at.dir.y};
}

std::optional<BarCell> slot(const hud::Transform& bar, float x, float y) {
    // Written as a negation so that a NaN scale is refused along with zero and negative ones,
    // before the division.
    if (!(bar.scale > 0)) return std::nullopt;
    const float vy = (y - bar.y) / bar.scale, vx = (x - bar.x) / bar.scale;
    if (!(vy >= 429 && vy < 480)) return std::nullopt;
    // Four cells of 38 units: vx 100 gives cell 2, KeyE. The bound of 152 keeps the index at 3 or
    // less.
    if (vx >= 0 && vx < 152) return BarCell{BarCell::Kind::Potion, POTIONS[std::size_t(vx / 38)], 0};
    // Five cells of 32 units starting at 222: vx 300 gives (300 - 222) / 32, cell 2. Points
    // between 152 and 222 belong to no cell.
    if (vx >= 222 && vx < 382) return BarCell{BarCell::Kind::Skill, {}, std::uint32_t((vx - 222) / 32)};
    return std::nullopt;
}

// Floor rather than a plain cast, which rounds toward zero: x = -50 must give tile -1, not 0. A
// tile is 100 units wide.
glm::ivec2 Spot::tile() const { return {int(std::floor(point.x / 100)), int(std::floor(point.y / 100))}; }

Spot spot_ahead(const engine::render::Transform& hero) {
    Spot s;
    const glm::vec3 facing = hero.rotation * glm::vec3{0, -1, 0};
    const glm::vec2 d{facing.x, facing.y};
    const float len = glm::length(d);
    // A facing with no ground part, or one that is not finite, keeps the default direction 0,-1,
    // so the division never sees a zero length.
    if (len > 0 && std::isfinite(len)) s.dir = d / len;
    // A hero at 1000,1000 facing 0,-1 gets the point 1000,700, which is tile 10,7.
    s.point = glm::vec2{hero.translation.x, hero.translation.y} + AHEAD * s.dir;
    return s;
}

void cast_slot(skills::Skills& sk, const skills::SkillBook* book, std::uint64_t slot, std::optional<Foe> target,
               const std::optional<Spot>& spot) {
    const std::uint64_t b = slot + 5;
    // Cluster slots 0 to 4 are bar entries 5 to 9. The range test must stay first, as it guards
    // the index into the bar.
    if (slot >= 5 || !sk.bar[b]) return;
    const std::uint16_t k = *sk.bar[b];
    const bool raven = k >= skills::FIRST_PET_COMMAND && k <= skills::LAST_PET_COMMAND;
    if (!sk.is_known(k) && !(raven && sk.commands)) return;
    const std::uint64_t n = slot + 1;
    if (raven) {
        if (k == 123 && !target) {
            log::info("touch: slot {} (raven attack target): no monster near, nothing sent", n);
            return;
        }
        log::info("touch: slot {} gives the raven command {}", n, k - 120);
        const bool attacking = k == 123 && target;
        // The order is the skill's offset from 120, so 123 becomes 3. Only that one carries a
        // target id; the others drop it even with a monster near.
        sk.pet_order = std::pair{std::uint8_t(k - 120), attacking ? std::optional(target->id) : std::nullopt};
        return;
    }
    const How how = skills::how(k, book);
    const std::string_view goes = skills::name_of(skills::goes(how));
    // A slot tapped while Nova's charge is held lets it go (the skills send the release).
    if (sk.nova && sk.nova_sent) {
        sk.nova_sent = false;
        log::info("touch: slot {} lets Nova's charge go", n);
        // Leaving here keeps the tap that releases the charge from also casting the slot's own
        // skill.
        return;
    }
    sk.nova_sent = false;
    if ((how == How::Target || how == How::Teleport || how == How::Ally) && !target) {
        log::info("touch: slot {} (skill {}, goes {}): no monster near, nothing cast", n, k, goes);
        return;
    }
    if (!wants_target(how)) target.reset();
    // Without a spot this branch is skipped, and the cast below falls back to the hero himself.
    if (how == How::AtSpot && !target && spot) {
        log::info("touch: slot {} casts skill {} ({}) ahead of us, no monster near", n, k, goes);
        // Must come before the request, which dereferences the aim set here.
        place_at(sk, *spot);
        if (sk.main != k) sk.request = std::pair{std::uint32_t(k), *sk.aim};
        return;
    }
    log::info("touch: slot {} casts skill {} ({}) at {}", n, k, goes, some(target));
    // The missing target is tested first because the other two branches dereference it.
    const skills::Aim at = !target ? skills::Aim::me()
                           : target->player ? skills::Aim::player(target->id)
                                            : skills::Aim::monster(target->id);
    sk.aim = at;
    sk.request = std::pair{std::uint32_t(k), at};
}

}  // namespace touch
