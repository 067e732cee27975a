// Item pictures: the kind lists and wear bands as written, wear tints and counts, the entries
// drawn, where a view stands, turns and grows in a frame, and the rebuild of the views (only
// on a change; a worn wing fitted into its slot) in the windows' headless app.
#include "windows_fixture.hpp"

#include "kind_digest.hpp"
#include "endurance/endurance.hpp"
#include "support/digest/digest.hpp"
#include "items/kinds.hpp"
#include "windows/kinds.hpp"
#include "windows/pictures.hpp"

namespace windows_test {
namespace {

using support::item;
using windows::ItemView;
using windows::Rect;

// Each list is checked by its own digest, so a failure names the list even though it does not name
// the row.
TEST(PictureTables, KindListsAndWearBandsAsWritten) {
    namespace in = windows::internal;
    EXPECT_TRUE(digest(in::wearing_kinds()).check("6a820313b4c916fe")) << "kinds that wear";
    EXPECT_TRUE(digest(in::stack_kinds()).check("fca424bef8414ccb")) << "stacks counted by durability";
    EXPECT_TRUE(digest(in::bundle_kinds()).check("5a6c89130b32e404")) << "bundles counted by level";
    support::TableDigest bands;
    // A band holds a threshold in tenths and two colours, one for the cells and one for the worn
    // slots. Both go into the row, so a change to either fails.
    for (const auto& b : in::wear_bands()) bands.row(b.tenths, b.cell[0], b.cell[1], b.cell[2], b.worn[0], b.worn[1], b.worn[2]);
    EXPECT_EQ(bands.rows(), 4u);
    EXPECT_TRUE(bands.check("53a780dfc05d3c60"));
}

// [SECTION] Tints and counts

TEST(WearTints, ByTheShareOfTheFullDurability) {
    items::Item sword = item(0, 0);
    const std::uint32_t f = endurance::max_of(sword);
    // From 4 up, the durabilities probed below (0, f / 2, f / 2 + 1 and f) are four different
    // values; with less, two of them could fall together.
    ASSERT_GE(f, 4u) << "the sword has a full durability";
    // Changes the shared sword on each call, so every probe replaces the durability of the one
    // before.
    const auto colour = [&](std::uint32_t d) {
        sword.durability = std::uint8_t(d);
        return windows::cell_tint(sword);
    };
    using engine::render::Color;
    EXPECT_EQ(colour(0), Color::linear(1, 0, 0, 0.4f)) << "broken";
    // The half itself belongs to the worn band. With a full durability of 20 the yellow ends at 10
    // and 11 is sound; with 21 the division gives 10, just under half, and 11 is just over.
    EXPECT_EQ(colour(f / 2), Color::linear(1, 1, 0, 0.4f)) << "half";
    EXPECT_EQ(colour(f / 2 + 1), Color::linear(80.0f / 255, 128.0f / 255, 128.0f / 255, 0.6f)) << "above half: sound";
    // Durability 0 would paint gear that wears as broken, so this shows that the kind is looked at
    // before the durability.
    items::Item arrows = item(4, 15, 0, 0);
    EXPECT_EQ(windows::cell_tint(arrows), colour(f)) << "arrows never show wear";
    EXPECT_FALSE(windows::wears(arrows));
}

TEST(WearTints, WornGearThatCannotBeWornThereIsRed) {
    hud::Stats stats;
    stats.level = 400;
    // Level and stats are set high so that no requirement of the sword can fail, which leaves the
    // slot as the only reason for the red.
    stats.stats.fill(2000);
    items::Item sword = item(0, 0, 0, 255);
    EXPECT_EQ(windows::worn_tint(sword, 2, stats, 0), engine::render::Color::linear(1, 0, 0, 64.0f / 255)) << "a sword as a helm";
    EXPECT_FALSE(windows::worn_tint(sword, 0, stats, 0)) << "in the hand it is fine";
    // An empty result means that no tint is laid over the slot. The durability is 0 in this line
    // and the next, so the ring's level alone makes the difference.
    EXPECT_FALSE(windows::worn_tint(item(13, 20, 1, 0), 10, stats, 0)) << "the transformation rings of +1 and +2 never";
    EXPECT_TRUE(windows::worn_tint(item(13, 20, 3, 0), 10, stats, 0)) << "at +3 it wears like a ring";
}

TEST(Counts, StacksAndBundles) {
    // For a stack the count is its durability. A stack of one shows no number, so the caller gets
    // nullopt and not 1.
    EXPECT_EQ(windows::count_of(item(14, 0, 0, 37)), 37u);
    EXPECT_EQ(windows::count_of(item(14, 0, 0, 1)), std::nullopt) << "a single potion";
    // A bundle's count follows from its level, here +2 giving 30; its durability plays no part.
    EXPECT_EQ(windows::count_of(item(12, 30, 2)), 30u) << "a bundle of jewels";
    // A sword's durability of 40 is wear and not a count, so the kind has to be checked first.
    EXPECT_EQ(windows::count_of(item(0, 0, 0, 40)), std::nullopt);
}

// [SECTION] Entries

TEST(Entries, WornSlotsNarrowedQuickBoxesAndPictures) {
    // The order of the entries is part of what is tested: worn slots, then bag cells, then quick
    // boxes, then pictures.
    windows::Open open;
    open.inventory = true;
    inventory::Inventory inv;
    inv.items[3] = item(8, 0);
    inv.items[12] = item(14, 0, 0, 5);
    inv.items[80] = item(14, 1);  // an extension bag that is locked
    windows::Pictures pictures;
    pictures.entries.push_back({item(0, 0), "market", Rect{10, 10, 50, 50}});
    const auto e = windows::entries(open, inv, pictures);
    ASSERT_EQ(e.size(), 4u) << "armour, potion, its quick box and the picture; nothing of a locked bag";
    // The slot spans 75 to 121 by 87 to 153 within the column at 450. It is pulled in by 1 on the
    // left, 3 on the right and 4 at the bottom, then raised by 10, which gives (526, 77) to (568,
    // 139).
    EXPECT_EQ(e[0].rect, (Rect{450 + 75 + 1, 87 - 10, 450 + 121 - 3, 153 - 4 - 10})) << "the armour stands 10 higher";
    EXPECT_EQ(e[1].rect, (Rect{465, 200, 485, 220}));
    // The potion in slot 12 is listed a second time under kind -2, which stands for the main bar's
    // quick boxes. Kind -4 below stands for pictures that a window asks for, told apart by their
    // source.
    EXPECT_EQ(e[2].kind, -2);
    EXPECT_EQ(e[2].rect, (Rect{10, 443, 30, 463})) << "quick key Q's box";
    EXPECT_EQ(e[3].kind, -4);
    EXPECT_EQ(e[3].source, "market");
}

TEST(Entries, TheEquipmentScaleStopsAtItsLargest) {
    windows::Open open;
    open.inventory = true;
    // The left panel is 600 wide. By the width rule seen at 190 wide, (190 - 16) / 166, it would
    // scale to about 3.52, so the lower scale expected below comes from the limit and not from the
    // width.
    open.opt = windows::TwoPanel{{Rect{0, 0, 600, 429}, Rect{600, 0, 640, 429}}, {0, 0}, 34};
    open.panes = {windows::Pane::of(windows::Pane::Kind::Equip), windows::Pane::of(windows::Pane::Kind::Bag)};
    EXPECT_FLOAT_EQ(windows::equip_scale(windows::docks(open)), 2.3013158f);
}

// [SECTION] Placing

ItemView bag_view() {
    // The common start of the placing tests: a 20 x 20 cell whose anchor is 0.5 across and 0.6
    // down, at (475, 212). Its middle is (475, 210), so a mix-up of anchor and middle shows as a
    // difference of 2.
    ItemView v;
    v.rect = {465, 200, 485, 220};
    v.pose = item_display::Pose{};  // anchor (0.5, 0.6), scale 0.0025, turned (270, -10, 0)
    v.rotation = windows::pose_turn(270, -10, 0);
    v.kind = 0;
    v.cell = 12;
    return v;
}

// The item models and count digits are drawn by cameras above every window: a window opened
// above theirs hides them where it overlaps them.
TEST(CoverItems, AModelUnderAWindowOpenedAboveItsOwnIsHidden) {
    // The letter covers (100, 100) to (300, 250) and the friend window (10, 250) to (260, 420).
    // The friend window is opened last and so stands above the letter.
    ui::Panes panes;
    panes.open("letter_read", {100, 100}, {200, 150});
    panes.open("friends", {10, 250}, {250, 170});
    auto view = [](std::int8_t kind, Rect r, std::string_view source = {}) {
        ItemView v;
        v.kind = kind;
        v.rect = r;
        v.source = source;
        return v;
    };
    struct Case {
        const char* what;
        ItemView view;
        bool hidden;
    };
    // A picture belongs to the window its source names, so the same rectangle can be hidden for
    // one source and shown for another. Touching an edge, as at x 260, is no overlap.
    const Case cases[] = {
        {"a bag item under the friend window", view(0, {240, 300, 260, 320}), true},
        {"a bag item beside every window", view(0, {460, 300, 480, 320}), false},
        {"a shop item touching a window's edge only", view(2, {260, 300, 280, 320}), false},
        {"a quick-potion box of the main bar", view(-2, {10, 443, 30, 463}), false},
        {"the letter's picture under the friend window", view(-4, {120, 240, 160, 260}, "letter_show"), true},
        {"the friend window's own picture", view(-4, {20, 300, 60, 340}, "friends"), false},
        {"the letter's picture clear of the friend window", view(-4, {120, 120, 160, 160}, "letter_show"), false},
        {"a docked market row's picture inside the friend window", view(-4, {20, 300, 60, 340}, "market"), true},
        {"the docked market's sell slot inside the friend window", view(-4, {30, 310, 50, 330}, "market_slot"), true},
        {"a docked market row's picture beside every window", view(-4, {460, 300, 480, 320}, "market"), false},
    };
    for (const Case& c : cases) {
        // The owner's rank is asked for first, because only panes above the owner can cover a
        // view. A view without a rank counts as not hidden.
        const auto owner = windows::owner_rank(panes, c.view);
        EXPECT_EQ(owner && windows::covered(panes, c.view.rect, *owner), c.hidden) << c.what;
    }
}

TEST(PlaceView, AViewStandsAtItsAnchor) {
    const windows::ViewFrame f;  // 640 x 480 at scale 1
    const auto t = windows::place_view(bag_view(), f);
    // The camera has its origin in the middle of the screen with y pointing up, while rectangles
    // count from the top left. The anchor (475, 212) therefore lands at (155, 28).
    EXPECT_FLOAT_EQ(t.translation.x, 475 - 320);
    EXPECT_FLOAT_EQ(t.translation.y, 240 - 212);
    EXPECT_FLOAT_EQ(t.translation.z, 0);
    EXPECT_FLOAT_EQ(t.scale.x, 137.5f * 0.0025f);
    EXPECT_EQ(t.rotation, windows::pose_turn(270, -10, 0));
}

TEST(PlaceView, TheHeldViewFollowsThePointerLargerAndInFront) {
    windows::ViewFrame f;
    // Grid 0 and slot 12 match the kind and cell of the view, and that match makes it the held
    // one.
    f.held = windows::Held{0, 12};
    f.cursor = glm::vec2{100, 100};
    f.seconds = 0.1f;  // 45 degrees of spin
    const auto t = windows::place_view(bag_view(), f);
    EXPECT_FLOAT_EQ(t.translation.x, 100 - 320);
    // The cell's size is kept and centred on the pointer: 20 high around y 100 starts at 90, and
    // the anchor lies 0.6 x 20 = 12 below that.
    EXPECT_FLOAT_EQ(t.translation.y, 240 - (90 + 12));
    // The depth puts the held model in front of the resting ones, which stand at 0.
    EXPECT_FLOAT_EQ(t.translation.z, 1500);
    EXPECT_FLOAT_EQ(t.scale.x, 137.5f * 1.4285715f * 0.0025f);
    // The spin takes the place of the pose's middle angle and is not added to it: the -10 of the
    // pose is gone, and the result is 45, not 35.
    EXPECT_EQ(t.rotation, windows::pose_turn(270, 45, 0));
}

TEST(PlaceView, WhatSpinsUnderThePointer) {
    windows::ViewFrame f;
    // Inside the cell's rectangle, which spans (465, 200) to (485, 220).
    f.virt = glm::vec2{470, 205};
    f.seconds = 0.1f;
    EXPECT_EQ(windows::place_view(bag_view(), f).rotation, windows::pose_turn(270, 45, 0)) << "a hovered bag item";
    ItemView picture = bag_view();
    // The pointer is still over the rectangle, but a picture turns only when its spins flag is
    // set, unlike a bag item.
    picture.kind = -4;
    EXPECT_EQ(windows::place_view(picture, f).rotation, picture.rotation) << "a picture that does not spin";
    picture.spins = true;
    // Scales the model within its rectangle: 137.5 x 0.5 x 0.0025 is half the size of a bag item.
    picture.factor = 0.5f;
    const auto t = windows::place_view(picture, f);
    EXPECT_EQ(t.rotation, windows::pose_turn(270, 45, 0)) << "a market picture";
    EXPECT_FLOAT_EQ(t.scale.x, 137.5f * 0.5f * 0.0025f) << "its factor applies";
    f.virt = glm::vec2{300, 300};
    EXPECT_EQ(windows::place_view(bag_view(), f).rotation, bag_view().rotation) << "elsewhere it rests";
}

TEST(PlaceView, ABoxOfTheBarGoesByTheBarsTransform) {
    windows::ViewFrame f;
    // A scale of 2 followed by an offset of 10. The anchor's x of 20 in the bar's own units
    // becomes 10 + 2 x 20 = 50, and the model's scale doubles with it.
    f.bar = hud::Transform{2, 10, -500};
    ItemView quick = bag_view();
    quick.kind = -2;
    quick.rect = {10, 443, 30, 463};
    const auto t = windows::place_view(quick, f);
    EXPECT_FLOAT_EQ(t.translation.x, 10 + 40 - 320);
    EXPECT_FLOAT_EQ(t.scale.x, 2 * 137.5f * 0.0025f);
}

TEST(PlaceView, AFittedViewIsCentredOnItsRectangle) {
    const windows::ViewFrame f;
    ItemView v = bag_view();
    // No rotation, so that the centre's x and y below can be read straight off the screen axes.
    v.rotation = glm::quat{1, 0, 0, 0};
    // A scale and the middle of the model. The middle is subtracted so that the model's own
    // extent, not its origin, is centred on the rectangle.
    v.fitted = std::pair{2.0f, glm::vec3{1, 2, 3}};
    const auto t = windows::place_view(v, f);
    const float s = 137.5f * 2;
    EXPECT_FLOAT_EQ(t.translation.x, 475 - 320 - 1 * s);
    // The rectangle's middle, 210, is used here and not the anchor's 212. The middle of the model
    // moves by s = 275 for each unit, without the pose's 0.0025, which enters only the scale.
    EXPECT_FLOAT_EQ(t.translation.y, 240 - 210 - 2 * s);
    EXPECT_FLOAT_EQ(t.scale.x, s * 0.0025f);
}

// [SECTION] Rebuild

// A model of one triangle spanning `w` x `h` units, upright once posed.
test_formats::Model span_model(float w, float h) {
    test_formats::Model m = test_formats::tiny_model();
    // The base lies along x and the tip along z, because the pose's turn of 270 degrees stands z
    // upright on the screen.
    m.meshes[0].vertices = {{0, {-w / 2, 0, 0}}, {0, {w / 2, 0, 0}}, {0, {0, 0, h}}};
    return m;
}

class Views : public Windows {
protected:
    void SetUp() override {
        Windows::SetUp();
        // The potion is small enough for its cell and the wing far too large for its slot, so the
        // tests meet both the plain and the fitted placement. The files are written before the
        // first frame looks for them.
        test_formats::write(data.path() / "Item" / "Potion01.bmd", test_formats::bmd10(span_model(10, 10)));
        test_formats::write(data.path() / "Item" / "Wing01.bmd", test_formats::bmd10(span_model(1000, 400)));
    }
    std::vector<Entity> views() {
        std::vector<Entity> out;
        for (Entity e : w().query<Entity, engine::ecs::With<ItemView>>()) out.push_back(e);
        return out;
    }
};

TEST_F(Views, TheyAreRebuiltOnlyWhenSomethingTheyShowChanged) {
    inv().items[12] = item(14, 0, 0, 5);
    inv().items[7] = item(12, 0, 0, 255);
    open().inventory = true;
    frame(2);
    // The entities themselves are kept for comparison. A rebuild makes new ones, so an equal list
    // proves that none took place even if the views would look the same.
    const auto first = views();
    ASSERT_EQ(first.size(), 3u) << "the potion, its quick box and the wings";
    EXPECT_EQ(count<windows::CellTint>(), 1u) << "the potion's cell; its count needs the digit sheet this folder lacks";
    frame(3);
    EXPECT_EQ(views(), first) << "nothing changed: the same views";
    // Nothing in the inventory changes here, only the hero's numbers. They count as a change
    // because the tints of worn slots depend on them.
    stats().level = 12;
    frame();
    const auto after = views();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_NE(after, first) << "a level-up redraws them";
    EXPECT_EQ(count<windows::CellTint>(), 2u) << "now the numbers are known, the wings' slot shows they are not his to wear";
}

// A card that is no window but shows over the windows (the phone's whisper card) hides the
// models under it while it shows, and only those.
TEST_F(Views, ACardOverTheWindowsHidesTheModelsUnderItWhileItShows) {
    inv().items[12] = item(14, 0, 0, 5);
    inv().items[7] = item(12, 0);
    open().inventory = true;
    frame(2);
    std::optional<Entity> potion, wings;
    for (Entity e : views()) (get<ItemView>(e).cell == 12 && get<ItemView>(e).kind == 0 ? potion : wings) = e;
    ASSERT_TRUE(potion && wings);
    const Rect r = get<ItemView>(*potion).rect;
    // Anything but Hidden counts as shown, whichever other visibility the view carries.
    const auto shown = [&](Entity e) { return get<engine::render::Visibility>(e) != engine::render::Visibility::Hidden; };
    ASSERT_TRUE(shown(*potion));
    // The card starts 5 outside the potion's cell and ends 10 short of its far edges, so a partial
    // overlap is enough to hide the model.
    const Entity card = w().spawn(engine::ui::Node::absolute(), hud::Virt{r.x0 - 5, r.y0 - 5, r.x1 - 10, r.y1 - 10},
                                  ui::OverItems{}, engine::render::Visibility::Inherited);
    frame(3);
    EXPECT_FALSE(shown(*potion));
    EXPECT_TRUE(shown(*wings)) << "clear of the card";
    *w().get_mut<engine::render::Visibility>(card) = engine::render::Visibility::Hidden;
    // The card's entity still exists with the same rectangle, so its visibility has to be looked
    // at and not just its presence.
    frame(3);
    EXPECT_TRUE(shown(*potion)) << "the card is gone";
}

// The item camera covers the whole window: in the upright layout, whose interface ends with
// the game strip at the top, the bar's potion still stands in its box, not far below it.
TEST_F(Views, TheBarsPotionStandsInItsBoxInTheUprightLayout) {
    inv().items[12] = item(14, 0, 0, 5);
    for (const bool upright : {false, true}) {
        display().upright = upright;
        frame(2);
        std::optional<Entity> box;
        for (Entity e : views())
            if (get<ItemView>(e).kind == -2) box = e;
        ASSERT_TRUE(box) << upright;
        const auto& win = w().get<engine::window::Window>(window);
        // Computed from the window and the display for each layout, so the expected box follows
        // the bar wherever the layout puts it.
        const hud::Transform bar = hud::bar_scale(win, w().resource<hud::Display>());
        const Rect r = get<ItemView>(*box).rect;
        const glm::vec2 lo = bar.to_window({r.x0, r.y0}), hi = bar.to_window({r.x1, r.y1});
        // Turns the camera's y, up from the middle of the window, into a distance from the top, as
        // the box's edges are given.
        const float y = win.height() / 2 - get<engine::render::Transform>(*box).translation.y;
        // The model stands at its anchor and not at the box's middle, so the test asks only that
        // it lies between the edges.
        EXPECT_GE(y, lo.y) << upright;
        EXPECT_LE(y, hi.y) << upright;
    }
}

TEST_F(Views, AWideWornWingIsFittedIntoItsSlotAtThreeQuarters) {
    inv().items[7] = item(12, 0);
    open().inventory = true;
    frame(2);
    const auto v = views();
    // Worn wings have no bag cell and no quick box, so they give one view.
    ASSERT_EQ(v.size(), 1u);
    const ItemView& wing = get<ItemView>(v[0]);
    ASSERT_TRUE(wing.fitted) << "1000 units would not fit its slot";
    EXPECT_FLOAT_EQ(wing.fitted->first, 0.75f);
}

// A blade whose posed model would reach out of its cells (the sample's Blade crossed two
// columns of the bag) is shrunk into them; a model that fits keeps its pose placement.
TEST_F(Views, ABladeLongerThanItsCellsIsFittedIntoThem) {
    const items::Item blade = item(0, 5);
    // The model's path is asked from the item, so the oversized file lands where the views will
    // look for it. It has to be there before the first frame.
    const auto file = items::model(blade);
    ASSERT_TRUE(file);
    test_formats::write(data.path() / std::string(*file), test_formats::bmd10(span_model(2000, 2000)));
    inv().items[16] = blade;
    open().inventory = true;
    frame(2);
    // A copy of the view, not a pointer, so it does not depend on the entity afterwards.
    std::optional<ItemView> shown;
    for (Entity e : views())
        if (get<ItemView>(e).cell == 16) shown = get<ItemView>(e);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(shown->fitted) << "2000 units stand out of a 1 x 3 cell column";
    EXPECT_LT(shown->fitted->first, 1.0f);
}

}  // namespace
}  // namespace windows_test
