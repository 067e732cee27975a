// The pointer-over-window test: which frames keep a click from the world.
#include <gtest/gtest.h>

#include "windows/pointer.hpp"

namespace {

using windows::PointerScene;

// Only the place is set here; every other member keeps its default, so a table row states just the
// condition it adds. The last row uses a bare scene instead, where no place is set.
PointerScene at(glm::vec2 virt) {
    PointerScene s;
    s.virt = virt;
    return s;
}

TEST(PointerOverWindow, OnlyWhatTakesThePointerCounts) {
    struct Row {
        const char* what;
        PointerScene s;
        bool over;
    };
    // The scene comes by value, so the change touches a copy and a whole row can be built inside
    // the const array's initialiser.
    auto with = [](PointerScene s, auto change) {
        change(s);
        return s;
    };
    // The rows work in pairs around an edge. The bar counts from y 429 itself but not at 428.5,
    // and the chat box from 283 but not at 282. The point {320, 200} is open ground in the first
    // row, so held, asking and node_taken must each turn the answer alone.
    const Row rows[] = {
        {"the open ground", at({320, 200}), false},
        {"an empty notice row (a plain node)", at({320, 340}), false},
        {"the system strip's corner", at({100, 120}), false},
        {"the main bar", at({320, 429}), true},
        {"just above the bar", at({320, 428.5f}), false},
        {"an open pane", with(at({500, 100}), [](auto& s) { s.pane_covers = true; }), true},
        {"a docked window", with(at({500, 100}), [](auto& s) { s.docked = true; }), true},
        {"an item on the pointer", with(at({320, 200}), [](auto& s) { s.held = true; }), true},
        {"a message box", with(at({320, 200}), [](auto& s) { s.asking = true; }), true},
        {"a hovered button or line", with(at({320, 200}), [](auto& s) { s.node_taken = true; }), true},
        {"the chat box while typing", with(at({100, 350}), [](auto& s) { s.chat = glm::vec2{100, 350}; }), true},
        {"the chat box's top with 6 rows", with(at({100, 283}), [](auto& s) { s.chat = glm::vec2{100, 283}; }), true},
        {"above the chat box's 6 rows", with(at({100, 282}), [](auto& s) { s.chat = glm::vec2{100, 282}; }), false},
        {"right of the chat box", with(at({285, 350}), [](auto& s) { s.chat = glm::vec2{285, 350}; }), false},
        {"3 rows: the old top is the world", with(at({100, 300}), [](auto& s) {
             // This y lies inside the six-row box, whose top is near 283. With three rows the top
             // sits lower, so the same point belongs to the world.
             s.chat = glm::vec2{100, 300};
             s.chat_rows = 3;
         }), false},
        {"no pointer in the window", PointerScene{}, false},
    };
    for (const Row& r : rows) EXPECT_EQ(windows::over_window(r.s), r.over) << r.what;
}

TEST(PointerOverWindow, ADragFromAWindowKeepsCountingUntilLetGo) {
    struct Row {
        const char* what;
        bool was, over, held, fresh, result;
    };
    // The earlier answer carries over only while the button is held and the press is not fresh.
    // Clearing held or setting fresh turns the first row's true into false, while being over a
    // window now is enough without either.
    const Row rows[] = {
        {"dragged out of a window", true, false, true, false, true},
        {"let go over the world", true, false, false, false, false},
        {"a new press over the world", true, false, true, true, false},
        {"a press begun over the world", false, false, true, false, false},
        {"over a window", false, true, false, false, true},
    };
    for (const Row& r : rows) EXPECT_EQ(windows::stays_over(r.was, r.over, r.held, r.fresh), r.result) << r.what;
}

TEST(PointerOverWindow, DockedColumnsAndShownPanels) {
    windows::Open open;
    open.inventory = true;
    // The inventory column includes its left edge and excludes its right one: x 450 is in, while
    // 449.9 and 640 are out.
    EXPECT_TRUE(windows::over_docked(open, {450, 100}));
    EXPECT_FALSE(windows::over_docked(open, {449.9f, 100}));
    EXPECT_FALSE(windows::over_docked(open, {640, 100}));
    open.opt = windows::TwoPanel{{windows::Rect{60, 0, 348, 429}, windows::Rect{352, 0, 640, 429}}, {0, 0}, 34};
    // Panes pair with panels by index, so the left panel, x 60 to 348, shows nothing and lets the
    // pointer through. The right one holds the bag and counts from x 352.
    open.panes = {windows::Pane::of(windows::Pane::Kind::None), windows::Pane::of(windows::Pane::Kind::Bag)};
    EXPECT_FALSE(windows::over_docked(open, {100, 100})) << "a panel showing nothing";
    EXPECT_TRUE(windows::over_docked(open, {352, 100}));
    EXPECT_FALSE(windows::over_docked(open, {350, 100})) << "between the panels";
}

}  // namespace
