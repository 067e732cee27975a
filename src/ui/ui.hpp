// The UI toolkit's window registry and the markers that windows put on their nodes, so far as
// much as other modules read: which windows are open, which node belongs to which window,
// which buttons click, which close their window.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace ui {

// [SECTION] Window registry

enum class Kind : std::uint8_t {
    Floating,  // an ordinary window at a place of its own
    Side,      // a side window in the right column
    NpcSide,   // an NPC's window in the right column
};

// One open window: its id (a static text), its rectangle on the 640 x 480 virtual screen.
struct Entry {
    std::string_view id;
    glm::vec2 min{0};
    glm::vec2 max{0};
    Kind kind = Kind::Floating;
};

// Resource: the open windows in stacking order, the bottom one first.
struct Panes {
    std::vector<Entry> entries;
    std::uint8_t close_countdown = 0;  // above 0 for a few frames after a window system closed a window

    // Removes every entry with this id and puts (id, rectangle from `at` to `at` + `size`) on top.
    void open(std::string_view id, glm::vec2 at, glm::vec2 size) {
        std::erase_if(entries, [&](const Entry& e) { return e.id == id; });
        glm::vec2 a = at, b = at + size;
        entries.push_back({id, glm::min(a, b), glm::max(a, b), Kind::Floating});
    }
    // Removes the first entry with this id; true when there was one.
    bool close(std::string_view id) {
        auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.id == id; });
        if (it == entries.end()) return false;
        entries.erase(it);
        return true;
    }
    bool is_open(std::string_view id) const {
        return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.id == id; });
    }
};

// [SECTION] Markers of window nodes

// Component on every node a window drew: the window's id (a static text).
struct Part {
    std::string_view id;
};

// Component of a three-state button: the size of one state picture in stored texture pixels.
struct Frames {
    float w = 0;
    float h = 0;
};

// Component, no data: a button whose press plays the click sound.
struct Clicks {};

// Component of a window's close button: the id of the pane it closes.
struct Close {
    std::string_view id;
};

}  // namespace ui
