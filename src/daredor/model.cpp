// The tower event's pure rules: debug forms, entry answers, gear checks, the battle box flag,
// the tower's walk-map merge, Zodo's height, the camera shots, the fall's ticks and the entry
// dialog's texts.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "daredor/daredor.hpp"
#include "tooltip/texts.hpp"

namespace daredor {

// Rules that turn the server's state and detail numbers, the worn items and elapsed time into
// answers for the systems, without touching any resource. Results depend on the arguments alone,
// and merge_tower and fall_ticks also change the buffers and values handed to them. The same
// (state, detail) pair decides the info box, the camera shot, Zodo's height and how long the fall
// lasts, so a changed pair has to be followed through each of these. Refusals come back as text
// ids for the caller to look up, while dialog_texts returns finished texts.
std::string debug(const Info& i) {
    return fmt::format("Info {{ state: {}, detail: {}, enter: {}, users: {}, remain: {} }}", i.state, i.detail, i.enter, i.users,
                       i.remain);
}

std::string_view name_of(Shot s) {
    // The enum value is the index, so the names must stand in the order of Shot's values.
    constexpr std::array<std::string_view, 4> NAMES{"Notify", "ZodoEnd", "Nightmare", "Victory"};
    return NAMES[std::size_t(s)];
}

std::string_view name_of(Btn b) {
    constexpr std::array<std::string_view, 3> NAMES{"Refresh", "Enter", "Close"};
    return NAMES[std::size_t(b)];
}

// Codes 2, 5, 6 and 7 give the same four ids as gear_refusal, so a refusal reads alike whether
// found here or by the server. Codes from 8 up fall back to 2170.
std::uint32_t answer_text(std::uint8_t code) {
    constexpr std::array<std::uint32_t, 8> IDS{2170, 2171, 2172, 2173, 2170, 569, 2175, 2176};
    return code < IDS.size() ? IDS[code] : 2170;
}

bool info_box_for(std::uint8_t state, std::uint8_t detail) {
    constexpr std::array<std::uint8_t, 6> STATE2{3, 4, 8, 9, 13, 14};
    if (state == 2) return std::find(STATE2.begin(), STATE2.end(), detail) != STATE2.end();
    return state == 3 && detail == 3;
}

namespace {

bool is(const std::map<std::uint8_t, items::Item>& worn, std::uint8_t slot, std::uint8_t group, std::uint16_t number) {
    const auto it = worn.find(slot);
    return it != worn.end() && it->second.group == group && it->second.number == number;
}

bool transformation_ring(const std::map<std::uint8_t, items::Item>& worn, std::uint8_t slot) {
    constexpr std::array<std::uint16_t, 8> RINGS{10, 39, 40, 41, 42, 68, 76, 122};
    const auto it = worn.find(slot);
    return it != worn.end() && it->second.group == 13 &&
           std::find(RINGS.begin(), RINGS.end(), it->second.number) != RINGS.end();
}

// Any item in slot 7 with durability left is enough. A worn-out one isn't a refusal yet: the check
// goes on to slot 8, where only three numbers of group 13 count, again with durability left.
bool carried_up(const std::map<std::uint8_t, items::Item>& worn) {
    const auto wings = worn.find(7);
    if (wings != worn.end() && wings->second.durability > 0) return true;
    const auto mount = worn.find(8);
    if (mount == worn.end() || mount->second.group != 13 || mount->second.durability == 0) return false;
    const std::uint16_t n = mount->second.number;
    return n == 3 || n == 4 || n == 37;
}

}  // namespace

// The first failed check picks the text, so the order matters: item 38 of group 13 in slot 10 with
// a transformation ring in slot 11 gives 2175, though the last check would pass.
std::optional<std::uint32_t> gear_refusal(const std::map<std::uint8_t, items::Item>& worn) {
    if (worn.empty()) return 2176;
    if (is(worn, 8, 13, 2)) return 569;
    if (transformation_ring(worn, 10) || transformation_ring(worn, 11)) return 2175;
    if (!carried_up(worn)) return 2176;
    if (!is(worn, 10, 13, 38) && !is(worn, 11, 13, 38)) return 2172;
    return std::nullopt;
}

// Only cells whose closed value is 2 or more are touched, and only up to the shortest buffer. With
// closed 4, open 0 and live 5, live becomes 1 and the cell counts as freed; with closed 5, open 4
// and live 1, live becomes 5. The flag changed is set but never cleared, so the caller must start
// it at false.
std::size_t merge_tower(std::vector<std::uint8_t>& live, std::vector<std::uint8_t>& kept, std::span<const std::uint8_t> closed,
                        std::span<const std::uint8_t> open, bool& changed) {
    const std::size_t n = std::min({live.size(), kept.size(), closed.size(), open.size()});
    std::size_t freed = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (closed[i] < 2) continue;
        if (open[i] < 2) {
            live[i] &= 1;
            ++freed;
        } else {
            live[i] |= std::uint8_t(closed[i] & 0xFE);
        }
        if (kept[i] != open[i]) {
            kept[i] = open[i];
            changed = true;
        }
    }
    return freed;
}

// A height not ruled by the pair is handed back as it came. At (2, 2) the body rises 325 units a
// second, so a dt of 0.02 adds 6.5, up to ZODO_SHOWN.
float zodo_z(std::uint8_t state, std::uint8_t detail, float z, float dt) {
    if (state == 1) return ZODO_SUNK;
    if (state != 2) return z;
    if (detail == 2) return std::min(z + 325.0f * dt, ZODO_SHOWN);
    if (detail >= 3 && detail <= 17) return ZODO_SHOWN;
    if (detail == 18) return ZODO_SUNK;
    return z;
}

namespace {

// Each (state, detail) pair stands here once, so the first match in shot_for is the only one.
constexpr std::array<ShotSpot, 4> SHOTS{{
    {2, 2, Shot::Notify, 196, 85, 100},
    {2, 16, Shot::ZodoEnd, 196, 85, 100},
    {3, 2, Shot::Nightmare, 80, 142, 100},
    {3, 4, Shot::Victory, 113, 232, 300},
}};
static_assert(SHOTS.size() == 4);

}  // namespace

std::optional<ShotSpot> shot_for(std::uint8_t state, std::uint8_t detail) {
    for (const ShotSpot& s : SHOTS)
        if (s.state == state && s.detail == detail) return s;
    return std::nullopt;
}

// The fall begins only after the ZodoEnd shot of (2, 16) has played, when the server may already
// have moved on; later details and the start of state 3 therefore still count. The pair (3, 2),
// which starts the Nightmare shot, ends it.
bool fall_goes_on(std::uint16_t map, std::uint8_t state, std::uint8_t detail) {
    if (map != BOSS_MAP) return false;
    return (state == 3 && detail <= 1) || (state == 2 && detail >= 16 && detail <= 18);
}

// Runs whole ticks at 25 a second and keeps the rest in clock, so the fall doesn't depend on the
// frame rate. From rest, two ticks give speeds 1.5 and 3, a drop of 4.5 and a pitch of -4.
void fall_ticks(Fall& fall, float& clock, float dt) {
    clock += 25.0f * dt;
    while (clock >= 1.0f) {
        clock -= 1.0f;
        fall.speed = std::min(fall.speed + 1.5f, 150.0f);
        fall.drop += fall.speed;
        fall.pitch = std::max(fall.pitch - 2.0f, -90.0f);
    }
    // From rest the limit is reached at tick 89, about 3.6 seconds in, before the speed gets to
    // its own cap.
    fall.drop = std::min(fall.drop, 6000.0f);
}

DialogTexts dialog_texts(const Info& i) {
    using tooltip::fmt;
    using tooltip::gt;
    const unsigned users = i.users;
    switch (i.state) {
        case 1:
            if (i.detail == 1) return {gt(2158), {fmt(2159, i.remain / 60), gt(2160), gt(2161)}};
            return {gt(2158), {gt(2162), gt(2160), gt(2161)}};
        case 2:
            if (i.detail == 1) return {gt(2163), {users < 15 || (users > 15 && i.enter) ? gt(2164) : gt(2172)}};
            if (i.detail == 7 || i.detail == 12) {
                // Below 15 users the unsigned subtraction can't wrap: 11 users show 11 and 4.
                if (users < 15) return {gt(2163), {fmt(i.detail == 7 ? 2165 : 2166, users), fmt(2167, 15 - users)}};
                if (users == 15) return {gt(2163), {gt(2168)}};
                return {gt(2163), {}};
            } else {
                DialogTexts t{gt(2152), {fmt(2153, users)}};
                // Details outside the three ranges, such as 0 or 17, show the first line alone.
                if (i.detail >= 2 && i.detail <= 6) t.lines.push_back(fmt(2154, users));
                else if (i.detail >= 8 && i.detail <= 11) t.lines.push_back(fmt(2155, users));
                else if (i.detail >= 13 && i.detail <= 16) t.lines.push_back(fmt(2156, users));
                return t;
            }
        case 3: return {gt(2152), {fmt(2153, users), fmt(2157, users)}};
        case 4:
            if (i.detail == 1 || i.detail == 2) return {gt(2149), {gt(2150), fmt(2151, i.remain / 3600)}};
            return {gt(2174), {gt(2160), gt(2161)}};
        default: return {gt(2170), {}};
    }
}

// Signed 64-bit values let the time run below zero, which then shows as 0:00 instead of wrapping.
// With remain 125 and 3.7 seconds gone, 3 whole seconds are taken off and {2, 2} comes back. A
// clock behind remain_at counts as no time gone.
std::pair<std::int64_t, std::int64_t> time_left(std::uint32_t remain, float remain_at, float now) {
    const double elapsed = std::floor(std::max(0.0, double(now) - double(remain_at)));
    const std::int64_t left = std::int64_t(remain) - std::int64_t(elapsed);
    return {std::max<std::int64_t>(left / 60, 0), left < 0 ? 0 : left % 60};
}

}  // namespace daredor
