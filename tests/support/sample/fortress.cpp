// The sample's fortress: the small world folder of map 34 round the tile where the test server's
// fortress puts the hero, its walk maps at war and occupied (barricades across the field), the
// monster-skill file with the dark elf's skills, and the sample's wording of the event's texts.
#include "support/sample/internal.hpp"

namespace sample::internal {

namespace {

constexpr std::size_t CELLS = 256 * 256;
constexpr int X = 100, Y = 100;  // testserver::FORTRESS_X, FORTRESS_Y

// A walk grid: open ground with a blocked rim and, across the field north of the altars, a
// barricade (4) with a gap at war and none when occupied.
std::vector<std::uint8_t> barricaded(bool gap) {
    std::vector<std::uint8_t> a(CELLS, 0);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            if (x < 2 || y < 2 || x > 253 || y > 253) a[std::size_t(y * 256 + x)] = 4;
    for (int x = X - 12; x <= X + 12; ++x)
        if (!gap || x < X - 2 || x > X + 2) a[std::size_t((Y - 5) * 256 + x)] = 4;
    return a;
}

void put32(tf::Bytes& b, std::int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(std::uint32_t(v) >> 8 * i));
}

}  // namespace

void fortress_map(Sink& out) {
    (void)small_world(out, 34, X, Y);  // also the peace walk map, maps/Terrain35.att
    out.put("maps/Terrain35_WAR.att", tf::walk_map(barricaded(true)));
    out.put("maps/Terrain35_OCCUPIED.att", tf::walk_map(barricaded(false)));
    // Monster 340 (the fortress's dark elf) casts skills 41 and 42: actions 3 and 4; the Darez
    // (341) skill 51 (action 3, its strike) and Vidazoz (349) skill 62 (action 4, his strike).
    const std::pair<std::int32_t, std::array<std::int32_t, 10>> lists[] = {
        {340, {41, 42, 0, 0, 0, 0, 0, 0, 0, 0}}, {341, {51, 52, 0, 0, 0, 0, 0, 0, 0, 0}}, {349, {61, 62, 0, 0, 0, 0, 0, 0, 0, 0}}};
    tf::Bytes file;
    put32(file, std::int32_t(std::size(lists)));
    for (const auto& [kind, skills] : lists) {
        tf::Bytes record;
        put32(record, kind);
        for (std::int32_t s : skills) put32(record, s);
        put32(record, 0);
        const tf::Bytes scrambled = tf::scramble_b(record);
        file.insert(file.end(), scrambled.begin(), scrambled.end());
    }
    out.put("Data/Local/MonsterSkill.bmd", file);
    // The Wolf Statue: a pillar with a head; the altars: low stone slabs.
    const Box statue[] = {{-60, -60, 0, 60, 60, 60}, {-35, -35, 60, 35, 35, 260}, {-30, -70, 260, 30, 40, 330}};
    const Box slab[] = {{-45, -45, 0, 45, 45, 40}, {30, 30, 40, 45, 45, 160}, {-45, 30, 40, -30, 45, 160}};
    out.put("Data/Object35/Object82.bmd", tf::bmd10(rigged("Object82", {boxes(statue, "sample_statue.jpg")}, 1, 1, 0.0f)));
    out.put("Data/Object35/Object57.bmd", tf::bmd10(rigged("Object57", {boxes(slab, "sample_altar.jpg")}, 1, 1, 0.0f)));
    // The dark elf (monster 340): a slim dark figure with the twelve actions a monster plays.
    const Box elf[] = {{-18, -12, 0, 18, 12, 110}, {-12, -12, 110, 12, 12, 140}};
    out.put("Data/Monster/Monster93.bmd", tf::bmd10(rigged("Monster93", {boxes(elf, "sample_dark_elf.jpg")}, 28, 12)));
    out.put("Data/Monster/sample_dark_elf.OZJ", tf::ozj(speckled(16, {60, 40, 90}, 73)));
    out.put("Data/Object35/sample_statue.OZJ", tf::ozj(speckled(16, {150, 150, 165}, 71)));
    out.put("Data/Object35/sample_altar.OZJ", tf::ozj(speckled(16, {120, 60, 50}, 72)));
    fortress_hud(out);
}

std::vector<test_texts::Record> fortress_texts() {
    std::vector<test_texts::Record> hud = fortress_hud_texts();
    std::vector<test_texts::Record> own = {
        {1952, "You step back from the altar."},
        {1953, "The contract with the altar is made."},
        {1954, "Stay kneeling on the altar to keep it."},
        {1956, "No contract can be made while riding."},
        {2002, "Another hero holds this altar."},
        {2003, "This altar takes no more contracts."},
        {2004, "The altar refuses the contract."},
        {2006, "%d contracts are left at this altar."},
        {2007, "Make a contract with the altar?"},
        {2008, "The altar refuses the contract now."},
    };
    own.insert(own.end(), hud.begin(), hud.end());
    return own;
}

}  // namespace sample::internal
