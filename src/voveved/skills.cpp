// voveved::monster_skills: a monster's numbered skill (C1 69) becomes the action its class's
// list in "Local/MonsterSkill.bmd" gives, played facing the target. The table is read once.
#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/base/bytes.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "net/ids.hpp"
#include "quest/tables.hpp"
#include "vorn/files.hpp"
#include "voveved/systems.hpp"

namespace voveved {

using namespace engine::ecs;
namespace log = engine::log;

namespace {

// A record is a four-byte class and ten four-byte skill numbers; the last 4 of its 48 bytes are
// not used.
constexpr std::size_t RECORD = 48, SKILLS = 10;
// The action of a skill by its position in the class's list.
constexpr std::uint64_t ACTIONS[SKILLS] = {3, 4, 8, 9, 11, 11, 11, 11, 11, 11};
static_assert(std::size(ACTIONS) == SKILLS);

std::int32_t i32le(std::span<const std::uint8_t> b, std::size_t at) { return bytes::le<std::int32_t>(b, at).value_or(0); }

}  // namespace

SkillTable read_skills(std::span<const std::uint8_t> file) {
    SkillTable table;
    // Too short to hold the four-byte count.
    if (file.size() <= 3) return table;
    // A negative count becomes 0; cast to an unsigned size it would turn into a huge one.
    const std::int32_t count = std::max(i32le(file, 0), 0);
    for (std::size_t i = 0; i < std::size_t(count); ++i) {
        const std::size_t at = 4 + RECORD * i;
        // The count is not trusted beyond the data. With 100 bytes and a count of 3, records start
        // at 4 and 52; the third would start at 100 and run past the end, so two are kept.
        if (at + RECORD > file.size()) break;  // a cut record and all after it
        // Each record is unscrambled by itself, not as one run over the file, so the class and
        // skills are readable only in `r`.
        const std::vector<std::uint8_t> r = quest::unscramble(file.subspan(at, RECORD), 0);
        std::array<std::int32_t, SKILLS> skills{};
        for (std::size_t k = 0; k < SKILLS; ++k) skills[k] = i32le(r, 4 + 4 * k);
        // A class listed twice keeps its last record.
        table[std::uint16_t(i32le(r, 0))] = skills;
    }
    return table;
}

std::optional<std::uint64_t> action_for(const SkillTable& table, std::uint16_t kind, std::int32_t skill) {
    const auto it = table.find(kind);
    if (it == table.end()) return std::nullopt;
    // The position in the list decides, not the skill number: a skill in third place gives action
    // 8, and places five to ten all give 11. If a number stands twice, the first place wins.
    const auto at = std::ranges::find(it->second, skill);
    if (at == it->second.end()) return std::nullopt;
    return ACTIONS[std::size_t(at - it->second.begin())];
}

const SkillTable& skill_action() {
    // Initialised on the first call and kept for the run. A failed read leaves an empty table that
    // is not tried again, so action_for then finds nothing for any class.
    static const SkillTable TABLE = [] {
        const auto bytes = vorn::read(vorn::data_dir() / "Local/MonsterSkill.bmd");
        if (!bytes) {
            log::info("voveved: no monster-skill file ({}): no monster skill has an action", bytes.error());
            return SkillTable{};
        }
        SkillTable t = read_skills(*bytes);
        log::info("voveved: monster skills of {} classes", t.size());
        return t;
    }();
    return TABLE;
}

void monster_skills(MessageReader<online::NetEvent> net_events, std::optional<Res<actors::Actors>> ids, Casters casters,
                    HeroAt heroes) {
    for (const online::NetEvent& e : net_events.read()) {
        const auto* raw = std::get_if<net::Event::Raw>(&e.event);
        if (!raw) continue;
        const std::vector<std::uint8_t>& f = raw->frame;
        // Ten bytes are needed because the target id fills bytes 8 and 9.
        if (f.size() < 10 || f[0] != 0xC1 || f[2] != 0x69) continue;
        // The byte orders differ within the frame: the skill is high byte first, the caster low
        // byte first. Bytes 1 and 2 mean skill 258 but caster 513.
        const std::int32_t skill = f[3] << 8 | f[4];
        const std::uint16_t caster = std::uint16_t(f[6] | f[7] << 8);
        const std::uint16_t target = net::id_le(f, 8);
        const auto find = [&](std::uint16_t id) { return ids ? (*ids)->try_get(id) : std::nullopt; };
        std::optional<glm::vec3> aim;
        if (const auto te = find(target))
            if (auto got = casters.try_get(*te)) aim = std::get<1>(*got).read().translation;
        // A target that is not among the queried actors falls back to the hero's position; with no
        // hero either, the caster keeps its rotation.
        if (!aim)
            for (auto [p, t] : heroes) (void)p, aim = t.translation;
        const auto ce = find(caster);
        auto got = ce ? casters.try_get(*ce) : std::nullopt;
        if (!got) continue;  // not in view
        auto& [a, t, anim] = *got;
        // A caster without a class number, or whose class lacks the skill, is left alone entirely:
        // no action and no turn.
        const std::optional<std::uint64_t> action = a.kind ? action_for(skill_action(), *a.kind, skill) : std::nullopt;
        if (!action) {
            log::info("voveved: monster {} skill {}: no action for it", caster, skill);
            continue;
        }
        log::info("voveved: monster {} ({}) uses skill {} on {}: action {}", caster, ::text::debug(a.kind), skill, target,
                  *action);
        if (anim) {
            assets::Animated& m = *anim;
            // Must come before the lines below, which overwrite the action and frame being saved
            // here.
            m.previous = assets::ActionFrame{m.action, m.frame};
            m.action = std::size_t(*action);
            m.frame = 0;
            m.looping = false;
            // A speed of 0 or less in the actor's attack data keeps the current animation speed.
            m.speed = a.attack.speed > 0 ? a.attack.speed : m.speed;
        }
        if (aim) {
            const glm::vec3 from = t.read().translation;
            // The quarter turn is added because a rotation of 0 faces along -y: a target straight
            // along +x gives 0 + 90 degrees, one along -y gives -90 + 90 = 0. Height is ignored,
            // so the monster turns about the z axis without tilting.
            const float yaw = std::atan2(aim->y - from.y, aim->x - from.x) + float(M_PI) / 2.0f;
            t->rotation = glm::angleAxis(yaw, glm::vec3(0.0f, 0.0f, 1.0f));
        }
    }
}

}  // namespace voveved
