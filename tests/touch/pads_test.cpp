// The touch pads' tables and dressing: tints, weapon shares, the weapon word of the hands,
// the potion kinds a quick key counts, the faces, glyphs and captions of players-only mode
// and of the target lock, and the covered test of a pad's rim.
#include <gtest/gtest.h>

#include "support/digest/digest.hpp"
#include "touch/pads.hpp"
#include "touch/stick.hpp"
#include "ui/panes.hpp"
#include "vocab/windows/windows.hpp"

namespace {

using namespace touch;
using Kind = Pad::Kind;

// Checks what the pads would show without drawing anything. The table tests feed rows field by
// field into a digest, so an edit to a tint, share or aim part needs a new digest, and an added
// row a new count too. The other tests build their input by hand and read one function's result:
// an item's group and name or an inventory gives a weapon word, a key with its binding gives
// potion kinds, and a pad with a diameter and a PadState gives a Look. The last one sets a pad's
// rim against an open window.
TEST(PadTables, TintDigest) {
    support::TableDigest d;
    for (const TintRow& r : TINTS) d.row(int(r.tint), r.srgb, int(r.r), int(r.g), int(r.b));
    EXPECT_EQ(d.rows(), 6u);
    EXPECT_TRUE(d.check("bc79a86eb3e18442"));
}

TEST(PadTables, WeaponShareDigest) {
    support::TableDigest d;
    for (const ShareRow& r : WEAPON_SHARES) d.row(r.word, int(r.share));
    EXPECT_EQ(d.rows(), 6u);
    EXPECT_TRUE(d.check("2fac80b670ebe60b"));
    // The digest covers the rows; these two calls cover the lookup by word. The sword's 37 comes
    // back below in the size of the Skill pad's glyph.
    EXPECT_EQ(weapon_share("sword"), 37);
    EXPECT_EQ(weapon_share("crossbow"), 37);
}

TEST(PadTables, AimPartDigest) {
    support::TableDigest d;
    for (const AimPartRow& r : AIM_PARTS) d.row(int(r.kind), r.picture, r.z, r.base, r.alpha);
    EXPECT_EQ(d.rows(), 4u);
    EXPECT_TRUE(d.check("47cda7d924210675"));
}

TEST(PadTints, TheSameNumbersInTwoSpacesAreTwoColours) {
    EXPECT_NE(tint(Tint::Pvp).to_linear(), tint(Tint::PvpFace).to_linear());
    // PvpFace's channels leave to_linear unchanged: 155/255, about 0.61, is already linear.
    // Decoded as sRGB the same number would become about 0.33, a much darker colour, so the space
    // flag in a tint's row matters as much as its numbers.
    EXPECT_EQ(tint(Tint::PvpFace).to_linear(), glm::vec4(1, 155 / 255.0f, 144 / 255.0f, 1));
}

// A word found in the name beats the item's group: "Sword of Air" is a sword in the group where
// "Skull Staff" is a staff. Group 4 needs care, since "Arrow" alone is no weapon but "Arrow Viper
// Bow" is a bow, and "Arquebus", which names neither kind, is a crossbow. The lower-case "scythe"
// matches nothing and so gets "spear", as "Light Spear" in its group does.
TEST(WeaponWord, OneHand) {
    struct Case {
        std::uint8_t group;
        std::string_view name;
        // Empty means the item is not a weapon, which lets the caller look at the other hand.
        std::optional<std::string_view> word;
    };
    const Case cases[] = {
        {4, "Arrow", std::nullopt},        {4, "Bolt", std::nullopt},       {4, "Golden Crossbow", "crossbow"},
        {4, "Arquebus", "crossbow"},       {4, "Elven Bow", "bow"},         {4, "Arrow Viper Bow", "bow"},
        {0, "Kris", "sword"},              {1, "Small Axe", "axe"},         {2, "Morning Star", "mace"},
        {3, "Berdysh", "scythe"},          {3, "Great Scythe", "scythe"},   {3, "Bill of Balrog", "scythe"},
        {3, "Light Spear", "spear"},       {5, "Skull Staff", "staff"},     {2, "Great Scepter", "scepter"},
        {5, "Sword of Air", "sword"},      {6, "Small Shield", std::nullopt}, {6, "Axe of Nothing", "axe"},
        {3, "scythe", "spear"},  // matching is case-sensitive
    };
    for (const Case& c : cases) EXPECT_EQ(weapon_of(c.group, c.name), c.word) << c.name;
}

// The right hand is asked first, and the left when the right gives no word. A quiver {4, 15} on
// the right gives none, so the bow {4, 1} on the left decides. If neither hand has a weapon the
// answer is still a word, "sword", so a pad has a picture to show.
TEST(WeaponWord, TheLeftHandWhenTheRightHoldsNoWeapon) {
    struct Case {
        std::optional<inventory::Kind> right, left;
        std::string_view word;
    };
    const Case cases[] = {
        {inventory::Kind{4, 8}, std::nullopt, "crossbow"},         // Crossbow
        {inventory::Kind{4, 15}, inventory::Kind{4, 1}, "bow"},     // an Arrow quiver, a bow
        {inventory::Kind{4, 7}, inventory::Kind{4, 8}, "crossbow"}, // Bolt, a crossbow
        {std::nullopt, inventory::Kind{6, 0}, "sword"},             // a shield alone
        {inventory::Kind{4, 7}, std::nullopt, "sword"},             // ammunition alone
    };
    for (const Case& c : cases) {
        inventory::Inventory inv;
        // Item 0 is the right hand and item 1 the left; a hand without a value keeps its default
        // item.
        if (c.right) inv.items[0] = items::Item{c.right->first, c.right->second};
        if (c.left) inv.items[1] = items::Item{c.left->first, c.left->second};
        EXPECT_EQ(weapon_word(&inv), c.word);
    }
    // A null inventory is allowed and gets the same fallback as hands without a weapon.
    EXPECT_EQ(weapon_word(nullptr), "sword");
}

// A binding overrides the key's own family: key 1 counts {14, 4} to {14, 6} when unbound, but {14,
// 0} to {14, 3} once bound to {14, 1}. The level comes from the binding too, and is 0 without one.
// A kind outside the families, such as {14, 7} or {13, 2}, counts just itself.
TEST(PotionKinds, AKeyCountsItsFamilyAtItsLevel) {
    using K = inventory::Kind;
    struct Case {
        std::uint8_t key;
        std::optional<inventory::QuickKind> quick;
        std::vector<K> kinds;
        std::uint8_t level;
    };
    const Case cases[] = {
        {0, std::nullopt, {{14, 3}, {14, 2}, {14, 1}, {14, 0}}, 0},
        {1, std::nullopt, {{14, 6}, {14, 5}, {14, 4}}, 0},
        {1, inventory::QuickKind{14, 1, 0}, {{14, 3}, {14, 2}, {14, 1}, {14, 0}}, 0},
        {0, inventory::QuickKind{14, 5, 2}, {{14, 6}, {14, 5}, {14, 4}}, 2},
        {0, inventory::QuickKind{14, 36, 0}, {{14, 37}, {14, 36}, {14, 35}}, 0},
        {0, inventory::QuickKind{14, 40, 1}, {{14, 40}, {14, 39}, {14, 38}}, 1},
        {0, inventory::QuickKind{14, 7, 3}, {{14, 7}}, 3},
        {0, inventory::QuickKind{13, 2, 0}, {{13, 2}}, 0},
    };
    for (const Case& c : cases) {
        const PotionKinds p = potion_kinds(c.key, c.quick);
        // Comparing whole lists pins the order as well, highest number first.
        EXPECT_EQ(std::vector<K>(p.list().begin(), p.list().end()), c.kinds);
        EXPECT_EQ(p.level, c.level);
    }
}

TEST(PadLook, PlayersOnlyModeTurnsFacesGlyphsAndCaptions) {
    PadState st;
    st.pvp = true;
    // The second argument is the pad's diameter, which also picks the face: 88 gives
    // "face_88_pvp". Slot 1 has no skill set here, so it shows the plus.
    const Look attack = look({Kind::Attack}, 88, st), target = look({Kind::Target}, 38, st);
    const Look pick = look({Kind::Pick}, 44, st), slot = look({Kind::Slot, 1}, 50, st);
    EXPECT_EQ(attack.face, "face_88_pvp");
    EXPECT_EQ(attack.face_tint, tint(Tint::White)) << "Attack's face keeps white";
    EXPECT_EQ(attack.picture, "sword");
    EXPECT_EQ(attack.glyph_tint, tint(Tint::PvpWeapon));
    EXPECT_EQ(target.face, "face_38_pvp");
    EXPECT_EQ(target.picture, "swords");
    // The next line dereferences the caption, so a missing one has to end the test here.
    ASSERT_TRUE(target.caption);
    EXPECT_EQ(target.caption->text, "PVP");
    EXPECT_EQ(pick.face_tint, tint(Tint::PvpFace));
    EXPECT_EQ(slot.picture, "plus");
    EXPECT_EQ(slot.glyph_tint, tint(Tint::Pvp));
    EXPECT_FLOAT_EQ(slot.glyph_size, 22);

    // The pvp flag stays set, so both modes ask for the same caption and glyph.
    st.locked = true;
    const Look locked = look({Kind::Target}, 38, st);
    EXPECT_EQ(locked.picture, "crosshair");
    EXPECT_EQ(locked.caption->text, "LOCK") << "the lock wins over players-only mode";
    EXPECT_EQ(locked.caption->color, tint(Tint::Lock));
}

TEST(PadLook, SkillPicturesByTheirRoundFlag) {
    PadState st;
    // With s at 1.5 the margins are 10 * 1.5 = 15 and 8 * 1.5 = 12, which leaves pictures of 117
    // on the 132 pad and 63 on the 75 pad.
    st.s = 1.5f;
    st.main_skill = skills::SlotIcon{{}, {{0, 0}, {60, 84}}, false};
    st.slots[0] = skills::SlotIcon{{}, {{160, 0}, {320, 160}}, true};
    const Look attack = look({Kind::Attack}, 132, st), skill = look({Kind::Skill}, 81, st);
    const Look slot = look({Kind::Slot, 0}, 75, st), empty = look({Kind::Skill}, 81, PadState{});
    EXPECT_EQ(attack.glyph, Look::Glyph::Skill);
    EXPECT_FLOAT_EQ(attack.glyph_size, 132 - 15) << "a square picture: d - 10s";
    EXPECT_FLOAT_EQ(slot.glyph_size, 75 - 12) << "a round one: d - 8s";
    EXPECT_EQ(skill.picture, "sword") << "with a main skill the Skill pad swings";
    EXPECT_FLOAT_EQ(skill.glyph_size, 81 * 37 / 72.0f);
    EXPECT_EQ(empty.glyph, Look::Glyph::None) << "without one it only opens the list";
}

TEST(PadLook, PotionsAndNames) {
    PadState st;
    // A count of 0 is still written as "0"; the caption is not dropped.
    st.potions = {12, 0};
    st.names = true;
    st.upright_phone = true;
    const Look red = look({Kind::Potion, 0}, 55, st), blue = look({Kind::Potion, 1}, 55, st);
    const Look names = look({Kind::Names}, 45, st);
    EXPECT_EQ(red.picture, "potion_red");
    EXPECT_EQ(blue.picture, "potion_blue");
    EXPECT_EQ(red.caption->text, "12");
    EXPECT_EQ(blue.caption->text, "0");
    EXPECT_FLOAT_EQ(red.caption->size, 15) << "the upright phone's count";
    EXPECT_EQ(names.face, "face_soft_lit");
    EXPECT_EQ(names.glyph_tint, tint(Tint::Lock));
}

TEST(PadCover, OneRimPointUnderTheInventoryColumnHidesThePad) {
    engine::window::Window w;
    // At 640 x 480 with a default Display one HUD unit is one window pixel, so the column's edge
    // can be used directly as a pad position.
    w.resolution = engine::window::WindowResolution::logical(640, 480, 1);
    const hud::Display d;
    windows::Open open;
    open.inventory = true;
    const ui::Panes panes;
    ASSERT_TRUE(open.left_edge());
    const float edge = *open.left_edge();
    EXPECT_FALSE(covered(w, d, open, panes, nullptr, {edge - 21, 200}, 20)) << "the rim stops 1 px short";
    EXPECT_TRUE(covered(w, d, open, panes, nullptr, {edge - 19, 200}, 20)) << "the rim's rightmost point crosses";
    // This centre is well inside the column's width, so height alone decides: with radius 20 even
    // the top of the rim is at y 440, already on the main bar.
    EXPECT_FALSE(covered(w, d, open, panes, nullptr, {edge + 30, 460}, 20)) << "below the bar's top nothing covers";
}

}  // namespace
