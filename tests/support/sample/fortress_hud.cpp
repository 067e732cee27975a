// The sample's fortress HUD and opening scene: the status panel's, banner's and rank board's
// pictures (plain panels with block letters), the monsters the opening scene stages (Vidazoz and
// the Darez with enough bones and keys for their strikes), the altars' magic circle and the
// sample's wording of the HUD's numbered texts.
#include <fmt/format.h>

#include <cmath>

#include "support/sample/internal.hpp"

namespace sample::internal {

namespace {

// Joins the name to Data/Interface/ and lets its ending choose the encoder: in_bar2.OZJ goes
// through tf::ozj, in_main-New.OZT through tf::ozt. The check is case-sensitive, and every ending
// other than .OZJ takes the ozt path.
void put(Sink& out, std::string_view name, const tf::Pic& p) {
    const bool jpeg = name.ends_with(".OZJ");
    out.put(fmt::format("Data/Interface/{}", name), jpeg ? tf::ozj(p) : tf::ozt(p));
}

// Action `action` of the model made `keys` long, every key the action's first.
void lengthen(tf::Model& m, std::size_t action, std::int16_t keys) {
    // The key count is held apart from the bones' own key lists, so the two have to change
    // together. The action must already exist in the model.
    m.actions[action].keys = keys;
    for (tf::Bone& b : m.bones) b.keys[action].assign(std::size_t(keys), b.keys[action].front());
}

// The bone count is the caller's because the two monsters with staged strikes get 34 and 28 bones
// while the rest make do with 2.
tf::Model monster(const std::string& name, std::span<const Box> parts, const std::string& texture, std::int16_t bones) {
    return rigged(name, {boxes(parts, texture)}, bones, 12);
}

// A white ring with four spokes on black, so its turning shows.
tf::Pic circle(std::uint32_t size) {
    tf::Pic p = tf::Pic::solid(size, size, 0, 0, 0);
    const float c = float(size) / 2;
    for (std::uint32_t y = 0; y < size; ++y)
        for (std::uint32_t x = 0; x < size; ++x) {
            // The half pixel measures from pixel centres, so an even size comes out symmetric.
            // Dividing by c makes r a share of the half width, whatever the size.
            const float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c, r = std::hypot(dx, dy) / c;
            // At size 64 the ring covers radii from 25.6 to 30.4 pixels, and each bar is two
            // pixels wide, as only offsets of -0.5 and 0.5 pass. Pixel (32, 10) has dy -21.5 and r
            // 0.67, so it is spoke; (32, 5) has r 0.83, so it is ring.
            const bool ring = r > 0.8f && r < 0.95f, spoke = r < 0.8f && (std::abs(dx) < 1.5f || std::abs(dy) < 1.5f);
            if (!ring && !spoke) continue;
            std::uint8_t* px = &p.rgba[(std::size_t(y) * size + x) * 4];
            px[0] = px[1] = px[2] = 255;
        }
    return p;
}

void pictures(Sink& out) {
    put(out, "in_main-New.OZT", panel(120, 118, {40, 40, 60}, 220));
    put(out, "in_main_number1.OZT", lettered(12, 12, "1", {60, 120, 60}));
    put(out, "in_main_number2.OZT", lettered(12, 12, "2", {60, 120, 60}));
    put(out, "in_main_number1_1.OZT", lettered(12, 12, "1", {150, 60, 40}));
    put(out, "in_main_number2_1.OZT", lettered(12, 12, "2", {150, 60, 40}));
    put(out, "in_main_number0_2.OZT", lettered(12, 12, "0", {90, 90, 90}));
    put(out, "in_main_icon_dl1.OZT", lettered(14, 14, "E", {90, 40, 120}));
    put(out, "in_main_icon_dl2.OZT", lettered(14, 14, "E", {70, 70, 70}));
    put(out, "in_main_icon_bal1.OZT", lettered(14, 14, "V", {160, 40, 40}));
    put(out, "t_main-New.OZT", panel(104, 36, {30, 30, 40}, 230));
    put(out, "in_main2-New.OZT", filled(88, 29, {70, 130, 230}, 200));
    // The one .OZJ name in this list, and so the one picture here that put encodes with tf::ozj.
    put(out, "in_bar2.OZJ", filled(67, 8, {220, 40, 40}));
    put(out, "icon_success.OZT", lettered(328, 93, "SUCCESS", {40, 110, 60}, 235));
    put(out, "icon_failure.OZT", lettered(328, 93, "FAILURE", {120, 30, 30}, 235));
    put(out, "icon_Rank_table.OZT", panel(195, 140, {50, 45, 30}, 230));
    put(out, "icon_Rank_rank.OZT", lettered(110, 27, "RANK", {70, 60, 40}));
    put(out, "icon_Rank_exp.OZT", lettered(60, 19, "EXP", {70, 60, 40}));
    // The letter is both part of the file name and the text drawn. The formatted name is a
    // temporary that outlives the put call, so passing it as a view holds.
    for (std::string_view letter : {"D", "C", "B", "A", "S"}) put(out, fmt::format("icon_Rank_{}.OZT", letter), lettered(29, 27, letter, {90, 70, 30}));
    // The rank board's digits icon_Rank_0 to 9 are the helper window's (helper_ui.cpp).
}

void monsters(Sink& out) {
    // Each box gives its low corner and then its high one. The upper box starts at 190, where the
    // lower one ends, so the figure has no gap.
    const Box big[] = {{-40, -30, 0, 40, 30, 190}, {-25, -25, 190, 25, 25, 240}};
    const Box broad[] = {{-30, -30, 0, 30, 30, 130}, {-18, -18, 130, 18, 18, 165}};
    // Starts at height 40 rather than 0, so this body hangs above the ground.
    const Box ghost[] = {{-20, -20, 40, 20, 20, 150}};
    const Box engine[] = {{-60, -40, 0, 60, 40, 50}, {-10, -70, 50, 10, 70, 70}};
    tf::Model vidazoz = monster("Monster90", big, "sample_vidazoz.jpg", 34);
    // Twelve keys are numbered 0 to 11, so frame 7.5 lies between keys 7 and 8, inside the action.
    lengthen(vidazoz, 4, 12);  // his strike falls at frame 7.5 of action 4
    tf::Model darez = monster("Monster95", broad, "sample_darez.jpg", 28);
    lengthen(darez, 3, 12);  // its strike at frame 6.5 of action 3
    // Encoding comes after lengthen, since bytes written earlier would carry the short actions.
    out.put("Data/Monster/Monster90.bmd", tf::bmd10(vidazoz));
    out.put("Data/Monster/Monster95.bmd", tf::bmd10(darez));
    out.put("Data/Monster/Monster92.bmd", tf::bmd10(monster("Monster92", broad, "sample_balram.jpg", 2)));
    out.put("Data/Monster/Monster94.bmd", tf::bmd10(monster("Monster94", ghost, "sample_spirit.jpg", 2)));
    out.put("Data/Monster/Monster100.bmd", tf::bmd10(monster("Monster100", engine, "sample_ballista.jpg", 2)));
    // The models name sample_vidazoz.jpg while the file stored beside them is sample_vidazoz.OZJ.
    // Only the ending differs, so a rename has to touch both places; the same holds for the four
    // below.
    out.put("Data/Monster/sample_vidazoz.OZJ", tf::ozj(speckled(16, {150, 30, 40}, 81)));
    out.put("Data/Monster/sample_darez.OZJ", tf::ozj(speckled(16, {170, 110, 40}, 82)));
    out.put("Data/Monster/sample_balram.OZJ", tf::ozj(speckled(16, {90, 100, 60}, 83)));
    out.put("Data/Monster/sample_spirit.OZJ", tf::ozj(speckled(16, {150, 150, 210}, 84)));
    out.put("Data/Monster/sample_ballista.OZJ", tf::ozj(speckled(16, {110, 80, 50}, 85)));
}

}  // namespace

// The three steps write to separate folders, Interface, Monster and Effect, and none reads what
// another wrote.
void fortress_hud(Sink& out) {
    pictures(out);
    monsters(out);
    out.put("Data/Effect/mhoujin_R.OZJ", tf::ozj(circle(64)));
}

std::vector<test_texts::Record> fortress_hud_texts() {
    // In printf style %d takes one integer and %% prints a single percent sign, so 1968 reads
    // "100% of the altars" once formatted. Number 1976, in the gap after 1973, belongs to
    // guild_texts.
    return {
        {681, "Hero"},
        {1948, "Dark elves: %d"},
        {1949, "Vidazoz"},
        {1957, "The fortress is under attack!"},
        {1958, "Guard the Wolf Statue with your lives."},
        {1959, "Heroes of level 260 may make contracts at the altars."},
        {1960, "Kneel on an altar to keep its contract."},
        {1961, "Vidazoz leads the dark elves."},
        {1962, "Ballistas shoot into the field."},
        {1963, "Break the dark elves' ranks."},
        {1964, "The battle begins soon."},
        {1965, "Hold the five altars."},
        {1966, "Each altar takes two contracts."},
        {1967, "The shield falls as the altars fall."},
        {1968, "100%% of the altars keep the shield up."},
        {1969, "Win, and the fortress stays ours."},
        {1970, "Lose, and the monsters hold it."},
        {1971, "Your rank follows your deeds."},
        {1972, "Good luck, heroes."},
        {1973, "Class"},
        {1977, "Score"},
        {2000, "The fortress holds! Every hero's deeds count 100%%."},
        {2001, "Experience goes to the heroes by rank."},
        {2009, "The fortress has fallen to the monsters."},
    };
}

}  // namespace sample::internal
