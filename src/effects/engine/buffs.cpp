// The buff reader: events and the rows of the buff frames, each checked against its minimum
// length before any byte is read.
#include "effects/engine/buffs.hpp"

#include <cstdint>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "net/frames.hpp"
#include "net/ids.hpp"

namespace effects {

using namespace engine::ecs;
namespace log = engine::log;
using Bytes = std::span<const std::uint8_t>;

namespace {

// C1 07: one buff on or off for an object.
void one_buff(Buffs& b, Bytes f) {
    if (f.size() < 7) return;
    const std::uint16_t id = net::id_be(f, 4);
    const std::uint8_t buff = f[6];
    b.remove(id, buff);
    if (f[3] != 0) b.add(id, buff);
    log::debug("effects: buff {} {} for {}", buff, f[3] != 0 ? "on" : "off", id);
}

// C2 12: a character's whole list (merged for the hero).
void character_list(Buffs& b, Bytes f) {
    if (f.size() < 54 || f.size() < 54 + std::size_t(f[53])) return;
    b.whole(net::id_le(f, 4), f.subspan(54, f[53]));
}

// C1 1B: a skill's buff ended on an object.
void skill_ended(Buffs& b, Bytes f) {
    if (f.size() < 7) return;
    const auto skill = std::uint16_t(f[3] << 8 | f[4]);
    if (auto buff = skill_effect(skill)) b.remove(net::id_be(f, 5), *buff);
}

// C2 1F: a summon's list.
void summon_list(Buffs& b, Bytes f) {
    if (f.size() < 25 || f[4] == 0 || f.size() < 25 + std::size_t(f[24])) return;
    const std::uint16_t id = net::id_be(f, 5);
    const Bytes buffs = f.subspan(25, f[24]);
    b.lists[id].assign(buffs.begin(), buffs.end());
    log::info("effects: summon {} comes with buffs {}", id, text::debug(buffs));
}

// C1 2D: the hero's own buff.
void hero_buff(Buffs& b, Bytes f) {
    if (f.size() < 17) return;
    b.remove(HERO, f[16]);
    if (f[8] != 1) b.add(HERO, f[16]);
}

// C1 or C3 BA: the Nova stage (skill 58) or the charge stage (skill 40) of a caster.
void skill_stage(Buffs& b, Bytes f) {
    log::info("effects: skill stage {}", text::debug(f));
    if (f.size() < 7) return;
    if (f[5] == 58) b.stages[net::id_le(f, 3)] = f[6];
    else if (f[5] == 40) b.stages[net::id_be(f, 3)] = f[6];
}

}  // namespace

void read_buff_frame(Buffs& b, Bytes f) {
    if (f.size() < 3) return;
    const bool short_head = f[0] == net::C1 || f[0] == net::C3;
    const bool long_head = f[0] == net::C2 || f[0] == net::C4;
    if (!short_head && !long_head) return;
    if (long_head && f.size() < 4) return;
    const std::uint8_t code = short_head ? f[2] : f[3];
    if (f[0] == net::C1 && (code == 0x07 || code == 0x0F || code == 0x2D)) log::debug("effects: buff packet {}", text::debug(f));
    if (f[0] == net::C1 && code == 0x07) one_buff(b, f);
    else if (f[0] == net::C2 && code == 0x12) character_list(b, f);
    else if (f[0] == net::C1 && code == 0x1B) skill_ended(b, f);
    else if (f[0] == net::C2 && code == 0x1F) summon_list(b, f);
    else if (f[0] == net::C1 && code == 0x2D) hero_buff(b, f);
    else if (short_head && code == 0xBA) skill_stage(b, f);
}

void read_buffs(Buffs& b, const net::Event& event) {
    using E = net::Event;
    if (const auto* left = std::get_if<E::LeftView>(&event)) {
        for (std::uint16_t id : left->ids) b.lists.erase(id);
    } else if (const auto* death = std::get_if<E::Death>(&event)) {
        if (death->victim) b.lists.erase(*death->victim);
    } else if (const auto* used = std::get_if<E::SkillUsed>(&event)) {
        if (used->skill != 58) return;
        b.stages.erase(used->caster);
        log::info("effects: nova begins on {}", used->caster);
    } else if (const auto* raw = std::get_if<E::Raw>(&event)) {
        read_buff_frame(b, raw->frame);
    }
}

void buff_state(MessageReader<online::NetEvent> events, ResMut<Buffs> buffs) {
    for (const auto& m : events.read()) read_buffs(*buffs, m.event);
}

}  // namespace effects
