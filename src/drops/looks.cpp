// The pure rules of ground drops: fresh ids from raw frames, coin copies and offsets, the
// kinds' scales, heights and fonts, the rest pose, the fall step and the two picks.
#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "drops/drops.hpp"
#include "i18n/i18n.hpp"
#include "items/item_info/sets.hpp"
#include "items/kinds.hpp"
#include "items/names.hpp"
#include "net/ids.hpp"
#include "net/parse.hpp"

namespace drops {

// [SECTION] Wire

std::vector<std::uint16_t> fresh_items(std::span<const std::uint8_t> f) {
    std::vector<std::uint16_t> out;
    // Byte 4 holds the number of records and they begin at byte 5, so a shorter frame has nothing
    // to read.
    if (f.size() < 5) return out;
    const std::size_t count = f[4];
    std::size_t at = 5;
    for (std::size_t i = 0; i < count; ++i) {
        // Four bytes stand before a record's item bytes; without this test the subspan below could
        // start past the end of the frame.
        if (f.size() < at + 4) break;
        const auto len = net::item_len(f.subspan(at + 4));
        // With the item's length unknown the start of the next record is unknown too, so reading
        // stops here and the ids found so far are kept.
        if (!len.complete) break;
        // The high bit of a record's first byte is the mark for a drop that was just made.
        if (f[at] & 0x80) out.push_back(net::id_be(f, at));
        // With 12 item bytes the next record begins 16 bytes further on.
        at += 4 + len.len;
    }
    return out;
}

std::optional<std::uint16_t> fresh_money(std::span<const std::uint8_t> f) {
    // The size is tested first, so byte 3 is not read from a frame too short to hold it.
    if (f.size() < 6 || f[3] == 0) return std::nullopt;
    return net::id_le(f, 4);
}

// [SECTION] Looks

std::size_t copies(std::optional<std::uint32_t> money) {
    if (!money) return 1;
    const auto r = std::size_t(std::sqrt(double(*money)));
    // Half the square root, held between 3 and 12: 100 gives 10 / 2 = 5 coins, anything below 64
    // gives 3, and from 576 up it stays at 12.
    return std::min<std::size_t>(std::max<std::size_t>(r / 2, 3), 12);
}

std::vector<glm::vec2> coin_offsets(std::uint16_t id, std::size_t n) {
    // One running value drives the angles and the other the radii, both seeded from the id alone,
    // so a pile that is listed again looks the same. The unsigned arithmetic is meant to wrap.
    std::uint32_t h1 = std::uint32_t(id) * 0x5C5581D4u;
    std::uint32_t h2 = 0x538453D7u - std::uint32_t(id) * 0x61C8864Fu;
    std::vector<glm::vec2> out;
    for (std::size_t i = 0; i < n; ++i) {
        const float angle = glm::radians(float(((h1 >> 13) % 1000) % 360));
        // A single copy lies exactly at the centre. Otherwise the radius is a whole number below n
        // + 20: at most 22 units for 3 coins, 31 for 12.
        const float radius = n == 1 ? 0.0f : float(((h2 >> 13) % 1000) % (n + 20));
        out.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
        h1 += 0x9E3779B1u;
        h2 += 0x9E3779B1u;
    }
    return out;
}

float kind_scale(std::uint8_t group, std::uint16_t index) {
    // The first matching line decides. In group 5 index 13 still gets 0.7, while index 14 falls
    // through to 0.8.
    if (group == 3 || group == 4 || (group == 5 && index < 14) || (group == 15 && index == 0)) return 0.7f;
    if ((group == 12 && index == 3) || (group == 14 && index == 21)) return 0.5f;
    if (group == 14 && index == 1) return 1.0f;
    return 0.8f;
}

float rest_above(std::uint8_t group) { return group < 6 ? 70.0f : 30.0f; }

bool bold_kind(std::uint8_t group, std::uint16_t i) {
    switch (group) {
        case 12: return i == 15 || i == 30 || i == 31 || (i >= 136 && i <= 143);
        case 13: return i == 14;
        case 14:
            return i == 13 || i == 14 || (i >= 16 && i <= 19) || i == 22 || i == 31 || (i >= 41 && i <= 44);
        default: return false;
    }
}

bool set_item(const items::Item& item) {
    // Only the low two bits name the tier: a value of 6 gives tier 2, while 4 or 7 give 0 or 3 and
    // mean no set.
    const std::uint8_t tier = item.ancient & 3;
    if (tier != 1 && tier != 2) return false;
    const item_info::Sets& sets = item_info::set();
    // The table holds 512 kinds per group: group 7, number 5 is entry 3589. The size test keeps a
    // kind past its end from being read.
    const std::size_t kind = std::size_t(item.group) * 512 + item.number;
    if (kind >= sets.pairs.size()) return false;
    const std::uint8_t n = sets.pairs[kind][tier - 1];
    // 0 and 255 stand for no set, and an index past the known sets is turned down as well.
    return n >= 1 && n <= 254 && n < sets.sets.size();
}

glm::quat rest_rotation(glm::vec3 a) {
    const glm::quat qx = glm::angleAxis(glm::radians(a.x), glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(glm::radians(a.y), glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(glm::radians(a.z), glm::vec3(0, 0, 1));
    // The rightmost factor acts first: X, then Y, then Z. Another order gives another pose as soon
    // as two of the angles are non-zero.
    return qz * qy * qx;
}

glm::vec3 pose_at(const Lying& l, float z, const glm::quat& q) {
    // The lift follows the turned model's own axis, not the map's up. Turned 90 degrees about X, a
    // lift of 10 at scale 0.8 moves the root 8 units towards -Y and not upwards.
    return glm::vec3(l.pos.x, l.pos.y, z) + q * glm::vec3(0, 0, l.lift * l.scale);
}

Look look_of(const std::optional<items::Item>& item, std::optional<std::uint32_t> money) {
    Look l;
    // Money is asked first, so it decides the look even when an item is given too.
    if (money) {
        l.name = i18n::fill(i18n::tr("drops.zen_m"), {{"m", *money}});
        l.colour = {255, 204, 26};
        l.model = "Item/Gold01.bmd";
    } else if (item) {
        auto [name, c] = items::display(*item);
        l.name = std::move(name);
        l.colour = {c.r, c.g, c.b};
        if (auto m = items::model(*item)) l.model = std::string(*m);
    } else {
        // Neither money nor a readable item: the default grey stays and there is no model, so such
        // a drop is a label only.
        l.name = "Item";
    }
    return l;
}

// [SECTION] The fall

bool fall_step(Fall& f, float rest, float dt) {
    // The part of a step left over waits for the next call: 0.1 s adds 2.5 ticks, two steps run
    // and 0.5 stays.
    f.ticks += dt * 25.0f;
    // A throw may start below the rest height, so being low does not stop it while it still moves
    // up; it ends only once it is falling.
    while (f.ticks >= 1.0f && (f.z > rest || f.speed >= 0.0f)) {
        f.ticks -= 1.0f;
        f.z += f.speed;
        f.speed -= 6.0f;
    }
    // The last step can carry z below `rest`; the caller sets the final height.
    return f.z <= rest && f.speed < 0.0f;
}

// [SECTION] Picking

std::optional<std::uint16_t> under_ray(glm::vec3 o, glm::vec3 d, std::span<const RayBox> boxes) {
    std::optional<std::uint16_t> best;
    for (const RayBox& b : boxes) {
        float enter = -std::numeric_limits<float>::infinity(), exit = std::numeric_limits<float>::infinity();
        bool nan = false;
        for (int a = 0; a < 3; ++a) {
            // The ray is cut by the box's two planes on each axis, and it meets the box when the
            // latest entry is not after the earliest exit. A zero direction component gives
            // infinities, which compare correctly; 0 / 0, an origin exactly on such a plane, gives
            // NaN and the box is passed over.
            const float t1 = (b.centre[a] - 30.0f - o[a]) / d[a], t2 = (b.centre[a] + 30.0f - o[a]) / d[a];
            if (std::isnan(t1) || std::isnan(t2)) nan = true;
            enter = std::max(enter, std::min(t1, t2));
            exit = std::min(exit, std::max(t1, t2));
        }
        // An exit at or after 0 leaves out boxes wholly behind the origin but keeps one the origin
        // lies in.
        if (!nan && enter <= exit && exit >= 0 && (!best || b.id < *best)) best = b.id;
    }
    return best;
}

bool actor_in_way(glm::vec3 o, glm::vec3 d, std::span<const InWay> actors) {
    for (const InWay& a : actors) {
        if (!a.pickable) continue;
        const float reach = a.player_look ? 40.0f : 50.0f, top = a.player_look ? 120.0f : 150.0f;
        // The box is not centred on the actor and stands on its feet. With a player's look at
        // (1000, 1000, 0) it spans 940 to 1040 in x and y and 0 to 120 in height.
        const glm::vec3 lo = a.at + glm::vec3(-60, -60, 0), hi = a.at + glm::vec3(reach, reach, top);
        float enter = -std::numeric_limits<float>::infinity(), exit = std::numeric_limits<float>::infinity();
        bool nan = false;
        for (int k = 0; k < 3; ++k) {
            const float t1 = (lo[k] - o[k]) / d[k], t2 = (hi[k] - o[k]) / d[k];
            if (std::isnan(t1) || std::isnan(t2)) nan = true;
            enter = std::max(enter, std::min(t1, t2));
            exit = std::min(exit, std::max(t1, t2));
        }
        if (!nan && enter <= exit && exit >= 0) return true;
    }
    return false;
}

std::optional<std::uint16_t> nearest(glm::vec2 hero, std::span<const std::pair<std::uint16_t, glm::vec2>> drops) {
    std::optional<std::uint16_t> best;
    for (const auto& [id, at] : drops) {
        const glm::vec2 d = at - hero;
        // Squares are compared, so no root is needed; a drop exactly 300 units away is out.
        if (double(d.x) * d.x + double(d.y) * d.y < 300.0 * 300.0 && (!best || id < *best)) best = id;
    }
    return best;
}

}  // namespace drops
